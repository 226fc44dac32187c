#pragma once

// The operating system behind one small interface. posix.cpp and windows.cpp implement it; no other code of the
// library calls the system. Texts are wide; the narrow "ANSI" form is the system's code page on Windows and UTF-8
// elsewhere. Paths longer than `max_path` characters are refused rather than cut.

#include <zorvi/core/memory.h>

#include <cstddef>
#include <cstdint>
#include <fstream>

namespace zorvi::detail::platform {

inline constexpr std::size_t max_path = 260;

// The calling thread's last system error code.
std::uint32_t last_error() noexcept;

// Marks the last error as an invalid argument, for a call that fails before it reaches the system.
void fail_with_invalid_argument() noexcept;

// Files are system handles; a descriptor is carried in the pointer on POSIX.
using File_Handle = void*;
File_Handle invalid_file() noexcept;

enum class File_Creation { create_new, create_always, open_existing };

// Opens for reading and writing, not shared. Gives `invalid_file()` on failure.
File_Handle open_file(wchar_t const* path, File_Creation creation) noexcept;
bool close_file(File_Handle file) noexcept;

// Each moves up to `count` bytes at the current position and tells how many in `done`; false when the call failed.
bool read_file(File_Handle file, void* buffer, std::size_t count, std::size_t& done) noexcept;
bool write_file(File_Handle file, void const* buffer, std::size_t count, std::size_t& done) noexcept;

// Opens a narrow stream on the file for appending, shared with other readers and writers.
void open_for_appending(std::ofstream& stream, wchar_t const* path);

// A directory search. The entry last found lives in a block of `find_data_size()` bytes that the caller owns.
struct Find_Data;
using Search_Handle = void*;
std::size_t find_data_size() noexcept;

// Starts a search for `pattern`, a directory, a separator and a wildcard pattern, and puts the first entry, files
// and directories alike, into `entry`. Null when nothing matches or the directory cannot be read.
Search_Handle start_search(wchar_t const* pattern, Find_Data* entry);
// The next matching entry; false at the end of the search.
bool next_entry(Search_Handle search, Find_Data* entry) noexcept;
void end_search(Search_Handle search) noexcept;
bool is_directory(Find_Data const* entry) noexcept;
wchar_t* entry_name(Find_Data* entry) noexcept;

// Looks for the file `name` in the folders of `path`, separated by ';', or in the system's default order where
// `path` is null. On success `found` holds its full path and `file_part` points at the file name in it.
bool search_path(wchar_t const* path, wchar_t const* name, wchar_t (&found)[max_path], wchar_t const*& file_part);

using Module_Handle = void*;
Module_Handle load_module(wchar_t const* path) noexcept;
void* find_routine(Module_Handle module, char const* name) noexcept;
void release_module(Module_Handle module) noexcept;

// A module's version resource, read from its file without loading it: its size in bytes (0 where it has none or
// the file cannot be read), then the block itself.
std::uint32_t version_info_size(wchar_t const* path);
bool read_version_info(wchar_t const* path, void* block, std::uint32_t size);
// The upper 32 bits of the product version; false when the block has no fixed version.
bool product_version(void const* block, std::uint32_t size, std::uint32_t& most_significant) noexcept;
// The text of "ModuleType", cut to `capacity` characters; false when the block has none.
bool module_type(void const* block, std::uint32_t size, wchar_t* text, std::size_t capacity) noexcept;

// The characters of a variable's value with the terminator, or 0 when it is not set.
std::size_t environment_size(wchar_t const* name);
// Copies the value with its terminator; false when it is not set or does not fit.
bool get_environment(wchar_t const* name, wchar_t* value, std::size_t capacity);
// A null value removes the variable.
bool set_environment(wchar_t const* name, wchar_t const* value);

// A variable as it is when this is made, put back when it goes: removed again when it was not set. All that putting it
// back needs is taken here, so that it cannot fail for want of memory; making it throws std::bad_alloc.
class Saved_Variable {
public:
    explicit Saved_Variable(wchar_t const* name);
    ~Saved_Variable();
    Saved_Variable(Saved_Variable const&) = delete;
    Saved_Variable& operator=(Saved_Variable const&) = delete;

private:
#if defined(_WIN32)
    using System_Character = wchar_t;
#else
    using System_Character = char;
#endif
    Block<System_Character> name;
    Block<System_Character> value; // null when the variable was not set
};

// Converts to the narrow form and gives the bytes that it takes with its terminator; writes them only when they fit
// in `capacity`. 0 when the text cannot be converted.
std::size_t to_ansi(wchar_t const* text, char* narrow, std::size_t capacity) noexcept;

void debugger_output(wchar_t const* text) noexcept;

enum class Answer { ok, cancel };

// An OK and Cancel box with the error icon, task-modal, without owner window. Answers OK at once where no user can
// be asked, after printing the text.
Answer message_box(wchar_t const* text, wchar_t const* caption) noexcept;

// Whether the Shift key is down, or was pressed since the last question.
bool shift_key_pressed() noexcept;

} // namespace zorvi::detail::platform
