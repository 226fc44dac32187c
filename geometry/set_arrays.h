#pragma once

#include <zorvi/core/owned_array.h>
#include <zorvi/math/color.h>

#include <cstdint>
#include <type_traits>

// Rules shared by the array setters of the point set family.
namespace zorvi::detail {

// Setters that take a count borrow when it is below 1, or when an array is given without a copy; otherwise they own a
// new array, copied from the given one when there is one.
constexpr bool counted_setter_owns(int count, void const* given, bool copy) { return count >= 1 && (copy || !given); }

// Gives one colour form its new array, then releases the other form when it is owned; a borrowed other form stays.
template <class Color, class Other>
void replace_color_form(std::uint32_t& owned, Color*& form, std::uint32_t bit, Other*& other, std::uint32_t other_bit,
                        std::type_identity_t<Color> const* colors, std::int64_t n, bool own) {
    assign_array(form, owned, bit, colors, n, own);
    drop_owned(other, owned, other_bit);
}

inline ZK_RGBA convert_color(ZK_RGB32 color, ZK_RGBA const*) { return ZK_RGBA(color); }
inline ZK_RGB32 convert_color(ZK_RGBA const& color, ZK_RGB32 const*) { return color.rgb32(); }

// Gives `target` an owned array of `n` colours converted from `source`, when the target form is missing and the
// source form is there. The pointers decide, not the ownership bits.
template <class From, class To>
void derive_colors(From const* source, To*& target, std::uint32_t& owned, std::uint32_t bit, int n) {
    if (target || !source)
        return;
    Block<To> fresh = make_block<To>(block_count(n));
    for (int i = 0; i < n; ++i)
        fresh[i] = convert_color(source[i], target);
    adopt_array(target, owned, bit, std::move(fresh));
}

} // namespace zorvi::detail
