#pragma once

#include <array>

namespace tarvo::ui::project
{
// The project window's pages, in tab order.
enum class Page
{
    project,
    song,
    samples,
    shortcuts,
    midi
};

constexpr int kPages = 5;

// The tab labels, by page.
constexpr std::array<const char*, kPages> kTabLabels { "PROJECT", "SONG", "SAMPLES", "SHORTCUTS", "MIDI" };
} // namespace tarvo::ui::project
