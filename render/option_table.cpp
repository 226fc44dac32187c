/*
 * Stores named, typed options in tables and merges one table into another. An option pairs a
 * definition (name, type, count, scope) with a value and a flag that tells an explicit setting
 * from an inherited one; set and inherit on the table rest on that flag. Tables nest through
 * aggregate options, which the path form of find descends into. The lookups walk the table with
 * first and next, which share one cursor per table.
 */
#include <zorvi/core/scratch_array.h>
#include <zorvi/core/string.h>
#include <zorvi/geometry/contour_set.h>
#include <zorvi/render/option_definition.h>
#include <zorvi/render/option_table.h>

#include <cwchar>

namespace {

constexpr int path_room = 256;

bool is_separator(wchar_t c) { return c == L'/' || c == L'\\'; }

// A null on either side counts as different, even when both are null.
bool same_text(wchar_t const* a, wchar_t const* b) { return a && b && std::wcscmp(a, b) == 0; }

// Compares lengths first, so two empty names are equal without their text being read, and wmemcmp
// also covers characters after an embedded terminator.
bool same_name(ZK_String const& a, ZK_String const& b) {
    return a.length() == b.length() && (a.length() <= 0 || std::wmemcmp(a.text(), b.text(), a.length()) == 0);
}

} // namespace

ZK_Option_Definition_Data::ZK_Option_Definition_Data(ZK_String const& option_name, ZK_Option_Enum::Type element_type,
                                                     int element_count, ZK_Option_Enum::Scope option_scope)
    : name(option_name), type(element_type), count(element_count), scope(option_scope) {}

ZK_Option_Definition_Data::ZK_Option_Definition_Data(ZK_Option_Definition_Data const& other) = default;

ZK_Counted* ZK_Option_Definition_Data::copy() const { return new ZK_Option_Definition_Data(*this); }

ZK_Option_Definition::ZK_Option_Definition(ZK_String const& name, ZK_Option_Enum::Type type, int count,
                                           ZK_Option_Enum::Scope scope)
    : ZK_Pointer(new ZK_Option_Definition_Data(name, type, count, scope)) {}

ZK_Option::ZK_Option(ZK_Option_Definition const& definition) : definition_record(definition) {}

ZK_Option::ZK_Option(ZK_Option_Definition const& definition, ZK_Option_Value const& initial)
    : definition_record(definition), value(initial) {}

ZK_Option::ZK_Option(ZK_Option const& other) = default;

// The value goes before the definition.
ZK_Option::~ZK_Option() = default;

// Takes type and count from the value, so value must be built before this runs. An option made
// from three ints gets type Int and count 3.
void ZK_Option::make_definition(ZK_String const& name, ZK_Option_Enum::Scope scope) {
    definition_record = ZK_Option_Definition(name, value->type, value->count, scope);
}

// Both lists arrive in parentheses so that their commas do not split the macro arguments;
// ZORVI_UNPARENTHESIZE strips them again. The value is built in the initializer list, ahead of the
// make_definition call that reads it.
#define ZORVI_OPTION_CONSTRUCTOR(parameters, arguments)                                                                \
    ZK_Option::ZK_Option(ZK_String const& name, ZK_Option_Enum::Scope scope, ZORVI_UNPARENTHESIZE parameters)          \
        : value(ZORVI_UNPARENTHESIZE arguments) {                                                                      \
        make_definition(name, scope);                                                                                  \
    }
#define ZORVI_UNPARENTHESIZE(...) __VA_ARGS__

ZORVI_OPTION_CONSTRUCTOR((bool v), (v))
ZORVI_OPTION_CONSTRUCTOR((int a), (a))
ZORVI_OPTION_CONSTRUCTOR((int a, int b), (a, b))
ZORVI_OPTION_CONSTRUCTOR((int a, int b, int c), (a, b, c))
ZORVI_OPTION_CONSTRUCTOR((int a, int b, int c, int d), (a, b, c, d))
ZORVI_OPTION_CONSTRUCTOR((int a, int b, int c, int d, int e, int f), (a, b, c, d, e, f))
ZORVI_OPTION_CONSTRUCTOR((long long v), (v))
ZORVI_OPTION_CONSTRUCTOR((long v), (v))
ZORVI_OPTION_CONSTRUCTOR((float a), (a))
ZORVI_OPTION_CONSTRUCTOR((float a, float b), (a, b))
ZORVI_OPTION_CONSTRUCTOR((float a, float b, float c), (a, b, c))
ZORVI_OPTION_CONSTRUCTOR((float a, float b, float c, float d), (a, b, c, d))
ZORVI_OPTION_CONSTRUCTOR((float a, float b, float c, float d, float e, float f), (a, b, c, d, e, f))
ZORVI_OPTION_CONSTRUCTOR((ZK_String const& text), (text))
ZORVI_OPTION_CONSTRUCTOR((ZK_Palette const& palette), (palette))
ZORVI_OPTION_CONSTRUCTOR((ZK_Contour_Set const& contours), (contours))
ZORVI_OPTION_CONSTRUCTOR((void const* pointer), (pointer))
ZORVI_OPTION_CONSTRUCTOR((ZK_Aggregate_Option const& table), (table))
ZORVI_OPTION_CONSTRUCTOR((double a), (a))
ZORVI_OPTION_CONSTRUCTOR((double a, double b), (a, b))

#undef ZORVI_OPTION_CONSTRUCTOR
#undef ZORVI_UNPARENTHESIZE

ZK_Option_Definition_Data const& ZK_Option::definition() const noexcept { return *definition_record; }

