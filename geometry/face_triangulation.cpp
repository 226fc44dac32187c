/*
 * Turns a face, given as an index list of one or more loops, into triangles handed to a callback.
 * A lone triangle goes straight through and a convex loop is cut as a strip. Other faces are
 * projected to a plane, cut into runs of equal height and swept from the lowest run up. Regions
 * are named by index, and a separate list keeps them from left to right. A run finds its region by
 * the vertex id that the region expects next, so the runs and the by_id table must be complete
 * before the sweep starts.
 */
#include <zorvi/core/memory.h>
#include <zorvi/geometry/face_triangulation.h>
#include <zorvi/geometry/polygon_rank.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <limits>

namespace {

using zorvi::detail::Block;

// Tells the callback which way made the triangle; a lone triangle counts as swept.
enum Strip_Flag : long { swept = 0, strip = 1 };

// The sum of two bits: 2 when the run's predecessor lies higher, 1 when its successor does. Runs
// of equal height are sorted by it, so maxima close or merge regions before minima look for a
// place.
enum Run_Kind : int { maximum = 0, regular_up = 1, regular_down = 2, minimum = 3 };

// The two coordinates that a face keeps, by the axis dropped.
enum Projection : int { keep_yz = 0, keep_zx = 1, keep_xy = 2 };

// A projected vertex: its place in the face list names it, its index goes to the callback.
struct Face_Vertex {
    float x, y;
    long index;
    // At least 1, since a count comes before it in the list, so -1 can mean no vertex. Ids differ
    // even where an index or a position repeats.
    int id;
};

bool coincide(Face_Vertex const& a, Face_Vertex const& b) { return a.x == b.x && a.y == b.y; }

// Consecutive vertices of one loop at exactly the same height. After add_runs, S is the left end.
// In a run without width, B is on the left at a minimum or maximum, and is the lower neighbour
// otherwise.
struct Run {
    ZK_Sequence<Face_Vertex> vertices; // in loop order, S first and E last
    Face_Vertex before, after;         // B and A
    int kind = maximum;
    // True when the stored order runs against the loop's.
    bool reversed = false;
    Face_Vertex const& first() const { return vertices.front(); }
    Face_Vertex const& last() const { return vertices.back(); }
    bool has_extent() const { return vertices.size() > 1; }
};

// A y-monotone part of the face between two boundary chains, each a stack of vertices not yet covered.
struct Region {
    // Bottom to top. Between two steps at most one stack holds more than one vertex, and both
    // start at the same vertex.
    ZK_Sequence<Face_Vertex> left, right;
    // The next vertex up on each side, by which a later run finds its region.
    int expected_left = -1, expected_right = -1; // ids; -1 once that boundary has ended at a merge
};

// The idea: a sweep upward over horizontal runs of vertices. Each region keeps a funnel of two stacks and cuts off
// every triangle that a new vertex can see; minima open or split regions, maxima end or merge them.
class Face_Sweep {
public:
    Face_Sweep(ZK_Face_Triangle_Callback to, void* data) : callback(to), user_data(data) {}

    void run(ZK_Sequence<Run>& runs) {
        // Pointers into runs, so that list must not grow during the sweep.
        ZK_Sequence<Run*> sorted;
        for (Run& r : runs)
            sorted.push_back(&r);
        std::sort(sorted.begin(), sorted.end(), [](Run const* a, Run const* b) {
            return a->first().y != b->first().y ? a->first().y < b->first().y : a->kind < b->kind;
        });
        if (sorted.empty())
            return;
        // The lowest run shows how its loop winds in the plane, and the triangles are given the
        // same winding. Further loops may wind either way, because add_runs has already turned
        // their runs.
        ccw = !sorted.front()->reversed;
        for (Run* r : sorted) {
            if (r->kind == minimum)
                on_minimum(*r);
            else if (r->kind == maximum)
                on_maximum(*r);
            else
                on_regular(*r);
        }
    }

private:
    // Takes the corners counterclockwise in the projected plane. Triangles with two corners at one
    // spot are dropped here, so the callers may pass repeated points.
    void emit(Face_Vertex const& p, Face_Vertex const& a, Face_Vertex const& b) {
        if (coincide(p, a) || coincide(p, b) || coincide(a, b))
            return;
        if (ccw)
            callback(user_data, swept, p.index, a.index, b.index);
        else
            callback(user_data, swept, p.index, b.index, a.index);
    }

