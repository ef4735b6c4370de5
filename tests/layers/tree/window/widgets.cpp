// Gives 0 from one free function, with no includes or state.
int widgets() {
    return 0;
}
