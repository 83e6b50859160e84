// What a host load on its own thread writes, the message thread reads from the
// moment the load returns, with no tick between: a save, a song edit and an
// export all take the loaded song. What the message thread reads without the
// state lock, it may read while a load is half done.
#include "editing/SongDocument.h"
#include "tests/project/ExportRig.h"
#include "tests/project/StateHarness.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

using namespace tarvo;
using namespace tarvo::test;

namespace
{
// A song of `rows` passages of `pattern`, four silent steps at 300 BPM each.
juce::MemoryBlock stateWithSong (int pattern, int rows)
{
    ProcessorRig maker;
    maker.set (ParamIds::seqBpm, 300.0f);
    for (auto& t : maker.p.getPatterns().pattern (pattern).tracks)
        t.length = 4;
    seq::Song song;
    song.count = rows;
    for (int i = 0; i < rows; ++i)
        song.rows[i].pattern = (int16_t) pattern;
    maker.p.getSong().setSong (song);
    juce::MemoryBlock state;
    maker.p.getStateInformation (state);
    return state;
}

void loadOnHostThread (TarvoAudioProcessor& p, const juce::MemoryBlock& state)
{
    std::thread host ([&] { p.setStateInformation (state.getData(), (int) state.getSize()); });
    host.join();
}

// The rows' patterns, in order.
std::vector<int> patternsOf (const seq::Song& song)
{
    std::vector<int> out;
    for (int i = 0; i < song.count; ++i)
        out.push_back (song.rows[i].pattern);
    return out;
}
} // namespace

TEST (HostLoadReaders, TheMessageThreadReadsTheLoadedSongAtOnce)
{
    // The instance plays two rows of A01; the host loads six rows of A02.
    const auto before = stateWithSong (0, 2);
    const auto loaded = stateWithSong (1, 6);
    const std::vector<int> loadedRows (6, 1);

    struct Reader
    {
        const char* name;
        std::function<void (ExportRig&)> check;
    };
    const Reader readers[] = {
        { "a save",
          [&] (ExportRig& rig) {
              const auto xml = savedDocument (rig.live.p);
              ASSERT_NE (xml, nullptr);
              EXPECT_EQ (patternsOf (SongDocument::read (xml->getChildByName ("patterns")).song), loadedRows);
          } },
        { "a mute toggle",
          [&] (ExportRig& rig) {
              EXPECT_EQ (rig.live.p.getSongEditing().toggleMute (5, 3), juce::String ("TRACK 4 MUTED ON ROW 06"));
              const auto song = rig.live.p.getSong().song();
              EXPECT_EQ (patternsOf (song), loadedRows) << "the edit keeps the loaded rows";
              EXPECT_EQ (song.rows[5].mutes, 1u << 3);
          } },
        { "an export",
          [&] (ExportRig& rig) {
              const auto r = rig.exportSong();
              ASSERT_TRUE (r.ok) << r.message;
              EXPECT_TRUE (r.message.endsWith (" s, 6 passages")) << r.message;
          } },
    };
    for (const auto& reader : readers)
    {
        SCOPED_TRACE (reader.name);
        ExportRig rig;
        rig.live.p.setStateInformation (before.getData(), (int) before.getSize());
        rig.live.tick(); // the message thread has the first song
        loadOnHostThread (rig.live.p, loaded);
        reader.check (rig);
    }
}

// The load hands over at its first placed pattern and goes on once the message
// thread has read; the two threads meet by relaxed atomics only, so nothing
// orders the reads before the load's writes and ThreadSanitizer (scripts/tsan)
// reports any of them that is a plain field.
TEST (HostLoadReaders, ReadersWithoutTheLockMeetAHalfDoneLoad)
{
    const auto before = stateWithSong (0, 2);
    const auto loaded = stateWithSong (1, 6);

    struct Reader
    {
        const char* name;
        std::function<int (TarvoAudioProcessor&)> read; // what it read, kept so the read stays
    };
    const Reader readers[] = {
        { "the song plays", [] (TarvoAudioProcessor& p) { return (int) p.getSong().playing(); } },
        { "the song drives the patterns", [] (TarvoAudioProcessor& p) { return (int) p.getSong().drivesPatterns(); } },
        { "song mode", [] (TarvoAudioProcessor& p) { return (int) p.getSong().songMode(); } },
        { "the pattern mode", [] (TarvoAudioProcessor& p) { return (int) p.getPatterns().mode(); } },
        { "the modified mark", [] (TarvoAudioProcessor& p) { return (int) p.getUndo().modified(); } },
        { "an audition", [] (TarvoAudioProcessor& p) { return (int) p.getAudition().pending(); } },
        { "the current preset", [] (TarvoAudioProcessor& p) { return p.getPresets().currentPreset().getFullPathName().length(); } },
    };
    for (const auto& reader : readers)
    {
        SCOPED_TRACE (reader.name);
        ProcessorRig rig;
        auto& p = rig.p;
        p.setStateInformation (before.getData(), (int) before.getSize());
        std::atomic<int> stage { 0 }; // 1: the load is half done; 2: the message thread has read
        std::atomic<bool> ended { false };
        p.getState().patternPlaced = [&] (int) {
            if (stage.load (std::memory_order_relaxed) != 0)
                return;
            stage.store (1, std::memory_order_relaxed);
            while (stage.load (std::memory_order_relaxed) != 2)
                std::this_thread::yield();
        };
        std::thread host ([&] {
            p.setStateInformation (loaded.getData(), (int) loaded.getSize());
            ended.store (true, std::memory_order_relaxed);
        });
        while (stage.load (std::memory_order_relaxed) != 1 && ! ended.load (std::memory_order_relaxed))
            std::this_thread::yield();
        const bool halfDone = stage.load (std::memory_order_relaxed) == 1;
        const int read = reader.read (p);
        stage.store (2, std::memory_order_relaxed);
        host.join();
        p.getState().patternPlaced = nullptr;
        EXPECT_TRUE (halfDone) << "the load placed no pattern";
        EXPECT_FALSE (p.getSong().playing());
        RecordProperty (reader.name, read);
    }
}
