#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace tarvo::ui
{
// A button of the top bar. A press that `onMouse` takes (a learn menu) goes no
// further: the button is neither pressed nor clicked. Message thread.
class BarButton : public juce::TextButton
{
public:
    using juce::TextButton::TextButton;
    ~BarButton() override = default;

    std::function<bool (const juce::MouseEvent&)> onMouse;
    // The width the bar's layout gives the button.
    int barWidth = 0;

    // Runs the click as a mouse click without modifier keys would, at once.
    void clickNow();

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    bool pressTaken = false;
};

// A bar button that remembers whether shift was held at its last click.
class ShiftButton : public BarButton
{
public:
    using BarButton::BarButton;
    bool shifted = false;

protected:
    using BarButton::clicked;
    void clicked (const juce::ModifierKeys&) override;
};

// One bar command: its id (addressed as "bar:" + id), its label in menus and
// lists, its caption, its width in the layout and whether it shows a mode lamp.
struct BarCommandInfo
{
    const char* id;
    const char* label;
    const char* caption;
    int width;
    bool lamp;
};

inline constexpr int kBarCommandCount = 23;
// The commands in bar order.
extern const BarCommandInfo kBarCommands[kBarCommandCount];
} // namespace tarvo::ui
