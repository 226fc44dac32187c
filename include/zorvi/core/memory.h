#pragma once

#include <zorvi/core/api.h>

#include <cstddef>
#include <limits>
#include <memory>
#include <type_traits>
#include <vector>

// An opaque heap: the hooks decide what it is. The library itself always passes a null heap.
struct ZorviHeap;

// The routines through which every block of the library comes and goes.
struct ZK_Heap_Functions {
    using Create_Heap = ZorviHeap* (*)();
    using Heap_Operation = void (*)(ZorviHeap* heap);
    using Allocate = void* (*)(std::size_t size, ZorviHeap* heap);
    using Release = void (*)(void* block, ZorviHeap* heap);

    Create_Heap create_heap;
    Heap_Operation destroy_heap;
    Allocate allocate;
    Release release;
    Heap_Operation enable_freeing;
    Heap_Operation disable_freeing;
};

// Replaces four hooks, none of them null, and removes the two freeing hooks. `allocate` fails by throwing or by
// returning null. `release` gets every block released from now on, those of the former hooks too.
ZORVI_API void ZR_Set_Heap_Functions(ZK_Heap_Functions::Create_Heap create_heap,
                                     ZK_Heap_Functions::Heap_Operation destroy_heap,
                                     ZK_Heap_Functions::Allocate allocate, ZK_Heap_Functions::Release release);

ZORVI_API ZorviHeap* ZR_Create_ZorviHeap();
ZORVI_API void ZR_Destroy_ZorviHeap(ZorviHeap* heap);
ZORVI_API void ZR_Enable_ZorviHeap_Freeing(ZorviHeap* heap);
ZORVI_API void ZR_Disable_ZorviHeap_Freeing(ZorviHeap* heap);

// Whatever the allocate hook gives, null included.
ZORVI_API void* ZR_AllocateMemory(std::size_t size, ZorviHeap* heap = nullptr);
ZORVI_API void ZR_ReleaseMemory(void* block) noexcept;

namespace zorvi::detail {

// A block from the allocate hook. Throws std::bad_alloc where the hook gives null.
[[nodiscard]] ZORVI_API void* allocate(std::size_t size);

// A product that overflows becomes the largest size, so that the allocation fails.
constexpr std::size_t array_bytes(std::size_t count, std::size_t element_size) {
    constexpr std::size_t largest = std::numeric_limits<std::size_t>::max();
    return element_size != 0 && count > largest / element_size ? largest : count * element_size;
}

// Uninitialised room for `count` elements.
template <class T> [[nodiscard]] T* allocate_array(std::size_t count) {
    return static_cast<T*>(allocate(array_bytes(count, sizeof(T)))); // NOLINT(bugprone-sizeof-expression)
}

struct Release_Block {
    void operator()(void const* block) const noexcept { ZR_ReleaseMemory(const_cast<void*>(block)); }
};

// Owns an array of plain values that came from the hooks.
template <class T> using Block = std::unique_ptr<T[], Release_Block>;

// An uninitialised array.
template <class T> Block<T> make_block(std::size_t count) {
    static_assert(std::is_trivially_copyable_v<T>);
    return Block<T>(allocate_array<T>(count));
}

template <class T> Block<T> copy_block(T const* source, std::size_t count) {
    Block<T> block = make_block<T>(count);
    std::uninitialized_copy_n(source, count, block.get());
    return block;
}

} // namespace zorvi::detail

// Puts a standard container on the memory hooks.
template <class T> struct ZK_Allocator {
    using value_type = T;

    ZK_Allocator() = default;
    template <class U> constexpr ZK_Allocator(ZK_Allocator<U> const&) noexcept {}

    [[nodiscard]] T* allocate(std::size_t count) { return zorvi::detail::allocate_array<T>(count); }
    void deallocate(T* block, std::size_t) noexcept { zorvi::detail::Release_Block{}(block); }

    template <class U> bool operator==(ZK_Allocator<U> const&) const noexcept { return true; }
};

// A growing array on the memory hooks.
template <class T> using ZK_Sequence = std::vector<T, ZK_Allocator<T>>;
