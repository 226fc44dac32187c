#include "raster/fixed_step.h"

#include <zorvi/raster/span.h>

#include <cstdint>
#include <cstdlib>

ZK_Span_Data::~ZK_Span_Data() { pattern.release(); }

void ZR_Setup_Fixed_Step(ZK_Fixed_Step& stepper, int start, int end, int count) {
    stepper = zorvi::detail::fixed_step(start, end, count);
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
