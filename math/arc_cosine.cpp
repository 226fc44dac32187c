#include <zorvi/math/point.h>

#include <array>
#include <cmath>

namespace {

constexpr int table_steps = 250;

// Entry i is the arc cosine of 1 - i / 250, so the table runs from 1 down to -1 in 501 entries.
std::array<float, 2 * table_steps + 1> const arc_cosine = [] {
    std::array<float, 2 * table_steps + 1> table{};
    for (int i = 0; i <= 2 * table_steps; ++i)
        table[static_cast<std::size_t>(i)] = static_cast<float>(std::acos(1.0 - i / double(table_steps)));
    return table;
}();

} // namespace

float ZR_ACos(float cosine) {
    constexpr float pi = 3.1415927F;
    // Slightly below -1 is taken for rounding and gives pi; anything further is no cosine at all.
    constexpr float below_minus_one = -1.0001F;
    if (cosine < -1)
        return cosine > below_minus_one ? pi : 0;
    if (!(cosine <= 1)) // above 1, or NaN
        return 0;
    float const t = float(table_steps) - float(table_steps) * cosine;
    int const i = static_cast<int>(t);
    float const fraction = t - static_cast<float>(i);
    auto const entry = [](int index) { return arc_cosine[static_cast<std::size_t>(index)]; };
    // t lies in [0, 500], so the next entry is read only below the last one.
    return fraction > 0 ? entry(i) + (entry(i + 1) - entry(i)) * fraction : entry(i);
}
