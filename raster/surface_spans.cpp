#include "core/processor.h"
#include "raster/span_setup.h"
#include "raster/span_shader.h"
#include "shading/material_shading.h"

#include <zorvi/math/numeric.h>
#include <zorvi/raster/span_rasterizer.h>
#include <zorvi/raster/surface_spans.h>
#include <zorvi/render/plotter_device.h>
#include <zorvi/shading/image.h>
#include <zorvi/shading/material.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>
#include <utility>

// The rasterizers whose pixels the material colours. They differ in what they hand to `shade` and what they do with
// its result; the walk along a span, linear or divided by w, is one.
namespace {

using namespace zorvi::detail;

constexpr float byte_to_unit = 0.003921569F;
constexpr float unit_to_byte = 255.99F;
constexpr int full_resolution = 256;
constexpr ZK_Packing rgb32_packing{};
// Parameter sets handed to a material without a block from the memory hooks.
constexpr int inline_parameter_sets = 8;

std::uint8_t byte_of(float unit) { return static_cast<std::uint8_t>(to_int(unit * unit_to_byte)); }

// A shaded colour as a pixel, as ZK_RGBA::rgb32 makes it. Channels are nearly always in [0, 1], where the
// conversion needs no saturation. The per-pixel lighting loop, which shades without a virtual call, converts so; the
// kinds that call the material virtually convert with rgb32 itself.
ZK_RGB32 to_pixel(ZK_RGBA const& c) {
    auto const unit = [](float channel) { return channel >= 0 && channel <= 1; };
    if (unit(c.red) && unit(c.green) && unit(c.blue) && unit(c.alpha)) [[likely]]
        return {static_cast<int>(c.red * unit_to_byte), static_cast<int>(c.green * unit_to_byte),
                static_cast<int>(c.blue * unit_to_byte), static_cast<int>(c.alpha * unit_to_byte)};
    return c.rgb32();
}

float unit_channel(ZK_Fixed_Step const& channel) {
    return static_cast<float>(static_cast<std::uint8_t>(channel.integer())) * byte_to_unit;
}

// What a pixel of a span is shaded with. Pixel k holds the values of the fraction k / n from the start towards the
// end, which is never reached. Colours, normals and lighting are linear in the row; parameters and positions are
// linear too, or, under their perspective flag, A0 + t (A1 - A0) / ((1 - t) w1 / w0 + t).
// What a kind reads of a span walk; the walk steps nothing else.
struct Need {
    static constexpr unsigned color = 1, normal = 2, lighting = 4, parameters = 8, positions = 16;
    static constexpr unsigned third_parameter = 32; // besides `parameters`, which are u and v
};

// Pixels are shaded in groups of `Size`. The walk steps each value from one pixel to the next, one addition after
// another; what follows from the stepped values is worked out for the whole group in loops of this fixed length,
// which the compiler vectorises. A kind that shades pixel by pixel walks groups of one.
template <int Size> struct Pixel_Group {
    static constexpr int size = Size;
    using Lanes = float[Size];
    Lanes color[4], normal[3], lighting[6], parameter[3], position[3];

    ZK_RGBA base(int k) const { return {color[0][k], color[1][k], color[2][k], color[3][k]}; }
    ZK_Parameter first_parameter(int k) const { return {parameter[0][k], parameter[1][k], parameter[2][k]}; }
    float u(int k) const { return parameter[0][k]; }
    float v(int k) const { return parameter[1][k]; }
    ZK_Point point(int k) const { return {position[0][k], position[1][k], position[2][k]}; }
    ZK_Vector unit_normal(int k) const {
        ZK_Vector n{normal[0][k], normal[1][k], normal[2][k]};
        n.normalize();
        return n;
    }
    float color_channel(int i, int k) const { return color[i][k]; }
    float lighting_value(int i, int k) const { return lighting[i][k]; }

    // Every normal of the group scaled to unit length, as `unit_normal` scales one: in loops without a branch,
    // which the compiler vectorises, unless a normal is too large to square or of no length, which goes normal by
    // normal.
    void normalize_normals() {
        auto const at = [&](int k) { return ZK_Vector{normal[0][k], normal[1][k], normal[2][k]}; };
        auto const put = [&](int k, ZK_Vector const& n) {
            normal[0][k] = n.x;
            normal[1][k] = n.y;
            normal[2][k] = n.z;
        };
        // Loops that stay loops (`unroll 1`), which the compiler vectorises whole.
        Lanes lengths;
        int irregular = 0;
#pragma GCC unroll 1
        for (int k = 0; k < Size; ++k) {
            ZK_Vector const n = at(k);
            lengths[k] = n.length();
            irregular |= static_cast<int>(zorvi::detail::any_large(n.x, n.y, n.z)) | static_cast<int>(lengths[k] == 0);
        }
        if (irregular != 0) {
            for (int k = 0; k < Size; ++k)
                put(k, unit_normal(k));
            return;
        }
#pragma GCC unroll 1
        for (int k = 0; k < Size; ++k)
            put(k, at(k) * (1 / lengths[k]));
    }
};

// `Walked` is what the walk steps and `Corrected` what of it is divided by w. Both are known when the loop over the
// pixels is compiled, so that it tests neither.
template <unsigned Walked, unsigned Corrected> class Span_Walk {
    static constexpr bool walks(unsigned need) { return (Walked & need) != 0; }
    static constexpr bool correct_parameters = (Corrected & Need::parameters) != 0;
    static constexpr bool correct_positions = (Corrected & Need::positions) != 0;
    static constexpr int parameter_count = (Walked & Need::third_parameter) != 0 ? 3 : 2;
    static_assert((Corrected & ~Walked) == 0);

public:
    explicit Span_Walk(bool lit_per_vertex_span) : step_lighting(lit_per_vertex_span) {}

    void begin(ZK_Span const& span, int pixels) {
        float const inverse = 1.0F / static_cast<float>(pixels);
        ZK_Span_Edge const& a = span.start;
        ZK_Span_Edge const& b = span.end;
        if constexpr (walks(Need::color)) {
            ZK_Fixed_Step const* const channels_a[4] = {&a.red, &a.green, &a.blue, &a.alpha};
            ZK_Fixed_Step const* const channels_b[4] = {&b.red, &b.green, &b.blue, &b.alpha};
            for (int i = 0; i < 4; ++i)
                start_linear(color[i], unit_channel(*channels_a[i]), unit_channel(*channels_b[i]), inverse);
        }
        if constexpr (walks(Need::parameters))
            for (int i = 0; i < parameter_count; ++i)
                start_walked<correct_parameters>(parameter[i], parameter_origin[i], a.parameter[i].value,
                                                 b.parameter[i].value, inverse);
        for (int i = 0; i < 3; ++i) {
            if constexpr (walks(Need::normal))
                start_linear(normal[i], a.normal[i].value, b.normal[i].value, inverse);
            if constexpr (walks(Need::positions))
                start_walked<correct_positions>(position[i], position_origin[i], a.position[i].value,
                                                b.position[i].value, inverse);
        }
        if constexpr (walks(Need::lighting))
            for (int i = 0; i < 6; ++i)
                start_linear(lighting[i], a.lighting[i].value,
                             step_lighting ? b.lighting[i].value : a.lighting[i].value, inverse);
        if constexpr (Corrected != 0) {
            ratio = {b.w.value / a.w.value, 0};
            ratio.step = (1.0F - ratio.value) * inverse;
        }
    }

    // The next group of pixels, `First` for the span's first: the values of its first pixel, then each step further.
    // A divided value is its origin plus the stepped difference over the stepped ratio, except at the first pixel of
    // the span, where it is the origin itself.
    template <bool First, int Size> void walk(Pixel_Group<Size>& group) {
        using Lanes = typename Pixel_Group<Size>::Lanes;
        if constexpr (walks(Need::color))
            take(group.color, color);
        if constexpr (walks(Need::normal))
            take(group.normal, normal);
        if constexpr (walks(Need::lighting))
            take(group.lighting, lighting);
        if constexpr (walks(Need::parameters))
            take_first<parameter_count>(group.parameter, parameter);
        if constexpr (walks(Need::positions))
            take(group.position, position);
        if constexpr (Corrected != 0) {
            Lanes inverse;
            take(inverse, ratio);
            for (int k = 0; k < Size; ++k)
                inverse[k] = 1.0F / inverse[k];
            if constexpr (correct_parameters)
                divide<First, parameter_count>(group.parameter, parameter_origin, inverse);
            if constexpr (correct_positions)
                divide<First, 3>(group.position, position_origin, inverse);
        }
    }

    // Whether every u and v that the walk gives for a span of `pixels` is at most `bound_u` and `bound_v` in
    // magnitude. Both ends of the span lie well inside, and w, if the values are divided by it, keeps its sign along
    // the span: the values in between then lie between the ends but for rounding. The steps round by less than a
    // sixteenth of the range over so many pixels, and the stepped ratio of the ends' w by less than a sixteenth of
    // itself while that ratio times the pixels is as small; the room to spare covers the rest.
    bool parameters_within(ZK_Span const& span, int pixels, float bound_u, float bound_v) const {
        constexpr float room = 0.25F;
        constexpr float most_steps = 0x1p20F;
        float const steps = static_cast<float>(pixels) + 3;
        auto const inside = [](float value, float bound) { return std::abs(value) <= bound * room; };
        bool const ends = steps <= most_steps && inside(span.start.parameter[0].value, bound_u) &&
                          inside(span.end.parameter[0].value, bound_u) &&
                          inside(span.start.parameter[1].value, bound_v) &&
                          inside(span.end.parameter[1].value, bound_v);
        if constexpr (correct_parameters)
            return ends && ratio.value > 0 && ratio.value * steps <= most_steps;
        else
            return ends;
    }

    // Calls `put(k, s, t)` for each pixel k of a span whose parameters keep within the integers once scaled by
    // `scales`: s and t are u and v so scaled and truncated. u, v and the ratio of the ends' w step side by side in
    // the lanes of one vector, each lane by the operations of `walk`, which gives the same bits, in one chain of
    // additions rather than three.
    template <class Put>
    void each_scaled_parameter(int pixels, std::pair<float, float> scales,
                               Put const& put) requires(Walked == Need::parameters) {
        Four_Floats value{parameter[0].value, parameter[1].value, ratio.value, 0};
        Four_Floats const step{parameter[0].step, parameter[1].step, ratio.step, 0};
        Four_Floats const origin{parameter_origin[0], parameter_origin[1], 0, 0};
        Four_Floats const scale{scales.first, scales.second, 0, 0};
        auto const put_scaled = [&](int k, Four_Floats const& p) {
            Four_Ints const st = __builtin_convertvector(p * scale, Four_Ints);
            put(k, st[0], st[1]);
        };
        put_scaled(0, origin); // where the walk starts, divided or not
        for (int k = 1; k < pixels; ++k) {
            value += step;
            if constexpr (correct_parameters)
                put_scaled(k, origin + value * (1.0F / Four_Floats{value[2], value[2], value[2], value[2]}));
            else
                put_scaled(k, value);
        }
    }

private:
    struct Linear {
        float value, step;
    };

    static void start_linear(Linear& v, float a, float b, float inverse) { v = {a, (b - a) * inverse}; }
    // A divided value steps its difference from its origin.
    template <bool Divided> static void start_walked(Linear& v, float& origin, float a, float b, float inverse) {
        origin = a;
        v = {Divided ? 0 : a, (b - a) * inverse};
    }
    // The values of `Size` pixels, stepped in a local that the compiler keeps in a register.
    template <int Size> static void take(float (&to)[Size], Linear& from) {
        float value = from.value;
        for (int k = 0; k < Size; ++k) {
            to[k] = value;
            value += from.step;
        }
        from.value = value;
    }
    template <int Used, int Count, int Size> static void take_first(float (&to)[Count][Size], Linear (&from)[Count]) {
        for (int i = 0; i < Used; ++i)
            take(to[i], from[i]);
    }
    template <int Count, int Size> static void take(float (&to)[Count][Size], Linear (&from)[Count]) {
        take_first<Count>(to, from);
    }
    template <bool First, int Used, int Size>
    static void divide(float (&values)[3][Size], float const (&origin)[3], float const (&inverse)[Size]) {
        for (int i = 0; i < Used; ++i) {
            for (int k = 0; k < Size; ++k)
                values[i][k] = First && k == 0 ? origin[i] : origin[i] + values[i][k] * inverse[k];
        }
    }

    // Only what is walked takes room: the walk is set up for every batch and copied for every row.
    struct Unwalked {};
    template <unsigned Need_Of, class Value>
    using Walked_Only = std::conditional_t<(Walked & Need_Of) != 0, Value, Unwalked>;

    bool step_lighting;
    [[no_unique_address]] Walked_Only<Need::color, Linear[4]> color{};
    [[no_unique_address]] Walked_Only<Need::normal, Linear[3]> normal{};
    [[no_unique_address]] Walked_Only<Need::lighting, Linear[6]> lighting{};
    [[no_unique_address]] Walked_Only<Need::parameters, Linear[3]> parameter{};
    [[no_unique_address]] Walked_Only<Need::positions, Linear[3]> position{};
    [[no_unique_address]] Walked_Only<Need::parameters, float[3]> parameter_origin{};
    [[no_unique_address]] Walked_Only<Need::positions, float[3]> position_origin{};
    Linear ratio{1, 0};
};

// Calls `run.template operator()<Bits>()` with the bits of `wanted` that lie in `Variable`, as a constant.
template <unsigned Variable, unsigned Chosen = 0, class Run> void with_constant_bits(unsigned wanted, Run const& run) {
    if constexpr (Variable == 0) {
        run.template operator()<Chosen>();
    } else {
        constexpr unsigned bit = Variable & (~Variable + 1); // the lowest
        if ((wanted & bit) != 0)
            with_constant_bits<Variable & ~bit, Chosen | bit>(wanted, run);
        else
            with_constant_bits<Variable & ~bit, Chosen>(wanted, run);
    }
}

// The parameter sets a material is told of: the interpolated first set in each, so that every set it may read
// exists.
class Parameter_Sets {
public:
    explicit Parameter_Sets(int width) : count(std::max(width, 0)) { sets.reserve(std::max(count, 1)); }
    ZK_Parameter const* fill(ZK_Parameter const& first) {
        std::fill_n(sets.data(), std::max(count, 1), first);
        return sets.data();
    }
    int width() const { return count; }

private:
    int count;
    ZK_Scratch_Array<ZK_Parameter, inline_parameter_sets> sets;
};

struct RGB32_Rows {
    using Pixel = ZK_RGB32;