    // The reference holds until regions grows, which happens in on_minimum and split.
    Region& at(std::size_t place) { return regions[static_cast<std::size_t>(order[place])]; }
    // Gives order.size() for a region no longer listed.
    std::size_t place_of(int region) const {
        return static_cast<std::size_t>(std::find(order.begin(), order.end(), region) - order.begin());
    }
    // Leaves the slot in regions, so the other indices keep their meaning. The region must still
    // be listed.
    void remove(int region) { order.erase(order.begin() + static_cast<std::ptrdiff_t>(place_of(region))); }
    int neighbour(int region, int step) const {
        auto const place = static_cast<std::ptrdiff_t>(place_of(region)) + step;
        return place >= 0 && place < static_cast<std::ptrdiff_t>(order.size()) ? order[static_cast<std::size_t>(place)]
                                                                               : -1;
    }

    // Adds P on the right of the region; returns the region that holds the funnel afterwards, -1 when none does.
    int add_right(int r, Face_Vertex const& p) {
        // One pass per region. If the left side has ended at a merge, the region is finished once
        // P has covered its funnel, and P goes on to the neighbour. The order shrinks each time,
        // so the loop ends.
        for (;;) {
            Region& g = regions[static_cast<std::size_t>(r)];
            auto& right = g.right;
            // P cuts off the top edge only while it lies strictly left of the line from b through
            // a. With b (4,0), a (5,1) and P (5,2), 1*0 >= 1*1 fails, so the triangle goes out and
            // a is popped. With P (7,2), 1*2 >= 1*1 holds and the loop stops.
            while (right.size() >= 2) {
                Face_Vertex const a = right.back(), b = right[right.size() - 2];
                // A level edge that goes rightward up the stack is a floor that P sees from above;
                // one that goes leftward stops the loop.
                if (a.y == b.y) {
                    if (b.x > a.x)
                        break;
                    if (!coincide(a, b))
                        emit(p, b, a);
                } else if ((a.y - b.y) * (p.x - a.x) >= (p.y - a.y) * (a.x - b.x)) {
                    // Points in one line stop here too, which keeps a for a later vertex.
                    break;
                } else {
                    emit(p, b, a);
                }
                right.pop_back();
            }
            // A funnel on the left faces P, so it is covered without a test. Its top becomes the
            // new bottom of both stacks, and the caller pushes P above it.
            if (g.left.size() >= 2) {
                for (std::size_t i = g.left.size() - 1; i > 0; --i)
                    emit(p, g.left[i], g.left[i - 1]);
                Face_Vertex const top = g.left.back();
                g.left.assign(1, top);
                if (!right.empty())
                    right.back() = top;
            }
            if (g.expected_left >= 0)
                return r;
            int const next = neighbour(r, -1) >= 0 ? neighbour(r, -1) : neighbour(r, 1);
            remove(r);
            if (next < 0)
                return -1;
            r = next;
        }
    }

    // The mirror of add_right: it tests the left stack, fans the right one and tries the right
    // neighbour first.
    int add_left(int r, Face_Vertex const& p) {
        for (;;) {
            Region& g = regions[static_cast<std::size_t>(r)];
            auto& left = g.left;
            while (left.size() >= 2) {
                Face_Vertex const a = left.back(), b = left[left.size() - 2];
                if (a.y == b.y) {
                    if (a.x > b.x)
                        break;
                    if (!coincide(a, b))
                        emit(p, a, b);
                } else if ((p.y - a.y) * (a.x - b.x) >= (a.y - b.y) * (p.x - a.x)) {
                    break;
                } else {
                    emit(p, a, b);
                }
                left.pop_back();
            }
            if (g.right.size() >= 2) {
                for (std::size_t i = g.right.size() - 1; i > 0; --i)
                    emit(p, g.right[i - 1], g.right[i]);
                Face_Vertex const top = g.right.back();
                g.right.assign(1, top);
                if (!left.empty())
                    left.back() = top;
            }
            if (g.expected_right >= 0)
                return r;
            int const next = neighbour(r, 1) >= 0 ? neighbour(r, 1) : neighbour(r, -1);
            remove(r);
            if (next < 0)
                return -1;
            r = next;
        }
    }

