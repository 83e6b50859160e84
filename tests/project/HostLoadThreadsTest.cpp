// The host's save and load on a thread of their own, an audio thread playing,
// while the message thread presses pattern pads and arrows, PLAY and SONG,
// plays and stops the song, auditions a patch, loads a preset, undoes, edits
// patterns and song rows, an open editor ticks and paints, the PROJECT page
// prints its preset line and save summary, the top bar ticks and the project
// window ticks and paints each of its pages. Two instances in one process, each
// with its host's threads, stay apart. Run under ThreadSanitizer by scripts/tsan.
#include "project/ProcessorHarness.h"
#include "editing/SongDocument.h"
#include "engine/SongModel.h"
#include "ui/editor/SkinEditor.h"
#include "ui/project/PresetsPage.h"
#include "ui/project/ProjectWindow.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>

using namespace tarvo;
using namespace tarvo::test;

namespace
{
constexpr int kHostLoads = 24;
constexpr int kSongRows = 8;
constexpr int kRoads = 15;

// One instance with its editor, its two host states and its host and audio threads.
struct Instance
{
    explicit Instance (int firstPattern) : patterns { firstPattern, firstPattern + 1 }
    {
        for (int k = 0; k < 2; ++k)
            states[k] = stateOf (patterns[k]);
        p.setStateInformation (states[0].getData(), (int) states[0].getSize());
        preset = juce::File (p.getPresetSaving().saveNamed ("Stress " + juce::String (firstPattern)));
        p.getSounds().save (3, "Patch");
        patch.name = "Patch";
        patch.file = p.getSounds().files().getFirst();
        editor.reset (static_cast<ui::panel::SkinEditor*> (p.createEditor()));
        editor->setSize (844, 494);
    }

    ~Instance()
    {
        editor.reset();
    }

    // Every song row plays `pattern`; the pattern holds a hit on every track's first step.
    juce::MemoryBlock stateOf (int pattern)
    {
        auto& bank = p.getPatterns();
        for (auto& t : bank.pattern (pattern).tracks)
            t.steps[0].trig = 1;
        bank.setCurrentIndex (pattern);
        seq::Song song;
        song.count = kSongRows;
        for (int i = 0; i < kSongRows; ++i)
            song.rows[i].pattern = (int16_t) pattern;
        p.getSong().setSong (song);
        juce::MemoryBlock state;
        p.getStateInformation (state);
        return state;
    }

    // A saved song is whole and this instance's: every row on one of its two patterns, the
    // same for all; or the empty song of its first undo step.
    bool savedSongIsWhole()
    {
        juce::MemoryBlock saved;
        p.getStateInformation (saved);
        const auto xml = StateDocument::unpack (saved.getData(), (int) saved.getSize());
        if (xml == nullptr)
            return false;
        const auto song = SongDocument::read (xml->getChildByName ("patterns")).song;
        if (seq::isEmpty (song))
            return true;
        const int first = song.rows[0].pattern;
        if (song.count != kSongRows || (first != patterns[0] && first != patterns[1]))
            return false;
        for (int i = 1; i < song.count; ++i)
            if (song.rows[i].pattern != first)
                return false;
        return true;
    }

    void startThreads()
    {
        host = std::thread ([this] {
            for (int i = 0; i < kHostLoads; ++i)
            {
                const auto& state = states[i % 2];
                p.setStateInformation (state.getData(), (int) state.getSize());
                if (! savedSongIsWhole())
                    ++tornSaves;
            }
            hostDone.store (true);
        });
        audio = std::thread ([this] {
            while (! hostDone.load())
                rig.block();
        });
    }

    void join()
    {
        host.join();
        audio.join();
    }

    void press (const juce::String& id)
    {
        auto& road = editor->parts().inputs().pressRoad();
        road.pressCommand (id, true);
        road.pressCommand (id, false);
    }

    // One road of the message thread.
    void road (int i)
    {
        auto& bank = p.getPatterns();
        switch (i % kRoads)
        {
            case 0: // a pattern pad
                bank.padsPickPattern.store (true);
                press ("step" + juce::String (1 + i % 8));
                bank.padsPickPattern.store (false);
                break;
            case 1: press (i % 2 == 0 ? "leftBtn" : "rightBtn"); break;
            case 2: press ("play"); break;
            case 3: p.getSong().setSongMode (! p.getSong().songMode()); break; // SONG
            case 4:
                if (p.getSong().playing())
                    p.getSong().stop();
                else
                    p.getSong().playFrom (i % kSongRows);
                break;
            case 5:
                if (p.getAudition().pending())
                    p.getAudition().putBack();
                else
                    p.getAudition().listen (patch, 3);
                break;
            case 6: p.getPresetLoading().load (preset, PresetPart::whole); break;
            case 7: i % 2 == 0 ? p.getUndo().undo() : p.getUndo().redo(); break;
            case 8: p.getPatternEditing().euclideanFill (i % 16, 1 + i % 5); break;
            case 9: p.getSongEditing().toggleMute (i % kSongRows, i % 16); break;
            case 10:
                editor->tick (now += 33);
                editor->createComponentSnapshot (editor->getLocalBounds(), true, 0.5f);
                break;
            case 11:
            {
                const auto& texts = dynamic_cast<ui::project::PresetsPage&> (
                                        editor->getProjectWindow().pageContent (ui::project::Page::project))
                                        .pageTexts();
                texts.presetLine();
                texts.summaryLines();
                break;
            }
            case 12: editor->getTopBar().tick(); break;
            case 13:
            {
                auto& window = editor->getProjectWindow();
                if (! window.isVisible())
                    window.open();
                window.showPage ((ui::project::Page) ((i / kRoads) % ui::project::kPages));
                window.tick();
                window.createComponentSnapshot (window.getLocalBounds(), true, 0.5f);
                break;
            }
            default: rig.tick(); break;
        }
    }

    ProcessorRig rig { true };
    TarvoAudioProcessor& p = rig.p;
    int patterns[2];
    juce::MemoryBlock states[2];
    juce::File preset;
    SoundEntry patch;
    std::unique_ptr<ui::panel::SkinEditor> editor;
    juce::uint32 now = 1000;
    std::thread host, audio;
    std::atomic<bool> hostDone { false };
    std::atomic<int> tornSaves { 0 };
};
} // namespace

TEST (HostLoadThreads, HostSavesAndLoadsBesideEveryMessageThreadRoad)
{
    for (const int count : { 1, 2 })
    {
        SCOPED_TRACE (juce::String (count) + " instance(s)");
        std::vector<std::unique_ptr<Instance>> instances;
        for (int k = 0; k < count; ++k)
            instances.push_back (std::make_unique<Instance> (2 + 2 * k));
        for (auto& in : instances)
            in->startThreads();
        int roads = 0;
        for (bool running = true; running; ++roads)
        {
            running = false;
            for (auto& in : instances)
            {
                in->road (roads);
                running = running || ! in->hostDone.load();
            }
        }
        for (auto& in : instances)
        {
            in->join();
            EXPECT_EQ (in->tornSaves.load(), 0) << "a save stored a torn song or another instance's";
            EXPECT_TRUE (in->savedSongIsWhole());
            EXPECT_EQ (in->p.getSequencer().urgentFrees(), 0u);
        }
        EXPECT_GT (roads, kRoads);
        RecordProperty ("roads", roads);
    }
}
