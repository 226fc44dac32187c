/*
 * Implements the platform interface on Linux with descriptors, readdir, the dynamic loader, the
 * environment and standard error. Wide text goes to the system as UTF-8 through narrow or
 * narrow_into, and system text comes back through decode. Module versions are read from a section
 * of the ELF file on disk, so nothing has to be loaded for them. Taking a block may throw
 * std::bad_alloc; the noexcept functions that do so catch it and report an ordinary failure. Of
 * the zrv functions at the end, the memory query asks the system and the printing ones only fail.
 */
#include "core/platform/platform.h"

#include <zorvi/core/loader.h>
#include <zorvi/core/memory.h>
#include <zorvi/core/platform_wrappers.h>

#include <dirent.h>
#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <fnmatch.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <limits>
#include <new>

namespace zorvi::detail::platform {
namespace {

// UTF-8 takes at most four bytes for a character.
constexpr std::size_t utf8_per_character = 4;
constexpr std::uint32_t largest_code_point = 0x10FFFF;
// These are halves of UTF-16 pairs and not characters, so UTF-8 has no form for them.
constexpr std::uint32_t surrogates_first = 0xD800;
constexpr std::uint32_t surrogates_last = 0xDFFF;

// Appends the UTF-8 form of `c` and gives the bytes written, or 0 when it is no character.
std::size_t encode(std::uint32_t c, char* out) noexcept {
    auto const byte = [](std::uint32_t value) { return static_cast<char>(static_cast<unsigned char>(value)); };
    if (c < 0x80) {
        out[0] = byte(c);
        return 1;
    }
    // Six bits go into the last byte and the rest into the first: 0xE9 becomes 0xC3 0xA9.
    if (c < 0x800) {
        out[0] = byte(0xC0 | c >> 6);
        out[1] = byte(0x80 | (c & 0x3F));
        return 2;
    }
    if (c >= surrogates_first && c <= surrogates_last)
        return 0;
    if (c < 0x10000) {
        out[0] = byte(0xE0 | c >> 12);
        out[1] = byte(0x80 | (c >> 6 & 0x3F));
        out[2] = byte(0x80 | (c & 0x3F));
        return 3;
    }
    // A wide character with a negative value arrives as a huge number and is refused here.
    if (c > largest_code_point)
        return 0;
    out[0] = byte(0xF0 | c >> 18);
    out[1] = byte(0x80 | (c >> 12 & 0x3F));
    out[2] = byte(0x80 | (c >> 6 & 0x3F));
    out[3] = byte(0x80 | (c & 0x3F));
    return 4;
}

// Decodes UTF-8 into `wide` (room for `capacity` characters with the terminator); false when it does not fit. A byte
// that starts no valid sequence stands for itself, so that every name of the file system can be shown.
bool decode(char const* text, wchar_t* wide, std::size_t capacity) noexcept {
    // With a signed char, bytes from 0x80 up would be negative and fail the comparisons with lead
    // bytes below.
    auto const* in = reinterpret_cast<unsigned char const*>(text);
    std::size_t used = 0;
    while (*in) {
        // One place stays free for the terminator. When this fails, the characters already written
        // have no terminator, so the caller must not use them as text.
        if (used + 1 >= capacity)
            return false;
        std::uint32_t c = *in;
        // The lead byte tells how many bytes follow. A stray continuation byte counts as a
        // sequence of one and keeps its full value through the mask 0xFF.
        int following = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        c &= following == 3 ? 0x07 : following == 2 ? 0x0F : following == 1 ? 0x1F : 0xFF;
        int taken = 1;
        // The terminator is no continuation byte, so a sequence cut off at the end of the text
        // stops the loop before it reads further.
        for (; taken <= following && (in[taken] & 0xC0) == 0x80; ++taken)
            c = c << 6 | (in[taken] & 0x3F);
        // A lone 0xE9 before an 'a' becomes the character U+00E9; only that byte is taken, and the
        // 'a' is decoded by itself.
        if (taken <= following || c > largest_code_point) {
            c = *in;
            taken = 1;
        }
        wide[used++] = static_cast<wchar_t>(c);
        in += taken;
    }
    // Empty text still writes its terminator, so capacity must be at least 1.
    wide[used] = 0;
    return true;
}

// The narrow form of the first `length` characters of `text`; false when it does not fit or cannot be converted.
template <std::size_t Room>
bool narrow_into(wchar_t const* text, std::size_t length, char (&narrow_text)[Room]) noexcept {
    std::size_t used = 0;
    // Taking a length lets search_path convert one folder out of a longer list without copying it
    // first.
    for (std::size_t i = 0; i < length; ++i) {
        char bytes[utf8_per_character];
        std::size_t const size = encode(static_cast<std::uint32_t>(text[i]), bytes);
        // The comparison leaves a byte for the terminator: with Room 8, at most 7 bytes of text
        // fit.
        if (size == 0 || used + size >= Room)
            return false;
        std::memcpy(narrow_text + used, bytes, size);
        used += size;
    }
    narrow_text[used] = 0;
    return true;
}

// A narrow copy of a wide text on the memory hooks.
Block<char> narrow(wchar_t const* text) {
    // The first pass only measures. Text that cannot be converted gives null, while empty text
    // gives a block with just the terminator, so callers can tell the two apart.
    std::size_t const size = to_ansi(text, nullptr, 0);
    if (size == 0)
        return nullptr;
    Block<char> block = make_block<char>(size);
    to_ansi(text, block.get(), size);
    return block;
}

// Descriptors travel in the pointer of a file handle.
int descriptor(File_Handle file) noexcept { return static_cast<int>(reinterpret_cast<std::intptr_t>(file)); }

// Anything that is not a directory counts, devices and pipes too. Links are followed, so a
// dangling one does not count.
bool is_regular_file(char const* path) noexcept {
    struct stat status {};
    return ::stat(path, &status) == 0 && !S_ISDIR(status.st_mode);
}

} // namespace

// Each thread has its own errno, but later calls may change it, so it must be read right after the
// failure.
std::uint32_t last_error() noexcept { return static_cast<std::uint32_t>(errno); }

void fail_with_invalid_argument() noexcept { errno = EINVAL; }

// Descriptor 0 is valid and travels as a null pointer, so null cannot mark failure; -1 can, as
// open gives no such descriptor.
File_Handle invalid_file() noexcept { return reinterpret_cast<File_Handle>(std::intptr_t{-1}); }

File_Handle open_file(wchar_t const* path, File_Creation creation) noexcept {
    // O_CLOEXEC keeps the descriptor from passing to a program that this process executes.
    int flags = O_RDWR | O_CLOEXEC;
    switch (creation) {
    // O_EXCL makes the system refuse a file that exists, in the same step that creates it, so no
    // other process can slip in between. Without O_CREAT, as for open_existing, a missing file is
    // an error.
    case File_Creation::create_new: flags |= O_CREAT | O_EXCL; break;
    case File_Creation::create_always: flags |= O_CREAT | O_TRUNC; break;
    case File_Creation::open_existing: break;
    }
    try {
        Block<char> const name = narrow(path);
        if (!name) {
            // No system call has run yet, so last_error would otherwise give a stale code.
            errno = EILSEQ;
            return invalid_file();
        }
        // The process's umask takes its bits away from this mode.
        constexpr mode_t readable_and_writable = 0666;
        int const file = ::open(name.get(), flags, readable_and_writable);
        return file < 0 ? invalid_file() : reinterpret_cast<File_Handle>(std::intptr_t{file});
    } catch (std::bad_alloc const&) {
        // The function is noexcept, so the exception has to end here and become an error code.
        errno = ENOMEM;
        return invalid_file();
    }
}

bool close_file(File_Handle file) noexcept { return ::close(descriptor(file)) == 0; }

bool read_file(File_Handle file, void* buffer, std::size_t count, std::size_t& done) noexcept {
    ssize_t const moved = ::read(descriptor(file), buffer, count);
    // At the end of the file the call succeeds with done at 0, which is how a caller tells the end
    // from a failure.
    done = moved > 0 ? static_cast<std::size_t>(moved) : 0;
    return moved >= 0;
}

bool write_file(File_Handle file, void const* buffer, std::size_t count, std::size_t& done) noexcept {
    ssize_t const moved = ::write(descriptor(file), buffer, count);
    done = moved > 0 ? static_cast<std::size_t>(moved) : 0;
    // Fewer bytes than asked for still count as success, so the caller must compare done with
    // count.
    return moved >= 0;
}

// If the path cannot be converted, the stream is not opened, which the caller sees by testing it.
void open_for_appending(std::ofstream& stream, wchar_t const* path) {
    if (Block<char> const name = narrow(path))
        stream.open(name.get(), std::ios::out | std::ios::app);
}

// Callers know only the size and supply a raw block, so the members must stay plain data that
// needs no constructor.
struct Find_Data {
    wchar_t name[max_path];
    bool directory;
};

std::size_t find_data_size() noexcept { return sizeof(Find_Data); }

namespace {

// An open directory with the pattern that its entries must match.
struct Search {
    DIR* directory;
    // Owns the bytes that pattern, and mostly folder, point into, so it must live as long as they
    // are used.
    Block<char> text;
    char const* folder;
    char const* pattern;
};

// Splits at the last separator of either kind, as the search text may be built with either.
char* last_separator(char* text) noexcept {
    // Searching byte by byte is sound in UTF-8, where all bytes of a longer sequence are 0x80 or
    // above and cannot look like a separator.
    char* found = nullptr;
    for (char* c = text; *c; ++c)
        if (*c == '/' || *c == '\\')
            found = c;
    return found;
}

} // namespace

bool next_entry(Search_Handle handle, Find_Data* entry) noexcept {
    auto* search = static_cast<Search*>(handle);
    while (dirent const* found = ::readdir(search->directory)) {
        // With no flags, matching depends on case and a wildcard also matches a leading dot, so
        // "*" yields "." and "..". A name too long for the entry is passed over, not cut.
        if (::fnmatch(search->pattern, found->d_name, 0) != 0 || !decode(found->d_name, entry->name, max_path))
            continue;
        // Some file systems leave the kind unknown, and a link must be followed to learn what it
        // leads to; both go on to stat.
        if (found->d_type != DT_UNKNOWN && found->d_type != DT_LNK) {
            entry->directory = found->d_type == DT_DIR;
            return true;
        }
        // The entry's kind needs its full path: folder, separator, name.
        std::size_t const folder_length = std::strlen(search->folder);
        std::size_t const name_length = std::strlen(found->d_name);
        char path[PATH_MAX];
        // The 2 covers the separator and the terminator.
        if (folder_length + name_length + 2 > sizeof path)
            continue;
        std::memcpy(path, search->folder, folder_length);
        path[folder_length] = '/';
        std::memcpy(path + folder_length + 1, found->d_name, name_length + 1);
        struct stat status {};
        // A dangling link makes stat fail and is reported as something other than a directory.
        entry->directory = ::stat(path, &status) == 0 && S_ISDIR(status.st_mode);
        return true;
    }
    return false;
}

Search_Handle start_search(wchar_t const* pattern, Find_Data* entry) {
    Block<char> text = narrow(pattern);
    if (!text)
        return nullptr;
    char* separator = last_separator(text.get());
    char const* folder = ".";
    char const* wildcard = text.get();
    if (separator) {
        *separator = 0;
        folder = separator == text.get() ? "/" : text.get();
        wildcard = separator + 1;
    }
    void* room = allocate(sizeof(Search));
    // The null directory lets end_search clean up when opendir fails. The pointers were taken
    // before the text is handed over, so they rely on its bytes keeping their address.
    auto* search = new (room) Search{nullptr, std::move(text), folder, wildcard};
    search->directory = ::opendir(folder);
    if (search->directory && next_entry(search, entry))
        return search;
    // Serves both failures, a directory that did not open and one without a match.
    end_search(search);
    return nullptr;
}

void end_search(Search_Handle handle) noexcept {
    if (auto* search = static_cast<Search*>(handle)) {
        if (search->directory)
            ::closedir(search->directory);
        // The object was built by placement new in a block from allocate, so it is destroyed by
        // hand, which frees its text, and the block goes back to the memory hooks.
        search->~Search();
        ZR_ReleaseMemory(search);
    }
}

bool is_directory(Find_Data const* entry) noexcept { return entry->directory; }

wchar_t* entry_name(Find_Data* entry) noexcept { return entry->name; }

namespace {

// Tries `folder` (of `length` bytes) joined with `name`; fills `found` when the file exists there.
bool try_folder(char const* folder, std::size_t length, char const* name, wchar_t (&found)[max_path],
                wchar_t const*& file_part) {
    char path[PATH_MAX];
    std::size_t used = 0;
    // A length of 0 means the current directory itself, which search_path uses on purpose.
    if (length == 0 || folder[0] != '/') {
        // A relative folder counts from the current directory, and the result is a full path.
        if (!::getcwd(path, sizeof path))
            return false;
        used = std::strlen(path);
        if (length != 0)
            path[used++] = '/';
    }
    std::size_t const name_length = std::strlen(name);
    // Leaves room for one more separator and the terminator before anything is copied.
    if (used + length + name_length + 2 > sizeof path)
        return false;
    std::memcpy(path + used, folder, length);
    used += length;
    if (used == 0 || path[used - 1] != '/')
        path[used++] = '/';
    std::memcpy(path + used, name, name_length + 1);
    // A path too long for found counts as not found here, and the caller's search goes on with the
    // next folder.
    if (!is_regular_file(path) || !decode(path, found, max_path))
        return false;
    wchar_t const* last = std::wcsrchr(found, L'/');
    // The result points into the caller's array and is valid only as long as that array is.
    file_part = last ? last + 1 : found;
    return true;
}

// Tries each folder of a list whose folders are separated by `separator`.
bool try_folders(char const* list, char separator, char const* name, wchar_t (&found)[max_path],
                 wchar_t const*& file_part) {
    // The increment steps over the separator that start was left on: in "a:b" it moves from the
    // ':' to "b". Empty entries, as in "a::b", are skipped.
    for (char const* start = list;; ++start) {
        char const* end = std::strchr(start, separator);
        std::size_t const length = end ? static_cast<std::size_t>(end - start) : std::strlen(start);
        if (length != 0 && try_folder(start, length, name, found, file_part))
            return true;
        if (!end)
            return false;
        start = end;
    }
}

// The folder of the running program, as the system's default order begins with it.
bool try_program_folder(char const* name, wchar_t (&found)[max_path], wchar_t const*& file_part) {
    char program[PATH_MAX];
    // readlink writes no terminator, so one byte is held back for it.
    ssize_t const length = ::readlink("/proc/self/exe", program, sizeof program - 1);
    if (length <= 0)
        return false;
    program[length] = 0;
    char* separator = std::strrchr(program, '/');
    return separator && try_folder(program, static_cast<std::size_t>(separator - program), name, found, file_part);
}

} // namespace

bool search_path(wchar_t const* path, wchar_t const* name, wchar_t (&found)[max_path], wchar_t const*& file_part) {
    // Nothing here takes a block, so that giving a module back cannot fail for want of memory.
    char file[PATH_MAX];
    // A name that is empty, too long or not convertible finds nothing.
    if (!narrow_into(name, std::wcslen(name), file) || !file[0])
        return false;
    // A full path is tested by itself, and the folders in path are not looked at.
    if (file[0] == '/') {
        if (!is_regular_file(file) || !decode(file, found, max_path))
            return false;
        // The text begins with '/', so the search for a separator cannot give null.
        file_part = std::wcsrchr(found, L'/') + 1;
        return true;
    }
    if (path) {
        // This loop ends only by returning, so the default order below applies only when path is
        // null. A folder that cannot be converted is passed over.
        for (wchar_t const* start = path;; ++start) {
            wchar_t const* end = std::wcschr(start, L';');
            std::size_t const length = end ? static_cast<std::size_t>(end - start) : std::wcslen(start);
            char folder[PATH_MAX];
            if (length != 0 && narrow_into(start, length, folder) &&
                try_folder(folder, std::strlen(folder), file, found, file_part))
                return true;
            if (!end)
                return false;
            start = end;
        }
    }
    // The default order is the program's folder, the current directory, then LD_LIBRARY_PATH,
    // whose folders are separated by ':' and not ';'.
    if (try_program_folder(file, found, file_part) || try_folder("", 0, file, found, file_part))
        return true;
    char const* library_path = std::getenv("LD_LIBRARY_PATH");
    return library_path && try_folders(library_path, ':', file, found, file_part);
}

Module_Handle load_module(wchar_t const* path) noexcept {
    try {
        Block<char> const name = narrow(path);
        // RTLD_NOW resolves the functions at once, so a missing one fails the load and not some
        // later call. RTLD_LOCAL keeps the module's symbols from libraries loaded after it.
        return name ? ::dlopen(name.get(), RTLD_NOW | RTLD_LOCAL) : nullptr;
    } catch (std::bad_alloc const&) {
        return nullptr;
    }
}

void* find_routine(Module_Handle module, char const* name) noexcept { return ::dlsym(module, name); }

// The loader counts loads, so the module can go only after as many releases as loads.
void release_module(Module_Handle module) noexcept { ::dlclose(module); }

namespace {

// Reads exactly `size` bytes at `offset`.
bool read_at(int file, std::uint64_t offset, void* buffer, std::size_t size) noexcept {
    auto* bytes = static_cast<char*>(buffer);
    while (size != 0) {
        // pread may give fewer bytes than asked for, hence the loop, and leaves the file's
        // position alone. A result of 0 means that the file ended too early.
        ssize_t const moved = ::pread(file, bytes, size, static_cast<off_t>(offset));
        if (moved <= 0)
            return false;
        bytes += moved;
        offset += static_cast<std::uint64_t>(moved);
        size -= static_cast<std::size_t>(moved);
    }
    return true;
}

// Whether [offset, offset + size) lies inside a file of `file_size` bytes.
bool inside(std::uint64_t offset, std::uint64_t size, std::uint64_t file_size) noexcept {
    // Subtracting avoids the overflow of a sum: offset 2^64 - 1 with size 2 would wrap round to 1
    // and seem to fit.
    return offset <= file_size && size <= file_size - offset;
}

constexpr char version_section[] = ".zorvi_module";

// Finds the module's version section in a 64-bit ELF file of this machine's byte order, checking every offset and
// size against the file before it is used.
bool find_version_section(int file, std::uint64_t& offset, std::uint64_t& size) {
    struct stat status {};
    if (::fstat(file, &status) != 0 || status.st_size <= 0)
        return false;
    auto const file_size = static_cast<std::uint64_t>(status.st_size);
    Elf64_Ehdr header{};
    // The entry size must match because the table is read straight into an array of Elf64_Shdr.
    // The name index must be below the count, which also turns away a file without sections.
    if (!read_at(file, 0, &header, sizeof header) || std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0 ||
        header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_ident[EI_DATA] != ELFDATA2LSB ||
        header.e_shentsize != sizeof(Elf64_Shdr) || header.e_shstrndx >= header.e_shnum)
        return false;
    // At most 65535 entries of 64 bytes, about 4 MB, so the product cannot overflow.
    std::uint64_t const table_size = std::uint64_t{header.e_shnum} * sizeof(Elf64_Shdr);
    if (!inside(header.e_shoff, table_size, file_size))
        return false;
    Block<Elf64_Shdr> const sections = make_block<Elf64_Shdr>(header.e_shnum);
    if (!read_at(file, header.e_shoff, sections.get(), table_size))
        return false;
    Elf64_Shdr const& names = sections[header.e_shstrndx];
    // Checked before the block is made, so a damaged size cannot ask for more memory than the file
    // is long.
    if (!inside(names.sh_offset, names.sh_size, file_size))
        return false;
    Block<char> const text = make_block<char>(names.sh_size);
    if (!read_at(file, names.sh_offset, text.get(), names.sh_size))
        return false;
    for (std::size_t i = 0; i < header.e_shnum; ++i) {
        Elf64_Shdr const& section = sections[i];
        // A NOBITS section takes no bytes in the file, so its offset says nothing about content.
        // An unusable section is skipped and the search goes on.
        if (section.sh_name >= names.sh_size || section.sh_type == SHT_NOBITS ||
            !inside(section.sh_offset, section.sh_size, file_size))
            continue;
        // The name, with its terminator, must lie inside the name table.
        std::size_t const room = names.sh_size - section.sh_name;
        // The size includes the terminator, so a longer name that merely begins the same does not
        // match.
        if (room >= sizeof version_section &&
            std::memcmp(text.get() + section.sh_name, version_section, sizeof version_section) == 0) {
            offset = section.sh_offset;
            size = section.sh_size;
            return true;
        }
    }
    return false;
}

// The version section's place in the file at `path`; false when it has none.
bool locate_version(wchar_t const* path, int& file, std::uint64_t& offset, std::uint64_t& size) {
    Block<char> const name = narrow(path);
    if (!name)
        return false;
    file = ::open(name.get(), O_RDONLY | O_CLOEXEC);
    if (file < 0)
        return false;
    // On success the descriptor stays open and the caller must close it. An empty section counts
    // as none, since a size of 0 already means that, and a larger size than 32 bits can hold could
    // not be reported.
    if (find_version_section(file, offset, size) && size != 0 && size <= std::numeric_limits<std::uint32_t>::max())
        return true;
    ::close(file);
    return false;
}

ZK_Module_Version const* fixed_version(void const* block, std::uint32_t size) noexcept {
    auto const* version = static_cast<ZK_Module_Version const*>(block);
    // The size is tested first, so the signature is not read from a block too short to hold it.
    // The result points into the caller's block.
    return size >= sizeof(ZK_Module_Version) && std::memcmp(version->signature, ZK_Module_Version::expected_signature,
                                                            sizeof version->signature) == 0
               ? version
               : nullptr;
}

} // namespace

std::uint32_t version_info_size(wchar_t const* path) {
    int file = -1;
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
    if (!locate_version(path, file, offset, size))
        return 0;
    ::close(file);
    // Loses nothing, as locate_version refuses larger sizes.
    return static_cast<std::uint32_t>(size);
}

bool read_version_info(wchar_t const* path, void* block, std::uint32_t size) {
    int file = -1;
    std::uint64_t offset = 0;
    std::uint64_t found_size = 0;
    if (!locate_version(path, file, offset, found_size))
        return false;
    // The file may have changed since its size was asked for; a different size then fails without
    // writing to the block.
    bool const read = found_size == size && read_at(file, offset, block, size);
    ::close(file);
    return read;
}

bool product_version(void const* block, std::uint32_t size, std::uint32_t& most_significant) noexcept {
    ZK_Module_Version const* version = fixed_version(block, size);
    if (version)
        most_significant = version->product_version_most;
    return version != nullptr;
}

bool module_type(void const* block, std::uint32_t size, wchar_t* text, std::size_t capacity) noexcept {
    ZK_Module_Version const* version = fixed_version(block, size);
    // An empty type counts as none, and without capacity there is no room even for the terminator.
    if (!version || !version->module_type[0] || capacity == 0)
        return false;
    // The field may be filled to its last byte without a terminator, so the length is bounded by
    // the field.
    std::size_t const length = ::strnlen(version->module_type, sizeof version->module_type);
    std::size_t used = 0;
    // One place is kept for the terminator: "driver" with a capacity of 4 gives "dri".
    for (; used < length && used + 1 < capacity; ++used)
        text[used] = static_cast<wchar_t>(static_cast<unsigned char>(version->module_type[used]));
    text[used] = 0;
    return true;
}

std::size_t environment_size(wchar_t const* name) {
    Block<char> const key = narrow(name);
    char const* value = key ? std::getenv(key.get()) : nullptr;
    if (!value)
        return 0;
    // Decoding gives at most one character a byte.
    std::size_t const room = std::strlen(value) + 1;
    Block<wchar_t> const wide = make_block<wchar_t>(room);
    // A variable set to an empty value gives 1, which keeps it apart from the 0 of one that is not
    // set.
    return decode(value, wide.get(), room) ? std::wcslen(wide.get()) + 1 : 0;
}

bool get_environment(wchar_t const* name, wchar_t* value, std::size_t capacity) {
    Block<char> const key = narrow(name);
    char const* text = key ? std::getenv(key.get()) : nullptr;
    // Decoded at once, since a later change to the environment may invalidate the pointer from
    // getenv.
    return text && decode(text, value, capacity);
}

bool set_environment(wchar_t const* name, wchar_t const* value) {
    Block<char> const key = narrow(name);
    if (!key)
        return false;
    // Null removes the variable, while an empty text sets it to an empty value.
    if (!value)
        return ::unsetenv(key.get()) == 0;
    Block<char> const text = narrow(value);
    // The 1 replaces an existing value. A text that cannot be converted leaves the variable as it
    // was.
    return text && ::setenv(key.get(), text.get(), 1) == 0;
}

Saved_Variable::Saved_Variable(wchar_t const* variable) : name(narrow(variable)) {
    // Copied because the text from getenv belongs to the environment and may change with it. A
    // name that cannot be converted leaves both blocks null.
    if (char const* current = name ? std::getenv(name.get()) : nullptr)
        value = copy_block(current, std::strlen(current) + 1);
}

Saved_Variable::~Saved_Variable() {
    if (!name)
        return;
    // A variable that was set but empty has a block with just the terminator, so it is set again
    // and not removed.
    if (value)
        ::setenv(name.get(), value.get(), 1);
    else
        ::unsetenv(name.get());
}

std::size_t to_ansi(wchar_t const* text, char* narrow_text, std::size_t capacity) noexcept {
    // Counts the terminator from the start, so text is written at needed - 1: "é" needs 3 bytes.
    std::size_t needed = 1;
    char bytes[utf8_per_character];
    for (wchar_t const* c = text; *c; ++c) {
        std::size_t const length = encode(static_cast<std::uint32_t>(*c), bytes);
        if (length == 0)
            return 0;
        // Since needed only grows, once one character does not fit no later one is written, and
        // the buffer holds a plain beginning of the text.
        if (narrow_text && needed + length <= capacity)
            std::memcpy(narrow_text + needed - 1, bytes, length);
        needed += length;
    }
    // Without room for everything no terminator is written, so the caller must compare the result
    // with capacity before using the buffer.
    if (narrow_text && needed <= capacity)
        narrow_text[needed - 1] = 0;
    return needed;
}

void debugger_output(wchar_t const* text) noexcept {
    try {
        if (Block<char> const message = narrow(text))
            std::fputs(message.get(), stderr);
    } catch (std::bad_alloc const&) {
        // A fixed text needs no block, so it can be printed even when memory has run out.
        std::fputs("(a message was lost for want of memory)\n", stderr);
    }
}

Answer message_box(wchar_t const* text, wchar_t const* caption) noexcept {
    debugger_output(caption);
    debugger_output(L"\n");
    debugger_output(text);
    debugger_output(L"\n");
    // Nobody is asked, so callers go on as if the user had pressed OK.
    return Answer::ok;
}

bool shift_key_pressed() noexcept { return false; }

} // namespace zorvi::detail::platform

