/*
 * Checks what lights answer when asked to illuminate a point, and how copies and light sets hold
 * their records. at() puts the question to any light through its filter base, and two helpers
 * compare the colour and the direction from the point to the light. The cases go from plain
 * colours through fading by distance to spot cones, and the photometric lights follow with their
 * simpler answers. Other tests read stored defaults, count references and make allocations fail.
 */
#include "support/counting_hooks.h"

#include <zorvi/shading/light.h>
#include <zorvi/shading/photometric_light.h>

#include <cmath>
#include <vector>

namespace {

constexpr float tolerance = 1e-5F;
constexpr float table_tolerance = 2e-3F; // the arc cosine comes from a table

void expect_color(ZK_Lighting_Info const& info, float r, float g, float b, float within = tolerance) {
    EXPECT_NEAR(info.r, r, within);
    EXPECT_NEAR(info.g, g, within);
    EXPECT_NEAR(info.b, b, within);
}

void expect_direction(ZK_Lighting_Info const& info, ZK_Vector const& d) {
    EXPECT_NEAR(info.direction.x, d.x, tolerance);
    EXPECT_NEAR(info.direction.y, d.y, tolerance);
    EXPECT_NEAR(info.direction.z, d.z, tolerance);
}

// The position in the answer points into the light's own record, so the light has to outlive any
// use of it.
ZK_Lighting_Info at(ZK_Filter const& light, ZK_Point const& p) {
    return light->illuminate(nullptr, nullptr, &p, nullptr);
}

TEST(Light, AmbientAndDistantLightsIgnoreThePoint) {
    ZK_Ambient_Light const ambient;
    ZK_Lighting_Info const a = at(ambient, {3, 4, 5});
    expect_color(a, 1, 1, 1);
    expect_direction(a, {0, 0, 0});
    EXPECT_EQ(a.position, nullptr);
    EXPECT_EQ(ambient->type(), ZK_Lighting_Type::ambient);

    // The answer holds the unit vector, while the record keeps the vector of length 5 as it was
    // given.
    ZK_Distant_Light const distant(ZK_Vector{0, 0, 5});
    ZK_Lighting_Info const d = at(distant, {3, 4, 5});
    expect_direction(d, {0, 0, 1});
    EXPECT_EQ(distant->direction, (ZK_Vector{0, 0, 5}));
    EXPECT_EQ(d.position, nullptr);
    EXPECT_EQ(distant->shadow.resolution, 128);
    EXPECT_EQ(distant->shadow_tail.index, -1);
}

TEST(Light, PointLightsFadeByTheirMode) {
    struct Case {
        ZK_Lighting_Attenuation mode;
        float expected;
    };
    // The lamp is 2 away from the origin, so the factors are 1/2 and 1/4. The value 7, cast to a
    // mode, has to light like none.
    Case const cases[] = {
        {ZK_Lighting_Attenuation::none, 1},
        {ZK_Lighting_Attenuation::inverse_distance, 0.5F},
        {ZK_Lighting_Attenuation::inverse_square, 0.25F},
        {static_cast<ZK_Lighting_Attenuation>(7), 1},
    };
    ZK_Point const origin = {0, 0, 0};
    for (Case const& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        ZK_Point_Light light(ZK_Point{0, 0, 2});
        light.modify().attenuation_mode = c.mode;
        EXPECT_EQ(light->attenuation(), c.mode);
        // A null point stands for the origin, so both passes expect the same answer.
        for (ZK_Point const* p : {static_cast<ZK_Point const*>(nullptr), &origin}) {
            ZK_Lighting_Info const info = light->illuminate(nullptr, nullptr, p, nullptr);
            expect_color(info, c.expected, c.expected, c.expected);
            expect_direction(info, {0, 0, 1});
            EXPECT_EQ(info.position, &light->position);
        }
    }
}

TEST(Light, PointLightAtThePointIsUnfadedAndHasNoDirection) {
    // At distance 0 the inverse square and the unit direction would both divide by zero. The light
    // gives its full colour and a zero vector instead.
    ZK_Point_Light light(ZK_Point{1, 2, 3});
    light.modify().attenuation_mode = ZK_Lighting_Attenuation::inverse_square;
    ZK_Lighting_Info const info = at(light, {1, 2, 3});
    expect_color(info, 1, 1, 1);
    expect_direction(info, {0, 0, 0});
}

// A spot at (0, 0, 1) shining down, lighting points of the plane z = 0 at an angle off its axis.
struct Spot_Case {
    // Angles are in radians, measured from the axis of the cone.
    float angle;
    // Between inner and outer the light fades with the angle: at 0.3 between 0.2 and 0.4 the share
    // left is (0.4 - 0.3) / 0.2 = 0.5. A falloff above 1 is an exponent on that share, so 2 gives
    // 0.25. A cosine_power of 2 squares the cosine of the angle.
    float inner, outer, falloff, cosine_power;
    ZK_Lighting_Attenuation mode;
    float distance;
    float expected;
};

TEST(Light, SpotConesFallOffBetweenTheirAnglesAndAreBoundedByDistance) {
    auto const none = ZK_Lighting_Attenuation::none;
    auto const square = ZK_Lighting_Attenuation::inverse_square;
    // Cone and distance are not multiplied; the lesser factor wins. At distance 1.2 the inverse
    // square is about 0.69, so the cone's 0.5 stands. At 0.5 it would be 4, and the cone's 1
    // bounds it.
    Spot_Case const cases[] = {
        {0, 0.2F, 0.4F, 0, 0, none, 1, 1},
        {0.3F, 0.2F, 0.4F, 0, 0, none, 1, 0.5F},
        {0.4F, 0.2F, 0.4F, 0, 0, none, 1, 0},
        {0.5F, 0.2F, 0.4F, 0, 0, none, 1, 0},
        {0.3F, 0.2F, 0.4F, 1, 0, none, 1, 0.5F}, // exponent 1 is not applied
        {0.3F, 0.2F, 0.4F, 2, 0, none, 1, 0.25F},
        {0.3F, 0.2F, 0.4F, -2, 0, none, 1, 0.5F},   // nor a negative one
        {0.3F, 0.2F, 0.4F, 0, 0, square, 2, 0.25F}, // the lesser of 0.5 and 0.25
        {0.3F, 0.2F, 0.4F, 0, 0, square, 1.2F, 0.5F},
        {0, 0.2F, 0.4F, 0, 0, square, 0.5F, 1},
        {0.3F, 0.3F, 0.3F, 0, 0, none, 1, 1}, // equal angles: a hard edge
        {0.31F, 0.3F, 0.3F, 0, 0, none, 1, 0},
        {0.5F, 0.6F, 0.6F, 0, 2, none, 1, std::pow(std::cos(0.5F), 2.0F)},
        // Beyond a right angle the cosine's power is no light, not NaN nor below 0.
        {2.0F, 3, 3.1F, 0, 0.5F, none, 1, 0},
        {2.0F, 3, 3.1F, 0, 3, none, 1, 0},
    };
    for (Spot_Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << "angle " << c.angle << " distance " << c.distance);
        ZK_Spot_Light light(ZK_Point{0, 0, 0}, ZK_Vector{0, 0, -1}, c.inner, c.outer, c.falloff, c.cosine_power);
        light.modify().attenuation_mode = c.mode;
        // The cone starts at the origin and its axis runs down -z, so angle 0 gives (0, 0,
        // -distance) and larger angles lean towards x.
        ZK_Point const p = {c.distance * std::sin(c.angle), 0, -c.distance * std::cos(c.angle)};
        ZK_Lighting_Info const info = at(light, p);
        expect_color(info, c.expected, c.expected, c.expected, table_tolerance);
        expect_direction(info, ZK_Vector{-p.x, -p.y, -p.z}.normalized());
    }
}

