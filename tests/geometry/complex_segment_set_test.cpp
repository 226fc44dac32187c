/*
 * Checks sets whose faces are runs of one flat index list: how the list is stored, copied or
 * borrowed, how normals are generated along it, and what a clone or a copy-on-write duplicate
 * keeps. Most tests start from the same five points, either with the two faces below or with no
 * faces, where the set is one natural face over all its points. Colours, normals and materials can
 * be picked through lists of their own, with one entry for each position in the index list or, for
 * materials, for each face.
 */
#include "support/counting_hooks.h"

#include <zorvi/geometry/complex_segment_set.h>
#include <zorvi/shading/material.h>

#include <array>
#include <vector>

namespace {

// Two faces, a triangle and a square, in the plane z = 0, sharing points 1 and 2.
constexpr std::array<ZK_Point, 5> points = {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {2, 1, 0}, {2, 0, 0}}};
constexpr std::array<int, 2> lengths = {3, 4};
// Positions 0 to 2 are the triangle and 3 to 6 the square, so the two lengths add up to the size
// of this list.
constexpr std::array<int, 7> indices = {0, 1, 2, 1, 4, 3, 2};

// A null list gives an empty vector whatever n is, so a missing array shows up as a failed
// comparison and not as a read through null.
std::vector<int> entries(int const* list, int n) {
    return list ? std::vector<int>(list, list + n) : std::vector<int>();
}

// The points are borrowed, which their static lifetime allows, while the lengths and indices are
// copied.
ZK_Complex_Segment_Set two_faces() {
    ZK_Complex_Segment_Set set(5, points.data(), false);
    set.modify().set_indices(2, lengths.data(), indices.data(), true);
    return set;
}

TEST(ComplexSegmentSet, SetsFacesOverOneIndexList) {
    ZK_Complex_Segment_Set set = two_faces();
    EXPECT_EQ(set->connectivity_length, 7);
    EXPECT_EQ(set->longest_face, 4);
    EXPECT_EQ(set->face_count, 2);
    EXPECT_FALSE(set->natural_connectivity);
    EXPECT_EQ(set->owned_arrays & (ZK_Owned_Array::connectivity | ZK_Owned_Array::face_lengths),
              ZK_Owned_Array::connectivity | ZK_Owned_Array::face_lengths);
    EXPECT_EQ(entries(set->connectivity, 7), entries(indices.data(), 7));

    // No faces leave nothing behind, the length included.
    set.modify().set_indices(0, lengths.data(), indices.data(), true);
    EXPECT_EQ(set->connectivity, nullptr);
    EXPECT_EQ(set->face_lengths, nullptr);
    EXPECT_EQ(set->connectivity_length, 0);
    EXPECT_EQ(set->longest_face, 0);
    EXPECT_EQ(set->owned_arrays & (ZK_Owned_Array::connectivity | ZK_Owned_Array::face_lengths), 0U);

    // With false the set takes the caller's own pointers.
    set.modify().set_indices(2, lengths.data(), indices.data(), false);
    EXPECT_EQ(set->connectivity, indices.data());
    EXPECT_EQ(set->face_lengths, lengths.data());
}

TEST(ComplexSegmentSet, NaturalConnectivityIsOneFaceOverAllPoints) {
    support::Counting_Hooks hooks;
    {
        // The inner scope ends the set before the hooks count the blocks still live.
        ZK_Complex_Segment_Set set(5, points.data(), false);
        set.modify().set_natural_connectivity();
        EXPECT_EQ(entries(set->connectivity, set->connectivity_length), (std::vector<int>{0, 1, 2, 3, 4}));
        EXPECT_EQ(entries(set->face_lengths, set->face_count), (std::vector<int>{5}));
        EXPECT_EQ(set->longest_face, 5);
        EXPECT_TRUE(set->natural_connectivity);
    }
    EXPECT_EQ(hooks.live_blocks(), 0);
}

