/*
 * Cuts the inside of a contour set into triangles and hands each one to a callback. A single
 * convex contour becomes a strip, a nonzero-winding set is replaced by its processed set, and
 * independent contours that face alike are taken one by one; the rest is swept. In the sweep, a
 * handler takes the event's points a, b, z and y, looks up the edges concerned, cuts off
 * triangles, and updates the chains, lower ends and links that later events build on. Where a
 * vertex both cuts a chain and joins it, it cuts first.
 */
#include "geometry/contour_sweep.h"

#include <zorvi/geometry/contour_set.h>
#include <zorvi/geometry/polygon_rank.h>

namespace zorvi::detail {
namespace {

// The triangulating sweep. An edge's chain holds the vertices on its side of a piece of the inside that triangles
// do not cover yet, the most recent on top; a left boundary and its right partner together hold the piece between
// them. A vertex that arrives on a boundary cuts off every triangle that it can see over the chain's top.
template <class Real> class Triangulating_Sweep : public Sweep_Frame<Triangulating_Sweep<Real>, Real> {
    using Frame = Sweep_Frame<Triangulating_Sweep<Real>, Real>;
    // The base is instantiated with this class and needs access to its private handlers.
    friend Frame;
    using Frame::eps, Frame::left_side, Frame::right_side, Frame::s, Frame::a, Frame::b, Frame::z, Frame::y, Frame::u,
        Frame::v, Frame::synthetic, Frame::link_before, Frame::begin_opening;
    using typename Frame::Sweep, typename Frame::Point, typename Frame::Event, typename Frame::Edge,
        typename Frame::Chain, typename Frame::Vertex;

public:
    Triangulating_Sweep(Sweep& sweep, ZK_Contour_Triangle_Callback_Of<Real> emit_to, void* emit_data)
        : Frame(sweep), callback(emit_to), user_data(emit_data) {}

private:
    // The corners come in chain order, so a triangle cut from a left chain winds the opposite way
    // from its mirror image cut from a right chain. A corner without a point drops the triangle,
    // and the callback is not called.
    void emit(Vertex p, Vertex q, Vertex r) {
        if (!p.point || !q.point || !r.point)
            return;
        // These sources are locals, so the pointers given to the callback hold only until it
        // returns. A callback that wants to keep a source must copy it.
        ZK_Contour_Point_Source const sp{p.source}, sq{q.source}, sr{r.source};
        callback(p.point, q.point, r.point, &sp, &sq, &sr, user_data);
    }

    // Needs a chain of at least two vertices, since the links are followed without a test.
    static Vertex below_top(Edge const* e) { return {e->chain->next->point, e->chain->next->source}; }

    // Cuts off what P sees over the chain; with the chain used up, fans P over the partner's chain. A dead pair
    // beside the edge goes, and the chain that the edge inherits from it is advanced in turn.
    void advance_left_chain(Edge* e, Vertex p, bool fan = true) {
        for (;;) {
            while (Sweep::chain_length_at_least_two(e)) {
                Point const* q = e->chain->point;
                Point const* r = e->chain->next->point;
                // The cutting stops when q juts right into the inside and hides r from P. With (u,
                // v) points r = (0, 0), q = (1, 1), P = (0, 2) the test reads 1 > -1 and stops;
                // with q = (-1, 1) it reads -1 > 1, so the triangle is cut off. Three points in
                // line compare equal and give a flat triangle. When r and q share v, u alone
                // decides, which also settles the case where P has that v too and both products
                // would be 0.
                if (v(r) != v(q) ? (u(q) - u(r)) * (v(p.point) - v(q)) > (u(p.point) - u(q)) * (v(q) - v(r))
                                 : u(q) > u(r))
                    break;
                emit(p, Sweep::top(e), below_top(e));
                s.pop(e);
            }
            // Some vertex still hides the rest of this chain from P, so P cannot reach the
            // partner's chain yet.
            if (Sweep::chain_length_at_least_two(e))
                return;
            if (Edge* f = e->next; fan && f && Sweep::chain_length_at_least_two(f)) {
                // The pops below take m off, so it is read first. If f's chain is m, r, t from the
                // top down, P cuts off P m r and P r t, and t stays. Both chains then get m in
                // place of their last vertex, because the line from P to m now bounds what is left
                // to cover.
                Vertex const m = Sweep::top(f);
                while (Sweep::chain_length_at_least_two(f)) {
                    emit(p, Sweep::top(f), below_top(f));
                    s.pop(f);
                }
                Sweep::replace_top(f, m);
                if (e->chain)
                    Sweep::replace_top(e, m);
                else
                    s.push(e, m);
            }
            if (!s.remove_dead_pairs_right(e))
                return;
        }
    }

    // The mirror image of advance_left_chain, with the inside on the left and e->prev as the
    // partner. Here q hides r when it juts left: r = (0, 0), q = (-1, 1), P = (0, 2) gives 1 > -1,
    // and the cutting stops.
    void advance_right_chain(Edge* e, Vertex p, bool fan = true) {
        for (;;) {
            while (Sweep::chain_length_at_least_two(e)) {
                Point const* q = e->chain->point;
                Point const* r = e->chain->next->point;
                if (v(r) != v(q) ? (u(p.point) - u(q)) * (v(q) - v(r)) > (u(q) - u(r)) * (v(p.point) - v(q))
                                 : u(q) < u(r))
                    break;
                emit(p, Sweep::top(e), below_top(e));
                s.pop(e);
            }
            if (Sweep::chain_length_at_least_two(e))
                return;
            if (Edge* f = e->prev; fan && f && Sweep::chain_length_at_least_two(f)) {
                Vertex const m = Sweep::top(f);
                while (Sweep::chain_length_at_least_two(f)) {
                    emit(p, Sweep::top(f), below_top(f));
                    s.pop(f);
                }
                Sweep::replace_top(f, m);
                if (e->chain)
                    Sweep::replace_top(e, m);
                else
                    s.push(e, m);
            }
            if (!s.remove_dead_pairs_left(e))
                return;
        }
    }

    void advance(Edge* e, Vertex p) {
        if (e->side == right_side)
            advance_right_chain(e, p);
        else
            advance_left_chain(e, p);
    }

    void pass_through(Edge* e, Vertex p) {
        // P must not be on the chain yet, because advancing takes the chain's top as the vertex
        // before P.
        advance(e, p);
        s.push(e, p);
    }

    // Orders a new segment among segments that leave the same point.
    bool on_passing() {
        Edge* e = s.edge_of(a);
        if (!e)
            return false;
        advance(e, a);
        s.push(e, z, true);
        // The edge found for A stays in use: it keeps what is left of its chain and only gets a
        // new lower end.
        s.set_lower(e, y);
        // Compares two directions without dividing. From t = (0, 0), the lower ends (1, 2) and (1,
        // 1) give 1 * 1 < 1 * 2, so the first leaves to the left of the second. This relies on
        // both lower ends lying further along v than t. Equal directions give false both ways, so
        // such neighbours are not swapped.
        auto const leaves_before = [this](Edge const* first, Edge const* second) {
            Point const* t = first->chain->point;
            return (u(first->lower) - u(t)) * (v(second->lower) - v(t)) <
                   (u(second->lower) - u(t)) * (v(first->lower) - v(t));
        };
        while (Edge* p = e->prev) {
            // The points are compared by value, not by pointer, so separate contour points that
            // coincide also count as the same start.
            if (!p->is_live() || !p->chain || !(*p->chain->point == *e->chain->point) || !leaves_before(e, p))
                break;
            s.exchange_geometry(e, p);
            s.check(e, e->next, 0, eps);
            // The geometry has moved and the edges have kept their places in the list, so e steps
            // over to stay with the new segment.
            e = p;
        }
        while (Edge* n = e->next) {
            if (!n->is_live() || !n->chain || !(*n->chain->point == *e->chain->point) || !leaves_before(n, e))
                break;
            s.exchange_geometry(e, n);
            s.check(e->prev, e, eps, 0);
            e = n;
        }
        s.check(e->prev, e, eps, 0);
        s.check(e, e->next, 0, eps);
        return true;
    }

    bool on_crossing() {
        Edge* e = s.edge_of(a);
        if (!e)
            return false;
        Edge* f = this->crossing_partner(e);
        if (!f)
            return false;
        // When e is a right boundary, e and f belong to different pieces that touch at A, and each
        // chain simply takes A as its next vertex.
        if (e->side == right_side) {
            advance_right_chain(e, a);
            s.push(e, a);
            s.set_lower(e, b);
            advance_left_chain(f, a);
            s.push(f, a);
            s.set_lower(f, y);
        } else {
            // Here e and f bound the same piece, which narrows to A and opens again after it. A
            // therefore replaces both tops, and what follows starts from A alone.
            advance_left_chain(e, a);
            advance_right_chain(f, a);
            Sweep::replace_top(e, a);
            Sweep::replace_top(f, a);
            s.set_lower(e, b);
            s.set_lower(f, y);
        }
        Sweep::exchange_upper(e, f);
        // The edges e and f have just met each other, so the pairs to check are the ones with
        // their outer neighbours.
        s.check(e->prev, e, eps, 0);
        s.check(f, f->next, 0, eps);
        return true;
    }

    bool on_opening() {
        auto const [d, e, f] = begin_opening();
        if (!f)
            return true;
        Edge* x = e;
        // If f is a left boundary, A lies outside the pieces, and d and e open a new one in front
        // of f. If f is a right boundary, A lies inside the piece that f bounds, so d and e change
        // sides to become the inner boundaries of a split.
        if (f->side == left_side) {
            link_before(d, e, f);
        } else {
            d->side = right_side;
            e->side = left_side;
            Edge* g = f->prev;
            if (!g)
                return abandon(d, e);
            if (g->is_live()) {
                split_between(g, d, e, f);
            } else {
                // A merge leaves its two edges linked without lower ends, as close_neighbours
                // shows. A carries on such a pair instead of splitting the piece: h runs on to b
                // and g to y, so d and e are not needed. The run is then walked from g, the right
                // one of the pair.
                Edge* h = g->prev;
                s.free_edge(d);
                s.free_edge(e);
                if (!h)
                    return false;
                advance_right_chain(h, a);
                s.push(h, a, true);
                s.set_lower(h, b);
                advance_left_chain(g, a);
                s.set_lower(g, y);
                s.check(h->prev, h, eps, eps);
                x = g;
            }
        }
        return walk_run(x);
    }

    bool abandon(Edge* d, Edge* e) {
        s.free_edge(d);
        s.free_edge(e);
        return false;
    }

    // A split: A lies inside the piece between g and f, which becomes the pieces g, d and e, f.
    void split_between(Edge* g, Edge* d, Edge* e, Edge* f) {
        // Both tops are needed below as the ends of the new pieces, and advancing may pop them.
        Vertex const n = Sweep::top(g);
        Vertex const m = Sweep::top(f);
        // Without fanning, each call cuts only its own chain. What remains of the two chains is
        // shared out among the four edges afterwards.
        advance_left_chain(g, a, false);
        advance_right_chain(f, a, false);
        // Vertices of g's chain that A cannot see past belong to the right-hand piece, so they
        // move to e, and g starts again from n alone. If the chain is n, q, r from the top down
        // and q hides r, A cuts off A n q, e receives q and r, and g holds n. If A sees the whole
        // chain, e starts from m instead.
        if (Sweep::chain_length_at_least_two(g)) {
            std::swap(e->chain, g->chain);
            s.release_chain(g->chain);
            g->chain = nullptr;
            s.push(g, n);
        } else {
            Sweep::replace_top(g, n);
            s.push(e, m);
            e->upper = m.point;
            e->upper_source = m.source;
        }
        g->upper = n.point;
        g->upper_source = n.source;
        // The mirror case: what A leaves of f's chain bounds the left-hand piece and moves to d.
        if (Sweep::chain_length_at_least_two(f)) {
            std::swap(d->chain, f->chain);
        } else {
            Sweep::replace_top(d, n);
            d->upper = n.point;
            d->upper_source = n.source;
        }
        Sweep::replace_top(f, m);
        // After the swap f holds whatever chain d had, possibly none, and then m has to be pushed.
        if (!f->chain)
            s.push(f, m);
        f->upper = m.point;
        f->upper_source = m.source;
        link_before(d, e, f);
        s.push(d, a, true);
    }

    // The run from A to Z, walked to the right over the edges that it passes.
    bool walk_run(Edge* x) {
        // The point that the run has reached so far. It moves on to the crossing with each live
        // edge that the run passes, until Z lies left of the next live edge or no edge follows.
        Vertex vtx = a;
        for (;;) {
            Edge* m = x->next;
            if (m && m->is_live()) {
                if (s.is_left_of_edge(m, z.point, y.point, true)) {
                    // When A and Z are the same point the run has no length, and there is no
                    // triangle to lay along it.
                    if (x->side == left_side && a.point != z.point) {
                        emit(Sweep::top(x), vtx, z);
                        advance_left_chain(x, z);
                    } else {
                        s.push(x, vtx);
                    }
                    s.push(x, z, true);
                    s.set_lower(x, y);
                    s.check(x->prev, x, eps, eps);
                    s.check(x, x->next, eps, eps);
                    return true;
                }
                Vertex made;
                if (!synthetic(m, made))
                    return false;
                // The piece beside a right boundary widens along the run, so both ends of the
                // stretch join its chain. Beside a left boundary the run instead closes the piece
                // between x and m, which shrinks to the crossing and goes on from there.
                if (x->side == right_side) {
                    s.push(x, vtx);
                    s.push(x, made);
                } else {
                    emit(Sweep::top(x), vtx, made);
                    advance_left_chain(x, made);
                    advance_right_chain(m, made);
                    Sweep::replace_top(x, made);
                    Sweep::replace_top(m, made);
                }
                vtx = made;
                // The segments change places while the edges keep their order. If A is at u = 0, Z
                // at u = 10 and m is crossed at u = 4, x goes on along m's old segment from 4, and
                // m becomes the edge that follows the run from 4 towards Z and then y.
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
            advance(x, vtx);
        }
    }

    bool on_rightward() {
        Edge* e = s.edge_of(a);
        if (!e)
            return false;
        // The same walk as in walk_run, but it extends an edge that already exists, so that edge
        // is advanced and given A before its right neighbour is looked at.
        Vertex vtx = a;
        for (;;) {
            if (!e->next) {
                advance_right_chain(e, vtx);
                s.push(e, vtx);
                s.push(e, z, true);
                s.set_lower(e, y);
                s.check(e->prev, e, eps, eps);
                return true;
            }
            advance(e, vtx);
            s.push(e, vtx, true);
            Edge* l = e->next;
            if (l && l->is_live()) {
                if (s.is_left_of_edge(l, z.point, y.point, true)) {
                    if (e->side == left_side) {
                        emit(Sweep::top(e), vtx, z);
                        advance_left_chain(e, z);
                    }
                    s.push(e, z, true);
                    s.set_lower(e, y);
                    s.check(e->prev, e, eps, 0);
                    s.check(e, e->next, 0, eps);
                    return true;
                }
                Vertex made;
                if (!synthetic(l, made))
                    return false;
                if (e->side == right_side) {
                    s.push(e, vtx);
                    s.push(e, made);
                } else {
                    emit(Sweep::top(e), vtx, made);
                    advance_left_chain(e, made);
                    advance_right_chain(l, made);
                    Sweep::replace_top(e, made);
                    Sweep::replace_top(l, made);
                }
                vtx = made;
                s.take_geometry(e, l);
                s.set_lower(l, y);
                s.check(e->prev, e, eps, eps);
            }
            e = e->next;
            if (!e)
                return false;
        }
    }

    bool on_leftward() {
        Edge* e = s.edge_of(z);
        if (!e)
            return false;
        // The mirror image of on_rightward: the run is entered at its right end Z and walked left
        // to A, so left and right boundaries trade roles and the last edge goes on to b.
        Vertex vtx = z;
        for (;;) {
            if (!e->prev) {
                advance_left_chain(e, vtx);
                s.push(e, vtx);
                s.push(e, a, true);
                s.set_lower(e, b);
                s.check(e, e->next, eps, eps);
                return true;
            }
            advance(e, vtx);
            s.push(e, vtx, true);
            Edge* o = e->prev;
            if (o && o->is_live()) {
                // The test is negated against the rightward walk: A to the left of o means that
                // the run still has to cross o.
                if (!s.is_left_of_edge(o, a.point, b.point, true)) {
                    if (e->side == right_side) {
                        emit(Sweep::top(e), vtx, a);
                        advance_right_chain(e, a);
                    }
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
                    emit(Sweep::top(e), vtx, made);
                    advance_right_chain(e, made);
                    advance_left_chain(o, made);
                    Sweep::replace_top(e, made);
                    Sweep::replace_top(o, made);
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
        // Compared by pointer, so another contour point at the same coordinates does not count as
        // this edge's end.
        if (ending->lower == z.point)
            return close_neighbours(e);
        if (s.lies_clearly_left_of_edge(ending, z.point))
            return false;
        return close_over_edges(e);
    }

    // The two ending edges are neighbours, dead pairs apart: a merge or an end.
    bool close_neighbours(Edge* e) {
        // A right boundary here means that the gap between two pieces closes. Both edges stay
        // linked with their chains but lose their lower ends, which makes them a dead pair inside
        // the joined piece until a later vertex uses it up.
        if (e->side == right_side) {
            advance_right_chain(e, a);
            s.push(e, a, true);
            if (a.point != z.point)
                s.push(e, z, true);
            e->lower = nullptr;
            Edge* g = e->next;
            advance_left_chain(g, z);
            s.push(g, z, true);
            g->lower = nullptr;
            s.check(e->prev, g->next, eps, eps);
            return true;
        }
        advance_left_chain(e, a);
        Edge* p = e->prev;
        if (a.point != z.point)
            emit(Sweep::top(e), a, z);
        // Read only after the left chain was advanced, because that can remove dead pairs beside e
        // and so change its neighbour.
        Edge* partner = e->next;
        if (!partner)
            return false;
        advance_right_chain(partner, z);
        s.unlink(e, partner);
        s.free_edge(e);
        s.free_edge(partner);
        if (p)
            s.check(p, p->next, eps, eps);
        return true;
    }

    // The run from A to Z passes over the edges between the two that end.
    bool close_over_edges(Edge* e) {
        Vertex vtx{}, w{};
        bool has_w = false;
        Edge *p1 = nullptr, *p2 = nullptr;
        if (e->side == right_side) {
            advance_right_chain(e, a);
            s.push(e, a, true);
            Edge* x = e->next;
            if (!synthetic(x, vtx))
                return false;
            s.push(e, vtx);
            // The boundary e outlives the merge on the segment of the first edge passed over. With
            // edges e, x, k and k ending at Z, e runs on along x's segment, x and k are freed, and
            // one edge of three remains.
            s.take_geometry(e, x);
            Edge* k = Sweep::first_live_from(x->next);
            if (!k)
                return false;
            Vertex w_first;
            if (k->lower == z.point)
                w_first = z;
            else if (!synthetic(k, w_first))
                return false;
            advance_left_chain(x, vtx);
            emit(Sweep::top(x), vtx, w_first);
            vtx = w_first;
            p1 = x;
            p2 = x->next;
        } else {
            advance_left_chain(e, a);
            if (!synthetic(e->next, vtx))
                return false;
            emit(Sweep::top(e), a, vtx);
            p1 = e;
            p2 = e->next;
        }
        if (!p2)
            return false;
        advance_right_chain(p2, vtx);
        // The edge p2 is freed below, but its segment goes on past the run and has to be handed to
        // a later edge, so it is copied first.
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
        // Each live edge takes the saved segment and leaves its own for the next one, which shifts
        // the segments one place to the right. If a left boundary e is followed by m1, m2, m3 and
        // the ending edge l, then e and m1 are gone by now, m2 takes m1's segment, m3 takes m2's,
        // and l takes m3's.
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
            if (l->side == right_side) {
                advance_right_chain(l, made);
                emit(Sweep::top(l), vtx, made);
                Sweep::replace_top(l, vtx);
                // A new piece opens under the stretch of the run from w to vtx, between l->prev
                // and l. Both chains start from vtx, and the left one also gets w, the corner
                // where its own segment leaves the run.
                if (has_w && l->prev) {
                    Sweep::replace_top(l->prev, vtx);
                    s.push(l->prev, w);
                }
            } else {
                advance_left_chain(l, made);
            }
            s.exchange_with_saved(l, &geometry);
            w = vtx;
            has_w = true;
            vtx = made;
        }
        if (l->side == right_side) {
            advance_right_chain(l, z);
            emit(Sweep::top(l), vtx, z);
            // If both chains have the same top, the piece above is used up, and vtx takes the
            // place of that vertex. The test has to come before l->prev gets its new vertices
            // below.
            if (l->prev && l->chain && l->prev->chain && l->chain->point == l->prev->chain->point)
                Sweep::replace_top(l, vtx);
            else
                s.push(l, vtx);
            s.take_geometry(l, &geometry);
            if (has_w && l->prev) {
                Sweep::replace_top(l->prev, vtx);
                s.push(l->prev, w);
            }
        } else {
            advance_left_chain(l, z);
            // The inside lies right of l and under the run, so the chain follows the run
            // backwards, from Z to vtx, where l's new segment begins.
            s.push(l, z, true);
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

    ZK_Contour_Triangle_Callback_Of<Real> callback;
    void* user_data;
};

template <class Real>
void emit_strip(ZK_Point_Of<Real> const* p, int n, int first_source, ZK_Contour_Triangle_Callback_Of<Real> callback,
                void* user_data) {
    auto const emit = [&](int i, int j, int k) {
        ZK_Contour_Point_Source const si{first_source + i}, sj{first_source + j}, sk{first_source + k};
        callback(p + i, p + j, p + k, &si, &sj, &sk, user_data);
    };
    // Zigzags between the two ends of the contour, two triangles a round. For n = 6 it gives 0 1
    // 5, 1 2 5, 5 2 4 and 2 3 4, which is n - 2 triangles; for an odd n one triangle remains for
    // the last step. The corners keep the contour's own direction. The caller makes sure that n is
    // at least 3.
    int lo = 1, hi = n - 1, prev = 0;
    int remaining = n - 2;
    while (remaining >= 2) {
        emit(prev, lo, hi);
        emit(lo, lo + 1, hi);
        prev = hi;
        ++lo;
        --hi;
        remaining -= 2;
    }
    if (remaining == 1)
        emit(prev, lo, lo + 1);
}

template <class Real>
void triangulate_set(ZK_Contour_Set_Data const& set, ZK_Contour_Triangle_Callback_Of<Real> callback, void* user_data) {
    ZK_Point_Of<Real> const* p = set.points_of<Real>();
    if (set.contour_count <= 0 || !p)
        return;
    if (set.contour_count == 1) {
        int const n = set.counts[0];
        if (n < 3)
            return;
        // This shortcut comes before the mode is looked at, so a single convex contour skips the
        // sweep in every mode. A single contour that is not convex falls through to the cases
        // below.
        if (ZR_Rank_Polygon(n, p) == ZK_Polygon_Rank::convex) {
            emit_strip(p, n, 0, callback, user_data);
            return;
        }
    }
    if (set.mode == nonzero_winding) {
        set.validate_processed_set();
        // The test on the processed set's mode keeps the recursion from coming back to this
        // branch.
        if (set.processed_set && set.processed_set->mode != nonzero_winding)
            triangulate_set(*set.processed_set, callback, user_data);
        return;
    }
    if (set.mode == independent_contours && contours_face_alike(set, p)) {
        int offset = 0;
        // A negative count adds nothing to the offset, so the contours after it still start at the
        // right point.
        for (int k = 0; k < set.contour_count; offset += std::max(set.counts[k], 0), ++k) {
            ZK_Contour_Set_Data const one(set.counts[k], p + offset, false);
            triangulate_set(one, callback, user_data);
        }
        return;
    }
    auto& info = set.info<Real>();
    // The set's info receives the callback and its data before the sweep is built on it.
    info.triangle_callback = callback;
    info.user_data = user_data;
    Contour_Sweep<Real> sweep(set, info);
    Triangulating_Sweep<Real>(sweep, callback, user_data).run();
}

} // namespace
} // namespace zorvi::detail

void ZK_Contour_Set_Data::triangulate(Triangle_Callback callback, void* user_data) const {
    zorvi::detail::triangulate_set<float>(*this, callback, user_data);
}

void ZK_Contour_Set_Data::triangulate(Triangle_Callback_D callback, void* user_data) const {
    zorvi::detail::triangulate_set<double>(*this, callback, user_data);
}
