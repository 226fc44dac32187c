/*
 * Drives the geometry records through setters, derived arrays and copies while allocations fail,
 * to show that nothing leaks and that a failed setter leaves its record as it was. The first four
 * tests hand a body to support::with_each_allocation_failing; in them a second handle to a record
 * makes the next modify() duplicate it, so the copying of filled records runs too. The last test
 * arms a single failure by hand and compares the record before and after.
 */
#include "support/counting_hooks.h"

#include <zorvi/geometry.h>
#include <zorvi/shading/material.h>

#include <array>
#include <functional>
#include <new>

namespace {

// Arrays of the caller: the records may borrow them, and must never release them.
struct Borrowed {
    std::array<ZK_Point, 6> points = {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {2, 1, 0}, {2, 2, 0}, {3, 2, 0}}};
    std::array<ZK_Point_D, 6> points_d{};
    std::array<ZK_RGBA, 6> rgba{};
    std::array<ZK_RGB32, 6> rgb32{};
    std::array<ZK_Vector, 6> normals = {{{0, 0, 1}, {0, 0, 1}, {0, 1, 1}, {0, 0, 1}, {1, 0, 1}, {0, 0, 1}}};
    // Two parameters for each of the six points, to go with the width of 2 that the tests pass: 6
    // * 2 = 12.
    std::array<ZK_Parameter, 12> parameters{};
    // Two faces of three use up the six entries of indices; the zeros after them lie past the
    // count of 2 that is passed.
    std::array<int, 6> lengths = {3, 3};
    std::array<int, 6> indices = {0, 1, 2, 3, 4, 5};
    std::array<int, 11> strip = {0, 1, 0, 2, 1, 3, 2, 4, 3, ~5, ~4};
};

// The last argument of a colour or normal setter picks between borrowing the array (false) and
// copying it (true). Going from one to the other makes the setter replace an array that the record
// does not own, and asking for the second colour form in between leaves it a derived array to deal
// with as well.
void exercise_vertex_arrays(ZK_Vertex_Set_Data& set, Borrowed const& b) {
    set.set_vertex_colors(b.rgba.data(), false);
    set.validate_vertex_rgb32(set.count);
    set.set_vertex_colors(b.rgb32.data(), true);
    set.validate_vertex_rgba(set.count);
    set.set_vertex_normals(b.normals.data(), false);
    set.set_vertex_normals(b.normals.data(), true);
    set.set_vertex_parameters(b.parameters.data(), 2, true);
    set.set_natural_connectivity(1);
}

TEST(AllocationFailure, PointAndVertexSetsLeakNothing) {
    Borrowed const b;
    support::with_each_allocation_failing([&] {
        ZK_Polygon polygon(6, b.points.data(), false);
        ZK_Point_Set const doubles(6, b.points_d.data(), true);
        ZK_Polygon const polygon_copy = polygon;
        // polygon_copy still shares the record, so this call has to duplicate it; without the
        // second handle there would be nothing to copy.
        polygon.modify();

        ZK_Markerstrip strip(6, b.points.data(), false);
        exercise_vertex_arrays(strip.modify(), b);
        ZK_Markerstrip const strip_copy = strip;
        strip.modify().set_connectivity(0, b.indices.data(), false, true);
        ZK_Markerstrip const listed = strip;
        strip.modify();
    });
}

TEST(AllocationFailure, SegmentSetsLeakNothing) {
    Borrowed const b;
    support::with_each_allocation_failing([&] {
        ZK_Linestrip strip(6, b.points.data(), true);
        // This reference serves only until the record is shared. Once both_forms exists,
        // strip.modify() moves strip to a record of its own, and set would still name the one left
        // to both_forms, so the later lines call modify() afresh.
        ZK_Segment_Set_Data& set = strip.modify();
        exercise_vertex_arrays(set, b);
        // Six points in one strip make five segments.
        set.set_segment_colors(5, b.rgba.data(), false);
        set.validate_segment_rgb32(5);
        ZK_Linestrip const both_forms = strip;
        strip.modify().set_segment_colors(5, b.rgb32.data(), true);
        strip.modify().set_connectivity(0, b.strip.data(), true, false);
        strip.modify().generate_segment_normals(ZK_Segment_Mode::lines);
        ZK_Linestrip const listed = strip;
        strip.modify();

        ZK_Tristrip natural(6, b.points.data(), false);
        natural.modify().set_vertex_normals(b.normals.data(), false);
        natural.modify().generate_segment_normals(ZK_Segment_Mode::triangles);
        ZK_Tristrip const copy = natural;
        natural.set_natural_connectivity();
    });
}

