#pragma once

#include <zorvi/core/cached_data.h>
#include <zorvi/core/pointer.h>
#include <zorvi/shading/image.h>

#include <cstdint>

// A depth image for shadows, described by size alone: drivers render and read it, the library only creates, copies
// and destroys it.
class ZORVI_API ZK_Shadow_Map_Data : public ZK_Counted {
public:
    ~ZK_Shadow_Map_Data() override;

    // Stored for drivers; copies share the references.
    ZK_Pointer<ZK_Counted> first_reference;
    std::int32_t map_value = 0;
    ZK_Pointer<ZK_Counted> second_reference;
    // A depth32 description, shared by copies.
    ZK_Pointer<ZK_Image_Handle_Data> image;
    std::int32_t driver_values[3] = {};
    bool map_flag = true;
    ZK_Cache_Slot cached_data;

protected:
    friend class ZK_Shadow_Map;

    enum : int { default_size = 512 };

    ZK_Shadow_Map_Data() : ZK_Shadow_Map_Data(default_size, default_size) {}
    ZK_Shadow_Map_Data(int width, int height);
    ZK_Shadow_Map_Data(ZK_Shadow_Map_Data const&) = default;

    ZK_Shadow_Map_Data* copy() const override;

    void set_cached_data(ZK_Cached_Data const* data) const { cached_data.store(data); }
    void invalidate_cached_data() const { cached_data.invalidate(); }
};

class ZORVI_API ZK_Shadow_Map : public ZK_Pointer<ZK_Shadow_Map_Data> {
public:
    // 512 x 512.
    ZK_Shadow_Map();
    ZK_Shadow_Map(int width, int height);
};
