/*
 * Draws images of one pixel kind on devices of another and checks what the device's own image
 * routine receives. Device builds a fixture whose image actions are the recorders in Frame;
 * make_source builds a block together with its true colours; draw hands it to the standard routine
 * for its kind, which converts the rows and calls a recorder; decode turns the raw values back
 * into colours to compare with the truth. Frame is static and a new Device clears it, so work with
 * one Device at a time and clear Frame between draws that are compared.
 */
#include "support/counting_hooks.h"
#include "support/draw_fixture.h"
#include "support/random.h"

#include <zorvi/core/shared_tables.h>
#include <zorvi/draw_dc.h>
#include <zorvi/render/palette.h>
#include <zorvi/render/renderer_options.h>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using Id = ZK_Action_Id;
using Raw = std::array<int, 4>;

// What the device's own image routines received, pixel by pixel, as raw values of the device's kind.
struct Frame {
    // Keyed by device x and y. The four values are red, green, blue, alpha for RGB32, the bytes as
    // they lie for CMYK, and one value followed by zeros for the other kinds.
    static inline std::map<std::pair<int, int>, Raw> raw;
    // Counts the writes per pixel, which raw can't show because a second write replaces the first.
    static inline std::map<std::pair<int, int>, int> writes;
    struct Sent {
        ZK_DCI_Point a, b;
    };
    static inline std::vector<Sent> blocks;

    static void clear() {
        raw.clear();
        writes.clear();
        blocks.clear();
    }
    template <class Read> static void each(ZK_DCI_Point const* a, ZK_DCI_Point const* b, Read read) {
        blocks.push_back({*a, *b});
        // Corner a is the upper left and b the lower right, both included, and rows go down in y.
        // From a (0, 10) to b (3, 8), k runs from 0 to 2 and y is 10, 9, 8.
        for (int k = 0; a->y - k >= b->y; ++k)
            for (int i = 0; a->x + i <= b->x; ++i) {
                raw[{a->x + i, a->y - k}] = read(k, i);
                ++writes[{a->x + i, a->y - k}];
            }
    }
    static void rgb32(ZK_Renderer_Data const*, ZK_Rendition const*, ZK_DCI_Point const* a, ZK_DCI_Point const* b,
                      int step, ZK_RGB32 const* p, int, ZK_Packing const* packing) {
        // step counts bytes, so the row offset has to be taken on a byte pointer and not on a
        // ZK_RGB32 pointer.
        auto const* bytes = reinterpret_cast<std::uint8_t const*>(p);
        each(a, b, [&](int k, int i) {
            std::uint8_t const* q = bytes + k * step + 4 * i;
            // Undoing the packing here lets decode treat both byte orders alike.
            return Raw{q[packing->red_byte()], q[packing->green_byte()], q[packing->blue_byte()],
                       q[packing->alpha_byte()]};
        });
    }
    static void cmyk32(ZK_Renderer_Data const*, ZK_Rendition const*, ZK_DCI_Point const* a, ZK_DCI_Point const* b,
                       int step, ZK_CMYK32 const* p, int) {
        auto const* bytes = reinterpret_cast<std::uint8_t const*>(p);
        each(a, b, [&](int k, int i) {
            std::uint8_t const* q = bytes + k * step + 4 * i;
            return Raw{q[0], q[1], q[2], q[3]};
        });
    }
    static void index8(ZK_Renderer_Data const*, ZK_Rendition const*, ZK_DCI_Point const* a, ZK_DCI_Point const* b,
                       int step, unsigned char const* p) {
        each(a, b, [&](int k, int i) { return Raw{p[k * step + i], 0, 0, 0}; });
    }
    static void gray8(ZK_Renderer_Data const*, ZK_Rendition const*, ZK_DCI_Point const* a, ZK_DCI_Point const* b,
                      int step, unsigned char const* p, int) {
        each(a, b, [&](int k, int i) { return Raw{p[k * step + i], 0, 0, 0}; });
    }
    static void bitonal(ZK_Renderer_Data const*, ZK_Rendition const*, ZK_DCI_Point const* a, ZK_DCI_Point const* b,
                        int step, unsigned char const* p, ZK_Bitonal_Format const* f) {
        each(a, b, [&](int k, int i) {
            // Pixel 9 is in byte 1: bit 6 when the high bit comes first, otherwise bit 1.
            int const bit = f->has(ZK_Bitonal_Format::high_bit_first) ? 7 - i % 8 : i % 8;
            bool const set = (p[k * step + i / 8] >> bit & 1) != 0;
            // Gives 1 for light whatever the format: a set bit under set_is_dark comes out as 0.
            return Raw{set != f->has(ZK_Bitonal_Format::set_is_dark) ? 1 : 0, 0, 0, 0};
        });
    }
};

