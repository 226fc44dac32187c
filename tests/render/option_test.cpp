/*
 * Tests option values, single options, option tables and the renderer and device option groups
 * built on them. A value is a counted, typed array; an option pairs one with a name, a global or
 * local scope and an explicit flag; a table keeps options in order, and an aggregate option nests
 * a further table. That flag and the scope decide what moves between tables: set passes on
 * explicit options, inherit passes on global ones without overriding explicit ones. The option
 * groups append their options to a given table and keep pointers to them, so the table must
 * outlive the group.
 */
#include "support/counting_hooks.h"

#include <zorvi/core/string.h>
#include <zorvi/geometry/contour_set.h>
#include <zorvi/render/option_definition.h>
#include <zorvi/render/renderer_options.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using Type = ZK_Option_Enum::Type;

// Makes a null string distinguishable from an empty one in failure output.
std::wstring text_of(ZK_String const& s) { return s.is_null() ? L"<null>" : std::wstring(s.text()); }

std::vector<std::wstring> names_of(ZK_Option_Table const& table) {
    std::vector<std::wstring> names;
    // next takes no position, so the table itself remembers where the walk is. A second walk of
    // the same table inside this loop would disturb it.
    for (ZK_Option const* option = table.first(); option; option = table.next())
        names.push_back(text_of(option->name()));
    return names;
}

ZK_Option global(wchar_t const* name, int value) { return {ZK_String(name), ZK_Option_Enum::Global, value}; }
ZK_Option local(wchar_t const* name, int value) { return {ZK_String(name), ZK_Option_Enum::Local, value}; }

// Dereferences without a check, so the option must exist and hold at least one Int; for another
// type elements gives null.
int int_of(ZK_Option const* option) { return *option->value->elements<int>(ZK_Option_Enum::Int); }

