#pragma once

#include <zorvi/render/renderer.h>

namespace render_test {

// A device that draws nothing, with a window and a depth buffer of the size asked for.
class Test_Device final : public ZK_Device_Data {
public:
    Test_Device(ZK_Int_XY origin, ZK_Int_XY size, int depth_bits = 0) {
        current_renderer_options.set_window_origin(origin);
        current_renderer_options.set_window_size(size);
        current_renderer_options.set_buffer_depth(depth_bits);
    }

    int establish_configuration() override { return 0; }
    void begin_picture(ZK_Document_Info*) override {}
    void end_picture() override {}
    void update(ZK_Int_Rectangle const&) override {}
    void realize_palette() override {}
};

// Holds the device for as long as the test.
struct Device_Holder {
    explicit Device_Holder(ZK_Int_XY origin = {0, 0}, ZK_Int_XY size = {640, 480}, int depth_bits = 0)
        : device(new Test_Device(origin, size, depth_bits)), handle(device) {}

    Test_Device* device;
    ZK_Renderer handle;
};

} // namespace render_test
