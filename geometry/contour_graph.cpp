#include "geometry/contour_graph.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace zorvi::detail {

template <class Real> void Edge_Grid<Real>::set_bounds(Box box, std::size_t edge_count, Real typical) {
    bounds = box;
    columns = rows = 0;
    Real const width = box.u1 - box.u0, height = box.v1 - box.v0;
    // Entries are counted in 32 bits; a graph too large for that is met whole by every query.
    bool const countable =
        edge_count <= std::numeric_limits<std::uint32_t>::max() / static_cast<std::size_t>(most_cells_per_edge);
    if (!(std::isfinite(width) && std::isfinite(height)) || edge_count == 0 || !countable)
        return;
    // No finer than a few cells for each edge, in area and along each side, so that the table stays in
    // proportion to the graph.
    auto const most = static_cast<Real>(cells_per_edge * edge_count);
    Real const by_area = std::sqrt(width) * std::sqrt(height) / std::sqrt(most);
    Real const by_side = width / most + height / most;
    cell_size = std::max({2 * typical, by_area, by_side});
    if (!(cell_size > 0 && std::isfinite(cell_size)))
        cell_size = 1;
    per_cell = 1 / cell_size;
    columns = static_cast<std::int64_t>(std::min(width / cell_size, most)) + 1;
    rows = static_cast<std::int64_t>(std::min(height / cell_size, most)) + 1;
    first.assign(static_cast<std::size_t>(columns * rows) + 2, 0);
    late.assign(static_cast<std::size_t>(rows), nullptr);
}

template <class Real> std::int64_t Edge_Grid<Real>::column_of(Real u) const {
    Real const c = (u - bounds.u0) * per_cell;
    if (!(c >= 1)) // NaN too
        return 0;
    return c >= static_cast<Real>(columns - 1) ? columns - 1 : static_cast<std::int64_t>(c);
}

template <class Real> std::int64_t Edge_Grid<Real>::row_of(Real v) const {
    Real const r = (v - bounds.v0) * per_cell;
    if (!(r >= 1))
        return 0;
    return r >= static_cast<Real>(rows - 1) ? rows - 1 : static_cast<std::int64_t>(r);
}

template <class Real> typename Edge_Grid<Real>::Cells Edge_Grid<Real>::cells_of(Box const& box) const {
    bool const finite =
        std::isfinite(box.u0) && std::isfinite(box.u1) && std::isfinite(box.v0) && std::isfinite(box.v1);
    if (columns == 0 || !finite)
        return {0, 0, 0, 0, true};
    Cells const cells{column_of(box.u0), row_of(box.v0), column_of(box.u1), row_of(box.v1), false};
    if ((cells.c1 - cells.c0 + 1) * (cells.r1 - cells.r0 + 1) > most_cells_per_edge)
        return {0, 0, 0, 0, true};
    return cells;
}

template <class Real> void Edge_Grid<Real>::fill(ZK_Sequence<Entry> const& edges) {
    // Most edges lie in one cell, which the first round notes for the second.
    constexpr std::uint32_t widespread_edge = std::numeric_limits<std::uint32_t>::max(), several = widespread_edge - 1;
    ZK_Sequence<std::uint32_t> homes(edges.size());
    // Each cell counts two places on, so that the sums below give where each cell begins one place on, and placing
    // moves that on to where the next cell begins.
    for (std::size_t j = 0; j < edges.size(); ++j) {
        Cells const cells = cells_of(edges[j].box);
        if (cells.widespread) {
            homes[j] = widespread_edge;
        } else if (cells.c0 == cells.c1 && cells.r0 == cells.r1) {
            homes[j] = static_cast<std::uint32_t>(cell(cells.c0, cells.r0));
            ++first[homes[j] + 2];
        } else {
            homes[j] = several;
            for (std::int64_t r = cells.r0; r <= cells.r1; ++r)
                for (std::int64_t c = cells.c0; c <= cells.c1; ++c)
                    ++first[cell(c, r) + 2];
        }
    }
    if (!first.empty()) {
        for (std::size_t i = 1; i < first.size(); ++i)
            first[i] += first[i - 1];
        entries.resize(first.back());
    }
    for (std::size_t j = 0; j < edges.size(); ++j) {
        Entry const& entry = edges[j];
        if (homes[j] == widespread_edge) {
            file(&widespread, entry.edge, entry.box);
        } else if (homes[j] != several) {
            entries[first[homes[j] + 1]++] = entry;
        } else {
            Cells const cells = cells_of(entry.box);
            for (std::int64_t r = cells.r0; r <= cells.r1; ++r)
                for (std::int64_t c = cells.c0; c <= cells.c1; ++c)
                    entries[first[cell(c, r) + 1]++] = entry;
        }
    }
}

