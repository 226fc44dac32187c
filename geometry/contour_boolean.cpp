/*
 * Combines two contour sets in a plane, resolves a single set against itself, or cuts polylines by
 * a region. The entry point answers empty, mixed and already settled input directly; the rest
 * becomes a graph whose edges are split where they overlap or cross, so that one ray from a
 * piece's midpoint can speak for the whole piece. Each piece gets a code for each operand, telling
 * on which of its sides that operand's interior lies, and masks derived from the operation select
 * pieces by these codes. The walks then link selected pieces and overwrite their codes, so
 * classification must be complete before a walk starts, and a graph yields one result only.
 */
#include "geometry/contour_graph.h"

#include <zorvi/geometry/contour_set.h>

#include <limits>

namespace zorvi::detail {
namespace {

// of_operand[k] holds the bits that an edge of operand k needs in its code for the other operand.
// The line operations give operand 0 an empty mask, since the region's own edges are not part of
// their result.
struct Masks {
    std::int32_t of_operand[2];
    bool polylines;
};

constexpr std::int32_t inside_other = 4;
constexpr std::int32_t outside_other = 3;

Masks masks_of(std::int32_t type) {
    switch (type) {
    case ZK_Contour_Operation::intersection: return {{inside_other, inside_other}, false};
    case ZK_Contour_Operation::union_of: return {{outside_other, outside_other}, false};
    // A difference keeps the first set's edges outside the second, and the second's edges inside
    // the first, which become the rim of what is cut away.
    case ZK_Contour_Operation::this_minus_other: return {{outside_other, inside_other}, false};
    case ZK_Contour_Operation::other_minus_this: return {{inside_other, outside_other}, false};
    case ZK_Contour_Operation::lines_inside: return {{0, inside_other}, true};
    // Every type without a case above ends here, lines_outside among them.
    default: return {{0, outside_other}, true};
    }
}

// Classifies every piece by rays from its midpoint, then walks the selected pieces into contours or polylines.
template <class Real> class Boolean_Result {
public:
    using Graph = Contour_Graph<Real>;
    using Point = ZK_Point_Of<Real>;
    using Vertex = Boolean_Vertex<Real>;
    using Edge = Boolean_Edge<Real>;
    using Loop = Boolean_Loop<Real>;

    Boolean_Result(Graph& graph, std::int32_t const (&modes)[2], std::int32_t type)
        : g(graph), operand_modes{modes[0], modes[1]}, masks(masks_of(type)),
          equal_masks(masks.of_operand[0] == masks.of_operand[1]) {
        // Sized once, so that the walks never move what they gathered.
        points.reserve(g.point_budget);
        counts.reserve(g.point_budget);
    }

    // Whether any piece lies inside its own operand, or shares its place with another. Along a contour the codes
    // change only where another edge meets it, so a ray is cast only from the first piece after such a place.
    bool classify() {
        bool any = false;
        for (Loop* loop = g.loops; loop; loop = loop->next) {
            // The last piece whose ray still holds for the pieces after it; null makes the next
            // unclassified piece cast its own.
            Edge const* known = nullptr;
            Edge* e = loop->first->outgoing;
            do {
                if (known && (e->overlapped || e->start->ring_next != e->start))
                    known = nullptr;
                // One of the codes may be set beforehand, as code[1] is for polylines and for a
                // set processed alone, so only unclassified ones are filled.
                if (e->code[0] == unclassified || e->code[1] == unclassified) {
                    if (known) {
                        for (int k = 0; k < 2; ++k)
                            if (e->code[k] == unclassified)
                                e->code[k] = known->code[k];
                        any = any || e->code[0] == interior_on_both || e->code[1] == interior_on_both;
                    } else {
                        // The call stands first: behind a true `any` it would be skipped, and the
                        // piece would stay without codes.
                        any = classify(e) || any;
                        // The codes of an overlapped piece include its ring, which the next piece
                        // need not share.
                        known = e->overlapped ? nullptr : e;
                    }
                }
                any = any || e->overlapped;
                e = e->end->outgoing;
            } while (e->start != loop->first);
        }
        return any;
    }

    // For a set processed alone. Run before classify, it leaves only code[0] to be found by rays,
    // while selected reads code[1] as the other operand's code.
    void mark_other_operand_outside() {
        for (Loop* loop = g.loops; loop; loop = loop->next) {
            Edge* const first = loop->first->outgoing;
            Edge* e = first;
            do {
                e->code[1] = interior_on_neither;
                e = e->end->outgoing;
            } while (e->start != loop->first);
        }
    }

    // Returns false when a walk finds no way on.
    bool assemble_regions() {
        for (Loop* loop = g.loops; loop; loop = loop->next) {
            // A walk may pass into other loops; the pieces it takes there are marked used, and are
            // passed over when their own loop is reached.
            collect_pieces(loop);
            for (Edge* w : pieces)
                if (selected(w) && !walk_region(w))
                    return false;
        }
        return true;
    }

    void assemble_polylines(ZK_Contour_Set_Data const& region, bool inside) {
        for (Loop* loop = g.loops; loop; loop = loop->next) {
            if (loop->first->operand != 1)
                continue;
            collect_pieces(loop);
            for (Edge* w : pieces) {
                if (!selected(w))
                    continue;
                std::size_t const begin = points.size();
                // The start point is added once, then the end of each piece, so a closed polyline
                // of three pieces that is selected whole gives four points, the last equal to the
                // first.
                add(w->start->point);
                for (Edge* e = w;;) {
                    e->code[0] = e->code[1] = used;
                    add(e->end->point);
                    e = e->end->outgoing;
                    if (e == w || !selected(e))
                        break;
                }
                add_count(begin);
            }
        }
        // A contour that shrinks to one place in the plane has no piece to cast a ray from, so its
        // point is tested against the region itself. Added twice, it makes a polyline of two
        // points, for which the graph's budget holds one point more.
        for (Loop* loop = g.single_points; loop; loop = loop->next) {
            Point const& p = loop->first->point;
            if (region.point_inside(p) == inside) {
                std::size_t const begin = points.size();
                add(p);
                add(p);
                add_count(begin);
            }
        }
    }

    // Each entry of counts covers the next run of points, so a walk adds all its points first and
    // then its one count.
    ZK_Sequence<Point> points;
    ZK_Sequence<std::int32_t> counts;

private:
    Real u(Point const& p) const { return g.u(p); }
    Real v(Point const& p) const { return g.v(p); }

    void add(Point const& p) { points.push_back(p); }
    void add_count(std::size_t begin) { counts.push_back(static_cast<std::int32_t>(points.size() - begin)); }

    void collect_pieces(Loop* loop) {
        pieces.clear();
        Edge* e = loop->first->outgoing;
        do {
            pieces.push_back(e);
            e = e->end->outgoing;
        } while (e->start != loop->first);
    }

    // Two crossings in the same direction leave 0 under even-odd and 2 under signed winding;
    // settle reads a nonzero counter as inside.
    void count(std::int32_t& counter, int operand, bool upward) const {
        if (operand_modes[operand] == even_odd)
            counter = 1 - counter;
        else
            counter += upward ? 1 : -1;
    }

    // The first coordinate after the vertex, along its contour, that leaves the ray's line; the line's own value
    // when the contour never leaves it.
    template <class Coordinate> static Real next_off_line(Vertex const* m, Real line, Coordinate coordinate) {
        for (Vertex const* h = m->outgoing->end; h != m; h = h->outgoing->end)
            if (Real const c = coordinate(h->point); c != line)
                return c;
        return line;
    }

    // The ray runs toward lower u from a steep edge and toward higher v from a flat one, so it
    // never runs along the edge itself. The counts c describe the side by which the ray leaves; d
    // adds the overlap ring and so describes the opposite side.
    bool classify(Edge* e) {
        Point const &s = e->start->point, &t = e->end->point;
        Real const mu = (u(s) + u(t)) * Real(0.5), mv = (v(s) + v(t)) * Real(0.5);
        bool const steep = std::abs(v(t) - v(s)) > std::abs(u(t) - u(s));
        std::int32_t c[2]{0, 0};
        // The edges of E's overlap ring are counted below, not by the ray: marked once, they are passed over at
        // the cost of one comparison however long the ring.
        ++ring_stamp;
        Edge* member = e;
        do {
            member->ring_mark = ring_stamp;
            member = member->overlap_next;
        } while (member != e);
        auto const test = [&](Edge* other) {
            if (other->ring_mark == ring_stamp)
                return;
            Point const &o = other->start->point, &m = other->end->point;
            auto const u_of = [this](Point const& p) { return u(p); };
            auto const v_of = [this](Point const& p) { return v(p); };
            if (steep) {
                // Only ends strictly on opposite sides of the line count here; an end on the line
                // makes the product zero and goes to the branch below.
                if ((v(m) - mv) * (v(o) - mv) < 0) {
                    if (mu > u(o) + (u(m) - u(o)) * (mv - v(o)) / (v(m) - v(o)))
                        count(c[other->operand], other->operand, v(m) > v(o));
                } else if (v(m) == mv && v(o) != mv && mu > u(m)) {
                    // The edge that arrives on the line answers for the whole passage, and edges
                    // that lie on the line or leave it are passed over. With mv = 1, a contour
                    // through v = 0, 1, 2 counts once, upward; one through 0, 1, 0 only touches
                    // the line and counts nothing.
                    Real const after = next_off_line(other->end, mv, v_of);
                    if (v(o) < mv && mv < after)
                        count(c[other->operand], other->operand, true);
                    else if (v(o) > mv && mv > after)
                        count(c[other->operand], other->operand, false);
                }
            } else {
                // The same rules with the axes exchanged: growing u now counts as upward.
                if ((u(m) - mu) * (u(o) - mu) < 0) {
                    if (mv < v(o) + (v(m) - v(o)) * (mu - u(o)) / (u(m) - u(o)))
                        count(c[other->operand], other->operand, u(m) > u(o));
                } else if (u(m) == mu && u(o) != mu && mv < v(m)) {
                    Real const after = next_off_line(other->end, mu, u_of);
                    if (u(o) < mu && mu < after)
                        count(c[other->operand], other->operand, true);
                    else if (u(o) > mu && mu > after)
                        count(c[other->operand], other->operand, false);
                }
            }
        };
        constexpr Real lowest = std::numeric_limits<Real>::lowest(), highest = std::numeric_limits<Real>::max();
        if (steep)
            g.grid.query({lowest, mv, mu, mv}, test);
        else
            g.grid.query({mu, mv, mu, highest}, test);
        // Take the square (0,0), (1,0), (1,1), (0,1) with signed winding. The ray from the bottom
        // edge meets the top edge, so c = -1, and the bottom edge's own +1 gives d = 0: interior
        // on side a. The ray from the top edge meets nothing, so c = 0 and d = -1: interior on
        // side b.
        std::int32_t d[2]{c[0], c[1]};
        Edge* r = e;
        do {
            Point const &rs = r->start->point, &re = r->end->point;
            count(d[r->operand], r->operand, steep ? v(re) > v(rs) : u(re) > u(rs));
            r = r->overlap_next;
        } while (r != e);
        // A member of the ring between the same two places would cast the same ray past the same edges, and the
        // ring's count is the same for all: it takes its codes from this ray. Without this, a long ring costs a ray
        // for each member, each meeting every piece of the graph.
        for (r = e->overlap_next; r != e; r = r->overlap_next)
            if (same_place(r, s, t))
                settle(r, c, d);
        settle(e, c, d);
        return e->code[0] == interior_on_both || e->code[1] == interior_on_both;
    }

    // Direction does not matter, because sides a and b are told apart by the ray and not by the
    // way the edge runs. Depth is left out, since the operands may stand at different depths.
    bool same_place(Edge const* r, Point const& s, Point const& t) const {
        Point const &rs = r->start->point, &re = r->end->point;
        auto const equal = [this](Point const& a, Point const& b) { return u(a) == u(b) && v(a) == v(b); };
        return (equal(rs, s) && equal(re, t)) || (equal(rs, t) && equal(re, s));
    }

    // Codes an edge from the counts of operands' edges that the ray crossed, without and with its overlap ring.
    static void settle(Edge* e, std::int32_t const (&c)[2], std::int32_t const (&d)[2]) {
        for (int k = 0; k < 2; ++k) {
            if (e->code[k] != unclassified)
                continue;
            // An edge with its own operand's interior on neither side bounds that operand no more
            // than one with it on both sides, so the two share a code and selected treats them
            // alike.
            std::int32_t const own_neither = e->operand == k ? interior_on_both : interior_on_neither;
            e->code[k] = c[k] != 0 ? (d[k] != 0 ? interior_on_both : interior_on_side_a)
                                   : (d[k] != 0 ? interior_on_side_b : own_neither);
        }
    }

    // An edge must first pass by its own operand's code, then by its place relative to the other
    // operand. Polylines carry interior_on_neither as their own code.
    bool selected(Edge const* e) const {
        std::int32_t const own = e->code[e->operand];
        if ((own & interior_on_neither) == 0)
            return false;
        std::int32_t const other = e->code[1 - e->operand];
        // Here both outlines run along the same place, and the mask alone cannot decide. Union and
        // intersection keep the edge when both interiors lie on the same side; a difference keeps
        // it when they lie on opposite sides, as where two squares stand side by side.
        if (e->overlapped && (other == interior_on_side_a || other == interior_on_side_b))
            return equal_masks ? (own & other) != 0 : own != other;
        return (other & masks.of_operand[e->operand]) != 0;
    }

    // Marks all coincident edges together, so that a shared place enters the result once.
    static void mark_ring(Edge* e) {
        Edge* r = e;
        do {
            r->code[0] = r->code[1] = used;
            r = r->overlap_next;
        } while (r != e);
    }

    // Builds one contour starting with w. Each step adds the vertex it reaches, so the start point
    // of w comes last in the contour.
    bool walk_region(Edge* w) {
        std::size_t const begin = points.size();
        Edge* current = w;
        bool forward = true;
        for (;;) {
            // This comes before the search for the way on, which could otherwise turn back along a
            // coincident edge.
            mark_ring(current);
            Vertex* reached = forward ? current->end : current->start;
            add(reached->point);
            Edge* natural = forward ? reached->outgoing : reached->incoming;
            // Tested ahead of selected, because w was marked used in the first step and would no
            // longer be recognised as the way on.
            if (natural == w)
                break;
            if (selected(natural)) {
                current = natural;
                continue;
            }
            // The contour's own next piece is not wanted, so the walk changes to another contour
            // through this place. An outgoing edge is followed forward, an incoming one backward.
            Edge* found = nullptr;
            for (Vertex* h = reached->ring_next; h != reached && !found; h = h->ring_next) {
                if (selected(h->outgoing)) {
                    found = h->outgoing;
                    forward = true;
                } else if (selected(h->incoming)) {
                    found = h->incoming;
                    forward = false;
                }
            }
            if (found) {
                current = found;
                continue;
            }
            // Nothing was found, so `forward` still tells how the current piece was walked.
            Vertex const* other_end = forward ? current->start : current->end;
            // Without a way on, the walk is complete only if w meets this place through another
            // vertex of the ring. The search ends early at the current piece's far end, should
            // that stand in the same ring.
            bool closes = false;
            for (Vertex* h = reached->ring_next; h != reached; h = h->ring_next) {
                if (h->outgoing == w || h->incoming == w) {
                    closes = true;
                    break;
                }
                if (h == other_end)
                    break;
            }
            // The points gathered so far stay behind without a count, so the caller has to give up
            // the whole result.
            if (!closes)
                return false;
            break;
        }
        add_count(begin);
        return true;
    }

    Graph& g;
    std::int32_t operand_modes[2];
    Masks masks;
    bool equal_masks;
    ZK_Sequence<Edge*> pieces;
    // Raised for each ray, which makes the marks of earlier rays stale without clearing them.
    std::uint32_t ring_stamp = 0;
};

template <class Real> ZK_Contour_Set_Data* owned_copy(ZK_Contour_Set_Data const& set, std::int32_t mode) {
    auto* copy = new ZK_Contour_Set_Data(set.contour_count, set.counts, set.points_of<Real>(), true);
    copy->mode = mode;
    return copy;
}

// Non-null `points` means that the set holds float coordinates; otherwise they are read as double.
ZK_Contour_Set_Data* copy_of(ZK_Contour_Set_Data const& set, std::int32_t mode) {
    return set.points ? owned_copy<float>(set, mode) : owned_copy<double>(set, mode);
}

ZK_Contour_Set_Data* empty_set() { return new ZK_Contour_Set_Data(0, static_cast<ZK_Point_D const*>(nullptr), false); }

template <class Real>
ZK_Contour_Set_Data const* process_graph(ZK_Contour_Set_Data const& set, ZK_Contour_Set_Data const* other,
                                         std::int32_t type) {
    auto& info = set.info<Real>();
    ZK_Contour_Processing_Info* other_info = other ? &other->info<Real>() : nullptr;
    // Both operands are projected by the axes of the first set, so that their coordinates can be
    // compared.
    if (info.axis_u == ZK_Contour_Processing_Info::unset_axis)
        Contour_Sweep<Real>::compute_projection_axes(info, set.total_points, set.points_of<Real>());
    info.operand_modes[0] = set.mode;
    info.operand_modes[1] = other ? other->mode : ZK_Contour_Processing_Info::no_operand;
    Masks const masks = masks_of(type);

    Contour_Graph<Real> graph(set, other, masks.polylines, info, other_info);
    // The order matters: the crossing pass uses the candidates gathered here and skips pairs
    // already joined by an overlap. Settling comes last, because it reads an info still unsettled
    // after both passes as free of crossings.
    graph.overlap_pass();
    graph.crossing_pass();
    graph.settle_self_crossing();

    Boolean_Result<Real> result(graph, info.operand_modes, type);
    if (!other) {
        result.mark_other_operand_outside();
        // Where no piece lies inside its own set and none is shared, winding and parity read the same.
        if (!result.classify())
            return copy_of(set, even_odd);
        if (!result.assemble_regions())
            return copy_of(set, independent_contours);
    } else if (masks.polylines) {
        result.classify();
        result.assemble_polylines(set, type == ZK_Contour_Operation::lines_inside);
    } else {
        result.classify();
        if (!result.assemble_regions())
            return empty_set();
    }
    return new ZK_Contour_Set_Data(static_cast<int>(result.counts.size()), result.counts.data(), result.points.data(),
                                   true);
}

} // namespace
} // namespace zorvi::detail

