/*
 * Checks which device action the shape engine ends up calling, and with which points and patterns,
 * by drawing into a device whose actions record their calls. The integer polyline, polytriangle
 * and polymarker actions go to note, which fills the list behind received(); the coloured ones are
 * read through support::last_action_call(). A test sets up the rendition, draws, then reads what
 * arrived. The plotter defaults are tested apart from this, without the fixture.
 */
#include "support/counting_hooks.h"
#include "support/recording_device.h"

#include <zorvi/render/attributes.h>
#include <zorvi/render/plotter_device.h>
#include <zorvi/render/rendition.h>
#include <zorvi/render/shape_engine.h>

#include <gtest/gtest.h>

#include <vector>

namespace {

class Plain_Engine : public ZK_Shape_Engine_Data {};

// What the integer actions of the device received.
struct Received {
    int number;
    std::vector<ZK_DCI_Point> points;
    int line_pattern, face_pattern, marker_symbol;
};

std::vector<Received>& received() {
    static std::vector<Received> calls;
    return calls;
}

// Each Number makes a separate function that can be installed as a plain pointer. Points and
// patterns are copied during the call, so the assertions do not depend on how long the engine's
// arrays and rendition live.
template <int Number>
void note(ZK_Renderer_Data const*, ZK_Rendition const* rendition, int count, ZK_DCI_Point const* points) {
    ZK_Net_Data const& net = *rendition->net();
    received().push_back({Number, std::vector<ZK_DCI_Point>(points, points + count), net.line->pattern,
                          net.face->pattern, net.marker->symbol});
}

struct Shape_Engine : testing::Test {
    Shape_Engine() {
        // The recorders go in first and three of them are then replaced by note; the other way
        // round, received() would stay empty.
        support::record_every_action(device);
        device.set_action<ZK_Action_Id::draw_2di_polyline>(&note<37>);
        device.set_action<ZK_Action_Id::draw_2di_polytriangle>(&note<12>);
        device.set_action<ZK_Action_Id::draw_2di_polymarker>(&note<62>);
        received().clear();
    }

    support::Call_Log log;
    support::Recording_Device device{log};
    ZK_Rendition rendition{nullptr};
    Plain_Engine engine;
};

TEST_F(Shape_Engine, FloatPolylinesAreRoundedAndDrawnSolid) {
    rendition.set_line_pattern(ZK_Line_Pattern_Code::shape);
    rendition.modify_line().line_shape = engine.line_shape(3);
    std::vector<ZK_Point> points;
    // The last point is (99.5, -99.5, 0.2) and must arrive as (100, -100, 0), so halves round away
    // from zero.
    for (int i = 0; i < 100; ++i)
        points.push_back({i + 0.5F, -i - 0.5F, 0.2F});
    engine.draw_2d_polyline(&device, &rendition, 100, points.data(), nullptr, ZK_Shape_Color::plain, nullptr, 1,
                            nullptr, nullptr);
    ASSERT_EQ(received().size(), 1U);
    Received const& call = received()[0];
    EXPECT_EQ(call.number, 37);
    EXPECT_EQ(call.line_pattern, ZK_Line_Pattern_Code::solid);
    ASSERT_EQ(call.points.size(), 100U);
    EXPECT_EQ(call.points[99], (ZK_DCI_Point{100, -100, 0}));
    // The action saw solid, yet the caller's rendition still asks for the shape: the engine must
    // not change what it was given.
    EXPECT_EQ(rendition->line->pattern, ZK_Line_Pattern_Code::shape);
    EXPECT_TRUE(rendition->line->line_shape);
}

TEST_F(Shape_Engine, PolygonsBecomeTriangles) {
    ZK_DCI_Point const pentagon[] = {{0, 0, 0}, {10, 0, 0}, {13, 8, 0}, {5, 13, 0}, {-3, 8, 0}};
    // Two points enclose nothing and reach no action; three are passed on as one triangle, in the
    // order given.
    engine.draw_2d_polygon(&device, &rendition, 2, pentagon, nullptr);
    EXPECT_TRUE(received().empty());
    engine.draw_2d_polygon(&device, &rendition, 3, pentagon, nullptr);
    ASSERT_EQ(received().size(), 1U);
    EXPECT_EQ(received()[0].points, std::vector<ZK_DCI_Point>(pentagon, pentagon + 3));

    received().clear();
    rendition.set_face_pattern(ZK_Face_Pattern_Code::shape);
    engine.draw_2d_polygon(&device, &rendition, 5, pentagon, nullptr);
    ASSERT_EQ(received().size(), 3U);
    double area = 0;
    for (Received const& triangle : received()) {
        EXPECT_EQ(triangle.number, 12);
        EXPECT_EQ(triangle.face_pattern, ZK_Face_Pattern_Code::solid);
        ASSERT_EQ(triangle.points.size(), 3U);
        auto const& p = triangle.points;
        // The cross product is twice the triangle's area, and the absolute value makes the winding
        // irrelevant. The pentagon's own products are 80 + 129 + 79 = 288, half of which is the
        // 144 expected below.
        area += std::abs(double(p[1].x - p[0].x) * (p[2].y - p[0].y) - double(p[2].x - p[0].x) * (p[1].y - p[0].y));
    }
    EXPECT_DOUBLE_EQ(area / 2, 144.0);
}

TEST_F(Shape_Engine, ColourModesChooseTheAction) {
    ZK_DCI_Point const strip[] = {{0, 0, 0}, {4, 0, 0}, {0, 4, 0}};
    ZK_RGB32 const colors[3] = {};
    ZK_Vector const normals[3] = {};
    ZK_Parameter const parameters[3] = {};
    // Without normals or parameters, per_item, single and plain share records 17, 42 and 66;
    // per_vertex moves the triangles and lines to 22 and 47. Parameters outrank normals passed
    // beside them, so the last row expects 32, 57 and 70.
    struct Case {
        ZK_Shape_Color mode;
        bool with_colors, with_normals, with_parameters;
        int triangle_record, line_record, marker_record;
        bool single; // the last argument of a colorized record
    } const cases[] = {
        {ZK_Shape_Color::per_item, true, false, false, 17, 42, 66, false},
        {ZK_Shape_Color::single, true, false, false, 17, 42, 66, true},
        {ZK_Shape_Color::plain, true, false, false, 17, 42, 66, true},
        {ZK_Shape_Color::per_vertex, true, false, false, 22, 47, 66, true},
        {ZK_Shape_Color::with_normals, true, true, false, 27, 52, 66, true},
        {ZK_Shape_Color::per_item, true, true, true, 32, 57, 70, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.mode) << c.with_normals << c.with_parameters);
        ZK_RGB32 const* shades = c.with_colors ? colors : nullptr;
        ZK_Vector const* turned = c.with_normals ? normals : nullptr;
        ZK_Parameter const* mapped = c.with_parameters ? parameters : nullptr;
        engine.draw_2d_polytriangle(&device, &rendition, 3, strip, shades, c.mode, mapped, 1, nullptr, turned);
        EXPECT_EQ(support::last_action_call().number, c.triangle_record);
        if (c.triangle_record == 17) {
            EXPECT_EQ(support::last_action_call().arguments.back(), c.single);
        }
        engine.draw_2d_polyline(&device, &rendition, 3, strip, shades, c.mode, mapped, 1, nullptr, turned);
        EXPECT_EQ(support::last_action_call().number, c.line_record);
        engine.draw_2d_polymarker(&device, &rendition, 3, strip, shades, c.mode, mapped, 1, turned);
        EXPECT_EQ(support::last_action_call().number, c.marker_record);
        if (c.marker_record == 66) {
            // Record 66 also serves per_vertex and with_normals, so the flag is what sets per_item
            // apart.
            EXPECT_EQ(support::last_action_call().arguments.back(), c.mode != ZK_Shape_Color::per_item);
        }
    }
    // A coloured call that fell back to action 12, 37 or 62 would have been noted here.
    EXPECT_TRUE(received().empty());
}

