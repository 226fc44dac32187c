/*
 * Generates segment normals for line and triangle strips and checks them, along with the
 * connectivity lists, colours and array ownership of segment sets. strip() lends the shared points
 * and vertex normals to a set; generate_segment_normals() then fills in a natural list if the set
 * has none and computes the normals. A list opens with the starting points and the first element
 * index, then alternates point and element. A complemented point (~) ends a strip, and a
 * complemented element ends the list.
 */
#include "support/counting_hooks.h"

#include <zorvi/geometry/segment_set.h>

#include <array>
#include <vector>

namespace {

// A bent strip in the plane z = 0, with vertex normals that lean off the plane's normal.
constexpr std::array<ZK_Point, 5> points = {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {2, 1, 0}, {2, 2, 0}}};
constexpr std::array<ZK_Vector, 5> normals = {{{0, 0, 1}, {0.3F, 0, 1}, {0, -0.3F, 1}, {0.2F, 0.2F, -1}, {0, 0, -1}}};

ZK_Segment_Set strip(int count, ZK_Vector const* vertex_normals = normals.data()) {
    ZK_Segment_Set set(count, points.data(), false);
    if (vertex_normals)
        set.modify().set_vertex_normals(vertex_normals, false);
    return set;
}

ZK_Vector from(ZK_Point const& p) { return {p.x, p.y, p.z}; }

TEST(SegmentSet, SegmentNormalsAreThePerpendicularPartOfTheVertexNormals) {
    ZK_Segment_Set set = strip(4);
    ZK_Vector const* result = set.modify().generate_segment_normals(ZK_Segment_Mode::lines);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(set->segment_normal_count, 3);
    EXPECT_TRUE(set->natural_connectivity);
    // Four points and three segment indices: 4 + 3 = 7 entries.
    EXPECT_EQ(set->connectivity_length, 7);
    for (int s = 0; s < 3; ++s) {
        SCOPED_TRACE(s);
        // Take the sum of the two end normals and remove its part along the segment. For segment 0
        // the sum is (0.3, 0, 2) and the direction (1, 0, 0), which leaves (0, 0, 2), or (0, 0, 1)
        // at unit length.
        ZK_Vector const along = from(points[s + 1]) - from(points[s]);
        ZK_Vector const sum = normals[s] + normals[s + 1];
        ZK_Vector const expected = (sum - along * (dot(sum, along) / dot(along, along))).normalized();
        EXPECT_NEAR(dot(result[s], along), 0, 1e-6);
        EXPECT_NEAR(dot(result[s], expected), 1, 1e-6);
    }
    // Made once: a second call returns the same array.
    EXPECT_EQ(set.modify().generate_segment_normals(ZK_Segment_Mode::triangles), result);
}

TEST(SegmentSet, TriangleNormalsFaceTheLastVertexNormal) {
    ZK_Segment_Set set = strip(5);
    ZK_Vector const* result = set.modify().generate_segment_normals(ZK_Segment_Mode::triangles);
    ASSERT_NE(result, nullptr);
    EXPECT_EQ(set->segment_normal_count, 3);
    // The first two keep their winding's side, which agrees with the vertex normal; the third is turned.
    EXPECT_EQ(result[0], (ZK_Vector{0, 0, 1}));
    EXPECT_EQ(result[1], (ZK_Vector{0, 0, -1}));
    // In list order points 2, 3, 4 turn counterclockwise and give (0, 0, 1), but the normal of
    // point 4 is (0, 0, -1), so the result is flipped.
    EXPECT_EQ(result[2], (ZK_Vector{0, 0, -1}));
}

TEST(SegmentSet, DoublePointsGiveTheNormalsOfFloatPoints) {
    std::array<ZK_Point_D, 5> wide{};
    for (int i = 0; i < 5; ++i)
        wide[i] = precision_cast<double>(points[i]);
    for (int mode : {ZK_Segment_Mode::lines, ZK_Segment_Mode::triangles}) {
        ZK_Segment_Set single = strip(5);
        ZK_Segment_Set twin(5, wide.data(), false);
        twin.modify().set_vertex_normals(normals.data(), false);
        ZK_Vector const* expected = single.modify().generate_segment_normals(mode);
        ZK_Vector const* result = twin.modify().generate_segment_normals(mode);
        for (int s = 0; s < twin->segment_normal_count; ++s)
            EXPECT_NEAR(dot(result[s], expected[s]), 1, 1e-6) << "mode " << mode << ", element " << s;
    }
}

