#pragma once

#include <cstdint>

namespace tarvo::ui::panel
{
// What the panel's presses hold between a press and the next: the held step
// pad, the multi-step selection, the FUNCTION latch, the armed step modes, the
// prepared mutes and the held inputs. Message thread.
class PressState
{
public:
    // The held step pad (0..15), -1 none.
    int heldPad() const noexcept { return pad; }
    void setHeldPad (int p) noexcept
    {
        pad = p;
        padHands = {};
    }
    // Commands (learned keys, MIDI commands) hold the held pad: only their releases let it go.
    bool heldByCommand() const noexcept { return pad >= 0 && padHands.commands > 0; }
    // A press of the pad already held by a press: one more hand holds it, and the
    // hold stays as the first press made it. False when that pad is not held so.
    bool holdAgain (int p, bool byCommand) noexcept;
    // The release of a hand on the held pad: true when no hand holds it any more.
    bool letGoOfPad (bool byCommand) noexcept { return padHands.letGo (byCommand); }

    // The multi-step selection: whether it is active and its pads, bit per pad.
    bool selectionActive() const noexcept { return selecting; }
    void setSelectionActive (bool on) noexcept { selecting = on; }
    std::uint16_t selectedSteps() const noexcept { return selected; }
    void setSelectedSteps (std::uint16_t pads) noexcept { selected = pads; }
    // Whether pad is part of an active selection.
    bool isSelected (int p) const noexcept { return selecting && ((selected >> p) & 1u) != 0; }
    // Ends the selection and lets go of the held pad.
    void clearSelection() noexcept;
    // A plain press holds a pad, by a command or the pointer; an active selection's
    // own held pad waits for the release.
    void holdPlainly (int p, bool byCommand) noexcept;
    // The release of a press: an active selection gets its own held pad back,
    // locked so that no release toggles it; otherwise no pad is held.
    void releaseHold() noexcept;

    // The FUNCTION latch, and when a MIDI FUNCTION press set it (0 none).
    bool functionLatch() const noexcept { return function; }
    void setFunctionLatch (bool on) noexcept { function = on; }
    std::uint32_t functionMidiMs() const noexcept { return functionMs; }
    void setFunctionMidiMs (std::uint32_t ms) noexcept { functionMs = ms; }

    // The armed step modes.
    bool accentArmed() const noexcept { return accent; }
    void setAccentArmed (bool on) noexcept { accent = on; }
    bool swingArmed() const noexcept { return swing; }
    void setSwingArmed (bool on) noexcept { swing = on; }
    bool slideArmed() const noexcept { return slide; }
    void setSlideArmed (bool on) noexcept { slide = on; }

    // The mutes prepared by shift-clicks, bit per track.
    std::uint16_t preparedMutes() const noexcept { return mutes; }
    void setPreparedMutes (std::uint16_t tracks) noexcept { mutes = tracks; }

    // Held inputs: FILL, the command key, shift. FILL is held by the pointer and by commands,
    // until each has let go.
    bool fillHeld() const noexcept { return fillHands.held(); }
    void holdFill (bool byCommand) noexcept { fillHands.hold (byCommand); }
    // A hand's release of FILL: true when no hand holds it any more.
    bool letGoOfFill (bool byCommand) noexcept { return fillHands.letGo (byCommand); }
    void dropFill() noexcept { fillHands = {}; }
    bool commandHeld() const noexcept { return command; }
    void setCommandHeld (bool on) noexcept { command = on; }
    bool shiftSeen() const noexcept { return shift; }
    void setShiftSeen (bool on) noexcept { shift = on; }

    // The press comes from a command id, not the pointer.
    bool simulatedClick() const noexcept { return simulated; }
    void setSimulatedClick (bool on) noexcept { simulated = on; }

    // Painting steps across pads: whether a drag paints, and whether it sets (true) or clears.
    bool painting() const noexcept { return paints; }
    void setPainting (bool on) noexcept { paints = on; }
    bool paintOn() const noexcept { return paintSets; }
    void setPaintOn (bool on) noexcept { paintSets = on; }

    // A knob wrote a lock on the held step: its release toggles nothing.
    bool heldStepLocked() const noexcept { return locked; }
    void setHeldStepLocked (bool on) noexcept { locked = on; }

    // The bank buttons arm A..D (0) or E..H (1).
    int bankHalf() const noexcept { return half; }
    void setBankHalf (int h) noexcept { half = h; }

private:
    // The hands that hold a press: the pointer, and so many command presses.
    struct Hands
    {
        bool pointer = false;
        int commands = 0;

        bool held() const noexcept { return pointer || commands > 0; }
        void hold (bool byCommand) noexcept { byCommand ? (void) ++commands : (void) (pointer = true); }
        bool letGo (bool byCommand) noexcept
        {
            if (byCommand && commands > 0)
                --commands;
            else if (! byCommand)
                pointer = false;
            return ! held();
        }
    };

    int pad = -1;
    Hands padHands;
    int selectionPad = -1; // the selection's held pad while a plain press holds another
    bool selecting = false;
    std::uint16_t selected = 0;
    bool function = false;
    std::uint32_t functionMs = 0;
    bool accent = false, swing = false, slide = false;
    std::uint16_t mutes = 0;
    Hands fillHands;
    bool command = false, shift = false;
    bool simulated = false;
    bool paints = false, paintSets = true;
    bool locked = false;
    int half = 0;
};
} // namespace tarvo::ui::panel
