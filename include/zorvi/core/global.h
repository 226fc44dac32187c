#pragma once

#include <zorvi/core/api.h>

#include <atomic>
#include <cstdint>
#include <mutex>

// The loaded-module list of the driver loader.
class System_Info;

// The library-wide state: the change serial counter, the loaded-module list and the built-in pattern tables. It exists
// from the library's start-up to its unload; only the counter and the module list change in between.
class ZORVI_API Zorvi_Global {
public:
    // Enumerators rather than static data members, which a host would have to import from the DLL.
    enum : int {
        dash_pattern_count = 21,
        halftone_count = 65,
        // Face pattern codes 0 to 194; the last five are variable patterns, which this finds the bitmaps of.
        fill_pattern_count = 195,
        first_variable_pattern = 190,
        variable_pattern_count = 5,
        // A bitmap of 8 x 8 bits has a byte a row; one of 32 x 32 has four. Column c is bit c % 8 of byte c / 8.
        small_bitmap_bytes = 8,
        large_bitmap_bytes = 32 * 4,
    };

    Zorvi_Global();
    ~Zorvi_Global();
    Zorvi_Global(Zorvi_Global const&) = delete;
    Zorvi_Global& operator=(Zorvi_Global const&) = delete;

    // The 32 x 32 bitmap that stands for `percent` in the series of a variable pattern code. Codes outside the
    // series and percentages below the first step, NaN included, give the all-clear bitmap.
    unsigned char const* variable_fill_pattern(int pattern, float percent) const noexcept;

    // For drivers; the library takes neither.
    std::recursive_mutex critical_section_1;
    std::recursive_mutex critical_section_2;

    // The source of every change serial; the first record built gets 1.
    std::atomic<std::int32_t> serial_counter = 0;

    // Halftone n has the 64 - n bits set whose dither rank is below 64 - n: 0 is solid, 64 empty.
    unsigned char halftone_patterns[halftone_count][small_bitmap_bytes] = {};

    // For each line pattern code: period, count, count lengths alternating dash and gap, then -1.
    std::int16_t const* const* dash_patterns = nullptr;

    // For each face pattern code, its bitmap.
    unsigned char const* const* fill_patterns = nullptr;

    // Null until the loader loads its first module.
    System_Info* system_info = nullptr;

    std::int32_t reserved_int = 0;

    // For each variable pattern, ascending percentages from which its steps hold, ending with 101.
    float const* const* variable_pattern_thresholds = nullptr;
};

// The exported global object, built first when the library loads and torn down last when it unloads.
extern ZORVI_API Zorvi_Global ZORVI;