ZK_Packing const standard_packing;
ZK_Packing const reversed_packing{0x03020100}; // red in byte 3, green 2, blue 1, alpha 0

// A device of one kind whose image routines record into Frame, with a palette holding a 6 x 6 x 6 cube.
struct Device {
    Device(ZK_Color_System system, int resolution, ZK_Packing packing = standard_packing,
           ZK_Bitonal_Format format = {}) {
        auto& o = fixture.device->current_renderer_options;
        o.set_color_system(system);
        o.set_color_resolution(resolution);
        o.set_packing_order(packing);
        o.set_bitonal_format(format);
        // 6 x 6 x 6 = 216 entries from index 16 on, so the cube fills 16 to 231, the range that
        // decode accepts. The palette is filled before the options receive it.
        palette.install(ZK_Color_Cube({6, 6, 6}, 1.0F, 16));
        o.set_palette(palette);
        fixture.device->set_action<Id::draw_dci_rgb32_image>(Frame::rgb32);
        fixture.device->set_action<Id::draw_dci_cmyk32_image>(Frame::cmyk32);
        fixture.device->set_action<Id::draw_dci_index8_image>(Frame::index8);
        fixture.device->set_action<Id::draw_dci_gray8_image>(Frame::gray8);
        fixture.device->set_action<Id::draw_dci_bitonal_image>(Frame::bitonal);
        // Drops what an earlier Device recorded, so results must be read before the next Device is
        // built.
        Frame::clear();
    }
    ZK_Renderer_Data const* renderer() const { return fixture.device; }
    ZK_Rendition const* rendition() const { return &fixture.rendition; }

    support::Pixel_Fixture fixture{64, 64};
    ZK_Palette palette;
};

// A source block of one kind, 16 x 8, with the colour each pixel stands for, channels in [0, 1].
struct Source {
    ZK_Color_System kind;
    int resolution = 256;
    ZK_Packing packing;
    ZK_Bitonal_Format format;
    std::vector<std::uint8_t> bytes;
    int row_step = 0;
    std::vector<std::array<double, 3>> truth; // by row, then column

    static constexpr int width = 16, height = 8;

    std::string name() const {
        return "source " + std::to_string(static_cast<int>(kind)) + " res " + std::to_string(resolution) + " packing " +
               std::to_string(packing.code) + " format " + std::to_string(format.flags);
    }
};

