#include "raster/fixed_step.h"
#include "raster/span_setup.h"
#include "raster/thin_line.h"

#include <zorvi/math/device_space.h>
#include <zorvi/raster/span_line.h>
#include <zorvi/raster/span_rasterizer.h>
#include <zorvi/raster/surface_spans.h>
#include <zorvi/render/standard_routines.h>

#include <cstdint>
#include <cstdlib>

namespace {

using namespace zorvi::detail;

using Wide = std::int64_t;

constexpr int fixed_shift = 16; // x and colour channels: 16.16
constexpr int depth_shift = 15; // depth of the colorized and Gouraud lines: 17.15
constexpr Wide fixed_half = Wide{1} << (fixed_shift - 1);
constexpr Wide depth_half = Wide{1} << (depth_shift - 1);

std::int32_t to_fixed_column(int column) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(column) << fixed_shift);
}

// A difference in fixed point over n steps, truncated toward zero; the plain difference when there are no steps.
Wide fixed_step(Wide difference, int shift, int n) {
    // Lines of one depth, as 2D lines are, need no division.
    if (n == 0 || difference == 0)
        return difference;
    return difference * (Wide{1} << shift) / n;
}

// Span lines take points inside a window, whose columns are 16-bit numbers. Points far beyond any window are outside
// that contract; they are dropped so that the exact row arithmetic stays within 64 bits.
constexpr int reach = 1 << 24;
bool within_reach(ZK_DCI_Point const* p) {
    for (int i = 0; i < 2; ++i)
        if (p[i].x < -reach || p[i].x > reach || p[i].y < -reach || p[i].y > reach)
            return false;
    return true;
}

// Collects one span per row into `batch` and hands them on 64 at a time, always in increasing y. Rows that come in
// decreasing y fill the batch from its end. The batch lives apart from the sink, so that only the batch is seen by
// the rasterizer and the sink's place in it can stay in a register.
template <bool Upwards> class Span_Sink {
public:
    // From one row to the next.
    static constexpr int y_step = Upwards ? 1 : -1;

    Span_Sink(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, ZK_Span_Data const& data,
              ZK_Span_Rasterizer* rasterizer, ZK_Span_Batch& batch)
        : renderer_(renderer), rendition_(rendition), data_(data), rasterizer_(rasterizer), batch_(batch) {}

    // The span of row y, to be filled before the next call.
    ZK_Span& row(int y) {
        if constexpr (Upwards) {
            if (next_ == begin())
                first_y_ = y;
            return *next_++;
        } else {
            first_y_ = y;
            return *--next_;
        }
    }

    // After each row: passes a full batch on.
    void row_done() {
        if (next_ == (Upwards ? end() : begin())) {
            rasterizer_(renderer_, rendition_, &data_, batch_.spans, ZK_Span_Batch_Size, first_y_);
            next_ = Upwards ? begin() : end();
        }
    }

    void finish() {
        if constexpr (Upwards) {
            if (next_ != begin())
                rasterizer_(renderer_, rendition_, &data_, begin(), static_cast<int>(next_ - begin()), first_y_);
        } else if (next_ != end()) {
            rasterizer_(renderer_, rendition_, &data_, next_, static_cast<int>(end() - next_), first_y_);
        }
    }

private:
    ZK_Span* begin() { return batch_.spans; }
    ZK_Span* end() { return batch_.spans + ZK_Span_Batch_Size; }

    ZK_Renderer_Data const* renderer_;
    ZK_Rendition const* rendition_;
    ZK_Span_Data const& data_;
    ZK_Span_Rasterizer* rasterizer_;
    ZK_Span_Batch& batch_;
    // Upwards the next span to fill, downwards the one after it.
    ZK_Span* next_ = Upwards ? begin() : end();
    int first_y_ = 0;
};

// Depth in 17.15, held in 64 bits so that no depth is cut to 16 bits: the integer part of `value` is the depth.
struct Depth_Step {
    Wide value = 0, step = 0;
};