TEST(Light, DoublePointsBeyondFloatRangeLightAsTheOrigin) {
    ZK_Point_Light light(ZK_Point{0, 0, 2});
    light.modify().attenuation_mode = ZK_Lighting_Attenuation::inverse_distance;
    // The lamp is 2 away from the origin, hence 0.5; at the true distance of 2e30 next to nothing
    // would be left. The near point is used as given: it is 1 away and unfaded.
    ZK_Point_D const far = {2e30, 0, 0};
    expect_color(light->illuminate_d(nullptr, nullptr, &far, nullptr), 0.5F, 0.5F, 0.5F);
    ZK_Point_D const near = {0, 0, 1};
    expect_color(light->illuminate_d(nullptr, nullptr, &near, nullptr), 1, 1, 1);
}

TEST(LightSet, VisitsLightsInTheOrderAdded) {
    ZK_Ambient_Light const first;
    ZK_Distant_Light const second(ZK_Vector{1, 0, 0});
    ZK_Point_Light const third(ZK_Point{0, 0, 0});
    ZK_Light_Set set(first);
    set.modify().add(second);
    set.modify().add(third);
    EXPECT_EQ(set->count, 3);
    std::vector<ZK_Filter_Data const*> order;
    for (ZK_Filter const& light : set->lights)
        order.push_back(light.get());
    EXPECT_EQ(order, (std::vector<ZK_Filter_Data const*>{first.get(), second.get(), third.get()}));
    // The set holds a reference to the light and not a copy: one count for the handle, one for the
    // set.
    EXPECT_EQ(first->reference_count, 2);

    // Every holder shares the one record.
    ZK_Light_Set const shared = set;
    // Unlike an image or shadow map handle, a light set's modify() does not split a shared record,
    // so an addition shows in all its holders. A light that is already in the set is added again,
    // which makes 4.
    set.modify().add(first);
    EXPECT_EQ(shared->count, 4);
}

