#include <zorvi/core/shared_tables.h>
#include <zorvi/math/point.h>

float ZR_ACos(float cosine) {
    constexpr float pi = 3.1415927F;
    // Slightly below -1 is taken for rounding and gives pi; anything further is no cosine at all.
    constexpr float below_minus_one = -1.0001F;
    constexpr auto steps = static_cast<float>(Zorvi_Shared::arc_cosine_steps);
    if (cosine < -1)
        return cosine > below_minus_one ? pi : 0;
    if (!(cosine <= 1)) // above 1, or NaN
        return 0;
    float const t = steps - steps * cosine;
    int const i = static_cast<int>(t);
    float const fraction = t - static_cast<float>(i);
    float const* table = SHARED.arc_cosine;
    // t lies in [0, 500], so the next entry is read only below the last one.
    return fraction > 0 ? table[i] + (table[i + 1] - table[i]) * fraction : table[i];
}
