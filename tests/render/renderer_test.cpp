/*
 * Checks how renderers in a parent chain hold and inherit action records, and how establishing,
 * pictures, updates, options, the raster buffer and lifetimes behave along that chain. Tests write
 * requested options or action records, establish from the device downwards, then read the current
 * options, the records or a Call_Log that the recording renderers share. The order matters: a
 * child takes records and options from its parent when it is established, so a later change to the
 * parent needs another round.
 */
#include "support/counting_hooks.h"
#include "support/recording_device.h"

#include <zorvi/core/string.h>
#include <zorvi/render/standard_routines.h>

#include <gtest/gtest.h>

namespace {

using support::Call_Log;
using support::Recording_Device;
using support::Recording_Renderer;

// Gives routines with different parameter lists one pointer type, so that they can sit in a table
// and be compared with a record's routine. Calling the result would need a cast back to the true
// type first.
template <class Function> ZK_Action::Routine untyped(Function* routine) {
    return reinterpret_cast<ZK_Action::Routine>(routine);
}

// A device with two renderers on it: D <- A <- B.
struct Chain {
    // Stands first because members are built in order and destroyed in reverse: the renderers
    // write to this log, so it has to outlive them.
    Call_Log log;
    ZK_Renderer device_handle = new Recording_Device(log);
    Recording_Device& device = static_cast<Recording_Device&>(device_handle.shared());
    ZK_Renderer a_handle = new Recording_Renderer(&device, log, "A");
    Recording_Renderer& a = static_cast<Recording_Renderer&>(a_handle.shared());
    ZK_Renderer b_handle = new Recording_Renderer(&a, log, "B");
    Recording_Renderer& b = static_cast<Recording_Renderer&>(b_handle.shared());
};

TEST(Renderer, NewDeviceHoldsTheStandardRoutines) {
    Call_Log log;
    Recording_Device device(log);
    struct Case {
        ZK_Action_Id id;
        ZK_Action::Routine routine;
    } const cases[] = {
        {ZK_Action_Id::draw_3d_shell, untyped(&ZR_Standard_Draw_3D_Shell)},
        {ZK_Action_Id::draw_2dd_phong_polyline, untyped(&ZR_Standard_Draw_2DD_Phong_Polyline)},
        {ZK_Action_Id::draw_2d_textured_polyline, ZK_Action::empty_routine()},
        {ZK_Action_Id::draw_dci_textured_polymarker, ZK_Action::empty_routine()},
        {ZK_Action_Id::draw_dc_rgb32_image, untyped(&ZR_Standard_Draw_DC_RGB32_Image)},
        {ZK_Action_Id::draw_dci_rgb32_image, untyped(&ZR_Standard_Draw_DCI_RGB32_Image)},
        {ZK_Action_Id::draw_dc_cmyk32_image, untyped(&ZR_Standard_Draw_DC_CMYK32_Image)},
        {ZK_Action_Id::draw_dci_cmyk32_image, untyped(&ZR_Standard_Draw_DCI_CMYK32_Image)},
        {ZK_Action_Id::draw_dci_depth16_image, ZK_Action::empty_routine()},
        {ZK_Action_Id::read_dci_depth_image, ZK_Action::empty_routine()},
        {ZK_Action_Id::clear_z_buffer, ZK_Action::empty_routine()},
        {ZK_Action_Id::create_frame_buffer, untyped(&ZR_Standard_Create_Frame_Buffer)},
        {ZK_Action_Id::display_frame_buffer, untyped(&ZR_Standard_Display_Frame_Buffer)},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.id));
        ZK_Action const& record = device.action(c.id);
        EXPECT_EQ(record.routine, c.routine);
        EXPECT_EQ(record.renderer, &device);
        EXPECT_EQ(record.data, nullptr);
        EXPECT_EQ(record.state, ZK_Action::own);
    }
    // is_empty adds 0 or 1 per record, and the sum must be 14. The table above names five of
    // these; counting the whole array also notices a change in a record that the table leaves out.
    int empty_records = 0;
    for (ZK_Action const& record : device.actions)
        empty_records += record.is_empty();
    EXPECT_EQ(empty_records, 5 + 4 + 4 + 1);

    // Calling an empty record does nothing, whatever its argument list.
    device.call<ZK_Action_Id::draw_dci_depth16_image>(nullptr, nullptr, nullptr, 0, nullptr);
}