    // Covers a level run from the point x below it, then cuts the run down to S. Callers copy T
    // beforehand, and has_extent() is false afterwards.
    void fan(Run& run, Face_Vertex const& x) {
        for (std::size_t i = run.vertices.size() - 1; i > 0; --i)
            emit(x, run.vertices[i], run.vertices[i - 1]);
        run.vertices.resize(1);
    }

    Face_Vertex const& vertex(int id) const { return by_id[id]; }

    // Where a new minimum's region goes: before the region, into it (a split), or on.
    bool lies_left_of(Run const& run, Region const& e) const {
        // A side that ended at a merge has no edge to compare with. A minimum above a merge
        // therefore passes the merge's left region, and lies_inside finds it in the right one.
        if (e.expected_left < 0 || e.left.empty())
            return false;
        Face_Vertex const &c = e.left.back(), &f = vertex(e.expected_left), &t = run.last(), &a = run.after;
        // The edge from c to f must pass right of T at T's height: c (0,0), f (2,4) and T (0,2)
        // give 2*2 > 4*0, as the edge is at x = 1 there. At equal heights x decides, and for
        // coinciding points the directions of the two upward edges.
        if (t.y != c.y)
            return (f.x - c.x) * (t.y - c.y) > (f.y - c.y) * (t.x - c.x);
        return c.x > t.x || (coincide(t, c) && (a.y - t.y) * (f.x - c.x) > (f.y - c.y) * (a.x - t.x));
    }
    bool lies_inside(Run const& run, Region const& e) const {
        // Only the right edge is tested, because on_minimum has already asked lies_left_of for
        // this region.
        if (e.expected_right < 0 || e.right.empty())
            return false;
        Face_Vertex const &b = e.right.back(), &g = vertex(e.expected_right), &s = run.first(), &t = run.last(),
                          &a = run.after;
        if (s.y != b.y)
            return (s.y - b.y) * (g.x - b.x) > (g.y - b.y) * (s.x - b.x);
        return b.x > s.x || (coincide(s, b) && (a.y - t.y) * (g.x - b.x) > (g.y - b.y) * (a.x - t.x));
    }

    // The run is the floor of its region, so all of it starts the right stack and S alone the
    // left. Regions are asked from left to right; when none answers, the new one goes to the right
    // end.
    void on_minimum(Run& run) {
        Region made;
        made.left.push_back(run.first());
        for (Face_Vertex const& v : run.vertices)
            made.right.push_back(v);
        made.expected_left = run.before.id;
        made.expected_right = run.after.id;
        for (std::size_t place = 0; place < order.size(); ++place) {
            if (lies_left_of(run, at(place))) {
                regions.push_back(std::move(made));
                order.insert(order.begin() + static_cast<std::ptrdiff_t>(place), static_cast<int>(regions.size() - 1));
                return;
            }
            if (lies_inside(run, at(place))) {
                split(order[place], run, made);
                return;
            }
        }
        regions.push_back(std::move(made));
        order.push_back(static_cast<int>(regions.size() - 1));
    }

