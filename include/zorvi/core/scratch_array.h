#pragma once

#include <zorvi/core/memory.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <type_traits>

// A temporary array of plain values, left uninitialised: up to `Inline` of them live in the array itself, more in a
// block from the memory hooks that goes with the scope. A count below 1 takes no block.
template <class T, int Inline = 64> class ZK_Scratch_Array {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    // NOLINTNEXTLINE(modernize-use-equals-default, cppcoreguidelines-pro-type-member-init): the room stays unset
    ZK_Scratch_Array() noexcept {}
    // NOLINTNEXTLINE(cppcoreguidelines-pro-type-member-init): the room stays unset
    explicit ZK_Scratch_Array(std::ptrdiff_t count) { reserve(count); }
    ZK_Scratch_Array(ZK_Scratch_Array const&) = delete;
    ZK_Scratch_Array& operator=(ZK_Scratch_Array const&) = delete;
    ~ZK_Scratch_Array() { release(); }

    // Makes room for `count` elements. Earlier pointers and contents may be lost.
    T* reserve(std::ptrdiff_t count) {
        if (count > room)
            move_to_block(count, 0);
        return elements;
    }

    // Makes room for `count` elements, at least doubling, and keeps the first `used`.
    T* grow(std::ptrdiff_t count, std::ptrdiff_t used) {
        if (count > room)
            move_to_block(std::max(count, 2 * room), used);
        return elements;
    }

    T* data() noexcept { return elements; }
    T const* data() const noexcept { return elements; }
    T& operator[](std::ptrdiff_t i) noexcept { return elements[i]; }
    T const& operator[](std::ptrdiff_t i) const noexcept { return elements[i]; }
    std::ptrdiff_t capacity() const noexcept { return room; }

private:
    void move_to_block(std::ptrdiff_t count, std::ptrdiff_t used) {
        T* block = zorvi::detail::allocate_array<T>(static_cast<std::size_t>(count));
        std::uninitialized_copy_n(elements, used, block);
        release();
        elements = block;
        room = count;
    }

    void release() noexcept {
        if (room > Inline)
            ZR_ReleaseMemory(elements);
    }

    alignas(T) std::byte storage[Inline * sizeof(T)]; // NOLINT(bugprone-sizeof-expression)
    T* elements = reinterpret_cast<T*>(storage);
    std::ptrdiff_t room = Inline;
};