TEST(ComplexSegmentSet, FaceNormalsGoWhereTheIndexListSays) {
    std::array<ZK_Vector, 5> const up = {{{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}}};
    // No faces are given, so generating the normals has to work from the natural face over all
    // five points.
    ZK_Complex_Segment_Set set(5, points.data(), false);
    set.modify().set_vertex_normals(5, up.data(), false);
    ZK_Vector const* normals = set.modify().generate_segment_normals(ZK_Segment_Mode::triangles);
    ASSERT_NE(normals, nullptr);
    EXPECT_EQ(set->segment_normal_count, 5);
    EXPECT_EQ(entries(set->segment_normal_indices, 5), (std::vector<int>{0, 1, 2, 3, 4}));
    // Only positions 2 to 4 end a triangle of the face's strip.
    EXPECT_EQ(normals[0], (ZK_Vector{0, 0, 0}));
    EXPECT_EQ(normals[1], (ZK_Vector{0, 0, 0}));
    // Points 2, 3 and 4 wind to -z, as their edges (1, 0) and (0, -1) have the cross product -1;
    // the +z expected at position 4 follows the vertex normals.
    for (int k = 2; k < 5; ++k)
        EXPECT_EQ(normals[k], (ZK_Vector{0, 0, 1})) << k;
}

TEST(ComplexSegmentSet, FaceLengthsOfHolesOnlyGiveNoNormalsAndNoFailure) {
    std::array<ZK_Vector, 5> const up = {{{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}}};
    std::array<int, 2> const holes = {-3, -4};
    ZK_Complex_Segment_Set set(5, points.data(), false);
    set.modify().set_vertex_normals(5, up.data(), false);
    set.modify().set_indices(2, holes.data(), indices.data(), true);
    // Guards the case itself: the test is about a total below zero, which must not be used as an
    // array size or a loop bound.
    ASSERT_LT(set->connectivity_length, 0);
    ASSERT_NO_THROW(set.modify().generate_segment_normals(ZK_Segment_Mode::triangles));
    EXPECT_EQ(set->segment_normal_count, 0);
}

TEST(ComplexSegmentSet, FaceNormalsReadVertexNormalsThroughTheirOwnList) {
    // Two vertex normals, picked per position; a face of two is too short for a triangle.
    std::array<ZK_Vector, 2> const two = {{{0, 0, 1}, {0, 0, -1}}};
    std::array<int, 3> const short_and_long = {2, 3, 2};
    std::array<int, 7> const list = {0, 1, 4, 3, 2, 0, 1};
    std::array<int, 7> const normal_of = {0, 0, 0, 1, 1, 0, 0};
    // Only position 4, the end of the three-point face, writes to element 0. The other positions
    // end no triangle and share element 6, which therefore stays zero.
    std::array<int, 7> const element_of = {6, 6, 6, 6, 0, 6, 6};
    ZK_Complex_Segment_Set set(5, points.data(), false);
    ZK_Complex_Segment_Set_Data& data = set.modify();
    data.set_indices(3, short_and_long.data(), list.data(), false);
    data.set_vertex_normals(2, two.data(), false);
    data.set_vertex_normal_indices(normal_of.data(), false);
    data.set_segment_normal_indices(element_of.data(), false);

    ZK_Vector const* normals = data.generate_segment_normals(ZK_Segment_Mode::triangles);
    ASSERT_EQ(data.segment_normal_count, 7);
    // The triangle of points 4, 3, 2 winds to +z, and the vertex normal of its last position is -z.
    EXPECT_EQ(normals[0], (ZK_Vector{0, 0, -1}));
    EXPECT_EQ(normals[6], (ZK_Vector{0, 0, 0}));
}