    static void send(ZK_Renderer_Data const& renderer, ZK_Rendition const& rendition, ZK_DCI_Point const& first,
                     ZK_DCI_Point const& last, ZK_RGB32 const* row) {
        renderer.call<ZK_Action_Id::draw_dci_rgb32_image>(&rendition, &first, &last, 0, row, full_resolution,
                                                          &rgb32_packing);
    }
};

// The size of the groups a kind shades: one unless it says.
template <class Kind> constexpr int group_size_of() {
    if constexpr (requires { Kind::group_size; })
        return Kind::group_size;
    else
        return 1;
}

// Whether a kind colours a whole group at once, with `color_group(group, count, out)`, besides a pixel at a time.
template <class Kind>
concept Group_Kind = requires(Kind const& kind, Pixel_Group<Kind::group_size>& group, ZK_RGB32* out) {
    kind.color_group(group, 0, out);
};

// Whether a kind has a colour for spans whose parameters keep within `bounds`, the magnitudes of u and v that it
// takes, which needs no test of their range: `color_within(group, k)`.
template <class Kind>
concept Bounded_Kind = requires(Kind const& kind, Pixel_Group<1> const& group) {
    kind.bounds();
    kind.color_within(group, 0);
};

// Whether a kind's colour is the texel at u and v alone, scaled by `scales()` and truncated: `texel_at(s, t)`.
template <class Kind>
concept Texel_Only_Kind = Kind::needs == Need::parameters&& requires(Kind const& kind) {
    kind.scales();
    kind.texel_at(0, 0);
};

// The frame of every material-coloured shader: the walk along the span, the pattern's contrast colour, and a
// `color(group, k)` of the kind.
template <class Kind, class Walk> struct Material_Shader : RGB32_Rows {
    Kind kind;
    Walk walk;
    ZK_RGB32 contrast;

    // The walk and the kind are copied into the frame: the row's bytes may alias anything that is not local, and
    // the compiler would read every member back after each pixel.
    void fill(ZK_Span const& span, ZK_RGB32* row, int pixels, int x0, int y, Pattern_Bits const& pattern) const {
        Kind const local_kind = kind;
        Walk w = walk;
        w.begin(span, pixels);
        // Set whole: a kind reads only what the walk steps, which no compiler can see.
        Pixel_Group<group_size_of<Kind>()> group{};
        constexpr int group_size = decltype(group)::size;
        auto const each_group = [&](auto const& color) {
            for (int from = 0; from < pixels; from += group_size) {
                if (from == 0)
                    w.template walk<true>(group);
                else
                    w.template walk<false>(group);
                color(from, group_size == 1 ? 1 : std::min(group_size, pixels - from));
            }
        };
        auto const each_pixel = [&](auto const& color) {
            each_group([&](int from, int count) {
                for (int k = 0; k < count; ++k)
                    row[from + k] = color(k);
            });
        };
        auto const plain = [&](int k) { return local_kind.color(group, k); };
        if (pattern.present()) {
            each_group([&](int from, int count) {
                for (int k = 0; k < count; ++k)
                    row[from + k] = pattern.is_set(x0 + from + k, y) ? contrast : local_kind.color(group, k);
            });
        } else if constexpr (Group_Kind<Kind>) {
            each_group([&](int from, int count) { local_kind.color_group(group, count, row + from); });
        } else if constexpr (Bounded_Kind<Kind>) {
            auto const [u, v] = local_kind.bounds();
            if (!w.parameters_within(span, pixels, u, v))
                each_pixel(plain);
            else if constexpr (Texel_Only_Kind<Kind>)
                w.each_scaled_parameter(pixels, local_kind.scales(),
                                        [&](int k, int s, int t) { row[k] = local_kind.texel_at(s, t); });
            else
                each_pixel([&](int k) { return local_kind.color_within(group, k); });
        } else {
            each_pixel(plain);
        }
    }
};

// Four channels in [0, 1] as a pixel, as `to_pixel` makes it, for each pixel of a group.
template <int Size> void put_unit_pixels(float const (&channels)[4][Size], int count, ZK_RGB32* out) {
    std::uint32_t words[Size];
    for (int k = 0; k < Size; ++k) {
        auto const byte = [&](int c) {
            return static_cast<std::uint32_t>(static_cast<int>(channels[c][k] * unit_to_byte));
        };
        words[k] = byte(2) | byte(1) << 8 | byte(0) << 16 | byte(3) << 24; // blue first
    }
    std::memcpy(out, words, sizeof(std::uint32_t) * static_cast<std::size_t>(count));
}

// Per-pixel lighting without texture.
struct Phong_Kind {
    static constexpr unsigned needs = Need::color | Need::normal | Need::positions;
    Material_Shading const* shading;
    ZK_Vector face_normal;

