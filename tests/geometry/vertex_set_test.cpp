/*
 * Checks how a vertex set stores, derives, copies and drops its per-vertex arrays and its
 * connectivity list. Setters either borrow the caller's array or copy it, and bits in owned_arrays
 * record which arrays belong to the record. Colours exist in a float and a packed form, and the
 * validate calls derive the one that is missing from the other. The later tests go through copy()
 * and shared handles, where a change must not reach the other holder.
 */
#include "support/counting_hooks.h"

#include <zorvi/geometry/vertex_set.h>

#include <array>
#include <limits>
#include <vector>

namespace {

constexpr std::array<ZK_Point, 4> points = {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}};
constexpr std::array<ZK_RGB32, 4> packed = {{{128, 0, 255, 255}, {0, 0, 0, 0}, {255, 255, 255, 255}, {1, 2, 3, 4}}};

// Copies the list into a vector so that it compares by value; a null list gives an empty vector.
std::vector<int> list_of(ZK_Vertex_Set_Data const& set) {
    return set.connectivity ? std::vector<int>(set.connectivity, set.connectivity + set.connectivity_length)
                            : std::vector<int>();
}

struct Counted_Cache : ZK_Cached_Data {
    explicit Counted_Cache(int& deletions) : deleted(deletions) {}
    ~Counted_Cache() override { ++deleted; }
    int& deleted;
};

TEST(VertexSet, StartsNaturalWithoutArrays) {
    ZK_Vertex_Set const set(4, points.data(), false);
    EXPECT_TRUE(set->natural_connectivity);
    EXPECT_EQ(set->parameter_width, 1);
    EXPECT_EQ(set->connectivity, nullptr);
    EXPECT_EQ(set->vertex_rgba, nullptr);
    EXPECT_EQ(set->vertex_normals, nullptr);
}

TEST(VertexSet, ConvertsColoursByTruncationAndWrapping) {
    // 128 / 255 is 0.50196081, so unpacking divides by 255.
    EXPECT_EQ(ZK_RGBA(packed[0]), ZK_RGBA(0.50196081F, 0, 1, 1));
    struct Case {
        float channel;
        int byte;
    };
    // The product is truncated and its low eight bits are kept. For 1.5 the result 127 is 383 -
    // 256; a scale of exactly 255 would give 382 and so 126, which places the scale slightly
    // higher. For -0.5, -127 wraps to 129.
    for (Case const c : {Case{1.0F, 255}, Case{1.5F, 127}, Case{-0.5F, 129}, Case{0.5F, 127},
                         Case{std::numeric_limits<float>::quiet_NaN(), 0}}) {
        SCOPED_TRACE(c.channel);
        EXPECT_EQ(ZK_RGBA(c.channel, 0, 0, 0).rgb32().red, c.byte);
    }
}

TEST(VertexSet, OneColourFormReplacesTheOtherOnlyWhenOwned) {
    ZK_Vertex_Set set(4, points.data(), false);
    ZK_Vertex_Set_Data& data = set.modify();
    std::array<ZK_RGBA, 4> floats{};
    floats[2] = {1, 0, 0, 1};

    data.set_vertex_colors(packed.data(), true);
    data.set_vertex_colors(floats.data(), true);
    // The owned packed colours went away when the floats were set, so the next validate call has
    // to derive them afresh.
    EXPECT_EQ(data.vertex_rgb32, nullptr);
    EXPECT_EQ(data.owned_arrays & ZK_Owned_Array::vertex_rgb32, 0U);
    data.validate_vertex_rgb32(data.count);
    EXPECT_EQ(data.vertex_rgb32[2], ZK_RGB32(255, 0, 0, 255));
    EXPECT_EQ(data.owned_arrays & ZK_Owned_Array::vertex_rgb32, ZK_Owned_Array::vertex_rgb32);

    data.set_vertex_colors(packed.data(), false);
    data.set_vertex_colors(floats.data(), true);
    // A borrowed packed array survives the setting of floats, and validating leaves it alone even
    // though its values differ from the floats.
    EXPECT_EQ(data.vertex_rgb32, packed.data());
    data.validate_vertex_rgb32(data.count);
    EXPECT_EQ(data.vertex_rgb32, packed.data());

    // With null, the copy flag decides: false removes the array, true allocates an owned one
    // without a source.
    data.set_vertex_colors(static_cast<ZK_RGBA const*>(nullptr), false);
    EXPECT_EQ(data.vertex_rgba, nullptr);
    data.set_vertex_colors(static_cast<ZK_RGBA const*>(nullptr), true);
    EXPECT_NE(data.vertex_rgba, nullptr);
    EXPECT_EQ(data.owned_arrays & ZK_Owned_Array::vertex_rgba, ZK_Owned_Array::vertex_rgba);
}

TEST(VertexSet, SettersCopyBeforeTheyReleaseAndDropTheCache) {
    int deleted = 0;
    ZK_Vertex_Set set(4, points.data(), false);
    ZK_Vertex_Set_Data& data = set.modify();
    data.set_vertex_colors(packed.data(), true);
    data.set_cached_data(new Counted_Cache(deleted));

    // The record's own array given back to it stays readable while it is copied.
    data.set_vertex_colors(data.vertex_rgb32, true);
    EXPECT_EQ(data.vertex_rgb32[3], packed[3]);
    EXPECT_EQ(deleted, 1);

    data.set_cached_data(new Counted_Cache(deleted));
    // Deriving a colour form or building a natural list keeps the cache, while the colour and
    // parameter setters delete it.
    data.validate_vertex_rgba(data.count);
    data.set_natural_connectivity(1);
    EXPECT_EQ(deleted, 1);
    // Two parameters for each of the 4 vertices make 8, so index 7 shows that the width entered
    // into the size copied.
    std::array<ZK_Parameter, 8> parameters{};
    parameters[7] = {7, 7, 7};
    data.set_vertex_parameters(parameters.data(), 2, true);
    EXPECT_EQ(data.parameter_width, 2);
    EXPECT_EQ(data.vertex_parameters[7], parameters[7]);
    EXPECT_EQ(deleted, 2);
}