    // Divides region e around a run inside it: e keeps the part left of S, and made becomes the
    // part right of T.
    void split(int e, Run& run, Region& made) {
        Face_Vertex const s = run.first(), t = run.last();
        Region* g = &regions[static_cast<std::size_t>(e)];
        Face_Vertex const c = g->left.back(), b = g->right.back();
        // Here c is the merge vertex and no new region is needed. The run is tied to c, T carries
        // on this region's left side and S the left neighbour's right side.
        if (g->expected_left < 0) {
            fan(run, c);
            e = add_left(e, t);
            if (e < 0)
                return;
            regions[static_cast<std::size_t>(e)].left.push_back(t);
            regions[static_cast<std::size_t>(e)].expected_left = run.after.id;
            int const left = neighbour(e, -1);
            if (left >= 0) {
                int const r = add_right(left, s);
                if (r >= 0) {
                    regions[static_cast<std::size_t>(r)].right.push_back(s);
                    regions[static_cast<std::size_t>(r)].expected_right = run.before.id;
                }
            }
            return;
        }
        // The funnel is on the right. T and S cut off what they see of it, the rest stays with e,
        // and made starts from b.
        if (g->right.size() >= 2) {
            e = add_right(e, t);
            if (e < 0)
                return;
            if (run.has_extent()) {
                fan(run, regions[static_cast<std::size_t>(e)].right.back());
                e = add_right(e, s);
                if (e < 0)
                    return;
            }
            made.left.assign(1, b);
            made.right.assign(1, b);
        } else if (g->left.size() >= 2) {
            e = add_left(e, s);
            if (e < 0)
                return;
            if (run.has_extent()) {
                fan(run, regions[static_cast<std::size_t>(e)].left.back());
                e = add_left(e, t);
                if (e < 0)
                    return;
            }
            Region& h = regions[static_cast<std::size_t>(e)];
            // The funnel left over borders the part right of the run, so made takes both stacks
            // and e starts again from c.
            std::swap(h.left, made.left);
            std::swap(h.right, made.right);
            h.left.assign(1, c);
            h.right.assign(1, c);
        } else {
            // No funnel to cut, so only a run with width needs covering.
            if (run.has_extent())
                fan(run, c);
            made.left.assign(1, b);
            made.right.assign(1, b);
            regions[static_cast<std::size_t>(e)].right.back() = c;
        }
        made.left.push_back(t);
        Region& h = regions[static_cast<std::size_t>(e)];
        h.right.push_back(s);
        made.expected_left = run.after.id;
        // Must be read before the next line replaces it: made inherits the old right side, and e
        // gets a new one that climbs from S.
        made.expected_right = h.expected_right;
        h.expected_right = run.before.id;
        std::size_t const place = place_of(e) + 1;
        // This may move the regions, so h must not be used below.
        regions.push_back(std::move(made));
        order.insert(order.begin() + static_cast<std::ptrdiff_t>(place), static_cast<int>(regions.size() - 1));
    }

    // A run is stored left to right however the boundary climbs through it, so a region may wait
    // for either end. Where the boundary steps inward, the run is a ceiling: it is fanned from
    // below and only its far end is pushed. Where it steps outward, the run is a floor and all its
    // vertices are pushed.
    void on_regular(Run& run) {
        Face_Vertex const s = run.first(), t = run.last();
        for (std::size_t place = 0; place < order.size(); ++place) {
            int e = order[place];
            Region const& g = at(place);
            if (g.expected_left == s.id) {
                e = add_left(e, s);
                if (e >= 0 && run.has_extent()) {
                    fan(run, regions[static_cast<std::size_t>(e)].left.back());
                    e = add_left(e, t);
                }
                if (e >= 0) {
                    regions[static_cast<std::size_t>(e)].left.push_back(t);
                    regions[static_cast<std::size_t>(e)].expected_left = run.after.id;
                }
                return;
            }
            if (g.expected_left == t.id) {
                e = add_left(e, t);
                if (e >= 0) {
                    Region& h = regions[static_cast<std::size_t>(e)];
                    // Right to left, as the boundary climbs here, so S ends on top and B comes
                    // next.
                    for (std::size_t i = run.vertices.size(); i-- > 0;)
                        h.left.push_back(run.vertices[i]);
                    h.expected_left = run.before.id;
                }
                return;
            }
            if (g.expected_right == s.id) {
                e = add_right(e, s);
                if (e >= 0) {
                    Region& h = regions[static_cast<std::size_t>(e)];
                    for (Face_Vertex const& v : run.vertices)
                        h.right.push_back(v);
                    h.expected_right = run.after.id;
                }
                return;
            }
            if (g.expected_right == t.id) {
                e = add_right(e, t);
                if (e >= 0 && run.has_extent()) {
                    fan(run, regions[static_cast<std::size_t>(e)].right.back());
                    e = add_right(e, s);
                }
                if (e >= 0) {
                    regions[static_cast<std::size_t>(e)].right.push_back(s);
                    regions[static_cast<std::size_t>(e)].expected_right = run.before.id;
                }
                return;
            }
        }
    }

