#pragma once

#include "draw_dc/dash_walk.h"

#include <zorvi/render/renderer.h>

// The walks of a polyline, over a painter that draws what the walk hands it. A painter offers:
//
//   begin_segment(from, to, length)  the start edge takes point `from`'s value
//   change(at) / reach_end()          the end edge's value at a change of state, or point `to`'s own
//   move_on()                         the start edge takes the end edge's value
//   wide_piece(on, length, start, end), thin_piece(on, length, start, end)
//   skip(distance)                    the start edge moves on along the segment
//   pass(distance)                    and on again, as walking the pieces between would leave it
//   start_color(first), edge_color(), join_color(arriving, vertex, leaving), end_color(), closing_color(first)
//   closes(first, last)               whether its values allow the polyline to close
//   disc(centre, color)               a zero-length round dash
//   direction(d)                      optional: the unit direction of each segment
//
// Wide lines:
//
//        S+o ------------------- E+o
//         |                       |        o = h' n, across the line
//         S --------------------- E        a change of state at E ends the piece
//         |                       |
//        S-o ------------------- E-o

namespace zorvi::detail {

// Device-coordinate lines lie inside the window: every piece is drawn.
struct Inside_Window {
    bool inside(int) const { return true; }
    bool hidden(int) const { return false; }
    float entry_distance(ZK_Point const&, ZK_Vector const&) const { return -1; }
    float reach(float length) const { return length; }
    Along_Span span(ZK_Point const&, ZK_Vector const&, double) const { return {}; }
    double exit_distance(ZK_Point const&, ZK_Vector const&) const { return std::numeric_limits<double>::infinity(); }
    Piece_Fate fate(ZK_Point const&, ZK_Point const&, ZK_Vector const&) const { return Piece_Fate::draw; }
};

template <class Points, class Painter, class Window = Inside_Window> class Wide_Walk {
    // Beyond this distance from the origin float coordinates no longer tell neighbouring pixels apart.
    static constexpr double float_pixels = 1 << 24;

public:
    Wide_Walk(ZK_Renderer_Data const& renderer, ZK_Rendition const& plain, Line_Style const& style,
              Points const& points, Painter& painter, Window const& window = {})
        : renderer_(renderer), plain_(plain), style_(style), points_(points), painter_(painter),
          window_(window), phase_{&style, 0, true, style.unit, 0, 0} {}

    void run() {
        int const count = points_.count;
        if (count <= 0)
            return;
        last_ = count - 1;
        int first = 0;
        while (first < last_ && points_.same_xy(first, first + 1))
            ++first;
        first_ = first;
        closed_ = first < last_ && points_.same(first, last_) && painter_.closes(first, last_);
        Direction const start = first < last_ ? direction_of(points_.difference(first + 1, first)) : Direction{};
        start_direction_ = start.unit;
        start_piece(points_.at(first));
        direction_ = start;
        bool first_segment = true;
        for (int i = first; i < last_;) {
            segment(i, first_segment);
            first_segment = false;
            i = vertex(i);
        }
        finish();
    }

private:
    void cap(ZK_Line_Cap_Style style, ZK_Point const& at, ZK_Vector const& d, float h, ZK_RGB32 const* color) const {
        ZR_Draw_Line_Cap(&renderer_, &plain_, style, at, d, h, color);
    }

    void start_piece(ZK_Point const& p0) {
        if (!window_.inside(first_))
            return;
        float const h = style_.half_width;
        if (style_.solid) {
            if (!closed_)
                cap(style_.start_cap, p0, start_direction_, h, painter_.start_color(first_));
            return;
        }
        bool const disc_first =
            style_.round_dashes && style_.entries[0] == 0 && style_.start_cap == ZK_Line_Cap_Style::round;
        if (disc_first)
            painter_.disc(p0, painter_.start_color(first_));
        else if (!closed_)
            cap(style_.start_cap, p0, start_direction_, h, painter_.start_color(first_));
    }

    Edge edge_at(ZK_Point const& q) const { return {offset(q, ox_, oy_), q, offset(q, -ox_, -oy_)}; }

    void segment(int i, bool first_segment) {
        ZK_Vector const& d = direction_.unit;
        float const length = direction_.length;
        float h = style_.half_width;
        // Between 1.5 and 3 pixels the offset's larger component is the half width, so that diagonal lines keep
        // their weight.
        if (style_.scale_diagonals && style_.width >= 1.5F && style_.width < 3.0F)
            h = h / std::max(std::fabs(d.x), std::fabs(d.y));
        if constexpr (requires { painter_.direction(d); })
            painter_.direction(d);
        ox_ = -h * d.y;
        oy_ = h * d.x;
        ZK_Point const s0 = points_.at(i);
        ZK_Point const s1 = points_.at(i + 1);
        painter_.begin_segment(i, i + 1, length);
        Edge start = edge_at(s0);
        if (!style_.solid && style_.fit)
            phase_.restart(fitted_unit(style_, length), 0.5F);
        else if (!style_.solid && first_segment)
            phase_.restart(style_.unit, 1.0F);
        if (window_.hidden(i)) {
            if (!style_.solid && !style_.fit)
                pass_over(phase_, length);
            return;
        }
        if (style_.solid || !advances(style_, phase_.unit, window_.reach(length))) {
            painter_.reach_end();
            painter_.wide_piece(true, length, start, edge_at(s1));
            return;
        }
        limit_reach(s0, d, length, h);
        start = edge_at(s0);
        // A segment that starts outside the window skips the whole periods before it, and then the whole passes of
        // the pattern that lie out of reach of the window.
        ZK_Point p0 = s0;
        float rest = length;
        double const periods = skip_periods(phase_, window_.entry_distance(s0, d));
        double const passes =
            culls_ ? skip_passes(phase_, std::min(reach_from_, leave_ - 2 * pass_length(phase_)) - periods) : 0;
        double const skipped = periods + passes;
        if (skipped > 0) {
            p0 = along(s0, d, static_cast<float>(skipped));
            rest = static_cast<float>(length - skipped);
            if (periods > 0)
                painter_.skip(static_cast<float>(periods));
            if (passes > 0)
                painter_.pass(static_cast<float>(passes));
            start = edge_at(p0);
        }
        double const bound = most_changes(style_, rest);
        bool passed_reach = false;
        for (double changes = 0; phase_.end <= rest && changes < bound; ++changes) {
            if (culls_ && !passed_reach && along_segment(start.centre) > reach_to_) {
                // Nothing further along reaches the window. The walk moves on in whole passes to near where it
                // leaves the grown window, and ends there as it would have.
                passed_reach = true;
                double const ahead = leave_ - skipped - 2 * pass_length(phase_) - phase_.end;
                if (double const moved = skip_passes(phase_, ahead); moved > 0) {
                    phase_.end = static_cast<float>(phase_.end + moved);
                    start = edge_at(along(p0, d, phase_.end - phase_.length));
                }
            }
            float const before = phase_.end;
            if (!change_of_state(start, p0, d))
                break; // the walk has left the window for good
            if (phase_.length > 0 && phase_.end == before)
                break; // a step too small to move the walk
        }
        // The rest of the segment is the current piece up to S1; what remains of it carries into the next segment.
        float const inside = phase_.length - (phase_.end - rest);
        if (!(style_.round_dashes && inside <= 0) && piece_reaches(start.centre, s1)) {
            painter_.reach_end();
            painter_.wide_piece(phase_.on, inside, start, edge_at(s1));
        }
        // A walk that left the window early has not yet reached the segment's end: the phase still moves there.
        pass_over(phase_, rest);
    }

    // For a walk that culls by reach, sets the stretch along the segment from `s0` over which pieces may reach the
    // window: bodies by their outline and rounding, dash caps and discs by the half width besides. A segment that
    // passes wide of the window has no such stretch.
    void limit_reach(ZK_Point const& s0, ZK_Vector const& d, float length, float h) {
        culls_ = false;
        double const cap_half = style_.dash_caps ? std::fabs(static_cast<double>(style_.half_width)) : 0;
        double const body_half = std::fabs(static_cast<double>(h));
        double const across =
            std::max(body_half, cap_half) * (1 + 1e-5) + 2 + 1e-5 * (std::fabs(s0.x) + std::fabs(s0.y));
        Along_Span const span = window_.span(s0, d, across);
        if (span.everywhere())
            return;
        culls_ = true;
        origin_ = s0;
        direction_of_segment_ = d;
        leave_ = std::min(window_.exit_distance(s0, d), static_cast<double>(length));
        if (span.empty()) {
            body_from_ = reach_from_ = infinity;
            body_to_ = reach_to_ = -infinity;
            return;
        }
        // A body that reaches across the whole window with far edges beyond float's pixels is narrowed to just
        // beyond the window, which leaves its pixels inside the window as they were but for the rounding of those far
        // edges.
        bool const narrow = body_half > float_pixels;
        // Room for the outline, for rounding, and for the error of float coordinates far from the origin; the
        // pieces' own points are measured, so that where the walk stands matters not.
        double const slack = 2 + 1e-5 * (span.extent + span.across + (narrow ? 0 : body_half));
        body_from_ = span.first - slack;
        body_to_ = span.last + slack;
        double const ahead = cap_half * (1 + 1e-5);
        reach_from_ = body_from_ - ahead;
        reach_to_ = body_to_ + ahead;
        if (double const narrowed = span.across + slack; narrow && body_half > narrowed) {
            auto const half = static_cast<float>(h > 0 ? narrowed : -narrowed);
            ox_ = -half * d.y;
            oy_ = half * d.x;
        }
    }
    // Where a point lies along the segment, measured from its start.
    double along_segment(ZK_Point const& p) const {
        ZK_Vector const& d = direction_of_segment_;
        return (static_cast<double>(p.x) - origin_.x) * d.x + (static_cast<double>(p.y) - origin_.y) * d.y;
    }
    // A body from `p` to `q`, or a cap or disc at `p`, that may reach the window. Points that are not numbers are
    // left to the actions.
    bool piece_reaches(ZK_Point const& p, ZK_Point const& q) const {
        return !culls_ || !(along_segment(q) < body_from_ || along_segment(p) > body_to_);
    }
    bool cap_reaches(ZK_Point const& p) const {
        if (!culls_)
            return true;
        double const t = along_segment(p);
        return !(t < reach_from_ || t > reach_to_);
    }

    static float behind(Edge const& start, Edge const& end, ZK_Vector const& d) {
        return (end.centre.x - start.centre.x) * d.x + (end.centre.y - start.centre.y) * d.y;
    }

    // Draws the piece that ends at this change of state; false when the walk has left the window.
    bool change_of_state(Edge& start, ZK_Point const& s0, ZK_Vector const& d) {
        float const h = style_.half_width;
        float const k = phase_.length;
        if (!(style_.round_dashes && k <= 0)) {
            Edge const end = edge_at(along(s0, d, phase_.end));
            Piece_Fate const fate = window_.fate(start.centre, end.centre, d);
            if (fate == Piece_Fate::stop)
                return false;
            painter_.change(phase_.end);
            if (fate == Piece_Fate::draw && piece_reaches(start.centre, end.centre))
                painter_.wide_piece(phase_.on, k, start, end);
            // A short piece with dash caps leaves the start where it is, but a run of them moves it on once it has
            // fallen behind by more than a short piece: else every dash of a pattern finer than that would pile up
            // at the segment's start.
            if (k > wide_short_piece || (style_.dash_caps && behind(start, end, d) > wide_short_piece))
                start = end;
            else if (!style_.dash_caps)
                start = {along(end.plus, d, 1), along(end.centre, d, 1), along(end.minus, d, 1)};
            painter_.move_on();
            if (phase_.on && style_.dash_caps && cap_reaches(start.centre))
                cap(style_.dash_end_cap, start.centre, d, -h, painter_.edge_color());
        }
        phase_.next();
        if (phase_.on && style_.dash_caps && cap_reaches(start.centre)) {
            if (style_.round_dashes && phase_.length == 0)
                painter_.disc(start.centre, painter_.edge_color());
            else
                cap(style_.dash_start_cap, start.centre, d, h, painter_.edge_color());
        }
        return true;
    }

    // Moves past the vertex that ends segment i, draws its join and returns the start of the next segment.
    int vertex(int i) {
        int j = i + 1;
        while (j < last_ && points_.same_xy(j, j + 1))
            ++j;
        if (j == last_ && !closed_)
            return j;
        bool const closing = j == last_;
        Direction next = closing ? Direction{start_direction_, 0} : direction_of(points_.difference(j + 1, j));
        if (!closing && next.length == 0) {
            direction_.length = 0;
            return j;
        }
        bool const on = phase_.on || style_.solid;
        if (window_.inside(j) && (on || style_.joins_in_gaps || style_.opaque_gaps)) {
            ZK_Vector const& a = direction_.unit;
            ZK_Vector const& b = next.unit;
            float angle = ZR_ACos(b.x * a.x + b.y * a.y);
            if (b.x * a.y > b.y * a.x)
                angle = -angle;
            if (angle != 0) {
                ZK_RGB32 const* color =
                    on || style_.joins_in_gaps ? painter_.join_color(i, j, closing ? first_ : j) : &style_.contrast;
                ZR_Draw_Line_Join(&renderer_, &plain_, style_.join, points_.at(j), a, angle, b, style_.half_width,
                                  color);
                closing_joined_ = closing_joined_ || closing;
            }
        }
        direction_ = next;
        return j;
    }

    void finish() {
        bool const on = phase_.on || style_.solid;
        if (!closed_) {
            if (window_.inside(last_) && (on || style_.end_cap_in_gaps || style_.opaque_gaps)) {
                ZK_RGB32 const* color = on || style_.end_cap_in_gaps ? painter_.end_color() : &style_.contrast;
                cap(style_.end_cap, points_.at(last_), direction_.unit, -style_.half_width, color);
            }
        } else if (!closing_joined_ && window_.inside(0)) {
            cap(style_.dash_start_cap, points_.at(0), start_direction_, style_.half_width,
                painter_.closing_color(first_));
        }
    }

    ZK_Renderer_Data const& renderer_;
    ZK_Rendition const& plain_;
    Line_Style const& style_;
    Points const& points_;
    Painter& painter_;
    Window window_;
    Dash_Phase phase_;
    // The current segment's stretch within reach of the window, when the walk culls by reach.
    bool culls_ = false;
    ZK_Point origin_{};
    ZK_Vector direction_of_segment_{1, 0, 0};
    double body_from_ = 0, body_to_ = 0, reach_from_ = 0, reach_to_ = 0, leave_ = 0;
    static constexpr double infinity = std::numeric_limits<double>::infinity();
    Direction direction_;
    ZK_Vector start_direction_{1, 0, 0};
    float ox_ = 0, oy_ = 0;
    int first_ = 0;
    int last_ = 0;
    bool closed_ = false;
    bool closing_joined_ = false;
};

// A thin patterned line: pieces along the centre line, segment by segment, without caps or joins.
template <class Points, class Painter, class Window = Inside_Window>
void walk_thin(Line_Style const& style, Points const& points, Painter& painter, Window const& window = {}) {
    Dash_Phase phase{&style, 0, true, style.unit, 0, 0};
    bool started = false;
    for (int i = 0; i + 1 < points.count; ++i) {
        Direction const d = direction_of(points.difference(i + 1, i));
        if (!(d.length > 0))
            continue;
        float length = d.length;
        ZK_Point p0 = points.at(i);
        painter.begin_segment(i, i + 1, length);
        if (!style.solid && style.fit)
            phase.restart(fitted_unit(style, length), 0.5F);
        else if (!style.solid && !started)
            phase.restart(style.unit, 1.0F);
        started = true;
        if (window.hidden(i)) {
            if (!style.solid && !style.fit)
                pass_over(phase, length);
            continue;
        }
        if (style.solid || !advances(style, phase.unit, window.reach(length))) {
            painter.reach_end();
            painter.thin_piece(true, length, p0, points.at(i + 1));
            continue;
        }
        if (double const skipped = skip_periods(phase, window.entry_distance(p0, d.unit)); skipped > 0) {
            p0 = along(p0, d.unit, static_cast<float>(skipped));
            length = static_cast<float>(length - skipped);
            painter.skip(static_cast<float>(skipped));
        }
        ZK_Point start = p0;
        double const bound = most_changes(style, length);
        for (double changes = 0; phase.end <= length && changes < bound; ++changes) {
            ZK_Point const end = along(p0, d.unit, phase.end);
            Piece_Fate const fate = window.fate(start, end, d.unit);
            if (fate == Piece_Fate::stop)
                break;
            painter.change(phase.end);
            if (fate == Piece_Fate::draw)
                painter.thin_piece(phase.on, phase.length, start, end);
            painter.move_on();
            start = end;
            float const before = phase.end;
            phase.next();
            if (phase.length > 0 && phase.end == before)
                break; // a step too small to move the walk
        }
        // The last piece is judged by the whole length of its entry.
        painter.reach_end();
        painter.thin_piece(phase.on, phase.length, start, points.at(i + 1));
        pass_over(phase, length);
    }
}

} // namespace zorvi::detail