// Each pixel's colour comes from `level(x, y)`: one colour per block or one per pixel.
template <class Level>
Source make_source(ZK_Color_System kind, int resolution, ZK_Packing packing, ZK_Bitonal_Format format,
                   ZK_Palette const& palette, Level level) {
    // The values are positional and must follow the order of Source's members; the static width
    // and height take no place among them.
    Source s{kind, resolution, packing, format, {}, 0, {}};
    int const w = Source::width, h = Source::height;
    // In bytes: 64 for RGB32, 2 for one bit per pixel, 16 for the kinds with one byte per pixel.
    s.row_step = kind == ZK_Color_System::rgb32 ? 4 * w : kind == ZK_Color_System::bitonal ? 2 : w;
    // The zeros matter for the bitonal kind, which only ORs set bits into its bytes.
    s.bytes.assign(static_cast<std::size_t>(s.row_step * h), 0);
    s.truth.resize(static_cast<std::size_t>(w * h));
    for (int k = 0; k < h; ++k)
        for (int i = 0; i < w; ++i) {
            // Called once per pixel for every kind, even those that use v[0] alone, so a random
            // level spends the same number of draws on each block.
            std::array<int, 3> const v = level(i, k); // each in 0..255
            auto& t = s.truth[static_cast<std::size_t>(k * w + i)];
            std::uint8_t* row = s.bytes.data() + k * s.row_step;
            switch (kind) {
            case ZK_Color_System::rgb32: {
                std::uint8_t* q = row + 4 * i;
                int const levels = resolution - 1;
                // Scales 0..255 to 0..levels and drops the fraction: 200 at resolution 16 gives
                // 200 x 15 / 255 = 11.
                int const c[3] = {v[0] * levels / 255, v[1] * levels / 255, v[2] * levels / 255};
                q[packing.red_byte()] = static_cast<std::uint8_t>(c[0]);
                q[packing.green_byte()] = static_cast<std::uint8_t>(c[1]);
                q[packing.blue_byte()] = static_cast<std::uint8_t>(c[2]);
                // The highest level, 15 at resolution 16, so that no pixel starts out transparent.
                q[packing.alpha_byte()] = static_cast<std::uint8_t>(levels);
                // Taken from the stored level, 11 / 15 in the example above and not 200 / 255, so
                // the loss in making the source isn't counted against the conversion.
                t = {c[0] / double(levels), c[1] / double(levels), c[2] / double(levels)};
                break;
            }
            case ZK_Color_System::gray8: {
                int const g = v[0] * (resolution - 1) / 255;
                row[i] = static_cast<std::uint8_t>(g);
                double const x = g / double(resolution - 1);
                t = {x, x, x};
                break;
            }
            case ZK_Color_System::bitonal: {
                bool const light = v[0] >= 128;
                // The inverse of the test in Frame::bitonal: light is a set bit unless the format
                // says that set is dark.
                bool const set = light != format.has(ZK_Bitonal_Format::set_is_dark);
                int const bit = format.has(ZK_Bitonal_Format::high_bit_first) ? 7 - i % 8 : i % 8;
                if (set)
                    row[i / 8] = static_cast<std::uint8_t>(row[i / 8] | 1 << bit);
                t = light ? std::array<double, 3>{1, 1, 1} : std::array<double, 3>{0, 0, 0};
                break;
            }
            default: { // Index8: a cell of the cube
                // The cube may lack the exact colour, so the truth is read back from the entry
                // that was picked.
                int const index = palette.closest_match(ZK_RGB32(v[0], v[1], v[2]), false);
                row[i] = static_cast<std::uint8_t>(index);
                ZK_RGB32 const c = palette->entries[index].color;
                t = {c.red / 255.0, c.green / 255.0, c.blue / 255.0};
            }
            }
        }
    return s;
}

