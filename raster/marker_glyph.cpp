/*
 * Draws marker symbols by finding the symbol's byte program in a table and interpreting it around
 * a point. The entry point builds a fresh interpreter, which maps glyph coordinates to the device,
 * collects runs of points and sends them to the renderer as polylines, or keeps them for a polygon
 * while a fill is open. A second walker over the same bytes only measures how far a glyph reaches,
 * so both walkers must agree on how many operand bytes an operation takes. Arcs rest on a circle
 * fitted through three points, which is also callable on its own.
 */
#include "raster/marker_glyph.h"

#include <zorvi/math/device_space.h>
#include <zorvi/raster/marker_glyph.h>
#include <zorvi/render/renderer.h>
#include <zorvi/render/rendition.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

// Each marker symbol is a small program of signed bytes over a 128-unit glyph square: a header (a version byte, the
// origin, the two divisors), then operations until a 0. A positive byte n is a run of n points (one point is a dot);
// the negative bytes open and emit fills, draw an ellipse in a box or an arc through three points, and switch the
// colour. The glyph maps to the device as (x - ox) size / divisor + P.

namespace {

using Id = ZK_Action_Id;

constexpr float whole_turn = 6.2831855F;
// In radians, about a third of a degree: the slack for rounding when two partial angles are
// compared with the whole one.
constexpr float arc_tolerance = 1.0F / 180.0F;
constexpr int room = 256; // points a program may collect

namespace op {
constexpr int end = 0;
constexpr int dot = 1;
constexpr int open_fill = -1;
constexpr int emit_fill = -2;
constexpr int close_fill = -3;
constexpr int ellipse_box = -4;
constexpr int arc = -5;
constexpr int contrast_color = -6;
constexpr int marker_color = -7;
} // namespace op

// Operations start at byte 5. Byte 0, the version, is read by neither walker.
constexpr int header_size = 5;
constexpr int origin_x_byte = 1, origin_y_byte = 2, divisor_x_byte = 3, divisor_y_byte = 4;

using Glyph = std::int8_t const*;

// The programs, by symbol.
constexpr std::int8_t plus[] = {1, 0, 0, 64, 64, 2, -64, 0, 64, 0, 2, 0, -64, 0, 64, 0};
// 45 is about 64 / sqrt(2), so the ends of the diagonal arms lie about 64 from the centre, like
// those of the upright plus.
constexpr std::int8_t cross[] = {1, 0, 0, 64, 64, 2, -45, -45, 45, 45, 2, -45, 45, 45, -45, 0};
constexpr std::int8_t asterisk[] = {1,  0,   0, 64,  64, 2,  -45, -45, 45, 45,  2, -45, 45,
                                    45, -45, 2, -64, 0,  64, 0,   2,   0,  -64, 0, 64,  0};
constexpr std::int8_t dot[] = {1, 0, 0, 64, 64, 1, 0, 0, 0};
constexpr std::int8_t circle[] = {1, 0, 0, 64, 64, -4, -64, -64, 64, 64, 0};
constexpr std::int8_t circle_dot[] = {1, 0, 0, 64, 64, -4, -64, -64, 64, 64, 1, 0, 0, 0};
constexpr std::int8_t circle_plus[] = {1, 0, 0, 64, 64, -4, -64, -64, 64, 64, 2, -64, 0, 64, 0, 2, 0, -64, 0, 64, 0};
constexpr std::int8_t circle_cross[] = {1,   0,   0,  64, 64, -4,  -64, -64, 64,  64, 2,
                                        -45, -45, 45, 45, 2,  -45, 45,  45,  -45, 0};
constexpr std::int8_t circles[] = {1, 0, 0, 64, 64, -4, -64, -64, 64, 64, -4, -22, -22, 22, 22, 0};
// The ellipse is drawn filled because a fill is open. It collects no points, so the end of the
// program has no polygon left to emit.
constexpr std::int8_t disc[] = {1, 0, 0, 64, 64, -1, -4, -64, -64, 64, 64, 0};

// The fifth point repeats the first because an outline is drawn as an open polyline and would
// otherwise lack its last side. When the same points are filled, emit_polygon drops the repeat.
#define ZORVI_SQUARE 5, -45, -45, -45, 45, 45, 45, 45, -45, -45, -45
#define ZORVI_DIAMOND 5, -64, 0, 0, 64, 64, 0, 0, -64, -64, 0
constexpr std::int8_t square[] = {1, 0, 0, 64, 64, ZORVI_SQUARE, 0};
constexpr std::int8_t square_dot[] = {1, 0, 0, 64, 64, ZORVI_SQUARE, 1, 0, 0, 0};
constexpr std::int8_t square_cross[] = {1, 0, 0, 64, 64, ZORVI_SQUARE, 2, -45, -45, 45, 45, 2, -45, 45, 45, -45, 0};
// The fill is opened but not closed by an operation; run() emits the points still collected when
// it meets the 0.
constexpr std::int8_t filled_square[] = {1, 0, 0, 64, 64, -1, ZORVI_SQUARE, 0};
constexpr std::int8_t diamond[] = {1, 0, 0, 64, 64, ZORVI_DIAMOND, 0};
constexpr std::int8_t diamond_dot[] = {1, 0, 0, 64, 64, ZORVI_DIAMOND, 1, 0, 0, 0};
constexpr std::int8_t diamond_plus[] = {1, 0, 0, 64, 64, ZORVI_DIAMOND, 2, -64, 0, 64, 0, 2, 0, -64, 0, 64, 0};
constexpr std::int8_t filled_diamond[] = {1, 0, 0, 64, 64, -1, ZORVI_DIAMOND, 0};
#undef ZORVI_SQUARE
#undef ZORVI_DIAMOND

// Triangles pointing up, down, left and right: outline, with a centre dot, filled; and outline and filled with the
// apex on the point.
#define ZORVI_TRIANGLES(name, ox, oy, x0, y0, x1, y1, x2, y2)                                                          \
    constexpr std::int8_t name##_outline[] = {1, 0, 0, 64, 64, 4, x0, y0, x1, y1, x2, y2, x0, y0, 0};                  \
    constexpr std::int8_t name##_dot[] = {1, 0, 0, 64, 64, 4, x0, y0, x1, y1, x2, y2, x0, y0, 1, 0, 0, 0};             \
    constexpr std::int8_t name##_filled[] = {1, 0, 0, 64, 64, -1, 4, x0, y0, x1, y1, x2, y2, x0, y0, 0};               \
    constexpr std::int8_t name##_apex[] = {1, ox, oy, 64, 64, 4, x0, y0, x1, y1, x2, y2, x0, y0, 0};                   \
    constexpr std::int8_t name##_apex_filled[] = {1, ox, oy, 64, 64, -1, 4, x0, y0, x1, y1, x2, y2, x0, y0, 0};
// The corners lie about 64 from the centre: 55 * 55 + 32 * 32 = 4049, whose root is 63.6. The apex
// variants keep the same corners and only move the origin to the first one, so that this corner
// maps exactly onto the marker's point.
ZORVI_TRIANGLES(up, 0, 64, 0, 64, -55, -32, 55, -32)
ZORVI_TRIANGLES(down, 0, -64, 0, -64, -55, 32, 55, 32)
ZORVI_TRIANGLES(left, -64, 0, -64, 0, 32, -55, 32, 55)
ZORVI_TRIANGLES(right, 64, 0, 64, 0, -32, -55, -32, 55)
#undef ZORVI_TRIANGLES

constexpr Glyph glyphs[] = {
    dot,
    plus,
    cross,
    asterisk,
    circle,
    circle_dot,
    circle_plus,
    circle_cross,
    circles,
    disc,
    square,
    square_dot,
    square_cross,
    filled_square,
    diamond,
    diamond_dot,
    diamond_plus,
    filled_diamond,
    up_outline,
    up_dot,
    up_filled,
    up_apex,
    up_apex_filled,
    down_outline,
    down_dot,
    down_filled,
    down_apex,
    down_apex_filled,
    left_outline,
    left_dot,
    left_filled,
    left_apex,
    left_apex_filled,
    right_outline,
    right_dot,
    right_filled,
    right_apex,
    right_apex_filled,
};
// The position in the table is the symbol number, so the order is part of the meaning: symbol 0 is
// the dot and 21 is up_apex. An entry put in the middle would renumber those after it.
constexpr int glyph_count = static_cast<int>(std::size(glyphs));

// Null stands for a symbol outside the table, and callers must test for it.
Glyph glyph_of(int symbol) { return symbol >= 0 && symbol < glyph_count ? glyphs[symbol] : nullptr; }

// The glyph's largest distance from its origin, in glyph units, walked like the interpreter walks it.
int glyph_extent(Glyph g) {
    int const ox = g[origin_x_byte], oy = g[origin_y_byte];
    int extent = 0;
    auto reach = [&](int x, int y) { extent = std::max({extent, std::abs(x - ox), std::abs(y - oy)}); };
    // Codes that match no branch below, such as those for fills and colours, have no operands, so
    // stepping over the code byte is enough. A branch that skipped too few bytes would make the
    // loop read coordinates as operations.
    for (int i = header_size; g[i] != op::end;) {
        int const code = g[i++];
        if (code > 0) {
            for (int k = 0; k < code; ++k, i += 2)
                reach(g[i], g[i + 1]);
        } else if (code == op::ellipse_box) {
            reach(g[i], g[i + 1]);
            reach(g[i + 2], g[i + 3]);
            i += 4;
        } else if (code == op::arc) {
            // An arc may bulge past its three points, but not past twice their reach.
            int const before = extent;
            // Starts again from 0 so that only the arc's own points are doubled. With 64 reached
            // before and arc points reaching 40, the result is max(64, 80) = 80; without the reset
            // it would be 128.
            extent = 0;
            for (int k = 0; k < 3; ++k, i += 2)
                reach(g[i], g[i + 1]);
            extent = std::max(before, 2 * extent);
        }
    }
    return extent;
}

// Runs one program for one marker. The fill flag and the current colour keep their last values
// after run(), so a second program needs a new object.
class Interpreter {
public:
    Interpreter(ZK_Renderer_Data const* renderer, ZK_Rendition const& rendition, ZK_Point const& point,
                ZK_RGB32 const* color, bool through_2d)
        : renderer_(renderer), plain_(rendition), point_(point), marker_color_(color), color_(color),
          through_2d_(through_2d), contrast_(rendition->color->contrast_color.rgb) {
        plain_.use_plain_form(1);
    }

