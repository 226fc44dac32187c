#pragma once

#include <zorvi/core/api.h>

#include <utility>

// The base of whatever a driver wants to remember about a record. The record deletes it when its contents change.
class ZORVI_API ZK_Cached_Data {
public:
    virtual ~ZK_Cached_Data();
};

// The place in a record that owns a driver's cache. A copy starts empty, and drivers fill it through const records.
class ZK_Cache_Slot {
public:
    ZK_Cache_Slot() = default;
    ZK_Cache_Slot(ZK_Cache_Slot const&) noexcept {}
    ZK_Cache_Slot& operator=(ZK_Cache_Slot const& other) noexcept {
        if (&other != this)
            invalidate();
        return *this;
    }
    ~ZK_Cache_Slot() { invalidate(); }

    ZK_Cached_Data const* get() const noexcept { return cache; }
    explicit operator bool() const noexcept { return cache != nullptr; }

    // Takes `data` and deletes the former cache.
    void replace(ZK_Cached_Data const* data) const noexcept {
        if (data != cache)
            delete std::exchange(cache, data);
    }

    // Takes `data` and leaves the former cache to the driver that set it.
    void store(ZK_Cached_Data const* data) const noexcept { cache = data; }

    void invalidate() const noexcept { replace(nullptr); }

private:
    mutable ZK_Cached_Data const* cache = nullptr;
};
