// The LCD's message line: how long a message shows, what the 30 Hz tick
// repaints while a long one scrolls through the line, and a message updated in place.
#include "project/PluginProcessor.h"
#include "ui/editor/EditorTick.h"

#include <gtest/gtest.h>

using tarvo::ui::panel::EditorTick;
using tarvo::ui::panel::PanelMessage;

namespace
{
const juce::String kLong = "STEP 13 HELD -- TURN A KNOB, EXIT TO RELEASE"; // 44 characters

// The ticks a message shows.
int lifetime (const juce::String& text, int ticks)
{
    PanelMessage message;
    message.show (text, ticks);
    int shown = 0;
    while (message.showing() && shown < 10000)
    {
        ++shown;
        message.countDown();
    }
    return shown;
}

// A window that counts what the tick repaints.
class CountingView : public tarvo::ui::panel::PanelView
{
public:
    EditorTick* tick = nullptr;
    int panelRepaints = 0, lcdRepaints = 0, otherRepaints = 0;
    PanelMessage line;

    void repaintAll() override { repaintPanel(); }
    void repaintPanel() override
    {
        ++panelRepaints;
        tick->panelRepainted();
    }
    void repaintPanelZone (juce::Rectangle<float>) override { ++otherRepaints; }
    void repaintControl (const juce::String& id, bool) override { ++(id == "display" ? lcdRepaints : otherRepaints); }
    void repaintTrackCells (int) override { ++otherRepaints; }
    void repaintStepPad (int) override { ++otherRepaints; }
    void showMessage (const juce::String& text, int ticks) override { line.show (text, ticks); }
    const PanelMessage& message() const override { return line; }
    juce::Point<float> toPanel (juce::Point<float> p) const override { return p; }
    juce::Point<float> fromPanel (juce::Point<float> p) const override { return p; }
};

// The tick of a processor's panel with no editor window, settled after its first repaints.
struct TickRig
{
    std::unique_ptr<TarvoAudioProcessor> owner = std::make_unique<TarvoAudioProcessor>();
    TarvoAudioProcessor& processor = *owner;
    tarvo::ui::HeldHands hands;
    tarvo::ui::panel::PressState presses { hands };
    tarvo::ui::panel::WindowState windows;
    CountingView view;
    EditorTick tick { { processor.getSequencer(), processor.getPatterns(), processor.getLive(), processor.getPanel(),
                        processor.getKit(), processor.getMidiLearn(), processor.getUndo(),
                        processor.getParameterTree() },
                      presses, windows, view, view.line };
    juce::uint32 now = 1000;

    TickRig()
    {
        view.tick = &tick;
        ticks (40);
        view.panelRepaints = view.lcdRepaints = view.otherRepaints = 0;
    }
    void ticks (int n)
    {
        for (int i = 0; i < n; ++i)
            tick.tick (now += 33);
    }
};
} // namespace

TEST (MessageLine, AMessageShowsItsTicksOrAsLongAsItTakesToScrollThroughTheLine)
{
    const struct
    {
        juce::String text;
        int ticks, shown;
    } cases[] = {
        { "MASTER CC7", 45, 45 },          // fits the line
        { "MIDI LEARN!", 20, 20 },         // 11 characters: fits exactly
        { "KIT RELOADED", 45, 45 },        // one hidden character takes 15 + 4 + 15 ticks
        { "KIT RELOADED", 20, 34 },
        { kLong, 45, 15 + 4 * 33 + 15 },   // pause, one character every 4 ticks, pause
        { kLong, 400, 400 },
        { kLong, 0, 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (lifetime (c.text, c.ticks), c.shown) << c.text << " for " << c.ticks;
}

TEST (MessageLine, AScrollingMessageRepaintsTheLcdAloneWhenItsLineMoves)
{
    TickRig idle, scrolling;
    const int messageTicks = 15 + 4 * 33 + 15;
    scrolling.view.showMessage (kLong, 45);
    idle.ticks (messageTicks);
    scrolling.ticks (messageTicks);
    EXPECT_FALSE (scrolling.view.message().showing());
    EXPECT_EQ (idle.view.lcdRepaints, 0) << "no message: nothing extra";
    EXPECT_EQ (scrolling.view.lcdRepaints, 1 + 33 + 1) << "its first part, then each step of the scroll, then its end";
    EXPECT_EQ (scrolling.view.panelRepaints, idle.view.panelRepaints) << "the panel only as when idle";
    EXPECT_EQ (scrolling.view.otherRepaints, idle.view.otherRepaints);

    scrolling.view.showMessage ("MASTER CC7", 45);
    scrolling.ticks (10);
    EXPECT_EQ (scrolling.view.lcdRepaints, 1 + 33 + 1 + 1) << "a short message: the LCD when it comes";
    scrolling.ticks (35);
    EXPECT_EQ (scrolling.view.lcdRepaints, 1 + 33 + 1 + 2) << "and when it goes";
    EXPECT_EQ (scrolling.view.panelRepaints, idle.view.panelRepaints) << "never the panel";
}

// An update replaces the text of a message that came from an update, or reads the
// same, in place: its scroll goes on. Any other message is shown anew.
TEST (MessageLine, AnUpdateKeepsItsPlaceInTheScrollOnlyOverItsOwnMessage)
{
    const juce::String first = "IMPORT 1%  -- THE PRESET MENU CANCELS", next = "IMPORT 2%  -- THE PRESET MENU CANCELS",
                       cancelling = "CANCELLING THE IMPORT...";
    const struct
    {
        const char* what;
        bool firstIsUpdate;
        juce::String before;
        int beforeTicks;
        juce::String after;
        int firstShownChar;
    } cases[] = {
        { "a progress", true, first, 90, next, 2 },
        { "the same text", false, cancelling, 90, cancelling, 2 },
        { "another message", false, kLong, 90, next, 0 },
        { "nothing showing", true, first, 0, next, 0 },
    };
    for (const auto& c : cases)
    {
        PanelMessage line;
        c.firstIsUpdate ? line.update (c.before, c.beforeTicks) : line.show (c.before, c.beforeTicks);
        for (int i = 0; i < 15 + 4 * 2; ++i)
            line.countDown();
        line.update (c.after, 90);
        EXPECT_EQ (line.text(), c.after) << c.what;
        EXPECT_EQ (line.firstShownChar(), c.firstShownChar) << c.what;
        EXPECT_GE (line.ticksLeft(), 90) << c.what << ": its time starts again";
    }
}

// An updated text read to its end goes back to its start, where its changing part is,
// and stays there while the updates go on.
TEST (MessageLine, AnUpdatedTextReadToItsEndGoesBackToItsStart)
{
    PanelMessage line;
    const auto progress = [] (int percent) { return "IMPORT " + juce::String (percent) + "%  -- THE PRESET MENU CANCELS"; };
    const int reading = 15 + 4 * (progress (10).length() - PanelMessage::kLineChars) + 15;
    int lastFirst = 0;
    for (int tick = 0; tick < reading + 200; ++tick)
    {
        line.update (progress (10 + tick / 100), 90);
        if (tick < reading)
        {
            EXPECT_GE (line.firstShownChar(), lastFirst) << "tick " << tick << ": the scroll never goes back";
            lastFirst = line.firstShownChar();
        }
        else
            EXPECT_EQ (line.visible(), progress (10 + tick / 100).substring (0, PanelMessage::kLineChars)) << "tick " << tick;
        line.countDown();
    }
    EXPECT_EQ (lastFirst, progress (10).length() - PanelMessage::kLineChars) << "read to its end first";
    EXPECT_TRUE (line.showing());
}
