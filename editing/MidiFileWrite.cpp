/*
 * Checks the file already in place, moves it aside if it does not parse with the wanted root, then
 * writes the new text. The result's message collects what both stages have to say.
 */
#include "editing/MidiFileWrite.h"

#include "editing/FileWrites.h"
#include "editing/MidiSetupXml.h"

namespace tarvo
{
namespace
{
bool readable (const juce::File& file, const juce::String& rootTag)
{
    const auto xml = parseXmlFile (file);
    return xml != nullptr && (rootTag.isEmpty() || xml->hasTagName (rootTag));
}
} // namespace

MidiFileWrite writeMidiFile (const juce::File& file, const juce::String& text, const juce::String* rootTag)
{
    MidiFileWrite result;
    const auto name = file.getFileName();
    // A null rootTag skips this check, so the file is replaced whatever it holds.
    if (rootTag != nullptr && file.existsAsFile() && ! readable (file, *rootTag))
    {
        const auto aside = unreadableAside (file); // not ".xml": the preset list never shows it
        if (! moveToFreeName (file, aside))
        {
            result.message = name + " IS UNREADABLE AND COULD NOT BE MOVED ASIDE: NOT REPLACED";
            return result;
        }
        result.message = name + " WAS UNREADABLE: MOVED TO " + aside.getFileName();
    }
    file.getParentDirectory().createDirectory();
    result.written = writeCrlfText (file, text);
    // A notice of the move stays in front, joined by "; ". After a move the old name is normally
    // gone, so the ending about a kept file is left out.
    if (! result.written)
        result.message = (result.message.isEmpty() ? juce::String() : result.message + "; ") + "COULD NOT WRITE " + name
                         + (file.existsAsFile() ? ": OLD FILE KEPT" : "");
    return result;
}
} // namespace tarvo