    // The positions are not walked when the shading does not read them.
    static constexpr unsigned skippable = Need::positions;
    unsigned skipped() const { return shading->reads_point() ? 0 : Need::positions; }

    template <class Group> ZK_RGB32 color(Group const& group, int k) const {
        ZK_Vector const normal = group.unit_normal(k);
        ZK_Point const point = shading->reads_point() ? group.point(k) : ZK_Point{0, 0, 0}; // walked when read
        ZK_RGBA const base = group.base(k);
        return to_pixel(shading->shade(&normal, &point, &base, nullptr, 0, &face_normal));
    }

    // The library's material, under lights that are the same everywhere, shades the group at once. Its results are
    // clamped, so each channel is in [0, 1].
    static constexpr int group_size = 4;
    void color_group(Pixel_Group<group_size>& group, int count, ZK_RGB32* out) const {
        if (!shading->shades_groups()) {
            for (int k = 0; k < count; ++k)
                out[k] = color(group, k);
            return;
        }
        group.normalize_normals();
        float shaded[4][group_size];
        shading->shade_group(group.normal, group.color, count, &face_normal, shaded);
        put_unit_pixels(shaded, count, out);
    }
};

// Texture, unlit or lit per pixel.
struct Textured_Kind {
    static constexpr unsigned needs =
        Need::color | Need::normal | Need::parameters | Need::third_parameter | Need::positions;
    ZK_Shader_Data const* material;
    ZK_Rendition const* rendition;
    Parameter_Sets* sets;
    ZK_Vector const* face_normal; // null unless lit per pixel

