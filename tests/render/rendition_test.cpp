/*
 * Checks the attribute records behind a rendition: their defaults, when a change copies them, and
 * how driver colours are matched to a palette. A rendition refers to a net, which refers to seven
 * reference-counted records, and copies of a rendition share them. A setter called with false as
 * its last argument replaces the net and the record it changes, while true writes into the shared
 * record. The tests see the difference by comparing record addresses, change serials and reference
 * counts before and after a change.
 */
#include "render/test_device.h"
#include "support/counting_hooks.h"

#include <zorvi/render/rendition.h>

#include <array>
#include <functional>
#include <string>

namespace {

using render_test::Device_Holder;

constexpr ZK_RGB32 black(0, 0, 0);
constexpr ZK_RGB32 white(255, 255, 255);
// Stands for a colour that is not known, for example when an index cannot be looked up. Its alpha
// of 0 sets it apart from black.
constexpr ZK_RGB32 transparent(0, 0, 0, 0);

// The records of a net and their change serials.
struct Snapshot {
    // Keeps plain pointers, which leave the reference counts as they are. A snapshot therefore
    // means something only while the rendition still holds these records.
    explicit Snapshot(ZK_Rendition const& rendition) {
        ZK_Net_Data const& net = *rendition.net();
        records = {net.transform.get(), net.color.get(), net.line.get(),           net.face.get(),
                   net.marker.get(),    net.misc.get(),  net.text_attributes.get()};
        // A change made in place leaves the address alone but moves the serial, so equality needs
        // both.
        for (std::size_t i = 0; i < records.size(); ++i)
            serials[i] = records[i]->change_serial;
        net_record = &net;
        net_serial = net.change_serial;
    }

    bool operator==(Snapshot const&) const = default;

