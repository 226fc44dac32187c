#include <zorvi/core/scratch_array.h>
#include <zorvi/math/numeric.h>
#include <zorvi/raster/pen_fill.h>
#include <zorvi/render/renderer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

// A solid pen fill of a triangle or a convex quadrilateral is one zig-zag polyline: strokes parallel to the longest
// edge, spaced evenly at most one pen width apart, each joined to the next along the figure's other sides.

namespace {

struct Vec {
    float x, y, z;
};

Vec to_vec(ZK_DCI_Point const& p) {
    return {static_cast<float>(p.x), static_cast<float>(p.y), static_cast<float>(p.z)};
}
Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec operator*(float s, Vec a) { return {s * a.x, s * a.y, s * a.z}; }

bool same_xy(ZK_DCI_Point const& a, ZK_DCI_Point const& b) { return a.x == b.x && a.y == b.y; }

// The turn at b on the way a, b, c, in 64 bits: positive to the left.
std::int64_t turn(ZK_DCI_Point const& a, ZK_DCI_Point const& b, ZK_DCI_Point const& c) {
    return (std::int64_t{b.x} - a.x) * (std::int64_t{c.y} - b.y) -
           (std::int64_t{b.y} - a.y) * (std::int64_t{c.x} - b.x);
}

float edge_length(ZK_DCI_Point const& a, ZK_DCI_Point const& b) {
    double const dx = static_cast<double>(b.x) - a.x;
    double const dy = static_cast<double>(b.y) - a.y;
    return static_cast<float>(std::sqrt(dx * dx + dy * dy));
}

// The unit normal of the edge from a to b that points into a figure of the given turn.
Vec inward_normal(ZK_DCI_Point const& a, ZK_DCI_Point const& b, float length, std::int64_t winding) {
    float const dx = static_cast<float>(std::int64_t{b.x} - a.x);
    float const dy = static_cast<float>(std::int64_t{b.y} - a.y);
    return winding >= 0 ? Vec{-dy / length, dx / length, 0} : Vec{dy / length, -dx / length, 0};
}

float dot_xy(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }

// The number of strokes plus one for a height, or 0 when no stroke fits or their points could not be counted.
int stroke_intervals(float height, int pen) {
    float const n = std::ceil(height / static_cast<float>(pen));
    constexpr float most = 1 << 28;
    return n >= 2 && n < most ? static_cast<int>(n) : 0;
}

// The strokes become one polyline of rounded points, in one block at most.
class Stroke_Line {
public:
    explicit Stroke_Line(int strokes) : points(std::int64_t{2} * strokes) {}
    void add(Vec first, Vec second) {
        points[used++] = zorvi::detail::round_to_pixel(ZK_Point{first.x, first.y, first.z});
        points[used++] = zorvi::detail::round_to_pixel(ZK_Point{second.x, second.y, second.z});
    }
    void draw(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition) {
        renderer->call<ZK_Action_Id::draw_2di_polyline>(rendition, used, points.data());
    }

private:
    ZK_Local_Point_Buffer<ZK_DCI_Point> points;
    int used = 0;
};

} // namespace

void ZR_Pen_Fill_Triangle(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, ZK_DCI_Point const& p0,
                          ZK_DCI_Point const& p1, ZK_DCI_Point const& p2, int pen_width) {
    int const pen = std::max(pen_width, 1);
    std::int64_t const winding = turn(p2, p0, p1);
    if (same_xy(p1, p0) || same_xy(p2, p0) || winding == 0)
        return;
    ZK_DCI_Point const p[3] = {p0, p1, p2};
    float const lengths[3] = {edge_length(p0, p1), edge_length(p1, p2), edge_length(p2, p0)};
    int c = lengths[0] > lengths[1] ? 0 : 1;
    if (lengths[2] > lengths[c])
        c = 2;
    ZK_DCI_Point const& a = p[c];
    ZK_DCI_Point const& b = p[(c + 1) % 3];
    ZK_DCI_Point const& o = p[(c + 2) % 3];
    Vec const normal = inward_normal(a, b, lengths[c], winding);
    // Rounding can leave a height just below 0; it is 0.
    float const height = std::max(dot_xy(to_vec(o) - to_vec(b), normal), 0.0F);
    int const n = stroke_intervals(height, pen);
    if (n == 0)
        return;
    float const t = (height / static_cast<float>(n)) / height;
    Vec const a_step = t * (to_vec(o) - to_vec(a));
    Vec const b_step = t * (to_vec(o) - to_vec(b));
    Vec a_side = to_vec(a);
    Vec b_side = to_vec(b);
    Stroke_Line line(n - 1);
    // The last stroke, nearest the opposite vertex, runs from the A side to the B side.
    for (int k = 1; k < n; ++k) {
        a_side = a_side + a_step;
        b_side = b_side + b_step;
        if ((n - 1 - k) % 2 == 0)
            line.add(a_side, b_side);
        else
            line.add(b_side, a_side);
    }
    line.draw(renderer, rendition);
}

