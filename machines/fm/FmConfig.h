#pragma once

#include "machines/Machine.h"

// The presets of the two-operator FM drum voice.
namespace tarvo
{
// One preset: parameter ranges, defaults, noise amount and output filter type.
struct FmConfig
{
    float pitchMin, pitchMax;           // Hz, logarithmic
    float ratioMin, ratioMax;           // stretch of kFmRatios
    float indexMax;                     // modulation depth in cycles
    float indexDecayMin, indexDecayMax; // ms, logarithmic
    float decayMin, decayMax;           // ms, logarithmic
    float bendMax;                      // semitones
    float cutoffMin, cutoffMax;         // Hz, logarithmic
    float noiseAmount;                  // 0..1 pull of the carrier towards noise
    bool highPass;                      // output filter: high-pass, else low-pass
    float defaults[8];
};

// The eight parameter specs of a preset: its catalogue row.
constexpr ParamLayout fmLayout (const FmConfig& c)
{
    const float* d = c.defaults;
    return { { { "pitch", "Pitch", "PITCH", d[0], ParamUnit::Hertz, c.pitchMin, c.pitchMax, true },
               { "ratio", "Ratio", "RATIO", d[1], ParamUnit::FmRatio, c.ratioMin, c.ratioMax },
               { "index", "Index", "INDEX", d[2], ParamUnit::Plain, 0.0f, c.indexMax },
               { "idxdec", "Idx Dec", "IDEC", d[3], ParamUnit::Milliseconds, c.indexDecayMin, c.indexDecayMax, true },
               { "fb", "Feedback", "FDBK", d[4], ParamUnit::Percent, 0.0f, 100.0f },
               { "bend", "Bend", "BEND", d[5], ParamUnit::Semitones, 0.0f, c.bendMax },
               { "decay", "Decay", "DECAY", d[6], ParamUnit::Milliseconds, c.decayMin, c.decayMax, true },
               { "cutoff", "Cutoff", "CUTOF", d[7], ParamUnit::Hertz, c.cutoffMin, c.cutoffMax, true } },
             8 };
}

struct FmKickCfg
{
    static constexpr int slot = 6; // catalogue row
    static constexpr FmConfig config { 26.0f, 110.0f, 0.5f, 2.0f, 1.5f, 3.0f, 60.0f, 60.0f, 1200.0f, 36.0f,
                                       200.0f, 12000.0f, 0.0f, false,
                                       { 0.57f, 0.7f, 0.66f, 0.67f, 0.44f, 0.14f, 0.47f, 0.41f } };
};

struct FmSnareCfg
{
    static constexpr int slot = 7; // catalogue row
    static constexpr FmConfig config { 120.0f, 400.0f, 3.5f, 7.3f, 1.5f, 5.0f, 120.0f, 40.0f, 600.0f, 24.0f,
                                       300.0f, 16000.0f, 0.35f, false,
                                       { 0.16f, 0.16f, 0.86f, 0.9f, 0.39f, 0.61f, 0.77f, 0.67f } };
};

struct FmHatCfg
{
    static constexpr int slot = 8; // catalogue row
    static constexpr FmConfig config { 200.0f, 1200.0f, 5.0f, 11.7f, 2.5f, 2.0f, 60.0f, 6.0f, 1000.0f, 12.0f,
                                       1000.0f, 16000.0f, 0.15f, true,
                                       { 0.5f, 0.6f, 0.55f, 0.2f, 0.6f, 0.1f, 0.3f, 0.3f } };
};

struct FmTomCfg
{
    static constexpr int slot = 9; // catalogue row
    static constexpr FmConfig config { 60.0f, 300.0f, 1.25f, 2.0f, 0.8f, 5.0f, 200.0f, 60.0f, 900.0f, 24.0f,
                                       200.0f, 10000.0f, 0.0f, false,
                                       { 0.4f, 0.5f, 0.4f, 0.4f, 0.1f, 0.3f, 0.45f, 0.6f } };
};

struct FmCymCfg
{
    static constexpr int slot = 10; // catalogue row
    static constexpr FmConfig config { 200.0f, 900.0f, 4.0f, 13.0f, 2.5f, 20.0f, 800.0f, 200.0f, 4000.0f, 12.0f,
                                       800.0f, 18000.0f, 0.0f, true,
                                       { 0.45f, 0.55f, 0.6f, 0.5f, 0.7f, 0.05f, 0.5f, 0.65f } };
};

struct FmPercCfg
{
    static constexpr int slot = 11; // catalogue row
    static constexpr FmConfig config { 50.0f, 2000.0f, 0.5f, 13.0f, 2.0f, 2.0f, 400.0f, 20.0f, 2000.0f, 48.0f,
                                       100.0f, 18000.0f, 0.0f, false,
                                       { 0.45f, 0.4f, 0.5f, 0.35f, 0.3f, 0.2f, 0.35f, 0.7f } };
};
} // namespace tarvo
