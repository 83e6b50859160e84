// Every road that loads a sound onto a track (the PROJECT page's patches and presets,
// the bar's preset browsing and reload, the learned MIDI reload note, the panel's kit
// reload, the standalone app's preset loaded at start) says when the sound's sample
// file is gone, as a direct load of that sound does.
#include "PresetsPageRig.h"

#include "machines/MachineRegistry.h"
#include "ui/bar/TopBar.h"
#include "tests/project/FileFixtures.h"

#include <gtest/gtest.h>

#include <functional>

using tarvo::test::PresetsRig;

namespace
{
// Outside the sample folder: a file that is gone is not found again by its name.
juce::File elsewhere() { return tarvo::test::home().getChildFile ("elsewhere"); }

// Track 16 plays "gone.wav", track 3 "lost.wav" (both sample players); they are the
// user's sound "Sampled" (beside "Bright", which has no sample) and the preset "kit".
// Then the tracks let go of their samples and, unless `present`, the files are deleted.
// The PROJECT page is open on track 1, which plays a kick of its own.
struct Roads : PresetsRig
{
    const juce::File gone = tarvo::test::writeConstantWav (elsewhere().getChildFile ("gone.wav"), 0.1, 8000.0, { 0.3f });
    const juce::File lost = tarvo::test::writeConstantWav (elsewhere().getChildFile ("lost.wav"), 0.1, 8000.0, { -0.3f });

    explicit Roads (bool present)
    {
        auto& samples = processor.getSamples();
        setMachine (15, "fm_kick");
        EXPECT_NE (processor.getSounds().save (15, "Bright"), "");
        setMachine (15, "rm_play");
        setMachine (2, "rm_play");
        EXPECT_TRUE (samples.loadSample (15, gone, true));
        EXPECT_TRUE (samples.loadSample (2, lost, true));
        EXPECT_NE (processor.getSounds().save (15, "Sampled"), "");
        makePreset ("kit");
        samples.clearSample (15);
        samples.clearSample (2);
        if (! present)
        {
            EXPECT_TRUE (gone.deleteFile());
            EXPECT_TRUE (lost.deleteFile());
        }
        setMachine (0, "an_kick");
        processor.getLive().selectedTrack = 0;
        auto& browser = page->patchBrowser();
        browser.setClock ([] { return juce::uint32 (100000); });
        browser.setRunLater ([] (int, std::function<void()>) {});
        window.open();
    }
    ~Roads()
    {
        appWindow = nullptr;
        app = nullptr;
        elsewhere().deleteRecursively();
    }

    // The standalone app started afresh: its window loads the last preset, "kit".
    void startApp()
    {
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Standalone);
        app = std::make_unique<TarvoAudioProcessor>();
        juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
        appWindow.reset (static_cast<tarvo::ui::panel::SkinEditor*> (app->createEditor()));
    }
    std::unique_ptr<TarvoAudioProcessor> app;
    std::unique_ptr<tarvo::ui::panel::SkinEditor> appWindow;

    void setMachine (int track, const char* id) { processor.getMachines().select (track, tarvo::MachineRegistry::indexOfId (id)); }

    juce::ListBox& patches()
    {
        for (auto* c : window.getChildren())
            if (c->getName() == "sounds")
                return *dynamic_cast<juce::ListBox*> (c);
        throw std::runtime_error ("no patch list");
    }
    // The row of the listed patch whose name starts with `name`, the list showing the
    // user's sounds or the presets' ones.
    int patchRow (const juce::String& name)
    {
        const auto& lists = processor.getSoundLists();
        const auto shown = presetsShown ? lists.presetSounds() : lists.mySounds();
        for (size_t row = 0; row < shown.size(); ++row)
            if (shown[row].name.startsWith (name))
                return (int) row;
        ADD_FAILURE() << "no patch " << name;
        return 0;
    }
    void listen (const juce::String& name) { patches().selectRow (patchRow (name)); }
    void presetPatches()
    {
        clickButton ("srcPres");
        presetsShown = true;
    }
    bool presetsShown = false;
    tarvo::ui::TopBar& bar() { return editor->getTopBar(); }
    void doubleClick (const juce::String& name)
    {
        auto& list = patches();
        const int row = patchRow (name);
        auto* c = list.getComponentAt (list.getRowPosition (row, true).getCentre());
        ASSERT_NE (c, nullptr);
        const auto time = juce::Time::getCurrentTime();
        c->mouseDoubleClick ({ juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, c, c,
                               time, {}, time, 2, false });
    }
};

const juce::String kPresetPatch = "kit" + tarvo::SoundEntry::separator() + "P4" + tarvo::SoundEntry::separator();
const juce::String kGone = "  -- MISSING FILE gone.wav";
const juce::String kBoth = "  -- MISSING FILE lost.wav (TRACK 3 PLAYS ITS FALLBACK)"
                           "  -- MISSING FILE gone.wav (TRACK 16 PLAYS ITS FALLBACK)";
} // namespace

using Gesture = std::function<void (Roads&)>;
Gesture press (const char* button)
{
    return [button] (Roads& r) { r.clickButton (button); };
}
// The preset "kit" selected, then one of its load buttons.
Gesture loadKit (const char* button)
{
    return [button] (Roads& r) {
        r.select ("kit");
        r.clickButton (button);
    };
}

