#pragma once
// What the metadata family asks of the program around it: a yield to the cooperative thread
// scheduler in its long loops and the user's decimal separator, which the program installs, and a
// debug log. They are plain functions here so the family links nothing but the standard library.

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

// A debug line, to standard error.
void debugLog(const std::string& line);

} // namespace skyloom::metadata
