#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tarvo::ui::project
{
// Turns wheel events into whole moves. A notched wheel's event is whole
// notches, each worth the same number of moves: a notch counts once, however
// the platform sizes it (X11 reports 50 / 256, Windows 120 / 512). Smaller or
// smooth movement (trackpads, fine-grained wheels) gathers until it makes a
// move. A wheel turned up moves by positive counts. Message thread.
class WheelCounter
{
public:
    // A notch as the framework reports one under X11.
    static constexpr float kNotch = 50.0f / 256.0f;

    // The moves of one event: `perNotch` per notch, or one per `smoothStep` of gathered movement.
    int take (const juce::MouseWheelDetails& wheel, int perNotch, float smoothStep);
    // What gathered movement has not made a move yet.
    float rest() const noexcept { return left; }
    void reset() noexcept { left = 0.0f; }

private:
    float left = 0.0f;
};
} // namespace tarvo::ui::project
