#pragma once

#include <cstdint>

// A device's native kind of pixel. Every other value acts as `cmyk32`.
enum class ZK_Color_System : std::int32_t { mapped = 0, rgb32 = 1, bitonal = 2, gray8 = 3, cmyk32 = 4 };

enum class ZK_Image_Format : std::int32_t {
    bitonal = 0,
    index8 = 1,
    rgb32 = 2,
    depth16 = 3,
    depth32 = 4,
    gray8 = 5,
    cmyk32 = 6,
    bytes = 8, // a buffer without rows
};

// Where each channel lies in a four-byte pixel: from the code's top byte down, the positions of red, green, blue and
// alpha. The default is the layout of ZK_RGB32.
struct ZK_Packing {
    std::uint32_t code = 0x02010003;

    constexpr int red_byte() const { return position(24); }
    constexpr int green_byte() const { return position(16); }
    constexpr int blue_byte() const { return position(8); }
    constexpr int alpha_byte() const { return position(0); }

    bool operator==(ZK_Packing const&) const = default;

private:
    constexpr int position(int shift) const { return static_cast<int>(code >> shift & 3); }
};

// How one-bit pixels are stored. By default a byte starts at its lowest bit, and a set bit is light.
struct ZK_Bitonal_Format {
    static constexpr std::uint32_t high_bit_first = 1;
    static constexpr std::uint32_t set_is_dark = 2;

    std::uint32_t flags = 0;

    constexpr bool has(std::uint32_t flag) const { return (flags & flag) != 0; }

    bool operator==(ZK_Bitonal_Format const&) const = default;
};