// Draws the block anchored at device (x, y), or its part of w x h pixels from column i0 and row k0.
void draw(Device const& d, Source const& s, int x, int y, int i0 = 0, int k0 = 0, int w = Source::width,
          int h = Source::height) {
    // Going down the block lowers y. With (x, y) = (0, 20), i0 = 8, k0 = 3 and 8 x 1 pixels, a is
    // (8, 17) and b is (15, 17).
    ZK_DCI_Point const a{x + i0, y - k0, 0}, b{x + i0 + w - 1, y - k0 - h + 1, 0};
    std::uint8_t const* p = s.bytes.data() + k0 * s.row_step;
    switch (s.kind) {
    case ZK_Color_System::rgb32:
        ZR_Standard_Draw_DCI_RGB32_Image(d.renderer(), d.rendition(), &a, &b, s.row_step,
                                         reinterpret_cast<ZK_RGB32 const*>(p + 4 * i0), s.resolution, &s.packing);
        return;
    case ZK_Color_System::gray8:
        ZR_Standard_Draw_DCI_Gray8_Image(d.renderer(), d.rendition(), &a, &b, s.row_step, p + i0, s.resolution);
        return;
    case ZK_Color_System::bitonal:
        // Only whole bytes can be skipped, so i0 must be a multiple of 8 for one-bit sources; an
        // i0 of 4 would read from column 0.
        ZR_Standard_Draw_DCI_Bitonal_Image(d.renderer(), d.rendition(), &a, &b, s.row_step, p + i0 / 8, &s.format);
        return;
    default: ZR_Standard_Draw_DCI_Index8_Image(d.renderer(), d.rendition(), &a, &b, s.row_step, p + i0); return;
    }
}

// The weights are 5/16, 8/16 and 3/16. They add up to 1, so a grey keeps its level.
double luminance(std::array<double, 3> const& c) { return 0.3125 * c[0] + 0.5 * c[1] + 0.1875 * c[2]; }

struct Target {
    ZK_Color_System system;
    // Negative for CMYK devices that leave the fourth ink at 0: WorkedValues expects black as
    // {255, 255, 255, 0} at -256, but {0, 0, 0, 255} at 256.
    int resolution;
    ZK_Packing packing;
    ZK_Bitonal_Format format;

    bool grey() const { return system == ZK_Color_System::gray8 || system == ZK_Color_System::bitonal; }
    std::string name() const {
        return "target " + std::to_string(static_cast<int>(system)) + " CR " + std::to_string(resolution) +
               " packing " + std::to_string(packing.code) + " format " + std::to_string(format.flags);
    }
};

// The device pixel as a colour in [0, 1], after checking that its raw values are in range.
std::array<double, 3> decode(Target const& t, ZK_Palette const& palette, Raw const& r) {
    // The sign doesn't change the range: 16 and -16 both have 15 as their top value.
    int const top = std::abs(t.resolution) - 1;
    switch (t.system) {
    case ZK_Color_System::rgb32:
        // EXPECT and not ASSERT, because ASSERT macros need a function that returns void.
        for (int c : r)
            EXPECT_LE(c, top);
        return {r[0] / double(top), r[1] / double(top), r[2] / double(top)};
    case ZK_Color_System::cmyk32:
        for (int c : r)
            EXPECT_LE(c, top);
        // The fourth ink adds to each of the other three, so a sum above top would decode to a
        // colour below 0.
        for (int c = 0; c < 3; ++c)
            EXPECT_LE(r[c] + r[3], top);
        return {1 - (r[0] + r[3]) / double(top), 1 - (r[1] + r[3]) / double(top), 1 - (r[2] + r[3]) / double(top)};
    case ZK_Color_System::gray8: {
        EXPECT_LE(r[0], top);
        double const g = r[0] / double(top);
        return {g, g, g};
    }
    case ZK_Color_System::bitonal: return {double(r[0]), double(r[0]), double(r[0])};
    default: {
        EXPECT_GE(r[0], 16);
        EXPECT_LT(r[0], 16 + 216);
        ZK_RGB32 const c = palette->entries[r[0]].color;
        return {c.red / 255.0, c.green / 255.0, c.blue / 255.0};
    }
    }
}

