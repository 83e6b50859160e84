#pragma once

#include <juce_core/juce_core.h>

// Host parameter ids, the master-effect pages, the LFO shapes and the two
// numberings of a track's 34 lockable values: the lock target (stored with
// step and pattern locks) and the LFO destination (the value of "lfop").
// Tracks are 0-based here and written 1-based in the ids ("s1_machine").
namespace tarvo::ParamIds
{
constexpr int kTracks = 16;
constexpr int kMachineParams = 8;
constexpr int kLockTargets = 34;
constexpr int kMasterFxCount = 31;
constexpr int kMasterFxPages = 4;
constexpr int kLfoShapes = 6;

juce::String prefix (int track);
juce::String trackId (int track, const char* key);

juce::String machine (int track);
juce::String machineExt (int track);
juce::String machineParam (int track, int k);
juce::String drive (int track);
juce::String filterType (int track);
juce::String filterWidth (int track);
juce::String filterSlope (int track);
juce::String cutoff (int track);
juce::String resonance (int track);
juce::String level (int track);
juce::String pan (int track);
juce::String choke (int track);
juce::String mute (int track);
juce::String scale (int track);
juce::String scaleKey (int track);
juce::String amDepth (int track);
juce::String amFreq (int track);
juce::String eqFreq (int track);
juce::String eqGain (int track);
juce::String srr (int track);
juce::String bitDepth (int track);
juce::String transient (int track);
juce::String envAttack (int track);
juce::String envHold (int track);
juce::String envDecay (int track);
juce::String envDepth (int track);
juce::String envDest (int track);
juce::String retrig (int track);
juce::String retrigTime (int track);
juce::String volume (int track);
juce::String delaySend (int track);
juce::String reverbSend (int track);
juce::String lfoSpeed (int track);
juce::String lfoDepth (int track);
juce::String busOut (int track);
juce::String lfoDest (int track);
juce::String lfoMix (int track);
juce::String lfoTrack (int track);
juce::String lfoShape1 (int track);
juce::String lfoShape2 (int track);
juce::String lfoUpdate (int track);

constexpr const char* seqOn = "seq_on";
constexpr const char* seqBpm = "seq_bpm";
constexpr const char* seqSwing = "seq_swing";
constexpr const char* masterGain = "master_gain";
constexpr const char* masterLimit = "master_lim";

// The master-effect ids in host order (also the order of the master bus settings).
constexpr const char* kMasterFxIds[kMasterFxCount] = {
    "mfx_del_time", "mfx_del_mod", "mfx_del_mfrq", "mfx_del_fb", "mfx_del_hp", "mfx_del_lp", "mfx_del_pp", "mfx_del_lev",
    "mfx_rev_dvol", "mfx_rev_pre", "mfx_rev_dec", "mfx_rev_damp", "mfx_rev_hp", "mfx_rev_lp", "mfx_rev_gate", "mfx_rev_lev",
    "mfx_eq_lf", "mfx_eq_lg", "mfx_eq_hf", "mfx_eq_hg", "mfx_eq_pf", "mfx_eq_pg", "mfx_eq_pq",
    "mfx_cmp_atk", "mfx_cmp_rel", "mfx_cmp_thr", "mfx_cmp_ratio", "mfx_cmp_knee", "mfx_cmp_hp", "mfx_cmp_out", "mfx_cmp_mix",
};

// Knob i (0..7) of master-effect page 0..3, or null (knob 8 of the EQ page, out of range).
const char* masterFxId (int page, int i);
// "ECHO", "REV", "EQ", "DYN"; "" for any other page.
const char* masterFxPageName (int page);

// "TRI", "SAW", "SQR", "LIN", "EXP", "RND"; "?" outside 0..5.
const char* lfoShapeName (int shape);
// The shape behind choice 0..5 of "lfo2" (listed SQR first); 2 (SQR) outside.
int lfoShape2Id (int choice);

// The key of the parameter behind lock target 0..33 ("p1".."p8", "drive" .. "rtim").
juce::String lockTargetKey (int target);
// The full id behind lock target `target` of `track`; targets outside 8..33 give "p" + (target + 1).
juce::String lockable (int track, int target);

// The lock target driven by LFO destination d (clamped to 0..33), and back.
int lockTargetOfDestination (int destination);
int destinationOfLockTarget (int target);
// The name of LFO destination d, clamped to 0..33 ("VOL" .. "RTIM").
const char* lfoDestinationName (int destination);
} // namespace tarvo::ParamIds
