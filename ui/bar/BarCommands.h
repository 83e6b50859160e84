#pragma once

#include "ui/bar/BarButtons.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace tarvo::ui
{
// A command in the bar: its button, its id and its label.
struct BarCommand
{
    BarButton* button;
    const char* id;
    const char* label;
};

// The bar's command buttons in bar order, set up from kBarCommands, their presses by
// id and the brief lights of pressed commands. The bar adds and lays out the buttons.
// Message thread.
class BarCommands
{
public:
    static constexpr int kLightMs = 170;

    BarCommands();

    BarButton& button (BarSlot slot) noexcept { return *buttons[(size_t) slot]; }
    // STEPS, PARAMS or SYNTH.
    ShiftButton& shiftButton (BarSlot slot) noexcept;

    // The 23 commands in bar order.
    std::vector<BarCommand> commands();
    // The commands whose buttons show now, in bar order.
    std::vector<BarCommand> visibleCommands();
    // The button of an id with or without "bar:", or null.
    BarButton* commandButton (const juce::String& id);
    // Clicks a visible command's button enabled now (BarButton::enabledNow) and lights it for
    // 170 ms; false when refused.
    bool pressButton (const juce::String& id);
    // Ends the lights of pressed commands whose 170 ms have passed at `now`.
    void endLights (juce::uint32 now);
    // The same at the clock's time: the bar's tick calls it, so that no light outlasts it.
    void endDueLights() { endLights (clock()); }
    static void light (BarButton& b, bool on);
    // The clock of the lights, in milliseconds; tests replace it.
    void setClock (std::function<juce::uint32()> c) { clock = std::move (c); }
    // Starts a one-shot that runs the function after about `ms` milliseconds (the
    // framework's timers may run it a little early); tests replace it.
    using OneShot = std::function<void (int ms, std::function<void()>)>;
    void setOneShot (OneShot o) { oneShot = std::move (o); }

private:
    // A pressed command's light and when it ends.
    struct Light
    {
        BarButton* button;
        juce::uint32 until;
    };

    // Lights the button until then, one light per button.
    void keepLit (BarButton& b, juce::uint32 until);
    // Ends the due lights; while some are left, runs again when the first of them is due.
    void lightTimerRan();
    // Starts the one-shot unless one waits already: that one runs before any later light is due.
    void startLightTimer (int ms);

    std::array<std::unique_ptr<BarButton>, kBarCommandCount> buttons;
    std::vector<Light> lights; // at most one per button
    bool oneShotWaiting = false;
    std::function<juce::uint32()> clock = [] { return juce::Time::getMillisecondCounter(); };
    OneShot oneShot = [] (int ms, std::function<void()> f) { juce::Timer::callAfterDelay (ms, std::move (f)); };

    JUCE_DECLARE_WEAK_REFERENCEABLE (BarCommands)
    JUCE_DECLARE_NON_COPYABLE (BarCommands)
};
} // namespace tarvo::ui
