#pragma once

#include "BenchCases.h"

#include <cstdint>
#include <string>

class TarvoAudioProcessor;

namespace bench
{
// The figures of one rendered kit.
struct KitFigures
{
    double audioSeconds = 0.0;
    double cpuSeconds = 0.0;
    double meanBlockShare = 0.0;  // mean block time / block duration
    double worstBlockShare = 0.0; // worst block time / block duration
    float peak = 0.0f;
    long nonFinite = 0; // samples that are NaN or infinite
    std::string machines; // the machine ids the tracks hold, as loaded
    std::uint64_t hash = 0;
};

constexpr int kBlock = 512;

// Puts every step of every track of pattern 1 on and starts it: the next blocks play it.
void startBusyPattern (TarvoAudioProcessor& p);

// Renders `seconds` of a whole processor playing the case's kit.
KitFigures renderKit (const KitCase& kit, int seconds);

// FNV-1a over the bytes of a block's samples: renders that hash alike sound alike.
std::uint64_t hashSamples (std::uint64_t h, const float* samples, int n);

// CPU time of the calling thread, in seconds.
double threadCpuSeconds();

// CPU time of all the process's threads, in seconds.
double processCpuSeconds();
} // namespace bench
