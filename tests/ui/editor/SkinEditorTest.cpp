// The editor shell: geometry at its opening, smallest and largest sizes, the
// repaint policy of the 30 Hz tick, command presses by id, learn messages,
// file drops and the offscreen paint.
#include "EditorTestAccess.h"
#include "ui/editor/PanelImages.h"
#include "ui/editor/SkinEditor.h"
#include "ui/editor/ViewSignature.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

#include <sys/inotify.h>
#include <unistd.h>

using tarvo::ui::panel::SkinEditor;

using tarvo::test::EditorRig;
using tarvo::test::writeWav;

// The expected numbers follow from a panel 1688 units wide and 932 high, scaled by the editor's
// width. At 1350 pixels the scale is 1350 / 1688 = 0.79976 and the panel is 745 high, placed under
// a bar of 44.
TEST (SkinEditor, GeometryAtOpeningSmallestAndLargestSizes)
{
    EditorRig rig;
    auto& e = *rig.editor;
    EXPECT_EQ (e.getWidth(), 1350);
    EXPECT_EQ (e.getHeight(), 790);
    EXPECT_EQ (e.panelBounds(), juce::Rectangle<int> (0, 44, 1350, 745));
    EXPECT_NEAR (e.panelScale(), 0.79976f, 1e-5);
    // The project window sits centred on the panel: 81 pixels free at left and right (81 + 1188 +
    // 81 = 1350), 45 above and below it (44 + 45 = 89).
    EXPECT_EQ (e.getProjectWindow().getBounds(), juce::Rectangle<int> (81, 89, 1188, 655));
    EXPECT_EQ (e.getTopBar().getBoundsInParent().getWidth(), 1350);

    // Half scale: 844 / 1688 = 0.5 and 932 / 2 = 466. Here the bar gives up height as well, 27
    // instead of 44.
    e.setSize (844, 494);
    EXPECT_EQ (e.panelBounds(), juce::Rectangle<int> (0, 27, 844, 466));
    EXPECT_FLOAT_EQ (e.panelScale(), 0.5f);
    EXPECT_EQ (e.getTopBar().getBoundsInParent().getWidth(), 844) << "the bar shrinks as a whole";

    // Scale 1.5: the panel grows to 1398 but the bar keeps its height of 44, so the editor is 44 +
    // 1398 = 1442 high.
    e.setSize (2532, 1442);
    EXPECT_EQ (e.panelBounds(), juce::Rectangle<int> (0, 44, 2532, 1398));
    EXPECT_FLOAT_EQ (e.panelScale(), 1.5f);
    EXPECT_EQ (e.getTopBar().getBoundsInParent(), juce::Rectangle<int> (0, 0, 2532, 44));
    // The zone begins at panel point (265, 125): 1.5 * 265 = 397.5 becomes 398, and 44 + 1.5 * 125
    // = 231.5 becomes 232.
    EXPECT_EQ (e.displayZone(), juce::Rectangle<int> (398, 232, 658, 348)) << "658.5 rounds to even";
    // The way back from pixels to panel units takes the unrounded point, so it gives the panel
    // point exactly.
    EXPECT_EQ (e.toPanel ({ 1.5f * 265, 44 + 1.5f * 125 }), juce::Point<float> (265, 125));
}

// The limits are the smallest and largest sizes whose layout the geometry test checks; a change to
// one belongs in both tests.
TEST (SkinEditor, ResizeLimitsKeepTheAspect)
{
    EditorRig rig;
    auto* c = rig.editor->getConstrainer();
    ASSERT_NE (c, nullptr);
    EXPECT_EQ (c->getMinimumWidth(), 844);
    EXPECT_EQ (c->getMinimumHeight(), 494);
    EXPECT_EQ (c->getMaximumWidth(), 2532);
    EXPECT_EQ (c->getMaximumHeight(), 1442);
    EXPECT_DOUBLE_EQ (c->getFixedAspectRatio(), 1350.0 / 790.0);
}

// ticks() gives the number of panel repaints among the ticks it runs, so 0 over 90 ticks means
// three quiet seconds at 30 Hz.
TEST (SkinEditor, IdlePanelRepaintsNothing)
{
    EditorRig rig;
    rig.ticks (40); // settles
    EXPECT_EQ (rig.ticks (90), 0);
    rig.processor.getLive().selectedTrack.store (5);
    EXPECT_EQ (rig.ticks (90), 1) << "a change repaints once, then the panel is quiet again";
}

