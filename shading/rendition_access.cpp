#include "shading/rendition_access.h"

// Until renditions exist, every rendition reads as the null one.
namespace zorvi::detail {

ZK_Light_Set_Data const* light_set_of(ZK_Rendition const*) noexcept { return nullptr; }

ZK_RGBA front_color_of(ZK_Rendition const*) noexcept { return ZK_RGBA(ZK_RGB32(0, 0, 0, 255)); }

ZK_Vector view_vector_of(ZK_Rendition const*) noexcept { return {0, 0, 1}; }

ZK_Vector view_space_normal(ZK_Rendition const*, ZK_Vector const& normal) noexcept { return normal; }

bool mirrors_x(ZK_Rendition const*) noexcept { return false; }

} // namespace zorvi::detail