TEST(AllocationFailure, ComplexSegmentSetsLeakNothing) {
    Borrowed const b;
    support::with_each_allocation_failing([&] {
        std::array<ZK_Material, 2> const materials = {ZK_Basic_Material(), ZK_Basic_Material()};
        ZK_Shell shell(6, b.points.data(), false);
        ZK_Complex_Segment_Set_Data& set = shell.modify();
        set.set_vertex_colors(6, b.rgba.data(), false);
        set.validate_vertex_rgb32(6);
        set.set_vertex_normals(6, b.normals.data(), true);
        set.set_vertex_parameters(6, b.parameters.data(), 2, true);
        set.set_segment_colors(6, b.rgb32.data(), true);
        set.set_materials(2, materials.data(), true);
        set.generate_segment_normals(ZK_Segment_Mode::triangles);
        ZK_Shell const natural = shell;

        // natural keeps the former record, so the setters from here on work on a duplicate that
        // already carries colours, normals and materials.
        shell.modify().set_indices(2, b.lengths.data(), b.indices.data(), true);
        shell.modify().set_vertex_color_indices(b.indices.data(), true);
        shell.modify().set_vertex_normal_indices(b.indices.data(), false);
        shell.modify().set_segment_color_indices(b.indices.data(), true);
        // The two faces read entries 0 and 1, both within the two materials.
        shell.modify().set_material_indices(b.indices.data(), true);
        shell.modify().generate_segment_normal_indices();
        ZK_Shell const listed = shell;
        shell.modify().set_materials(2, materials.data(), true);
    });
}

TEST(AllocationFailure, TextAndSmallRecordsLeakNothing) {
    ZK_Point const at = {1, 2, 3};
    ZK_Point_D const at_d = {1, 2, 3};
    support::with_each_allocation_failing([&] {
        // The length is passed as -1 here and as the true 3 for the wide text, so both forms of
        // the argument run.
        ZK_Text narrow(&at, "abc", -1, false);
        ZK_Text const narrow_copy = narrow;
        narrow.modify();
        ZK_Text wide(&at_d, L"abc", 3, true);
        ZK_Text const wide_copy = wide;
        wide.modify();

        ZK_Ellipse ellipse(at, at, 1, 2);
        ZK_Ellipse const ellipse_copy = ellipse;
        ellipse.modify();
        ZK_Pointer<ZK_RenderBuffer_Data> buffer = new ZK_RenderBuffer_Data(1, 2);
        ZK_Pointer<ZK_RenderBuffer_Data> const buffer_copy = buffer;
        buffer.modify();
    });
}

// A setter that fails keeps the array it would have replaced.
TEST(AllocationFailure, FailedSetterKeepsTheFormerArray) {
    Borrowed const b;
    using Setter = std::function<void(ZK_Complex_Segment_Set_Data&)>;
    // prepare puts an array in place, set is the call that must fail, and field fetches the
    // pointer that has to survive it.
    struct Case {
        char const* name;
        Setter prepare, set;
        std::function<void const*(ZK_Complex_Segment_Set_Data const&)> field;
    };
    std::array<Case, 5> const cases = {{
        {"vertex colours", [&](auto& s) { s.set_vertex_colors(6, b.rgb32.data(), true); },
         [&](auto& s) { s.set_vertex_colors(6, b.rgb32.data(), true); }, [](auto& s) { return s.vertex_rgb32; }},
        {"segment colours", [&](auto& s) { s.set_segment_colors(6, b.rgba.data(), true); },
         [&](auto& s) { s.set_segment_colors(6, b.rgb32.data(), true); }, [](auto& s) { return s.segment_rgba; }},
        {"indices", [&](auto& s) { s.set_indices(2, b.lengths.data(), b.indices.data(), true); },
         [&](auto& s) { s.set_indices(2, b.lengths.data(), b.indices.data(), true); },
         [](auto& s) { return s.connectivity; }},
        {"index list",
         [&](auto& s) {
             // The faces come first, as the normal list has one entry for each position in them.
             // The null list given afterwards must still allocate, or the expected exception would
             // not come.
             s.set_indices(2, b.lengths.data(), b.indices.data(), true),
                 s.set_vertex_normal_indices(b.indices.data(), true);
         },
         [&](auto& s) { s.set_vertex_normal_indices(nullptr, true); }, [](auto& s) { return s.vertex_normal_indices; }},
        {"natural list", [](auto& s) { s.set_natural_connectivity(); }, [](auto& s) { s.set_natural_connectivity(); },
         [](auto& s) { return s.face_lengths; }},
    }};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // Declared before the set, so that it is still there when the set gives its blocks back.
        support::Counting_Hooks hooks;
        ZK_Complex_Segment_Set set(6, b.points.data(), false);
        ZK_Complex_Segment_Set_Data& data = set.modify();
        c.prepare(data);
        void const* before = c.field(data);
        int const live = hooks.live_blocks();
        // Armed only after prepare, whose own allocations must succeed.
        hooks.fail_nth(1, support::Failure::by_exception);
        EXPECT_THROW(c.set(data), std::bad_alloc);
        EXPECT_EQ(c.field(data), before);
        EXPECT_EQ(hooks.live_blocks(), live);
    }
}

} // namespace
