/*
 * Checks that blocks and heaps are obtained and given back through replaceable functions. Most
 * tests put Counting_Hooks in force for their own scope and ask it what arrived; the heap test
 * then sets four functions of its own. The default functions are tried in a child process.
 */
#include "support/counting_hooks.h"

#include <zorvi/core/memory.h>
#include <zorvi/core/pointer.h>

#include <cstdint>
#include <cstdlib>
#include <limits>

namespace {

struct Plain_Data : ZK_Counted {
    Plain_Data* copy() const override { return new Plain_Data(*this); }
};

TEST(Memory, TurnsARefusedBlockIntoAnExceptionOnlyForTheLibrarysOwnUse) {
    support::Counting_Hooks hooks;
    // The plain call reports a refusal as null, while the pointer and make_block throw; the
    // refusal is armed anew before each attempt.
    hooks.fail_nth(1);
    EXPECT_EQ(ZR_AllocateMemory(64), nullptr);
    hooks.fail_nth(1);
    EXPECT_THROW(ZK_Pointer<Plain_Data>(new Plain_Data), std::bad_alloc);
    hooks.fail_nth(1);
    EXPECT_THROW(zorvi::detail::make_block<int>(4), std::bad_alloc);
    EXPECT_EQ(hooks.live_blocks(), 0);
}

TEST(Memory, HandsTheHookTheFullSizeOrTheLargestOneForAnOverflow) {
    support::Counting_Hooks hooks;
    // This needs more than 32 bits: a size cut to 32 bits would reach the hook as one GiB.
    std::size_t const five_gibibytes = std::size_t{5} << 30;
    EXPECT_EQ(ZR_AllocateMemory(five_gibibytes), nullptr);
    EXPECT_EQ(hooks.last_size(), five_gibibytes);
    // Half the largest size times four bytes overflows, and the hook must be asked for the
    // maximum, not for the wrapped product.
    EXPECT_THROW(zorvi::detail::make_block<std::int32_t>(std::numeric_limits<std::size_t>::max() / 2), std::bad_alloc);
    EXPECT_EQ(hooks.last_size(), std::numeric_limits<std::size_t>::max());
    EXPECT_EQ(zorvi::detail::array_bytes(3, 8), 24U);
    EXPECT_EQ(zorvi::detail::array_bytes(0, 8), 0U);
}

// Lives outside the test because lambdas without captures must reach it; its address also serves
// as the heap handle.
int heap_calls = 0;

TEST(Memory, RoutesHeapsToTheHooksAndDropsTheFreeingHooks) {
    support::Counting_Hooks hooks;
    ZR_Set_Heap_Functions(
        []() {
            ++heap_calls;
            return reinterpret_cast<ZorviHeap*>(&heap_calls);
        },
        [](ZorviHeap* heap) { heap_calls += heap == reinterpret_cast<ZorviHeap*>(&heap_calls) ? 10 : 100; },
        [](std::size_t size, ZorviHeap*) { return std::malloc(size); },
        [](void* block, ZorviHeap*) { std::free(block); });
    ZorviHeap* heap = ZR_Create_ZorviHeap();
    ZR_Destroy_ZorviHeap(heap);
    // One from creating plus ten from destroying the same handle; a different handle would give
    // 101.
    EXPECT_EQ(heap_calls, 11);
    // The default freeing hooks would write into this heap, which is no heap of theirs.
    ZR_Disable_ZorviHeap_Freeing(heap);
    ZR_Enable_ZorviHeap_Freeing(heap);
    void* block = ZR_AllocateMemory(8, heap);
    EXPECT_NE(block, nullptr);
    ZR_ReleaseMemory(block);
}

// The default hooks are in force only in a new process.
bool default_hooks_work() {
    ZorviHeap* heap = ZR_Create_ZorviHeap();
    if (!heap)
        return false;
    ZR_Disable_ZorviHeap_Freeing(heap);
    ZR_Enable_ZorviHeap_Freeing(heap);
    ZR_Disable_ZorviHeap_Freeing(nullptr);
    ZR_Enable_ZorviHeap_Freeing(nullptr);
    void* block = ZR_AllocateMemory(32, heap);
    void* other = ZR_AllocateMemory(32);
    if (!block || !other || ZR_AllocateMemory(std::numeric_limits<std::size_t>::max()))
        return false;
    ZR_ReleaseMemory(block);
    ZR_ReleaseMemory(other);
    ZR_ReleaseMemory(nullptr);
    ZR_Destroy_ZorviHeap(heap);
    ZR_Destroy_ZorviHeap(nullptr);
    return true;
}

TEST(MemoryDeathTest, DefaultHooksMakeHeapsAndIgnoreNullOnes) {
    // The threadsafe style runs the test program again for the child, so no earlier test has set
    // hooks there.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(default_hooks_work() ? EXIT_SUCCESS : EXIT_FAILURE), testing::ExitedWithCode(EXIT_SUCCESS),
                "");
}

} // namespace
