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
    if (n == 0)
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

// Collects one span per row and hands them on 64 at a time, always in increasing y. Rows that come in decreasing y
// fill the batch from its end.
class Span_Sink {
public:
    Span_Sink(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, ZK_Span_Data const& data,
              ZK_Span_Rasterizer* rasterizer, bool upwards)
        : renderer_(renderer), rendition_(rendition), data_(data), rasterizer_(rasterizer), upwards_(upwards),
          next_(upwards ? 0 : ZK_Span_Batch_Size - 1) {}

    // The span of row y, to be filled before the next call.
    ZK_Span& row(int y) {
        if (upwards_) {
            if (next_ == 0)
                first_y_ = y;
            return batch_.spans[next_++];
        }
        first_y_ = y;
        return batch_.spans[next_--];
    }

    // After each row: passes a full batch on.
    void row_done() {
        if (upwards_ && next_ == ZK_Span_Batch_Size) {
            rasterizer_(renderer_, rendition_, &data_, batch_.spans, ZK_Span_Batch_Size, first_y_);
            next_ = 0;
        } else if (!upwards_ && next_ < 0) {
            rasterizer_(renderer_, rendition_, &data_, batch_.spans, ZK_Span_Batch_Size, first_y_);
            next_ = ZK_Span_Batch_Size - 1;
        }
    }

    void finish() {
        if (upwards_ && next_ > 0)
            rasterizer_(renderer_, rendition_, &data_, batch_.spans, next_, first_y_);
        else if (!upwards_ && next_ < ZK_Span_Batch_Size - 1)
            rasterizer_(renderer_, rendition_, &data_, batch_.spans + next_ + 1, ZK_Span_Batch_Size - 1 - next_,
                        first_y_);
    }

private:
    ZK_Renderer_Data const* renderer_;
    ZK_Rendition const* rendition_;
    ZK_Span_Data const& data_;
    ZK_Span_Rasterizer* rasterizer_;
    bool upwards_;
    int next_;
    int first_y_ = 0;
    ZK_Span_Batch batch_;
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

// The values that travel along a line: the depth and, for the Gouraud line, the four channels in 16.16.
struct Line_Values {
    Depth_Step z;
    ZK_Fixed_Step channels[4]{};
    bool colored = false;

    void start(int z0, int z1, ZK_RGB32 const* colors, int n) {
        ZR_Setup_Depth_Step(z, z0, z1, n);
        colored = colors != nullptr;
        if (!colored)
            return;
        int const first[4] = {colors[0].red, colors[0].green, colors[0].blue, colors[0].alpha};
        int const second[4] = {colors[1].red, colors[1].green, colors[1].blue, colors[1].alpha};
        for (int c = 0; c < 4; ++c)
            ZR_Setup_Fixed_Step(channels[c], first[c], second[c], n);
    }

    void advance() {
        z.value += z.step;
        for (ZK_Fixed_Step& channel : channels)
            channel.advance();
    }

    void write(ZK_Span_Edge& edge) const {
        edge.z.value = static_cast<std::int32_t>(z.value >> depth_shift);
        if (!colored)
            return;
        edge.red.value = channels[0].value;
        edge.green.value = channels[1].value;
        edge.blue.value = channels[2].value;
        edge.alpha.value = channels[3].value;
    }
};

// An end point's own values, unstepped.
void write_end(ZK_Span_Edge& edge, ZK_DCI_Point const& point, ZK_RGB32 const* color) {
    edge.z.value = point.z;
    if (!color)
        return;
    edge.red.value = to_fixed_column(color->red);
    edge.green.value = to_fixed_column(color->green);
    edge.blue.value = to_fixed_column(color->blue);
    edge.alpha.value = to_fixed_column(color->alpha);
}

void set_columns(ZK_Span& span, Wide start, Wide end) {
    span.start.x.value = to_fixed_column(static_cast<int>(start));
    span.end.x.value = to_fixed_column(static_cast<int>(end));
}

// One row: from the smaller x to the greater x plus one, the start taking the values of its own end.
void draw_one_row(Span_Sink& sink, ZK_DCI_Point const* p, ZK_RGB32 const* colors) {
    bool const reversed = p[1].x < p[0].x;
    int const left = reversed ? 1 : 0;
    ZK_Span& span = sink.row(p[0].y);
    set_columns(span, p[left].x, Wide{p[1 - left].x} + 1);
    write_end(span.start, p[left], colors ? colors + left : nullptr);
    write_end(span.end, p[1 - left], colors ? colors + 1 - left : nullptr);
    sink.row_done();
}

// A fraction numerator / denominator (denominator > 0) kept as its floor and the rest, stepped by a fixed amount
// without dividing again.
class Exact_Fraction {
public:
    Exact_Fraction(Wide numerator, Wide step, Wide denominator)
        : whole_(floor_divide(numerator, denominator)), rest_(numerator - whole_ * denominator),
          step_whole_(floor_divide(step, denominator)), step_rest_(step - step_whole_ * denominator),
          denominator_(denominator) {}

