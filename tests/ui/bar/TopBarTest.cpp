// The top bar: its two layouts, the press and hold entries, pattern stepping,
// the random/clear buttons, the refresh and the preset field.
#include "engine/StandaloneHost.h"
#include "support/HeldOneShots.h"
#include "ui/bar/TopBar.h"
#include "ui/editor/EditorTestAccess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <thread>

using tarvo::ui::TopBar;

namespace
{
const juce::ModifierKeys kLeft { juce::ModifierKeys::leftButtonModifier };

juce::MouseEvent event (juce::Component& c, juce::Point<float> pos, juce::ModifierKeys mods = kLeft)
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(), pos, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c,
             now, pos, now, 1, false };
}

// The ids of the commands whose buttons are visible, in bar order.
std::vector<std::string> visibleCommands (TopBar& bar)
{
    std::vector<std::string> ids;
    for (const auto& c : bar.visibleCommands())
        ids.push_back (c.id);
    return ids;
}

int xOf (TopBar& bar, const char* id) { return bar.commands().commandButton (id)->getX(); }

// A bar as built without the editor's hooks, at its natural width.
struct BareBar
{
    std::unique_ptr<TarvoAudioProcessor> owner = std::make_unique<TarvoAudioProcessor>();
    TarvoAudioProcessor& processor = *owner;
    TopBar bar { processor };
    juce::uint32 now = 5000;

    BareBar()
    {
        bar.commands().setClock ([this] { return now; });
        bar.setBounds (0, 0, 1800, TopBar::kHeight);
    }
};
} // namespace

TEST (TopBar, PluginLayoutShowsItsButtonsAndHidesTheOthers)
{
    tarvo::test::EditorRig rig;
    auto& bar = rig.editor->getTopBar();
    const std::vector<std::string> expected { "presetPrev", "presetNext", "save", "saveAs", "patPrev", "patNext",
                                              "seq",        "link",       "all",  "fx",     "rnd",     "page",
                                              "undo",       "redo",       "project", "dark", "limit" };
    EXPECT_EQ (visibleCommands (bar), expected);
    EXPECT_FALSE (bar.labels().messageLine().isVisible());
    EXPECT_FALSE (bar.showsWindowControls());
    EXPECT_EQ (bar.windowControls().getParentComponent(), nullptr) << "no standalone host: no controls";

    // Left to right as listed, DARK at the right end.
    int x = -1;
    for (const auto* id : { "presetPrev", "presetNext", "save", "saveAs", "patPrev", "patNext", "seq", "link", "all",
                            "fx", "rnd", "page", "undo", "redo", "project", "limit", "dark" })
    {
        EXPECT_GT (xOf (bar, id), x) << id;
        x = xOf (bar, id);
    }
    EXPECT_EQ (bar.commands().commandButton ("dark")->getRight(), 1418 - 6);
    EXPECT_EQ (bar.commands().commandButton ("fill")->getBounds(), juce::Rectangle<int> (-100, -100, 40, 20));
    EXPECT_EQ (bar.separatorPositions().size(), 4u);
}

TEST (TopBar, BareLayoutShowsSongFillReloadTheRandomButtonsAndTheMessageLine)
{
    BareBar b;
    auto& bar = b.bar;
    const std::vector<std::string> expected { "presetPrev", "presetNext", "save", "saveAs", "patPrev", "patNext",
                                              "seq",        "song",       "link", "fill",   "reload",  "rnd",
                                              "page",       "steps",      "params", "synth", "undo",   "redo",
                                              "project",    "limit" };
    EXPECT_EQ (visibleCommands (bar), expected);
    for (const auto& [before, after] : { std::pair { "seq", "song" }, { "song", "link" }, { "link", "fill" },
                                         { "fill", "reload" }, { "page", "steps" }, { "synth", "undo" } })
        EXPECT_LT (xOf (bar, before), xOf (bar, after)) << before << " before " << after;
    EXPECT_EQ (xOf (bar, "steps") - bar.commands().commandButton ("page")->getRight(), 5);

    auto& line = bar.labels().messageLine();
    EXPECT_TRUE (line.isVisible());
    EXPECT_EQ (line.getBounds().getY(), 4 + (44 - 8 - 18) / 2);
    EXPECT_EQ (line.getX(), bar.commands().commandButton ("limit")->getRight() + 8);
    EXPECT_EQ (line.getRight(), 1800 - 6);
    EXPECT_EQ (line.getText(), "UNTITLED    v1.0.0") << "no message: the preset, then the version";
    EXPECT_EQ (line.getTooltip(), "a135ccc+");

    // Narrower than its items: later strips get width 0, never less.
    bar.setBounds (0, 0, 400, TopBar::kHeight);
    for (const auto& c : bar.commands().commands())
        EXPECT_GE (c.button->getWidth(), 0) << c.id;
    EXPECT_EQ (bar.commands().commandButton ("limit")->getWidth(), 0);
    EXPECT_EQ (line.getWidth(), 0);
}

TEST (TopBar, PressRefusesHiddenAndDisabledButtonsWhileHoldSetsFill)
{
    tarvo::test::EditorRig rig;
    auto& bar = rig.editor->getTopBar();
    auto& p = rig.processor;

    EXPECT_FALSE (bar.commands().pressButton ("bar:song")) << "SONG is hidden in the plug-in";
    EXPECT_FALSE (p.getSong().songMode());
    EXPECT_FALSE (bar.commands().pressButton ("bar:nothing"));
    EXPECT_FALSE (bar.modes().hold ("bar:song", tarvo::ui::Hand::key ('S'), true)) << "only FILL can be held";

    rig.editor->parts().inputs().pressRoad().pressCommand ("bar:fill", true);
    EXPECT_TRUE (p.getSequencer().fill.load()) << "held although hidden";
    EXPECT_TRUE ((bool) bar.commands().commandButton ("fill")->getProperties()["tenu"]);
    EXPECT_EQ (bar.messageText(), "FILL");
    rig.editor->parts().inputs().pressRoad().pressCommand ("bar:fill", false);
    EXPECT_FALSE (p.getSequencer().fill.load());
    EXPECT_FALSE ((bool) bar.commands().commandButton ("fill")->getProperties()["tenu"]);

    // JUMP/SEQ is disabled in song mode and then refused.
    p.getSong().setSongMode (true);
    bar.refresh();
    EXPECT_FALSE (bar.commands().commandButton ("seq")->isEnabled());
    EXPECT_FALSE (bar.commands().pressButton ("seq"));
    EXPECT_EQ (p.getPatterns().mode(), tarvo::PatternBank::JUMP);
    p.getSong().setSongMode (false);
    bar.refresh();
    EXPECT_TRUE (bar.commands().pressButton ("seq"));
    EXPECT_EQ (p.getPatterns().mode(), tarvo::PatternBank::SEQ);
    EXPECT_EQ (bar.commands().commandButton ("seq")->getButtonText(), "SEQ");
    EXPECT_TRUE (bar.commands().commandButton ("seq")->getToggleState());
}

