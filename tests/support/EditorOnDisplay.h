#pragma once

#include "support/EditorInWindow.h"
#include "support/XDisplaySession.h"
#include "ui/editor/SkinEditor.h"

#include <functional>
#include <memory>

namespace tarvo::test
{
// The editor of a fresh processor in a window of this process on a private display with
// openbox and key repeat on.
struct EditorOnDisplay
{
    XDisplaySession x;
    std::unique_ptr<TarvoAudioProcessor> processor;
    std::unique_ptr<ui::panel::SkinEditor> editor;
    std::unique_ptr<EditorWindow> window;

    // Shows the editor at its size, `prepare` setting the processor up meanwhile, and gives it
    // the keyboard focus by a click on the panel's empty foot: empty when done, else why not.
    juce::String open (const std::function<void (TarvoAudioProcessor&)>& prepare)
    {
        if (! x.startForThisProcess() || ! x.startWindowManager() || ! x.setKeyRepeat (true))
            return x.failure();
        processor = std::make_unique<TarvoAudioProcessor>();
        editor.reset (static_cast<ui::panel::SkinEditor*> (processor->createEditor()));
        const auto size = editor->getBounds();
        window = std::make_unique<EditorWindow> (*editor);
        prepare (*processor);
        if (! waitFor ([this, size] { return window->isShowing() && editor->getBounds() == size; },
                       "the window is not shown at the editor's size")
            || ! x.click (panelFoot())
            || ! waitFor ([this] { return editor->hasKeyboardFocus (false); }, "the editor has no keyboard focus"))
            return x.failure();
        return {};
    }

    // Asks again, the event loop run first, until the condition holds; else fails with the text.
    bool waitFor (std::function<bool()> c, const juce::String& failure)
    {
        return x.waitUntil ([c] {
            runUntilIdle();
            return c();
        }, failure);
    }

    // The middle of the panel's foot, where a click presses nothing, on the screen.
    juce::Point<int> panelFoot() const
    {
        const auto panel = editor->panelBounds();
        return editor->localPointToGlobal (juce::Point<int> (panel.getCentreX(), panel.getBottom() - 4));
    }
    // A control's centre on the screen.
    juce::Point<int> onScreen (const char* id) const
    {
        const auto centre = ui::p2::find (id)->bounds().toFloat().getCentre() * editor->panelScale()
                            + editor->panelBounds().getPosition().toFloat();
        return editor->localPointToGlobal (centre.toInt());
    }
};
} // namespace tarvo::test