// Where a road says what it did: the project window's status line, the bar, the LCD,
// the LCD of the standalone app started afresh.
enum class Line { window, bar, panel, startedApp };

TEST (MissingSampleRoads, EachRoadThatLoadsASoundSaysItsSampleIsGone)
{
    struct Road
    {
        const char* what;
        bool presets;         // the presets' patches listed
        juce::String heard;   // the patch auditioned first; none when empty
        Gesture then;         // what follows, if anything
        juce::String said;    // with the sample there
        juce::String missing; // what the sample's absence adds
        Line line = Line::window;
    };
    const juce::String listen = "LISTEN: Sampled  --  LOAD PATCH KEEPS IT", kept = "PATCH KEPT ON TRACK 1";
    const Road roads[] {
        { "an audition", false, "Sampled", nullptr, listen, kGone },
        { "LOAD PATCH after an audition", false, "Sampled", press ("loadSound"), kept, kGone },
        { "the patch arrow", false, "Bright", press ("patchDown"), listen, kGone },
        { "the arrow key", false, "Bright", [] (Roads& r) { r.window.arrowKey (juce::KeyPress (juce::KeyPress::downKey)); },
          listen, kGone },
        { "LOAD PATCH without an audition (a double click)", false, {}, [] (Roads& r) { r.doubleClick ("Sampled"); },
          "SP-PLAY LOADED ON TRACK 1  (28 SETTINGS)", kGone },
        { "a preset's patch auditioned", true, kPresetPatch, nullptr, "LISTEN: " + kPresetPatch + "SP-PLAY  --  LOAD PATCH KEEPS IT",
          kGone },
        { "a preset's patch kept", true, kPresetPatch, press ("loadSound"), kept, kGone },
        { "LOAD ALL", false, {}, loadKit ("loadAll"), "LOADED ALL: kit", kBoth },
        { "LOAD KIT", false, {}, loadKit ("loadKit"), "LOADED KIT ONLY: kit  -- THE REST IS UNTOUCHED", kBoth },
        { "LOAD PATTERNS, which takes no sound", false, {}, loadKit ("loadPat"),
          "LOADED PATTERNS ONLY: kit  -- THE REST IS UNTOUCHED", {} },
        { "the bar's next kit", false, {}, [] (Roads& r) { r.bar().handleShortcut (juce::KeyPress (juce::KeyPress::rightKey)); },
          "KIT KIT  (WRAPPED)  -- THE REST IS UNTOUCHED", kBoth, Line::bar },
        { "the bar's preset menu", false, {},
          [] (Roads& r) { r.bar().presetBrowsing().loadListedPreset (PresetsRig::presetFolder().getChildFile ("kit.xml")); },
          "PRESET KIT  -- SOUNDS + PATTERNS, THE WHOLE STATE", kBoth, Line::bar },
        { "the bar's RELOAD", false, {},
          [] (Roads& r) {
              r.processor.getPresets().setCurrentPreset (PresetsRig::presetFolder().getChildFile ("kit.xml"));
              r.bar().commands().commandButton ("reload")->clickNow(); // hidden in this layout
          },
          "RELOADED: KIT  -- SOUNDS + PATTERNS  -- UNDO BRINGS BACK WHAT WAS DISCARDED", kBoth, Line::bar },
        { "the panel's kit reload (FUNCTION + FAMILY)", false, {},
          [] (Roads& r) {
              r.processor.getPresets().setCurrentPreset (PresetsRig::presetFolder().getChildFile ("kit.xml"));
              tarvo::ui::panel::EditorTestAccess { *r.editor }.press().setFunctionLatch (true);
              auto& road = r.editor->parts().inputs().pressRoad();
              road.pressCommand ("familyBtn", true);
              road.pressCommand ("familyBtn", false);
          },
          "KIT RELOADED: kit", kBoth, Line::panel },
        { "the learned MIDI reload note", false, {},
          [] (Roads& r) {
              r.processor.getPresets().setCurrentPreset (PresetsRig::presetFolder().getChildFile ("kit.xml"));
              r.processor.getMidiInput().reloadRequests.fetch_add (1); // as the audio thread counts the note
              r.processor.tick();
              r.ticks (1);
              r.bar().tick();
          },
          "RELOADED: KIT  -- SOUNDS + PATTERNS  -- UNDO BRINGS BACK WHAT WAS DISCARDED", kBoth, Line::panel },
        { "the standalone app's preset loaded at start", false, {}, [] (Roads& r) { r.startApp(); },
          "PRESET KIT  -- SOUNDS + PATTERNS, THE WHOLE STATE", kBoth, Line::startedApp },
    };
    for (const auto& road : roads)
        for (const bool present : { false, true })
        {
            SCOPED_TRACE (juce::String (road.what) + (present ? ", the sample there" : ", the sample gone"));
            Roads rig (present);
            if (road.presets)
                rig.presetPatches();
            if (road.heard.isNotEmpty())
                rig.listen (road.heard);
            if (road.then != nullptr)
                road.then (rig);
            const auto& said = road.line == Line::bar          ? rig.bar().messageText()
                               : road.line == Line::panel      ? rig.editor->messageText()
                               : road.line == Line::startedApp ? rig.appWindow->messageText()
                                                               : rig.status();
            EXPECT_EQ (said, road.said + (present ? juce::String() : road.missing));
        }
}