std::vector<Source> sources(ZK_Palette const& palette, support::Random& random, bool per_pixel) {
    std::vector<Source> all;
    // Drawn once and shared: without per_pixel, all the blocks in the list are made from this one
    // colour.
    std::array<int, 3> one{random.integer(0, 255), random.integer(0, 255), random.integer(0, 255)};
    auto level = [&](int, int) {
        return per_pixel ? std::array<int, 3>{random.integer(0, 255), random.integer(0, 255), random.integer(0, 255)}
                         : one;
    };
    for (int res : {2, 16, 256}) {
        for (ZK_Packing p : {standard_packing, reversed_packing})
            all.push_back(make_source(ZK_Color_System::rgb32, res, p, {}, palette, level));
        all.push_back(make_source(ZK_Color_System::gray8, res, {}, {}, palette, level));
    }
    for (std::uint32_t f = 0; f < 4; ++f)
        all.push_back(make_source(ZK_Color_System::bitonal, 2, {}, {f}, palette, level));
    all.push_back(make_source(ZK_Color_System::mapped, 256, {}, {}, palette, level));
    return all;
}

std::vector<Target> targets() {
    std::vector<Target> all;
    // Each resolution adds five targets: two RGB32 byte orders, grey, and CMYK with either sign.
    // With four one-bit formats and the palette that makes 20.
    for (int cr : {2, 16, 256}) {
        for (ZK_Packing p : {standard_packing, reversed_packing})
            all.push_back({ZK_Color_System::rgb32, cr, p, {}});
        all.push_back({ZK_Color_System::gray8, cr, {}, {}});
        all.push_back({ZK_Color_System::cmyk32, cr, {}, {}});
        all.push_back({ZK_Color_System::cmyk32, -cr, {}, {}});
    }
    for (std::uint32_t f = 0; f < 4; ++f)
        all.push_back({ZK_Color_System::bitonal, 256, {}, {f}});
    all.push_back({ZK_Color_System::mapped, 256, {}, {}});
    return all;
}

TEST(Row_Conversion, EveryPairKeepsValuesInRangeAndTheMeanNearTheTrueLevel) {
    support::Random random(7);
    for (Target const& t : targets()) {
        for (int trial = 0; trial < 4; ++trial) {
            Device d(t.system, t.resolution, t.packing, t.format);
            for (Source const& s : sources(d.palette, random, false)) {
                if (s.kind == t.system)
                    continue; // the device's own kind is only adapted
                Frame::clear();
                // Negative positions are included because the dither follows device coordinates,
                // and its pattern has to hold on that side of the origin too.
                int const x = random.integer(-40, 40), y = random.integer(-40, 40);
                draw(d, s, x, y);
                // 16 x 8 = 128 pixels. The test must stop here if some are missing, as operator[]
                // below would add them as zeros and spoil the mean.
                ASSERT_EQ(Frame::raw.size(), 128U) << s.name() << " " << t.name();
                // Over each 8 x 8 tile, whatever its phase in the dither.
                for (int tile = 0; tile < 2; ++tile) {
                    std::array<double, 3> mean{};
                    // The thresholds repeat every 8 pixels both ways, so any 8 x 8 square meets
                    // each of the 64 positions once, and the mean doesn't depend on where the
                    // block sits.
                    for (int k = 0; k < 8; ++k)
                        for (int i = 8 * tile; i < 8 * tile + 8; ++i) {
                            auto const c = decode(t, d.palette, Frame::raw[{x + i, y - k}]);
                            for (int ch = 0; ch < 3; ++ch)
                                mean[ch] += c[ch] / 64;
                        }
                    auto const& truth = s.truth[0];
                    double const tolerance = t.system == ZK_Color_System::mapped ? 0.04 : 0.025;
                    // These devices keep brightness alone, and decode gives them three equal
                    // channels, so one comparison is enough.
                    if (t.grey()) {
                        EXPECT_NEAR(mean[0], luminance(truth), tolerance) << s.name() << " " << t.name();
                    } else {
                        for (int ch = 0; ch < 3; ++ch)
                            EXPECT_NEAR(mean[ch], truth[ch], tolerance) << s.name() << " " << t.name() << " " << ch;
                    }
                }
            }
        }
    }
}