    // The normals are not walked when unlit.
    static constexpr unsigned skippable = Need::normal;
    unsigned skipped() const { return face_normal ? 0 : Need::normal; }

    template <class Group> ZK_RGB32 color(Group const& group, int k) const {
        ZK_Point const point = group.point(k);
        ZK_RGBA const base = group.base(k);
        ZK_Parameter const* parameters = sets->fill(group.first_parameter(k));
        if (!face_normal)
            return material->shade(rendition, nullptr, &point, &base, parameters, sets->width(), nullptr).rgb32();
        ZK_Vector const normal = group.unit_normal(k);
        return material->shade(rendition, &normal, &point, &base, parameters, sets->width(), face_normal).rgb32();
    }
};

// Texture lit per vertex: diffuse factors and specular terms laid over the unlit texture colour.
struct Vertex_Lit_Kind {
    static constexpr unsigned needs =
        Need::color | Need::lighting | Need::parameters | Need::third_parameter | Need::positions;
    Textured_Kind texture;

    template <class Group> ZK_RGB32 color(Group const& group, int k) const {
        ZK_Point const point = group.point(k);
        ZK_RGBA const base = group.base(k);
        ZK_Parameter const* parameters = texture.sets->fill(group.first_parameter(k));
        ZK_RGBA const c = texture.material->shade(texture.rendition, nullptr, &point, &base, parameters,
                                                  texture.sets->width(), nullptr);
        auto lit = [&](float value, int i) {
            return byte_of(std::clamp(value * group.lighting_value(i, k) + group.lighting_value(i + 3, k), 0.0F, 1.0F));
        };
        ZK_RGB32 pixel;
        pixel.red = lit(c.red, 0);
        pixel.green = lit(c.green, 1);
        pixel.blue = lit(c.blue, 2);
        pixel.alpha = byte_of(std::clamp(c.alpha, 0.0F, 1.0F));
        return pixel;
    }
};

// Texels read straight from a repeating RGB32 image whose sides are powers of two, scaled by the interpolated colour
// when the texture modulates. Only u and v are read.
template <bool Modulate> struct Texel_Kind {
    static constexpr unsigned needs = Modulate ? Need::color | Need::parameters : Need::parameters;

    explicit Texel_Kind(ZK_Image_Data const& image)
        : rows(image.rows.get()), width_mask(static_cast<unsigned>(image.width) - 1),
          height_mask(static_cast<unsigned>(image.height) - 1), width(static_cast<float>(image.width)),
          height(static_cast<float>(image.height)), bound_u(integer_bound / width), bound_v(integer_bound / height) {}

    template <class Group> ZK_RGB32 color(Group const& group, int k) const {
        return texel(to_int(group.u(k) * width), to_int(group.v(k) * height), group, k);
    }

    // The parameters that the texel positions truncate within the integers, and the colour for a span that keeps
    // within them, which truncates without testing. The bounds are worked out once, not for every row.
    std::pair<float, float> bounds() const { return {bound_u, bound_v}; }
    template <class Group> ZK_RGB32 color_within(Group const& group, int k) const {
        return texel(static_cast<int>(group.u(k) * width), static_cast<int>(group.v(k) * height), group, k);
    }

    // What u and v are scaled by before they are truncated to a texel position, and the texel at that position,
    // truncated toward zero, then masked: the repeat of the texture.
    std::pair<float, float> scales() const { return {width, height}; }
    ZK_RGB32 texel_at(int s, int t) const {
        unsigned const column = static_cast<unsigned>(s) & width_mask;
        unsigned const row = height_mask - (static_cast<unsigned>(t) & height_mask);
        return reinterpret_cast<ZK_RGB32 const*>(rows[row])[column];
    }

private:
    static constexpr float integer_bound = 2147483648.0F;
    std::uint8_t* const* rows;        // top row first
    unsigned width_mask, height_mask; // unsigned, so that the masked positions index without a sign extension
    float width, height;
    float bound_u, bound_v;

    // The texel at a position, scaled by the interpolated colour when the texture modulates.
    template <class Group> ZK_RGB32 texel(int s, int t, Group const& group, int k) const {
        ZK_RGB32 found = texel_at(s, t);
        if constexpr (Modulate) {
            auto scaled = [](std::uint8_t channel, float c) {
                return static_cast<std::uint8_t>(to_int(static_cast<float>(channel) * byte_to_unit * c * unit_to_byte));
            };
            found.red = scaled(found.red, group.color_channel(0, k));
            found.green = scaled(found.green, group.color_channel(1, k));
            found.blue = scaled(found.blue, group.color_channel(2, k));
            found.alpha = scaled(found.alpha, group.color_channel(3, k));
        }
        return found;
    }
};

bool power_of_two(int n) { return n > 0 && (n & (n - 1)) == 0; }

// The sampled image whose texels can be read directly, or null. The masks come from the image that is read.
ZK_Image_Data const* direct_image(ZK_Texture const& texture, ZK_Shared_Image& held) {
    if (!texture || !texture->is_simple_image())
        return nullptr;
    if (texture->tiling_u != ZK_Tiling_Mode::repeat || texture->tiling_v != ZK_Tiling_Mode::repeat)
        return nullptr;
    ZK_Shared_Image const base = texture->base_image();
    if (!base || base->format != ZK_Image_Format::rgb32 || !power_of_two(base->width) || !power_of_two(base->height))
        return nullptr;
    held = texture->image(0, 0);
    ZK_Image_Data const* image = held.get();
    if (!image || image->format != ZK_Image_Format::rgb32 || !power_of_two(image->width) ||
        !power_of_two(image->height) || !image->rows || image->bytes_per_row / 4 < image->width)
        return nullptr;
    return image;
}

int perspective_flags(ZK_Rendition const& rendition) { return rendition.net()->misc->perspective_flags; }

// One call of a rasterizer.
struct Batch {
    ZK_Renderer_Data const* renderer;
    ZK_Rendition const* rendition;
    ZK_Span_Data const* data;
    ZK_Span const* spans;
    int count;
    int first_y;
};

template <class Shader> void run(Batch const& b, Shader& shader) {
    rasterize_spans(*b.renderer, *b.rendition, *b.data, b.spans, b.count, b.first_y, shader);
}

// What a kind may find at run time that it does not read, and what it does not read this time; most read all they
// need.
template <class Kind> constexpr unsigned skippable_needs() {
    if constexpr (requires { Kind::skippable; })
        return Kind::skippable;
    else
        return 0;
}

template <class Kind> unsigned skipped_needs(Kind const& kind) {
    if constexpr (skippable_needs<Kind>() != 0)
        return kind.skipped() & skippable_needs<Kind>();
    else
        return 0;
}

// Calls `use(walk)` with the walk of this batch: what the kind reads, less what it skips, divided by w where the
// perspective flags say so.
template <class Kind, class Use>
void with_walk(Batch const& b, Kind const& kind, bool lighting_stepped, Use const& use) {
    constexpr unsigned skippable = skippable_needs<Kind>();
    constexpr unsigned correctable = Kind::needs & (Need::parameters | Need::positions);
    constexpr int corrected_shift = 8; // the corrected needs sit above the walked ones in one set of bits
    int const flags = perspective_flags(*b.rendition);
    unsigned const corrected = ((flags & ZK_Perspective_Flags::parameters) != 0 ? Need::parameters : 0U) |
                               ((flags & ZK_Perspective_Flags::positions) != 0 ? Need::positions : 0U);
    unsigned const wanted = (~skipped_needs(kind) & skippable) | (corrected << corrected_shift);
    with_constant_bits<skippable | (correctable << corrected_shift)>(wanted, [&]<unsigned Bits>() {
        constexpr unsigned walked = (Kind::needs & ~skippable) | (Bits & skippable);
        constexpr unsigned divided = (Bits >> corrected_shift) & walked;
        use(Span_Walk<walked, divided>(lighting_stepped));
    });
}

template <class Kind> void shade_spans(Batch const& b, Kind const& kind, bool lighting_stepped) {
    with_walk(b, kind, lighting_stepped, [&](auto const& walk) {
        Material_Shader<Kind, std::decay_t<decltype(walk)>> shader{{}, kind, walk, b.data->contrast_color.rgb};
        run(b, shader);
    });
}

// Every pixel a dot in its own colour, on a private rendition whose line weight is at least the plotter's dot size.
template <class Kind, class Walk> struct Plotter_Dots : Material_Shader<Kind, Walk> {
    ZK_Rendition* dots;

    void send(ZK_Renderer_Data const& renderer, ZK_Rendition const&, ZK_DCI_Point const& first,
              ZK_DCI_Point const& last, ZK_RGB32 const* row) const {
        for (int x = first.x; x <= last.x; ++x) {
            dots->set_color(row[x - first.x], false, false);
            ZK_DCI_Point const point{x, first.y, first.z};
            renderer.call<ZK_Action_Id::draw_dci_dot>(dots, &point, nullptr);
        }
    }
};

constexpr int plotter_dot_weight = 12;

bool on_plotter(ZK_Renderer_Data const& renderer) {
    return dynamic_cast<ZK_Plotter_Device_Data const*>(renderer.root) != nullptr;
}

// As rows, or as dots on a plotter.
template <class Kind> void draw_spans(Batch const& b, Kind const& kind, bool plotter) {
    if (!plotter) {
        shade_spans(b, kind, false);
        return;
    }
    ZK_Rendition dots = *b.rendition;
    if (dots.net()->line->weight <= 1)
        dots.modify_line().weight = plotter_dot_weight;
    with_walk(b, kind, false, [&](auto const& walk) {
        Plotter_Dots<Kind, std::decay_t<decltype(walk)>> shader{{{}, kind, walk, b.data->contrast_color.rgb}, &dots};
        run(b, shader);
    });
}

// What every material-coloured rasterizer does first: a transparent pattern draws flat dots, and without a material
// the interpolated colours are all there is. Otherwise `body(material)`.
template <class Body> void with_material(Batch const& b, Body body) {
    if (b.data->pattern && b.rendition->net()->misc->pattern_flags == 0) {
        ZR_Transparent_Pattern_Spans(b.renderer, b.rendition, b.data, b.spans, b.count, b.first_y);
        return;
    }
    ZK_Material const& material = b.rendition->net()->color->front_material; // held by the rendition
    if (!material) {
        ZR_Rasterize_DC_Spans_C24_G(b.renderer, b.rendition, b.data, b.spans, b.count, b.first_y);
        return;
    }
    body(*material);
}

// The per-vertex lit rasterizers, with lighting stepped along the span or held at its start.
void vertex_lit_spans(Batch const& b, bool stepped) {
    with_material(b, [&](ZK_Shader_Data const& material) {
        Parameter_Sets sets(b.data->parameter_width);
        shade_spans(b, Vertex_Lit_Kind{{&material, b.rendition, &sets, nullptr}}, stepped);
    });
}

} // namespace

