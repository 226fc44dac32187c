/*
 * Cuts the region described by a contour set into polygons of limited size and hands them, with
 * the sources of their points, to a callback. polygonize_set tries the direct routes first and
 * runs the sweep for what is left. The sweep's on_ handlers collect vertices in a chain on each
 * edge; when two neighbours end a piece, close_piece takes both chains, walks them with step, and
 * emits the result through write_polygon and deliver. The members count and pend carry the
 * polygon's size between these methods. Closing a piece can change or free neighbouring edges, so
 * handlers read them again afterwards.
 */
#include "geometry/contour_sweep.h"

#include <zorvi/geometry/contour_set.h>
#include <zorvi/geometry/polygon_rank.h>

namespace zorvi::detail {
namespace {

// Takes the place of a caller's limit below 3, so that the walk still has a bound to compare with:
// limits of 0 and 2 both become 65535.
constexpr int no_limit = 65535;
// Serves twice: as the least limit that is taken at face value, and as the number of vertices a
// polygon must reach before the size limit can stop its growth, since fewer points enclose
// nothing.
constexpr int smallest_limit = 3;

// Polygon callback, its user data and a table that maps the sources of a triangulated polygon back to the set's.
template <class Real> struct Polygon_Target {
    // The arrays passed to it can be locals or buffers that are refilled for the next polygon, so
    // the callback must copy what it wants to keep.
    ZK_Contour_Polygon_Callback_Of<Real> callback;
    void* user_data;
    // Null when the indices already refer to the set being triangulated; otherwise it needs an
    // entry for each point of the polygon that is triangulated.
    ZK_Contour_Point_Source const* sources;
};

template <class Real>
void triangle_to_polygon_adapter(ZK_Point_Of<Real> const* a, ZK_Point_Of<Real> const* b, ZK_Point_Of<Real> const* c,
                                 ZK_Contour_Point_Source const* sa, ZK_Contour_Point_Source const* sb,
                                 ZK_Contour_Point_Source const* sc, void* data) {
    auto const& target = *static_cast<Polygon_Target<Real> const*>(data);
    ZK_Point_Of<Real> const corners[3]{*a, *b, *c};
    ZK_Contour_Point_Source sources[3]{*sa, *sb, *sc};
    // Indices arrive as positions within the triangulated points. With a table of {7, 2, 9, 4}, a
    // corner with index 2 goes on as source 9. Negative indices have no entry and pass unchanged.
    if (target.sources)
        for (ZK_Contour_Point_Source& source : sources)
            if (source.source_index >= 0)
                source = target.sources[source.source_index];
    target.callback(3, corners, sources, target.user_data);
}

// The polygonizing sweep. Chains are never popped here: each keeps every vertex of its side of a monotone piece,
// and the piece is cut into convex polygons when it closes.
template <class Real> class Polygonizing_Sweep : public Sweep_Frame<Polygonizing_Sweep<Real>, Real> {
    using Frame = Sweep_Frame<Polygonizing_Sweep<Real>, Real>;
    // The base reaches the handlers through the derived type, and they are private here.
    friend Frame;
    using Frame::eps, Frame::left_side, Frame::right_side, Frame::s, Frame::a, Frame::b, Frame::z, Frame::y, Frame::u,
        Frame::v, Frame::synthetic, Frame::link_before, Frame::begin_opening;
    using typename Frame::Sweep, typename Frame::Point, typename Frame::Event, typename Frame::Edge,
        typename Frame::Chain, typename Frame::Vertex;

public:
    // The limit must be at least 3, which polygonize_set ensures. With 2, a polygon that restarts
    // at count 2 in close_piece could take no step, and its cuts would stay where they are.
    Polygonizing_Sweep(Sweep& sweep, Polygon_Target<Real> to, int limit) : Frame(sweep), target(to), most(limit) {}

private:
    // Compares coordinates, not pointers, and looks back two points. A repeat of the last point is
    // skipped; after A, B a second A removes B and leaves A, so a spike without area does not
    // reach the polygon.
    void append_output_point(Chain const* c) {
        std::size_t const n = out_points.size();
        if (n >= 1 && out_points[n - 1] == *c->point)
            return;
        if (n >= 2 && out_points[n - 2] == *c->point) {
            out_points.pop_back();
            out_sources.pop_back();
            return;
        }
        out_points.push_back(*c->point);
        out_sources.push_back({c->source});
    }

    // Hands the gathered polygon on; one that is too long or not convex goes as triangles.
    void deliver() {
        // The first polygon of a piece begins and ends at the closing vertex, because that vertex
        // tops both chains; one of the two copies has to go.
        if (out_points.size() >= 2 && out_points.back() == out_points.front()) {
            out_points.pop_back();
            out_sources.pop_back();
        }
        auto const k = static_cast<int>(out_points.size());
        // k is taken after repeats are dropped, so a flat piece can shrink to two points or fewer
        // and is then passed over. The size test matters too: close_piece can send the whole rest
        // of a piece, which may exceed the limit.
        if (k > 2 && (k > most || ZR_Rank_Polygon(k, out_points.data()) != ZK_Polygon_Rank::convex)) {
            ZK_Contour_Set_Data const piece(k, out_points.data(), false);
            Polygon_Target<Real> table{target.callback, target.user_data, out_sources.data()};
            piece.triangulate(triangle_to_polygon_adapter<Real>, &table);
            pend = 0;
        } else {
            if (k > 2)
                target.callback(k, out_points.data(), out_sources.data(), target.user_data);
            // From here until step resets it, pend holds the size of the polygon just delivered,
            // and the walk adds it to the size of the next one. The branch for triangles leaves 0
            // instead, so the next polygon may grow to the full limit.
            pend = k;
        }
        out_points.clear();
        out_sources.clear();
    }

    // Whether one more vertex fits beside the committed and the pending ones. With most 6, count 3
    // and pend 2 the sum is 6 and fits; with pend 3 it is 7 and does not.
    bool room() const { return count < smallest_limit || pend + count + 1 <= most; }

    static std::size_t chain_length(Chain const* c) {
        std::size_t n = 0;
        for (; c; c = c->next)
            ++n;
        return n;
    }

    // One step of the walk up both chains. Returns false when the polygon must end here.
    bool step(Chain*& lc, Chain*& lcut, Chain*& rc, Chain*& rcut, bool& right_active) {
        Chain* ln = lc->next;
        Chain* rn = rc->next;
        auto const cut_here = [&] {
            if (room())
                return true;
            pend = most;
            return false;
        };
        // With the left chain used up, its cursor is committed first and the turn passes to the
        // right. Right vertices are then committed one per step, as a fan around lcut, until that
        // chain ends too.
        if (!ln) {
            if (right_active) {
                if (!cut_here())
                    return false;
                lcut = lc;
                right_active = false;
            } else if (rcut == rc) {
                if (!rn)
                    return false;
                rc = rcut = rn;
                ++count;
            } else {
                if (!cut_here())
                    return false;
                rcut = rc;
                count += pend;
            }
        } else if (!rn) {
            lc = lcut = ln;
            ++count;
        } else if (right_active) {
            // v falls along next, so the chain whose next vertex has the greater v comes first.
            // With rn at v 8 and ln at v 5 the right vertex is taken; on a tie the awaited side
            // wins.
            if (v(rn->point) >= v(ln->point)) {
                if (!cut_here())
                    return false;
                lcut = lc;
                rc = rcut = rn;
                count += pend + 1;
                pend = 0;
                // The turn normally passes to the other side. It stays on the right when the new
                // right vertex is level with lc and the one after it still comes before ln.
                right_active = v(lc->point) == v(rn->point) && rn->next && v(rn->next->point) > v(ln->point);
            } else if ((v(ln->point) - v(rc->point)) * (u(lcut->point) - u(rc->point)) <=
                       (v(lcut->point) - v(rc->point)) * (u(ln->point) - u(rc->point))) {
                // The test compares the directions from rc to lcut and to ln. With rc (10, 0),
                // lcut (0, 5) and ln (9, 1), -10 <= -5 holds: ln lies inside the line from rc to
                // lcut, so it stays pending. With ln (0, -5), 50 <= -50 fails and ln is committed
                // at once.
                lc = ln;
                ++pend;
            } else {
                if (!cut_here())
                    return false;
                rcut = rc;
                lc = lcut = ln;
                count += pend + 1;
                pend = 0;
            }
        } else {
            if (v(ln->point) >= v(rn->point)) {
                if (!cut_here())
                    return false;
                rcut = rc;
                lc = lcut = ln;
                count += pend + 1;
                pend = 0;
                // Mirrors the rule for the right side: the turn passes to the right unless ln is
                // level with rc and the left vertex after it is not behind rn.
                right_active = !(v(ln->point) == v(rc->point) && ln->next && v(ln->next->point) >= v(rn->point));
            } else if ((v(rcut->point) - v(lc->point)) * (u(rn->point) - u(lc->point)) <=
                       (v(rn->point) - v(lc->point)) * (u(rcut->point) - u(lc->point))) {
                rc = rn;
                ++pend;
            } else {
                if (!cut_here())
                    return false;
                lcut = lc;
                rc = rcut = rn;
                count += pend + 1;
                pend = 0;
            }
        }
        return true;
    }

    // Writes the left chain from its top down to the cut, then the right chain from its cut back up to its top, and
    // lets go of the points above the cuts.
    void write_polygon(Chain*& left, Chain* lcut, Chain*& right, Chain* rcut) {
        for (Chain* c = left;; c = c->next) {
            append_output_point(c);
            if (c == lcut)
                break;
        }
        // Chains link only towards older points, so the right side is collected first and read
        // backwards. That keeps a single direction around the whole polygon.
        ZK_Sequence<Chain*> upward;
        for (Chain* c = right;; c = c->next) {
            upward.push_back(c);
            if (c == rcut)
                break;
        }
        for (std::size_t i = upward.size(); i-- > 0;)
            append_output_point(upward[i]);
        // The cut vertices stay as the new tops, because the next polygon shares the line between
        // them.
        release_above(left, lcut);
        release_above(right, rcut);
    }

    void release_above(Chain*& top, Chain* cut) {
        while (top != cut) {
            Chain* below = top->next;
            // The link is cleared first so that only this one node is handed to release_chain and
            // the rest of the chain stays in use.
            top->next = nullptr;
            s.release_chain(top);
            top = below;
        }
    }

    // Whether the line from the dead edge's chain top to the lower end of the edge that the run passes over runs
    // right of A, so that a piece closed along it would leave A's corner out.
    bool cuts_off_a(Edge const* dead, Edge const* passed) const {
        if (!dead->chain || !passed || !passed->lower)
            return false;
        Point const *m = dead->chain->point, *w = passed->lower;
        // Positive when the line passes right of A. With m (0, 0), w (4, 10) and A (1, 5) the
        // result is 4 * 5 - 10 * 1 = 10: at v 5 the line is at u 2, to the right of A. A point
        // exactly on the line gives 0 and does not count.
        return (u(w) - u(m)) * (v(a.point) - v(m)) - (v(w) - v(m)) * (u(a.point) - u(m)) > 0;
    }

    static Chain* last_of(Chain* c) {
        while (c->next)
            c = c->next;
        return c;
    }

    // Whether the polygons that the walk cuts from a fan of the chain, from `from` to its end, around the apex all
    // turn the same way, so that none of them folds back over the one before.
    bool fan_turns_one_way(Chain const* apex, Chain const* from) const {
        bool left_turn = false, right_turn = false;
        // Starts from the size of the last delivered polygon, as the real walk will, so that the
        // replay cuts the fan at the same vertices. A change to the loop in close_piece or to
        // deliver has to be repeated here.
        int last = pend;
        ZK_Sequence<Point> polygon;
        for (Chain const* start = from; start->next;) {
            Chain const* end = start;
            int k = 2;
            // With most 6 and a last polygon of 4, the next one stops at 3 because 4 + 3 exceeds
            // 6. The one after it reaches 4, since 3 + 3 still fits and 3 + 4 does not.
            while (k < most && end->next && (k < smallest_limit || last + k <= most)) {
                end = end->next;
                ++k;
            }
            polygon.clear();
            polygon.push_back(*apex->point);
            Real area = 0;
            for (Chain const* c = start;; c = c->next) {
                polygon.push_back(*c->point);
                if (c == end)
                    break;
                Point const *o = apex->point, *p = c->point, *q = c->next->point;
                // Adds the signed areas of the triangles around the apex, doubled. A polygon whose
                // sum is 0 counts as turning neither way.
                area += (u(p) - u(o)) * (v(q) - v(o)) - (v(p) - v(o)) * (u(q) - u(o));
            }
            left_turn = left_turn || area > 0;
            right_turn = right_turn || area < 0;
            bool const whole = k <= most && ZR_Rank_Polygon(k, polygon.data()) == ZK_Polygon_Rank::convex;
            last = k > 2 && !whole ? 0 : k;
            start = end;
        }
        return !(left_turn && right_turn);
    }

    // Closes the piece between E and its right neighbour at P, cutting it into convex polygons of at most the
    // limit's vertices.
    void close_piece(Edge* e, Vertex p) {
        Edge* f = e->next;
        if (!f)
            return;
        s.push(e, p);
        s.push(f, p);
        Chain* left = std::exchange(e->chain, nullptr);
        Chain* right = std::exchange(f->chain, nullptr);
        Chain *lc = left, *lcut = left, *rc = right, *rcut = right;
        // The walk starts by waiting for the side whose next vertex is nearer to P; on a tie that
        // is the left.
        bool right_active = right->next && (!left->next || v(right->next->point) > v(left->next->point));
        pend = 0;
        // P tops both chains and counts once. Later polygons start at 2, for the two cut vertices
        // that they share with the one before.
        count = 1;
        // Each step moves a cursor or a cut, or turns to the other side, so the work is bounded by the chains.
        auto budget = static_cast<std::ptrdiff_t>(4 * (chain_length(left) + chain_length(right)) + 16);
        for (;;) {
            while (count < most && (lcut->next || rcut->next) && (count < smallest_limit || pend + count <= most) &&
                   --budget > 0 && step(lc, lcut, rc, rcut, right_active)) {
            }
            write_polygon(left, lcut, right, rcut);
            deliver();
            if (!(lcut->next || rcut->next) || budget <= 0)
                break;
            count = 2;
            lc = lcut;
            rc = rcut;
            // With one chain used up, the walk fans the other from the last point. When the polygons of that fan
            // would fold back over one another, the rest goes whole instead, and is cut into triangles that stay
            // inside.
            if (!lcut->next != !rcut->next && !fan_turns_one_way(lcut->next ? rcut : lcut, lcut->next ? lcut : rcut)) {
                write_polygon(left, last_of(left), right, last_of(right));
                deliver();
                break;
            }
        }
        s.release_chain(left);
        s.release_chain(right);
        s.remove_dead_pairs_right(e);
    }

    // Closes the piece right of E, then drops E and its neighbour; the edge left of E takes over.
    Edge* close_and_drop(Edge* e, Vertex p) {
        close_piece(e, p);
        Edge* f = e->next;
        Edge* left = e->prev;
        if (!f)
            return nullptr;
        s.unlink(e, f);
        s.free_edge(e);
        s.free_edge(f);
        return left;
    }

    void pass_through(Edge* e, Vertex p) { s.push(e, p); }

    // Moves the edge on from A to its next segment, then sorts it among neighbours that share its
    // top point, since only the lower ends tell which of them runs further left.
    bool on_passing() {
        Edge* e = s.edge_of(a);
        if (!e)
            return false;
        s.push(e, z, true);
        s.set_lower(e, y);
        auto const same_top = [](Edge const* x, Edge const* w) {
            return x->chain && w->chain && *x->chain->point == *w->chain->point;
        };
        // Compares slopes without dividing. From a top at (0, 0), a lower end at (1, 4) leaves
        // before one at (2, 4), as 1 * 4 < 2 * 4. It reads the first edge's chain unchecked, so
        // same_top has to be tested before it.
        auto const leaves_before = [this](Edge const* first, Edge const* second) {
            Point const* t = first->chain->point;
            return (u(first->lower) - u(t)) * (v(second->lower) - v(t)) <
                   (u(second->lower) - u(t)) * (v(first->lower) - v(t));
        };
        while (Edge* p = e->prev) {
            if (!p->is_live() || !same_top(p, e) || !leaves_before(e, p))
                break;
            // A piece lies between p and e only when e is a right side. It ends at Z, and both
            // edges start new chains there before their segments are exchanged.
            if (e->side == right_side) {
                close_piece(p, z);
                s.push(p, z, true);
                s.push(e, z, true);
            }
            s.exchange_geometry(e, p);
            s.check(e, e->next, 0, eps);
            e = p;
        }
        while (Edge* n = e->next) {
            if (!n->is_live() || !same_top(n, e) || !leaves_before(n, e))
                break;
            if (e->side == left_side) {
                close_piece(e, z);
                s.push(e, z, true);
                s.push(n, z, true);
            }
            s.exchange_geometry(e, n);
            s.check(e->prev, e, eps, 0);
            e = n;
        }
        // After the drop the old e is gone. The edge left of the dead pair takes its place, so the
        // vertex and the lower end have to be set again on that one.
        if (e->side == right_side && e->prev && !e->prev->is_live()) {
            e = close_and_drop(e->prev, z);
            if (!e)
                return false;
            s.push(e, z, true);
            s.set_lower(e, y);
        } else if (e->side == left_side && e->next && !e->next->is_live()) {
            close_piece(e, z);
            s.push(e, z, true);
        }
        s.check(e->prev, e, eps, 0);
        s.check(e, e->next, 0, eps);
        return true;
    }

    // The two edges keep their places in the list and trade segments instead: e goes on to B and
    // its partner to Y.
    bool on_crossing() {
        Edge* e = s.edge_of(a);
        if (!e || !e->next)
            return false;
        Edge* f = e->next;
        // A left side has a piece between itself and its neighbour, and that piece ends at the
        // crossing. With a right side the chains simply run on through A.
        if (e->side == left_side) {
            if (!f->is_live())
                close_piece(e, a);
            // The first close may have removed a dead neighbour: the edge beside e is read again.
            close_piece(e, a);
        }
        f = this->crossing_partner(e);
        if (!f)
            return false;
        s.push(e, a);
        s.set_lower(e, b);
        s.push(f, a);
        s.set_lower(f, y);
        Sweep::exchange_upper(e, f);
        s.check(e->prev, e, eps, 0);
        s.check(f, f->next, 0, eps);
        return true;
    }

    bool on_opening() {
        auto const [d, e, f] = begin_opening();
        if (!f)
            return true;
        Edge* x = e;
        if (f->side == left_side) {
            link_before(d, e, f);
        } else {
            // The pair opens inside a piece, so the sides are reversed: the piece left of A now
            // ends at d, and the one right of A begins at e.
            d->side = right_side;
            e->side = left_side;
            Edge* g = f->prev;
            if (!g) {
                s.free_edge(d);
                s.free_edge(e);
                return false;
            }
            if (g->is_live()) {
                Vertex const g_top = Sweep::top(g), f_top = Sweep::top(f);
                // The piece is split along a line from A to the later of the two tops, the one
                // with the greater v. If that is g's, or on a tie, e inherits g's chain and g
                // starts a short one; otherwise d inherits f's chain and f starts again.
                if (g_top.point && f_top.point && v(g_top.point) >= v(f_top.point)) {
                    s.push(e, g_top, true);
                    std::swap(g->chain, e->chain);
                } else {
                    // A piece closed since f's last vertex left f without a chain: f starts again from A.
                    if (f_top.point)
                        Sweep::replace_top(d, f_top);
                    std::swap(d->chain, f->chain);
                    s.push(d, a, true);
                }
                link_before(d, e, f);
            } else {
                Edge* h = g->prev;
                s.free_edge(d);
                s.free_edge(e);
                if (!h)
                    return false;
                // A dead pair already stands where the opening falls, so no new edges are needed:
                // h goes on to B, and g, its right neighbour, goes on to Y.
                s.push(h, a, true);
                s.set_lower(h, b);
                s.push(g, a, true);
                s.set_lower(g, y);
                s.check(h->prev, h, eps, eps);
                x = g;
            }
        }
        return walk_run(x);
    }

    // Follows a level run to the right from A until the segment from Z to Y lies left of the next
    // live edge, or no edge is left. vtx is the point that the run has reached so far.
    bool walk_run(Edge* x) {
        Vertex vtx = a;
        for (;;) {
            if (x->next && !x->next->is_live())
                close_piece(x, vtx);
            Edge* m = x->next;
            if (m && m->is_live()) {
                if (s.is_left_of_edge(m, z.point, y.point, true)) {
                    s.push(x, vtx);
                    s.push(x, z, true);
                    s.set_lower(x, y);
                    s.check(x->prev, x, eps, eps);
                    s.check(x, x->next, eps, eps);
                    return true;
                }
                Vertex made;
                if (!synthetic(m, made))
                    return false;
                s.push(x, vtx);
                if (x->side == left_side)
                    close_piece(x, made);
                s.push(x, made);
                vtx = made;
                // Edges stay in place and segments move: x keeps the segment it was passed over,
                // while the run's own segment goes to m, which becomes x in the next round. The
                // order of the list is kept without relinking.
                s.take_geometry(x, m);
                s.set_lower(m, y);
                s.check(x->prev, x, eps, eps);
            }
            x = x->next;
            if (!x)
                return false;
            if (!x->next) {
                s.push(x, vtx);
                s.push(x, z, true);
                s.set_lower(x, y);
                s.check(x->prev, x, eps, eps);
                return true;
            }
        }
    }

    // Does the same as walk_run, but for an edge that already ends at A. A dead pair on the left
    // of a right side is closed first, and the edge beyond it carries the run.
    bool on_rightward() {
        Edge* e = s.edge_of(a);
        if (!e)
            return false;
        Vertex vtx = a;
        if (e->side == right_side && e->prev && !e->prev->is_live()) {
            e = close_and_drop(e->prev, vtx);
            if (!e)
                return false;
        }
        while (e->next) {
            if (!e->next->is_live())
                close_piece(e, vtx);
            s.push(e, vtx);
            Edge* g = e->next;
            if (g && g->is_live()) {
                if (s.is_left_of_edge(g, z.point, y.point, true)) {
                    s.push(e, z, true);
                    s.set_lower(e, y);
                    s.check(e->prev, e, eps, 0);
                    s.check(e, e->next, 0, eps);
                    return true;
                }
                Vertex made;
                if (!synthetic(g, made))
                    return false;
                if (e->side == right_side) {
                    s.push(e, vtx);
                    s.push(e, made);
                } else {
                    // The piece between e and g ends at the vertex where the run meets g. Both
                    // edges then start new chains from that vertex.
                    close_piece(e, made);
                    s.push(e, made);
                    s.push(e->next, made);
                }
                vtx = made;
                s.take_geometry(e, g);
                s.set_lower(g, y);
                s.check(e->prev, e, eps, eps);
            }
            e = e->next;
            if (!e)
                return false;
        }
        s.push(e, vtx);
        s.push(e, z, true);
        s.set_lower(e, y);
        s.check(e->prev, e, eps, eps);
        return true;
    }

    // The mirror of on_rightward: it starts at the edge that ends at Z and moves left towards A,
    // so the edge that finishes the run goes on to B.
    bool on_leftward() {
        Edge* e = s.edge_of(z);
        if (!e)
            return false;
        Vertex vtx = z;
        if (e->side == left_side && e->next && !e->next->is_live())
            close_piece(e, z);
        for (;;) {
            if (!e->prev) {
                s.push(e, vtx);
                s.push(e, a, true);
                s.set_lower(e, b);
                s.check(e, e->next, eps, eps);
                return true;
            }
            if (!e->prev->is_live()) {
                e = close_and_drop(e->prev, vtx);
                if (!e)
                    return false;
            }
            s.push(e, vtx, true);
            Edge* o = e->prev;
            if (o && o->is_live()) {
                // When A and B are not left of o, the run ends before reaching it and e keeps its
                // place. Otherwise o is passed over and the segment moves one edge further left.
                if (!s.is_left_of_edge(o, a.point, b.point, true)) {
                    s.push(e, a, true);
                    s.set_lower(e, b);
                    s.check(e->prev, e, eps, 0);
                    s.check(e, e->next, 0, eps);
                    return true;
                }
                Vertex made;
                if (!synthetic(o, made))
                    return false;
                if (e->side == right_side) {
                    close_piece(o, made);
                    s.push(e, made);
                    s.push(o, made);
                } else {
                    s.push(e, vtx);
                    s.push(e, made);
                }
                vtx = made;
                s.take_geometry(e, o);
                s.set_lower(o, b);
                s.check(e, e->next, eps, eps);
            }
            e = e->prev;
            if (!e)
                return false;
        }
    }

    bool on_closing() {
        Edge* e = s.edge_of(a);
        if (!e || !e->next)
            return false;
        Edge* ending = Sweep::first_live_from(e->next);
        if (!ending)
            return false;
        // Compares pointers, so a different point with the same coordinates does not match. A
        // match means that no live edge lies between the two that end here.
        if (ending->lower == z.point)
            return close_neighbours(e);
        if (s.lies_clearly_left_of_edge(ending, z.point))
            return false;
        return close_over_edges(e);
    }

    // With a right side the gap between two pieces closes and they merge. With a left side the
    // piece itself ends and both edges are removed.
    bool close_neighbours(Edge* e) {
        if (e->side == right_side) {
            if (e->prev && !e->prev->is_live()) {
                e = close_and_drop(e->prev, a);
                if (!e)
                    return false;
            }
            s.push(e, a, true);
            if (a.point != z.point)
                s.push(e, z, true);
            // Both edges lose their lower ends but stay linked with their chains, so that a later
            // vertex can close the pieces on either side of them. Dead pairs already beside them
            // are closed first, so that two do not come to stand in one piece.
            e->lower = nullptr;
            Edge* n = e->next;
            if (!n)
                return false;
            if (n->next && !n->next->is_live())
                close_piece(n, z);
            s.push(n, z, true);
            n->lower = nullptr;
            s.check(e->prev, n->next, eps, eps);
            return true;
        }
        // A flat end has two distinct points, and both belong on the chain. With a pointed end, A
        // and Z are the same and Z alone is enough.
        if (a.point != z.point)
            s.push(e, a, true);
        if (e->next && !e->next->is_live())
            close_piece(e, z);
        Edge* p = e->prev;
        close_piece(e, z);
        Edge* partner = e->next;
        if (!partner)
            return false;
        s.unlink(e, partner);
        s.free_edge(e);
        s.free_edge(partner);
        if (p)
            s.check(p, p->next, eps, eps);
        return true;
    }

    // Handles a closing run from A to Z that passes over live edges. Two edges leave the list, and
    // the segments passed over each move to another edge so that their order from left to right is
    // kept.
    bool close_over_edges(Edge* e) {
        Vertex vtx{}, w{};
        bool has_w = false;
        Edge *p1 = nullptr, *p2 = nullptr;
        if (e->side == right_side) {
            // The piece beside a dead pair would close at the next vertex of the segment that e takes over; when
            // the line to it from the top of the pair passes right of A, the piece ends at A instead.
            if (e->prev && !e->prev->is_live() && cuts_off_a(e->prev, e->next)) {
                e = close_and_drop(e->prev, a);
                if (!e)
                    return false;
            }
            s.push(e, a, true);
            Edge* x = e->next;
            if (!synthetic(x, vtx))
                return false;
            s.push(e, vtx);
            s.take_geometry(e, x);
            if (x->next && !x->next->is_live())
                close_piece(x, vtx);
            Edge* k = x->next;
            if (!k)
                return false;
            Vertex w_first;
            // When k already ends at Z, Z itself closes the piece; a vertex made on k would only
            // repeat it.
            if (k->lower == z.point)
                w_first = z;
            else if (!synthetic(k, w_first))
                return false;
            s.push(x, vtx);
            close_piece(x, w_first);
            vtx = w_first;
            p1 = x;
            p2 = x->next;
        } else {
            if (e->next && !e->next->is_live())
                close_piece(e, a);
            s.push(e, a, true);
            if (!synthetic(e->next, vtx))
                return false;
            close_piece(e, vtx);
            p1 = e;
            p2 = e->next;
        }
        if (!p2)
            return false;
        // Holds a segment outside the list, because the edge that owns it is freed before the next
        // one can take it over.
        Edge geometry;
        Sweep::copy_geometry(&geometry, p2);
        Edge* l = p2->next;
        // Live edges stay for the whole walk; the first edge the walk passes over comes to stand beside this one.
        Edge* const before = p1->prev && p1->prev->is_live() ? p1->prev : nullptr;
        Edge* const runs_on = e->side == right_side ? e : nullptr;
        s.unlink(p1, p2);
        s.free_edge(p1);
        s.free_edge(p2);
        if (vtx.point == z.point) {
            // A merge that passed over one piece: e runs on along the segment it took, beside new neighbours.
            if (e->side == right_side) {
                s.check(e->prev, e, eps, eps);
                s.check(e, e->next, eps, eps);
            }
            return true;
        }
        // Each live edge takes the saved segment and leaves its own in exchange. With p2's segment
        // saved and l1, l2 and the ending edge following, l1 gets p2's, l2 gets l1's, and the
        // ending edge gets l2's after the loop.
        for (;; l = l->next) {
            if (!l)
                return false;
            if (!l->is_live())
                continue;
            if (l->lower == z.point)
                break;
            Vertex made;
            if (!synthetic(l, made))
                return false;
            s.push(l, made);
            if (l->side == right_side) {
                s.push(l, vtx);
                // From the second passed edge on, the piece to the left also needs the two points
                // between which the run crosses it, pushed in order from right to left.
                if (has_w && l->prev) {
                    s.push(l->prev, vtx);
                    s.push(l->prev, w);
                }
            }
            s.exchange_with_saved(l, &geometry);
            w = vtx;
            has_w = true;
            vtx = made;
        }
        if (l->side == right_side) {
            // A dead pair beside the ending edge closes first; its right boundary, left of it, takes over.
            while (l->prev && !l->prev->is_live()) {
                l = close_and_drop(l->prev, z);
                if (!l)
                    return false;
            }
            if (l->prev)
                close_piece(l->prev, z);
            s.push(l, vtx);
            s.take_geometry(l, &geometry);
            if (has_w && l->prev) {
                s.push(l->prev, vtx);
                s.push(l->prev, w);
            }
        } else {
            s.push(l, z);
            s.push(l, vtx);
            s.take_geometry(l, &geometry);
        }
        // The edge now runs on along the ending edge's segment, beside new neighbours.
        s.check(l->prev, l, eps, eps);
        s.check(l, l->next, eps, eps);
        if (before)
            s.check(before, before->next, eps, eps);
        // A merge's right boundary runs on along the first segment it passed over, beside the edge left of it.
        if (runs_on)
            s.check(runs_on->prev, runs_on, eps, eps);
        return true;
    }

    Polygon_Target<Real> target;
    int most;
    // Inside step this counts the vertices between a cut and its cursor; right after deliver it is
    // the size of the previous polygon.
    int pend = 0;
    int count = 0;
    // Runs in parallel with out_sources: a point and its source are added and removed together, so
    // equal indices belong together.
    ZK_Sequence<Point> out_points;
    ZK_Sequence<ZK_Contour_Point_Source> out_sources;
};

template <class Real>
void deliver_whole(ZK_Point_Of<Real> const* p, int n, int first_source, Polygon_Target<Real> const& target) {
    ZK_Scratch_Array<ZK_Contour_Point_Source> sources(n);
    for (int i = 0; i < n; ++i)
        sources[i] = {first_source + i};
    target.callback(n, p, sources.data(), target.user_data);
}

// The tests run from cheap to costly, and the sweep is the last resort. Without contours or points
// it returns without calling the callback.
template <class Real>
void polygonize_set(ZK_Contour_Set_Data const& set, Polygon_Target<Real> const& target, int limit) {
    ZK_Point_Of<Real> const* p = set.points_of<Real>();
    if (set.contour_count <= 0 || !p)
        return;
    int const most = limit >= smallest_limit ? limit : no_limit;
    // A single contour within the limit goes out unchanged if it is convex or has just two points.
    // One that is neither falls through to the steps below.
    if (set.contour_count == 1 && set.counts[0] <= most) {
        int const n = set.counts[0];
        if (n < 2)
            return;
        if (n == 2 || ZR_Rank_Polygon(n, p) == ZK_Polygon_Rank::convex) {
            deliver_whole(p, n, 0, target);
            return;
        }
    }
    // Tests the caller's limit, not most. The table is null because the triangles' indices already
    // refer to this set.
    if (limit == smallest_limit) {
        Polygon_Target<Real> plain{target.callback, target.user_data, nullptr};
        set.triangulate(triangle_to_polygon_adapter<Real>, &plain);
        return;
    }
    if (set.mode == nonzero_winding) {
        set.validate_processed_set();
        // The mode is tested again so that a processed set which is still nonzero cannot lead to
        // endless recursion.
        if (set.processed_set && set.processed_set->mode != nonzero_winding)
            polygonize_set(*set.processed_set, target, most);
        return;
    }
    if (set.mode == independent_contours && contours_face_alike(set, p)) {
        int offset = 0;
        // offset is both the contour's first point and its first source index. With counts 4 and
        // 3, the second contour starts at 4 and gets sources 4, 5 and 6; a negative count moves it
        // by 0.
        for (int k = 0; k < set.contour_count; offset += std::max(set.counts[k], 0), ++k) {
            int const n = set.counts[k];
            if (n > most) {
                ZK_Contour_Set_Data const one(n, p + offset, false);
                polygonize_set(one, target, most);
            } else {
                deliver_whole(p + offset, n > 0 ? n : 0, offset, target);
            }
        }
        return;
    }
    // A reference, so the values written next are in place before the sweep is built from the same
    // object.
    auto& info = set.info<Real>();
    info.polygon_callback = target.callback;
    info.user_data = target.user_data;
    info.max_polygon_size = most;
    Contour_Sweep<Real> sweep(set, info);
    Polygonizing_Sweep<Real>(sweep, target, most).run();
}

} // namespace
} // namespace zorvi::detail

// A limit below 3 stands for 65535, and 3 asks for triangles, although a single contour of two
// points is still handed over as it is.
void ZK_Contour_Set_Data::polygonize(Polygon_Callback callback, void* user_data, int limit) const {
    zorvi::detail::polygonize_set<float>(*this, {callback, user_data, nullptr}, limit);
}

void ZK_Contour_Set_Data::polygonize(Polygon_Callback_D callback, void* user_data, int limit) const {
    zorvi::detail::polygonize_set<double>(*this, {callback, user_data, nullptr}, limit);
}
