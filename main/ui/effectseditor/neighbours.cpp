/*
 * Hands out one shared seam set whose default getter and setter use a static int.
 */
#include "main/ui/effectseditor/neighbours.h"

namespace skyloom {

EditorNeighbours& neighbours() {
    static int skipStart = 0;
    static EditorNeighbours seams{
        [] { return skipStart; },
        [](int value) { skipStart = value; },
    };
    return seams;
}

} // namespace skyloom