TEST(SegmentSet, GivesNoNormalsWithoutVertexNormalsOrPoints) {
    support::Counting_Hooks hooks;
    ZK_Segment_Set without = strip(4, nullptr);
    ZK_Segment_Set two = strip(2);
    // Counted after the sets are built, so that a refused call is seen to allocate nothing at all,
    // not even a connectivity list.
    int const before = hooks.allocations();
    EXPECT_EQ(without.modify().generate_segment_normals(ZK_Segment_Mode::lines), nullptr);
    EXPECT_EQ(two.modify().generate_segment_normals(ZK_Segment_Mode::triangles), nullptr);
    EXPECT_EQ(hooks.allocations(), before);
    EXPECT_EQ(two->connectivity, nullptr);
}

TEST(SegmentSet, OtherModesBuildTriangleStrips) {
    for (int mode : {0, 3, -1}) {
        ZK_Segment_Set set = strip(5);
        ASSERT_NE(set.modify().generate_segment_normals(mode), nullptr);
        // Points 0 1 2 with triangle 0, then point 3 with triangle 1 and point 4 with triangle 2;
        // the final pair is complemented to end the list.
        EXPECT_EQ(std::vector<int>(set->connectivity, set->connectivity + set->connectivity_length),
                  (std::vector<int>{0, 1, 2, 0, 3, 1, ~4, ~2}))
            << "mode " << mode;
        EXPECT_EQ(set->segment_normals[1], (ZK_Vector{0, 0, -1}));
    }
}

TEST(SegmentSet, SizesNormalsByTheLargerOfColoursAndListIndices) {
    // One colour for every segment, and a list that names segments 0 to 3.
    std::array<int, 9> const list = {0, 1, 0, 2, 3, 3, 1, ~4, ~2};
    ZK_Segment_Set listed = strip(5);
    ZK_RGB32 const one_color{1, 2, 3};
    listed.modify().set_segment_colors(1, &one_color, true);
    listed.modify().set_connectivity(0, list.data(), true, false);
    ASSERT_NE(listed.modify().generate_segment_normals(ZK_Segment_Mode::lines), nullptr);
    // One colour asks for one normal, but the list names index 3, so 3 + 1 = 4 are needed; further
    // down, seven colours outweigh those four.
    EXPECT_EQ(listed->segment_normal_count, 4);
    // Segment 3 runs from point 1 to point 2.
    EXPECT_NEAR(dot(listed->segment_normals[3], ZK_Vector{0.3F, 0, 2}.normalized()), 1, 1e-6);

    ZK_Segment_Set colored = strip(5);
    std::array<ZK_RGB32, 7> const seven{};
    colored.modify().set_segment_colors(7, seven.data(), false);
    colored.modify().set_connectivity(0, list.data(), true, false);
    colored.modify().generate_segment_normals(ZK_Segment_Mode::lines);
    EXPECT_EQ(colored->segment_normal_count, 7);
    // Elements that the list does not name are zero, not garbage.
    EXPECT_EQ(colored->segment_normals[6], (ZK_Vector{0, 0, 0}));
}

TEST(SegmentSet, SkipsElementsWhoseVerticesAreOutsideTheSet) {
    std::array<int, 6> const list = {0, 1, 0, 9, 1, ~2};
    ZK_Segment_Set set = strip(4);
    // Segment 1 leads to point 9 of a set of four. It keeps its slot with a zero normal, so the
    // indices of other segments do not shift.
    set.modify().set_connectivity(6, list.data(), true, false);
    set.modify().generate_segment_normals(ZK_Segment_Mode::lines);
    ASSERT_EQ(set->segment_normal_count, 2);
    EXPECT_EQ(set->segment_normals[1], (ZK_Vector{0, 0, 0}));
    EXPECT_NE(set->segment_normals[0], (ZK_Vector{0, 0, 0}));
}

