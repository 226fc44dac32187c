/*
 * Checks the transforms of points, normals and planes against formulas written out here, and the
 * batch forms against the single ones. Several tests write a record's elements and classification
 * by hand, because the classification decides which elements a transform may read. Random input
 * comes from fixed seeds, so a failure repeats. The later tests go through the adjoint, which
 * carries normals and planes and whose row 2 gives the facing value.
 */
#include "support/random.h"

#include <zorvi/math/camera.h>
#include <zorvi/math/matrix.h>

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>

namespace {

using Single = ZK_Matrix_Single_Data;
using Double = ZK_Matrix_Double_Data;

// What a classification below 16 promises, read bit by bit: the elements that it leaves out must not be read.
ZK_Point promised(Single const& m, std::int32_t kind, ZK_Point const& p) {
    bool const z_involved = (kind & ZK_Matrix_Kind::z_involved) != 0;
    auto const& e = m.elements;
    ZK_Point out = p;
    if ((kind & ZK_Matrix_Kind::rotation) != 0) {
        // Points multiply from the left, so column 0 of the elements makes x. With the test's
        // elements, {1, 2, 3} under rotation alone gives x = 3 * 1 + 7 * 2 = 17; z_involved adds
        // 11 * 3 and makes it 50.
        out.x = e[0][0] * p.x + e[1][0] * p.y + (z_involved ? e[2][0] * p.z : 0);
        out.y = e[0][1] * p.x + e[1][1] * p.y + (z_involved ? e[2][1] * p.z : 0);
        if (z_involved)
            out.z = e[0][2] * p.x + e[1][2] * p.y + e[2][2] * p.z;
    } else if ((kind & ZK_Matrix_Kind::scale) != 0) {
        // Reached only when the rotation bit is clear: with both bits set, the rotation branch
        // already uses the diagonal.
        out.x = e[0][0] * p.x;
        out.y = e[1][1] * p.y;
        if (z_involved)
            out.z = e[2][2] * p.z;
    }
    if ((kind & ZK_Matrix_Kind::translation) != 0) {
        out.x += e[3][0];
        out.y += e[3][1];
        if (z_involved)
            out.z += e[3][2];
    }
    return out;
}

TEST(Transform, ClassificationsBelowSixteenReadOnlyWhatTheyPromise) {
    Single m(false);
    // The elements run from 3 to 18, so none is 0 or 1, and reading one that the classification
    // excludes shifts the result.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m.elements[r][c] = static_cast<float>(3 + r * 4 + c); // nothing is an identity element
    ZK_Point const points[] = {{1, 2, 3}, {-0.5F, 0.25F, 8}};
    for (std::int32_t kind = 0; kind < ZK_Matrix_Kind::perspective; ++kind) {
        m.classification = kind;
        ZK_Point batch[2], batch_without_w[2];
        float w[2] = {0, 0};
        m.transform(2, points, batch, w);
        m.transform(2, points, batch_without_w);
        for (int i = 0; i < 2; ++i) {
            ZK_Point const expected = promised(m, kind, points[i]);
            float single_w = 0;
            ZK_Point single;
            m.transform(points[i], single, &single_w);
            EXPECT_NEAR(single.x, expected.x, 1e-4) << "classification " << kind;
            EXPECT_NEAR(single.y, expected.y, 1e-4) << "classification " << kind;
            EXPECT_NEAR(single.z, expected.z, 1e-4) << "classification " << kind;
            EXPECT_EQ(single, batch[i]) << "classification " << kind;
            EXPECT_EQ(single, batch_without_w[i]) << "classification " << kind;
            // The last column holds 6, 10, 14 and 18, so a w of 1 shows that it was not read.
            EXPECT_EQ(single_w, 1);
            EXPECT_EQ(w[i], 1);
        }
    }
}

TEST(Transform, IdentityCopiesBitForBit) {
    float const nan = std::numeric_limits<float>::quiet_NaN();
    // Arithmetic would show here: -0 + 0 gives +0, and a NaN times 0 would spread into the other
    // coordinates.
    ZK_Point const points[] = {{-0.0F, nan, 1e38F}, {1, 2, 3}};
    // z_involved with no other bit names no operation, so it must copy as well.
    for (std::int32_t kind : {ZK_Matrix_Kind::identity, ZK_Matrix_Kind::z_involved}) {
        Single m(true);
        m.classification = kind;
        ZK_Point out[2];
        float w[2];
        m.transform(2, points, out, w);
        // Bytes are compared because a NaN is unequal to itself and -0 equals +0.
        EXPECT_EQ(std::memcmp(points, out, sizeof out), 0);
        EXPECT_EQ(w[0], 1);
        EXPECT_EQ(w[1], 1);
    }
}

// w = z, so that the points choose their w.
template <class Record> Record depth_as_w() {
    Record m(true);
    // Column 3 makes w: this element brings in z, and the 0 on the next line removes the constant
    // 1. {4, 6, 2} gets w = 2 and divides to {2, 3, 1}.
    m.elements[2][3] = 1;
    m.elements[3][3] = 0;
    // The elements were written directly, so the classification is set by hand; without
    // perspective, w would be taken as 1.
    m.classification = ZK_Matrix_Kind::perspective | ZK_Matrix_Kind::scale;
    return m;
}

TEST(Transform, DividesOnlyAboveTheThreshold) {
    struct Case {
        float z, threshold;
        bool divided;
    };
    // The comparison is strict: a w equal to the threshold is not divided, and neither is a
    // negative one when the threshold is 0. With z 0.6 and threshold 0.5, x becomes 4 / 0.6, about
    // 6.67.
    Case const cases[] = {{2, 0, true}, {-1, 0, false}, {0, 0, false}, {0.5F, 0.5F, false}, {0.6F, 0.5F, true}};
    Single const single = depth_as_w<Single>();
    Double const wide = depth_as_w<Double>();
    for (Case const& c : cases) {
        ZK_Point const p{4, 6, c.z};
        ZK_Point const expected = c.divided ? ZK_Point{4 / c.z, 6 / c.z, 1} : p;
        ZK_Point out[3];
        float w[3];
        single.transform(p, out[0], &w[0], c.threshold);
        single.transform(1, &p, &out[1], &w[1], c.threshold);
        wide.transform(p, out[2], &w[2], c.threshold);
        for (int i = 0; i < 3; ++i) {
            EXPECT_FLOAT_EQ(out[i].x, expected.x) << "z " << c.z << " form " << i;
            EXPECT_FLOAT_EQ(out[i].y, expected.y) << "z " << c.z << " form " << i;
            EXPECT_EQ(w[i], c.z) << "z " << c.z << " form " << i;
        }
    }
}

// The batch works on several points at once; each must come out as the single-point worker makes it.
TEST(Transform, GeneralBatchEqualsOnePointAtATime) {
    support::Random random(7);
    Single m(false);
    for (auto& row : m.elements)
        for (float& e : row)
            e = random.single(-2, 2);
    m.classification = ZK_Matrix_Kind::general;
    constexpr int count = 23; // groups of eight and of four, and a few left over
    ZK_Point in[count], batch[count], batch_without_w[count];
    float w[count];
    for (ZK_Point& p : in)
        p = {random.single(-3, 3), random.single(-3, 3), random.single(-3, 3)};
    in[5] = {0, 0, 0};
    for (float threshold : {0.0F, 0.5F}) {
        m.transform(count, in, batch, w, threshold);
        m.transform(count, in, batch_without_w, nullptr, threshold);
        int divided = 0;
        for (int i = 0; i < count; ++i) {
            ZK_Point single;
            float single_w = 0;
            m.transform_point_with_w(in[i], single, &single_w, threshold);
            // Comparing bytes also tells -0 from +0, so the batch has to round and order its sums
            // as the worker does.
            EXPECT_EQ(std::memcmp(&single, &batch[i], sizeof single), 0) << "point " << i;
            EXPECT_EQ(single, batch_without_w[i]) << "point " << i;
            EXPECT_EQ(std::bit_cast<std::uint32_t>(single_w), std::bit_cast<std::uint32_t>(w[i])) << "point " << i;
            divided += w[i] > threshold;
        }
        // Both kinds of point must occur, or one branch of the division would go unchecked.
        EXPECT_GT(divided, 0);
        EXPECT_LT(divided, count);
    }
}

TEST(Transform, DoubleBatchDividesByWRoundedToFloat) {
    Double m(true);
    // 0.1 has no exact binary form, and its float and double roundings differ, so the quotient
    // tells which was the divisor: the single point gives 10, the batch about 9.99999985.
    m.elements[3][3] = 0.1;
    m.classification = ZK_Matrix_Kind::perspective;
    ZK_Point_D const p{1, 0, 0};
    ZK_Point_D single, batch;
    m.transform(p, single);
    m.transform(1, &p, &batch);
    EXPECT_EQ(single.x, 1 / 0.1);
    EXPECT_EQ(batch.x, 1 / static_cast<double>(0.1F));
}

TEST(Transform, CountOfZeroOrLessWritesNothing) {
    Single m(true);
    m.translate(1, 2, 3);
    ZK_Point const in{1, 1, 1};
    ZK_Point out{7, 7, 7};
    float w = 7;
    // The smallest int is the hard case: it cannot be negated, and subtracting 1 from it
    // overflows.
    for (int count : {0, -1, std::numeric_limits<int>::min()}) {
        m.transform(count, &in, &out, &w);
        ZK_Vector const normal{1, 0, 0};
        ZK_Vector turned{7, 7, 7};
        m.transform(count, &normal, &turned);
        EXPECT_EQ(out, (ZK_Point{7, 7, 7}));
        EXPECT_EQ(w, 7);
        EXPECT_EQ(turned, (ZK_Vector{7, 7, 7}));
    }
}

// The batch turns vectors a group at a time; every one must come out as it does alone, the zero vector, one too
// short to measure and one large enough to be shrunk first among them, whichever group they fall in.
TEST(Transform, BatchOfNormalsMatchesOneAtATime) {
    Single m(true);
    m.rotate(ZK_Vector{1, 2, 3}, 0.7F);
    m.scale(2, 0.5F, 3);
    // In float, 1e-30 squared underflows to 0 and 1e20 squared overflows to infinity, so neither
    // length can be taken directly.
    ZK_Vector const in[] = {{1, 0, 0},     {0.3F, -0.4F, 0.5F}, {0, 0, 0}, {1e-30F, 0, 1e-30F}, {2, 3, 4},
                            {1e20F, 1, 0}, {-1, 2, -3},         {5, 6, 7}, {0.1F, 0.2F, 0.3F},  {-7, 0, 1}};
    constexpr int count = std::size(in);
    ZK_Vector batch[count], alone[count];
    m.transform(count, in, batch);
    for (int i = 0; i < count; ++i)
        m.transform(in[i], alone[i]);
    for (int i = 0; i < count; ++i)
        EXPECT_EQ(std::memcmp(&batch[i], &alone[i], sizeof(ZK_Vector)), 0) << i;
}

TEST(Transform, CollapsedNormalsAndPlanesBecomeZero) {
    Single m(true);
    m.scale(1, 1, 0); // the adjoint of a flattening keeps only z
    ZK_Matrix handle = ZK_Matrix(new Single(m));
    auto const& adjoint = static_cast<Single const&>(*handle.adjoint());
    ZK_Vector normal;
    // Scaling by 1, 1, 0 gives the cofactors 1 * 0, 1 * 0 and 1 * 1, so {1, 0, 0} maps to zero
    // length; it must stay zero and not become a NaN by division.
    adjoint.transform(ZK_Vector{1, 0, 0}, normal);
    EXPECT_EQ(normal, (ZK_Vector{0, 0, 0}));
    // In the adjoint the factor of a plane's constant is the determinant, 0 here, so the 5
    // vanishes too.
    ZK_Plane plane{1, 0, 0, 5};
    adjoint.transform(plane, plane); // in place
    EXPECT_EQ(plane, (ZK_Plane{0, 0, 0, 0}));
}

// Through the adjoint, the plane through some points goes to the plane through their images, and normals stay
// perpendicular to the images of the plane's directions.
TEST(Transform, AdjointCarriesPlanesAndNormalsWithThePoints) {
    for (int seed = 1; seed <= 50; ++seed) {
        SCOPED_TRACE(seed);
        support::Random random(seed);
        ZK_Matrix m;
        // Odd seeds keep the handle's own precision, even ones take double, so both kinds of
        // record are tested.
        if (seed % 2 == 0)
            m.allocate(ZK_Precision::double_precision, true);
        // A z of 1 keeps the axis away from zero length; the scale factors of at least 0.5 below
        // keep the matrix invertible.
        m.rotate(ZK_Vector{random.single(-1, 1), random.single(-1, 1), 1}, random.single(-3, 3));
        m.scale(random.single(0.5, 2), random.single(0.5, 2), random.single(0.5, 2));
        m.shear_y(random.single(-0.5, 0.5), random.single(-0.5, 0.5));
        m.translate(random.single(-2, 2), random.single(-2, 2), random.single(-2, 2));
        ZK_Adjoint_Matrix const adjoint = m.adjoint();

        ZK_Vector_D const n = ZK_Vector_D{random.real(-1, 1), random.real(-1, 1), 1}.normalized();
        ZK_Point_D const on{random.real(-1, 1), random.real(-1, 1), random.real(-1, 1)};
        // The constant is minus the dot product of n and the point, which makes the plane's value
        // 0 there.
        ZK_Plane_D const plane{n.x, n.y, n.z, -dot(n, on - ZK_Point_D{0, 0, 0})};
        ZK_Plane_D moved;
        ZK_Vector_D turned;
        if (m->precision == ZK_Precision::double_precision) {
            static_cast<Double const&>(*adjoint).transform(plane, moved);
            static_cast<Double const&>(*adjoint).transform(n, turned);
        } else {
            static_cast<Single const&>(*adjoint).transform(plane, moved);
            static_cast<Single const&>(*adjoint).transform(n, turned);
        }
        EXPECT_NEAR(turned.length(), 1, 1e-6);
        // This direction is perpendicular to n, hence in the plane; its cross product with n is
        // the second direction in the plane, at right angles to the first.
        ZK_Vector_D const along = cross(n, ZK_Vector_D{0, 0, 1}).normalized();
        for (double t : {-1.0, 0.0, 2.0}) {
            ZK_Point_D image, step_image;
            m.transform(on + along * t, image);
            m.transform(on + along * t + cross(n, along), step_image);
            EXPECT_NEAR(moved.value_at(image), 0, 1e-5);
            EXPECT_NEAR(moved.value_at(step_image), 0, 1e-5);
            EXPECT_NEAR(dot(turned, step_image - image), 0, 1e-5);
        }
    }
}

// Row 2 of the adjoint of a camera's projection is its eye: the facing value is the eye's height over the face's
// plane, times one factor for every face.
TEST(Transform, FacingMeasuresTheEyeAgainstTheFace) {
    for (ZK_Precision precision : {ZK_Precision::single_precision, ZK_Precision::double_precision}) {
        ZK_Camera camera;
        camera.allocate(precision);
        ZK_Matrix const projected = camera.viewing_matrix().product(camera.projection_matrix());
        ZK_Adjoint_Matrix const adjoint = projected.adjoint();
        ZK_Point_D const eye{0, 0, -5};
        struct Face {
            ZK_Vector normal;
            ZK_Point point;
        };
        // The heights of the eye over these planes are 5, -8 and 3.4: the second face is turned
        // away, so the sign is tested too.
        Face const faces[] = {{{0, 0, -1}, {0, 0, 0}}, {{0, 0, 1}, {1, 2, 3}}, {{0.6F, 0, -0.8F}, {1, -1, 0}}};
        double factor = 0;
        for (Face const& face : faces) {
            float single_point = 0, double_point = 0;
            adjoint.facing(face.normal, face.point, single_point);
            adjoint.facing(face.normal, precision_cast<double>(face.point), double_point);
            EXPECT_FLOAT_EQ(single_point, double_point);
            ZK_Vector_D const n = precision_cast<double>(face.normal);
            double const height = dot(n, eye - precision_cast<double>(face.point));
            // The first face only fixes the factor; the other two must then agree with it.
            if (factor == 0)
                factor = single_point / height;
            EXPECT_NEAR(single_point, factor * height, 1e-5 * std::abs(factor));
        }
        // Were every facing value 0, the loop would pass with a tolerance of 0.
        EXPECT_NE(factor, 0);
    }
}

// A face seen almost edge on gives a small value out of large terms, where the precision of every product shows.
TEST(Transform, FacingIsFormedInDoubleWhenTheRecordOrThePointIs) {
    support::Random random(11);
    for (ZK_Precision precision : {ZK_Precision::single_precision, ZK_Precision::double_precision}) {
        ZK_Matrix m;
        m.allocate(precision, true);
        m.rotate(ZK_Vector{random.single(-1, 1), random.single(-1, 1), 1}, random.single(-3, 3));
        m.translate(random.single(-9, 9), random.single(-9, 9), random.single(-9, 9));
        m.project(2, 2, 7, true);
        ZK_Adjoint_Matrix const adjoint = m.adjoint();
        ZK_Matrix const elements = ZK_Matrix(adjoint);
        double const row[4] = {elements.element(2, 0), elements.element(2, 1), elements.element(2, 2),
                               elements.element(2, 3)};
        // This is row[3] times the dot product of n and (eye - q), multiplied out. The grouping of
        // the terms matters, because the results are compared for equality and factoring out
        // row[3] could round differently.
        auto const in_double = [&](ZK_Vector const& n, ZK_Point_D const& q) {
            double const nx = n.x, ny = n.y, nz = n.z;
            return static_cast<float>(row[0] * nx + row[1] * ny + row[2] * nz -
                                      (nx * q.x + ny * q.y + nz * q.z) * row[3]);
        };
        auto const in_float = [&](ZK_Vector const& n, ZK_Point const& q) {
            auto const r = [&](int k) { return static_cast<float>(row[k]); };
            return r(0) * n.x + r(1) * n.y + r(2) * n.z - (n.x * q.x + n.y * q.y + n.z * q.z) * r(3);
        };
        // The eye, from the adjoint's own row: faces through points near it are seen edge on.
        ZK_Point_D const eye{row[0] / row[3], row[1] / row[3], row[2] / row[3]};
        for (int k = 0; k < 20; ++k) {
            ZK_Vector const n =
                ZK_Vector{random.single(-1, 1), random.single(-1, 1), random.single(-1, 1)}.normalized();
            // Both forms get this one point, already rounded to float, so a difference between
            // them comes from the arithmetic alone.
            ZK_Point const near{static_cast<float>(eye.x + random.real(-1e-3, 1e-3)),
                                static_cast<float>(eye.y + random.real(-1e-3, 1e-3)),
                                static_cast<float>(eye.z + random.real(-1e-3, 1e-3))};
            float from_float = 0, from_double = 0;
            adjoint.facing(n, near, from_float);
            adjoint.facing(n, precision_cast<double>(near), from_double);
            bool const wide = precision == ZK_Precision::double_precision;
            // A float point gets float arithmetic only from a single record; a double point gets
            // double arithmetic from either.
            EXPECT_EQ(from_float, wide ? in_double(n, precision_cast<double>(near)) : in_float(n, near)) << k;
            EXPECT_EQ(from_double, in_double(n, precision_cast<double>(near))) << k;
        }
    }
}

TEST(Transform, AdjointHandleTurnsNormalsInEitherPrecision) {
    ZK_Vector const normals[] = {{1, 0, 0}, {0, 3, 4}, {0, 0, 0}};
    ZK_Vector out[2][3];
    for (int k = 0; k < 2; ++k) {
        ZK_Matrix m;
        if (k == 1)
            m.allocate(ZK_Precision::double_precision, true);
        // The adjoint scales by 1, 2, 2: {0, 3, 4} becomes {0, 6, 8}, which normalizes to {0, 0.6,
        // 0.8}, and the zero normal stays zero.
        m.scale(2, 1, 1);
        m.adjoint().transform(3, normals, out[k]);
    }
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(out[0][i], out[1][i]);
        EXPECT_NEAR(out[0][i].length(), i == 2 ? 0 : 1, 1e-7);
    }
    EXPECT_NEAR(out[0][1].y, 0.6F, 1e-7); // a scale along x leaves the normal in the y, z plane unturned
}

} // namespace
