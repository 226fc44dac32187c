#pragma once

// What a host needs to use the off-screen driver: the names of the routines its module exports and their types.
// The host finds them with ZR_Load_Dynamic_Routine, which checks the module's version first.

#include <zorvi/math/color.h>

#include <cstdint>

class ZK_Device_Data;

// The module's file name without its suffix.
inline constexpr wchar_t offscreen_module_name[] = L"zorvi_offscreen";

// A frame of `width` x `height` pixels in memory, with a depth buffer when `depth` is true. Null when the size is not
// positive. The device is counted: hold it in a ZK_Renderer.
using Offscreen_Create = ZK_Device_Data* (*)(int width, int height, bool depth);
inline constexpr wchar_t offscreen_create_routine[] = L"zorvi_offscreen_create";

// The frame of such a device, row after row from the top, `width` pixels a row.
using Offscreen_Pixels = ZK_RGB32 const* (*)(ZK_Device_Data const* device);
inline constexpr wchar_t offscreen_pixels_routine[] = L"zorvi_offscreen_pixels";