// These values are noticed by looking at them every few ticks, not at once, so the test allows
// four ticks, about 133 ms, and wants exactly one repaint in them.
TEST (SkinEditor, ChangeRepaintsWithinFourTicks)
{
    EditorRig rig;
    rig.ticks (40);
    const auto changes = [&] (std::function<void()> change) {
        // The count of these five ticks is dropped, so a repaint left over from the previous
        // change is not taken for the next one's.
        rig.ticks (5);
        change();
        return rig.ticks (4);
    };
    EXPECT_EQ (changes ([&] { rig.processor.getLive().selectedTrack.store (5); }), 1);
    EXPECT_EQ (changes ([&] { rig.processor.getPanel().trackPage.store (2); }), 1);
    EXPECT_EQ (changes ([&] { rig.processor.getSequencer().tempo.store (133.0); }), 1);
    EXPECT_EQ (changes ([&] { rig.processor.getMidiInput().knobCcLearn.store (3); }), 1);
    // The control case: with nothing changed the same nine ticks count no repaint, so the ones
    // above come from their changes.
    EXPECT_EQ (changes ([] {}), 0);
}

// Unlike the changes that may take four ticks to show, a new pattern index has to show on the very
// next tick.
TEST (SkinEditor, WatchedChangeRepaintsAtOnceAndAMessageOnceWhenItComes)
{
    EditorRig rig;
    rig.ticks (40);
    rig.processor.getPatterns().setCurrentIndex (7);
    EXPECT_EQ (rig.ticks (1), 1);
    rig.processor.getMidiLearn().messages().postLearn ("ACCENT = NOTE 36");
    // The first of the 45 ticks raises the message with 45 ticks to live and the other 44 count it
    // down, which leaves the 1 checked below.
    EXPECT_EQ (rig.ticks (45), 1) << "the tick that raises it repaints, the ticks while it shows do not";
    EXPECT_EQ (rig.editor->messageText(), "ACCENT N36");
    EXPECT_EQ (rig.editor->messageTicksLeft(), 1);
    EXPECT_EQ (rig.ticks (1), 0) << "the message ends: the LCD alone repaints";
    EXPECT_EQ (rig.ticks (5), 0);
}

// The changes build on one another in one rig: the last one, playing back to false, is a change
// because the first one set it to true.
TEST (SkinEditor, TransportChangesRepaintAtOnce)
{
    EditorRig rig;
    rig.ticks (40);
    auto& sequencer = rig.processor.getSequencer();
    const std::function<void()> changes[] = {
        [&] { sequencer.playing.store (true); },
        [&] { sequencer.sounding.store (true); },
        [&] { sequencer.runRequest.store (true); },
        [&] { rig.processor.getLive().recordOn.store (true); },
        [&] { sequencer.playing.store (false); },
    };
    for (const auto& change : changes)
    {
        change();
        EXPECT_EQ (rig.ticks (1), 1);
    }
}

TEST (SkinEditor, LearnAndPickupMessages)
{
    // The processor is made by hand here, not by EditorRig, so that a message can be posted before
    // an editor exists. Declared first, it also outlives the editor.
    auto owner = std::make_unique<TarvoAudioProcessor>();
    auto& processor = *owner;
    processor.getMidiLearn().messages().postLearn ("OLD = NOTE 1");
    // createEditor() hands over an editor that the caller owns, as its base class; the cast gives
    // back the type whose ticks and messages are tested.
    std::unique_ptr<SkinEditor> editor (static_cast<SkinEditor*> (processor.createEditor()));
    // The times given to tick() are 33 ms apart, the pace of the 30 Hz timer.
    editor->tick (100);
    EXPECT_EQ (editor->messageTicksLeft(), 0) << "messages raised before the editor opened stay unseen";

    processor.getMidiLearn().messages().postLearn ("MASTER = CC 7");
    editor->tick (133);
    EXPECT_EQ (editor->messageText(), "MASTER CC7");
    EXPECT_EQ (editor->messageTicksLeft(), 45);
    // The learn message still has 45 ticks left, yet the pickup message takes its place on the
    // next tick.
    processor.getMidiLearn().messages().postPickup ("KNOB 1 PICKUP", "PICK");
    editor->tick (166);
    EXPECT_EQ (editor->messageText(), "KNOB 1 PICKUP");
    // A line holds 11 characters, so 13 need 2 scroll steps of 4 ticks, with a rest of 15 ticks
    // before and after: 15 + 8 + 15 = 38.
    EXPECT_EQ (editor->messageTicksLeft(), 15 + 4 * 2 + 15) << "13 characters scroll through the line, longer than 20 ticks";
}

