#include "support/draw_fixture.h"

#include <zorvi/core/memory.h>
#include <zorvi/geometry.h>
#include <zorvi/math/matrix.h>
#include <zorvi/render.h>
#include <zorvi/shading.h>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <thread>
#include <vector>

namespace {

using enum ZK_Action_Id;

constexpr int frame_size = 96;

// Memory hooks that every thread goes through, counting the blocks that are live. A reference count that lost an
// update would leave a block behind or release one twice.
std::atomic<long> live_blocks = 0;

void install_counting_hooks() {
    ZR_Set_Heap_Functions([]() -> ZorviHeap* { return nullptr; }, [](ZorviHeap*) {},
                          [](std::size_t size, ZorviHeap*) {
                              void* block = std::malloc(size);
                              if (block)
                                  live_blocks.fetch_add(1, std::memory_order_relaxed);
                              return block;
                          },
                          [](void* block, ZorviHeap*) {
                              if (block)
                                  live_blocks.fetch_sub(1, std::memory_order_relaxed);
                              std::free(block);
                          });
}

// What several renderers on several threads may hold in common: handles to records that no thread changes in place.
struct Shared {
    Shared() {
        modelling.rotate(ZK_Vector{0.3F, 1, 0.2F}, 0.7F);
        modelling.scale(0.8F);
        material.modify().diffuse = {0.9F, 0.5F, 0.3F};

        image = ZK_Shared_Image(13, 9, ZK_Image_Format::rgb32, 0, nullptr, false);
        ZK_Image_Data& data = image.modify();
        for (int k = 0; k < data.height; ++k)
            for (int b = 0; b < data.bytes_per_row; ++b)
                data.rows[k][b] = static_cast<std::uint8_t>(31 * k + 7 * b);

        // A square ring: everything drawn shows the hole.
        float const w = frame_size;
        ZK_Point const points[8] = {{0.05F * w, 0.05F * w, 0}, {0.95F * w, 0.05F * w, 0}, {0.95F * w, 0.95F * w, 0},
                                    {0.05F * w, 0.95F * w, 0}, {0.4F * w, 0.4F * w, 0},   {0.4F * w, 0.6F * w, 0},
                                    {0.6F * w, 0.6F * w, 0},   {0.6F * w, 0.4F * w, 0}};
        int const counts[2] = {4, 4};
        clip = ZK_Contour_Set(2, counts, points, true);
    }

