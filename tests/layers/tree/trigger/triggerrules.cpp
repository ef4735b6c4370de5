// Returns 0 from a single function that depends on no header.
int triggerrules() {
    return 0;
}
