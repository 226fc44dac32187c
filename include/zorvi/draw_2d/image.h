#pragma once

#include <zorvi/core/api.h>
#include <zorvi/math/device_space.h>

class ZK_Renderer_Data;
class ZK_Rendition;
class ZK_Shared_Image;

// Draws the visible part of a one-bit image that is only partly inside the window, with its top-left pixel at the
// anchor. Where the window's left edge falls inside a byte, that byte's column is shifted into a buffer of its own.
ZORVI_API void ZR_Draw_Clipped_Bitonal_Image(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                             ZK_DCI_Point const* anchor, ZK_Shared_Image const* image);