template <class Real> void Edge_Grid<Real>::insert(Edge* edge, Box const& cells_box, Box const& held) {
    Cells const cells = cells_of(cells_box);
    if (cells.widespread) {
        file(&widespread, edge, held);
        return;
    }
    for (std::int64_t r = cells.r0; r <= cells.r1; ++r)
        file(&late[static_cast<std::size_t>(r)], edge, held);
}

template <class Real>
Contour_Graph<Real>::Contour_Graph(ZK_Contour_Set_Data const& first, ZK_Contour_Set_Data const* second, bool polylines,
                                   ZK_Contour_Processing_Info& first_info, ZK_Contour_Processing_Info* second_info) {
    auto const member = [](int axis) -> Real Point::* {
        return axis == ZK_Contour_Processing_Info::x_axis   ? &Point::x
               : axis == ZK_Contour_Processing_Info::y_axis ? &Point::y
                                                            : &Point::z;
    };
    u_member = member(first_info.axis_u);
    v_member = member(first_info.axis_v);
    infos[0] = &first_info;
    infos[1] = second_info ? second_info : &first_info;
    build_operand(first, 0, false);
    if (second)
        build_operand(*second, 1, polylines);
    index_edges();
}

template <class Real>
typename Contour_Graph<Real>::Vertex* Contour_Graph<Real>::make_vertex(Point const& p, int operand) {
    Vertex* vertex = vertex_pool.make();
    vertex->point = p;
    vertex->operand = operand;
    vertex->ring_prev = vertex->ring_next = vertex;
    vertex->input_start = vertex;
    return vertex;
}

template <class Real> typename Contour_Graph<Real>::Edge* Contour_Graph<Real>::make_edge(Edge const* like) {
    Edge* edge = edge_pool.make();
    if (like) {
        edge->code[0] = like->code[0];
        edge->code[1] = like->code[1];
        edge->operand = like->operand;
        edge->overlapped = like->overlapped;
    }
    edge->overlap_prev = edge->overlap_next = edge;
    edge->serial = next_serial++;
    ++edge_count;
    return edge;
}

template <class Real>
void Contour_Graph<Real>::build_operand(ZK_Contour_Set_Data const& set, int operand, bool polylines) {
    Point const* points = set.points_of<Real>();
    if (!points)
        return;
    int offset = 0;
    for (int k = 0; k < set.contour_count; ++k) {
        int n = set.counts[k];
        point_budget += n > 0 ? static_cast<std::size_t>(n) : 0;
        Point const* p = points + offset;
        offset += n > 0 ? n : 0;
        if (n <= 0)
            continue;
        bool const closed = p[n - 1] == p[0];
        auto const same_place = [this](Point const& a, Point const& b) { return u(a) == u(b) && v(a) == v(b); };
        // An open polyline whose ends meet in the plane keeps its first segment.
        while (n > 2 && same_place(p[0], p[n - 1]) && (closed || !polylines)) {
            ++p;
            --n;
        }
        if (n < 3 && !polylines)
            continue;
        Loop* loop = loop_pool.make();
        loop->operand = operand;
        Vertex* previous = nullptr;
        int input_index = 0;
        for (int i = 0; i < n; ++i) {
            if (previous && same_place(previous->point, p[i]))
                continue;
            Vertex* vertex = make_vertex(p[i], operand);
            vertex->input_index = input_index++;
            Edge* edge = make_edge(nullptr);
            edge->operand = operand;
            if (polylines)
                edge->code[1] = interior_on_neither;
            edge->start = vertex;
            vertex->outgoing = edge;
            if (previous) {
                previous->outgoing->end = vertex;
                vertex->incoming = previous->outgoing;
                previous->input_end = vertex;
            } else {
                loop->first = vertex;
            }
            previous = vertex;
        }
        previous->outgoing->end = loop->first;
        loop->first->incoming = previous->outgoing;
        previous->input_end = loop->first;
        if (polylines && !closed)
            previous->outgoing->code[0] = previous->outgoing->code[1] = used;
        if (loop->first->outgoing->end == loop->first) {
            loop->next = single_points;
            single_points = loop;
            ++point_budget;
        } else {
            loop->next = loops;
            loops = loop;
        }
    }
}