TEST(Renderer, StandardFillWithoutFrameBufferKeepsTheDriversRecords) {
    Call_Log log;
    Recording_Device device(log);
    support::record_every_action(device);
    device.set_standard_actions(false);
    EXPECT_EQ(device.action(ZK_Action_Id::draw_3d_shell).routine, untyped(&ZR_Standard_Draw_3D_Shell));
    for (ZK_Action_Id id : {ZK_Action_Id::create_frame_buffer, ZK_Action_Id::display_frame_buffer,
                            ZK_Action_Id::draw_dci_depth32_image, ZK_Action_Id::read_dci_color_image}) {
        EXPECT_FALSE(device.action(id).is_empty());
        EXPECT_NE(device.action(id).routine, ZK_Action::empty_routine());
    }
}

TEST(Renderer, EveryRecordPassesItsArgumentsWithItsWriterAsRenderer) {
    Chain chain;
    support::record_every_action(chain.device);
    // A goes before B, since B inherits from A and would otherwise miss the device's records.
    chain.a.establish();
    chain.b.establish();
    for (int number = 0; number < ZK_Action_Count; ++number) {
        SCOPED_TRACE(number);
        EXPECT_EQ(chain.b.actions[number].state, ZK_Action::inherited);
        // The call starts at B, yet the routine must be handed the device: an inherited record
        // keeps the renderer that wrote it.
        support::Action_Call const expected = support::call_action(chain.b, number, &chain.device);
        EXPECT_EQ(support::last_action_call(), expected);
    }
}

TEST(Renderer, OwnRecordsSurviveEstablishingAndNulledOnesInheritAgain) {
    Chain chain;
    support::record_every_action(chain.a);
    // Clears records 0, 3, 6 and so on. A null routine turns an own record back to unset, which
    // lets the next establish fill it from the device.
    for (int number = 0; number < ZK_Action_Count; number += 3)
        chain.a.actions[number].set(&chain.a, static_cast<ZK_Action::Routine>(nullptr));
    EXPECT_EQ(chain.a.actions[0].state, ZK_Action::unset);

    // The device's records change after A wrote its own.
    support::record_every_action(chain.device);
    // The second round shows that establishing can be repeated: own records are not overwritten,
    // and inherited ones do not turn into own ones.
    for (int round = 0; round < 2; ++round) {
        chain.a.establish();
        chain.b.establish();
        for (int number = 0; number < ZK_Action_Count; ++number) {
            SCOPED_TRACE(number);
            bool const nulled = number % 3 == 0;
            // Record 3 was cleared, so B must reach the device's routine through A; record 4 was
            // not, so it must reach A's. The cast gives both branches the common base type.
            ZK_Renderer_Data const* writer = nulled ? static_cast<ZK_Renderer_Data*>(&chain.device) : &chain.a;
            EXPECT_EQ(chain.a.actions[number].state, nulled ? ZK_Action::inherited : ZK_Action::own);
            support::Action_Call const expected = support::call_action(chain.b, number, writer);
            EXPECT_EQ(support::last_action_call(), expected);
        }
    }
}

TEST(Renderer, EstablishAllStartsAtTheDeviceAndStopsAtAFailure) {
    Chain chain;
    chain.device.establish_result = 3;
    // The device's code 3 comes back as 1, whereas B's own code 7 below comes back unchanged. The
    // log shows that A and B are not reached after the device fails.
    EXPECT_EQ(chain.b.establish_all(), 1);
    EXPECT_EQ(chain.log, (Call_Log{"establish D"}));

    chain.log.clear();
    chain.device.establish_result = 0;
    chain.b.establish_result = 7;
    EXPECT_EQ(chain.b.establish_all(), 7);
    EXPECT_EQ(chain.log, (Call_Log{"establish D", "establish A", "establish B"}));
}

