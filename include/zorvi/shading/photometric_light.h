/*
 * Keeps the parameters of photometric lights and skies in counted records, each reached through a
 * handle class. Point, spot and web records build on one positional record, which gives them its
 * fields and its answer to illuminate(), while the distant and sun records each hold a direction
 * and answer for themselves. A light's kind is read from type(), and copy() duplicates a record as
 * its own class. The handles name the same parents as their records, and the sky handles stand
 * outside the light hierarchy.
 */
#pragma once

#include <zorvi/core/string.h>
#include <zorvi/shading/light.h>

#include <cstdint>

// Physically described lights. Their parameters are for drivers that render them so; the library's own pipeline
// lights with them in a fixed, simple way and reads none of the parameters.

// A light with a position: it lights every point with (1, 1, 1) along +z, without falling off.
class ZORVI_API ZK_Photometric_Near_Light_Data : public ZK_Shadow_Params_Holder_Data {
public:
    // Leaves the light at the origin with both direction fields along -z.
    ZK_Photometric_Near_Light_Data() = default;
    explicit ZK_Photometric_Near_Light_Data(ZK_Point const& where) : position(where) {}

    // Pure, so this record is never created by itself. Each kind returns its own class, which
    // spares the caller a cast.
    ZK_Photometric_Near_Light_Data* copy() const override = 0;
    // Point, spot and web records do not override this, so a spot's cone values or a web file
    // change nothing in the library's own lighting.
    ZK_Lighting_Info illuminate(ZK_Rendition const*, ZK_Vector const*, ZK_Point const*,
                                ZK_Parameter const*) const override;

    ZK_Point position = {0, 0, 0};
    ZK_Vector direction = {0, 0, -1};
    // A separate plain field: writing direction does not refresh it, so code that turns the light
    // has to set both.
    ZK_Vector unit_direction = {0, 0, -1};
    // Stored for drivers; copies start without the two references.
    float intensity = 1.0F;
    bool intensity_flag = false;
    std::int32_t intensity_values[2] = {};
    bool mode_flag = false;
    std::int32_t mode = 0;
    float factors[6] = {1, 1, 1, 1, 1, 1};
    float temperature = 1500.0F;
    float tint[3] = {1, 1, 1};
    float scale = 1.0F;
    bool reference_flag = false;
    // Keeps the referenced object alive for as long as the record holds it. Assigning it does not
    // touch reference_flag, which is set separately.
    ZK_Pointer<ZK_Counted> first_reference;
    bool options[2] = {};
    std::int32_t option_values[4] = {};
    bool switches[4] = {};
    ZK_Pointer<ZK_Counted> second_reference;
};

// Adds no state; it only supplies the copy() and type() that make the near light concrete.
class ZORVI_API ZK_Photometric_Point_Light_Data : public ZK_Photometric_Near_Light_Data {
public:
    using ZK_Photometric_Near_Light_Data::ZK_Photometric_Near_Light_Data;
    ZK_Photometric_Point_Light_Data* copy() const override;
    ZK_Lighting_Type type() const override { return ZK_Lighting_Type::photometric_point; }
};

class ZORVI_API ZK_Photometric_Spot_Light_Data : public ZK_Photometric_Near_Light_Data {
public:
    // Declaring this removes the implicit default constructor, so a spot cannot be made without
    // its axis and both floats.
    ZK_Photometric_Spot_Light_Data(ZK_Point const& where, ZK_Vector const& axis, float first, float second);
    ZK_Photometric_Spot_Light_Data* copy() const override;
    ZK_Lighting_Type type() const override { return ZK_Lighting_Type::photometric_spot; }

    // Has no initializer, unlike the inherited fields, so an entry that a constructor skipped
    // would be indeterminate.
    float cone_values[2];
};

class ZORVI_API ZK_Photometric_Web_Light_Data : public ZK_Photometric_Near_Light_Data {
public:
    // The file is named for drivers; the library never opens it.
    ZK_Photometric_Web_Light_Data(ZK_Point const& where, ZK_String const& file, float first, float second, float third,
                                  float fourth);
    ZK_Photometric_Web_Light_Data* copy() const override;
    ZK_Lighting_Type type() const override { return ZK_Lighting_Type::photometric_web; }

    ZK_String web_file;
    // Without an initializer, like the spot's cone values, whereas web_words starts at zero.
    float web_values[4];
    std::int32_t web_words[3] = {};
};

// Lights every point with its colour from its direction.
class ZORVI_API ZK_Photometric_Distant_Light_Data : public ZK_Light_Data {
public:
    // Neither direction field has an initializer here, and there is no default constructor, so a
    // record starts from a given vector.
    explicit ZK_Photometric_Distant_Light_Data(ZK_Vector const& to_light);
    ZK_Photometric_Distant_Light_Data* copy() const override;
    ZK_Lighting_Type type() const override { return ZK_Lighting_Type::photometric_distant; }
    ZK_Lighting_Info illuminate(ZK_Rendition const*, ZK_Vector const*, ZK_Point const*,
                                ZK_Parameter const*) const override;

