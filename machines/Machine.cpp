/*
 * Compares parameter specs and whole layouts by value, with texts compared by content.
 */
#include "machines/Machine.h"

#include <cstring>

namespace tarvo
{
namespace
{
bool sameText (const char* a, const char* b)
{
    // A null text equals only another null; strcmp must not be given one.
    if (a == nullptr || b == nullptr)
        return a == b;
    return std::strcmp (a, b) == 0;
}
} // namespace

bool operator== (const ParamSpec& a, const ParamSpec& b)
{
    return sameText (a.id, b.id) && sameText (a.label, b.label) && sameText (a.shortLabel, b.shortLabel)
        && a.defaultValue == b.defaultValue && a.unit == b.unit && a.minimum == b.minimum
        && a.maximum == b.maximum && a.logarithmic == b.logarithmic && a.cubic == b.cubic
        && a.steps == b.steps && a.infAtMax == b.infAtMax && a.blank == b.blank;
}

bool operator== (const ParamLayout& a, const ParamLayout& b)
{
    if (a.count != b.count)
        return false;
    // Runs over all eight specs, not just count, so a leftover spec beyond the count makes two
    // layouts unequal.
    for (int i = 0; i < kMaxParams; ++i)
        if (a.specs[i] != b.specs[i])
            return false;
    return true;
}
} // namespace tarvo
