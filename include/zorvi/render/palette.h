#pragma once

#include <zorvi/core/memory.h>
#include <zorvi/core/pointer.h>
#include <zorvi/math/color.h>
#include <zorvi/render/pattern.h>

#include <cstdint>
#include <map>
#include <optional>

// Levels per channel of a colour cube.
struct ZK_Int_RGB {
    int r, g, b;

    bool operator==(ZK_Int_RGB const&) const = default;
};

// A block of palette entries holding every level of red, green and blue; blue varies fastest.
class ZORVI_API ZK_Color_Cube {
public:
    explicit ZK_Color_Cube(ZK_Int_RGB levels = {2, 2, 2}, float gamma = 1.0F, int first = 0);

    // The colour of an entry inside the block.
    ZK_RGB32 color(int index) const;
    // The nearest entry by rounding each channel to its level.
    int closest_match(ZK_RGB32 const& color) const;
    // Up to four entries to dither between, and one density pattern fewer, densest first. Gives the number of entries.
    int dithered_match(ZK_RGB32 const& color, int* indices, ZK_Face_Pattern* patterns) const;

    int first;
    int r_levels, g_levels, b_levels;
    float gamma;
    int total = 0;
    int r_stride = 0, g_stride = 0, b_stride = 0;
    int r_max = 0, g_max = 0, b_max = 0;

    bool operator==(ZK_Color_Cube const&) const = default;

private:
    void validate();
};

// A block of palette entries holding grey levels from black to white.
class ZORVI_API ZK_Gray_Ramp {
public:
    explicit ZK_Gray_Ramp(int levels = 2, float gamma = 1.0F, int first = 0);

    ZK_RGB32 color(int index) const;
    int closest_match(ZK_RGB32 const& color) const;

    int first;
    int levels;
    float gamma;
    int max = 0;

    bool operator==(ZK_Gray_Ramp const&) const = default;

private:
    void validate();
};

// 256 entries, each in use while its count is not 0, the cube and ramp last installed, and earlier answers.
class ZORVI_API ZK_Palette_Data : public ZK_Counted {
public:
    enum : int { entry_count = 256 };

    struct Entry {
        ZK_RGB32 color{0xCD, 0xCD, 0xCD, 0xCD};
        std::int32_t use_count = 0;

        bool in_use() const { return use_count != 0; }
    };

    struct Match {
        int index;
        bool exact;
    };

    ZK_Palette_Data() = default;
    // The copy starts without cached answers.
    ZK_Palette_Data(ZK_Palette_Data const& other);
    ZK_Palette_Data& operator=(ZK_Palette_Data const&) = delete;

    ZK_Counted* copy() const override;

    // Change entries through ZK_Palette, which keeps `used_entries` and the cache true.
    Entry entries[entry_count];
    std::optional<ZK_Color_Cube> cube; // the last installed
    std::optional<ZK_Gray_Ramp> ramp;
    int used_entries = 0; // entries whose count is not 0
    mutable std::map<std::int32_t, Match, std::less<>, ZK_Allocator<std::pair<std::int32_t const, Match>>> match_cache;
};

// A handle on a palette. A new handle holds a new palette; every change copies a shared record first.
class ZORVI_API ZK_Palette : public ZK_Pointer<ZK_Palette_Data> {
public:
    ZK_Palette();
    ZK_Palette(ZK_Palette_Data const* record) noexcept : ZK_Pointer(record) {}

    // The index of the colour: with `exact`, the nearest entry in use (-1 when none is); otherwise the installed ramp
    // for greys, else the installed cube, else the nearest entry. Answers are remembered in the record.
    int closest_match(ZK_RGB32 const& color, bool exact) const;

    // Each fails, changing nothing, when an entry in use here holds another colour, or when the block does not lie
    // within the 256 entries.
    bool install(ZK_Color_Cube const& cube);
    bool install(ZK_Gray_Ramp const& ramp);
    bool install(ZK_Palette const& other);

    // Takes back what `other` installed: fails, changing nothing, when one of its entries is not in use here or
    // holds another colour.
    bool remove(ZK_Palette const& other);

    // The lowest start of n consecutive unused entries, or -1.
    int first_available_block(int n) const;

    // The same record, or no entry in use in both with different colours.
    bool is_equal_to(ZK_Palette const& other) const;

private:
    void entry_helper(int index);
    ZK_Palette_Data& changeable(int index);
    template <class Block>
    bool install_block(Block const& block, int count, std::optional<Block> ZK_Palette_Data::*slot);
};

// A driver's table of 256 device values.
class ZORVI_API ZK_Color_Mapper : public ZK_Counted {
public:
    ZK_Color_Mapper() = default;
    ZK_Color_Mapper(ZK_Color_Mapper const& other) = default;

    ZK_Counted* copy() const override;

    std::uint32_t entries[256] = {};
};
