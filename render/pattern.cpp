/*
 * Stores user dash, bitmap and hatch patterns in counted records, which the small pointer classes
 * allocate in their constructors. Dashes are copied into one block that starts with a header.
 * Bitmaps and line sets are either borrowed from the caller, who must then keep them alive, or
 * copied, and a flag tells which, so that a copied or destroyed record knows whether the storage
 * is its own.
 */
#include <zorvi/render/pattern.h>

#include <algorithm>
#include <cstdint>
#include <numeric>

namespace {

constexpr short end_of_dashes = -1;
constexpr int largest_dash_count = 32767;

int non_negative(int value) { return std::max(value, 0); }

} // namespace

// The block holds the period, the dash count, the dashes and an end mark, hence the three extra
// elements. Dashes {3, 5} with period 0 become {8, 2, 3, 5, -1}, because the sum stands in when no
// positive period is given.
ZK_Dash_Pattern_Data::ZK_Dash_Pattern_Data(int count, short const* dashes, short period) {
    // Null dashes count as none, and the upper limit lets the count fit the short that stores it.
    int const kept = dashes ? std::clamp(count, 0, largest_dash_count) : 0;
    dash_array = zorvi::detail::make_block<short>(static_cast<std::size_t>(kept) + 3);
    std::int32_t sum = 0;
    for (int i = 0; i < kept; ++i) {
        dash_array[2 + i] = dashes[i];
        sum += dashes[i];
    }
    dash_array[0] = period > 0 ? period : static_cast<short>(sum);
    dash_array[1] = static_cast<short>(kept);
    dash_array[2 + kept] = end_of_dashes;
}

ZK_Dash_Pattern_Data::ZK_Dash_Pattern_Data(ZK_Dash_Pattern_Data const& other)
    : ZK_Counted(other),
      dash_array(zorvi::detail::copy_block(other.array(), static_cast<std::size_t>(other.count()) + 3)) {}

ZK_Dash_Pattern_Data* ZK_Dash_Pattern_Data::copy() const { return new ZK_Dash_Pattern_Data(*this); }

ZK_Dash_Pattern::ZK_Dash_Pattern(int count, short const* dashes, short period)
    : ZK_Pointer(new ZK_Dash_Pattern_Data(count, dashes, period)) {}

// Rows are rounded up to whole bytes, so a width of 10 takes 2, and the 64-bit sum keeps a width
// near the int limit from overflowing. The sum reads the width member, which must therefore be
// declared before bytes_per_row.
ZK_Fill_Pattern_Data::ZK_Fill_Pattern_Data(int width_in_pixels, int height_in_pixels, unsigned char const* source,
                                           bool copy)
    : bits(source), width(non_negative(width_in_pixels)), height(non_negative(height_in_pixels)),
      bytes_per_row(static_cast<int>((std::int64_t{width} + 7) / 8)) {
    if (copy && source)
        take_copy_of(source);
}

ZK_Fill_Pattern_Data::ZK_Fill_Pattern_Data(ZK_Fill_Pattern_Data const& other)
    : ZK_Counted(other), bits(other.bits), width(other.width), height(other.height),
      bytes_per_row(other.bytes_per_row) {
    // Owned bits are duplicated, since two destructors would otherwise release the same block;
    // borrowed bits stay shared.
    if (other.owns_bits)
        take_copy_of(other.bits);
}

ZK_Fill_Pattern_Data::~ZK_Fill_Pattern_Data() {
    if (owns_bits)
        ZR_ReleaseMemory(const_cast<unsigned char*>(bits));
}

ZK_Fill_Pattern_Data* ZK_Fill_Pattern_Data::copy() const { return new ZK_Fill_Pattern_Data(*this); }

// Needs height and bytes_per_row to be set already, because they give the size.
void ZK_Fill_Pattern_Data::take_copy_of(unsigned char const* source) {
    std::size_t const size =
        zorvi::detail::array_bytes(static_cast<std::size_t>(height), static_cast<std::size_t>(bytes_per_row));
    bits = zorvi::detail::copy_block(source, size).release();
    owns_bits = true;
}

ZK_Fill_Pattern::ZK_Fill_Pattern(int width, int height, unsigned char const* bits, bool copy)
    : ZK_Pointer(new ZK_Fill_Pattern_Data(width, height, bits, copy)) {}

ZK_Parallel_Line_Set::ZK_Parallel_Line_Set(float origin_x_, float origin_y_, float angle_, float spacing_, float shift_,
                                           int dash_count_, float const* dashes_)
    : origin_x(origin_x_), origin_y(origin_y_), angle(angle_), spacing(spacing_), shift(shift_),
      dash_count(dashes_ ? dash_count_ : 0) {
    if (dash_count > 0) {
        dashes = zorvi::detail::copy_block(dashes_, static_cast<std::size_t>(dash_count));
        period = std::accumulate(dashes_, dashes_ + dash_count, 0.0F);
    }
}

ZK_Parallel_Line_Set::ZK_Parallel_Line_Set(ZK_Parallel_Line_Set const& other)
    : origin_x(other.origin_x), origin_y(other.origin_y), angle(other.angle), spacing(other.spacing),
      shift(other.shift), dash_count(other.dash_count), period(other.period) {
    if (dash_count > 0)
        dashes = zorvi::detail::copy_block(other.dashes.get(), static_cast<std::size_t>(dash_count));
}

ZK_Parallel_Line_Set& ZK_Parallel_Line_Set::operator=(ZK_Parallel_Line_Set const& other) {
    // Relies on a separate move assignment to take the temporary. A copy that throws leaves this
    // object as it was.
    if (this != &other)
        *this = ZK_Parallel_Line_Set(other);
    return *this;
}

ZK_Hatch_Pattern_Data::ZK_Hatch_Pattern_Data(int count, ZK_Parallel_Line_Set const* line_sets, bool copy)
    : set_count(line_sets ? non_negative(count) : 0), sets(line_sets) {
    if (copy) {
        own_sets.assign(line_sets, line_sets + set_count);
        sets = own_sets.data();
        owns_sets = true;
    }
}

ZK_Hatch_Pattern_Data::ZK_Hatch_Pattern_Data(ZK_Hatch_Pattern_Data const& other)
    : ZK_Counted(other), set_count(other.set_count), sets(other.sets), owns_sets(other.owns_sets),
      own_sets(other.own_sets) {
    // The copied pointer still refers to the other record's vector, so it is turned to this one's.
    if (owns_sets)
        sets = own_sets.data();
}

ZK_Hatch_Pattern_Data* ZK_Hatch_Pattern_Data::copy() const { return new ZK_Hatch_Pattern_Data(*this); }

ZK_Hatch_Pattern::ZK_Hatch_Pattern(int count, ZK_Parallel_Line_Set const* sets, bool copy)
    : ZK_Pointer(new ZK_Hatch_Pattern_Data(count, sets, copy)) {}
