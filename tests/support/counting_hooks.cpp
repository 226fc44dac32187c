/*
 * Routes the library's heap calls through malloc and free, and counts, tracks or fails them while
 * a Counting_Hooks object lives. The heap functions reach that object through `current`, so only
 * one can be active.
 */
#include "support/counting_hooks.h"

#include <zorvi/core/memory.h>

#include <cstdlib>

namespace support {
namespace {

Counting_Hooks* current = nullptr;

// Larger requests fail as they would on a real machine, without a report from the sanitizers.
constexpr std::size_t largest_block = std::size_t{1} << 31;

} // namespace

Counting_Hooks::Counting_Hooks() {
    current = this;
    ZR_Set_Heap_Functions([]() -> ZorviHeap* { return nullptr; }, [](ZorviHeap*) {},
                          [](std::size_t size, ZorviHeap*) { return allocate(size); },
                          [](void* block, ZorviHeap*) { release(block); });
}

// The heap functions stay installed. With `current` null they only allocate and free, so blocks
// that outlive the object can still be released.
Counting_Hooks::~Counting_Hooks() { current = nullptr; }

void Counting_Hooks::fail_nth(int n, Failure how) {
    // Counts on from the requests already made: after 5, n = 1 fails the sixth.
    failing_allocation = requests + n;
    failure = how;
    failed = false;
}

void* Counting_Hooks::allocate(std::size_t size) {
    if (current) {
        current->last_request = size;
        if (++current->requests == current->failing_allocation) {
            current->failed = true;
            if (current->failure == Failure::by_exception)
                throw std::bad_alloc();
            return nullptr;
        }
    }
    void* block = size <= largest_block ? std::malloc(size) : nullptr;
    if (current && block)
        current->live.insert(block);
    return block;
}

void Counting_Hooks::release(void* block) {
    if (current)
        current->live.erase(block);
    std::free(block);
}

} // namespace support
