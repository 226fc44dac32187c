/*
 * Exercises the wide string class: null against empty, copying, concatenating, formatting and
 * behaviour when memory is refused. Most results pass through shown, which also compares the
 * stored length with the text, so a wrong length fails even where the text is right. Several cases
 * pass a string its own text, which has to stay readable until the result is built.
 */
#include "support/counting_hooks.h"

#include <zorvi/core/string.h>

#include <cwchar>
#include <string>

namespace {

// The text of a string, or "<null>" for the null string, with a check of its length against its text.
std::wstring shown(ZK_String const& string) {
    if (string.is_null()) {
        EXPECT_EQ(string.length(), -1);
        return L"<null>";
    }
    EXPECT_EQ(string.length(), static_cast<int>(std::wcslen(string.text())));
    return string.text();
}

TEST(String, TellsTheNullStringFromTheEmptyOne) {
    EXPECT_EQ(shown(ZK_String()), L"<null>");
    EXPECT_EQ(shown(ZK_String(nullptr)), L"<null>");
    EXPECT_EQ(shown(ZK_String(L"")), L"");
    EXPECT_EQ(shown(ZK_String(ZK_String(L"abc"))), L"abc");
    EXPECT_EQ(shown(ZK_String(ZK_String())), L"<null>");
    EXPECT_EQ(ZR_Wide_String_Length(L"four"), 4);
}

TEST(String, ReusesItsBufferOnlyForACopyOfEqualLength) {
    ZK_String string(L"abc");
    wchar_t const* buffer = string.text();
    string.copy(ZK_String(L"xyz"));
    // Three characters replace three, so the buffer stays; the six of the next copy need another
    // one.
    EXPECT_EQ(string.text(), buffer);
    EXPECT_EQ(shown(string), L"xyz");
    string.copy(ZK_String(L"longer"));
    EXPECT_EQ(shown(string), L"longer");
    string.copy(ZK_String());
    EXPECT_EQ(shown(string), L"<null>");
    // A string that is null already must survive being copied onto itself.
    string.copy(string);
    EXPECT_EQ(shown(string), L"<null>");
}

TEST(String, CopiesATextThatLiesInItsOwnBuffer) {
    ZK_String string(L"abcdef");
    // The source is the tail of the buffer being replaced, so it must be read before that buffer
    // is freed.
    string.copy(string.text() + 2);
    EXPECT_EQ(shown(string), L"cdef");
    string.copy(static_cast<wchar_t const*>(nullptr));
    EXPECT_EQ(shown(string), L"<null>");
}

TEST(String, Concatenates) {
    ZK_String const null;
    // tail_as_text picks the overload. It matters for a null head: a null string added to it
    // leaves it null, whereas the same tail passed as text makes it empty.
    struct Case {
        ZK_String head;
        ZK_String tail;
        bool tail_as_text;
        wchar_t const* expected;
    };
    Case const cases[] = {
        {ZK_String(L"ab"), ZK_String(L"cd"), false, L"abcd"},
        {ZK_String(L"ab"), ZK_String(L"cd"), true, L"abcd"},
        {ZK_String(L"abc"), null, false, L"abc"},
        {null, null, false, L"<null>"},
        {null, null, true, L""},
        {null, ZK_String(L""), true, L""},
        {null, ZK_String(L""), false, L""},
        {ZK_String(L""), ZK_String(L"x"), false, L"x"},
    };
    for (Case const& row : cases) {
        SCOPED_TRACE(testing::Message() << shown(row.head) << " + " << shown(row.tail) << " as text "
                                        << row.tail_as_text);
        ZK_String sum = row.head;
        if (row.tail_as_text)
            sum.concatenate(row.tail.text());
        else
            sum.concatenate(row.tail);
        EXPECT_EQ(shown(sum), row.expected);
    }

    ZK_String twice(L"ab");
    twice.concatenate(twice);
    EXPECT_EQ(shown(twice), L"abab");
    // Offset 3 in "abab" is the last "b", which gives "ababb".
    twice.concatenate(twice.text() + 3);
    EXPECT_EQ(shown(twice), L"ababb");
}

TEST(String, AddsInEachForm) {
    ZK_String const ab(L"ab");
    ZK_String const cd(L"cd");
    EXPECT_EQ(shown(ab + cd), L"abcd");
    EXPECT_EQ(shown(L"ab" + cd), L"abcd");
    EXPECT_EQ(shown(ab + L"cd"), L"abcd");
    EXPECT_EQ(shown(ZK_String() + static_cast<wchar_t const*>(nullptr)), L"");
}

TEST(String, Formats) {
    ZK_String string(L"old");
    EXPECT_EQ(string.Format(L"%d", 42), 2);
    EXPECT_EQ(shown(string), L"42");
    // An empty format and a null one both return 0; the string tells them apart, being empty after
    // the first and null after the second.
    EXPECT_EQ(string.Format(L""), 0);
    EXPECT_EQ(shown(string), L"");
    EXPECT_EQ(string.Format(static_cast<wchar_t const*>(nullptr)), 0);
    EXPECT_EQ(shown(string), L"<null>");

    // Texts and characters are wide whatever the platform's convention, and a long takes its own size.
    EXPECT_EQ(string.Format(L"%s=%c %-4s|%ls %5.1f %ld%%", L"name", L'x', L"ab", L"w", 2.3, 1L << 30), 31);
    EXPECT_EQ(shown(string), L"name=x ab  |w   2.3 1073741824%");

    ZK_String const format(L"%03d:%s");
    // The arguments may lie in the string itself.
    EXPECT_EQ(string.Format(format, 7, string.text() + 7), 28);
    EXPECT_EQ(shown(string), L"007:ab  |w   2.3 1073741824%");
    EXPECT_EQ(string.Format(ZK_String(L"")), 0);
    EXPECT_EQ(shown(string), L"");

    // A format longer than the room for its rewriting on the stack.
    std::wstring const long_format = std::wstring(300, L'x') + L"%s";
    EXPECT_EQ(string.Format(long_format.c_str(), L"!"), 301);
    // The 300 filling characters take indexes 0 to 299, so the argument must land right after
    // them.
    EXPECT_EQ(string.text()[300], L'!');

    // What does not fit the room of 4095 characters is no result at all.
    EXPECT_EQ(string.Format(L"%4095d", 1), 4095);
    EXPECT_EQ(string.Format(L"%4096d", 1), 0);
    EXPECT_EQ(shown(string), L"<null>");
}

TEST(String, LeavesItselfWholeWhenABlockIsRefused) {
    // A hook may refuse by returning null or by throwing, and callers must see the same
    // std::bad_alloc for both.
    for (support::Failure how : {support::Failure::by_null, support::Failure::by_exception}) {
        // Made before the hooks, so its own block uses up no refusal and it outlives them.
        ZK_String string(L"abc");
        support::Counting_Hooks hooks;
        hooks.fail_nth(1, how);
        // The lengths differ from 3 on purpose: a string of equal length would reuse the buffer
        // and ask for no block to refuse.
        EXPECT_THROW(string.copy(ZK_String(L"longer")), std::bad_alloc);
        hooks.fail_nth(1, how);
        EXPECT_THROW(string.concatenate(L"d"), std::bad_alloc);
        hooks.fail_nth(1, how);
        EXPECT_THROW(string.copy(L"x"), std::bad_alloc);
        EXPECT_EQ(shown(string), L"abc");
    }
}

TEST(String, LeaksNothingWhenAnAllocationFails) {
    support::with_each_allocation_failing([] {
        ZK_String string(L"first");
        ZK_String other = string + L" second";
        other.concatenate(other);
        string.copy(other);
        // The doubled "first second" has 24 characters and " and 3" adds 6, so the string and its
        // copy below have length 30.
        string.Format(L"%s and %d", other.text(), 3);
        // If the text cannot be copied, the constructor throws and the new expression must give
        // back the object's own memory.
        auto* on_heap = new ZK_String(string);
        EXPECT_EQ(on_heap->length(), string.length());
        delete on_heap;
    });
}

} // namespace