bool zrvGetGlobalMemoryStatusEx(unsigned long& load, unsigned long long& available_physical,
                                unsigned long long& available_virtual) {
    long const page = ::sysconf(_SC_PAGESIZE);
    long const pages = ::sysconf(_SC_PHYS_PAGES);
    long const free_pages = ::sysconf(_SC_AVPHYS_PAGES);
    // Rules out a division by zero below; the results are left untouched on failure.
    if (page <= 0 || pages <= 0 || free_pages < 0)
        return false;
    constexpr unsigned long percent = 100;
    auto const total = static_cast<unsigned long long>(pages);
    auto const free = static_cast<unsigned long long>(free_pages);
    // The free share rounds down, so the load rounds up: 255 free of 1000 pages is 25 percent free
    // and gives a load of 75.
    load = static_cast<unsigned long>(percent - free * percent / total);
    available_physical = free * static_cast<unsigned long long>(page);
    // The room of the address space: the limit set on it, or what a 64-bit process may map.
    constexpr unsigned long long user_address_space = 1ULL << 47;
    rlimit limit{};
    // This is the whole limit, without taking off what is already in use. Where no limit is set,
    // 2^47 bytes, or 128 TiB, is given.
    available_virtual = ::getrlimit(RLIMIT_AS, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
                            ? static_cast<unsigned long long>(limit.rlim_cur)
                            : user_address_space;
    return true;
}

// There is no print spooler here: each call fails, and the locale is reset as after a real one.
long zrvDocumentProperties(HWND, void*, wchar_t*, DEVMODEW*, DEVMODEW*, unsigned long) {
    // Acts on the whole process: number formatting and parsing use '.' as the decimal point from
    // here on.
    std::setlocale(LC_NUMERIC, "C");
    return -1;
}

unsigned long zrvDeviceCapabilities(wchar_t const*, wchar_t const*, unsigned short, wchar_t*, DEVMODEW const*) {
    std::setlocale(LC_NUMERIC, "C");
    // As an unsigned value this is the largest number, so a caller must compare it with the
    // converted -1 and not test for a negative one.
    return static_cast<unsigned long>(-1);
}

HDC zrvCreateDC(wchar_t const*, wchar_t const*, wchar_t const*, DEVMODEW const*) {
    std::setlocale(LC_NUMERIC, "C");
    return nullptr;
}