    std::array<ZK_Counted const*, 7> records;
    std::array<int, 7> serials;
    ZK_Net_Data const* net_record;
    int net_serial;
};

// Counts records that were replaced by another object. Changes made in place do not count, and
// neither does the net itself.
int records_changed(Snapshot const& before, Snapshot const& after) {
    int changed = 0;
    for (std::size_t i = 0; i < before.records.size(); ++i)
        changed += before.records[i] != after.records[i];
    return changed;
}

TEST(Rendition, StartsWithTheDefaultRecords) {
    ZK_Rendition const rendition(nullptr);
    ZK_Net_Data const& net = *rendition.net();
    EXPECT_EQ(net.line->pattern, 0);
    EXPECT_EQ(net.line->weight, 1);
    EXPECT_EQ(net.line->miter_angle_limit, 0.17453294F);
    EXPECT_EQ(net.line->miter_length_limit, 6.0F);
    EXPECT_EQ(net.face->pattern, 64);
    EXPECT_EQ(net.marker->size, 10);
    EXPECT_EQ(net.marker->symbol, 4);
    EXPECT_EQ(net.text_attributes->text_value_7, 10.0F);
    EXPECT_EQ(net.misc->misc_code, 13);
    EXPECT_EQ(net.misc->pattern_flags, 0);
    EXPECT_FALSE(net.misc->cutting_planes);
    EXPECT_EQ(net.misc->advanced_options.flags, 0U);

    ZK_Color_Data const& color = *net.color;
    EXPECT_EQ(color.front_material, color.back_material);
    // Front and back refer to one material, which accounts for both references.
    EXPECT_EQ(color.front_material->reference_count, 2);
    for (auto [driver_color, rgb] : {std::pair{color.front_color, black},
                                     {color.back_color, black},
                                     {color.contrast_color, white},
                                     {color.background_color, white}}) {
        // With no renderer there is no palette to match, so the index is -1 and the mapped colour
        // equals the requested one.
        EXPECT_EQ(driver_color, (ZK_Driver_Color{rgb, -1, rgb}));
    }
}

TEST(Attributes, CopiesShareWhatTheyReferTo) {
    short const dashes[] = {4, 2};
    ZK_Dash_Pattern const dash(2, dashes, 0);
    ZK_Cutting_Plane_Set const planes{ZK_Cutting_Plane(ZK_Plane{0, 0, 1, 0})};
    ZK_Fill_Shape const shape(nullptr, 2);
    {
        ZK_Line_Data line;
        line.dash_pattern = dash;
        ZK_Misc_Data misc;
        misc.cutting_planes = planes;
        ZK_Face_Data face;
        face.fill_shape = shape;
        ZK_Pointer<ZK_Line_Data> const line_copy(line.copy());
        ZK_Pointer<ZK_Misc_Data> const misc_copy(misc.copy());
        ZK_Pointer<ZK_Face_Data> const face_copy(face.copy());
        EXPECT_EQ(line_copy->dash_pattern, dash);
        EXPECT_EQ(misc_copy->cutting_planes, planes);
        EXPECT_EQ(face_copy->fill_shape, shape);
        // The three holders are dash itself, line and line_copy. When the block ends the two
        // records go, and the count drops back to 1.
        EXPECT_EQ(dash->reference_count, 3);
        EXPECT_EQ(planes->reference_count, 3);
        // A copy starts with its own count and a fresh serial; neither is taken over from the
        // source.
        EXPECT_EQ(line_copy->reference_count, 1);
        EXPECT_NE(line_copy->change_serial, line.change_serial);
    }
    EXPECT_EQ(dash->reference_count, 1);
    EXPECT_EQ(planes->reference_count, 1);
    EXPECT_EQ(shape->reference_count, 1);

    ZK_Color_Data const color;
    ZK_Pointer<ZK_Color_Data> const color_copy(color.copy());
    EXPECT_EQ(color_copy->front_material, color.front_material);
    // Two references from the front and back of color, and two more from its copy.
    EXPECT_EQ(color.front_material->reference_count, 4);
}

// Every setter, applied to a copy, changes neither the original's records nor its net.
TEST(Rendition, ASetterOnACopyLeavesTheOriginalAlone) {
    Device_Holder const holder;
    ZK_Camera camera;
    camera.allocate(ZK_Precision::double_precision);
    ZK_Matrix modelling;
    modelling.translate(1, 2, 3);
    ZK_Material const material = ZK_Basic_Material();
    struct Case {
        std::string name;
        std::function<void(ZK_Rendition&)> change;
        // How many of the seven records the change must replace. use_plain_form touches line, face
        // and misc, hence its 3.
        int records;
    } const cases[] = {
        {"set_color", [](ZK_Rendition& r) { r.set_color(white, false, false); }, 1},
        {"set_front_color index", [](ZK_Rendition& r) { r.set_front_color(white, 3, false); }, 1},
        {"set_background_color_index", [](ZK_Rendition& r) { r.set_background_color_index(2, false); }, 1},
        {"swap_contrast_color", [](ZK_Rendition& r) { r.swap_contrast_color(); }, 1},
        {"swap_backface_color", [](ZK_Rendition& r) { r.swap_backface_color(); }, 1},
        {"set_material", [&](ZK_Rendition& r) { r.set_material(material); }, 1},
        {"remove_light_set", [](ZK_Rendition& r) { r.remove_light_set(); }, 1},
        {"clear_cutting_planes", [](ZK_Rendition& r) { r.clear_cutting_planes(); }, 1},
        {"set_advanced_options", [](ZK_Rendition& r) { r.set_advanced_options({16}, false); }, 1},
        {"set_line_pattern", [](ZK_Rendition& r) { r.set_line_pattern(3); }, 1},
        {"set_face_pattern", [](ZK_Rendition& r) { r.set_face_pattern(70); }, 1},
        {"modify_marker", [](ZK_Rendition& r) { r.modify_marker().size = 3; }, 1},
        {"modify_text_attributes", [](ZK_Rendition& r) { r.modify_text_attributes().text_value_1 = 2; }, 1},
        {"use_plain_form", [](ZK_Rendition& r) { r.use_plain_form(3); }, 3},
        {"set_viewport",
         [](ZK_Rendition& r) {
             r.set_viewport({0, 99, 0, 99}, false);
         },
         1},
        {"set_camera", [&](ZK_Rendition& r) { r.set_camera(camera, false); }, 1},
        {"set_modelling_matrix", [&](ZK_Rendition& r) { r.set_modelling_matrix(modelling, false); }, 1},
        {"set_handedness", [](ZK_Rendition& r) { r.set_handedness({1}, false); }, 1},
        {"renew_renderer", [&](ZK_Rendition& r) { r.renew_renderer(holder.device, false); }, 1},
        {"set_hard_clip",
         [](ZK_Rendition& r) {
             r.set_hard_clip({1, 2, 3, 4}, false);
         },
         1},
        {"set_hard_clip_unrestricted",
         [](ZK_Rendition& r) {
             r.set_hard_clip_unrestricted({1, 2, 3, 4}, false);
         },
         1},
        {"restrict_hard_clip",
         [](ZK_Rendition& r) {
             r.restrict_hard_clip({1, 2, 3, 4}, false);
         },
         1},
        {"reset_hard_clip", [](ZK_Rendition& r) { r.reset_hard_clip(false); }, 1},
        {"set_complex_clip", [](ZK_Rendition& r) { r.set_complex_clip(nullptr, false); }, 1},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // Built anew for each case, so that one change cannot carry over into the next.
        ZK_Rendition const original(holder.device);
        // Taken by value, because a snapshot sees addresses and serials but not a matrix that was
        // altered without a new serial.
        ZK_Transform_Data const transform_before = *original.net()->transform;
        Snapshot const before(original);
        ZK_Rendition copy = original;
        c.change(copy);
        EXPECT_EQ(Snapshot(original), before);
        EXPECT_EQ(original.net()->transform->world_to_device, transform_before.world_to_device);
        // The net points to the records, so replacing a record for the copy alone requires a new
        // net as well.
        EXPECT_NE(copy.net(), original.net());
        EXPECT_EQ(records_changed(before, Snapshot(copy)), c.records);
    }
}

TEST(Rendition, InPlaceChangesReachEveryHolder) {
    ZK_Rendition first(nullptr);
    ZK_Rendition const second = first;
    int const serial = second.net()->color->change_serial;
    // The true asks for a change in place, so second sees the new colour too. The new serial is
    // how a holder can tell that the record it already refers to has changed.
    first.set_color(white, true, false);
    EXPECT_EQ(second.net()->color->front_color.rgb, white);
    EXPECT_NE(second.net()->color->change_serial, serial);

    first.set_viewport({0, 10, 0, 10}, true);
    EXPECT_EQ(second.net()->transform->viewport, (ZK_Int_Rectangle{0, 10, 0, 10}));
}

TEST(Rendition, AnUnchangedSettingCopiesNothing) {
    ZK_Rendition original(nullptr);
    original.set_advanced_options({4}, false);
    ZK_Rendition copy = original;
    Snapshot const before(copy);
    copy.set_advanced_options({4}, false);
    // 0 and 64 are the default patterns, so these calls, like the repeated option above, ask for
    // what is already set.
    copy.set_line_pattern(0);
    copy.set_face_pattern(64);
    EXPECT_EQ(Snapshot(copy), before);
    EXPECT_EQ(copy.net(), original.net());
}

TEST(Rendition, PatternSettersReleaseAttachedPatterns) {
    ZK_Rendition rendition(nullptr);
    short const dashes[] = {4, 2};
    unsigned char const bits[8] = {};
    ZK_Dash_Pattern const dash(2, dashes, 0);
    rendition.modify_line().dash_pattern = dash;
    ZK_Face_Data& face = rendition.modify_face();
    face.fill_pattern = ZK_Fill_Pattern(8, 8, bits, false);
    face.hatch_pattern = ZK_Hatch_Pattern(0, nullptr, false);

    // Setting a pattern code drops the attached dash pattern, even when the code is the one for
    // user dashes. A caller therefore has to set the code first and attach the pattern afterwards.
    rendition.set_line_pattern(ZK_Line_Pattern_Code::user_dashes);
    EXPECT_FALSE(rendition.net()->line->dash_pattern);
    EXPECT_EQ(dash->reference_count, 1);
    // Both the fill and the hatch pattern go, whichever code is set.
    rendition.set_face_pattern(ZK_Face_Pattern_Code::user_bitmap);
    EXPECT_FALSE(rendition.net()->face->fill_pattern);
    EXPECT_FALSE(rendition.net()->face->hatch_pattern);
    EXPECT_EQ(rendition.net()->face->pattern, ZK_Face_Pattern_Code::user_bitmap);
}

TEST(Rendition, PlainFormKeepsTheFillWhenTheLineAsks) {
    for (bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "keeps the fill" : "plain fill");
        ZK_Rendition rendition(nullptr);
        short const dashes[] = {4, 2};
        ZK_Line_Data& line = rendition.modify_line();
        line.pattern = ZK_Line_Pattern_Code::user_dashes;
        line.dash_pattern = ZK_Dash_Pattern(2, dashes, 0);
        // This flag on the line record decides what happens to the face pattern and the misc
        // pattern flags as well.
        line.keep_fill_in_plain_form = keep;
        ZK_Face_Data& face = rendition.modify_face();
        face.pattern = ZK_Face_Pattern_Code::hatch;
        face.hatch_pattern = ZK_Hatch_Pattern(0, nullptr, false);
        face.depth_offset = 7;
        rendition.modify_misc().pattern_flags = ZK_Pattern_Flags::opaque;

        rendition.use_plain_form(3);
        ZK_Net_Data const& net = *rendition.net();
        EXPECT_EQ(net.line->pattern, 0);
        EXPECT_EQ(net.line->weight, 3);
        // Unlike the pattern setters, the plain form changes the code to 0 but leaves the dash
        // pattern attached. The hatch pattern likewise stays, even when the face turns solid.
        EXPECT_TRUE(net.line->dash_pattern);
        EXPECT_EQ(net.face->depth_offset, 0);
        EXPECT_EQ(net.face->pattern, keep ? ZK_Face_Pattern_Code::hatch : ZK_Face_Pattern_Code::solid);
        EXPECT_TRUE(net.face->hatch_pattern);
        EXPECT_EQ(net.misc->pattern_flags, keep ? ZK_Pattern_Flags::opaque : 0);
    }
}

