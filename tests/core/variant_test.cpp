/*
 * Tests the variant, a handle to a counted record that holds a scalar, a colour, a text or a list
 * of named elements. Copies share a record until one is changed, unless the change is asked for in
 * place. The tests follow what that sharing makes delicate: arguments that lie in the record being
 * changed, lists put into themselves, and cached data. Where Counting_Hooks is used, it must
 * outlive the variants, so these sit in an inner block before live blocks are counted.
 */
#include "support/counting_hooks.h"

#include <zorvi/core/variant.h>

#include <string>
#include <vector>

namespace {

// The names of a list, in order.
std::vector<std::wstring> names(ZK_Variant const& variant) {
    std::vector<std::wstring> found;
    wchar_t const* name = nullptr;
    ZK_Variant* element = nullptr;
    // The loop relies on get_elem_at returning false past the end; the names are copied out
    // because the pointers belong to the variant.
    for (int i = 0; variant.get_elem_at(i, name, element); ++i)
        found.emplace_back(name);
    EXPECT_EQ(static_cast<int>(found.size()), variant.get_elem_count());
    return found;
}

ZK_Variant integer(int value) {
    ZK_Variant variant;
    variant.set_value(value);
    return variant;
}

TEST(Variant, ReadsOnlyItsOwnTypeExceptIntegersAsBooleans) {
    ZK_RGB const teal{0.0f, 0.5f, 0.5f};
    ZK_Variant empty, boolean, number, real, color, text, list;
    boolean.set_value(true);
    number.set_value(5);
    real.set_value(2.5f);
    color.set_value(&teal);
    text.set_value(L"text");
    list.set_elem(L"a", number);

    // Each row gives what every reader returns for one variant. A reader of the wrong type answers
    // zero, false or null instead of converting; the integer 5 read as a boolean is the exception.
    struct Case {
        char const* what;
        ZK_Variant const& variant;
        bool as_boolean;
        int as_int;
        float as_float;
        bool has_rgb, has_text;
        int elements;
    };
    Case const cases[] = {
        {"empty", empty, false, 0, 0.0f, false, false, 0},   {"boolean", boolean, true, 0, 0.0f, false, false, 0},
        {"integer", number, true, 5, 0.0f, false, false, 0}, {"float", real, false, 0, 2.5f, false, false, 0},
        {"colour", color, false, 0, 0.0f, true, false, 0},   {"text", text, false, 0, 0.0f, false, true, 0},
        {"list", list, false, 0, 0.0f, false, false, 1},
    };
    for (Case const& row : cases) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(row.variant.as_boolean(), row.as_boolean);
        EXPECT_EQ(row.variant.as_int(), row.as_int);
        EXPECT_EQ(row.variant.as_float(), row.as_float);
        EXPECT_EQ(row.variant.as_rgb() != nullptr, row.has_rgb);
        EXPECT_EQ(row.variant.as_char() != nullptr, row.has_text);
        EXPECT_EQ(row.variant.get_elem_count(), row.elements);
    }
    EXPECT_EQ(*color.as_rgb(), teal);
    // The variant keeps its own copy of the colour, so the caller's may go away.
    EXPECT_NE(color.as_rgb(), &teal);
    EXPECT_STREQ(text.as_char(), L"text");
    EXPECT_FALSE(integer(0).as_boolean());

    // A null text does not make a text variant but an empty one.
    text.set_value(static_cast<wchar_t const*>(nullptr));
    EXPECT_EQ(text->type(), ZK_Variant_Type::empty);
    list.reset();
    EXPECT_EQ(list.get_elem_count(), 0);
}