template <class Real>
typename Contour_Graph<Real>::Box Contour_Graph<Real>::box_of(Point const& a, Point const& b) const {
    Real const du = std::abs(u(b) - u(a)), dv = std::abs(v(b) - v(a));
    // Pieces that the passes take for one line may stand apart by the collinearity tolerance times their length, so
    // pairs whose boxes so widened are apart can neither overlap nor cross.
    Real const margin = 4 * Traits::collinear_sine * (du + dv) + std::numeric_limits<Real>::min();
    return {std::min(u(a), u(b)) - margin, std::min(v(a), v(b)) - margin, std::max(u(a), u(b)) + margin,
            std::max(v(a), v(b)) + margin};
}

template <class Real> void Contour_Graph<Real>::file(Edge* e) {
    Box const piece = box_of(e->start->point, e->end->point);
    Vertex const* input_start = e->start->input_start;
    grid.insert(e, piece, hull(piece, box_of(input_start->point, input_start->input_end->point)));
}

template <class Real> void Contour_Graph<Real>::index_edges() {
    Box bounds{std::numeric_limits<Real>::max(), std::numeric_limits<Real>::max(), std::numeric_limits<Real>::lowest(),
               std::numeric_limits<Real>::lowest()};
    std::int32_t rank = 0;
    // The typical edge by the median size of a sample of them, which a few long edges do not sway.
    ZK_Sequence<Real> sizes;
    std::size_t const stride = edge_count / most_size_samples + 1;
    std::size_t visited = 0;
    // Each edge is still its whole input edge.
    ZK_Sequence<typename Edge_Grid<Real>::Entry> edges;
    edges.reserve(edge_count);
    for (Loop* loop = loops; loop; loop = loop->next, ++rank) {
        Vertex* vertex = loop->first;
        loop_pieces.push_back(0);
        do {
            ++loop_pieces.back();
            vertex->loop_rank = rank;
            Point const& p = vertex->point;
            Real const pu = u(p), pv = v(p);
            if (std::isfinite(pu) && std::isfinite(pv)) {
                bounds = {std::min(bounds.u0, pu), std::min(bounds.v0, pv), std::max(bounds.u1, pu),
                          std::max(bounds.v1, pv)};
            }
            Edge* edge = vertex->outgoing;
            vertex = edge->end;
            edges.push_back({box_of(p, vertex->point), edge});
            if (visited++ % stride == 0) {
                Real const size = std::abs(u(vertex->point) - pu) + std::abs(v(vertex->point) - pv);
                if (std::isfinite(size))
                    sizes.push_back(size);
            }
        } while (vertex != loop->first);
    }
    if (bounds.u0 > bounds.u1)
        bounds = {0, 0, 0, 0};
    Real typical = 0;
    if (!sizes.empty()) {
        auto const middle = sizes.begin() + static_cast<std::ptrdiff_t>(sizes.size() / 2);
        std::nth_element(sizes.begin(), middle, sizes.end());
        typical = *middle;
    }
    grid.set_bounds(bounds, edge_count, typical);
    auto const input_edges = static_cast<std::uint64_t>(edge_count);
    most_vertices_made = input_edges * (input_edges > 0 ? input_edges - 1 : 0);
    grid.fill(edges);
}

