/*
 * Answers whether given keys are held at this moment by asking the X server, without waiting for
 * key events. A Mac key code is first turned into a keysym through a fixed table; the Control and
 * Option queries start from their own keysym lists. All of them end in keysymDown, which reads the
 * state of the whole keyboard once and looks up the symbols of each held key until one is wanted.
 * Keys are thus found by what they produce in the current layout, not by their position.
 */
#include "platform/ui/keyboard.h"

#include "platform/ui/x11display.h"

#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <algorithm>
#include <array>
#include <utility>

namespace fw::Keyboard {

namespace {

// Mac virtual key codes of the US layout and the X keysym of the same key.
constexpr std::array<std::pair<int, Keysym>, 88> kMacKeys{{
    {0, XK_a},          {1, XK_s},          {2, XK_d},
    {3, XK_f},          {4, XK_h},          {5, XK_g},
    {6, XK_z},          {7, XK_x},          {8, XK_c},
    {9, XK_v},          {11, XK_b},         {12, XK_q},
    {13, XK_w},         {14, XK_e},         {15, XK_r},
    {16, XK_y},         {17, XK_t},         {18, XK_1},
    {19, XK_2},         {20, XK_3},         {21, XK_4},
    {22, XK_6},         {23, XK_5},         {24, XK_equal},
    {25, XK_9},         {26, XK_7},         {27, XK_minus},
    {28, XK_8},         {29, XK_0},         {30, XK_bracketright},
    {31, XK_o},         {32, XK_u},         {33, XK_bracketleft},
    {34, XK_i},         {35, XK_p},         {36, XK_Return},
    {37, XK_l},         {38, XK_j},         {39, XK_apostrophe},
    {40, XK_k},         {41, XK_semicolon}, {42, XK_backslash},
    {43, XK_comma},     {44, XK_slash},     {45, XK_n},
    {46, XK_m},         {47, XK_period},    {48, XK_Tab},
    {49, XK_space},     {50, XK_grave},     {51, XK_BackSpace},
    {53, XK_Escape},    {55, XK_Super_L},   {56, XK_Shift_L},
    {57, XK_Caps_Lock}, {58, XK_Alt_L},     {59, XK_Control_L},
    {60, XK_Shift_R},   {61, XK_Alt_R},     {62, XK_Control_R},
    {96, XK_F5},        {97, XK_F6},        {98, XK_F7},
    {99, XK_F3},        {100, XK_F8},       {101, XK_F9},
    {103, XK_F11},      {109, XK_F10},      {111, XK_F12},
    {114, XK_Help},     {115, XK_Home},     {116, XK_Prior},
    {117, XK_Delete},   {118, XK_F4},       {119, XK_End},
    {120, XK_F2},       {121, XK_Next},     {122, XK_F1},
    {123, XK_Left},     {124, XK_Right},    {125, XK_Down},
    {126, XK_Up},       {76, XK_KP_Enter},  {82, XK_KP_0},
    {83, XK_KP_1},      {84, XK_KP_2},      {85, XK_KP_3},
    {86, XK_KP_4},
}};

// Folds case so that a letter compares equal from either shift level: XK_A becomes XK_a. A symbol
// without case comes back unchanged.
Keysym lowerCase(Keysym sym) {
    KeySym lower = 0;
    KeySym upper = 0;
    XConvertCase(sym, &lower, &upper);
    return static_cast<Keysym>(lower);
}

} // namespace

std::optional<Keysym> keysymForMacKeyCode(int macKeyCode) {
    // Searched from the front, since the table is not sorted (76 comes after 126). A code it
    // lacks, such as 10, gives nothing.
    const auto it = std::find_if(kMacKeys.begin(), kMacKeys.end(),
                                 [macKeyCode](const auto& e) { return e.first == macKeyCode; });
    if (it == kMacKeys.end()) {
        return std::nullopt;
    }
    return it->second;
}

std::vector<Keysym> controlKeysyms() {
    return {XK_Control_L, XK_Control_R};
}
std::vector<Keysym> optionKeysyms() {
    return {XK_Alt_L, XK_Alt_R, XK_Meta_L, XK_Meta_R};
}

bool keysymDown(const std::vector<Keysym>& keysyms, const QString& displayName) {
    if (keysyms.empty()) {
        return false;
    }
    // The poll runs twice a second for the program's life: one connection serves it all.
    Display* dpy = lastingX11Display(displayName);
    if (!dpy) {
        return false;
    }
    // One bit for each of the 256 possible key codes, set while that key is down.
    char keys[32] = {};
    XQueryKeymap(dpy, keys);

    std::vector<Keysym> wanted;
    for (Keysym s : keysyms) {
        wanted.push_back(lowerCase(s));
    }
    int minCode = 0;
    int maxCode = 0;
    XDisplayKeycodes(dpy, &minCode, &maxCode);
    for (int code = minCode; code <= maxCode && code < 256; ++code) {
        // Code 37, for example, is bit 5 of byte 4.
        if (!(keys[code / 8] & (1 << (code % 8)))) {
            continue;
        }
        // Every level of every group of a held key counts, so the answer does not
        // depend on which modifiers are held with it.
        int perCode = 0;
        // Asks for one key code, so perCode is the length of the returned array; unused places in
        // it hold NoSymbol.
        KeySym* syms = XGetKeyboardMapping(dpy, static_cast<KeyCode>(code), 1, &perCode);
        bool hit = false;
        for (int i = 0; syms && i < perCode && !hit; ++i) {
            if (syms[i] != NoSymbol) {
                hit = std::find(wanted.begin(), wanted.end(),
                                lowerCase(static_cast<Keysym>(syms[i]))) != wanted.end();
            }
        }
        // The array belongs to the caller and is freed before the early return below, or each poll
        // that finds a key would leak it.
        if (syms) {
            XFree(syms);
        }
        if (hit) {
            return true;
        }
    }
    return false;
}

bool AsyncControlKey() {
    return keysymDown(controlKeysyms());
}
bool AsyncOptionKey() {
    return keysymDown(optionKeysyms());
}

bool AsyncKeyDown(int macKeyCode) {
    const auto sym = keysymForMacKeyCode(macKeyCode);
    // An unknown key code counts as not held, and the server is not asked.
    return sym && keysymDown({*sym});
}

} // namespace fw::Keyboard
