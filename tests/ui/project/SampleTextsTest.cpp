/*
 * Checks the words shown for samples: track and bank rows, the detail panel, take counts, paths
 * and messages. Facts go in as structs filled by hand and texts come out, so no window is opened
 * and the files named need not exist. Fields left at their defaults matter too, since an absent
 * file or sample chooses another text. Track and slot indices count from 0 but are shown from 1.
 */
#include "ui/project/SampleTexts.h"

#include <gtest/gtest.h>

namespace texts = tarvo::ui::project::sampletexts;
using tarvo::ui::project::BankSlotFacts;
using tarvo::ui::project::SampleTarget;
using tarvo::ui::project::TrackSampleFacts;

namespace
{
tarvo::SampleRef sampleOf (int frames, double rate, const juce::String& name = "kick")
{
    return tarvo::makeSample (std::vector<float> ((size_t) frames, 0.1f), rate, name);
}

juce::Array<juce::File> threeTakes (const juce::File& folder)
{
    return { folder.getChildFile ("TAKE-04-1.wav"), folder.getChildFile ("TAKE-04-2.wav"),
             folder.getChildFile ("TAKE-04-3.wav") };
}

// Joins label and value with a bar, so a line without a label starts with "|" and one comparison
// covers the texts and their order.
juce::StringArray valuesOf (const texts::Detail& d)
{
    juce::StringArray out;
    for (const auto& line : d.lines)
        out.add (line.label + "|" + line.value);
    return out;
}
} // namespace

TEST (SampleTexts, RatesAndLengthsAsTheRowsAndThePanelShowThem)
{
    struct Case
    {
        int frames;
        double rate;
        const char *rate_, *seconds, *size;
    };
    // Seconds are frames over rate, to two decimals: 60000 / 48000 gives 1.25. The rate is in
    // thousands with one decimal, left out when whole: 22050 reads 22.1 and 48000 reads 48.
    const Case cases[] = {
        { 44100, 44100.0, "44.1k", "1.00 s", "1.00 s, 44.1kHz, played mono" },
        { 60000, 48000.0, "48k", "1.25 s", "1.25 s, 48kHz, played mono" },
        { 96000, 96000.0, "96k", "1.00 s", "1.00 s, 96kHz, played mono" },
        { 11025, 22050.0, "22.1k", "0.50 s", "0.50 s, 22.1kHz, played mono" },
    };
    for (const auto& c : cases)
    {
        TrackSampleFacts f;
        f.playsSample = true;
        f.file = juce::File ("/tmp/kick.wav");
        f.sample = sampleOf (c.frames, c.rate);
        f.label = "kick";
        const auto row = texts::trackRow (f);
        EXPECT_EQ (row.rate, c.rate_) << c.rate;
        EXPECT_EQ (row.length, c.seconds) << c.rate;
        EXPECT_EQ (texts::sizeText (f), c.size) << c.rate;
    }
}

TEST (SampleTexts, LongPathsTakeTwoLinesOfThirtyAndLoseTheRest)
{
    const juce::String p45 = juce::String::repeatedString ("a", 30) + juce::String::repeatedString ("b", 15);
    const juce::String p70 = juce::String::repeatedString ("a", 30) + juce::String::repeatedString ("b", 30)
                             + juce::String::repeatedString ("c", 10);
    // 45 characters split into 30 and 15. Of 70, two lines hold 60 and the last 10 are dropped
    // without a mark. Exactly 30 stay on one line, with no empty second one.
    EXPECT_EQ (texts::pathLines (p45), juce::StringArray (p45.substring (0, 30), p45.substring (30)));
    EXPECT_EQ (texts::pathLines (p70), juce::StringArray (p70.substring (0, 30), p70.substring (30, 60)));
    EXPECT_EQ (texts::pathLines (p45.substring (0, 30)), juce::StringArray (p45.substring (0, 30)));
}