template <class Real>
typename Contour_Graph<Real>::Vertex* Contour_Graph<Real>::split(Edge* e, Real t, Point const& p,
                                                                 bool input_parameter) {
    Real const ps = e->start->parameter, pe = end_parameter(e);
    Real const c = input_parameter ? (t - ps) / (pe - ps) : t;
    Real const parameter = input_parameter ? t : ps + c * (pe - ps);
    Point const split_start = e->start->point;
    // The ring is read before the split changes it.
    Edge* others = e->overlap_next;

    Vertex* made = make_vertex(p, e->operand);
    ++point_budget;
    ++vertices_made;
    made->input_start = e->start->input_start;
    made->input_end = e->start->input_end;
    made->parameter = parameter;
    made->loop_rank = e->start->loop_rank;
    ++loop_pieces[static_cast<std::size_t>(made->loop_rank)];
    made->input_index = e->start->input_index;
    Edge* piece = make_edge(e);
    piece->start = made;
    piece->end = e->end;
    e->end->incoming = piece;
    e->end = made;
    made->incoming = e;
    made->outgoing = piece;
    file(e);

    for (Edge* m = others; m != e;) {
        Edge* following = m->overlap_next;
        Real const mps = m->start->parameter, mpe = end_parameter(m);
        Vertex* twin = make_vertex(p, m->operand);
        ++point_budget;
        ++vertices_made;
        twin->input_start = m->start->input_start;
        twin->input_end = m->start->input_end;
        twin->loop_rank = m->start->loop_rank;
        ++loop_pieces[static_cast<std::size_t>(twin->loop_rank)];
        twin->input_index = m->start->input_index;
        // Each twin goes into the rings right after the first vertex and the first piece made.
        twin->ring_next = made->ring_next;
        twin->ring_prev = made;
        made->ring_next->ring_prev = twin;
        made->ring_next = twin;
        Edge* twin_piece = make_edge(m);
        twin_piece->overlap_next = piece->overlap_next;
        twin_piece->overlap_prev = piece;
        piece->overlap_next->overlap_prev = twin_piece;
        piece->overlap_next = twin_piece;
        // Direction is read in the plane: the operands may stand at different depths.
        if (u(m->start->point) == u(split_start) && v(m->start->point) == v(split_start)) {
            twin->parameter = mps + c * (mpe - mps);
            twin_piece->start = twin;
            twin_piece->end = m->end;
            m->end->incoming = twin_piece;
            m->end = twin;
            twin->incoming = m;
            twin->outgoing = twin_piece;
        } else {
            twin->parameter = mps + (1 - c) * (mpe - mps);
            twin_piece->start = m->start;
            twin_piece->end = twin;
            m->start->outgoing = twin_piece;
            m->start = twin;
            twin->incoming = twin_piece;
            twin->outgoing = m;
        }
        file(m);
        file(twin_piece);
        m = following;
    }
    file(piece);
    return made;
}

template <class Real> void Contour_Graph<Real>::join(Vertex* a, Vertex* b) {
    for (Vertex* h = a->ring_next; h != a; h = h->ring_next)
        if (h == b)
            return;
    if (a == b)
        return;
    std::swap(a->ring_next, b->ring_next);
    a->ring_next->ring_prev = a;
    b->ring_next->ring_prev = b;
}

template <class Real> bool Contour_Graph<Real>::in_ring(Edge const* e, Edge const* of) {
    Edge const* h = of;
    do {
        if (h == e)
            return true;
        h = h->overlap_next;
    } while (h != of);
    return false;
}

template <class Real> void Contour_Graph<Real>::join(Edge* a, Edge* b) {
    a->overlapped = b->overlapped = true;
    if (in_ring(b, a))
        return;
    std::swap(a->overlap_next, b->overlap_next);
    a->overlap_next->overlap_prev = a;
    b->overlap_next->overlap_prev = b;
}

template <class Real> Real Contour_Graph<Real>::along(Point const& p, Point const& start, Real du, Real dv) const {
    return std::abs(du) > std::abs(dv) ? (u(p) - u(start)) / du : (v(p) - v(start)) / dv;
}

