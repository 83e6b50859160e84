#pragma once

#include "ui/project/SampleFacts.h"

#include <array>
#include <vector>

namespace tarvo::ui::project
{
// The SAMPLES page's texts, from what was read of the processor.
namespace sampletexts
{
constexpr const char* kTitleTail = "      click a row, then a button ; drop a WAV on a row";
constexpr const char* kBankTitle = "BANK OF THE PRESET  48 slots, saved with it ; SP-BANK plays the slot its SLOT knob points to";
constexpr const char* kBankHead = "SLOT   SAMPLE                     LENGTH";
constexpr const char* kDropOnTrackRow = "DROP THE FILE ON A TRACK ROW";
constexpr const char* kDropOnBankRow = "DROP THE FILE ON A BANK ROW";
constexpr const char* kTakesBelongToTracks = "TAKES BELONG TO TRACKS: PRESS TRACKS";
constexpr const char* kNoFileManager = "REVEAL FAILED: NO FILE MANAGER COULD BE STARTED";

// A number from 1 on two digits: 0 gives "01".
juce::String twoDigits (int index);
// The path with the home folder written "~".
juce::String homeShortened (const juce::File& file, const juce::File& home);
// "FOLDER  " and the folder the sample chooser opens, then the hint.
juce::String folderTitle (const juce::File& chooserFolder, const juce::File& home);
// The two help lines under the track rows; the first names the folder LOAD... opens:
// "Samples/" for the sample folder, else its path.
std::array<juce::String, 2> helpLines (const juce::File& chooserFolder, const juce::File& sampleFolder,
                                       const juce::File& home);

// A decoded sample with at least one frame and a rate above 0.
bool isPlayable (const SampleRef& sample);
// The length in seconds with two decimals: "1.25 s".
juce::String secondsText (const SampleData& sample);
// The rate in kHz: "48k", "44.1k".
juce::String rateText (double rate);

// A track row's cells, and whether the row is in ink (a sample-playing machine).
struct TrackRow
{
    juce::String track, machine, sample, length, rate, takes;
    bool inked = false;
};
TrackRow trackRow (const TrackSampleFacts& facts);
// The TAKES cell: "", "< 2/3 >", "1 take", "3 takes".
juce::String takesCell (const juce::Array<juce::File>& takes, const juce::File& file);

// One line of the detail panel, after a gap; a full-width line has no label column.
struct DetailLine
{
    int gapBefore = 0;
    juce::String label, value;
    bool fullWidth = false;
};
struct Detail
{
    juce::String head;
    std::vector<DetailLine> lines;
};
Detail trackDetail (const TrackSampleFacts& facts, const juce::File& sampleFolder, const juce::File& home);
// The file's path as the panel shows it: inside the sample folder from it, else with "~".
juce::String shownPath (const juce::File& file, const juce::File& sampleFolder, const juce::File& home);
// The path in lines of 30 characters, at most two.
juce::StringArray pathLines (const juce::String& path);
// The SIZE line: "1.25 s, 48kHz, played mono", "not read" or "file not found".
juce::String sizeText (const TrackSampleFacts& facts);
// The TAKES line: "none yet for this track", "playing 2 of 3", "3 in the ring".
juce::String takesLine (const juce::Array<juce::File>& takes, const juce::File& file);

// A bank row's cells, and whether the slot is empty (drawn dim).
struct BankRow
{
    juce::String number, name, length;
    bool empty = true;
};
BankRow bankRow (const BankSlotFacts& facts);
Detail bankDetail (const BankSlotFacts& facts, const juce::Array<int>& playedBy);

// The chooser's title for a target: "WAV for track 3", "WAV for bank slot 12".
juce::String chooserTitle (const SampleTarget& target);
// REVEAL without a file: "TRACK 3: NO FILE TO SHOW", "BANK 12: NO FILE TO SHOW".
juce::String nothingToShow (const SampleTarget& target);
juce::String revealed (const juce::File& file);
} // namespace sampletexts
} // namespace tarvo::ui::project
