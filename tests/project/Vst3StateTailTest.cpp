// Host states that end with the VST3 wrapper's private section, loaded into the built
// bundle through the framework's own VST3 hosting. The wrapper's tail is
//   [instrument's bytes] [int64 0] [tree] [int64 tree size] "JUCEPrivateData"
// Each case runs in a child process: a state that ends the host's process fails its row.
// After a good state at 100 BPM, the case's state either loads (90 BPM) or changes nothing.
#include "support/Vst3Bundle.h"

#include <gtest/gtest.h>
#include <juce_audio_processors/juce_audio_processors.h>

#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <memory>

namespace
{
using tarvo::test::componentOf;
using tarvo::test::hostForm;
using tarvo::test::loadBundle;

constexpr char kMark[] = "JUCEPrivateData";
constexpr std::size_t kMarkBytes = sizeof (kMark) - 1;
constexpr juce::uint64 kGigabyte = 1ull << 30;

juce::uint64 wordBefore (const juce::MemoryBlock& bytes, std::size_t end)
{
    juce::uint64 v = 0;
    std::memcpy (&v, static_cast<const char*> (bytes.getData()) + end - 8, 8);
    return juce::ByteOrder::swapIfBigEndian (v);
}

// The wrapper's tail of a state it wrote itself.
struct Written
{
    juce::MemoryBlock own; // the instrument's bytes
    juce::MemoryBlock tree;
};

Written split (const juce::MemoryBlock& component)
{
    const auto size = component.getSize();
    const auto treeBytes = (std::size_t) wordBefore (component, size - kMarkBytes);
    const auto treeStart = size - kMarkBytes - 8 - treeBytes;
    const auto* bytes = static_cast<const char*> (component.getData());
    return { { bytes, treeStart - 8 }, { bytes + treeStart, treeBytes } };
}

void appendWord (juce::MemoryBlock& out, juce::uint64 v)
{
    v = juce::ByteOrder::swapIfBigEndian (v);
    out.append (&v, 8);
}

// The instrument's bytes, a zero word, the tree, then `claim` as the tree's size and the mark.
juce::MemoryBlock withTail (const juce::MemoryBlock& own, const juce::MemoryBlock& tree, juce::uint64 claim)
{
    juce::MemoryBlock out (own);
    appendWord (out, 0);
    out.append (tree.getData(), tree.getSize());
    appendWord (out, claim);
    out.append (kMark, kMarkBytes);
    return out;
}

juce::MemoryBlock sectionTree (bool bypassed)
{
    juce::ValueTree tree (kMark);
    tree.setProperty ("Bypass", bypassed, nullptr);
    juce::MemoryOutputStream out;
    tree.writeToStream (out);
    return out.getMemoryBlock();
}

juce::MemoryBlock written (const juce::MemoryBlock& own, bool bypassed)
{
    const auto tree = sectionTree (bypassed);
    return withTail (own, tree, tree.getSize());
}

// The instrument's bytes with the tempo changed.
juce::MemoryBlock ownAtTempo (const juce::MemoryBlock& own, double bpm)
{
    auto document = juce::AudioProcessor::getXmlFromBinary (own.getData(), (int) own.getSize());
    juce::MemoryBlock out;
    if (document == nullptr)
        return out;
    for (auto* param : document->getChildWithTagNameIterator ("PARAM"))
        if (param->getStringAttribute ("id") == "seq_bpm")
            param->setAttribute ("value", bpm);
    juce::AudioProcessor::copyXmlToBinary (*document, out);
    return out;
}

double tempoOf (const juce::MemoryBlock& own)
{
    if (const auto document = juce::AudioProcessor::getXmlFromBinary (own.getData(), (int) own.getSize()))
        for (const auto* param : document->getChildWithTagNameIterator ("PARAM"))
            if (param->getStringAttribute ("id") == "seq_bpm")
                return param->getDoubleAttribute ("value");
    return -1.0;
}

bool bypassOf (const Written& w)
{
    return static_cast<bool> (juce::ValueTree::readFromData (w.tree.getData(), w.tree.getSize()).getProperty ("Bypass"));
}

// The claim that makes the wrapper's rest of the state, size - 31 - claim, equal `rest`.
juce::uint64 claimLeaving (const juce::MemoryBlock& own, juce::uint64 rest)
{
    const juce::uint64 size = own.getSize() + 8 + 8 + kMarkBytes;
    return size - 8 - 8 - kMarkBytes - rest;
}

// A root with "Bypass" on, then one child a level, 500,000 levels down (2.5 MB).
juce::MemoryBlock deepTree()
{
    juce::MemoryOutputStream out;
    out.writeString (kMark);
    out.writeCompressedInt (1);
    out.writeString ("Bypass");
    juce::var (true).writeToStream (out);
    out.writeCompressedInt (1);
    for (int level = 0; level < 500000; ++level)
    {
        out.writeString ("a");
        out.writeCompressedInt (0);
        out.writeCompressedInt (level + 1 < 500000 ? 1 : 0);
    }
    return out.getMemoryBlock();
}

struct TailCase
{
    const char* name;
    juce::MemoryBlock (*state) (const juce::MemoryBlock& own); // own: the instrument's bytes at 90 BPM
    double tempo;                                              // after the load
    bool bypassed;                                             // the wrapper's bypass after the load
};

const TailCase kTailCases[] = {
    { "as the framework writes it", [] (const juce::MemoryBlock& own) { return written (own, false); }, 90.0, false },
    { "as the framework writes it, bypassed", [] (const juce::MemoryBlock& own) { return written (own, true); }, 90.0, true },
    { "90 bytes claiming 1 GB",
      [] (const juce::MemoryBlock&) {
          juce::MemoryBlock junk;
          junk.setSize (90 - 8 - 8 - kMarkBytes, true);
          return withTail (junk, {}, kGigabyte);
      },
      100.0, false },
    { "the instrument's bytes claiming 1 GB", [] (const juce::MemoryBlock& own) { return withTail (own, {}, kGigabyte); }, 90.0, false },
    { "a claim that wraps the rest to a negative int",
      [] (const juce::MemoryBlock& own) { return withTail (own, {}, claimLeaving (own, (juce::uint64) (-(juce::int64) 0x7ffff000))); },
      90.0, false },
    { "a claim that wraps the rest to a large positive int",
      [] (const juce::MemoryBlock& own) { return withTail (own, {}, claimLeaving (own, 0xffffffff7ff00000ull)); }, 90.0, false },
    { "a section 500,000 levels deep",
      [] (const juce::MemoryBlock& own) {
          const auto tree = deepTree();
          return withTail (own, tree, tree.getSize());
      },
      90.0, true },
};

// Loads the case's state after a good one and writes each broken promise to stderr.
[[noreturn]] void runCase (const TailCase& c)
{
    juce::String broken;
    auto plugin = loadBundle();
    if (plugin == nullptr)
    {
        std::fputs ("the bundle does not load\n", stderr);
        std::_Exit (1);
    }
    const auto own = split (componentOf (*plugin)).own;
    const auto good = hostForm (written (ownAtTempo (own, 100.0), false));
    plugin->setStateInformation (good.getData(), (int) good.getSize());
    const auto state = hostForm (c.state (ownAtTempo (own, 90.0)));
    plugin->setStateInformation (state.getData(), (int) state.getSize());

    const auto after = split (componentOf (*plugin));
    if (const auto tempo = tempoOf (after.own); tempo != c.tempo)
        broken << "tempo " << tempo << " after the load, expected " << c.tempo << "\n";
    if (bypassOf (after) != c.bypassed)
        broken << "bypass " << (c.bypassed ? "off" : "on") << " after the load\n";
    std::fputs (broken.toRawUTF8(), stderr);
    std::fflush (stderr);
    std::_Exit (broken.isEmpty() ? 0 : 1);
}
} // namespace

TEST (Vst3StateTail, EveryTailLeavesTheHostRunningAndTheInstrumentWhole)
{
    GTEST_FLAG_SET (death_test_style, "threadsafe");
    for (const auto& c : kTailCases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EXIT (runCase (c), ::testing::ExitedWithCode (0), "");
    }
}
