#include "core/error_log.h"
#include "core/platform/platform.h"

#include <zorvi/core/assertion.h>
#include <zorvi/core/memory.h>

#include <cstdint>
#include <cwchar>
#include <functional>
#include <new>
#include <set>
#include <string>
#include <utility>

namespace {

using namespace zorvi::detail;

// Messages and captions are built in buffers of this many characters, terminator included; longer texts are cut.
constexpr std::size_t text_room = 512;

// A text that grows up to its room and then stops.
class Bounded_Text {
public:
    Bounded_Text& operator<<(wchar_t const* text) {
        for (; text && *text && used + 1 < text_room; ++text)
            characters[used++] = *text;
        characters[used] = 0;
        return *this;
    }

    Bounded_Text& operator<<(std::int64_t number) {
        wchar_t digits[24];
        int count = 0;
        std::uint64_t magnitude =
            number < 0 ? 0 - static_cast<std::uint64_t>(number) : static_cast<std::uint64_t>(number);
        do {
            digits[count++] = static_cast<wchar_t>(L'0' + magnitude % 10);
            magnitude /= 10;
        } while (magnitude != 0);
        if (number < 0)
            digits[count++] = L'-';
        wchar_t reversed[25];
        for (int i = 0; i < count; ++i)
            reversed[i] = digits[count - 1 - i];
        reversed[count] = 0;
        return *this << reversed;
    }

    wchar_t const* text() const noexcept { return characters; }

private:
    wchar_t characters[text_room] = {};
    std::size_t used = 0;
};

using Wide_Text = std::basic_string<wchar_t, std::char_traits<wchar_t>, ZK_Allocator<wchar_t>>;
using Place = std::pair<Wide_Text, int>;
using Ignore_Set = std::set<Place, std::less<Place>, ZK_Allocator<Place>>;

// The file and line pairs that the user silenced. Built with the first dialog, torn down at unload.
Ignore_Set& ignored() {
    static Ignore_Set places;
    return places;
}

Place place_of(wchar_t const* file, int line) { return {Wide_Text(file ? file : L""), line}; }

// Writes the narrow form of the message to the log.
void log(wchar_t const* message) {
    std::size_t const size = platform::to_ansi(message, nullptr, 0);
    if (size == 0)
        return;
    Block<char> const narrow = make_block<char>(size);
    platform::to_ansi(message, narrow.get(), size);
    error_logger().write(narrow.get(), size - 1);
}

int ask_user(Bounded_Text& message, bool assertion, wchar_t const* module, wchar_t const* file, int line) {
    if (ignored().contains(place_of(file, line)))
        return 0;
    Bounded_Text caption;
    if (assertion) {
        message
            << L"\n\nClick OK to ignore and continue, or CANCEL to debug.\nShift-click to always ignore this assert.";
        caption << module << L" Assertion Failed";
    } else {
        caption << L"Complaint";
    }
    platform::Answer const answer = platform::message_box(message.text(), caption.text());
    if (platform::shift_key_pressed())
        ignored().insert(place_of(file, line));
    return answer == platform::Answer::cancel ? 1 : 0;
}

} // namespace

int ZR_Fail_Assertion(wchar_t const* expression, wchar_t const* module, wchar_t const* file, int line) {
    // Before anything else can change it.
    auto const error = static_cast<std::int32_t>(platform::last_error());
    bool const assertion = file && file[0] && line != 0;
    Bounded_Text message;
    if (assertion) {
        message << L"\nThe assertion '" << expression << L"' failed in " << file << L" at line " << line
                << L".\nThe last Win32 error code was " << error << L".\n";
    } else {
        message << expression;
    }
    platform::debugger_output(message.text());
    try {
        if (error_logger().active()) {
            log(message.text());
            return 0;
        }
        return ask_user(message, assertion, module, file, line);
    } catch (std::bad_alloc const&) {
        // A report must not fail for want of memory; what could not be kept is dropped.
        return 0;
    }
}