TEST(Variant, KeepsOneElementOfANameInAnyCaseMovedToTheEnd) {
    ZK_Variant list;
    list.set_elem(L"colour", integer(1));
    list.set_elem(L"size", integer(2));
    // The name matches "colour" without regard to case: the old element goes, and the new one is
    // added last under its new spelling.
    list.set_elem(L"COLOUR", integer(3));
    EXPECT_EQ(names(list), (std::vector<std::wstring>{L"size", L"COLOUR"}));

    ZK_Variant* found = nullptr;
    ASSERT_TRUE(list.get_elem(L"Colour", found));
    EXPECT_EQ(found->as_int(), 3);

    // Points at a known object so that the test can see a failed search leave it alone.
    ZK_Variant* untouched = &list;
    EXPECT_FALSE(list.get_elem(L"weight", untouched));
    EXPECT_EQ(untouched, &list);
    wchar_t const* name = nullptr;
    // Two elements have the indexes 0 and 1, so 2 is the first one past the end.
    EXPECT_FALSE(list.get_elem_at(2, name, found));
    EXPECT_FALSE(list.get_elem_at(-1, name, found));

    // A scalar becomes a list.
    ZK_Variant scalar = integer(9);
    // A null name is stored as an empty one, and the former 9 is gone, so as_int gives 0
    // afterwards.
    scalar.set_elem(nullptr, integer(4));
    EXPECT_EQ(names(scalar), (std::vector<std::wstring>{L""}));
    EXPECT_EQ(scalar.as_int(), 0);
}

TEST(Variant, CopiesASharedRecordUnlessAskedToChangeItInPlace) {
    ZK_Variant first;
    first.set_elem(L"a", integer(1));
    ZK_Variant const second = first;

    // The record is shared here, so the first variant must get its own before the element is
    // added.
    first.set_elem(L"b", integer(2));
    EXPECT_EQ(names(first), (std::vector<std::wstring>{L"a", L"b"}));
    EXPECT_EQ(names(second), (std::vector<std::wstring>{L"a"}));

    ZK_Variant third = second;
    int const serial = second->change_serial;
    // In place, the change goes to the shared record itself: the second variant turns from a list
    // into 7 as well.
    third.set_value(7, true);
    EXPECT_EQ(second.as_int(), 7);
    EXPECT_NE(second->change_serial, serial);

    // A copied list shares its elements' records: changing one through the copy copies it.
    ZK_Variant* in_first = nullptr;
    ASSERT_TRUE(first.get_elem(L"a", in_first));
    ZK_Variant copy = first;
    copy.set_elem(L"c", integer(3));
    ZK_Variant* in_copy = nullptr;
    ASSERT_TRUE(copy.get_elem(L"a", in_copy));
    // The element's record is held by both lists, so this write must give the copy a record of its
    // own and leave the 1 in the first list.
    in_copy->set_value(5);
    EXPECT_EQ(in_first->as_int(), 1);
}

TEST(Variant, TakesArgumentsThatLieInItsOwnRecord) {
    support::Counting_Hooks hooks;
    {
        ZK_Variant text;
        text.set_value(L"abcdef");
        // The new text lies in the old one, which must therefore not be freed before it is copied.
        text.set_value(text.as_char() + 2);
        EXPECT_STREQ(text.as_char(), L"cdef");
        // Here the name is the variant's own text, which disappears as the variant becomes a list.
        text.set_elem(text.as_char(), integer(1));
        EXPECT_EQ(names(text), (std::vector<std::wstring>{L"cdef"}));

        ZK_RGB const red{1, 0, 0};
        ZK_Variant color;
        color.set_value(&red);
        color.set_value(color.as_rgb());
        EXPECT_EQ(*color.as_rgb(), red);

        // The name and the value of the element that the call replaces.
        ZK_Variant list;
        list.set_elem(L"name", integer(8));
        wchar_t const* name = nullptr;
        ZK_Variant* element = nullptr;
        list.get_elem_at(0, name, element);
        // Both arguments belong to the element with this name, which is removed by the call; they
        // must be copied or held first.
        list.set_elem(name, *element);
        ASSERT_TRUE(list.get_elem(L"NAME", element));
        EXPECT_EQ(element->as_int(), 8);
    }
    EXPECT_EQ(hooks.live_blocks(), 0);
}