TEST(Renderer, PicturesBeginAtTheDeviceAndEndThere) {
    Chain chain;
    // Begin runs from the device to B and end runs back, so a parent's picture stays open around
    // its child's.
    chain.b.begin_picture_all(nullptr);
    chain.b.end_picture_all();
    EXPECT_EQ(chain.log, (Call_Log{"begin D", "begin A", "begin B", "end B", "end A", "end D"}));
}

TEST(Renderer, UpdatesMoveByEachWindowOrigin) {
    Chain chain;
    chain.b.requested_renderer_options.set_window_origin({10, 20});
    chain.b.requested_renderer_options.set_window_size({30, 30});
    chain.a.requested_renderer_options.set_window_origin({5, 5});
    chain.a.requested_renderer_options.set_window_size({100, 50});
    chain.device.requested_renderer_options.set_window_size({640, 480});
    chain.b.establish_all();
    chain.log.clear();

    // The rectangle holds the x range, then the y range. B's origin (10, 20) turns 1 2 3 4 into 11
    // 12 23 24 for A, and A's origin (5, 5) turns that into 16 17 28 29 for the device.
    chain.b.update_all(ZK_Int_Rectangle{1, 2, 3, 4});
    EXPECT_EQ(chain.log, (Call_Log{"update B 1 2 3 4", "update A 11 12 23 24", "update D 16 17 28 29"}));

    chain.log.clear();
    // Without a rectangle each renderer updates its own full window. Bounds are inclusive, so a
    // width of 30 gives 0 to 29.
    chain.b.update_all();
    EXPECT_EQ(chain.log, (Call_Log{"update B 0 29 0 29", "update A 0 99 0 49", "update D 0 639 0 479"}));
}

TEST(Renderer, UpdateUsesTheLocalWindowWhenAsked) {
    Chain chain;
    for (bool local : {true, false}) {
        chain.a.requested_renderer_options.set_window_origin({10, 20});
        chain.a.requested_renderer_options.set_window_size({100, 50});
        chain.a.requested_renderer_options.set_local_coordinates(local);
        chain.a.establish();
        chain.log.clear();
        // Local coordinates start at 0, so the 100 by 50 window is 0 to 99 and 0 to 49. Otherwise
        // the origin (10, 20) is added, giving 10 to 109 and 20 to 69.
        chain.a.update();
        EXPECT_EQ(chain.log, (Call_Log{local ? "update A 0 99 0 49" : "update A 10 109 20 69"}));
    }
}

TEST(Renderer, ALayeredWindowIsClampedIntoItsParents) {
    Chain chain;
    chain.a.requested_renderer_options.set_window_origin({0, 0});
    chain.a.requested_renderer_options.set_window_size({50, 80});
    // Unclamped, B would cover -5 to 94 and 0 to 99. A is 50 wide and 80 high, so B's origin moves
    // to 0 and its size shrinks to 50 by 80.
    chain.b.requested_renderer_options.set_window_origin({-5, 0});
    chain.b.requested_renderer_options.set_window_size({100, 100});
    chain.b.establish_all();
    EXPECT_EQ(chain.b.current_renderer_options.window_origin(), (ZK_Int_XY{0, 0}));
    EXPECT_EQ(chain.b.current_renderer_options.window_size(), (ZK_Int_XY{50, 80}));
}

