/*
 * Matches colours to palette entries and lets palettes share entries by counting their uses.
 * Colour cubes and grey ramps compute an index directly from a colour; without a suitable one, or
 * when an exact match is asked for, a search over the used entries finds the nearest. Results go
 * into a cache that changeable clears, so changes to entries pass through it. The install and
 * remove methods check everything first and then change the palette, so a refusal leaves it as it
 * was.
 */
#include <zorvi/render/palette.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int entry_count = ZK_Palette_Data::entry_count;

// Above the largest distance of two colours, 3 x 255 x 255.
constexpr int beyond_any_distance = 0x30000;

// Channels of a grey differ by less than this.
constexpr int grey_tolerance = 4;

// Uses all four bytes of the colour, so two colours that differ only in the fourth channel get
// separate cache slots.
std::int32_t cache_key(ZK_RGB32 const& color) { return std::bit_cast<std::int32_t>(color); }

using zorvi::detail::saturate;

// A level of `max` as a channel byte, brightened by the gamma. Levels beyond the block keep their low bits.
int level_byte(std::int64_t level, int max, float gamma) {
    // A channel with a single level has max 0; it gives 0 here instead of a division by zero.
    if (max <= 0)
        return 0;
    // Integer arithmetic for the linear case: level 3 of max 5 gives 3 x 255 / 5 = 153.
    if (gamma == 1.0F)
        return static_cast<int>(level * 255 / max);
    // A gamma above 1 brightens: level 3 of max 5 with gamma 2 gives the root of 0.6 times 255,
    // about 197.5 instead of 153. A negative level can make pow return NaN.
    double const lit = std::pow(static_cast<double>(level) / max, 1.0 / static_cast<double>(gamma)) * 255.0;
    return zorvi::detail::to_int(std::min(lit, 255.0)); // NaN gives 0
}

// The entry of a cube's level in each channel, saturating.
int cube_index(ZK_Color_Cube const& cube, std::int64_t r, std::int64_t g, std::int64_t b) {
    // Each product is saturated before the 64-bit sum, so the sum itself cannot overflow and only
    // the result needs clamping.
    return saturate(std::int64_t{cube.first} + saturate(r * cube.r_stride) + saturate(g * cube.g_stride) +
                    saturate(b * cube.b_stride));
}

// Subtracts instead of computing first + count, which could overflow for a large count. A first
// beyond the palette makes the right side negative, so the block is refused.
bool block_fits(int first, int count) { return first >= 0 && count >= 0 && count <= entry_count - first; }

// Indexes the entries without a range check, so block_fits must have passed. An unused entry does
// not conflict, whatever colour it still holds.
template <class Block> bool block_conflicts(ZK_Palette_Data const& palette, Block const& block, int count) {
    for (int i = block.first; i < block.first + count; ++i) {
        ZK_Palette_Data::Entry const& entry = palette.entries[i];
        if (entry.in_use() && entry.color != block.color(i))
            return true;
    }
    return false;
}

} // namespace

ZK_Color_Cube::ZK_Color_Cube(ZK_Int_RGB levels, float cube_gamma, int first_index)
    : first(first_index), r_levels(levels.r), g_levels(levels.g), b_levels(levels.b), gamma(cube_gamma) {
    validate();
}

// Derives strides and maxima from the levels, so it must run again after a level changes. Blue
// varies fastest: 6 x 6 x 6 levels give strides 36, 6 and 1, a total of 216 and maxima of 5.
// r_stride has to come before total, which uses it.
void ZK_Color_Cube::validate() {
    r_stride = saturate(std::int64_t{g_levels} * b_levels);
    total = saturate(std::int64_t{r_levels} * r_stride);
    g_stride = b_levels;
    b_stride = 1;
    r_max = zorvi::detail::saturating_subtract(r_levels, 1);
    g_max = zorvi::detail::saturating_subtract(g_levels, 1);
    b_max = zorvi::detail::saturating_subtract(b_levels, 1);
}

ZK_RGB32 ZK_Color_Cube::color(int index) const {
    // Widened to 64 bits so that subtracting first cannot overflow.
    std::int64_t const offset = std::int64_t{index} - first;
    auto const level = [offset](int stride, int levels) -> std::int64_t {
        // The test keeps empty cubes from dividing by zero. In a 6 x 6 x 6 cube, offset 43 gives
        // red 43 / 36 = 1, green 43 / 6 % 6 = 1 and blue 43 % 6 = 1.
        return stride > 0 && levels > 0 ? offset / stride % levels : 0;
    };
    return {level_byte(level(r_stride, r_levels), r_max, gamma), level_byte(level(g_stride, g_levels), g_max, gamma),
            level_byte(level(b_stride, b_levels), b_max, gamma)};
}

