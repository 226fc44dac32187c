#pragma once

// What a host needs to use the off-screen driver: the names of the routines its module exports and their types.
// The host finds them with ZR_Load_Dynamic_Routine, which checks the module's version first.

#include <zorvi/math/color.h>

#include <cstdint>

class ZK_Device_Data;

// The module's file name.
#if defined(_WIN32)
inline constexpr wchar_t offscreen_module_file[] = L"zorvi_offscreen.dll";
#else
inline constexpr wchar_t offscreen_module_file[] = L"zorvi_offscreen.so";
#endif

// A frame of `width` x `height` pixels in memory, with a depth buffer when `depth` is true. Null when the size is not
// positive. The device is counted: hold it in a ZK_Renderer.
using Offscreen_Create = ZK_Device_Data* (*)(int width, int height, bool depth);
inline constexpr wchar_t offscreen_create_routine[] = L"zorvi_offscreen_create";

// The same frame, drawn as a pen plotter draws: lines with a square pen a few pixels wide, and polygons and triangle
// strips covered with the pen's strokes in the rendition's face pattern.
inline constexpr wchar_t offscreen_create_plotter_routine[] = L"zorvi_offscreen_create_plotter";

// The device draws in the colour system of the renderer option "Color System" (RGB32 when it is made) and takes it
// again, with the palette, the resolution and the bitonal format, whenever it is asked to establish its
// configuration. A mapped device without a colour cube in its palette installs one.

// The frame of such a device, row after row from the top, `width` pixels a row.
using Offscreen_Pixels = ZK_RGB32 const* (*)(ZK_Device_Data const* device);
inline constexpr wchar_t offscreen_pixels_routine[] = L"zorvi_offscreen_pixels";
