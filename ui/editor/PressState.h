#pragma once

#include "ui/HeldHands.h"

#include <cstdint>

namespace tarvo::ui::panel
{
// What the panel's presses hold between a press and the next: the held step
// pad, the multi-step selection, the FUNCTION latch, the armed step modes, the
// prepared mutes and the held inputs. The hands that hold the pad and FILL are
// those of the register it is given. Message thread.
class PressState
{
public:
    explicit PressState (HeldHands& heldHands) : hands (heldHands) {}

    // The held step pad (0..15), -1 none; no hand holds a pad set so.
    int heldPad() const noexcept { return pad; }
    void setHeldPad (int p);
    // A press of the pad already held by a press: one more hand holds it, and the
    // hold stays as the first press made it. False when that pad is not held so.
    bool holdAgain (int p, const Hand& hand);
    // A hand's release: true when it ends the hold of the pad, that is when the hand
    // held it, or is the pointer's (which also ends a hold no hand makes), and no hand
    // holds it now.
    bool letGoOfPad (const Hand& hand);

    // The multi-step selection: whether it is active and its pads, bit per pad.
    bool selectionActive() const noexcept { return selecting; }
    void setSelectionActive (bool on) noexcept { selecting = on; }
    std::uint16_t selectedSteps() const noexcept { return selected; }
    void setSelectedSteps (std::uint16_t pads) noexcept { selected = pads; }
    // Whether pad is part of an active selection.
    bool isSelected (int p) const noexcept { return selecting && ((selected >> p) & 1u) != 0; }
    // Ends the selection and lets go of the held pad.
    void clearSelection();
    // A plain press holds a pad, by a hand; an active selection's own held pad waits
    // for the release.
    void holdPlainly (int p, const Hand& hand);
    // The release of a press: an active selection gets its own held pad back,
    // locked so that no release toggles it; otherwise no pad is held.
    void releaseHold();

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

    // Held inputs: FILL, the command key, shift. FILL is held until each hand on it
    // (the panel's or the bar's) has let go.
    bool fillHeld() const noexcept { return hands.held (Holding::fill); }
    void holdFill (const Hand& hand) { hands.hold (hand, Holding::fill); }
    // A hand's release of FILL: true when it held FILL and no hand holds it any more.
    bool letGoOfFill (const Hand& hand) { return hands.letGo (hand, Holding::fill); }
    void dropFill() { hands.drop (Holding::fill); }
    bool commandHeld() const noexcept { return command; }
    void setCommandHeld (bool on) noexcept { command = on; }
    bool shiftSeen() const noexcept { return shift; }
    void setShiftSeen (bool on) noexcept { shift = on; }

    // The hand of the press being made: the pointer, or a command id's hand. A press
    // that is not the pointer's comes from a command id.
    const Hand& pressingHand() const noexcept { return pressing; }
    void setPressingHand (const Hand& hand) { pressing = hand; }
    bool simulatedClick() const noexcept { return ! pressing.isPointer(); }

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
    HeldHands& hands;
    Hand pressing;
    int pad = -1;
    int selectionPad = -1; // the selection's held pad while a plain press holds another
    bool selecting = false;
    std::uint16_t selected = 0;
    bool function = false;
    std::uint32_t functionMs = 0;
    bool accent = false, swing = false, slide = false;
    std::uint16_t mutes = 0;
    bool command = false, shift = false;
    bool paints = false, paintSets = true;
    bool locked = false;
    int half = 0;
};
} // namespace tarvo::ui::panel
