#include "project/Vst3PrivateSection.h"

#include <cstdint>
#include <cstring>

namespace tarvo
{
namespace
{
constexpr char kSectionMark[] = "JUCEPrivateData";
constexpr std::size_t kMarkBytes = sizeof (kSectionMark) - 1;
constexpr std::size_t kSizeField = 8;

// The framework's value markers.
enum Marker : unsigned char
{
    kInt = 1,
    kTrue = 2,
    kFalse = 3,
    kDouble = 4,
    kInt64 = 6
};

std::uint64_t littleEndian (const unsigned char* bytes, std::size_t n) noexcept
{
    std::uint64_t v = 0;
    for (std::size_t i = n; i-- > 0;)
        v = (v << 8) | bytes[i];
    return v;
}

// Reads as the framework's input stream does: past the end, a read gives what is left.
struct Cursor
{
    const unsigned char* at;
    const unsigned char* end;

    bool done() const noexcept { return at >= end; }
    std::size_t left() const noexcept { return (std::size_t) (end - at); }

    void skip (std::size_t n) noexcept { at += n < left() ? n : left(); }

    unsigned char byte() noexcept { return done() ? 0 : *at++; }

    // A zero-terminated string; true when it equals `text`.
    bool stringIs (const char* text, bool& empty) noexcept
    {
        const auto* zero = static_cast<const unsigned char*> (std::memchr (at, 0, left()));
        const std::size_t n = zero != nullptr ? (std::size_t) (zero - at) : left();
        const bool same = n == std::strlen (text) && std::memcmp (at, text, n) == 0;
        empty = n == 0;
        skip (n + 1);
        return same;
    }

    // A whole little-endian number of n bytes, or 0 when fewer are left.
    std::uint64_t number (std::size_t n) noexcept
    {
        const bool whole = left() >= n;
        const auto v = whole ? littleEndian (at, n) : 0;
        skip (n);
        return v;
    }

    // A count as the framework writes it: a byte of length and sign, then the bytes.
    std::int32_t compressedInt() noexcept
    {
        const unsigned char head = byte();
        const std::size_t n = head & 0x7fu;
        if (n == 0 || n > 4)
            return 0;
        const auto v = (std::uint32_t) number (n);
        return (std::int32_t) ((head & 0x80u) != 0 ? 0u - v : v);
    }

    // One value; true when it reads as true (a true flag or a non-zero number).
    bool valueIsTrue() noexcept
    {
        const auto bytes = compressedInt();
        if (bytes <= 0)
            return false;
        switch (byte())
        {
            case kTrue: return true;
            case kFalse: return false;
            case kInt: return (std::uint32_t) number (4) != 0;
            case kInt64: return number (8) != 0;
            case kDouble:
            {
                const auto bits = number (8);
                double d = 0.0;
                std::memcpy (&d, &bits, sizeof d);
                return d != 0.0;
            }
            default: skip ((std::size_t) bytes - 1); return false;
        }
    }
};

// The root's "Bypass": false when the tree has none or is unreadable.
bool readSectionBypass (const unsigned char* tree, std::size_t size) noexcept
{
    Cursor in { tree, tree + size };
    bool empty = false;
    in.stringIs ("", empty);
    if (empty)
        return false;
    bool bypassed = false;
    for (auto props = in.compressedInt(); props > 0 && ! in.done(); --props)
    {
        const bool isBypass = in.stringIs ("Bypass", empty);
        if (empty)
            continue;
        const bool value = in.valueIsTrue();
        if (isBypass)
            bypassed = value;
    }
    return bypassed;
}
} // namespace

Vst3StateParts splitVst3State (const void* data, std::size_t size) noexcept
{
    const auto* bytes = static_cast<const unsigned char*> (data);
    if (bytes == nullptr || size < kMarkBytes + kSizeField
        || std::memcmp (bytes + size - kMarkBytes, kSectionMark, kMarkBytes) != 0)
        return { size, {} };
    // Before the size field: the plug-in's bytes, a zero word and the tree.
    const std::size_t before = size - kMarkBytes - kSizeField;
    const auto treeBytes = littleEndian (bytes + before, kSizeField);
    if (before < kSizeField || treeBytes > before - kSizeField)
        return { size, {} };
    const auto tree = (std::size_t) treeBytes;
    const std::size_t plugin = before - kSizeField - tree;
    if (tree == 0)
        return { plugin, {} };
    return { plugin, readSectionBypass (bytes + plugin + kSizeField, tree) };
}
} // namespace tarvo
