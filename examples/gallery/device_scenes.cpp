/*
 * Draws a test picture of six filled shapes, one in each cell of a grid of three by two, and sets
 * the color system of a device. The shapes are built in unit coordinates, and Cell maps them to
 * device pixels, so the picture follows the given width and height. One rendition serves the whole
 * scene: polygon() changes its pattern and leaves it changed, so each later drawing sets its own.
 * use_color_system reconfigures the device, so it belongs before the drawing.
 */
#include "device_scenes.h"

#include <zorvi/render.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace gallery {
namespace {

using Code = ZK_Face_Pattern_Code;

constexpr int cmyk_levels = 16; // few enough for the dither of the inks to show

constexpr ZK_Face_Pattern grid = Code::first_line + 1;
constexpr ZK_Face_Pattern diagonal_cross = Code::first_line + 2;
constexpr ZK_Face_Pattern horizontal_lines = Code::first_line + 3;

// A cell of a grid of three columns and two rows, its corners in device pixels with y up.
struct Cell {
    float left, bottom, size;
    // Maps 0 to 1 across the cell to the nearest pixel, with halves rounded away from zero.
    ZK_DCI_Point at(float u, float v) const {
        return {int(std::lround(left + u * size)), int(std::lround(bottom + v * size)), 0};
    }
};

// Row 0 is the upper one, because y runs up. The square takes 84% of the shorter side and is
// centered: at 300 x 200, column 2 of row 0 has size 84, left 208 and bottom 108.
Cell cell(int column, int row, int width, int height) {
    float const w = float(width) / 3, h = float(height) / 2;
    float const size = 0.84F * std::min(w, h);
    return {float(column) * w + (w - size) / 2, float(1 - row) * h + (h - size) / 2, size};
}

// A star of `tips` points between two radii, as one polygon that is not convex.
std::vector<ZK_DCI_Point> star(Cell const& c, int tips) {
    std::vector<ZK_DCI_Point> points;
    for (int k = 0; k < 2 * tips; ++k) {
        // Starts at a quarter turn, so the first tip points straight up. Five tips give ten points
        // 36 degrees apart, outer and inner radius in turn.
        float const angle = std::numbers::pi_v<float> * (0.5F + float(k) / float(tips));
        float const radius = k % 2 == 0 ? 0.5F : 0.22F;
        points.push_back(c.at(0.5F + radius * std::cos(angle), 0.5F + radius * std::sin(angle)));
    }
    return points;
}

std::vector<ZK_DCI_Point> circle(Cell const& c, int sides) {
    std::vector<ZK_DCI_Point> points;
    // The first point is not repeated at the end; 24 sides give exactly 24 points, 15 degrees
    // apart.
    for (int k = 0; k < sides; ++k) {
        float const angle = 2 * std::numbers::pi_v<float> * float(k) / float(sides);
        points.push_back(c.at(0.5F + 0.5F * std::cos(angle), 0.5F + 0.5F * std::sin(angle)));
    }
    return points;
}

void polygon(ZK_Device_Data& device, ZK_Rendition& rendition, ZK_Face_Pattern pattern,
             std::vector<ZK_DCI_Point> const& points, ZK_RGB32 const& color) {
    rendition.set_face_pattern(pattern);
    device.call<ZK_Action_Id::draw_2di_polygon>(&rendition, int(points.size()), points.data(), &color);
}

} // namespace

void use_color_system(ZK_Device_Data& device, ZK_Color_System system) {
    device.current_renderer_options.set_color_system(system);
    // The resolution is set only for CMYK; other systems leave it as it was. Both options must be
    // in place before the configuration is established.
    if (system == ZK_Color_System::cmyk32)
        device.current_renderer_options.set_color_resolution(cmyk_levels);
    device.establish_configuration();
}

void draw_pen_shapes(ZK_Device_Data& device, int width, int height) {
    ZK_Rendition rendition(&device);
    rendition.set_background_color(ZK_RGB32(255, 255, 255), false);
    device.call<ZK_Action_Id::clear_drawing_buffer>(&rendition);

    polygon(device, rendition, Code::solid, star(cell(0, 0, width, height), 5), ZK_RGB32(200, 40, 40));
    Cell const triangle = cell(1, 0, width, height);
    polygon(device, rendition, Code::solid, {triangle.at(0, 0), triangle.at(1, 0.2F), triangle.at(0.35F, 1)},
            ZK_RGB32(30, 110, 200));
    Cell const square = cell(2, 0, width, height);
    polygon(device, rendition, grid, {square.at(0, 0), square.at(1, 0), square.at(1, 1), square.at(0, 1)},
            ZK_RGB32(20, 140, 60));
    polygon(device, rendition, horizontal_lines, star(cell(0, 1, width, height), 6), ZK_RGB32(120, 40, 160));
    polygon(device, rendition, diagonal_cross, circle(cell(1, 1, width, height), 24), ZK_RGB32(210, 120, 20));

    // A strip that bends round a corner: its outline runs along both sides.
    Cell const bend = cell(2, 1, width, height);
    // Points alternate between the two sides of the band, so these eight make six triangles, each
    // sharing an edge with the next.
    ZK_DCI_Point const strip[] = {bend.at(0, 0.05F),    bend.at(0, 0.35F),    bend.at(0.6F, 0.05F),
                                  bend.at(0.6F, 0.35F), bend.at(0.95F, 0.4F), bend.at(0.65F, 0.6F),
                                  bend.at(0.95F, 1),    bend.at(0.65F, 1)};
    // The last polygon left its cross pattern in the rendition. This call also passes no color, so
    // the strip's color has to come from the rendition.
    rendition.set_face_pattern(Code::solid);
    rendition.set_color(ZK_RGB32(40, 40, 40), false);
    device.call<ZK_Action_Id::draw_2di_polytriangle>(&rendition, int(std::size(strip)), strip);
}

} // namespace gallery
