/*
 * Checks the camera records in single and double precision, the handles over them and the matrices
 * built from them. A camera keeps an eye, a target and a frame of right, up and forward vectors,
 * and the motions must change these together. The first tests compare exact results of single
 * motions, then long chains of small and random ones check that the frame stays square within a
 * tolerance. The last tests cover matrix contents, conversion between precisions and the state
 * left behind when an allocation fails.
 */
#include "support/counting_hooks.h"
#include "support/random.h"

#include <zorvi/math/camera.h>

#include <gtest/gtest.h>

#include <functional>
#include <numbers>
#include <string>

namespace {

using Camera = ZK_Camera_Single_Data;
// The angle is pi / 2, or 90 degrees, so a turn by it carries one axis of the default frame onto
// another and the expected vectors are whole numbers.
constexpr float half_turn = std::numbers::pi_v<float> / 2;

template <class Real>
void expect_near(ZK_Vector_Of<Real> const& actual, ZK_Vector_Of<Real> const& expected, double tolerance,
                 char const* what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}
// Subtracting the origin turns both points into vectors, which go to the overload above.
template <class Real>
void expect_near(ZK_Point_Of<Real> const& actual, ZK_Point_Of<Real> const& expected, double tolerance,
                 char const* what) {
    expect_near(actual - ZK_Point_Of<Real>{0, 0, 0}, expected - ZK_Point_Of<Real>{0, 0, 0}, tolerance, what);
}

TEST(Camera, DefaultLooksAlongZAtTheOrigin) {
    Camera const c;
    // The eye stands 5 units in front of the target. Many expected numbers below rest on this
    // distance and on the 2 by 2 field.
    EXPECT_EQ(c.position, (ZK_Point{0, 0, -5}));
    EXPECT_EQ(c.target, (ZK_Point{0, 0, 0}));
    EXPECT_EQ(c.field, (ZK_Camera_Field{2, 2}));
    EXPECT_EQ(c.right_vector, (ZK_Vector{1, 0, 0}));
    EXPECT_EQ(c.up_vector, (ZK_Vector{0, 1, 0}));
    EXPECT_EQ(c.forward_vector, (ZK_Vector{0, 0, 1}));
    EXPECT_EQ(c.view_vector, (ZK_Vector{0, 0, -1}));
    EXPECT_EQ(c.wlimit, 0.05F);
    EXPECT_EQ(c.ortho_range, 4);
    EXPECT_EQ(c.projection, ZK_Camera_Projection::perspective);
    EXPECT_FALSE(c.stretched);
}

TEST(Camera, MotionsMoveRelativeToTheFrame) {
    // Each case holds one motion and the whole state it must leave in a default camera, so a
    // motion that disturbs a part it should keep also fails.
    struct Case {
        char const* name;
        std::function<void(Camera&)> move;
        ZK_Point eye, target;
        ZK_Vector right, up, forward;
        ZK_Camera_Field field;
    };
    // An orbit turns the eye about the target and a pan turns the target about the eye; both keep
    // the distance of 5 and therefore the field. A roll leaves both points in place and turns
    // right and up about the line of sight.
    Case const cases[] = {
        {"orbit",
         [](Camera& c) { c.orbit(half_turn, 0); },
         {-5, 0, 0},
         {0, 0, 0},
         {0, 0, -1},
         {0, 1, 0},
         {1, 0, 0},
         {2, 2}},
        {"orbit over",
         [](Camera& c) { c.orbit(0, half_turn); },
         {0, -5, 0},
         {0, 0, 0},
         {1, 0, 0},
         {0, 0, -1},
         {0, 1, 0},
         {2, 2}},
        {"pan",
         [](Camera& c) { c.pan(half_turn, 0); },
         {0, 0, -5},
         {-5, 0, -5},
         {0, 0, 1},
         {0, 1, 0},
         {-1, 0, 0},
         {2, 2}},
        {"roll", [](Camera& c) { c.roll(half_turn); }, {0, 0, -5}, {0, 0, 0}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1}, {2, 2}},
        // The eye swings about the target: up lies on the axis of the turn and stays.
        {"eye to the side",
         [](Camera& c) {
             c.set_position(ZK_Point{5, 0, 0});
         },
         {5, 0, 0},
         {0, 0, 0},
         {0, 0, 1},
         {0, 1, 0},
         {-1, 0, 0},
         {2, 2}},
        {"target to the side",
         [](Camera& c) {
             // The new target is again 5 units from the eye, so the field stays at 2 by 2 and the
             // frame just turns.
             c.set_target(ZK_Point{5, 0, -5});
         },
         {0, 0, -5},
         {5, 0, -5},
         {0, 0, -1},
         {0, 1, 0},
         {1, 0, 0},
         {2, 2}},
        {"dolly",
         [](Camera& c) {
             // A dolly adds the same offset to eye and target, so neither the direction nor the
             // distance changes.
             c.dolly({0, 0, 1});
         },
         {0, 0, -4},
         {0, 0, 1},
         {1, 0, 0},
         {0, 1, 0},
         {0, 0, 1},
         {2, 2}},
        {"dolly sideways",
         [](Camera& c) {
             c.dolly({1, 2, 0});
         },
         {1, 2, -5},
         {1, 2, 0},
         {1, 0, 0},
         {0, 1, 0},
         {0, 0, 1},
         {2, 2}},
        {"zoom", [](Camera& c) { c.zoom(2); }, {0, 0, -5}, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 1}},
        {"look from above",
         [](Camera& c) {
             // The distance grows from 5 to 10, so the field doubles to 4 by 4. Right is the cross
             // product of up and forward: (0, 0, 1) x (0, -1, 0) = (1, 0, 0).
             c.set_position({0, 10, 0}, {0, 0, 0}, {0, 0, 1});
         },
         {0, 10, 0},
         {0, 0, 0},
         {1, 0, 0},
         {0, 0, 1},
         {0, -1, 0},
         {4, 4}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // A new camera for each case keeps the motions from building on one another.
        Camera camera;
        c.move(camera);
        expect_near(camera.position, c.eye, 1e-5, "eye");
        expect_near(camera.target, c.target, 1e-5, "target");
        expect_near(camera.right_vector, c.right, 1e-6, "right");
        expect_near(camera.up_vector, c.up, 1e-6, "up");
        expect_near(camera.forward_vector, c.forward, 1e-6, "forward");
        // The comparison is exact because the view vector must be the negated forward vector
        // itself, not a value worked out separately.
        EXPECT_EQ(camera.view_vector, -camera.forward_vector);
        EXPECT_NEAR(camera.field.width, c.field.width, 1e-5);
        EXPECT_NEAR(camera.field.height, c.field.height, 1e-5);
    }
}