TEST(ComplexSegmentSet, PolylineNormalsArePerpendicularToTheirSegments) {
    // Most of these lean along x or y, so they cannot simply be taken over: the segment ending at
    // position 4 runs along x, and the normal (1, 1, 1) of its end point has a product of 1 with
    // it.
    std::array<ZK_Vector, 5> const leaning = {{{1, 0, 1}, {0, 1, 1}, {-1, 0, 1}, {0, 0, 1}, {1, 1, 1}}};
    ZK_Complex_Segment_Set set = two_faces();
    set.modify().set_vertex_normals(5, leaning.data(), false);
    ZK_Vector const* normals = set.modify().generate_segment_normals(ZK_Segment_Mode::lines);
    ASSERT_NE(normals, nullptr);
    // Positions 0 and 3 begin the two faces, so no segment ends there.
    EXPECT_EQ(normals[0], (ZK_Vector{0, 0, 0}));
    EXPECT_EQ(normals[3], (ZK_Vector{0, 0, 0}));
    for (int k : {1, 2, 4, 5, 6}) {
        SCOPED_TRACE(k);
        ZK_Point const& a = points[indices[k - 1]];
        ZK_Point const& b = points[indices[k]];
        EXPECT_NEAR(dot(normals[k], ZK_Vector{b.x - a.x, b.y - a.y, b.z - a.z}), 0, 1e-6);
        EXPECT_NEAR(normals[k].length(), 1, 1e-6);
    }
}

TEST(ComplexSegmentSet, MaterialsHoldOneReferenceEach) {
    std::array<ZK_Material, 3> const given = {ZK_Basic_Material(), ZK_Basic_Material(), ZK_Basic_Material()};
    {
        ZK_Complex_Segment_Set set = two_faces();
        set.modify().set_materials(3, given.data(), true);
        EXPECT_EQ(set->material_count, 3);
        // Looped over by reference, since a copied handle would add to the count being checked.
        // One reference is held by given and one by the set.
        for (ZK_Material const& material : given)
            EXPECT_EQ(material->reference_count, 2);
        EXPECT_EQ(set->materials[2], given[2]);

        ZK_Complex_Segment_Set const clone(set->copy());
        EXPECT_EQ(given[0]->reference_count, 3);

        // Borrowing the caller's array drops the references that the set held through its own
        // copy, which leaves those of given and of the clone.
        set.modify().set_materials(3, given.data(), false);
        EXPECT_EQ(set->materials, given.data());
        EXPECT_EQ(given[1]->reference_count, 2);
    }
    for (ZK_Material const& material : given)
        EXPECT_EQ(material->reference_count, 1);
}

TEST(ComplexSegmentSet, CloneOwnsCopiesOfEveryArray) {
    // Five points with two parameters each; the last element is marked, so that a copy cut to five
    // entries would be noticed.
    std::array<ZK_Parameter, 10> parameters{};
    parameters[9] = {9, 8, 7};
    std::array<ZK_RGB32, 2> const packed = {{{255, 0, 0}, {0, 255, 0}}};
    std::array<int, 7> const colour_of = {0, 1, 0, 1, 0, 1, 0};
    std::array<int, 2> const material_of = {0, 0};
    ZK_Complex_Segment_Set set = two_faces();
    ZK_Complex_Segment_Set_Data& data = set.modify();
    data.set_vertex_parameters(5, parameters.data(), 2, false);
    data.set_vertex_colors(2, packed.data(), false);
    // Derives the float form beside the borrowed packed one, so the clone has both to copy.
    data.validate_vertex_rgba(2);
    data.set_segment_colors(2, packed.data(), false);
    data.set_vertex_color_indices(colour_of.data(), false);
    data.set_material_indices(material_of.data(), true);

    // copy() makes a new record even though no other handle shares this one, where modify() would
    // have kept it.
    ZK_Complex_Segment_Set const clone(set->copy());
    EXPECT_EQ(clone->parameter_width, 2);
    EXPECT_EQ(clone->vertex_parameter_count, 5);
    EXPECT_NE(clone->vertex_parameters, parameters.data());
    EXPECT_EQ(clone->vertex_parameters[9], parameters[9]);
    EXPECT_EQ(clone->vertex_rgb32[1], packed[1]);
    EXPECT_EQ(clone->vertex_rgba[0], ZK_RGBA(packed[0]));
    EXPECT_EQ(clone->vertex_color_count, 2);
    EXPECT_EQ(clone->segment_rgb32[0], packed[0]);
    // Seven entries, one for each position, although there are only two colours to choose from.
    EXPECT_EQ(entries(clone->vertex_color_indices, 7), entries(colour_of.data(), 7));
    EXPECT_NE(clone->vertex_color_indices, colour_of.data());
    EXPECT_EQ(entries(clone->material_indices, 2), entries(material_of.data(), 2));
    EXPECT_EQ(entries(clone->connectivity, clone->connectivity_length), entries(indices.data(), 7));
    EXPECT_EQ(entries(clone->face_lengths, clone->face_count), entries(lengths.data(), 2));
    EXPECT_FALSE(clone->natural_connectivity);
}

