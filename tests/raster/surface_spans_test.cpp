/*
 * Draws hand-built spans with the span rasterizers and checks what reaches the material and what
 * lands in the device. span_of turns two End values into a span, the fixtures hold the rendition
 * and the span data, and the tests read back recorded shading calls, written rows or pixel
 * colours. Some tests compare two routes to the same pixel, such as a direct texture fetch against
 * the texture's own shading, or the library's material against a subclass of it. A span's end
 * column is not drawn, so columns 10 to 12 give two pixels.
 */
#include "support/draw_fixture.h"
#include "support/recording_material.h"

#include <zorvi/raster/surface_spans.h>
#include <zorvi/render/plotter_device.h>
#include <zorvi/shading/image.h>
#include <zorvi/shading/image_texture.h>
#include <zorvi/shading/light.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <limits>
#include <vector>

namespace {

using support::Pixel_Fixture;
using support::Recording_Material;

struct End {
    int x;
    ZK_RGB32 color;
    ZK_Parameter parameter;
    ZK_Point position;
    float w;
    ZK_Vector normal;
};

// Writes the values of one end into an edge. The float members get just their value, so the edge
// must have been cleared before. The fixed-point members are set up from a number to itself, which
// gives a step of 0.
void set_end(ZK_Span_Edge& edge, End const& end) {
    ZR_Setup_Fixed_Step(edge.x, end.x, end.x, 1);
    // The same depth for every span built here; the plotter test expects it back as the z of its
    // dots.
    edge.z.value = 7;
    ZK_Fixed_Step* channels[4] = {&edge.red, &edge.green, &edge.blue, &edge.alpha};
    int const bytes[4] = {end.color.red, end.color.green, end.color.blue, end.color.alpha};
    for (int i = 0; i < 4; ++i)
        ZR_Setup_Fixed_Step(*channels[i], bytes[i], bytes[i], 1);
    float const p[3] = {end.parameter.u, end.parameter.v, end.parameter.w};
    float const q[3] = {end.position.x, end.position.y, end.position.z};
    float const n[3] = {end.normal.x, end.normal.y, end.normal.z};
    for (int i = 0; i < 3; ++i) {
        edge.parameter[i].value = p[i];
        edge.position[i].value = q[i];
        edge.normal[i].value = n[i];
    }
    for (auto& l : edge.lighting)
        l.value = 0;
    edge.w.value = end.w;
}

ZK_Span span_of(End const& start, End const& end) {
    ZK_Span span;
    // set_end does not write every member, so the rest must start as zero bytes rather than
    // indeterminate values.
    std::memset(&span, 0, sizeof span);
    set_end(span.start, start);
    set_end(span.end, end);
    return span;
}

// A fixture whose rendition shades with a recording material. The material member has a default
// initializer, so it already exists when the constructor body hands it to the rendition.
struct Material_Fixture : Pixel_Fixture {
    explicit Material_Fixture(int width = 64, int height = 4) : Pixel_Fixture(width, height) {
        rendition.set_material(ZK_Material(material));
    }
    // Draws one span on row y. width is the number of parameter sets announced to the material for
    // each pixel, not a width in pixels.
    void draw(ZK_Span_Rasterizer* rasterizer, ZK_Span const& span, int y = 0, int width = 1) {
        data.parameter_width = width;
        rasterizer(device, &rendition, &data, &span, 1, y);
    }
    // Kept as a plain pointer so that tests can set the answer and read the calls; the fixture
    // itself never deletes it.
    Recording_Material* material = new Recording_Material;
    ZK_Span_Data data;
};

TEST(SurfaceSpans, DivideParametersAndPositionsByWOnlyUnderTheirFlags) {
    struct Case {
        ZK_Span_Rasterizer* rasterizer;
        int flags;
        float w;
        // Expected at the second pixel, halfway along the span. Uncorrected values are 0.5 and 5;
        // a flagged one is divided by the halfway w of (1 + 3) / 2 = 2, giving 0.25 or 2.5.
        float second_u, second_x;
    };
    // A span of two pixels: u from 0 to 1 and position x from 0 to 10, w from 1 to 3. Without a flag w is not set.
    Case const cases[] = {
        {ZR_Rasterize_DC_Spans_C24_T, ZK_Perspective_Flags::parameters, 3, 0.25F, 5},
        {ZR_Rasterize_DC_Spans_C24_T, ZK_Perspective_Flags::positions, 3, 0.5F, 2.5F},
        {ZR_Rasterize_DC_Spans_C24_T, 0, 0, 0.5F, 5},
        {ZR_Rasterize_DC_Spans_C24_TR, ZK_Perspective_Flags::parameters | ZK_Perspective_Flags::positions, 3, 0.25F,
         2.5F},
        {ZR_Rasterize_DC_Spans_C24_TG, ZK_Perspective_Flags::parameters, 3, 0.25F, 5},
        {ZR_Rasterize_DC_Spans_C24_R, ZK_Perspective_Flags::positions, 3, 0, 2.5F},
        {ZR_Rasterize_DC_Spans_C24_R, ZK_Perspective_Flags::parameters, 3, 0, 5},
        {ZR_Rasterize_DC_Spans_C24_R, 0, 0, 0, 5},
    };
    for (Case const& c : cases) {
        Material_Fixture f;
        f.rendition.modify_misc().perspective_flags = c.flags;
        // Without flags w is 0 at both ends, so a division by it would turn the expected 0.5 and 5
        // into infinities.
        float const w0 = c.w == 0 ? 0 : 1;
        ZK_Span const span = span_of({10, {255, 255, 255}, {0, 0, 0}, {0, 0, 0}, w0, {0, 0, 1}},
                                     {12, {255, 255, 255}, {1, 0, 0}, {10, 0, 0}, c.w, {0, 0, 1}});
        f.draw(c.rasterizer, span);
        ASSERT_EQ(f.material->calls.size(), 2U) << c.flags;
        auto const& second = f.material->calls[1];
        EXPECT_FLOAT_EQ(second.point.x, c.second_x) << c.flags;
        if (c.rasterizer != ZR_Rasterize_DC_Spans_C24_R) {
            ASSERT_EQ(second.parameters.size(), 1U);
            EXPECT_FLOAT_EQ(second.parameters[0].u, c.second_u) << c.flags;
        }
        EXPECT_EQ(f.material->calls[0].base.red, 1.0F);
        ASSERT_EQ(f.device->rows.size(), 1U);
        EXPECT_EQ(f.device->rows[0].first.x, 10);
        EXPECT_EQ(f.device->rows[0].second.x, 11);
    }
}

TEST(SurfaceSpans, HandTheMaterialWhatEachKindAsksFor) {
    struct Case {
        ZK_Span_Rasterizer* rasterizer;
        bool normal, view, parameters;
    };
    Case const cases[] = {
        {ZR_Rasterize_DC_Spans_C24_R, true, true, false},   {ZR_Rasterize_DC_Spans_C24_T, false, false, true},
        {ZR_Rasterize_DC_Spans_C24_TR, true, true, true},   {ZR_Rasterize_DC_Spans_C24_TG, false, false, true},
        {ZR_Rasterize_DC_Spans_C24_TF, false, false, true},
    };
    for (Case const& c : cases) {
        Material_Fixture f;
        f.data.face_normal = {0, 0, -2};
        ZK_Span const span = span_of({3, {}, {0.5F, 0.5F, 0}, {1, 2, 3}, 1, {0, 0, 4}},
                                     {4, {}, {0.5F, 0.5F, 0}, {1, 2, 3}, 1, {0, 0, 4}});
        // Announces ten parameter sets although the span carries a single one; for the kinds with
        // parameters, the loop below expects that one in each of the ten places.
        f.draw(c.rasterizer, span, 0, 10);
        ASSERT_EQ(f.material->calls.size(), 1U);
        auto const& call = f.material->calls[0];
        EXPECT_EQ(call.has_normal, c.normal);
        EXPECT_EQ(call.has_view, c.view);
        if (c.normal) {
            EXPECT_EQ(call.normal, (ZK_Vector{0, 0, 1})); // made unit length
        }
        EXPECT_EQ(call.point, (ZK_Point{1, 2, 3}));
        // Every announced set is there to be read.
        ASSERT_EQ(call.parameters.size(), c.parameters ? 10U : 0U);
        for (ZK_Parameter const& p : call.parameters)
            EXPECT_EQ(p, (ZK_Parameter{0.5F, 0.5F, 0}));
    }
}

// Each colour channel becomes texture * factor + term, clamped at 1 and truncated to a byte: 0.2 +
// 1 gives 255, and 0 + 0.5 gives 127. Alpha stays at the texture's 0.8, byte 204.
TEST(SurfaceSpans, VertexLightingScalesAndOffsetsTheTextureColour) {
    struct Case {
        float factor, term;
        ZK_RGB32 expected;
    };
    // The material answers (0.2, 0.4, 0.6, 0.8).
    Case const cases[] = {
        {1, 0, ZK_RGB32(51, 102, 153, 204)},
        {1, 1, ZK_RGB32(255, 255, 255, 204)},
        {0, 0.5F, ZK_RGB32(127, 127, 127, 204)},
    };
    for (Case const& c : cases)
        for (ZK_Span_Rasterizer* rasterizer : {ZR_Rasterize_DC_Spans_C24_TG, ZR_Rasterize_DC_Spans_C24_TF}) {
            Material_Fixture f;
            ZK_Span span = span_of({0, {}, {}, {}, 1, {}}, {3, {}, {}, {}, 1, {}});
            // Entries 0 to 2 hold the factors for red, green and blue, entries 3 to 5 the terms.
            for (int i = 0; i < 3; ++i) {
                span.start.lighting[i].value = c.factor;
                span.start.lighting[i + 3].value = c.term;
                // The TF kind must take its lighting from the start alone: the end holds 0, and an
                // interpolated value would fade along the three pixels. For TG both ends agree, so
                // the value is the same at every pixel.
                span.end.lighting[i].value = rasterizer == ZR_Rasterize_DC_Spans_C24_TF ? 0 : c.factor;
                span.end.lighting[i + 3].value = rasterizer == ZR_Rasterize_DC_Spans_C24_TF ? 0 : c.term;
            }
            f.draw(rasterizer, span);
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ(f.device->color(x, 0), c.expected) << c.factor << " " << c.term << " " << x;
        }
}

TEST(SurfaceSpans, ShadedColoursBecomePixelsAsTheColoursOwnConversionMakesThem) {
    float const nan = std::nanf("");
    // Values below 0, above 1, not a number, and so large that no 32-bit integer holds them. A
    // plain cast of the last two to an integer is undefined in C++, yet the rasterizers must get
    // the same bytes for them as rgb32().
    ZK_RGBA const answers[] = {
        {0, 0.5F, 1, 1}, {1.5F, -0.2F, 0.25F, 1}, {nan, 0.3F, 0.3F, 0.3F}, {3e9F, -3e9F, 0.9F, 0.1F}};
    for (ZK_RGBA const& answer : answers)
        for (ZK_Span_Rasterizer* rasterizer : {ZR_Rasterize_DC_Spans_C24_R, ZR_Rasterize_DC_Spans_C24_TR}) {
            Material_Fixture f;
            f.material->answer = answer;
            f.draw(rasterizer, span_of({0, {}, {}, {}, 1, {0, 0, 1}}, {2, {}, {}, {}, 1, {0, 0, 1}}));
            EXPECT_EQ(f.device->color(1, 0), answer.rgb32()) << answer.red << " " << answer.green;
        }
}

TEST(SurfaceSpans, RowsBeyondTheStackUseTheRasterBuffer) {
    Material_Fixture f(5000, 2);
    f.draw(ZR_Rasterize_DC_Spans_C24_R, span_of({0, {}, {}, {}, 1, {0, 0, 1}}, {5000, {}, {}, {}, 1, {0, 0, 1}}));
    // Covers columns 1 to 4097. The loop checks that the columns beside it have a write count of
    // 0.
    f.draw(ZR_Rasterize_DC_Spans_C24_T, span_of({1, {}, {}, {}, 1, {}}, {4098, {}, {}, {}, 1, {}}), 1);
    for (int x = 0; x < 5000; ++x) {
        ASSERT_EQ(f.device->writes(x, 0), 1) << x;
        ASSERT_EQ(f.device->writes(x, 1), x >= 1 && x < 4098 ? 1 : 0) << x;
    }
    EXPECT_EQ(f.device->color(4999, 0), ZK_RGB32(51, 102, 153, 204));
}

// The basic material, asked through its own `shade` for every pixel because it is a subclass.
struct Forwarding_Material : ZK_Basic_Material_Data {
    // A copy takes the count along but then counts for itself, so calls on this object grows only
    // while it is the one that shades.
    Forwarding_Material* copy() const override { return new Forwarding_Material(*this); }
    ZK_RGBA shade(ZK_Rendition const* rendition, ZK_Vector const* normal, ZK_Point const* point, ZK_RGBA const* base,
                  ZK_Parameter const* parameters, int width, ZK_Vector const* view) const override {
        ++calls;
        return ZK_Basic_Material_Data::shade(rendition, normal, point, base, parameters, width, view);
    }
    mutable int calls = 0;
};

TEST(SurfaceSpans, PerPixelBasicMaterialGivesTheBitsOfItsShade) {
    // Builds a set from the first light and adds the rest. The list must not be empty, since its
    // first element is read at once; the set without lights is written as {} instead.
    auto const lights = [](std::initializer_list<ZK_Filter> list) {
        ZK_Light_Set set(*list.begin());
        for (ZK_Filter const* light = list.begin() + 1; light != list.end(); ++light)
            set.modify().add(*light);
        return set;
    };
    ZK_Ambient_Light ambient;
    ambient.modify().color = {0.2F, 0.3F, 0.1F};
    ZK_Distant_Light const distant(ZK_Vector{0.3F, 0.5F, -0.8F});
    ZK_Point_Light const point(ZK_Point{2, -3, -6});
    ZK_Spot_Light const spot(ZK_Point{0, 0, -8}, ZK_Vector{0, 0, 1}, 0.2F, 0.6F, 2, 3);
    // Where this light falls on no pixel it must still add nothing.
    ZK_Distant_Light blinding(ZK_Vector{1, 0, 0});
    // Weighting this colour by 0 is not enough to leave it out, because infinity * 0 is not a
    // number and would spoil the sum.
    blinding.modify().color = {std::numeric_limits<float>::infinity(), 3e38F, 1};
    ZK_Light_Set const sets[] = {
        {},
        lights({ambient, distant}),
        lights({distant, point, ambient}),
        lights({spot, distant}),
        lights({distant, distant, distant, distant, distant, distant, distant, distant, ambient}),
        lights({ambient, blinding}),
    };
    constexpr int pixels = 59; // not a whole number of the groups that the library's material shades at once
    // Normals at the span's ends: ordinary ones, ones too large to square, and one of no length.
    ZK_Vector const normals[][2] = {{{-0.7F, 0.4F, -0.5F}, {0.6F, -0.2F, -0.9F}},
                                    {{-3e19F, 1, -1}, {2e19F, 1, -4e19F}},
                                    {{0, 0, 0}, {0.6F, -0.2F, -0.9F}}};
    for (int i = 0; i < int(std::size(sets)); ++i)
        for (auto const& [normal_a, normal_b] : normals)
            for (float power : {5.0F, 32.0F}) {
                ZK_Span_Data data;
                data.face_normal = {0.1F, 0, -1};
                // In the second pair of normals the square of 3e19 is 9e38, above the largest
                // float of about 3.4e38. In the third pair the normal has no length at pixel 0
                // alone, as later pixels lean towards the other end.
                ZK_Span const span = span_of({0, {250, 120, 30, 255}, {}, {-2, 1, 0}, 1, normal_a},
                                             {pixels, {20, 200, 90, 128}, {}, {3, -2, 1}, 4, normal_b});
                // Uses a new fixture for each material, so neither drawing sees pixels or state
                // left by the other.
                auto const draw = [&](ZK_Material const& material) {
                    Pixel_Fixture f(64, 1);
                    f.rendition.modify_misc().perspective_flags = ZK_Perspective_Flags::positions;
                    f.rendition.modify_color().light_set = sets[i];
                    f.rendition.set_material(material);
                    ZR_Rasterize_DC_Spans_C24_R(f.device, &f.rendition, &data, &span, 1, 0);
                    std::vector<ZK_RGB32> row;
                    for (int x = 0; x < pixels; ++x)
                        row.push_back(f.device->color(x, 0));
                    return row;
                };
                ZK_Basic_Material basic;
                basic.modify().specular = {0.9F, 0.5F, 0.7F};
                basic.modify().power = power;
                auto* forwarding = new Forwarding_Material;
                forwarding->specular = basic->specular;
                forwarding->power = power;
                ZK_Material const subclass(forwarding);
                EXPECT_EQ(draw(basic), draw(subclass)) << i << " " << normal_a.x << " " << power;
                // One call per pixel shows that the second row really came from shade throughout.
                EXPECT_EQ(forwarding->calls, pixels) << i;
            }
}

// A 4 x 2 image whose texels all differ: texel (x, y) from the top.
ZK_Shared_Image numbered_image(int width, int height) {
    ZK_Shared_Image image(width, height, ZK_Image_Format::rgb32, 4, nullptr, false);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // For 4 x 2 every channel stays within a byte: texel (3, 1) is (130, 120, 60, 252). A
            // height of 4 would give a green of 320.
            ZK_RGB32 const t(10 + 40 * x, 20 + 100 * y, 200 - 30 * x - 50 * y, 255 - x);
            std::memcpy(image->rows[y] + 4 * x, &t, sizeof t);
        }
    return image;
}

