#include "draw_dc/dash_walk.h"

#include <zorvi/render/pattern_resolver.h>
#include <zorvi/render/renderer.h>

#include <cmath>

namespace zorvi::detail {

namespace {

constexpr float percent = 0.01F;

// The length of one pass through the entries, in pattern units.
double entry_sum(Line_Style const& style) {
    double sum = 0;
    for (int i = 0; i < style.entry_count; ++i)
        sum += style.entries[i];
    return sum;
}

} // namespace

Line_Style::Line_Style(ZK_Renderer_Data const& renderer, ZK_Rendition const& rendition) {
    ZK_Net_Data const& net = *rendition.net();
    ZK_Line_Data const& line = *net.line;
    ZK_Renderer_Options const& options = renderer.current_renderer_options;
    width = static_cast<float>(line.weight) * options.line_thickness();
    half_width = (width - 1) * 0.5F;
    unit = options.pattern_scale() * percent * line.pattern_scale;
    ZK_Resolved_Line const resolved = ZR_Resolve_Line(line);
    solid = resolved.kind != ZK_Resolved_Line::Kind::dashed;
    if (!solid) {
        period = resolved.dashes[0];
        entry_count = resolved.dashes[1];
        entries = resolved.dashes + 2;
        for (int i = 0; i < entry_count; ++i)
            solid = solid || entries[i] < 0;
        // A pattern that cannot move along the line is drawn solid.
        double const pass = entry_sum(*this) * unit;
        solid = solid || !(pass > 0) || !std::isfinite(pass);
    }
    fit = line.fit_pattern;
    opaque_gaps = net.misc->pattern_flags == ZK_Pattern_Flags::opaque;
    start_cap = line.start_cap;
    end_cap = line.end_cap;
    dash_start_cap = line.dash_start_cap;
    dash_end_cap = line.dash_end_cap;
    join = line.join;
    dash_caps = !opaque_gaps && (dash_start_cap != ZK_Line_Cap_Style::none || dash_end_cap != ZK_Line_Cap_Style::none);
    round_dashes = dash_caps && dash_start_cap == ZK_Line_Cap_Style::round && dash_end_cap == ZK_Line_Cap_Style::round;
    outlines = !line.no_outline;
    joins_in_gaps = line.joins_in_gaps;
    end_cap_in_gaps = line.end_cap_in_gaps;
    front = net.color->front_color.rgb;
    contrast = net.color->contrast_color.rgb;
}

float fitted_unit(Line_Style const& style, float length) {
    // Counted in double: a long segment holds more periods than an int does.
    double periods = std::trunc(static_cast<double>(length) / (style.period * static_cast<double>(style.unit)) + 0.5);
    if (!(periods >= 1))
        periods = 1;
    return static_cast<float>(length / (periods * style.period));
}

bool advances(Line_Style const& style, float unit, float reach) {
    auto const pass = static_cast<float>(entry_sum(style) * unit);
    return pass >= 1 && reach + pass > reach;
}

double most_changes(Line_Style const& style, float length) {
    double const slack = 2.0 * style.entry_count + 2;
    double const pass = entry_sum(style) * style.unit;
    double const passes = pass > 0 ? length / pass : 0;
    return std::isfinite(passes) ? (passes + 1) * style.entry_count + slack : slack;
}

namespace {

bool odd(double n) { return std::fmod(n, 2.0) != 0; }

double period_length(Dash_Phase const& phase) { return phase.style->period * static_cast<double>(phase.unit); }

// Each skip leaves over no more than the rounding of what it started from, a fraction of about 2^-52; from the
// largest float length to the finest pass that moves a float is far fewer skips than this.
constexpr int max_skips = 16;

} // namespace

void pass_over(Dash_Phase& phase, float length) {
    Line_Style const& style = *phase.style;
    // Whole passes through the entries are skipped as walking them would skip them. Where a pass is finer than the
    // rounding of the segment's length, what one skip leaves over is still many passes long, and is skipped again
    // at its own, finer rounding, until less than a pass and its rounding remains.
    double rest = length;
    for (int skips = 0; skips < max_skips; ++skips) {
        double const moved = skip_passes(phase, rest - phase.end);
        if (!(moved > 0))
            break;
        rest -= moved;
    }
    auto const remaining = static_cast<float>(rest);
    double const bound = most_changes(style, remaining);
    for (double changes = 0; phase.end <= remaining && changes < bound; ++changes) {
        float const before = phase.end;
        phase.next();
        if (phase.length > 0 && phase.end == before)
            break;
    }
    phase.end -= remaining;
}

namespace {

// Skips the whole strides of `stride` that lie within `distance`; the sense swaps with an odd number of them when
// the entries are odd in number.
double skip_strides(Dash_Phase& phase, double distance, double stride) {
    if (!(stride > 0) || !(distance > stride))
        return 0;
    double const strides = std::trunc(distance / stride);
    if (!std::isfinite(strides))
        return 0;
    if (odd(strides) && phase.style->entry_count % 2 != 0)
        phase.on = !phase.on;
    return strides * stride;
}

} // namespace

double skip_periods(Dash_Phase& phase, float distance) { return skip_strides(phase, distance, period_length(phase)); }

double pass_length(Dash_Phase const& phase) { return entry_sum(*phase.style) * phase.unit; }

double skip_passes(Dash_Phase& phase, double distance) { return skip_strides(phase, distance, pass_length(phase)); }

ZK_Rendition plain_copy(ZK_Rendition const& rendition) {
    ZK_Rendition copy = rendition;
    copy.use_plain_form(0);
    return copy;
}

ZK_Rendition solid_copy(ZK_Rendition const& rendition) {
    ZK_Rendition copy = rendition;
    ZK_Line_Data& line = copy.modify_line();
    line.pattern = ZK_Line_Pattern_Code::solid;
    line.dash_pattern = ZK_Dash_Pattern();
    line.line_shape = ZK_Line_Shape();
    return copy;
}

ZK_Rendition thin_copy(ZK_Rendition const& rendition) {
    ZK_Rendition copy = rendition;
    ZK_Line_Data const& line = *copy.net()->line;
    if (line.pattern != ZK_Line_Pattern_Code::solid || line.dash_pattern || line.line_shape || line.weight != 0) {
        ZK_Line_Data& thin = copy.modify_line();
        thin.pattern = ZK_Line_Pattern_Code::solid;
        thin.dash_pattern = ZK_Dash_Pattern();
        thin.line_shape = ZK_Line_Shape();
        thin.weight = 0;
    }
    return copy;
}

Direction direction_of(ZK_Vector const& difference) {
    float const square = difference.x * difference.x + difference.y * difference.y;
    if (!(square > 0))
        return {};
    float const length = std::sqrt(square);
    return {{difference.x / length, difference.y / length, difference.z / length}, length};
}

} // namespace zorvi::detail
