// Returns a constant 0 and includes or calls nothing else.
int tidy() {
    return 0;
}