struct Texture_Fixture : Pixel_Fixture {
    Texture_Fixture() : Pixel_Fixture(8, 1) {
        // The texture goes into the material and the material into the rendition, so each is
        // completed before it is handed on. Tests that change the texture later repeat both
        // assignments.
        texture.modify().source_image = numbered_image(4, 2);
        material.modify().texture = texture;
        rendition.set_material(material);
        data.parameter_width = 1;
    }
    // Draws a one-pixel span with equal values at both ends, so the pixel gets p and color without
    // interpolation. Clearing first keeps an earlier pixel from passing for a new one.
    ZK_RGB32 pixel(ZK_Parameter const& p, ZK_RGB32 color = {255, 255, 255, 255}) {
        device->clear();
        ZK_Span const span = span_of({0, color, p, {}, 1, {}}, {1, color, p, {}, 1, {}});
        ZR_Rasterize_DC_Spans_C24_T(device, &rendition, &data, &span, 1, 0);
        return device->color(0, 0);
    }
    ZK_Simple_Image_Texture texture;
    ZK_Basic_Textured_Material material;
    ZK_Span_Data data;
};

// The colour that numbered_image stores at this place, by the same formula; the two must be
// changed together.
ZK_RGB32 texel(int x, int row_from_top) {
    return ZK_RGB32(10 + 40 * x, 20 + 100 * row_from_top, 200 - 30 * x - 50 * row_from_top, 255 - x);
}

