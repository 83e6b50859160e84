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

    // Installs the hook that may take a press before the button sees it.
    void setOnMouse (std::function<bool (const juce::MouseEvent&)> hook) { onMouse = std::move (hook); }
    // Installs the hook a press asks whether the button is enabled now, whatever the last
    // refresh found; without one the button stays as it was set.
    void setEnabledNow (std::function<bool()> hook) { enabledHook = std::move (hook); }
    // Brings the enabled state up to date through the hook; whether enabled.
    bool enabledNow();
    // The width the bar's layout gives the button.
    void setBarWidth (int width) noexcept { barWidth = width; }
    int getBarWidth() const noexcept { return barWidth; }

    // Runs the click as a mouse click without modifier keys would, at once.
    void clickNow();

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    std::function<bool (const juce::MouseEvent&)> onMouse;
    std::function<bool()> enabledHook;
    int barWidth = 0;
    bool pressTaken = false;
};

// A bar button that remembers whether shift was held at its last click.
class ShiftButton : public BarButton
{
public:
    using BarButton::BarButton;
    bool wasShifted() const noexcept { return shifted; }

protected:
    using BarButton::clicked;
    void clicked (const juce::ModifierKeys&) override;

private:
    bool shifted = false;
};

// Lit: toggled on in the accent colour; unlit: off and transparent.
void setLit (juce::Button& b, bool on);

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

// The place of each command in kBarCommands.
enum class BarSlot : int
{
    presetPrev, presetNext, save, saveAs, patPrev, patNext, seq, song, link, fill, all, fx,
    reload, rnd, page, steps, params, synth, undo, redo, project, dark, limit
};
static_assert ((int) BarSlot::limit + 1 == kBarCommandCount);
} // namespace tarvo::ui