    Wide floor() const { return whole_; }
    bool exact() const { return rest_ == 0; }
    void advance() {
        whole_ += step_whole_;
        rest_ += step_rest_;
        if (rest_ >= denominator_) {
            rest_ -= denominator_;
            ++whole_;
        }
    }

private:
    Wide whole_, rest_, step_whole_, step_rest_, denominator_;
};

// One pixel a row: the column nearest the line, halves to the right, kept as an exact fraction (numerator over
// 2 rows) so that no rounding of a step drifts along a long line.
void draw_steep_rows(Span_Sink& sink, ZK_DCI_Point const* p, ZK_RGB32 const* colors, int rows, int y_sign) {
    Wide const dx = Wide{p[1].x} - p[0].x;
    Exact_Fraction column_at(2 * Wide{p[0].x} * rows + rows, 2 * dx, 2 * Wide{rows});
    Line_Values values;
    values.start(p[0].z, p[1].z, colors, rows);
    for (int k = 0; k <= rows; ++k) {
        Wide const column = column_at.floor();
        ZK_Span& span = sink.row(p[0].y + k * y_sign);
        set_columns(span, column, column + 1);
        values.write(span.start);
        values.write(span.end);
        sink.row_done();
        column_at.advance();
        values.advance();
    }
}

// Several pixels a row. Consecutive rows share a boundary where the line crosses the mid-line between them,
// x0 + (k + 1/2) dx / rows, a pixel exactly on the crossing going to the row of greater y. The crossing is kept as an
// exact fraction, numerator over 2 rows, so that no rounding of a step drifts along a long line.
void draw_shallow_rows(Span_Sink& sink, ZK_DCI_Point const* p, ZK_RGB32 const* colors, int rows, int y_sign) {
    Wide const dx = Wide{p[1].x} - p[0].x;
    Exact_Fraction crossing(2 * Wide{p[0].x} * rows + dx, 2 * dx, 2 * Wide{rows});
    bool const rightwards = dx > 0;
    bool const upwards = y_sign > 0;
    // The first column of the row beyond the crossing (rightwards), or the first of the row before it (leftwards);
    // a column exactly on the crossing belongs to the next row when that row lies higher.
    auto boundary = [&] {
        bool const tie_to_next = upwards;
        Wide const whole = crossing.floor();
        bool const exact = crossing.exact();
        if (rightwards)
            return exact && tie_to_next ? whole : whole + 1;
        return exact && !tie_to_next ? whole : whole + 1;
    };

    Line_Values values;
    values.start(p[0].z, p[1].z, colors, rows);
    // The near end of the current row: its column and its values.
    Wide near_column = rightwards ? Wide{p[0].x} : Wide{p[0].x} + 1;
    ZK_Span_Edge near_edge{};
    write_end(near_edge, p[0], colors);
    for (int k = 0; k <= rows; ++k) {
        ZK_Span& span = sink.row(p[0].y + k * y_sign);
        ZK_Span_Edge& near = rightwards ? span.start : span.end;
        ZK_Span_Edge& far = rightwards ? span.end : span.start;
        near = near_edge;
        Wide far_column;
        if (k == rows) {
            far_column = rightwards ? Wide{p[1].x} + 1 : Wide{p[1].x};
            write_end(far, p[1], colors ? colors + 1 : nullptr);
        } else {
            far_column = boundary();
            values.write(far);
            near_edge = far;
            values.advance();
            crossing.advance();
        }
        if (rightwards)
            set_columns(span, near_column, far_column);
        else
            set_columns(span, far_column, near_column);
        near_column = far_column;
        sink.row_done();
    }
}

void draw_linear_line(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, ZK_Span_Data const& data,
                      ZK_Span_Rasterizer* rasterizer, ZK_DCI_Point const* p, ZK_RGB32 const* colors) {
    if (!within_reach(p))
        return;
    Wide const dy = Wide{p[1].y} - p[0].y;
    Span_Sink sink(renderer, rendition, data, rasterizer, dy >= 0);
    if (dy == 0) {
        draw_one_row(sink, p, colors);
    } else {
        int const rows = static_cast<int>(std::llabs(dy));
        int const y_sign = dy > 0 ? 1 : -1;
        if (std::llabs(Wide{p[1].x} - p[0].x) > rows)
            draw_shallow_rows(sink, p, colors, rows, y_sign);
        else
            draw_steep_rows(sink, p, colors, rows, y_sign);
    }
    sink.finish();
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
    ZR_Setup_Bresenham_Step(v.z, low.point.z, high.point.z, n);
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

void draw_phong_rows(Span_Sink& sink, Phong_End const& low, Phong_End const& high) {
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
    data.color = resolved_color(record.front_color.rgb, renderer);
    data.contrast_color = resolved_color(record.contrast_color.rgb, renderer);
    data.face_normal = {normals[0].x + normals[1].x, normals[0].y + normals[1].y, normals[0].z + normals[1].z};

    Phong_End ends[2];
    for (int i = 0; i < 2; ++i)
        ends[i] = {points[i], colors ? colors[i] : record.front_color.rgb, normals[i],
                   positions ? positions[i] : ZK_Point{0, 0, 0}, w ? w[i] : 1.0F};
    Phong_End const& low = points[0].y < points[1].y ? ends[0] : ends[1];
    Phong_End const& high = &low == &ends[0] ? ends[1] : ends[0];

    Span_Sink sink(renderer, rendition, data, ZR_Rasterize_DC_Spans_C24_R, true);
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

void draw_colorized(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, ZK_DCI_Point const* points,
                    ZK_RGB32 const& color) {
    ZK_Span_Data data;
    data.color = resolved_color(color, renderer);
    data.contrast_color = resolved_color(rendition->net()->color->contrast_color.rgb, renderer);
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