TEST (TopBar, HoldingFillWithTheMouseSetsFillUntilTheRelease)
{
    BareBar b;
    auto& fill = *b.bar.commands().commandButton ("fill");
    auto& flag = b.processor.getSequencer().fill;
    fill.mouseDown (event (fill, { 5.0f, 5.0f }));
    EXPECT_TRUE (flag.load());
    EXPECT_TRUE (tarvo::ui::BarLook::isLit (fill));
    EXPECT_EQ (b.bar.messageText(), "FILL");
    b.bar.say ("OTHER");
    fill.mouseDrag (event (fill, { 6.0f, 5.0f }));
    EXPECT_EQ (b.bar.messageText(), "OTHER") << "FILL is said once per press";
    fill.mouseUp (event (fill, { 6.0f, 5.0f }));
    EXPECT_FALSE (flag.load());
    EXPECT_FALSE ((bool) fill.getProperties()["tenu"]);

    // A press that a learn hook takes neither presses nor clicks the button.
    fill.setOnMouse ([] (const juce::MouseEvent&) { return true; });
    fill.mouseDown (event (fill, { 5.0f, 5.0f }));
    EXPECT_FALSE (flag.load());
    fill.mouseUp (event (fill, { 5.0f, 5.0f }));
    EXPECT_FALSE (flag.load());
}

TEST (TopBar, APressedCommandIsLitFor170Milliseconds)
{
    BareBar b;
    auto* page = b.bar.commands().commandButton ("page");
    auto* rnd = b.bar.commands().commandButton ("rnd");
    ASSERT_TRUE (b.bar.commands().pressButton ("page"));
    EXPECT_TRUE ((bool) page->getProperties()["tenu"]);
    b.now += 100;
    ASSERT_TRUE (b.bar.commands().pressButton ("rnd"));
    b.bar.commands().endLights (b.now + 69);
    EXPECT_TRUE ((bool) page->getProperties()["tenu"]) << "169 ms after the press";
    b.bar.commands().endLights (b.now + 70);
    EXPECT_FALSE ((bool) page->getProperties()["tenu"]) << "170 ms after the press";
    EXPECT_TRUE ((bool) rnd->getProperties()["tenu"]) << "the later press lasts its own 170 ms";
    b.bar.commands().endLights (b.now + 170);
    EXPECT_FALSE ((bool) rnd->getProperties()["tenu"]);
}

// The light of a command pressed by a learned key or a MIDI note goes out 170 ms after the
// press, whenever the framework's one-shot runs: early (as its timers may), on time or late.
// A light whose one-shot has not run goes out at the first tick after its end.
TEST (TopBar, EveryPressLightGoesOutOnTime)
{
    struct OneShotCall
    {
        juce::uint32 due;
        std::function<void()> run;
    };
    const auto lit = [] (BareBar& b) { return (bool) b.bar.commands().commandButton ("page")->getProperties()["tenu"]; };
    for (const int firstRunMs : { 169, 120, 170, 230 })
    {
        SCOPED_TRACE (::testing::Message() << "the first one-shot runs " << firstRunMs << " ms after the press");
        BareBar b;
        std::vector<OneShotCall> pending;
        b.bar.commands().setOneShot ([&] (int ms, std::function<void()> f) {
            pending.push_back ({ b.now + (juce::uint32) ms, std::move (f) });
        });
        const auto pressed = b.now;
        ASSERT_TRUE (b.bar.commands().pressButton ("page"));
        ASSERT_EQ (pending.size(), 1u);
        EXPECT_EQ (pending[0].due - pressed, 170u) << "asked for when the light ends";
        pending[0].due = pressed + (juce::uint32) firstRunMs;
        while (! pending.empty() && b.now - pressed < 2000)
        {
            const auto next = std::min_element (pending.begin(), pending.end(),
                                                [] (const auto& x, const auto& y) { return x.due < y.due; });
            const auto call = *next;
            pending.erase (next);
            b.now = std::max (b.now, call.due);
            call.run();
            EXPECT_EQ (lit (b), b.now - pressed < 170) << (b.now - pressed) << " ms after the press";
        }
        EXPECT_FALSE (lit (b));
        EXPECT_LE (b.now - pressed, (juce::uint32) std::max (170, firstRunMs)) << "out when due, or at a late run";
    }

    BareBar b;
    b.bar.commands().setOneShot ([] (int, std::function<void()>) {});
    ASSERT_TRUE (b.bar.commands().pressButton ("page"));
    b.now += 169;
    b.bar.tick();
    EXPECT_TRUE (lit (b));
    b.now += 1;
    b.bar.tick();
    EXPECT_FALSE (lit (b)) << "the tick ends a due light";
}