TEST(Light, StoredShadowParametersHaveTheirDefaultsInCopies) {
    ZK_Spot_Light light(ZK_Point{1, 2, 3}, ZK_Vector{0, 0, 2}, 0.1F, 0.2F, 0, 0);
    // copy() called through the light's record gives a record of the same kind, which is what
    // makes the cast to the spot record valid.
    ZK_Light const copy(light->copy());
    ZK_Spot_Light_Data const& spot = static_cast<ZK_Spot_Light_Data const&>(*copy);
    EXPECT_EQ(spot.shadow_samples, 16);
    EXPECT_EQ(spot.shadow_map_resolution, 128);
    EXPECT_EQ(spot.shadow_bias, 4.0F);
    EXPECT_EQ(spot.shadow_index, -1);
    EXPECT_EQ(spot.shadow.resolution, 128);
    EXPECT_EQ(spot.shadow_tail.values[1], 0);
    EXPECT_EQ(spot.unit_direction, (ZK_Vector{0, 0, 1}));
    EXPECT_EQ(spot.position, (ZK_Point{1, 2, 3}));
    EXPECT_NE(copy->change_serial, light->change_serial);
}

TEST(Light, HandleConstructorsAndSetsLeakNothingWhenAllocationsFail) {
    support::with_each_allocation_failing([] {
        // The braces matter: with parentheses this line would declare a function.
        ZK_Light_Set set{ZK_Ambient_Light()};
        set.modify().add(ZK_Spot_Light(ZK_Point{0, 0, 0}, ZK_Vector{0, 0, 1}, 0.1F, 0.2F, 1, 1));
        set.modify().add(ZK_Photometric_Web_Light(ZK_Point{0, 0, 0}, L"lamp.web", 1, 2, 3, 4));
        // The raw pointer from copy() goes straight into a handle, which frees the record at the
        // end of the scope.
        ZK_Filter const copy(static_cast<ZK_Filter_Data const*>(set->lights.begin()->get()->copy()));
    });
}

