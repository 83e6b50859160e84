/*
 * Turns the MIDI state it is given into lines of help text and stacks them down a zone. A caller
 * makes the lines with midiGuideLines, then passes them to paintMidiGuide, which asks
 * midiGuideRows for the rows that fit and draws as many lines from the top; the rest are left out.
 * Nothing is kept between calls.
 */
#include "ui/project/MidiGuide.h"

#include "ui/project/PageText.h"

namespace tarvo::ui::project
{
namespace
{
constexpr const char* kHowTo[] = { "LOAD PROFILE REPLACES your CC links",  "(knobs A-H and CC-learned buttons).",
                                   "A supplied profile sets the knobs",    "A-H: CC numbers assumed, not checked",
                                   "on the hardware. SAVE AS PROFILE",     "keeps ALL your links -- knobs, track",
                                   "notes, pads, RELOAD -- tagged with",   "the first device seen.",
                                   "PICKUP: a knob waits until it",        "reaches the value, then follows." };

// Three status lines, a blank one and the ten of kHowTo make exactly 14, so a longer guide needs a
// higher kMaxLines or its end is not drawn.
constexpr int kMaxLines = 14, kLineHeight = 20, kLeastHeight = 18;
} // namespace

juce::StringArray midiGuideLines (const juce::String& profile, const juce::StringArray& devices,
                                  const juce::String& lastMessage)
{
    juce::StringArray lines;
    lines.add ("CURRENT: " + (profile.isNotEmpty() ? profile : juce::String ("(your own links)")));
    lines.add ("DEVICES: " + (devices.isEmpty() ? juce::String ("none seen (Standalone only)") : devices.joinIntoString (", ")));
    lines.add ("LAST: " + (lastMessage.isNotEmpty() ? lastMessage : juce::String ("-")));
    lines.add ({});
    for (auto* line : kHowTo)
        lines.add (line);
    return lines;
}

std::vector<juce::Rectangle<int>> midiGuideRows (juce::Rectangle<int> zone, int lines)
{
    std::vector<juce::Rectangle<int>> rows;
    int y = zone.getY(), left = zone.getHeight();
    for (int i = 0; i < std::min (lines, kMaxLines) && left >= kLeastHeight; ++i)
    {
        // The last row may shrink to 18: a zone 58 high gives rows of 20, 20 and 18, while one 57
        // high has 17 left after two rows and stops there.
        const int h = std::min (left, kLineHeight);
        rows.push_back ({ zone.getX(), y, zone.getWidth(), h });
        y += h;
        left -= h;
    }
    return rows;
}

void paintMidiGuide (juce::Graphics& g, const Theme& t, juce::Rectangle<int> zone, const juce::StringArray& lines)
{
    const auto rows = midiGuideRows (zone, lines.size());
    for (size_t i = 0; i < rows.size(); ++i)
        drawBoxedText (g, lines[(int) i], rows[i], projectFont (14.0f, true), t.dim, juce::Justification::centredLeft);
}
} // namespace tarvo::ui::project
