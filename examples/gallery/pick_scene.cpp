#include "pick_scene.h"

#include <zorvi/geometry.h>
#include <zorvi/render.h>

namespace gallery {
namespace {

struct Square {
    Pick_Item item;
    float left, bottom, side, z; // the default camera looks along +z from z = -5
    ZK_RGB32 color;
};

// Seen from the camera the front square covers part of the middle one, which covers part of the back one; one spot
// near the centre lies under all three.
constexpr Square squares[3] = {
    {middle_square, -0.3F, -0.3F, 0.8F, 0, ZK_RGB32(40, 170, 60)},
    {front_square, -0.1F, -0.5F, 0.45F, -1, ZK_RGB32(210, 40, 40)},
    {back_square, -0.65F, -0.65F, 0.85F, 1, ZK_RGB32(40, 80, 210)},
};

void draw_for_the_sheet(ZK_Device_Data& device, int, int) { draw_pick_scene(device); }

} // namespace

std::vector<Scene> const& pick_scenes() {
    static std::vector<Scene> const list = {
        {"overlap", "three squares at three depths, for picking", draw_for_the_sheet}};
    return list;
}

ZK_RGB32 color_of(Pick_Item item) {
    for (Square const& s : squares)
        if (s.item == item)
            return s.color;
    return {};
}

void draw_pick_scene(ZK_Device_Data& device, std::function<void(Pick_Item)> const& before_item) {
    ZK_Rendition rendition(&device);
    rendition.set_background_color(ZK_RGB32(255, 255, 255), false);
    device.call<ZK_Action_Id::clear_drawing_buffer>(&rendition);
    device.call<ZK_Action_Id::clear_z_buffer>(&rendition);
    for (Square const& s : squares) {
        if (before_item)
            before_item(s.item);
        rendition.set_color(s.color, false);
        float const right = s.left + s.side, top = s.bottom + s.side;
        // The middle square goes as a triangle strip, the others as polygons: each is one primitive.
        if (s.item == middle_square) {
            ZK_Point const strip[4] = {
                {s.left, s.bottom, s.z}, {right, s.bottom, s.z}, {s.left, top, s.z}, {right, top, s.z}};
            ZK_Polytriangle const triangles(4, strip, true);
            device.call<ZK_Action_Id::draw_3d_polytriangle>(&rendition, &triangles);
        } else {
            ZK_Point const corners[4] = {
                {s.left, s.bottom, s.z}, {right, s.bottom, s.z}, {right, top, s.z}, {s.left, top, s.z}};
            ZK_Polygon const polygon(4, corners, true);
            device.call<ZK_Action_Id::draw_3d_polygon>(&rendition, &polygon);
        }
    }
}

} // namespace gallery
