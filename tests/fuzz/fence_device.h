#pragma once

// A device for the drawing fuzz target. It takes over every action that ends at a device with pixels: the row images
// of each colour system and of depth, the read-backs and the display of a frame buffer. Each one reads the whole block
// it is given, so that the address sanitizer sees a short array, checks it against the window when checking is on,
// and then hands the block to the routine that the record held before, so the conversions between colour systems
// still run.

#include <zorvi/render/renderer.h>
#include <zorvi/render/rendition.h>

#include <cstdint>

namespace fuzz {

class Fence_Device : public ZK_Device_Data {
public:
    Fence_Device(ZK_Int_XY origin, ZK_Int_XY size, ZK_Color_System system, bool depth, int resolution, bool color_cube);

    int establish_configuration() override { return 0; }
    void begin_picture(ZK_Document_Info*) override {}
    void end_picture() override {}
    void update(ZK_Int_Rectangle const&) override {}
    void realize_palette() override {}

    // Every block that reaches the device from now on must lie inside the window, or at most one pixel past its right
    // and top edges where `one_past` is set.
    void check_blocks(bool check, bool one_past) {
        checking = check;
        allow_one_past = one_past;
    }

    // The window that drawing is clipped to, in device pixels.
    ZK_Int_Rectangle window() const;

    long blocks = 0;

private:
    template <class Pixel>
    // Rows of `bits_per_pixel` bits a pixel; 0 takes the whole size of a Pixel.
    void take_block(ZK_DCI_Point const* first, ZK_DCI_Point const* second, int row_step, Pixel const* pixels,
                    std::int64_t bits_per_pixel = 0) const;
    void check_corners(ZK_DCI_Point const& first, ZK_DCI_Point const& second) const;

    template <ZK_Action_Id Id, class... Rest>
    static void pass_on(ZK_Renderer_Data const* renderer, ZK_Rendition const* rendition, Rest... rest);

    static void rgb32_rows(ZK_Renderer_Data const*, ZK_Rendition const*, ZK_DCI_Point const*, ZK_DCI_Point const*, int,
                           ZK_RGB32 const*, int, ZK_Packing const*);
    static void cmyk32_rows(ZK_Renderer_Data const*, ZK_Rendition const*, ZK_DCI_Point const*, ZK_DCI_Point const*, int,
                            ZK_CMYK32 const*, int);
    static void index8_rows(ZK_Renderer_Data const*, ZK_Rendition const*, ZK_DCI_Point const*, ZK_DCI_Point const*, int,
                            unsigned char const*);
    static void gray8_rows(ZK_Renderer_Data const*, ZK_Rendition const*, ZK_DCI_Point const*, ZK_DCI_Point const*, int,
                           unsigned char const*, int);
    static void bitonal_rows(ZK_Renderer_Data const*, ZK_Rendition const*, ZK_DCI_Point const*, ZK_DCI_Point const*,
                             int, unsigned char const*, ZK_Bitonal_Format const*);
    static void depth16_rows(ZK_Renderer_Data const*, ZK_Rendition const*, ZK_DCI_Point const*, ZK_DCI_Point const*,
                             int, std::uint16_t const*);
    static void depth32_rows(ZK_Renderer_Data const*, ZK_Rendition const*, ZK_DCI_Point const*, ZK_DCI_Point const*,
                             int, std::uint32_t const*);
    static void read_color(ZK_Renderer_Data const*, ZK_Rendition const*, ZK_DCI_Point const*, ZK_DCI_Point const*,
                           ZK_Image_Format const*, ZK_Shared_Image*);
    static void read_depth(ZK_Renderer_Data const*, ZK_Rendition const*, ZK_DCI_Point const*, ZK_DCI_Point const*,
                           ZK_Image_Format const*, ZK_Shared_Image*);

    // The routines that the records held before this device wrote its own.
    ZK_Action held[ZK_Action_Count];
    bool checking = false;
    bool allow_one_past = false;
};

} // namespace fuzz
