/*
 * Keeps one process-wide set of link hooks, which can be emptied only by passing the pointer
 * recorded as their owner.
 */
#include "engine/HoteStandalone.h"

namespace korvel
{
void HoteStandalone::clearLinkSlots (const void* owner)
{
    if (owner == nullptr || owner != linkOwner)
        return;
    linkAvailable = nullptr;
    linkActive = nullptr;
    setLinkActive = nullptr;
    linkPeers = nullptr;
    linkOwner = nullptr;
}

HoteStandalone& hoteStandalone()
{
    static HoteStandalone slots;
    return slots;
}
} // namespace korvel
