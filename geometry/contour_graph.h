// The planar graph of boolean processing: every contour of both operands as a cycle of vertices and edges, with
// collinear stretches made into shared pieces (overlap rings) and crossings into shared places (vertex rings).
#pragma once

#include "geometry/contour_sweep.h"

#include <zorvi/geometry/contour_set.h>

#include <cmath>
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

// A box in (u, v). Boxes that are not numbers meet every box.
template <class Real> struct Edge_Box { Real u0, v0, u1, v1; };
template <class Real> bool boxes_meet(Edge_Box<Real> const& a, Edge_Box<Real> const& b) {
    return !(a.u1 < b.u0 || b.u1 < a.u0 || a.v1 < b.v0 || b.v1 < a.v0);
}
template <class Real> Edge_Box<Real> hull(Edge_Box<Real> const& a, Edge_Box<Real> const& b) {
    // A box that is not a number stays one, so that it goes on meeting every box.
    auto const low = [](Real x, Real y) { return std::isnan(x) || y < x ? y : x; };
    auto const high = [](Real x, Real y) { return std::isnan(x) || y > x ? y : x; };
    return {low(a.u0, b.u0), low(a.v0, b.v0), high(a.u1, b.u1), high(a.v1, b.v1)};
}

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
    std::int32_t gathered = -1;   // of an input vertex: how many crossing candidates the overlap pass gathered
};