TEST(Variant, HoldsACopyOfItselfAndNeverACycle) {
    support::Counting_Hooks hooks;
    {
        ZK_Variant list;
        list.set_elem(L"a", integer(1));
        // The stored value is the list as it was before the call, so it has "a" but no "self".
        // Storing the record in itself would make a cycle that counting never frees.
        list.set_elem(L"self", list);
        ZK_Variant* self = nullptr;
        ASSERT_TRUE(list.get_elem(L"self", self));
        EXPECT_NE(self->get(), list.get());
        EXPECT_EQ(names(*self), (std::vector<std::wstring>{L"a"}));

        // In place, a record shared by an element of the value is reached two levels down.
        ZK_Variant inner, outer;
        inner.set_elem(L"x", integer(1));
        outer.set_elem(L"inner", inner);
        // The outer list already holds the inner record. Changed in place, that record would hold
        // the outer one and so reach itself; the nested list must become a separate record, still
        // with "x" alone.
        inner.set_elem(L"outer", outer, true);
        ZK_Variant* held = nullptr;
        ASSERT_TRUE(inner.get_elem(L"outer", held));
        ASSERT_TRUE(held->get_elem(L"inner", held));
        EXPECT_NE(held->get(), inner.get());
        EXPECT_EQ(names(*held), (std::vector<std::wstring>{L"x"}));
    }
    EXPECT_EQ(hooks.live_blocks(), 0);
}

TEST(Variant, CopiesOwnColoursAndLeavesTheCacheBehind) {
    struct Cache : ZK_Cached_Data {
        explicit Cache(int& count) : deleted(count) {}
        ~Cache() override { ++deleted; }
        int& deleted;
    };
    support::Counting_Hooks hooks;
    // Outside the block because caches deleted at its end still count themselves here.
    int deleted = 0;
    {
        ZK_RGB const blue{0, 0, 1};
        ZK_Variant first;
        first.set_value(&blue);
        Cache const* cache = new Cache(deleted);
        first.set_cached_data(cache);
        ZK_Variant second = first;
        // The record is shared at this point, so setting the colour makes a new one, which must
        // not take the cache along: two records would then claim the same cache.
        second.set_value(&blue);
        EXPECT_NE(first.as_rgb(), second.as_rgb());
        first.reset();
        second.reset();
        // Resetting a variant does not delete a cache.
        EXPECT_EQ(deleted, 0);

        first.set_cached_data(new Cache(deleted));
        delete cache; // a former cache is the driver's to delete
        first.invalidate_cached_data();
        // One deletion was the explicit one, the other came from invalidating; the cache set next
        // is the third, deleted with its record.
        EXPECT_EQ(deleted, 2);
        first.set_cached_data(new Cache(deleted));
    }
    EXPECT_EQ(deleted, 3);
    EXPECT_EQ(hooks.live_blocks(), 0);
}

TEST(Variant, LeaksNothingWhenAnAllocationFails) {
    support::with_each_allocation_failing([] {
        ZK_RGB const gray{0.5f, 0.5f, 0.5f};
        ZK_Variant list;
        list.set_elem(L"text", ZK_Variant());
        ZK_Variant* element = nullptr;
        list.get_elem(L"text", element);
        // The pointer leads to the list's own element, so the text set here is what the list holds
        // from now on.
        element->set_value(L"a text");
        ZK_Variant color;
        color.set_value(&gray);
        list.set_elem(L"color", color);
        list.set_elem(L"self", list);
        // The variant takes over the new record from copy and must free it if a later step fails.
        ZK_Variant copy(list->copy());
        copy.set_elem(L"TEXT", integer(2));
        // "TEXT" replaces "text", so there are still three elements with "color" and "self".
        EXPECT_EQ(copy.get_elem_count(), 3);
    });
}

} // namespace