template <class Real>
bool Contour_Graph<Real>::overlap(Edge const* w, Edge const* d, Real& a0, Real& a1, Real& b0, Real& b1) const {
    auto const length2 = [this](Edge const* e) {
        Real const du = u(e->end->point) - u(e->start->point), dv = v(e->end->point) - v(e->start->point);
        return du * du + dv * dv;
    };
    bool const w_longer = !(length2(d) > length2(w));
    Edge const* r = w_longer ? w : d;
    Edge const* s = w_longer ? d : w;
    Point const &rs = r->start->point, &re = r->end->point;
    Real const du = u(re) - u(rs), dv = v(re) - v(rs);
    Real const r_length2 = du * du + dv * dv;
    for (Point const* e : {&s->start->point, &s->end->point}) {
        auto const distance2 = [this](Point const& a, Point const& b) {
            return (u(a) - u(b)) * (u(a) - u(b)) + (v(a) - v(b)) * (v(a) - v(b));
        };
        Point const& a = distance2(*e, rs) > distance2(*e, re) ? rs : re;
        // The product of two squared lengths overflows long before either does; past both the sine would read
        // as 0 and make any two edges collinear.
        Real const product = distance2(*e, a) * r_length2;
        Real const scale =
            std::isfinite(product) ? std::sqrt(product) : std::sqrt(distance2(*e, a)) * std::sqrt(r_length2);
        if (!std::isfinite(scale))
            return false;
        Real const sine = ((v(*e) - v(a)) * du - (u(*e) - u(a)) * dv) / scale;
        if (std::abs(sine) > Traits::collinear_sine)
            return false;
    }
    Real const s0 = along(s->start->point, rs, du, dv), s1 = along(s->end->point, rs, du, dv);
    if (!(std::isfinite(s0) && std::isfinite(s1)))
        return false;
    if ((s0 <= Traits::near_start && s1 <= Traits::near_start_other) ||
        (s1 <= Traits::near_start && s0 <= Traits::near_start_other))
        return false;
    if (s0 >= Traits::near_end && s1 >= Traits::near_end)
        return false;
    Point const &ss = s->start->point, &se = s->end->point;
    Real const sdu = u(se) - u(ss), sdv = v(se) - v(ss);
    Real const r0 = along(rs, ss, sdu, sdv), r1 = along(re, ss, sdu, sdv);
    if (w_longer) {
        a0 = s0, a1 = s1, b0 = r0, b1 = r1;
    } else {
        a0 = r0, a1 = r1, b0 = s0, b1 = s1;
    }
    // Each parameter runs along one axis only, so on a long thin pair the two views can disagree: one sees a shared
    // stretch, the other a touch at an end. Only a stretch that reaches inside both edges is an overlap; splitting at
    // an end would make an empty piece and meet the same touch again.
    auto const reaches_inside = [](Real t0, Real t1) {
        return std::max(t0, t1) > Traits::near_start && std::min(t0, t1) < Traits::near_end;
    };
    return reaches_inside(a0, a1) && reaches_inside(b0, b1);
}

template <class Real> typename Contour_Graph<Real>::Point Contour_Graph<Real>::at(Edge const* e, Real t) const {
    Point const &a = e->start->point, &b = e->end->point;
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
}

template <class Real> bool Contour_Graph<Real>::elsewhere_on_input_edge(Edge const* piece, Point const& p) const {
    Vertex const* input_start = piece->start->input_start;
    for (Vertex const* h = input_start;; h = h->outgoing->end) {
        if (h != piece->start && h != piece->end && u(h->point) == u(p) && v(h->point) == v(p))
            return true;
        if (h == input_start->input_end)
            return false;
    }
}

// A straight edge passes each place once, so a cut at a place that already stands elsewhere on the edge to be cut
// comes of the tolerances alone: near the start of two far longer edges that run side by side, the short edges
// between them read as collinear with both, and each would cut the other's pieces in turn without end. Such a
// pair is left as it is.
template <class Real> void Contour_Graph<Real>::resolve_overlap(Edge* w, Edge* d, Real a0, Real a1, Real b0, Real b1) {
    bool const reversed = a0 > a1;
    Real const lo = std::min(a0, a1), hi = std::max(a0, a1);
    if (lo >= Traits::below_start && hi <= Traits::beyond_end) {
        // d lies along W.
        Real const q = w->start->parameter + lo * (end_parameter(w) - w->start->parameter);
        Vertex* e_hi = reversed ? d->start : d->end;
        Vertex* e_lo = reversed ? d->end : d->start;
        bool const cut_hi = hi<Traits::near_end, cut_lo = lo> Traits::near_start;
        if ((cut_hi && elsewhere_on_input_edge(w, e_hi->point)) || (cut_lo && elsewhere_on_input_edge(w, e_lo->point)))
            return;
        if (cut_hi)
            split(w, hi, e_hi->point, false);
        join(e_hi, w->end);
        Edge* f = w;
        if (cut_lo) {
            split(w, q, e_lo->point, true);
            f = w->end->outgoing;
        }
        join(e_lo, f->start);
        join(f, d);
    } else if (lo <= Traits::near_start && hi >= Traits::near_end) {
        // W lies along d: d is cut at W's ends that stand strictly inside it.
        Vertex* w_far = reversed ? w->start : w->end;
        Vertex* w_near = reversed ? w->end : w->start;
        Real const far_local = reversed ? b0 : b1;
        Real const near_local = reversed ? b1 : b0;
        bool const far_inside = reversed ? lo < Traits::below_start : hi > Traits::beyond_end;
        bool const near_inside = reversed ? hi > Traits::beyond_end : lo < Traits::below_start;
        if ((far_inside && elsewhere_on_input_edge(d, w_far->point)) ||
            (near_inside && elsewhere_on_input_edge(d, w_near->point)))
            return;
        Real const near_input = d->start->parameter + near_local * (end_parameter(d) - d->start->parameter);
        Vertex* far_vertex = far_inside ? split(d, far_local, w_far->point, false) : d->end;
        Edge* g = d;
        Vertex* near_vertex = d->start;
        if (near_inside) {
            near_vertex = split(d, near_input, w_near->point, true);
            g = near_vertex->outgoing;
        }
        join(w_far, far_vertex);
        join(w_near, near_vertex);
        join(g, w);
    } else if (lo <= Traits::near_start) {
        // d covers W's start and ends inside W.
        Point const p = at(w, hi);
        Vertex* inside_end = reversed ? d->start : d->end;
        Vertex* on_w = split(w, hi, p, false);
        Vertex* on_d = split(d, b0, w->start->point, false);
        Edge* along_first = reversed ? d : on_d->outgoing;
        join(along_first, w);
        join(w->start, on_d);
        join(on_w, inside_end);
    } else {
        // d starts inside W and covers W's end.
        Vertex* old_end = w->end;
        Vertex* inside_end = reversed ? d->end : d->start;
        Vertex* on_d = split(d, b1, w->end->point, false);
        Point const p = at(w, lo);
        Vertex* on_w = split(w, lo, p, false);
        Edge* along_second = reversed ? on_d->outgoing : d;
        join(along_second, on_w->outgoing);
        join(on_w, inside_end);
        join(old_end, on_d);
    }
}

