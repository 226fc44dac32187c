/*
 * Hatches an area with parallel lines by cutting it into triangles and recording where the lines
 * cross them. A line is named by its key, the value constant along it: y, x + y or y - x, while
 * vertical lines reuse the y scan on exchanged coordinates. A hatch first lays out the lines over
 * the range of keys, then lets the triangle scanner add runs to a table, where runs of
 * neighbouring triangles merge. Finally it walks the table line by line, turns the runs into
 * strokes and frees each line once it is drawn.
 */
#include "core/small_sort.h"

#include <zorvi/geometry/contour_set.h>
#include <zorvi/math/numeric.h>
#include <zorvi/raster/pen_hatch.h>
#include <zorvi/render/renderer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>

using zorvi::detail::ceiling_divide;
using zorvi::detail::floor_divide;

// ----- the run table

ZK_Pen_Run_Table::ZK_Pen_Run_Table(int first_key, int key_spacing, int lines, int dash)
    : first(first_key), spacing(std::max(key_spacing, 1)), line_count(std::max(lines, 0)), dash_length(dash),
      heads(line_count) {
    // A null head means a line without runs; add_run, line() and release_line() depend on it.
    std::fill_n(heads.data(), line_count, nullptr);
}

ZK_Pen_Run_Table::~ZK_Pen_Run_Table() {
    for (int j = 0; j < line_count; ++j)
        release_line(j);
}

// Readers always get a run to test, so they can walk any line until the sentinel without a null
// check.
ZK_Pen_Run const* ZK_Pen_Run_Table::line(int j) const { return heads[j] ? heads[j] : &sentinel; }

void ZK_Pen_Run_Table::release_line(int j) noexcept {
    ZK_Pen_Run* run = heads[j];
    // The shared sentinel ends the list and is not allocated with new, so it must not be deleted.
    while (run && run != &sentinel) {
        ZK_Pen_Run* following = run->next;
        delete run;
        run = following;
    }
    // Makes a second release harmless: the hatches free lines as they go, and the destructor goes
    // over them again.
    heads[j] = nullptr;
}

// Runs whose gap is at most one unit merge. A run that grows absorbs every following run that it now reaches.
void ZK_Pen_Run_Table::add_run(int key, int start, int end) {
    // A triangle that only touches a line, or is narrower than a unit there after rounding, adds
    // no run.
    if (start == end)
        return;
    std::int64_t const j = floor_divide<std::int64_t>(std::int64_t{key} - first, spacing);
    if (j < 0 || j >= line_count)
        return;
    if (start > end)
        std::swap(start, end);
    // Odd lines are stored mirrored: 2 to 9 becomes -9 to -2. Walking a list in ascending order
    // then visits even lines from left to right and odd lines from right to left, which lets the
    // strokes of solid fills run back and forth. ends() undoes the mirroring.
    if (j % 2 != 0) {
        int const mirrored_start = -end;
        end = -start;
        start = mirrored_start;
    }
    ZK_Pen_Run** link = &heads[j];
    if (!*link) {
        *link = new ZK_Pen_Run(&sentinel, start, end);
        return;
    }
    ZK_Pen_Run* before = nullptr;
    // There is no test for the end of the list, so the sentinel's start must not be smaller than
    // that of any run.
    while ((*link)->start < start) {
        before = *link;
        link = &before->next;
    }
    auto touches = [](int end_of_first, int start_of_second) {
        // Widened so that subtracting 1 cannot overflow. A run ending at 4 touches one starting at
        // 5, but not one starting at 6.
        return std::int64_t{end_of_first} >= std::int64_t{start_of_second} - 1;
    };
    ZK_Pen_Run* grown;
    // The run before is tried first, then the one after; only when neither touches is a new run
    // linked between them. This keeps a list sorted by start, with gaps of more than one unit.
    if (before && touches(before->end, start)) {
        before->end = std::max(before->end, end);
        grown = before;
    } else if (*link != &sentinel && touches(end, (*link)->start)) {
        (*link)->start = start;
        (*link)->end = std::max((*link)->end, end);
        grown = *link;
    } else {
        grown = new ZK_Pen_Run(*link, start, end);
        *link = grown;
    }
    // With runs 0 to 3 and 6 to 8 stored, adding 4 to 5 first extends the former to 5, which now
    // touches 6, so both become one run from 0 to 8.
    while (grown->next != &sentinel && touches(grown->end, grown->next->start)) {
        ZK_Pen_Run* absorbed = grown->next;
        grown->end = std::max(grown->end, absorbed->end);
        grown->next = absorbed->next;
        delete absorbed;
    }
}

