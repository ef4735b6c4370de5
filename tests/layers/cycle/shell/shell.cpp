/*
 * Adds panel() and store(), 1 each, so shell() gives 2.
 */
#include "shell/shell.h"
#include "panel/panel.h"
#include "store/store.h"
int shell() {
    return panel() + store();
}