TEST (SampleTexts, PathsFromTheSampleFolderElseFromHome)
{
    // The sample folder lies inside the home, so the first path fits both rules and the sample
    // folder must win. A path under neither is shown whole.
    const juce::File home ("/home/ana"), folder ("/home/ana/Music/Korvel Audio/TARVO/Samples");
    EXPECT_EQ (texts::shownPath (folder.getChildFile ("kits/kick.wav"), folder, home), "kits/kick.wav");
    EXPECT_EQ (texts::shownPath (juce::File ("/home/ana/Desktop/snare.wav"), folder, home), "~/Desktop/snare.wav");
    EXPECT_EQ (texts::shownPath (juce::File ("/srv/hats.wav"), folder, home), "/srv/hats.wav");
    EXPECT_EQ (texts::folderTitle (folder, home),
               "FOLDER  ~/Music/Korvel Audio/TARVO/Samples      click a row, then a button ; drop a WAV on a row");
}

TEST (SampleTexts, TakesInTheRowAndInThePanel)
{
    const juce::File folder ("/tmp/takes");
    const auto takes = threeTakes (folder);
    struct Case
    {
        juce::Array<juce::File> takes;
        juce::File playing;
        const char *cell, *line;
    };
    // The playing file is looked up in the list: the second of three gives "2/3". When it is not
    // in the list, or none is playing, only the count is shown, with a singular for one.
    const Case cases[] = {
        { {}, {}, "", "none yet for this track" },
        { takes, takes[1], "< 2/3 >", "playing 2 of 3" },
        { takes, juce::File ("/tmp/other.wav"), "3 takes", "3 in the ring" },
        { { takes[0] }, {}, "1 take", "1 in the ring" },
        { { takes[0] }, takes[0], "< 1/1 >", "playing 1 of 1" },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (texts::takesCell (c.takes, c.playing), c.cell);
        EXPECT_EQ (texts::takesLine (c.takes, c.playing), c.line);
    }
}

TEST (SampleTexts, TrackRowsByKindOfMachine)
{
    TrackSampleFacts recorder;
    recorder.track = 11;
    recorder.machineCode = "SP-REC";
    // A service machine shows its route in place of a sample, so the file set below must not
    // appear in the row.
    recorder.service = true;
    recorder.source = "MAIN";
    recorder.destination = "CR";
    recorder.file = juce::File ("/tmp/take.wav");
    auto row = texts::trackRow (recorder);
    EXPECT_EQ (row.track, "12 CR");
    EXPECT_EQ (row.machine, "SP-REC");
    EXPECT_EQ (row.sample, "recorder: MAIN > CR");
    EXPECT_EQ (row.length + row.rate, "");
    EXPECT_FALSE (row.inked);

    // A file without a sample on a machine that plays samples: the row keeps the file's name
    // without its extension, has dashes for the unknown length and rate, and is still inked.
    TrackSampleFacts missing;
    missing.playsSample = true;
    missing.label = "MISSING";
    missing.file = juce::File ("/tmp/gone/snare 2.wav");
    row = texts::trackRow (missing);
    EXPECT_EQ (row.track, "01 BD");
    EXPECT_EQ (row.sample, "MISSING  snare 2");
    EXPECT_EQ (row.length, "--");
    EXPECT_EQ (row.rate, "--");
    EXPECT_TRUE (row.inked);

    // playsSample stays false, so the file only waits: its name goes in brackets, and length and
    // rate are empty instead of dashes.
    TrackSampleFacts analog;
    analog.track = 15;
    analog.file = juce::File ("/tmp/kick.wav");
    row = texts::trackRow (analog);
    EXPECT_EQ (row.track, "16 P4");
    EXPECT_EQ (row.sample, "(kick, waits for a ROM)");
    EXPECT_EQ (row.length + row.rate, "");
    EXPECT_FALSE (row.inked);
    analog.file = juce::File();
    EXPECT_EQ (texts::trackRow (analog).sample, "not a ROM machine");
}

