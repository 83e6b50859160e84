/*
 * Keeps one flat list of hand and hold pairs that every query scans, so a hold lasts until its
 * last pair is removed.
 */
#include "ui/HeldHands.h"

#include "editing/ComputerKeys.h"

#include <algorithm>

namespace tarvo::ui
{
Hand Hand::key (int keyCode) { return { Kind::key, keyIdentity (keyCode), {} }; }

void HeldHands::hold (const Hand& hand, Holding what)
{
    if (! holds (hand, what))
        grips.push_back ({ hand, what });
}

bool HeldHands::letGo (const Hand& hand, Holding what)
{
    const auto before = grips.size();
    grips.erase (std::remove_if (grips.begin(), grips.end(), [&] (const Grip& g) { return g.what == what && g.hand == hand; }),
                 grips.end());
    // With two hands on FILL, the first to let go gets false and the second true. A hand that had
    // no grip gets false, so a stray release ends nothing.
    return grips.size() != before && ! held (what);
}

bool HeldHands::held (Holding what) const noexcept
{
    return std::any_of (grips.begin(), grips.end(), [what] (const Grip& g) { return g.what == what; });
}

bool HeldHands::holds (const Hand& hand, Holding what) const noexcept
{
    return std::any_of (grips.begin(), grips.end(), [&] (const Grip& g) { return g.what == what && g.hand == hand; });
}

void HeldHands::drop (Holding what)
{
    // A later letGo from one of these hands finds no grip and returns false.
    grips.erase (std::remove_if (grips.begin(), grips.end(), [what] (const Grip& g) { return g.what == what; }), grips.end());
}
} // namespace tarvo::ui