// Commands pressed in a rhythm, as a MIDI note or a learned key held on them sends:
// ten seconds of presses, on two commands in turn, keep at most one one-shot waiting,
// run it about once a press, and show each light exactly while its command's last press
// is less than 170 ms old.
TEST (TopBar, PressesInARhythmKeepOneOneShotWaiting)
{
    constexpr const char* kPressed[] = { "page", "rnd" };
    constexpr juce::uint32 kPressingMs = 10000, kWatchedMs = kPressingMs + 500;
    for (const juce::uint32 gap : { 100u, 20u })
    {
        SCOPED_TRACE (::testing::Message() << "presses " << gap << " ms apart");
        BareBar b;
        tarvo::test::HeldOneShots oneShots (b.now);
        b.bar.commands().setOneShot (oneShots.starter());
        const auto start = b.now;
        juce::uint32 lastPress[2] = { start - 1000, start - 1000 };
        int presses = 0, wrongMs = 0;
        for (; b.now - start < kWatchedMs; ++b.now)
        {
            oneShots.runDue();
            const auto since = b.now - start;
            if (since < kPressingMs && since % gap == 0)
            {
                const int k = presses++ % 2;
                ASSERT_TRUE (b.bar.commands().pressButton (kPressed[k]));
                lastPress[k] = b.now;
            }
            for (int k = 0; k < 2; ++k)
            {
                const bool lit = b.bar.commands().commandButton (kPressed[k])->getProperties()[tarvo::ui::BarLook::kHeld];
                wrongMs += lit != (b.now - lastPress[k] < (juce::uint32) tarvo::ui::BarCommands::kLightMs) ? 1 : 0;
            }
        }
        EXPECT_LE (oneShots.mostWaiting(), 1u);
        EXPECT_LE (oneShots.ran(), 2 * presses) << presses << " presses";
        EXPECT_EQ (wrongMs, 0) << "milliseconds where a light showed otherwise";
        EXPECT_EQ (oneShots.waiting(), 0u);
    }
}

TEST (TopBar, PatternStepsWrapAroundTheBank)
{
    BareBar b;
    auto& bank = b.processor.getPatterns();
    ASSERT_EQ (bank.currentIndex(), 0);
    ASSERT_TRUE (b.bar.commands().pressButton ("patPrev"));
    EXPECT_EQ (bank.currentIndex(), 127);
    EXPECT_EQ (b.bar.labels().patternField().getText(), "H16");
    EXPECT_EQ (b.bar.messageText(), "PATTERN H16");
    ASSERT_TRUE (b.bar.commands().pressButton ("bar:patNext"));
    EXPECT_EQ (bank.currentIndex(), 0);
    EXPECT_EQ (b.bar.messageText(), "PATTERN A01");
}

TEST (TopBar, AQueuedPatternBlinksAndSpeedsUpTheTimer)
{
    BareBar b;
    auto& p = b.processor;
    p.getPatterns().setMode (tarvo::PatternBank::SEQ);
    p.getSequencer().playing.store (true);
    b.bar.patterns().stepPattern (+1);
    ASSERT_EQ (p.getPatterns().pendingIndex(), 1);
    EXPECT_EQ (b.bar.messageText(), "NEXT A02 -- AT THE END OF THE PATTERN");
    EXPECT_EQ (b.bar.tickIntervalMs(), TopBar::kFastMs);
    for (const auto& [position, name] : { std::pair { 0.5, "A02" }, { 1.5, "A01" } })
    {
        p.getSequencer().position.store (position);
        b.bar.refresh();
        EXPECT_EQ (b.bar.labels().patternField().getText(), name) << position;
    }
    p.getPatterns().dropPending();
    b.bar.refresh();
    EXPECT_EQ (b.bar.tickIntervalMs(), TopBar::kSlowMs);
}

TEST (TopBar, ShiftClickOnStepsInClearModeClearsEveryTrackAndLeavesFunction)
{
    BareBar b;
    auto& p = b.processor;
    int functionAsked = 0;
    tarvo::ui::BarHooks hooks;
    hooks.takeFunction = [&] {
        ++functionAsked;
        return true;
    };
    b.bar.setHooks (hooks);
    for (int t = 0; t < 16; ++t)
        p.getPatterns().current().tracks[t].steps[3].trig = 1;
    ASSERT_TRUE (b.bar.commands().pressButton ("rnd"));
    ASSERT_TRUE (p.getPanel().clearMode.load());
    EXPECT_EQ (b.bar.commands().commandButton ("rnd")->getButtonText(), "CLEAR");

    auto& steps = *b.bar.commands().commandButton ("steps");
    steps.mouseDown (event (steps, { 5.0f, 5.0f }, kLeft.withFlags (juce::ModifierKeys::shiftModifier)));
    steps.mouseUp (event (steps, { 5.0f, 5.0f }, kLeft.withFlags (juce::ModifierKeys::shiftModifier)));
    EXPECT_EQ (b.bar.messageText(), "CLEAR PAGE 1, ALL TRACKS");
    EXPECT_EQ (functionAsked, 0) << "a shift-click does not consult the FUNCTION latch";
    for (int t = 0; t < 16; ++t)
        EXPECT_EQ (p.getPatterns().current().tracks[t].steps[3].trig, 0) << t;

    // A plain press asks the latch, which says all tracks.
    p.getLive().selectedTrack.store (4);
    ASSERT_TRUE (b.bar.commands().pressButton ("synth"));
    EXPECT_EQ (functionAsked, 1);
    EXPECT_EQ (b.bar.messageText(), "CLEAR SYNTH, ALL TRACKS");
    b.bar.setHooks ({});
    p.getPanel().stepsWholeTrack.store (true);
    ASSERT_TRUE (b.bar.commands().pressButton ("params"));
    EXPECT_EQ (b.bar.messageText(), "CLEAR PARAMS, TRACK 5");
}

TEST (TopBar, AMessageLastsThreeSecondsOfRefreshes)
{
    BareBar b;
    b.bar.say ("HELLO"); // one refresh: 125 ms counted
    for (int i = 0; i < 22; ++i)
        b.bar.refresh();
    EXPECT_EQ (b.bar.labels().messageLine().getText(), "HELLO") << "125 ms left";
    b.bar.refresh();
    EXPECT_EQ (b.bar.messageText(), "");
    EXPECT_EQ (b.bar.labels().messageLine().getText(), "UNTITLED    v1.0.0");
}

