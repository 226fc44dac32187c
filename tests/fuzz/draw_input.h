#pragma once

// Values for the drawing fuzz target, read from its input: numbers that break arithmetic drawn often, and arrays of
// exact size whose values are anything.

#include <zorvi/math/color.h>
#include <zorvi/math/device_space.h>
#include <zorvi/math/point.h>

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

namespace fuzz {

class Draw_Input {
public:
    Draw_Input(std::uint8_t const* data, std::size_t size) : provider(data, size) {}

    bool empty() { return provider.remaining_bytes() == 0; }
    bool flag() { return provider.ConsumeBool(); }
    // One time in `odds`.
    bool rarely(int odds) { return provider.ConsumeIntegralInRange<int>(0, odds - 1) == 0; }
    int in_range(int low, int high) { return provider.ConsumeIntegralInRange<int>(low, high); }
    std::uint32_t bits() { return provider.ConsumeIntegral<std::uint32_t>(); }
    std::uint8_t byte() { return provider.ConsumeIntegral<std::uint8_t>(); }

    // Any double, often one of the values that break arithmetic, a small whole number, one across a window or one
    // in the default camera's view.
    double any() {
        switch (provider.ConsumeIntegralInRange<int>(0, 4)) {
        case 0: return special[provider.ConsumeIntegralInRange<std::size_t>(0, std::size(special) - 1)];
        case 1: return provider.ConsumeIntegralInRange<int>(-8, 72);
        case 2: return provider.ConsumeFloatingPointInRange<double>(-200, 200);
        case 3: return provider.ConsumeFloatingPointInRange<double>(-1.5, 1.5);
        default: return provider.ConsumeFloatingPoint<double>();
        }
    }
    float any_float() { return static_cast<float>(any()); }
    // Any int, often a small one or an extreme.
    int any_int() {
        switch (provider.ConsumeIntegralInRange<int>(0, 3)) {
        case 0: return provider.PickValueInArray(extreme_ints);
        case 1: return provider.ConsumeIntegralInRange<int>(-4, 40);
        default: return provider.ConsumeIntegral<int>();
        }
    }
    // A count of elements to give: small, and sometimes 0.
    int count(int most) { return provider.ConsumeIntegralInRange<int>(0, most); }
    // The count that an action receives for an array of `size`: mostly the size, sometimes negative.
    int count_for(int size) {
        if (!rarely(8))
            return size;
        return provider.PickValueInArray({-1, -size - 1, std::numeric_limits<int>::min()});
    }

    // A width or size in pixels: often small, else any, and a factor that scales it.
    int pixel_size() { return flag() ? in_range(0, 24) : any_int(); }
    // A width that, times `factor`, lies within most_capped_width either way; 0 for a factor that is not finite.
    int capped_width(float factor) {
        float const f = std::fabs(factor);
        if (!(f < std::numeric_limits<float>::infinity()))
            return 0;
        int const most = f > 1 ? static_cast<int>(most_capped_width / f) : static_cast<int>(most_capped_width);
        return flag() ? in_range(0, std::min(24, most)) : in_range(-most, most);
    }
    // A factor on widths; the line thickness is the width of a marker's strokes, so a finite one stays within
    // most_capped_width.
    float factor() {
        if (rarely(4))
            return provider.PickValueInArray(
                {0.0F, -1.0F, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()});
        float const f = any_float();
        return std::isfinite(f) ? std::clamp(f, -most_capped_width, most_capped_width) : f;
    }

    ZK_RGB32 color() { return ZK_RGB32(byte(), byte(), byte(), byte()); }
    ZK_Point point() { return {any_float(), any_float(), any_float()}; }
    ZK_Point_D point_d() { return {any(), any(), any()}; }
    ZK_Vector vector() { return {any_float(), any_float(), any_float()}; }
    ZK_Parameter parameter() { return {any_float(), any_float(), any_float()}; }
    ZK_DCI_Point dci_point() { return {any_int(), any_int(), any_int()}; }

    // A point inside `window`, with a depth of up to 24 bits.
    ZK_DCI_Point dci_point_in(ZK_Int_Rectangle const& window) {
        return {in_range(window.left, window.right), in_range(window.bottom, window.top), in_range(0, depth_top)};
    }
    template <class Real> ZK_Point_Of<Real> float_point_in(ZK_Int_Rectangle const& window) {
        return {provider.ConsumeFloatingPointInRange<Real>(Real(window.left), Real(window.right)),
                provider.ConsumeFloatingPointInRange<Real>(Real(window.bottom), Real(window.top)),
                provider.ConsumeFloatingPointInRange<Real>(0, Real(depth_top))};
    }

    // An array of exactly `size` elements, each made by `make`; new[] so that the address sanitizer knows its end.
    template <class T, class Make> std::unique_ptr<T[]> array(int size, Make make) {
        auto made = std::make_unique<T[]>(static_cast<std::size_t>(size < 0 ? 0 : size));
        for (int i = 0; i < size; ++i)
            made[static_cast<std::size_t>(i)] = make();
        return made;
    }

    FuzzedDataProvider provider;

private:
    static constexpr int depth_top = (1 << 24) - 1;
    static constexpr float most_capped_width = 1 << 11;
    static constexpr double infinity = std::numeric_limits<double>::infinity();
    static constexpr double special[] = {0.0,    1.0,          -1.0,          0.5,
                                         -0.0,   1e-7,         1e30,          -1e30,
                                         1e-30,  2147483648.0, -2147483648.0, 1e300,
                                         -1e300, infinity,     -infinity,     16777217.0,
                                         1e-320, 1e9,          -1e9,          std::numeric_limits<double>::quiet_NaN()};
    static constexpr int extreme_ints[] = {0,
                                           1,
                                           -1,
                                           std::numeric_limits<int>::max(),
                                           std::numeric_limits<int>::min(),
                                           std::numeric_limits<int>::max() - 1,
                                           std::numeric_limits<int>::min() + 1,
                                           1 << 30,
                                           -(1 << 30),
                                           65536};
};

} // namespace fuzz
