#pragma once

#include <zorvi/core/api.h>

#include <cstdint>

// Constant lookup tables that the library and drivers read from any thread.
class Zorvi_Shared {
public:
    static constexpr int dither_size = 8;
    static constexpr int arc_cosine_steps = 250;

    // The 8 x 8 ordered-dither matrix in rows: 1024 x rank + 512, so from 512 to 65024.
    std::uint16_t dither_thresholds[dither_size * dither_size];
    // The number of set bits of each index.
    std::int32_t bit_counts[64];
    // Each byte with its eight bits in reverse order.
    std::uint8_t bit_reverse[256];
    // Each byte with the ASCII capitals in lower case.
    std::uint8_t lower_case[256];
    // Entry i is the arc cosine of 1 - i / 250, in radians.
    float arc_cosine[2 * arc_cosine_steps + 1];
    // Pseudo-random values of six significant digits in [0.0012, 0.999] and [-0.985, 0.929].
    float random_unit[1024];
    float random_signed[2048];
};

extern ZORVI_API Zorvi_Shared const SHARED;
