#pragma once

#include <concepts>
#include <cstdint>
#include <limits>

// Conversions and integer arithmetic that are defined for every input.
namespace zorvi::detail {

// Truncates toward zero and saturates at the ends of the range; NaN gives 0.
template <std::signed_integral Int = int, std::floating_point Real> constexpr Int to_int(Real value) {
    constexpr Real bound = -static_cast<Real>(std::numeric_limits<Int>::min());
    if (value > -bound && value < bound) [[likely]]
        return static_cast<Int>(value);
    return value > 0 ? std::numeric_limits<Int>::max() : value < 0 ? std::numeric_limits<Int>::min() : 0;
}

constexpr int saturate(std::int64_t value) {
    constexpr int lowest = std::numeric_limits<int>::min();
    constexpr int highest = std::numeric_limits<int>::max();
    return value < lowest ? lowest : value > highest ? highest : static_cast<int>(value);
}

constexpr int saturating_add(int a, int b) { return saturate(std::int64_t{a} + b); }
constexpr int saturating_subtract(int a, int b) { return saturate(std::int64_t{a} - b); }

// The divisor of these three is positive.
template <std::signed_integral Int> constexpr Int floor_divide(Int a, Int b) { return a / b - (a % b < 0); }
template <std::signed_integral Int> constexpr Int ceiling_divide(Int a, Int b) { return a / b + (a % b > 0); }
template <std::signed_integral Int> constexpr Int floor_modulo(Int a, Int b) { return a % b + (a % b < 0 ? b : 0); }

// What is taken from a negative coordinate before truncation, so that halves round up on both sides of zero.
template <std::floating_point Real> inline constexpr Real below_half = Real(0.49999999999);
template <> inline constexpr float below_half<float> = 0.499999F;

// The pixel of a device coordinate, computed in the coordinate's own precision.
template <std::floating_point Real> constexpr int round_to_pixel(Real value) {
    return to_int(value >= 0 ? value + Real(0.5) : value - below_half<Real>);
}

} // namespace zorvi::detail