TEST (SampleTexts, TrackDetailWithAndWithoutAFile)
{
    const juce::File home ("/home/ana"), folder ("/home/ana/Samples");
    TrackSampleFacts f;
    f.track = 4;
    auto d = texts::trackDetail (f, folder, home);
    EXPECT_EQ (d.head, "TRACK 05  LT  --");
    EXPECT_EQ (valuesOf (d), juce::StringArray ({ "FILE|--", "|LOAD... or drop a WAV on the row", "TAKES|none yet for this track",
                                                   "|< > walk the last 8 takes;", "|the one shown is the one that plays",
                                                   "SAVE|freezes the takes a preset uses", "|under its own name" }));
    // The gaps stand before the lines that open a block: FILE, TAKES and SAVE.
    EXPECT_EQ (d.lines[0].gapBefore, 8);
    EXPECT_EQ (d.lines[2].gapBefore, 8);
    EXPECT_EQ (d.lines[5].gapBefore, 8);

    f.file = folder.getChildFile ("kick.wav"); // not on disk, never read
    // With a file but no sample, SIZE replaces the LOAD hint. It is at index 1 only because the
    // path fits one line; a path over 30 characters moves it to index 2.
    d = texts::trackDetail (f, folder, home);
    EXPECT_EQ (d.head, "TRACK 05  LT  kick");
    EXPECT_EQ (valuesOf (d)[0], "FILE|kick.wav");
    EXPECT_EQ (valuesOf (d)[1], "SIZE|file not found");
}

TEST (SampleTexts, BankRowsAndPanel)
{
    // One slot goes through three states: no file, a file without a sample, and a sample. Only the
    // first counts as empty; the second reads MISSING, so a lost file is not taken for a free
    // slot.
    BankSlotFacts f;
    f.slot = 8;
    auto row = texts::bankRow (f);
    EXPECT_EQ (row.number + "|" + row.name + "|" + row.length, "09|--|");
    EXPECT_TRUE (row.empty);
    EXPECT_EQ (texts::bankDetail (f, {}).head, "SLOT 09  EMPTY");
    EXPECT_EQ (texts::bankDetail (f, {}).lines[0].value, "PLAYED BY  --");

    f.file = juce::File ("/tmp/clap.wav");
    row = texts::bankRow (f);
    EXPECT_EQ (row.name + "|" + row.length, "MISSING clap|");
    EXPECT_FALSE (row.empty);

    f.sample = sampleOf (24000, 48000.0, "clap");
    row = texts::bankRow (f);
    EXPECT_EQ (row.name + "|" + row.length, "clap|0.50 s");
    const auto d = texts::bankDetail (f, { 0, 2, 12 });
    EXPECT_EQ (d.head, "SLOT 09  clap");
    EXPECT_EQ (valuesOf (d), juce::StringArray ({ "|PLAYED BY  BD HT P1", "|LOAD... / CLEAR / REVEAL act on this slot;",
                                                   "|a WAV dropped on a row goes to that slot.", "|Lock SLOT on a step: one sample per step." }));
    EXPECT_TRUE (d.lines[0].fullWidth);
}

TEST (SampleTexts, ChooserTitlesAndRevealMessagesNameTheTarget)
{
    // The first field picks bank slot or track, the second is the index: { true, 11 } is bank slot
    // 12. The revealed message keeps the file's extension, unlike the rows.
    EXPECT_EQ (texts::chooserTitle (SampleTarget { false, 2 }), "WAV for track 3");
    EXPECT_EQ (texts::chooserTitle (SampleTarget { true, 11 }), "WAV for bank slot 12");
    EXPECT_EQ (texts::nothingToShow (SampleTarget { false, 3 }), "TRACK 4: NO FILE TO SHOW");
    EXPECT_EQ (texts::nothingToShow (SampleTarget { true, 11 }), "BANK 12: NO FILE TO SHOW");
    EXPECT_EQ (texts::revealed (juce::File ("/tmp/a b.wav")), "REVEALED: a b.wav");
}
