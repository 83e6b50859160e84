/*
 * Parses the input once and hands the same root to two checks, one for MIDI set-ups and one for
 * shortcuts, whatever the root's tag is. Each check reads its values, tests them, writes them out
 * as XML text, reads that text back and compares. The helpers report a broken rule by returning
 * false, and readMidiFileBytes turns that into the abort that a fuzzer records as a crash.
 */
#include "fuzz/FuzzTargets.h"

#include "editing/MidiCommandNames.h"
#include "editing/MidiSetupXml.h"

#include <algorithm>
#include <cstdlib>

namespace tarvo::fuzz
{
namespace
{
bool inRange (const std::optional<int>& v, int lo, int hi)
{
    // A value that is not set counts as in range.
    return ! v || (*v >= lo && *v <= hi);
}

template <typename Array>
bool allInRange (const Array& values, int lo, int hi)
{
    return std::all_of (values.begin(), values.end(), [=] (const std::optional<int>& v) { return inRange (v, lo, hi); });
}

bool valid (const MidiSetup& s)
{
    // The lower bounds differ on purpose of the field: -1 passes for knob CCs, the pad base and
    // the reload note, but not for pad notes or for a link's note or CC.
    return allInRange (s.padNotes, 0, 127) && allInRange (s.padKeys, 0, 65535) && allInRange (s.knobCcs, -1, 127)
           && inRange (s.padBase, -1, 112) && inRange (s.reloadNote, -1, 127) && inRange (s.reloadKey, 0, 65535)
           && std::all_of (s.links.begin(), s.links.end(), [] (const MidiLink& l) { return inRange (l.note, 0, 127) && inRange (l.cc, 0, 127); });
}

bool sameLinks (const std::vector<MidiLink>& a, const std::vector<MidiLink>& b)
{
    // Given both end iterators, std::equal also returns false when the lengths differ; the order
    // of the links matters too.
    return std::equal (a.begin(), a.end(), b.begin(), b.end(), [] (const MidiLink& x, const MidiLink& y) {
        return x.command == y.command && x.note == y.note && x.cc == y.cc;
    });
}

bool same (const MidiSetup& a, const MidiSetup& b, MidiSetupForm form)
{
    // Each form is compared only on what it is expected to carry: pad keys, reload key, profile
    // and pickup for the learn file, device for the profile. Notes, CCs, pad base, reload note and
    // links must survive in both.
    const bool file = form == MidiSetupForm::learnFile;
    return a.padNotes == b.padNotes && a.knobCcs == b.knobCcs && a.padBase == b.padBase && a.reloadNote == b.reloadNote
           && (! file || (a.padKeys == b.padKeys && a.reloadKey == b.reloadKey && a.profile == b.profile && a.pickup == b.pickup))
           && (file || a.device == b.device) && sameLinks (a.links, b.links);
}

// Reads a set-up, writes it in each form and reads it back.
bool setUpRoundTrips (const juce::XmlElement& root)
{
    const auto setup = midiSetupFromXml (root);
    if (! valid (setup))
        return false;
    MidiCommandNames commands;
    // Each linked command must get an index below kMaxCommands from a list created for this input.
    for (const auto& link : setup.links)
        if (commands.indexFor (link.command) >= MidiCommandNames::kMaxCommands)
            return false;
    for (const auto form : { MidiSetupForm::learnFile, MidiSetupForm::profile })
    {
        // Going through text rather than comparing element trees puts the file writer and the
        // parser under test as well.
        const auto written = parseXmlText (xmlFileText (*midiSetupToXml (setup, form)));
        // The null test must come first, as the later operands dereference written.
        if (written == nullptr || ! written->hasTagName (rootTag (form)) || ! same (setup, midiSetupFromXml (*written), form))
            return false;
    }
    return true;
}

bool shortcutsRoundTrip (const juce::XmlElement& root)
{
    const auto keys = shortcutsFromXml (root);
    // Every shortcut that was read needs a command name and a non-zero key code.
    for (const auto& [command, code] : keys)
        if (command.isEmpty() || code == 0)
            return false;
    const auto written = parseXmlText (xmlFileText (*shortcutsToXml (keys)));
    return written != nullptr && shortcutsFromXml (*written) == keys;
}
} // namespace

void readMidiFileBytes (const std::uint8_t* data, std::size_t size)
{
    const auto root = parseXmlBytes (data, size);
    // Input that does not parse is an accepted outcome. The shortcuts are checked only once the
    // set-up has passed.
    if (root != nullptr && ! (setUpRoundTrips (*root) && shortcutsRoundTrip (*root)))
        std::abort();
}
} // namespace tarvo::fuzz
