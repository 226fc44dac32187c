#pragma once

#include <zorvi/core/api.h>

#include <atomic>
#include <cstddef>
#include <cstdint>

// The base of every record. `new` and `delete` go through the memory hooks.
class ZORVI_API ZK_Object {
public:
    virtual ~ZK_Object();

    // Throws std::bad_alloc where the hook gives no block.
    static void* operator new(std::size_t size);
    static void operator delete(void* block) noexcept;

    // The bytes that `new` asked for; 0 for a record on the stack or inside another.
    std::size_t object_size() const { return allocation_size; }

protected:
    ZK_Object() noexcept;
    ZK_Object(ZK_Object const&) noexcept : ZK_Object() {}
    ZK_Object& operator=(ZK_Object const&) noexcept { return *this; }

private:
    std::size_t allocation_size;
};

// The base of every record that handles share. It is born unowned and dies with its last handle.
class ZORVI_API ZK_Counted : public ZK_Object {
public:
    ~ZK_Counted() override;

    // A new, unowned record of the same class and contents.
    virtual ZK_Counted* copy() const = 0;

    // Draws a new change serial.
    void stamp() const noexcept;

    void add_reference() const noexcept { reference_count.fetch_add(1, std::memory_order_relaxed); }
    void drop_reference() const noexcept;

    mutable std::atomic<std::int32_t> reference_count = 0;

    // Changes whenever the record does. Compare it for equality only.
    mutable std::int32_t change_serial = 0;

protected:
    ZK_Counted() noexcept { stamp(); }

    // Neither the count nor the serial is copied.
    ZK_Counted(ZK_Counted const&) noexcept : ZK_Counted() {}
    ZK_Counted& operator=(ZK_Counted const&) noexcept { return *this; }
};
