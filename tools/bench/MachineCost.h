#pragma once

#include <string>
#include <vector>

namespace bench
{
// One machine's cost: CPU milliseconds per second of audio at four times the
// host rate, retriggered every sixteenth at 120 BPM.
struct MachineCost
{
    std::string id;
    double msPerSecond = 0.0;
};

// Every catalogue machine with a class whose id contains idPart, costliest first.
std::vector<MachineCost> machineCosts (double hostRate, int seconds, const std::string& idPart = {});
} // namespace bench
