#pragma once

#include <zorvi/core/object.h>

#include <utility>

// A handle: one reference to a counted record, or empty. `handle->member` reads; `handle.modify()` is the gate for
// writing. The record's class may be incomplete wherever the handle is only copied, tested or destroyed.
template <class T> class ZK_Pointer {
public:
    using Record = T;

    ZK_Pointer() = default;
    ZK_Pointer(T const* record) noexcept { hold(record); }
    ZK_Pointer(ZK_Pointer const& other) noexcept { hold(other.counted); }
    ZK_Pointer(ZK_Pointer&& other) noexcept : counted(std::exchange(other.counted, nullptr)) {}
    ~ZK_Pointer() { release(); }

    ZK_Pointer& operator=(T const* record) noexcept {
        hold(record);
        return *this;
    }
    ZK_Pointer& operator=(ZK_Pointer const& other) noexcept { // NOLINT(bugprone-unhandled-self-assignment)
        hold(other.counted);
        return *this;
    }
    ZK_Pointer& operator=(ZK_Pointer&& other) noexcept {
        replace(std::exchange(other.counted, nullptr));
        return *this;
    }

    void release() noexcept { replace(nullptr); }

    T const* get() const noexcept { return static_cast<T const*>(counted); }
    T const* operator->() const noexcept { return get(); }
    T const& operator*() const noexcept { return *get(); }
    explicit operator bool() const noexcept { return counted != nullptr; }

    // Whether both hold the same record.
    bool operator==(ZK_Pointer const& other) const noexcept { return counted == other.counted; }

    // The record, for writing, with a new change serial. A shared one is copied first, unless `in_place` asks that
    // every holder see the change; a record that has no copy is always changed in place. The handle must not be empty.
    T& modify(bool in_place = false) { return writable(in_place); }

    // The record itself, neither copied nor stamped: for records that are an identity and not a value, as a renderer.
    T& shared() const noexcept { return const_cast<T&>(*get()); }

protected:
    // Both are const because some const operations fill an empty handle, or give it a private record to cache in.
    void hold(ZK_Counted const* record) const noexcept {
        if (record)
            record->add_reference();
        replace(record);
    }

    T& writable(bool in_place = false) const {
        bool const is_shared = counted->reference_count.load(std::memory_order_acquire) > 1;
        if (ZK_Counted const* clone = is_shared && !in_place ? counted->copy() : nullptr)
            hold(clone);
        else
            counted->stamp();
        return shared();
    }

private:
    // The old record goes last: it may be what keeps the new one, or this handle, alive.
    void replace(ZK_Counted const* record) const noexcept {
        if (ZK_Counted const* old = std::exchange(counted, record))
            old->drop_reference();
    }

    mutable ZK_Counted const* counted = nullptr;
};

// A handle on a derived record that is accepted wherever the handle `Base` is, so that handles mirror the record tree.
template <class T, class Base> class ZK_Derived_Pointer : public Base {
public:
    using Record = T;

    ZK_Derived_Pointer() = default;
    ZK_Derived_Pointer(T const* record) noexcept { this->hold(record); }

    T const* get() const noexcept { return static_cast<T const*>(Base::get()); }
    T const* operator->() const noexcept { return get(); }
    T const& operator*() const noexcept { return *get(); }
    T& modify(bool in_place = false) { return static_cast<T&>(Base::modify(in_place)); }
    T& shared() const noexcept { return const_cast<T&>(*get()); }
};
