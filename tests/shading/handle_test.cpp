#include <zorvi/shading.h>

#include <gtest/gtest.h>

#include <type_traits>

namespace {

// Handles mirror the record tree, so that any light passes as a filter and any material as a shader, and each is one
// pointer wide.
template <class Handle, class Base>
constexpr bool is_narrow_handle_of = std::is_base_of_v<Base, Handle> && sizeof(Handle) == sizeof(void*);

static_assert(is_narrow_handle_of<ZK_Spot_Light, ZK_Filter>);
static_assert(is_narrow_handle_of<ZK_Photometric_Web_Light, ZK_Shadow_Params_Holder>);
static_assert(is_narrow_handle_of<ZK_Photometric_Sun, ZK_Light>);
static_assert(is_narrow_handle_of<ZK_Complex_Textured_Material, ZK_Shader>);
static_assert(is_narrow_handle_of<ZK_Gooch_Material, ZK_Material>);
static_assert(is_narrow_handle_of<ZK_Cube_Map_Texture, ZK_Texture>);
static_assert(is_narrow_handle_of<ZK_Procedural_Marble_Texture, ZK_Procedural_Texture>);
static_assert(is_narrow_handle_of<ZK_Shared_Image, ZK_Pointer<ZK_Image_Data>>);
static_assert(is_narrow_handle_of<ZK_Light_Set, ZK_Pointer<ZK_Light_Set_Data>>);

TEST(Handle, DerivedHandlesShareTheirRecordAsTheirBase) {
    ZK_Spot_Light const spot(ZK_Point{0, 0, 0}, ZK_Vector{0, 0, -1}, 0.1F, 0.2F, 0, 0);
    ZK_Filter const filter = spot;
    EXPECT_EQ(filter.get(), spot.get());
    EXPECT_EQ(filter->type(), ZK_Lighting_Type::spot);
    EXPECT_EQ(spot->reference_count, 2);
}

} // namespace
