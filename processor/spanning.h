#pragma once
// The spanning step of the pass.

#include "processor/rules/spanrules.h"

namespace slproc::Module1 {

// The spanning step of the pass: tests the pictures, spreads the first that passes and
// makes every monitor's path its path. False when the cut could not make its spread picture
// (the pass then ends).
bool spanningDecision();

} // namespace slproc::Module1
