/*
 * Runs seeded random sequences of matrix builders on a ZK_Matrix and, in step, on a plain long
 * double product, and compares the two after each builder. Builder_Step draws a builder with its
 * arguments, calls it on the handle and multiplies the matching factor into the expected matrix.
 * The test then checks the elements against that product, point transforms against the record's
 * own elements, and the adjoint against the handle. One generator feeds both the builders and the
 * test points, so a draw that is added or moved changes what later steps of the same seed do.
 */
#include "math/matrix_check.h"
#include "support/random.h"

#include <zorvi/math/matrix.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

using check::Matrix;
using check::Real;

// One random builder, applied to a handle and to the plain product that it stands for.
class Builder_Step {
public:
    explicit Builder_Step(support::Random& numbers) : random(numbers) {}

    // On return, expected holds the product that handle stands for, up to a positive scale; the
    // name returned goes into the failure trace. The factor is built from the same float arguments
    // that the handle gets, so both sides start from equal inputs.
    std::string apply(ZK_Matrix& handle, Matrix& expected) {
        Matrix factor = Matrix::identity();
        switch (random.integer(0, 11)) {
        case 0: {
            // A zero z now and then gives a translation in the plane, which is classified apart
            // from one in depth.
            float const x = offset(), y = offset(), z = random.chance() ? 0 : offset();
            handle.translate(x, y, z);
            factor.m[3][0] = x, factor.m[3][1] = y, factor.m[3][2] = z;
            expected = expected * factor;
            return "translate";
        }
        case 1: {
            // Repeating x makes uniform scales come up, which independent draws would hardly ever
            // give.
            float const x = size(), y = random.chance() ? x : size(), z = random.chance() ? x : size();
            handle.scale(x, y, z);
            factor.m[0][0] = x, factor.m[1][1] = y, factor.m[2][2] = z;
            expected = expected * factor;
            return "scale";
        }
        case 2:
        case 3:
        case 4: {
            int const axis = random.integer(0, 2);
            float const a = angle();
            // Goes to the handle alone: the expected turn is the same with clean-up or without.
            bool const clean_up = random.chance();
            // The two axes that follow in cyclic order: axis 0 gives 1 and 2, axis 1 gives 2 and
            // 0, axis 2 gives 0 and 1. In this order the three turns have the same sense, so one
            // set of signs serves them all.
            int const first = axis == 0 ? 1 : axis == 1 ? 2 : 0, second = axis == 0 ? 2 : axis == 1 ? 0 : 1;
            (handle.*(axis == 0   ? &ZK_Matrix::rotate_x
                      : axis == 1 ? &ZK_Matrix::rotate_y
                                  : &ZK_Matrix::rotate_z))(a, clean_up);
            // Columns first and second turn: (f, s) <- (f c - s s', f s' + s c).
            Real const s = std::sin(Real{a}), c = std::cos(Real{a});
            factor.m[first][first] = c, factor.m[second][first] = -s;
            factor.m[first][second] = s, factor.m[second][second] = c;
            expected = expected * factor;
            return "rotate about axis " + std::to_string(axis);
        }
        case 5: {
            // z stays at 0.1 or above, so the length that divides the axis below cannot be zero.
            ZK_Vector const axis{random.single(-1, 1), random.single(-1, 1), random.single(0.1, 1)};
            float const a = angle();
            handle.rotate(axis, a);
            Real const length = std::sqrt(Real{axis.x} * axis.x + Real{axis.y} * axis.y + Real{axis.z} * axis.z);
            Real const x = axis.x / length, y = axis.y / length, z = axis.z / length;
            Real const s = std::sin(Real{a}), c = std::cos(Real{a}), t = 1 - c;
            // The axis-angle rotation laid out for row points. For the axis (0, 0, 1) it becomes
            // turn[0][1] = s and turn[1][0] = -s, the same as the branch above for axis 2.
            Real const turn[3][3] = {{t * x * x + c, t * x * y + z * s, t * x * z - y * s},
                                     {t * x * y - z * s, t * y * y + c, t * y * z + x * s},
                                     {t * x * z + y * s, t * y * z - x * s, t * z * z + c}};
            for (int r = 0; r < 3; ++r)
                for (int col = 0; col < 3; ++col)
                    factor.m[r][col] = turn[r][col];
            expected = expected * factor;
            return "rotate about a vector";
        }
        case 6: {
            int const from = random.integer(0, 2);
            // Angles, not slopes: the factor takes their tangents. At 0.6 that is about 0.68, well
            // away from the pole at pi / 2.
            float const a = random.chance() ? 0 : random.single(-0.6, 0.6), b = random.single(-0.6, 0.6);
            (handle.*(from == 0 ? &ZK_Matrix::shear_x : from == 1 ? &ZK_Matrix::shear_y : &ZK_Matrix::shear_z))(a, b);
            // The two columns other than from, in rising order, to match the order of a and b.
            int const first = from == 0 ? 1 : 0, second = from == 2 ? 1 : 2;
            factor.m[from][first] = std::tan(Real{a});
            factor.m[from][second] = std::tan(Real{b});
            expected = expected * factor;
            return "shear";
        }
        case 7: {
            bool const perspective = random.chance(0.5);
            // Often as wide and high as the distance, so that it scales uniformly, through mirrors too.
            // Now and then a projection that scales nothing, which leaves the scale bit clear.
            bool const unit = random.chance(0.3);
            float const d = unit ? 1 : (random.chance() ? 1 : -1) * size();
            // With |d| = 2 and w = h = 4, the x and y factors are 2 / 4 = 0.5, the size of 1 / d.
            // The signs of w and d are drawn apart, so x and y can be mirrored against z.
            float const w = unit ? 2 : (random.chance() ? 2 : -2) * std::abs(d),
                        h = unit || random.chance() ? w : size();
            handle.project(w, h, d, perspective);
            factor.m[0][0] = Real{2} / w;
            factor.m[1][1] = Real{2} / h, factor.m[2][2] = Real{1} / d;
            // This factor alone gives a point the w 1 + z / d: with d = 2, z = 2 leads to w = 2.
            if (perspective)
                factor.m[2][3] = Real{1} / d;
            expected = expected * factor;
            return perspective ? "project in perspective" : "project";
        }
        case 8: {
            float const length = random.chance() ? 1 : size();
            ZK_Vector u{length, 0, 0}, v{0, length, 0}, w{0, 0, length};
            if (random.chance()) // skew, of equal lengths
                v = {length * 0.6F, length * 0.8F, 0};
            if (random.chance())
                u = {random.single(0.5, 2), random.single(-1, 1), random.single(-1, 1)};
            handle.change_basis(u, v, w);
            ZK_Vector const rows[3] = {u, v, w};
            for (int r = 0; r < 3; ++r)
                factor.m[r][0] = rows[r].x, factor.m[r][1] = rows[r].y, factor.m[r][2] = rows[r].z;
            expected = expected * factor;
            return "change basis";
        }
        case 9: {
            float source[4][4];
            for (auto& row : source)
                for (float& e : row)
                    e = random.single(-1, 1);
            for (int i = 0; i < 3; ++i)
                source[i][i] += 2; // far from singular
            bool const whole = random.chance();
            if (whole) {
                source[3][3] = 2;
                handle.set_as_4x4(source);
            } else {
                handle.set(source);
            }
            // Both setters replace what the handle held, so the product starts over. After set the
            // expected last column stays (0, 0, 0, 1), although source has random numbers there.
            expected = Matrix::identity();
            for (int r = 0; r < 4; ++r)
                for (int c = 0; c < 4; ++c)
                    if (whole || (r < 3 && c < 3) || (r == 3 && c < 3))
                        expected.m[r][c] = source[r][c];
            return whole ? "set as 4 x 4" : "set";
        }
        default: {
            ZK_Matrix other;
            if (random.chance())
                other.allocate(ZK_Precision::double_precision, true);
            Matrix other_expected = Matrix::identity();
            // The operand is built by this same method, possibly in another precision than handle,
            // and its steps act after those already in handle.
            for (int k = random.integer(1, 2); k > 0; --k)
                apply(other, other_expected);
            handle.post_multiply(other);
            expected = expected * other_expected;
            return "post-multiply";
        }
        }
    }

private:
    float offset() { return random.single(-3, 3); }
    // Kept away from zero, as sizes also serve as divisors.
    float size() { return random.single(0.5, 2); }
    float angle() { return random.single(-3, 3); }

