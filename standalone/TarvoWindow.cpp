#include "standalone/TarvoWindow.h"

namespace tarvo::standalone
{
TarvoWindow::TarvoWindow (const juce::String& title, juce::PropertySet* settings)
    : juce::StandaloneFilterWindow (title, juce::Colours::black, settings, false)
{
    const auto content = getContentComponent()->getBounds();
    setUsingNativeTitleBar (false);
    setTitleBarButtonsRequired (0, false);
    setTitleBarHeight (0);
    for (auto* child : getChildren())
        if (auto* b = dynamic_cast<juce::TextButton*> (child))
            b->setVisible (false);
    setContentComponentSize (content.getWidth(), content.getHeight());
}

// Lays the content out as a document window does (no title bar: no options button
// to place), at an allowed size: given another, the window first asks for the
// allowed size nearest to it.
void TarvoWindow::resized()
{
    const juce::Point<int> size (getWidth(), getHeight());
    const auto allowed = allowedBounds();
    if (allowed == getBounds() || isMinimised() || isFullScreen())
        leftSize = {};
    else if (size != leftSize)
    {
        leftSize = size;
        return setBounds (allowed); // laid out by the resize this makes
    }
    juce::DocumentWindow::resized();
}

juce::Rectangle<int> TarvoWindow::allowedBounds()
{
    auto bounds = getBounds();
    if (auto* c = getConstrainer())
        c->checkBounds (bounds, getBounds(), {}, false, false, false, false);
    return bounds;
}
} // namespace tarvo::standalone
