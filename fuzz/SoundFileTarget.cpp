/*
 * Loads the bytes as a sound onto one track and aborts when loading or saving breaks a promise.
 * The track's machine and values are captured before and after: a refused file must leave them
 * equal, an accepted one must leave each value within 0 to 1. An accepted sound is then saved,
 * loaded onto the next track and compared there within a small tolerance.
 */
#include "fuzz/FuzzTargets.h"
#include "fuzz/ScratchFolder.h"
#include "machines/ParamIds.h"
#include "project/PluginProcessor.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace tarvo::fuzz
{
namespace
{
constexpr int kTrackValues = ParamIds::kMachineParams + kSoundChainParams;

// The track's machine and its 28 sound values.
struct TrackSound
{
    int machine = -1;
    std::array<float, kTrackValues> values {};

    bool operator== (const TrackSound& o) const { return machine == o.machine && values == o.values; }

    // Equal up to the rounding of a parameter's range on the way back.
    bool near (const TrackSound& o) const
    {
        for (size_t i = 0; i < values.size(); ++i)
            if (std::abs (values[i] - o.values[i]) > 1.0e-5f)
                return false;
        return machine == o.machine;
    }
};

TrackSound soundOf (TarvoAudioProcessor& processor, int track)
{
    auto& tree = processor.getParameterTree();
    TrackSound s;
    s.machine = processor.getMachines().requested (track);
    for (int i = 0; i < kTrackValues; ++i)
    {
        const auto id = i < ParamIds::kMachineParams ? ParamIds::machineParam (track, i)
                                                     : soundChainParam (track, i - ParamIds::kMachineParams);
        // getValue gives the normalised value, so inRange can test against 0 to 1 whatever the
        // parameter's own range.
        s.values[(size_t) i] = tree.getParameter (id)->getValue();
    }
    return s;
}

bool inRange (const TrackSound& s)
{
    // The test is negated so that a NaN, which fails both comparisons, counts as out of range.
    for (const float v : s.values)
        if (! (v >= 0.0f && v <= 1.0f))
            return false;
    return true;
}

// The clipboard fields a sound load passes through.
bool sameClipboard (const ClipboardContent& a, const ClipboardContent& b)
{
    return a.kind == b.kind && a.machine == b.machine && std::memcmp (a.params, b.params, sizeof a.params) == 0
           && std::memcmp (a.chain, b.chain, sizeof a.chain) == 0 && a.hasSample == b.hasSample
           && a.sampleFile == b.sampleFile && a.sample == b.sample;
}

void check (bool promise)
{
    if (! promise)
        std::abort();
}
} // namespace

void loadSoundBytes (TarvoAudioProcessor& processor, const std::uint8_t* data, std::size_t size)
{
    const auto file = scratchFile ("sound", "input.tvsound", data, size);
    // The first byte picks the track but stays in the file, so text starting with '<' (60) lands
    // on track 60 % kTracks. Empty input takes track 0, as there is no byte to read.
    const int track = size > 0 ? data[0] % ParamIds::kTracks : 0;
    auto& sounds = processor.getSounds();
    auto& clipboard = processor.getClipboard().content;

    // A user's clipboard holding a step, to be given back whatever the file holds.
    processor.getClipboardEditing().copy (ClipKind::step, 3);
    // The reference above follows the live clipboard, so the comparison needs a copy taken before
    // the load.
    const auto userClip = std::make_unique<ClipboardContent> (clipboard);
    const auto before = soundOf (processor, track);
    bool loaded = true;
    const auto message = sounds.load (file, track, &loaded);
    check (message.isNotEmpty() && sameClipboard (clipboard, *userClip));
    const auto after = soundOf (processor, track);
    check (inRange (after));
    if (! loaded)
    {
        check (after == before);
        return;
    }

    // What was loaded saves and loads back as the same sound.
    const auto saved = juce::File (sounds.save (track, "fuzz-round-trip"));
    check (saved.existsAsFile());
    // Another track, wrapping from the last to 0, so a match comes from the saved file and not
    // from values the first load left.
    const int other = (track + 1) % ParamIds::kTracks;
    bool again = false;
    const auto reloaded = sounds.load (saved, other, &again);
    // The reply is matched literally: a change to its wording or to the number of settings fails
    // here.
    check (again && reloaded.contains ("(28 SETTINGS)") && soundOf (processor, other).near (after));
    saved.deleteFile();
}
} // namespace tarvo::fuzz
