/*
 * Stores the parameters of wood, marble and generic textures for drivers to evaluate. The common
 * base answers type() and value() for all three, and each kind adds its own pm_type(), copy() and
 * parameters. Code that needs the exact kind checks type() for procedural first and then asks
 * pm_type(). The handles follow the same hierarchy as the records.
 */
#pragma once

#include <zorvi/core/variant.h>
#include <zorvi/shading/texture.h>

#include <cstdint>

// The values have gaps, with no 0 and no 3, so they do not suit a dense table or a counting loop.
enum class ZK_Procedural_Texture_Type : std::int32_t { base = -1, wood = 1, marble = 2, generic = 4 };

// Textures computed by drivers from their parameters. The library's own pipeline sees them as transparent black,
// without a base image, so it never samples them.
class ZORVI_API ZK_Procedural_Texture_Data : public ZK_Texture_Data {
public:
    ZK_Texture_Type type() const override { return ZK_Texture_Type::procedural; }
    // Reads none of its arguments, so null pointers and any parameter width are accepted.
    ZK_RGBA value(ZK_Parameter const*, int, ZK_Point const*, ZK_Vector const*, ZK_Rendition const*) const override {
        return {0, 0, 0, 0};
    }
    ZK_Shared_Image base_image() const override;
    // A kind that does not override this reports base; the three below each do.
    virtual ZK_Procedural_Texture_Type pm_type() const { return ZK_Procedural_Texture_Type::base; }

protected:
    // Protected, so a record is created only as one of the derived kinds.
    ZK_Procedural_Texture_Data() = default;
};

class ZORVI_API ZK_Procedural_Wood_Texture_Data : public ZK_Procedural_Texture_Data {
public:
    ZK_Procedural_Wood_Texture_Data() = default;
    ZK_Procedural_Wood_Texture_Data* copy() const override;
    ZK_Procedural_Texture_Type pm_type() const override { return ZK_Procedural_Texture_Type::wood; }

    // Stored for drivers; copies share the reference.
    std::int32_t values[9] = {};
    // Since copies share it, a change made inside the referenced object shows in each of them,
    // while values stays separate per copy.
    ZK_Pointer<ZK_Counted> reference;
};

class ZORVI_API ZK_Procedural_Marble_Texture_Data : public ZK_Procedural_Texture_Data {
public:
    ZK_Procedural_Marble_Texture_Data() = default;
    ZK_Procedural_Marble_Texture_Data* copy() const override;
    ZK_Procedural_Texture_Type pm_type() const override { return ZK_Procedural_Texture_Type::marble; }

    // One entry fewer than the wood record's nine, so the two cannot share an index bound.
    std::int32_t values[8] = {};
    ZK_Pointer<ZK_Counted> reference;
};

class ZORVI_API ZK_Procedural_Generic_Texture_Data : public ZK_Procedural_Texture_Data {
public:
    ZK_Procedural_Generic_Texture_Data() = default;
    ZK_Procedural_Generic_Texture_Data* copy() const override;
    ZK_Procedural_Texture_Type pm_type() const override { return ZK_Procedural_Texture_Type::generic; }

    // The parameters by name; copies share them.
    ZK_Variant named_parameters;
};

class ZORVI_API ZK_Procedural_Texture : public ZK_Derived_Pointer<ZK_Procedural_Texture_Data, ZK_Texture> {
public:
    using ZK_Derived_Pointer::ZK_Derived_Pointer;
};

class ZORVI_API ZK_Procedural_Wood_Texture
    : public ZK_Derived_Pointer<ZK_Procedural_Wood_Texture_Data, ZK_Procedural_Texture> {
public:
    // Constructor inheritance stops at ZK_Procedural_Texture, so an existing record is wrapped in
    // that handle rather than in this one.
    ZK_Procedural_Wood_Texture();
};

class ZORVI_API ZK_Procedural_Marble_Texture
    : public ZK_Derived_Pointer<ZK_Procedural_Marble_Texture_Data, ZK_Procedural_Texture> {
public:
    ZK_Procedural_Marble_Texture();
};

class ZORVI_API ZK_Procedural_Generic_Texture
    : public ZK_Derived_Pointer<ZK_Procedural_Generic_Texture_Data, ZK_Procedural_Texture> {
public:
    ZK_Procedural_Generic_Texture();
};