namespace zorvi::detail {

// As `with_material` chooses for the per-pixel rasterizer: the flat dots and the interpolated colours read no
// positions, and the material's shading reads them when it says so.
bool per_pixel_spans_read_positions(ZK_Rendition const& rendition, bool patterned) {
    if (patterned && rendition.net()->misc->pattern_flags == 0)
        return false;
    ZK_Material const& material = rendition.net()->color->front_material;
    return material && Material_Shading(*material, &rendition).reads_point();
}

Textured_Spans::Textured_Spans(ZK_Renderer_Data const& to, ZK_Rendition const& with, ZK_Span_Data const& spans_data)
    : renderer(&to), rendition(&with), data(&spans_data), plotter(on_plotter(to)) {
    if (spans_data.pattern && with.net()->misc->pattern_flags == 0) {
        choice = Choice::dots;
        return;
    }
    ZK_Material const& front = with.net()->color->front_material; // held by the rendition
    if (!front) {
        choice = Choice::colors;
        return;
    }
    material = &*front;
    texture = material->diffuse_texture();
    image = direct_image(texture, held);
    choice = !image ? Choice::shaded : texture->modulate ? Choice::modulated_texels : Choice::texels;
}

void Textured_Spans::draw(ZK_Span const* spans, int count, int first_y) const {
    Batch const b{renderer, rendition, data, spans, count, first_y};
    auto const texels = [&]<bool Modulate>() { draw_spans(b, Texel_Kind<Modulate>(*image), plotter); };
    switch (choice) {
    case Choice::dots: ZR_Transparent_Pattern_Spans(renderer, rendition, data, spans, count, first_y); return;
    case Choice::colors: ZR_Rasterize_DC_Spans_C24_G(renderer, rendition, data, spans, count, first_y); return;
    case Choice::texels: texels.template operator()<false>(); return;
    case Choice::modulated_texels: texels.template operator()<true>(); return;
    case Choice::shaded: {
        Parameter_Sets sets(data->parameter_width);
        draw_spans(b, Textured_Kind{material, rendition, &sets, nullptr}, plotter);
        return;
    }
    }
}

} // namespace zorvi::detail