// ----- scanning triangles against the lines

namespace {

// Points are kept within this bound, so that 32.32 edge positions cannot overflow.
constexpr int coordinate_limit = 1 << 29;
constexpr int fraction_bits = 32;
// Added to a position so that cutting off the fraction rounds to the nearest unit.
constexpr std::int64_t one_half = std::int64_t{1} << (fraction_bits - 1);

// A key type gives a point's key twice: in float, to order the exact corners, and in integers, to
// place the rounded corners on the lines.
struct Key_Y {
    static float key(float, float y) { return y; }
    static std::int64_t key(std::int64_t, std::int64_t y) { return y; }
};
struct Key_X_Plus_Y {
    static float key(float x, float y) { return x + y; }
    static std::int64_t key(std::int64_t x, std::int64_t y) { return x + y; }
};
struct Key_Y_Minus_X {
    static float key(float x, float y) { return y - x; }
    static std::int64_t key(std::int64_t x, std::int64_t y) { return y - x; }
};

std::int64_t round_coordinate(float v) {
    float const limit = coordinate_limit;
    float const rounded = std::floor(v + 0.5F);
    // Tested before the conversion, because converting a float outside the integer's range is
    // undefined. Too large values, infinities included, end at the bound; a NaN fails both tests
    // and becomes the negative bound.
    return rounded > -limit && rounded < limit ? static_cast<std::int64_t>(rounded)
           : rounded > 0                       ? coordinate_limit
                                               : -coordinate_limit;
}

// The 32.32 change of x per unit of key; key differences of 1, 2, 4 and 8 take no division.
std::int64_t slope(std::int64_t dx, std::int64_t dk) {
    // A multiplication rather than a shift, as dx may be negative. The result is a multiple of
    // 2^32, so the shifts below lose nothing and agree with a division.
    std::int64_t const scaled = dx * (std::int64_t{1} << fraction_bits);
    switch (dk) {
    case 1: return scaled;
    case 2: return scaled >> 1;
    case 4: return scaled >> 2;
    case 8: return scaled >> 3;
    default: return scaled / dk; // NOLINT(clang-analyzer-core.DivideZero): callers step only over rows they span
    }
}

// The shift rounds down for negative positions too: -3 plus the half is -2.5 and gives -3 again.
int integer_part(std::int64_t fixed) { return static_cast<int>(fixed >> fraction_bits); }

struct Scan_Point {
    float key;
    std::int64_t x, k;
};

// Lines at the lowest key are included, lines at the highest are not; each line gets the run between the two
// edges, rounded to the nearest unit.
template <class Key> void scan_triangle(ZK_Point const* a, ZK_Point const* b, ZK_Point const* c, void* user_data) {
    // The table comes as an untyped pointer because the scanner also serves as the callback of the
    // triangulation.
    auto& table = *static_cast<ZK_Pen_Run_Table*>(user_data);
    Scan_Point p[3];
    ZK_Point const* corners[3] = {a, b, c};
    for (int i = 0; i < 3; ++i) {
        std::int64_t const x = round_coordinate(corners[i]->x);
        std::int64_t const y = round_coordinate(corners[i]->y);
        p[i] = {Key::key(corners[i]->x, corners[i]->y), x, Key::key(x, y)};
    }
    // Both sorts are stable, so corners with equal integer keys keep their float order. The second
    // sort matters for sums: (0.6, 0) has the lower key 0.6 against 0.8 for (0.4, 0.4), but they
    // round to 1 and 0.
    zorvi::detail::stable_sort_few(p, p + 3, [](Scan_Point const& l, Scan_Point const& r) { return l.key < r.key; });
    // Rounding may reorder keys that were close; the integer keys decide.
    zorvi::detail::stable_sort_few(p, p + 3, [](Scan_Point const& l, Scan_Point const& r) { return l.k < r.k; });
    Scan_Point const& low = p[0];
    Scan_Point const& mid = p[1];
    Scan_Point const& high = p[2];
    std::int64_t line = table.first;
    if (low.k > line)
        line += table.spacing * ceiling_divide<std::int64_t>(low.k - line, table.spacing);
    // Also catches triangles whose keys are all equal, so the slope below does not divide by 0.
    if (line >= high.k)
        return;
    std::int64_t const long_slope = slope(high.x - low.x, high.k - low.k);
    auto long_x = [&](std::int64_t at) {
        // Computed from the corner for each line instead of added up, so the rounding of the slope
        // does not build up from step to step.
        return low.x * (std::int64_t{1} << fraction_bits) + one_half + (at - low.k) * long_slope;
    };
    auto add = [&](std::int64_t at, std::int64_t left, std::int64_t right) {
        table.add_run(static_cast<int>(at), integer_part(left), integer_part(right));
    };
    // The line is at or above the low corner, so this test also proves that mid and low differ in
    // key and can be divided.
    if (line < mid.k) {
        std::int64_t const short_slope = slope(mid.x - low.x, mid.k - low.k);
        // Both edges start at the low corner, so comparing their slopes once tells which is on the
        // left for this whole part.
        bool const long_is_left = short_slope > long_slope;
        for (; line < mid.k; line += table.spacing) {
            std::int64_t const short_x =
                low.x * (std::int64_t{1} << fraction_bits) + one_half + (line - low.k) * short_slope;
            std::int64_t const other = long_x(line);
            if (long_is_left)
                add(line, other, short_x);
            else
                add(line, short_x, other);
        }
    }
    // A flat lower part leaves the line at the middle key or above, and scanning starts directly
    // here. The edges now meet at the top, so the sides are compared by position on each line.
    if (line < high.k) {
        std::int64_t const short_slope = slope(high.x - mid.x, high.k - mid.k);
        for (; line < high.k; line += table.spacing) {
            std::int64_t const short_x =
                mid.x * (std::int64_t{1} << fraction_bits) + one_half + (line - mid.k) * short_slope;
            std::int64_t const other = long_x(line);
            if (short_x < other)
                add(line, short_x, other);
            else
                add(line, other, short_x);
        }
    }
}

} // namespace

