/*
 * Pins down single behaviours of the matrix handles with small fixed inputs: classification, scale
 * factor, sharing of records, cached adjoints, changes of precision and failing allocations. The
 * table-driven tests pair a way to build a matrix with the result expected of it and run it on a
 * fresh handle. Pointer comparisons tell whether a record or an adjoint is shared or rebuilt;
 * where adjoints are compared, the test holds its own handle to the earlier one, so that its
 * address cannot be reused. Scale factors and cached adjoints are read through a cast to the
 * record type, so the handle must hold that precision.
 */
#include "math/matrix_check.h"
#include "support/counting_hooks.h"

#include <zorvi/math/matrix.h>

#include <gtest/gtest.h>

#include <functional>
#include <numbers>

namespace {

using Kind = ZK_Matrix_Kind;
using Single = ZK_Matrix_Single_Data;
using Double = ZK_Matrix_Double_Data;

// Pi / 2 in float, so a turn by it takes one axis to another. Its cosine is about -4e-8 and not 0,
// which is why turned points are compared within 1e-7.
constexpr float half_turn = std::numbers::pi_v<float> / 2;

// Valid only while m holds a single-precision record, as the cast does not check it.
Single const& single_record(ZK_Matrix const& m) { return static_cast<Single const&>(*m); }

template <class Record> float factor_of(ZK_Matrix const& m) {
    return static_cast<float>(static_cast<Record const&>(*m).scale_factor);
}

check::Matrix diagonal(check::Real x, check::Real y, check::Real z, check::Real w) {
    check::Matrix d;
    d.m[0][0] = x, d.m[1][1] = y, d.m[2][2] = z, d.m[3][3] = w;
    return d;
}

TEST(Matrix, EmptyHandleIsASingleIdentity) {
    ZK_Matrix const m;
    ZK_Point out;
    float w = 0;
    // The transform comes first, so the checks below see the handle after a use through const
    // access.
    m.transform(ZK_Point{1, 2, 3}, out, &w);
    EXPECT_EQ(out, (ZK_Point{1, 2, 3}));
    EXPECT_EQ(w, 1);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->precision, ZK_Precision::single_precision);
    EXPECT_EQ(m->classification, Kind::identity);

    // The temporary matrix is gone after this statement; the adjoint has to live on without it.
    ZK_Adjoint_Matrix const adjoint = ZK_Matrix().adjoint();
    EXPECT_EQ(adjoint->classification, Kind::identity);
    EXPECT_EQ(static_cast<Single const&>(*adjoint).scale_factor, 1);
}

TEST(Matrix, AdjointIsTheInverseOfAnAffineMatrixAndKeepsASingularCorner) {
    struct Case {
        char const* name;
        std::function<void(ZK_Matrix&)> build;
        check::Matrix expected;
    };
    check::Matrix back = check::Matrix::identity();
    back.m[3][0] = -1, back.m[3][1] = -2, back.m[3][2] = -3;
    // Of the diagonal cofactors only the one for z avoids the zero: 1 * 1 * 1 = 1, hence diag(0,
    // 0, 1, 0). By contrast, diag(2, 2, 2, 1) has the adjugate diag(4, 4, 4, 8), and division by
    // its determinant 8 gives diag(0.5, 0.5, 0.5, 1).
    float const flat_z[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 1}};
    Case const cases[] = {
        {"translation", [](ZK_Matrix& m) { m.translate(1, 2, 3); }, back},
        {"uniform scale", [](ZK_Matrix& m) { m.scale(2); }, diagonal(0.5, 0.5, 0.5, 1)},
        {"mirror", [](ZK_Matrix& m) { m.scale(-1, 1, 1); }, diagonal(-1, 1, 1, 1)},
        // The upper 3 x 3 has no determinant to divide by: the adjugate stays as it is.
        {"flat", [&](ZK_Matrix& m) { m.set_as_4x4(flat_z); }, diagonal(0, 0, 1, 0)},
    };
    for (Case const& c : cases) {
        for (ZK_Precision precision : {ZK_Precision::single_precision, ZK_Precision::double_precision}) {
            SCOPED_TRACE(c.name);
            ZK_Matrix m;
            // Allocated before the build, so that the builders work on a record of the wanted
            // precision.
            m.allocate(precision, true);
            c.build(m);
            ZK_Matrix const adjoint = ZK_Matrix(m.adjoint());
            EXPECT_EQ(adjoint->precision, precision);
            EXPECT_EQ(adjoint->classification, Kind::general);
            // Exact comparison is possible because the expected values, such as 0.5 and -3, are
            // exact in float.
            for (int r = 0; r < 4; ++r)
                for (int col = 0; col < 4; ++col)
                    EXPECT_EQ(adjoint.element(r, col), static_cast<double>(c.expected.m[r][col]))
                        << "element " << r << col;
        }
    }
}