TEST(VertexSet, MeasuresAListWithoutLength) {
    struct Case {
        std::vector<int> list;
        bool two_negatives_end;
        int length;
    };
    // An entry ~i is index i marked as negative, which works for 0 too, as ~0 is -1. The list ends
    // with the first negative entry, or with two in a row if the flag is set. In the second list
    // the lone ~2 is passed over and ~6, ~3 end it at length 10.
    std::vector<Case> const cases = {
        {{3, 5, ~7, 9}, false, 3},
        {{0, 1, 0, ~2, 1, 4, 5, 2, ~6, ~3, 99}, true, 10},
        {{~0, ~1}, false, 1},
        {{~0, ~1, 5}, true, 2},
    };
    for (Case const& c : cases) {
        ZK_Vertex_Set set(4, points.data(), false);
        set.modify().set_connectivity(0, c.list.data(), c.two_negatives_end, false);
        EXPECT_EQ(set->connectivity_length, c.length);
        EXPECT_EQ(set->connectivity, c.list.data());
        EXPECT_FALSE(set->natural_connectivity);
    }
}

TEST(VertexSet, BuildsNaturalLists) {
    struct Case {
        int count, c;
        std::vector<int> list;
    };
    // For c above 0 the list holds 0 to c - 1, then the pair i, i - c for each i from c up, with
    // the last two entries negated. With 5 points and c = 2 that is 0 1, 2 0, 3 1, ~4 ~2. Zero or
    // a negative c gives the plain run, and a c not below the count gives no list.
    std::vector<Case> const cases = {
        {4, 0, {0, 1, 2, ~3}},
        {4, -5, {0, 1, 2, ~3}},
        {4, 1, {0, 1, 0, 2, 1, ~3, ~2}},
        {5, 2, {0, 1, 2, 0, 3, 1, ~4, ~2}},
        {4, 2, {0, 1, 2, 0, ~3, ~1}},
        {3, 2, {0, 1, ~2, ~0}},
        {2, 2, {}},
        {0, 0, {}},
        {1, std::numeric_limits<int>::max(), {}},
    };
    std::array<ZK_Point, 5> const five = {};
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.count << " points, c " << c.c);
        ZK_Vertex_Set set(c.count, five.data(), false);
        ZK_Vertex_Set_Data& data = set.modify();
        // An owned list must be there to be replaced. It has to be copied, since the array is a
        // temporary that ends with this statement.
        data.set_connectivity(2, std::array{0, ~1}.data(), false, true);
        data.set_natural_connectivity(c.c);
        EXPECT_TRUE(data.natural_connectivity);
        EXPECT_EQ(list_of(data), c.list);
        EXPECT_EQ((data.owned_arrays & ZK_Owned_Array::connectivity) != 0, !c.list.empty());
    }
}

TEST(VertexSet, CloneKeepsBothColourFormsAndDropsANaturalList) {
    std::array<ZK_RGBA, 4> floats{};
    floats[1] = {0.25F, 0.5F, 0.75F, 1};
    ZK_Vertex_Set set(4, points.data(), false);
    set.modify().set_vertex_colors(floats.data(), false);
    set.modify().validate_vertex_rgb32(4);
    set.modify().set_natural_connectivity(0);

    ZK_Vertex_Set_Data const* clone = set->copy();
    EXPECT_EQ(clone->vertex_rgba[1], floats[1]);
    EXPECT_NE(clone->vertex_rgba, floats.data());
    EXPECT_EQ(clone->vertex_rgb32[1], set->vertex_rgb32[1]);
    EXPECT_TRUE(clone->natural_connectivity);
    // A natural list can be rebuilt, so the clone carries just the flag. The explicit list further
    // down has to be copied.
    EXPECT_EQ(clone->connectivity, nullptr);
    EXPECT_EQ(clone->connectivity_length, 0);
    // copy() returns a bare pointer; this handle takes it over and frees the record.
    ZK_Vertex_Set const owner(clone);

    std::array<int, 4> const list = {2, 0, 1, ~3};
    set.modify().set_connectivity(0, list.data(), false, false);
    ZK_Vertex_Set const listed(set->copy());
    EXPECT_EQ(list_of(*listed), std::vector<int>(list.begin(), list.end()));
    EXPECT_NE(listed->connectivity, list.data());
    EXPECT_FALSE(listed->natural_connectivity);
}

TEST(VertexSet, HandleDerivesColoursInAPrivateCopy) {
    ZK_Markerstrip strip(4, points.data(), false);
    strip.modify().set_vertex_colors(packed.data(), false);
    ZK_Markerstrip const other = strip;

    strip.validate_vertex_rgba();
    // The other handle shares the record, so the derived array must go into a copy and leave the
    // other without one.
    EXPECT_NE(strip.get(), other.get());
    EXPECT_EQ(other->vertex_rgba, nullptr);
    EXPECT_EQ(strip->vertex_rgba[0], ZK_RGBA(packed[0]));

    // Nothing to derive: the shared record stays shared.
    ZK_Vertex_Set const again = strip;
    strip.validate_vertex_rgba();
    strip.validate_vertex_rgb32();
    EXPECT_EQ(strip.get(), again.get());
}

} // namespace
