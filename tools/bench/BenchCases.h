#pragma once

#include <array>
#include <string>
#include <vector>

namespace bench
{
constexpr int kTracks = 16;

// One kit to render: a machine id per track (empty: a new instance's), the
// sends and the host rate; `idle` renders with the sequencer stopped.
struct KitCase
{
    std::string name;
    std::vector<std::string> machines;
    bool sends = false;
    bool idle = false;
    double rate = 48000.0;
};

// The kits of the bench, each at 48000 and 96000 Hz, then the idle instance.
std::vector<KitCase> kitCases();
} // namespace bench