TEST(Row_Conversion, SplittingABlockChangesNothing) {
    support::Random random(8);
    for (Target const& t : targets()) {
        Device d(t.system, t.resolution, t.packing, t.format);
        // A colour per pixel, so that a shifted or misplaced piece shows; a flat block could hide
        // it.
        for (Source const& s : sources(d.palette, random, true)) {
            if (s.kind == t.system)
                continue;
            int const x = random.integer(-20, 20), y = random.integer(-20, 20);
            Frame::clear();
            draw(d, s, x, y);
            auto const whole = Frame::raw;
            Frame::clear();
            // The pieces hold 24 + 24 + 16 + 64 = 128 pixels, and the cut at column 8 suits
            // one-bit sources, which start on a whole byte. The result matches only if the dither
            // is tied to device coordinates; one that restarted at each block's corner would
            // differ in the pieces.
            draw(d, s, x, y, 0, 0, 8, 3);
            draw(d, s, x, y, 8, 0, 8, 3);
            draw(d, s, x, y, 0, 3, 16, 1);
            draw(d, s, x, y, 0, 4, 16, 4);
            EXPECT_EQ(Frame::raw, whole) << s.name() << " " << t.name();
        }
    }
}

TEST(Row_Conversion, CutOutWritesExactlyThePixelsWhoseAlphaIsNotZero) {
    support::Random random(9);
    for (ZK_Color_System system :
         {ZK_Color_System::mapped, ZK_Color_System::gray8, ZK_Color_System::cmyk32, ZK_Color_System::bitonal}) {
        for (int trial = 0; trial < 6; ++trial) {
            Device d(system, 256);
            Source s = make_source(ZK_Color_System::rgb32, 256, standard_packing, {}, d.palette, [&](int, int) {
                return std::array<int, 3>{random.integer(0, 255), random.integer(0, 255), random.integer(0, 255)};
            });
            std::vector<bool> clear(Source::width * Source::height);
            double const holes = trial * 0.15;
            for (int k = 0; k < Source::height; ++k)
                for (int i = 0; i < Source::width; ++i)
                    if (random.chance(holes)) {
                        // Byte 3 holds alpha under standard_packing, which this source uses.
                        s.bytes[static_cast<std::size_t>(k * s.row_step + 4 * i + 3)] = 0;
                        clear[static_cast<std::size_t>(k * Source::width + i)] = true;
                    }
            // Drawn before blending is turned on, so every pixel is written and plain can serve as
            // the reference for those the cut-out keeps.
            draw(d, s, 3, 20);
            auto const plain = Frame::raw;
            Frame::clear();
            d.fixture.device->current_renderer_options.set_alpha_blending(true);
            draw(d, s, 3, 20);
            bool const cuts = system != ZK_Color_System::bitonal; // one-bit devices have no cut-out
            for (int k = 0; k < Source::height; ++k)
                for (int i = 0; i < Source::width; ++i) {
                    std::pair<int, int> const at{3 + i, 20 - k};
                    bool const drawn = !cuts || !clear[static_cast<std::size_t>(k * Source::width + i)];
                    // For a pixel that was never written operator[] adds a 0, the value expected
                    // of a hole.
                    EXPECT_EQ(Frame::writes[at], drawn ? 1 : 0) << "system " << int(system) << " at " << i << " " << k;
                    if (drawn) {
                        // Cutting a row into runs must not move the dither, so the kept pixels
                        // have the same values as before.
                        EXPECT_EQ(Frame::raw[at], plain.at(at));
                    }
                }
            if (trial == 0) {
                EXPECT_EQ(Frame::blocks.size(), 1U); // nothing transparent: one block
            }
        }
    }
}