TEST (SkinEditor, UnknownCommandIdPressesNothing)
{
    EditorRig rig;
    auto& p = rig.processor;
    auto& e = *rig.editor;
    auto& road = e.parts().inputs().pressRoad();
    // The view and the edit hash are noted first, to show after the loop that the unknown ids
    // changed neither what is shown nor what can be undone.
    const auto signature = tarvo::ui::viewSignature (p, false);
    const auto hash = p.getUndo().editHash();

    // The last two are near misses of a real id: ids are compared with their case and without
    // trimming spaces.
    for (const auto* id : { "noSuchControl", "", "FAMILYBTN", "familyBtn " })
    {
        road.pressCommand (id, true);
        EXPECT_EQ (road.pressedId(), "") << id;
        road.pressCommand (id, false);
        // The same id also comes in as a MIDI command, a second way to a press that must refuse it
        // just as quietly.
        e.midiCommand (id, tarvo::MidiGesture::press, 100);
        EXPECT_EQ (road.pressedId(), "") << id;
        e.midiCommand (id, tarvo::MidiGesture::release, 0);
    }
    EXPECT_EQ (tarvo::ui::viewSignature (p, false), signature);
    EXPECT_EQ (p.getUndo().editHash(), hash);

    road.pressCommand ("familyBtn", true);
    EXPECT_EQ (road.pressedId(), "familyBtn") << "a known id is pressed at its centre";
    road.pressCommand ("familyBtn", false);
    EXPECT_EQ (road.pressedId(), "");
    // The wheel's rectangle is empty, so the press lands on its origin; with nothing held, no
    // release has to follow.
    road.pressCommand ("wheel", true);
    EXPECT_EQ (road.pressedId(), "") << "an empty rectangle's origin hits nothing";
    road.pressCommand ("step16", true);
    EXPECT_EQ (road.pressedId(), "step16");
    road.pressCommand ("step16", false);
    road.pressCommand ("stepLed1", true);
    EXPECT_EQ (road.pressedId(), "") << "a press at an LED's centre: presses skip LEDs";
}

// Commands cross between bar and panel both ways: an id with the "bar:" prefix given to the
// panel's press road ends at the bar, and a panel id given to the bar's hook presses the panel.
TEST (SkinEditor, BarCommandsGoToTheBar)
{
    EditorRig rig;
    rig.editor->parts().inputs().pressRoad().pressCommand ("bar:all", true);
    EXPECT_TRUE (rig.processor.getPanel().allTracks.load()) << "ALL toggled by the bar";
    // Just the first 13 characters, the length of "ALL TRACKS ON", are compared; what follows them
    // is left open.
    EXPECT_EQ (rig.editor->getTopBar().messageText().substring (0, 13), "ALL TRACKS ON");
    EXPECT_EQ (rig.editor->parts().inputs().pressRoad().pressedId(), "");
    rig.editor->getTopBar().getHooks().onCommand ("tempoBtn", tarvo::ui::Hand::key ('T'), true);
    EXPECT_EQ (rig.editor->parts().inputs().pressRoad().pressedId(), "tempoBtn");
}

