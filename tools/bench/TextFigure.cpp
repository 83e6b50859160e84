// What fitting a long word to a width costs on the message thread.
#include "TextFigure.h"

#include "KitRun.h"
#include "ui/editor/LcdWindowLayout.h"
#include "ui/editor/PanelMessage.h"
#include "ui/editor/PanelPalette.h"
#include "ui/project/StatusLine.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace bench
{
namespace
{
// An odd count gives three finished runs a true middle value.
constexpr int kRuns = 3;
constexpr double kLongRunMs = 1000.0; // a run this long is not repeated
const juce::Rectangle<int> kStatusZone { 0, 0, 360, 30 };
const juce::Rectangle<float> kWindowZone { 0.0f, 0.0f, 236.0f, 112.0f };

juce::String word (int letters)
{
    // One alphabet more than the whole division gives, so the cut has enough to take: 1,000
    // letters use 38 + 1 alphabets, 1,014 characters.
    return juce::String::repeatedString ("abcdefghijklmnopqrstuvwxyz", letters / 26 + 1).substring (0, letters);
}

juce::String path (int bytes)
{
    // The text is all ASCII, so its length in characters is also its size in bytes; the last
    // folder may overshoot and is cut.
    juce::String s;
    for (int i = 0; s.length() < bytes; ++i)
        s << "/folder_" << i;
    return s.substring (0, bytes);
}

// A run of `unit` repeated to `length` characters between a word and a sentence too
// long for the status line's two lines, so that it is cut into pages.
juce::String runBetweenWords (const char* unit, int length)
{
    // The two-character unit " \t" repeats to twice the length and is cut back. The words around
    // it add 4 + 8 x 25 characters, so a run of 40,000 makes a text of 40,204.
    return "SAID" + juce::String::repeatedString (unit, length).substring (0, length)
           + juce::String::repeatedString ("THE REST IS UNTOUCHED -- ", 8);
}

double medianMs (const std::function<void()>& run)
{
    std::vector<double> runs;
    for (int i = 0; i < kRuns; ++i)
    {
        const double start = threadCpuSeconds();
        run();
        runs.push_back (1000.0 * (threadCpuSeconds() - start));
        // The slow run is stored before the loop ends, so the list has at least one entry for the
        // median.
        if (runs.back() > kLongRunMs)
            break;
    }
    std::sort (runs.begin(), runs.end());
    // After two runs this takes the slower one: 900 ms and then 1,200 ms gives 1,200.
    return runs[runs.size() / 2];
}

// The status line says the text, then draws the page that shows.
void statusLine (const juce::String& text, juce::Image& image)
{
    // Built in each run, so its own members hold nothing from the run before.
    tarvo::ui::project::StatusLine line;
    line.setZone (kStatusZone);
    line.say (text);
    juce::Graphics g (image);
    line.paint (g, tarvo::ui::project::Theme::of (true), kStatusZone);
}

// The LCD's message shows the text, scrolled on by a few characters: the main page's
// line, and a window's bottom line recorded and drawn.
void lcdMessage (const juce::String& text, juce::Image& image)
{
    tarvo::ui::panel::PanelMessage message;
    message.show (text, 45);
    for (int i = 0; i < 60; ++i)
        message.countDown();
    // Called for its cost alone; ignoreUnused below keeps the compiler quiet about the result.
    const auto mainLine = message.visible();
    tarvo::ui::lcdwindow::Layout layout (kWindowZone);
    layout.message (layout.body().bottomLine, message, "hint");
    juce::Graphics g (image);
    // Static, so it is built once, within the first run that gets here; the median of three can
    // drop that run as the slowest.
    static const tarvo::ui::LcdRenderer fonts;
    layout.paint (g, tarvo::ui::palette::LcdColours {}, fonts);
    juce::ignoreUnused (mainLine);
}

void frameworkFigures (const juce::String& text)
{
    juce::Image image (juce::Image::ARGB, 400, 60, true);
    const juce::Font font (juce::Font::getDefaultMonospacedFontName(), 14.0f, juce::Font::bold);
    std::printf ("  the framework on one word of %d letters in 360 px (CPU ms):\n", text.length());
    const auto report = [] (const char* what, double ms) { std::printf ("    %-34s %10.1f\n", what, ms); };
    report ("string width", medianMs ([&] { font.getStringWidthFloat (text); }));
    // Each drawing case makes its own Graphics in every run, so font and clip start the same each
    // time.
    report ("drawText with ellipsis", medianMs ([&] {
                juce::Graphics g (image);
                g.setFont (font);
                g.drawText (text, 0, 0, 360, 20, juce::Justification::centredLeft, true);
            }));
    report ("drawFittedText on 2 lines", medianMs ([&] {
                juce::Graphics g (image);
                g.setFont (font);
                g.drawFittedText (text, 0, 0, 360, 40, juce::Justification::centredLeft, 2, 0.75f);
            }));
    report ("TextLayout wrapped by word", medianMs ([&] {
                juce::AttributedString s;
                s.append (text, font);
                s.setWordWrap (juce::AttributedString::byWord);
                juce::TextLayout layout;
                layout.createLayout (s, 360.0f);
            }));
}
} // namespace

void printTextFigure (int longest)
{
    struct Case
    {
        const char* name;
        juce::String text;
    };
    // All texts are built before the first clock reading, so making them is in no figure.
    const Case cases[] = {
        { "word of 1,000 letters", word (1000) },
        { "word of 8,000 letters", word (8000) },
        { "word of 65,535 letters", word (65535) },
        { "path of 4,096 bytes", path (4096) },
        { "40,000 spaces", runBetweenWords (" ", 40000) },
        { "40,000 space, tab, ...", runBetweenWords (" \t", 40000) },
    };
    // Holds both zones, 360 x 30 and 236 x 112, so the image's edge clips neither.
    juce::Image image (juce::Image::ARGB, 400, 120, true);
    std::printf ("text: a message of one long word or run of white space fitted to its line (CPU ms, medians of %d)\n", kRuns);
    std::printf ("  %-24s %16s %16s\n", "", "status pages", "LCD message");
    for (const auto& c : cases)
    {
        // With `longest` at 10,000 the words of 1,000 and 8,000 letters and the path run; the
        // longest word and both white space texts do not.
        if (c.text.length() > longest)
        {
            std::printf ("  %-24s %16s\n", c.name, "not run");
            continue;
        }
        const auto status = medianMs ([&] { statusLine (c.text, image); });
        const auto lcd = medianMs ([&] { lcdMessage (c.text, image); });
        std::printf ("  %-24s %16.2f %16.2f\n", c.name, status, lcd);
    }
    if (longest >= 65535)
        frameworkFigures (word (65535));
    std::printf ("\n");
}
} // namespace bench