// A quick rejection before the exact test, far wider than its tolerances, so that it never changes an answer.
template <class Real> bool Contour_Graph<Real>::may_overlap(Edge const* w, Edge const* d) const {
    auto const far_from_line = [this](Point const& a, Point const& b, Point const& p, Point const& q, Real scale2) {
        Real const du = u(b) - u(a), dv = v(b) - v(a);
        Real const cp = du * (v(p) - v(a)) - dv * (u(p) - u(a));
        Real const cq = du * (v(q) - v(a)) - dv * (u(q) - u(a));
        Real const limit = wide_margin * wide_margin * (du * du + dv * dv) * scale2;
        return cp * cp > limit && cq * cq > limit;
    };
    auto const length2 = [this](Edge const* e) {
        Real const du = u(e->end->point) - u(e->start->point), dv = v(e->end->point) - v(e->start->point);
        return du * du + dv * dv;
    };
    Real const scale2 = std::max(length2(w), length2(d));
    Point const &ws = w->start->point, &we = w->end->point, &ds = d->start->point, &de = d->end->point;
    // Edges that overlap turn from one another by so little that the shorter one's ends stand within the
    // tolerance of the longer one's line: their cross product stays below a few times the tolerance times the
    // longer length squared. This rules out the neighbours along a contour, whose shared end the test below meets.
    Real const turn = (u(we) - u(ws)) * (v(de) - v(ds)) - (v(we) - v(ws)) * (u(de) - u(ds));
    if (turn * turn > turn_margin * turn_margin * scale2 * scale2)
        return false;
    return !(far_from_line(ws, we, ds, de, scale2) && far_from_line(ds, de, ws, we, scale2));
}