// From z0 to z1 in n steps, started half a unit up so that the integer part rounds.
void ZR_Setup_Depth_Step(Depth_Step& depth, int z0, int z1, int n) {
    depth.value = Wide{z0} * (Wide{1} << depth_shift) + depth_half;
    depth.step = fixed_step(Wide{z1} - z0, depth_shift, n);
}

// What one end of a span of a colorized or Gouraud line carries: the depth and, for the Gouraud line, the four
// channels in 16.16. A span gets these and its columns, nothing else.
template <bool Colored> struct End_Values {
    std::int32_t z = 0;
    std::int32_t channels[4]{};

    void write(ZK_Span_Edge& edge) const {
        edge.z.value = z;
        if constexpr (Colored) {
            edge.red.value = channels[0];
            edge.green.value = channels[1];
            edge.blue.value = channels[2];
            edge.alpha.value = channels[3];
        }
    }
};

// An end point's own values, unstepped.
template <bool Colored> End_Values<Colored> end_values(ZK_DCI_Point const& point, ZK_RGB32 const* color) {
    End_Values<Colored> values;
    values.z = point.z;
    if constexpr (Colored) {
        values.channels[0] = to_fixed_column(color->red);
        values.channels[1] = to_fixed_column(color->green);
        values.channels[2] = to_fixed_column(color->blue);
        values.channels[3] = to_fixed_column(color->alpha);
    }
    return values;
}

// The same values stepped along the line, one step a row.
template <bool Colored> class Line_Values {
public:
    Line_Values(int z0, int z1, ZK_RGB32 const* colors, int n) {
        ZR_Setup_Depth_Step(z_, z0, z1, n);
        if constexpr (Colored) {
            int const first[4] = {colors[0].red, colors[0].green, colors[0].blue, colors[0].alpha};
            int const second[4] = {colors[1].red, colors[1].green, colors[1].blue, colors[1].alpha};
            for (int c = 0; c < 4; ++c)
                ZR_Setup_Fixed_Step(channels_[c], first[c], second[c], n);
        }
    }

    End_Values<Colored> current() const {
        End_Values<Colored> values;
        values.z = static_cast<std::int32_t>(z_.value >> depth_shift);
        if constexpr (Colored) {
            for (int c = 0; c < 4; ++c)
                values.channels[c] = channels_[c].value;
        }
        return values;
    }

    void advance() {
        z_.value += z_.step;
        if constexpr (Colored) {
            for (ZK_Fixed_Step& channel : channels_)
                channel.advance();
        }
    }

private:
    Depth_Step z_;
    ZK_Fixed_Step channels_[4]{};
};

void set_columns(ZK_Span& span, Wide start, Wide end) {
    span.start.x.value = to_fixed_column(static_cast<int>(start));
    span.end.x.value = to_fixed_column(static_cast<int>(end));
}

// A row from its near end (where the line enters it) to its far end; the start of a span is its left end.
template <bool Colored, class Sink>
void put_run(Sink& sink, int y, bool rightwards, Wide near_column, End_Values<Colored> const& near, Wide far_column,
             End_Values<Colored> const& far) {
    ZK_Span& span = sink.row(y);
    if (rightwards) {
        set_columns(span, near_column, far_column);
        near.write(span.start);
        far.write(span.end);
    } else {
        set_columns(span, far_column, near_column);
        far.write(span.start);
        near.write(span.end);
    }
    sink.row_done();
}

// One row: from the smaller x to the greater x plus one, the start taking the values of its own end.
template <bool Colored, class Sink> void draw_one_row(Sink& sink, ZK_DCI_Point const* p, ZK_RGB32 const* colors) {
    int const left = p[1].x < p[0].x ? 1 : 0;
    ZK_Span& span = sink.row(p[0].y);
    set_columns(span, p[left].x, Wide{p[1 - left].x} + 1);
    end_values<Colored>(p[left], colors ? colors + left : nullptr).write(span.start);
    end_values<Colored>(p[1 - left], colors ? colors + 1 - left : nullptr).write(span.end);
    sink.row_done();
}

