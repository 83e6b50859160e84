// Every text the project window draws is whole at every editor width: it fits its
// box on one line or wraps onto the lines the box holds, measured with its own font.
#include "SizedEditorRig.h"
#include "TextRecorder.h"

#include "project/PresetLibrary.h"
#include "tests/project/FileFixtures.h"
#include "ui/project/PageText.h"
#include "ui/project/ProjectTheme.h"
#include "ui/project/SamplesPage.h"

#include <gtest/gtest.h>

#include <functional>

using tarvo::test::SizedEditor;
using tarvo::test::TextRecorder;
using tarvo::ui::project::Page;

namespace
{
// Paints the project window into a recorder at several editor widths and checks the recorded texts
// against their own boxes. The page test shows a page, puts it in the state its view asks for,
// then resizes and records. The status test does the same with messages sent to the window, and
// both hand boxed texts to one measuring helper. The last test checks line breaking without a
// window.
constexpr int kWidths[] = { 844, 1058, 1350, 1800, 2532 };

// A page as the window shows it, with the state that gives it its texts.
struct View
{
    const char* name;
    Page page;
    // Empty where showing the page is enough; the test checks for that, since calling an empty
    // std::function throws.
    std::function<void (SizedEditor&)> prepare;
};

tarvo::ui::project::SamplesPage& samplesPage (SizedEditor& rig)
{
    return dynamic_cast<tarvo::ui::project::SamplesPage&> (rig.window.pageContent (Page::samples));
}

void loadKick (SizedEditor& rig)
{
    const auto file = tarvo::test::writeConstantWav (tarvo::PresetLibrary::sampleFolder().getChildFile ("kits/kick.wav"), 0.5,
                                                     44100.0, { 0.2f });
    // A failed ASSERT leaves only this helper: the test is marked failed, but its caller still
    // goes on to the widths.
    ASSERT_TRUE (rig.processor.getSamples().loadSample (0, file, true));
}

const View kViews[] = {
    { "PROJECT", Page::project, {} },
    { "SONG", Page::song, {} },
    { "SAMPLES tracks", Page::samples, [] (SizedEditor& rig) { samplesPage (rig).showBank (false); } },
    { "SAMPLES with a file", Page::samples, [] (SizedEditor& rig) { loadKick (rig); } },
    { "SAMPLES bank", Page::samples, [] (SizedEditor& rig) { samplesPage (rig).showBank (true); } },
    { "SHORTCUTS", Page::shortcuts, {} },
    { "MIDI", Page::midi, {} },
};

// The window's own drawing (not its lists' rows nor its text fields), recorded.
TextRecorder recordPaint (SizedEditor& rig)
{
    TextRecorder recorder;
    juce::Graphics g (recorder);
    rig.window.paint (g);
    return recorder;
}

// A boxed text laid out again in its box's width: its lines must fit the box both ways.
void expectWhole (const TextRecorder::BoxedText& t, juce::Rectangle<int> sheet, const juce::String& where)
{
    const auto at = where + " \"" + t.text.getText() + "\" in " + t.box.toString();
    juce::TextLayout layout;
    // Wrapping at the box's width turns a text too long for it into extra height, which the first
    // check catches; the check per line catches one that still runs past the right edge.
    layout.createLayout (t.text, t.box.getWidth());
    EXPECT_LE (layout.getHeight(), t.box.getHeight()) << at;
    for (const auto& line : layout)
        EXPECT_LE (line.getLineBoundsX().getEnd(), t.box.getWidth()) << at;
    EXPECT_TRUE (sheet.toFloat().contains (t.box)) << at << " outside the window " << sheet.toString();
}
} // namespace

TEST (PageTexts, EveryTextOfEveryPageIsWholeAtEveryEditorWidth)
{
    for (const auto& view : kViews)
    {
        // A new rig for each view keeps one view's window state out of the next; within a view,
        // prepare runs once and its state serves every width.
        SizedEditor rig;
        rig.window.showPage (view.page);
        if (view.prepare)
            view.prepare (rig);
        for (int width : kWidths)
        {
            rig.resizeTo (width);
            const auto where = juce::String (width) + " " + view.name;
            const auto recorded = recordPaint (rig);
            // The loops below would pass on an empty recording, so at least six boxed texts must
            // be there.
            EXPECT_GT (recorded.boxed.size(), 5u) << where;
            for (const auto& t : recorded.boxed)
                expectWhole (t, rig.window.sheet().bounds(), where);
            for (const auto& t : recorded.others)
                ADD_FAILURE() << where << ": a text cut or drawn unmeasured in " << t.area.toString() << ": " << t.glyphs;
        }
    }
}

// A long message takes two lines of a smaller size on the status line rather than losing its end.
TEST (PageTexts, LongStatusMessagesWrapInTheTabBand)
{
    const char* messages[] = { "PICKUP ON -- A KNOB WAITS UNTIL IT REACHES THE VALUE",
                               "MOVED TO MidiProfiles/.corbeille/My Studio Pads - 20261214-164800.xml",
                               "PROJECT or ESC closes" };
    SizedEditor rig;
    for (const auto page : { Page::project, Page::midi })
    {
        rig.window.showPage (page);
        for (int width : kWidths)
        {
            rig.resizeTo (width);
            for (const auto* message : messages)
            {
                rig.window.say (message);
                const auto where = juce::String (width) + " " + tarvo::ui::project::kTabLabels[(size_t) page];
                const auto recorded = recordPaint (rig);
                // The whole text is compared, so a message drawn shortened is not found; the
                // ASSERT then stops before the iterator is dereferenced.
                const auto shown = std::find_if (recorded.boxed.begin(), recorded.boxed.end(),
                                                 [&] (const auto& t) { return t.text.getText() == message; });
                ASSERT_NE (shown, recorded.boxed.end()) << where << " \"" << message << "\" is not drawn whole";
                expectWhole (*shown, rig.window.sheet().bounds(), where);
            }
        }
    }
}

TEST (PageTexts, LinesBreakAtSpacesWithinTheWidth)
{
    const auto font = tarvo::ui::project::projectFont (14.0f, true);
    const float glyph = font.getStringWidthFloat ("x");
    const struct
    {
        const char* text;
        int columns;
        // At 27 columns "the one shown is the one" takes 24 and " that" would make 29, so the line
        // ends there. "LOAD... or" fills its 10 exactly. Both spaces at a break are dropped,
        // hyphens are no break, a word wider than the line stays whole on its own line, and an
        // empty text gives one empty line.
        juce::StringArray lines;
    } cases[] = {
        { "the one shown is the one that plays", 40, { "the one shown is the one that plays" } },
        { "the one shown is the one that plays", 27, { "the one shown is the one", "that plays" } },
        { "LOAD... or drop a WAV on the row", 10, { "LOAD... or", "drop a WAV", "on the row" } },
        { "Samples/.  CLEAR: back", 12, { "Samples/.", "CLEAR: back" } },
        { "a-word-longer-than-the-line stays whole", 10, { "a-word-longer-than-the-line", "stays", "whole" } },
        { "", 10, { "" } },
    };
    // Adding 0.5 before rounding keeps the width from falling below the columns asked for: 84.3
    // becomes 84.8 and rounds to 85, where plain rounding would give 84 and push out a line that
    // fits exactly.
    for (const auto& c : cases)
        EXPECT_EQ (tarvo::ui::project::wrappedLines (c.text, font, juce::roundToInt (glyph * (float) c.columns + 0.5f)), c.lines)
            << c.text << " in " << c.columns;
}
