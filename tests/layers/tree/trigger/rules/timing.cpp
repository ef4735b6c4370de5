// Stands alone without includes; its one function returns 0 each time.
int timing() {
    return 0;
}
