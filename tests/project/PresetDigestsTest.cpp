// The preset lists' reads kept per file: a file is read again only once its size or
// modification time changed, or while its time has not settled; the sound lists of
// the patch browser read each preset once across openings.
#include "machines/ParamIds.h"
#include "project/PresetDigests.h"
#include "project/ProcessorHarness.h"
#include "tests/project/FileFixtures.h"

#include <gtest/gtest.h>

using namespace tarvo;
using namespace tarvo::test;

namespace
{
const juce::Time kLongAgo = juce::Time::getCurrentTime() - juce::RelativeTime::days (2);

juce::String presetText (bool favourite, int stepTrack)
{
    return "<TARVO><mapping favori=\"" + juce::String (favourite ? 1 : 0) + "\"/><patterns><pat i=\"0\"><trk i=\""
           + juce::String (stepTrack) + "\"><st i=\"0\"/></trk></pat></patterns></TARVO>";
}

// A preset file last modified at `time`.
juce::File writePreset (const juce::String& name, const juce::String& text, juce::Time time = kLongAgo)
{
    const auto file = writeText (PresetLibrary::folder().getChildFile (name + ".xml"), text);
    file.setLastModificationTime (time);
    return file;
}

struct Digests : ::testing::Test
{
    juce::Time now = juce::Time::getCurrentTime();
    PresetDigests digests { [this] { return now; } };
};
} // namespace

TEST_F (Digests, AFileIsReadOnceUntilItsSizeOrTimeChanges)
{
    const auto a = writePreset ("A", presetText (true, 1));
    const auto b = writePreset ("B", presetText (false, 2));
    const auto c = writePreset ("C", presetText (false, 3));

    for (int pass = 0; pass < 3; ++pass)
    {
        EXPECT_TRUE (digests.favourite (a));
        EXPECT_FALSE (digests.favourite (b));
        EXPECT_FALSE (digests.favourite (c));
    }
    EXPECT_EQ (digests.reads(), 3);

    // The whole read once per file; the mark comes from it afterwards.
    for (int pass = 0; pass < 2; ++pass)
        for (const auto& f : { a, b, c })
            EXPECT_NE (digests.digest (f)->document, nullptr);
    EXPECT_EQ (digests.digest (c)->stepTracks, 1u << 3);
    EXPECT_TRUE (digests.favourite (a));
    EXPECT_EQ (digests.reads(), 6);

    // The same size at another time; another size at the same time.
    writePreset ("B", presetText (true, 2), kLongAgo + juce::RelativeTime::seconds (5));
    writePreset ("C", presetText (false, 12), kLongAgo);
    EXPECT_TRUE (digests.favourite (b));
    EXPECT_EQ (digests.digest (c)->stepTracks, 1u << 12);
    EXPECT_TRUE (digests.favourite (a));
    EXPECT_EQ (digests.reads(), 8);
}

TEST_F (Digests, AFileModifiedJustBeforeItsReadIsReadAgainUntilItsTimeSettles)
{
    const auto a = writePreset ("A", presetText (true, 1), now - juce::RelativeTime::milliseconds (500));
    EXPECT_TRUE (digests.favourite (a));
    EXPECT_TRUE (digests.favourite (a));
    EXPECT_EQ (digests.reads(), 2);
    now += juce::RelativeTime::seconds (3);
    EXPECT_TRUE (digests.favourite (a));
    EXPECT_TRUE (digests.favourite (a));
    EXPECT_EQ (digests.reads(), 3);
}

TEST_F (Digests, MissingFilesAreNotReadAndUnlistedOnesAreForgotten)
{
    EXPECT_FALSE (digests.favourite (PresetLibrary::folder().getChildFile ("Missing.xml")));
    EXPECT_EQ (digests.digest (PresetLibrary::folder().getChildFile ("Missing.xml"))->document, nullptr);
    EXPECT_EQ (digests.reads(), 0);

    const auto a = writePreset ("A", presetText (true, 1));
    const auto b = writePreset ("B", presetText (false, 2));
    digests.favourite (a);
    digests.favourite (b);
    digests.keepOnly ({ b });
    digests.favourite (a);
    digests.favourite (b);
    EXPECT_EQ (digests.reads(), 3);
}

TEST (PresetSounds, EachPresetIsReadOnceAcrossOpeningsAndAChangedOneAgain)
{
    ProcessorRig rig;
    auto& p = rig.p;
    auto& digests = p.getPresets().presetDigests();
    for (int i = 0; i < PatternBank::kPatterns; ++i)
    {
        p.getPatterns().pattern (i) = seq::Pattern {};
        p.getPatterns().markEdited (i);
    }
    rig.param (ParamIds::cutoff (4)).setValueNotifyingHost (0.1f);
    const auto text = p.getState().asXmlText();
    const juce::File files[] { writePreset ("One", text), writePreset ("Two", text), writePreset ("Three", text) };

    const int before = digests.reads();
    const auto first = p.getSoundLists().presetSounds();
    EXPECT_EQ (digests.reads() - before, 3);
    EXPECT_EQ (first.size(), 3u);
    p.getSoundLists().presetSounds();
    EXPECT_EQ (digests.reads() - before, 3) << "nothing changed: nothing is read";

    rig.param (ParamIds::cutoff (6)).setValueNotifyingHost (0.9f);
    writePreset ("Two", p.getState().asXmlText(), kLongAgo + juce::RelativeTime::seconds (1));
    const auto again = p.getSoundLists().presetSounds();
    EXPECT_EQ (digests.reads() - before, 4);
    EXPECT_EQ (again.size(), 4u) << "the changed preset gives its new sound";
    EXPECT_FALSE (PresetSaving::isFavourite (files[0]));
    EXPECT_EQ (digests.reads() - before, 4) << "the top bar's favourite marks come from the same reads";
}
