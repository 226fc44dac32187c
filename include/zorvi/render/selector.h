#pragma once

#include <zorvi/core/memory.h>
#include <zorvi/render/renderer.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <type_traits>

// An array of plain values on the memory hooks.
template <class T> class ZK_Array {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    ZK_Array() = default;
    ZK_Array(ZK_Array const&) = delete;
    ZK_Array& operator=(ZK_Array const&) = delete;
    virtual ~ZK_Array() { ZR_ReleaseMemory(storage); }

    T* storage = nullptr;
    int capacity = 0;
    bool element_wise = false; // copy one element at a time when growing, else as one block
};

// An array that grows when an element past its end is reached.
template <class T> class ZK_Growable_Array : public ZK_Array<T> {
public:
    // Room for `initial` elements.
    explicit ZK_Growable_Array(int initial = 0, bool one_by_one = false) {
        this->element_wise = one_by_one;
        if (initial > 0)
            set_capacity(initial);
    }

    // Element i, which must not be negative. The array first grows to the larger of the next multiple of 16 above i
    // and twice its capacity. The largest int is no element: an int capacity cannot hold one more.
    T& operator[](int i) {
        if (i == std::numeric_limits<int>::max())
            throw std::bad_alloc();
        if (i >= this->capacity) {
            constexpr std::int64_t step = 16;
            std::int64_t const wanted = std::max((std::int64_t{i} / step + 1) * step, 2 * std::int64_t{this->capacity});
            set_capacity(zorvi::detail::saturate(wanted));
        }
        return this->storage[i];
    }

    // Moves the elements to a block of n, or of twice the capacity for n below 1. New elements are zero.
    void set_capacity(int n) {
        if (n < 1)
            n = zorvi::detail::saturate(2 * std::int64_t{this->capacity});
        T* const block = zorvi::detail::allocate_array<T>(static_cast<std::size_t>(n));
        int const kept = std::min(this->capacity, n);
        if (this->element_wise) {
            for (int k = 0; k < kept; ++k)
                block[k] = this->storage[k];
        } else if (kept > 0) {
            std::memcpy(block, this->storage, sizeof(T) * static_cast<std::size_t>(kept));
        }
        std::fill(block + kept, block + n, T{});
        ZR_ReleaseMemory(this->storage);
        this->storage = block;
        this->capacity = n;
    }
};

// One primitive that was hit: the key path it was drawn under, its number there, and how near it was.
class ZORVI_API ZK_Selector_Item {
public:
    // Copies the keys; without a block for them the item holds none and stays unrecorded.
    ZK_Selector_Item(int count, void const* const* source_keys, int primitive_number, float nearness);
    ZK_Selector_Item(ZK_Selector_Item const&) = delete;
    // Copies all but `next`. Where the new keys get no block, the item is left as it was.
    ZK_Selector_Item& operator=(ZK_Selector_Item const& other);
    ~ZK_Selector_Item();

    static void* operator new(std::size_t size);
    static void operator delete(void* block) noexcept;

    bool has_keys() const noexcept { return keys != nullptr || key_count == 0; }

    void const** keys = nullptr;
    int key_count = 0;
    int primitive = 0;   // counted from 1 since the key last changed
    float proximity = 0; // smaller is nearer
    ZK_Selector_Item* next = nullptr;
};

// A device that picks by drawing. Its actions count the primitives drawn under the current key path and, after each
// outermost one that the driver's hit test marked as hit, record an item; items stay sorted by proximity. A usable
// selection device is a driver's subclass that supplies `establish_configuration` and the hit test.
class ZORVI_API ZK_Selector_Data : public ZK_Device_Data {
public:
    ZK_Selector_Data();
    ~ZK_Selector_Data() override;

    // Starts a picture: no items, an empty key path.
    void begin_picture(ZK_Document_Info* info) override;
    void end_picture() override;
    void update(ZK_Int_Rectangle const& area) override;
    void realize_palette() override;
    using ZK_Renderer_Data::update;

    // Sets the key at a level of the path (from 0; a negative level is ignored) and restarts the primitive count.
    // The path keeps its deepest level for the rest of the picture.
    void set_selection_key(void const* key, int level);

    // Records the current primitive when the driver marked it as hit.
    void add_selection_item();

    // Hands out the nearest item and removes it; false when there is none.
    bool show_next_selection_item(ZK_Selector_Item* out);

    void set_selector_actions();

    // Called by the counting actions around the routine they wrap.
    void begin_counted_call() noexcept;
    void end_counted_call();

    ZK_Growable_Array<void const*> keys{16};
    int key_depth = 0;
    int primitive_index = 0;
    int item_count = 0;
    int nesting = 0;
    bool unique_keys = false;
    bool accept_marked = true;
    int mode = 1; // the driver's
    ZK_Selector_Item* items = nullptr;

    // Written by the driver's hit test while a primitive is drawn.
    float proximity = 0;
    bool hit = false;
    bool marked = false;

protected:
    bool keys_match(ZK_Selector_Item const& item) const;

private:
    void free_items() noexcept;
};