TEST (SkinEditor, FirstSampleFileOfADropLoadsOntoTheSelectedTrack)
{
    EditorRig rig;
    auto& e = *rig.editor;
    const auto folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    const auto text = folder.getChildFile ("notes.txt");
    text.replaceWithText ("x");
    // The upper-case extension is on purpose: a sample file is known by its extension whatever the
    // case.
    const auto wav = writeWav (folder.getChildFile ("kick_01.WAV"));
    rig.processor.getLive().selectedTrack.store (3);

    EXPECT_FALSE (e.isInterestedInFileDrag ({ text.getFullPathName() }));
    EXPECT_TRUE (e.isInterestedInFileDrag ({ text.getFullPathName(), wav.getFullPathName() }));
    // The text file comes first in the list, so the drop has to pass over it to reach the sample.
    e.filesDropped ({ text.getFullPathName(), wav.getFullPathName() }, 50, 500);
    EXPECT_EQ (rig.processor.getSamples().file (3), wav);
    EXPECT_EQ (rig.processor.getSamples().file (0), juce::File()) << "the cell under the drop plays no part";
    // Tracks count from 0 in the processor and from 1 on the LCD, so track 3 reads as TRACK 4.
    EXPECT_EQ (e.messageText(), "TRACK 4: kick_01  0.10 s");
    // 24 characters on a line of 11 leave 13 scroll steps: 15 + 52 + 15 = 82 ticks.
    EXPECT_EQ (e.messageTicksLeft(), 15 + 4 * 13 + 15) << "24 characters scroll through the line, longer than 60 ticks";

    e.filesDropped ({ text.getFullPathName() }, 0, 0);
    EXPECT_EQ (rig.processor.getSamples().file (3), wav) << "no sample file: nothing changes";
}

// The inner scope ends the editor's life before the processor's, so that what the editor leaves
// behind in the processor can be checked.
TEST (SkinEditor, LifecycleAndHooks)
{
    auto owner = std::make_unique<TarvoAudioProcessor>();
    auto& processor = *owner;
    processor.getMidiInput().muteWindowOpen.store (true);
    {
        std::unique_ptr<SkinEditor> editor (static_cast<SkinEditor*> (processor.createEditor()));
        EXPECT_EQ (processor.getMidiLearn().currentExecutor(), editor.get());
        EXPECT_FALSE (editor->isDark()) << "no wrapper: the light panel";
        editor->getTopBar().getHooks().onDark();
        EXPECT_TRUE (editor->isDark());
        EXPECT_TRUE (editor->getTopBar().hidesFill());
        EXPECT_FALSE (editor->getProjectWindow().isVisible());
        editor->getTopBar().getHooks().onProject();
        EXPECT_TRUE (editor->getProjectWindow().isVisible());
        editor->getTopBar().getHooks().onProject();
        EXPECT_FALSE (editor->getProjectWindow().isVisible());
        EXPECT_FALSE (editor->getTopBar().getHooks().takeFunction());
        EXPECT_NE (editor->getProjectWindow().pageMenuLook(), nullptr);
    }
    // The processor outlives its editors, so a pointer left here would lead to a deleted one.
    EXPECT_EQ (processor.getMidiLearn().currentExecutor(), nullptr);
    // The flag was set before the editor was made; once the editor is gone it must not still
    // report an open mute window.
    EXPECT_FALSE (processor.getMidiInput().muteWindowOpen.load());
}

// Both pictures hold two pixels for one panel unit: 2 * 1688 = 3376 and 2 * 932 = 1864. The label
// test below relies on this factor.
TEST (SkinEditor, PanelPicturesAreEmbedded)
{
    for (bool dark : { false, true })
    {
        const auto image = tarvo::ui::panelImage (dark);
        EXPECT_EQ (image.getWidth(), 3376);
        EXPECT_EQ (image.getHeight(), 1864);
    }
}

// The panel is decoded straight to the size it is drawn at, without the whole picture
// in memory: it looks as the whole picture scaled to that size does.
TEST (SkinEditor, ThePanelDecodedAtItsDrawnSizeLooksAsTheWholePictureScaled)
{
    // The sizes are the panel's at the editor's smallest, opening and largest sizes, then the
    // picture's own, then one beyond it, where the picture must be enlarged.
    for (bool dark : { false, true })
        for (auto [w, h] : { std::pair { 844, 466 }, { 1350, 745 }, { 2532, 1398 }, { 3376, 1864 }, { 4000, 2208 } })
        {
            const auto at = (dark ? "dark, " : "light, ") + std::to_string (w) + " x " + std::to_string (h);
            const auto whole = tarvo::ui::panelImage (dark).rescaled (w, h, juce::Graphics::highResamplingQuality);
            const auto drawn = tarvo::ui::panelImageAt (dark, w, h);
            // An assertion, because the loop below reads both images at the same coordinates.
            ASSERT_EQ (drawn.getBounds(), whole.getBounds()) << at;
            double sum = 0.0;
            int far = 0;
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                {
                    const auto a = whole.getPixelAt (x, y), b = drawn.getPixelAt (x, y);
                    // A pixel's difference is that of its worst channel, so a shift in one colour
                    // is not averaged away by the other two.
                    const int d = std::max ({ std::abs (a.getRed() - b.getRed()), std::abs (a.getGreen() - b.getGreen()),
                                              std::abs (a.getBlue() - b.getBlue()) });
                    sum += d;
                    far += d > 48 ? 1 : 0;
                }
            // Edges differ by a few levels where the whole picture's scaling skips pixels.
            EXPECT_LT (sum / (w * h), 3.0) << at << ": the mean difference";
            // Half a percent of the pixels may be far off: at 844 x 466 that is 1966 of 393304.
            EXPECT_LT (far, w * h / 200) << at << ": pixels more than 48 levels apart";
        }
}

