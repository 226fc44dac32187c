/*
 * Carries the settings of several kinds of background in counted records, one class for each kind
 * over a common abstract base. Each constructor passes its kind to the base, which stores it in
 * `background_type`. A driver holding a `ZK_Background` asks `type()` which record it has, then
 * reads the fields of that class. The two holder classes at the end fill such a handle when they
 * are constructed.
 */
#pragma once

#include <zorvi/core/pointer.h>
#include <zorvi/math/color.h>
#include <zorvi/shading/image.h>

#include <cstdint>

// Backgrounds are parameters for a driver that draws them: the library creates, copies and answers their kind, and
// draws none. Hosts fill in the fields.

enum class ZK_Background_Type : std::int32_t {
    base = 0,
    solid = 1,
    gradient = 2,
    image = 3,
    groundplane = 4,
    skybox = 5
};

class ZORVI_API ZK_Background_Data : public ZK_Counted {
public:
    // Pure, so the base cannot be created on its own, and a copy asked for through a base pointer
    // is made by the class of the real kind.
    ZK_Background_Data* copy() const override = 0;
    virtual ZK_Background_Type type() const { return background_type; }

    // Must keep matching the class of the record: `type()` returns this field, so writing it
    // changes the answer but not the object.
    ZK_Background_Type background_type = ZK_Background_Type::base;
    std::int32_t background_value = 0;

protected:
    explicit ZK_Background_Data(ZK_Background_Type kind = ZK_Background_Type::base) : background_type(kind) {}
};

class ZORVI_API ZK_Solid_Background_Data : public ZK_Background_Data {
public:
    ZK_Solid_Background_Data() : ZK_Background_Data(ZK_Background_Type::solid) {}
    ZK_Solid_Background_Data* copy() const override;

    ZK_RGB32 color = {0, 0, 0, 0};
};

class ZORVI_API ZK_Gradient_Background_Data : public ZK_Background_Data {
public:
    ZK_Gradient_Background_Data() : ZK_Background_Data(ZK_Background_Type::gradient) {}
    ZK_Gradient_Background_Data* copy() const override;

    ZK_RGB32 colors[3] = {{0, 0, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}};
    std::int32_t values[3] = {};
};

class ZORVI_API ZK_Image_Background_Data : public ZK_Background_Data {
public:
    ZK_Image_Background_Data() : ZK_Background_Data(ZK_Background_Type::image) {}
    ZK_Image_Background_Data* copy() const override;

    // Shared by copies.
    ZK_Shared_Image image;
    std::int32_t placement[2] = {};
    bool switches[3] = {true, true, true};
    std::int32_t values[4] = {};
};

class ZORVI_API ZK_Groundplane_Background_Data : public ZK_Background_Data {
public:
    ZK_Groundplane_Background_Data() : ZK_Background_Data(ZK_Background_Type::groundplane) {}
    ZK_Groundplane_Background_Data* copy() const override;

    std::int32_t values[6] = {};
};

class ZORVI_API ZK_Skybox_Background_Data : public ZK_Background_Data {
public:
    ZK_Skybox_Background_Data() : ZK_Background_Data(ZK_Background_Type::skybox) {}
    ZK_Skybox_Background_Data* copy() const override;

    float density = 0.025F;
    float haze[3] = {0.000666667F, 0.000666667F, 0.000666667F};
    float offsets[4] = {0, 0.25F, 0.5F, 0};
    float blend = 0.1F;
    ZK_RGB32 horizon_color = {102, 102, 102, 255};
    ZK_RGB32 ground_color = {0, 0, 0, 255};
    // Not of unit length (about 1.15). The float literals are widened to double, so the first
    // component is about -0.349999994 and does not compare equal to -0.35.
    double sun_direction[3] = {-0.35F, -1.0, 0.45F};
    float scales[3] = {1, 1, 1};
    bool flags[2] = {};
    float distance = 10000.0F;
    bool flag = false;
    int value = 0;
};

class ZORVI_API ZK_Background : public ZK_Pointer<ZK_Background_Data> {
public:
    using ZK_Pointer::ZK_Pointer;
};

// Hold a background of their kind: a new one unless given.
class ZORVI_API ZK_Groundplane_Background {
public:
    // The qualified call names this class's version; an override in a derived class could not be
    // reached during base construction anyway.
    ZK_Groundplane_Background() { ZK_Groundplane_Background::create_default(); }
    ZK_Groundplane_Background(ZK_Groundplane_Background const&) = default;
    ZK_Groundplane_Background& operator=(ZK_Groundplane_Background const&) = default;
    virtual ~ZK_Groundplane_Background();

    // Makes a ground plane when the handle is empty.
    virtual void create_default();

    ZK_Background background;
};

class ZORVI_API ZK_Skybox_Background {
public:
    ZK_Skybox_Background() { ZK_Skybox_Background::create_default(); }
    // Copies the handle without calling `create_default`, so a copy of a holder whose handle is
    // empty stays empty.
    ZK_Skybox_Background(ZK_Skybox_Background const&) = default;
    ZK_Skybox_Background& operator=(ZK_Skybox_Background const&) = default;
    virtual ~ZK_Skybox_Background();

    // Makes a sky box when the handle is empty.
    virtual void create_default();

    ZK_Background background;
};
