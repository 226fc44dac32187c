#pragma once

#include <zorvi/raster/span.h>

#include <bit>
#include <cstdint>

namespace zorvi::detail {

// The 16.16 form of an integer, wrapping as 32-bit arithmetic does: edges further apart than 32767 columns are
// outside what the format holds.
constexpr std::int32_t to_fixed(std::int64_t value) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value) << 16);
}

// A stepper's first value: the start, and a half to round the integer part it is read by.
constexpr std::int32_t fixed_start(int start) {
    constexpr std::uint32_t fixed_half = 0x8000;
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(to_fixed(start)) + fixed_half);
}

// The stepper of `ZR_Setup_Fixed_Step`, for the loops that set up one per channel and row.
constexpr ZK_Fixed_Step fixed_step(int start, int end, int count) {
    ZK_Fixed_Step stepper{fixed_start(start), 0};
    std::int64_t const d = std::int64_t{end} - start;
    std::int32_t const shifted = to_fixed(d);
    // Counts 1, 2, 4 and 8 shift, exactly, as the low 16 bits are 0; they are told apart from the rest by one test of
    // a mask of those counts, as the counts of a strip's edges come irregularly.
    constexpr unsigned shifting_counts = 1U << 1 | 1U << 2 | 1U << 4 | 1U << 8;
    if (count == 0) // an edge of no rows is never stepped
        stepper.step = static_cast<std::int32_t>(d);
    else if (static_cast<unsigned>(count) <= 8 && (shifting_counts >> count & 1U) != 0)
        stepper.step = shifted >> std::countr_zero(static_cast<unsigned>(count));
    // A positive count divides in 32 bits, which is faster and gives the same quotient; the 64-bit division keeps
    // the minimum over -1 defined.
    else
        stepper.step = count > 0 ? shifted / count : static_cast<std::int32_t>(std::int64_t{shifted} / count);
    return stepper;
}

// The same for a count known to be positive, which the steppers of one row or edge share, given as a double. The
// quotient of two 32-bit integers taken in double and truncated is exactly the integer quotient, so no choice among
// the counts is made.
inline ZK_Fixed_Step fixed_step_positive(int start, int end, double count) {
    double const difference = to_fixed(std::int64_t{end} - start);
    return {fixed_start(start), static_cast<std::int32_t>(difference / count)};
}

// The stepper of `ZR_Setup_Bresenham_Step`, for the scanners that set one up per edge. An edge of one depth, as
// every edge of a 2D primitive is, needs no division.
constexpr ZK_Bresenham_Step bresenham_step(int start, int end, int count) {
    std::int64_t const n = count > 0 ? count : 1;
    std::int64_t const d = std::int64_t{end} - start;
    // The difference of two 32-bit values has a 32-bit magnitude and the count is below 2^31, so the magnitude is
    // divided in 32 bits, which is faster; the quotient and the remainder take the difference's sign.
    std::int64_t q = 0;
    std::int64_t r = 0;
    if (d != 0) {
        auto const magnitude = static_cast<std::uint32_t>(d < 0 ? -d : d);
        auto const divisor = static_cast<std::uint32_t>(n);
        q = d < 0 ? -std::int64_t{magnitude / divisor} : std::int64_t{magnitude / divisor};
        r = d < 0 ? -std::int64_t{magnitude % divisor} : std::int64_t{magnitude % divisor};
    }
    std::int64_t const r2 = 2 * (r < 0 ? -r : r);
    ZK_Bresenham_Step stepper{};
    stepper.value = start;
    stepper.quotient = static_cast<std::int32_t>(q);
    stepper.carry_quotient = static_cast<std::int32_t>(d >= 0 ? q + 1 : q - 1);
    stepper.error_step = static_cast<std::int32_t>(r2);
    stepper.error = static_cast<std::int32_t>(r2 - n);
    stepper.carry_error_step = static_cast<std::int32_t>(r2 - 2 * n);
    return stepper;
}

} // namespace zorvi::detail
