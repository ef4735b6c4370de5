#pragma once
// The asynchronous keyboard state: which keys are held down at this moment,
// whichever program is in front. Read from the X server ($DISPLAY at the call);
// with no X display no key is down.

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

namespace fw::Keyboard {

bool AsyncControlKey();
bool AsyncOptionKey(); // Alt
// A key by the Mac virtual key code the system uses (13 = W, 8 = C in the US layout).
// A code without a counterpart here is never down.
bool AsyncKeyDown(int macKeyCode);

// Presses too short for a poll: each press of Control+Option+key (Alt) is caught as it happens
// (on X11 a passive grab of the combination on the root window, with and without Caps Lock and
// Num Lock), and takeCaughtPress says whether one came since its last call. GUI thread, once a
// QGuiApplication runs; off X11 nothing is caught.
void catchCombination(int macKeyCode);
bool takeCaughtPress(int macKeyCode);

// --- Our own helpers ---

using Keysym = std::uint32_t; // an X keysym, e.g. 0x77 for "w"

// Whether any of the keysyms is on a key held down now (letters in either case).
bool keysymDown(const std::vector<Keysym>& keysyms, const QString& displayName = {});

// The X keysym of a Mac virtual key code: letters (lower case), digits, and the
// common named keys; nullopt for codes without one.
std::optional<Keysym> keysymForMacKeyCode(int macKeyCode);

// The keysyms of the modifiers, left and right.
std::vector<Keysym> controlKeysyms();
std::vector<Keysym> optionKeysyms();

} // namespace fw::Keyboard
