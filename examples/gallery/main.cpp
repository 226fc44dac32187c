// Draws every scene through the off-screen driver and writes them on one sheet as a PNG.
//
//     gallery [output.png]

#include "scenes.h"

#include <cstdio>
#include <exception>
#include <filesystem>

// The try block covers the whole body, so an exception from drawing or composing also ends in a
// message and exit code 1.
int main(int argc, char** argv) try {
    std::filesystem::path const output = argc > 1 ? argv[1] : "zorvi-gallery.png";
    std::wstring const driver_folder = std::filesystem::path(ZORVI_DRIVER_FOLDER).wstring();
    std::vector<gallery::Picture> pictures;
    for (std::size_t k = 0; k < gallery::scenes().size(); ++k) {
        std::string error;
        pictures.push_back(gallery::render_scene(k, 240, 240, driver_folder, error));
        // An empty picture is how render_scene reports a failure. The first one ends the run
        // before any sheet is written.
        if (pictures.back().pixels.empty()) {
            std::fprintf(stderr, "gallery: %s\n", error.c_str());
            return 1;
        }
        std::printf("%-8s %s\n", gallery::scenes()[k].name, gallery::scenes()[k].caption);
    }
    // The sheet has three columns, and its rows follow from the number of scenes.
    if (!gallery::write_png(gallery::compose_sheet(pictures, 3), output.string())) {
        std::fprintf(stderr, "gallery: cannot write %s\n", output.string().c_str());
        return 1;
    }
    std::printf("%s\n", std::filesystem::absolute(output).string().c_str());
    return 0;
} catch (std::exception const& error) {
    std::fprintf(stderr, "gallery: %s\n", error.what());
    return 1;
}