TEST(PhotometricLight, LightsInTheirFixedWay) {
    // The vector has length 5, so its unit vector is (0, 0.6, 0.8).
    ZK_Photometric_Sun const sun(ZK_Vector{0, 3, 4});
    ZK_Lighting_Info const s = at(sun, {9, 9, 9});
    expect_color(s, 1, 1, 1);
    expect_direction(s, {0, 0.6F, 0.8F});
    EXPECT_EQ(s.position, nullptr);

    ZK_Photometric_Point_Light const point(ZK_Point{5, 5, 5});
    ZK_Lighting_Info const p = at(point, {0, 0, 0});
    expect_color(p, 1, 1, 1);
    // The direction is fixed, whatever the position: towards (5, 5, 5) it would have three equal
    // parts.
    expect_direction(p, {0, 0, 1});
    EXPECT_EQ(*p.position, (ZK_Point{5, 5, 5}));
    EXPECT_EQ(point->attenuation(), ZK_Lighting_Attenuation::none);
    // The arrow asks the record and the dot asks the handle, and the two give different answers
    // for the same light.
    EXPECT_EQ(ZK_Photometric_Near_Light(point).attenuation(), ZK_Lighting_Attenuation::inverse_square);

    ZK_Photometric_Distant_Light distant(ZK_Vector{2, 0, 0});
    distant.modify().photometric_color = {0.5F, 0.25F, 0.125F};
    ZK_Lighting_Info const d = at(distant, {0, 0, 0});
    expect_color(d, 0.5F, 0.25F, 0.125F);
    expect_direction(d, {1, 0, 0});
}

TEST(PhotometricLight, SpotStoresItsDirectionAndShadowMode) {
    ZK_Photometric_Spot_Light const spot(ZK_Point{0, 0, 0}, ZK_Vector{0, 0, 2}, 0.25F, 0.5F);
    EXPECT_EQ(spot->direction, (ZK_Vector{0, 0, 2}));
    EXPECT_EQ(spot->unit_direction, (ZK_Vector{0, 0, 1}));
    EXPECT_EQ(spot->cone_values[0], 0.25F);
    EXPECT_EQ(spot->cone_values[1], 0.5F);
    EXPECT_EQ(spot->shadow_mode, 3);
    EXPECT_EQ(spot->type(), ZK_Lighting_Type::photometric_spot);
}

TEST(PhotometricLight, CopiesStartWithoutTheirReferences) {
    ZK_Photometric_Point_Light light(ZK_Point{0, 0, 0});
    ZK_Sky const sky;
    // Assigning the bare record pointer takes a counted reference. Had the copy below taken both
    // over, the sky's count would be 5 and not 3.
    light.modify().first_reference = sky.get();
    light.modify().second_reference = sky.get();
    ZK_Photometric_Near_Light const copy(light->copy());
    auto const& near = static_cast<ZK_Photometric_Near_Light_Data const&>(*copy);
    EXPECT_FALSE(near.first_reference);
    EXPECT_FALSE(near.second_reference);
    EXPECT_EQ(near.temperature, 1500.0F);
    EXPECT_EQ(sky->reference_count, 3); // the handle and the two references of the original

    ZK_Photometric_Web_Light const web(ZK_Point{0, 0, 0}, L"lamp.web", 1, 2, 3, 4);
    ZK_Photometric_Near_Light const web_copy(web->copy());
    auto const& web_record = static_cast<ZK_Photometric_Web_Light_Data const&>(*web_copy);
    // Different addresses with equal text: each record has its own string, so either can go first.
    EXPECT_NE(web_record.web_file.text(), web->web_file.text());
    EXPECT_EQ(std::wcscmp(web_record.web_file.text(), L"lamp.web"), 0);
    EXPECT_EQ(web_record.web_values[3], 4);
}

TEST(PhotometricLight, SkyRecordsHoldTheirDefaults) {
    ZK_Skylight const skylight;
    EXPECT_EQ(skylight->values[3], 0.1F);
    EXPECT_EQ(skylight->levels[2], 0.49803925F);
    ZK_Sky const sky;
    EXPECT_EQ(sky->values[0], 1);
    EXPECT_EQ(sky->values[2], 0);
}

} // namespace
