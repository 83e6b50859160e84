#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace tarvo::ui
{
// A hand that holds a press: a pointer (by its index, on the panel or on the bar's
// button), a computer key (by its key identity) or a learned MIDI command (by its id).
struct Hand
{
    enum class Kind { pointer, key, midi };

    Kind kind = Kind::pointer;
    int code = 0;
    juce::String name;

    static Hand pointer (int index = 0) { return { Kind::pointer, index, {} }; }
    static Hand barPointer (int index = 0) { return { Kind::pointer, index, "bar" }; }
    static Hand key (int keyCode);
    static Hand midi (const juce::String& command) { return { Kind::midi, 0, command }; }

    bool isPointer() const noexcept { return kind == Kind::pointer; }
    bool operator== (const Hand& other) const noexcept
    {
        return kind == other.kind && code == other.code && name == other.name;
    }
};

// What hands hold: the panel's held step pad, and FILL.
enum class Holding { pad, fill };

// The register of the hands that hold something, shared by the panel and the bar:
// every hold takes its state from it, and ends when the last hand on it lets go.
// Message thread.
class HeldHands
{
public:
    // The hand holds it; holding it again changes nothing.
    void hold (const Hand& hand, Holding what);
    // The hand lets go of it: true when the hand held it and no hand holds it now.
    bool letGo (const Hand& hand, Holding what);
    bool held (Holding what) const noexcept;
    bool holds (const Hand& hand, Holding what) const noexcept;
    // No hand holds it any more.
    void drop (Holding what);

private:
    struct Grip
    {
        Hand hand;
        Holding what;
    };

    std::vector<Grip> grips; // one per hand and hold: a few hands at most
};
} // namespace tarvo::ui
