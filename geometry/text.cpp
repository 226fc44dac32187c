/*
 * Builds, clones and releases text records, which pair an anchor in single or double precision
 * with narrow or wide characters. The constructors go through take_text, which either borrows both
 * parts or has own_both allocate both. The bits in text_owned record that choice for the
 * destructor. Cloning calls own_both directly, so a clone owns its parts even when its source
 * borrows them.
 */
#include <zorvi/core/owned_array.h>
#include <zorvi/geometry/text.h>
#include <zorvi/math/numeric.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <type_traits>

namespace {

using zorvi::detail::adopt_array;
using zorvi::detail::block_count;
using zorvi::detail::make_block;

// Characters to allocate for a text: a narrow one has room for its zero byte.
template <class Char> std::int64_t text_room(int length) {
    // Narrow text of length 5 needs 6 characters, wide text 5. The sum is 64-bit so that the
    // largest int doesn't overflow.
    return std::is_same_v<Char, char> && length >= 0 ? std::int64_t{length} + 1 : length;
}

// Owned copies of the anchor and of `length` characters of the text. Either may be missing: the anchor becomes the
// origin, the text stays unfilled.
template <class Point, class Char>
void own_both(ZK_Text_Data& record, Point*& anchor, Point const* at, Char*& text, Char const* given) {
    // Both blocks are made before either is adopted, so a throw from the second allocation leaves
    // the record's pointers and bits unchanged.
    auto point = make_block<Point>(1);
    point[0] = at ? *at : Point{0, 0, 0};
    auto characters = make_block<Char>(block_count(text_room<Char>(record.length)));
    if (given)
        std::copy_n(given, record.length, characters.get());
    // Wide text gets no terminator, so its readers must go by the length.
    if constexpr (std::is_same_v<Char, char>)
        characters[record.length] = 0;
    adopt_array(anchor, record.text_owned, ZK_Text_Data::owns_anchor, std::move(point));
    adopt_array(text, record.text_owned, ZK_Text_Data::owns_text, std::move(characters));
}

// Ownership covers both parts or neither: a missing text makes the anchor a copy too, even when
// copy is false.
template <class Point, class Char>
void take_text(ZK_Text_Data& record, Point*& anchor, Point const* at, Char*& text, Char const* given, bool copy) {
    if constexpr (std::is_same_v<Char, char>) {
        // Must come before own_both, which sizes its block by the length. Only narrow text is
        // measured; wide text needs its real length from the caller.
        if (record.length == -1)
            record.length = given ? zorvi::detail::saturate(static_cast<std::int64_t>(std::strlen(given))) : 0;
    }
    if (copy || !given) {
        own_both(record, anchor, at, text, given);
    } else {
        // No ownership bit is set, so the destructor leaves these to the caller. A borrowed anchor
        // may stay null, unlike an owned one.
        anchor = const_cast<Point*>(at);
        text = const_cast<Char*>(given);
    }
}

} // namespace

ZK_Text_Data::ZK_Text_Data(ZK_Point const* at, char const* given, int text_length, bool copy) : length(text_length) {
    take_text(*this, anchor, at, text, given, copy);
}

ZK_Text_Data::ZK_Text_Data(ZK_Point const* at, wchar_t const* given, int text_length, bool copy) : length(text_length) {
    take_text(*this, anchor, at, wide_text, given, copy);
}

ZK_Text_Data::ZK_Text_Data(ZK_Point_D const* at, char const* given, int text_length, bool copy) : length(text_length) {
    take_text(*this, anchor_d, at, text, given, copy);
}

ZK_Text_Data::ZK_Text_Data(ZK_Point_D const* at, wchar_t const* given, int text_length, bool copy)
    : length(text_length) {
    take_text(*this, anchor_d, at, wide_text, given, copy);
}

ZK_Text_Data::~ZK_Text_Data() {
    // Each bit covers two pointers, one of them null.
    if (text_owned & owns_anchor) {
        ZR_ReleaseMemory(anchor);
        ZR_ReleaseMemory(anchor_d);
    }
    if (text_owned & owns_text) {
        ZR_ReleaseMemory(text);
        ZR_ReleaseMemory(wide_text);
    }
}

ZK_Text_Data* ZK_Text_Data::copy() const {
    std::unique_ptr<ZK_Text_Data> clone(new ZK_Text_Data);
    // Set first, because own_both reads the length from the clone.
    clone->length = length;
    auto copy_both = [&](auto*& clone_anchor, auto const* at) {
        if (text)
            own_both(*clone, clone_anchor, at, clone->text, text);
        else
            own_both(*clone, clone_anchor, at, clone->wide_text, wide_text);
    };
    // A source with neither anchor gets a double precision one at the origin.
    if (anchor)
        copy_both(clone->anchor, anchor);
    else
        copy_both(clone->anchor_d, anchor_d);
    return clone.release();
}