// A fraction numerator / denominator (denominator > 0) kept as its floor and the rest, stepped by a fixed amount
// without dividing again.
class Exact_Fraction {
public:
    Exact_Fraction(Wide numerator, Wide step, Wide denominator)
        : whole_(floor_divide(numerator, denominator)), rest_(numerator - whole_ * denominator),
          step_whole_(step_floor(step, denominator)), step_rest_(step - step_whole_ * denominator),
          denominator_(denominator) {}

    Wide floor() const { return whole_; }
    void advance() {
        whole_ += step_whole_;
        rest_ += step_rest_;
        // Written without a branch: the carries of a line fall irregularly.
        Wide const carry = rest_ >= denominator_ ? 1 : 0;
        whole_ += carry;
        rest_ -= carry * denominator_;
    }

private:
    // The step of a steep line is less than one whole, which needs no division.
    static Wide step_floor(Wide step, Wide denominator) {
        if (step >= 0 && step < denominator)
            return 0;
        if (step < 0 && step >= -denominator)
            return -1;
        return floor_divide(step, denominator);
    }

    Wide whole_, rest_, step_whole_, step_rest_, denominator_;
};

// One pixel a row: the column nearest the line, halves to the right, kept as an exact fraction (numerator over
// 2 rows) so that no rounding of a step drifts along a long line.
template <bool Colored, class Sink>
void draw_steep_rows(Sink& sink, ZK_DCI_Point const* p, ZK_RGB32 const* colors, int rows) {
    Wide const dx = Wide{p[1].x} - p[0].x;
    Exact_Fraction column_at(2 * Wide{p[0].x} * rows + rows, 2 * dx, 2 * Wide{rows});
    Line_Values<Colored> values(p[0].z, p[1].z, colors, rows);
    for (int k = 0; k <= rows; ++k) {
        Wide const column = column_at.floor();
        End_Values<Colored> const here = values.current();
        ZK_Span& span = sink.row(p[0].y + k * Sink::y_step);
        set_columns(span, column, column + 1);
        here.write(span.start);
        here.write(span.end);
        sink.row_done();
        column_at.advance();
        values.advance();
    }
}

// Several pixels a row. Consecutive rows share a boundary where the line crosses the mid-line between them,
// x0 + (k + 1/2) dx / rows, a pixel exactly on the crossing going to the row of greater y. The crossing is kept as an
// exact fraction, numerator over 2 rows, so that no rounding of a step drifts along a long line.
template <bool Colored, class Sink>
void draw_shallow_rows(Sink& sink, ZK_DCI_Point const* p, ZK_RGB32 const* colors, int rows) {
    Wide const dx = Wide{p[1].x} - p[0].x;
    bool const rightwards = dx > 0;
    Wide const denominator = 2 * Wide{rows};
    // The boundary is the first column of the row beyond the crossing (rightwards) or of the row before it
    // (leftwards): the crossing rounded up when a column on it goes to the row beyond, else rounded down plus one.
    // Both are the floor of the crossing moved on by nearly or exactly a whole column.
    bool const tie_to_beyond = rightwards == (Sink::y_step > 0);
    Wide const bias = tie_to_beyond ? denominator - 1 : denominator;
    Exact_Fraction boundary(2 * Wide{p[0].x} * rows + dx + bias, 2 * dx, denominator);
    Line_Values<Colored> values(p[0].z, p[1].z, colors, rows);
    // The near end of the current row: its column and its values.
    Wide near_column = rightwards ? Wide{p[0].x} : Wide{p[0].x} + 1;
    End_Values<Colored> near = end_values<Colored>(p[0], colors);
    for (int k = 0; k < rows; ++k) {
        Wide const far_column = boundary.floor();
        End_Values<Colored> const far = values.current();
        put_run(sink, p[0].y + k * Sink::y_step, rightwards, near_column, near, far_column, far);
        near_column = far_column;
        near = far;
        values.advance();
        boundary.advance();
    }
    Wide const last_column = rightwards ? Wide{p[1].x} + 1 : Wide{p[1].x};
    put_run(sink, p[1].y, rightwards, near_column, near, last_column,
            end_values<Colored>(p[1], colors ? colors + 1 : nullptr));
}

