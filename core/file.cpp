#include "core/platform/platform.h"

#include <zorvi/core/file.h>
#include <zorvi/core/memory.h>
#include <zorvi/core/string.h>

#include <utility>

namespace platform = zorvi::detail::platform;

ZK_File::ZK_File() noexcept : handle(platform::invalid_file()) {}

void const* ZK_File::open(int mode) {
    if (!path_name)
        return nullptr;
    switch (mode) {
    case create_new: handle = platform::open_file(path_name, platform::File_Creation::create_new); break;
    case create_always: handle = platform::open_file(path_name, platform::File_Creation::create_always); break;
    case open_existing: handle = platform::open_file(path_name, platform::File_Creation::open_existing); break;
    default:
        platform::fail_with_invalid_argument();
        handle = platform::invalid_file();
        break;
    }
    return handle;
}

int ZK_File::close() { return platform::close_file(handle) ? 1 : 0; }

namespace {

// Moves the whole buffer in as many calls as the system needs; a call that moves nothing ends it.
template <class Byte, class Transfer> int transfer_all(Byte* buffer, unsigned long count, Transfer transfer) {
    std::size_t remaining = count;
    for (;;) {
        std::size_t done = 0;
        if (!transfer(buffer, remaining, done))
            return 0;
        if (done >= remaining)
            return 1;
        if (done == 0)
            return 0;
        buffer += done;
        remaining -= done;
    }
}

} // namespace

int ZK_File::read(void* buffer, unsigned long count) {
    return transfer_all(static_cast<char*>(buffer), count, [this](char* at, std::size_t size, std::size_t& done) {
        return platform::read_file(handle, at, size, done);
    });
}

int ZK_File::write(void* buffer, unsigned long count) {
    return transfer_all(static_cast<char const*>(buffer), count,
                        [this](char const* at, std::size_t size, std::size_t& done) {
                            return platform::write_file(handle, at, size, done);
                        });
}

namespace {

using zorvi::detail::Block;

Block<wchar_t> copy_text(wchar_t const* text) {
    return text ? zorvi::detail::copy_block(text, static_cast<std::size_t>(ZR_Wide_String_Length(text)) + 1) : nullptr;
}

// The directory, a separator and the pattern, as the system's search takes them.
ZK_String search_text(wchar_t const* directory, wchar_t const* pattern) {
    ZK_String text;
    text.copy(directory);
    text.concatenate(L"\\");
    text.concatenate(pattern);
    return text;
}

} // namespace

ZK_Directory::ZK_Directory(wchar_t const* path) : path_name(copy_text(path).release()) {}

ZK_Directory::~ZK_Directory() {
    ZR_ReleaseMemory(find_data);
    ZR_ReleaseMemory(path_name);
}

void ZK_Directory::set_pathname(wchar_t const* path) {
    // Copied before the old copy goes, as `path` may be that copy.
    Block<wchar_t> const old(std::exchange(path_name, copy_text(path).release()));
}

wchar_t* ZK_Directory::first_file(void*& search, wchar_t const* pattern) {
    // Both are made before the last entry goes, as `pattern` may be its name.
    ZK_String const text = search_text(path_name, pattern);
    void* entry = zorvi::detail::allocate(platform::find_data_size());
    ZR_ReleaseMemory(std::exchange(find_data, entry));

    auto* data = static_cast<platform::Find_Data*>(find_data);
    search = platform::start_search(text.text(), data);
    if (!search)
        return nullptr;
    while (platform::is_directory(data)) {
        if (!platform::next_entry(search, data)) {
            platform::end_search(search);
            search = nullptr;
            return nullptr;
        }
    }
    return platform::entry_name(data);
}

wchar_t* ZK_Directory::next_file(void*& search) {
    if (!find_data || !search)
        return nullptr;
    auto* data = static_cast<platform::Find_Data*>(find_data);
    do {
        if (!platform::next_entry(search, data))
            return nullptr;
    } while (platform::is_directory(data));
    return platform::entry_name(data);
}

void ZK_Directory::end_file_search(void*& search) {
    if (search)
        platform::end_search(search);
}
