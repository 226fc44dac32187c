#pragma once

#include "raster/fixed_step.h"

#include <zorvi/raster/span.h>

#include <algorithm>
#include <cstdint>
#include <utility>

// The one triangle scanner of the strip actions. It covers rows top.y to bottom.y - 1 and, in each, the columns from
// the start edge up to but not including the end edge, so two triangles that share an edge paint every pixel along
// it once:
//
//        top            the long edge runs from top to bottom; the upper short edge from top to middle, the
//        /\             lower one from middle to bottom. Rows of the upper half end before middle.y.
//       /  \ middle
//      /  /
//     / /
//    //
//  bottom
//
// What an edge carries beyond x and z is the business of an edge kind:
//   Vertex                               the attributes of one vertex
//   setup(edge, from, to, rows)          steppers from one vertex to another
//   advance(edge)                        one row
//   copy(span_end, edge)                 the values its rasterizer reads
namespace zorvi::detail {

struct No_Attributes {
    // Stepped in memory, the depth's value and error are stored as a pair and read back with the quotient as another,
    // which overlaps the pair stored a row before and waits for it to reach the cache: every row stalled so.
    static constexpr bool steps_held = true;
    struct Vertex {};
    static void setup(ZK_Span_Edge&, Vertex const&, Vertex const&, int) {}
    static void advance(ZK_Span_Edge&) {}
    static void copy(ZK_Span_Edge&, ZK_Span_Edge const&) {}
};

// The four colour channels in 16.16. An edge has a row at least.
struct Color_Attributes {
    using Vertex = ZK_RGB32;
    static void setup(ZK_Span_Edge& edge, ZK_RGB32 const& from, ZK_RGB32 const& to, int rows) {
        double const count = rows;
        edge.red = fixed_step_positive(from.red, to.red, count);
        edge.green = fixed_step_positive(from.green, to.green, count);
        edge.blue = fixed_step_positive(from.blue, to.blue, count);
        edge.alpha = fixed_step_positive(from.alpha, to.alpha, count);
    }
    static void advance(ZK_Span_Edge& edge) {
        edge.red.advance();
        edge.green.advance();
        edge.blue.advance();
        edge.alpha.advance();
    }
    static void copy(ZK_Span_Edge& out, ZK_Span_Edge const& edge) {
        out.red.value = edge.red.value;
        out.green.value = edge.green.value;
        out.blue.value = edge.blue.value;
        out.alpha.value = edge.alpha.value;
    }
};

// Collects the spans of one triangle into a batch and hands every 64, and the rest at the end, to `flush`
// (spans, count, first_y). A batch never holds rows of two triangles.
template <class Flush> class Span_Writer {
public:
    Span_Writer(ZK_Span_Batch& spans, Flush& flusher) : batch(spans), flush(flusher), next_span(spans.spans) {}

    ZK_Span& next(int y) {
        if (next_span == batch.spans)
            first_y = y;
        return *next_span++;
    }
    void row_done() {
        if (next_span == batch.spans + ZK_Span_Batch_Size)
            finish();
    }
    // The spans of the next `rows` rows from row y on, at most as many as `room()` says.
    int room() const { return static_cast<int>(batch.spans + ZK_Span_Batch_Size - next_span); }
    ZK_Span* take(int rows, int y) {
        ZK_Span* const taken = &next(y);
        next_span = taken + rows;
        return taken;
    }
    void finish() {
        if (next_span != batch.spans)
            flush(batch.spans, static_cast<int>(next_span - batch.spans), first_y);
        next_span = batch.spans;
    }

private:
    ZK_Span_Batch& batch;
    Flush& flush;
    ZK_Span* next_span;
    int first_y = 0;
};

template <class Attributes> struct Scan_Vertex {
    ZK_DCI_Point point;
    typename Attributes::Vertex attributes;
};

// A triangle at one depth, as every triangle of a 2D primitive is, keeps that depth on every row: its edges carry
// the depth and no stepper for it. Set up in the scanner itself, the steppers of edges stepped in registers go
// there straight, without a trip through memory.
template <class Attributes, bool One_Depth>
[[gnu::always_inline]] inline void setup_edge(ZK_Span_Edge& edge, Scan_Vertex<Attributes> const& from,
                                              Scan_Vertex<Attributes> const& to, int rows) {
    edge.rows = rows;
    edge.x = fixed_step(from.point.x, to.point.x, rows);
    if constexpr (One_Depth)
        edge.z.value = from.point.z;
    else
        edge.z = bresenham_step(from.point.z, to.point.z, rows);
    Attributes::setup(edge, from.attributes, to.attributes, rows);
}

template <class Attributes, bool One_Depth> void advance_edge(ZK_Span_Edge& edge) {
    edge.x.advance();
    if constexpr (!One_Depth)
        edge.z.advance();
    Attributes::advance(edge);
}

template <class Attributes> void write_span(ZK_Span& span, ZK_Span_Edge& start, ZK_Span_Edge& end) {
    span.start.x.value = start.x.value;
    span.start.z.value = start.z.value;
    span.end.x.value = end.x.value;
    span.end.z.value = end.z.value;
    Attributes::copy(span.start, start);
    Attributes::copy(span.end, end);
}

// The edges of a kind that says `steps_held` are stepped in registers through the rows that fit in the batch: they
// are never among the spans written, which the compiler is told (`__restrict`), and no call comes between those
// rows. Else each value stepped would be read back from memory on the next row. A kind with many integer steppers,
// more than the registers hold, costs less stepped in memory.
template <class Attributes, bool One_Depth, class Flush>
void scan_rows_held(ZK_Span_Edge& __restrict start, ZK_Span_Edge& __restrict end, int first_y, int rows,
                    Span_Writer<Flush>& writer) {
    for (int r = 0; r < rows;) {
        int const count = std::min(rows - r, writer.room());
        ZK_Span* const spans = writer.take(count, static_cast<int>(std::int64_t{first_y} + r));
        for (int k = 0; k < count; ++k) {
            write_span<Attributes>(spans[k], start, end);
            advance_edge<Attributes, One_Depth>(start);
            advance_edge<Attributes, One_Depth>(end);
        }
        r += count;
        writer.row_done();
    }
}

template <class Attributes, bool One_Depth, class Flush>
void scan_rows(ZK_Span_Edge& start, ZK_Span_Edge& end, int first_y, int rows, Span_Writer<Flush>& writer) {
    if constexpr (requires { requires Attributes::steps_held; }) {
        scan_rows_held<Attributes, One_Depth>(start, end, first_y, rows, writer);
    } else {
        for (int r = 0; r < rows; ++r) {
            write_span<Attributes>(writer.next(static_cast<int>(std::int64_t{first_y} + r)), start, end);
            writer.row_done();
            advance_edge<Attributes, One_Depth>(start);
            advance_edge<Attributes, One_Depth>(end);
        }
    }
}

template <class Attributes, bool One_Depth, class Flush>
void scan_sorted(Scan_Vertex<Attributes> const& top, Scan_Vertex<Attributes> const& middle,
                 Scan_Vertex<Attributes> const& bottom, int height, ZK_Span_Batch& batch, Flush& flush) {
    int const upper_rows = static_cast<int>(std::int64_t{middle.point.y} - top.point.y);
    int const lower_rows = static_cast<int>(std::int64_t{bottom.point.y} - middle.point.y);

    Span_Writer<Flush> writer(batch, flush);
    ZK_Span_Edge long_edge, short_edge;
    setup_edge<Attributes, One_Depth>(long_edge, top, bottom, height);
    if (upper_rows > 0) {
        setup_edge<Attributes, One_Depth>(short_edge, top, middle, upper_rows);
        bool const short_starts = short_edge.x.step <= long_edge.x.step;
        ZK_Span_Edge& start = short_starts ? short_edge : long_edge;
        ZK_Span_Edge& end = short_starts ? long_edge : short_edge;
        scan_rows<Attributes, One_Depth>(start, end, top.point.y, upper_rows, writer);
    }
    if (lower_rows > 0) {
        setup_edge<Attributes, One_Depth>(short_edge, middle, bottom, lower_rows);
        // Columns are unsigned, so the sides compare as unsigned numbers.
        bool const short_starts =
            static_cast<std::uint32_t>(short_edge.x.value) < static_cast<std::uint32_t>(long_edge.x.value);
        ZK_Span_Edge& start = short_starts ? short_edge : long_edge;
        ZK_Span_Edge& end = short_starts ? long_edge : short_edge;
        scan_rows<Attributes, One_Depth>(start, end, middle.point.y, lower_rows, writer);
    }
    writer.finish();
}

// The vertices in strip order; depths already carry the depth offset. Triangles of no rows draw nothing.
template <class Attributes, class Flush>
void scan_triangle(Scan_Vertex<Attributes> const& v0, Scan_Vertex<Attributes> const& v1,
                   Scan_Vertex<Attributes> const& v2, ZK_Span_Batch& batch, Flush& flush) {
    // Sorted by y, keeping strip order among equal rows. The vertices stay where they are: a copy read back whole
    // right after its fields were written waits for those writes.
    Scan_Vertex<Attributes> const* a = &v0;
    Scan_Vertex<Attributes> const* b = &v1;
    Scan_Vertex<Attributes> const* c = &v2;
    if (b->point.y < a->point.y)
        std::swap(a, b);
    if (c->point.y < b->point.y) {
        std::swap(b, c);
        if (b->point.y < a->point.y)
            std::swap(a, b);
    }
    std::int64_t const height = std::int64_t{c->point.y} - a->point.y;
    if (height <= 0 || height > INT32_MAX)
        return;
    if (v0.point.z == v1.point.z && v1.point.z == v2.point.z)
        scan_sorted<Attributes, true>(*a, *b, *c, static_cast<int>(height), batch, flush);
    else
        scan_sorted<Attributes, false>(*a, *b, *c, static_cast<int>(height), batch, flush);
}

} // namespace zorvi::detail
