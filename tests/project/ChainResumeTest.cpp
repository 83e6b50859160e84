// The chain A01 -> A02 -> A03 on the instrument's own transport walks on after
// whatever takes over from it for a while (song mode on and off, an undo, a
// host load on the host's thread), from the entry that plays, whichever entry
// played, at every block size, with the tick as in real time, faster, or never.
#include "tests/project/BounceRender.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

using namespace tarvo;
using namespace tarvo::test;

namespace
{
constexpr int kPassage = SongRenderRig::kPassage; // one entry: four steps at 300 BPM
constexpr int kEntries = 3;
// A moment inside each entry's first passage, on every block size's boundary.
constexpr juce::int64 kInsideEntry[kEntries] = { 4096, 3 * 4096, 5 * 4096 };
constexpr juce::int64 kAfterwards = 15 * 4096; // song mode stays on this long: six passages and more
constexpr juce::int64 kRender = kInsideEntry[kEntries - 1] + kAfterwards + 14 * kPassage;

// B01, B02, B03: no entries of the chain; each hits its own track on every step.
constexpr int kOther = 16;
constexpr int trackOf (int pattern) { return pattern >= kOther ? 8 + pattern - kOther : pattern; }

struct ChainRender
{
    SongRenderRig song;
    juce::MemoryBlock otherState;
    juce::File otherPreset; // the same state as a preset file
    static inline int presetsMade = 0;

    // `chosen`: the current pattern of the other state and of the undo step.
    explicit ChainRender (int block, int chosen = 2) : song (block)
    {
        auto& bank = song.rig.p.getPatterns();
        for (auto& t : bank.pattern (2).tracks)
            t.length = 4;
        bank.pattern (2).tracks[2].steps[0].trig = 1;
        for (int p = 0; p < kEntries; ++p)
            bank.markEdited (p); // the undo steps hold the edits
        for (int p = kOther; p < kOther + kEntries; ++p)
        {
            for (auto& t : bank.pattern (p).tracks)
                t.length = 4;
            for (auto& step : bank.pattern (p).tracks[(size_t) trackOf (p)].steps)
                step.trig = 1;
            bank.markEdited (p);
        }
        song.rig.set (ParamIds::seqOn, 1.0f);
        // A state and an undo step whose current pattern is `chosen`.
        bank.select (chosen);
        song.rig.p.getStateInformation (otherState);
        otherPreset = juce::File (song.rig.p.getPresetSaving().saveNamed ("Chosen " + juce::String (++presetsMade)));
        song.rig.p.getUndo().captureSnapshot();
        bank.select (0);
        song.rig.p.getUndo().captureSnapshot();
        bank.chainAdd (1);
        bank.chainAdd (2);
        song.rig.p.getSequencer().runRequest.store (true);
    }

    int triggers (int track) { return song.rig.p.getKit().voice (track).getTriggerCount(); }
};

struct Trigger
{
    const char* id;
    const char* name;
    // Runs before each block, `since` samples after the trigger's moment (negative: before it).
    std::function<void (ChainRender&, juce::int64 since)> run;
};

const Trigger kTriggers[] = {
    { "SongModeOnAndOff", "song mode on and off",
      [] (ChainRender& r, juce::int64 since) {
          if (since == 0)
              r.song.rig.p.getSong().setSongMode (true);
          if (since == kAfterwards)
              r.song.rig.p.getSong().setSongMode (false);
      } },
    { "Undo", "undo",
      [] (ChainRender& r, juce::int64 since) {
          if (since == 0)
          {
              ASSERT_TRUE (r.song.rig.p.getUndo().undo());
          }
      } },
    { "HostLoadOnItsThread", "host load on its thread",
      [] (ChainRender& r, juce::int64 since) {
          if (since != 0)
              return;
          std::thread host ([&r] { r.song.rig.p.setStateInformation (r.otherState.getData(), (int) r.otherState.getSize()); });
          host.join();
      } },
};

class ChainResume : public testing::TestWithParam<int>
{
};
} // namespace

// After the trigger (and, for song mode, once it is off again), four rounds of
// the chain: each entry in turn, each heard at least four times more.
TEST_P (ChainResume, TheChainWalksOnFromTheEntryPlaying)
{
    const auto& trigger = kTriggers[GetParam()];
    for (int entry = 0; entry < kEntries; ++entry)
        for (const int block : kBounceBlocks)
            for (const auto& rate : kBounceRates)
            {
                SCOPED_TRACE (testing::Message() << trigger.name << " while entry " << entry + 1 << " plays, " << rate.name
                                                 << ", blocks of " << block);
                const auto r = std::make_unique<ChainRender> (block);
                const juce::int64 at = kInsideEntry[entry];
                const juce::int64 settled = at + kAfterwards;
                int before[kEntries] {};
                std::vector<int> walked; // the patterns after the trigger settled, in order
                auto& seq = r->song.rig.p.getSequencer();
                renderBounce (r->song.rig, nullptr, kRender, rate.everySamples, block, [&] (juce::int64 done) {
                    trigger.run (*r, done - at);
                    if (done == at)
                    {
                        EXPECT_EQ (seq.playingIndex.load(), entry) << "the trigger comes while the entry plays";
                    }
                    if (done == settled)
                        for (int t = 0; t < kEntries; ++t)
                            before[t] = r->triggers (t);
                    if (done >= settled && (walked.empty() || walked.back() != seq.playingIndex.load()))
                        walked.push_back (seq.playingIndex.load());
                });
                for (int t = 0; t < kEntries; ++t)
                    EXPECT_GE (r->triggers (t) - before[t], 4) << "entry " << t + 1 << " was heard too seldom";
                EXPECT_GE (walked.size(), 12u) << testing::PrintToString (walked);
                for (size_t k = 1; k < walked.size(); ++k)
                    EXPECT_EQ (walked[k], (walked[k - 1] + 1) % kEntries) << "passage " << k << " of " << testing::PrintToString (walked);
                EXPECT_EQ (r->song.rig.p.getPatterns().chain(), (std::vector<int> { 0, 1, 2 })) << "the bank holds the chain";
            }
}

