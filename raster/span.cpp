#include <zorvi/raster/span.h>

#include <cstdint>
#include <cstdlib>

namespace {

// The 16.16 form of an integer, wrapping as 32-bit arithmetic does: edges further apart than 32767 columns are
// outside what the format holds.
std::int32_t to_fixed(std::int64_t value) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(value) << 16); }

constexpr std::int32_t fixed_half = 0x8000;

} // namespace

ZK_Span_Data::~ZK_Span_Data() { pattern.release(); }

void ZR_Setup_Fixed_Step(ZK_Fixed_Step& stepper, int start, int end, int count) {
    stepper.value = static_cast<std::int32_t>(static_cast<std::uint32_t>(to_fixed(start)) + fixed_half);
    std::int64_t const d = std::int64_t{end} - start;
    std::int32_t const shifted = to_fixed(d);
    switch (count) {
    case 0: stepper.step = static_cast<std::int32_t>(d); return; // an edge of no rows is never stepped
    case 1: stepper.step = shifted; return;
    case 2: stepper.step = shifted >> 1; return; // exact: the low 16 bits are 0
    case 4: stepper.step = shifted >> 2; return;
    case 8: stepper.step = shifted >> 3; return;
    // A positive count divides in 32 bits, which is faster and gives the same quotient; the 64-bit division keeps
    // the minimum over -1 defined.
    default:
        stepper.step = count > 0 ? shifted / count : static_cast<std::int32_t>(std::int64_t{shifted} / count);
        return;
    }
}

void ZR_Setup_Bresenham_Step(ZK_Bresenham_Step& stepper, int start, int end, int count) {
    std::int64_t const n = count > 0 ? count : 1;
    std::int64_t const d = std::int64_t{end} - start;
    std::int64_t const q = d / n;
    std::int64_t const r2 = 2 * std::llabs(d % n);
    stepper.value = start;
    stepper.quotient = static_cast<std::int32_t>(q);
    stepper.carry_quotient = static_cast<std::int32_t>(d >= 0 ? q + 1 : q - 1);
    stepper.error_step = static_cast<std::int32_t>(r2);
    stepper.error = static_cast<std::int32_t>(r2 - n);
    stepper.carry_error_step = static_cast<std::int32_t>(r2 - 2 * n);
}
