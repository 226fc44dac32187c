/*
 * Renders each scene of the gallery at 240 x 240 and compares the checksum of its pixels with the
 * one in the table, as one test per scene. The scene's index is the only parameter: it selects the
 * picture to render and the name under which the table is searched. On a mismatch the picture is
 * written as a PNG, so that it can be looked at before the table is changed.
 */
#include "scenes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

namespace {

// The checksum of each scene at 240 x 240, taken from a picture that was looked at.
std::map<std::string, std::uint64_t> const expected = {
    {"flat", 0xeeea8b6fb2ce3dbfULL},
    {"smooth", 0x77cab4c96b2e0844ULL},
    {"colored", 0x6ba918098bddf76aULL},
    {"cut", 0x7f312eaa34cd11ffULL},
    {"hither", 0x1cd672861d800744ULL},
    {"clipped", 0x4d0ac02ed95154baULL},
    {"mapped", 0xb2b25d2064d08565ULL},
    {"gray8", 0x63953cc163facae8ULL},
    {"bitonal", 0x2dfa38287246a476ULL},
    {"cmyk32", 0xcaeb488cac1fa113ULL},
    {"pen", 0xf28efbd49de3c6d4ULL},
    {"markers", 0x6c473aec215aaa07ULL},
    {"fill_patterns", 0x8f50f90566161c48ULL},
    {"hatches", 0xcb798ab9893f83a3ULL},
    {"stars_and_rings", 0xc2a5adca0f5c99c1ULL},
    {"ellipses", 0xe9df5a7b6e8df8a0ULL},
    {"per_pixel", 0x498e9acfe4e5c2afULL},
    {"gooch", 0xaaa9a1c5bcfba6c9ULL},
    {"textured", 0xfd163880f8639559ULL},
    {"cube_mapped", 0xc9e454a891595a25ULL},
    {"floor", 0x8e6fa4e07ae658ecULL},
    {"polygon", 0xe24c9c1d2b7f0a0cULL},
    {"caps_and_joins", 0x3c9ac30135ce5455ULL},
    {"dash_patterns", 0x3ad90bad6652948dULL},
    {"shaded_lines", 0x16a7d07bfd87d49bULL},
    {"lit_wireframe", 0xadc962535661d11eULL},
    {"overlap", 0xc7b6bead51b9af0aULL},
};

class Pictures : public testing::TestWithParam<std::size_t> {};

TEST_P(Pictures, MatchThePicturesThatWereLookedAt) {
    gallery::Scene const& scene = gallery::scenes()[GetParam()];
    std::string error;
    gallery::Picture const picture = gallery::render_scene(GetParam(), 240, 240, L"drivers", error);
    ASSERT_FALSE(picture.pixels.empty()) << error;
    std::uint64_t const sum = picture.checksum();
    auto const found = expected.find(scene.name);
    // A scene without an entry fails just like one whose checksum differs, so a new scene needs
    // its line in the table.
    if (found == expected.end() || found->second != sum) {
        std::string const path = std::string("picture-") + scene.name + ".png";
        bool const written = gallery::write_png(picture, path);
        ADD_FAILURE() << scene.name << ": checksum 0x" << std::hex << sum
                      << (written ? ", written to " + std::filesystem::absolute(path).string() : std::string());
    }
}

// Range is half open, so the indices run from 0 to size() - 1 and a new scene gets its test
// without a change here.
INSTANTIATE_TEST_SUITE_P(Gallery, Pictures, testing::Range<std::size_t>(0, gallery::scenes().size()),
                         [](testing::TestParamInfo<std::size_t> const& param) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names and wants them unique, which binds the scene names as well.
                             return std::string(gallery::scenes()[param.param].name);
                         });

} // namespace
