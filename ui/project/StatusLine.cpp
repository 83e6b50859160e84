#include "ui/project/StatusLine.h"

#include "ui/project/PageText.h"

namespace tarvo::ui::project
{
namespace
{
// A text too long for one line takes two lines of the smaller size.
constexpr float kTextSize = 16.0f, kWrappedSize = 14.0f;
} // namespace

void StatusLine::paint (juce::Graphics& g, const Theme& theme, juce::Rectangle<int> zone) const
{
    const auto shown = text().isEmpty() ? juce::String (kIdleText) : text();
    const auto font = projectFont (kTextSize, true);
    drawBoxedText (g, shown, zone, fitsWhole (shown, zone, font) ? font : projectFont (kWrappedSize, true), theme.ink,
                   juce::Justification::centredLeft);
}
} // namespace tarvo::ui::project