TEST(Camera, StraightBackKeepsTheFrameAndOnlyAPerspectiveFieldGrows) {
    for (auto projection : {ZK_Camera_Projection::perspective, ZK_Camera_Projection::orthographic}) {
        Camera c;
        c.set_projection(projection);
        // The eye goes from 5 to 10 units away along the same line. A perspective field grows with
        // the distance, 2 * 10 / 5 = 4, while an orthographic one does not depend on it. The
        // direction is unchanged, so the frame must come out exactly equal and without rounding.
        c.set_position(ZK_Point{0, 0, -10});
        EXPECT_EQ(c.up_vector, (ZK_Vector{0, 1, 0}));
        EXPECT_EQ(c.right_vector, (ZK_Vector{1, 0, 0}));
        float const expected = projection == ZK_Camera_Projection::perspective ? 4 : 2;
        EXPECT_EQ(c.field, (ZK_Camera_Field{expected, expected}));
    }
}

// An up vector along the line of sight leaves no right vector, so the request is ignored whole.
TEST(Camera, IgnoresUpVectorsAlongTheLineOfSight) {
    // Besides an up vector along the line of sight, the requests include a zero up vector, an eye
    // placed on the target, which leaves no line of sight, and motions of zero size.
    std::function<void(Camera&)> const requests[] = {
        [](Camera& c) {
            c.set_up_vector({0, 0, 1});
        },
        [](Camera& c) {
            c.set_up_vector({0, 0, -1});
        },
        [](Camera& c) {
            c.set_up_vector({0, 0, 3});
        },
        [](Camera& c) {
            c.set_up_vector({0, 0, 0});
        },
        [](Camera& c) {
            // Eye and target would be valid by themselves here, so this shows that they are not
            // stored before the up vector has been found usable.
            c.set_position({0, 0, -2}, {0, 0, 1}, {0, 0, 2});
        },
        [](Camera& c) {
            c.set_position({0, 0, -2}, {0, 0, 1}, {0, 0, -1});
        },
        [](Camera& c) {
            c.set_position({1, 1, 1}, {2, 2, 2}, {0, 0, 0});
        },
        [](Camera& c) {
            c.set_position({1, 1, 1}, {1, 1, 1}, {0, 1, 0});
        },
        [](Camera& c) {
            // The default target is the origin, so this would put the eye on it; the next request
            // puts the target on the eye instead.
            c.set_position({0, 0, 0});
        },
        [](Camera& c) {
            c.set_target({0, 0, -5});
        },
        [](Camera& c) {
            c.dolly({0, 0, 0});
        },
        [](Camera& c) { c.orbit(0, 0); },
    };
    int index = 0;
    for (auto const& request : requests) {
        Camera c;
        Camera const before = c;
        request(c);
        // Exact comparison: an ignored request must not even recompute the frame, which could
        // change the last digits.
        EXPECT_EQ(c.position, before.position) << "request " << index;
        EXPECT_EQ(c.target, before.target) << "request " << index;
        EXPECT_EQ(c.right_vector, before.right_vector) << "request " << index;
        EXPECT_EQ(c.up_vector, before.up_vector) << "request " << index;
        EXPECT_EQ(c.field, before.field) << "request " << index;
        ++index;
    }
}

