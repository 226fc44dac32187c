/*
 * Checks the records that drivers read or derive from: shadow maps, backgrounds, fog and extended
 * materials. Values are read through a handle's arrow and changed through modify(), which gives a
 * shared shadow map a record of its own, while a record's copy() returns a new record for another
 * handle to take over. The tests that watch memory keep their handles in an inner scope or a
 * callback, so that these are gone before blocks are counted.
 */
#include "support/counting_hooks.h"

#include <zorvi/shading/background.h>
#include <zorvi/shading/extended_material.h>
#include <zorvi/shading/fog.h>
#include <zorvi/shading/shadow_map.h>

namespace {

struct Cache : ZK_Cached_Data {
    // The counter belongs to the test and has to outlive the record that owns the cache, as the
    // destructor writes through the pointer.
    explicit Cache(int* deleted) : count(deleted) {}
    ~Cache() override { ++*count; }
    int* count;
};

TEST(ShadowMap, DescribesADepthImageSharedByCopies) {
    ZK_Shadow_Map const map;
    EXPECT_EQ(map->image->format, ZK_Image_Format::depth32);
    EXPECT_EQ(map->image->width, 512);
    EXPECT_EQ(map->image->height, 512);
    EXPECT_TRUE(map->map_flag);
    EXPECT_EQ(map->driver_values[2], 0);

    ZK_Shadow_Map const wide(1024, 256);
    EXPECT_EQ(wide->image->width, 1024);
    EXPECT_EQ(wide->image->height, 256);

    ZK_Shadow_Map changed = wide;
    changed.modify().map_value = 7;
    // modify() has split the shared record, so map_value stays 0 in wide. The image went along by
    // reference, which makes its count 2, one for each record.
    EXPECT_EQ(changed->image.get(), wide->image.get());
    EXPECT_EQ(wide->image->reference_count, 2);
    EXPECT_EQ(wide->map_value, 0);
}

TEST(ShadowMap, ReleasesItsDescriptionAndLeaksNothingWhenAllocationsFail) {
    support::with_each_allocation_failing([] {
        ZK_Shadow_Map map(64, 64);
        map.modify().map_value = 1;
        ZK_Shadow_Map const copy = map;
        map.modify();
    });
}

TEST(Background, EachKindAnswersItsTypeAndDefaults) {
    ZK_Skybox_Background const sky;
    EXPECT_EQ(sky.background->type(), ZK_Background_Type::skybox);
    auto const& box = static_cast<ZK_Skybox_Background_Data const&>(*sky.background);
    EXPECT_EQ(box.horizon_color, ZK_RGB32(102, 102, 102, 255));
    // The element is a double that starts from a float constant; a plain -0.35 would differ from
    // it in the last digits.
    EXPECT_EQ(box.sun_direction[0], static_cast<double>(-0.35F));
    EXPECT_EQ(box.distance, 10000.0F);

    ZK_Groundplane_Background const ground;
    EXPECT_EQ(ground.background->type(), ZK_Background_Type::groundplane);
    for (std::int32_t value : static_cast<ZK_Groundplane_Background_Data const&>(*ground.background).values)
        EXPECT_EQ(value, 0);

    EXPECT_EQ(ZK_Background(new ZK_Solid_Background_Data)->type(), ZK_Background_Type::solid);
    EXPECT_EQ(ZK_Background(new ZK_Gradient_Background_Data)->type(), ZK_Background_Type::gradient);
}

TEST(Background, ImageBackgroundCopiesShareTheImage) {
    support::Counting_Hooks hooks;
    {
        ZK_Shared_Image const image(2, 2, ZK_Image_Format::rgb32, 4, nullptr, false);
        ZK_Background background(new ZK_Image_Background_Data);
        static_cast<ZK_Image_Background_Data&>(background.modify()).image = image;
        ZK_Background const copy(background->copy());
        // Three holders: the local handle, the record in background and the one that copy() made.
        EXPECT_EQ(image->reference_count, 3);
        EXPECT_EQ(copy->type(), ZK_Background_Type::image);
        EXPECT_TRUE(static_cast<ZK_Image_Background_Data const&>(*copy).switches[2]);
    }
    EXPECT_EQ(hooks.live_blocks(), 0);
}

TEST(Fog, DriversDeriveItsRecord) {
    struct Driver_Fog : ZK_Fog_Data {};
    ZK_Fog const fog(new Driver_Fog);
    EXPECT_EQ(fog->type(), ZK_Fog_Type::none);
    EXPECT_EQ(fog->start, 1.0F);
    EXPECT_EQ(fog->scale, 1.0F);
    ZK_Fog const copy(fog->copy());
    EXPECT_EQ(copy->density, 1.0F);
    EXPECT_NE(copy->change_serial, fog->change_serial);
}

TEST(ExtendedMaterial, SharesThePayloadAndOwnsItsCacheAlone) {
    struct Driver_Record : ZK_Extended_Material_Data {
        Driver_Record(void* data, int size) : ZK_Extended_Material_Data(data, size) {}
        using ZK_Extended_Material_Data::set_cached_data;
    };
    int payload = 0;
    int deleted = 0;
    ZK_Pointer<Driver_Record> const record = new Driver_Record(&payload, 4);
    auto* first = new Cache(&deleted);
    record->set_cached_data(first);
    // Setting the cache it already holds must leave it alive, hence the count of 0; a different
    // one replaces and deletes it, which makes 1.
    record->set_cached_data(first);
    EXPECT_EQ(deleted, 0);
    record->set_cached_data(new Cache(&deleted));
    EXPECT_EQ(deleted, 1);

    ZK_Extended_Material const copy(record->copy());
    EXPECT_EQ(copy->payload, &payload);
    EXPECT_EQ(copy->payload_size, 4);
    // A cache has one owner, which deletes it. The payload is only pointed to, so the copy may
    // share it.
    EXPECT_FALSE(copy->cached_data);
    EXPECT_EQ(ZK_Extended_Material()->payload, nullptr);
    EXPECT_EQ(ZK_Extended_Material(&payload, 2)->payload_size, 2);
}

} // namespace
