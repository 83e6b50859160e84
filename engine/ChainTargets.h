#pragma once

#include "machines/TrackParamBinding.h"

#include <atomic>

// The lock targets of a track's chain (8..33) and how the audio thread reads
// the track's raw values through its parameter binding.
namespace tarvo::chain
{
enum Target : int
{
    kDrive = 8, kCutoff, kRes, kLevel, kPan, kFtype, kAmd, kAmf, kEqf, kEqg, kSrr, kVol, kDel, kRev,
    kLfos, kLfod, kLfom, kFltw, kBit, kTrns, kEnva, kEnvh, kEnvd, kEnvp, kRtrg, kRtim
};

constexpr int kFirst = kDrive;
constexpr int kCount = kRtim - kDrive + 1; // 26

static_assert (kCount == 26 && kRtim == 33, "lock targets 8..33");

// The binding field behind each chain target, in target order.
constexpr TrackParamBinding::Value TrackParamBinding::*kFields[kCount] = {
    &TrackParamBinding::drive, &TrackParamBinding::cutoff, &TrackParamBinding::res, &TrackParamBinding::level,
    &TrackParamBinding::pan, &TrackParamBinding::ftype, &TrackParamBinding::amd, &TrackParamBinding::amf,
    &TrackParamBinding::eqf, &TrackParamBinding::eqg, &TrackParamBinding::srr, &TrackParamBinding::vol,
    &TrackParamBinding::del, &TrackParamBinding::rev, &TrackParamBinding::lfos, &TrackParamBinding::lfod,
    &TrackParamBinding::lfom, &TrackParamBinding::fltw, &TrackParamBinding::bit, &TrackParamBinding::trns,
    &TrackParamBinding::enva, &TrackParamBinding::envh, &TrackParamBinding::envd, &TrackParamBinding::envp,
    &TrackParamBinding::rtrg, &TrackParamBinding::rtim,
};

// The current value behind a binding pointer, or `fallback` without one.
inline float valueOf (const std::atomic<float>* p, float fallback = 0.0f)
{
    return p != nullptr ? p->load (std::memory_order_relaxed) : fallback;
}

// A processor switch; off without a pointer.
inline bool switchOn (const std::atomic<bool>* p)
{
    return p != nullptr && p->load (std::memory_order_relaxed);
}

// The raw value of chain target x (8..33) of a binding.
inline float rawValue (const TrackParamBinding& b, int x)
{
    return valueOf (b.*kFields[x - kFirst]);
}
} // namespace tarvo::chain
