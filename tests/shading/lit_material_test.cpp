/*
 * Checks the colours that lit materials return against a second implementation of their formula in
 * double precision. For each trial a fixture builds one random scene twice, as a rendition for the
 * library and as plain structs for light(), which sums the lights while over() and over_rgb()
 * apply the textures. The material's shade() and the formula then have to agree within a small
 * tolerance. A second fixture checks worked examples under the default camera, where the expected
 * numbers can be followed by hand, including missing light sets, textures without alpha and the
 * Gooch highlight.
 */
#include "shading/solid_texture.h"
#include "support/random.h"

#include <zorvi/render/rendition.h>
#include <zorvi/shading/illustration_material.h>
#include <zorvi/shading/material.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Colours and vectors in double precision, for a formula independent of the library's.
struct Color {
    double r, g, b, a;
};

struct Vec {
    double x, y, z;
};

Vec vec(ZK_Vector const& v) { return {v.x, v.y, v.z}; }
double dot(Vec const& p, Vec const& q) { return p.x * q.x + p.y * q.y + p.z * q.z; }
Vec scaled(Vec const& v, double s) { return {v.x * s, v.y * s, v.z * s}; }
// A zero vector comes back unchanged, as dividing by its length would give NaN.
Vec unit(Vec const& v) {
    double const length = std::sqrt(dot(v, v));
    return length == 0 ? v : scaled(v, 1 / length);
}
// NaN fails both comparisons and comes out as 1.
double clamp(double c) { return c < 0 ? 0 : c < 1 ? c : 1; }

// modulate multiplies the texel by the colour underneath, and blend then mixes the result over
// that colour by alpha. With neither set the texel replaces the colour, and an absent texture
// leaves it as it is.
struct Oracle_Texture {
    bool present, blend, modulate;
    Color texel;
};

// With both flags set, a texel of red 0.5 and alpha 0.5 over red 0.8 and alpha 1 is first
// modulated to 0.4 and 0.5. Blending then gives red 0.4 * 0.5 + 0.8 * 0.5 = 0.6 and alpha 0.25 +
// 0.5 = 0.75.
Color over(Oracle_Texture const& t, Color const& c) {
    if (!t.present)
        return c;
    Color x = t.texel;
    if (t.modulate)
        x = {x.r * c.r, x.g * c.g, x.b * c.b, x.a * c.a};
    if (!t.blend)
        return x;
    double const a = x.a;
    return {x.r * a + c.r * (1 - a), x.g * a + c.g * (1 - a), x.b * a + c.b * (1 - a), x.a * a + c.a * (1 - a)};
}

// For emission and specular, which have no alpha of their own. The result's alpha is 1, and the
// weight for blending is the texel's own alpha, which modulation leaves alone.
Color over_rgb(Oracle_Texture const& t, Color const& c) {
    if (!t.present)
        return c;
    Color x = {t.texel.r, t.texel.g, t.texel.b, 1};
    if (t.modulate)
        x = {x.r * c.r, x.g * c.g, x.b * c.b, 1};
    if (!t.blend)
        return x;
    double const a = t.texel.a;
    return {x.r * a + c.r * (1 - a), x.g * a + c.g * (1 - a), x.b * a + c.b * (1 - a), 1};
}

struct Oracle_Light {
    ZK_Lighting_Type kind;
    Color color;
    Vec vector; // direction of a distant light, position of a point light
    ZK_Lighting_Attenuation mode;
};

struct Scene {
    std::vector<Oracle_Light> lights;
    // view_vector comes from the camera and enters the highlights. The optional view below only
    // helps to choose the side of the surface that is lit.
    Vec normal, point, view_vector;
    bool has_view;
    Vec view;
};

