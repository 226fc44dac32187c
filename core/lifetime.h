#pragma once

class System_Info;

// What the library's start-up and unload call, in their order, for the global object and the memory hooks.
namespace zorvi::detail {

// Builds ZORVI. A second call does nothing.
void build_global_object();
// Tears ZORVI down; the modules of its list stay loaded. Does nothing when it is not built.
void tear_down_global_object() noexcept;

// How the global object deletes the loader's module list; the loader sets it when it makes the list.
using Module_List_Release = void (*)(System_Info* list) noexcept;
extern Module_List_Release release_module_list;

// Puts back the six default memory hooks.
void install_default_heap_functions() noexcept;

// The lock of the library-wide default heap, which nothing takes.
void create_default_heap_lock();
void delete_default_heap_lock() noexcept;

} // namespace zorvi::detail
