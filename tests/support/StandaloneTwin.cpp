/*
 * Builds the processor and its editor in this process, renders the editor offscreen and finds that
 * picture in a screenshot. Positions of controls come out in editor pixels; adding the offset that
 * locate returns turns them into screenshot pixels. locate gets that offset by scoring candidates
 * with difference and keeping the lowest.
 */
#include "support/StandaloneTwin.h"

#include "ui/editor/PanelControls.h"

namespace tarvo::test
{
StandaloneTwin::StandaloneTwin()
{
    // The processor's base constructor reads this type, so it is set just before and put back
    // right after, else a later processor could take it too.
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Standalone);
    processor = std::make_unique<TarvoAudioProcessor>();
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    editor.reset (static_cast<ui::panel::SkinEditor*> (processor->createEditor()));
}

juce::Image StandaloneTwin::picture() { return editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f); }

juce::Image StandaloneTwin::pictureWithSteps()
{
    for (const char* pad : { "step1", "step5" })
    {
        editor->parts().inputs().pressRoad().pressCommand (pad, true);
        editor->parts().inputs().pressRoad().pressCommand (pad, false);
    }
    return picture();
}

juce::Point<int> StandaloneTwin::centreOf (const char* id) const
{
    const auto* c = ui::p2::find (id);
    const auto r = c->bounds().toFloat() * editor->panelScale() + editor->panelBounds().getPosition().toFloat();
    return r.getCentre().roundToInt();
}

juce::Point<int> StandaloneTwin::presetFieldCentre() const
{
    auto& bar = editor->getTopBar();
    return bar.getPosition() + bar.labels().presetField().getBounds().getCentre();
}

juce::Rectangle<int> StandaloneTwin::zoneOf (const char* id) const
{
    const auto* c = ui::p2::find (id);
    // Rounds outwards, so a control with fractional edges lies wholly inside its zone.
    return (c->bounds().toFloat() * editor->panelScale() + editor->panelBounds().getPosition().toFloat())
        .getSmallestIntegerContainer();
}

double difference (const juce::Image& a, juce::Rectangle<int> zone, const juce::Image& b, juce::Point<int> offset,
                   int stride)
{
    double sum = 0.0;
    int n = 0;
    for (int y = zone.getY(); y < zone.getBottom(); y += stride)
        for (int x = zone.getX(); x < zone.getRight(); x += stride)
        {
            const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x + offset.x, y + offset.y);
            sum += std::abs (p.getRed() - q.getRed()) + std::abs (p.getGreen() - q.getGreen())
                   + std::abs (p.getBlue() - q.getBlue());
            ++n;
        }
    // Three channels per sample keep the result within 0 to 255; a zone without samples gives 1e9,
    // which locate never takes as a match.
    return n > 0 ? sum / (3.0 * n) : 1e9;
}

std::optional<juce::Point<int>> locate (const juce::Image& editor, const juce::Image& shot, juce::Point<int> window)
{
    // The part of the shot right of and below the window's origin; what the editor leaves of it
    // limits the offsets, so the editor always fits inside the shot.
    const auto span = juce::Point<int> (shot.getWidth(), shot.getHeight()) - window;
    const int dx = span.x - editor.getWidth(), dy = span.y - editor.getHeight();
    if (dx < 0 || dy < 0)
        return std::nullopt;
    double best = 1e9;
    juce::Point<int> at;
    for (int y = 0; y <= std::min (dy, 80); ++y)
        for (int x = 0; x <= std::min (dx, 40); ++x)
        {
            // At most 41 by 81 offsets are scored, and the stride keeps each cheap: an editor of
            // 1200 by 800 takes 53 by 35 samples.
            const double d = difference (editor, editor.getBounds(), shot, window + juce::Point<int> (x, y), 23);
            if (d < best)
                best = d, at = window + juce::Point<int> (x, y);
        }
    if (best > 12.0)
        return std::nullopt;
    return at;
}
} // namespace tarvo::test
