/*
 * Creates and copies the wood, marble and generic procedural textures, each handle starting with a
 * default data object of its own kind.
 */
#include <zorvi/shading/image.h>
#include <zorvi/shading/procedural_texture.h>

// Returns a default-constructed image, so callers must be ready for one with nothing behind it.
ZK_Shared_Image ZK_Procedural_Texture_Data::base_image() const { return {}; }

// The copy constructor carries over the settings, so a new member needs no extra line here.
ZK_Procedural_Wood_Texture_Data* ZK_Procedural_Wood_Texture_Data::copy() const {
    return new ZK_Procedural_Wood_Texture_Data(*this);
}

ZK_Procedural_Marble_Texture_Data* ZK_Procedural_Marble_Texture_Data::copy() const {
    return new ZK_Procedural_Marble_Texture_Data(*this);
}

ZK_Procedural_Generic_Texture_Data* ZK_Procedural_Generic_Texture_Data::copy() const {
    return new ZK_Procedural_Generic_Texture_Data(*this);
}

ZK_Procedural_Wood_Texture::ZK_Procedural_Wood_Texture() : ZK_Derived_Pointer(new ZK_Procedural_Wood_Texture_Data) {}

ZK_Procedural_Marble_Texture::ZK_Procedural_Marble_Texture()
    : ZK_Derived_Pointer(new ZK_Procedural_Marble_Texture_Data) {}

ZK_Procedural_Generic_Texture::ZK_Procedural_Generic_Texture()
    : ZK_Derived_Pointer(new ZK_Procedural_Generic_Texture_Data) {}
