#include "shape_scenes.h"

#include <zorvi/render.h>

#include <cmath>
#include <numbers>

namespace gallery {
namespace {

using Id = ZK_Action_Id;

constexpr float pi = std::numbers::pi_v<float>;

// A colour that runs through the hues as k goes from 0 to count.
ZK_RGB32 hue(int k, int count) {
    float const phase = 2 * pi * float(k) / float(count);
    auto const channel = [&](float shift) { return int(120.0F + 100.0F * std::cos(phase + shift)); };
    return ZK_RGB32(channel(0), channel(2.1F), channel(4.2F));
}

std::vector<ZK_Point> rectangle(float left, float bottom, float width, float height) {
    return {
        {left, bottom, 0}, {left + width, bottom, 0}, {left + width, bottom + height, 0}, {left, bottom + height, 0}};
}

void fill(ZK_Device_Data& device, ZK_Rendition const& rendition, std::vector<ZK_Point> const& points,
          ZK_RGB32 const& color) {
    device.call<Id::draw_2d_polygon>(&rendition, int(points.size()), points.data(), &color);
}

// Every glyph in a grid of seven columns, the last row half across the bottom edge.
void markers(ZK_Device_Data& device, ZK_Rendition& rendition, float width, float height) {
    int const columns = 7;
    int const glyphs = ZK_Marker_Data::last_glyph - ZK_Marker_Data::first_glyph + 1;
    int const rows = (glyphs + columns - 1) / columns;
    float const cell_w = width / columns, cell_h = height / float(rows);
    for (int k = 0; k < glyphs; ++k) {
        ZK_Marker_Data& marker = rendition.modify_marker();
        marker.symbol = ZK_Marker_Data::first_glyph + k;
        marker.size = 10;
        int const row = k / columns, column = k % columns;
        float const y = row == rows - 1 ? 0 : height - (float(row) + 0.5F) * cell_h;
        ZK_Point const point{(float(column) + 0.5F) * cell_w, y, 0};
        ZK_RGB32 const color = hue(k, glyphs);
        device.call<Id::draw_2d_colorized_polymarker>(&rendition, 1, &point, &color, true);
    }
}

// Halftones, the small line and dot bitmaps, large bitmaps and the density-chosen ones, a patch each, in a grid of
// six; the last column runs past the right edge.
void fill_patterns(ZK_Device_Data& device, ZK_Rendition& rendition, float width, float height) {
    std::vector<ZK_Face_Pattern> codes;
    for (int level = 8; level < 64; level += 12)
        codes.push_back(level);
    for (ZK_Face_Pattern code = ZK_Face_Pattern_Code::first_line; code <= ZK_Face_Pattern_Code::last_small; ++code)
        codes.push_back(code);
    for (ZK_Face_Pattern code = ZK_Face_Pattern_Code::first_large; codes.size() < 30; code += 7)
        codes.push_back(code);
    for (ZK_Face_Pattern code = ZK_Face_Pattern_Code::first_variable; code <= ZK_Face_Pattern_Code::last_variable;
         ++code)
        codes.push_back(code);
    int const columns = 6;
    int const rows = (int(codes.size()) + columns - 1) / columns;
    float const cell_w = width / (columns - 0.5F), cell_h = height / float(rows);
    rendition.set_contrast_color(ZK_RGB32(250, 235, 200), false);
    for (std::size_t k = 0; k < codes.size(); ++k) {
        int const row = int(k) / columns, column = int(k) % columns;
        rendition.set_face_pattern(codes[k]);
        rendition.modify_face().density = 20.0F * float(codes[k] - ZK_Face_Pattern_Code::first_variable + 1);
        rendition.modify_misc().pattern_flags = row % 2 == 0 ? ZK_Pattern_Flags::opaque : 0;
        fill(device, rendition, rectangle(float(column) * cell_w + 3, float(row) * cell_h + 3, cell_w - 6, cell_h - 6),
             hue(int(k), int(codes.size())));
    }
}

// Hatches of one and two families, shifted and dashed ones, an opaque and an inverted one, and a hatch on a
// triangle that runs across the left edge.
void hatches(ZK_Device_Data& device, ZK_Rendition& rendition, float width, float height) {
    float const dashes[4] = {1.5F, 0.5F, 0, 0.5F};
    float const dots[2] = {0, 0.6F};
    std::vector<std::vector<ZK_Parallel_Line_Set>> const patterns = {
        {ZK_Parallel_Line_Set()},
        {ZK_Parallel_Line_Set(0, 0, pi / 4, 1, 0, 0, nullptr), ZK_Parallel_Line_Set(0, 0, -pi / 4, 1, 0, 0, nullptr)},
        {ZK_Parallel_Line_Set(0, 0, pi / 6, 1.2F, 0, 4, dashes)},
        {ZK_Parallel_Line_Set(0, 0, 0, 1, 0.5F, 2, dashes), ZK_Parallel_Line_Set(0, 0, pi / 2, 1, 0.5F, 2, dashes)},
        {ZK_Parallel_Line_Set(0, 0, pi / 3, 0.8F, 0, 2, dots)},
        {ZK_Parallel_Line_Set(0.5F, 0.5F, pi / 2, 1.5F, 0, 0, nullptr)},
    };
    rendition.set_face_pattern(ZK_Face_Pattern_Code::hatch);
    rendition.modify_face().pattern_scale = 0.12F; // six pixels a unit at the default "Pattern_Scale"
    rendition.set_contrast_color(ZK_RGB32(30, 30, 120), false);
    float const cell_w = width / 3, cell_h = height / 3;
    for (std::size_t k = 0; k < patterns.size(); ++k) {
        rendition.modify_face().hatch_pattern = ZK_Hatch_Pattern(int(patterns[k].size()), patterns[k].data(), true);
        rendition.modify_misc().pattern_flags = k == 4   ? ZK_Pattern_Flags::opaque
                                                : k == 5 ? ZK_Pattern_Flags::opaque | ZK_Pattern_Flags::inverted
                                                         : 0;
        std::size_t const row = k / 3, column = k % 3;
        float const left = float(column) * cell_w, bottom = height - float(row + 1) * cell_h;
        fill(device, rendition, rectangle(left + 6, bottom + 6, cell_w - 12, cell_h - 12), ZK_RGB32(250, 220, 120));
    }
    rendition.modify_face().hatch_pattern = ZK_Hatch_Pattern(2, patterns[1].data(), true);
    rendition.modify_misc().pattern_flags = 0;
    std::vector<ZK_Point> const across = {{-40, 10, 0}, {width * 0.6F, 20, 0}, {width * 0.3F, cell_h - 10, 0}};
    fill(device, rendition, across, ZK_RGB32(0, 0, 0));
    // A hexagon in the last cell whose hatch is clipped by the right edge.
    std::vector<ZK_Point> hexagon;
    hexagon.reserve(6);
    for (int k = 0; k < 6; ++k)
        hexagon.push_back(
            {width - 10 + 45 * std::cos(pi * float(k) / 3), cell_h / 2 + 35 * std::sin(pi * float(k) / 3), 0});
    fill(device, rendition, hexagon, ZK_RGB32(0, 0, 0));
}

// A star of `points` tips that steps `step` tips at a time; step 1 makes a concave outline, more a crossing one.
std::vector<ZK_Point> star(float cx, float cy, float outer, float inner, int points, int step, float turn) {
    std::vector<ZK_Point> out;
    if (step == 1) {
        for (int k = 0; k < 2 * points; ++k) {
            float const r = k % 2 == 0 ? outer : inner;
            float const a = turn + pi * float(k) / float(points);
            out.push_back({cx + r * std::cos(a), cy + r * std::sin(a), 0});
        }
        return out;
    }
    for (int k = 0; k < points; ++k) {
        float const a = turn + 2 * pi * float(k * step % points) / float(points);
        out.push_back({cx + outer * std::cos(a), cy + outer * std::sin(a), 0});
    }
    return out;
}

// A ring as one outline: around the outside, across a seam, around the inside the other way and back.
std::vector<ZK_Point> ring(float cx, float cy, float outer, float inner, int sides) {
    std::vector<ZK_Point> out;
    for (int k = 0; k <= sides; ++k) {
        float const a = 2 * pi * float(k) / float(sides);
        out.push_back({cx + outer * std::cos(a), cy + outer * std::sin(a), 0});
    }
    for (int k = sides; k >= 0; --k) {
        float const a = 2 * pi * float(k) / float(sides);
        out.push_back({cx + inner * std::cos(a), cy + inner * std::sin(a), 0});
    }
    return out;
}

void stars_and_rings(ZK_Device_Data& device, ZK_Rendition& rendition, float width, float height) {
    fill(device, rendition, star(0.2F * width, 0.8F * height, 42, 18, 5, 1, pi / 2), ZK_RGB32(220, 60, 40));
    fill(device, rendition, star(0.55F * width, 0.8F * height, 42, 0, 5, 2, pi / 2), ZK_RGB32(240, 180, 20));
    fill(device, rendition, star(0.9F * width, 0.8F * height, 40, 0, 7, 3, 0), ZK_RGB32(40, 150, 70));
    fill(device, rendition, star(0.25F * width, 0.4F * height, 50, 30, 12, 1, 0), ZK_RGB32(60, 90, 220));
    fill(device, rendition, ring(0.7F * width, 0.45F * height, 50, 28, 40), ZK_RGB32(160, 50, 190));
    // Across the bottom and left edges.
    fill(device, rendition, ring(0.5F * width, 0, 40, 25, 32), ZK_RGB32(20, 160, 170));
    fill(device, rendition, star(0, 0.1F * height, 45, 20, 6, 1, 0), ZK_RGB32(120, 120, 120));
}

// Full and rotated ellipses, sectors and arcs, each shape family in a row, with some across the right and top edges.
void ellipses(ZK_Device_Data& device, ZK_Rendition& rendition, float width, float height) {
    struct Oval {
        float x, y, rx, ry;
        double start, end, rotation;
        bool arc;
    };
    double const turn = 2 * std::numbers::pi;
    Oval const ovals[] = {
        {0.17F, 0.83F, 30, 18, 0, turn, 0, false},  {0.5F, 0.83F, 30, 18, 0, turn, 0.6, false},
        {0.98F, 0.9F, 40, 30, 0, turn, 0, false},   {0.17F, 0.5F, 30, 30, 0.5, 5.5, 0, false},
        {0.5F, 0.5F, 34, 22, 2.0, 0.5, 0.3, false}, {0.83F, 0.5F, 30, 26, 0, 1.6, 0, false},
        {0.17F, 0.17F, 30, 20, 0, 4.0, 0, true},    {0.5F, 0.17F, 32, 22, 1.0, 0.2, -0.5, true},
        {0.9F, 0.12F, 50, 40, 0, turn, 0.2, true},
    };
    for (std::size_t k = 0; k < std::size(ovals); ++k) {
        Oval const& o = ovals[k];
        ZK_Point const center{o.x * width, o.y * height, 0};
        ZK_Point const radii{o.rx, o.ry, 0};
        ZK_RGB32 const color = hue(int(k), int(std::size(ovals)));
        if (o.arc)
            device.call<Id::draw_2d_elliptical_arc>(&rendition, &center, &radii, o.start, o.end, o.rotation, &color);
        else
            device.call<Id::draw_2d_ellipse>(&rendition, &center, &radii, o.start, o.end, o.rotation, &color);
    }
    // Across the top edge, an arc inside a ring of two thin arcs.
    ZK_Point const center{0.3F * width, height, 0};
    ZK_Point const outer{40, 40, 0}, inner{25, 25, 0};
    ZK_RGB32 const dark(40, 40, 40);
    device.call<Id::draw_2d_elliptical_arc>(&rendition, &center, &outer, 0, turn, 0, &dark);
    device.call<Id::draw_2d_elliptical_arc>(&rendition, &center, &inner, pi, turn, 0, &dark);
}

// Clears the frame and draws one kind of shape over the whole window.
template <void (*Shapes)(ZK_Device_Data&, ZK_Rendition&, float, float)>
void shape_scene(ZK_Device_Data& device, int width, int height) {
    ZK_Rendition rendition(&device);
    rendition.set_background_color(ZK_RGB32(255, 255, 255), false);
    rendition.set_color(ZK_RGB32(30, 30, 30), false);
    device.call<Id::clear_drawing_buffer>(&rendition);
    device.call<Id::clear_z_buffer>(&rendition);
    Shapes(device, rendition, float(width), float(height));
}

} // namespace

std::vector<Scene> const& shape_scenes() {
    static std::vector<Scene> const list = {
        {"markers", "every marker glyph, the last row across the edge", shape_scene<markers>},
        {"fill_patterns", "halftones, line and dot bitmaps, large and density bitmaps", shape_scene<fill_patterns>},
        {"hatches", "hatches crossed, shifted, dashed, dotted, opaque and inverted", shape_scene<hatches>},
        {"stars_and_rings", "concave and crossing stars and rings", shape_scene<stars_and_rings>},
        {"ellipses", "ellipses, sectors and arcs", shape_scene<ellipses>},
    };
    return list;
}

} // namespace gallery
