// Each pointer drag that turns a value (a panel data knob, an LCD knob zone, the level and
// master knobs, the LCD's tempo zone, the tempo window) is one undo step however long the
// message thread stalls in its middle: the quiet time counts from the release, and the
// bar's UNDO then gives back the value from before the press. An editor that closes mid-drag
// ends its gesture.
#include "EditorTestAccess.h"
#include "PointerEvents.h"
#include "machines/ParamIds.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

namespace
{
using tarvo::test::EditorRig;
using tarvo::test::pointerEvent;
using tarvo::test::ScreenPaints;
namespace ParamIds = tarvo::ParamIds;

constexpr float kStart = 0.2f;
constexpr int kMoves = 10, kMovePixels = 6, kStallMs = 1000;

struct DragRig
{
    EditorRig rig;
    std::optional<ScreenPaints> screen { std::in_place, *rig.editor };
    tarvo::ui::panel::EditorTestAccess access { *rig.editor };

    DragRig()
    {
        rig.processor.getPanel().trackPage.store (1);
        rig.processor.prepareToPlay (48000.0, 512);
    }
    tarvo::ui::panel::SkinEditor& editor() { return *rig.editor; }
    juce::RangedAudioParameter& param (const juce::String& id) { return *rig.processor.getParameterTree().getParameter (id); }
    tarvo::UndoHistory& undo() { return rig.processor.getUndo(); }
    int steps() { return (int) undo().snapshots().size(); }

    // The component pixel of a panel point, and of a control's centre.
    juce::Point<float> component (juce::Point<float> panel)
    {
        return panel * editor().panelScale() + editor().panelBounds().getPosition().toFloat();
    }
    juce::Point<float> at (const char* id) { return component (tarvo::ui::p2::find (id)->bounds().toFloat().getCentre()); }
    const tarvo::ui::panel::LcdMainPage::Zones& zones() { return editor().parts().lcd().mainPage().zones(); }

    void wait (int ms) { rig.runFor (*screen, ms); }
    // The message thread stalls: the processor's next tick comes this late, with nothing new.
    void stall (int ms)
    {
        rig.now += (juce::uint32) ms;
        rig.processor.tick();
    }
    // A press, ten moves up 30 ms apart with a stall after the fifth; the pointer stays down.
    void stalledDrag (juce::Point<float> from)
    {
        editor().mouseDown (pointerEvent (editor(), from));
        for (int move = 1; move <= kMoves; ++move)
        {
            editor().mouseDrag (pointerEvent (editor(), from.translated (0.0f, (float) (-kMovePixels * move))));
            wait (30);
            if (move == kMoves / 2)
                stall (kStallMs);
        }
    }
    void release (juce::Point<float> at) { editor().mouseUp (pointerEvent (editor(), at)); }
    // The bar's UNDO as the screen shows it; what the bar says.
    juce::String pressUndo()
    {
        auto& bar = editor().getTopBar();
        bar.tick();
        EXPECT_TRUE (bar.commands().pressButton ("undo"));
        return bar.messageText();
    }
};

struct DragKind
{
    const char* name;
    juce::String parameter;
    // Readies the panel (the screen painted once) and gives the pixel the press takes.
    std::function<juce::Point<float> (DragRig&)> press;
};

const DragKind kDragKinds[] = {
    { "panel data knob", "s1_cutoff", [] (DragRig& d) { return d.at ("data5"); } },
    { "LCD knob zone", "s1_eqf", [] (DragRig& d) { return d.component (d.zones().knobs[2].getCentre()); } },
    { "level knob", ParamIds::level (0), [] (DragRig& d) { return d.at ("level"); } },
    { "master knob", ParamIds::masterGain, [] (DragRig& d) { return d.at ("master"); } },
    { "LCD tempo zone", ParamIds::seqBpm, [] (DragRig& d) { return d.component (d.zones().tempo.getCentre()); } },
    { "tempo window", ParamIds::seqBpm,
      [] (DragRig& d) {
          d.access.windows().setTempoOpen (true);
          return d.at ("display");
      } },
};
} // namespace

TEST (DragUndoStep, EveryDragIsOneStepFromItsReleaseAndOneUndoTakesItBack)
{
    for (const auto& kind : kDragKinds)
    {
        SCOPED_TRACE (kind.name);
        DragRig d;
        auto& param = d.param (kind.parameter);
        param.setValueNotifyingHost (kStart);
        d.wait ((int) tarvo::UndoHistory::kQuietMs + 100);
        ASSERT_FALSE (d.undo().captureWaits());
        const int before = d.steps();
        const auto from = kind.press (d);

        d.stalledDrag (from);
        const float dragged = param.getValue();
        ASSERT_GT (dragged, kStart) << "the drag did not turn it";
        EXPECT_EQ (d.steps(), before) << "a step was taken while the pointer holds it";
        d.release (from.translated (0.0f, (float) (-kMovePixels * kMoves)));
        d.wait ((int) tarvo::UndoHistory::kQuietMs - 60);
        EXPECT_EQ (d.steps(), before) << "the quiet time did not count from the release";
        d.wait (100);
        EXPECT_EQ (d.steps(), before + 1);

        EXPECT_EQ (d.pressUndo(), "UNDONE");
        EXPECT_NEAR (param.getValue(), kStart, 1e-3f) << "UNDO left it half turned";
    }
}

// The editor closes mid-drag, its release never comes: the drag so far is one step
// 400 ms after the editor's end.
TEST (DragUndoStep, AnEditorClosedMidDragEndsItsGesture)
{
    DragRig d;
    auto& param = d.param ("s1_cutoff");
    param.setValueNotifyingHost (kStart);
    d.wait ((int) tarvo::UndoHistory::kQuietMs + 100);
    const int before = d.steps();
    d.stalledDrag (d.at ("data5"));
    EXPECT_EQ (d.steps(), before);

    d.screen.reset();
    d.rig.editor.reset();
    for (juce::uint32 waited = 0; waited <= tarvo::UndoHistory::kQuietMs; waited += TarvoAudioProcessor::kTickMs)
        d.stall (TarvoAudioProcessor::kTickMs);
    EXPECT_EQ (d.steps(), before + 1) << "the closed editor's drag still holds the captures back";
    ASSERT_TRUE (d.undo().undo());
    EXPECT_NEAR (param.getValue(), kStart, 1e-3f);
}