template <bool Colored, class Sink> void draw_rows(Sink& sink, ZK_DCI_Point const* p, ZK_RGB32 const* colors) {
    Wide const dy = Wide{p[1].y} - p[0].y;
    if (dy == 0) {
        draw_one_row<Colored>(sink, p, colors);
        return;
    }
    int const rows = static_cast<int>(std::llabs(dy));
    if (std::llabs(Wide{p[1].x} - p[0].x) > rows)
        draw_shallow_rows<Colored>(sink, p, colors, rows);
    else
        draw_steep_rows<Colored>(sink, p, colors, rows);
}

template <bool Colored, bool Upwards>
void draw_line_rows(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, ZK_Span_Data const& data,
                    ZK_Span_Rasterizer* rasterizer, ZK_DCI_Point const* p, ZK_RGB32 const* colors) {
    ZK_Span_Batch batch;
    Span_Sink<Upwards> sink(renderer, rendition, data, rasterizer, batch);
    draw_rows<Colored>(sink, p, colors);
    sink.finish();
}

void draw_linear_line(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, ZK_Span_Data const& data,
                      ZK_Span_Rasterizer* rasterizer, ZK_DCI_Point const* p, ZK_RGB32 const* colors) {
    if (!within_reach(p))
        return;
    bool const upwards = p[1].y >= p[0].y;
    if (colors && upwards)
        draw_line_rows<true, true>(renderer, rendition, data, rasterizer, p, colors);
    else if (colors)
        draw_line_rows<true, false>(renderer, rendition, data, rasterizer, p, colors);
    else if (upwards)
        draw_line_rows<false, true>(renderer, rendition, data, rasterizer, p, nullptr);
    else
        draw_line_rows<false, false>(renderer, rendition, data, rasterizer, p, nullptr);
}

// Everything a Phong span end carries, stepped from the lower end towards the upper one.
struct Phong_Values {
    Wide x = 0, x_step = 0;
    ZK_Bresenham_Step z{};
    ZK_Fixed_Step channels[4]{};
    float normal[3]{}, normal_step[3]{};
    float position[3]{}, position_step[3]{};
    float w = 1, w_step = 0;

    void advance() {
        x += x_step;
        z.advance();
        for (ZK_Fixed_Step& channel : channels)
            channel.advance();
        for (int i = 0; i < 3; ++i) {
            normal[i] += normal_step[i];
            position[i] += position_step[i];
        }
        w += w_step;
    }

    void write(ZK_Span_Edge& edge) const {
        edge.z.value = z.value;
        edge.red.value = channels[0].value;
        edge.green.value = channels[1].value;
        edge.blue.value = channels[2].value;
        edge.alpha.value = channels[3].value;
        for (int i = 0; i < 3; ++i) {
            edge.normal[i].value = normal[i];
            edge.position[i].value = position[i];
        }
        edge.w.value = w;
    }
};

struct Phong_End {
    ZK_DCI_Point point;
    ZK_RGB32 color;
    ZK_Vector normal;
    ZK_Point position;
    float w;
};

float float_step(float from, float to, int n) { return n > 1 ? (to - from) / static_cast<float>(n) : to - from; }

Phong_Values phong_start(Phong_End const& low, Phong_End const& high, int n) {
    Phong_Values v;
    v.x = Wide{low.point.x} * (Wide{1} << fixed_shift) + fixed_half;
    v.x_step = fixed_step(Wide{high.point.x} - low.point.x, fixed_shift, n);
    v.z = bresenham_step(low.point.z, high.point.z, n);
    int const a[4] = {low.color.red, low.color.green, low.color.blue, low.color.alpha};
    int const b[4] = {high.color.red, high.color.green, high.color.blue, high.color.alpha};
    for (int c = 0; c < 4; ++c)
        ZR_Setup_Fixed_Step(v.channels[c], a[c], b[c], n);
    float const na[3] = {low.normal.x, low.normal.y, low.normal.z};
    float const nb[3] = {high.normal.x, high.normal.y, high.normal.z};
    float const pa[3] = {low.position.x, low.position.y, low.position.z};
    float const pb[3] = {high.position.x, high.position.y, high.position.z};
    for (int i = 0; i < 3; ++i) {
        v.normal[i] = na[i];
        v.normal_step[i] = float_step(na[i], nb[i], n);
        v.position[i] = pa[i];
        v.position_step[i] = float_step(pa[i], pb[i], n);
    }
    v.w = low.w;
    v.w_step = float_step(low.w, high.w, n);
    return v;
}

