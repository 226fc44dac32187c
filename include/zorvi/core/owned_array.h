#pragma once

#include <zorvi/core/memory.h>

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <type_traits>
#include <utility>

// Records that hold arrays either copied into them or borrowed from their caller keep one ownership word: a set bit
// says that the record allocated the array beside it and releases it. These helpers are the only code that changes such
// a pair, so that a bit is set exactly while its pointer holds a block of the record's own.
namespace zorvi::detail {

// The number of elements to request for a count given as a signed value. A negative count, or one beyond the range of
// the int that records store, asks for the largest size, so that the allocation fails.
constexpr std::size_t block_count(std::int64_t count) {
    return count < 0 || count > std::numeric_limits<int>::max() ? std::numeric_limits<std::size_t>::max()
                                                                : static_cast<std::size_t>(count);
}

// Releases `array` when the record owns it and then empties it; a borrowed array stays in place.
template <class T, std::unsigned_integral Word>
void drop_owned(T*& array, Word& owned, std::type_identity_t<Word> bit) noexcept {
    if (owned & bit) {
        ZR_ReleaseMemory(const_cast<std::remove_const_t<T>*>(array));
        array = nullptr;
        owned &= static_cast<Word>(~bit);
    }
}

// Makes `array` the record's own `fresh` block, releasing the former array when it was owned.
template <class T, std::unsigned_integral Word>
void adopt_array(T*& array, Word& owned, std::type_identity_t<Word> bit, Block<T> fresh) {
    drop_owned(array, owned, bit);
    array = fresh.release();
    owned |= bit;
}

// Makes `array` the caller's `source` (null empties it), releasing the former array when it was owned.
template <class T, std::unsigned_integral Word>
void borrow_array(T*& array, Word& owned, std::type_identity_t<Word> bit,
                  std::type_identity_t<T> const* source) noexcept {
    drop_owned(array, owned, bit);
    array = const_cast<T*>(source);
}

// Gives `array` either an owned copy of `count` elements of `source` (left unfilled when `source` is null) or, when
// `own` is false, `source` itself. The copy is made before the former array goes, so a failed allocation changes
// nothing and `source` may be the former array.
template <class T, std::unsigned_integral Word>
void assign_array(T*& array, Word& owned, std::type_identity_t<Word> bit, std::type_identity_t<T> const* source,
                  std::int64_t count, bool own) {
    if (!own) {
        borrow_array(array, owned, bit, source);
        return;
    }
    Block<T> fresh = make_block<T>(block_count(count));
    if (source)
        std::uninitialized_copy_n(source, static_cast<std::size_t>(count), fresh.get());
    adopt_array(array, owned, bit, std::move(fresh));
}

} // namespace zorvi::detail