// Plain functions, so that their addresses can stand in the line families and be passed to the
// triangulation.
void ZR_Scan_Pen_Triangle_Y(ZK_Point const* a, ZK_Point const* b, ZK_Point const* c, void* table) {
    scan_triangle<Key_Y>(a, b, c, table);
}
void ZR_Scan_Pen_Triangle_X_Plus_Y(ZK_Point const* a, ZK_Point const* b, ZK_Point const* c, void* table) {
    scan_triangle<Key_X_Plus_Y>(a, b, c, table);
}
void ZR_Scan_Pen_Triangle_Y_Minus_X(ZK_Point const* a, ZK_Point const* b, ZK_Point const* c, void* table) {
    scan_triangle<Key_Y_Minus_X>(a, b, c, table);
}

// ----- hatching

namespace {

using Scanner = void (*)(ZK_Point const*, ZK_Point const*, ZK_Point const*, void*);

// How one family of lines is laid out.
struct Family {
    Scanner scan;
    bool swap_xy;   // the vertical families run the horizontal scan on exchanged coordinates
    // With spacing 5 the diagonal lines have keys 10 apart: they cross a horizontal line every 10
    // units and lie about 7.07 apart, measured at right angles.
    int key_factor; // lines lie key_factor * spacing apart in key
    std::int64_t (*key)(std::int64_t x, std::int64_t y);
};

Family const horizontal{ZR_Scan_Pen_Triangle_Y, false, 1, Key_Y::key};
// After the exchange the scanned y is the real x, so the same scanner and key serve; line_point
// exchanges the coordinates back for drawing.
Family const vertical{ZR_Scan_Pen_Triangle_Y, true, 1, Key_Y::key};
Family const x_plus_y{ZR_Scan_Pen_Triangle_X_Plus_Y, false, 2, Key_X_Plus_Y::key};
Family const y_minus_x{ZR_Scan_Pen_Triangle_Y_Minus_X, false, 2, Key_Y_Minus_X::key};

int clamp_coordinate(int v) { return std::clamp(v, -coordinate_limit, coordinate_limit); }

// The input as float points, exchanged for the vertical families and kept within the coordinate bound.
class Hatch_Input {
public:
    Hatch_Input(int count, ZK_DCI_Point const* points, bool swap_xy)
        : size(count), source(points), swapped(swap_xy), copy(count) {
        for (int i = 0; i < count; ++i) {
            int const x = clamp_coordinate(points[i].x);
            int const y = clamp_coordinate(points[i].y);
            copy[i] = swap_xy ? ZK_Point{static_cast<float>(y), static_cast<float>(x), 0}
                              : ZK_Point{static_cast<float>(x), static_cast<float>(y), 0};
        }
    }

