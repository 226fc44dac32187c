#pragma once

#include <zorvi/render/renderer.h>
#include <zorvi/render/renderer_options.h>

#include <cstdint>
#include <vector>

namespace support {

// One row image that reached the device.
struct Row_Image {
    ZK_DCI_Point first, second;
    int row_step;
    int resolution;
    std::uint32_t packing;
};

// A device with a frame in memory. Its RGB32 and Index8 image routines write each block into the frame, count the
// writes of every pixel and keep the depth of each, interpolated along a row from the first corner's depth to the
// depth of the column after the second corner. Every block is also logged.
class Pixel_Device : public ZK_Device_Data {
public:
    Pixel_Device(int width, int height, ZK_Color_System system = ZK_Color_System::rgb32);

    int establish_configuration() override { return 0; }
    void begin_picture(ZK_Document_Info*) override {}
    void end_picture() override {}
    void update(ZK_Int_Rectangle const&) override {}
    void realize_palette() override {}

    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    ZK_RGB32 color(int x, int y) const { return colors[index(x, y)]; }
    int writes(int x, int y) const { return counts[index(x, y)]; }
    int depth(int x, int y) const { return depths[index(x, y)]; }
    std::uint8_t palette_index(int x, int y) const { return indices[index(x, y)]; }
    void clear();

    int width, height;
    mutable std::vector<ZK_RGB32> colors;
    mutable std::vector<std::uint8_t> indices;
    mutable std::vector<int> counts;
    mutable std::vector<int> depths;
    mutable std::vector<Row_Image> rows;
    mutable int outside = 0; // pixels written beyond the frame

private:
    std::size_t index(int x, int y) const { return static_cast<std::size_t>(y) * width + x; }

    static void draw_rgb32(ZK_Renderer_Data const* renderer, ZK_Rendition const*, ZK_DCI_Point const* first,
                           ZK_DCI_Point const* second, int row_step, ZK_RGB32 const* pixels, int resolution,
                           ZK_Packing const* packing);
    static void draw_index8(ZK_Renderer_Data const* renderer, ZK_Rendition const*, ZK_DCI_Point const* first,
                            ZK_DCI_Point const* second, int row_step, unsigned char const* pixels);
    template <class Write> void write_block(ZK_DCI_Point const& first, ZK_DCI_Point const& second, Write write) const;
};

} // namespace support