// Holds a reference to the camera, so it sees the current state and must not outlive it. The
// checks return a result with a message instead of failing themselves, which lets the caller add
// its own trace.
template <class Real> struct Frame_Check {
    ZK_Camera_Record_Of<Real> const& c;

    testing::AssertionResult square() const {
        // Forward may lean towards right or up by as much as 0.045, since small turns do not
        // refresh the frame at once. Right and up get the much tighter 1e-3 between themselves.
        Real const bound = static_cast<Real>(0.045);
        auto const near_one = [](Real length) { return std::abs(length - 1) < Real(1e-4); };
        if (!near_one(c.right_vector.length()) || !near_one(c.up_vector.length()) ||
            !near_one(c.forward_vector.length()))
            return testing::AssertionFailure() << "a frame vector is not of unit length";
        Real const rf = dot(c.right_vector, c.forward_vector), uf = dot(c.up_vector, c.forward_vector);
        Real const ru = dot(c.right_vector, c.up_vector);
        // Written as a negated comparison so that a NaN, for which comparisons are false, counts
        // as a failure.
        if (!(std::abs(rf) <= bound && std::abs(uf) <= bound && std::abs(ru) <= Real(1e-3)))
            return testing::AssertionFailure()
                   << "right.forward " << rf << ", up.forward " << uf << ", right.up " << ru;
        if (!(c.view_vector == -c.forward_vector))
            return testing::AssertionFailure() << "the view vector is not the negated forward vector";
        return testing::AssertionSuccess();
    }

    // The target projects to the origin with w = 1; the eye has w = 0.
    testing::AssertionResult projects() const {
        // In the default camera w is 1 + 0.2 * z after the viewing transform. The target at z = 0
        // gets 1 and the eye at z = -5 gets 0.
        auto const viewing = ZK_Matrix(c.viewing_matrix()), projection = ZK_Matrix(c.projection_matrix());
        ZK_Point_D target, eye;
        // Both start at the opposite of the expected value, so a transform that leaves w unwritten
        // is caught.
        float target_w = 0, eye_w = 1;
        viewing.transform(precision_cast<double>(c.target), target);
        // The input is a temporary copy because the result is written to the same variable.
        projection.transform(ZK_Point_D(target), target, &target_w, 0);
        viewing.transform(precision_cast<double>(c.position), eye);
        projection.transform(ZK_Point_D(eye), eye, &eye_w, 0);
        double const reach = 1e-3;
        if (!(std::abs(target.x) < reach && std::abs(target.y) < reach && std::abs(target.z) < reach))
            return testing::AssertionFailure()
                   << "the target goes to " << target.x << ", " << target.y << ", " << target.z;
        if (!(std::abs(target_w - 1) < reach && std::abs(eye_w) < reach))
            return testing::AssertionFailure() << "w of the target " << target_w << ", of the eye " << eye_w;
        return testing::AssertionSuccess();
    }
};

// Turns that are each too small to refresh the frame must not add up to a frame that has lost its square.
TEST(Camera, NinetySmallStepsKeepTheFrameSquare) {
    for (bool move_eye : {true, false}) {
        Camera c;
        // Each step is one degree and moves forward by about 0.0175. If the frame were never
        // refreshed, up.forward would be sin(3 degrees) = 0.052 at the third step and break the
        // bound of 0.045.
        for (int step = 1; step <= 90; ++step) {
            double const a = step * std::numbers::pi / 180;
            // The moving point follows a circle of radius 5 about the one that rests: the eye goes
            // from (0, 0, -5) to (0, -5, 0), or the target from the origin to (0, 5, -5).
            if (move_eye)
                c.set_position(ZK_Point{0, static_cast<float>(-5 * std::sin(a)), static_cast<float>(-5 * std::cos(a))});
            else
                c.set_target(ZK_Point{0, static_cast<float>(5 * std::sin(a)), static_cast<float>(5 * std::cos(a) - 5)});
            ASSERT_TRUE(Frame_Check<float>{c}.square()) << "step " << step;
        }
        ASSERT_TRUE(Frame_Check<float>{c}.projects());
    }
}

