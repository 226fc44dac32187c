#include "core/error_log.h"
#include "core/lifetime.h"

namespace zorvi::detail {
namespace {

// Each step of start-up is an object, built when the library loads, before every other object of the library, in the
// order written here, and torn down at unload in the reverse order. What is set up while the library runs registers
// its own teardown, which therefore goes first.

struct Global_Object_Step {
    Global_Object_Step() { build_global_object(); }
    ~Global_Object_Step() { tear_down_global_object(); }
    Global_Object_Step(Global_Object_Step const&) = delete;
    Global_Object_Step& operator=(Global_Object_Step const&) = delete;
};

// The hooks stay as they are at unload: blocks released from then on go to the hooks in force.
struct Memory_Hooks_Step {
    Memory_Hooks_Step() noexcept { install_default_heap_functions(); }
};

struct Default_Heap_Lock_Step {
    Default_Heap_Lock_Step() { create_default_heap_lock(); }
    ~Default_Heap_Lock_Step() { delete_default_heap_lock(); }
    Default_Heap_Lock_Step(Default_Heap_Lock_Step const&) = delete;
    Default_Heap_Lock_Step& operator=(Default_Heap_Lock_Step const&) = delete;
};

[[gnu::init_priority(101)]] Global_Object_Step const global_object;
[[gnu::init_priority(101)]] Memory_Hooks_Step const memory_hooks;
[[gnu::init_priority(101)]] Error_Logger logger;
[[gnu::init_priority(101)]] Default_Heap_Lock_Step const default_heap_lock;

} // namespace

Error_Logger& error_logger() noexcept { return logger; }

} // namespace zorvi::detail
