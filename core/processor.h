#pragma once

// What the processor offers beyond the instructions the library is built for. A loop whose operations give the same
// bits in either encoding may be compiled once more for these, under ZORVI_VEX, and chosen where `runs_vex()` says
// so. Products and sums are never fused in either.
namespace zorvi::detail {

#if defined(__x86_64__) || defined(__i386__)
#define ZORVI_VEX [[gnu::target("avx")]]
inline bool runs_vex() {
    static bool const supported = __builtin_cpu_supports("avx");
    return supported;
}
#else
#define ZORVI_VEX
inline bool runs_vex() { return false; }
#endif

} // namespace zorvi::detail
