#include "editing/KeyNames.h"

#include "editing/ComputerKeys.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>

namespace tarvo
{
namespace
{
// The characters a key is named by: Latin-1 from the inverted exclamation mark,
// Latin Extended-A and B, Greek and Coptic, Cyrillic and its supplement, Latin
// Extended Additional. Below them the framework names a key by its character.
struct CodeRange
{
    int first, last;
};

constexpr CodeRange kNamedByCharacter[] = { { 0xa1, 0x24f }, { 0x370, 0x3ff }, { 0x400, 0x52f }, { 0x1e00, 0x1eff } };
constexpr int kCodesAbove = 0x1f00; // past the last range

bool inAlphabets (int code) noexcept
{
    for (const auto& r : kNamedByCharacter)
        if (code >= r.first && code <= r.last)
            return true;
    return false;
}

// For each code of the alphabets, whether the screen font lacks the character that names
// it, once the font is known; read on any thread.
struct ScreenFont
{
    std::atomic<bool> known { false };
    std::array<std::atomic<bool>, kCodesAbove> lacks {};
};

ScreenFont& screenFont()
{
    static ScreenFont font;
    return font;
}

bool isNamedByCharacter (int code) noexcept
{
    if (! inAlphabets (code))
        return false;
    const auto& font = screenFont();
    return ! font.known.load (std::memory_order_acquire)
        || ! font.lacks[(size_t) code].load (std::memory_order_relaxed);
}
} // namespace

void setScreenFont (const DrawsCharacter& draws)
{
    auto& font = screenFont();
    font.known.store (false, std::memory_order_release);
    if (! draws)
        return;
    for (const auto& r : kNamedByCharacter)
        for (int code = r.first; code <= r.last; ++code)
            font.lacks[(size_t) code].store (! draws ((juce::juce_wchar) keyIdentity (code)), std::memory_order_relaxed);
    font.known.store (true, std::memory_order_release);
}

juce::String keyName (int keyCode)
{
    if (isNamedByCharacter (keyCode))
        return juce::String::charToString ((juce::juce_wchar) keyIdentity (keyCode));
    // A code as the key types it without Shift: a key has one name whichever case holds it.
    return juce::KeyPress (smallLetter (keyCode)).getTextDescription().toUpperCase();
}
} // namespace tarvo