TEST(Row_Conversion, CutOutSendsRowsTogetherAndRunsWithTheirDepths) {
    Device d(ZK_Color_System::gray8, 256);
    d.fixture.device->current_renderer_options.set_alpha_blending(true);
    std::vector<ZK_RGB32> pixels(12, ZK_RGB32(9, 9, 9, 255));
    // Row 1, column 2 of a block 4 wide and 3 high. The rows above and below stay whole, while row
    // 1 splits into columns 0 to 1 and column 3.
    pixels[4 + 2].alpha = 0;
    ZK_DCI_Point const a{0, 10, 0}, b{3, 8, 300};
    ZR_Standard_Draw_DCI_RGB32_Image(d.renderer(), d.rendition(), &a, &b, 16, pixels.data(), 256, &standard_packing);
    ASSERT_EQ(Frame::blocks.size(), 4U);
    auto corners = [](Frame::Sent const& s) { return std::array<int, 6>{s.a.x, s.a.y, s.a.z, s.b.x, s.b.y, s.b.z}; };
    EXPECT_EQ(corners(Frame::blocks[0]), (std::array<int, 6>{0, 10, 0, 3, 10, 300}));
    // Depth goes from 0 to 300 over three column steps, 100 each, so a run that ends in column 1
    // ends at 100. It doesn't change from row to row.
    EXPECT_EQ(corners(Frame::blocks[1]), (std::array<int, 6>{0, 9, 0, 1, 9, 100}));
    EXPECT_EQ(corners(Frame::blocks[2]), (std::array<int, 6>{3, 9, 300, 3, 9, 300}));
    EXPECT_EQ(corners(Frame::blocks[3]), (std::array<int, 6>{0, 8, 0, 3, 8, 300}));
}

// Worked values, at resolution 256 unless said.
TEST(Row_Conversion, WorkedValues) {
    struct Case {
        ZK_Color_System system;
        int resolution;
        ZK_RGB32 color;
        Raw expected;
    };
    Case const cases[] = {
        {ZK_Color_System::cmyk32, 256, {255, 255, 255}, {0, 0, 0, 0}},
        {ZK_Color_System::cmyk32, 256, {0, 0, 0}, {0, 0, 0, 255}},
        {ZK_Color_System::cmyk32, 256, {255, 0, 0}, {0, 255, 255, 0}},
        {ZK_Color_System::cmyk32, -256, {0, 0, 0}, {255, 255, 255, 0}},
        {ZK_Color_System::cmyk32, 16, {255, 255, 255}, {0, 0, 0, 0}}, // white is white at every resolution
        {ZK_Color_System::cmyk32, 16, {0, 0, 0}, {0, 0, 0, 15}},
        {ZK_Color_System::gray8, 256, {255, 255, 255}, {255, 0, 0, 0}},
        {ZK_Color_System::gray8, 256, {0, 0, 0}, {0, 0, 0, 0}},
    };
    for (Case const& c : cases) {
        Device d(c.system, c.resolution);
        std::vector<ZK_RGB32> row(8, c.color);
        // x and y from 0 to 7 meet all the dither positions, so these colours must come out the
        // same at every one of them. Each call draws a single row, so a step of 0 will do.
        for (int y = 0; y < 8; ++y) {
            ZK_DCI_Point const a{0, y, 0}, b{7, y, 0};
            ZR_Standard_Draw_DCI_RGB32_Image(d.renderer(), d.rendition(), &a, &b, 0, row.data(), 256,
                                             &standard_packing);
        }
        for (auto const& [at, raw] : Frame::raw)
            EXPECT_EQ(raw, c.expected) << int(c.system) << " " << c.resolution << " at " << at.first << " "
                                       << at.second;
    }

    // Pure red is grey 79 or 80 by the threshold.
    Device d(ZK_Color_System::gray8, 256);
    std::vector<ZK_RGB32> red(8, ZK_RGB32(255, 0, 0));
    for (int y = 0; y < 8; ++y) {
        ZK_DCI_Point const a{0, y, 0}, b{7, y, 0};
        ZR_Standard_Draw_DCI_RGB32_Image(d.renderer(), d.rendition(), &a, &b, 0, red.data(), 256, &standard_packing);
    }
    for (auto const& [at, raw] : Frame::raw) {
        unsigned const t = SHARED.dither_thresholds[(at.second & 7) * 8 + (at.first & 7)];
        // Red alone has the level 0.3125 x 255 = 79.6875, which is 0.3125 short of 80. The limit
        // 20480 is 0.3125 x 65536, so thresholds from there on lift the pixel to 80.
        EXPECT_EQ(raw[0], t < 20480 ? 79 : 80);
    }
}