// Walks one camera through 200 random motions and checks it after each. It returns void because
// the ASSERT macros need that; a failure ends this walk, while the caller goes on with the next.
template <class Real> void random_motions(int seed) {
    using Vector = ZK_Vector_Of<Real>;
    using Point = ZK_Point_Of<Real>;
    support::Random random(seed);
    typename ZK_Camera_Traits<Real>::Record c;
    // The obliquity is set once and stays for the whole walk, so the projection check also covers
    // sheared viewing matrices.
    c.set_obliquity({static_cast<Real>(random.real(-0.3, 0.3)), static_cast<Real>(random.real(-0.3, 0.3))});
    auto const number = [&](double low, double high) { return static_cast<Real>(random.real(low, high)); };
    // Most steps are tiny, well below what refreshes the frame.
    auto const amount = [&] { return random.chance(0.7) ? number(-2e-3, 2e-3) : number(-3, 3); };
    auto const nudge = [&](Point const& p) { return p + Vector{amount(), amount(), amount()}; };
    // Lists the motions made so far, so that a failure shows the path that led to it along with
    // the seed.
    std::string history;
    for (int step = 0; step < 200; ++step) {
        switch (random.integer(0, 7)) {
        case 0: c.orbit(amount(), amount()), history += "orbit "; break;
        case 1: c.pan(amount(), amount()), history += "pan "; break;
        case 2: c.roll(amount()), history += "roll "; break;
        case 3: c.set_position(nudge(c.position)), history += "eye "; break;
        case 4: c.set_target(nudge(c.target)), history += "target "; break;
        case 5: c.dolly({amount(), amount(), amount()}), history += "dolly "; break;
        case 6: c.set_up_vector({number(-1, 1), number(-1, 1), number(-1, 1)}), history += "up "; break;
        // Looks at the unchanged target from a new direction, 2 to 10 units away, which is a large
        // turn in most cases.
        default: {
            Vector const away = Vector{number(-1, 1), number(-1, 1), number(-1, 1)}.normalized() * number(2, 10);
            c.set_position(c.target - away, c.target), history += "look ";
        }
        }
        // Keep the eye within reach, so that the checks see the frame and not the rounding of large numbers.
        if ((c.target - c.position).length() > 50 || (c.target - Point{0, 0, 0}).length() > 50)
            c.set_position(Point{0, 0, -5}, Point{0, 0, 0}), history += "home ";
        SCOPED_TRACE("seed " + std::to_string(seed) + ": " + history);
        ASSERT_TRUE(Frame_Check<Real>{c}.square());
        ASSERT_TRUE(Frame_Check<Real>{c}.projects());
    }
}

TEST(CameraProperty, RandomMotionsKeepTheFrameSquare) {
    for (int seed = 1; seed <= 40; ++seed) {
        // The same seed serves both precisions, so a failure in just one of them points to
        // rounding.
        random_motions<float>(seed);
        random_motions<double>(seed);
    }
}

