#include <zorvi/raster/pen_fill.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr double coincidence = 1e-8;

struct Vec {
    float x, y;
};

Vec operator-(ZK_Point const& a, ZK_Point const& b) { return {a.x - b.x, a.y - b.y}; }
float length(Vec v) { return std::sqrt(v.x * v.x + v.y * v.y); }
bool coincide(ZK_Point const& a, ZK_Point const& b) { return static_cast<double>(length(a - b)) < coincidence; }
float cross(Vec a, Vec b) { return a.x * b.y - a.y * b.x; }

// The offset that moves an edge by the signed distance, to its right for a positive one.
Vec offset(Vec edge, float distance) {
    float const scale = distance / length(edge);
    return {scale * edge.y, -scale * edge.x};
}

// Moves the vertex to where the moved previous edge meets the moved edge, at most one edge length along it.
void move_vertex(ZK_Point& vertex, Vec previous, Vec previous_offset, Vec edge, Vec edge_offset) {
    float const d = cross(previous, edge);
    if (std::fabs(static_cast<double>(d)) < coincidence) {
        vertex.x += edge_offset.x;
        vertex.y += edge_offset.y;
        return;
    }
    float t = ((edge_offset.x - previous_offset.x) * previous.y - (edge_offset.y - previous_offset.y) * previous.x) / d;
    t = std::clamp(t, -1.0F, 1.0F);
    vertex.x += edge_offset.x + t * edge.x;
    vertex.y += edge_offset.y + t * edge.y;
}

void copy_xy(ZK_Point* points, int from, int to, ZK_Point const& source) {
    for (int k = from; k < to; ++k) {
        points[k].x = source.x;
        points[k].y = source.y;
    }
}

// The vertex with the largest y, of those the largest x, of those the first.
int extreme_vertex(int count, ZK_Point const* p) {
    int e = 0;
    for (int i = 1; i < count; ++i)
        if (p[i].y > p[e].y || (p[i].y == p[e].y && p[i].x > p[e].x))
            e = i;
    return e;
}

} // namespace

// The winding is read at the extreme vertex, where the polygon is convex, so every offset points inward whichever
// way the polygon runs. Edges are always taken from unmoved positions.
void ZR_Shrink_DC_Polygon(int count, ZK_Point* p, int distance) {
    if (distance == 0 || count < 3 || !p)
        return;
    int const e = extreme_vertex(count, p);
    int before = e;
    do
        before = before == 0 ? count - 1 : before - 1;
    while (before != e && coincide(p[before], p[e]));
    if (before == e)
        return;
    int after = e;
    do
        after = after == count - 1 ? 0 : after + 1;
    while (coincide(p[after], p[e]));
    float const turn = cross(p[after] - p[e], p[before] - p[e]);
    if (std::fabs(static_cast<double>(turn)) < coincidence)
        return;
    float const s = turn < 0 ? static_cast<float>(distance) : -static_cast<float>(distance);

    int last = count - 1;
    while (last > 1 && coincide(p[last], p[0]))
        --last;
    if (last <= 1)
        return;
    Vec const closing = p[0] - p[last];
    Vec const closing_offset = offset(closing, s);
    Vec previous = closing;
    Vec previous_offset = closing_offset;
    int i = 0;
    while (i < last) {
        int j = i + 1;
        while (j <= last && coincide(p[j], p[i]))
            ++j;
        if (j > last)
            break; // vertices i to last coincide: they move with the last one
        Vec const edge = p[j] - p[i];
        Vec const edge_offset = offset(edge, s);
        move_vertex(p[i], previous, previous_offset, edge, edge_offset);
        copy_xy(p, i + 1, j, p[i]);
        previous = edge;
        previous_offset = edge_offset;
        i = j;
    }
    move_vertex(p[last], previous, previous_offset, closing, closing_offset);
    copy_xy(p, i, last, p[last]);
    copy_xy(p, last + 1, count, p[last]);
}
