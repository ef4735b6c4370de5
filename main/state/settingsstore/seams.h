#pragma once
// Operations of other parts of the program that the settings store calls. The part that holds
// each one installs it when the program starts; until then the call does nothing, which the
// comment of each says.

#include <QString>
#include <functional>

namespace skyloom::Module1::seams {

// The screen survey Module1.GetMonitorInfo(mode) of the monitor discovery. The settings reader
// calls it for an empty or "0" full desktop width (settings line 19) before it sums the widths.
// Not installed, no survey runs and the widths found so far are summed.
inline std::function<void(const QString& mode)> GetMonitorInfo;

} // namespace skyloom::Module1::seams
