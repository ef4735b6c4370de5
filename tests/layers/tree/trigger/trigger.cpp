// Holds one function without arguments or state, giving a constant 0.
int trigger() {
    return 0;
}