TEST(Renderer, EstablishingPassesGlobalOptionsDownAndKeepsRequestsFirst) {
    Chain chain;
    chain.device.requested_renderer_options.set_line_thickness(2);
    chain.device.requested_device_options.set_window_id(&chain);
    ZK_Aggregate_Option const nested;
    nested.shared().add(ZK_Option(ZK_String(L"Inner"), ZK_Option_Enum::Global, 5));
    chain.device.requested_options.add(ZK_Option(ZK_String(L"Outer"), ZK_Option_Enum::Global, nested))->explicitly_set =
        true;
    chain.b.establish_all();
    EXPECT_EQ(chain.b.current_renderer_options.line_thickness(), 2.0F);
    EXPECT_EQ(chain.device.current_device_options.window_id(), &chain);
    // Unlike the line thickness and the global option, the window ID stays with the device.
    EXPECT_EQ(chain.a.current_options.find(L"Window ID"), nullptr);
    ASSERT_NE(chain.b.current_options.find(L"Outer/Inner"), nullptr);

    // A's own request now beats the device's 2, and B inherits the 3 from A until it makes a
    // request of its own.
    chain.a.requested_renderer_options.set_line_thickness(3);
    chain.b.establish_all();
    EXPECT_EQ(chain.b.current_renderer_options.line_thickness(), 3.0F);
    chain.b.requested_renderer_options.set_line_thickness(4);
    // Establishing again must replace options and not append them, so the count has to stay the
    // same over three more rounds.
    int const options = chain.b.current_options.options.count();
    for (int round = 0; round < 3; ++round)
        chain.b.establish_all();
    EXPECT_EQ(chain.b.current_renderer_options.line_thickness(), 4.0F);
    EXPECT_EQ(chain.a.current_renderer_options.line_thickness(), 3.0F);
    EXPECT_EQ(chain.b.current_options.options.count(), options);
}

TEST(Renderer, RasterBufferOnlyGrowsAndSurvivesAFailingHook) {
    Call_Log log;
    Recording_Device device(log);
    support::Counting_Hooks hooks;
    void* const first = device.procure_raster_buffer(100);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(device.procure_raster_buffer(50), first);
    // A negative size counts as a request that the present buffer already meets.
    EXPECT_EQ(device.procure_raster_buffer(-1), first);

    for (support::Failure how : {support::Failure::by_null, support::Failure::by_exception}) {
        hooks.fail_nth(1, how);
        // Both ways of failing are accepted, a null result or bad_alloc. What matters is that the
        // old buffer and its size of 100 are still in place afterwards, since a smaller request
        // may still be served from them.
        try {
            EXPECT_EQ(device.procure_raster_buffer(200), nullptr);
        } catch (std::bad_alloc const&) {
        }
        EXPECT_EQ(device.raster_buffer, first);
        EXPECT_EQ(device.raster_buffer_size, 100);
    }
    void* const larger = device.procure_raster_buffer(200);
    ASSERT_NE(larger, nullptr);
    EXPECT_EQ(device.raster_buffer_size, 200);
    EXPECT_EQ(device.procure_raster_buffer(200), larger);
}

TEST(Renderer, AChildHoldsItsParentAndLeavesItsChildrenWhenDestroyed) {
    Call_Log log;
    ZK_Renderer device = new Recording_Device(log);
    ZK_Renderer a = new Recording_Renderer(device.get(), log, "A");
    ZK_Renderer b = new Recording_Renderer(a.get(), log, "B");
    EXPECT_EQ(a->children.count(), 1);
    EXPECT_EQ(b->root, device.get());
    EXPECT_EQ(b->depth, 2);
    // This was the last reference to B, so B is destroyed and takes itself off A's list of
    // children.
    b.release();
    EXPECT_TRUE(a->children.empty());

    ZK_Renderer c = new Recording_Renderer(a.get(), log, "C");
    // Drops the test's handle, but C still holds A as its parent, so reading A's children through
    // C remains valid.
    a.release();
    EXPECT_EQ(c->parent->children.count(), 1);
}

TEST(Renderer, NothingLeaksWhenAnAllocationFails) {
    support::with_each_allocation_failing([] {
        Call_Log log;
        // The handles own what the body creates, so leaving it early through a failed allocation
        // must still release the renderers built so far.
        ZK_Renderer device = new Recording_Device(log);
        ZK_Renderer a = new Recording_Renderer(device.get(), log, "A");
        a.shared().requested_renderer_options.set_palette(ZK_Palette());
        a.shared().establish_all();
    });
}

} // namespace