TEST(Matrix, CopiesShareTheAdjointUntilOneChanges) {
    ZK_Matrix m;
    m.translate(1, 0, 0);
    ZK_Adjoint_Matrix const adjoint = m.adjoint();
    ZK_Matrix copy = m;
    // Has to give copy a record of its own, without the adjoint, and leave m and its cache as they
    // were.
    copy.scale(2);
    EXPECT_EQ(single_record(m).cached_adjoint.get(), adjoint.get());
    EXPECT_FALSE(single_record(copy).cached_adjoint);

    // A record copy shares the cached adjoint, as it depends on the elements alone.
    ZK_Pointer<Single> const clone = single_record(m).copy();
    EXPECT_EQ(clone->cached_adjoint.get(), adjoint.get());
}

TEST(Matrix, ConvertsBetweenPrecisions) {
    ZK_Matrix empty;
    // An empty handle becomes a double identity and does not stay empty.
    empty.convert_to_double();
    EXPECT_EQ(empty->precision, ZK_Precision::double_precision);
    EXPECT_EQ(empty->classification, Kind::identity);

    ZK_Matrix m;
    m.translate(1, 2, 3);
    // The scale acts after the translation, so the z offset becomes 3 * 2 = 6.
    m.scale(2);
    // Fills the cache, so that the check below can show that it does not pass into the double
    // record.
    m.adjoint();
    m.convert_to_double();
    auto const& wide = static_cast<Double const&>(*m);
    EXPECT_EQ(wide.classification, Kind::translation | Kind::scale | Kind::z_involved);
    EXPECT_EQ(wide.scale_factor, 2);
    EXPECT_EQ(wide.elements[3][2], 6);
    EXPECT_FALSE(wide.cached_adjoint);
    ZK_Matrix_Data const* before = m.get();
    // The record is double already and has to stay the same one, hence the comparison of pointers.
    m.convert_to_double();
    EXPECT_EQ(m.get(), before);

    ZK_Matrix_Single const narrow = m.single();
    ASSERT_TRUE(narrow);
    EXPECT_EQ(narrow->elements[3][2], 6);
    EXPECT_EQ(narrow->classification, wide.classification);
    ZK_Matrix const single_one = ZK_Matrix(narrow);
    EXPECT_EQ(single_one.single().get(), narrow.get()); // a single record is shared

    // A handle whose elements are too large gives an empty single(): 1e30 still converts, 2e30 of
    // either sign does not, although a float could hold it.
    for (double const element : {1e30, 2e30, -2e30}) {
        ZK_Matrix large;
        large.allocate(ZK_Precision::double_precision, true);
        large.modify();
        static_cast<Double&>(large.modify()).elements[1][2] = element;
        EXPECT_EQ(static_cast<bool>(large.single()), element == 1e30) << element;
    }
}

