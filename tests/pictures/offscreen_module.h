/*
 * Loads the driver's two routines on construction and unloads them on destruction, so an instance
 * has to stay alive while its function pointers are used.
 */
#pragma once

#include "../offscreen_driver/offscreen_driver.h"

#include <zorvi/core/loader.h>

namespace pictures_test {

// The off-screen driver, loaded as a host loads it, from the folder `drivers` of the build.
class Offscreen_Module {
public:
    Offscreen_Module() {
        // The status is not read; callers test both pointers before use.
        ZK_Dynamic_Load_Status status;
        create = reinterpret_cast<Offscreen_Create>(
            ZR_Load_Dynamic_Routine(offscreen_module_file, offscreen_create_routine, folder, &status));
        pixels = reinterpret_cast<Offscreen_Pixels>(
            ZR_Load_Dynamic_Routine(offscreen_module_file, offscreen_pixels_routine, folder, &status));
    }
    // A copy would unload both routines a second time for one load.
    Offscreen_Module(Offscreen_Module const&) = delete;
    Offscreen_Module& operator=(Offscreen_Module const&) = delete;
    ~Offscreen_Module() {
        ZR_Unload_Dynamic_Routine(offscreen_module_file, offscreen_create_routine, folder);
        ZR_Unload_Dynamic_Routine(offscreen_module_file, offscreen_pixels_routine, folder);
    }

    static constexpr wchar_t folder[] = L"drivers";
    Offscreen_Create create = nullptr;
    Offscreen_Pixels pixels = nullptr;
};

} // namespace pictures_test