static std::string triggerName (const testing::TestParamInfo<int>& param)
{
    return kTriggers[param.param].id;
}

INSTANTIATE_TEST_SUITE_P (EachTrigger, ChainResume, testing::Range (0, (int) std::size (kTriggers)), triggerName);

namespace
{
// The current pattern a save holds.
int savedCurrent (TarvoAudioProcessor& p)
{
    juce::MemoryBlock saved;
    p.getStateInformation (saved);
    const auto xml = StateDocument::unpack (saved.getData(), (int) saved.getSize());
    const auto* patterns = xml != nullptr ? xml->getChildByName ("patterns") : nullptr;
    return patterns != nullptr ? patterns->getIntAttribute ("current", -1) : -1;
}

struct Choice
{
    const char* name;
    std::function<void (ChainRender&)> make; // B01 chosen, made current
};

const Choice kChoices[] = {
    { "host load", [] (ChainRender& r) { r.song.rig.p.setStateInformation (r.otherState.getData(), (int) r.otherState.getSize()); } },
    { "host load on its thread",
      [] (ChainRender& r) {
          std::thread ([&r] { r.song.rig.p.setStateInformation (r.otherState.getData(), (int) r.otherState.getSize()); }).join();
      } },
    { "undo", [] (ChainRender& r) { ASSERT_TRUE (r.song.rig.p.getUndo().undo()); } },
    { "preset from the bar",
      [] (ChainRender& r) {
          PresetLoading::LoadFault fault {};
          ASSERT_TRUE (r.song.rig.p.getPresetLoading().load (r.otherPreset, PresetPart::whole, &fault))
              << r.otherPreset.getFullPathName() << " fault " << (int) fault;
      } },
    { "new chain B01 B02 B03",
      [] (ChainRender& r) {
          auto& bank = r.song.rig.p.getPatterns();
          bank.select (kOther);
          bank.chainAdd (kOther + 1);
          bank.chainAdd (kOther + 2);
      } },
};
} // namespace

// While A02 of the chain A01 -> A02 -> A03 plays (or after it walked there and
// STOP), B01 is chosen with no block between: it is current at once, a save
// right after holds it, it plays from the next block and is heard, and no
// entry of the old chain comes back.
TEST (ChainResume, ThePatternChosenLastIsCurrentAtOnceHeardFromTheNextBlockAndSaved)
{
    for (const auto& choice : kChoices)
        for (const bool stopped : { false, true })
            for (const int block : { 37, 64, 512, 4096 })
                for (const auto& rate : kBounceRates)
                {
                    SCOPED_TRACE (testing::Message() << choice.name << (stopped ? ", transport stopped" : ", transport playing")
                                                     << ", " << rate.name << ", blocks of " << block);
                    const auto r = std::make_unique<ChainRender> (block, kOther);
                    auto& rig = r->song.rig;
                    auto& bank = rig.p.getPatterns();
                    auto& seq = rig.p.getSequencer();
                    renderBounce (rig, nullptr, kInsideEntry[1], 0, block);
                    ASSERT_EQ (seq.playingIndex.load(), 1) << "A02 plays";
                    if (stopped)
                    {
                        rig.p.getTransport().local (false);
                        renderBounce (rig, nullptr, 4 * 4096, rate.everySamples, block);
                    }
                    choice.make (*r);
                    EXPECT_EQ (bank.currentIndex(), kOther) << "current at once";
                    EXPECT_EQ (savedCurrent (rig.p), kOther) << "a save right after";
                    rig.block (block);
                    EXPECT_EQ (seq.playingIndex.load(), kOther) << "it plays from the next block";
                    EXPECT_EQ (bank.currentIndex(), kOther);
                    EXPECT_EQ (savedCurrent (rig.p), kOther);
                    if (stopped)
                        rig.p.getTransport().local (true);
                    int before[kEntries] {};
                    for (int t = 0; t < kEntries; ++t)
                        before[t] = r->triggers (t);
                    const int chosenBefore = r->triggers (trackOf (kOther));
                    renderBounce (rig, nullptr, 2 * kPassage, rate.everySamples, block);
                    EXPECT_GT (r->triggers (trackOf (kOther)) - chosenBefore, 0) << "B01 is heard";
                    for (int t = 0; t < kEntries; ++t)
                        EXPECT_EQ (r->triggers (t), before[t]) << "A0" << t + 1 << " came back";
                }
}