TEST_F(Shape_Engine, MarkersAreDrawnWithThePlainSymbol) {
    rendition.modify_marker().symbol = int{ZK_Marker_Data::shape_symbol};
    rendition.modify_marker().marker_shape = engine.marker_shape(1);
    ZK_Point const at[] = {{1.4F, 2.6F, 0}};
    // The point (1.4, 2.6) rounds to (1, 3). As with lines, the action sees a plain symbol while
    // the caller's marker keeps shape_symbol.
    engine.draw_2d_polymarker(&device, &rendition, 1, at, nullptr, ZK_Shape_Color::plain, nullptr, 1, nullptr);
    ASSERT_EQ(received().size(), 1U);
    EXPECT_EQ(received()[0].marker_symbol, 4);
    EXPECT_EQ(received()[0].points[0], (ZK_DCI_Point{1, 3, 0}));
    EXPECT_EQ(rendition->marker->symbol, int{ZK_Marker_Data::shape_symbol});
}

TEST_F(Shape_Engine, NothingLeaksWhenAnAllocationFails) {
    ZK_Point const hexagon[] = {{0, 0, 0}, {10, 0, 0}, {15, 8, 0}, {10, 16, 0}, {0, 16, 0}, {-5, 8, 0}};
    // The rendition is made inside the lambda, so its own allocations can fail too and each run
    // starts with a fresh one. Float points and the shape pattern take the call through rounding,
    // the change to solid and the triangulation.
    support::with_each_allocation_failing([&] {
        ZK_Rendition shaped(nullptr);
        shaped.set_face_pattern(ZK_Face_Pattern_Code::shape);
        engine.draw_2d_polygon(&device, &shaped, 6, hexagon, nullptr);
    });
}

// Leaves the functions asked about below to the base class, so the answers are its defaults.
class Test_Plotter : public ZK_Plotter_Device_Data {
public:
    int establish_configuration() override { return 0; }
    void begin_picture(ZK_Document_Info*) override {}
    void end_picture() override {}
    void update(ZK_Int_Rectangle const&) override {}
    void realize_palette() override {}
};

TEST(PlotterDevice, DefaultsAnswerNo) {
    Test_Plotter plotter;
    ZK_Int_Rectangle band{};
    EXPECT_FALSE(plotter.can_alpha_blend());
    EXPECT_FALSE(plotter.get_banding_rectangle(nullptr, band));
    EXPECT_FALSE(plotter.is_preplot_pass());
    EXPECT_TRUE(plotter.get_tessellate_text_to_triangles());
    EXPECT_EQ(plotter.get_banding_requirements(10, 10, band), 0);
    EXPECT_FALSE(plotter.get_plot_transparency());
    // Transparency is not a fixed answer but a flag that keeps what was set.
    plotter.set_plot_transparency(true);
    EXPECT_TRUE(plotter.get_plot_transparency());
    ZK_Renderer_Data const* device = &plotter;
    EXPECT_NE(dynamic_cast<ZK_Plotter_Device_Data const*>(device), nullptr);
}

} // namespace
