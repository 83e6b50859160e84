/*
 * Keeps one set of slots per process and empties the Link ones only for their current owner,
 * sparing a newer one's.
 */
#include "engine/StandaloneHost.h"

namespace korvel
{
void StandaloneHost::clearLinkSlots (const void* owner)
{
    if (owner == nullptr || owner != linkOwner)
        return;
    linkAvailable = nullptr;
    linkActive = nullptr;
    setLinkActive = nullptr;
    linkPeers = nullptr;
    linkOwner = nullptr;
}

StandaloneHost& standaloneHost()
{
    static StandaloneHost slots;
    return slots;
}
} // namespace korvel
