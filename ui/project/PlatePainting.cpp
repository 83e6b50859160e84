/*
 * Draws the keys of the keyboard plate and the line below it. faceOf first decides a key's text
 * and style; paintPlateKey then turns that face into outline width, colour and font weight.
 * Nothing is kept between calls.
 */
#include "ui/project/PlatePainting.h"

#include "ui/project/PageText.h"

namespace tarvo::ui::project
{
namespace
{
constexpr float kCorner = 4.0f;

juce::Path outlineOf (const PlateKey& key)
{
    juce::Path path;
    const auto z = key.zone.toFloat();
    if (key.zone2.isEmpty())
    {
        path.addRoundedRectangle (z, kCorner);
        return path;
    }
    // The L's right side drops straight from the upper zone to the lower zone's bottom, so the
    // lower zone's own right edge is not used.
    const auto low = key.zone2.toFloat();
    path.startNewSubPath (z.getTopLeft());
    path.lineTo (z.getTopRight());
    path.lineTo (z.getRight(), low.getBottom());
    path.lineTo (low.getX(), low.getBottom());
    path.lineTo (low.getX(), z.getBottom() + kCorner);
    path.lineTo (z.getX(), z.getBottom() + kCorner);
    path.closeSubPath();
    return path.createPathWithRoundedCorners (kCorner);
}
} // namespace

KeyFace faceOf (const PlateKey& key, const juce::String& boundLabel, const juce::String& role)
{
    // A modifier ignores a bound label and shows its role.
    if (! key.modifier && boundLabel.isNotEmpty())
        return { boundLabel, KeyFace::Style::bound };
    return { role, key.modifier && role.isNotEmpty() ? KeyFace::Style::role : KeyFace::Style::dim };
}

void paintPlateKey (juce::Graphics& g, const Theme& t, const PlateKey& key, const KeyFace& face)
{
    const bool strong = face.style != KeyFace::Style::dim;
    g.setColour (strong ? t.ink : t.dim);
    g.strokePath (outlineOf (key), juce::PathStrokeType (face.style == KeyFace::Style::bound ? 2.0f : 1.0f));

    const auto z = key.zone;
    drawBoxedText (g, key.label, { z.getX() + 5, z.getY() + 2, z.getWidth() - 10, z.getHeight() - 4 },
                   projectFont (std::min (0.42f * (float) z.getHeight(), 13.0f), true), t.ink, juce::Justification::topLeft);

    if (face.text.isEmpty())
        return;
    // The text goes into the lower zone when the key has one.
    const auto r = key.zone2.isEmpty() ? z : key.zone2;
    // Keeps the text clear of the label: in a zone 60 high the margin is 16, so the text starts 18
    // down and is 40 high.
    const int m = std::min (r.getHeight() / 3, 16);
    drawBoxedText (g, face.text, { r.getX() + 4, r.getY() + m + 2, r.getWidth() - 8, r.getHeight() - m - 4 },
                   projectFont (std::min (0.36f * (float) r.getHeight(), 12.0f), strong), strong ? t.ink : t.dim,
                   juce::Justification::centred);
}

void paintPlateLine (juce::Graphics& g, const Theme& t, juce::Rectangle<int> plate, const juce::String& line)
{
    drawBoxedText (g, line, { plate.getX(), plate.getBottom() + 6, plate.getWidth(), 22 }, projectFont (13.0f, true), t.dim,
                   juce::Justification::centredLeft);
}
} // namespace tarvo::ui::project
