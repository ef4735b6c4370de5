#pragma once
// The Effects page's slots: a click on slot n (1 to 10, or 11 for a picture spread over all
// monitors) opens the effects editor on that slot's profile.

namespace skyloom::effectslots {

// Loads "Monitor <n>" ("Monitor Multi" for 11) into the editor and shows it, titled
// "Effects for <n>" and saving to slot n. The options of the multi-monitor profile only
// (overscale) and of the other profiles only (caption, calendar, monitor 1's picture for the
// others) are enabled to suit. A slot without a stored profile gets its default profile. Returns
// false: the slot does not track the click further.
bool MonitorEffects_MouseDown(int slot);

} // namespace skyloom::effectslots