template <class Real> void Contour_Graph<Real>::overlap_pass() {
    // Each input edge is split at most at the two ends of every other edge. The tolerance is relative to the longer
    // edge, so a short edge near the end of a far longer one can read as collinear with each piece split off it in
    // turn; a walk that meets more pieces than any consistent graph holds has met such a cycle, and stops.
    std::size_t const pieces_per_edge = pieces_per_pair * edge_count + 1;
    ZK_Sequence<Edge*> candidates;
    std::size_t rank = 0;
    for (Loop* p = loops; p; p = p->next, ++rank) {
        Edge* w = p->first->outgoing;
        std::size_t const most_steps = loop_pieces[rank] * pieces_per_edge;
        std::size_t steps = 0;
        do {
            Vertex* ws = w->start;
            candidates.clear();
            Box const w_box = box_of(w->start->point, w->end->point);
            bool const whole = ws->input_start == ws && w->end == ws->input_end && ws->gathered < 0;
            std::size_t const gathered_before = gathered.size();
            grid.query(w_box, [&](Edge* d) {
                Vertex* xs = nullptr;
                if (whole && crossing_candidate(ws, d, xs))
                    gathered.push_back(xs);
                Vertex const* ds = d->start;
                bool const before = ds->loop_rank < ws->loop_rank ||
                                    (ds->loop_rank == ws->loop_rank &&
                                     (ds->input_index < ws->input_index ||
                                      (ds->input_index == ws->input_index && ds->parameter < ws->parameter)));
                if (before && pairs_allowed(w->operand, d->operand) && may_overlap(w, d))
                    candidates.push_back(d);
            });
            if (whole)
                ws->gathered = static_cast<std::int32_t>(gathered.size() - gathered_before);
            // The order of a full scan: loops from the head, each from its first piece.
            std::sort(candidates.begin(), candidates.end(), [](Edge const* a, Edge const* b) {
                Vertex const *x = a->start, *y = b->start;
                if (x->loop_rank != y->loop_rank)
                    return x->loop_rank < y->loop_rank;
                if (x->input_index != y->input_index)
                    return x->input_index < y->input_index;
                if (x->parameter != y->parameter)
                    return x->parameter < y->parameter;
                return a->serial < b->serial;
            });
            for (Edge* d : candidates) {
                // A piece in W's overlap ring is passed over, and so is one already joined with another stretch of
                // W's input edge, which lies along that stretch only. Near the end of a far longer edge the tolerance
                // would take it for collinear with each piece split off after it, and split them in turn without end.
                // A piece alone in its ring is in no other's.
                Real a0, a1, b0, b1;
                if ((d->overlapped && ring_meets_input_edge(d, w)) || !overlap(w, d, a0, a1, b0, b1))
                    continue;
                if (vertices_made >= most_vertices_made)
                    return;
                note_meeting(w->operand, d->operand);
                resolve_overlap(w, d, a0, a1, b0, b1);
            }
            w = w->end->outgoing;
        } while (w->start != p->first && ++steps < most_steps);
    }
}