    void run(Glyph g, int size) {
        origin_x_ = g[origin_x_byte];
        origin_y_ = g[origin_y_byte];
        // The size is the device length of one divisor's worth of glyph units. With size 10 and
        // divisor 64, x = 64 lands 10 from the point, so a plus is 20 wide.
        scale_x_ = static_cast<float>(size) / static_cast<float>(g[divisor_x_byte]);
        scale_y_ = static_cast<float>(size) / static_cast<float>(g[divisor_y_byte]);
        int i = header_size;
        while (g[i] != op::end)
            i = step(g, i);
        // Draws a fill that the program left open. The test is needed because emit_polygon(0)
        // would otherwise pass zero points on to the renderer.
        if (count_ > 0)
            emit_polygon(0);
    }

private:
    // Executes the operation at i and returns the index of the next one, past the operands.
    int step(Glyph g, int i) {
        int const code = g[i++];
        // Must come before the test for positive codes, since the dot's code 1 is positive too. A
        // dot is drawn at once, even inside a fill, and does not join the collected points.
        if (code == op::dot) {
            ZK_Point const p = map(g[i], g[i + 1]);
            renderer_->call<Id::draw_2d_dot>(&plain_, &p, color_);
            return i + 2;
        }
        if (code > 0) {
            for (int k = 0; k < code; ++k, i += 2)
                collect(map(g[i], g[i + 1]));
            flush_run();
            return i;
        }
        switch (code) {
        case op::open_fill: filling_ = true; return i;
        // Leaves the fill open, so the runs that follow start another polygon. Fewer than three
        // points are discarded here.
        case op::emit_fill: emit_polygon(3); return i;
        case op::close_fill:
            filling_ = false;
            emit_polygon(3);
            return i;
        case op::ellipse_box: ellipse(g[i], g[i + 1], g[i + 2], g[i + 3]); return i + 4;
        case op::arc:
            arc(map(g[i], g[i + 1]), map(g[i + 2], g[i + 3]), map(g[i + 4], g[i + 5]));
            flush_run();
            return i + 6;
        // From here color_ is set even if the caller gave no colour, so later polylines take the
        // colorized calls.
        case op::contrast_color: color_ = &contrast_; return i;
        case op::marker_color: color_ = marker_color_; return i;
        default: return i; // codes below the known ones carry no operands
        }
    }