TEST(Rendition, SwapsRestoreColoursAndMaterials) {
    ZK_Rendition rendition(nullptr);
    ZK_Material const back = ZK_Basic_Material();
    // A back material different from the front one is needed, or a swap of the two would not show.
    rendition.modify_color().back_material = back;
    rendition.set_back_color(ZK_RGB32(1, 2, 3), false);
    // Copies the record by value, since the swaps below change what the rendition refers to. The
    // copy also holds a reference to each material.
    ZK_Color_Data const before = *rendition.net()->color;

    rendition.swap_backface_color();
    EXPECT_EQ(rendition.net()->color->front_color.rgb, ZK_RGB32(1, 2, 3));
    EXPECT_EQ(rendition.net()->color->front_material, back);
    rendition.swap_backface_color();
    rendition.swap_contrast_color();
    EXPECT_EQ(rendition.net()->color->front_color, before.contrast_color);
    rendition.swap_contrast_color();

    ZK_Color_Data const& after = *rendition.net()->color;
    EXPECT_EQ(after.front_color, before.front_color);
    EXPECT_EQ(after.back_color, before.back_color);
    EXPECT_EQ(after.contrast_color, before.contrast_color);
    EXPECT_EQ(after.front_material, before.front_material);
    EXPECT_EQ(after.back_material, before.back_material);
    // Held by back, by the copy in before and by the rendition's record. A higher count would mean
    // that a swap had left a reference behind.
    EXPECT_EQ(back->reference_count, 3);
}

