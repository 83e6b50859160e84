#pragma once

#include <cstddef>

// The words of the value texts: the units a number may carry, each with its
// scale to the unit the texts show, and the names of special values. The texts
// write them and the readers of typed text accept them (case-insensitively).
namespace tarvo::words
{
struct UnitWord
{
    const char* word;
    double scale;
};

// The words of one unit; the first is the one the texts show (scale 1).
struct Unit
{
    const UnitWord* words = nullptr;
    int count = 0;
};

inline constexpr UnitWord kDecibelWords[] = { { "dB", 1.0 } };
inline constexpr UnitWord kPercentWords[] = { { "%", 1.0 } };
inline constexpr UnitWord kHertzWords[] = { { "Hz", 1.0 }, { "kHz", 1000.0 } };
inline constexpr UnitWord kMillisecondWords[] = { { "ms", 1.0 }, { "s", 1000.0 } };
inline constexpr UnitWord kSecondWords[] = { { "s", 1.0 }, { "ms", 0.001 } };
inline constexpr UnitWord kSemitoneWords[] = { { "st", 1.0 } };
inline constexpr UnitWord kBpmWords[] = { { "BPM", 1.0 } };
inline constexpr UnitWord kStepWords[] = { { "step", 1.0 }, { "steps", 1.0 } };
inline constexpr UnitWord kRatioWords[] = { { ":1", 1.0 } };

template <std::size_t N>
inline constexpr Unit unitOf (const UnitWord (&w)[N])
{
    return { w, static_cast<int> (N) };
}

inline constexpr Unit kNoUnit {};
inline constexpr Unit kDecibels = unitOf (kDecibelWords);
inline constexpr Unit kPercent = unitOf (kPercentWords);
inline constexpr Unit kHertz = unitOf (kHertzWords);
inline constexpr Unit kMilliseconds = unitOf (kMillisecondWords);
inline constexpr Unit kSeconds = unitOf (kSecondWords);
inline constexpr Unit kSemitones = unitOf (kSemitoneWords);
inline constexpr Unit kBpm = unitOf (kBpmWords);
inline constexpr Unit kSteps = unitOf (kStepWords);
inline constexpr Unit kRatio = unitOf (kRatioWords);

inline constexpr const char* kInfinite = "INF";
inline constexpr const char* kOn = "ON";
inline constexpr const char* kOff = "OFF";
inline constexpr const char* kCentre = "C";
inline constexpr const char* kLeft = "L";
inline constexpr const char* kRight = "R";
inline constexpr const char* kMainMix = "MAIN";
inline constexpr const char* kNextTrack = "NEXT";
inline constexpr const char* kFullRate = "FULL";
inline constexpr const char* kQuality = "Q";
inline constexpr const char* kSilence = "-inf dB";

// The framework's words of an on/off parameter, beside its own texts.
inline constexpr const char* kOnWords[] = { "on", "yes", "true" };
inline constexpr const char* kOffWords[] = { "off", "no", "false" };
} // namespace tarvo::words
