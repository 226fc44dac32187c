#pragma once

#include <zorvi/core/api.h>

#include <cstddef>

// A file read and written in whole buffers. The path is borrowed: the caller keeps it alive while the file uses it.
class ZORVI_API ZK_File {
public:
    // No path, and the system's invalid handle.
    ZK_File() noexcept;

    void set_pathname(wchar_t* path) noexcept { path_name = path; }
    wchar_t* pathname() const noexcept { return path_name; }

    enum Mode : int { create_new = 0, create_always = 1, open_existing = 2 };

    // Opens for reading and writing, not shared. `mode` is one of Mode; an existing file is truncated by
    // create_always, and create_new fails on it. Gives the handle, which is the system's invalid handle on failure,
    // or null without a path (the handle is then left as it was).
    void const* open(int mode);

    // Non-zero on success.
    int close();

    // 1 when all `count` bytes were moved, 0 when the system failed or the file ended first.
    int read(void* buffer, unsigned long count);
    int write(void* buffer, unsigned long count);

    void* handle;

private:
    wchar_t* path_name = nullptr;
};

// The files of one directory. Owns a copy of its path, taken through the memory hooks.
class ZORVI_API ZK_Directory {
public:
    ZK_Directory() noexcept = default;
    explicit ZK_Directory(wchar_t const* path);
    ZK_Directory(ZK_Directory const&) = delete;
    ZK_Directory& operator=(ZK_Directory const&) = delete;
    ~ZK_Directory();

    // A directory made with `new`, as the font engine's are, comes from the memory hooks too.
    static void* operator new(std::size_t size);
    static void operator delete(void* block) noexcept;

    // Keeps a copy of `path`, which may be the current path itself.
    void set_pathname(wchar_t const* path);
    wchar_t* pathname() const noexcept { return path_name; }

    // Starts a search for the entries of the directory that match the wildcard `pattern` and gives the first that is
    // no directory, or null. `search` receives the search, null when none was left open. A name stays valid until
    // the next search step or the directory's end.
    wchar_t* first_file(void*& search, wchar_t const* pattern);

    // The next matching file, or null at the end of the search or when none was started.
    wchar_t* next_file(void*& search);

    // Closes the search; a null search is ignored. The variable itself is left as it is.
    void end_file_search(void*& search);

private:
    // The entry last found, from the memory hooks.
    void* find_data = nullptr;
    wchar_t* path_name = nullptr;
};
