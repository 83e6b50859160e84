/*
 * Turns finished takes into WAV files and finds them again by name. Delivery picks a name from the
 * track's counter and writes through a temporary sibling, so a listing meets only files moved into
 * place. Listing and stepping know a track's files by the name pattern alone and order them by
 * file time, so the naming and the search pattern must change together.
 */
#include "engine/TakeFiles.h"

#include "engine/PathsInside.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <cstdio>

namespace tarvo
{
namespace
{
constexpr int kTakeNames = 8;
constexpr int kBits = 24;
constexpr int kStreamBuffer = 16384;
// The smallest WAV header; a longer one passes the size check too, which is a lower bound.
constexpr juce::int64 kWavHeader = 44;

juce::String twoDigits (int track) { return juce::String (track + 1).paddedLeft ('0', 2); }

bool isTrack (int t) { return t >= 0 && t < 16; }

// Writes the frames as a mono 24-bit WAV; true when every byte reached the file.
bool writeWav (const juce::File& file, const SampleData& sample)
{
    auto stream = std::make_unique<juce::FileOutputStream> (file, kStreamBuffer);
    // A JUCE file stream opens at the end of an existing file, so old content has to be cut off
    // first.
    if (stream->failedToOpen() || ! stream->truncate().wasOk())
        return false;

    // Kept for the flush and the status check after ownership has passed on; it dangles once the
    // writer is reset.
    auto* out = stream.get();
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (out, sample.sampleRate, 1, kBits, {}, 0));
    if (writer == nullptr)
        return false;
    stream.release(); // the writer owns it now

    bool ok = true;
    // A sample without frames still gives a valid file with a header and no data.
    if (! sample.frames.empty())
    {
        const float* channels[] = { sample.frames.data() };
        ok = writer->writeFromFloatArrays (channels, 1, static_cast<int> (sample.frames.size()));
    }
    // The order matters: the writer completes its header, the stream empties its buffer, and only
    // then does the status tell of a failed write. The size is read after the reset has closed the
    // file.
    ok = ok && writer->flush();
    out->flush();
    ok = ok && out->getStatus().wasOk();
    writer.reset();

    // Three bytes a frame: 1000 frames need a file of at least 3044 bytes.
    const auto dataBytes = static_cast<juce::int64> (sample.frames.size()) * (kBits / 8);
    return ok && file.getSize() >= kWavHeader + dataBytes;
}

// Moves the file over the target in one step where the system allows it.
bool replace (const juce::File& from, const juce::File& target)
{
    // On POSIX systems rename replaces an existing target in one step; where it fails, as on
    // Windows with a target present, moveFileTo removes the old file first.
    if (std::rename (from.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) == 0)
        return true;
    return from.moveFileTo (target);
}
} // namespace

juce::File takesFolder (const juce::File& presetDirectory, const juce::String& instanceId, const juce::File& override)
{
    if (override != juce::File())
        return override;
    return presetDirectory.getChildFile ("Samples").getChildFile ("Takes").getChildFile (instanceId);
}

juce::String takeFileName (int track, int counter)
{
    // The second modulo keeps negative counters in range: -1 gives 7 and so name 8. Counter 8
    // gives name 1 again, so a track's ninth take replaces its first.
    const int k = ((counter % kTakeNames) + kTakeNames) % kTakeNames + 1;
    return "TAKE-" + twoDigits (track) + "-" + juce::String (k) + ".wav";
}

bool writeTake (const juce::File& target, const SampleData& sample)
{
    const auto folder = target.getParentDirectory();
    if (! folder.createDirectory().wasOk())
        return false;

    // The sibling lies in the target's folder, so the move stays on one volume, and its leading
    // dot keeps it out of the "TAKE-" search.
    const auto part = childInside (folder, "." + target.getFileName() + ".part");
    if (part.exists() && ! part.deleteFile())
        return false;

    // A failed write removes the partial file and leaves an earlier take under the target name as
    // it was.
    if (! writeWav (part, sample))
    {
        part.deleteFile();
        return false;
    }
    return replace (part, target);
}