template <class Real> struct Boolean_Edge {
    Boolean_Edge* next = nullptr; // the pool's free list only
    std::int32_t stamp = 0;       // last query that met the edge
    std::int32_t code[2]{unclassified, unclassified};
    std::int32_t operand = 0;
    bool overlapped = false;
    std::int32_t serial = 0;     // order of creation
    std::uint32_t ring_mark = 0; // last classification whose overlap ring held the edge
    Boolean_Vertex<Real>* start = nullptr;
    Boolean_Vertex<Real>* end = nullptr;
    Boolean_Edge* overlap_prev = nullptr;
    Boolean_Edge* overlap_next = nullptr;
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
// cells that its box covers, with a copy of its box, so that a query reads only the edges that it meets; an edge that
// covers too many cells, or is not finite, is met by every query. The edges at hand when the passes start lie in one
// array, cell after cell; pieces made later, and pieces whose ends moved, go to short lists of their rows.
template <class Real> class Edge_Grid {
public:
    using Edge = Boolean_Edge<Real>;
    using Box = Edge_Box<Real>;
    struct Entry {
        Box box;
        Edge* edge;
    };

    // `typical` is the size of an edge's box, summed over both axes.
    void set_bounds(Box bounds, std::size_t edge_count, Real typical);
    // Files the edges at hand when the passes start, each with its box.
    void fill(ZK_Sequence<Entry> const& edges);
    // Files an edge again, under the cells that `cells` covers, with the box `held`.
    void insert(Edge* edge, Box const& cells, Box const& held);
    // Calls `visit` once for each edge filed under the cells that the box meets, or widespread, with a box that
    // meets the box; without `first_edges`, only for those filed by `insert`, or widespread.
    template <class Visit> void query(Box box, Visit visit, bool first_edges = true);

private:
    struct Node {
        Node* next = nullptr;
        Entry entry{};
    };
    struct Cells {
        std::int64_t c0, r0, c1, r1;
        bool widespread;
    };
    static constexpr std::int64_t most_cells_per_edge = 64;
    static constexpr std::size_t cells_per_edge = 2;
    std::int64_t column_of(Real u) const;
    std::int64_t row_of(Real v) const;
    Cells cells_of(Box const& box) const;
    std::size_t cell(std::int64_t column, std::int64_t row) const {
        return static_cast<std::size_t>(row * columns + column);
    }
    void file(Node** head, Edge* edge, Box const& box) {
        Node* node = nodes.make();
        node->entry = {box, edge};
        node->next = *head;
        *head = node;
    }

    Box bounds{0, 0, 0, 0};
    std::int64_t columns = 0, rows = 0;
    Real cell_size = 1, per_cell = 1;
    ZK_Sequence<std::uint32_t> first; // of each cell in `entries`, and the end
    ZK_Sequence<Entry> entries;
    ZK_Sequence<Node*> late; // of each row
    Node* widespread = nullptr;
    Record_Pool<Node> nodes;
    std::int32_t query_stamp = 0;
};

template <class Real> template <class Visit> void Edge_Grid<Real>::query(Box box, Visit visit, bool first_edges) {
    ++query_stamp;
    auto const meet = [&](Entry const& entry) {
        if (!boxes_meet(box, entry.box))
            return;
        Edge* edge = entry.edge;
        if (edge->stamp != query_stamp) {
            edge->stamp = query_stamp;
            visit(edge);
        }
    };
    for (Node const* node = widespread; node; node = node->next)
        meet(node->entry);
    if (columns == 0)
        return;
    std::int64_t const c0 = column_of(box.u0), c1 = column_of(box.u1);
    std::int64_t const r0 = row_of(box.v0), r1 = row_of(box.v1);
    for (std::int64_t r = r0; r <= r1; ++r) {
        if (first_edges)
            for (std::size_t i = first[cell(c0, r)], end = first[cell(c1, r) + 1]; i < end; ++i)
                meet(entries[i]);
        for (Node const* node = late[static_cast<std::size_t>(r)]; node; node = node->next)
            meet(node->entry);
    }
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
    // The most points that a result can hold: every input point, every vertex made, and a second point for each
    // single point.
    std::size_t point_budget = 0;
    Edge_Grid<Real> grid;

private:
    void build_operand(ZK_Contour_Set_Data const& set, int operand, bool polylines);
    void index_edges();
    Vertex* make_vertex(Point const& p, int operand);
    Edge* make_edge(Edge const* like);
    Box box_of(Point const& a, Point const& b) const;
    // Files a piece made, or one whose ends moved, with a box that also holds its input edge, which the crossing
    // pass reads.
    void file(Edge* e);

    static Real end_parameter(Edge const* e) { return e->end == e->start->input_end ? Real(1) : e->end->parameter; }
    Vertex* split(Edge* e, Real t, Point const& p, bool input_parameter);
    static void join(Vertex* a, Vertex* b);
    static void join(Edge* a, Edge* b);
    static bool in_ring(Edge const* e, Edge const* of);

    bool overlap(Edge const* w, Edge const* d, Real& a0, Real& a1, Real& b0, Real& b1) const;
    Real along(Point const& p, Point const& start, Real du, Real dv) const;
    // Whether the place p stands at a vertex of the piece's input edge other than the piece's ends.
    bool elsewhere_on_input_edge(Edge const* piece, Point const& p) const;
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
    // Whether the crossing pass tries the input edge that starts at `ws` against that of `piece`, which starts at
    // `xs`: an earlier one, not next to it, that crosses it.
    bool crossing_candidate(Vertex const* ws, Edge const* piece, Vertex*& xs) const;
    static constexpr Real wide_margin = Real(1e-3);
    static constexpr Real turn_margin = Real(1e-4);
    static constexpr std::size_t most_size_samples = 4096;
    // The most pieces that one pair of input edges can make: each splits the other at its two ends.
    static constexpr std::size_t pieces_per_pair = 2;
    bool may_overlap(Edge const* w, Edge const* d) const;
    static bool ring_meets_input_edge(Edge const* x, Edge const* piece);
    Vertex* vertex_on(Edge* first_piece, Real t, Point const& p);
    static bool already_meet(Vertex const* w_start, Vertex const* x_start);

    Real Point::*u_member = &Point::x;
    Real Point::*v_member = &Point::y;
    ZK_Contour_Processing_Info* infos[2]{nullptr, nullptr};
    Record_Pool<Vertex> vertex_pool;
    Record_Pool<Edge> edge_pool;
    Record_Pool<Loop> loop_pool;
    ZK_Sequence<std::size_t> loop_pieces; // by loop rank
    // The crossing candidates of the input edges that the overlap pass met whole, in visiting order. The overlap
    // pass queries such an edge with the box that the crossing pass queries it with, so the crossing pass reads only
    // the edges filed since.
    ZK_Sequence<Vertex*> gathered;
    std::int32_t next_serial = 0;
    // Straight edges that do not overlap meet once, and an edge lying along another is cut at most at that one's two
    // ends; with the edge that it lies in, either way, two edges of a pair are cut at most twice. So no consistent
    // graph of E input edges has more than E (E - 1) vertices made by splits. Near the ends of far longer edges the
    // tolerances can take pieces for collinear with one another in turn, each cut making more to cut across their
    // overlap rings; once a graph holds as many as this, the passes have met such a cycle, and stop.
    std::uint64_t vertices_made = 0;
    std::uint64_t most_vertices_made = 0;
};

} // namespace zorvi::detail