void draw_phong_rows(Span_Sink<true>& sink, Phong_End const& low, Phong_End const& high) {
    int const n = static_cast<int>(Wide{high.point.y} - low.point.y);
    Wide const dx = Wide{high.point.x} - low.point.x;
    Phong_Values v = phong_start(low, high, n);
    for (int k = 0; k < n; ++k) {
        ZK_Span& span = sink.row(low.point.y + k);
        if (std::llabs(dx) <= n) {
            Wide const column = v.x >> fixed_shift;
            set_columns(span, column, column + 1);
            v.write(span.start);
            v.write(span.end);
            v.advance();
        } else {
            Wide const here = v.x >> fixed_shift;
            ZK_Span_Edge& at_here = dx > 0 ? span.start : span.end;
            ZK_Span_Edge& at_next = dx > 0 ? span.end : span.start;
            v.write(at_here);
            v.advance();
            v.write(at_next);
            Wide const next = v.x >> fixed_shift;
            if (dx > 0)
                set_columns(span, here, next);
            else
                set_columns(span, next + 1, here + 1);
        }
        sink.row_done();
    }
}

void draw_phong_line(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, ZK_DCI_Point const* points,
                     ZK_Vector const* normals, ZK_RGB32 const* colors, ZK_Point const* positions, float const* w) {
    if (!within_reach(points))
        return;
    ZK_Color_Data const& record = *rendition->net()->color;
    ZK_Span_Data data;
    data.color = unmatched_color(record.front_color.rgb);
    data.contrast_color = unmatched_color(record.contrast_color.rgb);
    data.face_normal = {normals[0].x + normals[1].x, normals[0].y + normals[1].y, normals[0].z + normals[1].z};

    Phong_End ends[2];
    for (int i = 0; i < 2; ++i)
        ends[i] = {points[i], colors ? colors[i] : record.front_color.rgb, normals[i],
                   positions ? positions[i] : ZK_Point{0, 0, 0}, w ? w[i] : 1.0F};
    Phong_End const& low = points[0].y < points[1].y ? ends[0] : ends[1];
    Phong_End const& high = &low == &ends[0] ? ends[1] : ends[0];

    ZK_Span_Batch batch;
    Span_Sink<true> sink(renderer, rendition, data, ZR_Rasterize_DC_Spans_C24_R, batch);
    if (low.point.y == high.point.y) {
        bool const second_left = points[1].x < points[0].x;
        Phong_End const& left = second_left ? ends[1] : ends[0];
        Phong_End const& right = second_left ? ends[0] : ends[1];
        Phong_Values v = phong_start(left, right, 1);
        ZK_Span& span = sink.row(low.point.y);
        set_columns(span, left.point.x, Wide{right.point.x} + 1);
        v.write(span.start);
        v.advance();
        v.write(span.end);
        sink.row_done();
    } else {
        draw_phong_rows(sink, low, high);
    }
    sink.finish();
}

// Span lines always go to the RGB32 rasterizers, which paint the requested colours: no palette is searched.
void draw_colorized(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, ZK_DCI_Point const* points,
                    ZK_RGB32 const& color) {
    ZK_Span_Data data;
    data.color = unmatched_color(color);
    data.contrast_color = unmatched_color(rendition->net()->color->contrast_color.rgb);
    draw_linear_line(renderer, rendition, data, ZR_Rasterize_DC_Spans_C24_C, points, nullptr);
}

