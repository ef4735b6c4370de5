#pragma once
// What the metadata family asks of the program around it: a yield to the cooperative thread
// scheduler in its long loops, the user's decimal separator, and the platform's debug log. Both are
// plain functions here so the family links nothing but the standard library; the program installs
// its own.

#include <functional>
#include <string>

namespace skyloom::metadata {

// Until installed, a yield does nothing.
void setYield(std::function<void()> yield);
void yieldThread();

// The user's decimal separator for the value texts' number patterns; "." until installed. Set
// once at start, before any thread reads it.
void setDecimalSeparator(std::string separator);
const std::string& decimalSeparator();

// Until installed, debug lines go to standard error.
void setDebugLog(std::function<void(const std::string& line)> log);
void debugLog(const std::string& line);

} // namespace skyloom::metadata