TEST(Rendition, MaterialLightsAndPlanesAreSetAndRemovedOnTheColourAndMiscRecords) {
    ZK_Rendition rendition(nullptr);
    ZK_Material const material = ZK_Basic_Material();
    rendition.set_material(material);
    EXPECT_EQ(rendition.net()->color->front_material, material);
    EXPECT_EQ(rendition.net()->color->back_material, material);
    // An empty handle is a valid argument and removes the material from both sides.
    rendition.set_material(ZK_Material());
    EXPECT_FALSE(rendition.net()->color->front_material);
    EXPECT_FALSE(rendition.net()->color->back_material);

    rendition.modify_color().light_set = ZK_Light_Set(ZK_Ambient_Light());
    rendition.modify_misc().cutting_planes = ZK_Cutting_Plane_Set(ZK_Cutting_Plane(ZK_Plane{1, 0, 0, 0}));
    rendition.remove_light_set();
    rendition.clear_cutting_planes();
    EXPECT_FALSE(rendition.net()->color->light_set);
    EXPECT_FALSE(rendition.net()->misc->cutting_planes);
}

TEST(Driver_Color, WithoutARendererMatchesNothing) {
    ZK_Driver_Color color{};
    // No index is given and nothing can be matched, so the index becomes -1 and the colour maps to
    // itself.
    color.set_rgb(ZK_RGB32(10, 20, 30), nullptr, true);
    EXPECT_EQ(color, (ZK_Driver_Color{ZK_RGB32(10, 20, 30), -1, ZK_RGB32(10, 20, 30)}));
    // Here the index 7 is given and kept, but without a renderer it cannot be looked up, so the
    // mapped colour is transparent. With an index alone, as below, the requested colour is unknown
    // too.
    color.set_rgb(ZK_RGB32(10, 20, 30), 7, nullptr);
    EXPECT_EQ(color, (ZK_Driver_Color{ZK_RGB32(10, 20, 30), 7, transparent}));
    color.set_index(7, nullptr);
    EXPECT_EQ(color, (ZK_Driver_Color{transparent, 7, transparent}));
}

