#pragma once

#include <cstdint>

// The xorshift32 noise generator shared by the machines, and the per-note reseeding.
namespace tarvo::dsp
{
// The state that replaces a seed computing to 0 (the generator would stick at 0).
constexpr std::uint32_t kNoiseSeed = 0x9E3779B9u;

constexpr std::uint32_t nonZeroSeed (std::uint32_t seed) { return seed != 0u ? seed : kNoiseSeed; }

// Advances the state and returns a sample uniform in -1 .. 1 - 2^-23.
inline float nextNoise (std::uint32_t& x)
{
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return static_cast<float> (x >> 8) * 1.1920929e-7f - 1.0f;
}

// How a machine class derives the noise seed of each note from its trigger counter.
struct ReseedRule
{
    std::uint32_t multiplier;
    std::uint32_t constant;
    bool counterAfterIncrement; // the first note after prepare then uses counter 1
};

// The seed of the next note: counter x multiplier + constant (wrapping, never 0); increments the counter.
constexpr std::uint32_t noteSeed (const ReseedRule& rule, std::uint32_t& counter)
{
    const std::uint32_t k = rule.counterAfterIncrement ? counter + 1u : counter;
    counter += 1u;
    return nonZeroSeed (k * rule.multiplier + rule.constant);
}

// The reseed rule of each machine class that reseeds at every note.
namespace reseed
{
constexpr ReseedRule kAnSnare { 7919u, 0x5EED1EF0u, false };
constexpr ReseedRule kAnTom { 104729u, 0x70A1991Au, false };
constexpr ReseedRule kAnHat { 15485863u, 0x4B5C4BA8u, false };
constexpr ReseedRule kAnClap { 0x9E3779B1u, 0x5FE079B2u, false };
constexpr ReseedRule kFm { 0x85EBCA77u, 0x78F8CA78u, false };
constexpr ReseedRule kUtNoise { 7919u, 0x07A17DDCu, false };
constexpr ReseedRule kPmClave { 7919u, 0x0C1A7D00u, false };
constexpr ReseedRule kPmConga { 7919u, 0x0C0A8900u, false };
constexpr ReseedRule kPmShaker { 7919u, 0x05A50400u, false };
constexpr ReseedRule kPmRim { 7919u, 0x021A6EEFu, false };
constexpr ReseedRule kPmTom { 7919u, 0x070A3000u, true };
constexpr ReseedRule kDxKick { 7919u, 0x0D2C3AEFu, false };
constexpr ReseedRule kDxSnare { 7919u, 0x0D25C8EFu, false };
constexpr ReseedRule kMoDrum { 7919u, 0x0D6A1EEFu, false };
constexpr ReseedRule kMoPlate { 7919u, 0x0D71C6CFu, false };
constexpr ReseedRule kMtHat { 104729u, 0x00F31319u, false }; // MtHat and MtOpen
constexpr ReseedRule kHyKick { 65537u, 0x00B1A1CFu, false };
constexpr ReseedRule kHyWood { 40961u, 0x00D141ABu, false };
constexpr ReseedRule kWg { 27449u, 0x00C13C19u, false }; // WgStick and WgTube
constexpr ReseedRule kGrShake { 31573u, 0x2B7E906Bu, false };
constexpr ReseedRule kGrTambFirst { 24229u, 0x6C8EF2F0u, false };
constexpr ReseedRule kGrTambSecond { 39119u, 0x1F83D9ABu, true };
constexpr ReseedRule kCo { 31607u, 0x00C17B65u, false };      // CoSnare and CoBuzz
constexpr ReseedRule kCoStrands { 26417u, 0x5EED0000u, true }; // seed of their strands
constexpr ReseedRule kFr { 40993u, 0x9F1C0000u, true };       // FrCuica and FrBowl
constexpr ReseedRule kEcRoom { 0x9E3779B1u, 0x9E37D89Eu, false };
constexpr ReseedRule kEcRattle { 0x85EBCA77u, 0x85EC8C20u, false };
constexpr ReseedRule kRmWave { 7919u, 0x5A4E1EEFu, false };
} // namespace reseed
} // namespace tarvo::dsp