    ZK_Matrix modelling;
    ZK_Complex_Material material;
    ZK_Shared_Image image;
    ZK_Contour_Set clip;
};

// A sphere as bands from pole to pole, each band one face strip, with a normal per point.
ZK_Shell sphere(int rings, int slices) {
    std::vector<ZK_Point> points;
    std::vector<ZK_Vector> normals;
    std::vector<int> indices, lengths;
    for (int i = 0; i <= rings; ++i)
        for (int j = 0; j <= slices; ++j) {
            float const theta = 3.14159265F * float(i) / float(rings);
            float const phi = 6.2831853F * float(j) / float(slices);
            ZK_Vector const n{std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
            points.push_back({n.x, n.y, n.z});
            normals.push_back(n);
        }
    for (int i = 0; i < rings; ++i) {
        for (int j = 0; j <= slices; ++j) {
            indices.push_back(i * (slices + 1) + j);
            indices.push_back((i + 1) * (slices + 1) + j);
        }
        lengths.push_back(2 * (slices + 1));
    }
    ZK_Shell shell(int(points.size()), points.data(), true);
    ZK_Complex_Segment_Set_Data& set = shell.modify();
    set.set_indices(int(lengths.size()), lengths.data(), indices.data(), true);
    set.set_vertex_normals(int(normals.size()), normals.data(), true);
    return shell;
}

struct Picture {
    std::vector<ZK_RGB32> colors;
    std::vector<int> writes;
    int outside = 0;
    bool operator==(Picture const&) const = default;
};

// One picture of its own device, rendition and records: a lit sphere, a strip, a polyline, a polygon and an image,
// under the clip. `variant` moves and colours them, so that neighbouring threads draw different pictures.
Picture draw_picture(Shared const& shared, int variant) {
    support::Pixel_Fixture f(frame_size, frame_size);
    ZK_Rendition& rendition = f.rendition;
    // A matrix fills its cached adjoint in place and a contour set its caches, so each serves one thread at a time:
    // the thread takes copy-on-write copies of the shared ones, which start without caches.
    ZK_Matrix modelling = shared.modelling;
    modelling.modify();
    rendition.set_modelling_matrix(modelling, false);
    ZK_Contour_Set clip = shared.clip;
    clip.modify();
    rendition.set_complex_clip(clip, false);
    rendition.modify_color().light_set = ZK_Light_Set{ZK_Distant_Light(ZK_Vector{-0.4F, 0.6F, -1.0F})};

    // A material is only read while drawing: even variants draw with the shared one, odd ones with a copy of their
    // own made by copy-on-write.
    if (variant % 2 == 0) {
        rendition.set_material(shared.material);
    } else {
        ZK_Complex_Material material = shared.material;
        material.modify().diffuse.green = 0.1F * float(variant % 8);
        rendition.set_material(material);
    }
    rendition.modify_misc().cull = true;

    f.device->call<clear_z_buffer>(&rendition);
    ZK_Shell const shell = sphere(8 + variant % 3, 12 + variant % 5);
    f.device->call<draw_3d_shell>(&rendition, &shell);

    float const shift = float(variant % 7);
    rendition.set_color(ZK_RGB32(40 * (variant % 6), 200, 90), false);
    ZK_Point const strip[5] = {{5 + shift, 5, 0}, {30, 8 + shift, 0}, {8, 30, 0}, {35, 32, 0}, {12, 50 + shift, 0}};
    f.device->call<draw_2d_polytriangle>(&rendition, 5, strip);

    ZK_Point const line[4] = {{2, 90 - shift, 0}, {60, 70, 0}, {93, 94, 0}, {50 + shift, 3, 0}};
    f.device->call<draw_2d_polyline>(&rendition, 4, line);

    ZK_Point const polygon[5] = {{60, 10, 0}, {90 - shift, 20, 0}, {85, 50, 0}, {70, 40 + shift, 0}, {55, 30, 0}};
    ZK_RGB32 const polygon_color(10, 20 * (variant % 12), 250);
    f.device->call<draw_2d_polygon>(&rendition, 5, polygon, &polygon_color);

    ZK_Point const anchor{20 + shift, 80, 0};
    f.device->call<draw_2d_image>(&rendition, &anchor, &shared.image);

    return {f.device->colors, f.device->counts, f.device->outside};
}

// Renderers with their own records draw at once on several threads, sharing only immutable records; each picture is
// the one that the same drawing gives alone on one thread.
TEST(Renderers, OnSeparateThreadsDrawThePicturesTheyDrawAlone) {
    constexpr int threads = 6;
    constexpr int rounds = 4;
    install_counting_hooks();

    // The threads start on records fresh from their builders, so that no cache was filled beforehand.
    Shared const shared;
    std::vector<std::vector<Picture>> together(threads);
    long const blocks_before = live_blocks.load();
    {
        std::vector<std::jthread> workers;
        for (int t = 0; t < threads; ++t)
            workers.emplace_back([&shared, &together, t] {
                for (int round = 0; round < rounds; ++round)
                    together[t].push_back(draw_picture(shared, t));
            });
    }

    EXPECT_EQ(live_blocks.load(), blocks_before) << "the threads left blocks behind or released some twice";

    // The same pictures drawn alone, one after another, from records of their own.
    Shared const own;
    std::vector<Picture> alone;
    for (int t = 0; t < threads; ++t)
        alone.push_back(draw_picture(own, t));
    ASSERT_NE(alone[0], alone[1]) << "the variants must differ for the comparison to mean anything";
    int drawn = 0;
    for (int count : alone[0].writes)
        drawn += count > 0;
    ASSERT_GT(drawn, frame_size * frame_size / 4);
    for (int t = 0; t < threads; ++t)
        for (int round = 0; round < rounds; ++round)
            EXPECT_TRUE(together[t][round] == alone[t]) << "thread " << t << ", round " << round;

    // The shared records are as they were: nobody changed them in place.
    EXPECT_EQ(shared.material->diffuse.green, 0.5F);
    EXPECT_EQ(shared.material->reference_count.load(), 1);
}

} // namespace
