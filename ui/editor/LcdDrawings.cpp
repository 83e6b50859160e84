/*
 * Draws the larger pieces of the LCD, the level column and the sample waveform, into a Screen of
 * pixels, and fits names to its narrow text. drawWaveform clears its area, writes the header and
 * then lays columns, markers, loop ruler and play position over each other in that order. Sample
 * positions from 0 to 1 become columns 0 to 76, counted from kWaveLeft. The functions keep no
 * state between calls, so each drawing depends only on its arguments and the screen.
 */
#include "ui/editor/LcdDrawings.h"

#include "editing/LetterCase.h"

#include <algorithm>
#include <cmath>

namespace tarvo::lcd
{
namespace
{
// The wave fills columns 50 to 126 and rows 12 to 50, that is, the middle row 31 with up to 19
// rows on either side.
constexpr int kWaveLeft = 50;
constexpr int kWaveColumns = 77;
constexpr int kWaveMiddle = 31;
constexpr int kWaveHalf = 19;

int nearest (double v) { return (int) std::round (v); }

bool isVowel (juce::juce_wchar c) { return juce::String ("AEIOU").containsChar (c); }

// Vowels go from the end backwards until the word fits, and the first letter is kept: CLOSED at 4
// becomes CLOSD, then CLSD. If that is not enough, the rest is cut off.
juce::String shortenWord (juce::String word, int n)
{
    for (int i = word.length() - 1; i >= 1 && word.length() > n; --i)
        if (isVowel (word[i]))
            word = word.substring (0, i) + word.substring (i + 1);
    return word.substring (0, n);
}

// The largest absolute frame value of column v (0 when it holds none).
float columnPeak (const std::vector<float>& frames, int v)
{
    const auto n = (long long) frames.size();
    const long long from = n * v / kWaveColumns;
    // A column takes at least one frame, so samples with fewer than 77 frames leave no gaps;
    // neighbouring columns then share a frame.
    const long long to = std::min (n, std::max (n * (v + 1) / kWaveColumns, from + 1));
    float m = 0.0f;
    for (long long i = from; i < to; ++i)
        m = std::max (m, std::abs (frames[(size_t) i]));
    return m;
}

void drawColumns (Screen& screen, const std::vector<float>& frames, float lo, float hi)
{
    // The wave is scaled to its own peak, so quiet samples also use the full height. The tiny
    // start value avoids a division by zero for silence.
    float peak = 1.0e-9f;
    for (float f : frames)
        peak = std::max (peak, std::abs (f));
    for (int v = 0; v < kWaveColumns; ++v)
    {
        const int h = nearest (columnPeak (frames, v) / peak * kWaveHalf);
        // A column counts as selected by its centre, so the start and end points need not fall on
        // column edges.
        const double middle = (v + 0.5) / kWaveColumns;
        const bool selected = lo <= middle && middle <= hi;
        for (int row = kWaveMiddle - h; row <= kWaveMiddle + h; ++row)
            if (selected)
                screen.setPixel (kWaveLeft + v, row, 2);
            else if ((row + v) % 2 == 0)
                screen.setPixel (kWaveLeft + v, row, 1);
    }
}

void drawMarkers (Screen& screen, const WaveView& view, int s, int e)
{
    screen.vLine (kWaveLeft + s, 10, 41, 2);
    screen.vLine (kWaveLeft + e, 10, 41, 2);
    // From column 2 on, the 5 wide label is centred under its marker: s = 10 puts it at 58 to 62,
    // around column 60. Near the left edge it stays at 50, and the limit of 74 keeps it within
    // column 126.
    screen.inverse (nearest (76.0 * view.start) >= 2 ? 48 + std::min (s, 74) : 50, 54, 5, 7, "S", true);
    // The end label is left out when the markers are fewer than 5 columns apart, the width of one
    // label.
    if (std::abs (e - s) >= 5)
        screen.inverse (nearest (76.0 * view.end) >= 2 ? 48 + std::min (e, 74) : 50, 54, 5, 7, "E", true);
    if (view.start > view.end)
        screen.text (112, 55, "<REV", 2);
}

void drawLoopRuler (Screen& screen, int s, int e)
{
    // Seventeen ticks mark sixteenths of the width, as 16 * 4.75 = 76 is the last column.
    for (int k = 0; k <= 16; ++k)
        screen.setPixel (kWaveLeft + std::clamp (nearest (4.75 * k), 0, 76), 63, 1);
    // Taking the smaller column as the start lets the bar also cover a reversed range.
    screen.hLine (std::min (kWaveLeft + s, kWaveLeft + e), 62, std::abs (e - s) + 1, 2);
    screen.setPixel (kWaveLeft + s, 61, 2);
    screen.setPixel (kWaveLeft + e, 61, 2);
}
} // namespace

void levelColumn (Screen& screen, float level)
{
    screen.vLine (30, 1, 30, 2);
    screen.text (33, 2, "LEV", 1);
    screen.hLine (31, 8, 17, 1, 2);
    for (int i = 0; i < 7; ++i)
    {
        screen.fill (33, 11 + 3 * i, 2, 1, 1);
        screen.fill (43, 11 + 3 * i, 2, 1, 1);
    }
    // The bar grows upwards to at most 19 rows: a level of 0.5 gives 9.5, rounded to 10, so it
    // starts at row 20. At 0 nothing is drawn.
    const int l = nearest (std::clamp (level, 0.0f, 1.0f) * 19.0);
    if (l > 0)
        screen.fill (37, 30 - l, 4, l, 2);
}

void drawWaveform (Screen& screen, const SampleData& sample, const WaveView& view)
{
    // The area is wiped first because the caller may already have drawn its cell grid there.
    for (int y = 0; y < kHeight; ++y)
        for (int x = 47; x < kWidth; ++x)
            screen.setPixel (x, y, 0);

    const auto n = sample.frames.size();
    const double seconds = n > 0 && sample.sampleRate > 0 ? (double) n / sample.sampleRate : 0.0;
    const auto header = sampleHeader (sample.name.toStdString(), seconds);
    screen.fill (47, 0, 81, 9, 2);
    // A character takes 4 columns, so a header of 13 starts at 47 + (82 - 52) / 2 = 62.
    const int x = header.isEmpty() ? 87 : 47 + std::max (1, (82 - 4 * header.length()) >> 1);
    screen.textIn (x, 2, header, 0, 47, 81, Screen::Anchor::centre);
    // An empty or one-frame sample shows only its header.
    if (n < 2)
        return;

    drawColumns (screen, sample.frames, std::min (view.start, view.end), std::max (view.start, view.end));
    const int s = std::clamp (nearest (76.0 * view.start), 0, 76);
    const int e = std::clamp (nearest (76.0 * view.end), 0, 76);
    drawMarkers (screen, view, s, e);
    if (view.loop)
        drawLoopRuler (screen, s, e);
    if (view.position >= 0.0f)
        screen.vLine (kWaveLeft + std::clamp (nearest (76.0 * view.position), 0, 76), 10, 41, 2, 2);
}

juce::String abbreviate (const juce::String& s, int n)
{
    const auto t = inCapitals (s).retainCharacters ("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ").trim();
    if (t.length() <= n)
        return t;
    auto words = juce::StringArray::fromTokens (t, " ", "");
    words.removeEmptyStrings();
    if (words.size() == 1)
        return shortenWord (words[0], n);
    // Several words give the first letter of the first word, then as much of the following ones as
    // fits: LOW TOM at 4 becomes LTOM.
    juce::String result = words[0].substring (0, 1);
    for (int i = 1; i < words.size() && result.length() < n; ++i)
        result += words[i].substring (0, n - result.length());
    return result;
}

juce::String sampleHeader (const std::string& name, double seconds)
{
    auto base = juce::String (juce::CharPointer_UTF8 (name.c_str()));
    // Only the last dot ends the name, so KICK.01.wav keeps KICK.01.
    if (base.containsChar ('.'))
        base = base.upToLastOccurrenceOf (".", false, false);
    base = inCapitals (base).replaceCharacter ('_', ' ').replaceCharacter ('J', 'I').replaceCharacter ('Z', 'S');
    const auto length = juce::String (seconds, seconds < 10.0 ? 2 : 1) + "S";
    // The name gives way to the length: with 0.50S it keeps 14 characters, which with the space
    // makes 20, or 80 of the 81 columns.
    return base.substring (0, std::max (1, 19 - length.length())).trimEnd() + " " + length;
}
} // namespace tarvo::lcd