juce::Array<juce::File> trackTakeFiles (const juce::File& folder, int track)
{
    if (! isTrack (track))
        return {};
    auto files = folder.findChildFiles (juce::File::findFiles, false, "TAKE-" + twoDigits (track) + "-*.wav");
    // Names can't give the age because the counter wraps: after nine takes TAKE-05-1 is the
    // newest. The name only settles equal times, which keeps the order fixed between calls.
    std::sort (files.begin(), files.end(), [] (const juce::File& a, const juce::File& b) {
        const auto ta = a.getLastModificationTime(), tb = b.getLastModificationTime();
        if (ta != tb)
            return ta < tb;
        return a.getFileName() < b.getFileName();
    });
    return files;
}

juce::String loadAdjacentTake (int track, int direction, const juce::File& folder, const juce::File& current,
                           const TakeLoader& load)
{
    if (! isTrack (track))
        return {};
    const juce::String label = "TRACK " + twoDigits (track);
    const auto takes = trackTakeFiles (folder, track);
    if (takes.isEmpty())
        return label + ": NO TAKES YET";

    // Negative when the current file is not in the list; the step then lands on the newest take
    // whatever the direction.
    const int here = takes.indexOf (current);
    int next = here < 0 ? takes.size() - 1 : here + (direction < 0 ? -1 : 1);
    juce::String suffix;
    if (next < 0)
    {
        next = 0;
        suffix = "  (OLDEST)";
    }
    else if (next >= takes.size())
    {
        next = takes.size() - 1;
        suffix = "  (NEWEST)";
    }

    const auto& file = takes.getReference (next);
    // At either end the index is clamped back to the current take, so it is not loaded again and
    // only the message is renewed. With three takes, a step forward from index 2 gives 3, then 2
    // and "(NEWEST)".
    if (next != here)
    {
        juce::String failure;
        if (! load (file, failure))
            return label + ": " + failure;
    }
    return label + ": " + file.getFileNameWithoutExtension() + "  " + juce::String (next + 1) + "/"
           + juce::String (takes.size()) + suffix;
}

juce::File presetTakeCopy (const juce::File& presetDirectory, const juce::File& preset, int track)
{
    const auto folder = childInside (presetDirectory.getChildFile ("Samples").getChildFile ("Takes"),
                                     preset.getFileNameWithoutExtension());
    // Without a counter in its name, this copy never matches the pattern that lists scratch takes.
    return folder == juce::File() ? folder : folder.getChildFile ("TAKE-" + twoDigits (track) + ".wav");
}

DeliveredTake deliverTake (FinishedTake take, bool saveTakes, int& counter, const juce::File& folder)
{
    DeliveredTake delivered;
    delivered.destination = take.destination;
    auto& sample = *take.sample;
    bool notSaved = false;
    if (saveTakes)
    {
        const auto target = folder.getChildFile (takeFileName (take.destination, counter++));
        // The sample takes on the file's name, size and time only after a complete write.
        // Otherwise it keeps the name it came with and is still delivered, so a full disk does not
        // lose the take.
        if (writeTake (target, sample))
        {
            sample.name = target.getFileNameWithoutExtension();
            sample.fileSize = target.getSize();
            sample.modificationTime = target.getLastModificationTime().toMilliseconds();
            delivered.file = target;
        }
        else
        {
            notSaved = true;
        }
    }
    // Uses the sample's own rate, which a rate divisor lowers: 48000 frames at 24000 Hz are 2.00
    // s.
    const double seconds = static_cast<double> (sample.frames.size()) / sample.sampleRate;
    delivered.message = "TAKE -> TRACK " + juce::String (take.destination + 1) + "  " + juce::String (seconds, 2) + " s"
                        + (notSaved ? "  NOT SAVED" : "");
    delivered.sample = std::move (take.sample);
    return delivered;
}
} // namespace tarvo