    // For up_apex with size 10 the origin is (0, 64): the apex y gives (64 - 64) * 10 / 64 = 0 and
    // the base y gives (-32 - 64) * 10 / 64 = -15. The depth is the marker point's own.
    ZK_Point map(int x, int y) const {
        return {static_cast<float>(x - origin_x_) * scale_x_ + point_.x,
                static_cast<float>(y - origin_y_) * scale_y_ + point_.y, point_.z};
    }

    void collect(ZK_Point const& p) {
        // Points beyond the room are dropped, so a long program loses detail but does not write
        // past the array.
        if (count_ < room)
            points_[count_++] = p;
    }

    // A run outside a fill is drawn at once as a polyline.
    void flush_run() {
        // Keeps the points, so that several runs and arcs inside one fill add up to a single
        // polygon.
        if (filling_)
            return;
        // A null colour selects the calls that carry none, leaving the plain rendition as the only
        // source of the colour.
        if (color_ && through_2d_)
            renderer_->call<Id::draw_2d_colorized_polyline>(&plain_, count_, points_, color_, true);
        else if (color_)
            renderer_->call<Id::draw_dc_colorized_polyline>(&plain_, count_, points_, color_, true);
        else if (through_2d_)
            renderer_->call<Id::draw_2d_polyline>(&plain_, count_, points_);
        else
            renderer_->call<Id::draw_dc_polyline>(&plain_, count_, points_);
        count_ = 0;
    }