TEST(SurfaceSpans, DirectFetchEqualsShadingNearTexelCentres) {
    Texture_Fixture f;
    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 4; ++column) {
            // Half a texel from each border, so a small rounding error cannot pick a neighbour.
            // Column 1, row 0 gives u = 0.375 and v = 0.25.
            ZK_Parameter const centre = {(column + 0.5F) / 4, (row + 0.5F) / 2, 0};
            ZK_RGB32 const direct = f.pixel(centre);
            EXPECT_EQ(direct, texel(column, 1 - row)) << column << " " << row; // v = 0 is the bottom row
            f.texture.modify().tiling_u = ZK_Tiling_Mode::clamp;               // every pixel through `shade`
            f.material.modify().texture = f.texture;
            f.rendition.set_material(f.material);
            EXPECT_EQ(f.pixel(centre), direct) << column << " " << row;
            f.texture.modify().tiling_u = ZK_Tiling_Mode::repeat;
            f.material.modify().texture = f.texture;
            f.rendition.set_material(f.material);
        }
}

TEST(SurfaceSpans, DirectFetchRepeatsAndTruncatesTowardZero) {
    Texture_Fixture f;
    // K is u * 4 and L is v * 2, cut to integers and masked with 3 and 1. L counts rows from the
    // bottom, so row_from_top is 1 minus the masked L: v = 0.75 gives L = 1.5, cut to 1, row 0.
    // Saturated, 4e9 becomes 2147483647, masked to 3 or 1, and -4e9 becomes -2147483648, masked to
    // 0.
    struct Case {
        ZK_Parameter p;
        int column, row_from_top;
    };
    Case const cases[] = {
        {{1.25F + 0.1F, 0.75F, 0}, 1, 0}, // K = 5.4: column 1
        {{-0.2F, 0.25F, 0}, 0, 1},        // K = -0.8 truncates to 0
        {{-0.3F, 0.25F, 0}, 3, 1},        // K = -1.2 truncates to -1, masked to 3
        {{0.9F, -0.25F, 0}, 3, 1},        // L = -0.5 truncates to 0: the bottom row
        // Beyond the integers K and L saturate before the mask, at either end; NaN gives 0.
        {{1e9F, 0.25F, 0}, 3, 1},
        {{-1e9F, 2e9F, 0}, 0, 0},
        {{std::numeric_limits<float>::infinity(), -2e9F, 0}, 3, 1},
        {{std::numeric_limits<float>::quiet_NaN(), 0.75F, 0}, 0, 0},
    };
    for (Case const& c : cases)
        EXPECT_EQ(f.pixel(c.p), texel(c.column, c.row_from_top)) << c.p.u << " " << c.p.v;

    // Divided by a w that changes sign, u goes beyond the integers between two ends well inside them.
    f.rendition.modify_misc().perspective_flags = ZK_Perspective_Flags::parameters;
    ZK_RGB32 const white(255, 255, 255, 255);
    // The ends alone do not show the overflow, since 1e6 * 4 columns fits an int. Halfway, a w of
    // 1 and one of almost -1 nearly cancel, and the tiny remainder as divisor carries K past the
    // limit, which masks to column 3.
    ZK_Span const crossing =
        span_of({0, white, {0, 0.25F, 0}, {}, 1, {}}, {2, white, {1e6F, 0.25F, 0}, {}, -0x1.fffffep-1F, {}});
    f.device->clear();
    ZR_Rasterize_DC_Spans_C24_T(f.device, &f.rendition, &f.data, &crossing, 1, 0);
    EXPECT_EQ(f.device->color(1, 0), texel(3, 1)); // u = 1e6 / 2 / 2^-24 saturates
    f.rendition.modify_misc().perspective_flags = 0;

    // Modulated, each byte is scaled by the interpolated colour.
    f.texture.modify().modulate = true;
    f.material.modify().texture = f.texture;
    f.rendition.set_material(f.material);
    ZK_RGB32 const t = texel(0, 1);
    ZK_RGB32 const half(128, 128, 128, 255);
    ZK_RGB32 const modulated = f.pixel({0.1F, 0.1F, 0}, half);
    // For the texel's red of 10 this is 10 / 255 * 128 / 255 * 255.99 = 5.04, truncated to 5.
    EXPECT_EQ(modulated.red, static_cast<int>(t.red * 0.003921569F * (128 * 0.003921569F) * 255.99F));
    EXPECT_EQ(modulated.alpha, t.alpha);
}