    // The smallest and largest key over the integer points.
    void key_range(Family const& family, std::int64_t& low, std::int64_t& high) const {
        // Without points the range stays inverted, so the hatches turn away fewer than three
        // points before they ask for it.
        low = INT64_MAX;
        high = INT64_MIN;
        for (int i = 0; i < size; ++i) {
            int const x = clamp_coordinate(source[i].x);
            int const y = clamp_coordinate(source[i].y);
            std::int64_t const k = swapped ? family.key(y, x) : family.key(x, y);
            low = std::min(low, k);
            high = std::max(high, k);
        }
    }

    // A polygon is triangulated; a strip gives (P0, P1, P2), (P1, P2, P3) and so on.
    void scan(Family const& family, ZK_Pen_Run_Table& table, bool polygon) {
        // A triangle needs no triangulation. A strip of five points gives three triangles here,
        // whose runs the table merges.
        if (size == 3 || !polygon) {
            for (int i = 0; i + 2 < size; ++i)
                family.scan(&copy[i], &copy[i + 1], &copy[i + 2], &table);
            return;
        }
        ZK_Contour_Set area(size, copy.data(), false);
        // Sets the z axis as the projection direction before triangulating, since the hatch works
        // in x and y alone.
        area.modify().force_projection(ZK_Vector{0, 0, 1});
        area->triangulate(family.scan, &table);
    }

private:
    int size;
    ZK_DCI_Point const* source;
    bool swapped;
    ZK_Scratch_Array<ZK_Point> copy;
};

// The lines of a family over the points: the first at or above the lowest key, up to the highest key.
struct Line_Layout {
    int first = 0;
    int count = 0;
};

Line_Layout lay_out(std::int64_t low, std::int64_t high, std::int64_t key_spacing, std::int64_t phase) {
    // Lines lie at phase plus multiples of the spacing, whatever the area, so hatches of
    // neighbouring areas line up. Keys from 23 to 47 with spacing 10 and phase 3 start at 23 and
    // give (47 - 23) / 10 + 1 = 3 lines: 23, 33 and 43.
    std::int64_t const first = key_spacing * ceiling_divide(low - phase, key_spacing) + phase;
    if (first > high)
        return {};
    return {static_cast<int>(first), static_cast<int>((high - first) / key_spacing + 1)};
}

// The lines of the family that meet the points; none for fewer than three points.
Line_Layout layout_of(Hatch_Input const& input, Family const& family, std::int64_t spacing, std::int64_t phase) {
    std::int64_t low, high;
    input.key_range(family, low, high);
    return lay_out(low, high, spacing * family.key_factor, phase);
}

int positive(int value) { return std::max(value, 1); }

ZK_DCI_Point line_point(bool swap_xy, int along, int key) {
    return swap_xy ? ZK_DCI_Point{key, along, 0} : ZK_DCI_Point{along, key, 0};
}

void draw(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count, ZK_DCI_Point const* points) {
    if (count > 0)
        renderer->call<ZK_Action_Id::draw_2di_polyline>(rendition, count, points);
}

// The real ends of a run in the order its line runs: odd lines are stored mirrored and run from the far end.
struct Run_Ends {
    int from, to;
};
Run_Ends ends(ZK_Pen_Run const* run, int j) {
    return j % 2 == 0 ? Run_Ends{run->start, run->end} : Run_Ends{-run->start, -run->end};
}

// The ends of a run may come in either order, hence the min and max. Runs that share just an end
// point count as overlapping.
bool overlaps(Run_Ends a, Run_Ends b) {
    return std::max(a.from, a.to) >= std::min(b.from, b.to) && std::max(b.from, b.to) >= std::min(a.from, a.to);
}

void hatch_straight(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                    ZK_DCI_Point const* points, int spacing, bool join, bool polygon, Family const& family) {
    spacing = positive(spacing);
    if (count < 3)
        return;
    Hatch_Input input(count, points, family.swap_xy);
    Line_Layout const layout = layout_of(input, family, spacing, 0);
    if (layout.count == 0)
        return;
    ZK_Pen_Run_Table table(layout.first, spacing, layout.count);
    input.scan(family, table, polygon);
    // Two points per line are enough even when strokes are joined: only the last run of a line is
    // carried over to the next, and an earlier run empties the buffer.
    ZK_Scratch_Array<ZK_DCI_Point> buffer(std::int64_t{2} * layout.count);
    int used = 0;
    for (int j = 0; j < layout.count; ++j) {
        int const key = static_cast<int>(std::int64_t{layout.first} + std::int64_t{j} * spacing);
        for (ZK_Pen_Run const* run = table.line(j); !table.is_sentinel(run); run = run->next) {
            Run_Ends const e = ends(run, j);
            buffer[used++] = line_point(family.swap_xy, e.from, key);
            buffer[used++] = line_point(family.swap_xy, e.to, key);
            bool keep = false;
            // The last run of a line is carried on only if it overlaps the first run of the next
            // line in drawing order. Two lines at y = 0 and 3 with runs from 0 to 10 become one
            // polyline: (0, 0), (10, 0), (10, 3), (0, 3). Without the overlap the connection could
            // cross a gap in the area.
            if (join && table.is_sentinel(run->next) && j + 1 < layout.count) {
                ZK_Pen_Run const* next_line = table.line(j + 1);
                keep = !table.is_sentinel(next_line) && overlaps(e, ends(next_line, j + 1));
            }
            if (!keep) {
                draw(renderer, rendition, used, buffer.data());
                used = 0;
            }
        }
        // Line j is no longer needed, but line j + 1 was only looked at and must stay.
        table.release_line(j);
    }
    draw(renderer, rendition, used, buffer.data());
}

void hatch_diagonal(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                    ZK_DCI_Point const* points, int spacing, bool polygon, Family const& family) {
    spacing = std::min(positive(spacing), INT32_MAX / 2); // the key spacing is twice it

    if (count < 3)
        return;
    Hatch_Input input(count, points, false);
    Line_Layout const layout = layout_of(input, family, spacing, 0);
    if (layout.count == 0)
        return;
    // Must equal the spacing that layout_of derives from the family's factor of 2, or the runs
    // would land on the wrong lines.
    int const key_spacing = 2 * spacing;
    ZK_Pen_Run_Table table(layout.first, key_spacing, layout.count);
    input.scan(family, table, polygon);
    bool const plus = family.scan == ZR_Scan_Pen_Triangle_X_Plus_Y;
    for (int j = 0; j < layout.count; ++j) {
        std::int64_t const key = std::int64_t{layout.first} + std::int64_t{j} * key_spacing;
        for (ZK_Pen_Run const* run = table.line(j); !table.is_sentinel(run); run = run->next) {
            Run_Ends const e = ends(run, j);
            // A run holds only x, so y follows from the key: on the line x + y = 10, a run from 2
            // to 6 is drawn from (2, 8) to (6, 4).
            auto y_at = [&](int x) { return static_cast<int>(plus ? key - x : key + x); };
            ZK_DCI_Point const stroke[2] = {{e.from, y_at(e.from), 0}, {e.to, y_at(e.to), 0}};
            draw(renderer, rendition, 2, stroke);
        }
        table.release_line(j);
    }
}

void hatch_dashes(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                  ZK_DCI_Point const* points, int spacing, int dash_length, int phase, bool polygon,
                  Family const& family) {
    spacing = positive(spacing);
    if (count < 3)
        return;
    Hatch_Input input(count, points, family.swap_xy);
    // The phase moves the lines across their direction; it has no effect on where the dashes start
    // along them.
    Line_Layout const layout = layout_of(input, family, spacing, phase);
    if (layout.count == 0)
        return;
    ZK_Pen_Run_Table table(layout.first, spacing, layout.count, dash_length);
    input.scan(family, table, polygon);
    std::int64_t const period = spacing;
    std::int64_t const dash = dash_length;
    for (int j = 0; j < layout.count; ++j) {
        int const key = static_cast<int>(std::int64_t{layout.first} + std::int64_t{j} * spacing);
        auto stroke = [&](std::int64_t from, std::int64_t to) {
            ZK_DCI_Point const piece[2] = {line_point(family.swap_xy, static_cast<int>(from), key),
                                           line_point(family.swap_xy, static_cast<int>(to), key)};
            draw(renderer, rendition, 2, piece);
        };
        for (ZK_Pen_Run const* run = table.line(j); !table.is_sentinel(run); run = run->next) {
            Run_Ends const e = ends(run, j);
            // Dashes are cut from the lower end upwards on odd lines too, so the drawing order of
            // ends() is undone here.
            std::int64_t const s = std::min(e.from, e.to);
            std::int64_t const end = std::max(e.from, e.to);
            // Dashes start at every multiple of the period, also left of 0.
            std::int64_t q = floor_divide(s, period) * period;
            // The run may start inside a dash, which is then drawn from the run's start. With
            // period 10 and dash 4, a run from 2 to 27 gives 2 to 4, 10 to 14 and 20 to 24.
            if (s - q < dash)
                stroke(s, std::min(q + dash, end));
            for (q += period; q + dash < end; q += period)
                stroke(q, q + dash);
            // The loop stops at the first dash that does not end before the run does, and what is
            // left is cut at the run's end: if the run ended at 22, the last piece would be 20 to
            // 22.
            if (q < end)
                stroke(q, end);
        }
        table.release_line(j);
    }
}

} // namespace

