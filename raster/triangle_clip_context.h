#pragma once

#include <zorvi/core/scratch_array.h>
#include <zorvi/math/color.h>
#include <zorvi/math/device_space.h>
#include <zorvi/math/point.h>

#include <cstdint>

// The working record of one clip of a triangle against an integer rectangle. The float form works in single
// precision throughout; the double form keeps points, cut parameters and depth in double.
namespace zorvi::detail {

template <class Real> struct Clip_Traits;
template <> struct Clip_Traits<float> {
    static constexpr float tolerance = 1e-6F; // a cut through a corner enters by y when within this of x
    static constexpr float swap_threshold = 0.99F;
};
template <> struct Clip_Traits<double> {
    static constexpr double tolerance = 0;
    static constexpr double swap_threshold = 0.999;
};

inline constexpr int clip_list_size = 8; // the clipped polygon has at most seven corners
inline constexpr int stack_parameter_sets = 8;

// A plane over the device: value at (x, y) = base + (x - x0) dx + (y - y0) dy.
template <class Real> struct Gradient { Real dx = 0, dy = 0; };

// One end of an edge as the edge clip reads it.
template <class Real> struct Clip_Vertex {
    ZK_Point_Of<Real> point;
    ZK_RGB32 const* color;
    ZK_Parameter const* parameters;
    float w;
    ZK_Vector const* normal;
};

// Where an edge enters or leaves the rectangle, with its attributes.
template <class Real> struct Clip_Cut {
    ZK_Point_Of<Real> point;
    ZK_RGB32 color;
    float w;
    ZK_Vector normal;
    ZK_Parameter* parameters; // room for `width` sets
    int code;
};

template <class Real> class ZK_Triangle_Clip_Context {
public:
    using Point = ZK_Point_Of<Real>;

    // Vertex colours, parameters and normals may each be null; `w` is read with parameters.
    ZK_Triangle_Clip_Context(ZK_Int_Rectangle const& rectangle, Point const* const (&vertices)[3],
                             ZK_RGB32 const* const (&colors)[3], ZK_Parameter const* const (&parameters)[3], int width,
                             float const (&w)[3], ZK_Vector const* const (&normals)[3], bool perspective);

    // Runs the edge clips and the corner walks; the polygon is then in the list (count() points).
    void clip();
    int count() const { return listed; }

    // The list written out as a strip, b0, b1, b(n-1), b2, b(n-2), ...: `place(out_index, list_index)`.
    template <class Place> void for_strip(Place place) const {
        int const n = listed;
        int const order[clip_list_size] = {0, 1, n - 1, 2, n - 2, 3, n - 3, 4};
        for (int i = 0; i < n; ++i)
            place(i, rectangle_listed ? i : order[i]);
    }

    // An empty list: whether the triangle covers the rectangle, tested at its (left, bottom) corner. A rectangle whose
    // edges cross holds nothing, so no triangle covers it.
    bool contains(Real x, Real y) const;
    // Lists the four corners of the rectangle as the strip (left, bottom), (left, top), (right, bottom), (right, top).
    void list_rectangle();

    bool has_colors() const { return vertex_colors[0] != nullptr; }
    bool has_parameters() const { return vertex_parameters[0] != nullptr; }
    bool has_normals() const { return vertex_normals[0] != nullptr; }
    int parameter_width() const { return width; }

    Point const& point(int i) const { return points[i]; }
    ZK_RGB32 const& color(int i) const { return colors[i]; }
    float w_value(int i) const { return w_values[i]; }
    ZK_Vector const& normal(int i) const { return normals[i]; }
    ZK_Parameter const* parameters(int i) const {
        return parameter_list.data() + static_cast<std::ptrdiff_t>(i) * width;
    }

    // Attributes at a point off the edges, from the planes (and along rows, for perspective parameters).
    ZK_RGB32 color_at(Real x, Real y) const;
    ZK_Vector normal_at(Real x, Real y) const;
    float parameters_at(Real x, Real y, ZK_Parameter* out) const;
    Real z_at(Real x, Real y) const;

    // An edge is never visible in a rectangle whose edges cross.
    bool clip_edge(Clip_Vertex<Real> const& start, Clip_Vertex<Real> const& end, Clip_Cut<Real>& entry,
                   Clip_Cut<Real>& exit, bool swapped = false) const;
    void insert_corners(int from, int to);

private:
    bool holds_nothing() const { return !(left <= right && bottom <= top); }
    Real plane_value(Real base, Gradient<Real> const& g, Real x, Real y) const;
    Gradient<Real> gradient(Real a0, Real a1, Real a2) const;
    void setup_gradients();
    void cut_attributes(Clip_Vertex<Real> const& s, Clip_Vertex<Real> const& e, Real t, Clip_Cut<Real>& cut) const;
    void append(Clip_Cut<Real> const& cut);
    void append_corner(Real x, Real y);
    Clip_Vertex<Real> vertex(int i) const;
    Point corner(int code) const;

    Real left, right, bottom, top;
    Point v[3];
    ZK_RGB32 const* vertex_colors[3];
    ZK_Parameter const* vertex_parameters[3];
    float vertex_w[3];
    ZK_Vector const* vertex_normals[3];
    int width;
    bool perspective;
    bool winding = false;
    Real det = 0;

    Gradient<Real> z_gradient;
    Gradient<float> color_gradients[4];
    Gradient<float> w_gradient;
    Gradient<float> normal_gradients[3];
    ZK_Scratch_Array<Gradient<float>, 3 * stack_parameter_sets> parameter_gradients; // u, v, w of each set

    int listed = 0;
    bool rectangle_listed = false; // already in strip order
    Point points[clip_list_size];
    ZK_RGB32 colors[clip_list_size];
    float w_values[clip_list_size];
    ZK_Vector normals[clip_list_size];
    ZK_Scratch_Array<ZK_Parameter, clip_list_size * stack_parameter_sets> parameter_list;
};

// The clip of one triangle edge from `start` to `end`: false when it misses the rectangle, else its entry and exit
// with their side codes (0 for an end inside) and attributes.
template <class Real>
bool ZR_Clip_Triangle_Edge(ZK_Triangle_Clip_Context<Real> const& context, Clip_Vertex<Real> const& start,
                           Clip_Vertex<Real> const& end, Clip_Cut<Real>& entry, Clip_Cut<Real>& exit) {
    return context.clip_edge(start, end, entry, exit);
}

} // namespace zorvi::detail
