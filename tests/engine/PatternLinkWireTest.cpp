// The instance link's datagram format: what a receiver accepts and what it ignores.
#include "engine/PatternLinkWire.h"

#include <gtest/gtest.h>

#include <string>

using namespace tarvo::linkwire;
using Command = Message::Command;

namespace
{
// The receiver's id, passed to read(). It is well formed and differs from the default sender abc,
// so a line carrying it can be refused only for being the receiver's own.
constexpr const char* kOwnId = "1f2e";

// Writes the line by hand and not through line(), so that a mistake in the builder cannot hide the
// same mistake in the reader. The default id is valid hexadecimal.
std::string datagram (const std::string& command, const std::string& argument, const std::string& id = "abc")
{
    return "DOZUDIDOVA 1 " + command + " " + argument + " " + id;
}
} // namespace

TEST (LinkWire, BuildsTheFiveWordLine)
{
    EXPECT_EQ (line ("BPM", "140.00", "abc"), "DOZUDIDOVA 1 BPM 140.00 abc");
    EXPECT_EQ (line ("PAT", "5", "0"), "DOZUDIDOVA 1 PAT 5 0");
}

TEST (LinkWire, AcceptsEachCommand)
{
    struct Case { std::string text; Command command; int pattern; int64_t startNs; double bpm; };
    // Covers the edges of each range: patterns 0 and 127, and an id of sixteen digits, the longest
    // a 64-bit number can have.
    const Case kCases[] = {
        { datagram ("PAT", "5"), Command::pattern, 5, 0, 0.0 },
        { datagram ("PAT", "0"), Command::pattern, 0, 0, 0.0 },
        { datagram ("PAT", "127"), Command::pattern, 127, 0, 0.0 },
        { "DOZUDIDOVA 01 PAT 3 abc", Command::pattern, 3, 0, 0.0 }, // the version reads as the integer 1
        { datagram ("PLAY", "1234567890123"), Command::play, -1, 1234567890123, 0.0 },
        { datagram ("PLAY", "0"), Command::play, -1, 0, 0.0 },
        { datagram ("PLAY", "-5"), Command::play, -1, 0, 0.0 }, // negative times start at once
        { datagram ("STOP", "0"), Command::stop, -1, 0, 0.0 },
        { datagram ("BPM", "133.50"), Command::tempo, -1, 0, 133.5 },
        { datagram ("BPM", "140"), Command::tempo, -1, 0, 140.0 },
        { datagram ("PAT", "9", "ffffffffffffffff"), Command::pattern, 9, 0, 0.0 },
    };
    for (const auto& c : kCases)
    {
        SCOPED_TRACE (c.text);
        const auto m = read (c.text, kOwnId);
        // Must be fatal, because the lines below dereference the result.
        ASSERT_TRUE (m.has_value());
        EXPECT_EQ (m->command, c.command);
        // The -1 in the other rows is only a filler, so the pattern is compared for PAT alone.
        // Start time and tempo are compared for every command and must be 0 where they do not
        // apply.
        if (c.command == Command::pattern)
        {
            EXPECT_EQ (m->pattern, c.pattern);
        }
        EXPECT_EQ (m->startNs, c.startNs);
        EXPECT_DOUBLE_EQ (m->bpm, c.bpm);
    }
}

TEST (LinkWire, IgnoresForeignMalformedAndOwnDatagrams)
{
    // Most rows differ from an accepted line in one point, so each shows one rule. Numbers must
    // fill their whole word, and a tempo is plain digits with digits on both sides of any point.
    // The row with the NUL passes a length, since a plain C string would end there and become a
    // four-word line.
    const std::string kRejected[] = {
        datagram ("PAT", "5", kOwnId),           // sent by this instance
        "dozudidova 1 PAT 5 abc",                // magic word is exact
        "DOZUDIDOVA 2 PAT 5 abc",                // another version
        "DOZUDIDOVA x PAT 5 abc",
        "DOZUDIDOVA 1 PAT 5",                    // four words
        "DOZUDIDOVA 1 PAT 5 abc def",            // six words
        "DOZUDIDOVA  1 PAT 5 abc",               // an empty word
        datagram ("PAT", "5") + "\n",            // a line end
        datagram ("PAT", "5") + " ",
        std::string ("DOZUDIDOVA 1 PAT 5\0 abc", 24), // a NUL inside a word
        "",
        datagram ("JUMP", "5"),                  // unknown command
        datagram ("pat", "5"),
        datagram ("PAT", "abc"),                 // would read as pattern 0 if parsed loosely
        datagram ("PAT", "5x"),
        datagram ("PAT", "128"),                 // outside the bank
        datagram ("PAT", "-1"),
        datagram ("PAT", "99999999999999999999"),
        datagram ("PLAY", "99999999999999999999"), // does not fit 64 bits
        datagram ("PLAY", "12ms"),
        datagram ("PLAY", "-"),
        datagram ("STOP", "1"),
        datagram ("BPM", "nan"),
        datagram ("BPM", "inf"),
        datagram ("BPM", "1e3"),
        datagram ("BPM", "-120.00"),
        datagram ("BPM", "0.00"),
        datagram ("BPM", "120."),
        datagram ("BPM", ".5"),
        datagram ("PAT", "5", "ABC"),            // ids are lower-case hexadecimal
        datagram ("PAT", "5", "xyz"),
        datagram ("PAT", "5", "12345678901234567"), // longer than a 64-bit id
    };
    for (const auto& text : kRejected)
    {
        SCOPED_TRACE (text);
        EXPECT_FALSE (read (text, kOwnId).has_value());
    }
}

TEST (LinkWire, DatagramsLongerThan255BytesAreIgnored)
{
    // Fills the decimals with zeros to reach an exact size: 21 bytes of head and 4 of tail leave
    // 230 zeros for 255. The total must be at least 25, or the unsigned subtraction wraps.
    const auto padded = [] (size_t total)
    {
        const std::string head = "DOZUDIDOVA 1 BPM 140.", tail = " abc";
        return head + std::string (total - head.size() - tail.size(), '0') + tail;
    };
    ASSERT_EQ (padded (255).size(), 255u);
    const auto m = read (padded (255), kOwnId);
    ASSERT_TRUE (m.has_value());
    // The extra zeros do not change the value, so length is the only difference between this line
    // and the refused one of 256 bytes.
    EXPECT_DOUBLE_EQ (m->bpm, 140.0);
    EXPECT_FALSE (read (padded (256), kOwnId).has_value());
}

TEST (LinkWire, IdsAreHexadecimalWithoutLeadingZeros)
{
    EXPECT_EQ (hexId (0), "0");
    EXPECT_EQ (hexId (0xab), "ab");
    EXPECT_EQ (hexId (0xffffffffffffffffull), "ffffffffffffffff");
    // Only the first zero is dropped and those inside stay, which leaves fifteen digits. Zero
    // itself keeps one digit, as an empty word would spoil the five-word line.
    EXPECT_EQ (hexId (0x0102030405060708ull), "102030405060708");
}
