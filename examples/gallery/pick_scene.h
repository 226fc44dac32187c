#pragma once

// A scene for picking: three squares that overlap at three depths, drawn out of depth order, one primitive each.

#include "scenes.h"

#include <zorvi/render/renderer.h>

#include <functional>
#include <vector>

namespace gallery {

std::vector<Scene> const& pick_scenes();

// The squares, by the number that `before_item` is given just before each is drawn.
enum Pick_Item { back_square = 0, middle_square = 1, front_square = 2 };

// The colour that a square is drawn in.
ZK_RGB32 color_of(Pick_Item item);

// Clears the frame and draws the squares on `device`: the middle one first, then the front one, then the back one.
// A host that picks calls its selection device's key setter in `before_item`.
void draw_pick_scene(ZK_Device_Data& device, std::function<void(Pick_Item)> const& before_item = {});

} // namespace gallery
