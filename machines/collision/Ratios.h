#pragma once

// Mode ratios of a free bar (the buzzing bar's resonator).
namespace tarvo::collision
{
inline constexpr float kFreeBar[5] = { 1.0f, 2.756f, 5.404f, 8.933f, 13.345f };
} // namespace tarvo::collision