TEST(Row_Conversion, BitonalRowsFillTheirLastByteFromTheFirstBit) {
    for (std::uint32_t f : {0U, 1U}) {
        Device d(ZK_Color_System::bitonal, 256, standard_packing, {f});
        std::uint8_t bytes[2] = {};
        d.fixture.device->set_action<Id::draw_dci_bitonal_image>([](ZK_Renderer_Data const*, ZK_Rendition const*,
                                                                    ZK_DCI_Point const*, ZK_DCI_Point const*, int step,
                                                                    unsigned char const* p, ZK_Bitonal_Format const*) {
            // Eleven pixels fill one byte and three bits of the next, hence two bytes.
            EXPECT_EQ(step, 2);
            // The lambda captures nothing, so the bytes leave it through the static Frame.
            Frame::raw[{0, 0}] = {p[0], p[1], 0, 0};
        });
        std::vector<ZK_RGB32> white(11, ZK_RGB32(255, 255, 255));
        ZK_DCI_Point const a{0, 0, 0}, b{10, 0, 0};
        ZR_Standard_Draw_DCI_RGB32_Image(d.renderer(), d.rendition(), &a, &b, 0, white.data(), 256, &standard_packing);
        bytes[1] = static_cast<std::uint8_t>(Frame::raw[{0, 0}][1]);
        // The last three pixels take bits 0 to 2, or bits 7 to 5 when the high bit comes first.
        // The five bits left over must be 0 even though the row is white.
        EXPECT_EQ(bytes[1], f == 0 ? 0x07 : 0xE0);
    }
}

TEST(Row_Conversion, WithoutAColourCubeMappedDevicesGetNothingFromColours) {
    Device d(ZK_Color_System::mapped, 256);
    // Replaces the palette with the cube that the Device installed. With no cube to dither into,
    // nothing at all may be sent, neither for colours nor for greys.
    d.fixture.device->current_renderer_options.set_palette(ZK_Palette());
    std::vector<ZK_RGB32> row(4, ZK_RGB32(1, 2, 3));
    std::uint8_t const grey[4] = {1, 2, 3, 4};
    ZK_DCI_Point const a{0, 0, 0}, b{3, 0, 0};
    ZR_Standard_Draw_DCI_RGB32_Image(d.renderer(), d.rendition(), &a, &b, 0, row.data(), 256, &standard_packing);
    ZR_Standard_Draw_DCI_Gray8_Image(d.renderer(), d.rendition(), &a, &b, 0, grey, 256);
    EXPECT_TRUE(Frame::blocks.empty());
}

} // namespace

namespace {

TEST(Row_Conversion, ABlockBeyondTheFrameIsGivenBackWhenItsAllocationFails) {
    // Made before the helper runs, so the pixels' own allocation takes no part in the failures. A
    // row is 40 x 4 = 160 bytes, the step passed below.
    std::vector<ZK_RGB32> pixels(40 * 40, ZK_RGB32(10, 20, 30));
    support::with_each_allocation_failing([&] {
        // Built inside the lambda, so each run of it starts with a new device and an empty Frame.
        Device d(ZK_Color_System::cmyk32, 256);
        ZK_DCI_Point const a{0, 39, 0}, b{39, 0, 0};
        ZR_Standard_Draw_DCI_RGB32_Image(d.renderer(), d.rendition(), &a, &b, 160, pixels.data(), 256,
                                         &standard_packing);
    });
}

} // namespace
