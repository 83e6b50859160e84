#pragma once

// The fuzz targets' bodies, shared by the fuzzers and by the test that replays their corpora.
#include <cstddef>
#include <cstdint>
#include <string>

class TarvoAudioProcessor;

namespace tarvo::fuzz
{
class RunProcessor;

// Imports the bytes as a preset pack into a scratch preset folder; aborts when a written
// file lies outside its folder.
void importPackBytes (const std::uint8_t* data, std::size_t size);

// Reads the bytes as an audio file; aborts when a sample comes back beyond its limits.
void readSampleBytes (const std::uint8_t* data, std::size_t size);

// Reads the bytes as "MidiLearn.xml", a MIDI profile and "Shortcuts.xml"; aborts when a
// value comes back out of range or a set-up written back reads differently.
void readMidiFileBytes (const std::uint8_t* data, std::size_t size);

// Reads the bytes as text typed into a host parameter's field (two bytes choose the
// parameter, one the machine of its track); aborts when the value leaves 0..1 or the
// text that value shows does not read back as itself.
void readTypedValueBytes (const std::uint8_t* data, std::size_t size);

// Splits the bytes as a host's VST3 state from the wrapper's private section at its end;
// aborts when the plug-in's part is not what the section's size leaves, or the same part
// with the section as the framework writes it does not split back as written.
void splitVst3StateBytes (const std::uint8_t* data, std::size_t size);

// Checks the bytes as the standalone app's settings file, then reads what the check leaves
// on disk with juce::PropertiesFile and does the app's parts' work on its values; aborts
// when that crashes, the framework reads other names or values than the check, a state is
// decoded by a size its text does not hold, or a file the check wrote is not sound itself.
void readSettingsBytes (const std::uint8_t* data, std::size_t size);

// Writes the bytes as a preset file, reads it as the preset lists read it and loads it
// whole into the processor. False when the lists read a readable file, written back as
// the framework writes it, otherwise than the whole parse, a refused file changed the
// state, a loaded one is not current or does not save whole, or the preset's samples
// print answers for a refused file or names other files than the load put on the tracks.
bool loadPresetBytes (TarvoAudioProcessor& processor, const std::uint8_t* data, std::size_t size);

// Loads the bytes as a sound file onto a track of the processor; aborts when the user's
// clipboard is not given back, a track value leaves 0..1, a refusal changed the track, or
// the loaded sound does not save and load back whole.
void loadSoundBytes (TarvoAudioProcessor& processor, const std::uint8_t* data, std::size_t size);

// The first byte picks a reader by its value modulo 4 (0 a host's state, 1 a preset file,
// 2 a sound file, 3 a sequence); the rest is the document, loaded, saved, loaded again and
// saved again. A sequence is a plan byte and two documents parted by a NUL, each loaded as
// a host's state or a preset (whole, kit or patterns), then an undo and maybe a redo, and
// what they leave saved and loaded back. The broken promise in words, empty when all hold:
// the first load keeps another current preset or sample path than the document writes, a
// save is refused, the two saves differ, or the two loads hold other samples, steps,
// locks, song rows or sound values.
std::string roundTripBytes (RunProcessor& run, const std::uint8_t* data, std::size_t size);
} // namespace tarvo::fuzz

// The entry libFuzzer calls, defined by each fuzzer.
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size);
