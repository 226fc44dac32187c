#pragma once

#include <zorvi/core/list.h>
#include <zorvi/core/pointer.h>
#include <zorvi/math/point.h>
#include <zorvi/render/option_table.h>
#include <zorvi/render/renderer.h>

#include <cstdint>

class ZK_Directory;
class ZK_Font_Engine_Data;
class ZK_Rendition;

// A font as a driver's engine describes it. The library only fills, copies and frees the fields, and reads `engine`.
class ZORVI_API ZK_Font_Data : public ZK_Counted {
public:
    // The bits of `set_mask` that tell which attribute was given.
    enum : std::uint32_t {
        name_set = 0x1,
        byte_attribute_1_set = 0x2,
        byte_attribute_2_set = 0x4,
        int_attribute_1_set = 0x8,
        int_attribute_2_set = 0x10,
        int_attribute_3_set = 0x20,
        float_attribute_set = 0x80,
        byte_attribute_3_set = 0x100,
    };

    explicit ZK_Font_Data(ZK_Font_Engine_Data* font_engine) noexcept : engine(font_engine) {}
    // Null names stay null.
    ZK_Font_Data(ZK_Font_Data const& other);
    ZK_Font_Data& operator=(ZK_Font_Data const&) = delete;
    ~ZK_Font_Data() override;

    ZK_Counted* copy() const override;

    wchar_t* name = nullptr; // owned, zero-terminated
    float float_attribute = 0;
    unsigned char byte_attribute_1 = 0;
    unsigned char byte_attribute_2 = 0;
    unsigned char byte_attribute_3 = 0;
    std::int32_t int_attribute_1 = 0;
    std::int32_t int_attribute_2 = 0;
    std::int32_t int_attribute_3 = -1;
    unsigned char extra_bytes[10] = {};
    std::uint32_t set_mask = 0;
    wchar_t* full_name = nullptr; // owned
    ZK_Font_Engine_Data* engine;  // not counted
    unsigned char engine_bytes[4] = {};
    std::int32_t engine_int = 1;
};

class ZORVI_API ZK_Font : public ZK_Pointer<ZK_Font_Data> {
public:
    ZK_Font() = default;
    ZK_Font(ZK_Font_Data const* record) noexcept : ZK_Pointer(record) {}

    // A new record with the defaults and no engine.
    void create_empty_data();

    // Both change the record in place, shared or not, making one first when there is none. A null text gives a null
    // name.
    void set_name(wchar_t const* text);
    void set_full_name(wchar_t const* text);
};

// The base of a driver's font engine: its fonts and font directories, the renderer it draws for, and the projection
// of a 3D anchor to a device point. The engine draws the glyphs; the operations without a default are its own.
class ZORVI_API ZK_Font_Engine_Data : public ZK_Counted {
public:
    using Position = void const*;

    explicit ZK_Font_Engine_Data(ZK_Renderer const& drawing_for) noexcept : renderer(drawing_for) {}
    ~ZK_Font_Engine_Data() override;

    // The driver's own step of establishing; its result is what `establish` gives.
    virtual int establish_configuration();

    // A directory for `path` at the end of the directory list.
    virtual void add_dir(wchar_t const* path);
    // A position leads to an entry of a list; iterating moves it along. Null at the end.
    virtual ZK_Directory* first_dir(Position& position) const;
    virtual ZK_Directory* next_dir(Position& position) const;
    virtual ZK_Directory* dir(Position position) const;

    // Appends the font, holding it, and gives its position.
    virtual Position add_font(ZK_Font const& font);
    // The font at the position, or an empty handle at the end.
    virtual ZK_Font const& first_font(Position& position) const;
    virtual ZK_Font const& next_font(Position& position) const;
    virtual ZK_Font const& font(Position position) const;

    // Lets go of the renderer; the argument is not read.
    virtual void set_renderer(void* none);
    virtual void set_renderer(ZK_Renderer const& drawing_for);

    virtual void driver_operation_14() = 0;
    virtual void driver_operation_15() = 0;
    virtual void driver_operation_16() = 0;
    virtual void driver_operation_17() = 0;
    virtual void driver_operation_18() = 0;

    // The lists the subclass keeps.
    virtual ZK_PtrList<ZK_Directory>& directory_list() = 0;
    virtual ZK_PtrList<ZK_Directory> const& directory_list() const = 0;
    virtual ZK_HandleList<ZK_Font>& font_list() = 0;
    virtual ZK_HandleList<ZK_Font> const& font_list() const = 0;

    // Projects the anchor with the rendition's object-to-device matrix and draws at the nearest pixel, when it lies in
    // front of the hither plane and inside the hard clip.
    virtual void draw_3d_text(ZK_Rendition const& rendition, ZK_Point const& anchor, wchar_t const* text, int count);
    virtual void draw_3d_text(ZK_Rendition const& rendition, ZK_Point const& anchor, char const* text, int count);
    virtual void draw_device_text(ZK_Rendition const& rendition, ZK_DCI_Point const& anchor, wchar_t const* text,
                                  int count) = 0;
    virtual void draw_device_text(ZK_Rendition const& rendition, ZK_DCI_Point const& anchor, char const* text,
                                  int count) = 0;

    virtual void driver_operation_27() = 0;
    virtual void driver_operation_28() = 0;
    virtual void driver_operation_29() = 0;
    virtual void driver_operation_30() = 0;
    virtual void driver_operation_31() = 0;
    virtual void driver_operation_32() = 0;
    virtual void driver_operation_33() = 0;
    virtual void driver_operation_34() = 0;
    virtual void driver_operation_35() = 0;

    int establish() { return establish_configuration(); }

    ZK_Renderer renderer;                   // the renderer the engine draws for, or none
    ZK_Pointer<ZK_Counted> extra_reference; // for drivers
    ZK_Option_Table options;

private:
    template <class Character>
    void project_and_draw(ZK_Rendition const& rendition, ZK_Point const& anchor, Character const* text, int count);
};
