/*
 * Turns contours into a linked list of events sorted by level, v, and adds crossings to that list
 * while the sweep runs. The projection axes must be chosen first, since u and v read through them.
 * build_events has each contour of three points or more cut into runs of one level, linked to
 * their neighbours and oriented, and then sorts the runs. During the sweep schedule_crossing cuts
 * two active edges where they meet and inserts an event there. The side tests place a vertex
 * relative to an active edge, and removing dead pairs shortens the active list.
 */
#include "geometry/contour_sweep.h"

namespace zorvi::detail {

template <class Real>
void Contour_Sweep<Real>::compute_projection_axes(ZK_Contour_Processing_Info& state, int count, Point const* p) {
    state.axis_u = ZK_Contour_Processing_Info::x_axis;
    state.axis_v = ZK_Contour_Processing_Info::y_axis;
    if (count <= 0 || !p)
        return;
    Real nx = 0, ny = 0, nz = 0;
    for (int i = 0; i < count; ++i) {
        Point const& a = p[i == 0 ? count - 1 : i - 1];
        Point const& b = p[i];
        nx += (a.y + b.y) * (b.z - a.z);
        ny += (a.z + b.z) * (b.x - a.x);
        nz += (b.y - a.y) * (a.x + b.x);
    }
    nx = std::abs(nx);
    ny = std::abs(ny);
    nz = std::abs(nz);
    if (!(nx >= epsilon || ny >= epsilon || nz >= epsilon)) {
        // A loop of no area, as a figure eight: the first turn clear of the tolerance, seen from the last point.
        Point const& l = p[count - 1];
        for (int i = 0; i + 1 < count; ++i) {
            Point const& a = p[i];
            Point const& b = p[i + 1];
            nx = std::abs((a.y - l.y) * (b.z - a.z) - (a.z - l.z) * (b.y - a.y));
            if (nx > epsilon)
                break;
            ny = std::abs((a.z - l.z) * (b.x - a.x) - (b.z - a.z) * (a.x - l.x));
            if (ny > epsilon)
                break;
            nz = std::abs((a.x - l.x) * (b.y - a.y) - (a.y - l.y) * (b.x - a.x));
            if (nz > epsilon)
                break;
        }
    }
    // Drops the axis of the largest component. After the fallback the two components that did not
    // end the search are no greater than the tolerance, so the one that did wins.
    if (nx > ny && nx > nz) {
        state.axis_u = ZK_Contour_Processing_Info::y_axis;
        state.axis_v = ZK_Contour_Processing_Info::z_axis;
    } else if (ny >= nx && ny > nz) {
        state.axis_v = ZK_Contour_Processing_Info::z_axis;
    }
}

template <class Real>
void Contour_Sweep<Real>::build_contour_events(Point const* contour, int first_index, int n, ZK_Sequence<Event*>& all) {
    std::size_t const begin = all.size();
    auto const start_run = [&](int i) {
        Event* event = event_pool.make();
        event->order = next_order++;
        event->first = event->last = contour + i;
        event->first_source = event->last_source = first_index + i;
        all.push_back(event);
        return event;
    };
    Event* run = start_run(0);
    for (int j = 1; j < n;) {
        Point const* q = contour + j;
        // Levels are compared with the run's first vertex, not the previous one, so a slow slope
        // cannot creep along: at 0, 0.6e-6 and 1.2e-6 in single precision the third vertex starts
        // a new run.
        if (std::abs(v(q) - v(run->first)) < epsilon) {
            run->last = q;
            run->last_source = first_index + j;
            ++j;
            continue;
        }
        int k = j + 1;
        while (k < n && contour[k] == *q)
            ++k;
        if (k < n && contour[k] == *run->last) {
            j = k; // an excursion that comes straight back is dropped
            continue;
        }
        run = start_run(j);
        ++j;
    }
    auto const release_from = [&](std::size_t i) {
        event_pool.release(all[i]);
        all.erase(all.begin() + static_cast<std::ptrdiff_t>(i));
    };
    std::size_t count = all.size() - begin;
    if (count >= 2) {
        Event* first = all[begin];
        Event* last = all.back();
        // A contour may start in the middle of a run. With vertices at levels 0, 0, 2, 2, 0 the
        // last run is vertex 4 and the first is vertices 0 and 1; they join into one run from
        // vertex 4 to vertex 1.
        if (std::abs(v(last->last) - v(first->first)) < epsilon) {
            first->first = last->first;
            first->first_source = last->first_source;
            release_from(all.size() - 1);
            --count;
        }
    }
    if (count < 2) {
        // The whole contour lies within the tolerance of one level.
        while (all.size() > begin)
            release_from(all.size() - 1);
        return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        Event* e = all[begin + i];
        if (std::abs(u(e->first) - u(e->last)) < epsilon) {
            e->first = e->last;
            e->first_source = e->last_source;
        }
    }
    // Neighbours are read for the whole contour before the next loop swaps any ends, or a run
    // could pick up the wrong end of one already turned round. The modulo closes the ring.
    for (std::size_t i = 0; i < count; ++i) {
        Event* e = all[begin + i];
        Event const* before = all[begin + (i + count - 1) % count];
        Event const* after = all[begin + (i + 1) % count];
        e->first_neighbour = before->last;
        e->first_neighbour_source = before->last_source;
        e->last_neighbour = after->first;
        e->last_neighbour_source = after->first_source;
    }
    for (std::size_t i = 0; i < count; ++i) {
        Event* e = all[begin + i];
        Point const *a = e->first, *b = e->first_neighbour, *z = e->last, *y = e->last_neighbour;
        // A larger v is further down the sweep. Neither edge going on below gives closing (0), B's
        // alone leftward (1), Y's alone rightward (2), and both opening (3).
        e->kind = closing + (v(b) > v(a) ? leftward : 0) + (v(y) > v(z) ? rightward : 0);
        bool swap = false;
        if (a != z) {
            swap = u(z) < u(a);
        } else if (e->kind == closing) {
            // With a single vertex, slopes put B's edge on the left. For A at (0, 2) in (u, v), B
            // at (1, 0) and Y at (-1, 0) the test is 1 * -2 < -1 * -2, so B and Y change places. A
            // passing vertex is ordered by level instead, with B above and Y below.
            swap = (u(b) - u(a)) * (v(y) - v(z)) < (u(y) - u(z)) * (v(b) - v(a));
        } else if (e->kind == leftward || e->kind == rightward) {
            e->kind = passing;
            swap = v(y) < v(b);
        } else {
            swap = (v(b) - v(a)) * (u(y) - u(z)) < (u(b) - u(a)) * (v(y) - v(z));
        }
        if (swap) {
            std::swap(e->first, e->last);
            std::swap(e->first_source, e->last_source);
            std::swap(e->first_neighbour, e->last_neighbour);
            std::swap(e->first_neighbour_source, e->last_neighbour_source);
            if (e->kind == leftward || e->kind == rightward)
                e->kind = leftward + rightward - e->kind;
        }
    }
}

template <class Real> void Contour_Sweep<Real>::build_events(ZK_Contour_Set_Data const& set) {
    if (!points)
        return;
    ZK_Sequence<Event*> all;
    int offset = 0;
    for (int k = 0; k < set.contour_count; ++k) {
        int const n = set.counts[k];
        if (n >= 3)
            build_contour_events(points + offset, offset, n, all);
        // Contours too short for events are still stepped over, since sources are indices into the
        // set's whole point array.
        offset += n > 0 ? n : 0;
    }
    // Sorted by value: the keys sit side by side, and the events are not touched while they move.
    struct Key {
        bool unordered; // a level that is not a number goes last
        Real level;
        std::int32_t kind, order;
        Event* event;
    };
    ZK_Sequence<Key> keys(all.size());
    for (std::size_t i = 0; i < all.size(); ++i) {
        Real const level = v(all[i]->first);
        bool const unordered = std::isnan(level);
        keys[i] = {unordered, unordered ? Real(0) : level, all[i]->kind, all[i]->order, all[i]};
    }
    // A NaN compared directly would break the ordering std::sort requires, hence the flag. On one
    // level closing comes first and the other kinds follow by value; creation order settles the
    // rest, so the result does not depend on how the sort treats equals.
    std::sort(keys.begin(), keys.end(), [](Key const& a, Key const& b) {
        if (a.unordered != b.unordered)
            return b.unordered;
        if (a.level != b.level)
            return a.level < b.level;
        if (a.kind != b.kind)
            return a.kind < b.kind;
        return a.order < b.order;
    });
    for (std::size_t i = keys.size(); i-- > 0;) {
        keys[i].event->next = events;
        events = keys[i].event;
    }
}

template <class Real>
bool Contour_Sweep<Real>::is_left_of_edge(Edge const* e, Point const* p, Point const* n, bool strict) const {
    Point const* t = e->chain ? e->chain->point : e->upper;
    Point const* l = e->lower;
    if (!t || !l)
        return false;
    auto const tie = [&] {
        Real const lhs = (v(n) - v(p)) * (u(l) - u(t));
        Real const rhs = (u(n) - u(p)) * (v(l) - v(t));
        return lhs > rhs || (strict && lhs + epsilon > rhs);
    };
    if (v(p) == v(t))
        return u(p) < u(t) ? true : u(p) > u(t) ? false : tie();
    if (v(p) == v(l))
        return u(p) < u(l) ? true : u(p) > u(l) ? false : tie();
    // With T at (0, 0), L at (4, 2) and P at (1, 1) in (u, v), s is 4 and w is 2: the edge is at u
    // = 2 on that level, so P is left. Within the tolerance the direction toward N decides.
    Real const s = (u(l) - u(t)) * (v(p) - v(t));
    Real const w = (v(l) - v(t)) * (u(p) - u(t));
    if (s - epsilon > w)
        return true;
    if (s + epsilon <= w)
        return false;
    return tie();
}

template <class Real> bool Contour_Sweep<Real>::lies_clearly_left_of_edge(Edge const* e, Point const* p) const {
    Point const* t = e->chain ? e->chain->point : e->upper;
    Point const* l = e->lower;
    if (!t || !l)
        return false;
    if (v(p) == v(t))
        return u(p) < u(t);
    if (v(p) == v(l))
        return u(p) < u(l);
    return (u(l) - u(t)) * (v(p) - v(t)) - epsilon > (v(l) - v(t)) * (u(p) - u(t));
}

template <class Real>
void Contour_Sweep<Real>::schedule_crossing(Edge* left, Edge* right, Real min_left, Real min_right) {
    if (!left->lower || !right->lower || !left->upper || !right->upper)
        return;
    if (*left->upper == *right->upper || *left->lower == *right->lower)
        return;
    Point const *r = left->upper, *p = left->lower, *s = right->upper, *q = right->lower;
    Real const dlu = u(p) - u(r), dlv = v(p) - v(r);
    Real const dru = u(q) - u(s), drv = v(q) - v(s);
    // The right edge's lower end is still to the right of the left edge's line, so the two keep
    // their order.
    if ((u(q) - u(r)) * dlv > (v(q) - v(r)) * dlu)
        return;
    Real const det = dru * dlv - drv * dlu;
    if (!(std::abs(static_cast<double>(det)) >= Sweep_Traits<Real>::parallel_limit))
        return;
    Real const su = u(s) - u(r), sv = v(s) - v(r);
    // Fractions along each edge from its upper end. For r (0, 0), p (4, 4), s (4, 0) and q (0, 4)
    // in (u, v), det is -32 and both numerators are -16, so both fractions are 0.5 and the edges
    // meet at (2, 2).
    Real t_left, t_right;
    if constexpr (std::is_same_v<Real, float>) {
        float const reciprocal = 1 / det;
        t_left = (sv * dru - su * drv) * reciprocal;
        t_right = (sv * dlu - su * dlv) * reciprocal;
    } else {
        t_left = (sv * dru - su * drv) / det;
        t_right = (sv * dlu - su * dlv) / det;
    }
    // A limit of 0 admits a crossing at the very start of the segment, which may round to just before it.
    auto const from = [](Real limit) { return limit > 0 ? limit : -epsilon; };
    if (!(t_left >= from(min_left)) || !(t_right >= from(min_right)))
        return;
    // A crossing that falls on an input vertex at the lower end is not scheduled. A lower end made
    // by the sweep has a negative source and admits a fraction of exactly 1.
    auto const within = [](Real t, std::int32_t lower_source) {
        return lower_source >= 0 ? static_cast<double>(t) < Sweep_Traits<Real>::input_end_limit : t <= 1;
    };
    if (!within(t_left, left->lower_source) || !within(t_right, right->lower_source))
        return;
    Point const x{r->x + (p->x - r->x) * t_left, r->y + (p->y - r->y) * t_left, r->z + (p->z - r->z) * t_left};
    Real const xv = v(&x);
    // The same crossing reached through another pair of segments may round to just above a chain top made there.
    for (Edge const* e : {left, right})
        if (e->chain && v(e->chain->point) > xv + epsilon)
            return;

    // After the vertex events above the level, and after the crossings pending at or above it.
    Event** place = &events;
    while (*place && v((*place)->first) + epsilon < xv)
        place = &(*place)->next;
    // A crossing pending at the lower end of either edge must stay behind this one, so the walk
    // stops there. One at the same point with the same two lower ends is this very crossing,
    // already scheduled.
    while (*place && (*place)->kind == crossing && v((*place)->first) <= xv) {
        Event const* pending = *place;
        if (pending->first_source == left->lower_source || pending->first_source == right->lower_source)
            break;
        if (pending->first_neighbour_source == right->lower_source &&
            pending->last_neighbour_source == left->lower_source && *pending->first == x)
            return;
        place = &(*place)->next;
    }
    Event* event = new_sweep_event();
    if (!event)
        return;
    event->own_point = x;
    event->first_neighbour = right->lower;
    event->first_neighbour_source = right->lower_source;
    event->last_neighbour = left->lower;
    event->last_neighbour_source = left->lower_source;
    event->order = next_order++;
    event->next = *place;
    *place = event;
    Vertex const made{&event->own_point, event->own_source};
    // Both edges now end at the crossing, and their former lower ends survive only in the event,
    // so these had to be stored first. The edges hold the address of the event's own point, which
    // is why take_event retires crossings instead of giving them back to the pool.
    set_lower(left, made);
    set_lower(right, made);
}

// Only two dead edges side by side make a pair. A dead edge beside a live one is the right boundary of a pair whose
// other half has just gone with the piece beside it; the handler that dropped that half revives it.
template <class Real> bool Contour_Sweep<Real>::remove_dead_pairs_right(Edge* e) {
    bool removed = false;
    // The far edge's chain moves to e and is cleared there, so that it has one owner; the other
    // two chains are released. Links are read before the edges go back to the pool, which reuses
    // `next`. Pointers to the removed edges are stale afterwards.
    while (e->next && !e->next->is_live() && e->next->next && !e->next->next->is_live()) {
        Edge* r = e->next;
        Edge* s = r->next;
        release_chain(e->chain);
        release_chain(r->chain);
        r->chain = nullptr;
        e->chain = s->chain;
        s->chain = nullptr;
        e->next = s->next;
        if (e->next)
            e->next->prev = e;
        edge_pool.release(r);
        edge_pool.release(s);
        removed = true;
    }
    return removed;
}

template <class Real> bool Contour_Sweep<Real>::remove_dead_pairs_left(Edge* e) {
    bool removed = false;
    while (e->prev && !e->prev->is_live() && e->prev->prev && !e->prev->prev->is_live()) {
        Edge* r = e->prev;
        Edge* s = r->prev;
        release_chain(e->chain);
        release_chain(r->chain);
        r->chain = nullptr;
        e->chain = s->chain;
        s->chain = nullptr;
        e->prev = s->prev;
        // Without a left neighbour the removed edge was the head of the active list, so e has to
        // become the head.
        if (e->prev)
            e->prev->next = e;
        else
            active = e;
        edge_pool.release(r);
        edge_pool.release(s);
        removed = true;
    }
    return removed;
}

template class Contour_Sweep<float>;
template class Contour_Sweep<double>;

} // namespace zorvi::detail
