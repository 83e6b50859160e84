/*
 * Turns the facts read from the processor into the words the SAMPLES page shows. trackRow and
 * bankRow give a row's cells, trackDetail and bankDetail give the panel's head and lines, and the
 * smaller functions supply their parts. Sample and home folders come in as arguments. Tracks,
 * slots and takes are counted from 0 in the facts and from 1 in the texts.
 */
#include "ui/project/SampleTexts.h"

#include "machines/ValueTexts.h"
#include "project/SamplePaths.h"

#include <cmath>

namespace tarvo::ui::project::sampletexts
{
namespace
{
constexpr int kPathLine = 30, kPathLines = 2, kGap = 8;

juce::String trackTitle (int track) { return twoDigits (track) + " " + texts::trackName (track + 1); }

// The order of the tests matters: a service machine shows its routing whatever file the track
// holds, and a file is said to wait only when the machine does not play samples.
juce::String sampleCell (const TrackSampleFacts& f)
{
    if (f.service)
        return "recorder: " + f.source + " > " + f.destination;
    // The label is compared with the exact word MISSING; in that case the file's name is added, so
    // the user can see which sample is gone.
    if (f.playsSample)
        return f.label == "MISSING" ? f.label + "  " + f.file.getFileNameWithoutExtension() : f.label;
    if (f.file != juce::File())
        return "(" + f.file.getFileNameWithoutExtension() + ", waits for a ROM)";
    return "not a ROM machine";
}

// Where the file is among the takes, from 1; 0 when it is none of them.
int takePosition (const juce::Array<juce::File>& takes, const juce::File& file) { return takes.indexOf (file) + 1; }
} // namespace

juce::String twoDigits (int index) { return juce::String (index + 1).paddedLeft ('0', 2); }

juce::String homeShortened (const juce::File& file, const juce::File& home)
{
    // The home folder itself is handled first and gives a bare "~"; a folder Music inside it gives
    // "~/Music", and a path outside it stays whole.
    if (file == home)
        return "~";
    if (const auto inside = pathInsideFolder (file, home); inside.isNotEmpty())
        return "~/" + inside;
    return file.getFullPathName();
}

juce::String folderTitle (const juce::File& chooserFolder, const juce::File& home)
{
    return "FOLDER  " + homeShortened (chooserFolder, home) + kTitleTail;
}

std::array<juce::String, 2> helpLines (const juce::File& chooserFolder, const juce::File& sampleFolder,
                                       const juce::File& home)
{
    const auto where = chooserFolder == sampleFolder ? juce::String ("Samples/") : homeShortened (chooserFolder, home);
    return { "LOAD... opens the file chooser in " + where
                 + ".  CLEAR: back to the fallback ping.  REVEAL: shows the file in the file manager.",
             "< TAKE / TAKE > walk the last 8 takes of the track.  A WAV dropped on a row goes to that track, which plays it." };
}

bool isPlayable (const SampleRef& sample)
{
    // The null test has to come first, since the other two look into the sample. Passing this test
    // also makes the division in secondsText valid.
    return sample != nullptr && ! sample->frames.empty() && sample->sampleRate > 0.0;
}

// Needs a rate other than 0, which the callers check first. 60000 frames at 48000 give "1.25 s".
juce::String secondsText (const SampleData& sample)
{
    return juce::String ((double) sample.frames.size() / sample.sampleRate, 2) + " s";
}

juce::String rateText (double rate)
{
    // Whole thousands are written without a decimal: 48000 gives "48k", while 44100 leaves a
    // remainder of 100 and gives "44.1k".
    if (std::fmod (rate, 1000.0) == 0.0)
        return juce::String ((juce::int64) (rate / 1000.0)) + "k";
    return juce::String (rate / 1000.0, 1) + "k";
}

TrackRow trackRow (const TrackSampleFacts& f)
{
    TrackRow row;
    row.track = trackTitle (f.track);
    row.machine = f.machineCode;
    row.sample = sampleCell (f);
    row.inked = ! f.service && f.playsSample;
    // Rows of other machines keep length and rate blank, whereas "--" marks a sample machine that
    // has nothing playable. The takes cell is filled in either case.
    if (row.inked)
    {
        const bool playable = isPlayable (f.sample);
        row.length = playable ? secondsText (*f.sample) : "--";
        row.rate = playable ? rateText (f.sample->sampleRate) : "--";
    }
    row.takes = takesCell (f.takes, f.file);
    return row;
}

juce::String takesCell (const juce::Array<juce::File>& takes, const juce::File& file)
{
    const int n = takes.size();
    if (n == 0)
        return {};
    // The takes are ordered oldest first, so 1 is the oldest. With three takes and the track on
    // the second, the cell reads "< 2/3 >"; with a file from elsewhere it reads "3 takes".
    if (const int k = takePosition (takes, file); k > 0)
        return "< " + juce::String (k) + "/" + juce::String (n) + " >";
    return juce::String (n) + (n == 1 ? " take" : " takes");
}

juce::String shownPath (const juce::File& file, const juce::File& sampleFolder, const juce::File& home)
{
    const auto inside = pathInsideFolder (file, sampleFolder);
    return inside.isNotEmpty() ? inside : homeShortened (file, home);
}

juce::StringArray pathLines (const juce::String& path)
{
    juce::StringArray lines;
    // A path of 75 characters gives characters 0 to 29 and 30 to 59, and the last 15 are left out.
    // One of exactly 30 gives a single line, and an empty path gives none.
    for (int i = 0; i < kPathLines && i * kPathLine < path.length(); ++i)
        lines.add (path.substring (i * kPathLine, (i + 1) * kPathLine));
    return lines;
}

juce::String sizeText (const TrackSampleFacts& f)
{
    // The decoded sample is asked before the disk, so a playable sample still shows its size after
    // its file has gone. "not read" means that the file exists but gave nothing playable.
    if (isPlayable (f.sample))
        return secondsText (*f.sample) + ", " + rateText (f.sample->sampleRate) + "Hz, played mono";
    return f.file.existsAsFile() ? "not read" : "file not found";
}

juce::String takesLine (const juce::Array<juce::File>& takes, const juce::File& file)
{
    if (takes.isEmpty())
        return "none yet for this track";
    if (const int k = takePosition (takes, file); k > 0)
        return "playing " + juce::String (k) + " of " + juce::String (takes.size());
    return juce::String (takes.size()) + " in the ring";
}

Detail trackDetail (const TrackSampleFacts& f, const juce::File& sampleFolder, const juce::File& home)
{
    // An empty juce::File stands for a track without a file; it chooses the "--" head and the hint
    // on how to load one.
    const bool hasFile = f.file != juce::File();
    Detail d;
    d.head = "TRACK " + twoDigits (f.track) + "  " + texts::trackName (f.track + 1) + "  "
             + (hasFile ? f.file.getFileNameWithoutExtension() : juce::String ("--"));
    auto& lines = d.lines;
    if (! hasFile)
    {
        lines.push_back ({ kGap, "FILE", "--" });
        lines.push_back ({ 0, {}, "LOAD... or drop a WAV on the row" });
    }
    else
    {
        const auto pieces = pathLines (shownPath (f.file, sampleFolder, home));
        // Only the first piece has the gap and the FILE label, so a path on two lines reads as one
        // entry.
        for (int i = 0; i < pieces.size(); ++i)
            lines.push_back ({ i == 0 ? kGap : 0, i == 0 ? "FILE" : "", pieces[i] });
        lines.push_back ({ 0, "SIZE", sizeText (f) });
    }
    lines.push_back ({ kGap, "TAKES", takesLine (f.takes, f.file) });
    lines.push_back ({ 0, {}, "< > walk the last 8 takes;" });
    lines.push_back ({ 0, {}, "the one shown is the one that plays" });
    lines.push_back ({ kGap, "SAVE", "freezes the takes a preset uses" });
    lines.push_back ({ 0, {}, "under its own name" });
    return d;
}

BankRow bankRow (const BankSlotFacts& f)
{
    BankRow row;
    row.number = twoDigits (f.slot);
    // Whether a slot is empty depends on its file alone. A slot with a file but no decoded sample
    // is not empty: it shows MISSING and the file's name, with the length left blank.
    row.empty = f.file == juce::File();
    if (row.empty)
        row.name = "--";
    else
        row.name = f.sample != nullptr ? f.sample->name : "MISSING " + f.file.getFileNameWithoutExtension();
    // The rate is tested here because secondsText divides by it.
    if (f.sample != nullptr && f.sample->sampleRate > 0.0)
        row.length = secondsText (*f.sample);
    return row;
}

Detail bankDetail (const BankSlotFacts& f, const juce::Array<int>& playedBy)
{
    juce::StringArray names;
    // trackName takes numbers from 1, so the track index is raised by one, as in trackTitle and
    // trackDetail.
    for (const int t : playedBy)
        names.add (texts::trackName (t + 1));
    Detail d;
    d.head = "SLOT " + twoDigits (f.slot) + "  "
             + (f.file != juce::File() ? f.file.getFileNameWithoutExtension() : juce::String ("EMPTY"));
    // The closing `true` makes each line full width, so the empty labels take no column away from
    // the text.
    d.lines = { { kGap, {}, "PLAYED BY  " + (names.isEmpty() ? juce::String ("--") : names.joinIntoString (" ")), true },
                { 0, {}, "LOAD... / CLEAR / REVEAL act on this slot;", true },
                { 0, {}, "a WAV dropped on a row goes to that slot.", true },
                { 0, {}, "Lock SLOT on a step: one sample per step.", true } };
    return d;
}

juce::String chooserTitle (const SampleTarget& t)
{
    // The index counts from 0, so slot index 11 is written as 12.
    return (t.bank ? "WAV for bank slot " : "WAV for track ") + juce::String (t.index + 1);
}

juce::String nothingToShow (const SampleTarget& t)
{
    return (t.bank ? "BANK " : "TRACK ") + juce::String (t.index + 1) + ": NO FILE TO SHOW";
}

juce::String revealed (const juce::File& file) { return "REVEALED: " + file.getFileName(); }
} // namespace tarvo::ui::project::sampletexts
