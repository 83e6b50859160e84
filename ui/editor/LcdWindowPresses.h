#pragma once

#include <array>
#include <string_view>

namespace tarvo::ui::panel
{
// The presses a user makes to open each of the LCD's windows, in order (FUNCTION
// first where the window needs it; "bar:" ids go to the top bar).
struct LcdWindowPresses
{
    const char* name;
    std::array<const char*, 3> presses;
};

inline constexpr LcdWindowPresses kLcdWindowPresses[] = {
    { "tempo", { "tempoBtn" } },
    { "fx", { "bar:fx" } },
    { "mute", { "functionBtn", "muteBtn" } },
    { "scale", { "functionBtn", "barBtn" } },
    { "song", { "functionBtn", "songBtn" } },
    { "kit", { "songBtn" } },
};

// The window of that name, null for none.
inline const LcdWindowPresses* lcdWindowNamed (const char* name)
{
    for (const auto& w : kLcdWindowPresses)
        if (std::string_view (name) == w.name)
            return &w;
    return nullptr;
}
} // namespace tarvo::ui::panel
