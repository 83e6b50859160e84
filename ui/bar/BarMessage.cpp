// The bar's message line.
#include "ui/bar/BarMessage.h"

#include "ui/bar/BarLabels.h"

namespace tarvo::ui
{
juce::String BarMessage::buildId() { return "a135ccc+"; }

void BarMessage::set (const juce::String& text)
{
    message = text;
    messageMs = kMessageMs;
}

void BarMessage::count (int intervalMs)
{
    if (messageMs <= 0)
        return;
    if (intervalMs >= messageMs)
        message.clear();
    messageMs -= intervalMs;
}

void BarMessage::show (const juce::File& preset, bool modified)
{
    if (message.isNotEmpty())
    {
        setTextIfChanged (line, message);
        return;
    }
    auto text = preset.existsAsFile() ? preset.getFileNameWithoutExtension() : juce::String ("UNTITLED");
    if (modified)
        text << " *";
    setTextIfChanged (line, text + "    v" + JucePlugin_VersionString);
    line.setTooltip (buildId());
}
} // namespace tarvo::ui
