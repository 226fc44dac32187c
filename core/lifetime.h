#pragma once

class System_Info;

// What the library's start-up and unload call, in their order, for the global object and the memory hooks.
namespace zorvi::detail {

// How the global object deletes the loader's module list; the loader sets it when it makes the list.
using Module_List_Release = void (*)(System_Info* list) noexcept;
extern Module_List_Release release_module_list;

// Puts back the six default memory hooks.
void install_default_heap_functions() noexcept;

// The lock of the library-wide default heap, which nothing takes.
void create_default_heap_lock();
void delete_default_heap_lock() noexcept;

} // namespace zorvi::detail