// Every result other than null is a newly allocated set, even where it only repeats an operand.
// Null is returned for one case: two sets with contours, one in float and the other in double.
ZK_Contour_Set_Data const* ZK_Contour_Set_Data::process(ZK_Contour_Operation const& operation,
                                                        ZK_Contour_Set_Data const* other) const {
    using namespace zorvi::detail;
    std::int32_t const type = operation.type;
    // What remains when the other operand is empty: union and this_minus_other leave this set
    // unchanged, and the other operations leave nothing.
    bool const keeps_this = type == ZK_Contour_Operation::union_of || type == ZK_Contour_Operation::this_minus_other;
    // The reverse case, with this set empty. Lines outside an empty region are all the lines, so
    // lines_outside keeps them too.
    bool const keeps_other = type == ZK_Contour_Operation::union_of || type == ZK_Contour_Operation::other_minus_this ||
                             type == ZK_Contour_Operation::lines_outside;
    if (other && other->contour_count <= 0)
        return keeps_this ? copy_of(*this, mode) : empty_set();
    if (other && contour_count <= 0)
        return keeps_other ? copy_of(*other, other->mode) : empty_set();
    // Checked after the empty cases, so an empty operand may be of either precision.
    if (other && (points != nullptr) != (other->points != nullptr))
        return nullptr;
    if (!other && mode == even_odd)
        return copy_of(*this, even_odd);
    // Contours may be present and still hold no points, which the counts tested above do not show.
    if (total_points <= 0)
        return other && keeps_other ? copy_of(*other, even_odd) : empty_set();
    if (points)
        return process_graph<float>(*this, other, type);
    return process_graph<double>(*this, other, type);
}