    // The collected points as a polygon, without a closing point that repeats the first.
    void emit_polygon(int at_least) {
        int n = count_;
        // Reset before the early return, so that points too few for a polygon do not leak into the
        // next one.
        count_ = 0;
        if (n < at_least)
            return;
        // Both points were mapped from the same bytes, so exact comparison finds the repeat: a
        // filled square goes from 5 points to 4. The test n > 1 keeps a single point from being
        // dropped as its own repeat.
        if (n > 1 && points_[n - 1] == points_[0])
            --n;
        if (through_2d_)
            renderer_->call<Id::draw_2d_polygon>(&plain_, n, points_, color_);
        else
            renderer_->call<Id::draw_dc_polygon>(&plain_, n, points_, color_);
    }

    void ellipse(int x1, int y1, int x2, int y2) {
        if (x1 == x2 || y1 == y2)
            return;
        ZK_Point const a = map(x1, y1), b = map(x2, y2);
        ZK_Point const center{(a.x + b.x) / 2, (a.y + b.y) / 2, point_.z};
        // The absolute values let the box name its opposite corners in either order. The inner box
        // of `circles`, from -22 to 22, gives radii of 11 at size 32.
        ZK_Point const radii{std::fabs(a.x - b.x) / 2, std::fabs(a.y - b.y) / 2, 0};
        double const end = whole_turn;
        // An ellipse inside a fill is drawn filled by itself and at once; it does not become part
        // of the collected polygon.
        bool const filled = filling_;
        if (through_2d_ && filled)
            renderer_->call<Id::draw_2d_ellipse>(&plain_, &center, &radii, 0.0, end, 0.0, color_);
        else if (through_2d_)
            renderer_->call<Id::draw_2d_elliptical_arc>(&plain_, &center, &radii, 0.0, end, 0.0, color_);
        else if (filled)
            renderer_->call<Id::draw_dc_ellipse>(&plain_, &center, &radii, 0.0, end, 0.0, color_);
        else
            renderer_->call<Id::draw_dc_elliptical_arc>(&plain_, &center, &radii, 0.0, end, 0.0, color_);
    }

