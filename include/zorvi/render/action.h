#pragma once

#include <zorvi/core/api.h>
#include <zorvi/math/color.h>
#include <zorvi/math/pixel_format.h>
#include <zorvi/math/point.h>

#include <cstdint>
#include <type_traits>

class ZK_Renderer_Data;
class ZK_Rendition;
class ZK_Shared_Image;
class ZK_Shell;
class ZK_Lattice;
class ZK_Tristrip;
class ZK_Linestrip;
class ZK_Markerstrip;
class ZK_Polytriangle;
class ZK_Polyline;
class ZK_Polymarker;
class ZK_Polygon;
class ZK_Text;

// The argument lists of the actions. Every routine first receives the renderer that wrote its record.
namespace zorvi::actions {

using Renderer = ZK_Renderer_Data const*;
using Rendition = ZK_Rendition const*;

// Positions of Phong primitives are in the precision of their points, single for integer points.
template <class P> using Position = std::conditional_t<std::is_same_v<P, ZK_Point_D>, ZK_Point_D, ZK_Point>;

template <class Primitive> using Prim = void(Renderer, Rendition, Primitive const* primitive);

// A triangle strip, an open polyline or one marker per point.
template <class P> using Points = void(Renderer, Rendition, int count, P const* points);

// One colour per triangle, segment or marker; with single_color the first serves them all.
template <class P>
using Colorized = void(Renderer, Rendition, int count, P const* points, ZK_RGB32 const* colors, bool single_color);

// One colour per point.
template <class P> using Gouraud = void(Renderer, Rendition, int count, P const* points, ZK_RGB32 const* colors);

template <class P>
using Phong = void(Renderer, Rendition, int count, P const* points, ZK_Vector const* normals, ZK_RGB32 const* colors,
                   Position<P> const* positions, float const* w);

// parameter_width is the number of parameters per point.
template <class P>
using Textured = void(Renderer, Rendition, int count, P const* points, ZK_RGB32 const* colors,
                      ZK_Parameter const* parameters, int parameter_width, float const* w, ZK_Vector const* normals);

template <class P>
using Textured_Marker = void(Renderer, Rendition, int count, P const* points, ZK_RGB32 const* colors,
                             ZK_Parameter const* parameters, int parameter_width, ZK_Vector const* normals);

template <class P> using Polygon = void(Renderer, Rendition, int count, P const* points, ZK_RGB32 const* color);

// Ellipses and elliptical arcs: two points and three values, whose meaning belongs to the drawing routines.
template <class P>
using Ellipse = void(Renderer, Rendition, P const* first, P const* second, double, double, double,
                     ZK_RGB32 const* color);

template <class P> using Dot = void(Renderer, Rendition, P const* point, ZK_RGB32 const* color);

template <class P> using Image = void(Renderer, Rendition, P const* anchor, ZK_Shared_Image const* image);

template <class P> using Text = void(Renderer, Rendition, P const* anchor, char const* text, int count);
template <class P> using Wide_Text = void(Renderer, Rendition, P const* anchor, wchar_t const* text, int count);

// Rows of pixels between two corners, row_step bytes apart, then the pixels and what their kind needs.
template <class P, class... Pixels>
using Rows = void(Renderer, Rendition, P const* first, P const* second, int row_step, Pixels...);

template <class P> using RGB32_Rows = Rows<P, ZK_RGB32 const*, int, ZK_Packing const*>;
template <class P> using CMYK32_Rows = Rows<P, ZK_CMYK32 const*, int>;
template <class P> using Index8_Rows = Rows<P, unsigned char const*>;
template <class P> using Gray8_Rows = Rows<P, unsigned char const*, int>;
template <class P> using Bitonal_Rows = Rows<P, unsigned char const*, ZK_Bitonal_Format const*>;
template <class P> using Depth16_Rows = Rows<P, std::uint16_t const*>;
template <class P> using Depth32_Rows = Rows<P, std::uint32_t const*>;

template <class P>
using Read = void(Renderer, Rendition, P const* first, P const* second, ZK_Image_Format const* format,
                  ZK_Shared_Image* output);

using Clear = void(Renderer, Rendition);
using Create_Frame_Buffer = void(Renderer, int width, int height, ZK_Image_Format const* format,
                                 ZK_Shared_Image* output);
using Display_Frame_Buffer = void(Renderer, ZK_DCI_Point const* first, ZK_DCI_Point const* second,
                                  ZK_Shared_Image const* image, int x_offset, int y_offset);

} // namespace zorvi::actions

// The number of every action record.
enum class ZK_Action_Id : std::int32_t {
#define ZORVI_ACTION(number, name, ...) name = number,
#include <zorvi/render/actions.inc>
#undef ZORVI_ACTION
};

inline constexpr int ZK_Action_Count = 118;

namespace zorvi::detail {
// The list holds one row per record, numbered in table order.
inline constexpr std::int32_t listed_action_numbers[] = {
#define ZORVI_ACTION(number, ...) number,
#include <zorvi/render/actions.inc>
#undef ZORVI_ACTION
};
constexpr bool actions_listed_in_order() {
    int expected = 0;
    for (std::int32_t const number : listed_action_numbers) {
        if (number != expected++)
            return false;
    }
    return expected == ZK_Action_Count;
}
static_assert(actions_listed_in_order());
} // namespace zorvi::detail

template <ZK_Action_Id> struct ZK_Action_Traits;
#define ZORVI_ACTION(number, name, signature, ...)                                                                     \
    template <> struct ZK_Action_Traits<ZK_Action_Id::name> { using Signature = zorvi::actions::signature; };
#include <zorvi/render/actions.inc>
#undef ZORVI_ACTION

// The function type of an action's routine.
template <ZK_Action_Id Id> using ZK_Action_Signature = typename ZK_Action_Traits<Id>::Signature;

// The empty routine: it does nothing. Records that must draw nothing hold it, whatever their argument list; it is
// never called through another list than its own.
ZORVI_API void ZR_Standard_Clear_Z_Buffer(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition);

// One record of a renderer's action table. Its layout is shared with drivers.
struct ZK_Action {
    using Routine = void (*)();

    // Values of `state`.
    static constexpr std::int32_t unset = 0;
    static constexpr std::int32_t own = 1; // written by the renderer that holds the table
    static constexpr std::int32_t inherited = 2;

    // With a routine, the record becomes {writer, routine, data, own}. A null routine only marks the record unset,
    // so that the next establish fills it from the parent again.
    void set(ZK_Renderer_Data const* writer, Routine new_routine, void* new_data = nullptr) noexcept {
        if (new_routine) {
            renderer = writer;
            routine = new_routine;
            data = new_data;
        }
        state = new_routine ? own : unset;
    }

    template <class Function>
    requires std::is_function_v<Function>
    void set(ZK_Renderer_Data const* writer, Function* new_routine, void* new_data = nullptr) noexcept {
        set(writer, reinterpret_cast<Routine>(new_routine), new_data);
    }

    bool is_empty() const noexcept { return routine == empty_routine(); }

    static Routine empty_routine() noexcept { return reinterpret_cast<Routine>(&ZR_Standard_Clear_Z_Buffer); }

    ZK_Renderer_Data const* renderer = nullptr; // the first argument of routine
    Routine routine = nullptr;                  // of the signature that the record's number gives
    void* data = nullptr;                       // the writer's; copied with the record and never read
    std::int32_t state = unset;
};
