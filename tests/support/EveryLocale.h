#pragma once

#include <juce_core/juce_core.h>

#include <gtest/gtest.h>

#include <clocale>
#include <functional>

namespace tarvo::test
{
// Runs `check` in the "C" locale and in the locales a host may set (those the
// machine has), then puts the process's locale back.
inline void inEveryLocale (const std::function<void()>& check)
{
    const juce::String before (std::setlocale (LC_ALL, nullptr));
    for (const char* locale : { "C", "C.UTF-8", "en_US.UTF-8", "tr_TR.UTF-8" })
        if (std::setlocale (LC_ALL, locale) != nullptr)
        {
            SCOPED_TRACE (locale);
            check();
        }
    std::setlocale (LC_ALL, before.toRawUTF8());
}
} // namespace tarvo::test
