#pragma once

#include "machines/Machine.h"
#include "machines/MachineLayouts.h"

#include <juce_core/juce_core.h>

#include <memory>
#include <vector>

namespace tarvo
{
// The family of a machine, named by two letters.
enum class Family : int
{
    AN, FM, UT, PM, DX, MO, MT, HY, WG, GR, CO, FR, EC, SP, NB, SY, IN, VA
};

// Makes a new machine instance with default parameters; null where the machine's class
// does not exist yet, so callers must check it before calling.
using MachineFactory = std::unique_ptr<Machine> (*)();

// One catalogue row.
struct MachineDescriptor
{
    const char* id;
    const char* code;
    Family family;
    int hidden;
    ParamLayout layout;
    MachineFactory factory;
    bool service;
};

// The machine catalogue: 66 machines in slots 0..65, slots 66..127 reserved.
// Lookups never fail: indices are clamped or answered with a neutral value.
class MachineRegistry
{
public:
    static constexpr int kSlotCount = 128;

    static int count();
    static const MachineDescriptor& get (int i);
    static const char* word (int i);

    static bool isReserved (int i);
    static juce::String slotId (int i);
    static juce::String slotLabel (int i);
    static int indexOfId (const juce::String& id);
    static bool isService (int i);
    static bool playsSample (int i);

    static juce::StringArray legacyNames();
    static juce::StringArray machineNames();
    static juce::StringArray extNames();

    static std::vector<int> machinesForRole (int r);
    static int typeCount();
    static const char* typeName (int k);
    static int typeOfTrack (int t);
    static std::vector<int> machinesForType (int k);

    static int familyCount();
    static const char* familyName (Family f);
    static const char* familyName (int f);
    static int countInFamily (int f);
    static int machineInFamily (int f, int n);
    static int rankInFamily (int i);
    static int firstInFamily (int f);
};

// The factory registered for a machine id, or null when that machine cannot be made yet.
MachineFactory machineFactoryFor (const char* id);
} // namespace tarvo
