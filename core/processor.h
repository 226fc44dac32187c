#pragma once

// What the processor offers beyond the instructions the library is built for. A loop whose operations give the same
// bits in either encoding may be compiled once more for these, under ZORVI_VEX, and chosen where `runs_vex()` says
// so. Products and sums are never fused in either.
namespace zorvi::detail {

// Four values in one register, operated on lane by lane with the bits of the same operations on each alone.
using Four_Floats [[gnu::vector_size(4 * sizeof(float))]] = float;
using Four_Ints [[gnu::vector_size(4 * sizeof(int))]] = int;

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

// `work()` compiled in the VEX encoding: whatever it calls that can be inlined is compiled again with it.
template <class Work> [[gnu::flatten]] ZORVI_VEX inline auto run_vex(Work const& work) { return work(); }

// `work()` in the VEX encoding where the processor has it, else as the build has it.
template <class Work> auto in_best_encoding(Work const& work) { return runs_vex() ? run_vex(work) : work(); }

} // namespace zorvi::detail
