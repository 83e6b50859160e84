#pragma once

#include "editing/SoundChain.h"
#include "machines/ParamIds.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <cstdint>
#include <memory>

// The sound element ("TARVO_SOUND", version 1): a machine, its eight values, the 20
// chain values (normalised) and, for a sample-playing machine, the sample's paths.
namespace tarvo::SoundDocument
{
constexpr const char* kRoot = "TARVO_SOUND";
constexpr const char* kExtension = ".tvsound";
constexpr int kVersion = 1;

struct Sound
{
    int machine = 0;
    std::array<float, ParamIds::kMachineParams> params {};
    std::array<float, kSoundChainParams> chain {}; // in the order of soundChainParam
    juce::String sample, sampleRel;                // full path; path inside the sample folder
};

// The element: "version", "machine", "label", then "sample" when given and "samplerel"
// when given with it, then "param" children "p1".."p8" and the chain by key.
std::unique_ptr<juce::XmlElement> build (const Sound& sound);

// Reads the "param" children over `sound` ("p1".."p8" and the chain keys, case-sensitive;
// "v" 0 when missing); how many matched.
int readParams (const juce::XmlElement& element, Sound& sound);

// The sound of track 0..15 of a state document (cleaned as a state load cleans it):
// none when its machine is not a catalogue machine. `idle`, when given, is set when the
// sound is the machine's default one and no pattern has a step on the track.
std::unique_ptr<juce::XmlElement> ofStateTrack (const juce::AudioProcessorValueTreeState& parameters,
                                                const juce::XmlElement& state, int track, bool* idle = nullptr);
// Bit t (0..31): a "trk" of track t in a "pat" of the document's "patterns" has an "st".
std::uint32_t stepTracks (const juce::XmlElement& state);
// The same for a document read without its patterns: bit t of `stepTracks` tells
// whether a pattern has a step on track t.
std::unique_ptr<juce::XmlElement> ofStateTrack (const juce::AudioProcessorValueTreeState& parameters,
                                                const juce::XmlElement& state, int track, std::uint32_t stepTracks,
                                                bool* idle);

// The machine's default sound; none outside the catalogue.
std::unique_ptr<juce::XmlElement> factory (const juce::AudioProcessorValueTreeState& parameters, int machine);
} // namespace tarvo::SoundDocument
