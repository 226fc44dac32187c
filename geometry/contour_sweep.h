// The plane sweep that triangulation and polygonization share: events built from the contours' runs of one level,
// active edges ordered by u with chains of pending vertices, crossings found between neighbours and inserted as
// events. The handlers of each event kind belong to the two sweeps; this is the machinery under them.
#pragma once

#include <zorvi/core/memory.h>
#include <zorvi/core/scratch_array.h>
#include <zorvi/geometry/contour_set.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace zorvi::detail {

template <class Real> struct Sweep_Traits;
template <> struct Sweep_Traits<float> {
    static constexpr float epsilon = 1e-6F;
    static constexpr double parallel_limit = 1e-5;
    static constexpr double input_end_limit = 0.9999990000000025;
};
template <> struct Sweep_Traits<double> {
    static constexpr double epsilon = static_cast<double>(1e-12F);
    static constexpr double parallel_limit = 1e-10;
    static constexpr double input_end_limit = 0.999999999999;
};

// A source that was never set.
inline constexpr std::int32_t no_source = -666;

enum ZK_Contour_Event_Kind : std::int32_t {
    closing = 0,   // both contour edges of the run come from above and end here
    leftward = 1,  // the edge from Y ends at Z; the edge A to B goes on below
    rightward = 2, // the edge from B ends at A; the edge Z to Y goes on below
    opening = 3,   // both edges go on below
    passing = 4,   // a run of one vertex that the contour passes through downward
    crossing = 5,  // two active edges cross at the event's own point
};

template <class Real> struct ZK_Contour_Event {
    using Point = ZK_Point_Of<Real>;
    ZK_Contour_Event* next = nullptr;
    Point const* first = nullptr; // A
    std::int32_t first_source = no_source;
    Point const* first_neighbour = nullptr; // B, before A along the contour
    std::int32_t first_neighbour_source = no_source;
    Point const* last = nullptr; // Z
    std::int32_t last_source = no_source;
    Point const* last_neighbour = nullptr; // Y, after Z along the contour
    std::int32_t last_neighbour_source = no_source;
    std::int32_t kind = closing;
    Point const* own_point_ref = nullptr;
    std::int32_t own_source = no_source;
    Point own_point{};
    std::int32_t order = 0; // creation order, which breaks ties of the sort
};

template <class Real> struct ZK_Contour_Chain_Point {
    ZK_Contour_Chain_Point* next = nullptr; // the entry below
    ZK_Point_Of<Real> const* point = nullptr;
    std::int32_t source = no_source;
};

template <class Real> struct ZK_Contour_Edge {
    using Point = ZK_Point_Of<Real>;
    enum Side : std::int32_t { left_boundary = 0, right_boundary = 1 };
    ZK_Contour_Edge* next = nullptr; // right neighbour
    ZK_Contour_Edge* prev = nullptr; // left neighbour
    ZK_Contour_Chain_Point<Real>* chain = nullptr;
    Point const* lower = nullptr; // null marks a dead edge
    std::int32_t lower_source = no_source;
    Point const* upper = nullptr;
    std::int32_t upper_source = no_source;
    std::int32_t side = left_boundary;

    bool is_live() const { return lower != nullptr; }
};

// Records of one kind, taken from blocks on the memory hooks and reused through a free list threaded on `next`.
// Every block goes with the pool, so whatever the sweep leaves, an exception included, is released.
template <class T> class Record_Pool {
public:
    Record_Pool() = default;
    Record_Pool(Record_Pool const&) = delete;
    Record_Pool& operator=(Record_Pool const&) = delete;

    T* make() {
        if (free_list) {
            T* record = free_list;
            free_list = record->next;
            *record = T{};
            return record;
        }
        if (used == block_size) {
            blocks.push_back(make_block<T>(block_size));
            used = 0;
        }
        T* record = blocks.back().get() + used++;
        *record = T{};
        return record;
    }

    void release(T* record) noexcept {
        record->next = free_list;
        free_list = record;
    }

private:
    static constexpr std::size_t block_size = 256;
    ZK_Sequence<Block<T>> blocks;
    std::size_t used = block_size;
    T* free_list = nullptr;
};