// A line that is not thin, in one colour: the polyline routine draws it on a copy of the rendition in that colour.
template <class Point, class Polyline>
void draw_wide_colorized(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, Point const* points,
                         ZK_RGB32 const& color, Polyline polyline) {
    ZK_Rendition copy = *rendition;
    copy.set_color(color, false, false);
    polyline(renderer, &copy, 2, points);
}

void round_pair(ZK_Point const* points, ZK_DCI_Point* rounded) { ZR_Round_Points_To_DCI(points, 2, rounded); }

} // namespace

void ZR_Span_DCI_Colorized_Line(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                                ZK_DCI_Point const* points, ZK_RGB32 const* color) {
    if (!is_thin_line(renderer, *rendition))
        return draw_wide_colorized(renderer, rendition, points, *color, ZR_Standard_Draw_DCI_Polyline);
    draw_colorized(renderer, rendition, points, *color);
}

void ZR_Span_DC_Colorized_Line(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, ZK_Point const* points,
                               ZK_RGB32 const* color) {
    if (!is_thin_line(renderer, *rendition))
        return draw_wide_colorized(renderer, rendition, points, *color, ZR_Standard_Draw_DC_Polyline);
    ZK_DCI_Point rounded[2];
    round_pair(points, rounded);
    ZR_Span_DCI_Colorized_Line(renderer, rendition, rounded, color);
}

void ZR_Span_DCI_Line(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, ZK_DCI_Point const* points) {
    if (!is_thin_line(renderer, *rendition))
        return ZR_Standard_Draw_DCI_Polyline(renderer, rendition, 2, points);
    draw_colorized(renderer, rendition, points, rendition->net()->color->front_color.rgb);
}

void ZR_Span_DC_Line(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, ZK_Point const* points) {
    if (!is_thin_line(renderer, *rendition))
        return ZR_Standard_Draw_DC_Polyline(renderer, rendition, 2, points);
    ZK_DCI_Point rounded[2];
    round_pair(points, rounded);
    ZR_Span_DCI_Line(renderer, rendition, rounded);
}

void ZR_Span_DCI_Gouraud_Line(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition,
                              ZK_DCI_Point const* points, ZK_RGB32 const* colors) {
    if (!is_thin_line(renderer, *rendition))
        return ZR_Standard_Draw_DCI_Gouraud_Polyline(renderer, rendition, 2, points, colors);
    ZK_Span_Data data;
    draw_linear_line(renderer, rendition, data, ZR_Rasterize_DC_Spans_C24_G, points, colors);
}

void ZR_Span_DC_Gouraud_Line(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, ZK_Point const* points,
                             ZK_RGB32 const* colors) {
    if (!is_thin_line(renderer, *rendition))
        return ZR_Standard_Draw_DC_Gouraud_Polyline(renderer, rendition, 2, points, colors);
    ZK_DCI_Point rounded[2];
    round_pair(points, rounded);
    ZR_Span_DCI_Gouraud_Line(renderer, rendition, rounded, colors);
}

void ZR_Span_DCI_Phong_Line(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, ZK_DCI_Point const* points,
                            ZK_Vector const* normals, ZK_RGB32 const* colors, ZK_Point const* positions,
                            float const* w) {
    if (!is_thin_line(renderer, *rendition))
        return ZR_Standard_Draw_DCI_Phong_Polyline(renderer, rendition, 2, points, normals, colors, positions, w);
    draw_phong_line(renderer, rendition, points, normals, colors, positions, w);
}

void ZR_Span_DC_Phong_Line(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, ZK_Point const* points,
                           ZK_Vector const* normals, ZK_RGB32 const* colors, ZK_Point const* positions,
                           float const* w) {
    if (!is_thin_line(renderer, *rendition))
        return ZR_Standard_Draw_DC_Phong_Polyline(renderer, rendition, 2, points, normals, colors, positions, w);
    ZK_DCI_Point rounded[2];
    round_pair(points, rounded);
    ZR_Span_DCI_Phong_Line(renderer, rendition, rounded, normals, colors, positions, w);
}
