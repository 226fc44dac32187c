#pragma once

#include <zorvi/core/cached_data.h>
#include <zorvi/core/pointer.h>

#include <cstdint>

// A driver's data for a material, which the library carries but neither owns nor reads.
class ZORVI_API ZK_Extended_Material_Data : public ZK_Counted {
public:
    ZK_Extended_Material_Data* copy() const override;

    void* payload = nullptr;
    std::int32_t payload_size = 0;
    // Owned by this record alone: a copy starts without one.
    ZK_Cache_Slot cached_data;

protected:
    friend class ZK_Extended_Material;

    ZK_Extended_Material_Data(void* data, int size) : payload(data), payload_size(size) {}
    ZK_Extended_Material_Data(ZK_Extended_Material_Data const&) = default;

    // Deletes the former cache unless it is this one.
    void set_cached_data(ZK_Cached_Data const* data) const { cached_data.replace(data); }
};

class ZORVI_API ZK_Extended_Material : public ZK_Pointer<ZK_Extended_Material_Data> {
public:
    using ZK_Pointer::ZK_Pointer;
    // A new record without payload.
    ZK_Extended_Material();
    ZK_Extended_Material(void* payload, int payload_size);
};
