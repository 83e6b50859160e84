#include "fuzz/FuzzTargets.h"
#include "machines/MachineRegistry.h"
#include "tests/machines/ParamTreeHost.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace tarvo::fuzz
{
namespace
{
// A host's parameter field holds one short line.
constexpr std::size_t kLongestText = 4096;
constexpr std::size_t kHeader = 3;

// The 804 parameters, made once per process.
ParamTreeHost& parameters()
{
    static const auto* framework = new juce::ScopedJuceInitialiser_GUI();
    juce::ignoreUnused (framework);
    static auto* host = new ParamTreeHost();
    return *host;
}

// The bytes as UTF-8, or byte by byte as Latin-1 where they are not UTF-8.
juce::String textOf (const std::uint8_t* data, std::size_t size)
{
    const auto* chars = reinterpret_cast<const char*> (data);
    if (juce::CharPointer_UTF8::isValidString (chars, (int) size))
        return juce::String::fromUTF8 (chars, (int) size);
    std::u32string wide (data, data + size);
    std::replace (wide.begin(), wide.end(), U'\0', U' ');
    return juce::String (juce::CharPointer_UTF32 (reinterpret_cast<const juce::juce_wchar*> (wide.c_str())));
}
} // namespace

void readTypedValueBytes (const std::uint8_t* data, std::size_t size)
{
    if (size < kHeader)
        return;
    auto& host = parameters();
    const auto& params = host.getParameters();
    const int index = ((data[0] << 8) | data[1]) % params.size();
    if (index < ParamIds::kTracks * kParamsPerTrack)
        host.requested[(size_t) (index / kParamsPerTrack)] = data[2] % MachineRegistry::count();
    auto& p = *params[index];

    const float v = p.getValueForText (textOf (data + kHeader, std::min (size - kHeader, kLongestText)));
    if (! (v >= 0.0f && v <= 1.0f))
        std::abort();
    // What that value shows reads back as itself.
    const auto shown = p.getText (v, 64);
    if (p.getText (p.getValueForText (shown), 64) != shown)
        std::abort();
}
} // namespace tarvo::fuzz
