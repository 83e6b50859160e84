// A knob dragged by the pointer in a real X window of this process, on a private display
// with a window manager: ten moves from xdotool with the message thread stalled after the
// fifth (the processor's clock jumps a second, as the tick after a stalled thread finds it),
// the release, then the bar's UNDO clicked. The instance ticks on its own timer throughout.
#include "project/StateHarness.h"
#include "support/EditorInWindow.h"
#include "support/XDisplaySession.h"
#include "ui/editor/SkinEditor.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>

namespace
{
using tarvo::test::EditorWindow;
using tarvo::test::runUntilIdle;
using tarvo::test::XDisplaySession;
using tarvo::ui::panel::SkinEditor;

constexpr int kKnob = 1; // knob 2 of the selected track
constexpr float kStart = 0.3f;
constexpr int kMoves = 10, kMovePixels = 9; // 180 pixels turn a knob over its whole range
constexpr juce::uint32 kStallMs = 1000;

struct StalledDragWindow
{
    XDisplaySession x;
    std::unique_ptr<TarvoAudioProcessor> processor;
    std::unique_ptr<SkinEditor> editor;
    std::unique_ptr<EditorWindow> window;
    std::atomic<juce::uint32> stalledMs { 0 }; // added to the processor's clock
    juce::Point<int> knob;
    int stepsAtRelease = -1;

    ~StalledDragWindow()
    {
        window.reset();
        editor.reset();
    }

    // Empty when the window is up, knob 2 at its start and captured, else why not.
    juce::String open()
    {
        if (! x.startForThisProcess() || ! x.startWindowManager())
            return x.failure();
        processor = std::make_unique<TarvoAudioProcessor>();
        processor->getClock().setSource ([this] { return juce::Time::getMillisecondCounter() + stalledMs.load(); });
        editor.reset (static_cast<SkinEditor*> (processor->createEditor()));
        const auto size = editor->getBounds();
        window = std::make_unique<EditorWindow> (*editor);
        parameter().setValueNotifyingHost (kStart);
        if (! waitFor ([this, size] { return window->isShowing() && editor->getBounds() == size; },
                       "the window is not shown at the editor's size")
            || ! waitFor ([this] { return undo().editHash() == undo().lastSnapshotHash(); }, "knob 2's start was not captured"))
            return x.failure();
        const auto centre = tarvo::ui::p2::find ("data2")->bounds().toFloat().getCentre() * editor->panelScale()
                            + editor->panelBounds().getPosition().toFloat();
        knob = editor->localPointToGlobal (centre.toInt());
        return {};
    }

    bool waitFor (std::function<bool()> c, const juce::String& failure)
    {
        return x.waitUntil ([&c] {
            runUntilIdle();
            return c();
        }, failure);
    }

    tarvo::UndoHistory& undo() { return processor->getUndo(); }
    int steps() { return (int) undo().snapshots().size(); }
    juce::RangedAudioParameter& parameter()
    {
        return *processor->getParameterTree().getParameter (processor->getKnobs().paramIdFor (kKnob, 0));
    }
    bool dragged() { return editor->parts().inputs().knobGestures().knobDragged (kKnob); }
    juce::String saved()
    {
        const auto document = tarvo::test::savedDocument (*processor);
        return document != nullptr ? document->toString() : juce::String();
    }

    // The press on knob 2 and the moves up, each seen by the editor; the stall after the fifth.
    bool stalledDrag()
    {
        if (! x.moveTo (knob) || ! x.mouseDown() || ! waitFor ([this] { return dragged(); }, "the pointer did not take knob 2"))
            return false;
        for (int move = 1; move <= kMoves; ++move)
        {
            const float expected = kStart + (float) (kMovePixels * move) / 180.0f;
            if (! x.moveTo (knob.translated (0, -kMovePixels * move))
                || ! waitFor ([&] { return std::abs (parameter().getValue() - expected) < 0.01f; },
                              "move " + juce::String (move) + " did not reach knob 2"))
                return false;
            if (move == kMoves / 2)
            {
                processor->tick(); // the tick before the stall sees the move
                stalledMs += kStallMs;
                processor->tick();
            }
        }
        stepsAtRelease = steps();
        return x.mouseUp() && waitFor ([this] { return ! dragged(); }, "the release did not reach the editor");
    }

    // The bar's UNDO clicked: what the bar says once it says UNDONE, or at the wait's end.
    juce::String clickUndo()
    {
        auto* button = editor->getTopBar().commands().commandButton ("undo");
        if (button == nullptr || ! x.click (button->getScreenBounds().getCentre()))
            return x.failure();
        waitFor ([this] { return editor->getTopBar().messageText() == "UNDONE"; }, "the bar did not say UNDONE");
        return editor->getTopBar().messageText();
    }
};
} // namespace

TEST (DragUndoWindow, AKnobDragStalledMidwayIsOneStepThatUndoTakesBack)
{
    const auto window = std::make_unique<StalledDragWindow>(); // a processor is too large for the stack
    auto& w = *window;
    ASSERT_EQ (w.open(), juce::String());
    const auto before = w.saved();
    const int steps = w.steps();

    ASSERT_TRUE (w.stalledDrag()) << w.x.failure() << "; knob 2 at " << w.parameter().getValue();
    EXPECT_EQ (w.stepsAtRelease, steps) << "a step was taken in the middle of the drag";
    EXPECT_EQ (w.clickUndo(), "UNDONE") << w.x.failure();
    EXPECT_NEAR (w.parameter().getValue(), kStart, 1e-3f) << "UNDO left the knob half turned";
    const auto after = w.saved();
    EXPECT_TRUE (after == before) << tarvo::test::firstDifference (after, before);
}
