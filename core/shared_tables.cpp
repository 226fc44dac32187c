#include <zorvi/core/shared_tables.h>

#include <cstdint>

namespace {

constexpr std::uint16_t dither_ranks[Zorvi_Shared::dither_size * Zorvi_Shared::dither_size] = {
    63, 15, 51, 3,  60, 12, 48, 0,  31, 47, 19, 35, 28, 44, 16, 32, 55, 7,  59, 11, 52, 4,
    56, 8,  23, 39, 27, 43, 20, 36, 24, 40, 61, 13, 49, 1,  62, 14, 50, 2,  29, 45, 17, 33,
    30, 46, 18, 34, 53, 5,  57, 9,  54, 6,  58, 10, 21, 37, 25, 41, 22, 38, 26, 42,
};

constexpr double pi = 3.14159265358979323846;

constexpr double square_root(double value) {
    if (value <= 0)
        return 0;
    double root = value > 1 ? value : 1;
    for (int i = 0; i < 100; ++i)
        root = (root + value / root) / 2;
    return root;
}

// Halving the angle twice brings the argument below 0.2, where the series converges fast.
constexpr double arc_tangent(double t) {
    if (t > 1)
        return pi / 2 - arc_tangent(1 / t);
    for (int halving = 0; halving < 2; ++halving)
        t = t / (1 + square_root(1 + t * t));
    double sum = 0, power = t;
    for (int k = 0; k < 40; ++k, power *= -t * t)
        sum += power / (2 * k + 1);
    return 4 * sum;
}

constexpr double arc_cosine(double x) { return x <= -1 ? pi : 2 * arc_tangent(square_root((1 - x) / (1 + x))); }

// Rounds to six significant digits.
constexpr float six_digits(double value) {
    double const size = value < 0 ? -value : value;
    double scale = 1;
    while (size * scale < 1e5)
        scale *= 10;
    auto const digits =
        static_cast<std::int64_t>(size * scale + 0.5); // NOLINT(bugprone-incorrect-roundings): not negative
    return static_cast<float>((value < 0 ? -1 : 1) * static_cast<double>(digits) / scale);
}

// A small generator whose sequence is the same in every build.
class Sequence {
public:
    constexpr double next(double low, double high) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return low + (high - low) * static_cast<double>(state >> 11) * 0x1p-53;
    }

private:
    std::uint64_t state = 0x2545F4914F6CDD1DULL;
};

constexpr int bits_set(unsigned value) { return value ? static_cast<int>(value & 1) + bits_set(value >> 1) : 0; }

constexpr std::uint8_t reversed(unsigned byte) {
    unsigned result = 0;
    for (int bit = 0; bit < 8; ++bit)
        result |= (byte >> bit & 1) << (7 - bit);
    return static_cast<std::uint8_t>(result);
}

constexpr Zorvi_Shared make_shared_tables() {
    Zorvi_Shared tables{};
    for (int i = 0; i < 64; ++i) {
        tables.dither_thresholds[i] = static_cast<std::uint16_t>(1024 * dither_ranks[i] + 512);
        tables.bit_counts[i] = bits_set(static_cast<unsigned>(i));
    }
    for (unsigned i = 0; i < 256; ++i) {
        tables.bit_reverse[i] = reversed(i);
        tables.lower_case[i] = static_cast<std::uint8_t>(i >= 'A' && i <= 'Z' ? i + ('a' - 'A') : i);
    }
    for (int i = 0; i <= 2 * Zorvi_Shared::arc_cosine_steps; ++i)
        tables.arc_cosine[i] =
            static_cast<float>(arc_cosine(1 - static_cast<double>(i) / Zorvi_Shared::arc_cosine_steps));
    Sequence sequence;
    for (float& value : tables.random_unit)
        value = six_digits(sequence.next(0.0012, 0.999));
    for (float& value : tables.random_signed)
        value = six_digits(sequence.next(-0.985, 0.929));
    return tables;
}

} // namespace

constinit Zorvi_Shared const SHARED = make_shared_tables();