void ZR_Pen_Hatch_Horizontal(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                             ZK_DCI_Point const* points, int spacing, bool join, bool polygon) {
    hatch_straight(renderer, rendition, count, points, spacing, join, polygon, horizontal);
}
void ZR_Pen_Hatch_Vertical(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                           ZK_DCI_Point const* points, int spacing, bool join, bool polygon) {
    hatch_straight(renderer, rendition, count, points, spacing, join, polygon, vertical);
}
void ZR_Pen_Hatch_X_Plus_Y(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                           ZK_DCI_Point const* points, int spacing, bool polygon) {
    hatch_diagonal(renderer, rendition, count, points, spacing, polygon, x_plus_y);
}
void ZR_Pen_Hatch_Y_Minus_X(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                            ZK_DCI_Point const* points, int spacing, bool polygon) {
    hatch_diagonal(renderer, rendition, count, points, spacing, polygon, y_minus_x);
}
void ZR_Pen_Hatch_Horizontal_Dashes(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                    ZK_DCI_Point const* points, int spacing, int dash_length, int phase, bool polygon) {
    hatch_dashes(renderer, rendition, count, points, spacing, dash_length, phase, polygon, horizontal);
}
void ZR_Pen_Hatch_Vertical_Dashes(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, int count,
                                  ZK_DCI_Point const* points, int spacing, int dash_length, int phase, bool polygon) {
    hatch_dashes(renderer, rendition, count, points, spacing, dash_length, phase, polygon, vertical);
}
