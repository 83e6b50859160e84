// Times each catalogue machine alone, as a voice runs it: at four times the
// host rate, in blocks of four host blocks, retriggered every sixteenth. A
// neighbour effect gets a decaying noise burst at each sixteenth as its input.
#include "MachineCost.h"

#include "KitRun.h"
#include "machines/MachineRegistry.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>

namespace bench
{
namespace
{
constexpr int kFactor = 4;
constexpr double kSixteenthSeconds = 0.125; // 120 BPM
constexpr float kVelocity = 0.8f;

// A noise burst falling by 60 dB over a sixteenth, restarted every sixteenth.
void fillBurst (std::vector<float>& in, long long start, int sixteenth)
{
    std::uint32_t x = 0x9E3779B9u + (std::uint32_t) start;
    const float fall = std::exp (-6.9f / (float) sixteenth);
    float level = std::pow (fall, (float) (start % sixteenth));
    for (size_t i = 0; i < in.size(); ++i)
    {
        if ((start + (long long) i) % sixteenth == 0)
            level = 1.0f;
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        in[i] = level * ((float) (x >> 8) * 1.1920929e-7f - 1.0f);
        level *= fall;
    }
}

// Processes one block of a sound machine, triggering it at each sixteenth inside.
void processWithHits (tarvo::Machine& m, float* out, long long pos, int block, int sixteenth)
{
    int done = 0;
    while (done < block)
    {
        const long long at = pos + done;
        if (at % sixteenth == 0)
            m.trigger (kVelocity);
        const int len = (int) std::min<long long> (block - done, sixteenth - at % sixteenth);
        m.process (out + done, len);
        done += len;
    }
}

double timeMachine (tarvo::Machine& m, double rate, int seconds)
{
    const int block = kBlock * kFactor;
    const int sixteenth = (int) (rate * kSixteenthSeconds);
    std::vector<float> out ((size_t) block), in ((size_t) block);
    m.prepare (rate, block);
    const bool neighbour = m.isNeighbour();
    const long long total = (long long) (rate * seconds);
    double cpu = 0.0;
    for (long long pos = 0; pos < total; pos += block)
    {
        std::fill (out.begin(), out.end(), 0.0f);
        if (neighbour)
            fillBurst (in, pos, sixteenth);
        const double start = threadCpuSeconds();
        if (neighbour)
        {
            m.setInput (in.data(), block);
            m.process (out.data(), block);
        }
        else
        {
            processWithHits (m, out.data(), pos, block, sixteenth);
        }
        cpu += threadCpuSeconds() - start;
    }
    return 1000.0 * cpu / seconds;
}
} // namespace

std::vector<MachineCost> machineCosts (double hostRate, int seconds, const std::string& idPart)
{
    const juce::ScopedNoDenormals noDenormals; // as the processor's block runs
    std::vector<MachineCost> costs;
    for (int i = 0; i < tarvo::MachineRegistry::count(); ++i)
    {
        const auto& row = tarvo::MachineRegistry::get (i);
        if (row.factory == nullptr || std::string (row.id).find (idPart) == std::string::npos)
            continue;
        auto m = row.factory();
        costs.push_back ({ row.id, timeMachine (*m, hostRate * kFactor, seconds) });
    }
    std::sort (costs.begin(), costs.end(), [] (const auto& a, const auto& b) { return a.msPerSecond > b.msPerSecond; });
    return costs;
}
} // namespace bench
