#pragma once

#include <zorvi/core/global.h>

#include <array>
#include <cstdint>

namespace zorvi::detail {

using Small_Bitmap = std::array<unsigned char, Zorvi_Global::small_bitmap_bytes>;
using Large_Bitmap = std::array<unsigned char, Zorvi_Global::large_bitmap_bytes>;

// The graded series of one variable pattern: its thresholds and where its steps sit in the fill table.
struct Variable_Series {
    float const* thresholds;
    int first_entry;
    int steps;
};

inline constexpr int small_bitmap_count = 8;
inline constexpr int decorative_count = 35;
inline constexpr int variable_step_count = 76;

// The hatches of codes 65 to 72, and the one bitmap that stands in for the codes drawn by other means.
extern Small_Bitmap const small_bitmaps[small_bitmap_count];
extern Small_Bitmap const placeholder_bitmap;

extern std::array<Large_Bitmap, decorative_count> const decorative_bitmaps;
extern Large_Bitmap const clear_bitmap;
extern Large_Bitmap const set_bitmap;

// The steps of the five series one after another, each covering more bits than the one before.
extern std::array<Large_Bitmap, variable_step_count> const variable_steps;
extern Variable_Series const variable_series[Zorvi_Global::variable_pattern_count];

extern std::int16_t const* const dash_table[Zorvi_Global::dash_pattern_count];

} // namespace zorvi::detail
