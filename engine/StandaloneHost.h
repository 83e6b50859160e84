#pragma once

#include <functional>

namespace juce { class Component; }

// Callback slots shared by every instance in a process with a standalone host:
// three window slots that only such a host fills, four Link slots that the
// processor fills in prepareToPlay under the standalone wrapper.
namespace korvel
{
struct StandaloneHost
{
    std::function<void (juce::Component*)> options;
    std::function<void()> minimise;
    std::function<void()> close;
    std::function<bool()> linkAvailable;
    std::function<bool()> linkActive;
    std::function<void (bool)> setLinkActive;
    std::function<int()> linkPeers;

    // The processor whose operations fill the Link slots, so that its
    // destructor can empty them instead of leaving them to a freed object.
    const void* linkOwner = nullptr;
    void clearLinkSlots (const void* owner);
};

// The process-wide slots, created on first use.
StandaloneHost& standaloneHost();
} // namespace korvel
