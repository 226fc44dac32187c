#include "core/error_log.h"

namespace zorvi::detail {
namespace {

// The library's state is built when it loads, before every other object of the library, in the order written here,
// and torn down at unload in the reverse order. What is set up while the library runs registers its own teardown,
// which therefore goes first.
[[gnu::init_priority(101)]] Error_Logger logger;

} // namespace

Error_Logger& error_logger() noexcept { return logger; }

} // namespace zorvi::detail
