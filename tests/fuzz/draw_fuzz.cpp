// Any action with any rendition on any colour system. The input chooses the device's colour system, window and depth
// buffer, every attribute of the rendition, and then a run of actions with their arguments. Arrays are valid and of
// exact size; the values in them are anything. Only the DC and DCI actions get points inside the window, since that
// is their contract; whatever enters through another action must reach the device inside the window.

#include "draw_input.h"
#include "draw_rendition.h"
#include "fence_device.h"
// The library is built into the target: it may ask how far a glyph reaches, to keep DC markers inside the window.
#include "raster/marker_glyph.h"

#include <zorvi/geometry.h>
#include <zorvi/render.h>
#include <zorvi/shading/image.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <type_traits>
#include <vector>

namespace fuzz {
namespace {

namespace sig = zorvi::actions;

constexpr int most_actions = 6;
constexpr int most_points = 12;
constexpr int most_faces = 4;
constexpr int most_parameter_width = 3;
constexpr int most_text = 12;
constexpr int most_image_side = 12;
// Besides the window's extent, this bounds the sizes of created frame buffers, and shrunk() uses
// it as the cut that leaves no room in any window drawn here.
constexpr int most_window_side = 48;
constexpr int most_window_origin = 8;
// Must equal the number of entries in `systems`, since the entry point draws an index below it.
constexpr int color_system_count = 5;
constexpr int bits_per_byte = 8;
constexpr int bits_per_bitonal_pixel = 1;
constexpr int most_row_padding = 4;

// Built from the same list as `invokers`, so one number picks an action's name in this table and
// its invoker in the other. Both depend on the list's order matching the values of ZK_Action_Id.
constexpr std::string_view names[] = {
#define ZORVI_ACTION(number, name, ...) #name,
#include <zorvi/render/actions.inc>
#undef ZORVI_ACTION
};

constexpr std::string_view name_of(ZK_Action_Id id) { return names[static_cast<int>(id)]; }
// A compile-time test on an action's name. invoke() chooses point types, margins and colour counts
// with it, so renaming an action in the list can change the arguments it gets.
constexpr bool names_has(ZK_Action_Id id, std::string_view part) {
    return name_of(id).find(part) != std::string_view::npos;
}
// The device-coordinate actions, which take points inside the window; the frame-buffer display takes its corners so.
constexpr bool in_window(ZK_Action_Id id) {
    // The prefixes have no closing underscore, so "draw_dc" matches names that begin with
    // "draw_dci" as well.
    return name_of(id).starts_with("draw_dc") || name_of(id).starts_with("read_dc") ||
           id == ZK_Action_Id::display_frame_buffer;
}

// What every maker shares: the input it draws from, the device and rendition under test, and the
// window that its points must keep to. The first three are references, so the objects behind them
// must outlive the scene.
struct Scene {
    Draw_Input& in;
    Fence_Device& device;
    ZK_Rendition const& rendition;
    // A working copy, not the device's own window. invoke() narrows it while it makes points that
    // need a margin, then puts it back for the next action.
    ZK_Int_Rectangle window;
    // Lists that a primitive may borrow rather than copy, held until the input is done.
    std::vector<std::vector<int>> kept{};
};

// The window less `by` pixels on every side; its edges cross when nothing is left.
ZK_Int_Rectangle shrunk(ZK_Int_Rectangle const& w, float by) {
    // Rounding up keeps the margin whole: a cut of 2.5 takes 3 pixels, so 0..9 becomes 3..6. A
    // NaN, an infinity or a huge value fails the comparison and takes the cap, so the cast only
    // sees values that fit an int.
    int const b = by < float(most_window_side) ? static_cast<int>(std::ceil(by)) : most_window_side;
    return {w.left + b, w.right - b, w.bottom + b, w.top - b};
}
// Edges are inclusive, so a window with left equal to right still holds one column. Top is the
// larger y.
bool holds_points(ZK_Int_Rectangle const& w) { return w.left <= w.right && w.bottom <= w.top; }

// One point of the kind an action takes.
template <class P> P point_for(Scene& s, bool inside) {
    // The point type settles at compile time which maker runs; `inside` then chooses between a
    // point in the scene's current window and one with free coordinates. Callers that need a
    // margin must narrow s.window first.
    if constexpr (std::is_same_v<P, ZK_DCI_Point>)
        return inside ? s.in.dci_point_in(s.window) : s.in.dci_point();
    else if constexpr (std::is_same_v<P, ZK_Point_D>)
        return inside ? s.in.float_point_in<double>(s.window) : s.in.point_d();
    else
        return inside ? s.in.float_point_in<float>(s.window) : s.in.point();
}

template <class P> std::unique_ptr<P[]> points_for(Scene& s, int n, bool inside) {
    return s.in.array<P>(n, [&] { return point_for<P>(s, inside); });
}

// The caller owns the array. Where a call takes `.get()` straight from the result, the array lives
// only to the end of that statement.
std::unique_ptr<ZK_RGB32[]> colors(Scene& s, int n) {
    return s.in.array<ZK_RGB32>(n, [&] { return s.in.color(); });
}

// The colours of a colorized action: one per triangle, segment or marker, or one for them all.
int colorized_count(ZK_Action_Id id, int n, bool single) {
    if (single)
        return 1;
    // Five points make 3 triangles, 4 segments or 5 markers. A triangle action with one point
    // would give -1, which the last line turns into an empty array.
    int const elements = names_has(id, "polytriangle") ? n - 2 : names_has(id, "polyline") ? n - 1 : n;
    return elements < 0 ? 0 : elements;
}

// Either side may come out as 0. The limits let a caller keep the picture within the room it has;
// they can lower the usual maximum but never raise it.
ZK_Shared_Image image(Scene& s, int most_width = most_image_side, int most_height = most_image_side) {
    int const width = s.in.in_range(0, std::min(most_width, most_image_side));
    int const height = s.in.in_range(0, std::min(most_height, most_image_side));
    auto const format = static_cast<ZK_Image_Format>(s.in.in_range(0, static_cast<int>(ZK_Image_Format::cmyk32)));
    ZK_Shared_Image made(width, height, format, s.in.in_range(1, 4), nullptr, false);
    // Rows of a fresh image are left uninitialised: give them values.
    for (int y = 0; y < height && made->rows; ++y)
        for (int i = 0; i < made->bytes_per_row; ++i)
            made->rows[y][i] = s.in.byte();
    return made;
}

// Rows of pixels between two corners inside the window, row_step bytes apart.
// Rows of `bits_per_pixel` bits a pixel; 0 takes the whole size of a Pixel.
template <class Pixel> struct Block {
    // Draws two corners inside the window, then derives the step and the array's size from them,
    // so the array holds the rows between the corners and no spare ones. The order matters: each
    // size depends on the values before it.
    Block(Scene& s, int bits_per_pixel) {
        if (bits_per_pixel == 0)
            bits_per_pixel = static_cast<int>(bits_per_byte * sizeof(Pixel));
        first = s.in.dci_point_in(s.window);
        second = s.in.dci_point_in(s.window);
        // With the flag set, the first corner ends up top left and the second bottom right, as far
        // as x and y go. Without it the corners stay as drawn, so they may be crossed.
        if (s.in.flag()) {
            std::swap(first.y, second.y);
            if (first.y < second.y)
                std::swap(first.y, second.y);
            if (first.x > second.x)
                std::swap(first.x, second.x);
        }
        // Both corners belong to the block, so x from 3 to 7 is 5 columns. Crossed corners would
        // give zero or less and count as 1, which keeps the step and the array from being empty or
        // negative.
        std::int64_t const columns = std::max<std::int64_t>(std::int64_t{second.x} - first.x + 1, 1);
        std::int64_t const rows = std::max<std::int64_t>(std::int64_t{first.y} - second.y + 1, 1);
        // Bits are rounded up to whole bytes before the padding is added: 10 bitonal columns need
        // (10 + 7) / 8 = 2 bytes, and 10 columns of 32 bits need 40. The padding is in bytes, so
        // the step need not be a multiple of the pixel's size.
        row_step = static_cast<int>((columns * bits_per_pixel + bits_per_byte - 1) / bits_per_byte +
                                    s.in.in_range(0, most_row_padding));
        // The byte total is rounded up to whole pixels: 3 rows of 21 bytes are 63 bytes, held by
        // 16 elements of 4 bytes. The last row's padding is included.
        std::int64_t const size = (rows * row_step + std::int64_t{sizeof(Pixel)} - 1) / std::int64_t{sizeof(Pixel)};
        pixels = s.in.array<Pixel>(static_cast<int>(size), [&] {
            // Filled through its bytes, so any pixel type can take any bit pattern and no byte is
            // left without a value.
            Pixel p;
            for (std::size_t k = 0; k < sizeof p; ++k)
                reinterpret_cast<unsigned char*>(&p)[k] = s.in.byte();
            return p;
        });
    }
    ZK_DCI_Point first, second;
    // In bytes, not pixels, and inclusive of the padding.
    int row_step;
    std::unique_ptr<Pixel[]> pixels;
};

// The corners of a DC row action are float points: the same corners, converted.
template <class P> P corner(ZK_DCI_Point const& p) {
    if constexpr (std::is_same_v<P, ZK_DCI_Point>)
        return p;
    else
        return {float(p.x), float(p.y), float(p.z)};
}

// The block lives in this frame, so the corner and pixel pointers given to `call` are good only
// until it returns. P and Pixel must be named by the caller, as no argument reveals them.
template <class P, class Pixel, class... Extra, class Call> void rows(Scene& s, int bits_per_pixel, Call const& call) {
    Block<Pixel> block(s, bits_per_pixel);
    P const first = corner<P>(block.first), second = corner<P>(block.second);
    call(&first, &second, block.row_step, block.pixels.get());
}

// These setters are given no count, so n must be the number of points the set was made with. Each
// attribute has its own flag, which lets every mix of them occur.
void vertex_arrays(Scene& s, ZK_Vertex_Set_Data& set, int n) {
    if (s.in.flag())
        set.set_vertex_colors(colors(s, n).get(), true);
    if (s.in.flag())
        set.set_vertex_normals(s.in.array<ZK_Vector>(n, [&] { return s.in.vector(); }).get(), true);
    if (s.in.flag()) {
        // Each vertex takes `width` parameters in a row, so 4 points at width 3 need an array of
        // 12.
        int const width = s.in.in_range(1, most_parameter_width);
        set.set_vertex_parameters(s.in.array<ZK_Parameter>(n * width, [&] { return s.in.parameter(); }).get(), width,
                                  true);
    }
}

// An index list over n points: entries name points, and a negated one (~e) ends a run.
std::vector<int> index_list(Scene& s, int n, int length) {
    // Needs n of at least 1, or there is no index to draw. Complementing rather than negating lets
    // index 0 end a run too: ~0 is -1 and ~2 is -3. The last entry is always complemented, so
    // drawing 2, 0, 1 with no earlier end gives 2, 0, -2 and the final run is closed.
    std::vector<int> list;
    for (int k = 0; k < length; ++k) {
        int const e = s.in.in_range(0, n - 1);
        list.push_back(s.in.rarely(4) || k + 1 == length ? ~e : e);
    }
    return list;
}

// The flag picks the precision of the points handed to the constructor, so both of its overloads
// get used. The points are free of the window, since 3D primitives are not held to it.
template <class Set> Set point_primitive(Scene& s, int n) {
    if (s.in.flag())
        return Set(n, points_for<ZK_Point_D>(s, n, false).get(), true);
    return Set(n, points_for<ZK_Point>(s, n, false).get(), true);
}

template <class Set> Set strip(Scene& s) {
    int const n = s.in.count(most_points);
    Set set = point_primitive<Set>(s, n);
    // The setters borrow arrays of no elements, and a list of no length runs to its first negative entry.
    if (n == 0)
        return set;
    ZK_Segment_Set_Data& data = set.modify();
    vertex_arrays(s, data, n);
    if (s.in.flag()) {
        // Up to twice as many entries as there can be points, so lists that visit a point
        // repeatedly are common.
        std::vector<int> const list = index_list(s, n, s.in.in_range(1, 2 * most_points));
        data.set_connectivity(static_cast<int>(list.size()), list.data(), false, true);
    }
    // Here the count travels with the array. It is n whatever number of segments the connectivity
    // makes: a single run through n points has only n - 1.
    if (s.in.flag())
        data.set_segment_colors(n, colors(s, n).get(), true);
    if (s.in.flag())
        data.set_segment_normals(n, s.in.array<ZK_Vector>(n, [&] { return s.in.vector(); }).get(), true);
    return set;
}

// Unlike a strip's, these vertex setters take the count as an argument. The early return for no
// points also protects the index draw below, which needs a last index of at least 0.
template <class Set> Set mesh(Scene& s) {
    int const n = s.in.count(most_points);
    Set set = point_primitive<Set>(s, n);
    if (n == 0)
        return set;
    ZK_Complex_Segment_Set_Data& data = set.modify();
    if (s.in.flag())
        data.set_vertex_colors(n, colors(s, n).get(), true);
    if (s.in.flag())
        data.set_vertex_normals(n, s.in.array<ZK_Vector>(n, [&] { return s.in.vector(); }).get(), true);
    if (s.in.flag()) {
        int const width = s.in.in_range(1, most_parameter_width);
        data.set_vertex_parameters(n, s.in.array<ZK_Parameter>(n * width, [&] { return s.in.parameter(); }).get(),
                                   width, true);
    }
    if (s.in.flag()) {
        std::vector<int> lengths, indices;
        int const faces = s.in.in_range(1, most_faces);
        for (int f = 0; f < faces; ++f) {
            // Zero, one and two are drawn as well, so faces too short to enclose an area occur. A
            // hole gets its sign only in `lengths`; the number of indices that follow is the
            // positive length either way.
            int const length = s.in.in_range(0, most_points);
            // A negative length is a hole in the face before it.
            lengths.push_back(f > 0 && s.in.rarely(4) ? -length : length);
            for (int k = 0; k < length; ++k)
                indices.push_back(s.in.in_range(0, n - 1));
        }
        data.set_indices(faces, lengths.data(), indices.data(), true);
        // One colour per index, counting those of holes. This has to come before the lists are
        // moved into `kept`, because a moved-from list can no longer tell its size.
        if (!indices.empty() && s.in.flag())
            data.set_segment_colors(static_cast<int>(indices.size()), colors(s, int(indices.size())).get(), true);
        // Lengths that sum to less than one are borrowed.
        s.kept.push_back(std::move(lengths));
        // Moving a vector hands over its buffer, so the pointers taken from data() above stay
        // valid. They survive growth of `kept` too, since that moves the inner vectors rather than
        // copying them.
        s.kept.push_back(std::move(indices));
    }
    return set;
}

// Selects the maker by type at compile time. A type not named here falls to the last branch and
// gets points alone, with no attributes.
template <class Primitive> Primitive primitive(Scene& s) {
    if constexpr (std::is_same_v<Primitive, ZK_Shell> || std::is_same_v<Primitive, ZK_Lattice>) {
        return mesh<Primitive>(s);
    } else if constexpr (std::is_same_v<Primitive, ZK_Tristrip> || std::is_same_v<Primitive, ZK_Linestrip>) {
        return strip<Primitive>(s);
    } else if constexpr (std::is_same_v<Primitive, ZK_Markerstrip>) {
        int const n = s.in.count(most_points);
        Primitive set = point_primitive<Primitive>(s, n);
        vertex_arrays(s, set.modify(), n);
        return set;
    } else if constexpr (std::is_same_v<Primitive, ZK_Text>) {
        // May contain zero characters; the length is passed separately, so it can be larger than
        // what strlen would report.
        std::string const text = s.in.provider.ConsumeRandomLengthString(most_text);
        ZK_Point const anchor = s.in.point();
        return ZK_Text(&anchor, text.c_str(), static_cast<int>(text.size()), true);
    } else {
        return point_primitive<Primitive>(s, s.in.count(most_points));
    }
}

// The primitive of a 3D action's argument list; void for the other lists.
template <class Signature> struct Primitive_Of { using type = void; };
// Matches only argument lists of the form Prim<...>. The void of the general case is what invoke()
// tests to tell a 3D action from one that takes points.
template <class Primitive> struct Primitive_Of<sig::Prim<Primitive>> { using type = Primitive; };

// One instance per action. The action's signature type decides which arguments are made, and its
// name decides the point type and whether points are held to the window. Arguments are owned by
// locals or temporaries that last until the device call returns.
template <ZK_Action_Id Id> void invoke(Scene& s) {
    using Signature = ZK_Action_Signature<Id>;
    constexpr bool inside = in_window(Id);
    ZK_Renderer_Data const& device = s.device;
    ZK_Rendition const* const rendition = &s.rendition;
    // Puts the rendition in front of the made arguments. Actions whose list has no rendition call
    // the device directly instead.
    auto call = [&](auto&&... arguments) { device.call<Id>(rendition, arguments...); };
    int const n = s.in.count(most_points);
    // Arrays below are sized from n, while `count` is the number told to the action. Keep the two
    // apart when adding a list.
    int const count = s.in.count_for(n);
    ZK_Int_Rectangle const window = s.window;
    // Its destructor puts the full window back on every way out, including the early return for a
    // margin that leaves no room. Without it one marker action would narrow the window for all
    // later ones.
    struct Restore {
        Scene& scene;
        ZK_Int_Rectangle window;
        ~Restore() { scene.window = window; }
    } const restore{s, window};

    // The pointer is never read; it is null and serves only to name the point type P. The chain
    // inside then matches the signature against each list for that P.
    auto const with_points = [&]<class P>(P const*) {
        // The DC markers, ellipses and images must lie wholly inside the window; their points keep that room.
        if constexpr (inside && (names_has(Id, "polymarker") || names_has(Id, "ellipse") || names_has(Id, "arc"))) {
            ZK_Marker_Data const& marker = *s.rendition->marker;
            // A marker's reach grows with its size, whose sign is dropped so that a negative size
            // still gives a margin. Ellipses and arcs have no size yet, so their reach is drawn
            // here and bounds the radii later.
            float const reach = names_has(Id, "polymarker")
                                    ? zorvi::detail::marker_reach(marker.symbol) * std::fabs(float(marker.size))
                                    : float(s.in.in_range(0, most_window_side / 2));
            // One pixel more than the reach. In a window of 0..19, a reach of 4.5 becomes a cut of
            // 5.5, rounded up to 6, and points fall in 6..13.
            s.window = shrunk(window, reach + 1);
            // The action is skipped, since no point could keep the whole shape inside.
            if (!holds_points(s.window))
                return;
        }
        auto const points = points_for<P>(s, n, inside);
        if constexpr (std::is_same_v<Signature, sig::Points<P>>) {
            call(count, points.get());
        } else if constexpr (std::is_same_v<Signature, sig::Colorized<P>>) {
            // Read before the colours are made, because it decides how many there are: a single
            // colour for the whole action or one per element.
            bool const single = s.in.flag();
            call(count, points.get(), colors(s, colorized_count(Id, n, single)).get(), single);
        } else if constexpr (std::is_same_v<Signature, sig::Gouraud<P>>) {
            // Polygons take one colour; the other actions of this list one per point.
            call(count, points.get(), colors(s, names_has(Id, "polygon") ? 1 : n).get());
        } else if constexpr (std::is_same_v<Signature, sig::Phong<P>>) {
            auto const normals = s.in.array<ZK_Vector>(n, [&] { return s.in.vector(); });
            auto const shades = s.in.flag() ? colors(s, n) : nullptr;
            // These are drawn without the window even when the action's own points are held to it.
            // As with the shades and w, a null pointer stands for an array not given.
            auto const positions = s.in.flag() ? points_for<sig::Position<P>>(s, n, false) : nullptr;
            auto const w = s.in.flag() ? s.in.array<float>(n, [&] { return s.in.any_float(); }) : nullptr;
            call(count, points.get(), normals.get(), shades.get(), positions.get(), w.get());
        } else if constexpr (std::is_same_v<Signature, sig::Textured<P>> ||
                             std::is_same_v<Signature, sig::Textured_Marker<P>>) {
            int const width = s.in.in_range(0, most_parameter_width);
            auto const shades = s.in.flag() ? colors(s, n) : nullptr;
            auto const parameters = s.in.array<ZK_Parameter>(n * width, [&] { return s.in.parameter(); });
            auto const normals = s.in.flag() ? s.in.array<ZK_Vector>(n, [&] { return s.in.vector(); }) : nullptr;
            // The array is sized with the positive width, so a negated one reaches the action with
            // valid storage behind it. A width of 0 gives an array of no elements and stays 0
            // here.
            int const given_width = s.in.rarely(8) ? -width : width;
            if constexpr (std::is_same_v<Signature, sig::Textured<P>>) {
                auto const w = s.in.flag() ? s.in.array<float>(n, [&] { return s.in.any_float(); }) : nullptr;
                call(count, points.get(), shades.get(), parameters.get(), given_width, w.get(), normals.get());
            } else {
                call(count, points.get(), shades.get(), parameters.get(), given_width, normals.get());
            }
        } else if constexpr (std::is_same_v<Signature, sig::Ellipse<P>>) {
            // Inside the window, the radii reach no further than the room kept around the centre.
            P const first = point_for<P>(s, inside);
            P second = inside ? P{} : point_for<P>(s, inside);
            if constexpr (inside) {
                // The cut is equal on all sides, so the right edges give the room for both radii.
                // A reach of 5 narrows the window by 6, and the radii run from 0 to 6 around a
                // centre at least 6 pixels from each edge.
                second.x = decltype(second.x)(s.in.in_range(0, window.right - s.window.right));
                second.y = decltype(second.y)(s.in.in_range(0, window.right - s.window.right));
            }
            ZK_RGB32 const color = s.in.color();
            call(&first, &second, s.in.any(), s.in.any(), s.in.any(), s.in.flag() ? &color : nullptr);
        } else if constexpr (std::is_same_v<Signature, sig::Dot<P>>) {
            P const at = point_for<P>(s, inside);
            ZK_RGB32 const color = s.in.color();
            call(&at, s.in.flag() ? &color : nullptr);
        } else if constexpr (std::is_same_v<Signature, sig::Image<P>>) {
            // Inside the window, the image hangs from its top-left pixel within the window.
            P const at = point_for<P>(s, inside);
            // Both edges count: with the right edge at 19 and at.x at 15, columns 15 to 19 leave
            // room for 5. Rows run downwards, so the height is measured from at.y to the bottom.
            ZK_Shared_Image const picture =
                inside ? image(s, window.right - int(at.x) + 1, int(at.y) - window.bottom + 1) : image(s);
            call(&at, &picture);
        } else if constexpr (std::is_same_v<Signature, sig::Text<P>>) {
            P const at = point_for<P>(s, inside);
            std::string const text = s.in.provider.ConsumeRandomLengthString(most_text);
            call(&at, text.c_str(), static_cast<int>(text.size()));
        } else if constexpr (std::is_same_v<Signature, sig::Wide_Text<P>>) {
            P const at = point_for<P>(s, inside);
            std::wstring text;
            // Covers every 16-bit value, zero and lone surrogates included, so the text need not
            // be well formed.
            for (int k = s.in.count(most_text); k > 0; --k)
                text.push_back(static_cast<wchar_t>(s.in.in_range(0, 0xFFFF)));
            call(&at, text.c_str(), static_cast<int>(text.size()));
        } else if constexpr (std::is_same_v<Signature, sig::RGB32_Rows<P>>) {
            // Either the default packing or arbitrary bits, so the ordinary layout is not lost
            // among random ones.
            ZK_Packing const packing{s.in.flag() ? ZK_Packing{}.code : s.in.bits()};
            int const resolution = s.in.in_range(-2, 257);
            rows<P, ZK_RGB32>(s, 0, [&](auto first, auto second, int step, ZK_RGB32 const* pixels) {
                call(first, second, step, pixels, resolution, &packing);
            });
        } else if constexpr (std::is_same_v<Signature, sig::CMYK32_Rows<P>>) {
            int const resolution = s.in.in_range(-2, 257);
            rows<P, ZK_CMYK32>(s, 0, [&](auto first, auto second, int step, ZK_CMYK32 const* pixels) {
                call(first, second, step, pixels, resolution);
            });
        } else if constexpr (std::is_same_v<Signature, sig::Index8_Rows<P>>) {
            rows<P, unsigned char>(s, 0, [&](auto first, auto second, int step, unsigned char const* pixels) {
                call(first, second, step, pixels);
            });
        } else if constexpr (std::is_same_v<Signature, sig::Gray8_Rows<P>>) {
            int const resolution = s.in.in_range(-2, 257);
            rows<P, unsigned char>(s, 0, [&](auto first, auto second, int step, unsigned char const* pixels) {
                call(first, second, step, pixels, resolution);
            });
        } else if constexpr (std::is_same_v<Signature, sig::Bitonal_Rows<P>>) {
            ZK_Bitonal_Format const format{s.in.bits()};
            // At one bit a pixel, the block's step is its columns rounded up to bytes: 8 columns
            // take 1 byte and 9 take 2, before padding.
            rows<P, unsigned char>(s, bits_per_bitonal_pixel,
                                   [&](auto first, auto second, int step, unsigned char const* pixels) {
                                       call(first, second, step, pixels, &format);
                                   });
        } else if constexpr (std::is_same_v<Signature, sig::Depth16_Rows<P>>) {
            rows<P, std::uint16_t>(s, 0, [&](auto first, auto second, int step, std::uint16_t const* pixels) {
                call(first, second, step, pixels);
            });
        } else if constexpr (std::is_same_v<Signature, sig::Depth32_Rows<P>>) {
            rows<P, std::uint32_t>(s, 0, [&](auto first, auto second, int step, std::uint32_t const* pixels) {
                call(first, second, step, pixels);
            });
        } else if constexpr (std::is_same_v<Signature, sig::Read<P>>) {
            P const first = point_for<P>(s, inside), second = point_for<P>(s, inside);
            // Drawn independently of the output image's own format, so the two may disagree. The
            // corners above are left unordered as well.
            auto const format =
                static_cast<ZK_Image_Format>(s.in.in_range(0, static_cast<int>(ZK_Image_Format::bytes)));
            ZK_Shared_Image output = image(s);
            call(&first, &second, &format, &output);
        } else {
            // The condition depends on P, so it fails only when this branch is really
            // instantiated. A new signature in the action list then stops the build until a maker
            // is added.
            static_assert(!sizeof(P), "an argument list without a maker");
        }
    };

    if constexpr (std::is_same_v<Signature, sig::Clear>) {
        call();
    } else if constexpr (std::is_same_v<Signature, sig::Create_Frame_Buffer>) {
        auto const format = static_cast<ZK_Image_Format>(s.in.in_range(0, static_cast<int>(ZK_Image_Format::cmyk32)));
        ZK_Shared_Image output = image(s);
        // Width and height may be zero or negative, and they are unrelated to the size of the
        // image passed as output.
        device.call<Id>(s.in.in_range(-2, most_window_side), s.in.in_range(-2, most_window_side), &format, &output);
    } else if constexpr (std::is_same_v<Signature, sig::Display_Frame_Buffer>) {
        // The corners keep to the window, but the picture's size is drawn without regard to the
        // rectangle they span.
        ZK_DCI_Point const first = s.in.dci_point_in(s.window), second = s.in.dci_point_in(s.window);
        ZK_Shared_Image const picture = image(s);
        device.call<Id>(&first, &second, &picture, s.in.any_int(), s.in.any_int());
    } else if constexpr (!std::is_void_v<typename Primitive_Of<Signature>::type>) {
        auto const made = primitive<typename Primitive_Of<Signature>::type>(s);
        call(&made);
    } else if constexpr (names_has(Id, "_2dd_")) {
        // The name carries the coordinate type: "_2dd_" is double, "_dci_" and "_2di_" are
        // integer, and any other is float. A wrong choice finds no matching signature and stops at
        // the static_assert.
        with_points(static_cast<ZK_Point_D const*>(nullptr));
    } else if constexpr (names_has(Id, "_dci_") || names_has(Id, "_2di_")) {
        with_points(static_cast<ZK_DCI_Point const*>(nullptr));
    } else {
        with_points(static_cast<ZK_Point const*>(nullptr));
    }
}

using Invoke = void (*)(Scene&);
// Naming every invoke<> here is what instantiates them all, so an action without a maker is caught
// when this table is compiled.
constexpr Invoke invokers[] = {
#define ZORVI_ACTION(number, name, ...) invoke<ZK_Action_Id::name>,
#include <zorvi/render/actions.inc>
#undef ZORVI_ACTION
};

constexpr ZK_Color_System systems[color_system_count] = {ZK_Color_System::mapped, ZK_Color_System::rgb32,
                                                         ZK_Color_System::bitonal, ZK_Color_System::gray8,
                                                         ZK_Color_System::cmyk32};

} // namespace
} // namespace fuzz

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    using namespace fuzz;
    // Set to name each action as it is called, when a finding needs reading.
    static bool const trace = std::getenv("ZORVI_FUZZ_TRACE") != nullptr;
    Draw_Input in(data, size);
    // Span columns are 16-bit numbers from 0: a window lies in the first quadrant.
    ZK_Int_XY const origin{in.in_range(0, most_window_origin), in.in_range(0, most_window_origin)};
    // At least 1 each way, so the window always has a pixel for the points that must lie inside
    // it.
    ZK_Int_XY const extent{in.in_range(1, most_window_side), in.in_range(1, most_window_side)};
    ZK_Color_System const system = systems[in.in_range(0, color_system_count - 1)];
    bool const depth = in.flag();
    int const resolution = in.rarely(3) ? in.in_range(-2, 257) : 0;
    // Nothing here deletes the device; its lifetime rests with `holder` below. That is declared
    // before the rendition and the scene, and so destroyed after them, while they still refer to
    // the device.
    auto* device = new Fence_Device(origin, extent, system, depth, resolution, !in.rarely(8));
    ZK_Renderer const holder(device);
    if (in.rarely(4))
        device->current_renderer_options.set_line_thickness(in.factor());
    if (in.rarely(4))
        device->current_renderer_options.set_pattern_scale(in.any_float());
    if (in.rarely(8))
        device->current_renderer_options.set_local_coordinates(true);

    ZK_Rendition rendition(device);
    // Comes after the options are set, because it reads the line thickness they hold.
    choose_rendition(in, rendition, device->window(), device->current_renderer_options.line_thickness());
    Scene scene{in, *device, rendition, device->window()};
    if (trace) {
        ZK_Net_Data const& net = *rendition.net();
        ZK_Int_Rectangle const w = device->window();
        std::fprintf(stderr, "window {%d, %d, %d, %d}, line %d weight %d scale %g, face %d, marker %d size %d\n",
                     w.left, w.right, w.bottom, w.top, net.line->pattern, net.line->weight,
                     double(net.line->pattern_scale), net.face->pattern, net.marker->symbol, net.marker->size);
    }
    // An upper bound only: the loop also stops once the input is used up, so short inputs do not
    // go on with arguments that nothing chose.
    int const actions = in.in_range(1, most_actions);
    for (int k = 0; k < actions && !in.empty(); ++k) {
        int const number = in.in_range(0, ZK_Action_Count - 1);
        // Set anew for each action, since the one before may have been of the other kind. The
        // first argument is true for actions whose points may lie outside the window.
        device->check_blocks(!in_window(static_cast<ZK_Action_Id>(number)), false);
        // Printed before the call, so the last name in the output is the action that was running
        // if the process stops there. The names come from string literals, so data() ends in a
        // zero as %s needs.
        if (trace)
            std::fprintf(stderr, "%s\n", names[number].data());
        invokers[number](scene);
        if (trace)
            std::fprintf(stderr, "%ld blocks\n", device->blocks);
    }
    return 0;
}