TEST(SurfaceSpans, DirectFetchStepsAlongTheSpan) {
    Texture_Fixture f;
    struct Case {
        int flags;
        float w1;
        // Column of the texel expected at each pixel. For the doubling w, k = 2 gives 1.25 + 8 /
        // 14 = 1.82, column 1, where the even step gives 2.25, column 2; k = 7 gives 1.25 + 28 / 9
        // = 4.36, wrapped to 0.
        int columns[8];
    };
    // u runs from 5/16 towards 21/16 over 8 pixels: 1.25 + k / 2 texels, or, divided by a w that doubles, 1.25 +
    // 4k / (16 - k); the fifth column repeats the first.
    Case const cases[] = {
        {0, 2, {1, 1, 2, 2, 3, 3, 0, 0}},
        {ZK_Perspective_Flags::parameters, 1, {1, 1, 2, 2, 3, 3, 0, 0}},
        {ZK_Perspective_Flags::parameters, 2, {1, 1, 1, 2, 2, 3, 3, 0}},
    };
    ZK_RGB32 const white(255, 255, 255, 255);
    for (Case const& c : cases) {
        f.rendition.modify_misc().perspective_flags = c.flags;
        ZK_Span const span =
            span_of({0, white, {0.3125F, 0.25F, 0}, {}, 1, {}}, {8, white, {1.3125F, 0.25F, 0}, {}, c.w1, {}});
        f.device->clear();
        ZR_Rasterize_DC_Spans_C24_T(f.device, &f.rendition, &f.data, &span, 1, 0);
        for (int k = 0; k < 8; ++k)
            EXPECT_EQ(f.device->color(k, 0), texel(c.columns[k], 1)) << c.flags << " " << c.w1 << " " << k;
    }
}

