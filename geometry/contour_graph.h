// The planar graph of boolean processing: every contour of both operands as a cycle of vertices and edges, with
// collinear stretches made into shared pieces (overlap rings) and crossings into shared places (vertex rings).
#pragma once

#include "geometry/contour_sweep.h"

#include <zorvi/geometry/contour_set.h>

#include <cstdint>

namespace zorvi::detail {

template <class Real> struct Graph_Traits;
template <> struct Graph_Traits<float> {
    static constexpr float collinear_sine = 2e-6F;
    static constexpr float near_start = 1e-6F, near_start_other = 1.5e-6F;
    static constexpr float near_end = 0.999999F;
    static constexpr float below_start = -1e-6F, beyond_end = 1.000001F;
    static constexpr float parallel = 1e-6F;
    static constexpr float snap_start = 1e-5F, snap_end = 0.99999F;
};
template <> struct Graph_Traits<double> {
    static constexpr double eps = static_cast<double>(1e-12F);
    static constexpr double collinear_sine = static_cast<double>(2e-6F);
    static constexpr double near_start = eps, near_start_other = eps;
    static constexpr double near_end = 0.999999999999;
    static constexpr double below_start = -eps, beyond_end = 1.000000000001;
    static constexpr double parallel = eps;
    static constexpr double snap_start = static_cast<double>(1e-11F), snap_end = 0.99999999999;
};

enum Edge_Code : std::int32_t {
    unclassified = 0,
    interior_on_side_b = 1,
    interior_on_side_a = 2,
    interior_on_neither = 3,
    interior_on_both = 4,
    used = 8,
};

template <class Real> struct Boolean_Edge;

template <class Real> struct Boolean_Vertex {
    Boolean_Vertex* next = nullptr; // the pool's free list only
    Boolean_Edge<Real>* incoming = nullptr;
    Boolean_Edge<Real>* outgoing = nullptr;
    Boolean_Vertex* ring_prev = nullptr;
    Boolean_Vertex* ring_next = nullptr;
    Boolean_Vertex* input_start = nullptr;
    Boolean_Vertex* input_end = nullptr;
    Real parameter = 0;
    ZK_Point_Of<Real> point{};
    std::int32_t operand = 0;
    std::int32_t loop_rank = 0;   // the loop's place in the loop list, for the visiting order
    std::int32_t input_index = 0; // the input edge's place in its loop
};

template <class Real> struct Boolean_Edge {
    Boolean_Edge* next = nullptr; // the pool's free list only
    std::int32_t code[2]{unclassified, unclassified};
    std::int32_t operand = 0;
    bool overlapped = false;
    Boolean_Vertex<Real>* start = nullptr;
    Boolean_Vertex<Real>* end = nullptr;
    Boolean_Edge* overlap_prev = nullptr;
    Boolean_Edge* overlap_next = nullptr;
    std::int32_t serial = 0; // order of creation
    std::int32_t stamp = 0;  // last query that met the edge
};

template <class Real> struct Boolean_Loop {
    Boolean_Loop* next = nullptr;
    Boolean_Vertex<Real>* first = nullptr;
    std::int32_t operand = 0;
};

template <class Real> class Contour_Graph;

} // namespace zorvi::detail