void ZR_Rasterize_DC_Spans_C24_R(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                 ZK_Span_Data const* data, ZK_Span const* spans, int count, int first_y) {
    Batch const b{renderer, rendition, data, spans, count, first_y};
    with_material(b, [&](ZK_Shader_Data const& material) {
        Material_Shading const shading(material, rendition);
        shade_spans(b, Phong_Kind{&shading, data->face_normal}, false);
    });
}

void ZR_Rasterize_DC_Spans_C24_T(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                 ZK_Span_Data const* data, ZK_Span const* spans, int count, int first_y) {
    zorvi::detail::Textured_Spans(*renderer, *rendition, *data).draw(spans, count, first_y);
}

void ZR_Rasterize_DC_Spans_C24_TR(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                  ZK_Span_Data const* data, ZK_Span const* spans, int count, int first_y) {
    Batch const b{renderer, rendition, data, spans, count, first_y};
    with_material(b, [&](ZK_Shader_Data const& material) {
        Parameter_Sets sets(data->parameter_width);
        shade_spans(b, Textured_Kind{&material, rendition, &sets, &data->face_normal}, false);
    });
}

void ZR_Rasterize_DC_Spans_C24_TG(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                  ZK_Span_Data const* data, ZK_Span const* spans, int count, int first_y) {
    vertex_lit_spans({renderer, rendition, data, spans, count, first_y}, true);
}

void ZR_Rasterize_DC_Spans_C24_TF(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                  ZK_Span_Data const* data, ZK_Span const* spans, int count, int first_y) {
    vertex_lit_spans({renderer, rendition, data, spans, count, first_y}, false);
}
