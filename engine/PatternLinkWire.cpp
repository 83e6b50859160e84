/*
 * Builds and parses the link's text datagrams. line() joins the words, while read() takes a
 * datagram apart in stages: length, word count, magic and version, sender, then the command with
 * its argument. The first stage that fails yields an empty optional, so a caller gets either a
 * fully checked Message or nothing. The functions keep no state and can run on several threads at
 * once.
 */
#include "engine/PatternLinkWire.h"

#include <array>
#include <charconv>
#include <cmath>

namespace tarvo::linkwire
{
namespace
{
constexpr int kWords = 5;

bool isDigit (char c) { return c >= '0' && c <= '9'; }
bool isHexDigit (char c) { return isDigit (c) || (c >= 'a' && c <= 'f'); }

bool allOf (std::string_view text, bool (*pred) (char))
{
    for (const char c : text)
        if (! pred (c))
            return false;
    return true;
}

// Splits at single spaces into exactly five words; an empty word (two spaces
// in a row, a leading or trailing space) or another count fails.
std::optional<std::array<std::string_view, kWords>> splitWords (std::string_view text)
{
    std::array<std::string_view, kWords> words;
    for (int w = 0; w < kWords; ++w)
    {
        const auto space = text.find (' ');
        const bool last = w == kWords - 1;
        // The first four words must be followed by a space and the fifth must not. "a b c d" fails
        // at the fourth word, "a b c d e f" at the fifth.
        if ((space == std::string_view::npos) != last)
            return std::nullopt;
        words[(size_t) w] = text.substr (0, space);
        if (words[(size_t) w].empty())
            return std::nullopt;
        text.remove_prefix (last ? text.size() : space + 1);
    }
    return words;
}

// The number the whole text spells, or nothing when it is out of range.
template <typename T>
std::optional<T> wholeNumber (std::string_view text)
{
    T value {};
    const auto end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars (text.data(), end, value);
    // from_chars stops at the first character it cannot use, so "12x" gives 12 with ptr before the
    // end and is refused here; a value too large for T sets ec.
    if (ec != std::errc() || ptr != end)
        return std::nullopt;
    return value;
}

bool validId (std::string_view id)
{
    // Accepts the form hexId() produces: 1 to 16 lower-case hexadecimal digits. Upper case is
    // refused.
    return ! id.empty() && (int) id.size() <= kMaxIdLength && allOf (id, isHexDigit);
}

std::optional<Message> readCommand (std::string_view command, std::string_view argument)
{
    Message m;
    if (command == "PAT")
    {
        const auto n = readInteger (argument);
        if (! n || *n < 0 || *n >= kPatterns)
            return std::nullopt;
        m.command = Message::Command::pattern;
        m.pattern = (int) *n;
        return m;
    }
    if (command == "PLAY")
    {
        const auto t = readInteger (argument);
        if (! t)
            return std::nullopt;
        m.command = Message::Command::play;
        // A negative start time becomes 0, which keeps the Message rule that startNs is never
        // negative.
        m.startNs = std::max<int64_t> (*t, 0);
        return m;
    }
    if (command == "STOP")
    {
        if (argument != "0")
            return std::nullopt;
        m.command = Message::Command::stop;
        return m;
    }
    if (command == "BPM")
    {
        const auto x = readDecimal (argument);
        if (! x || ! (*x > 0.0) || ! std::isfinite (*x))
            return std::nullopt;
        m.command = Message::Command::tempo;
        m.bpm = *x;
        return m;
    }
    return std::nullopt;
}
} // namespace

std::string line (std::string_view command, std::string_view argument, std::string_view senderId)
{
    std::string text (kMagic);
    // The version is sent as the text "1" and compared with kVersion in read(), so the two must
    // change together. The words are not checked here: an empty one, or one with a space inside,
    // makes the receiver drop the datagram.
    for (const auto word : { std::string_view ("1"), command, argument, senderId })
    {
        text += ' ';
        text += word;
    }
    return text;
}

std::optional<Message> read (std::string_view datagram, std::string_view ownId)
{
    if (datagram.size() > (size_t) kMaxDatagram)
        return std::nullopt;
    const auto words = splitWords (datagram);
    // An unreadable version gives an empty optional, which compares unequal to kVersion and is
    // refused with the wrong ones.
    if (! words || (*words)[0] != kMagic || readInteger ((*words)[1]) != kVersion)
        return std::nullopt;
    const auto sender = (*words)[4];
    if (! validId (sender) || sender == ownId)
        return std::nullopt;
    return readCommand ((*words)[2], (*words)[3]);
}

std::optional<int64_t> readInteger (std::string_view text)
{
    // Only one leading '-' is skipped, so "-" alone and "--5" fail the digit check.
    const auto digits = text.substr (! text.empty() && text[0] == '-' ? 1 : 0);
    if (digits.empty() || ! allOf (digits, isDigit))
        return std::nullopt;
    return wholeNumber<int64_t> (text);
}

std::optional<double> readDecimal (std::string_view text)
{
    const auto point = text.find ('.');
    const auto whole = text.substr (0, point);
    const auto fraction = point == std::string_view::npos ? std::string_view() : text.substr (point + 1);
    // The digit checks keep out signs, exponents and "inf", which from_chars would take. "120.5"
    // splits into "120" and "5"; ".5", "120." and "1.2.3" are refused.
    if (whole.empty() || ! allOf (whole, isDigit) || ! allOf (fraction, isDigit)
        || (point != std::string_view::npos && fraction.empty()))
        return std::nullopt;
    return wholeNumber<double> (text);
}

std::string hexId (uint64_t id)
{
    char buffer[kMaxIdLength + 1] {};
    const auto result = std::to_chars (buffer, buffer + kMaxIdLength, id, 16);
    // to_chars writes no terminator, so the length comes from result.ptr. 255 gives "ff", and 0
    // gives "0", never an empty id.
    return std::string (buffer, result.ptr);
}
} // namespace tarvo::linkwire
