// A state loaded while a song plays another row than the document's current
// pattern: from then on the instrument plays what a fresh instance given the
// loaded state plays on the same stretch of the host's timeline, a save names
// that pattern current, and what shows the pattern playing agrees with it.
#include "editing/SongDocument.h"
#include "project/PatternDocument.h"
#include "tests/project/LoadBlocks.h"
#include "tests/project/StateHarness.h"

#include <gtest/gtest.h>

#include <map>
#include <thread>
#include <vector>

using namespace tarvo;
using namespace tarvo::test;

namespace
{
constexpr double kTempo = 300.0;
constexpr int kStep = 2400;        // samples per step at 300 BPM and 48 kHz
constexpr int kRow = 16 * kStep;   // a row of a 16-step pattern
constexpr int kA01 = 0, kA02 = 1, kA03 = 2, kA04 = 3;
constexpr int kRealTimeTickSamples = 1200; // 25 ms at 48 kHz

// The tracks that trigger on each host step, as a mask per step.
using StepHits = std::map<juce::int64, int>;

seq::Song songOf (std::initializer_list<seq::SongRow> rows)
{
    seq::Song song;
    song.count = (int) rows.size();
    int i = 0;
    for (const auto& row : rows)
        song.rows[i++] = row;
    return song;
}

seq::SongRow patternRow (int p)
{
    seq::SongRow row;
    row.pattern = (int16_t) p;
    return row;
}

seq::SongRow loopTo (int target)
{
    seq::SongRow row;
    row.pattern = -1;
    row.target = (uint8_t) target;
    row.repetitions = 0; // endless
    return row;
}

void hitEvery (seq::Pattern& pattern, int track, int first, int every)
{
    for (int s = first; s < 16; s += every)
        pattern.tracks[track].steps[s].trig = 1;
}

juce::MemoryBlock saved (TarvoAudioProcessor& p)
{
    juce::MemoryBlock state;
    p.getStateInformation (state);
    return state;
}

// A state at 300 BPM with "Seq On" whose patterns and song `build` sets up.
juce::MemoryBlock stateOf (const std::function<void (TarvoAudioProcessor&)>& build)
{
    ProcessorRig maker;
    maker.set (ParamIds::seqBpm, (float) kTempo);
    maker.set (ParamIds::seqOn, 1.0f);
    build (maker.p);
    return saved (maker.p);
}

// The song rows A01, A02, A03, LOOP, in song mode; each of its patterns hits a
// track of its own on every step (tracks 10, 11, 12), and `current` is current.
juce::MemoryBlock songState (int current)
{
    return stateOf ([current] (TarvoAudioProcessor& p) {
        auto& bank = p.getPatterns();
        for (int pat : { kA01, kA02, kA03 })
        {
            hitEvery (bank.pattern (pat), 9 + pat, 0, 1);
            bank.markEdited (pat);
        }
        bank.select (current);
        p.getSong().setSong (songOf ({ patternRow (kA01), patternRow (kA02), patternRow (kA03), loopTo (0) }));
        p.getSong().setSongMode (true);
    });
}

// A pattern-mode state, A01 current: A01 hits track 3 on steps 3, 7, 11, 15,
// A02 track 1 on every fourth step, A03 is empty.
juce::MemoryBlock patternState()
{
    return stateOf ([] (TarvoAudioProcessor& p) {
        auto& bank = p.getPatterns();
        hitEvery (bank.pattern (kA01), 2, 2, 4);
        hitEvery (bank.pattern (kA02), 0, 0, 4);
        bank.markEdited (kA01);
        bank.markEdited (kA02);
        bank.select (kA01);
    });
}

// One instrument on the host's transport: blocks of a size, the tick as in real
// time or never, and the tracks each block triggers, by host step.
struct HostRun
{
    HostRun (int size, bool offline) : rig (false, size), block (size), ticks (! offline)
    {
        rig.p.setNonRealtime (offline);
        rig.p.setPlayHead (&host);
    }

