// The writers of "MidiLearn.xml", the MIDI profiles and "Shortcuts.xml": their text,
// and a cost in proportion to the number of links or keys they write.
#include "editing/MidiSetupXml.h"
#include "support/CpuTime.h"

#include <gtest/gtest.h>

#include <functional>

using namespace tarvo;
using namespace tarvo::test;

namespace
{
MidiSetup setUpWith (int links)
{
    MidiSetup s;
    s.padNotes[0] = 36;
    s.padKeys[0] = 81;
    s.knobCcs[0] = 7;
    s.padBase = -1;
    s.reloadNote = 60;
    s.reloadKey = 0;
    s.profile = "Live";
    s.pickup = false;
    s.device = "LPD8";
    for (int i = 0; i < links; ++i)
        s.links.push_back ({ "cmd" + juce::String (i), i % 2 == 0 ? std::optional<int> (i % 128) : std::nullopt,
                             i % 2 == 1 ? std::optional<int> (i % 128) : std::nullopt });
    return s;
}

std::map<juce::String, int> keysWith (int count)
{
    std::map<juce::String, int> keys;
    for (int i = 0; i < count; ++i)
        keys["cmd" + juce::String (i)] = i + 1;
    return keys;
}

// What the writers are given: a set-up with this many links and as many keys.
struct Lists
{
    explicit Lists (int count) : setUp (setUpWith (count)), keys (keysWith (count)) {}
    MidiSetup setUp;
    std::map<juce::String, int> keys;
};

struct Writer
{
    const char* name;
    std::function<std::unique_ptr<juce::XmlElement> (const Lists&)> write;
};

const Writer kWriters[] = {
    { "MidiLearn.xml", [] (const Lists& l) { return midiSetupToXml (l.setUp, MidiSetupForm::learnFile); } },
    { "profile", [] (const Lists& l) { return midiSetupToXml (l.setUp, MidiSetupForm::profile); } },
    { "Shortcuts.xml", [] (const Lists& l) { return shortcutsToXml (l.keys); } },
};
} // namespace

TEST (MidiSetupXml, TheFilesReadAsTheyAlwaysDid)
{
    const char* const expected[] = {
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<MIDILEARN note0=\"36\" key0=\"81\" cc0=\"7\" padbase=\"-1\" reloadnote=\"60\" "
        "reloadkey=\"0\"\r\n           profil=\"Live\" pickup=\"0\">\r\n  <m c=\"cmd0\" note=\"0\"/>\r\n  <m c=\"cmd1\" cc=\"1\"/>\r\n"
        "  <m c=\"cmd2\" note=\"2\"/>\r\n</MIDILEARN>\r\n",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<MIDIPROFIL note0=\"36\" cc0=\"7\" padbase=\"-1\" reloadnote=\"60\" appareil=\"LPD8\">\r\n"
        "  <m c=\"cmd0\" note=\"0\"/>\r\n  <m c=\"cmd1\" cc=\"1\"/>\r\n  <m c=\"cmd2\" note=\"2\"/>\r\n</MIDIPROFIL>\r\n",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<SHORTCUTS>\r\n  <KEY commande=\"cmd0\" code=\"1\"/>\r\n"
        "  <KEY commande=\"cmd1\" code=\"2\"/>\r\n  <KEY commande=\"cmd2\" code=\"3\"/>\r\n</SHORTCUTS>\r\n",
    };
    for (size_t i = 0; i < std::size (kWriters); ++i)
        EXPECT_EQ (xmlFileText (*kWriters[i].write (Lists (3))), juce::String (expected[i])) << kWriters[i].name;
}

// 16,000 links took 0.26 s where 4,000 took 0.02 s: each was appended by walking the list.
TEST (MidiSetupXml, WritingSixteenTimesTheLinksOrKeysCostsAboutSixteenTimesTheCpu)
{
    constexpr int kFew = 1000;
    constexpr double kGenerous = 64.0; // 15 to 30 here; appending by a walk gives over 150
    const Lists few (kFew), many (16 * kFew);
    for (const auto& writer : kWriters)
    {
        const auto fewCpu = leastCpuSeconds ([&] { writer.write (few); });
        const auto manyCpu = leastCpuSeconds ([&] { writer.write (many); });
        EXPECT_LT (manyCpu, kGenerous * fewCpu) << writer.name << ": " << manyCpu << " s against " << fewCpu << " s";
    }
}
