/*
 * Turns command-line text into finite numbers and sample arrays into WAV files. Both functions
 * signal failure by returning false, and the writer also explains it in its error text.
 */
#include "ProbeFiles.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <cmath>
#include <cstdlib>

bool probe::parseNumber (const juce::String& text, double& result)
{
    const auto s = text.trim().toStdString();
    if (s.empty())
        return false;
    char* end = nullptr;
    result = std::strtod (s.c_str(), &end);
    // The whole text must be consumed, so "48000x" is refused; strtod also accepts "inf" and
    // "nan", which the last test rejects.
    return end != nullptr && *end == '\0' && std::isfinite (result);
}

bool probe::writeWav (const juce::File& file, const float* const* channels, int numChannels, int numSamples, double rate,
                      int bits, juce::String& error)
{
    const auto refuse = [&error] (const juce::String& message) {
        error = message;
        return false;
    };
    if (file.isDirectory())
        return refuse (file.getFullPathName() + " is a folder");
    // A JUCE file stream opens an existing file at its end, so the old file has to go first or the
    // new data would follow it.
    file.deleteFile();
    auto stream = file.createOutputStream();
    if (stream == nullptr)
        return refuse ("cannot write " + file.getFullPathName());
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (wav.createWriterFor (stream.get(), rate, (unsigned int) numChannels, bits, {}, 0));
    if (writer == nullptr)
        return refuse ("cannot make a WAV writer for " + file.getFullPathName());
    // Released only after the writer exists; on the refusal above the unique_ptr still frees the
    // stream.
    stream.release(); // the writer owns it now
    if (! writer->writeFromFloatArrays (channels, numChannels, numSamples))
        return refuse ("write failed: " + file.getFullPathName());
    return true;
}
