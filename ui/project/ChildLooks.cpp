/*
 * Gives the project window's lists and text fields their behaviour and their colours in separate
 * steps. The set-up functions fix sizes, focus and layout and take no theme, so a theme change
 * needs just the colouring functions again, which overwrite the earlier colours and repaint.
 */
#include "ui/project/ChildLooks.h"

namespace tarvo::ui::project
{
void setUpList (juce::ListBox& list)
{
    list.setRowHeight (22);
    list.setOutlineThickness (1);
    // The viewport is a component with focus settings of its own, so the list's settings below do
    // not cover it.
    if (auto* view = list.getViewport())
    {
        view->setScrollBarsShown (true, false, false, false);
        view->setWantsKeyboardFocus (false);
        view->setMouseClickGrabsKeyboardFocus (false);
    }
    list.setWantsKeyboardFocus (false);
    list.setMouseClickGrabsKeyboardFocus (false);
}

void colourList (juce::ListBox& list, const Theme& t)
{
    list.setColour (juce::ListBox::backgroundColourId, t.background);
    list.setColour (juce::ListBox::outlineColourId, t.ink);
    list.getVerticalScrollBar().setColour (juce::ScrollBar::thumbColourId, t.ink);
    list.repaint();
}

void setUpField (juce::TextEditor& field)
{
    field.setMultiLine (false);
    field.setReturnKeyStartsNewLine (false);
    field.setFont (projectFont (16.0f, true));
    field.setJustification (juce::Justification::centredLeft);
}

void colourField (juce::TextEditor& field, const Theme& t, const juce::String& placeholder)
{
    field.setColour (juce::TextEditor::backgroundColourId, t.background);
    field.setColour (juce::TextEditor::textColourId, t.ink);
    field.setColour (juce::TextEditor::highlightColourId, t.ink);
    // Selected text swaps the two theme colours: background on ink, so it stays readable on the
    // highlight.
    field.setColour (juce::TextEditor::highlightedTextColourId, t.background);
    field.setColour (juce::TextEditor::outlineColourId, t.ink);
    field.setColour (juce::TextEditor::focusedOutlineColourId, t.ink);
    field.setColour (juce::CaretComponent::caretColourId, t.ink);
    // Setting the text colour id affects text typed later; text already in the field keeps its old
    // colour until it is recoloured here.
    field.applyColourToAllText (t.ink, true);
    field.setTextToShowWhenEmpty (placeholder, t.dim);
    field.repaint();
}
} // namespace tarvo::ui::project