// The Phong sums of every light over a start colour, as the material's own formula, in double precision.
Color light(Scene const& scene, Color start, Color ambient, Color diffuse, Color specular, double power) {
    Vec const v = scene.view_vector;
    // A given view is first turned to the camera's side, and the normal is then turned towards the
    // result. With v = (0, 0, -1) and no view, a normal of (0, 0, 1) becomes (0, 0, -1), so a back
    // face is lit like a front face.
    Vec facing = v;
    if (scene.has_view)
        facing = dot(scene.view, v) < 0 ? scaled(scene.view, -1) : scene.view;
    Vec const n = dot(scene.normal, facing) > 0 ? scene.normal : scaled(scene.normal, -1);
    Color sum = start;
    for (Oracle_Light const& l : scene.lights) {
        Color c = l.color;
        Vec to_light = {0, 0, 0};
        if (l.kind == ZK_Lighting_Type::distant) {
            to_light = unit(l.vector);
        } else if (l.kind == ZK_Lighting_Type::point) {
            Vec const d = {l.vector.x - scene.point.x, l.vector.y - scene.point.y, l.vector.z - scene.point.z};
            // This is the squared distance: a lamp 2 away has s = 4, which gives 1/2 for the
            // inverse distance and 1/4 for the inverse square.
            double const s = dot(d, d);
            double const f = l.mode == ZK_Lighting_Attenuation::inverse_distance ? 1 / std::sqrt(s)
                             : l.mode == ZK_Lighting_Attenuation::inverse_square ? 1 / s
                                                                                 : 1;
            c = {c.r * f, c.g * f, c.b * f, 1};
            to_light = unit(d);
        }
        if (l.kind == ZK_Lighting_Type::ambient) {
            sum = {sum.r + c.r * ambient.r, sum.g + c.g * ambient.g, sum.b + c.b * ambient.b, 1};
            continue;
        }
        double const d = dot(to_light, n);
        // A light behind the surface adds no highlight either, so the whole light is skipped and
        // not just its diffuse part.
        if (d <= 0)
            continue;
        sum = {sum.r + c.r * diffuse.r * d, sum.g + c.g * diffuse.g * d, sum.b + c.b * diffuse.b * d, 1};
        // The light's direction mirrored about the normal. For n = (0, 0, -1) and to_light = (0,
        // 0.6, -0.8), d is 0.8 and r is (0, -0.6, -0.8).
        Vec const r = {2 * d * n.x - to_light.x, 2 * d * n.y - to_light.y, 2 * d * n.z - to_light.z};
        // The exponent may be fractional, and a negative base would then give NaN, so highlights
        // facing away from the viewer are left out.
        if (double const e = dot(r, v); e > 1e-6) {
            double const k = std::pow(e, power);
            sum = {sum.r + c.r * specular.r * k, sum.g + c.g * specular.g * k, sum.b + c.b * specular.b * k, 1};
        }
    }
    // Alpha is 1 here whatever went in; the tests put in the alpha that their material should
    // return.
    return {clamp(sum.r), clamp(sum.g), clamp(sum.b), 1};
}

ZK_RGBA to_rgba(Color const& c) {
    return {static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b), static_cast<float>(c.a)};
}
Color to_color(ZK_RGB const& c, double a = 1) { return {c.red, c.green, c.blue, a}; }

// make_scene() has to run before shade() in each trial, since it sets the rendition, normal, point
// and view that shade() passes on. The oracle's doubles and the library's floats describe the same
// scene and differ only by rounding.
class Lit_Material : public testing::Test {
protected:
    // The bound holds for red, green and blue, while alpha runs up to 1 in any case. A braced list
    // is evaluated from left to right, so the draws come in a fixed order.
    Color random_color(double high = 1) {
        return {random.real(0, high), random.real(0, high), random.real(0, high), random.real(0, 1)};
    }
    Vec random_vector() { return {random.real(-1, 1), random.real(-1, 1), random.real(-1, 1)}; }