TEST (TopBar, ARefreshNeverRenamesThePresetFile)
{
    BareBar b;
    auto& p = b.processor;
    const juce::File saved (p.getPresetSaving().saveNamed ("My Kit"));
    ASSERT_TRUE (saved.existsAsFile());
    const auto folder = saved.getParentDirectory();
    const auto before = folder.findChildFiles (juce::File::findFiles, false, "*.xml");

    b.bar.presetList().rebuild();
    for (int i = 0; i < 3; ++i)
    {
        b.bar.refresh();
        b.bar.tick();
    }
    const auto& field = b.bar.labels().presetField();
    const int listed = p.getPresets().presetFiles().indexOf (saved);
    ASSERT_GE (listed, 0);
    EXPECT_EQ (field.getText(), juce::String (listed + 1).paddedLeft ('0', 2) + "  MY KIT");
    EXPECT_TRUE (saved.existsAsFile()) << "the refresh renamed the preset file";
    EXPECT_EQ (folder.findChildFiles (juce::File::findFiles, false, "*.xml").size(), before.size());
    EXPECT_EQ (p.getPresets().currentPreset(), saved);
    EXPECT_EQ (b.bar.labels().messageLine().getText(), "My Kit    v1.0.0");

    // The field's own change notification is what renames.
    b.bar.labels().presetField().setText ("Other", juce::sendNotificationSync);
    EXPECT_FALSE (saved.existsAsFile());
    EXPECT_TRUE (folder.getChildFile ("Other.xml").existsAsFile());
    EXPECT_EQ (b.bar.messageText(), "RENAMED: OTHER");
}

namespace
{
// What the message line shows of the preset once no message is up: its name, and " *"
// when the state differs from that file as last saved or loaded.
juce::String shownPreset (BareBar& b)
{
    b.bar.say ({});
    b.bar.refresh();
    return b.bar.labels().messageLine().getText().upToFirstOccurrenceOf ("    v", false, false);
}
} // namespace

// SAVE AS "song one", a knob, SAVE AS "song two", another knob, then UNDO, SAVE, and
// undo and redo to either end: which file SAVE writes is no edit.
TEST (TopBar, UndoAndRedoNeverChangeWhichPresetSaveWrites)
{
    BareBar b;
    auto& p = b.processor;
    juce::uint32 clock = 1000;
    p.getClock().setSource ([&clock] { return clock; });
    const auto turnKnob = [&] (const juce::String& id, float value) {
        p.getParameterTree().getParameter (id)->setValueNotifyingHost (value);
        for (juce::uint32 waited = 0; waited <= tarvo::UndoHistory::kQuietMs; waited += TarvoAudioProcessor::kTickMs)
        {
            clock += TarvoAudioProcessor::kTickMs;
            p.tick();
        }
    };
    const auto press = [&b] (const char* id, const char* said) {
        ASSERT_TRUE (b.bar.commands().pressButton (id)) << id;
        EXPECT_EQ (b.bar.messageText(), said) << id;
    };

    ASSERT_TRUE (b.bar.fileActions().saveUnderName ("song one"));
    const auto songOne = tarvo::PresetLibrary::folder().getChildFile ("song one.xml");
    const auto songOneText = songOne.loadFileAsString();
    turnKnob (tarvo::ParamIds::masterGain, 0.3f);
    ASSERT_TRUE (b.bar.fileActions().saveUnderName ("song two"));
    const auto songTwo = tarvo::PresetLibrary::folder().getChildFile ("song two.xml");
    turnKnob (tarvo::ParamIds::machineParam (0, 0), 0.7f);
    EXPECT_EQ (shownPreset (b), "song two *");

    press ("undo", "UNDONE");
    EXPECT_EQ (shownPreset (b), "song two") << "back to the state song two holds";
    press ("save", "SAVED: SONG TWO");
    EXPECT_EQ (p.getPresets().currentPreset(), songTwo);
    EXPECT_EQ (songOne.loadFileAsString(), songOneText) << "song one was overwritten";

    for (int i = 0; i < 10; ++i)
        b.bar.undo().undoOrRedo (false);
    EXPECT_EQ (shownPreset (b), "song two *") << "the first state, not what song two holds";
    press ("redo", "REDONE");
    EXPECT_EQ (shownPreset (b), "song two");
    for (int i = 0; i < 10; ++i)
        b.bar.undo().undoOrRedo (true);
    EXPECT_EQ (shownPreset (b), "song two *");
    EXPECT_EQ (p.getPresets().currentPreset(), songTwo);
    EXPECT_EQ (songOne.loadFileAsString(), songOneText);
}

