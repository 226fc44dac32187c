#pragma once

#include <zorvi/core/api.h>
#include <zorvi/math/point.h>
#include <zorvi/render/driver_color.h>
#include <zorvi/render/pattern.h>

#include <cstdint>

class ZK_Renderer_Data;
class ZK_Rendition;

// A quantity stepped along an edge (per row) or along a span (per pixel).

// Signed 16.16 fixed point; the integer part is the upper 16 bits of `value`. Steps wrap as 32-bit arithmetic does.
struct ZK_Fixed_Step {
    std::int32_t value;
    std::int32_t step;

    // The integer part, as colour channels read it.
    constexpr int integer() const { return value >> 16; }
    // The integer part read as an unsigned 16-bit number, as columns read it.
    constexpr int column() const { return static_cast<std::uint16_t>(static_cast<std::uint32_t>(value) >> 16); }
    constexpr void advance() {
        value = static_cast<std::int32_t>(static_cast<std::uint32_t>(value) + static_cast<std::uint32_t>(step));
    }
};

// Exact stepping of an integer quantity: after i of count steps the value is start + (end - start) i / count,
// rounded half away from zero, and exactly end after the last.
struct ZK_Bresenham_Step {
    std::int32_t value;
    std::int32_t error;
    std::int32_t quotient;
    std::int32_t error_step;
    std::int32_t carry_quotient;
    std::int32_t carry_error_step;

    // The carry picks its steps by a mask: edges of a few rows carry or not as a branch could not foresee.
    constexpr void advance() {
        std::uint32_t const carry = 0U - static_cast<std::uint32_t>(error >= 0);
        value = add(value, pick(carry, carry_quotient, quotient));
        error = add(error, pick(carry, carry_error_step, error_step));
    }

private:
    static constexpr std::int32_t pick(std::uint32_t mask, std::int32_t set, std::int32_t clear) {
        auto const a = static_cast<std::uint32_t>(set), b = static_cast<std::uint32_t>(clear);
        return static_cast<std::int32_t>((a & mask) | (b & ~mask));
    }
    static constexpr std::int32_t add(std::int32_t a, std::int32_t b) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
    }
};

struct ZK_Float_Step {
    float value;
    float step;

    constexpr void advance() { value += step; }
};

// One edge of a span producer, and one end of a span. A span reads only the values; the steps and `rows` belong to
// the producer. Fields that a producer's rasterizer does not read are left unwritten.
struct ZK_Span_Edge {
    std::int32_t rows;                     // rows the edge has still to step
    ZK_Fixed_Step x;                       // the integer part, read as an unsigned 16-bit number, is the column
    ZK_Bresenham_Step z;                   // integer depth
    ZK_Fixed_Step red, green, blue, alpha; // 16.16 channels 0..255
    ZK_Float_Step parameter[3];
    ZK_Float_Step position[3];
    ZK_Float_Step normal[3];
    ZK_Float_Step lighting[6]; // factors red, green, blue, then terms red, green, blue
    ZK_Float_Step w_accumulator;
    ZK_Float_Step parameter_accumulator[3];
    ZK_Float_Step position_accumulator[3];
    ZK_Float_Step w;
    ZK_Float_Step w_ratio;
};

// One row: the columns from start.x up to but not including end.x. start.z is the depth of the first column and
// end.z that of the column after the last. A row whose end is not past its start draws nothing.
struct ZK_Span {
    ZK_Span_Edge start;
    ZK_Span_Edge end;
};

inline constexpr int ZK_Span_Batch_Size = 64;

// The spans a producer hands over at once; it lives in the producer's frame, uninitialised.
struct ZK_Span_Batch {
    ZK_Span spans[ZK_Span_Batch_Size];
};

// The colouring state of one primitive, shared by all its batches.
struct ZORVI_API ZK_Span_Data {
    ZK_Span_Data() = default;
    ZK_Span_Data(ZK_Span_Data const&) = delete;
    ZK_Span_Data& operator=(ZK_Span_Data const&) = delete;
    ~ZK_Span_Data();

    ZK_Driver_Color color;          // the RGB32 rasterizers paint the requested colour, the 8-bit one its index
    ZK_Driver_Color contrast_color; // the set bits of an opaque fill pattern
    ZK_Fill_Pattern pattern;        // empty for a solid fill
    std::int32_t far_depth = 0;     // the far end of the depth range; set by the span rectangle
    ZK_Vector face_normal{0, 0, 0}; // of the current triangle, unnormalised
    std::int32_t parameter_width = 0;
};

// Every span rasterizer: span i of `spans` is row first_y + i, and count is 1 to 64.
using ZK_Span_Rasterizer = void(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                ZK_Span_Data const* data, ZK_Span const* spans, int count, int first_y);

// A 16.16 stepper from start to end in count steps, started half a unit up so that the integer part rounds.
ZORVI_API void ZR_Setup_Fixed_Step(ZK_Fixed_Step& stepper, int start, int end, int count);

// An exact integer stepper from start to end in count steps; count 0 counts as 1.
ZORVI_API void ZR_Setup_Bresenham_Step(ZK_Bresenham_Step& stepper, int start, int end, int count);