TEST(Driver_Color, MatchesInThePaletteAndKeepsIndicesOutsideIt) {
    Device_Holder const holder;
    ZK_Palette palette;
    ZK_Palette_Data& entries = palette.modify();
    entries.entries[5] = {ZK_RGB32(200, 0, 0), 1};
    entries.used_entries = 1;
    // Written straight into the current options, so no establish is needed before the renderer
    // uses the palette.
    holder.device->current_renderer_options.set_palette(palette);
    ZK_Renderer_Data const* renderer = holder.device;

    ZK_Driver_Color color{};
    // Entry 5 is the only one in use, so (190, 10, 0) gets index 5 and maps to (200, 0, 0). The
    // requested colour itself is kept; set_index instead takes both colours from the entry.
    color.set_rgb(ZK_RGB32(190, 10, 0), renderer);
    EXPECT_EQ(color, (ZK_Driver_Color{ZK_RGB32(190, 10, 0), 5, ZK_RGB32(200, 0, 0)}));
    color.set_index(5, renderer);
    EXPECT_EQ(color, (ZK_Driver_Color{ZK_RGB32(200, 0, 0), 5, ZK_RGB32(200, 0, 0)}));
    // One below the palette, one just past it and one far away. The index is stored as given, but
    // it must not be used to read an entry.
    for (int index : {-1, 256, 1 << 30}) {
        SCOPED_TRACE(index);
        color.set_rgb(ZK_RGB32(1, 2, 3), index, renderer);
        EXPECT_EQ(color, (ZK_Driver_Color{ZK_RGB32(1, 2, 3), index, transparent}));
        color.set_index(index, renderer);
        EXPECT_EQ(color, (ZK_Driver_Color{transparent, index, transparent}));
    }

    ZK_Rendition const rendition(renderer);
    // The default front colour is black, yet a rendition made for this renderer matches it at
    // once, and entry 5 is the only candidate.
    EXPECT_EQ(rendition.net()->color->front_color.index, 5);
    EXPECT_EQ(rendition.net()->color->front_color.mapped_rgb, ZK_RGB32(200, 0, 0));
}

TEST(Rendition, LeaksNothingWhenAnAllocationFails) {
    support::with_each_allocation_failing([] {
        Device_Holder const holder;
        ZK_Rendition rendition(holder.device);
        // From here on, changes have to build new records while the original still holds the old
        // ones, so a failure can strike with both half shared.
        ZK_Rendition copy = rendition;
        copy.set_color(white, false, false);
        copy.use_plain_form(2);
        copy.set_viewport({0, 50, 0, 50}, false);
        copy.set_handedness({1}, false);
        copy.modify_line().dash_pattern = ZK_Dash_Pattern(0, nullptr, 0);
        ZK_Rendition again = copy;
        again.set_line_pattern(5);
        (void)again.object_to_projected();
    });
}

} // namespace