template <class Real>
bool Contour_Graph<Real>::crossing(Edge const* w, Edge const* x, Real& tw, Real& tx, Point& p) const {
    Point const &ws = w->start->input_start->point, &we = w->start->input_end->point;
    Point const &xs = x->start->input_start->point, &xe = x->start->input_end->point;
    Real const dwu = u(we) - u(ws), dwv = v(we) - v(ws);
    Real const dxu = u(xe) - u(xs), dxv = v(xe) - v(xs);
    Real const det = dxu * dwv - dxv * dwu;
    if (!(std::abs(det) >= Traits::parallel))
        return false;
    Real const du = u(xs) - u(ws), dv = v(xs) - v(ws);
    tw = (dxu * dv - dxv * du) / det;
    tx = (dwu * dv - dwv * du) / det;
    auto const accepted = [](Real t) { return t >= Traits::below_start && t <= Traits::beyond_end; };
    if (!accepted(tw) || !accepted(tx))
        return false;
    auto const on = [](Point const& a, Point const& b, Real t) {
        return Point{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
    };
    p = w->operand == 1 ? on(ws, we, tw) : on(xs, xe, tx);
    return true;
}

template <class Real>
bool Contour_Graph<Real>::crossing_candidate(Vertex const* ws, Edge const* piece, Vertex*& xs) const {
    xs = piece->start->input_start;
    bool const before =
        xs->loop_rank < ws->loop_rank || (xs->loop_rank == ws->loop_rank && xs->input_index < ws->input_index);
    bool const consecutive = xs == ws->input_end || xs->input_end == ws;
    // Input edges never change, so their crossing test may come before the visiting order.
    Real tw, tx;
    Point point;
    return before && !consecutive && pairs_allowed(ws->operand, xs->operand) &&
           crossing(ws->outgoing, xs->outgoing, tw, tx, point);
}

// Whether x lies in the overlap ring of a piece of the input edge of `piece`: rings are cycles, so this is whether a
// member of x's own ring lies on that input edge.
template <class Real> bool Contour_Graph<Real>::ring_meets_input_edge(Edge const* x, Edge const* piece) {
    Vertex const* input_start = piece->start->input_start;
    Edge const* h = x;
    do {
        if (h->start->input_start == input_start)
            return true;
        h = h->overlap_next;
    } while (h != x);
    return false;
}

template <class Real>
typename Contour_Graph<Real>::Vertex* Contour_Graph<Real>::vertex_on(Edge* first_piece, Real t, Point const& p) {
    Vertex* input_start = first_piece->start;
    Vertex* input_end = input_start->input_end;
    if (t <= Traits::snap_start)
        return input_start;
    if (t >= Traits::snap_end)
        return input_end;
    for (Edge* piece = first_piece;; piece = piece->end->outgoing) {
        Real const pe = end_parameter(piece);
        if (std::abs(pe - t) <= Traits::snap_start)
            return piece->end;
        if (piece->end == input_end || t < pe)
            return split(piece, t, p, true);
    }
}

// Whether a vertex of one input edge, its ends included, already shares a place with one of the other. Two straight
// edges that do not overlap meet once, so a crossing found between them then is that meeting found again, which
// rounding may place apart from it: on long edges that stand within the tolerance of one another, each would cut
// the other and all their overlap rings again, and the pieces multiply. Both edges are walked in step, so the one
// with fewer vertices sets the cost.
template <class Real> bool Contour_Graph<Real>::already_meet(Vertex const* w_start, Vertex const* x_start) {
    Vertex const* const starts[2]{w_start, x_start};
    Vertex const* walked[2]{w_start, x_start};
    for (;;) {
        for (int k = 0; k < 2; ++k) {
            Vertex const* other = starts[1 - k];
            for (Vertex const* r = walked[k]->ring_next; r != walked[k]; r = r->ring_next)
                if (r->input_start == other || r == other->input_end)
                    return true;
            if (walked[k] == starts[k]->input_end)
                return false;
            walked[k] = walked[k]->outgoing->end;
        }
    }
}

template <class Real> void Contour_Graph<Real>::crossing_pass() {
    // Input edges are named by their start vertices: a split may hand a first piece's record to a later piece.
    ZK_Sequence<Vertex*> candidates;
    auto next_gathered = gathered.begin();
    for (Loop* p = loops; p; p = p->next) {
        Vertex* input_start = p->first;
        do {
            Vertex const* ws = input_start;
            candidates.clear();
            // The entries at hand when the passes started were read when the overlap pass met this edge whole.
            bool const known = ws->gathered >= 0;
            if (known) {
                candidates.assign(next_gathered, next_gathered + ws->gathered);
                next_gathered += ws->gathered;
            }
            Box const w_box = box_of(ws->point, ws->input_end->point);
            grid.query(
                w_box,
                [&](Edge* piece) {
                    Vertex* xs = nullptr;
                    if (crossing_candidate(ws, piece, xs))
                        candidates.push_back(xs);
                },
                !known);
            std::sort(candidates.begin(), candidates.end(), [](Vertex const* x, Vertex const* y) {
                return x->loop_rank != y->loop_rank ? x->loop_rank < y->loop_rank : x->input_index < y->input_index;
            });
            candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
            for (Vertex* xs : candidates) {
                Edge* w = input_start->outgoing;
                Edge* x = xs->outgoing;
                if (xs == input_start->input_end || xs->input_end == input_start)
                    continue;
                if ((x->overlapped && ring_meets_input_edge(x, w)) || (w->overlapped && ring_meets_input_edge(w, x)))
                    continue;
                Real tw, tx;
                Point point;
                if (!crossing(w, x, tw, tx, point))
                    continue;
                note_meeting(w->operand, x->operand);
                if (already_meet(input_start, xs))
                    continue;
                if (vertices_made >= most_vertices_made)
                    return;
                Vertex* on_w = vertex_on(w, tw, point);
                Vertex* on_x = vertex_on(x, tx, point);
                join(on_w, on_x);
            }
            input_start = input_start->input_end;
        } while (input_start != p->first);
    }
}

template <class Real> void Contour_Graph<Real>::settle_self_crossing() {
    for (ZK_Contour_Processing_Info* info : infos)
        if (info->self_crossing == ZK_Contour_Processing_Info::unsettled)
            info->self_crossing = ZK_Contour_Processing_Info::no_crossings;
}

template class Edge_Grid<float>;
template class Edge_Grid<double>;
template class Contour_Graph<float>;
template class Contour_Graph<double>;

} // namespace zorvi::detail