    // Points along the circle through a, m and z, about one every eighth of a radian and at least four.
    void arc(ZK_Point const& a, ZK_Point const& m, ZK_Point const& z) {
        ZK_Point center;
        ZK_Vector r, v;
        float sweep;
        // Points on one line have no circle, so the path runs straight through the three of them.
        if (!ZR_Circle_Through_Three_Points(a, m, z, center, r, v, sweep)) {
            collect(a);
            collect(m);
            collect(z);
            return;
        }
        constexpr float step = 0.125F;
        // Half a turn gives 3.1416 / 0.125, cut to 25 steps and so 26 points. The upper bound of
        // 128 steps keeps one arc from filling the whole array.
        int const steps = std::clamp(static_cast<int>(sweep / step), 4, room / 2);
        for (int k = 0; k <= steps; ++k) {
            // The last step uses the sweep itself, so that rounding in the division cannot end the
            // arc short of z.
            float const t = k == steps ? sweep : sweep * static_cast<float>(k) / static_cast<float>(steps);
            float const c = std::cos(t), s = std::sin(t);
            // r points from the centre to a, and v is r turned a quarter in the direction of
            // travel, so t = 0 gives a and growing t moves through m towards z.
            collect({center.x + r.x * c + v.x * s, center.y + r.y * c + v.y * s, center.z});
        }
    }

    ZK_Renderer_Data const* renderer_;
    ZK_Rendition plain_;
    ZK_Point point_;
    ZK_RGB32 const* marker_color_;
    ZK_RGB32 const* color_;
    bool through_2d_;
    // Held by value because color_ may point to it. Copying an Interpreter in that state would
    // leave the copy pointing into the original.
    ZK_RGB32 contrast_;
    bool filling_ = false;
    int origin_x_ = 0, origin_y_ = 0;
    float scale_x_ = 0, scale_y_ = 0;
    int count_ = 0;
    ZK_Point points_[room];
};

} // namespace

namespace zorvi::detail {

float marker_reach(int symbol) {
    Glyph const g = glyph_of(symbol);
    // One divisor serves both axes because both are 64 in the programs above. For up_apex the
    // farthest coordinate is |-32 - 64| = 96, and 96 / 64 = 1.5.
    return g ? static_cast<float>(glyph_extent(g)) / static_cast<float>(g[divisor_x_byte]) : 0.0F;
}

} // namespace zorvi::detail

// Works in x and y relative to the middle point. Points (1, 0), (0, 1), (-1, 0) give d = -2, the
// centre (0, 0), the radius (1, 0), the quarter (0, 1) and a sweep of pi. On false the outputs are
// left unset, so callers must not read them.
bool ZR_Circle_Through_Three_Points(ZK_Point const& start, ZK_Point const& middle, ZK_Point const& end,
                                    ZK_Point& center, ZK_Vector& radius, ZK_Vector& quarter, float& sweep) {
    float const ux = start.x - middle.x, uy = start.y - middle.y;
    float const wx = end.x - middle.x, wy = end.y - middle.y;
    // The cross product of the two chords. It is 0 when the points lie on one line or two
    // coincide; its sign gives the direction of travel.
    float const d = ux * wy - wx * uy;
    if (d == 0 || !std::isfinite(d))
        return false;
    float const e = ux * ux + uy * uy, f = wx * wx + wy * wy, k = 0.5F / d;
    center = {middle.x + (wy * e - uy * f) * k, middle.y + (ux * f - wx * e) * k, middle.z};
    radius = {start.x - center.x, start.y - center.y, start.z - center.z};
    quarter = d < 0 ? ZK_Vector{-radius.y, radius.x, 0} : ZK_Vector{radius.y, -radius.x, 0};
    auto unit = [&](ZK_Point const& p) {
        return ZK_Vector{p.x - center.x, p.y - center.y, p.z - center.z}.normalized();
    };
    ZK_Vector const ua = unit(start), um = unit(middle), uz = unit(end);
    auto angle = [](ZK_Vector const& p, ZK_Vector const& q) { return ZR_ACos(p.x * q.x + p.y * q.y); };
    float const az = angle(ua, uz), am = angle(ua, um), mz = angle(um, uz);
    // The arc cosine cannot exceed half a turn, so it misses arcs that go the long way round. Then
    // the two partial angles do not add up to the direct one: 180 and 90 degrees against a direct
    // 90 mean a sweep of 270.
    sweep = std::fabs(am + mz - az) > arc_tolerance ? whole_turn - az : az;
    return true;
}

void ZR_Draw_Standard_Marker(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, ZK_Point const* point,
                             ZK_RGB32 const* color, bool through_2d) {
    ZK_Marker_Data const& marker = *rendition->net()->marker;
    Glyph const g = glyph_of(marker.symbol);
    // A symbol without a program draws nothing.
    if (!g)
        return;
    Interpreter interpreter(renderer, *rendition, *point, color, through_2d);
    interpreter.run(g, marker.size);
}
