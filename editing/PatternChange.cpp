#include "editing/PatternChange.h"

#include <cstring>

namespace tarvo
{
PatternChange::PatternChange (PatternBank& b, int p)
    : bank (b), hold (b.editLock()), index (PatternBank::clamp (p)), before (std::make_unique<seq::Pattern>())
{
    std::memcpy (before.get(), &pattern(), sizeof (seq::Pattern));
}

bool PatternChange::markIfChanged()
{
    // Byte comparison against a byte copy: padding can only make a change look present, never absent.
    if (std::memcmp (before.get(), &pattern(), sizeof (seq::Pattern)) == 0)
        return false;
    bank.markEdited (index);
    std::memcpy (before.get(), &pattern(), sizeof (seq::Pattern));
    return true;
}
} // namespace tarvo
