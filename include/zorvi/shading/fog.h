/*
 * Keeps fog settings in a counted record that is reached through the `ZK_Fog` handle.
 */
#pragma once

#include <zorvi/core/pointer.h>

#include <cstdint>

// Parameters of fog for a driver that draws it; the library draws none.
enum class ZK_Fog_Type : std::int32_t { none = 0 };

class ZORVI_API ZK_Fog_Data : public ZK_Counted {
public:
    ZK_Fog_Data* copy() const override;
    virtual ZK_Fog_Type type() const { return fog_type; }

    ZK_Fog_Type fog_type = ZK_Fog_Type::none;
    std::int32_t values[3] = {};
    bool flag = false;
    float start = 1.0F;
    float end = 0;
    float density = 1.0F;
    float offset = 0;
    float scale = 1.0F;

protected:
    // Both constructors are protected, so outside code cannot create a record directly; one comes
    // from a derived class or from `copy`.
    ZK_Fog_Data() = default;
    ZK_Fog_Data(ZK_Fog_Data const&) = default;
};

class ZORVI_API ZK_Fog : public ZK_Pointer<ZK_Fog_Data> {
public:
    using ZK_Pointer::ZK_Pointer;
};
