#pragma once
// The rules of the Resizing page.

#include <QString>

namespace skyloom {

// The position text that unlocks the absolute X and Y fields: "Absolute", in any letter case.
bool isAbsolutePosition(const QString& position);

// What a resize method does to "Ignore resize", "Resize to a maximum size" and the position.
struct ResizeMethodRule {
    bool ignoreResizeEnabled;
    bool resizeMaxEnabled;
    bool positionEnabled;
};
enum class ResizeMethod { None, Stretch, Aspect, Larger, AspectFill, Tile };
ResizeMethodRule ruleFor(ResizeMethod method);

} // namespace skyloom
