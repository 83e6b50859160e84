#include "editing/KeyNames.h"

#include "editing/ComputerKeys.h"

#include <juce_gui_basics/juce_gui_basics.h>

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

bool isNamedByCharacter (int code) noexcept
{
    for (const auto& r : kNamedByCharacter)
        if (code >= r.first && code <= r.last)
            return true;
    return false;
}
} // namespace

juce::String keyName (int keyCode)
{
    if (isNamedByCharacter (keyCode))
        return juce::String::charToString ((juce::juce_wchar) keyIdentity (keyCode));
    return juce::KeyPress (keyCode).getTextDescription().toUpperCase();
}
} // namespace tarvo
