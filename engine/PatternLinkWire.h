#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The instance link's datagrams: one line of five words separated by single
// spaces, "DOZUDIDOVA 1 <command> <argument> <sender id>", no line end.
namespace tarvo::linkwire
{
constexpr std::string_view kMagic = "DOZUDIDOVA";
constexpr int kVersion = 1;
constexpr int kMaxDatagram = 255; // longer datagrams are ignored
constexpr int kPatterns = 128;
constexpr int kMaxIdLength = 16;  // a 64-bit id in hexadecimal

struct Message
{
    enum class Command { pattern, play, stop, tempo };
    Command command = Command::pattern;
    int pattern = -1;      // "PAT": 0..127
    int64_t startNs = 0;   // "PLAY": 0 = at once; never negative
    double bpm = 0.0;      // "BPM": finite, above 0
};

std::string line (std::string_view command, std::string_view argument, std::string_view senderId);

// The message a datagram carries, or nothing for a datagram that is too long,
// malformed, of another version, an unknown command, or sent by ownId.
std::optional<Message> read (std::string_view datagram, std::string_view ownId);

// Strict decimal readers: the whole text must be the number.
std::optional<int64_t> readInteger (std::string_view text); // optional '-', digits, in range
std::optional<double> readDecimal (std::string_view text);  // digits, optionally '.' and digits

// The lower-case hexadecimal text of an id, without leading zeros.
std::string hexId (uint64_t id);
} // namespace tarvo::linkwire