int ZK_Color_Cube::closest_match(ZK_RGB32 const& color) const {
    // Scales the channel by 1/256 and rounds by adding half: channel 200 with max 5 gives (1000 +
    // 128) >> 8 = 4, and 255 gives 1403 >> 8 = 5, the top level.
    auto const level = [](int channel, int max) { return (std::int64_t{channel} * max + 128) >> 8; };
    return cube_index(*this, level(color.red, r_max), level(color.green, g_max), level(color.blue, b_max));
}

// Writes up to four indices and three patterns, so the caller must provide that room. Returns the
// number of indices; the number of patterns is one less. The indices run from the rounded-down
// cube corner towards the rounded-up one, adding one channel step at a time.
int ZK_Color_Cube::dithered_match(ZK_RGB32 const& color, int* indices, ZK_Face_Pattern* patterns) const {
    struct Channel {
        int fraction, stride;
        int density() const { return fraction >> 2; }
    };
    constexpr int fraction_bits = 255;
    std::int64_t const r = std::int64_t{color.red} * r_max, g = std::int64_t{color.green} * g_max,
                       b = std::int64_t{color.blue} * b_max;
    // With 6 x 6 x 6 levels from entry 0, colour (200, 100, 30) scales to 1000, 500 and 150. The
    // levels are 3, 1 and 0, so the first index is 3 x 36 + 6 = 114, and the fractions are 232,
    // 244 and 150.
    indices[0] = cube_index(*this, r >> 8, g >> 8, b >> 8);
    Channel channels[] = {{static_cast<int>(r & fraction_bits), r_stride},
                          {static_cast<int>(g & fraction_bits), g_stride},
                          {static_cast<int>(b & fraction_bits), b_stride}};
    // Largest fraction first; equal ones stay red, green, blue.
    std::stable_sort(std::begin(channels), std::end(channels),
                     [](Channel const& x, Channel const& y) { return x.fraction > y.fraction; });

    constexpr int pattern_step = 4;
    // Channels are sorted, so a zero here means that all fractions are below 4 and one index is
    // enough.
    if (channels[0].density() == 0)
        return 1;
    int count = 1;
    int patterns_written = 0;
    patterns[patterns_written++] = pattern_step * channels[0].density();
    int corner = indices[0];
    for (int c = 1; c < 3; ++c) {
        // Steps up only in a channel with nonzero density. As 255 x max >> 8 is below max, that
        // step stays inside the cube. In the example green goes first, giving 120, then red gives
        // 156, with patterns 244, 232 and 148.
        corner = zorvi::detail::saturating_add(corner, channels[c - 1].stride);
        int const density = channels[c].density();
        if (density == 0) {
            indices[count++] = corner;
            return count;
        }
        // A corner whose density equals the one before adds nothing to the dither.
        if (density != channels[c - 1].density()) {
            indices[count++] = corner;
            patterns[patterns_written++] = pattern_step * density;
        }
    }
    // Adds the last channel's step, which completes the example with index 157. When all densities
    // are equal, as for a grey in a cube with equal levels, this is the second and last index.
    indices[count++] = zorvi::detail::saturating_add(corner, channels[2].stride);
    return count;
}

ZK_Gray_Ramp::ZK_Gray_Ramp(int ramp_levels, float ramp_gamma, int first_index)
    : first(first_index), levels(ramp_levels), gamma(ramp_gamma) {
    validate();
}

// Must run again after levels changes, since color and closest_match work from max.
void ZK_Gray_Ramp::validate() { max = zorvi::detail::saturating_subtract(levels, 1); }

ZK_RGB32 ZK_Gray_Ramp::color(int index) const {
    int grey = 0;
    // A ramp of one level or none yields black and avoids dividing by zero.
    if (max > 0) {
        std::int64_t const level = std::int64_t{index} - first;
        if (gamma == 1.0F) {
            grey = static_cast<int>(level * 255 / max);
        } else {
            double const lit = std::pow(static_cast<double>(level) / max, 1.0 / static_cast<double>(gamma)) * 255.0;
            // Keeps the low byte, so a level beyond the ramp wraps around instead of being
            // clamped.
            grey = zorvi::detail::to_int(lit) & 0xFF;
        }
    }
    return {grey, grey, grey};
}