// A vertex of the sweep: a point, by address, with its source.
template <class Real> struct Sweep_Vertex {
    ZK_Point_Of<Real> const* point = nullptr;
    std::int32_t source = no_source;
};

template <class Real> class Contour_Sweep {
public:
    using Point = ZK_Point_Of<Real>;
    using Event = ZK_Contour_Event<Real>;
    using Edge = ZK_Contour_Edge<Real>;
    using Chain = ZK_Contour_Chain_Point<Real>;
    using Vertex = Sweep_Vertex<Real>;
    static constexpr Real epsilon = static_cast<Real>(Sweep_Traits<Real>::epsilon);

    Contour_Sweep(ZK_Contour_Set_Data const& set, ZK_Contour_Processing_Info_Of<Real>& state)
        : info(state), points(set.points_of<Real>()) {
        info.operand_modes[0] = set.mode;
        info.operand_modes[1] = ZK_Contour_Processing_Info::no_operand;
        info.next_source_id = 0;
        if (info.axis_u == ZK_Contour_Processing_Info::unset_axis)
            compute_projection_axes(info, set.total_points, points);
        u_member = member(info.axis_u);
        v_member = member(info.axis_v);
        long long const n = set.total_points > 0 ? set.total_points : 0;
        made_point_limit = std::min<long long>(max_made_points, 1024 + 8 * n + n * n / 4);
        input_owners.assign(static_cast<std::size_t>(n), Owner{});
        build_events(set);
    }

    Real u(Point const* p) const { return p->*u_member; }
    Real v(Point const* p) const { return p->*v_member; }

    // The axes from the Newell normal of all points taken as one loop; a vanishing area falls back to the first
    // turn that stands clear of the tolerance.
    static void compute_projection_axes(ZK_Contour_Processing_Info& state, int count, Point const* p);

    // The next event in sweep order, off the list, or null at the end.
    Event* take_event() {
        Event* event = events;
        if (event) {
            events = event->next;
            if (event->kind == crossing) {
                event->next = retired;
                retired = event;
            }
        }
        return event;
    }
    void finish_event(Event* event) {
        if (event->kind != crossing)
            event_pool.release(event);
    }

    // --- chains ---
    static Vertex top(Edge const* e) { return e->chain ? Vertex{e->chain->point, e->chain->source} : Vertex{}; }
    static int chain_length_at_least_two(Edge const* e) { return e->chain && e->chain->next; }
    void push(Edge* e, Vertex p, bool set_upper = false) {
        if (!e->chain || e->chain->point != p.point) {
            Chain* c = chain_pool.make();
            c->point = p.point;
            c->source = p.source;
            c->next = e->chain;
            e->chain = c;
        }
        if (set_upper) {
            e->upper = p.point;
            e->upper_source = p.source;
        }
    }
    void pop(Edge* e) {
        Chain* c = e->chain;
        e->chain = c->next;
        chain_pool.release(c);
    }
    static void replace_top(Edge* e, Vertex p) {
        if (e->chain) {
            e->chain->point = p.point;
            e->chain->source = p.source;
        }
    }
    void release_chain(Chain* c) {
        while (c) {
            Chain* below = c->next;
            chain_pool.release(c);
            c = below;
        }
    }
    void free_edge(Edge* e) {
        release_chain(e->chain);
        e->lower = nullptr;
        edge_pool.release(e);
    }
    // Every change of an active edge's lower end goes through these, so that the edge of a point is found at once.
    void set_lower(Edge* e, Vertex p) {
        e->lower = p.point;
        e->lower_source = p.source;
        note_lower(e);
    }
    void take_geometry(Edge* to, Edge const* from) {
        copy_geometry(to, from);
        note_lower(to);
    }
    void exchange_geometry(Edge* a, Edge* b) {
        swap_geometry(a, b);
        note_lower(a);
        note_lower(b);
    }
    // For a saved geometry outside the active list.
    void exchange_with_saved(Edge* e, Edge* saved) {
        swap_geometry(e, saved);
        note_lower(e);
    }
    static void copy_geometry(Edge* to, Edge const* from) {
        to->lower = from->lower;
        to->lower_source = from->lower_source;
        to->upper = from->upper;
        to->upper_source = from->upper_source;
    }
    static void swap_geometry(Edge* a, Edge* b) {
        std::swap(a->lower, b->lower);
        std::swap(a->lower_source, b->lower_source);
        std::swap(a->upper, b->upper);
        std::swap(a->upper_source, b->upper_source);
    }
    static void exchange_upper(Edge* a, Edge* b) {
        std::swap(a->upper, b->upper);
        std::swap(a->upper_source, b->upper_source);
    }

    // --- the active list ---
    Edge* make_edge(std::int32_t side) {
        Edge* e = edge_pool.make();
        e->side = side;
        return e;
    }
    void unlink(Edge* from, Edge* to) {
        Edge* before = from->prev;
        Edge* after = to->next;
        if (before)
            before->next = after;
        else
            active = after;
        if (after)
            after->prev = before;
    }
    // The first edge from the left whose lower end is the point itself: the edge noted for the point, unless the
    // note is stale or more edges than one came to end there.
    Edge* edge_of(Vertex p) {
        Owner const& noted = *owner_slot(p.source);
        if (noted.edge && noted.edge->lower == p.point && !noted.shared)
            return noted.edge;
        for (Edge* e = active; e; e = e->next)
            if (e->lower == p.point)
                return e;
        return nullptr;
    }
    static Edge* first_live_from(Edge* e) {
        while (e && !e->is_live())
            e = e->next;
        return e;
    }

    // Whether P, with its neighbour N, lies left of the edge's current segment from its chain top to its lower end.
    bool is_left_of_edge(Edge const* e, Point const* p, Point const* n, bool strict) const;
    // Whether P lies left of the segment by more than the tolerance, whatever its neighbour does.
    bool lies_clearly_left_of_edge(Edge const* e, Point const* p) const;

    // The point of the edge at the event's level, interpolated in all three coordinates.
    Point edge_point_at_level(Edge const* e, Event const* event) const {
        Point const* t = e->chain ? e->chain->point : e->upper;
        Point const* l = e->lower;
        if (!t || !l)
            return event->first ? *event->first : Point{};
        if (v(l) != v(t)) {
            Real const s = (v(event->first) - v(t)) / (v(l) - v(t));
            return {t->x + (l->x - t->x) * s, t->y + (l->y - t->y) * s, t->z + (l->z - t->z) * s};
        }
        return *l;
    }

    // An event of the crossing kind with a fresh negative source; null once the sweep has made as many points as
    // any input can need, which ends it.
    Event* new_sweep_event() {
        if (made_points >= made_point_limit)
            return nullptr;
        ++made_points;
        made_owners.push_back(Owner{});
        Event* event = event_pool.make();
        event->kind = crossing;
        event->own_source = --info.next_source_id;
        event->own_point_ref = &event->own_point;
        event->first = event->last = &event->own_point;
        event->first_source = event->last_source = event->own_source;
        return event;
    }

    // A point made where a run passes over the edge; it lives until the sweep ends.
    bool synthetic_point(Edge const* e, Event const* event, Vertex& made) {
        if (!e || !e->is_live())
            return false;
        Event* point_event = new_sweep_event();
        if (!point_event)
            return false;
        point_event->own_point = edge_point_at_level(e, event);
        point_event->next = retired;
        retired = point_event;
        made = {&point_event->own_point, point_event->own_source};
        return true;
    }

    // Schedules the crossing of two neighbouring live edges, when there is one below both chain tops.
    void schedule_crossing(Edge* left, Edge* right, Real min_left, Real min_right);
    // Dead pairs between two edges hide nothing: the crossing is sought between the live edges on either side.
    void check(Edge* left, Edge* right, Real a, Real b) {
        while (left && !left->is_live())
            left = left->prev;
        while (right && !right->is_live())
            right = right->next;
        if (left && right && left != right)
            schedule_crossing(left, right, a, b);
    }

    // Removes the dead pairs beside the edge, which takes over the chain of the pair's far edge. Returns whether
    // any went.
    bool remove_dead_pairs_right(Edge* e);
    bool remove_dead_pairs_left(Edge* e);

    ZK_Contour_Processing_Info_Of<Real>& info;
    Point const* points;
    Event* events = nullptr;
    Edge* active = nullptr;

private:
    static constexpr long long max_made_points = 1LL << 30;
    struct Owner {
        Edge* edge = nullptr;
        bool shared = false;
    };
    Owner* owner_slot(std::int32_t source) {
        if (source >= 0 && static_cast<std::size_t>(source) < input_owners.size())
            return &input_owners[static_cast<std::size_t>(source)];
        if (source < 0 && source != no_source && static_cast<std::size_t>(-1 - source) < made_owners.size())
            return &made_owners[static_cast<std::size_t>(-1 - source)];
        return &no_owner;
    }
    void note_lower(Edge* e) {
        if (!e->lower)
            return;
        Owner* slot = owner_slot(e->lower_source);
        if (slot == &no_owner)
            return;
        if (slot->edge && slot->edge != e && slot->edge->lower == e->lower)
            slot->shared = true;
        else
            slot->edge = e;
    }
    ZK_Sequence<Owner> input_owners;
    ZK_Sequence<Owner> made_owners;
    Owner no_owner;
    static Real Point::*member(int axis) {
        return axis == ZK_Contour_Processing_Info::x_axis   ? &Point::x
               : axis == ZK_Contour_Processing_Info::y_axis ? &Point::y
                                                            : &Point::z;
    }
    void build_events(ZK_Contour_Set_Data const& set);
    void build_contour_events(Point const* contour, int first_index, int n, ZK_Sequence<Event*>& all);

    Real Point::*u_member = &Point::x;
    Real Point::*v_member = &Point::y;
    Event* retired = nullptr;
    Record_Pool<Event> event_pool;
    Record_Pool<Edge> edge_pool;
    Record_Pool<Chain> chain_pool;
    long long made_points = 0;
    long long made_point_limit = 0;
    std::int32_t next_order = 0;
};

