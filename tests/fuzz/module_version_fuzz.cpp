// The reader of a module's version record, fed arbitrary files. It reads the file and never loads it: the routines
// below are the ones the loader calls before it decides whether to load.

#include "core/platform/platform.h"

#include <zorvi/core/loader.h>

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace platform = zorvi::detail::platform;

constexpr std::size_t type_room = 16;

struct Close_File {
    void operator()(std::FILE* file) const noexcept { std::fclose(file); }
};

// One file per process, so that parallel jobs do not share it.
std::string const& input_path() {
    static std::string const path = "/tmp/zorvi-module-version-" + std::to_string(::getpid()) + ".so";
    return path;
}

void write_file(std::string const& path, std::uint8_t const* data, std::size_t size) {
    std::unique_ptr<std::FILE, Close_File> file(std::fopen(path.c_str(), "wb"));
    if (!file || (size != 0 && std::fwrite(data, 1, size, file.get()) != size))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size) {
    std::string const& path = input_path();
    write_file(path, data, size);
    std::wstring const wide(path.begin(), path.end());

    std::uint32_t const block_size = platform::version_info_size(wide.c_str());
    if (block_size != 0) {
        if (block_size > size)
            std::abort(); // a record cannot be larger than its file
        std::vector<std::byte> block(block_size);
        if (platform::read_version_info(wide.c_str(), block.data(), block_size)) {
            std::uint32_t version = 0;
            static_cast<void>(platform::product_version(block.data(), block_size, version));
            wchar_t type[type_room];
            if (platform::module_type(block.data(), block_size, type, type_room)) {
                std::size_t length = 0;
                while (length < type_room && type[length])
                    ++length;
                if (length == type_room)
                    std::abort(); // the text must end inside its room
            }
            // A smaller room must cut the text, never overrun it.
            wchar_t one[1];
            if (platform::module_type(block.data(), block_size, one, 1) && one[0] != 0)
                std::abort();
        }
        // A size that differs from the record's must not be read into.
        if (block_size > 1) {
            std::vector<std::byte> smaller(block_size - 1);
            if (platform::read_version_info(wide.c_str(), smaller.data(), block_size - 1))
                std::abort();
        }
    }
    return 0;
}
