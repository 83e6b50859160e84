#include "editing/ComputerKeys.h"

#include "editing/KeySymbols.h"

#include <iterator>

namespace tarvo
{
namespace
{
// Small letters and the distance to their capitals: every `step`-th code from
// `first` to `last` is a small letter (step 2: a run of capital, small pairs).
struct CaseRun
{
    int first, last, step, toCapital;
};

constexpr CaseRun kCaseRuns[] = {
    { 0x61, 0x7a, 1, -0x20 },    // a..z
    { 0xe0, 0xf6, 1, -0x20 },    // à..ö
    { 0xf8, 0xfe, 1, -0x20 },    // ø..þ
    { 0xff, 0xff, 1, 0x79 },     // ÿ
    { 0x101, 0x12f, 2, -1 },     // Latin Extended-A
    { 0x133, 0x137, 2, -1 },
    { 0x13a, 0x148, 2, -1 },
    { 0x14b, 0x177, 2, -1 },
    { 0x17a, 0x17e, 2, -1 },
    { 0x1a1, 0x1a5, 2, -1 },     // ơ (Vietnamese)
    { 0x1b0, 0x1b0, 1, -1 },     // ư
    { 0x1ce, 0x1dc, 2, -1 },     // Latin Extended-B
    { 0x1df, 0x1ef, 2, -1 },
    { 0x1f9, 0x21f, 2, -1 },     // ș, ț (Romanian)
    { 0x223, 0x233, 2, -1 },
    { 0x3ac, 0x3ac, 1, -0x26 },  // ά
    { 0x3ad, 0x3af, 1, -0x25 },  // έ ή ί
    { 0x3b1, 0x3c1, 1, -0x20 },  // α..ρ; final ς is a key of its own on Greek maps
    { 0x3c3, 0x3cb, 1, -0x20 },  // σ..ϋ
    { 0x3cc, 0x3cc, 1, -0x40 },  // ό
    { 0x3cd, 0x3ce, 1, -0x3f },  // ύ ώ
    { 0x430, 0x44f, 1, -0x20 },  // а..я
    { 0x450, 0x45f, 1, -0x50 },  // ѐ..џ
    { 0x461, 0x481, 2, -1 },
    { 0x48b, 0x4bf, 2, -1 },     // ґ (Ukrainian) ..
    { 0x4c2, 0x4ce, 2, -1 },
    { 0x4cf, 0x4cf, 1, -0xf },   // ӏ
    { 0x4d1, 0x52f, 2, -1 },
    { 0x561, 0x586, 1, -0x30 },  // Armenian
    { 0x1e01, 0x1e95, 2, -1 },   // Latin Extended Additional
    { 0x1ea1, 0x1eff, 2, -1 },   // Vietnamese
};

bool inRun (int code, int first, int last, int step) noexcept
{
    return code >= first && code <= last && (code - first) % step == 0;
}
} // namespace

int keyIdentity (int keyCode) noexcept
{
    for (const auto& r : kCaseRuns)
        if (inRun (keyCode, r.first, r.last, r.step))
            return keyCode + r.toCapital;
    return keyCode;
}

int smallLetter (int keyCode) noexcept
{
    for (const auto& r : kCaseRuns)
        if (inRun (keyCode, r.first + r.toCapital, r.last + r.toCapital, r.step))
            return keyCode - r.toCapital;
    return keyCode;
}

bool sameKey (int a, int b) noexcept { return keyIdentity (a) == keyIdentity (b); }

// Asked by what the key types without Shift, its small letter, whatever case
// the code is stored in. Never by its capital: every key that types the capital
// with Shift lists it (Σ on σ and on ς, I on Turkish ı), and the window system
// answers for the first of them.
bool keyDownInAnyCase (int keyCode, const std::function<bool (int)>& isDown)
{
    return symbolDown (smallLetter (keyCode), isDown);
}
} // namespace tarvo