    void load (const juce::MemoryBlock& state) { rig.p.setStateInformation (state.getData(), (int) state.getSize()); }

    void playBlock()
    {
        host.samples = done;
        rig.block (block);
        const auto& seq = rig.p.getSequencer();
        for (int i = 0; i < seq.eventCount(); ++i)
        {
            const auto& e = seq.eventData()[i];
            hits[(done + e.offset + kStep / 2) / kStep] |= 1 << e.track;
        }
        done += block;
        if (ticks && (sinceTick += block) >= kRealTimeTickSamples)
        {
            sinceTick %= kRealTimeTickSamples;
            rig.tick();
        }
    }

    void playUntil (juce::int64 sample)
    {
        while (done < sample)
            playBlock();
    }

    ProcessorRig rig;
    HostTransport host { kTempo };
    const int block;
    const bool ticks;
    juce::int64 done = 0;
    int sinceTick = 0;
    StepHits hits;
};

// The hits of steps [from, to) as text, one step a line.
std::string hitsText (const StepHits& hits, juce::int64 from, juce::int64 to)
{
    std::string text;
    for (juce::int64 s = from; s < to; ++s)
    {
        const auto found = hits.find (s);
        text += "step " + std::to_string (s) + ":";
        for (int t = 0; t < 16; ++t)
            if (found != hits.end() && ((found->second >> t) & 1) != 0)
                text += " " + std::to_string (t + 1);
        text += "\n";
    }
    return text;
}

struct Road
{
    const char* name;
    bool offline;
    std::function<void (HostRun&, const juce::MemoryBlock& state, const juce::File& preset)> load;
};

const Road kRoads[] = {
    { "host load", false, [] (HostRun& r, const juce::MemoryBlock& s, const juce::File&) { r.load (s); } },
    { "host load offline, no tick", true, [] (HostRun& r, const juce::MemoryBlock& s, const juce::File&) { r.load (s); } },
    { "host load on its thread", false,
      [] (HostRun& r, const juce::MemoryBlock& s, const juce::File&) { std::thread ([&] { r.load (s); }).join(); } },
    { "two host loads, no block between", true,
      [] (HostRun& r, const juce::MemoryBlock& s, const juce::File&) {
          r.load (s);
          r.load (s);
      } },
    { "host load with blocks inside it", false,
      [] (HostRun& r, const juce::MemoryBlock& s, const juce::File&) {
          BlocksInsideLoads inside (r.rig.p, [&r] { r.playBlock(); });
          inside.during (false, [&] { r.load (s); });
      } },
    { "preset from the bar", false,
      [] (HostRun& r, const juce::MemoryBlock&, const juce::File& preset) {
          EXPECT_TRUE (r.rig.p.getPresetLoading().load (preset, PresetPart::whole)) << preset.getFullPathName();
      } },
};

// Moments on every block size's boundary: inside row A02, inside row A03.
struct Moment
{
    const char* row;
    int playing;
    juce::int64 sample;
};
const Moment kMoments[] = { { "A02", kA02, 12 * 4096 }, { "A03", kA03, 24 * 4096 } };

constexpr juce::int64 kAfter = 2 * kRow; // the stretch compared after the load

// Every reader of what plays names `current`, and it plays: a save, the LCD's
// pattern, the pads; the SONG page marks no row playing.
void expectReadersName (TarvoAudioProcessor& p, int current)
{
    auto& seq = p.getSequencer();
    auto& bank = p.getPatterns();
    const auto xml = savedDocument (p);
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getChildByName ("patterns")->getIntAttribute ("current", -1), seq.playingIndex.load())
        << "a save names what plays current";
    EXPECT_EQ (PatternBank::patternName (bank.currentIndex()), PatternBank::patternName (current)) << "the LCD's pattern";
    EXPECT_EQ (seq.playingIndex.load(), current);
    {
        const std::lock_guard<std::recursive_mutex> hold (bank.editLock());
        EXPECT_TRUE (PatternDocument::same (bank.current(), seq.playingPattern())) << "the pads show what plays";
    }
    EXPECT_FALSE (p.getSong().playing()) << "the SONG page marks no row playing";
    EXPECT_FALSE (p.getSong().songMode());
}