// Load the favourite "aud0", then load otherwise; UNDO brings back aud0 (name, star and
// the state as saved), so SAVE writes aud0 and leaves the other file alone; REDO goes back.
// A kit or pattern load never changed the current preset: UNDO keeps aud0 there too.
TEST (TopBar, UndoOfAPresetLoadBringsBackThePresetCurrentBeforeIt)
{
    struct Case
    {
        const char* what;
        std::function<void (BareBar&, const juce::File& next)> load;
        bool nextBecomesCurrent; // else none (NEW PRESET) or aud0 (kit, patterns)
        bool untitled;
    };
    using tarvo::PresetPart;
    const Case cases[] {
        { "PRESET >", [] (BareBar& b, const juce::File&) { b.bar.presetBrowsing().stepPreset (1); }, true, false },
        { "PRESET <", [] (BareBar& b, const juce::File&) { b.bar.presetBrowsing().stepPreset (-1); }, true, false },
        { "a menu row", [] (BareBar& b, const juce::File& next) { b.bar.presetBrowsing().loadListedPreset (next); }, true, false },
        { "NEW PRESET", [] (BareBar& b, const juce::File&) { b.bar.presetBrowsing().newPreset(); }, false, true },
        { "a kit load", [] (BareBar& b, const juce::File& next) { b.processor.getPresetLoading().load (next, PresetPart::kit); },
          false, false },
        { "a pattern load",
          [] (BareBar& b, const juce::File& next) { b.processor.getPresetLoading().load (next, PresetPart::patterns); },
          false, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto folder = tarvo::PresetLibrary::folder();
        folder.deleteRecursively();
        folder.createDirectory();
        BareBar b;
        auto& p = b.processor;
        juce::uint32 clock = 1000;
        p.getClock().setSource ([&clock] { return clock; });
        const auto settle = [&] {
            for (juce::uint32 waited = 0; waited <= tarvo::UndoHistory::kQuietMs; waited += TarvoAudioProcessor::kTickMs)
            {
                clock += TarvoAudioProcessor::kTickMs;
                p.tick();
            }
        };
        const auto knob = [&] (float v) { p.getParameterTree().getParameter (tarvo::ParamIds::masterGain)->setValueNotifyingHost (v); };

        knob (0.3f);
        ASSERT_TRUE (b.bar.fileActions().saveUnderName ("aud0"));
        const auto aud0 = folder.getChildFile ("aud0.xml");
        ASSERT_TRUE (p.getPresetSaving().toggleFavourite (aud0));
        knob (0.8f);
        p.getPatterns().pattern (0).tracks[0].steps[2].trig = 1;
        p.getPatterns().markEdited (0);
        ASSERT_TRUE (b.bar.fileActions().saveUnderName ("aud1"));
        const auto aud1 = folder.getChildFile ("aud1.xml");
        const auto aud1Text = aud1.loadFileAsString();
        settle();

        ASSERT_TRUE (b.bar.presetBrowsing().loadListedPreset (aud0));
        settle();
        ASSERT_EQ (shownPreset (b), "aud0");

        c.load (b, aud1);
        settle();
        const auto after = c.nextBecomesCurrent ? aud1 : c.untitled ? juce::File() : aud0;
        ASSERT_EQ (p.getPresets().currentPreset(), after);
        const bool markAfter = p.getPresets().favouriteOn();

        b.bar.undo().undoOrRedo (false);
        EXPECT_EQ (p.getPresets().currentPreset(), aud0);
        EXPECT_TRUE (p.getPresets().favouriteOn()) << "aud0's star";
        EXPECT_EQ (shownPreset (b), "aud0") << "the state is aud0's file";
        ASSERT_TRUE (b.bar.commands().pressButton ("save"));
        EXPECT_EQ (b.bar.messageText(), "SAVED: AUD0");
        EXPECT_EQ (aud1.loadFileAsString(), aud1Text) << "the next preset's file was overwritten";
        EXPECT_TRUE (tarvo::PresetSaving::isFavourite (aud0));

        b.bar.undo().undoOrRedo (true);
        EXPECT_EQ (p.getPresets().currentPreset(), after);
        EXPECT_EQ (p.getPresets().favouriteOn(), markAfter);
        EXPECT_EQ (p.getUndo().modified(), after == aud0) << "a whole load's state is its file; a part load is an edit";
    }
}

namespace
{
bool clearedPresetFolder()
{
    const auto folder = tarvo::PresetLibrary::folder();
    folder.deleteRecursively();
    return folder.createDirectory();
}

// A bar over an empty preset folder, its processor on a clock of the test's.
struct HistoryBar
{
    const bool cleared = clearedPresetFolder();
    BareBar b;
    TarvoAudioProcessor& p = b.processor;
    juce::uint32 clock = 1000;

    HistoryBar() { p.getClock().setSource ([this] { return clock; }); }

    // Long enough for the history to take what changed.
    void settle()
    {
        for (juce::uint32 waited = 0; waited <= tarvo::UndoHistory::kQuietMs; waited += TarvoAudioProcessor::kTickMs)
        {
            clock += TarvoAudioProcessor::kTickMs;
            p.tick();
        }
    }

    void knob (float v) { p.getParameterTree().getParameter (tarvo::ParamIds::masterGain)->setValueNotifyingHost (v); }

    void setStep (int step)
    {
        const std::lock_guard<std::recursive_mutex> hold (p.getPatterns().editLock());
        p.getPatterns().pattern (0).tracks[0].steps[(size_t) step].trig = 1;
        p.getPatterns().markEdited (0);
    }

    // SAVE AS under the name; the file written.
    juce::File saveAs (const juce::String& name)
    {
        EXPECT_TRUE (b.bar.fileActions().saveUnderName (name)) << name;
        return tarvo::PresetLibrary::folder().getChildFile (name + ".xml");
    }

    void load (const juce::File& preset)
    {
        EXPECT_TRUE (b.bar.presetBrowsing().loadListedPreset (preset)) << preset.getFileName();
        settle();
    }

    // "one" (the master gain at 0.3) and "two" (at 0.8, step 3 set) saved, then loaded in
    // that order; their files.
    std::pair<juce::File, juce::File> loadOneThenTwo()
    {
        knob (0.3f);
        const auto one = saveAs ("one");
        knob (0.8f);
        setStep (2);
        const auto two = saveAs ("two");
        load (one);
        load (two);
        return { one, two };
    }
};
} // namespace

// A knob turned as the first edit of a session, or the first after a host's first restore,
// and UNDO pressed before the tick has captured it, the bar as its last refresh left it
// (UNDO greyed): every road takes the knob back as Ctrl+Z does. Refreshed meanwhile, the
// bar shows UNDO enabled and REDO greyed.
TEST (TopBar, EveryRoadToUndoTakesBackAnEditNotYetCaptured)
{
    struct Road
    {
        const char* name;
        std::function<void (HistoryBar&)> press;
    };
    const Road roads[] {
        { "Ctrl+Z", [] (HistoryBar& h) { h.b.bar.undo().undoOrRedo (false); } },
        { "the UNDO button clicked",
          [] (HistoryBar& h) {
              auto& button = *h.b.bar.commands().commandButton ("undo");
              const auto centre = button.getLocalBounds().getCentre().toFloat();
              button.mouseDown (event (button, centre));
              button.mouseUp (event (button, centre));
          } },
        { "a learned key or MIDI command", [] (HistoryBar& h) { h.b.bar.press ("bar:undo", tarvo::ui::Hand::midi ("bar:undo"), true); } },
    };
    for (const bool restored : { false, true })
        for (const bool refreshed : { false, true })
            for (const auto& road : roads)
            {
                SCOPED_TRACE (juce::String (road.name) + (restored ? ", after a host's first restore" : ", a new session")
                              + (refreshed ? ", the bar refreshed after the edit" : ""));
                HistoryBar h;
                if (restored)
                {
                    const auto maker = std::make_unique<TarvoAudioProcessor>();
                    maker->getParameterTree().getParameter (tarvo::ParamIds::masterGain)->setValueNotifyingHost (0.6f);
                    juce::MemoryBlock state;
                    maker->getStateInformation (state);
                    h.p.setStateInformation (state.getData(), (int) state.getSize());
                    h.settle();
                }
                auto* gain = h.p.getParameterTree().getParameter (tarvo::ParamIds::masterGain);
                const float before = gain->getValue();
                h.b.bar.refresh();
                auto& undoButton = *h.b.bar.commands().commandButton ("undo");
                auto& redoButton = *h.b.bar.commands().commandButton ("redo");
                ASSERT_FALSE (undoButton.isEnabled()) << "nothing to undo yet";
                h.knob (0.3f);
                if (refreshed)
                {
                    h.b.bar.refresh();
                    EXPECT_TRUE (undoButton.isEnabled()) << "an edit waits for its capture";
                    EXPECT_FALSE (redoButton.isEnabled());
                }
                road.press (h);
                EXPECT_NEAR (gain->getValue(), before, 1.0e-4f) << "the knob stayed turned";
                EXPECT_EQ (h.b.bar.messageText(), "UNDONE");
                EXPECT_FALSE (undoButton.isEnabled());
                EXPECT_TRUE (redoButton.isEnabled());
            }
}

// The user's favourite "mine" is loaded; the host loads a state that names the preset
// "theirs" (its A/B compare), on its own thread or the message thread. UNDO brings back
// mine's work with mine's name, star and saved state, so SAVE writes mine and leaves
// theirs.xml as it was, byte for byte; REDO brings theirs back.
TEST (TopBar, UndoOfAHostLoadBringsBackThePresetCurrentBeforeIt)
{
    for (const bool hostThread : { false, true })
    {
        SCOPED_TRACE (hostThread ? "loaded on the host's thread" : "loaded on the message thread");
        HistoryBar h;
        h.knob (0.3f);
        const auto theirs = h.saveAs ("theirs");
        juce::MemoryBlock theirsState;
        h.p.getStateInformation (theirsState);
        h.knob (0.8f);
        h.setStep (2);
        const auto mine = h.saveAs ("mine");
        ASSERT_TRUE (h.p.getPresetSaving().toggleFavourite (mine));
        const auto theirsText = theirs.loadFileAsString(), mineText = mine.loadFileAsString();
        h.load (mine);
        ASSERT_EQ (shownPreset (h.b), "mine");

        const auto hostLoad = [&] { h.p.setStateInformation (theirsState.getData(), (int) theirsState.getSize()); };
        if (hostThread)
            std::thread (hostLoad).join();
        else
            hostLoad();
        h.settle();
        ASSERT_EQ (shownPreset (h.b), "theirs");
        ASSERT_FALSE (h.p.getPresets().favouriteOn());

        h.b.bar.undo().undoOrRedo (false);
        EXPECT_EQ (shownPreset (h.b), "mine") << "mine's work under mine's name, as saved";
        EXPECT_TRUE (h.p.getPresets().favouriteOn()) << "mine's star";
        ASSERT_TRUE (h.b.bar.commands().pressButton ("save"));
        EXPECT_EQ (h.b.bar.messageText(), "SAVED: MINE");
        EXPECT_EQ (theirs.loadFileAsString(), theirsText) << "theirs.xml was overwritten";
        EXPECT_EQ (mine.loadFileAsString(), mineText);

        h.b.bar.undo().undoOrRedo (true);
        EXPECT_EQ (shownPreset (h.b), "theirs");
        EXPECT_FALSE (h.p.getPresets().favouriteOn());
    }
}

// Load "one", load "two", then rename one (RENAME on the PROJECT page) or move it to the
// trash, and UNDO. After a rename, one's work comes back under its
// new name, and SAVE writes it there; after the trash it is UNTITLED and SAVE asks for a
// name, leaving alone a new "one" saved meanwhile. two's file is never touched.
TEST (TopBar, UndoOfALoadFollowsTheEarlierPresetRenamedOrTrashed)
{
    struct Case
    {
        const char* what;
        std::function<void (HistoryBar&, const juce::File& one)> change;
        const char* shown;
        const char* renamed; // the file SAVE writes; none: SAVE asks for a name
    };
    const Case cases[] {
        { "RENAME on the PROJECT page",
          [] (HistoryBar& h, const juce::File& one) { EXPECT_NE (h.p.getPresetSaving().rename (one, "one renamed"), ""); },
          "one renamed", "one renamed" },
        { "moved to the trash",
          [] (HistoryBar& h, const juce::File& one) {
              EXPECT_TRUE (h.p.getPresetSaving().moveToTrash (one));
              EXPECT_TRUE (tarvo::PresetLibrary::folder().getChildFile ("two.xml").copyFileTo (one)) << "a new one";
          },
          "UNTITLED *", nullptr },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        HistoryBar h;
        const auto [one, two] = h.loadOneThenTwo();
        const auto oneText = one.loadFileAsString(), twoText = two.loadFileAsString();

        c.change (h, one);
        ASSERT_EQ (shownPreset (h.b), "two");
        h.b.bar.undo().undoOrRedo (false);
        EXPECT_EQ (shownPreset (h.b), c.shown);
        EXPECT_NEAR (h.p.getParameterTree().getParameter (tarvo::ParamIds::masterGain)->getValue(), 0.3f, 1.0e-3f) << "one's work";
        bool askedName = false;
        h.b.bar.fileActions().setSaveAs ([&askedName] { askedName = true; });
        const auto newOneText = one.loadFileAsString();
        ASSERT_TRUE (h.b.bar.commands().pressButton ("save"));
        if (c.renamed != nullptr)
        {
            EXPECT_FALSE (askedName);
            EXPECT_EQ (h.b.bar.messageText(), "SAVED: " + juce::String (c.renamed).toUpperCase());
            EXPECT_EQ (tarvo::PresetLibrary::folder().getChildFile (juce::String (c.renamed) + ".xml").loadFileAsString(),
                       oneText.replace ("preset=\"one\"", "preset=\"" + juce::String (c.renamed) + "\""))
                << "one's file as it was, under its new name";
        }
        else
        {
            EXPECT_TRUE (askedName) << "SAVE asks for a name";
            EXPECT_EQ (one.loadFileAsString(), newOneText) << "the new one was overwritten";
            EXPECT_TRUE (h.b.bar.fileActions().saveUnderName ("one again")) << "the name SAVE AS is given";
        }
        EXPECT_EQ (two.loadFileAsString(), twoText) << "two's file was overwritten";
    }
}

// Work whose file went to the trash is held by no preset file: the bar marks it, whether
// UNDO brings back the work of a preset trashed since (load "one", load "two", trash
// "one" in the bar or the desktop, UNDO) or the current preset itself goes (through the
// bar's DELETE or TIDY UP).
// REDO brings back two's work as saved, unmarked.
TEST (TopBar, WorkThatOnlyTheTrashHoldsIsMarked)
{
    struct Case
    {
        const char* what;
        std::function<void (HistoryBar&, const juce::File& one, const juce::File& two)> change;
        const char* shown;
    };
    const auto deleteFromTheBar = [] (HistoryBar& h, const juce::File& preset) {
        ASSERT_TRUE (h.b.bar.presetBrowsing().deletePreset (preset));
    };
    const Case cases[] {
        { "one trashed, then UNDO",
          [&] (HistoryBar& h, const juce::File& one, const juce::File&) {
              deleteFromTheBar (h, one);
              h.settle();
              h.b.bar.undo().undoOrRedo (false);
          },
          "UNTITLED *" },
        { "one trashed outside the instrument, then UNDO",
          [] (HistoryBar& h, const juce::File& one, const juce::File&) {
              ASSERT_TRUE (one.moveToTrash());
              h.settle();
              h.b.bar.undo().undoOrRedo (false);
          },
          "UNTITLED *" },
        { "one trashed, then UNDO and REDO",
          [&] (HistoryBar& h, const juce::File& one, const juce::File&) {
              deleteFromTheBar (h, one);
              h.b.bar.undo().undoOrRedo (false);
              h.settle();
              h.b.bar.undo().undoOrRedo (true);
          },
          "two" },
        { "the current preset trashed by DELETE",
          [&] (HistoryBar& h, const juce::File&, const juce::File& two) { deleteFromTheBar (h, two); }, "UNTITLED *" },
        { "the current preset trashed by TIDY UP",
          [] (HistoryBar& h, const juce::File&, const juce::File&) { EXPECT_EQ (h.b.bar.presetBrowsing().tidyPresets(), 2); },
          "UNTITLED *" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        HistoryBar h;
        const auto [one, two] = h.loadOneThenTwo();
        ASSERT_EQ (shownPreset (h.b), "two");
        c.change (h, one, two);
        h.settle();
        EXPECT_EQ (shownPreset (h.b), juce::String (c.shown));
        EXPECT_EQ (h.p.getUndo().modified(), juce::String (c.shown).endsWith (" *")) << "the mark the LCD and the PROJECT page show";
    }
}

namespace
{
// A preset saved by another instance, its master gain at `gain` (normalised) and, given a
// sound name, track 4's first knob turned and saved as that sound; its state for a host.
juce::MemoryBlock presetFromElsewhere (const juce::String& name, float gain, const juce::String& sound = {})
{
    const auto other = std::make_unique<TarvoAudioProcessor>();
    other->getParameterTree().getParameter (tarvo::ParamIds::masterGain)->setValueNotifyingHost (gain);
    EXPECT_NE (other->getPresetSaving().saveNamed (name), "") << name;
    if (sound.isNotEmpty())
    {
        other->getParameterTree().getParameter (tarvo::ParamIds::machineParam (3, 0))->setValueNotifyingHost (0.9f);
        EXPECT_NE (other->getSounds().save (3, sound), "") << sound;
    }
    juce::MemoryBlock state;
    other->getStateInformation (state);
    return state;
}

// The master gain (normalised) a preset file holds; -1 without one.
float gainIn (const juce::File& preset, const juce::RangedAudioParameter& gain)
{
    if (const auto xml = juce::parseXML (preset))
        for (const auto* param : xml->getChildWithTagNameIterator ("PARAM"))
            if (param->getStringAttribute ("id") == gain.paramID)
                return gain.convertTo0to1 ((float) param->getDoubleAttribute ("value"));
    return -1.0f;
}
} // namespace

// "mine" is loaded and worked on; the host loads "theirs" on its own thread and, before any
// tick, the user presses UNDO or REDO, loads "other" from the bar, or loads a sound. The host's
// load comes first in the history: from its end, UNDO through it with SAVE at every step
// writes each preset's file only with its own work; mine's latest work stays in the history;
// REDO brings back the state the action left.
TEST (TopBar, AnActionRightAfterAHostLoadComesAfterItInTheHistory)
{
    constexpr float kTheirs = 0.3f, kMine = 0.8f, kMineLatest = 0.5f, kOther = 0.6f;
    struct Case
    {
        const char* what;
        bool undoFirst; // mine's latest work undone before the host's load, so REDO has it
        std::function<void (HistoryBar&, const juce::File& other, const juce::File& sound)> act;
    };
    const Case cases[] {
        { "UNDO", false, [] (HistoryBar& h, const juce::File&, const juce::File&) { h.b.bar.undo().undoOrRedo (false); } },
        { "REDO", true, [] (HistoryBar& h, const juce::File&, const juce::File&) { h.b.bar.undo().undoOrRedo (true); } },
        { "a preset from the bar", false,
          [] (HistoryBar& h, const juce::File& other, const juce::File&) {
              EXPECT_TRUE (h.b.bar.presetBrowsing().loadListedPreset (other));
          } },
        { "a sound", false,
          [] (HistoryBar& h, const juce::File&, const juce::File& sound) {
              bool loaded = false;
              h.p.getSounds().load (sound, 0, &loaded);
              EXPECT_TRUE (loaded);
          } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        HistoryBar h;
        const auto folder = tarvo::PresetLibrary::folder();
        h.p.getSounds().directory().deleteRecursively();
        presetFromElsewhere ("other", kOther);
        presetFromElsewhere ("mine", kMine);
        const auto theirsState = presetFromElsewhere ("theirs", kTheirs, "Patch");
        const auto mine = folder.getChildFile ("mine.xml"), theirs = folder.getChildFile ("theirs.xml"),
                   other = folder.getChildFile ("other.xml");
        const auto sound = h.p.getSounds().files().getFirst();
        auto& undo = h.p.getUndo();
        const auto& gainParam = *h.p.getParameterTree().getParameter (tarvo::ParamIds::masterGain);
        const auto gain = [&gainParam] { return gainParam.getValue(); };

        h.load (mine);
        h.knob (kMineLatest);
        h.settle();
        if (c.undoFirst)
        {
            ASSERT_TRUE (undo.undo());
        }
        std::thread ([&] { h.p.setStateInformation (theirsState.getData(), (int) theirsState.getSize()); }).join();
        c.act (h, other, sound);
        h.settle();
        const auto presetAfter = h.p.getPresets().currentPreset();
        const float gainAfter = gain();
        const int positionAfter = undo.position();
        while (undo.redo())
            ;

        // Each preset's own work, and which were seen.
        const std::map<juce::File, std::vector<float>> work { { mine, { kMine, kMineLatest } }, { theirs, { kTheirs } }, { other, { kOther } } };
        const auto isWorkOf = [&work] (const juce::File& preset, float g) {
            const auto own = work.find (preset);
            return own != work.end()
                   && std::any_of (own->second.begin(), own->second.end(), [g] (float v) { return std::abs (v - g) < 1.0e-3f; });
        };
        std::set<std::pair<juce::String, int>> seen;
        do
        {
            const auto preset = h.p.getPresets().currentPreset();
            seen.insert ({ preset.getFileNameWithoutExtension(), juce::roundToInt (gain() * 10.0f) });
            if (preset == juce::File())
                continue;
            EXPECT_TRUE (isWorkOf (preset, gain())) << "step " << undo.position() << ": " << preset.getFileName() << " over gain " << gain();
            ASSERT_TRUE (h.b.bar.commands().pressButton ("save"));
            for (const auto& [file, own] : work)
                EXPECT_TRUE (isWorkOf (file, gainIn (file, gainParam)))
                    << "step " << undo.position() << ": " << file.getFileName() << " holds gain " << gainIn (file, gainParam);
        } while (undo.undo());

        EXPECT_EQ (seen.count ({ "theirs", 3 }), 1u) << "the host's load is a step";
        if (! c.undoFirst)
        {
            EXPECT_EQ (seen.count ({ "mine", 5 }), 1u) << "mine's latest work is in the history";
        }
        for (int i = undo.position(); i < positionAfter; ++i)
            ASSERT_TRUE (undo.redo());
        EXPECT_EQ (h.p.getPresets().currentPreset(), presetAfter);
        EXPECT_NEAR (gain(), gainAfter, 1.0e-3f);
    }
}

TEST (TopBar, APresetWrittenInTheTickOfTheLastListingIsListed)
{
    BareBar b;
    const auto folder = tarvo::PresetLibrary::folder();
    const auto listedAt = folder.getLastModificationTime(); // the bar listed the folder when it was built
    const juce::File saved (b.processor.getPresetSaving().saveNamed ("Same Tick"));
    ASSERT_TRUE (saved.existsAsFile());
    folder.setLastModificationTime (listedAt); // as a coarse clock leaves it
    b.bar.refresh();
    EXPECT_TRUE (b.bar.labels().presetField().getText().endsWith ("  SAME TICK")) << b.bar.labels().presetField().getText();
}

TEST (TopBar, ReloadWithoutAPresetSaysSo)
{
    BareBar b;
    ASSERT_TRUE (b.bar.commands().pressButton ("reload"));
    EXPECT_EQ (b.bar.messageText(), "NOTHING TO RELOAD -- NO PRESET LOADED OR SAVED YET");
    ASSERT_TRUE (b.bar.commands().pressButton ("presetNext"));
    const bool none = b.processor.getPresets().presetFiles().isEmpty();
    if (none)
    {
        EXPECT_EQ (b.bar.messageText(), "NO PRESETS");
    }
}

TEST (TopBar, ToggleButtonsSayTheirNewState)
{
    BareBar b;
    struct Case
    {
        const char* id;
        const char* first;
        const char* second;
    };
    const Case cases[] = {
        { "page", "STEPS: THE WHOLE TRACK", "STEPS: THE DISPLAYED PAGE" },
        { "rnd", "MODE CLEAR -- SOUND / FX / STEPS ERASE", "MODE RANDOM -- SOUND / FX / STEPS ROLL" },
        { "song", "SONG MODE -- PLAY RUNS THE SONG, EDIT IT IN PROJECT > SONG", "PATTERN MODE" },
        { "limit", "LIMITER OFF -- THE BUS CAN CLIP", "LIMITER ON -- CEILING -0.5 dBFS" },
    };
    for (const auto& c : cases)
    {
        ASSERT_TRUE (b.bar.commands().pressButton (c.id)) << c.id;
        EXPECT_EQ (b.bar.messageText(), c.first);
        ASSERT_TRUE (b.bar.commands().pressButton (c.id)) << c.id;
        EXPECT_EQ (b.bar.messageText(), c.second);
    }
}

// In the layout without the message line (the DARK hook installed) the bar's messages
// go to the editor's message hook; with the line, they stay on the bar.
TEST (TopBar, WithoutItsMessageLineTheBarHandsItsMessagesOn)
{
    BareBar b;
    std::vector<juce::String> shown;
    tarvo::ui::BarHooks hooks;
    hooks.onMessage = [&shown] (const juce::String& text) { shown.push_back (text); };
    b.bar.setHooks (hooks);
    b.bar.say ("HELLO");
    EXPECT_TRUE (shown.empty()) << "the bar's own line shows it";

    hooks.onDark = [] {};
    b.bar.setHooks (hooks);
    b.bar.resized();
    ASSERT_FALSE (b.bar.labels().messageLine().isVisible());
    b.bar.commands().commandButton ("undo")->onClick();
    b.bar.say ({});
    EXPECT_EQ (shown, std::vector<juce::String> { "NOTHING TO UNDO" }) << "an empty message is no message";
}