TEST(OptionValue, TypedConstructorsWriteTheirElementsInOrder) {
    struct Case {
        ZK_Option_Value value;
        Type type;
        int count;
    } const cases[] = {
        {ZK_Option_Value(), ZK_Option_Enum::None, 0},
        {ZK_Option_Value(true), ZK_Option_Enum::Bool, 1},
        {ZK_Option_Value(1, 2, 3), ZK_Option_Enum::Int, 3},
        {ZK_Option_Value(1, 2, 3, 4, 5, 6), ZK_Option_Enum::Int, 6},
        {ZK_Option_Value(7L), ZK_Option_Enum::Long, 1},
        {ZK_Option_Value(1.5F, 2.5F), ZK_Option_Enum::Float, 2},
        {ZK_Option_Value(static_cast<void const*>(nullptr), nullptr), ZK_Option_Enum::Pointer, 2},
        {ZK_Option_Value(0.25, 0.5), ZK_Option_Enum::Double, 2},
        {ZK_Option_Value(1LL << 40), ZK_Option_Enum::Int64, 1},
        {ZK_Option_Value(ZK_String(L"abc")), ZK_Option_Enum::String, 1},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_EQ(c.value->type, c.type);
        EXPECT_EQ(c.value->count, c.count);
        // Only the None type goes without storage.
        EXPECT_EQ(c.value->values == nullptr, c.type == ZK_Option_Enum::None);
    }
    EXPECT_EQ(std::vector<int>(cases[2].value->elements<int>(ZK_Option_Enum::Int, 3),
                               cases[2].value->elements<int>(ZK_Option_Enum::Int, 3) + 3),
              (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(cases[5].value->elements<float>(ZK_Option_Enum::Float, 2)[1], 2.5F);
    // 2 to the power of 40 doesn't fit in 32 bits, so a narrower element would lose it.
    EXPECT_EQ(*cases[8].value->elements<std::int64_t>(ZK_Option_Enum::Int64), std::int64_t{1} << 40);
    // Long elements are read as 32 bits wide, whatever the size of long on the platform.
    EXPECT_EQ(*ZK_Option_Value(1L << 20)->elements<std::int32_t>(ZK_Option_Enum::Long), 1 << 20);
    // Asking for more elements than are stored, or for another type, gives null. Asking for fewer
    // is allowed, as the reads of a single element show.
    EXPECT_EQ(cases[2].value->elements<int>(ZK_Option_Enum::Int, 4), nullptr);
    EXPECT_EQ(cases[2].value->elements<int>(ZK_Option_Enum::Long), nullptr);
}

TEST(OptionValue, CopiesDuplicateStringsAndShareRecords) {
    // Each element gets a record of its own. One handle repeated three times would make a change
    // to one palette show in all of them.
    ZK_Option_Value const palettes(ZK_Option_Enum::Palette, 3);
    ZK_Palette const* held = palettes->elements<ZK_Palette>(ZK_Option_Enum::Palette, 3);
    EXPECT_FALSE(held[0] == held[1] || held[1] == held[2] || held[0] == held[2]);
    ZK_Option_Value const tables(ZK_Option_Enum::Aggregate, 2);
    ZK_Aggregate_Option const* nested = tables->elements<ZK_Aggregate_Option>(ZK_Option_Enum::Aggregate, 2);
    EXPECT_FALSE(nested[0] == nested[1]);

    ZK_Option_Value copy = palettes;
    // Separates the copy from the original array, but its elements still refer to the same
    // palettes, hence two references on the first one.
    copy.modify();
    ZK_Palette const* copied = copy->elements<ZK_Palette>(ZK_Option_Enum::Palette, 3);
    EXPECT_TRUE(copied[0] == held[0]);
    EXPECT_EQ(held[0]->reference_count, 2);

    ZK_Option_Value const text(ZK_String(L"abc"));
    ZK_Option_Value other = text;
    ZK_String& changed = other.modify().elements<ZK_String>(ZK_Option_Enum::String)[0];
    // Strings, unlike palettes, are duplicated with the array, so an edit in place must not reach
    // the original.
    changed.copy(L"xyz");
    EXPECT_EQ(text_of(*text->elements<ZK_String>(ZK_Option_Enum::String)), L"abc");
    EXPECT_EQ(text_of(changed), L"xyz");
}

TEST(OptionValue, ContourSetsAreShared) {
    ZK_Point const triangle[] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    ZK_Contour_Set const contours(3, triangle, true);
    ZK_Option const option(ZK_String(L"Clip"), ZK_Option_Enum::Local, contours);
    EXPECT_EQ(option.type(), ZK_Option_Enum::Contour_Set);
    EXPECT_TRUE(*option.value->elements<ZK_Contour_Set>(ZK_Option_Enum::Contour_Set) == contours);
    EXPECT_EQ(contours->reference_count, 2);
    // Contour sets made without a source are empty handles, where palettes would each get a
    // record.
    ZK_Option_Value const empty(ZK_Option_Enum::Contour_Set, 2);
    EXPECT_FALSE(empty->elements<ZK_Contour_Set>(ZK_Option_Enum::Contour_Set, 2)[1]);
}

TEST(OptionValue, NegativeCountsFailAsAllocations) {
    support::Counting_Hooks const hooks;
    // A negative count must not reach the heap as a huge unsigned size. It ends in the same
    // exception as a failed allocation, for plain elements and for strings alike.
    EXPECT_THROW(ZK_Option_Value(ZK_Option_Enum::Int, -1), std::bad_alloc);
    EXPECT_THROW(ZK_Option_Value(ZK_Option_Enum::String, -1), std::bad_alloc);
}

// Elements given no source start at zero, whatever the heap hands out: a bool read from them is false.
TEST(OptionValue, ElementsWithoutASourceStartAtZero) {
    // This heap fills each block with the byte 0xA5, so an element that nobody cleared reads as
    // nonzero.
    ZR_Set_Heap_Functions([]() -> ZorviHeap* { return nullptr; }, [](ZorviHeap*) {},
                          [](std::size_t size, ZorviHeap*) {
                              // malloc may return null for a size of zero, which would be mistaken
                              // for running out of memory.
                              void* const block = std::malloc(size == 0 ? 1 : size);
                              if (!block)
                                  throw std::bad_alloc();
                              std::memset(block, 0xA5, size);
                              return block;
                          },
                          [](void* block, ZorviHeap*) { std::free(block); });
    {
        // These objects live in a block of their own so that they are freed through the same hooks
        // that allocated them, before the counting hooks return.
        ZK_Option_Value const flags(ZK_Option_Enum::Bool, 2);
        ZK_Option_Value const numbers(ZK_Option_Enum::Int64, 3);
        ZK_Option_Table table;
        ZK_Renderer_Options options(table);
        // The option expects a single Bool and is given two; the getter reads the first.
        options.alpha_blending_option->set(flags);
        EXPECT_FALSE(options.alpha_blending());
        EXPECT_FALSE(flags->elements<bool>(ZK_Option_Enum::Bool, 2)[1]);
        EXPECT_EQ(numbers->elements<std::int64_t>(ZK_Option_Enum::Int64, 3)[2], 0);
    }
    support::Counting_Hooks const back_to_counting; // the hooks every other test of this program runs with
}

TEST(Option, SetAndInheritFollowTheExplicitFlag) {
    ZK_Option option = global(L"X", 1);
    EXPECT_TRUE(option.is_global());
    EXPECT_FALSE(option.is_local());
    EXPECT_FALSE(option.explicitly_set);
    // An inherited value replaces the current one only while the option isn't explicit: 1 becomes
    // 2 here, but after set has stored 3, inheriting 4 changes nothing.
    option.inherit(ZK_Option_Value(2));
    EXPECT_EQ(int_of(&option), 2);
    option.set(ZK_Option_Value(3));
    EXPECT_TRUE(option.explicitly_set);
    option.inherit(ZK_Option_Value(4));
    EXPECT_EQ(int_of(&option), 3);
    // Setting an empty value is how an option stops being explicit. It still reports its type as
    // Int.
    option.set(ZK_Option_Value());
    EXPECT_FALSE(option.explicitly_set);
    EXPECT_EQ(option.type(), ZK_Option_Enum::Int);
}

struct Aggregate_Table : testing::Test {
    Aggregate_Table() {
        // The nested table is filled through the shared handle before the handle goes into the
        // option below.
        ZK_Aggregate_Option const nested;
        nested.shared().add(global(L"Inner", 5));
        table.add(ZK_Option(ZK_String(L"Outer"), ZK_Option_Enum::Global, nested));
        // The name is added twice because add doesn't look for duplicates; lookups then have to
        // settle on the first.
        table.add(global(L"Color System", 1));
        table.add(global(L"Color System", 2));
        // Built from a definition alone, this aggregate has a nested table with nothing in it.
        ZK_Option_Definition const empty_aggregate(ZK_String(L"Empty"), ZK_Option_Enum::Aggregate, 1,
                                                   ZK_Option_Enum::Global);
        table.add(ZK_Option(empty_aggregate));
    }

    ZK_Option_Table table;
};

// Both slashes separate the parts of a path and case matters. An option that isn't an aggregate
// ends the search, so the rest of the path is ignored and "Color System/anything" finds "Color
// System". Inside an aggregate, a missing name gives null, and so does a leading slash.
TEST_F(Aggregate_Table, FindFollowsPaths) {
    struct Case {
        wchar_t const* path;
        wchar_t const* found; // null: nothing
    } const cases[] = {
        {L"", nullptr},
        {L"Color System", L"Color System"},
        {L"Color System/anything", L"Color System"},
        {L"Outer/Inner", L"Inner"},
        {L"Outer\\Inner", L"Inner"},
        {L"outer/Inner", nullptr},
        {L"Outer/Missing", nullptr},
        {L"Outer", L"Outer"},
        {L"/Outer", nullptr},
        {L"Empty/Inner", nullptr},
        {L"Missing", nullptr},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << std::wstring(c.path).size());
        ZK_Option const* option = table.find(ZK_String(c.path));
        EXPECT_EQ(option ? text_of(option->name()) : L"", c.found ? c.found : L"");
    }
    EXPECT_EQ(int_of(table.find(L"Color System")), 1);
    EXPECT_EQ(table.find(ZK_String()), nullptr);

    // The path is 306 characters long, and must simply not be found, however long its parts are.
    std::wstring const long_path = L"Outer/" + std::wstring(300, L'x');
    EXPECT_EQ(table.find(long_path.c_str()), nullptr);
}

TEST_F(Aggregate_Table, MergingMatchesWholeNamesOnly) {
    ZK_Option_Table other;
    // Looking this name up with find would split it at the slash and miss it, so a merge built on
    // find would append it again in every round.
    other.add(ZK_Option(ZK_String(L"Path/Name"), ZK_Option_Enum::Global, 9))->explicitly_set = true;
    // set passes over options that aren't explicit, so all of them are marked first.
    for (ZK_Option* option = table.first(); option; option = table.next())
        option->explicitly_set = true;
    for (int round = 0; round < 3; ++round) {
        other.set(table);
        other.inherit(table);
        table.set(other);
    }
    // The two equal names collapse into one here, because the second finds the option that the
    // first has just added. The table they came from keeps both.
    EXPECT_EQ(names_of(other), (std::vector<std::wstring>{L"Path/Name", L"Outer", L"Color System", L"Empty"}));
    EXPECT_EQ(names_of(table),
              (std::vector<std::wstring>{L"Outer", L"Color System", L"Color System", L"Empty", L"Path/Name"}));
}

TEST(OptionTable, SetTakesExplicitOptionsAndInheritTakesGlobalOnes) {
    ZK_Option_Table parent;
    parent.add(global(L"G", 1));
    parent.add(local(L"L", 2));
    parent.add(global(L"New", 3));
    ZK_Option_Table child;
    child.add(global(L"G", 10));
    child.add(local(L"L", 20));
    child.add(global(L"Kept", 30))->explicitly_set = true;

    // G goes from 10 to 1, as it is global and not explicit in the child. L keeps 20 because local
    // options aren't inherited, and New is appended without becoming explicit.
    child.inherit(parent);
    EXPECT_EQ(names_of(child), (std::vector<std::wstring>{L"G", L"L", L"Kept", L"New"}));
    EXPECT_EQ(int_of(child.find(L"G")), 1);
    EXPECT_EQ(int_of(child.find(L"L")), 20);
    EXPECT_FALSE(child.find(L"New")->explicitly_set);

    ZK_Option_Table requested;
    requested.add(global(L"X", 7))->explicitly_set = true;
    // Not marked explicit, so set ignores it and G stays at 1.
    requested.add(global(L"G", 8));
    child.set(requested);
    EXPECT_TRUE(child.find(L"X")->explicitly_set);
    EXPECT_EQ(int_of(child.find(L"G")), 1);
    requested.find(L"X")->set(ZK_Option_Value(70));
    // X exists by now, so its value is replaced in place and the count stays at 5: G, L, Kept, New
    // and X.
    child.set(requested);
    EXPECT_EQ(int_of(child.find(L"X")), 70);
    EXPECT_EQ(child.options.count(), 5);

    child.unset();
    for (ZK_Option const* option : child.options)
        EXPECT_FALSE(option->explicitly_set);

    // A copied table keeps the order and the explicit flags, and its options hold the same values.
    ZK_Option_Table const copy(requested);
    EXPECT_EQ(names_of(copy), names_of(requested));
    EXPECT_TRUE(copy.find(L"X")->value == requested.find(L"X")->value);
    EXPECT_TRUE(copy.find(L"X")->explicitly_set);
}

TEST(OptionTable, NothingLeaksWhenAnAllocationFails) {
    support::with_each_allocation_failing([] {
        ZK_Option_Table table;
        ZK_Renderer_Options const options(table);
        ZK_Aggregate_Option const nested;
        nested.shared().add(global(L"Inner", 5));
        table.add(ZK_Option(ZK_String(L"Outer"), ZK_Option_Enum::Global, nested))->explicitly_set = true;
        ZK_Option_Table copy(table);
        // The copy already contains each option, so set and inherit go through the replacing path
        // as well as the constructor's.
        copy.set(table);
        copy.inherit(table);
        EXPECT_NE(copy.find(L"Outer/Inner"), nullptr);
        ZK_Option_Value const strings(ZK_Option_Enum::String, 3);
        ZK_Option_Value copied = strings;
        copied.modify();
    });
}

TEST(RendererOptions, AppendsSixteenOptionsWithTheirDefaults) {
    ZK_Option_Table table;
    ZK_Renderer_Options const first(table);
    EXPECT_EQ(names_of(table), (std::vector<std::wstring>{
                                   L"Alpha Blending", L"Backing Store", L"Bitonal Format", L"Buffer Depth",
                                   L"Color System", L"Color Resolution", L"Double Buffer", L"Line Thickness",
                                   L"Local Coordinates", L"Palette", L"Pattern_Scale", L"Pixel Aspect",
                                   L"Packing Order", L"Supports Complex Clip", L"Window Origin", L"Window Size"}));
    for (ZK_Option const* option : table.options) {
        EXPECT_FALSE(option->explicitly_set);
        EXPECT_TRUE(option->is_global());
    }
    EXPECT_EQ(first.color_resolution(), 256);
    EXPECT_EQ(first.pattern_scale(), 50.0F);
    EXPECT_EQ(first.packing_order(), ZK_Packing{0x02010003});
    EXPECT_EQ(first.line_thickness(), 1.0F);
    // A host takes the named defaults by reference, from the DLL too.
    EXPECT_EQ(first.color_resolution(), ZK_Renderer_Options::default_color_resolution);
    EXPECT_EQ(first.pattern_scale(), ZK_Pattern_Scale_Default::value);

    // A second group on the same table appends another 16 options without reusing the first ones.
    // Finding by name still leads to the first group's, while each group's getters use its own
    // pointers.
    ZK_Renderer_Options const second(table);
    EXPECT_EQ(table.options.count(), 32);
    EXPECT_EQ(table.find(L"Palette"), first.palette_option);
    EXPECT_FALSE(first.palette() == second.palette());
}

TEST(RendererOptions, GettersGiveTheDefaultForAValueOfAnotherShape) {
    ZK_Option_Table table;
    ZK_Renderer_Options options(table);
    options.set_window_size({100, 50});
    options.set_color_system(ZK_Color_System::rgb32);
    options.set_pattern_scale(3);
    ZK_Palette const own = options.palette();
    // With empty values in place, the getters fall back to their defaults, even for the options
    // set above. The palette is the exception: it stays the group's own.
    for (ZK_Option* option : table.options)
        option->set(ZK_Option_Value());
    EXPECT_EQ(options.window_size(), (ZK_Int_XY{0, 0}));
    EXPECT_EQ(options.color_system(), ZK_Color_System::mapped);
    EXPECT_EQ(options.pattern_scale(), 50.0F);
    EXPECT_TRUE(options.palette() == own);

    // Each of these values has the wrong shape: a Float for the color system, one Int where an
    // origin needs two, and a Double for the Float thickness.
    options.color_system_option->set(ZK_Option_Value(2.0F));
    options.window_origin_option->set(ZK_Option_Value(5));
    options.line_thickness_option->set(ZK_Option_Value(2.0));
    EXPECT_EQ(options.color_system(), ZK_Color_System::mapped);
    EXPECT_EQ(options.window_origin(), (ZK_Int_XY{0, 0}));
    EXPECT_EQ(options.line_thickness(), 1.0F);
}

TEST(RendererOptions, ExtentsAndClamping) {
    ZK_Option_Table table, parent_table;
    ZK_Renderer_Options options(table), parent(parent_table);
    options.set_window_origin({10, 20});
    options.set_window_size({100, 50});
    // Extents include both ends, so an origin of 10 and a width of 100 end at 10 + 100 - 1 = 109.
    // The local extent has the same size but starts at zero.
    EXPECT_EQ(options.window_extent(), (ZK_Int_Rectangle{10, 109, 20, 69}));
    EXPECT_EQ(options.local_extent(), (ZK_Int_Rectangle{0, 99, 0, 49}));

    parent.set_window_size({50, 80});
    // The parent has been given a size but no origin so far, and the window stays 100 wide
    // although the parent is only 50.
    options.checkit(parent);
    EXPECT_EQ(options.window_size(), (ZK_Int_XY{100, 50}));
    parent.set_window_origin({0, 0});
    options.set_window_origin({-5, 0});
    options.set_window_size({100, 100});
    // With the parent's origin set too, the window is pulled inside it: the origin moves from -5
    // to 0 and the size shrinks from 100 by 100 to 50 by 80.
    options.checkit(parent);
    EXPECT_EQ(options.window_origin(), (ZK_Int_XY{0, 0}));
    EXPECT_EQ(options.window_size(), (ZK_Int_XY{50, 80}));

    // The width would be 2 to the power of 31 and the height 2 to the power of 32. Neither fits in
    // an int, so both stop at the largest one instead of wrapping round.
    options.set_window_extent({0, 2147483647, -2147483647 - 1, 2147483647});
    EXPECT_EQ(options.window_size(), (ZK_Int_XY{2147483647, 2147483647}));
}

TEST(RendererOptions, OptimizeMergesAnExplicitPaletteOnly) {
    ZK_Option_Table parent_table, child_table;
    ZK_Renderer_Options parent(parent_table), child(child_table);
    // Neither palette is explicit yet, so there is nothing to merge.
    EXPECT_FALSE(parent.optimize(child));

    ZK_Palette conflicting;
    conflicting.install(ZK_Gray_Ramp(2));
    ZK_Palette mine;
    mine.install(ZK_Gray_Ramp(3));
    parent.set_palette(mine);
    // Ramps of 2 and 3 grays want different colors in the same entries. The merge is refused, and
    // the child must keep both its palette and its explicit flag.
    child.set_palette(conflicting);
    EXPECT_FALSE(parent.optimize(child));
    EXPECT_TRUE(child.palette() == conflicting);
    EXPECT_TRUE(child.palette_option->explicitly_set);

    ZK_Palette fitting;
    // Starting at entry 10, this ramp takes 10 and 11, clear of the parent's 0 to 2. The merge
    // leaves one palette holding both ramps, which the child then shares without being explicit.
    fitting.install(ZK_Gray_Ramp(2, 1.0F, 10));
    child.set_palette(fitting);
    EXPECT_TRUE(parent.optimize(child));
    EXPECT_FALSE(child.palette_option->explicitly_set);
    EXPECT_TRUE(parent.palette_option->explicitly_set);
    EXPECT_TRUE(child.palette() == parent.palette());
    EXPECT_TRUE(parent.palette()->entries[11].in_use());
    EXPECT_TRUE(parent.palette()->entries[2].in_use());
}

TEST(DeviceOptions, ThreeLocalPointers) {
    ZK_Option_Table table;
    ZK_Device_Options options(table);
    EXPECT_EQ(names_of(table), (std::vector<std::wstring>{L"Window ID", L"Context ID", L"Colormap ID"}));
    // Being local, these options aren't passed on when another table inherits from this one.
    EXPECT_TRUE(table.find(L"Window ID")->is_local());
    int handle = 0;
    // The option stores the pointer itself, so the getter returns the same address; an ID that was
    // never set reads as null.
    options.set_context_id(&handle);
    EXPECT_EQ(options.context_id(), &handle);
    EXPECT_EQ(options.window_id(), nullptr);
}

} // namespace