    // One to three random lights of every kind, in the rendition and in the oracle's scene.
    void make_scene() {
        // Without the reset, the lights of earlier trials would stay in the oracle's list, which
        // is only appended to, and the rendition would not have them.
        scene = {};
        ZK_Light_Set set;
        int const count = random.integer(1, 3);
        for (int i = 0; i < count; ++i) {
            Oracle_Light l = {static_cast<ZK_Lighting_Type>(random.integer(1, 3)), random_color(0.6), random_vector(),
                              static_cast<ZK_Lighting_Attenuation>(random.integer(0, 2))};
            l.color.a = 1;
            ZK_Light made;
            ZK_Vector const v = {static_cast<float>(l.vector.x), static_cast<float>(l.vector.y),
                                 static_cast<float>(l.vector.z)};
            if (l.kind == ZK_Lighting_Type::ambient) {
                made = ZK_Ambient_Light();
            } else if (l.kind == ZK_Lighting_Type::distant) {
                made = ZK_Distant_Light(v);
            } else {
                // Far enough from the shaded points that attenuation stays tame.
                l.vector = scaled(l.vector, 4);
                ZK_Point_Light lamp(ZK_Point{static_cast<float>(l.vector.x), static_cast<float>(l.vector.y),
                                             static_cast<float>(l.vector.z)});
                lamp.modify().attenuation_mode = l.mode;
                made = lamp;
            }
            // From here on only made is used, so it does not matter whether modify() writes to the
            // lamp's record or splits it off.
            made.modify().color = {static_cast<float>(l.color.r), static_cast<float>(l.color.g),
                                   static_cast<float>(l.color.b)};
            // An empty handle has no record to add to, so the first light has to create the set.
            if (!set)
                set = ZK_Light_Set(made);
            else
                set.modify().add(made);
            scene.lights.push_back(l);
        }
        rendition = ZK_Rendition(static_cast<ZK_Renderer_Data const*>(nullptr));
        rendition.modify_color(false).light_set = set;
        // Read from the rendition rather than written down, so that the oracle follows the camera
        // the material will use.
        scene.view_vector = vec(rendition.net()->transform->camera.view_vector());
        scene.normal = unit(random_vector());
        normal = {static_cast<float>(scene.normal.x), static_cast<float>(scene.normal.y),
                  static_cast<float>(scene.normal.z)};
        scene.point = scaled(random_vector(), 0.5);
        point = {static_cast<float>(scene.point.x), static_cast<float>(scene.point.y),
                 static_cast<float>(scene.point.z)};
        // The view is filled in either way; this flag alone decides whether shade() passes it or
        // null.
        scene.has_view = random.chance();
        scene.view = unit(random_vector());
        view = {static_cast<float>(scene.view.x), static_cast<float>(scene.view.y), static_cast<float>(scene.view.z)};
    }

    Oracle_Texture random_texture() {
        Oracle_Texture t = {random.chance(0.75), random.chance(), random.chance(), random_color()};
        return t;
    }

    ZK_Texture texture_of(Oracle_Texture const& t) {
        if (!t.present)
            return {};
        return shading_test::solid_texture(to_rgba(t.texel), t.blend, t.modulate);
    }

    // Random colours, exponent and opacity for a complex material, set in its record and returned in double.
    struct Complex_Colors {
        Color diffuse, ambient, specular, emission;
        double power, opacity;
    };
    // Serves the plain and the textured complex record, which share these field names. The alphas
    // drawn with the four colours are dropped, since the record keeps a single opacity instead.
    template <class Record> Complex_Colors randomize(Record& record, double least_opacity) {
        auto const narrow = [](Color const& c) {
            return ZK_RGB{static_cast<float>(c.r), static_cast<float>(c.g), static_cast<float>(c.b)};
        };
        Complex_Colors const c = {random_color(),    random_color(),     random_color(),
                                  random_color(0.3), random.real(1, 40), random.real(least_opacity, 1)};
        record.diffuse = narrow(c.diffuse);
        record.ambient = narrow(c.ambient);
        record.specular = narrow(c.specular);
        record.emission = narrow(c.emission);
        record.power = static_cast<float>(c.power);
        record.opacity = static_cast<float>(c.opacity);
        return c;
    }

    // width is the number of entries in parameters: 0 with null, 1 for a single one and 3 for the
    // three sets.
    ZK_RGBA shade(ZK_Material const& material, ZK_RGBA const* base, ZK_Parameter const* parameters, int width) {
        return material->shade(&rendition, &normal, &point, base, parameters, width, scene.has_view ? &view : nullptr);
    }

