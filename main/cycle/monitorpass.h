#pragma once
// The per-monitor rules of a change on the module state: the pass over the monitors (same
// picture as monitor 1, mosaic tiles, alternative background, forced pictures, history), one
// monitor at a time, groupings, the verification and the record of the last pictures.

namespace skyloom::cycle {

// Applies the rules to Module1::Papers in that order, writing debug rows, background<n>.cfg and
// usedList<n>.lst on the way. False when a monitor is left without a picture (nothing after the
// verification happens then). A history file that cannot be written raises fw::IOException.
bool applyMonitorRules();

} // namespace skyloom::cycle
