#pragma once

#include "draw_dc/dash_walk.h"

#include <zorvi/math/device_space.h>
#include <zorvi/math/numeric.h>
#include <zorvi/raster/clip_code.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace zorvi::detail {

// The window of a 2D line walk, grown by a margin that its caps and joins may reach, and each point's code against it.
// A line wider than the window reaches it from so far along its length that the grown window hardly bounds the walk:
// its pieces are then culled by their own reach against the window's rectangle.
struct Grown_Window {
    float left, right, bottom, top;
    ZK_Clip_Code const* codes;
    ZK_Int_Rectangle clip{};
    bool by_reach = false;

    bool inside(int i) const { return codes[i] == 0; }
    bool hidden(int i) const { return (codes[i] & codes[i + 1]) != 0; }

    // How far along `d` a point outside the window reaches it; -1 for a point inside.
    float entry_distance(ZK_Point const& p, ZK_Vector const& d) const {
        if (!(p.x < left || p.x > right || p.y < bottom || p.y > top))
            return -1;
        float distance = -1;
        if (d.x != 0) {
            if (p.x < left)
                distance = (left - p.x) / d.x;
            else if (p.x > right)
                distance = (right - p.x) / d.x;
        }
        if (d.y != 0) {
            float across = -1;
            if (p.y < bottom)
                across = (bottom - p.y) / d.y;
            else if (p.y > top)
                across = (top - p.y) / d.y;
            distance = std::max(distance, across);
        }
        return distance;
    }

    // How far along `d` the line from `p` leaves the window; infinite when it never does.
    double exit_distance(ZK_Point const& p, ZK_Vector const& d) const {
        double distance = infinity;
        if (d.x > 0)
            distance = (static_cast<double>(right) - p.x) / d.x;
        else if (d.x < 0)
            distance = (static_cast<double>(left) - p.x) / d.x;
        if (d.y > 0)
            distance = std::min(distance, (static_cast<double>(top) - p.y) / d.y);
        else if (d.y < 0)
            distance = std::min(distance, (static_cast<double>(bottom) - p.y) / d.y);
        return distance;
    }

    // The stretch of the segment from `p` along `d` over which the window's rectangle lies, or nothing when the
    // rectangle lies further than `reach` to either side of the line. A pixel at right + 1 and top + 1 counts as
    // inside.
    Along_Span span(ZK_Point const& p, ZK_Vector const& d, double reach) const {
        if (!by_reach || !std::isfinite(p.x) || !std::isfinite(p.y) || std::isnan(reach))
            return {};
        double const xs[2] = {static_cast<double>(clip.left), static_cast<double>(clip.right) + 1};
        double const ys[2] = {static_cast<double>(clip.bottom), static_cast<double>(clip.top) + 1};
        Along_Span along{infinity, -infinity, 0, 0};
        double lowest = infinity, highest = -infinity;
        for (double const x : xs) {
            for (double const y : ys) {
                double const dx = x - p.x, dy = y - p.y;
                double const t = dx * d.x + dy * d.y;
                double const u = dy * d.x - dx * d.y;
                along.first = std::min(along.first, t);
                along.last = std::max(along.last, t);
                lowest = std::min(lowest, u);
                highest = std::max(highest, u);
                along.extent = std::max({along.extent, std::fabs(x), std::fabs(y)});
            }
        }
        if (!(lowest <= reach && highest >= -reach))
            return {infinity, -infinity, 0, 0};
        along.across = std::max(std::fabs(lowest), std::fabs(highest));
        return along;
    }

    // How much of a segment the walk can cover before it leaves the window for good.
    float reach(float length) const { return std::min(length, (right - left) + (top - bottom)); }

    // A piece wholly beyond one side is passed over, or ends the walk when the line moves away from that side.
    Piece_Fate fate(ZK_Point const& p, ZK_Point const& q, ZK_Vector const& d) const {
        if (p.x < left && q.x < left)
            return d.x < 0 ? Piece_Fate::stop : Piece_Fate::skip;
        if (p.x > right && q.x > right)
            return d.x > 0 ? Piece_Fate::stop : Piece_Fate::skip;
        if (p.y < bottom && q.y < bottom)
            return d.y < 0 ? Piece_Fate::stop : Piece_Fate::skip;
        if (p.y > top && q.y > top)
            return d.y > 0 ? Piece_Fate::stop : Piece_Fate::skip;
        return Piece_Fate::draw;
    }

    static constexpr double infinity = std::numeric_limits<double>::infinity();
};

inline ZK_Int_Rectangle grown(ZK_Int_Rectangle const& r, int by) {
    return {saturating_subtract(r.left, by), saturating_add(r.right, by), saturating_subtract(r.bottom, by),
            saturating_add(r.top, by)};
}

// Whether a margin of six widths reaches further than the window's width and height together: the line is then culled
// by reach.
inline bool wider_than(ZK_Int_Rectangle const& r, int margin) {
    return margin > std::int64_t{r.right} - r.left + (std::int64_t{r.top} - r.bottom);
}

} // namespace zorvi::detail
