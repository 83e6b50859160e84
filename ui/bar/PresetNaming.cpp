/*
 * Picks the status text for the result of naming a preset: three outcomes have fixed words, done
 * returns the caller's own text, and the remaining refusals leave the switch for
 * PresetSaving::describe.
 */
#include "ui/bar/PresetNaming.h"

namespace tarvo::ui
{
juce::String namingText (PresetSaving::Naming outcome, const char* otherwise)
{
    using Naming = PresetSaving::Naming;
    switch (outcome)
    {
        case Naming::emptyName: return "NAME IS EMPTY";
        case Naming::nameTaken: return "NAME ALREADY USED";
        case Naming::failed: return "WRITE FAILED";
        case Naming::done: return otherwise;
        case Naming::reservedName:
        case Naming::tooLarge:
        case Naming::controlCharacter: break;
    }
    return PresetSaving::describe (outcome);
}
} // namespace tarvo::ui