// A plotter that keeps the line weight and colour in force at every dot.
class Plotter : public ZK_Plotter_Device_Data {
public:
    // Installs a static function, which has no this and finds the object through its renderer
    // argument.
    Plotter() { set_action<ZK_Action_Id::draw_dci_dot>(dot); }
    int establish_configuration() override { return 0; }
    void begin_picture(ZK_Document_Info*) override {}
    void end_picture() override {}
    void update(ZK_Int_Rectangle const&) override {}
    void realize_palette() override {}

    struct Dot {
        ZK_DCI_Point point;
        int weight;
        ZK_RGB32 color;
    };
    // mutable because dot receives the renderer as const.
    mutable std::vector<Dot> dots;

private:
    static void dot(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, ZK_DCI_Point const* point,
                    ZK_RGB32 const*) {
        // The cast holds because Plotter's own constructor installs this action. Weight and colour
        // are read from the rendition passed with the dot, at the moment of the call, and stored
        // by value.
        auto const& self = static_cast<Plotter const&>(*renderer);
        self.dots.push_back({*point, rendition->net()->line->weight, rendition->net()->color->front_color.rgb});
    }
};

TEST(SurfaceSpans, DrawDotsOnAPlotterWithoutChangingTheCallersRendition) {
    auto* plotter = new Plotter;
    ZK_Renderer const handle(plotter);
    ZK_Rendition rendition(plotter);
    auto* material = new Recording_Material;
    rendition.set_material(ZK_Material(material));
    // A copy to compare with afterwards: both must still refer to the same net once the span is
    // drawn.
    ZK_Rendition const before = rendition;
    ZK_Span_Data data;
    data.parameter_width = 1;
    ZK_Span const span = span_of({2, {}, {}, {}, 1, {}}, {5, {}, {}, {}, 1, {}});
    ZR_Rasterize_DC_Spans_C24_T(plotter, &rendition, &data, &span, 1, 3);
    ASSERT_EQ(plotter->dots.size(), 3U);
    for (int i = 0; i < 3; ++i) {
        // x runs from 2 to 4, y is the row given to the rasterizer and 7 the depth that set_end
        // stores.
        EXPECT_EQ(plotter->dots[i].point, (ZK_DCI_Point{2 + i, 3, 7}));
        // 12 during drawing against 1 afterwards: the weight for the dots must be set on something
        // other than the caller's rendition.
        EXPECT_EQ(plotter->dots[i].weight, 12);
        EXPECT_EQ(plotter->dots[i].color, ZK_RGB32(51, 102, 153, 204));
    }
    EXPECT_EQ(rendition.net(), before.net());
    EXPECT_EQ(rendition.net()->line->weight, 1);
}

} // namespace
