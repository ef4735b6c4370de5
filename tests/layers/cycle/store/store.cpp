/*
 * Supplies the constant 1 that panel() and shell() build on.
 */
#include "store/store.h"
int store() {
    return 1;
}