TEST(ComplexSegmentSet, CloneOfANaturalSetRebuildsItsList) {
    // Runs backwards, so that it cannot be mistaken for the natural list 0 to 4.
    std::array<int, 5> const colour_of = {4, 3, 2, 1, 0};
    ZK_Complex_Segment_Set set(5, points.data(), false);
    set.modify().set_natural_connectivity();
    set.modify().set_vertex_color_indices(colour_of.data(), false);

    ZK_Complex_Segment_Set const clone(set->copy());
    EXPECT_TRUE(clone->natural_connectivity);
    EXPECT_EQ(clone->connectivity_length, 5);
    EXPECT_EQ(clone->longest_face, 5);
    EXPECT_EQ(entries(clone->vertex_color_indices, 5), entries(colour_of.data(), 5));
}

TEST(ComplexSegmentSet, IndexListsSetBeforeTheNaturalFaceCoverIt) {
    // Per position of the one face over all five points: the normal to use, and a material for the face.
    std::array<ZK_Vector, 2> const two = {{{0, 0, 1}, {0, 0, -1}}};
    std::array<int, 5> const normal_of = {0, 0, 0, 0, 1};
    // A single entry is enough because the natural set has one face; reading a second would run
    // past this variable.
    int const material_of = 0;
    ZK_Complex_Segment_Set set(5, points.data(), false);
    set.modify().set_vertex_normals(2, two.data(), false);
    set.modify().set_vertex_normal_indices(normal_of.data(), true);
    set.modify().set_material_indices(&material_of, true);

    // Copy-on-write keeps them, and the face built later reads them within their bounds.
    ZK_Complex_Segment_Set const shared = set;
    // shared holds the former record, so this makes the duplicate that the checks below look at.
    ZK_Complex_Segment_Set_Data& own = set.modify();
    EXPECT_EQ(entries(own.vertex_normal_indices, 5), entries(normal_of.data(), 5));
    EXPECT_EQ(entries(own.material_indices, 1), std::vector<int>{0});
    ZK_Vector const* normals = own.generate_segment_normals(ZK_Segment_Mode::triangles);
    ASSERT_EQ(own.segment_normal_count, 5);
    // Position 3 picks normal 0 and position 4 picks normal 1, so the sign flips between the two.
    EXPECT_EQ(normals[3], (ZK_Vector{0, 0, 1}));
    EXPECT_EQ(normals[4], (ZK_Vector{0, 0, -1}));
}

TEST(ComplexSegmentSet, HandleDerivesVertexColoursOverTheirOwnCount) {
    std::array<ZK_RGBA, 2> const floats = {{{1, 0, 0, 1}, {0, 0, 1, 1}}};
    ZK_Shell shell(two_faces());
    shell.modify().set_vertex_colors(2, floats.data(), false);
    // Set up after the colours are in place, so that the last size seen comes from the derivation.
    // It must cover the two colours and not the five points, as floats has no more to read.
    support::Counting_Hooks hooks;
    shell.validate_vertex_rgb32();
    EXPECT_EQ(hooks.last_size(), 2 * sizeof(ZK_RGB32));
    EXPECT_EQ(shell->vertex_rgb32[1], ZK_RGB32(0, 0, 255, 255));
}

} // namespace
