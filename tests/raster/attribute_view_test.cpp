/*
 * Checks what a fill shape receives when a strip is drawn with it, and how the attribute views
 * step along a strip. The recording engine takes the place of a real shape: the rendition's face
 * points to it, the draw routines call it, and the test reads back what the last call brought.
 * Arrays are compared by address, so the caller's own arrays must arrive and not copies. The
 * second test needs no device and works on the views alone.
 */
#include "support/draw_fixture.h"

#include <zorvi/draw_dc.h>
#include <zorvi/render/attributes.h>
#include <zorvi/render/shape_engine.h>

#include <gtest/gtest.h>

namespace {

// An engine that keeps what its strip operation received.
struct Recording_Engine : ZK_Shape_Engine_Data {
    // The members are mutable because the overridden draw operations are const. The starting mode
    // of -9 is none of the modes expected below, which run from -1 to 3.
    mutable int calls = 0;
    mutable int mode = -9;
    mutable int count = 0;
    mutable ZK_RGB32 const* colors = nullptr;
    mutable ZK_Parameter const* parameters = nullptr;

    void record(int n, ZK_RGB32 const* c, ZK_Shape_Color const& m, ZK_Parameter const* t) const {
        ++calls;
        count = n;
        colors = c;
        mode = static_cast<int>(m);
        parameters = t;
    }
    void draw_2d_polytriangle(ZK_Renderer_Data const*, ZK_Rendition const*, int n, ZK_DCI_Point const*,
                              ZK_RGB32 const* c, ZK_Shape_Color const& m, ZK_Parameter const* t, int, float const*,
                              ZK_Vector const*) const override {
        record(n, c, m, t);
    }
    void draw_2d_polytriangle(ZK_Renderer_Data const*, ZK_Rendition const*, int n, ZK_Point const*, ZK_RGB32 const* c,
                              ZK_Shape_Color const& m, ZK_Parameter const* t, int, float const*,
                              ZK_Vector const*) const override {
        record(n, c, m, t);
    }
};

TEST(Attribute_View, FillShapesReceiveTheWholeStripWithTheModeOfItsKind) {
    support::Pixel_Fixture fixture(16, 16);
    Recording_Engine engine;
    fixture.rendition.set_face_pattern(ZK_Face_Pattern_Code::shape);
    fixture.rendition.modify_face().fill_shape = ZK_Fill_Shape(&engine, 0);
    ZK_DCI_Point const points[4] = {{0, 0, 0}, {0, 8, 0}, {8, 0, 0}, {8, 8, 0}};
    ZK_Point const floats[4] = {{0, 0, 0}, {0, 8, 0}, {8, 0, 0}, {8, 8, 0}};
    ZK_RGB32 const colors[4] = {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}};
    ZK_Rendition const* rendition = &fixture.rendition;
    ZK_Renderer_Data const* device = fixture.device;
    struct Case {
        // The lambdas capture nothing and so convert to this plain pointer. Each is handed both
        // point arrays and uses the one that its routine takes.
        void (*draw)(ZK_Renderer_Data const*, ZK_Rendition const*, ZK_DCI_Point const*, ZK_Point const*,
                     ZK_RGB32 const*);
        int mode;
        bool colored;
    };
    // The expected modes are -1 without colours, 0 and 1 for colorized strips with the flag true
    // and false, and 2 for Gouraud strips.
    Case const cases[] = {
        {[](auto d, auto r, auto p, auto, auto) { ZR_Standard_Draw_DCI_Polytriangle(d, r, 4, p); }, -1, false},
        {[](auto d, auto r, auto, auto f, auto) { ZR_Standard_Draw_DC_Polytriangle(d, r, 4, f); }, -1, false},
        {[](auto d, auto r, auto p, auto, auto c) { ZR_Standard_Draw_DCI_Colorized_Polytriangle(d, r, 4, p, c, true); },
         0, true},
        {[](auto d, auto r, auto, auto f, auto c) { ZR_Standard_Draw_DC_Colorized_Polytriangle(d, r, 4, f, c, false); },
         1, true},
        {[](auto d, auto r, auto p, auto, auto c) { ZR_Standard_Draw_DCI_Gouraud_Polytriangle(d, r, 4, p, c); }, 2,
         true},
        {[](auto d, auto r, auto, auto f, auto c) { ZR_Standard_Draw_DC_Gouraud_Polytriangle(d, r, 4, f, c); }, 2,
         true},
    };
    for (Case const& c : cases) {
        // Only the call count adds up from case to case; the other members are overwritten by each
        // call.
        engine.calls = 0;
        c.draw(device, rendition, points, floats, colors);
        EXPECT_EQ(engine.calls, 1);
        EXPECT_EQ(engine.count, 4);
        EXPECT_EQ(engine.mode, c.mode);
        EXPECT_EQ(engine.colors, c.colored ? colors : nullptr);
    }
    // The engine drew in place of the device, so no rows arrived there.
    EXPECT_TRUE(fixture.device->rows.empty());

    ZK_Vector const normals[4] = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    zorvi::Phong{normals, colors}.draw_shape(engine, device, rendition, 4, floats);
    EXPECT_EQ(engine.mode, 3);
    ZK_Parameter const parameters[4] = {};
    // A textured strip with colours comes in the same mode as a Gouraud strip, with its parameters
    // in addition.
    zorvi::Textured{parameters, 1, colors}.draw_shape(engine, device, rendition, 4, points);
    EXPECT_EQ(engine.mode, 2);
    EXPECT_EQ(engine.parameters, parameters);
}

TEST(Attribute_View, StripsContinueFromAnyPoint) {
    ZK_RGB32 const colors[4] = {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}};
    ZK_Parameter const parameters[8] = {};
    EXPECT_EQ(zorvi::Gouraud{colors}.from(2).colors, colors + 2);
    // With the flag false the view moves on to the second colour; with it true, a start at point 3
    // still gives the first.
    EXPECT_EQ((zorvi::Colorized{colors, false}.from(1).color(0)), colors[1]);
    EXPECT_EQ((zorvi::Colorized{colors, true}.from(3).color(0)), colors[0]);
    // Two parameters per point put those of point 3 at index 2 * 3 = 6.
    EXPECT_EQ((zorvi::Textured{parameters, 2, colors}.from(3).parameters), parameters + 6);
}

} // namespace