// The older form: no "patterns" element, so no song either.
juce::MemoryBlock withoutPatterns (const juce::MemoryBlock& state)
{
    return editedState (state, [] (juce::XmlElement& d) { d.deleteAllChildElementsWithTagName ("patterns"); });
}

juce::MemoryBlock withoutSong (const juce::MemoryBlock& state)
{
    return editedState (state, [] (juce::XmlElement& d) { d.getChildByName ("patterns")->deleteAllChildElementsWithTagName ("song"); });
}

juce::MemoryBlock withSongModeOff (const juce::MemoryBlock& state)
{
    return editedState (state, [] (juce::XmlElement& d) {
        for (auto* song : d.getChildByName ("patterns")->getChildWithTagNameIterator ("song"))
            song->removeAttribute ("on");
    });
}

// The state's document as a preset file in the preset folder, written as it is.
juce::File presetFileOf (const juce::MemoryBlock& state, const juce::String& name)
{
    const auto xml = StateDocument::unpack (state.getData(), (int) state.getSize());
    const auto file = PresetLibrary::folder().getChildFile (name + ".xml");
    EXPECT_TRUE (file.replaceWithText (xml->toString()));
    return file;
}

// The current pattern and the song rows a state names, as text.
struct Named
{
    int current = 0;
    std::string songRows;
};

std::string rowsText (const seq::Song& song)
{
    juce::XmlElement rows ("rows");
    SongDocument::write (song, false, rows);
    return rows.toString().toStdString();
}

Named namedBy (const juce::MemoryBlock& state)
{
    const auto xml = StateDocument::unpack (state.getData(), (int) state.getSize());
    const auto* patterns = xml->getChildByName ("patterns");
    return { patterns->getIntAttribute ("current"), rowsText (SongDocument::read (patterns).song) };
}

std::string songRowsOf (TarvoAudioProcessor& p)
{
    return rowsText (p.getSong().song());
}

// The loaded document as it is stored, and in the older form (no "patterns"), which
// keeps every pattern and the current one and reads an empty song; with the state a
// fresh instance plays as the reference, given the song's state.
struct LoadedForm
{
    const char* name;
    juce::MemoryBlock document;
    juce::File preset;
    std::function<juce::MemoryBlock (const juce::MemoryBlock& song)> reference;
};

std::vector<LoadedForm> loadedForms()
{
    const auto stored = patternState();
    const auto older = withoutPatterns (stored);
    return { { "", stored, presetOf (stored, "Pattern State"), [stored] (const juce::MemoryBlock&) { return stored; } },
             { " without \"patterns\"", older, presetFileOf (older, "Older Form"),
               [] (const juce::MemoryBlock& song) { return withoutSong (song); } } };
}

// The song's state plays until the moment, then `load` runs: from the next step on,
// the tracks played on each host step are those a fresh instance given `reference`
// plays there; the current pattern and the song rows it names are what every reader names.
void expectPlaysAsReference (int block, bool offline, const juce::MemoryBlock& song, const Moment& moment,
                             const juce::MemoryBlock& reference, const std::function<void (HostRun&)>& load)
{
    HostRun fresh (block, offline);
    fresh.load (reference);
    const juce::int64 end = moment.sample + kAfter;
    fresh.playUntil (end);

    HostRun live (block, offline);
    live.load (song);
    live.playUntil (moment.sample);
    ASSERT_EQ (live.rig.p.getSequencer().playingIndex.load(), moment.playing) << "the song plays " << moment.row;
    load (live);
    const juce::int64 from = (live.done + kStep - 1) / kStep;
    live.playUntil (end);
    const juce::int64 to = end / kStep;
    EXPECT_EQ (hitsText (live.hits, from, to), hitsText (fresh.hits, from, to));

    const auto named = namedBy (reference);
    expectReadersName (live.rig.p, named.current);
    EXPECT_EQ (songRowsOf (live.rig.p), named.songRows) << "the song rows";
}
} // namespace

