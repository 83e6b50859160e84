/*
 * Offers the settings of one step as a popup menu, carries out the item picked, and shows the same
 * settings as a short text and as marks on a pad. Each item id is a base plus the setting's value,
 * so the menu needs no memory: the id alone tells which setting to change and to what. The bases
 * used to build the items and the offsets in the table that decodes them must therefore agree.
 * Edits go through PatternEditing, while the text and the marks only read the step they are given.
 */
#include "ui/editor/StepMenu.h"

#include "engine/PatternTables.h"
#include "ui/editor/SubMenu.h"

namespace tarvo::ui
{
namespace
{
using Setting = PatternEditing::StepSetting;

// Item id is base plus value: probability 75 is 575, condition 3 is 613, ratchet 4 is 634.
constexpr int kProbabilityBase = 500;
constexpr int kConditionBase = 610;
constexpr int kRatchetBase = 630;
constexpr int kAccentId = 650;
constexpr int kMuteId = 651;
// The id of micro 0, set in the middle because values may be negative: -12 to 12 take ids 660 to
// 684.
constexpr int kMicroZero = 672;

constexpr int kProbabilities[] = { 100, 90, 75, 66, 50, 33, 25, 10 };
// Marks a separator line in the list below; it must not equal any condition code.
constexpr int kSeparator = -1;
constexpr int kConditionItems[] = { 0, kSeparator, 1, 2, kSeparator, 3, 4, 5, kSeparator, 6, 7, 8, 9,
                                    kSeparator, 10, 11, 12, 13, kSeparator, 14, 15 };
constexpr int kRatchets[] = { 1, 2, 3, 4, 6, 8 };
constexpr int kMicros[] = { -12, -6, -3, -1, 0, 1, 3, 6, 12 };

// Ids first..last carry out `setting` with the value id - offset.
struct StepItems
{
    int first, last;
    Setting setting;
    int offset;
};
// The ranges must not overlap, as the first match wins. Accent and mute use their own id as
// offset, so their value comes out as 0 whatever tick the menu showed.
constexpr StepItems kStepItems[] = {
    { 500, 609, Setting::probability, kProbabilityBase },
    { 610, 629, Setting::condition, kConditionBase },
    { 630, 649, Setting::ratchet, kRatchetBase },
    { 650, 650, Setting::accent, kAccentId },
    { 651, 651, Setting::mute, kMuteId },
    { 652, 659, Setting::ratchet, kRatchetBase },
    { 660, 684, Setting::micro, kMicroZero },
};

// Short forms of the conditions whose names are long: in the summary, on the pad.
struct ConditionShort
{
    int code;
    const char* summary;
    const char* mark;
};
constexpr ConditionShort kConditionShorts[] = {
    { seq::kFill, "FIL", "FILL" },   { seq::kNotFill, "-FIL", "!FILL" }, { seq::kPre, "PRE", "PRE" },
    { seq::kNotPre, "-PRE", "!PRE" }, { seq::kNotFirst, "-1ST", "!1ST" },
};

// Codes outside the table keep their full name in both the summary and the mark.
juce::String conditionShort (int code, bool forMark)
{
    for (const auto& c : kConditionShorts)
        if (c.code == code)
            return forMark ? c.mark : c.summary;
    return seq::conditionName (code);
}

// Only the plus sign has to be added, as the number brings its own minus: 3 gives "+3", 0 gives
// "0", -6 gives "-6".
juce::String signedText (int v) { return (v > 0 ? "+" : "") + juce::String (v); }

void addItem (juce::PopupMenu& menu, int id, const juce::String& text, bool ticked)
{
    menu.addItem (id, text, true, ticked);
}

void addProbability (juce::PopupMenu& menu, const seq::Step& s, juce::LookAndFeel* look)
{
    auto sub = subMenuWithLook (look);
    for (int v : kProbabilities)
        addItem (sub, kProbabilityBase + v, juce::String (v) + " %", s.probability == v);
    // The title carries the step's real value, which need not be among the items: at 80 nothing is
    // ticked, yet the title reads 80 %.
    menu.addSubMenu ("Probability  " + juce::String (s.probability) + " %", sub);
}

void addCondition (juce::PopupMenu& menu, const seq::Step& s, juce::LookAndFeel* look)
{
    auto sub = subMenuWithLook (look);
    for (int c : kConditionItems)
    {
        if (c == kSeparator)
            sub.addSeparator();
        else
            addItem (sub, kConditionBase + c, c == 0 ? juce::String ("None") : juce::String (seq::conditionName (c)),
                     s.condition == c);
    }
    // Code 0 means no condition and is worded here, not looked up by name.
    const juce::String title = s.condition == 0 ? juce::String ("none") : juce::String (seq::conditionName (s.condition));
    menu.addSubMenu ("Condition  " + title, sub);
}

void addRatchet (juce::PopupMenu& menu, const seq::Step& s, juce::LookAndFeel* look)
{
    auto sub = subMenuWithLook (look);
    for (int c : kRatchets)
        addItem (sub, kRatchetBase + c, "x" + juce::String (c), s.ratchet == c);
    menu.addSubMenu ("Ratchet  x" + juce::String (s.ratchet), sub);
}

void addMicro (juce::PopupMenu& menu, const seq::Step& s, juce::LookAndFeel* look)
{
    auto sub = subMenuWithLook (look);
    for (int v : kMicros)
        addItem (sub, kMicroZero + v, signedText (v) + "/24", s.micro == v);
    menu.addSubMenu ("Micro  " + signedText (s.micro) + "/24", sub);
}

// Settings at their neutral value give no token, so a plain step yields just its number. The order
// is also the priority, since summary cuts from the end.
juce::StringArray summaryTokens (const seq::Step& s, int stepIndex)
{
    juce::StringArray t;
    t.add ("S" + juce::String (stepIndex + 1));
    if (s.micro != 0)
        t.add (signedText (s.micro));
    if (s.condition != 0)
        t.add (conditionShort (s.condition, false));
    if (s.probability < 100)
        t.add ("P" + juce::String (s.probability));
    if (s.ratchet > 1)
        t.add ("R" + juce::String (s.ratchet));
    if (s.accent)
        t.add ("A");
    if (s.mute)
        t.add ("M");
    if (s.lockCount > 0)
        t.add (juce::String (s.lockCount) + "V");
    return t;
}

constexpr float kMarkFontHeight = 10.0f;
constexpr float kHatchSpacing = 8.0f;

void drawHatching (juce::Graphics& g, juce::Rectangle<float> p)
{
    g.setColour (juce::Colour (0xffa0a0a0).withAlpha (0.35f));
    g.fillRoundedRectangle (p.getX() + 1, p.getY() + 1, p.getWidth() - 2, p.getHeight() - 2, 5.0f);
    // Restores the clip region on return; otherwise the marks drawn after the hatching would be
    // cut to the inner area.
    const juce::Graphics::ScopedSaveState keep (g);
    // The clip stays 3 units inside the pad so the lines keep off its edge; a tiny pad gives a
    // size of 0 instead of a negative one.
    g.reduceClipRegion (juce::roundToInt (p.getX() + 3), juce::roundToInt (p.getY() + 3),
                        juce::jmax (0, juce::roundToInt (p.getWidth() - 6)), juce::jmax (0, juce::roundToInt (p.getHeight() - 6)));
    g.setColour (juce::Colours::black.withAlpha (0.45f));
    const float x = p.getX(), y = p.getY(), w = p.getWidth(), h = p.getHeight();
    // Each line rises as far as it runs, from the bottom edge to the top. Starting at -h is what
    // covers the upper left corner: a pad of 40 by 40 gets ten lines, from -40 to 32.
    for (float d = -h; d < w; d += kHatchSpacing)
        g.drawLine (x + d, y + h, x + d + h, y, 1.0f);
}

void drawRatchet (juce::Graphics& g, juce::Rectangle<float> p, int ratchet, float yb)
{
    // Two to four repeats are drawn as dots, going left from the right edge in steps of 7; higher
    // counts are written, as "x6", and 1 draws nothing.
    if (ratchet >= 2 && ratchet <= 4)
    {
        for (int i = 0; i < ratchet; ++i)
            g.fillEllipse (p.getRight() - 10 - 7.0f * (float) i, yb + 4, 4, 4);
    }
    else if (ratchet > 4)
    {
        g.drawText ("x" + juce::String (ratchet), juce::Rectangle<float> (p.getRight() - 26, yb, 22, 12),
                    juce::Justification::centredRight, false);
    }
}
} // namespace

void StepMenu::add (juce::PopupMenu& menu, const PatternBank& bank, int track, int step, juce::LookAndFeel* look)
{
    if (track < 0 || track >= seq::kTracks || step < 0 || step >= seq::kMaxSteps)
        return;
    // s refers into the bank's pattern, so the lock is held until the last item has been built
    // from it.
    const std::lock_guard<std::recursive_mutex> hold (bank.editLock());
    const auto& s = bank.current().tracks[track].steps[step];
    menu.addSectionHeader ("STEP " + juce::String (step + 1));
    addProbability (menu, s, look);
    addCondition (menu, s, look);
    addRatchet (menu, s, look);
    addMicro (menu, s, look);
    addItem (menu, kAccentId, "Accent", s.accent != 0);
    addItem (menu, kMuteId, "Mute step", s.mute != 0);
    // Closes the step's items off from whatever the caller appends next.
    menu.addSeparator();
}

juce::String StepMenu::apply (int result, PatternEditing& editing, int track, int step)
{
    // Id 575 gives probability 75, and 666 gives micro -6. A dismissed menu returns 0, matches no
    // range and yields an empty message.
    for (const auto& item : kStepItems)
        if (result >= item.first && result <= item.last)
            return editing.setStepSetting (track, step, item.setting, result - item.offset);
    return {};
}

juce::String StepMenu::summary (const seq::Step& step, int stepIndex, int maxLength)
{
    juce::String text;
    for (const auto& token : summaryTokens (step, stepIndex))
    {
        const auto next = text.isEmpty() ? token : text + " " + token;
        // Stops at the first token that does not fit instead of trying shorter ones after it. With
        // a limit of 11, "S5 -6 P50" cannot take "R3", and "A" is dropped too although it would
        // fit.
        if (next.length() > maxLength)
            break;
        text = next;
    }
    return text;
}

void StepMenu::drawMarks (juce::Graphics& g, juce::Rectangle<float> pad, const seq::Step& step, juce::Colour accent,
                          juce::Colour ink)
{
    // The hatching goes first so that the other marks lie on top of it.
    if (step.mute)
        drawHatching (g, pad);
    if (step.accent)
    {
        g.setColour (accent);
        g.fillRect (pad.getX() + 4, pad.getY() + 1.5f, pad.getWidth() - 8, 3.0f);
    }
    const float yb = pad.getBottom() - 19;
    // Set again because the hatching and the accent bar leave their own colours behind; the
    // ratchet and the condition are both drawn in this one.
    g.setColour (ink);
    g.setFont (juce::Font (kMarkFontHeight, juce::Font::bold));
    drawRatchet (g, pad, step.ratchet, yb);
    if (step.condition != 0)
        g.drawText (conditionShort (step.condition, true),
                    juce::Rectangle<float> (pad.getX() + 5, yb, 0.6f * pad.getWidth(), 12),
                    juce::Justification::centredLeft, false);
}
} // namespace tarvo::ui
