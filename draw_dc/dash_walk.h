#pragma once

#include <zorvi/draw_dc/line_caps.h>
#include <zorvi/math/color.h>
#include <zorvi/math/point.h>
#include <zorvi/render/rendition.h>

#include <cmath>
#include <limits>

// The walk that lays a line's dash pattern along a polyline and cuts it into pieces. The walk knows where the changes
// of state fall; the geometry of a wide piece is an edge of three points across the line at each end; what a piece
// carries and which action draws it belong to the painter of the line's kind.

class ZK_Renderer_Data;

namespace zorvi::detail {

// A wide piece of this length or less is a dot; so is a thin one up to the thin limit.
inline constexpr float wide_short_piece = 1.25F;
inline constexpr float thin_short_piece = 1.5F;

// The style of one polyline, read once from the renderer's options and the rendition's records.
struct Line_Style {
    Line_Style(ZK_Renderer_Data const& renderer, ZK_Rendition const& rendition);

    float width;      // pixels
    float half_width; // of a wide body, whose one-pixel outline makes up the rest
    bool solid;       // no dashes, or dashes that cannot advance along the line
    short const* entries = nullptr;
    int entry_count = 0;
    int period = 0;              // in pattern units; the length that fitting lays whole
    float unit = 0;              // pixels per pattern unit
    bool fit = false;            // whole periods in every segment
    bool scale_diagonals = true; // narrow bodies keep their width across diagonal lines
    bool opaque_gaps;            // gaps drawn in the contrast colour
    bool dash_caps;              // caps at the ends of every dash
    bool round_dashes;           // zero-length dashes are discs
    bool outlines;               // bodies get their one-pixel outline
    bool joins_in_gaps;          // joins in gaps take the line's colour
    bool end_cap_in_gaps;
    ZK_Line_Cap_Style start_cap, end_cap, dash_start_cap, dash_end_cap;
    ZK_Line_Join_Style join;
    ZK_RGB32 front, contrast;
};

// Where the walk stands in the pattern: the current entry, whether it is a dash, its length in pixels and where it
// ends, measured from the start of the current segment.
struct Dash_Phase {
    Line_Style const* style;
    int entry = 0;
    bool on = true;
    float unit = 0;
    float length = 0;
    float end = 0;

    float entry_length() const { return static_cast<float>(style->entries[entry]) * unit; }
    // Back to the first dash, which ends at `first_end` times its length.
    void restart(float new_unit, float first_end) {
        unit = new_unit;
        entry = 0;
        on = true;
        length = entry_length();
        end = length * first_end;
    }
    void next() {
        on = !on;
        entry = entry + 1 == style->entry_count ? 0 : entry + 1;
        length = entry_length();
        end += length;
    }
};

// What becomes of a piece against the window: drawn, passed over, or the end of the segment's walk.
enum class Piece_Fate { draw, skip, stop };

// The stretch of a segment, as distances along it from its start, that the window's own rectangle spans, for a walk
// that culls by reach; everywhere for one that does not, and nothing when the segment passes wide of the window.
// With the stretch comes the furthest that the rectangle lies to either side of the line, and the furthest that any
// of its coordinates lies from the origin.
struct Along_Span {
    double first = -std::numeric_limits<double>::infinity();
    double last = std::numeric_limits<double>::infinity();
    double across = std::numeric_limits<double>::infinity();
    double extent = std::numeric_limits<double>::infinity();

    bool empty() const { return first > last; }
    bool everywhere() const { return std::isinf(first) && std::isinf(last) && first < last; }
};

// Walks the phase over a segment of `length` that is not drawn, skipping whole passes through the entries.
void pass_over(Dash_Phase& phase, float length);

// Skips the whole periods that lie within `distance` of the phase's segment start, and returns the length skipped,
// or 0. The sense swaps with an odd number of periods of an odd number of entries.
double skip_periods(Dash_Phase& phase, float distance);

// The length of one pass through the entries at the phase's unit.
double pass_length(Dash_Phase const& phase);

// Skips the whole passes through the entries that lie within `distance` of the phase's segment start, as walking
// them dash by dash would, and returns the length skipped, or 0.
double skip_passes(Dash_Phase& phase, double distance);

// The unit of a fitted segment: a whole number of periods, at least one, that comes nearest to the pattern's own.
float fitted_unit(Line_Style const& style, float length);

// Whether one pass through the pattern at `unit` spans a pixel and still moves a position as far as `reach` along a
// segment; a segment where it does not is drawn solid. Dashes finer than a pixel cannot be seen, and drawing them
// would cost the segment's length divided by the pass, without bound.
bool advances(Line_Style const& style, float unit, float reach);

// The most changes of state that a segment of `length` can hold; a walk that has not passed its end by then is
// stuck on a step too small to move it.
double most_changes(Line_Style const& style, float length);

// Rendition copies for the pieces. Each leaves the caller's rendition as it is.
ZK_Rendition plain_copy(ZK_Rendition const& rendition);
ZK_Rendition solid_copy(ZK_Rendition const& rendition);
ZK_Rendition thin_copy(ZK_Rendition const& rendition);

// The points of a polyline, float or integer, as the walk reads them.
template <class Point> struct Line_Points {
    Point const* points;
    int count;

    ZK_Point at(int i) const {
        return {static_cast<float>(points[i].x), static_cast<float>(points[i].y), static_cast<float>(points[i].z)};
    }
    // Integer points subtract exactly before they become float.
    ZK_Vector difference(int to, int from) const {
        if constexpr (std::is_integral_v<decltype(points->x)>) {
            return {static_cast<float>(static_cast<long long>(points[to].x) - points[from].x),
                    static_cast<float>(static_cast<long long>(points[to].y) - points[from].y),
                    static_cast<float>(static_cast<long long>(points[to].z) - points[from].z)};
        } else {
            return {points[to].x - points[from].x, points[to].y - points[from].y, points[to].z - points[from].z};
        }
    }
    bool same_xy(int a, int b) const { return points[a].x == points[b].x && points[a].y == points[b].y; }
    bool same(int a, int b) const { return same_xy(a, b) && points[a].z == points[b].z; }
};

// A unit direction in the plane (z scaled alike) and the plane length it was divided by; (1, 0, 0) and 0 when the
// difference has no length in the plane.
struct Direction {
    ZK_Vector unit{1, 0, 0};
    float length = 0;
};
Direction direction_of(ZK_Vector const& difference);

// The three points across a wide line at a centre point.
struct Edge {
    ZK_Point plus, centre, minus;
};

inline ZK_Point offset(ZK_Point const& p, float x, float y) { return {p.x + x, p.y + y, p.z}; }
inline ZK_Point along(ZK_Point const& p, ZK_Vector const& d, float t) {
    return {p.x + t * d.x, p.y + t * d.y, p.z + t * d.z};
}

// The body of a piece as a ring of six (S + o, S, S - o, E - o, E, E + o) and its outline, the ring closed.
struct Ring {
    ZK_Point points[7];
    Ring(Edge const& s, Edge const& e) : points{s.plus, s.centre, s.minus, e.minus, e.centre, e.plus, s.plus} {}
};
// The body as a strip of six (S, S + o, S - o, E + o, E - o, E) and its outline of the four corners, closed.
struct Strip {
    ZK_Point points[6];
    ZK_Point outline[5];
    Strip(Edge const& s, Edge const& e)
        : points{s.centre, s.plus, s.minus, e.plus, e.minus, e.centre}, outline{s.plus, s.minus, e.minus, e.plus,
                                                                                s.plus} {}
};

} // namespace zorvi::detail
