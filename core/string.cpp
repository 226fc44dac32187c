#include <zorvi/core/memory.h>
#include <zorvi/core/scratch_array.h>
#include <zorvi/core/string.h>

#include <algorithm>
#include <climits>
#include <cstdarg>
#include <cwchar>
#include <new>
#include <string_view>
#include <utility>

namespace {

constexpr int format_room = 4096;

void copy_characters(wchar_t* target, wchar_t const* source, std::int64_t count) noexcept {
    std::copy_n(source, count, target);
}

// Rewrites a format so that `%s` and `%c` without a size take wide characters, whatever the runtime's convention for
// them in wide formats. The result is at most one and a half times as long, plus its terminator.
void widen_conversions(wchar_t const* format, wchar_t* target) noexcept {
    constexpr std::wstring_view flags_and_widths = L"-+ #0123456789.*'";
    constexpr std::wstring_view sizes = L"hlLqjztIw";
    auto const is_in = [](std::wstring_view set, wchar_t character) {
        return character && set.find(character) != std::wstring_view::npos;
    };
    for (wchar_t const* at = format; *at;) {
        if ((*target++ = *at++) != L'%')
            continue;
        while (is_in(flags_and_widths, *at))
            *target++ = *at++;
        if (!is_in(sizes, *at) && (*at == L's' || *at == L'c'))
            *target++ = L'l';
        while (is_in(sizes, *at))
            *target++ = *at++;
        if (*at)
            *target++ = *at++;
    }
    *target = 0;
}

} // namespace

int ZR_Wide_String_Length(wchar_t const* text) noexcept {
    return static_cast<int>(std::min<std::size_t>(std::wcslen(text), INT_MAX));
}

wchar_t* ZK_String::alloc(std::size_t bytes) { return static_cast<wchar_t*>(zorvi::detail::allocate(bytes)); }

wchar_t* ZK_String::alloc_characters(std::int64_t length) {
    // The length must stay an int, and so must the room with its terminator.
    if (length >= INT_MAX)
        throw std::bad_alloc();
    return alloc(zorvi::detail::array_bytes(static_cast<std::size_t>(length) + 1, sizeof(wchar_t)));
}

void* ZK_String::operator new(std::size_t size) { return zorvi::detail::allocate(size); }

void ZK_String::operator delete(void* block) noexcept { ZR_ReleaseMemory(block); }

ZK_String::ZK_String(wchar_t const* source) { copy(source); }

ZK_String::ZK_String(ZK_String const& source) {
    if (source.is_null())
        return;
    characters = alloc_characters(source.count);
    copy_characters(characters, source.characters, source.count + std::int64_t{1});
    count = source.count;
}

ZK_String::ZK_String(ZK_String&& source) noexcept
    : characters(std::exchange(source.characters, nullptr)), count(std::exchange(source.count, -1)) {}

ZK_String& ZK_String::operator=(ZK_String&& source) noexcept {
    std::swap(characters, source.characters);
    std::swap(count, source.count);
    return *this;
}

ZK_String::~ZK_String() { ZR_ReleaseMemory(characters); }

void ZK_String::take(wchar_t* buffer, int length) noexcept {
    ZR_ReleaseMemory(std::exchange(characters, buffer));
    count = buffer ? length : -1;
}

void ZK_String::copy(ZK_String const& source) {
    if (source.characters == characters)
        return;
    if (source.is_null())
        return take(nullptr, -1);
    if (source.count != count) {
        // The new buffer comes first, so that a failure leaves this string whole.
        wchar_t* buffer = alloc_characters(source.count);
        take(buffer, source.count);
    }
    copy_characters(characters, source.characters, source.count + std::int64_t{1});
}

void ZK_String::copy(wchar_t const* source) {
    if (!source)
        return take(nullptr, -1);
    int const length = ZR_Wide_String_Length(source);
    wchar_t* buffer = alloc_characters(length);
    copy_characters(buffer, source, length + std::int64_t{1});
    take(buffer, length);
}

void ZK_String::concatenate(ZK_String const& tail) {
    if (!tail.is_null())
        append(tail.characters, tail.count);
}

void ZK_String::concatenate(wchar_t const* tail) { append(tail, tail ? ZR_Wide_String_Length(tail) : 0); }

void ZK_String::append(wchar_t const* tail, std::int64_t tail_length) {
    std::int64_t const head_length = std::max(count, 0);
    wchar_t* buffer = alloc_characters(head_length + tail_length);
    copy_characters(buffer, characters, head_length);
    copy_characters(buffer + head_length, tail, tail_length);
    buffer[head_length + tail_length] = 0;
    // The old buffer goes last: the tail may lie in it.
    take(buffer, static_cast<int>(head_length + tail_length));
}

int ZK_String::Format(wchar_t const* format, ...) {
    if (!format || !*format) {
        copy(format);
        return std::max(count, 0);
    }
    ZK_Scratch_Array<wchar_t, 256> widened(2 * std::ptrdiff_t{ZR_Wide_String_Length(format)} + 1);
    widen_conversions(format, widened.data());
    wchar_t expansion[format_room];
    std::va_list arguments;
    va_start(arguments, format);
    int const written = std::vswprintf(expansion, format_room, widened.data(), arguments);
    va_end(arguments);
    copy(written >= 0 && written < format_room ? expansion : nullptr);
    return std::max(count, 0);
}

ZK_String operator+(ZK_String const& left, ZK_String const& right) {
    ZK_String sum(left);
    sum.concatenate(right);
    return sum;
}

ZK_String operator+(wchar_t const* left, ZK_String const& right) {
    ZK_String sum(left);
    sum.concatenate(right);
    return sum;
}

ZK_String operator+(ZK_String const& left, wchar_t const* right) {
    ZK_String sum(left);
    sum.concatenate(right);
    return sum;
}