TEST(Camera, ViewingAndProjectionMatrices) {
    ZK_Camera_Single standard;
    standard.allocate();
    ZK_Matrix const viewing = ZK_Camera(standard).viewing_matrix();
    // The default target is the origin and the default frame is the coordinate axes, so there is
    // nothing to move or turn.
    EXPECT_EQ(viewing->classification, ZK_Matrix_Kind::identity);

    ZK_Matrix const projection = ZK_Camera(standard).projection_matrix();
    EXPECT_EQ(projection->classification, 25);
    EXPECT_EQ(static_cast<ZK_Matrix_Single_Data const&>(*projection).scale_factor, 0);
    // Points are row vectors, so the last column yields w. Its 0.2 is 1 / 5, from the distance of
    // the eye.
    float const expected[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 0.2F, 0.2F}, {0, 0, 0, 1}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            EXPECT_FLOAT_EQ(static_cast<float>(projection.element(r, c)), expected[r][c]);

    standard.modify().set_projection(ZK_Camera_Projection::orthographic);
    ZK_Matrix const flat = ZK_Camera(standard).projection_matrix();
    EXPECT_EQ(flat->classification, 9);
    EXPECT_FLOAT_EQ(static_cast<float>(flat.element(2, 2)), 0.05F);
    // Without a depth term in the last column w stays 1, so size does not depend on depth.
    EXPECT_EQ(flat.element(2, 3), 0);

    ZK_Camera_Double moved;
    moved.allocate();
    // The line of sight still runs along z and the distance is still 5, so viewing is a pure
    // shift. It moves the target (1, 2, 3) to the origin, which puts -1, -2, -3 in the last row.
    moved.modify().set_position({1, 2, -2}, {1, 2, 3}, {0, 1, 0});
    ZK_Matrix const shifted = ZK_Camera(moved).viewing_matrix();
    EXPECT_EQ(shifted->precision, ZK_Precision::double_precision);
    EXPECT_EQ(shifted->classification, 12);
    EXPECT_EQ(shifted.element(3, 0), -1);
    EXPECT_EQ(shifted.element(3, 1), -2);
    EXPECT_EQ(shifted.element(3, 2), -3);
    EXPECT_EQ(static_cast<ZK_Matrix_Double_Data const&>(*shifted).scale_factor, 1);

    // An oblique camera shears x and y along the depth.
    moved.modify().set_obliquity({0.5, 0});
    ZK_Point_D out;
    ZK_Camera(moved).viewing_matrix().transform(ZK_Point_D{1, 2, 5}, out);
    // The point lies 2 units behind the target in depth, so the angle of 0.5 shifts x by tan(0.5)
    // * 2 from 0, while z stays 2.
    EXPECT_NEAR(out.x, std::tan(0.5) * 2, 1e-12);
    EXPECT_NEAR(out.z, 2, 1e-12);
}

TEST(Camera, HandlesConvertAndFillEmptyOnes) {
    ZK_Camera empty;
    // Asking an empty handle for a vector fills it with a default camera in single precision, so
    // even this query changes the handle.
    EXPECT_EQ(empty.view_vector(), (ZK_Vector{0, 0, -1}));
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->precision, ZK_Precision::single_precision);

    ZK_Camera c;
    c.allocate(ZK_Precision::single_precision);
    // The cast to the single record is valid only while the handle holds single precision, so it
    // has to come before the conversion.
    static_cast<Camera&>(c.modify()).set_ortho_range(10);
    static_cast<Camera&>(c.modify()).orbit(0.5F, 0.25F);
    c.convert_to_double();
    ASSERT_EQ(c->precision, ZK_Precision::double_precision);
    ZK_Camera_Single const back = c.single();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->ortho_range, 10);
    // The same orbit done in float alone. Each float has an exact double, so going there and back
    // must return equal bits and the comparisons can be exact.
    Camera reference;
    reference.orbit(0.5F, 0.25F);
    EXPECT_EQ(back->position, reference.position);
    EXPECT_EQ(back->up_vector, reference.up_vector);
    EXPECT_EQ(ZK_Camera(back).single().get(), back.get()); // a single camera is shared

    // Both values are far below the largest float, about 3.4e38, yet the second must be refused.
    // The accepted range therefore ends between 1e30 and 2e30, and beyond it single() gives an
    // empty handle.
    for (double x : {1e30, 2e30}) {
        ZK_Camera_Double far;
        far.allocate();
        far.modify().position.x = x;
        EXPECT_EQ(static_cast<bool>(ZK_Camera(far).single()), x == 1e30);
    }
}

TEST(Camera, KeepsItsFrameWhenAnAllocationFails) {
    support::with_each_allocation_failing([] {
        ZK_Camera_Double c;
        c.allocate();
        c.modify().set_position({1, 2, -3}, {0, 1, 0});
        // A copy of the record by value, not a second handle: a handle would share the record and
        // make modify() clone it.
        ZK_Camera_Double_Data const before = *c;
        try {
            c.modify().orbit(0.3, 0.2);
        } catch (std::bad_alloc const&) {
            // An orbit that runs out of memory must leave the old position and frame in place, not
            // a half-turned mixture.
            EXPECT_EQ(c->position, before.position);
            EXPECT_EQ(c->up_vector, before.up_vector);
            EXPECT_EQ(c->forward_vector, before.forward_vector);
            // Passed on so that the helper learns that this run failed; a swallowed exception
            // would look like a completed run.
            throw;
        }
        // The result is not needed; the call brings the building of a matrix into the runs with
        // failing allocations.
        ZK_Camera(c).projection_matrix();
    });
}

} // namespace