    // Shared with the caller, who draws test points from it too; it must outlive this object.
    support::Random& random;
};

// A point transform against the full product of the record's own elements, with division above w = 0.
template <class Record>
testing::AssertionResult transforms_agree(Record const& record, support::Random& random, Real tolerance) {
    constexpr int count = 8;
    ZK_Point points[count];
    ZK_Point_D wide_points[count];
    // Both arrays hold the same points, as widening a float to double is exact, so one expected
    // value serves all the overloads called below.
    for (int i = 0; i < count; ++i) {
        points[i] = {random.single(-2, 2), random.single(-2, 2), random.single(-2, 2)};
        wide_points[i] = precision_cast<double>(points[i]);
    }
    ZK_Point batch[count], from_wide[count], single_point[count];
    ZK_Point_D wide_batch[count];
    float w[count], wide_w[count], narrowed_w[count];
    record.transform(count, points, batch, w, 0);
    record.transform(count, wide_points, wide_batch, wide_w, 0);
    record.transform(count, wide_points, from_wide, narrowed_w, 0);
    for (int i = 0; i < count; ++i)
        record.transform(points[i], single_point[i]);
    // Taken from the record and not from the builder product, so rounding in the builders does not
    // count against the transforms.
    Matrix const m = check::elements_of(record);
    for (int i = 0; i < count; ++i) {
        check::Homogeneous h = check::apply(m, points[i].x, points[i].y, points[i].z);
        // Bounds the size of a transformed point: coordinates up to 2 with w = 1 make a length of
        // at most sqrt(13), about 3.6, which is below 4.
        Real const scale = check::norm(m) * 4;
        if (std::abs(h.w) < scale * 1e-3) // too near the threshold to tell which side it lies on
            continue;
        // (2, 4, 6) with w = 2 is expected as (1, 2, 3), but with w = -2 it stays (2, 4, 6).
        Real const divisor = h.w > 0 ? h.w : 1;
        Real const expected[3] = {h.x / divisor, h.y / divisor, h.z / divisor};
        // Division by a small w magnifies the error: a divisor of 0.1 widens the bound tenfold.
        // Divisors above 1 do not narrow it.
        Real const bound = tolerance * scale / std::min<Real>(1, std::abs(divisor));
        // Float results carry their own rounding, whatever the record computes in.
        Real const float_bound = std::max<Real>(tolerance, 2e-6L) * scale / std::min<Real>(1, std::abs(divisor));
        ZK_Point const* results[] = {&batch[i], &from_wide[i], &single_point[i]};
        for (ZK_Point const* p : results) {
            Real const got[3] = {p->x, p->y, p->z};
            // A negated <= and not a plain >, so that a NaN result fails as well.
            for (int k = 0; k < 3; ++k)
                if (!(std::abs(got[k] - expected[k]) <= float_bound))
                    return testing::AssertionFailure() << "point " << i << " coordinate " << k << ": " << double(got[k])
                                                       << " against " << double(expected[k]);
        }
        // The batch of double points divides by w rounded to float.
        Real const wide_got[3] = {wide_batch[i].x, wide_batch[i].y, wide_batch[i].z};
        // When the first three entries of the last column are zero, w is the same for each point,
        // and double results are held to the tighter bound.
        for (int k = 0; k < 3; ++k)
            if (!(std::abs(wide_got[k] - expected[k]) <=
                  (m.m[0][3] == 0 && m.m[1][3] == 0 && m.m[2][3] == 0 ? bound : float_bound)))
                return testing::AssertionFailure() << "double point " << i << " coordinate " << k;
        for (float const got_w : {w[i], wide_w[i], narrowed_w[i]})
            if (!(std::abs(got_w - h.w) <= std::max<Real>(tolerance, 2e-6L) * scale))
                return testing::AssertionFailure() << "w of point " << i << ": " << got_w << " against " << double(h.w);
    }
    return testing::AssertionSuccess();
}

