#include "editing/LetterCase.h"

#include <cstddef>
#include <vector>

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

// The pairs that keyboard maps type: every key code is compared through them.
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
    { 0x1a1, 0x1a5, 2, -1 },     // ơ (Vietnamese), Latin Extended-B
    { 0x1b0, 0x1b0, 1, -1 },     // ư
    { 0x1ce, 0x1dc, 2, -1 },
    { 0x1df, 0x1ef, 2, -1 },
    { 0x1f9, 0x21f, 2, -1 },     // ș, ț (Romanian)
    { 0x223, 0x233, 2, -1 },
    { 0x3ac, 0x3ac, 1, -0x26 },  // ά, Greek
    { 0x3ad, 0x3af, 1, -0x25 },  // έ ή ί
    { 0x3b1, 0x3c1, 1, -0x20 },  // α..ρ; final ς folds into Σ (kFoldedCapitals)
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

// Pairs no keyboard map types, for names only.
constexpr CaseRun kRareCaseRuns[] = {
    { 0x183, 0x185, 2, -1 },     // Latin Extended-B
    { 0x188, 0x188, 1, -1 },
    { 0x18c, 0x18c, 1, -1 },
    { 0x192, 0x192, 1, -1 },
    { 0x199, 0x199, 1, -1 },
    { 0x1a8, 0x1a8, 1, -1 },
    { 0x1ad, 0x1ad, 1, -1 },
    { 0x1b4, 0x1b6, 2, -1 },
    { 0x1b9, 0x1b9, 1, -1 },
    { 0x1bd, 0x1bd, 1, -1 },
    { 0x1f5, 0x1f5, 1, -1 },
    { 0x23c, 0x23c, 1, -1 },
    { 0x242, 0x242, 1, -1 },
    { 0x247, 0x24f, 2, -1 },
    { 0x371, 0x373, 2, -1 },     // Greek and Coptic
    { 0x377, 0x377, 1, -1 },
    { 0x37b, 0x37d, 1, 0x82 },   // ͻ ͼ ͽ
    { 0x3d7, 0x3d7, 1, -0x8 },   // ϗ
    { 0x3d9, 0x3ef, 2, -1 },     // archaic letters, Coptic
    { 0x3f2, 0x3f2, 1, 0x7 },    // ϲ
    { 0x3f3, 0x3f3, 1, -0x74 },  // ϳ
    { 0x3f8, 0x3f8, 1, -1 },
    { 0x3fb, 0x3fb, 1, -1 },
};

// Letters whose capital is another small letter's: they have no pair of their own.
struct FoldedCapital
{
    int small, capital;
};

constexpr FoldedCapital kFoldedCapitals[] = {
    { 0xb5, 0x39c },   // µ: Μ
    { 0x131, 0x49 },   // ı: I
    { 0x17f, 0x53 },   // ſ: S
    { 0x1c5, 0x1c4 },  // ǅ ǆ: Ǆ
    { 0x1c6, 0x1c4 },
    { 0x1c8, 0x1c7 },  // ǈ ǉ: Ǉ
    { 0x1c9, 0x1c7 },
    { 0x1cb, 0x1ca },  // ǋ ǌ: Ǌ
    { 0x1cc, 0x1ca },
    { 0x1f2, 0x1f1 },  // ǲ ǳ: Ǳ
    { 0x1f3, 0x1f1 },
    { 0x3c2, 0x3a3 },  // ς: Σ
    { 0x3d0, 0x392 },  // ϐ: Β
    { 0x3d1, 0x398 },  // ϑ: Θ
    { 0x3d5, 0x3a6 },  // ϕ: Φ
    { 0x3d6, 0x3a0 },  // ϖ: Π
    { 0x3f0, 0x39a },  // ϰ: Κ
    { 0x3f1, 0x3a1 },  // ϱ: Ρ
    { 0x3f5, 0x395 },  // ϵ: Ε
    { 0x1e9b, 0x1e60 }, // ẛ: Ṡ
};

// Letters (any case, modifier letters too) and the ASCII digits, as ranges.
struct Range
{
    int first, last;
};

constexpr Range kLettersAndDigits[] = {
    { 0x30, 0x39 },    { 0x41, 0x5a },    { 0x61, 0x7a },    { 0xaa, 0xaa },    { 0xb5, 0xb5 },
    { 0xba, 0xba },    { 0xc0, 0xd6 },    { 0xd8, 0xf6 },    { 0xf8, 0x2c1 },   { 0x2c6, 0x2d1 },
    { 0x2e0, 0x2e4 },  { 0x2ec, 0x2ec },  { 0x2ee, 0x2ee },  { 0x370, 0x374 },  { 0x376, 0x377 },
    { 0x37a, 0x37d },  { 0x37f, 0x37f },  { 0x386, 0x386 },  { 0x388, 0x38a },  { 0x38c, 0x38c },
    { 0x38e, 0x3a1 },  { 0x3a3, 0x3f5 },  { 0x3f7, 0x481 },  { 0x48a, 0x52f },  { 0x531, 0x556 },
    { 0x559, 0x559 },  { 0x560, 0x588 },  { 0x1e00, 0x1eff },
};

bool inRun (int code, int first, int last, int step) noexcept
{
    return code >= first && code <= last && (code - first) % step == 0;
}

template <std::size_t n>
int capitalIn (const CaseRun (&runs)[n], int code) noexcept
{
    for (const auto& r : runs)
        if (inRun (code, r.first, r.last, r.step))
            return code + r.toCapital;
    return code;
}
} // namespace

int pairedCapital (int code) noexcept { return capitalIn (kCaseRuns, code); }

int pairedSmall (int code) noexcept
{
    for (const auto& r : kCaseRuns)
        if (inRun (code, r.first + r.toCapital, r.last + r.toCapital, r.step))
            return code - r.toCapital;
    return code;
}

juce::juce_wchar upperCase (juce::juce_wchar c) noexcept
{
    if (c < 0x80)
        return c >= 'a' && c <= 'z' ? c - 0x20 : c;
    for (const auto& f : kFoldedCapitals)
        if ((int) c == f.small)
            return (juce::juce_wchar) f.capital;
    const int capital = pairedCapital ((int) c);
    return (juce::juce_wchar) (capital != (int) c ? capital : capitalIn (kRareCaseRuns, (int) c));
}

juce::String inCapitals (const juce::String& text)
{
    std::vector<juce::juce_wchar> chars;
    chars.reserve ((size_t) text.length() + 1);
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
        chars.push_back (upperCase (p.getAndAdvance()));
    chars.push_back (0);
    return juce::String (juce::CharPointer_UTF32 (chars.data()));
}

bool isLetterOrDigit (juce::juce_wchar c) noexcept
{
    for (const auto& r : kLettersAndDigits)
        if ((int) c >= r.first && (int) c <= r.last)
            return true;
    return false;
}
} // namespace tarvo