    // A region that waits for S on its left side ends under the run. One that waits for S on its
    // right side merges with its right neighbour. A run that no region expects, such as a loop of
    // one height, changes no region.
    void on_maximum(Run& run) {
        Face_Vertex const s = run.first(), t = run.last();
        for (std::size_t place = 0; place < order.size(); ++place) {
            int e = order[place];
            if (at(place).expected_left == s.id) {
                end_region(e, run, s, t);
                return;
            }
            if (at(place).expected_right == s.id) {
                merge(e, run, s, t);
                return;
            }
        }
    }

    void end_region(int e, Run& run, Face_Vertex const& s, Face_Vertex const& t) {
        int d = e;
        // A merge lies between S and T, so S is added region by region until the one that waits
        // for T is reached.
        if (regions[static_cast<std::size_t>(e)].expected_right != t.id) {
            for (int r = e;;) {
                std::size_t const before = order.size();
                int const next = add_left(r, s);
                if (next < 0)
                    return;
                d = next;
                // Without the size test, a region that add_left leaves in place would keep this
                // loop going forever.
                if (order.size() == before || regions[static_cast<std::size_t>(next)].expected_right == t.id)
                    break;
                r = next;
            }
        }
        Face_Vertex use = t;
        if (run.has_extent()) {
            Region const& g = regions[static_cast<std::size_t>(d)];
            // With the funnel on the right, the run is fanned from its top and S covers the funnel
            // next. Otherwise T is left to cover the left one.
            if (g.right.size() >= 2) {
                fan(run, g.right.back());
                use = s;
            } else {
                fan(run, g.left.back());
            }
        }
        std::size_t const before = order.size();
        int const r = add_right(d, use);
        // An equal size means add_right removed nothing, so r is still to be closed. add_left may
        // remove r itself, hence the test before remove.
        if (r >= 0 && order.size() == before) {
            add_left(r, s);
            if (place_of(r) < order.size())
                remove(r);
        }
    }

    // S becomes the top of both inner sides, and the run is the floor of the right region. The -1
    // on each makes a later add_left or add_right finish one region and go on in the other.
    void merge(int e, Run& run, Face_Vertex const& s, Face_Vertex const& t) {
        int const r = add_right(e, s);
        if (r < 0)
            return;
        regions[static_cast<std::size_t>(r)].right.push_back(s);
        regions[static_cast<std::size_t>(r)].expected_right = -1;
        int const next = neighbour(r, 1);
        if (next < 0)
            return;
        int const h = add_left(next, t);
        if (h < 0)
            return;
        Region& g = regions[static_cast<std::size_t>(h)];
        for (std::size_t i = run.vertices.size(); i-- > 0;)
            g.left.push_back(run.vertices[i]);
        g.expected_left = -1;
    }

    ZK_Face_Triangle_Callback callback;
    void* user_data;
    bool ccw = true;

public:
    // Entries are added but not erased; order tells which are in use.
    ZK_Sequence<Region> regions;
    ZK_Sequence<int> order; // regions from left to right
    // The vertices by id, to read an expected vertex's coordinates.
    Face_Vertex const* by_id = nullptr;
};

} // namespace

