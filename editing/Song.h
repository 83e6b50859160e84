#pragma once

#include <cstdint>

// The song records: rows of patterns and control rows, and the cursor.
namespace tarvo::seq
{
constexpr int kSongRows = 99;
constexpr int kSongLoopDepth = 8;

struct SongRow
{
    int16_t pattern = -2; // -2 END, -1 a jump row, else the pattern index
    uint8_t repetitions = 1;
    uint8_t target = 0;
    uint8_t offset = 0;
    uint8_t length = 0;
    uint16_t tempo = 0;
    uint16_t mutes = 0;
};

struct Song
{
    SongRow rows[kSongRows] {};
    int32_t count = 1;
};

struct SongPlayer
{
    int32_t row = 0;
    int32_t remaining = -1;
    int32_t depth = 0;
    uint8_t halted = 0;
    uint8_t finished = 0;
    int32_t loopRow[kSongLoopDepth] {};
    int32_t loopLeft[kSongLoopDepth] {};
};
} // namespace tarvo::seq