TEST (LoadOverSong, WhatPlaysAfterALoadIsTheLoadedCurrentPatternAsAFreshInstancePlaysIt)
{
    for (const auto& form : loadedForms())
        for (const int songCurrent : { kA01, kA04 })
        {
            const auto song = songState (songCurrent);
            const auto reference = form.reference (song);
            for (const auto& road : kRoads)
                for (const auto& moment : kMoments)
                    for (const int block : { 64, 4096 })
                    {
                        SCOPED_TRACE (testing::Message() << road.name << form.name << " while the song plays " << moment.row
                                                         << ", its document naming " << PatternBank::patternName (songCurrent)
                                                         << ", blocks of " << block);
                        expectPlaysAsReference (block, road.offline, song, moment, reference,
                                                [&] (HostRun& live) { road.load (live, form.document, form.preset); });
                    }
        }
}

namespace
{
// A load on a host's road or from the bar, of a part of a document.
struct OlderLoad
{
    const char* name;
    bool fromBar;
    PresetPart part;
    // The document loaded; the state a fresh instance plays as the reference, given the song's state.
    std::function<juce::MemoryBlock()> loaded;
    std::function<juce::MemoryBlock (const juce::MemoryBlock& song)> reference;
};

// A PATTERNS load of the older form has nothing to replace: the patterns and the song
// rows stay. A document without a "song" element reads an empty song, loaded whole or
// as its PATTERNS.
const OlderLoad kOlderLoads[] = {
    { "PATTERNS of a preset without \"patterns\"", true, PresetPart::patterns,
      [] { return withoutPatterns (patternState()); },
      [] (const juce::MemoryBlock& song) { return withSongModeOff (song); } },
    { "host load of a document without \"song\", A03 current", false, PresetPart::whole,
      [] { return withoutSong (songState (kA03)); },
      [] (const juce::MemoryBlock&) { return withoutSong (songState (kA03)); } },
    { "preset from the bar without \"song\", A03 current", true, PresetPart::whole,
      [] { return withoutSong (songState (kA03)); },
      [] (const juce::MemoryBlock&) { return withoutSong (songState (kA03)); } },
    { "PATTERNS of a preset without \"song\", A03 current", true, PresetPart::patterns,
      [] { return withoutSong (songState (kA03)); },
      [] (const juce::MemoryBlock&) { return withoutSong (songState (kA03)); } },
};

// The document by the host's load, or as a preset file from the bar (the part given).
void loadOn (HostRun& r, bool fromBar, PresetPart part, const juce::MemoryBlock& document)
{
    if (! fromBar)
        return r.load (document);
    const auto preset = presetFileOf (document, "Loaded Here");
    EXPECT_TRUE (r.rig.p.getPresetLoading().load (preset, part)) << preset.getFullPathName();
}
} // namespace

// A PATTERNS load, or a document without a song, while a song plays another row:
// what plays from the next block is the current pattern that the LCD, the pads and
// a save name, as a fresh instance given the state that results plays it; the song
// rows stay where the load does not name them.
TEST (LoadOverSong, APatternsLoadOrADocumentWithoutSongEndsTheSongAsAnyLoadDoes)
{
    for (const int songCurrent : { kA01, kA04 })
    {
        const auto song = songState (songCurrent);
        for (const auto& load : kOlderLoads)
            for (const int block : { 64, 4096 })
            {
                SCOPED_TRACE (testing::Message() << load.name << " while the song plays A02, its document naming "
                                                 << PatternBank::patternName (songCurrent) << ", blocks of " << block);
                expectPlaysAsReference (block, false, song, kMoments[0], load.reference (song),
                                        [&] (HostRun& live) { loadOn (live, load.fromBar, load.part, load.loaded()); });
            }
    }
}