TEST(Matrix, BuildersClassifyAndKeepTheFactor) {
    struct Case {
        char const* name;
        std::function<void(ZK_Matrix&)> build;
        // Bits that add up. Involving z adds 8: a translation in the plane gives 4 and one in
        // depth 12, a scale in the plane gives 1 and a uniform scale 9.
        std::int32_t classification;
        // The common length of the three basis rows if they are perpendicular, else 0. project(4,
        // 4, 2) scales by 2 / 4 and 1 / 2, both 0.5, while project(4, 2, 1) scales by 0.5, 1 and 1
        // and has no factor. Signs do not count, so the mirrors keep 2 and 0.5.
        float factor;
    };
    ZK_Vector const x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
    Case const cases[] = {
        {"translate in the plane", [](ZK_Matrix& m) { m.translate(1, 2, 0); }, 4, 1},
        {"translate in depth", [](ZK_Matrix& m) { m.translate(0, 0, 3); }, 12, 1},
        {"uniform scale", [](ZK_Matrix& m) { m.scale(2, 2, 2); }, 9, 2},
        {"scale in the plane", [](ZK_Matrix& m) { m.scale(2, 3, 1); }, 1, 0},
        {"mirror", [](ZK_Matrix& m) { m.scale(2, -2, 2); }, 9, 2},
        {"rotate about z",
         [](ZK_Matrix& m) {
             // Only the direction of the axis counts: its length of 5 leaves the factor at 1, and
             // as it points along z, the 8 is absent.
             m.rotate(ZK_Vector{0, 0, 5}, half_turn);
         },
         2, 1},
        {"rotate about x", [](ZK_Matrix& m) { m.rotate_x(0.5F, true); }, 10, 1},
        {"shear", [](ZK_Matrix& m) { m.shear_x(0, 0.5F); }, 11, 0},
        {"project, identity", [](ZK_Matrix& m) { m.project(2, 2, 1, false); }, 0, 1},
        {"project uniformly", [](ZK_Matrix& m) { m.project(4, 4, 2, false); }, 9, 0.5F},
        {"project", [](ZK_Matrix& m) { m.project(4, 2, 1, false); }, 1, 0},
        {"project in perspective", [](ZK_Matrix& m) { m.project(4, 2, 1, true); }, 17, 0},
        {"project through a mirror", [](ZK_Matrix& m) { m.project(-4, -4, -2, false); }, 9, 0.5F},
        {"unit basis", [&](ZK_Matrix& m) { m.change_basis(x, y, z); }, 0, 1},
        {"scaled basis", [&](ZK_Matrix& m) { m.change_basis(x * 2, y * 2, z * 2); }, 9, 2},
        // Equal lengths, but skew: no uniform scale.
        {"skew basis",
         [&](ZK_Matrix& m) {
             // The second vector has length 1 as well, since 0.36 + 0.64 = 1, but its dot product
             // with x is 0.6 and not 0.
             m.change_basis(x, {0.6F, 0.8F, 0}, z);
         },
         3, 0},
        {"translated, then projected", [](ZK_Matrix& m) { m.translate(1, 0, 0), m.project(2, 2, 4, false); }, 13, 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        ZK_Matrix m;
        c.build(m);
        EXPECT_EQ(m->classification, c.classification);
        EXPECT_EQ(factor_of<Single>(m), c.factor);
    }
}

TEST(Matrix, BuildersThatChangeNothingKeepTheAdjoint) {
    std::function<void(ZK_Matrix&)> const idle[] = {
        [](ZK_Matrix& m) { m.translate(0, 0, 0); },
        [](ZK_Matrix& m) { m.scale(1, 1, 1); },
        [](ZK_Matrix& m) { m.rotate_z(0, true); },
    };
    for (auto const& build : idle) {
        ZK_Matrix m;
        // Gives the classification 10 that is checked below; an idle translation that still added
        // its 4 would show up as 14.
        m.rotate_y(0.3F, true);
        ZK_Adjoint_Matrix const adjoint = m.adjoint();
        check::Matrix const before = check::elements_of(m);
        build(m);
        EXPECT_EQ(single_record(m).cached_adjoint.get(), adjoint.get());
        EXPECT_EQ(m->classification, 10);
        // Unchanged elements make the fitted scale exactly 1 and the difference exactly 0, so even
        // a tolerance of 0 is met.
        EXPECT_TRUE(check::same_up_to_positive_scale(check::elements_of(m), before, 0));
    }
    // A shear whose steps are both left out still forgets the adjoint.
    ZK_Matrix m;
    m.rotate_y(0.3F, true);
    m.adjoint();
    m.shear_x(0, 0);
    EXPECT_FALSE(single_record(m).cached_adjoint);
}

TEST(Matrix, RotationsTurnRightHanded) {
    struct Case {
        void (ZK_Matrix::*rotate)(float, bool);
        ZK_Point from, to;
    };
    // A positive angle takes y to z, z to x and x to y.
    Case const cases[] = {
        {&ZK_Matrix::rotate_x, {0, 1, 0}, {0, 0, 1}},
        {&ZK_Matrix::rotate_y, {0, 0, 1}, {1, 0, 0}},
        {&ZK_Matrix::rotate_z, {1, 0, 0}, {0, 1, 0}},
    };
    for (Case const& c : cases) {
        ZK_Matrix m;
        (m.*c.rotate)(half_turn, false);
        ZK_Point out;
        m.transform(c.from, out);
        EXPECT_NEAR(out.x, c.to.x, 1e-7);
        EXPECT_NEAR(out.y, c.to.y, 1e-7);
        EXPECT_NEAR(out.z, c.to.z, 1e-7);
    }
    ZK_Matrix about_axis, about_z;
    about_axis.rotate(ZK_Vector{0, 0, 5}, half_turn);
    about_z.rotate_z(half_turn, true);
    EXPECT_TRUE(check::same_up_to_positive_scale(check::elements_of(about_axis), check::elements_of(about_z), 1e-7));
}

TEST(Matrix, SetReadsBasisAndTranslationOnly) {
    // The 7s mark the last column: set has to drop them, set_as_4x4 has to keep them.
    float const source[4][4] = {{2, 0, 0, 7}, {0, 2, 0, 7}, {0, 0, 2, 7}, {1, 2, 3, 7}};
    ZK_Matrix m;
    m.set(source);
    check::Matrix expected = diagonal(2, 2, 2, 1);
    expected.m[3][0] = 1, expected.m[3][1] = 2, expected.m[3][2] = 3;
    EXPECT_TRUE(check::same_up_to_positive_scale(check::elements_of(m), expected, 0));
    // 4 + 8 + 1, the bits that the table of builders above shows for a translation in depth and a
    // uniform scale.
    EXPECT_EQ(m->classification, 13);
    EXPECT_EQ(factor_of<Single>(m), 2);

    ZK_Matrix general;
    general.set_as_4x4(source);
    EXPECT_EQ(general->classification, Kind::general);
    EXPECT_EQ(general.element(0, 3), 7);
}

TEST(Matrix, TranslatingAPerspectiveMatrixCarriesItsHomogeneousRows) {
    ZK_Matrix m;
    m.rotate_y(0.5F, true);
    m.project(2, 2, 1, true);
    // After the projection the rows for x and z have a last element of their own, -sin(0.5) and
    // cos(0.5). The translation has to be added to them in that proportion, not just to row 3.
    m.translate(1, 2, 3);
    check::Matrix turn = check::Matrix::identity(), project = diagonal(1, 1, 1, 1), shift = check::Matrix::identity();
    turn.m[0][0] = turn.m[2][2] = std::cos(0.5F);
    turn.m[2][0] = std::sin(0.5F), turn.m[0][2] = -std::sin(0.5F);
    project.m[2][3] = 1;
    shift.m[3][0] = 1, shift.m[3][1] = 2, shift.m[3][2] = 3;
    EXPECT_TRUE(check::same_up_to_positive_scale(check::elements_of(m), turn * project * shift, 1e-6));
}

// A factor that does not describe the rows makes every later orthogonalize corrupt them.
TEST(Matrix, FactorStaysTrueThroughMirrorsAndSkewBases) {
    struct Case {
        char const* name;
        std::function<void(ZK_Matrix&)> build;
        check::Matrix expected;
    };
    check::Matrix skew = check::Matrix::identity();
    skew.m[1][0] = 0.6L, skew.m[1][1] = 0.8L;
    // project(-2, -2, -1) scales by 2 / -2 and 1 / -1, so each row is negated but keeps its length
    // of 1.
    Case const cases[] = {
        {"negative distance", [](ZK_Matrix& m) { m.project(-2, -2, -1, false); }, diagonal(-1, -1, -1, 1)},
        {"skew basis",
         [](ZK_Matrix& m) {
             m.change_basis({1, 0, 0}, {0.6F, 0.8F, 0}, {0, 0, 1});
         },
         skew},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        ZK_Matrix m, turn;
        c.build(m);
        m.rotate_x(0.25F, true);
        // Holds the rotation alone. The expected product puts the built matrix first, because the
        // handle is rotated after the build.
        turn.rotate_x(0.25F, true);
        EXPECT_TRUE(
            check::same_up_to_positive_scale(check::elements_of(m), c.expected * check::elements_of(turn), 1e-6));
    }
}

TEST(Matrix, RotatingWithoutCleanUpStillForgetsTheAdjoint) {
    for (auto rotate : {&ZK_Matrix::rotate_x, &ZK_Matrix::rotate_y, &ZK_Matrix::rotate_z}) {
        ZK_Matrix m;
        m.translate(1, 2, 3);
        // Fills the cache before the turn. If it survived, the adjoint below would belong to the
        // bare translation, and its product with m would not be a multiple of the identity.
        m.adjoint();
        (m.*rotate)(0.7F, false);
        EXPECT_TRUE(
            check::inverse_up_to_scale(check::elements_of(m), check::elements_of(ZK_Matrix(m.adjoint())), 1e-6));
    }
}

TEST(Matrix, ConvertToAdjointKeepsEveryElement) {
    for (ZK_Precision precision : {ZK_Precision::single_precision, ZK_Precision::double_precision}) {
        ZK_Matrix m;
        m.allocate(precision, true);
        m.translate(1, 2, 3);
        m.scale(2, 3, 4);
        // Nothing is inverted here: the elements are taken as an adjoint as they stand, in single
        // precision whatever m holds.
        ZK_Adjoint_Matrix const converted = m.convert_to_adjoint();
        ASSERT_EQ(converted->precision, ZK_Precision::single_precision);
        EXPECT_EQ(converted->classification, Kind::general);
        auto const& record = static_cast<Single const&>(*converted);
        EXPECT_EQ(record.scale_factor, 0);
        ZK_Point out;
        // (1, 1, 1) moves to (2, 3, 4) and is then scaled to (4, 9, 16), just as by m itself. The
        // inverse would give x = 1 / 2 - 1 = -0.5.
        record.transform(ZK_Point{1, 1, 1}, out);
        EXPECT_EQ(out, (ZK_Point{4, 9, 16}));
    }
}

TEST(Matrix, ProductsShareIdentitiesAndMeetInDouble) {
    ZK_Matrix empty, turn, result;
    turn.rotate_z(0.5F, true);
    // An identity operand adds nothing, so the result is the other operand's own record and not an
    // equal copy.
    empty.multiply(turn, result);
    EXPECT_EQ(result.get(), turn.get());
    turn.multiply(ZK_Matrix(), result);
    EXPECT_EQ(result.get(), turn.get());

    ZK_Matrix wide;
    wide.allocate(ZK_Precision::double_precision, true);
    wide.translate(1, 0, 0);
    ZK_Matrix const product = turn.product(wide);
    EXPECT_EQ(product->precision, ZK_Precision::double_precision);
    EXPECT_EQ(turn->precision, ZK_Precision::single_precision); // the operand keeps its record
    // Both factors stay in the plane, so z_involved must not appear.
    EXPECT_EQ(product->classification, Kind::rotation | Kind::translation);
}

TEST(Matrix, ProductsRescaleTheirCornerToOne) {
    ZK_Matrix a, b;
    a.scale(2);
    static_cast<Single&>(a.modify()).uniform_scale(2); // diag(4, 4, 4, 2), factor 4
    b.translate(1, 0, 0);
    // Row 3 becomes 2 * (1, 0, 0, 1) = (2, 0, 0, 2). Division by the corner 2 makes it (1, 0, 0,
    // 1), and takes the diagonal and the factor from 4 to 2.
    a.post_multiply(b);
    check::Matrix expected = diagonal(2, 2, 2, 1);
    expected.m[3][0] = 1;
    EXPECT_TRUE(check::same_up_to_positive_scale(check::elements_of(a), expected, 0));
    // The comparison above ignores a common scale, so the corner needs a check of its own.
    EXPECT_EQ(a.element(3, 3), 1);
    EXPECT_EQ(factor_of<Single>(a), 2);
}

TEST(Matrix, TypedHandlesKeepTheirPrecision) {
    ZK_Matrix_Double a, b, result;
    b.writable_record().translate(1, 2, 3);
    a.writable_record().scale(2);
    a.multiply(b, result);
    EXPECT_EQ(result->precision, ZK_Precision::double_precision);
    ZK_Point_D out;
    result.transform(ZK_Point_D{1, 1, 1}, out);
    // a acts first: 1 * 2 plus (1, 2, 3) gives (3, 4, 5). The other order would give (4, 6, 8).
    EXPECT_EQ(out, (ZK_Point_D{3, 4, 5}));
    ZK_Matrix_Double empty;
    empty.transform(ZK_Point_D{1, 1, 1}, out);
    EXPECT_EQ(empty->precision, ZK_Precision::double_precision);
}

TEST(Matrix, LeavesNothingBehindWhenAnAllocationFails) {
    // The handles are local to the lambda, so each run starts from empty ones and lets go of them
    // however it is left. One operand is single and the other double, so the product has to
    // convert as well.
    support::with_each_allocation_failing([] {
        ZK_Matrix a, b;
        a.rotate(ZK_Vector{1, 1, 0}, 0.5F);
        a.translate(1, 2, 3);
        a.adjoint();
        b.allocate(ZK_Precision::double_precision, true);
        b.project(2, 2, 4, true);
        ZK_Matrix const c = a.product(b);
        c.adjoint();
        c.convert_to_adjoint();
        c.single();
    });
}

} // namespace
