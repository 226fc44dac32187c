#include <zorvi/core/cached_data.h>
#include <zorvi/core/global.h>
#include <zorvi/core/memory.h>
#include <zorvi/core/object.h>

#include <array>

namespace {

// Carries a record's size from `operator new` to its constructor. The block itself cannot: what it holds before
// construction is dead to the optimiser, and `new T()` zeroes it. The arguments of one `new` may contain another, so
// the blocks that await their constructor form a stack.
class Unconstructed_Blocks {
public:
    void push(void const* block, std::size_t size) {
        blocks[++top % blocks.size()] = {reinterpret_cast<std::uintptr_t>(block), size};
    }

    // Pops the newest block if `address` lies in it, and gives its size; otherwise 0.
    std::size_t claim(void const* address) {
        Entry& newest = blocks[top % blocks.size()];
        if (reinterpret_cast<std::uintptr_t>(address) - newest.start >= newest.size)
            return 0;
        --top;
        return std::exchange(newest.size, 0);
    }

private:
    struct Entry {
        std::uintptr_t start;
        std::size_t size;
    };

    std::array<Entry, 16> blocks{};
    std::size_t top = 0;
};

constinit thread_local Unconstructed_Blocks unconstructed;

} // namespace

void* ZK_Object::operator new(std::size_t size) {
    void* block = zorvi::detail::allocate(size);
    unconstructed.push(block, size);
    return block;
}

void ZK_Object::operator delete(void* block) noexcept {
    // A block is still waiting when an argument of its constructor threw.
    unconstructed.claim(block);
    ZR_ReleaseMemory(block);
}

ZK_Object::ZK_Object() noexcept : allocation_size(unconstructed.claim(this)) {}

ZK_Object::~ZK_Object() = default;

ZK_Counted::~ZK_Counted() = default;

void ZK_Counted::stamp() const noexcept { change_serial = ++ZORVI.serial_counter; }

void ZK_Counted::drop_reference() const noexcept {
    if (reference_count.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

ZK_Cached_Data::~ZK_Cached_Data() = default;
