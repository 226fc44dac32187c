// The benchmark scenes. Zorvi and its peers draw the same numbers, so their times compare.
#pragma once

#include <cmath>
#include <cstdint>
#include <numbers>
#include <vector>

namespace scenes {

constexpr int frame_width = 1920;
constexpr int frame_height = 1080;

// A perspective camera at (0, 0, -eye_distance) that looks at the origin, y up.
// The field is what it sees in the plane z = 0.
constexpr float eye_distance = 8;
constexpr float field_height = 4.5f;
constexpr float field_width = 8;

struct Xyz {
    float x, y, z;
};
struct Uv {
    float u, v;
};
struct Xy {
    double x, y;
};

// One white distant light and an ambient light of 0.2 on an orange, glossy surface.
constexpr Xyz towards_light{0.36f, 0.48f, -0.8f};
constexpr Xyz diffuse_color{0.8f, 0.5f, 0.2f};
constexpr float specular_level = 0.4f;
constexpr float gloss = 32;

class Random {
public:
    // Uniform in [low, high).
    double between(double low, double high) {
        state_ = state_ * 6364136223846793005u + 1442695040888963407u;
        return low + (high - low) * double(state_ >> 11) * 0x1p-53;
    }

private:
    std::uint64_t state_ = 1;
};

// Triangle strips of equal length over shared vertices.
struct Mesh {
    std::vector<Xyz> points, normals;
    std::vector<Uv> parameters;
    std::vector<int> indices;
    int strip_length = 0;
};

// A tilted torus of 2 * around * across triangles.
inline Mesh torus(int around, int across) {
    constexpr double turn = 2 * std::numbers::pi, major = 1.7, minor = 0.7, tilt = 1.0;
    auto tilted = [](double x, double y, double z) {
        return Xyz{float(x), float(y * std::cos(tilt) - z * std::sin(tilt)),
                   float(y * std::sin(tilt) + z * std::cos(tilt))};
    };
    Mesh mesh;
    mesh.strip_length = 2 * (across + 1);
    for (int i = 0; i <= around; ++i) {
        for (int j = 0; j <= across; ++j) {
            double a = turn * i / around, b = turn * j / across, ring = major + minor * std::cos(b);
            mesh.points.push_back(tilted(ring * std::cos(a), ring * std::sin(a), minor * std::sin(b)));
            mesh.normals.push_back(tilted(std::cos(b) * std::cos(a), std::cos(b) * std::sin(a), std::sin(b)));
            mesh.parameters.push_back({4.0f * i / around, 2.0f * j / across});
            if (i < around) {
                mesh.indices.push_back(i * (across + 1) + j);
                mesh.indices.push_back((i + 1) * (across + 1) + j);
            }
        }
    }
    return mesh;
}

// An opaque square texture, repeated and sampled at the nearest texel.
constexpr int texture_size = 256;
inline std::vector<std::uint32_t> texture() {
    std::vector<std::uint32_t> texels;
    for (unsigned y = 0; y < texture_size; ++y)
        for (unsigned x = 0; x < texture_size; ++x)
            texels.push_back(0xff000040 | x << 16 | y << 8 | (x ^ y));
    return texels;
}

// Figures of `corners` whole-pixel points, each inside a square of side `box` that lies within the frame.
inline std::vector<Xyz> figures(int count, int corners, int box) {
    constexpr int margin = 8;
    Random random;
    std::vector<Xyz> points;
    for (int i = 0; i < count; ++i) {
        double left = random.between(margin, frame_width - box - margin);
        double bottom = random.between(margin, frame_height - box - margin);
        for (int k = 0; k < corners; ++k)
            points.push_back(
                {float(int(left + random.between(0, box))), float(int(bottom + random.between(0, box))), 0});
    }
    return points;
}

// The opaque colour of figure i; never black.
inline std::uint32_t figure_color(int i) { return 0xff404040 | std::uint32_t(i) * 2654435761u >> 8; }

constexpr double wide_line_width = 7;        // round caps and joins
constexpr double wide_line_dashes[]{24, 16}; // pixels on, pixels off

// A simple counter-clockwise outline with 64 lobes and a rough edge.
inline std::vector<Xy> coast(int count, double center_x) {
    Random random;
    std::vector<Xy> points;
    for (int i = 0; i < count; ++i) {
        double angle = 2 * std::numbers::pi * i / count;
        double radius = 1000 + 150 * std::sin(64 * angle) + random.between(-2e4, 2e4) / count;
        points.push_back({center_x + radius * std::cos(angle), radius * std::sin(angle)});
    }
    return points;
}

} // namespace scenes
