#include "core/lifetime.h"

namespace {

// Builds the global object when the library loads, before anything else of it runs, and tears it down at unload.
struct Global_Object_Lifetime {
    Global_Object_Lifetime() { zorvi::detail::build_global_object(); }
    ~Global_Object_Lifetime() { zorvi::detail::tear_down_global_object(); }
    Global_Object_Lifetime(Global_Object_Lifetime const&) = delete;
    Global_Object_Lifetime& operator=(Global_Object_Lifetime const&) = delete;
};

Global_Object_Lifetime const lifetime;

} // namespace
