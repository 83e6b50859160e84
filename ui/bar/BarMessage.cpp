// The bar's message line.
#include "ui/bar/BarMessage.h"

#include "ui/bar/BarLabels.h"

namespace tarvo::ui
{
juce::String BarMessage::buildId() { return "a135ccc+"; }

void BarMessage::set (const juce::String& said) { message.say (said); }

// Time passes for a message only through these calls, so it stays as long as no refresh comes.
void BarMessage::count (int intervalMs) { message.countDown (intervalMs); }

void BarMessage::show (const juce::File& preset, bool modified)
{
    // A running message hides the preset; once count has ended it, the next call shows the preset
    // again.
    if (text().isNotEmpty())
    {
        setTextIfChanged (line, text());
        return;
    }
    auto text = preset.existsAsFile() ? preset.getFileNameWithoutExtension() : juce::String ("UNTITLED");
    if (modified)
        text << " *";
    setTextIfChanged (line, text + "    v" + JucePlugin_VersionString);
    line.setTooltip (buildId());
}
} // namespace tarvo::ui
