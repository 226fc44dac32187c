#include "core/platform/platform.h"

#include <zorvi/core/platform_wrappers.h>

#if !defined(NOMINMAX)
#define NOMINMAX
#endif
#include <windows.h>

#include <winspool.h>

#include <algorithm>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <limits>

namespace zorvi::detail::platform {

std::uint32_t last_error() noexcept { return GetLastError(); }

void fail_with_invalid_argument() noexcept { SetLastError(ERROR_INVALID_PARAMETER); }

File_Handle invalid_file() noexcept { return INVALID_HANDLE_VALUE; }

File_Handle open_file(wchar_t const* path, File_Creation creation) noexcept {
    DWORD disposition = OPEN_EXISTING;
    switch (creation) {
    case File_Creation::create_new: disposition = CREATE_NEW; break;
    case File_Creation::create_always: disposition = CREATE_ALWAYS; break;
    case File_Creation::open_existing: break;
    }
    return CreateFileW(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
}

bool close_file(File_Handle file) noexcept { return CloseHandle(file) != 0; }

namespace {

// One call moves at most what a DWORD counts; the callers loop for the rest.
DWORD one_call(std::size_t count) noexcept {
    return static_cast<DWORD>(std::min<std::size_t>(count, std::numeric_limits<DWORD>::max()));
}

} // namespace

bool read_file(File_Handle file, void* buffer, std::size_t count, std::size_t& done) noexcept {
    DWORD moved = 0;
    bool const succeeded = ReadFile(file, buffer, one_call(count), &moved, nullptr) != 0;
    done = moved;
    return succeeded;
}

bool write_file(File_Handle file, void const* buffer, std::size_t count, std::size_t& done) noexcept {
    DWORD moved = 0;
    bool const succeeded = WriteFile(file, buffer, one_call(count), &moved, nullptr) != 0;
    done = moved;
    return succeeded;
}

void open_for_appending(std::ofstream& stream, wchar_t const* path) {
    stream.open(path, std::ios::out | std::ios::app);
}

struct Find_Data : WIN32_FIND_DATAW {};

std::size_t find_data_size() noexcept { return sizeof(Find_Data); }

Search_Handle start_search(wchar_t const* pattern, Find_Data* entry) {
    HANDLE const search = FindFirstFileW(pattern, entry);
    return search == INVALID_HANDLE_VALUE ? nullptr : search;
}

bool next_entry(Search_Handle search, Find_Data* entry) noexcept { return FindNextFileW(search, entry) != 0; }

void end_search(Search_Handle search) noexcept { FindClose(search); }

bool is_directory(Find_Data const* entry) noexcept { return (entry->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0; }

wchar_t* entry_name(Find_Data* entry) noexcept { return entry->cFileName; }

bool search_path(wchar_t const* path, wchar_t const* name, wchar_t (&found)[max_path], wchar_t const*& file_part) {
    wchar_t* part = nullptr;
    DWORD const length = SearchPathW(path, name, nullptr, max_path, found, &part);
    if (length == 0 || length >= max_path)
        return false;
    file_part = part ? part : found;
    return true;
}

Module_Handle load_module(wchar_t const* path) noexcept { return LoadLibraryW(path); }

void* find_routine(Module_Handle module, char const* name) noexcept {
    return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(module), name));
}

void release_module(Module_Handle module) noexcept { FreeLibrary(static_cast<HMODULE>(module)); }

std::uint32_t version_info_size(wchar_t const* path) {
    DWORD ignored = 0;
    return GetFileVersionInfoSizeW(path, &ignored);
}

bool read_version_info(wchar_t const* path, void* block, std::uint32_t size) {
    return GetFileVersionInfoW(path, 0, size, block) != 0;
}

bool product_version(void const* block, std::uint32_t, std::uint32_t& most_significant) noexcept {
    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(block, L"\\", &value, &length) || length < sizeof(VS_FIXEDFILEINFO))
        return false;
    auto const* fixed = static_cast<VS_FIXEDFILEINFO const*>(value);
    constexpr DWORD fixed_signature = 0xFEEF04BD;
    if (fixed->dwSignature != fixed_signature)
        return false;
    most_significant = fixed->dwProductVersionMS;
    return true;
}

bool module_type(void const* block, std::uint32_t, wchar_t* text, std::size_t capacity) noexcept {
    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(block, L"\\StringFileInfo\\040904b0\\ModuleType", &value, &length) || capacity == 0)
        return false;
    auto const* source = static_cast<wchar_t const*>(value);
    std::size_t used = 0;
    for (; used < length && source[used] && used + 1 < capacity; ++used)
        text[used] = source[used];
    text[used] = 0;
    return true;
}