namespace
{
// Pattern mode, SEQ: A01 hits track 10 on every step, A02 track 11; A01 current.
juce::MemoryBlock seqState()
{
    return stateOf ([] (TarvoAudioProcessor& p) {
        auto& bank = p.getPatterns();
        for (int pat : { kA01, kA02 })
        {
            hitEvery (bank.pattern (pat), 9 + pat, 0, 1);
            bank.markEdited (pat);
        }
        bank.select (kA01);
        bank.setMode (PatternBank::SEQ);
    });
}
} // namespace

// A pattern picked in SEQ mode waits for the end of the playing one; a load before
// then drops it, whatever the document's form: the current pattern plays on, as the
// LCD, the pads and a save name it.
TEST (LoadOverSong, ALoadOfAnyFormDropsAWaitingSeqModePick)
{
    const auto state = seqState();
    const std::pair<const char*, juce::MemoryBlock> documents[] = {
        { "with \"patterns\"", state }, { "without \"patterns\"", withoutPatterns (state) } };
    for (const auto& [form, document] : documents)
        for (const bool fromBar : { false, true })
            for (const int block : { 64, 4096 })
            {
                SCOPED_TRACE (testing::Message() << (fromBar ? "preset from the bar " : "host load of a document ") << form
                                                 << ", blocks of " << block);
                HostRun live (block, false);
                live.load (state);
                live.playUntil (12 * 4096); // inside A01's second pass
                auto& p = live.rig.p;
                p.getPatterns().select (kA02);
                ASSERT_EQ (p.getPatterns().pendingIndex(), kA02) << "A02 waits for the end of A01";
                loadOn (live, fromBar, PresetPart::whole, document);
                EXPECT_EQ (p.getPatterns().pendingIndex(), -1) << "the pick is dropped";
                const juce::int64 from = (live.done + kStep - 1) / kStep;
                live.playUntil (live.done + 2 * kRow);
                const juce::int64 to = live.done / kStep;
                StepHits a01;
                for (juce::int64 s = from; s < to; ++s)
                    a01[s] = 1 << 9;
                EXPECT_EQ (hitsText (live.hits, from, to), hitsText (a01, from, to)) << "A01 plays on";
                expectReadersName (p, kA01);
            }
}

// Loading only the PATTERNS of a preset that has none changes nothing of the
// patterns or the song rows, and leaves undo and redo where the user's steps were.
TEST (LoadOverSong, APatternsLoadOfAPresetWithoutPatternsKeepsTheSongRows)
{
    ProcessorRig rig;
    auto& p = rig.p;
    const auto song = songState (kA01);
    p.setStateInformation (song.getData(), (int) song.getSize());
    const auto rows = songRowsOf (p);
    p.getSong().setSong (songOf ({ patternRow (kA02), patternRow (kA01) }));
    p.getUndo().captureSnapshot();
    const auto edited = songRowsOf (p);
    ASSERT_NE (edited, rows);

    const auto preset = presetFileOf (withoutPatterns (patternState()), "No Patterns");
    ASSERT_TRUE (p.getPresetLoading().load (preset, PresetPart::patterns));
    EXPECT_EQ (songRowsOf (p), edited) << "the song rows stay";
    {
        const std::lock_guard<std::recursive_mutex> hold (p.getPatterns().editLock());
        EXPECT_TRUE (p.getPatterns().pattern (kA02).tracks[10].steps[0].trig) << "the patterns stay";
    }
    EXPECT_FALSE (p.getSong().songMode()) << "a PATTERNS load ends song mode";

    ASSERT_TRUE (p.getUndo().undo());
    EXPECT_EQ (songRowsOf (p), rows) << "undo takes back the user's edit of the rows";
    ASSERT_TRUE (p.getUndo().redo());
    EXPECT_EQ (songRowsOf (p), edited) << "redo brings it again";
    EXPECT_FALSE (p.getUndo().redo());
}

namespace
{
// The song of songState on the instrument's own transport, started from row 1.
struct OwnSongRun : HostRun
{
    OwnSongRun() : HostRun (512, false)
    {
        rig.p.setPlayHead (nullptr);
        load (songState (kA01));
    }