    ZK_Vector direction;
    ZK_Vector unit_direction;
    ZK_RGB photometric_color = {1, 1, 1};
    // Stored for drivers.
    float temperature = 1500.0F;
    std::int32_t mode = 0;
    float spread = 0.5F;
    float tint[3] = {1, 1, 1};
    // The middle two start on, whereas the near light's four all start off; clearing this array
    // with {} would not restore the defaults.
    bool switches[4] = {false, true, true, false};
};

// Lights every point with (1, 1, 1) from its direction.
class ZORVI_API ZK_Photometric_Sun_Data : public ZK_Light_Data {
public:
    // The sun is a sibling of the distant light, not a subclass, so code that handles both must
    // test for two types.
    explicit ZK_Photometric_Sun_Data(ZK_Vector const& to_sun);
    ZK_Photometric_Sun_Data* copy() const override;
    ZK_Lighting_Type type() const override { return ZK_Lighting_Type::photometric_sun; }
    ZK_Lighting_Info illuminate(ZK_Rendition const*, ZK_Vector const*, ZK_Point const*,
                                ZK_Parameter const*) const override;

    ZK_Vector direction;
    ZK_Vector unit_direction;
    // Stored for drivers.
    float intensity = 1.0F;
    float haze[3] = {0.00066667F, 0.00066667F, 0.00066667F};
    std::int32_t values[2] = {};
    float spread = 0.5F;
    std::int32_t mode = 0;
    bool flag = false;
};

// Parameters of a sky for drivers; not a light.
class ZORVI_API ZK_Sky_Data : public ZK_Counted {
public:
    // The arguments fill values in order: (1, 0, 0) gives values[0] = 1 and zeros after it.
    ZK_Sky_Data(float first, float second, float third) : values{first, second, third} {}
    ZK_Sky_Data* copy() const override;

    float values[3];
};

// Holds parameters only, like the sky: it derives from ZK_Counted, so it has no illuminate() and
// cannot be used as a light record.
class ZORVI_API ZK_Skylight_Data : public ZK_Counted {
public:
    ZK_Skylight_Data(float first, float second, float third, float fourth) : values{first, second, third, fourth} {}
    ZK_Skylight_Data* copy() const override;

    float values[4];
    // Not reachable through the constructor: a newly built skylight starts with these levels, and
    // other ones are written to the record afterwards.
    float levels[3] = {0.49803925F, 0.49803925F, 0.49803925F};
};

// The attenuation is answered by the handle without reading its record, so even an empty handle
// gives inverse_square. It informs the caller only; illuminate() applies no such falloff.
class ZORVI_API ZK_Photometric_Near_Light
    : public ZK_Derived_Pointer<ZK_Photometric_Near_Light_Data, ZK_Shadow_Params_Holder> {
public:
    using ZK_Derived_Pointer::ZK_Derived_Pointer;

    // Near lights fall off by the inverse square, whatever their records answer.
    ZK_Lighting_Attenuation attenuation() const { return ZK_Lighting_Attenuation::inverse_square; }
};

class ZORVI_API ZK_Photometric_Point_Light
    : public ZK_Derived_Pointer<ZK_Photometric_Point_Light_Data, ZK_Photometric_Near_Light> {
public:
    // The base's inherited constructors are not repeated here, so this handle cannot be built
    // empty or from an existing record.
    explicit ZK_Photometric_Point_Light(ZK_Point const& position);
};

class ZORVI_API ZK_Photometric_Spot_Light
    : public ZK_Derived_Pointer<ZK_Photometric_Spot_Light_Data, ZK_Photometric_Near_Light> {
public:
    ZK_Photometric_Spot_Light(ZK_Point const& position, ZK_Vector const& direction, float first, float second);
};

class ZORVI_API ZK_Photometric_Web_Light
    : public ZK_Derived_Pointer<ZK_Photometric_Web_Light_Data, ZK_Photometric_Near_Light> {
public:
    ZK_Photometric_Web_Light(ZK_Point const& position, ZK_String const& web_file, float first, float second,
                             float third, float fourth);
};

class ZORVI_API ZK_Photometric_Distant_Light : public ZK_Derived_Pointer<ZK_Photometric_Distant_Light_Data, ZK_Light> {
public:
    explicit ZK_Photometric_Distant_Light(ZK_Vector const& direction);
};

class ZORVI_API ZK_Photometric_Sun : public ZK_Derived_Pointer<ZK_Photometric_Sun_Data, ZK_Light> {
public:
    explicit ZK_Photometric_Sun(ZK_Vector const& direction);
};

class ZORVI_API ZK_Sky : public ZK_Pointer<ZK_Sky_Data> {
public:
    // With every argument defaulted this also serves as the default constructor, using 1, 0, 0;
    // explicit keeps a lone float from turning into a sky.
    explicit ZK_Sky(float first = 1, float second = 0, float third = 0);
};

class ZORVI_API ZK_Skylight : public ZK_Pointer<ZK_Skylight_Data> {
public:
    explicit ZK_Skylight(float first = 1, float second = 0, float third = 0, float fourth = 0.1F);
};