// The framework's list of the system's fonts reads every font file on its first use;
// making an editor needs none of them (its LCD face comes from the embedded bytes).
// The list reads the folders JUCE_FONT_PATH names: a watched folder shows when it does.
TEST (SkinEditor, IsMadeWithoutScanningTheSystemsFonts)
{
    // createTempFile() just picks an unused name; the next line makes the folder.
    const auto fonts = juce::File::createTempFile ("fonts");
    ASSERT_TRUE (fonts.createDirectory());
    setenv ("JUCE_FONT_PATH", fonts.getFullPathName().toRawUTF8(), 1);
    // Non-blocking, so that reading an empty queue fails at once instead of waiting for an event
    // that should not come.
    const int watch = inotify_init1 (IN_NONBLOCK);
    ASSERT_GE (watch, 0);
    ASSERT_GE (inotify_add_watch (watch, fonts.getFullPathName().toRawUTF8(), IN_OPEN), 0);
    // Reading also takes the events out of the queue, so a later call tells of what was opened
    // since. The buffer is aligned for the event records the kernel writes into it.
    const auto opened = [watch] {
        alignas (inotify_event) char events[4096];
        return read (watch, events, sizeof (events)) > 0;
    };
    {
        EditorRig rig;
        EXPECT_FALSE (opened()) << "the font folders were scanned";
    }
    // The counter-check: without it, a watch that sees nothing at all would let the expectation
    // above pass.
    juce::Font::findAllTypefaceNames();
    EXPECT_TRUE (opened()) << "the list is made here, in a fresh process, and the watch sees it";
    close (watch);
    unsetenv ("JUCE_FONT_PATH");
    fonts.deleteRecursively();
}

TEST (SkinEditor, PaintsOffscreen)
{
    EditorRig rig;
    // At scale 1.0 a pixel of the snapshot is a pixel of the editor, so the editor's own
    // coordinates can be used to read it.
    const auto shot = rig.editor->createComponentSnapshot (rig.editor->getLocalBounds(), true, 1.0f);
    const auto glass = shot.getPixelAt (rig.editor->displayZone().getRight() - 5, rig.editor->displayZone().getBottom() - 20);
    const juce::Colour clear (0xfff3f3ef);
    for (auto [seen, bare] : { std::pair { glass.getRed(), clear.getRed() }, { glass.getGreen(), clear.getGreen() },
                               { glass.getBlue(), clear.getBlue() } })
    {
        EXPECT_LE (seen, bare) << "the LCD glass under its vignette";
        // The vignette may darken the bare glass by a quarter at most: red 243 may fall to 182.25.
        EXPECT_GE (seen, 0.75 * bare) << "the LCD glass under its vignette";
    }
    const auto panel = shot.getPixelAt (675, 60);
    EXPECT_GT (panel.getBrightness(), 0.5f) << "the light panel under the bar";
}

