/*
 * Passes on the value of store() unchanged, so panel() gives 1.
 */
#include "panel/panel.h"
#include "store/store.h"
int panel() {
    return store();
}
