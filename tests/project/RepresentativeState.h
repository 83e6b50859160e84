/*
 * Fills a processor with values computed from indices or written as constants, nothing random, so
 * the same build on a new instance gives the same content. Patterns are edited in place in the
 * bank, marked as edited, and pushed once the current pattern is set. The song and the mapping
 * follow, and the mapping is written to the state last.
 */
#pragma once

// A state that touches every part of the document: parameters, patterns with
// every step field, locks and pattern locks, the song, the mapping with links
// and shortcuts, and the switches (no sample files: their paths would name the
// test's HOME).
#include "project/PluginProcessor.h"

namespace tarvo::test
{
inline void buildRepresentativeState (TarvoAudioProcessor& p)
{
    auto& tree = p.getParameterTree();
    int n = 0;
    // Every seventh parameter is set, to the fractional part of 0.37 n: the seventh gets 0.59.
    for (auto* param : p.getParameters())
        if (++n % 7 == 0)
            param->setValueNotifyingHost (std::fmod (0.37f * (float) n, 1.0f));
    (void) tree;

    auto& bank = p.getPatterns();
    for (int q = 0; q < PatternBank::kPatterns; q += 16)
    {
        auto& pattern = bank.pattern (q);
        for (int t = 0; t < seq::kTracks; t += 5)
        {
            auto& track = pattern.tracks[t];
            // Lengths run from 16 to at most 63, so the last step touched is 62 and its velocity
            // 0.906 stays below 1.
            track.length = 16 + (q + t) % 48;
            track.speed = (uint8_t) ((q + t) % 6);
            track.direction = (uint8_t) (t % 4);
            for (int s = t % 2; s < track.length; s += 3)
            {
                auto& step = track.steps[s];
                step.trig = 1;
                step.velocity = 0.1f + 0.013f * (float) s;
                step.micro = (int8_t) ((s % 47) - 23);
                step.probability = (uint8_t) (40 + s % 60);
                step.slide = (uint8_t) (s % 2);
                step.mute = (uint8_t) (s % 5 == 0);
                step.accent = (uint8_t) (s % 3 == 0);
                step.ratchet = (uint8_t) (s % 4 == 0 ? 3 : 1);
                step.condition = (uint8_t) (s % 16);
                for (int k = 0; k < s % 9; ++k)
                    step.setLock ((k * 5 + s) % seq::kLockTargets, 0.07f * (float) (k + 1));
            }
            // Two locks are switched on, two targets apart: track 5 gets bits 5 and 7. The values
            // are filled for all targets, masked in or not.
            track.patternLocks.mask = 0x5ull << (t % 20);
            for (int target = 0; target < seq::kLockTargets; ++target)
                track.patternLocks.values[target] = 0.011f * (float) target;
        }
        bank.markEdited (q);
    }
    bank.restoreCurrent (9);
    bank.push();

    seq::Song song;
    song.count = 4;
    song.rows[0] = { 3, 2, 0, 1, 8, 0, 0x11 };
    song.rows[1] = { -1, 2, 0, 0, 0, 0, 0 };
    song.rows[2] = { 9, 1, 0, 0, 0, 133, 0 };
    p.getSong().setSong (song);

    auto& learn = p.getMidiLearn();
    p.getKit().setNote (3, 61);
    learn.setPadKey (5, 'w');
    p.getMidiInput().knobCc[2].store (74);
    p.getMidiInput().noteCommand[60].store (learn.commandIndex ("play"));
    p.getMidiInput().ccCommand[20].store (learn.commandIndex ("stop"));
    learn.setShortcut ("bar:undo", 'Z');
    learn.setShortcut ("bar:redo", 'Y');
    p.getState().setLfoActive (false);
    // Comes after the notes, links, shortcuts and LFO switch, so the mapping is written with all
    // of them in place.
    p.getState().writeMapping();
}
} // namespace tarvo::test
