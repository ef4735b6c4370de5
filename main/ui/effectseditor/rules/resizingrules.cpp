/*
 * Decides which Resizing page controls are available, from the position text or the resize method;
 * methods without their own case leave all three enabled.
 */
#include "main/ui/effectseditor/rules/resizingrules.h"

#include "platform/core/strings.h"

namespace skyloom {

bool isAbsolutePosition(const QString& position) {
    return fw::textEquals(position, QStringLiteral("Absolute"));
}

ResizeMethodRule ruleFor(ResizeMethod method) {
    switch (method) {
    case ResizeMethod::AspectFill:
        return {true, false, true};
    case ResizeMethod::Tile:
        return {false, false, false};
    default:
        return {true, true, true};
    }
}

} // namespace skyloom