// What the handlers of both sweeps share: the event loop with the event's four vertices, and the start of an
// opening. `Handlers` gives on_passing, on_crossing, on_opening, on_rightward, on_leftward and on_closing, each
// false when the sweep must stop.
template <class Handlers, class Real> class Sweep_Frame {
public:
    using Sweep = Contour_Sweep<Real>;
    using Point = ZK_Point_Of<Real>;
    using Event = typename Sweep::Event;
    using Edge = typename Sweep::Edge;
    using Chain = typename Sweep::Chain;
    using Vertex = typename Sweep::Vertex;
    static constexpr Real eps = Sweep::epsilon;
    static constexpr std::int32_t left_side = Edge::left_boundary;
    static constexpr std::int32_t right_side = Edge::right_boundary;

    void run() {
        while (Event* event = s.take_event()) {
            ev = event;
            a = {event->first, event->first_source};
            b = {event->first_neighbour, event->first_neighbour_source};
            z = {event->last, event->last_source};
            y = {event->last_neighbour, event->last_neighbour_source};
            bool const going_on = handle(event->kind);
            s.finish_event(event);
            if (!going_on)
                return;
        }
    }

protected:
    explicit Sweep_Frame(Sweep& sweep) : s(sweep) {}

    Real u(Point const* p) const { return s.u(p); }
    Real v(Point const* p) const { return s.v(p); }
    bool synthetic(Edge const* e, Vertex& made) { return s.synthetic_point(e, ev, made); }

    // The two new edges of an opening, d on the left and e on the right, and the first live edge f that A lies
    // left of. When the list is empty or A lies right of every edge, the two are placed and f is null.
    struct Opening {
        Edge *d, *e, *f;
    };
    Opening begin_opening() {
        Edge* d = s.make_edge(left_side);
        Edge* e = s.make_edge(right_side);
        d->next = e;
        e->prev = d;
        s.push(d, a, true);
        s.set_lower(d, b);
        s.set_lower(e, y);
        Edge* f = s.active;
        Edge* last = nullptr;
        for (; f; last = f, f = f->next)
            if (f->is_live() && s.is_left_of_edge(f, a.point, b.point, false))
                break;
        if (!f) {
            if (last) {
                last->next = d;
                d->prev = last;
                s.check(last, d, eps, eps);
            } else {
                s.active = d;
            }
            s.push(e, Sweep::top(d), true);
            if (a.point != z.point) {
                s.push(e, z, true);
                s.check(d, e, eps, eps);
            }
            return {d, e, nullptr};
        }
        // A inside a piece beside a dead pair revives the pair and lets d go, so d is checked only when it stays.
        if (!(f->side == right_side && f->prev && !f->prev->is_live()))
            s.check(f->prev, d, eps, eps);
        return {d, e, f};
    }

    // The partner of e in a crossing at A: the first live edge right of e. When edges that pass through the point
    // came between the two after the crossing was found (three segments or more meeting there), the partner takes
    // the segment of the edge that ends at A, and that edge takes the partner's; both have A as a vertex.
    Edge* crossing_partner(Edge* e) {
        Edge* f = Sweep::first_live_from(e->next);
        if (!f || f->lower == a.point)
            return f;
        Edge* g = f->next;
        while (g && g->lower != a.point)
            g = g->next;
        if (!g)
            return f;
        auto& self = static_cast<Handlers&>(*this);
        self.pass_through(f, a);
        self.pass_through(g, a);
        s.exchange_geometry(f, g);
        s.check(g->prev, g, eps, eps);
        s.check(g, g->next, eps, eps);
        return f;
    }

    void link_before(Edge* d, Edge* e, Edge* f) {
        d->prev = f->prev;
        if (d->prev)
            d->prev->next = d;
        else
            s.active = d;
        e->next = f;
        f->prev = e;
    }

    Sweep& s;
    Event const* ev = nullptr;
    Vertex a, b, z, y;

private:
    bool handle(std::int32_t kind) {
        auto& self = static_cast<Handlers&>(*this);
        switch (kind) {
        case passing: return self.on_passing();
        case crossing: return self.on_crossing();
        case opening: return self.on_opening();
        case rightward: return self.on_rightward();
        case leftward: return self.on_leftward();
        default: return self.on_closing();
        }
    }
};