namespace {

int sign(std::int64_t v) { return (v > 0) - (v < 0); }

// Fills a quadrilateral that is not convex as the two triangles on each side of the diagonal through its reflex
// corner, which together cover it exactly.
void fill_as_two_triangles(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, ZK_DCI_Point const* p,
                           int const* turns, int pen) {
    int reflex = 0;
    int opposite = 0;
    for (int i = 1; i < 4; ++i)
        if (turns[i] == -turns[0])
            ++opposite;
    if (opposite < 3)
        for (int i = 1; i < 4; ++i)
            if (turns[i] == -turns[0]) {
                reflex = i;
                break;
            }
    ZK_DCI_Point const& r = p[reflex];
    ZR_Pen_Fill_Triangle(renderer, rendition, r, p[(reflex + 1) % 4], p[(reflex + 2) % 4], pen);
    ZR_Pen_Fill_Triangle(renderer, rendition, p[(reflex + 2) % 4], p[(reflex + 3) % 4], r, pen);
}

} // namespace

void ZR_Pen_Fill_Quadrilateral(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, ZK_DCI_Point const& p0,
                               ZK_DCI_Point const& p1, ZK_DCI_Point const& p2, ZK_DCI_Point const& p3, int pen_width) {
    int const pen = std::max(pen_width, 1);
    std::int64_t const winding = turn(p3, p0, p1);
    // A repeated first corner has no turn either, so the repeats are told apart before the turn is read.
    if (same_xy(p1, p0)) {
        ZR_Pen_Fill_Triangle(renderer, rendition, p1, p2, p3, pen);
        return;
    }
    if (same_xy(p0, p3)) {
        ZR_Pen_Fill_Triangle(renderer, rendition, p0, p1, p2, pen);
        return;
    }
    if (winding == 0) {
        ZR_Pen_Fill_Triangle(renderer, rendition, p1, p2, p3, pen);
        return;
    }
    if (turn(p1, p2, p3) == 0) {
        ZR_Pen_Fill_Triangle(renderer, rendition, p0, p1, p3, pen);
        return;
    }
    ZK_DCI_Point const p[4] = {p0, p1, p2, p3};
    int const turns[4] = {sign(winding), sign(turn(p0, p1, p2)), sign(turn(p1, p2, p3)), sign(turn(p2, p3, p0))};
    for (int i = 1; i < 4; ++i)
        if (turns[i] == -turns[0]) {
            fill_as_two_triangles(renderer, rendition, p, turns, pen);
            return;
        }

    float const lengths[4] = {edge_length(p0, p1), edge_length(p1, p2), edge_length(p2, p3), edge_length(p3, p0)};
    int c = lengths[0] > lengths[1] ? 0 : 1;
    if (lengths[2] > lengths[c])
        c = 2;
    if (lengths[3] > lengths[c])
        c = 3;
    Vec const base = to_vec(p[c]);
    Vec const base_end = to_vec(p[(c + 1) % 4]);
    Vec const far_of_end = to_vec(p[(c + 2) % 4]);
    Vec const far_of_base = to_vec(p[(c + 3) % 4]);
    Vec const normal = inward_normal(p[c], p[(c + 1) % 4], lengths[c], winding);
    // A vertex in line with its neighbours can give a height just below 0; it is 0.
    float const h1 = std::max(dot_xy(far_of_end - base_end, normal), 0.0F);
    float const h3 = std::max(dot_xy(far_of_base - base, normal), 0.0F);
    bool const end_side_high = h1 > h3;
    Vec const low_base = end_side_high ? base : base_end;
    Vec const low_far = end_side_high ? far_of_base : far_of_end;
    Vec const high_base = end_side_high ? base_end : base;
    Vec const high_far = end_side_high ? far_of_end : far_of_base;
    float const high = std::max(h1, h3);
    float const low = std::min(h1, h3);

    int const n = stroke_intervals(high, pen);
    if (n == 0)
        return;
    float const s = high / static_cast<float>(n);
    int const m = std::min(static_cast<int>(std::ceil(low / s)) - 1, n - 1);
    Vec const high_step = (s / high) * (high_far - high_base);
    Vec high_point = high_base;
    Vec low_point = low_base;
    Vec low_step = low > 0 ? (s / low) * (low_far - low_base) : Vec{0, 0, 0};
    bool on_top_edge = false;
    Stroke_Line line(n - 1);
    for (int k = 1; k < n; ++k) {
        high_point = high_point + high_step;
        if (k > m && !on_top_edge) {
            on_top_edge = true;
            // Past the lower far vertex the low side follows the top edge.
            low_step = (s / (high - low)) * (high_far - low_far);
            low_point = low_far + (static_cast<float>(k) - low / s) * low_step;
        } else {
            low_point = low_point + low_step;
        }
        if ((m - k) % 2 == 0)
            line.add(high_point, low_point);
        else
            line.add(low_point, high_point);
    }
    line.draw(renderer, rendition);
}
