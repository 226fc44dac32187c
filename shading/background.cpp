/*
 * Gives the background records copy methods that return a heap duplicate of the same type, and
 * lets the groundplane and skybox wrappers fill an empty `background` with a default record.
 */
#include <zorvi/shading/background.h>

ZK_Solid_Background_Data* ZK_Solid_Background_Data::copy() const { return new ZK_Solid_Background_Data(*this); }

ZK_Gradient_Background_Data* ZK_Gradient_Background_Data::copy() const {
    return new ZK_Gradient_Background_Data(*this);
}

ZK_Image_Background_Data* ZK_Image_Background_Data::copy() const { return new ZK_Image_Background_Data(*this); }

ZK_Groundplane_Background_Data* ZK_Groundplane_Background_Data::copy() const {
    return new ZK_Groundplane_Background_Data(*this);
}

ZK_Skybox_Background_Data* ZK_Skybox_Background_Data::copy() const { return new ZK_Skybox_Background_Data(*this); }

ZK_Groundplane_Background::~ZK_Groundplane_Background() = default;

// Fills the pointer only while it is empty, so a background already set is kept and a second call
// does nothing.
void ZK_Groundplane_Background::create_default() {
    if (!background)
        background = ZK_Background(new ZK_Groundplane_Background_Data);
}

ZK_Skybox_Background::~ZK_Skybox_Background() = default;

void ZK_Skybox_Background::create_default() {
    if (!background)
        background = ZK_Background(new ZK_Skybox_Background_Data);
}
