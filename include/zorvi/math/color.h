#pragma once

#include <zorvi/core/rgb.h>
#include <zorvi/math/numeric.h>

#include <cstdint>

// A colour in four bytes, stored blue first. Uninitialised unless it is given a value.
struct ZK_RGB32 {
    std::uint8_t blue, green, red, alpha;

    ZK_RGB32() = default;

    // Each channel keeps its low eight bits.
    constexpr ZK_RGB32(int r, int g, int b, int a = 255)
        : blue(static_cast<std::uint8_t>(b)), green(static_cast<std::uint8_t>(g)), red(static_cast<std::uint8_t>(r)),
          alpha(static_cast<std::uint8_t>(a)) {}

    bool operator==(ZK_RGB32 const&) const = default;
};

// A colour in four floats; 1 is a channel's full intensity.
struct ZK_RGBA {
    float red, green, blue, alpha;

    ZK_RGBA() = default;
    constexpr ZK_RGBA(float r, float g, float b, float a = 1) : red(r), green(g), blue(b), alpha(a) {}
    constexpr explicit ZK_RGBA(ZK_RGB32 color)
        : ZK_RGBA(unpack(color.red), unpack(color.green), unpack(color.blue), unpack(color.alpha)) {}

    // Channels outside [0, 1] wrap: clamp first where they can occur.
    constexpr ZK_RGB32 rgb32() const { return {pack(red), pack(green), pack(blue), pack(alpha)}; }

    // Limits every channel to [0, 1]; NaN becomes 1.
    constexpr void clamp() { *this = {limit(red), limit(green), limit(blue), limit(alpha)}; }

    bool operator==(ZK_RGBA const&) const = default;

private:
    static constexpr float unpack(std::uint8_t byte) { return static_cast<float>(byte) * 0.003921569F; }
    static constexpr int pack(float channel) { return zorvi::detail::to_int(channel * 255.99F); }
    static constexpr float limit(float channel) { return channel < 0 ? 0 : channel < 1 ? channel : 1; }
};

struct ZK_CMYK32 {
    std::uint8_t cyan, magenta, yellow, black;

    bool operator==(ZK_CMYK32 const&) const = default;
};
