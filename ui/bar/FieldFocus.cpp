/*
 * Watches the desktop's focus changes for as long as it lives and hands the focus back to the
 * field's open editor when another component of the same window takes it.
 */
#include "ui/bar/FieldFocus.h"

namespace tarvo::ui
{
FieldFocus::FieldFocus (juce::Label& f) : field (f) { juce::Desktop::getInstance().addFocusChangeListener (this); }

FieldFocus::~FieldFocus() { juce::Desktop::getInstance().removeFocusChangeListener (this); }

void FieldFocus::focusMoved (juce::Component* focused)
{
    auto* editor = field.getCurrentTextEditor();
    // The editor's own focus is let through, so the grab below does not set off another.
    if (editor == nullptr || focused == nullptr || focused == editor
        || focused->getTopLevelComponent() != field.getTopLevelComponent())
        return;
    if (grab != nullptr)
        grab (*editor);
}
} // namespace tarvo::ui
