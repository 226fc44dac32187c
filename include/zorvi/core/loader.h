#pragma once

#include <zorvi/core/api.h>

#include <cstdint>

// What a load reports. `value` is one of the codes below.
struct ZK_Dynamic_Load_Status {
    enum Code : std::int32_t {
        unset = -1,
        success = 0,
        not_found = 1,
        load_failed = 2,
        no_version = 3,
        wrong_version = 4,
        no_routine = 5,
    };

    std::int32_t value = unset;
};

// A routine of a driver's module; the caller knows its real type.
using ZK_Dynamic_Routine = void (*)();

// Finds `module_name` in `search_path` (folders separated by ';'; null for the system's order), accepts the module when
// it declares product version 10.0 or 10.1, loads it once for all its routines and looks `routine_name` up. Null on
// failure, with the reason in `status`, which may be null.
ZORVI_API ZK_Dynamic_Routine ZR_Load_Dynamic_Routine(wchar_t const* module_name, wchar_t const* routine_name,
                                                     wchar_t const* search_path, ZK_Dynamic_Load_Status* status);

// As above for version 10.1 only, looking in the system's order first and then in each folder of `path_list`.
ZORVI_API ZK_Dynamic_Routine ZR_Load_Current_Dynamic_Routine(wchar_t const* module_name, wchar_t const* routine_name,
                                                             wchar_t const* path_list, ZK_Dynamic_Load_Status* status);

// Gives back one use of the module; the last use unloads it, unless the module asked never to be unloaded.
// `routine_name` is not used.
ZORVI_API void ZR_Unload_Dynamic_Routine(wchar_t const* module_name, wchar_t const* routine_name,
                                         wchar_t const* search_path);

// What a module declares about itself to the loader when the system has no version resources.
struct ZK_Module_Version {
    static constexpr char expected_signature[8] = {'Z', 'O', 'R', 'V', 'I', 'M', 'O', 'D'};

    char signature[8];
    std::uint32_t product_version_most; // major version << 16 | minor version
    std::uint32_t product_version_least;
    char module_type[16]; // "ModuleType" as hexadecimal text; empty when the module declares none
};

// Declares a driver module's product version and "ModuleType" text (a top bit set in it keeps the module loaded for
// good); use it once in one source of the module. On Windows the module's version resource says the same, and the
// macro writes nothing.
#if defined(_WIN32)
#define ZORVI_MODULE_VERSION(major, minor, module_type) static_assert((major) >= 0 && (minor) >= 0, module_type)
#else
#define ZORVI_MODULE_VERSION(major, minor, module_type)                                                                \
    [[gnu::used, gnu::section(".zorvi_module")]] static constexpr ZK_Module_Version zorvi_module_version {             \
        {'Z', 'O', 'R', 'V', 'I', 'M', 'O', 'D'}, (major) << 16 | (minor), 0, module_type                              \
    }
#endif