TEST (SkinEditor, LitLabelEraseSourcesArePlainPanel)
{
    // A lit label is erased by copying the panel `eraseOffset` units to its side:
    // there the picture must be blank and match the background beside the label.
    for (bool dark : { false, true })
    {
        const auto image = tarvo::ui::panelImage (dark);
        for (const auto& l : tarvo::ui::p2::kLabels)
        {
            // Each pixel is compared with the one 8 units left of the label in the same row, so
            // shading from top to bottom does not count as ink.
            float inked = 0.0f; // how far the printed label departs from the background
            for (int y = 2 * l.y; y < 2 * (l.y + l.h); ++y)
                for (int x = 2 * l.x; x < 2 * (l.x + l.w); ++x)
                    inked = std::max (inked, std::abs (image.getPixelAt (x, y).getBrightness()
                                                       - image.getPixelAt (2 * (l.x - 8), y).getBrightness()));
            EXPECT_GT (inked, 0.3f) << l.id << " is printed";
            for (int y = 2 * l.y; y < 2 * (l.y + l.h); ++y)
            {
                const auto beside = image.getPixelAt (2 * (l.x - 8), y);
                for (int x = 2 * (l.x + l.eraseOffset); x < 2 * (l.x + l.eraseOffset + l.w); ++x)
                {
                    const auto p = image.getPixelAt (x, y);
                    // An assertion stops at the first bad pixel, where an expectation would report
                    // thousands.
                    ASSERT_NEAR (p.getBrightness(), beside.getBrightness(), 0.01f) << l.id << " at " << x << "," << y;
                }
            }
        }
    }
}

// The plug-in's bar has no message line: what it says, a failed load too, shows on the
// LCD's message line for the bar's three seconds.
TEST (SkinEditor, TheBarsMessagesShowOnTheLcd)
{
    EditorRig rig;
    auto& bar = rig.editor->getTopBar();
    struct Case
    {
        const char* id;
        const char* text;
        // At 30 Hz three seconds are 90 ticks. The 15 characters of the first text scroll through
        // in 46, so 90 holds; the 31 of the second need 20 steps, 110 ticks, and last longer.
        int ticks; // three seconds, or as long as the text takes to scroll through the line
    } const cases[] = { { "undo", "NOTHING TO UNDO", 90 }, { "limit", "LIMITER OFF -- THE BUS CAN CLIP", 15 + 4 * 20 + 15 } };
    for (const auto& c : cases)
    {
        // The button's handler is called directly and no tick follows, so the message must reach
        // the LCD within the click itself.
        bar.commands().commandButton (c.id)->onClick();
        EXPECT_EQ (rig.editor->messageText(), c.text);
        EXPECT_EQ (rig.editor->messageTicksLeft(), c.ticks);
    }
    const auto broken = tarvo::PresetLibrary::folder().getChildFile ("Broken.xml");
    // The markup breaks off inside a tag, so the file exists and is listed but cannot be parsed.
    ASSERT_TRUE (broken.replaceWithText ("<TARVO><mapping"));
    EXPECT_FALSE (bar.presetBrowsing().loadListedPreset (broken));
    EXPECT_EQ (rig.editor->messageText(), "LOAD FAILED: BROKEN -- NOT XML");
}

// The project window covers the LCD: while it shows, the bar's messages reach its status
// line too, PRESET > over a broken file and a load that works alike.
TEST (SkinEditor, TheBarsMessagesReachTheProjectWindowWhileItShows)
{
    EditorRig rig;
    auto& bar = rig.editor->getTopBar();
    auto& window = rig.editor->getProjectWindow();
    ASSERT_TRUE (juce::File (rig.processor.getPresetSaving().saveNamed ("Alpha")).existsAsFile());
    ASSERT_TRUE (tarvo::PresetLibrary::folder().getChildFile ("Beta.xml").replaceWithText ("Kick and snare, not markup"));
    bar.getHooks().onProject();
    ASSERT_TRUE (window.isVisible());
    // Empty at first, so the texts below can come from nothing but the presses.
    EXPECT_EQ (window.statusText(), "");

    bar.commands().button (tarvo::ui::BarSlot::presetNext).onClick();
    EXPECT_EQ (window.statusText(), "LOAD FAILED: BETA -- NOT XML");
    EXPECT_EQ (rig.editor->messageText(), "LOAD FAILED: BETA -- NOT XML") << "the LCD shows it as before";
    // The failed load still moved the place in the list: the second press goes on to Alpha instead
    // of trying Beta again.
    bar.commands().button (tarvo::ui::BarSlot::presetNext).onClick();
    EXPECT_TRUE (window.statusText().startsWith ("PRESET ALPHA")) << window.statusText();

    bar.getHooks().onProject();
    ASSERT_FALSE (window.isVisible());
    // This press does give the bar a message, so the unchanged status text shows that the hidden
    // window was passed over.
    bar.commands().commandButton ("undo")->onClick();
    EXPECT_TRUE (window.statusText().startsWith ("PRESET ALPHA")) << "a closed window hears nothing";
}
