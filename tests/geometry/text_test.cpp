/*
 * Checks which memory the text, ellipse and render buffer records own, share or copy. A handle
 * whose record is shared gets a private copy from modify(), so the tests keep a second handle to
 * force a clone. Comparing pointers tells a borrowed array from a copied one, and the counting
 * hooks show which blocks are still allocated.
 */
#include "support/counting_hooks.h"

#include <zorvi/geometry/ellipse.h>
#include <zorvi/geometry/render_buffer.h>
#include <zorvi/geometry/text.h>

#include <cstring>
#include <new>
#include <string>

namespace {

constexpr ZK_Point at = {1, 2, 3};

// The destructor adds one to the caller's counter, which shows when a record lets go of its cache.
// The counter is held by reference and must outlive the object.
struct Counted_Cache : ZK_Cached_Data {
    explicit Counted_Cache(int& deletions) : deleted(deletions) {}
    ~Counted_Cache() override { ++deleted; }
    int& deleted;
};

TEST(Text, NarrowTextOfUnknownLengthIsMeasuredInBytes) {
    struct Case {
        // The last letter of the second text is a string of its own because a hex escape takes in
        // the hex digits after it, and e is one.
        char const* text;
        int length;
    };
    // "gr\u00fc\u00dfe" in UTF-8: five characters in seven bytes, all of them copied.
    for (Case const c : {Case{"abc", 3},
                         Case{"gr\xc3\xbc\xc3\x9f"
                              "e",
                              7},
                         Case{"", 0}}) {
        SCOPED_TRACE(c.text);
        ZK_Text const text(&at, c.text, -1, true);
        EXPECT_EQ(text->length, c.length);
        EXPECT_EQ(text->text_owned, ZK_Text_Data::owns_anchor | ZK_Text_Data::owns_text);
        EXPECT_NE(text->text, c.text);
        EXPECT_STREQ(text->text, c.text);
        EXPECT_NE(text->anchor, &at);
        EXPECT_EQ(*text->anchor, at);
        EXPECT_EQ(text->wide_text, nullptr);
    }
}

TEST(Text, BorrowsBothOrOwnsBoth) {
    support::Counting_Hooks hooks;
    std::wstring const wide = L"xy";
    {
        ZK_Text const borrowed(&at, "abc", -1, false);
        EXPECT_EQ(borrowed->text_owned, 0U);
        EXPECT_EQ(borrowed->anchor, &at);
        EXPECT_EQ(borrowed->length, 3);

        ZK_Text const wide_borrowed(&at, wide.c_str(), 2, false);
        EXPECT_EQ(wide_borrowed->wide_text, wide.c_str());
        // One block for each borrowing text, with none for anchors or characters.
        EXPECT_EQ(hooks.live_blocks(), 2);

        ZK_Text const wide_owned(&at, wide.c_str(), 2, true);
        // The wide copy has no terminator, so it must be read together with its length.
        EXPECT_EQ(hooks.last_size(), 2 * sizeof(wchar_t));
        EXPECT_EQ(std::wstring(wide_owned->wide_text, 2), wide);

        // 1e300 does not fit in a float, so this anchor is kept in double form.
        ZK_Point_D const far = {1e300, 0, 0};
        ZK_Text const unfilled(&far, static_cast<char const*>(nullptr), 4, false);
        // A null text still gets a buffer, so the record owns both arrays although false was
        // passed. Four characters and a terminator make the 5 bytes expected below.
        EXPECT_EQ(unfilled->text_owned, ZK_Text_Data::owns_anchor | ZK_Text_Data::owns_text);
        EXPECT_EQ(unfilled->anchor, nullptr);
        EXPECT_EQ(*unfilled->anchor_d, far);
        EXPECT_EQ(hooks.last_size(), 5U);
    }
    EXPECT_EQ(hooks.live_blocks(), 0);
}

TEST(Text, CloneOwnsCopiesOfABorrowingText) {
    std::wstring const wide = L"wide";
    for (bool narrow : {true, false}) {
        ZK_Text text = narrow ? ZK_Text(&at, "narrow", 6, false) : ZK_Text(&at, wide.c_str(), 4, false);
        ZK_Text const shared = text;
        text.modify();
        EXPECT_EQ(text->text_owned, ZK_Text_Data::owns_anchor | ZK_Text_Data::owns_text);
        EXPECT_EQ(*text->anchor, at);
        EXPECT_NE(text->anchor, &at);
        if (narrow)
            EXPECT_STREQ(text->text, "narrow");
        else
            EXPECT_EQ(std::wstring(text->wide_text, 4), wide);
    }
}

TEST(Text, NegativeLengthFailsWithoutWritingOutsideTheBlock) {
    support::Counting_Hooks hooks;
    for (int length : {-2, -1000}) {
        // Unlike -1, these negative lengths do not ask for measuring and must fail.
        EXPECT_THROW(ZK_Text(&at, "abc", length, true), std::bad_alloc);
        EXPECT_THROW(ZK_Text(&at, L"abc", length, true), std::bad_alloc);
    }
}

TEST(Ellipse, CloneCopiesEveryField) {
    int driver_state = 0;
    ZK_Ellipse ellipse(ZK_Point{1, 2, 3}, ZK_Point{4, 5, 6}, 7, 8);
    EXPECT_EQ(ellipse->driver_pointer, nullptr);
    ellipse.modify().driver_pointer = &driver_state;
    ZK_Ellipse const shared = ellipse;
    ellipse.modify();
    ASSERT_NE(ellipse.get(), shared.get());
    EXPECT_EQ(ellipse->first_point, (ZK_Point{1, 2, 3}));
    EXPECT_EQ(ellipse->second_point, (ZK_Point{4, 5, 6}));
    EXPECT_EQ(ellipse->first_value, 7);
    EXPECT_EQ(ellipse->second_value, 8);
    EXPECT_EQ(ellipse->driver_pointer, &driver_state);
}

TEST(RenderBuffer, ReplacesItsCacheAndClonesWithoutIt) {
    int deleted = 0;
    ZK_Pointer<ZK_RenderBuffer_Data> buffer = new ZK_RenderBuffer_Data(640, 480);
    EXPECT_TRUE(buffer->driver_flag);
    EXPECT_EQ(buffer->driver_pointers[1], nullptr);
    EXPECT_EQ(buffer->driver_values[3], 0);
    buffer.modify().driver_values[2] = 5;

    auto const* first = new Counted_Cache(deleted);
    buffer->set_cached_data(first);
    // Setting the cache already held must not delete it, or the record would keep a dangling
    // pointer.
    buffer->set_cached_data(first);
    EXPECT_EQ(deleted, 0);
    buffer->set_cached_data(new Counted_Cache(deleted));
    EXPECT_EQ(deleted, 1);

    ZK_Pointer<ZK_RenderBuffer_Data> const clone = buffer->copy();
    // A cache held by both records would be deleted twice.
    EXPECT_FALSE(clone->cached_data);
    EXPECT_EQ(clone->creation_values[0], 640);
    EXPECT_EQ(clone->creation_values[1], 480);
    EXPECT_EQ(clone->driver_values[2], 5);
    buffer.release();
    EXPECT_EQ(deleted, 2);
}

} // namespace
