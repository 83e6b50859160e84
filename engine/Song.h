#pragma once

#include <cstdint>

// The song records: rows of patterns and control rows, and the cursor.
namespace tarvo::seq
{
constexpr int kSongRows = 99;
constexpr int kSongLoopDepth = 8;
constexpr int kSongEnd = -2;  // the pattern of an END row
constexpr int kSongJump = -1; // the pattern of a jump row (LOOP, HALT or JUMP by its target)

struct SongRow
{
    int16_t pattern = kSongEnd; // -2 END, -1 a jump row, else the pattern index
    uint8_t repetitions = 1;    // passages of a pattern row; passes of a LOOP section, 0 = endless
    uint8_t target = 0;         // a jump row's target row
    uint8_t offset = 0;         // start offset in steps
    uint8_t length = 0;         // passage length in steps, 0 = the pattern's loop length
    uint16_t tempo = 0;         // BPM from this row on, 0 = keep
    uint16_t mutes = 0;         // bit t: track t silent
};

struct Song
{
    SongRow rows[kSongRows] {};
    int32_t count = 1;
};

struct SongPlayer
{
    int32_t row = 0;
    int32_t remaining = -1; // passages left in this row, -1 = not yet set
    int32_t depth = 0;
    uint8_t halted = 0;
    uint8_t finished = 0;
    int32_t loopRow[kSongLoopDepth] {};
    int32_t loopLeft[kSongLoopDepth] {};
};
} // namespace tarvo::seq
