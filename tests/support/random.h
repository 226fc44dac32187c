#pragma once

#include <cstdint>
#include <random>

namespace support {

// Seeded numbers that are the same on every platform, which the standard distributions are not.
class Random {
public:
    explicit Random(int seed) : engine(static_cast<std::uint64_t>(seed)) {}

    // Both bounds can occur.
    int integer(int low, int high) {
        auto const choices = static_cast<std::uint64_t>(std::int64_t{high} - low + 1);
        return static_cast<int>(low + static_cast<std::int64_t>(engine() % choices));
    }

    double real(double low, double high) { return low + (high - low) * static_cast<double>(engine() >> 11) * 0x1p-53; }
    float single(double low, double high) { return static_cast<float>(real(low, high)); }
    bool chance(double probability = 0.5) { return real(0, 1) < probability; }

private:
    std::mt19937_64 engine;
};

} // namespace support