testing::AssertionResult transforms_agree(ZK_Matrix const& handle, support::Random& random, Real tolerance) {
    // The precision tells which record type the handle holds; the unchecked casts rely on it.
    if (handle->precision == ZK_Precision::double_precision)
        return transforms_agree(static_cast<ZK_Matrix_Double_Data const&>(*handle), random, tolerance);
    return transforms_agree(static_cast<ZK_Matrix_Single_Data const&>(*handle), random, tolerance);
}

TEST(MatrixProperty, BuilderSequencesAgreeWithThePlainProduct) {
    for (int seed = 1; seed <= 300; ++seed) {
        support::Random random(seed);
        // 100 of the 300 seeds work on a double record, the others start from an empty handle.
        bool const wide = seed % 3 == 0;
        // Products with single-precision operands bring their rounding into the double records.
        Real const tolerance = wide ? 1e-7L : 2e-5L;
        ZK_Matrix handle;
        if (wide)
            handle.allocate(ZK_Precision::double_precision, true);
        Matrix expected = Matrix::identity();
        Builder_Step step(random);
        std::string history;
        for (int k = 0; k < 6; ++k) {
            handle.adjoint(); // warmed, so that a stale one would show
            history += step.apply(handle, expected) + "; ";
            SCOPED_TRACE("seed " + std::to_string(seed) + ": " + history);
            // The elements may carry a common scale, so only their proportions are compared,
            // within 2e-4 for single and 1e-6 for double, as the rounding of up to six steps
            // collects.
            ASSERT_TRUE(check::same_up_to_positive_scale(check::elements_of(handle), expected, tolerance * 10));
            ASSERT_TRUE(transforms_agree(handle, random, tolerance));
            Matrix const adjoint = check::elements_of(ZK_Matrix(handle.adjoint()));
            ASSERT_TRUE(check::inverse_up_to_scale(check::elements_of(handle), adjoint, tolerance * 10));
        }
    }
}

} // namespace