namespace {

// Drops the axis that the normal points along most.
Projection projection_by_normal(float x, float y, float z) {
    // z is dropped only when strictly greatest, and y wins a tie with x: (1,1,1) keeps z and x.
    x = std::abs(x), y = std::abs(y), z = std::abs(z);
    if (x > y && !(z > x))
        return keep_yz;
    if (x <= y && !(z > y))
        return keep_zx;
    return keep_xy;
}

Face_Vertex project(ZK_Point const& p, Projection code, long index, int id) {
    // The pairs follow the cycle x, y, z, so a loop's winding as seen from the positive end of the
    // dropped axis is the same in each case. The second coordinate is the sweep's height.
    switch (code) {
    case keep_yz: return {p.y, p.z, index, id};
    case keep_zx: return {p.z, p.x, index, id};
    default: return {p.x, p.y, index, id};
    }
}

Projection projection_of(ZK_Point const* points, ZK_Vector const* normal, int const* loop, int n) {
    // A missing or zero normal leaves the choice to the loop's own shape.
    if (normal && !(normal->x == 0 && normal->y == 0 && normal->z == 0))
        return projection_by_normal(normal->x, normal->y, normal->z);
    float lo[3]{INFINITY, INFINITY, INFINITY}, hi[3]{-INFINITY, -INFINITY, -INFINITY};
    ZK_Vector newell{0, 0, 0};
    for (int i = 0; i < n; ++i) {
        ZK_Point const& p = points[loop[i]];
        ZK_Point const& q = points[loop[(i + 1) % n]];
        float const c[3]{p.x, p.y, p.z};
        for (int k = 0; k < 3; ++k)
            lo[k] = std::min(lo[k], c[k]), hi[k] = std::max(hi[k], c[k]);
        // Newell's sum: each component is twice the signed area of the loop seen along that axis.
        newell = newell + ZK_Vector{(p.y - q.y) * (p.z + q.z), (p.z - q.z) * (p.x + q.x), (p.x - q.x) * (p.y + q.y)};
    }
    float const ex = hi[0] - lo[0], ey = hi[1] - lo[1], ez = hi[2] - lo[2];
    Projection const code = ey > ex ? (ex <= ez ? keep_yz : keep_xy) : (ey <= ez ? keep_zx : keep_xy);
    // The smallest extent is not always the face's normal, as for a low wall in the plane x = y: where keeping
    // the other two axes leaves the face no area, its own normal decides.
    float const kept_area = code == keep_yz ? newell.x : code == keep_zx ? newell.y : newell.z;
    // The wall (0,0,0), (4,4,0), (4,4,1), (0,0,1) has extents 4, 4 and 1, which would drop z. Its
    // newell is (8,-8,0), so the kept area is 0 and the normal picks keep_zx.
    if (kept_area == 0 && !(newell.x == 0 && newell.y == 0 && newell.z == 0))
        return projection_by_normal(newell.x, newell.y, newell.z);
    return code;
}

// Zigzags between the two ends of the loop and keeps its winding. Vertices 0 to 5 give 0 1 5, 1 2
// 5, 5 2 4 and 2 3 4; with five, the last triangle is the odd one, 4 2 3. n must be at least 4,
// because e gets its loop index inside the for loop.
void emit_strip(int const* loop, int n, ZK_Face_Triangle_Callback callback, void* user_data) {
    int const pairs = (n - 2) / 2;
    long d = loop[0], e = 0;
    for (int k = 0; k < pairs; ++k) {
        e = loop[n - 1 - k];
        long const c = loop[k + 1];
        callback(user_data, strip, d, c, e);
        callback(user_data, strip, c, loop[k + 2], e);
        d = e;
    }
    if (n % 2 == 1)
        callback(user_data, strip, e, loop[pairs + 1], loop[pairs + 2]);
}

// Cuts one loop into runs of equal y; the last run joins the first when the loop closes at the same height.
void add_runs(ZK_Sequence<Face_Vertex> const& loop, ZK_Sequence<Run>& runs) {
    // Earlier loops may already be in runs; counting from here keeps the loops apart.
    std::size_t const begin = runs.size();
    for (std::size_t i = 0; i < loop.size(); ++i) {
        if (runs.size() == begin || loop[i].y != runs.back().first().y)
            runs.emplace_back();
        runs.back().vertices.push_back(loop[i]);
    }
    std::size_t count = runs.size() - begin;
    if (count > 1 && runs.back().last().y == runs[begin].first().y) {
        Run& first = runs[begin];
        // The last run precedes the first in loop order, so it goes in front: heights 0, 0, 1, 1,
        // 0 give the runs 4 0 1 and 2 3.
        ZK_Sequence<Face_Vertex> joined = std::move(runs.back().vertices);
        joined.insert(joined.end(), first.vertices.begin(), first.vertices.end());
        first.vertices = std::move(joined);
        runs.pop_back();
        --count;
    }
    // A pass of its own, while the runs are still in loop order; the next pass reverses some and
    // would swap the ends read here.
    for (std::size_t i = 0; i < count; ++i) {
        Run& r = runs[begin + i];
        r.before = runs[begin + (i + count - 1) % count].last();
        r.after = runs[begin + (i + 1) % count].first();
    }
    for (std::size_t i = 0; i < count; ++i) {
        Run& r = runs[begin + i];
        Face_Vertex const &s = r.first(), &t = r.last(), &b = r.before, &a = r.after;
        // A loop of one height is its own neighbour and becomes a maximum.
        r.kind = (b.y > s.y ? regular_down : 0) + (a.y > t.y ? regular_up : 0);
        bool reverse = false;
        // Without width, the slopes towards B and A decide. A minimum at (0,0) with B (1,1) and A
        // (-1,1) gives 1*1 > 1*(-1) and is reversed, which puts B on the left.
        if (s.x != t.x)
            reverse = s.x > t.x;
        else if (r.kind == maximum)
            reverse = (b.y - s.y) * (a.x - t.x) > (a.y - t.y) * (b.x - s.x);
        else if (r.kind == minimum)
            reverse = (a.y - t.y) * (b.x - s.x) > (b.y - s.y) * (a.x - t.x);
        else
            reverse = b.y > a.y;
        if (reverse) {
            std::reverse(r.vertices.begin(), r.vertices.end());
            std::swap(r.before, r.after);
            r.reversed = true;
        }
    }
}

} // namespace

