#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <new>
#include <unordered_set>

namespace support {

enum class Failure { by_null, by_exception };

// Counts the library's blocks while it lives, and can fail one allocation. One at a time.
class Counting_Hooks {
public:
    Counting_Hooks();
    ~Counting_Hooks();
    Counting_Hooks(Counting_Hooks const&) = delete;
    Counting_Hooks& operator=(Counting_Hooks const&) = delete;

    // Fails the nth allocation from now on, the next being the first.
    void fail_nth(int n, Failure how = Failure::by_null);
    void stop_failing() { failing_allocation = 0; }

    bool has_failed() const { return failed; }
    int allocations() const { return requests; }
    int live_blocks() const { return static_cast<int>(live.size()); }
    std::size_t last_size() const { return last_request; }

private:
    static void* allocate(std::size_t size);
    static void release(void* block);

    std::unordered_set<void*> live;
    int requests = 0;
    int failing_allocation = 0;
    Failure failure = Failure::by_null;
    bool failed = false;
    std::size_t last_request = 0;
};

// Runs `action` with its first allocation failing, then its second, and so on until it meets no failure; by null and
// by exception. No run may leave a block behind, so `action` makes and drops all that it uses.
template <class Action> void with_each_allocation_failing(Action action) {
    for (Failure how : {Failure::by_null, Failure::by_exception}) {
        for (int n = 1;; ++n) {
            SCOPED_TRACE(testing::Message() << "allocation " << n << " fails");
            Counting_Hooks hooks;
            hooks.fail_nth(n, how);
            try {
                action();
            } catch (std::bad_alloc const&) {
                ASSERT_TRUE(hooks.has_failed());
            }
            ASSERT_EQ(hooks.live_blocks(), 0);
            if (!hooks.has_failed())
                break;
        }
    }
}

} // namespace support
