#pragma once
// The user's running processes, read from /proc.

#include "main/cycle/programexclusions.h"

#include <vector>

namespace skyloom::cycle {

// The processes of this user (the real user id) that /proc lets us read; empty without /proc.
std::vector<RunningProgram> userPrograms();

} // namespace skyloom::cycle