// The list holds, for each loop, a count and then that many indices into points. Nothing is
// emitted when the first count is below 3 or does not fit the list.
void ZR_Triangulate_Face(ZK_Point const* points, ZK_Vector const* normal, int const* face_list,
                         int const* face_list_end, ZK_Face_Triangle_Callback callback, void* user_data) {
    if (!face_list || face_list >= face_list_end)
        return;
    auto const entries = static_cast<int>(face_list_end - face_list);
    int const n = face_list[0];
    if (n < 3 || n >= entries)
        return;
    if (entries == n + 1) {
        if (n == 3) {
            callback(user_data, swept, face_list[1], face_list[2], face_list[3]);
            return;
        }
        // Only a convex loop may be cut in order; stars and combs rank as complex.
        if (ZR_Rank_Polygon(points, face_list, face_list_end) == ZK_Polygon_Rank::convex) {
            emit_strip(face_list + 1, n, callback, user_data);
            return;
        }
    }
    // The first loop sets the plane for all loops.
    Projection const code = projection_of(points, normal, face_list + 1, n);
    // One slot per list entry, so a vertex's place serves as its id.
    Block<Face_Vertex> by_id = zorvi::detail::make_block<Face_Vertex>(static_cast<std::size_t>(entries));
    ZK_Sequence<Run> runs;
    ZK_Sequence<Face_Vertex> loop;
    for (int at = 0; at < entries;) {
        // A negative count is read by its magnitude. The smallest int has no positive counterpart
        // and is read as an empty loop.
        int const count = std::abs(face_list[at] == std::numeric_limits<int>::min() ? 0 : face_list[at]);
        // A loop that claims more entries than remain ends the reading, and the loops before it
        // are still swept.
        if (count > entries - at - 1)
            break;
        loop.clear();
        for (int i = 1; i <= count; ++i) {
            by_id[at + i] = project(points[face_list[at + i]], code, face_list[at + i], at + i);
            loop.push_back(by_id[at + i]);
        }
        if (count > 0)
            add_runs(loop, runs);
        at += count + 1;
    }
    Face_Sweep sweep(callback, user_data);
    // Borrowed: the block must outlive the sweep.
    sweep.by_id = by_id.get();
    sweep.run(runs);
}
