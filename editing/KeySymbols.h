#pragma once

#include <functional>

namespace tarvo
{
// A character and the legacy X11 key symbol that types it.
struct LegacyKeysym
{
    int code, keysym;
};

// The legacy X11 symbols of the characters from 0x100 up that have one, by
// character. Generated at build time from the system's keysymdef.h; empty
// where there is none.
struct LegacyKeysymTable
{
    const LegacyKeysym* first = nullptr;
    const LegacyKeysym* last = nullptr;
};
LegacyKeysymTable legacyKeysymTable() noexcept;

// The legacy X11 symbol of a character, 0 when it has none.
int legacyKeysym (int code) noexcept;

// Whether a key code is down, asked as the window system names it. The
// framework asks X11 with the code as a key symbol, and X keymaps list a
// letter from 0x100 up under its legacy symbol (Cyrillic й is 0x6ca) or its
// Unicode symbol (0x1000000 + code): under X11 those two are asked instead.
bool symbolDown (int code, const std::function<bool (int)>& isDown);
} // namespace tarvo
