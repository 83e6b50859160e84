#include "standalone/TarvoWindow.h"

#include "ui/editor/EditorFit.h"
#include "ui/editor/SkinEditor.h"

namespace tarvo::standalone
{
namespace
{
juce::Point<int> sizeOf (juce::Rectangle<int> r) { return { r.getWidth(), r.getHeight() }; }
} // namespace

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

void TarvoWindow::say (const juce::String& message)
{
    if (auto* processor = getAudioProcessor())
        if (auto* editor = dynamic_cast<ui::panel::SkinEditor*> (processor->getActiveEditor()))
            editor->getTopBar().say (message);
}

// Lays the content out as a document window does (no title bar: no options button
// to place), at an allowed size: given another, the window first asks for the
// allowed size nearest to it, unless the window manager holds it.
void TarvoWindow::resized()
{
    const auto allowed = allowedBounds();
    if (asking)
        ; // laid out at the size asked for until the manager answers
    else if (isMinimised() || isFullScreen())
        leftSize = {};
    else if (allowed != getBounds())
        return leave (sizeOf (getBounds()), allowed);
    else
        leftSize = {}, held = false;
    juce::DocumentWindow::resized();
}

// A request while maximised would become the size the manager gives back.
void TarvoWindow::leave (juce::Point<int> size, juce::Rectangle<int> allowed)
{
    if (size == leftSize || (getPeer() != nullptr && managerHold.holds (*getPeer())))
    {
        leftSize = size;
        held = true;
        {
            const juce::ScopedValueSetter<bool> laying (layingOut, true);
            juce::DocumentWindow::resized();
        }
        return layOutHeld();
    }
    leftSize = size;
    const juce::ScopedValueSetter<bool> ask (asking, true);
    setBounds (allowed); // laid out by the resize this makes
}

// While held, the window keeps its size when the content changes its own, and
// lays the content out again once the content's own resize is over.
void TarvoWindow::childBoundsChanged (juce::Component* child)
{
    if (! held)
        juce::StandaloneFilterWindow::childBoundsChanged (child);
    else if (! layingOut)
        juce::MessageManager::callAsync ([window = juce::Component::SafePointer<TarvoWindow> (this)] {
            if (window != nullptr && window->held)
                window->layOutHeld();
        });
}

void TarvoWindow::layOutHeld()
{
    auto* content = getContentComponent();
    auto* allowed = getConstrainer();
    if (content == nullptr || allowed == nullptr)
        return;
    const juce::ScopedValueSetter<bool> laying (layingOut, true);
    const auto fit = ui::largestAllowedWithin (*allowed, sizeOf (getBounds()));
    const auto bounds = getContentComponentBorder().subtractedFrom (ui::centredWithin (getLocalBounds(), fit));
    const bool sameSize = sizeOf (bounds) == sizeOf (content->getBounds());
    content->setBounds (bounds);
    if (sameSize)
        content->resized(); // the editor may have taken another size meanwhile
}

juce::Rectangle<int> TarvoWindow::allowedBounds()
{
    auto bounds = getBounds();
    if (auto* c = getConstrainer())
        c->checkBounds (bounds, getBounds(), {}, false, false, false, false);
    return bounds;
}
} // namespace tarvo::standalone