    void expect_near(ZK_RGBA const& actual, Color const& expected) {
        EXPECT_NEAR(actual.red, expected.r, 2e-4);
        EXPECT_NEAR(actual.green, expected.g, 2e-4);
        EXPECT_NEAR(actual.blue, expected.b, 2e-4);
        EXPECT_NEAR(actual.alpha, expected.a, 2e-4);
    }

    // The fixed seed gives each test the same sequence on every run, so the trial number in a
    // failure's trace is enough to find its scene again.
    support::Random random{20261229};
    Scene scene;
    ZK_Rendition rendition{static_cast<ZK_Renderer_Data const*>(nullptr)};
    ZK_Vector normal, view;
    ZK_Point point;
};

constexpr int trials = 300;

TEST_F(Lit_Material, BasicAgreesWithTheFormula) {
    for (int trial = 0; trial < trials; ++trial) {
        SCOPED_TRACE(trial);
        make_scene();
        ZK_Basic_Material material;
        // Half of the trials use exactly 5, the exponent that the worked example further down gets
        // from an unchanged material.
        double const power = random.chance() ? 5.0 : random.real(1, 40);
        material.modify().power = static_cast<float>(power);
        Color const specular = random_color();
        material.set_specular(static_cast<float>(specular.r), static_cast<float>(specular.g),
                              static_cast<float>(specular.b));
        Color const base = random_color();
        ZK_RGBA const given = to_rgba(base);
        // The given colour serves as both ambient and diffuse, the sum starts from black, and the
        // given alpha passes through unlit.
        Color const lit = light(scene, {0, 0, 0, 1}, base, base, specular, power);
        expect_near(shade(material, &given, nullptr, 0), {lit.r, lit.g, lit.b, base.a});
    }
}

TEST_F(Lit_Material, BasicTexturedAgreesWithTheFormula) {
    ZK_Parameter const p = {0.5F, 0.5F, 0};
    for (int trial = 0; trial < trials; ++trial) {
        SCOPED_TRACE(trial);
        make_scene();
        ZK_Basic_Textured_Material material;
        Oracle_Texture const t = random_texture();
        material.modify().texture = texture_of(t);
        double const power = random.real(1, 40);
        material.modify().power = static_cast<float>(power);
        Color const base = random_color();
        ZK_RGBA const given = to_rgba(base);
        Color const d = over(t, base);
        Color const specular = to_color(material->specular);
        // Without alpha left after texturing, the material skips the lights and returns the
        // clamped texture colour. Otherwise the textured colour takes the place of the base as
        // ambient and diffuse.
        Color expected = {clamp(d.r), clamp(d.g), clamp(d.b), clamp(d.a)};
        if (d.a > 0) {
            expected = light(scene, {0, 0, 0, 1}, d, d, specular, power);
            expected.a = clamp(d.a);
        }
        expect_near(shade(material, &given, &p, 1), expected);
    }
}

TEST_F(Lit_Material, ComplexAgreesWithTheFormula) {
    for (int trial = 0; trial < trials; ++trial) {
        SCOPED_TRACE(trial);
        make_scene();
        ZK_Complex_Material material;
        ZK_Complex_Material_Data& record = material.modify();
        Complex_Colors const c = randomize(record, 0.1);
        // The sum starts from the emission, so it is there even if no light reaches the surface.
        // The opacity becomes the alpha.
        Color const lit = light(scene, c.emission, c.ambient, c.diffuse, c.specular, c.power);
        expect_near(shade(material, nullptr, nullptr, 0), {lit.r, lit.g, lit.b, c.opacity});
    }
}

