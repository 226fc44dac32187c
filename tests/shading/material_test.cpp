/*
 * Calls shade() directly on several materials, mostly without a rendition, and checks the colour
 * that comes back, either exactly or within a small tolerance. Records are changed through
 * modify() and read through the arrow operator, and further tests check when two handles share one
 * record and what a clone shares with its source. Textures with one known texel come from
 * solid_texture(), so a wrong colour points at the material and not at image lookup. Another test
 * repeats construction and cloning with one allocation after another failing and expects no block
 * to remain.
 */
#include "shading/solid_texture.h"
#include "support/counting_hooks.h"

#include <zorvi/shading/illustration_material.h>
#include <zorvi/shading/image_texture.h>
#include <zorvi/shading/material.h>

#include <cmath>

namespace {

constexpr float tolerance = 1e-4F;

// Compares channel by channel within a tolerance, because blending in float seldom lands on the
// exact decimal. The checks are non-fatal, so one call can report several wrong channels.
void expect_rgba(ZK_RGBA const& actual, ZK_RGBA const& expected, float within = tolerance) {
    EXPECT_NEAR(actual.red, expected.red, within);
    EXPECT_NEAR(actual.green, expected.green, within);
    EXPECT_NEAR(actual.blue, expected.blue, within);
    EXPECT_NEAR(actual.alpha, expected.alpha, within);
}

ZK_Vector const up = {0, 0, 1};

// Without a rendition there are no lights: every material gives its unlit colour.
TEST(Material, UnlitColoursFollowEachMaterial) {
    // Red above 1 and blue below 0 show who clamps: the basic material hands the colour back as it
    // is, while the textured and complex ones bring 1.5 to 1 and -0.25 to 0.
    ZK_RGBA const bright = {1.5F, 0.5F, -0.25F, 0.75F};
    ZK_Basic_Material const basic;
    EXPECT_EQ(basic->shade(nullptr, &up, nullptr, &bright, nullptr, 0, nullptr), bright);
    EXPECT_EQ(basic->shade(nullptr, nullptr, nullptr, nullptr, nullptr, 0, nullptr), (ZK_RGBA{0, 0, 0, 1}));

    ZK_Basic_Textured_Material const textured;
    EXPECT_EQ(textured->shade(nullptr, &up, nullptr, &bright, nullptr, 0, nullptr), (ZK_RGBA{1, 0.5F, 0, 0.75F}));
    expect_rgba(textured->shade(nullptr, &up, nullptr, nullptr, nullptr, 0, nullptr), {0.7F, 0.7F, 0.7F, 1});

    ZK_Complex_Material complex;
    complex.modify().opacity = 0;
    // Emission must not show in the unlit answer: green stays 0.5 instead of rising to 0.7.
    // Opacity 0 brings alpha to 0 although the given colour has 0.75.
    complex.modify().emission = {0.1F, 0.2F, 0.3F};
    EXPECT_EQ(complex->shade(nullptr, &up, nullptr, &bright, nullptr, 0, nullptr), (ZK_RGBA{1, 0.5F, 0, 0}));

    ZK_Complex_Textured_Material const complex_textured;
    expect_rgba(complex_textured->shade(nullptr, &up, nullptr, nullptr, nullptr, 0, nullptr), {0.7F, 0.7F, 0.7F, 1});
    // The given alpha of 0.75 does not come through here, whereas the basic textured material
    // above keeps it.
    EXPECT_EQ(complex_textured->shade(nullptr, &up, nullptr, &bright, nullptr, 0, nullptr), (ZK_RGBA{1, 0.5F, 0, 1}));
}

using shading_test::solid_texture;

TEST(Material, TexelsAreLaidOverTheColourByTheirFlags) {
    ZK_Parameter const p = {0.5F, 0.5F, 0};
    struct Case {
        bool blend, modulate;
        ZK_RGBA expected;
    };
    // The base is grey 0.7 with alpha 1. Blending weighs by the texel's alpha: red is 0.7 x 0.75 +
    // 1 x 0.25 = 0.775, alpha is 1 x 0.75 + 0.25 x 0.25 = 0.8125. Modulating first multiplies the
    // texel by the base, so red becomes 0.7 x 0.75 + 0.7 x 0.25 = 0.7. With neither flag the texel
    // replaces the base.
    Case const cases[] = {
        {true, false, {0.775F, 0.525F, 0.525F, 0.8125F}},
        {true, true, {0.7F, 0.525F, 0.525F, 0.8125F}},
        {false, false, {1, 0, 0, 0.25F}},
        {false, true, {0.7F, 0, 0, 0.25F}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.blend << c.modulate);
        ZK_Basic_Textured_Material material;
        material.modify().texture = solid_texture({1, 0, 0, 0.25F}, c.blend, c.modulate);
        expect_rgba(material->shade(nullptr, &up, nullptr, nullptr, &p, 1, nullptr), c.expected);
        // Without parameters the texture is not used.
        expect_rgba(material->shade(nullptr, &up, nullptr, nullptr, nullptr, 0, nullptr), {0.7F, 0.7F, 0.7F, 1});
    }
}

TEST(Material, ComplexTexturedSlotsReadTheirOwnParameterSet) {
    ZK_Parameter const sets[2] = {{0, 0, 0}, {1, 1, 1}};
    ZK_Complex_Textured_Material material;
    material.modify().textures[0] = solid_texture({0.2F, 0.4F, 0.6F, 1}, false, false);
    // Slot 0 now needs the second set, index 1, so a count of 2 is enough and a count of 1 is not.
    // The solid texture ignores coordinates, so only this range check decides the colour.
    material.modify().parameter_sets[0] = 1;
    expect_rgba(material->shade(nullptr, &up, nullptr, nullptr, sets, 2, nullptr), {0.2F, 0.4F, 0.6F, 1});
    // A set beyond the vertex is not read: the texture is then unusable.
    expect_rgba(material->shade(nullptr, &up, nullptr, nullptr, sets, 1, nullptr), {0.7F, 0.7F, 0.7F, 1});
    // A negative index turns the slot off for shading, yet diffuse_texture() still answers the
    // texture in slot 0.
    material.modify().parameter_sets[0] = -1;
    expect_rgba(material->shade(nullptr, &up, nullptr, nullptr, sets, 2, nullptr), {0.7F, 0.7F, 0.7F, 1});
    EXPECT_EQ(material->diffuse_texture().get(), material->textures[0].get());
}

TEST(Material, DoublePointsAreNarrowedOrDropped) {
    // Returns the point it was given as a colour, which makes the argument that shade_d() passes
    // on visible. Alpha tells a point at the origin, 1, from no point at all, 0.
    struct Recording_Data : ZK_Material_Data {
        Recording_Data* copy() const override { return new Recording_Data(*this); }
        ZK_Texture diffuse_texture() const override { return {}; }
        ZK_RGBA shade(ZK_Rendition const*, ZK_Vector const*, ZK_Point const* point, ZK_RGBA const*, ZK_Parameter const*,
                      int, ZK_Vector const*) const override {
            return point ? ZK_RGBA{point->x, point->y, point->z, 1} : ZK_RGBA{0, 0, 0, 0};
        }
    };
    ZK_Material const material(new Recording_Data);
    ZK_Point_D const near = {0.5, 0.25, 2};
    EXPECT_EQ(material.shade_d(nullptr, &up, &near, nullptr, nullptr), (ZK_RGBA{0.5F, 0.25F, 2, 1}));
    // The value would still fit in a float, so the point is dropped by a limit below the float
    // range, and shade() then receives null.
    ZK_Point_D const far = {0, -2e30, 0};
    EXPECT_EQ(material.shade_d(nullptr, &up, &far, nullptr, nullptr), (ZK_RGBA{0, 0, 0, 0}));
}

TEST(BasicMaterial, SetSpecularCopiesASharedRecordOnlyWhenItChanges) {
    ZK_Basic_Material material;
    ZK_Basic_Material const other = material;
    // The new value equals the present one, so both handles must go on sharing the record. Only
    // the next call, with 0, gives `material` a record of its own and leaves `other` at 1.
    material.set_specular(1, 1, 1);
    EXPECT_EQ(material.get(), other.get());
    material.set_specular(0, 0, 0);
    EXPECT_NE(material.get(), other.get());
    EXPECT_EQ(material->specular, (ZK_RGB{0, 0, 0}));
    EXPECT_EQ(other->specular, (ZK_RGB{1, 1, 1}));
}

TEST(Material, ClonesShareTexturesAndTheExtendedRecord) {
    ZK_Complex_Textured_Material material;
    material.modify().textures[4] = ZK_Simple_Image_Texture();
    ZK_Material const copy(material->copy());
    // The cast is valid because a clone has the same dynamic type as the record it was made from.
    auto const& twin = static_cast<ZK_Complex_Textured_Material_Data const&>(*copy);
    EXPECT_EQ(twin.textures[4].get(), material->textures[4].get());
    EXPECT_EQ(twin.extended.get(), material->extended.get());
    EXPECT_EQ(twin.driver_modes[1], 3);
    // Separately built materials each have their own extended record. Both are alive during the
    // comparison, so equal addresses could only mean sharing.
    EXPECT_NE(ZK_Complex_Textured_Material()->extended.get(), material->extended.get());
}

TEST(Material, ConstructorsAndClonesLeakNothingWhenAllocationsFail) {
    support::with_each_allocation_failing([] {
        ZK_Complex_Textured_Material material;
        material.modify().textures[0] = ZK_Simple_Image_Texture();
        ZK_Material const copy(material->copy());
        ZK_Basic_Material basic;
        ZK_Basic_Material const shared = basic;
        // `shared` holds the same record, so this change has to allocate a copy, which puts that
        // path under the failing allocations too.
        basic.set_specular(0, 0, 0);
        ZK_Gooch_Material const gooch;
        ZK_Material const twin(gooch->copy());
        ZK_Zebra_Material const zebra;
    });
}

TEST(GoochMaterial, TonesFromCoolToWarmUnderTheKeyLight) {
    ZK_Gooch_Material const gooch;
    ZK_Vector const away = {0, 0, -1};
    // This power is only about 1.3e-6, so the expected colours are practically the tones alone.
    float const highlight = std::pow(0.6553856F, 32.0F);
    expect_rgba(gooch->shade(nullptr, &away, nullptr, nullptr, nullptr, 0, nullptr),
                {0.84487F + highlight, 0.84487F + highlight, 0.65863F + highlight, 1});
    // Facing the camera, only x and y turn.
    expect_rgba(gooch->shade(nullptr, &up, nullptr, nullptr, nullptr, 0, nullptr),
                gooch->shade(nullptr, &away, nullptr, nullptr, nullptr, 0, nullptr));

    // With a base colour the tones come from the warm and cool maps of it: Q = (0.1, 0.1, 0.7), W = (1, 1, 0.85).
    ZK_RGBA const white = {1, 1, 1, 0.5F};
    // Moves the cosine from -1..1 to 0..1: (1 + 0.6553856) / 2 is about 0.8277. Red is then 0.1 x
    // 0.1723 + 0.8277, about 0.845, and blue 0.7 x 0.1723 + 0.85 x 0.8277, about 0.824.
    float const t = (1 + 0.6553856F) * 0.5F;
    ZK_RGBA const shaded = gooch->shade(nullptr, &away, nullptr, &white, nullptr, 0, nullptr);
    expect_rgba(shaded, {0.1F * (1 - t) + t + highlight, 0.1F * (1 - t) + t + highlight,
                         0.7F * (1 - t) + 0.85F * t + highlight, 0.5F});

    // Without a normal there is nothing to tone by, so the base colour comes back with its alpha.
    expect_rgba(gooch->shade(nullptr, nullptr, nullptr, &white, nullptr, 0, nullptr), {1, 1, 1, 0.5F});
}

TEST(ZebraMaterial, ShadesAConstantGrey) {
    ZK_Zebra_Material const zebra;
    // Differs from the expected grey in all four channels, so any trace of the base colour would
    // show.
    ZK_RGBA const base = {1, 0, 0, 0};
    EXPECT_EQ(zebra->shade(nullptr, nullptr, nullptr, nullptr, nullptr, 0, nullptr), (ZK_RGBA{0.5F, 0.5F, 0.5F, 1}));
    EXPECT_EQ(zebra->shade(nullptr, &up, nullptr, &base, nullptr, 0, nullptr), (ZK_RGBA{0.5F, 0.5F, 0.5F, 1}));
    EXPECT_EQ(zebra->stripe_index, -1);
    EXPECT_EQ(zebra->type(), ZK_Shader_Type::zebra);
}

} // namespace
