// The split of a host's VST3 state at the bounds of the wrapper's private section, and
// what its tree's root says of the bypass.
#include "project/Vst3PrivateSection.h"

#include <gtest/gtest.h>
#include <juce_data_structures/juce_data_structures.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

namespace
{
const std::string kOwn = "own bytes!"; // 10 bytes of the plug-in's state
// Larger than any input; the loop lowers it to the input's own length, so refused inputs of
// different sizes can share it.
constexpr auto kAll = std::string::npos; // every byte is the plug-in's

// Gives the 8 bytes of one number, low byte first on every machine because writeInt64 fixes the
// order.
std::string word (juce::uint64 v)
{
    juce::MemoryOutputStream out;
    out.writeInt64 ((juce::int64) v);
    // The length is given outright, as the bytes may hold zeros: without it, word (0) would come
    // out as an empty string.
    return { static_cast<const char*> (out.getData()), 8 };
}

// Lets `fill` set up a root and returns it in the framework's binary form, which is the form a
// section holds.
std::string tree (const std::function<void (juce::ValueTree&)>& fill)
{
    juce::ValueTree t ("JUCEPrivateData");
    fill (t);
    juce::MemoryOutputStream out;
    t.writeToStream (out);
    return { static_cast<const char*> (out.getData()), out.getDataSize() };
}

// Lays out own bytes, an 8-byte zero, the section, an 8-byte size and the 15-byte mark. The size
// is passed apart from the section so that a row can state a false one.
std::string withTail (const std::string& own, const std::string& section, juce::uint64 claim)
{
    return own + word (0) + section + word (claim) + "JUCEPrivateData";
}

// Takes a var so that rows can store a bool, a number or a text under the same name.
std::string bypassTree (const juce::var& v)
{
    return tree ([&] (juce::ValueTree& t) { t.setProperty ("Bypass", v, nullptr); });
}

struct SplitCase
{
    const char* name;
    std::string bytes;
    std::size_t pluginBytes;
    // Empty when no bypass can be told, which is not the same as false.
    std::optional<bool> bypassed;
};

TEST (Vst3PrivateSection, SplitsOnlyASectionThatFitsAndReadsTheRootsBypass)
{
    const auto on = bypassTree (true);
    const auto tail = [] (const std::string& section) { return withTail (kOwn, section, section.size()); };
    // With 10 own bytes and a section of n, 18 + n bytes stand before the size. A claim of n
    // leaves 18, the 10 and the zero word; 10 + n would leave just the word, 11 + n leaves 7 and
    // must be refused. For 2^64 - 1, adding the word's 8 wraps round to 7, so a sum compared with
    // the length would let it through.
    const SplitCase cases[] = {
        { "as written", tail (on), kOwn.size(), true },
        { "as written, not bypassed", tail (bypassTree (false)), kOwn.size(), false },
        { "no tree", tail (""), kOwn.size(), std::nullopt },
        { "no mark", kOwn, kOwn.size(), std::nullopt },
        { "the mark alone", "JUCEPrivateData", kAll, std::nullopt },
        { "the size and the mark alone", word (0) + "JUCEPrivateData", kAll, std::nullopt },
        { "a claim that leaves no plug-in bytes", withTail ("", on, on.size()), 0, true },
        { "a claim one byte too large", withTail (kOwn, on, kOwn.size() + on.size() + 1), kAll, std::nullopt },
        { "a claim of all the bytes before the size", withTail (kOwn, on, kOwn.size() + 8 + on.size()), kAll, std::nullopt },
        { "a claim of 2^64 - 1", withTail (kOwn, on, ~0ull), kAll, std::nullopt },
        { "a non-zero number", tail (bypassTree (7)), kOwn.size(), true },
        { "a zero number", tail (bypassTree (0.0)), kOwn.size(), false },
        { "a text", tail (bypassTree ("true")), kOwn.size(), false },
        { "the last of two", tail (std::string ("JUCEPrivateData\0\x01\x02" "Bypass\0\x01\x01\x02" "Bypass\0\x01\x01\x03\0", 39)),
          kOwn.size(), false },
        { "after other properties and children", tail (tree ([] (juce::ValueTree& t) {
              t.setProperty ("a", juce::Array<juce::var> { 1, "two" }, nullptr);
              // The child's own value is the opposite of the root's, so a reader that took it
              // would fail the row. Properties are written before children, whatever the order of
              // these calls.
              t.appendChild (juce::ValueTree ("child").setProperty ("Bypass", false, nullptr), nullptr);
              t.setProperty ("Bypass", true, nullptr);
          })),
          kOwn.size(), true },
        { "a tree cut before the value", tail (on.substr (0, on.size() - 2)), kOwn.size(), false },
        { "an empty root", tail (std::string ("\0\x01\x01", 3) + "Bypass" + std::string ("\0\x01\x01\x02", 4)), kOwn.size(), false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto parts = tarvo::splitVst3State (c.bytes.data(), c.bytes.size());
        EXPECT_EQ (parts.pluginBytes, std::min (c.pluginBytes, c.bytes.size()));
        EXPECT_EQ (parts.bypassed, c.bypassed);
    }
}
} // namespace
