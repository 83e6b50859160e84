/*
 * Folds panel state into one number, so a caller can compare two results instead of the separate
 * values. Being a hash, equal results don't strictly prove equal state.
 */
#include "ui/editor/ViewSignature.h"

#include <cmath>

namespace tarvo::ui
{
namespace
{
struct Hasher
{
    std::uint64_t h = 0x14650FB0739D0383ull;
    // The multiplication after the xor makes the order of the added values count; overflow simply
    // wraps in unsigned arithmetic.
    void add (std::int64_t v) { h = (h ^ (std::uint64_t) v) * 0x100000001B3ull; }
};

std::int64_t modeBits (TarvoAudioProcessor& p)
{
    auto& live = p.getLive();
    auto& midi = p.getMidiInput();
    const bool bits[] = { live.locksOn.load(), p.getSong().songMode(), p.getPanel().clearMode.load(),
                          p.getUndo().modified(), live.fxOn.load(), live.lfoOn.load(), midi.padBaseMode.load(),
                          midi.padsSelectPatterns.load(), midi.learnFlags.load() != 0 };
    std::int64_t v = 0;
    // Each mode gets its own bit by position: only the first two on gives 3.
    for (size_t i = 0; i < std::size (bits); ++i)
        v |= (std::int64_t) bits[i] << i;
    return v;
}
} // namespace

std::uint64_t viewSignature (TarvoAudioProcessor& p, bool commandHeld)
{
    Hasher h;
    auto& panel = p.getPanel();
    auto& bank = p.getPatterns();
    auto& midi = p.getMidiInput();
    h.add (p.getLive().selectedTrack.load());
    h.add (panel.trackPage.load());
    h.add (commandHeld ? 1 : 0);
    h.add (panel.stepPage.load());
    h.add (panel.masterFxPage.load() + 2);
    // The flag uses the low bit and the bank the bits from 8 up: bank 2 while picking gives 513.
    h.add (((std::int64_t) bank.bankShown.load() * 256) | (bank.padsPickPattern.load() ? 1 : 0));
    h.add (bank.pendingIndex() + 2);
    h.add (modeBits (p));
    h.add ((std::int64_t) p.getClipboard().content.kind);
    // Adding 2 keeps a -1 from becoming a negative number whose sign bits would swamp the other
    // field in the OR.
    h.add ((std::int64_t) (midi.knobCcLearn.load() + 2) | ((std::int64_t) (midi.padNoteLearn.load() + 2) * 65536)
           | ((std::int64_t) 1 << 32));
    h.add (p.getMidiLearn().armedCommand().hashCode64());
    h.add (p.getPresets().currentPreset().getFullPathName().hashCode64());
    for (int t = 0; t < TarvoAudioProcessor::kTracks; ++t)
        h.add (p.getMachines().requested (t));
    // Counted in hundredths, so 120.004 and 120 hash alike.
    h.add ((std::int64_t) std::round (100.0 * p.getSequencer().tempo.load()));
    return h.h;
}
} // namespace tarvo::ui
