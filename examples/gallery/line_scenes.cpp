/*
 * Draws the gallery's four line scenes, with each Lines function filling the whole window. The
 * table at the end pairs a name and caption with an instance of line_scene, which makes a fresh
 * rendition, clears the frame and hands over to its Lines function. That function changes the line
 * attributes in the rendition and then issues a draw call, so every call uses the attributes as
 * they stand at that moment. The first three scenes work in window pixels, while the globe is
 * placed by its own camera.
 */
#include "line_scenes.h"

#include <zorvi/draw_dc/line_caps.h>
#include <zorvi/geometry.h>
#include <zorvi/math.h>
#include <zorvi/render.h>
#include <zorvi/shading.h>

#include <cmath>
#include <numbers>

namespace gallery {
namespace {

// A zigzag of three turns, sharp to wide, across a cell.
std::vector<ZK_Point> zigzag(float left, float bottom, float width, float height) {
    // Five points: for a cell of 100 by 100 at the origin they are (0,0), (30,100), (45,0),
    // (75,70) and (100,20). shaded() supplies one colour for each, so a change in the number of
    // points must be matched there.
    return {{left, bottom, 0},
            {left + 0.3F * width, bottom + height, 0},
            {left + 0.45F * width, bottom, 0},
            {left + 0.75F * width, bottom + 0.7F * height, 0},
            {left + width, bottom + 0.2F * height, 0}};
}

void draw_polyline(ZK_Device_Data& device, ZK_Rendition const& rendition, std::vector<ZK_Point> const& points) {
    device.call<ZK_Action_Id::draw_2d_polyline>(&rendition, int(points.size()), points.data());
}

// Rows of cap styles, columns of join styles.
void caps_and_joins(ZK_Device_Data& device, ZK_Rendition& rendition, float width, float height) {
    int const caps = 4, joins = 5;
    // In a window of 240 by 240 a cell is 48 by 60. The inset of 10 on each side leaves 28 by 40
    // for the zigzag and keeps wide caps and joins away from their neighbours.
    float const cell_w = width / joins, cell_h = height / caps;
    for (int cap = 0; cap < caps; ++cap) {
        for (int join = 0; join < joins; ++join) {
            ZK_Line_Data& line = rendition.modify_line();
            line.weight = 9;
            line.start_cap = line.end_cap = cap;
            line.join = join;
            // Red grows with the cap from 40 to 190 and blue falls with the join from 200 to 60,
            // so both stay within a byte.
            rendition.set_color(ZK_RGB32(40 + 50 * cap, 60, 200 - 35 * join), false);
            draw_polyline(device, rendition,
                          zigzag(float(join) * cell_w + 10, float(cap) * cell_h + 10, cell_w - 20, cell_h - 20));
        }
    }
}

// One row for each built-in pattern, then a row of round dots and a row fitted to its segments.
void dash_patterns(ZK_Device_Data& device, ZK_Rendition& rendition, float width, float height) {
    int const rows = 20;
    float const row_h = height / rows;
    for (int row = 0; row < rows; ++row) {
        ZK_Line_Data& line = rendition.modify_line();
        // Rows 0 to 17 take patterns 1 to 18. Row 18 reuses pattern 2 with round caps, and row 19
        // reuses pattern 1 with fitting on.
        bool const dots = row == 18, fitted = row == 19;
        line.pattern = dots ? 2 : fitted ? 1 : row + 1;
        line.weight = row % 2 == 0 ? 1 : 4;
        // The rendition is shared by all rows, so each of these fields is assigned on every turn;
        // otherwise the round caps of row 18 would carry over into row 19.
        line.dash_start_cap = line.dash_end_cap = dots ? 2 : 0;
        line.start_cap = dots ? 2 : 0;
        line.fit_pattern = fitted;
        float const y = (float(row) + 0.5F) * row_h;
        // The middle point lifts the line by 0.3 of a row, which gives two segments and so a
        // corner for the pattern to pass or be fitted to.
        std::vector<ZK_Point> const points = {{8, y, 0}, {0.5F * width, y + 0.3F * row_h, 0}, {width - 8, y, 0}};
        draw_polyline(device, rendition, points);
    }
}

// Wide lines whose colour runs from point to point, solid and dashed with rounded dashes.
void shaded(ZK_Device_Data& device, ZK_Rendition& rendition, float width, float height) {
    // One colour for each point of zigzag(). The draw call gets a single count, that of the
    // points, so this array must not be shorter.
    ZK_RGB32 const colors[5] = {ZK_RGB32(230, 30, 30), ZK_RGB32(240, 200, 20), ZK_RGB32(30, 180, 60),
                                ZK_RGB32(30, 90, 230), ZK_RGB32(160, 40, 200)};
    for (int row = 0; row < 3; ++row) {
        ZK_Line_Data& line = rendition.modify_line();
        // The weights are 14, 10 and 6 with patterns 0, 1 and 2, so the widest line is the solid
        // one.
        line.weight = 14 - 4 * row;
        line.pattern = row == 0 ? 0 : row;
        line.start_cap = line.end_cap = line.dash_start_cap = line.dash_end_cap = 2;
        line.join = 2;
        std::vector<ZK_Point> const points = zigzag(20, float(row) * height / 3 + 15, width - 40, height / 3 - 30);
        device.call<ZK_Action_Id::draw_2d_gouraud_polyline>(&rendition, int(points.size()), points.data(), colors);
    }
}

// A globe of latitude and longitude lines, lit per vertex; the segments on its far side face away and are culled.
void wireframe(ZK_Device_Data& device, ZK_Rendition& rendition, float, float) {
    constexpr int rings = 12, slices = 24;
    std::vector<ZK_Point> points;
    std::vector<ZK_Vector> normals;
    // Makes 13 rings of 25 points, 325 in all, with point j of ring i at index i * 25 + j. The
    // last point of a ring repeats the position of the first, which closes the circle. The radius
    // is 1, so a point and its normal have the same coordinates.
    for (int i = 0; i <= rings; ++i) {
        float const theta = std::numbers::pi_v<float> * float(i) / rings;
        for (int j = 0; j <= slices; ++j) {
            float const phi = 2 * std::numbers::pi_v<float> * float(j) / slices;
            ZK_Vector const n{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
            points.push_back({n.x, n.y, n.z});
            normals.push_back(n);
        }
    }
    // Each inner ring is a face, and so is each meridian from pole to pole.
    std::vector<int> indices, lengths;
    // Rings 0 and 12 are left out because they shrink to the poles. The 11 others give 25 indices
    // each and the 24 meridians give 13 each: 35 lengths and 587 indices, which must agree when
    // set_indices reads them.
    for (int i = 1; i < rings; ++i) {
        for (int j = 0; j <= slices; ++j)
            indices.push_back(i * (slices + 1) + j);
        lengths.push_back(slices + 1);
    }
    for (int j = 0; j < slices; ++j) {
        for (int i = 0; i <= rings; ++i)
            indices.push_back(i * (slices + 1) + j);
        lengths.push_back(rings + 1);
    }
    ZK_Lattice lattice(int(points.size()), points.data(), true);
    ZK_Complex_Segment_Set_Data& set = lattice.modify();
    set.set_indices(int(lengths.size()), lengths.data(), indices.data(), true);
    set.set_vertex_normals(int(normals.size()), normals.data(), true);

    ZK_Camera_Single camera;
    camera.allocate();
    camera.modify().set_position({0.8F, 1.2F, -3.0F}, {0, 0, 0}, {0, 1, 0});
    // A field of 2.6 leaves a margin around the globe, whose diameter is 2. The window size is
    // therefore not needed here, and the two float parameters stay unnamed.
    camera.modify().set_field({2.6F, 2.6F});
    rendition.set_camera(camera, false);
    rendition.modify_color().light_set = ZK_Light_Set{ZK_Distant_Light(ZK_Vector{-0.4F, 0.6F, -1.0F})};
    rendition.set_color(ZK_RGB32(40, 120, 220), false);
    rendition.modify_misc().cull = true;
    rendition.modify_line().weight = 2;
    device.call<ZK_Action_Id::draw_3d_lattice>(&rendition, &lattice);
}

// Clears the frame and draws one kind of line over the whole window.
template <void (*Lines)(ZK_Device_Data&, ZK_Rendition&, float, float)>
void line_scene(ZK_Device_Data& device, int width, int height) {
    // The function to run is a template argument, so each instance is a plain function with the
    // signature that Scene::draw needs. The rendition lasts for one call, and no attribute passes
    // from one scene to the next.
    ZK_Rendition rendition(&device);
    rendition.set_background_color(ZK_RGB32(255, 255, 255), false);
    rendition.set_color(ZK_RGB32(30, 30, 30), false);
    device.call<ZK_Action_Id::clear_drawing_buffer>(&rendition);
    Lines(device, rendition, float(width), float(height));
}

} // namespace

// Returns the same vector on every call, which scenes() relies on when it takes begin() and end()
// from two separate calls.
std::vector<Scene> const& line_scenes() {
    static std::vector<Scene> const list = {
        {"caps_and_joins", "caps by row: none, square, round, triangle; joins by column", line_scene<caps_and_joins>},
        {"dash_patterns", "the built-in dash patterns, round dots, and a pattern fitted per segment",
         line_scene<dash_patterns>},
        {"shaded_lines", "wide lines coloured from point to point, solid and dashed", line_scene<shaded>},
        {"lit_wireframe", "a globe of lines lit per vertex, its far side removed", line_scene<wireframe>},
    };
    return list;
}

} // namespace gallery
