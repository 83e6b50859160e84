#pragma once

#include <juce_core/juce_core.h>

// Letter case and the letter test from tables of their own, the same in every
// locale: the C library's answers follow the host's locale, and in the "C"
// locale it knows only ASCII. Covers Latin (Latin-1, Extended-A, part of
// Extended-B, Extended Additional), Greek, Cyrillic and Armenian. Any thread.
namespace tarvo
{
// The capital of a letter that keyboard maps type and that has one small and
// one capital form; any other code is itself (final sigma, micro sign and
// dotless i have no pair). Key codes are compared through it.
int pairedCapital (int code) noexcept;
// The small form of such a capital; any other code is itself.
int pairedSmall (int code) noexcept;

// A character's simple (one-to-one) upper case: the paired capital, the capital
// of rarer pairs (Coptic, archaic Greek, more of Latin Extended-B) and of the
// letters that fold into another's (ς gives Σ, µ gives Μ);
// a character without one (ß, ŉ, ΐ) is itself.
juce::juce_wchar upperCase (juce::juce_wchar c) noexcept;
// A text with every character in its simple upper case.
juce::String inCapitals (const juce::String& text);

// An ASCII digit or a letter of the scripts above (modifier letters included).
bool isLetterOrDigit (juce::juce_wchar c) noexcept;
} // namespace tarvo
