// The sample reader on hostile files: each must be refused or read within a few ms.
#include "SampleFigure.h"

#include "project/SampleReader.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace bench
{
namespace
{
constexpr int kRounds = 20;
constexpr size_t kChunkBytes = 4096;
// A 43-byte AIFF whose "COMT" chunk claims 65,326 comments.
constexpr const char* kCommentCountAiff = "Rk9STQAAAFZBSUZGQ09NVAAAABL/LgEAAAEBbRBADPoBAAAAAAAAAGdTUw==";

std::string be32 (juce::uint32 v) { return { (char) (v >> 24), (char) ((v >> 16) & 0xff), (char) ((v >> 8) & 0xff), (char) (v & 0xff) }; }
std::string le32 (juce::uint32 v) { return { (char) (v & 0xff), (char) ((v >> 8) & 0xff), (char) ((v >> 16) & 0xff), (char) (v >> 24) }; }

// A FORM or RIFF file holding one chunk of the given content.
std::string aiffWith (const char* id, const std::string& content)
{
    const auto chunk = std::string (id) + be32 ((juce::uint32) content.size()) + content;
    return "FORM" + be32 ((juce::uint32) chunk.size() + 4) + "AIFF" + chunk;
}

std::string wavWith (const char* id, const std::string& content)
{
    const auto chunk = std::string (id) + le32 ((juce::uint32) content.size()) + content;
    return "RIFF" + le32 ((juce::uint32) chunk.size() + 4) + "WAVE" + chunk;
}

// Counts of 65,535 in chunks of 4 KB, and an "adtl" list of labels shorter than their fields.
std::vector<std::string> hostileFiles()
{
    juce::MemoryOutputStream comments;
    juce::Base64::convertFromBase64 (comments, kCommentCountAiff);
    std::string shortLabels = "adtl";
    while (shortLabels.size() + 8 <= kChunkBytes)
        shortLabels += std::string ("labl") + le32 (0);
    const std::string full = "\xff\xff" + std::string (kChunkBytes - 2, '\0');
    return { std::string (static_cast<const char*> (comments.getData()), comments.getDataSize()), aiffWith ("COMT", full), aiffWith ("MARK", full), wavWith ("LIST", shortLabels),
             wavWith ("cue ", le32 (0xffffffffu) + std::string (kChunkBytes - 4, '\0')) };
}
} // namespace

void printSampleFigure()
{
    const auto file = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("tarvo-bench-sample", ".aif");
    double worst = 0.0, total = 0.0;
    int reads = 0;
    size_t largest = 0;
    for (const auto& bytes : hostileFiles())
    {
        file.replaceWithData (bytes.data(), bytes.size());
        largest = std::max (largest, bytes.size());
        for (int r = 0; r < kRounds; ++r)
        {
            juce::String error;
            const double start = juce::Time::getMillisecondCounterHiRes();
            (void) tarvo::readSample (file, error);
            const double ms = juce::Time::getMillisecondCounterHiRes() - start;
            worst = std::max (worst, ms);
            total += ms;
            ++reads;
        }
    }
    file.deleteFile();
    std::printf ("hostile audio files (up to %zu bytes): worst read %.3f ms, mean %.3f ms\n\n", largest, worst, total / reads);
}
} // namespace bench
