// What a host load on its own thread writes, the message thread reads from the
// moment the load returns, with no tick between: a save, a song edit and an
// export all take the loaded song.
#include "editing/SongDocument.h"
#include "tests/project/ExportRig.h"
#include "tests/project/StateHarness.h"

#include <gtest/gtest.h>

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
