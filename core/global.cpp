#include "core/lifetime.h"
#include "core/pattern_tables.h"

#include <zorvi/core/global.h>
#include <zorvi/core/shared_tables.h>

#include <memory>
#include <new>

namespace zorvi::detail {

Module_List_Release release_module_list = nullptr;

} // namespace zorvi::detail

namespace {

constexpr int solid_halftone = 0;
constexpr int first_small_bitmap = Zorvi_Global::halftone_count;
constexpr int first_placeholder = first_small_bitmap + zorvi::detail::small_bitmap_count;
constexpr int first_large_bitmap = 77;
constexpr int all_clear = 112;
constexpr int all_set = 128;
constexpr float past_every_percentage = 101.0f;

// The global object lives from start-up to unload, not from the C++ runtime's start to its end, so it sits in storage
// that start-up builds it in.
union Global_Storage {
    constexpr Global_Storage() noexcept : none() {}
    ~Global_Storage() {}

    char none;
    Zorvi_Global global;
};

constinit Global_Storage storage;
bool built = false;

unsigned char const* fill_table[Zorvi_Global::fill_pattern_count];

float const* thresholds[Zorvi_Global::variable_pattern_count];

} // namespace

constinit Zorvi_Global& ZORVI = storage.global;

Zorvi_Global::Zorvi_Global() {
    // A bit is set where the dither threshold is below 65536 - 1024 n, so halftone n keeps 64 - n bits.
    constexpr int threshold_step = 1024, threshold_top = 65536;
    for (int n = halftone_count - 1; n >= solid_halftone; --n) {
        for (int row = 0; row < small_bitmap_bytes; ++row) {
            unsigned bits = 0;
            for (int bit = 0; bit < Zorvi_Shared::dither_size; ++bit)
                if (SHARED.dither_thresholds[row * Zorvi_Shared::dither_size + bit] <
                    threshold_top - threshold_step * n)
                    bits |= 1U << bit;
            halftone_patterns[n][row] = static_cast<unsigned char>(bits);
        }
    }
    dash_patterns = zorvi::detail::dash_table;

    using namespace zorvi::detail;
    for (int code = 0; code < halftone_count; ++code)
        fill_table[code] = halftone_patterns[code];
    for (int i = 0; i < small_bitmap_count; ++i)
        fill_table[first_small_bitmap + i] = small_bitmaps[i].data();
    for (int code = first_placeholder; code < first_large_bitmap; ++code)
        fill_table[code] = placeholder_bitmap.data();
    for (int i = 0; i < decorative_count; ++i)
        fill_table[first_large_bitmap + i] = decorative_bitmaps[static_cast<std::size_t>(i)].data();
    fill_table[all_clear] = clear_bitmap.data();
    fill_table[all_set] = set_bitmap.data();
    std::size_t step = 0;
    for (int series = 0; series < variable_pattern_count; ++series) {
        Variable_Series const& steps = variable_series[series];
        for (int i = 0; i < steps.steps; ++i)
            fill_table[steps.first_entry + i] = variable_steps[step++].data();
        thresholds[series] = steps.thresholds;
    }
    for (int code = first_variable_pattern; code < fill_pattern_count; ++code)
        fill_table[code] = placeholder_bitmap.data();
    fill_patterns = fill_table;
    variable_pattern_thresholds = thresholds;
}

Zorvi_Global::~Zorvi_Global() {
    if (system_info && zorvi::detail::release_module_list)
        zorvi::detail::release_module_list(system_info);
    system_info = nullptr;
}

unsigned char const* Zorvi_Global::variable_fill_pattern(int pattern, float percent) const noexcept {
    int const series = pattern - first_variable_pattern;
    if (series < 0 || series >= variable_pattern_count)
        return fill_patterns[all_clear];
    float const* const limits = variable_pattern_thresholds[series];
    if (!(percent >= limits[0]))
        return fill_patterns[all_clear];
    int i = 1;
    while (limits[i] != past_every_percentage && !(limits[i] > percent))
        ++i;
    if (limits[i] == past_every_percentage)
        return fill_patterns[all_set];
    return fill_patterns[zorvi::detail::variable_series[series].first_entry + i - 1];
}

void zorvi::detail::build_global_object() {
    if (built)
        return;
    new (&storage.global) Zorvi_Global();
    built = true;
}

void zorvi::detail::tear_down_global_object() noexcept {
    if (!built)
        return;
    built = false;
    std::destroy_at(&storage.global);
}