int ZK_Gray_Ramp::closest_match(ZK_RGB32 const& color) const {
    // The weights are 5/16, 8/16 and 3/16 and add up to 1, so a grey keeps its own value as
    // luminance.
    float const luminance = 0.3125F * color.red + 0.5F * color.green + 0.1875F * color.blue;
    // Fixed point with 16 fraction bits; adding 32768 rounds to the nearest level. With 17 levels,
    // max is 16 and grey 100 gives 409600, so (409600 + 32768) >> 16 is level 6.
    int const scaled = zorvi::detail::to_int(luminance * static_cast<float>(max) * 256.0F);
    return saturate(first + ((std::int64_t{scaled} + 32768) >> 16));
}

// The match cache is not copied; the new record starts with an empty one and fills it on demand.
ZK_Palette_Data::ZK_Palette_Data(ZK_Palette_Data const& other)
    : ZK_Counted(other), cube(other.cube), ramp(other.ramp), used_entries(other.used_entries) {
    std::copy(std::begin(other.entries), std::end(other.entries), entries);
}

ZK_Counted* ZK_Palette_Data::copy() const { return new ZK_Palette_Data(*this); }

ZK_Palette::ZK_Palette() : ZK_Pointer(new ZK_Palette_Data) {}

// Returns -1 when no entry can be found. Although const, it writes to the record's match_cache.
int ZK_Palette::closest_match(ZK_RGB32 const& color, bool exact) const {
    ZK_Palette_Data const& palette = **this;
    if (palette.used_entries == 0 && !palette.cube && !palette.ramp)
        return -1;
    std::int32_t const key = cache_key(color);
    auto const cached = palette.match_cache.find(key);
    // A result from the full search answers both kinds of request, but one computed from a cube or
    // ramp must not answer an exact request.
    if (cached != palette.match_cache.end() && (cached->second.exact || !exact))
        return cached->second.index;

    if (!exact) {
        // All three pairs are tested because small differences add up: (100, 102, 103) passes as
        // grey, while (100, 103, 106) fails on red against blue.
        bool const grey = std::abs(color.red - color.green) < grey_tolerance &&
                          std::abs(color.green - color.blue) < grey_tolerance &&
                          std::abs(color.red - color.blue) < grey_tolerance;
        std::optional<int> index;
        if (palette.ramp && grey)
            index = palette.ramp->closest_match(color);
        else if (palette.cube)
            index = palette.cube->closest_match(color);
        // A coloured request on a palette that has only a ramp leaves index empty and goes on to
        // the full search.
        if (index) {
            palette.match_cache.insert_or_assign(key, ZK_Palette_Data::Match{*index, false});
            return *index;
        }
    }

    int best = -1;
    int best_distance = beyond_any_distance;
    // Stops at distance 0, since nothing can be closer. The strict comparison below lets the
    // lowest index win among equal distances.
    for (int i = 0; i < entry_count && best_distance != 0; ++i) {
        ZK_Palette_Data::Entry const& entry = palette.entries[i];
        if (!entry.in_use())
            continue;
        int const db = entry.color.blue - color.blue, dg = entry.color.green - color.green,
                  dr = entry.color.red - color.red;
        if (int const distance = db * db + dg * dg + dr * dr; distance < best_distance) {
            best_distance = distance;
            best = i;
        }
    }
    // Stored as exact even when exact was false, because the full search has been done. A best of
    // -1 is cached too.
    palette.match_cache.insert_or_assign(key, ZK_Palette_Data::Match{best, true});
    return best;
}

// Clears the whole cache whichever entry changes, since one new colour can alter the best match
// for many keys.
void ZK_Palette::entry_helper(int) { shared().match_cache.clear(); }

// modify() runs first, so the cache that gets cleared belongs to the record about to be changed.
ZK_Palette_Data& ZK_Palette::changeable(int index) {
    ZK_Palette_Data& palette = modify();
    entry_helper(index);
    return palette;
}

namespace {

// used_entries moves only when in_use() flips, so another use of an entry already in use leaves it
// alone. A null color keeps the entry's colour, as remove needs.
void count_entry(ZK_Palette_Data& palette, int index, int change, ZK_RGB32 const* color) {
    ZK_Palette_Data::Entry& entry = palette.entries[index];
    bool const was_used = entry.in_use();
    entry.use_count += change;
    if (color)
        entry.color = *color;
    palette.used_entries += static_cast<int>(entry.in_use()) - static_cast<int>(was_used);
}

} // namespace

