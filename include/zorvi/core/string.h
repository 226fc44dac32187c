#pragma once

#include <zorvi/core/api.h>

#include <concepts>
#include <cstddef>
#include <cstdint>

// The characters before the terminator of a text that must not be null, at most the largest int.
ZORVI_API int ZR_Wide_String_Length(wchar_t const* text) noexcept;

// A wide-character string on the memory hooks with an explicit length. The null string (length -1, no buffer) differs
// from the empty one (length 0). Copies own separate buffers. Every change that needs a block throws std::bad_alloc
// when it gets none, and then leaves the string as it was.
class ZORVI_API ZK_String {
public:
    ZK_String() noexcept = default;
    // A null text gives the null string.
    ZK_String(wchar_t const* source);
    ZK_String(ZK_String const& source);
    ZK_String(ZK_String&& source) noexcept;
    ZK_String& operator=(ZK_String const& source) {
        if (&source != this)
            copy(source);
        return *this;
    }
    ZK_String& operator=(ZK_String&& source) noexcept;
    virtual ~ZK_String();

    static void* operator new(std::size_t size);
    static void operator delete(void* block) noexcept;

    // Null for the null string; otherwise `length()` characters and a terminator.
    wchar_t const* text() const noexcept { return characters; }
    int length() const noexcept { return count; }
    bool is_null() const noexcept { return characters == nullptr; }

    // Becomes a copy of `source`. With equal lengths the buffer is reused.
    void copy(ZK_String const& source);
    // Becomes a copy of `source`, which may point into this string; null makes the null string.
    void copy(wchar_t const* source);

    // Appends `tail`, which may be this string. A null tail appends nothing; a null string counts as empty, so
    // appending a null or empty text to it gives the empty string, but appending the null string leaves it null.
    void concatenate(ZK_String const& tail);
    void concatenate(wchar_t const* tail);

    // Becomes the printf-style expansion of `format` and returns its length, or 0 for the null string. `%s` and `%c`
    // take wide characters on every platform. A null or empty format gives itself; an expansion that does not fit
    // 4095 characters, or a malformed format, gives the null string.
    int Format(wchar_t const* format, ...);
    template <std::same_as<ZK_String> Text, class... Arguments> int Format(Text const& format, Arguments... arguments) {
        return Format(format.characters, arguments...);
    }

private:
    // A block of `bytes` from the allocate hook.
    static wchar_t* alloc(std::size_t bytes);
    // A new buffer with room for `length` characters and the terminator.
    static wchar_t* alloc_characters(std::int64_t length);

    void append(wchar_t const* tail, std::int64_t tail_length);
    void take(wchar_t* buffer, int length) noexcept;

    wchar_t* characters = nullptr;
    std::int32_t count = -1;
};

ZORVI_API ZK_String operator+(ZK_String const& left, ZK_String const& right);
ZORVI_API ZK_String operator+(wchar_t const* left, ZK_String const& right);
ZORVI_API ZK_String operator+(ZK_String const& left, wchar_t const* right);