TEST_F(Lit_Material, ComplexTexturedAgreesWithTheFormula) {
    ZK_Parameter const sets[3] = {{0, 0, 0}, {0.5F, 0.5F, 0}, {1, 1, 1}};
    for (int trial = 0; trial < trials; ++trial) {
        SCOPED_TRACE(trial);
        make_scene();
        ZK_Complex_Textured_Material material;
        ZK_Complex_Textured_Material_Data& record = material.modify();
        Oracle_Texture const slots[3] = {random_texture(), random_texture(), random_texture()};
        // Slot 0 goes over the diffuse colour, slot 1 over the specular and slot 4 over the
        // emission. The ambient colour has no texture here.
        int const slot_index[3] = {0, 1, 4};
        for (int k = 0; k < 3; ++k) {
            record.textures[slot_index[k]] = texture_of(slots[k]);
            // An index into the sets passed to shade(), so it has to stay below the width of 3.
            record.parameter_sets[slot_index[k]] = random.integer(0, 2);
        }
        Complex_Colors const c = randomize(record, 0);

        // The opacity joins the diffuse colour as its alpha, so the texture can modulate or blend
        // it. The alpha that comes out only decides whether the surface is lit; the result keeps
        // the material's opacity.
        Color const m = {record.diffuse.red, record.diffuse.green, record.diffuse.blue, record.opacity};
        Color const d = over(slots[0], m);
        Color expected = {clamp(d.r), clamp(d.g), clamp(d.b), clamp(c.opacity)};
        if (d.a > 0) {
            expected =
                light(scene, over_rgb(slots[2], c.emission), c.ambient, d, over_rgb(slots[1], c.specular), c.power);
            expected.a = clamp(c.opacity);
        }
        expect_near(shade(material, nullptr, sets, 3), expected);
    }
}

// Worked examples under the default camera, which looks along -z: its view vector is (0, 0, -1).
class Lit_Example : public testing::Test {
protected:
    // Replaces the whole set, so a test can call it again to change to another single light.
    void light_with(ZK_Filter const& light) { rendition.modify_color(false).light_set = ZK_Light_Set(light); }

    ZK_Rendition rendition{static_cast<ZK_Renderer_Data const*>(nullptr)};
    // Equal to the default view vector, so this normal is lit as it stands, without being turned.
    ZK_Vector const facing = {0, 0, -1};
};

void expect_rgba(ZK_RGBA const& actual, ZK_RGBA const& expected) {
    EXPECT_NEAR(actual.red, expected.red, 1e-5);
    EXPECT_NEAR(actual.green, expected.green, 1e-5);
    EXPECT_NEAR(actual.blue, expected.blue, 1e-5);
    EXPECT_NEAR(actual.alpha, expected.alpha, 1e-5);
}

TEST_F(Lit_Example, BasicMaterialTakesTheFrontColourUnderAmbientLight) {
    ZK_Ambient_Light ambient;
    ambient.modify().color = {0.2F, 0.2F, 0.2F};
    light_with(ambient);
    rendition.modify_color(false).front_color.rgb = ZK_RGB32(255, 128, 0, 255);
    ZK_Basic_Material const material;
    // The base colour is null, so the front colour is used. Red is 255 / 255 * 0.2 = 0.2, and
    // green is 128 / 255 * 0.2, about 0.1. An ambient light adds no highlight.
    expect_rgba(material->shade(&rendition, &facing, nullptr, nullptr, nullptr, 0, nullptr),
                {0.2F, 0.2F * 128 * 0.003921569F, 0, 1});
}

TEST_F(Lit_Example, BasicMaterialAddsDiffuseAndHighlight) {
    ZK_RGBA const grey = {0.5F, 0.5F, 0.5F, 1};
    ZK_Basic_Material const material;
    light_with(ZK_Distant_Light(ZK_Vector{0, 0, -1}));
    // The light falls straight on: 0.5 diffuse plus a full highlight of 1 makes 1.5, which is
    // clamped to 1.
    expect_rgba(material->shade(&rendition, &facing, nullptr, &grey, nullptr, 0, nullptr), {1, 1, 1, 1});

    light_with(ZK_Distant_Light(ZK_Vector{0, 0.6F, -0.8F}));
    // The light's cosine is 0.8, so the diffuse part is 0.5 * 0.8 = 0.4 and the highlight is 0.8
    // to the power of 5, which is 0.32768.
    float const lit = 0.4F + 0.32768F;
    expect_rgba(material->shade(&rendition, &facing, nullptr, &grey, nullptr, 0, nullptr), {lit, lit, lit, 1});
    // A back face is lit as a front face, and so is one whose orientation is turned to the camera first.
    ZK_Vector const back = {0, 0, 1};
    expect_rgba(material->shade(&rendition, &back, nullptr, &grey, nullptr, 0, nullptr), {lit, lit, lit, 1});
    expect_rgba(material->shade(&rendition, &facing, nullptr, &grey, nullptr, 0, &back), {lit, lit, lit, 1});
}

