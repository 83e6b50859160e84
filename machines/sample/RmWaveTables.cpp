// The wavetable builder and the process-wide cache that shares each sample's tables.
#include "machines/sample/RmWave.h"

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

namespace tarvo
{
namespace
{
constexpr int kN = RmWave::kFrameSize;
constexpr int kFftOrder = 11;
static_assert ((1 << kFftOrder) == kN);

// One frame of a sine cycle.
std::vector<float> sineFrame()
{
    std::vector<float> frame (kN);
    for (int i = 0; i < kN; ++i)
        frame[static_cast<size_t> (i)] = static_cast<float> (std::sin (2.0 * juce::MathConstants<double>::pi * i / kN));
    return frame;
}

// A short sample stretched cyclically over one frame (its end interpolates towards its start).
std::vector<float> stretchedFrame (const std::vector<float>& src)
{
    const size_t n = src.size();
    std::vector<float> frame (kN);
    for (int i = 0; i < kN; ++i)
    {
        const double x = static_cast<double> (i) * static_cast<double> (n) / kN;
        const auto k = static_cast<size_t> (x);
        const float a = src[k];
        const float b = src[(k + 1) % n];
        frame[static_cast<size_t> (i)] = a + (b - a) * static_cast<float> (x - static_cast<double> (k));
    }
    return frame;
}

// The source frames one after another, and their count.
std::vector<float> sourceFrames (const SampleData* sample, int& count)
{
    count = 1;
    const size_t n = sample != nullptr ? sample->frames.size() : 0;
    if (n < 2)
        return sineFrame();
    if (n < static_cast<size_t> (kN))
        return stretchedFrame (sample->frames);
    count = static_cast<int> (std::min<size_t> (n / kN, RmWave::kMaxFrames));
    return { sample->frames.begin(), sample->frames.begin() + static_cast<std::ptrdiff_t> (count) * kN };
}

// Each frame loses its mean; then the loudest sample of the set reaches 1.
void centreAndNormalise (std::vector<float>& frames)
{
    for (size_t start = 0; start < frames.size(); start += kN)
    {
        double sum = 0.0;
        for (size_t i = start; i < start + kN; ++i)
            sum += frames[i];
        const auto mean = static_cast<float> (sum / kN);
        for (size_t i = start; i < start + kN; ++i)
            frames[i] -= mean;
    }

    float peak = 0.0f;
    for (float v : frames)
        peak = std::max (peak, std::abs (v));
    if (peak > 0.0f)
        for (float& v : frames)
            v /= peak;
}

// Level L of every frame keeps the harmonics 1 .. 1024 >> L (level 0 all of them).
void bandLimit (const std::vector<float>& frames, RmWave::Tables& tables)
{
    juce::dsp::FFT fft (kFftOrder);
    std::vector<float> spectrum (2 * kN), work (2 * kN);
    for (auto& level : tables.levels)
        level.resize (frames.size());

    for (size_t start = 0; start < frames.size(); start += kN)
    {
        std::fill (spectrum.begin(), spectrum.end(), 0.0f);
        std::copy_n (frames.begin() + static_cast<std::ptrdiff_t> (start), kN, spectrum.begin());
        fft.performRealOnlyForwardTransform (spectrum.data());

        for (int level = 0; level < RmWave::kLevels; ++level)
        {
            work = spectrum;
            const int top = (kN / 2) >> level;
            for (int bin = top + 1; bin <= kN / 2; ++bin)
                work[static_cast<size_t> (2 * bin)] = work[static_cast<size_t> (2 * bin + 1)] = 0.0f;
            fft.performRealOnlyInverseTransform (work.data());
            std::copy_n (work.begin(), kN, tables.levels[static_cast<size_t> (level)].begin() + static_cast<std::ptrdiff_t> (start));
        }
    }
}

// The process-wide cache: by sample address, weak references to the sample and its tables.
struct CacheEntry
{
    std::weak_ptr<const SampleData> sample;
    std::weak_ptr<const RmWave::Tables> tables;
};

struct TableCache
{
    std::mutex mutex;
    std::map<const SampleData*, CacheEntry> entries;
};

TableCache& tableCache()
{
    static TableCache cache;
    return cache;
}

// Entries whose tables are gone serve no one: dropped whenever an entry is added.
void dropExpired (std::map<const SampleData*, CacheEntry>& entries)
{
    for (auto it = entries.begin(); it != entries.end();)
        it = it->second.tables.expired() ? entries.erase (it) : std::next (it);
}

// The cached tables of a sample, or newly built ones recorded in the cache.
std::shared_ptr<const RmWave::Tables> tablesFor (const SampleRef& sample)
{
    auto& cache = tableCache();
    const std::lock_guard<std::mutex> lock (cache.mutex);

    auto it = cache.entries.find (sample.get());
    if (it == cache.entries.end())
    {
        dropExpired (cache.entries);
        it = cache.entries.emplace (sample.get(), CacheEntry {}).first;
    }

    // The same address alone is not enough: a freed sample's address may have been reused.
    auto& entry = it->second;
    std::shared_ptr<const RmWave::Tables> tables = entry.tables.lock();
    const bool sameSample = sample == nullptr || entry.sample.lock() == sample;
    if (tables == nullptr || ! sameSample)
    {
        tables = RmWave::buildTables (sample.get());
        entry.sample = sample;
        entry.tables = tables;
    }
    return tables;
}
} // namespace

std::shared_ptr<RmWave::Tables> RmWave::buildTables (const SampleData* sample)
{
    auto tables = std::make_shared<Tables>();
    auto frames = sourceFrames (sample, tables->frameCount);
    centreAndNormalise (frames);
    bandLimit (frames, *tables);
    return tables;
}

void RmWave::setSample (SampleRef sample)
{
    auto built = tablesFor (sample);
    frames = built->frameCount;
    tables = std::move (built);
    source = std::move (sample);
}
} // namespace tarvo