namespace zorvi::detail {

// A uniform grid over the graph's edges in (u, v), so that the passes meet only the pairs that can touch. Cells are
// about twice a typical edge across, but no more numerous than a few for each edge. Each edge is filed under the
// cells that its box covers; an edge that covers too many, or is not finite, is met by every query.
template <class Real> class Edge_Grid {
public:
    using Edge = Boolean_Edge<Real>;

    struct Box {
        Real u0, v0, u1, v1;
    };

    // `typical` is the size of an edge's box, summed over both axes.
    void set_bounds(Box bounds, std::size_t edge_count, Real typical);
    void insert(Edge* edge, Box box);
    // Calls `visit` once for each edge filed under the cells that the box meets, and for every widespread edge.
    template <class Visit> void query(Box box, Visit visit);

private:
    struct Node {
        Node* next = nullptr;
        Edge* edge = nullptr;
    };
    static constexpr std::int64_t most_cells_per_edge = 64;
    static constexpr std::size_t cells_per_edge = 16;
    std::int64_t column_of(Real u) const;
    std::int64_t row_of(Real v) const;
    Node** bucket(std::int64_t column, std::int64_t row) {
        return &buckets[static_cast<std::size_t>(row * columns + column)];
    }
    void file(Node** head, Edge* edge) {
        Node* node = nodes.make();
        node->edge = edge;
        node->next = *head;
        *head = node;
    }

    Box bounds{0, 0, 0, 0};
    std::int64_t columns = 0, rows = 0;
    Real cell = 1;
    ZK_Sequence<Node*> buckets;
    Node* widespread = nullptr;
    Record_Pool<Node> nodes;
    std::int32_t query_stamp = 0;
};

template <class Real> template <class Visit> void Edge_Grid<Real>::query(Box box, Visit visit) {
    ++query_stamp;
    auto const meet = [&](Node const* node) {
        for (; node; node = node->next) {
            if (node->edge->stamp != query_stamp) {
                node->edge->stamp = query_stamp;
                visit(node->edge);
            }
        }
    };
    meet(widespread);
    if (columns == 0)
        return;
    std::int64_t const c0 = column_of(box.u0), c1 = column_of(box.u1);
    std::int64_t const r0 = row_of(box.v0), r1 = row_of(box.v1);
    for (std::int64_t r = r0; r <= r1; ++r)
        for (std::int64_t c = c0; c <= c1; ++c)
            meet(*bucket(c, r));
}

template <class Real> class Contour_Graph {
public:
    using Point = ZK_Point_Of<Real>;
    using Vertex = Boolean_Vertex<Real>;
    using Edge = Boolean_Edge<Real>;
    using Loop = Boolean_Loop<Real>;
    using Traits = Graph_Traits<Real>;
    using Box = typename Edge_Grid<Real>::Box;

    Contour_Graph(ZK_Contour_Set_Data const& first, ZK_Contour_Set_Data const* second, bool polylines,
                  ZK_Contour_Processing_Info& first_info, ZK_Contour_Processing_Info* second_info);
    Contour_Graph(Contour_Graph const&) = delete;
    Contour_Graph& operator=(Contour_Graph const&) = delete;

    void overlap_pass();
    void crossing_pass();
    // An operand whose edges met no other of its own is known to be free of self-crossings from now on.
    void settle_self_crossing();

    Real u(Point const& p) const { return p.*u_member; }
    Real v(Point const& p) const { return p.*v_member; }

    Loop* loops = nullptr;
    Loop* single_points = nullptr;
    std::size_t edge_count = 0;
    Edge_Grid<Real> grid;

private:
    void build_operand(ZK_Contour_Set_Data const& set, int operand, bool polylines);
    void index_edges();
    Vertex* make_vertex(Point const& p, int operand);
    Edge* make_edge(Edge const* like);
    Box box_of(Point const& a, Point const& b) const;
    void file(Edge* e) { grid.insert(e, box_of(e->start->point, e->end->point)); }
    // Pairs whose widened boxes are apart can neither overlap nor cross. Boxes that are not numbers meet.
    static bool meets(Box const& a, Box const& b) {
        return !(a.u1 < b.u0 || b.u1 < a.u0 || a.v1 < b.v0 || b.v1 < a.v0);
    }

    static Real end_parameter(Edge const* e) { return e->end == e->start->input_end ? Real(1) : e->end->parameter; }
    Vertex* split(Edge* e, Real t, Point const& p, bool input_parameter);
    static void join(Vertex* a, Vertex* b);
    static void join(Edge* a, Edge* b);
    static bool in_ring(Edge const* e, Edge const* of);

public:
    static bool in_ring_of(Edge const* e, Edge const* of) { return in_ring(e, of); }

private:
    bool overlap(Edge const* w, Edge const* d, Real& a0, Real& a1, Real& b0, Real& b1) const;
    Real along(Point const& p, Point const& start, Real du, Real dv) const;
    void resolve_overlap(Edge* w, Edge* d, Real a0, Real a1, Real b0, Real b1);
    Point at(Edge const* e, Real t) const;
    bool pairs_allowed(int operand_w, int operand_d) const {
        return operand_w != operand_d || infos[operand_w]->self_crossing != ZK_Contour_Processing_Info::no_crossings;
    }
    void note_meeting(int operand_w, int operand_d) {
        if (operand_w == operand_d)
            infos[operand_w]->self_crossing = ZK_Contour_Processing_Info::crossings;
    }
    bool crossing(Edge const* w, Edge const* x, Real& tw, Real& tx, Point& p) const;
    static constexpr Real wide_margin = Real(1e-3);
    // The most pieces that one pair of input edges can make: each splits the other at its two ends.
    static constexpr std::size_t pieces_per_pair = 2;
    bool may_overlap(Edge const* w, Edge const* d) const;
    static bool ring_meets_input_edge(Edge const* x, Edge const* first_piece);
    Vertex* vertex_on(Edge* first_piece, Real t, Point const& p);

    Real Point::*u_member = &Point::x;
    Real Point::*v_member = &Point::y;
    ZK_Contour_Processing_Info* infos[2]{nullptr, nullptr};
    Record_Pool<Vertex> vertex_pool;
    Record_Pool<Edge> edge_pool;
    Record_Pool<Loop> loop_pool;
    std::int32_t next_serial = 0;
};

} // namespace zorvi::detail