ZK_String const& ZK_Option::name() const { return definition_record->name; }

ZK_Option_Enum::Type ZK_Option::type() const { return definition_record->type; }

bool ZK_Option::is_local() const { return definition_record->scope == ZK_Option_Enum::Local; }

bool ZK_Option::is_global() const { return definition_record->scope == ZK_Option_Enum::Global; }

// A null handle is replaced by a default value, so the type can be read without a null test. A
// value of type None clears the explicit flag, which lets a later inherit replace it.
void ZK_Option::set(ZK_Option_Value const& new_value) {
    ZK_Option_Value taken = new_value ? new_value : ZK_Option_Value();
    explicitly_set = taken->type != ZK_Option_Enum::None;
    value = std::move(taken);
}

// An explicit setting wins over an inherited value, and a null inherited handle changes nothing.
// The flag stays false, so a later inherit can replace the value again.
void ZK_Option::inherit(ZK_Option_Value const& inherited) {
    if (!explicitly_set && inherited)
        value = inherited;
}

ZK_Option_Table::ZK_Option_Table() noexcept = default;

ZK_Option_Table::ZK_Option_Table(ZK_Option_Table const& other) : ZK_Counted(other) {
    // Adds a new copy of each option rather than the pointers, so the two tables do not share
    // option objects.
    for (ZK_Option const* option : other.options)
        add(*option);
}

ZK_Option_Table::~ZK_Option_Table() = default;

ZK_Counted* ZK_Option_Table::copy() const { return new ZK_Option_Table(*this); }

// Restarts the table's single cursor. Since find and find_whole_name move it too, a loop over
// first and next must not call them on the same table.
ZK_Option* ZK_Option_Table::first() const noexcept {
    cursor = options.begin();
    return cursor == options.end() ? nullptr : *cursor;
}

ZK_Option* ZK_Option_Table::next() const noexcept {
    // At the end the cursor is not advanced, so repeated calls keep returning null.
    if (cursor == options.end() || ++cursor == options.end())
        return nullptr;
    return *cursor;
}

// Stores a copy and returns a pointer to that copy, found by walking to the last element. Names
// are not checked for duplicates; the lookups return the first match.
ZK_Option* ZK_Option_Table::add(ZK_Option const& option) {
    options.append(new ZK_Option(option));
    ZK_Option* added = nullptr;
    for (ZK_Option* each : options)
        added = each;
    return added;
}

ZK_Option* ZK_Option_Table::find(ZK_String const& path) const { return find(path.text()); }

ZK_Option* ZK_Option_Table::find(wchar_t const* path) const {
    int const length = path ? ZR_Wide_String_Length(path) : 0;
    if (length <= 0)
        return nullptr;
    // A writable copy is needed because the separator is overwritten with a terminator. For
    // "a/b/c" the copy then reads "a" and rest points at "b/c" inside the same buffer, which must
    // outlive the nested find.
    ZK_Scratch_Array<wchar_t, path_room> work(length + 1);
    std::wmemcpy(work.data(), path, static_cast<std::size_t>(length) + 1);
    wchar_t const* rest = nullptr;
    // Starts at 1, so a leading separator stays part of the name: "/a/b" splits into "/a" and "b".
    for (int i = 1; i < length; ++i) {
        if (is_separator(work[i])) {
            work[i] = L'\0';
            rest = work.data() + i + 1;
            break;
        }
    }
    ZK_Option* match = nullptr;
    for (ZK_Option* option = first(); option && !match; option = next()) {
        if (same_text(option->name().text(), work.data()))
            match = option;
    }
    // The match itself is the answer when the path ends here, also for "a/" with its empty rest. A
    // rest after an option that is not an aggregate is ignored.
    if (!match || match->type() != ZK_Option_Enum::Aggregate || !rest || *rest == L'\0')
        return match;
    // An aggregate option without a table holds nothing to find.
    ZK_Aggregate_Option const* nested = match->value->elements<ZK_Aggregate_Option>(ZK_Option_Enum::Aggregate);
    return nested && *nested ? (*nested)->find(rest) : nullptr;
}

// Treats separators as ordinary characters and does not descend into nested tables, unlike find.
ZK_Option* ZK_Option_Table::find_whole_name(ZK_String const& name) const {
    for (ZK_Option* option = first(); option; option = next()) {
        if (same_name(option->name(), name))
            return option;
    }
    return nullptr;
}

// Clears the flags only; the values remain until a set or an inherit replaces them.
void ZK_Option_Table::unset() noexcept {
    for (ZK_Option* option : options)
        option->explicitly_set = false;
}

void ZK_Option_Table::set(ZK_Option_Table const& other) {
    for (ZK_Option const* option : other.options) {
        if (!option->explicitly_set)
            continue;
        // An aggregate is replaced as a whole here, not merged with the nested table. An option
        // that is missing is added with its explicit flag copied along.
        if (ZK_Option* here = find_whole_name(option->name()))
            here->set(option->value);
        else
            add(*option);
    }
}

void ZK_Option_Table::inherit(ZK_Option_Table const& other) {
    for (ZK_Option const* option : other.options) {
        // Local options do not pass from table to table this way.
        if (!option->is_global())
            continue;
        // An option added by inheritance has its copied flag cleared, so a later inherit can still
        // replace its value.
        if (ZK_Option* here = find_whole_name(option->name()))
            here->inherit(option->value);
        else
            add(*option)->explicitly_set = false;
    }
}

// Starts with an empty table instead of a null handle, so options can be added at once.
ZK_Aggregate_Option::ZK_Aggregate_Option() : ZK_Pointer(new ZK_Option_Table) {}
