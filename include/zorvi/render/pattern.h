#pragma once

#include <zorvi/core/memory.h>
#include <zorvi/core/pointer.h>

#include <cstdint>

// A face fill code, as the face record keeps it.
using ZK_Face_Pattern = std::int32_t;

// The face fill codes.
struct ZK_Face_Pattern_Code {
    static constexpr ZK_Face_Pattern first_halftone = 0; // halftone k paints k of every 64 pixels in the front colour
    static constexpr ZK_Face_Pattern last_halftone = 63;
    static constexpr ZK_Face_Pattern solid = 64;
    static constexpr ZK_Face_Pattern first_line = 65; // 8 x 8 line bitmaps, which pen fills stroke instead
    static constexpr ZK_Face_Pattern last_line = 72;
    static constexpr ZK_Face_Pattern last_small = 73; // the last 8 x 8 bitmap of the fill table
    static constexpr ZK_Face_Pattern user_bitmap = 74;
    static constexpr ZK_Face_Pattern hatch = 75;
    static constexpr ZK_Face_Pattern shape = 76;
    static constexpr ZK_Face_Pattern first_large = 77; // 32 x 32 bitmaps of the fill table
    static constexpr ZK_Face_Pattern last_large = 189;
    static constexpr ZK_Face_Pattern first_variable = 190; // 32 x 32 bitmaps chosen by the face record's density
    static constexpr ZK_Face_Pattern last_variable = 194;
};

// The codes of a line record's `pattern`.
struct ZK_Line_Pattern_Code {
    static constexpr int solid = 0;
    static constexpr int first_table = 1; // the dash arrays of the global dash table
    static constexpr int last_table = 18;
    static constexpr int user_dashes = 19;
    static constexpr int shape = 20;
};

// A dash array: [period, count, d1, ..., d(count), -1] in dash units. Lengths alternate drawn and skipped, starting
// with a drawn one; a drawn length of 0 is a dot.
class ZORVI_API ZK_Dash_Pattern_Data : public ZK_Counted {
public:
    // A period of 0 or less becomes the sum of the dashes. A negative count, or no array, counts as 0, and one above
    // 32767 as 32767.
    ZK_Dash_Pattern_Data(int count, short const* dashes, short period);
    ZK_Dash_Pattern_Data(ZK_Dash_Pattern_Data const& other);

    ZK_Dash_Pattern_Data* copy() const override;

    // The whole array, period first.
    short const* array() const noexcept { return dash_array.get(); }
    short period() const noexcept { return dash_array[0]; }
    int count() const noexcept { return dash_array[1]; }
    short const* dashes() const noexcept { return dash_array.get() + 2; }

private:
    zorvi::detail::Block<short> dash_array;
};

class ZORVI_API ZK_Dash_Pattern : public ZK_Pointer<ZK_Dash_Pattern_Data> {
public:
    ZK_Dash_Pattern() = default;
    ZK_Dash_Pattern(ZK_Dash_Pattern_Data const* record) : ZK_Pointer(record) {}
    ZK_Dash_Pattern(int count, short const* dashes, short period);
};

// A fill bitmap. Row r starts at bits + r * bytes_per_row; column c is bit (c & 7) of byte c / 8, from the least
// significant bit.
class ZORVI_API ZK_Fill_Pattern_Data : public ZK_Counted {
public:
    // With `copy` the bits are copied; otherwise they belong to the caller and must outlive the record. A negative
    // size counts as 0, and a pattern of no pixels fills solid.
    ZK_Fill_Pattern_Data(int width, int height, unsigned char const* bits, bool copy);
    ZK_Fill_Pattern_Data(ZK_Fill_Pattern_Data const& other);
    ~ZK_Fill_Pattern_Data() override;

    ZK_Fill_Pattern_Data* copy() const override;

    unsigned char const* bits = nullptr;
    int width = 0;
    int height = 0;
    int bytes_per_row = 0;
    bool owns_bits = false;

private:
    void take_copy_of(unsigned char const* source);
};

class ZORVI_API ZK_Fill_Pattern : public ZK_Pointer<ZK_Fill_Pattern_Data> {
public:
    ZK_Fill_Pattern() = default;
    ZK_Fill_Pattern(ZK_Fill_Pattern_Data const* record) : ZK_Pointer(record) {}
    ZK_Fill_Pattern(int width, int height, unsigned char const* bits, bool copy);
};

// One family of parallel hatch lines. Distances are in hatch units; origins are relative to the pattern origin of
// the misc record, and angles are in radians.
class ZORVI_API ZK_Parallel_Line_Set {
public:
    // Origin (0, 0), angle 0, spacing 1, no shift and no dashes.
    ZK_Parallel_Line_Set() = default;

    // Copies the dashes; a count of 0 or less, or no array, takes none.
    ZK_Parallel_Line_Set(float origin_x, float origin_y, float angle, float spacing, float shift, int dash_count,
                         float const* dashes);
    ZK_Parallel_Line_Set(ZK_Parallel_Line_Set const& other);
    ZK_Parallel_Line_Set(ZK_Parallel_Line_Set&& other) noexcept = default;
    ZK_Parallel_Line_Set& operator=(ZK_Parallel_Line_Set const& other);
    ZK_Parallel_Line_Set& operator=(ZK_Parallel_Line_Set&& other) noexcept = default;
    ~ZK_Parallel_Line_Set() = default;

    float origin_x = 0;
    float origin_y = 0;
    float angle = 0;
    float spacing = 1; // between neighbouring lines, across them
    float shift = 0;   // from one line to the next, along them
    int dash_count = 0;
    zorvi::detail::Block<float> dashes; // drawn and skipped lengths in turn; empty without dashes
    float period = 1;                   // the sum of the dashes, or 1 without them
};

class ZORVI_API ZK_Hatch_Pattern_Data : public ZK_Counted {
public:
    // With `copy` the sets are copied; otherwise they belong to the caller and must outlive the record. A negative
    // count, or no array, counts as 0.
    ZK_Hatch_Pattern_Data(int count, ZK_Parallel_Line_Set const* line_sets, bool copy);
    ZK_Hatch_Pattern_Data(ZK_Hatch_Pattern_Data const& other);

    ZK_Hatch_Pattern_Data* copy() const override;

    int set_count = 0;
    ZK_Parallel_Line_Set const* sets = nullptr;
    bool owns_sets = false;

private:
    ZK_Sequence<ZK_Parallel_Line_Set> own_sets;
};

class ZORVI_API ZK_Hatch_Pattern : public ZK_Pointer<ZK_Hatch_Pattern_Data> {
public:
    ZK_Hatch_Pattern() = default;
    ZK_Hatch_Pattern(ZK_Hatch_Pattern_Data const* record) : ZK_Pointer(record) {}
    ZK_Hatch_Pattern(int count, ZK_Parallel_Line_Set const* sets, bool copy);
};