TEST(SegmentSet, ColourSettersFollowTheCountedBorrowRule) {
    std::array<ZK_RGBA, 3> floats{};
    std::array<ZK_RGB32, 3> packed{};
    ZK_Segment_Set set = strip(4);
    ZK_Segment_Set_Data& data = set.modify();

    data.set_segment_colors(3, floats.data(), true);
    // Setting one colour form drops the other and its ownership bit, so the two cannot disagree.
    data.set_segment_colors(3, packed.data(), true);
    EXPECT_EQ(data.segment_rgba, nullptr);
    EXPECT_EQ(data.owned_arrays & ZK_Owned_Array::segment_rgba, 0U);
    EXPECT_EQ(data.owned_arrays & ZK_Owned_Array::segment_rgb32, ZK_Owned_Array::segment_rgb32);

    // With a count of 0 the caller's array is borrowed even when a copy is asked for.
    data.set_segment_colors(0, floats.data(), true);
    EXPECT_EQ(data.segment_rgba, floats.data());
    EXPECT_EQ(data.owned_arrays & ZK_Owned_Array::segment_rgba, 0U);
    EXPECT_EQ(data.segment_count, 0);
    data.set_segment_normals(2, static_cast<ZK_Vector const*>(nullptr), false);
    EXPECT_NE(data.segment_normals, nullptr);
    EXPECT_EQ(data.owned_arrays & ZK_Owned_Array::segment_normals, ZK_Owned_Array::segment_normals);
}

TEST(SegmentSet, CloneKeepsBothColourFormsAndMeasuresAnUnmeasuredList) {
    std::array<ZK_RGBA, 2> const floats = {{{1, 0, 0, 1}, {0, 1, 0, 1}}};
    std::array<int, 10> list = {0, 1, 0, ~2, 1, 4, 5, 2, ~6, ~3};
    ZK_Segment_Set set = strip(4);
    ZK_Segment_Set_Data& data = set.modify();
    data.set_segment_colors(2, floats.data(), false);
    data.validate_segment_rgb32(2);
    data.set_connectivity(0, list.data(), true, false);
    // Forces the clone to measure the list. It must run past ~2, which ends only the first strip,
    // up to ~3 in the element's place: ten entries, where stopping after the first strip would
    // give five.
    data.connectivity_length = 0;

    ZK_Segment_Set const clone(set->copy());
    EXPECT_NE(clone->segment_rgba, floats.data());
    EXPECT_EQ(clone->segment_rgba[1], floats[1]);
    EXPECT_EQ(clone->segment_rgb32[0], ZK_RGB32(255, 0, 0, 255));
    EXPECT_EQ(clone->segment_count, 2);
    EXPECT_EQ(clone->connectivity_length, 10);
    EXPECT_NE(clone->connectivity, list.data());
}

TEST(SegmentSet, StripHandlesGiveNaturalListsAndColoursInPrivateCopies) {
    ZK_Tristrip tristrip(strip(5));
    // A second handle on the record, so the next call must work on a private copy and leave this
    // one without a list.
    ZK_Segment_Set const shared = tristrip;
    tristrip.set_natural_connectivity();
    EXPECT_EQ(shared->connectivity, nullptr);
    EXPECT_EQ(tristrip->connectivity_length, 8);

    ZK_Linestrip linestrip(strip(4));
    linestrip.set_natural_connectivity();
    EXPECT_EQ(linestrip->connectivity_length, 7);
    EXPECT_EQ(linestrip->connectivity[6], ~2);

    ZK_RGB32 const color{10, 20, 30};
    linestrip.modify().set_segment_colors(1, &color, true);
    ZK_Linestrip const before = linestrip;
    // Adds the float form of the colours beside the packed one. The handle before still shares the
    // record, so it must not see the change.
    linestrip.validate_segment_rgba();
    EXPECT_EQ(before->segment_rgba, nullptr);
    EXPECT_EQ(linestrip->segment_rgba[0], ZK_RGBA(color));
}

} // namespace
