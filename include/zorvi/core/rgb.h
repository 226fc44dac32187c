#pragma once

// A colour without alpha; 1 is a channel's full intensity.
struct ZK_RGB {
    float red, green, blue;

    bool operator==(ZK_RGB const&) const = default;
};
