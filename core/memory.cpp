#include "core/lifetime.h"

#include <zorvi/core/memory.h>

#include <cstddef>
#include <cstdlib>
#include <limits>
#include <mutex>
#include <new>
#include <optional>

struct ZorviHeap {
    bool freeing_enabled = true;
    std::recursive_mutex lock;
};

namespace {

ZorviHeap* create_default_heap() {
    void* block = ZR_AllocateMemory(sizeof(ZorviHeap));
    return block ? new (block) ZorviHeap : nullptr;
}

void destroy_default_heap(ZorviHeap* heap) {
    if (!heap)
        return;
    // Waits for a thread that still holds the lock.
    heap->lock.lock();
    heap->lock.unlock();
    heap->~ZorviHeap();
    ZR_ReleaseMemory(heap);
}

// The heap that blocks asked for without one belong to. Its lock, like the one that start-up makes, guards nothing:
// the system allocator is safe on its own.
void set_up_library_heap() { [[maybe_unused]] static ZorviHeap library_heap; }

constinit std::optional<std::recursive_mutex> default_heap_lock;

void* default_allocate(std::size_t size, ZorviHeap* heap) {
    if (!heap)
        set_up_library_heap();
    // No system has a block larger than half the address space, and some abort when asked for one.
    if (size > static_cast<std::size_t>(std::numeric_limits<std::ptrdiff_t>::max()))
        return nullptr;
    return std::malloc(size);
}

void default_release(void* block, ZorviHeap*) { std::free(block); }

template <bool Enabled> void set_default_freeing(ZorviHeap* heap) {
    if (heap)
        heap->freeing_enabled = Enabled;
}

constexpr ZK_Heap_Functions default_hooks{create_default_heap, destroy_default_heap,      default_allocate,
                                          default_release,     set_default_freeing<true>, set_default_freeing<false>};

constinit ZK_Heap_Functions hooks = default_hooks;

} // namespace

void ZR_Set_Heap_Functions(ZK_Heap_Functions::Create_Heap create_heap, ZK_Heap_Functions::Heap_Operation destroy_heap,
                           ZK_Heap_Functions::Allocate allocate, ZK_Heap_Functions::Release release) {
    hooks = {create_heap, destroy_heap, allocate, release, nullptr, nullptr};
}

ZorviHeap* ZR_Create_ZorviHeap() { return hooks.create_heap(); }

void ZR_Destroy_ZorviHeap(ZorviHeap* heap) { hooks.destroy_heap(heap); }

void ZR_Enable_ZorviHeap_Freeing(ZorviHeap* heap) {
    if (hooks.enable_freeing)
        hooks.enable_freeing(heap);
}

void ZR_Disable_ZorviHeap_Freeing(ZorviHeap* heap) {
    if (hooks.disable_freeing)
        hooks.disable_freeing(heap);
}

void* ZR_AllocateMemory(std::size_t size, ZorviHeap* heap) { return hooks.allocate(size, heap); }

void ZR_ReleaseMemory(void* block) noexcept { hooks.release(block, nullptr); }

void* zorvi::detail::allocate(std::size_t size) {
    // A hook may answer a request for nothing with null, which is no failure.
    if (void* block = ZR_AllocateMemory(size != 0 ? size : 1))
        return block;
    throw std::bad_alloc();
}

void zorvi::detail::install_default_heap_functions() noexcept { hooks = default_hooks; }

void zorvi::detail::create_default_heap_lock() { default_heap_lock.emplace(); }

void zorvi::detail::delete_default_heap_lock() noexcept { default_heap_lock.reset(); }
