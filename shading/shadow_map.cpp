/*
 * Backs a shadow map with a depth32 image of the size asked for, and starts a handle on fresh data
 * with or without a size.
 */
#include <zorvi/shading/shadow_map.h>

ZK_Shadow_Map_Data::ZK_Shadow_Map_Data(int width, int height)
    : image(new ZK_Image_Handle_Data(ZK_Image_Format::depth32, width, height)) {}

ZK_Shadow_Map_Data::~ZK_Shadow_Map_Data() = default;

ZK_Shadow_Map_Data* ZK_Shadow_Map_Data::copy() const { return new ZK_Shadow_Map_Data(*this); }

ZK_Shadow_Map::ZK_Shadow_Map() : ZK_Pointer(new ZK_Shadow_Map_Data) {}

ZK_Shadow_Map::ZK_Shadow_Map(int width, int height) : ZK_Pointer(new ZK_Shadow_Map_Data(width, height)) {}
