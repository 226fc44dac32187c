#pragma once

#include <zorvi/core/cached_data.h>
#include <zorvi/core/object.h>

#include <cstdint>

// A counted slot for a buffer that a driver keeps: the library gives none of its values a meaning, and only clones it,
// destroys it and hangs the driver's cache on it.
class ZORVI_API ZK_RenderBuffer_Data : public ZK_Counted {
public:
    ZK_RenderBuffer_Data(int first_value, int second_value) : creation_values{first_value, second_value} {}

    // The same values, without the cache.
    ZK_RenderBuffer_Data* copy() const override;

    // Takes `data` and deletes the former cache; the same cache again changes nothing.
    void set_cached_data(ZK_Cached_Data const* data) const noexcept { cached_data.replace(data); }

    ZK_Cache_Slot cached_data;
    std::int32_t driver_values[4] = {};
    void* driver_pointers[2] = {};
    std::int32_t creation_values[2];
    bool driver_flag = true;
};
