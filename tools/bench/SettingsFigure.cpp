// What the standalone app's start costs on settings files with very large values.
#include "SettingsFigure.h"

#include "ScratchHome.h"
#include "project/SettingsFile.h"
#include "tests/support/DamagedSettings.h"

#include <juce_data_structures/juce_data_structures.h>

#include <array>
#include <cstdio>
#include <memory>

namespace bench
{
namespace
{
using namespace tarvo::test::settings;

constexpr int kBoundSeconds = 20;
constexpr const char* kChildMode = "settings-child";
constexpr double kMegabyte = 1 << 20;
// The audio setup's channel masks, as the audio device manager reads them.
constexpr std::array<const char*, 2> kMaskNames { "audioDeviceInChans", "audioDeviceOutChans" };

// A label and a function that builds the file's content. The content is made on each call, so the
// table itself holds none of the large blocks.
struct Row
{
    const char* label;
    juce::MemoryBlock (*bytes)();
};

const Row kRows[] {
    { "0.5 MB channel mask", [] { return settingsOf (audioSetupWithMask (1 << 19)); } },
    { "1 MB channel mask", [] { return settingsOf (audioSetupWithMask (1 << 20)); } },
    { "3 MB channel mask", [] { return settingsOf (audioSetupWithMask (3 << 20)); } },
    { "0.5 M escaped '<'", [] { return settingsOf (manyEscapedLessThans (500000)); } },
    { "1 M escaped '<'", [] { return settingsOf (manyEscapedLessThans (1000000)); } },
    { "2 M escaped '<'", [] { return settingsOf (manyEscapedLessThans (2000000)); } },
};
constexpr int kRowCount = (int) (sizeof (kRows) / sizeof (kRows[0]));

template <typename Work>
double wallMs (Work&& work)
{
    const double start = juce::Time::getMillisecondCounterHiRes();
    work();
    return juce::Time::getMillisecondCounterHiRes() - start;
}

// What the app's readers do with the values: XML values parsed (the audio setup by the
// audio device manager, which then parses its channel masks).
void useValues (juce::PropertiesFile& settings)
{
    // Only values whose first non-blank character is '<' are parsed. The results are thrown away:
    // the work is done for its time alone.
    const auto& values = settings.getAllProperties();
    for (int i = 0; i < values.size(); ++i)
    {
        const auto text = values.getAllValues()[i];
        if (! text.trimStart().startsWithChar ('<'))
            continue;
        const auto xml = juce::parseXML (text);
        if (xml == nullptr || values.getAllKeys()[i] != "audioSetup")
            continue;
        for (const auto* name : kMaskNames)
        {
            juce::BigInteger mask;
            mask.parseString (xml->getStringAttribute (name), 2);
        }
    }
}

// One row from the child's line "ms <check> <read> <use>", or why there is none.
void printRow (const Row& row, const juce::String& childLine, const juce::String& failure)
{
    // Builds the content again in the parent, just for its size; this lies outside the child's
    // timings.
    const auto megabytes = (double) row.bytes().getSize() / kMegabyte;
    std::printf ("  %-20s %5.2f MB  ", row.label, megabytes);
    // "ms 1.500 20.000 3.500" gives three numbers and a total of 25 ms, which is 40 MB/s for a 1
    // MB file. The space after "ms" yields an empty token, hence the removal before the count is
    // checked.
    auto numbers = juce::StringArray::fromTokens (childLine.fromFirstOccurrenceOf ("ms", false, false), " ", "");
    numbers.removeEmptyStrings();
    if (failure.isNotEmpty() || numbers.size() != 3)
    {
        std::printf ("%s\n", (failure.isNotEmpty() ? failure : "no figures from the child").toRawUTF8());
        return;
    }
    const double check = numbers[0].getDoubleValue(), read = numbers[1].getDoubleValue(), use = numbers[2].getDoubleValue();
    const double total = check + read + use;
    // The floor keeps the division defined when all three times print as 0.000.
    std::printf ("check %9.1f  read %9.1f  use %9.1f  total %9.1f ms  %8.2f MB/s\n", check, read, use, total,
                 megabytes / std::max (total / 1000.0, 1.0e-9));
}
} // namespace

// Prints nothing for a row out of range or a file that can't be written; the parent then finds no
// "ms" line and reports a failed child.
void printOneSettingsRow (int row)
{
    if (row < 0 || row >= kRowCount)
        return;
    // Must come before the options and the default file are asked for, so that paths taken from
    // HOME fall in the scratch folder. Declared first, it is also destroyed last, after the
    // settings object that may still write its file.
    ScratchHome home;
    const auto options = tarvo::SettingsFile::appOptions();
    const auto file = options.getDefaultFile();
    const auto bytes = kRows[row].bytes();
    if (! file.getParentDirectory().createDirectory() || ! file.replaceWithData (bytes.getData(), bytes.getSize()))
        return;
    tarvo::SettingsFile::Start start;
    std::unique_ptr<juce::PropertiesFile> settings;
    // The check runs before the framework opens the file and decides whether it is opened at all.
    // If not readable, settings stays null, and read and use come out near zero.
    const double check = wallMs ([&] { start = tarvo::SettingsFile::prepare (file); });
    const double read = wallMs ([&] {
        if (start.readable)
            settings = std::make_unique<juce::PropertiesFile> (options);
    });
    const double use = wallMs ([&] {
        if (settings != nullptr)
            useValues (*settings);
    });
    // printRow depends on this shape: the "ms" prefix, then exactly three numbers separated by
    // spaces.
    std::printf ("ms %.3f %.3f %.3f\n", check, read, use);
}

void printSettingsFigure()
{
    const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName();
    std::printf ("settings file at the standalone app's start (wall ms of a fresh process each, stopped after %d s)\n",
                 kBoundSeconds);
    for (int row = 0; row < kRowCount; ++row)
    {
        juce::ChildProcess child;
        if (! child.start (juce::StringArray { self, "1", "1", kChildMode, juce::String (row) }))
        {
            printRow (kRows[row], {}, "the child did not start");
            continue;
        }
        // Waiting before reading the output works because the child prints one short line, which
        // fits in the pipe; a child with much more to print could block until the bound.
        if (! child.waitForProcessToFinish (kBoundSeconds * 1000))
        {
            child.kill();
            printRow (kRows[row], {}, "> " + juce::String (kBoundSeconds) + " s");
            continue;
        }
        const auto line = child.readAllProcessOutput();
        // The output must begin with "ms": any text printed ahead of the figures turns the row
        // into a failure with the exit code.
        printRow (kRows[row], line, line.startsWith ("ms") ? juce::String() : "the child failed (exit code "
                                                                                 + juce::String (child.getExitCode()) + ")");
    }
    std::printf ("\n");
}
} // namespace bench