std::size_t environment_size(wchar_t const* name) { return GetEnvironmentVariableW(name, nullptr, 0); }

bool get_environment(wchar_t const* name, wchar_t* value, std::size_t capacity) {
    if (capacity == 0)
        return false;
    SetLastError(ERROR_SUCCESS);
    DWORD const length = GetEnvironmentVariableW(name, value, one_call(capacity));
    return length < capacity && (length != 0 || GetLastError() != ERROR_ENVVAR_NOT_FOUND);
}

// Through the runtime, which changes the process's environment and keeps its own copy, read by getenv, in step.
bool set_environment(wchar_t const* name, wchar_t const* value) { return _wputenv_s(name, value ? value : L"") == 0; }

std::size_t to_ansi(wchar_t const* text, char* narrow, std::size_t capacity) noexcept {
    int const needed = WideCharToMultiByte(CP_ACP, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (needed <= 0)
        return 0;
    auto const size = static_cast<std::size_t>(needed);
    if (size <= capacity)
        WideCharToMultiByte(CP_ACP, 0, text, -1, narrow, needed, nullptr, nullptr);
    return size;
}

void debugger_output(wchar_t const* text) noexcept { OutputDebugStringW(text); }

Answer message_box(wchar_t const* text, wchar_t const* caption) noexcept {
    UINT const style = MB_OKCANCEL | MB_ICONERROR | MB_TASKMODAL | MB_DEFAULT_DESKTOP_ONLY;
    return MessageBoxW(nullptr, text, caption, style) == IDCANCEL ? Answer::cancel : Answer::ok;
}

bool shift_key_pressed() noexcept {
    // The high bit says the key is down, the low bit that it was pressed since the last question.
    constexpr SHORT down = static_cast<SHORT>(0x8000);
    constexpr SHORT pressed_since = 0x0001;
    return (GetAsyncKeyState(VK_SHIFT) & (down | pressed_since)) != 0;
}

} // namespace zorvi::detail::platform

namespace {

template <class Routine> Routine kernel_routine(char const* name) {
    HMODULE const kernel = GetModuleHandleW(L"kernel32");
    return kernel ? reinterpret_cast<Routine>(reinterpret_cast<void*>(GetProcAddress(kernel, name))) : nullptr;
}

} // namespace

bool zrvGetGlobalMemoryStatusEx(unsigned long& load, unsigned long long& available_physical,
                                unsigned long long& available_virtual) {
    using Extended = BOOL(WINAPI*)(MEMORYSTATUSEX*);
    using Older = void(WINAPI*)(MEMORYSTATUS*);
    if (auto const extended = kernel_routine<Extended>("GlobalMemoryStatusEx")) {
        MEMORYSTATUSEX status{};
        status.dwLength = sizeof status;
        extended(&status);
        load = status.dwMemoryLoad;
        available_physical = status.ullAvailPhys;
        available_virtual = status.ullAvailVirtual;
        return true;
    }
    if (auto const older = kernel_routine<Older>("GlobalMemoryStatus")) {
        MEMORYSTATUS status{};
        status.dwLength = sizeof status;
        older(&status);
        load = status.dwMemoryLoad;
        available_physical = status.dwAvailPhys;
        available_virtual = status.dwAvailVirtual;
        return true;
    }
    return false;
}

long zrvDocumentProperties(HWND window, void* printer, wchar_t* device_name, DEVMODEW* output, DEVMODEW* input,
                           unsigned long mode) {
    long const result = DocumentPropertiesW(window, static_cast<HANDLE>(printer), device_name, output, input, mode);
    std::setlocale(LC_NUMERIC, "C");
    return result;
}

unsigned long zrvDeviceCapabilities(wchar_t const* device, wchar_t const* port, unsigned short capability,
                                    wchar_t* output, DEVMODEW const* mode) {
    unsigned long const result =
        static_cast<unsigned long>(DeviceCapabilitiesW(device, port, capability, output, mode));
    std::setlocale(LC_NUMERIC, "C");
    return result;
}

HDC zrvCreateDC(wchar_t const* driver, wchar_t const* device, wchar_t const* port, DEVMODEW const* mode) {
    HDC const context = CreateDCW(driver, device, port, mode);
    std::setlocale(LC_NUMERIC, "C");
    return context;
}

// The library wants no word of threads coming and going.
extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
    if (reason == DLL_PROCESS_ATTACH)
        DisableThreadLibraryCalls(instance);
    return TRUE;
}