    void start() { ASSERT_EQ (rig.p.getSong().playFrom (0), juce::String ("SONG ROW 01")); }

    // The patterns played from here on, in order, and the SONG page's row at the
    // last block of each (the tick mirrors the row a little after the block).
    void follow (juce::int64 samples, std::vector<int>& patterns, std::vector<int>& rows)
    {
        const juce::int64 end = done + samples;
        while (done < end)
        {
            playBlock();
            const int playing = rig.p.getSequencer().playingIndex.load();
            if (patterns.empty() || patterns.back() != playing)
            {
                patterns.push_back (playing);
                rows.push_back (-1);
            }
            rows.back() = rig.p.getSong().cursor().row;
        }
    }
};

struct SongAction
{
    const char* name;
    std::function<void (OwnSongRun&)> before; // before the song starts
    std::function<void (OwnSongRun&)> act;    // while the song plays A02
};

const SongAction kSongActions[] = {
    { "undo to a step whose current pattern is A04",
      [] (OwnSongRun& r) {
          auto& bank = r.rig.p.getPatterns();
          bank.select (kA04);
          r.rig.p.getUndo().captureSnapshot();
          bank.select (kA01);
          r.rig.p.getUndo().captureSnapshot();
      },
      [] (OwnSongRun& r) { ASSERT_TRUE (r.rig.p.getUndo().undo()); } },
    { "host load of the song in song mode, A04 current", [] (OwnSongRun&) {},
      [] (OwnSongRun& r) { r.load (songState (kA04)); } },
};
} // namespace

// Whatever else the step or the state names current, a song that plays on the
// instrument's own transport goes on walking its rows after an undo step or a
// load that keeps song mode on: it never leaves a pattern playing on its own.
TEST (LoadOverSong, ASongOnTheOwnTransportWalksOnAfterAnUndoOrASongModeLoad)
{
    for (const auto& action : kSongActions)
    {
        SCOPED_TRACE (action.name);
        OwnSongRun r;
        action.before (r);
        r.start();
        r.playUntil (12 * 4096);
        ASSERT_EQ (r.rig.p.getSequencer().playingIndex.load(), kA02);
        action.act (r);
        std::vector<int> patterns, rows;
        r.follow (4 * kRow, patterns, rows);
        EXPECT_EQ (patterns, (std::vector<int> { kA02, kA03, kA01, kA02, kA03 })) << testing::PrintToString (patterns);
        EXPECT_EQ (rows, (std::vector<int> { 1, 2, 0, 1, 2 })) << "the SONG page's row";
        EXPECT_TRUE (r.rig.p.getSong().playing());
    }
}

// "New preset" while the song plays A02 on the host's transport: the new state's
// A01 plays from the next block, so an edit of it is heard.
TEST (LoadOverSong, ANewPresetWhileASongPlaysPlaysItsCurrentPatternAndHearsItsEdits)
{
    for (const int block : { 64, 4096 })
    {
        SCOPED_TRACE (testing::Message() << "blocks of " << block);
        HostRun r (block, false);
        r.load (songState (kA01));
        r.playUntil (12 * 4096);
        auto& seq = r.rig.p.getSequencer();
        ASSERT_EQ (seq.playingIndex.load(), kA02);
        ASSERT_TRUE (r.rig.p.getPresetLoading().newPreset());
        r.playBlock();
        EXPECT_EQ (seq.playingIndex.load(), kA01);
        EXPECT_FALSE (r.rig.p.getSong().playing()) << "the SONG page marks no row playing";
        auto& bank = r.rig.p.getPatterns();
        {
            const std::lock_guard<std::recursive_mutex> hold (bank.editLock());
            bank.pattern (kA01).tracks[5].steps[0].trig = 1;
            bank.markEdited (kA01);
            bank.push();
        }
        const int before = r.rig.p.getKit().voice (5).getTriggerCount();
        r.playUntil (r.done + kRow);
        EXPECT_EQ (r.rig.p.getKit().voice (5).getTriggerCount() - before, 1) << "the edit of A01 is heard";
    }
}