template <class Block>
bool ZK_Palette::install_block(Block const& block, int count, std::optional<Block> ZK_Palette_Data::*slot) {
    // The order matters: the conflict check indexes the entries and relies on the range check
    // before it. Both come before changeable, so a refusal changes nothing.
    if (!block_fits(block.first, count) || block_conflicts(**this, block, count))
        return false;
    ZK_Palette_Data& palette = changeable(block.first);
    for (int i = block.first; i < block.first + count; ++i) {
        ZK_RGB32 const color = block.color(i);
        // An entry already in use with the same colour gains another use, so overlapping blocks
        // can share it.
        count_entry(palette, i, 1, &color);
    }
    palette.*slot = block;
    return true;
}

bool ZK_Palette::install(ZK_Color_Cube const& cube) {
    // Each level is tested by itself because two negative levels would multiply to a positive
    // total. A huge cube has a saturated total, which block_fits refuses.
    bool const levels_valid = cube.r_levels > 0 && cube.g_levels > 0 && cube.b_levels > 0;
    return levels_valid && install_block(cube, cube.total, &ZK_Palette_Data::cube);
}

bool ZK_Palette::install(ZK_Gray_Ramp const& ramp) {
    return ramp.levels > 0 && install_block(ramp, ramp.levels, &ZK_Palette_Data::ramp);
}

bool ZK_Palette::install(ZK_Palette const& other) {
    ZK_Palette_Data const& here = **this;
    ZK_Palette_Data const& there = *other;
    // Checks all entries before the first change. Only an entry in use on both sides with
    // different colours refuses the install.
    for (int i = 0; i < entry_count; ++i) {
        if (here.entries[i].in_use() && there.entries[i].in_use() && here.entries[i].color != there.entries[i].color)
            return false;
    }
    // `other` may hold this very record: read it through a handle of its own.
    ZK_Palette const source = other; // NOLINT(performance-unnecessary-copy-initialization)
    ZK_Palette_Data& palette = changeable(0);
    for (int i = 0; i < entry_count; ++i) {
        // Adds one use per entry, however many uses the source counts; remove takes away one in
        // the same way.
        if (source->entries[i].in_use())
            count_entry(palette, i, 1, &source->entries[i].color);
    }
    if (source->cube)
        palette.cube = source->cube;
    if (source->ramp)
        palette.ramp = source->ramp;
    return true;
}

bool ZK_Palette::remove(ZK_Palette const& other) {
    ZK_Palette_Data const& here = **this;
    ZK_Palette_Data const& there = *other;
    // Each entry in use in the other palette must be in use here with the same colour, or nothing
    // is removed.
    for (int i = 0; i < entry_count; ++i) {
        if (there.entries[i].in_use() && (!here.entries[i].in_use() || here.entries[i].color != there.entries[i].color))
            return false;
    }
    ZK_Palette const source = other; // NOLINT(performance-unnecessary-copy-initialization): as in install
    ZK_Palette_Data& palette = changeable(0);
    for (int i = 0; i < entry_count; ++i) {
        // Lowers the count by one, so an entry that another install also uses can stay in use with
        // its colour.
        if (source->entries[i].in_use())
            count_entry(palette, i, -1, nullptr);
    }
    if (source->cube)
        palette.cube.reset();
    if (source->ramp)
        palette.ramp.reset();
    return true;
}

// Finds the lowest run of n unused entries and returns its first index, or -1. An n below 1 counts
// as 1. If only 0, 1 and 4 are in use and n is 3, the run 2 to 3 is too short, 5 to 7 fits, and
// the result is 7 - 3 + 1 = 5.
int ZK_Palette::first_available_block(int n) const {
    int const needed = std::max(n, 1);
    int run = 0;
    for (int i = 0; i < entry_count; ++i) {
        run = (*this)->entries[i].in_use() ? 0 : run + 1;
        if (run == needed)
            return i - needed + 1;
    }
    return -1;
}

// Tests whether the palettes agree rather than whether they are identical: only entries in use in
// both are compared, and cube and ramp are not looked at. A palette with no used entries therefore
// equals any other.
bool ZK_Palette::is_equal_to(ZK_Palette const& other) const {
    if (other == *this)
        return true;
    for (int i = 0; i < entry_count; ++i) {
        ZK_Palette_Data::Entry const& a = (*this)->entries[i];
        ZK_Palette_Data::Entry const& b = other->entries[i];
        if (a.in_use() && b.in_use() && a.color != b.color)
            return false;
    }
    return true;
}

ZK_Counted* ZK_Color_Mapper::copy() const { return new ZK_Color_Mapper(*this); }
