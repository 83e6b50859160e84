#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tarvo::ui
{
// Keeps the keyboard focus in a label's in-place editor while it is open. The editor
// often opens from a menu, before its window has the focus back; the window then hands
// the focus to what had it before, and the first keys typed would miss the field.
// Message thread.
class FieldFocus : private juce::FocusChangeListener
{
public:
    using Grab = std::function<void (juce::Component&)>;

    explicit FieldFocus (juce::Label& field);
    ~FieldFocus() override;

    // How the focus is given back; tests replace it.
    void setGrab (Grab g) { grab = std::move (g); }
    // The focus has gone to `focused`: back to the field's editor when it is open and
    // `focused` lies elsewhere in its window.
    void focusMoved (juce::Component* focused);

private:
    void globalFocusChanged (juce::Component* focused) override { focusMoved (focused); }

    juce::Label& field;
    Grab grab = [] (juce::Component& c) { c.grabKeyboardFocus(); };

    JUCE_DECLARE_NON_COPYABLE (FieldFocus)
};
} // namespace tarvo::ui
