#include "editing/KeySymbols.h"

#include <juce_core/juce_core.h>

#include <algorithm>

namespace tarvo
{
#if JUCE_LINUX || JUCE_BSD
namespace
{
constexpr int kFirstNonLatin1 = 0x100;
// Unicode key symbols; the framework's special keys (0x10000000 up) lie beyond.
constexpr int kUnicodeKeysym = 0x1000000;

bool isLetterBeyondLatin1 (int code) noexcept
{
    return code >= kFirstNonLatin1 && code < kUnicodeKeysym;
}

bool downAsX11Symbol (int code, const std::function<bool (int)>& isDown)
{
    const int legacy = legacyKeysym (code);
    return (legacy != 0 && isDown (legacy)) || isDown (kUnicodeKeysym | code);
}
} // namespace
#endif

int legacyKeysym (int code) noexcept
{
    const auto table = legacyKeysymTable();
    const auto* found = std::lower_bound (table.first, table.last, code,
                                          [] (const LegacyKeysym& k, int c) { return k.code < c; });
    return found != table.last && found->code == code ? found->keysym : 0;
}

bool symbolDown (int code, const std::function<bool (int)>& isDown)
{
#if JUCE_LINUX || JUCE_BSD
    // From 0x100 up the code itself is another X symbol (Σ's 0x3a3 is Ŗ): only the letter's own are asked.
    return isLetterBeyondLatin1 (code) ? downAsX11Symbol (code, isDown) : isDown (code);
#else
    return isDown (code);
#endif
}
} // namespace tarvo
