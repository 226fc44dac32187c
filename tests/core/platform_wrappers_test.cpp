/*
 * Calls the wrappers around system functions and checks what they leave behind: plausible memory
 * figures, and a numeric locale of "C" even when a printer or driver does not exist.
 */
#include <zorvi/core/platform_wrappers.h>

#include <gtest/gtest.h>

#include <clocale>
#include <functional>
#include <string>

namespace {

TEST(Platform_Wrappers, TellTheMemoryStatus) {
    // Starts outside the range of a percentage, so a value that was never written fails the check.
    unsigned long load = 1000;
    unsigned long long physical = 0;
    unsigned long long address_space = 0;
    ASSERT_TRUE(zrvGetGlobalMemoryStatusEx(load, physical, address_space));
    EXPECT_LE(load, 100UL);
    EXPECT_GT(physical, 0ULL);
    EXPECT_GT(address_space, 0ULL);
}

// Another numeric locale than "C", where the system has one.
bool leave_the_c_locale() {
    // setlocale gives null for a name the system lacks, and the empty name asks for the
    // environment's own locale, which may be "C" again.
    for (char const* name : {"C.UTF-8", "en_US.UTF-8", "English", ""})
        if (char const* set = std::setlocale(LC_NUMERIC, name); set && std::string(set) != "C")
            return true;
    return false;
}

TEST(Platform_Wrappers, LeaveTheNumericLocaleAtCEvenWhenTheyFail) {
    wchar_t no_device[] = L"no such printer";
    std::function<void()> const calls[] = {
        [] { zrvCreateDC(L"no such driver", L"no such device", nullptr, nullptr); },
        [&] { zrvDocumentProperties(nullptr, nullptr, no_device, nullptr, nullptr, 0); },
        [] { zrvDeviceCapabilities(L"no such printer", L"no such port", 0, nullptr, nullptr); },
    };
    for (auto const& call : calls) {
        // Left anew before each call, since the "C" set by the previous wrapper would let the next
        // one pass without doing anything.
        if (!leave_the_c_locale())
            GTEST_SKIP() << "the system has no other numeric locale";
        call();
        EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
    }
}

} // namespace
