#pragma once

#include <zorvi/core/list.h>
#include <zorvi/core/memory.h>
#include <zorvi/core/object.h>

#include <cstddef>
#include <cstdint>

// One driver module that the loader holds. A plain block from the memory hooks.
struct DLL_Info {
    static constexpr std::size_t name_room = 256;
    static constexpr std::size_t path_room = 260;

    static void* operator new(std::size_t size) { return zorvi::detail::allocate(size); }
    static void operator delete(void* block) noexcept { ZR_ReleaseMemory(block); }

    wchar_t requested_name[name_room]; // as the host named it, cut to the room
    wchar_t full_path[path_room];      // where the search found it
    void* module_handle;
    std::int32_t use_count; // uses not yet given back
    bool may_unload;        // false when the module asked to stay loaded for good
};

// The modules that the loader holds, in the order they were loaded.
class System_Info : public ZK_Object {
public:
    ZK_PtrList<DLL_Info> modules{true};
};