// Twice the sum of prev x cur over the contour's edges.
template <class Real> ZK_Vector_Of<Real> contour_normal(int n, ZK_Point_Of<Real> const* p) {
    ZK_Vector_Of<Real> normal{0, 0, 0};
    for (int i = 0; i < n; ++i) {
        ZK_Point_Of<Real> const& prev = p[i == 0 ? n - 1 : i - 1];
        ZK_Point_Of<Real> const& cur = p[i];
        normal.x += (cur.z - prev.z) * (cur.y + prev.y) - (cur.y - prev.y) * (cur.z + prev.z);
        normal.y += (cur.x - prev.x) * (cur.z + prev.z) - (cur.x + prev.x) * (cur.z - prev.z);
        normal.z += (cur.x + prev.x) * (cur.y - prev.y) - (cur.x - prev.x) * (cur.y + prev.y);
    }
    return normal;
}

// Whether every contour of three points or more faces the way of the first.
template <class Real> bool contours_face_alike(ZK_Contour_Set_Data const& set, ZK_Point_Of<Real> const* p) {
    bool have_first = false;
    ZK_Vector_Of<Real> first{};
    int offset = 0;
    for (int k = 0; k < set.contour_count; offset += std::max(set.counts[k], 0), ++k) {
        int const n = set.counts[k];
        if (n < 3)
            continue;
        ZK_Vector_Of<Real> const normal = contour_normal(n, p + offset);
        if (!have_first) {
            first = normal;
            have_first = true;
        } else if (!(dot(first, normal) > 0)) {
            return false;
        }
    }
    return true;
}

} // namespace zorvi::detail