TEST_F(Lit_Example, ComplexMaterialKeepsItsEmissionWhereNoLightReaches) {
    // This light shines from behind the normal, with a cosine of -1, so only the emission is left.
    light_with(ZK_Distant_Light(ZK_Vector{0, 0, 1}));
    ZK_Complex_Material material;
    material.modify().emission = {0.1F, 0.2F, 0.3F};
    expect_rgba(material->shade(&rendition, &facing, nullptr, nullptr, nullptr, 0, &facing), {0.1F, 0.2F, 0.3F, 1});
    // So does a set without lights, and it clamps.
    material.modify().emission = {1.5F, -1, 0.5F};
    rendition.modify_color(false).light_set = ZK_Light_Set(new ZK_Light_Set_Data);
    expect_rgba(material->shade(&rendition, &facing, nullptr, nullptr, nullptr, 0, nullptr), {1, 0, 0.5F, 1});
    // Without a set nothing is lit.
    rendition.modify_color(false).light_set.release();
    // A missing set differs from an empty one: the emission of (1.5, -1, 0.5) plays no part and
    // the result is a flat 0.7.
    expect_rgba(material->shade(&rendition, &facing, nullptr, nullptr, nullptr, 0, nullptr), {0.7F, 0.7F, 0.7F, 1});
}

TEST_F(Lit_Example, TexturesThatLeaveNoAlphaLeaveTheSurfaceUnlit) {
    light_with(ZK_Distant_Light(ZK_Vector{0, 0, -1}));
    ZK_Parameter const p = {0, 0, 0};
    ZK_Complex_Textured_Material material;
    // The texel replaces the diffuse colour together with its alpha of 0, so no light is summed.
    // Red is clamped from 2 to 1, and the alpha returned is the opacity of 0.5. The white texture
    // in slot 2 does not show in the result.
    material.modify().textures[0] = shading_test::solid_texture({2, 0.5F, 0.25F, 0}, false, false);
    material.modify().textures[2] = shading_test::solid_texture({1, 1, 1, 1}, false, false);
    material.modify().opacity = 0.5F;
    expect_rgba(material->shade(&rendition, &facing, nullptr, nullptr, &p, 1, nullptr), {1, 0.5F, 0.25F, 0.5F});

    ZK_Basic_Textured_Material basic;
    // This material has no opacity to return, so the texture's alpha of 0 becomes the result's.
    basic.modify().texture = shading_test::solid_texture({0.5F, 0.5F, 0.5F, 0}, false, false);
    expect_rgba(basic->shade(&rendition, &facing, nullptr, nullptr, &p, 1, nullptr), {0.5F, 0.5F, 0.5F, 0});
}

TEST_F(Lit_Example, GoochHighlightTurnsWithHandedness) {
    ZK_Gooch_Material const gooch;
    ZK_Vector const away = {0, 0, -1};
    float const highlight = std::pow(0.6553856F, 32.0F);
    // The default viewing matrix turns (0, 0, -1) to the camera's z.
    ZK_RGBA const plain = gooch->shade(&rendition, &away, nullptr, nullptr, nullptr, 0, nullptr);
    rendition.set_handedness(ZK_Handedness{ZK_Handedness::mirrored}, false);
    ZK_RGBA const mirrored = gooch->shade(&rendition, &away, nullptr, nullptr, nullptr, 0, nullptr);
    // Subtracting cancels all that the two results have in common and leaves the highlight. It is
    // only about 1.3e-6, hence the narrow tolerance: within 1e-5 the check would pass with no
    // highlight at all.
    EXPECT_NEAR(plain.red - mirrored.red, highlight, 1e-7);
    EXPECT_NEAR(plain.blue - mirrored.blue, highlight, 1e-7);
}

} // namespace
