#include "core/lifetime.h"
#include "core/platform/platform.h"
#include "core/system_info.h"

#include <zorvi/core/global.h>
#include <zorvi/core/loader.h>
#include <zorvi/core/memory.h>

#include <cwchar>
#include <cwctype>
#include <limits>
#include <memory>

namespace {

namespace platform = zorvi::detail::platform;
using zorvi::detail::Block;

// The product version that modules must declare: the major version, and the low byte of the minor one.
constexpr std::uint32_t product_major = 10;
constexpr std::uint32_t previous_minor = 0;
constexpr std::uint32_t current_minor = 1;
constexpr std::uint32_t minor_byte = 0xFF;
constexpr std::uint32_t module_type_stays_loaded = 0x80000000;
constexpr int half_word = 16;
constexpr int hexadecimal = 16;

constexpr wchar_t path_variable[] = L"Path";

void delete_module_list(System_Info* list) noexcept { delete list; }

// The list of loaded modules, made on first use. The global object deletes it at unload and leaves the modules loaded.
System_Info& module_list() {
    if (!ZORVI.system_info) {
        ZORVI.system_info = new System_Info;
        zorvi::detail::release_module_list = delete_module_list;
    }
    return *ZORVI.system_info;
}

bool same_name(wchar_t const* a, wchar_t const* b) noexcept {
    for (; *a && *b; ++a, ++b)
        if (std::towlower(static_cast<std::wint_t>(*a)) != std::towlower(static_cast<std::wint_t>(*b)))
            return false;
    return *a == *b;
}

template <std::size_t Room> void copy_cut(wchar_t (&target)[Room], wchar_t const* source) noexcept {
    std::size_t used = 0;
    for (; source[used] && used + 1 < Room; ++used)
        target[used] = source[used];
    target[used] = 0;
}

// The routine's name in the narrow form that the system looks up.
Block<char> narrow_name(wchar_t const* routine_name) {
    wchar_t const* name = routine_name ? routine_name : L"";
    std::size_t const size = platform::to_ansi(name, nullptr, 0);
    if (size == 0)
        return nullptr;
    Block<char> narrow = zorvi::detail::make_block<char>(size);
    platform::to_ansi(name, narrow.get(), size);
    return narrow;
}

ZK_Dynamic_Routine find_routine(void* module, char const* name) noexcept {
    return name ? reinterpret_cast<ZK_Dynamic_Routine>(platform::find_routine(module, name)) : nullptr;
}

// What the search found for one module name.
struct Found {
    wchar_t const* file_part() const noexcept { return full_path + file_offset; }

    wchar_t full_path[platform::max_path] = {};
    std::size_t file_offset = 0;
    bool may_unload = true;
    std::int32_t status = ZK_Dynamic_Load_Status::unset;
};

// Whether the module's version resource declares the product version that the loader accepts; fills may_unload.
std::int32_t check_version(Found& found, bool current) {
    std::uint32_t const size = platform::version_info_size(found.full_path);
    if (size == 0)
        return ZK_Dynamic_Load_Status::no_version;
    Block<std::byte> const block = zorvi::detail::make_block<std::byte>(size);
    std::uint32_t version = 0;
    if (!platform::read_version_info(found.full_path, block.get(), size) ||
        !platform::product_version(block.get(), size, version))
        return ZK_Dynamic_Load_Status::no_version;

    std::uint32_t const major = version >> half_word;
    std::uint32_t const minor = version & minor_byte;
    bool const accepted = major == product_major &&
                          (current ? minor == current_minor : minor == previous_minor || minor == current_minor);

    wchar_t type[DLL_Info::name_room];
    if (platform::module_type(block.get(), size, type, DLL_Info::name_room)) {
        wchar_t* end = nullptr;
        unsigned long long const value = std::wcstoull(type, &end, hexadecimal);
        // A value past 32 bits saturates, as it does where a long has 32.
        if (end != type)
            found.may_unload =
                value <= std::numeric_limits<std::uint32_t>::max() && (value & module_type_stays_loaded) == 0;
    }
    return accepted ? ZK_Dynamic_Load_Status::success : ZK_Dynamic_Load_Status::wrong_version;
}

// Looks for the module in `path` (null for the system's order). A routine when the module is loaded already and has
// it; otherwise null, with success in the status when the file is there and acceptable, to be loaded.
ZK_Dynamic_Routine find_step(wchar_t const* module_name, wchar_t const* routine_name, wchar_t const* path, bool current,
                             Found& found) {
    found = Found{};
    wchar_t const* file_part = nullptr;
    if (!module_name || !platform::search_path(path, module_name, found.full_path, file_part)) {
        found.status = ZK_Dynamic_Load_Status::not_found;
        return nullptr;
    }
    found.file_offset = static_cast<std::size_t>(file_part - found.full_path);
    Block<char> const name = narrow_name(routine_name);
    for (DLL_Info* info : module_list().modules) {
        if (!same_name(info->requested_name, found.file_part()))
            continue;
        if (ZK_Dynamic_Routine const routine = find_routine(info->module_handle, name.get())) {
            ++info->use_count;
            found.status = ZK_Dynamic_Load_Status::success;
            return routine;
        }
        // The file found may be another of the same name: it is checked before it is loaded.
        break;
    }
    found.status = check_version(found, current);
    return nullptr;
}

// Sets "Path" to the module's folder, so that the modules it needs are found beside it, and restores it after.
class Module_Folder_On_Path {
public:
    explicit Module_Folder_On_Path(Found const& found) {
        std::size_t const size = platform::environment_size(path_variable);
        if (size != 0) {
            saved = zorvi::detail::make_block<wchar_t>(size);
            if (!platform::get_environment(path_variable, saved.get(), size))
                saved.reset();
        }
        wchar_t folder[platform::max_path];
        std::size_t const length = found.file_offset - 1;
        std::wmemcpy(folder, found.full_path, length);
        folder[length] = 0;
        platform::set_environment(path_variable, folder);
    }
    Module_Folder_On_Path(Module_Folder_On_Path const&) = delete;
    Module_Folder_On_Path& operator=(Module_Folder_On_Path const&) = delete;
    ~Module_Folder_On_Path() { platform::set_environment(path_variable, saved.get()); }

private:
    Block<wchar_t> saved;
};

struct Release_Module {
    void operator()(void* module) const noexcept { platform::release_module(module); }
};

void* load_from(Found const& found) {
    if (void* module = platform::load_module(found.full_path))
        return module;
    // Only a path with a folder before its separator has a folder to put on the path.
    if (found.file_offset < 2)
        return nullptr;
    // Loads the same file again, now with its folder on the path.
    Module_Folder_On_Path const folder(found);
    return platform::load_module(found.full_path);
}

// Loads the module that the find step accepted and takes the routine from it.
ZK_Dynamic_Routine load_step(wchar_t const* module_name, wchar_t const* routine_name, Found const& found,
                             std::int32_t& status) {
    Block<char> const name = narrow_name(routine_name);
    System_Info& list = module_list();
    std::unique_ptr<DLL_Info> info(new DLL_Info);
    std::unique_ptr<void, Release_Module> module(load_from(found));
    if (!module) {
        status = ZK_Dynamic_Load_Status::load_failed;
        return nullptr;
    }
    ZK_Dynamic_Routine const routine = find_routine(module.get(), name.get());
    if (!routine) {
        status = ZK_Dynamic_Load_Status::no_routine;
        return nullptr;
    }
    copy_cut(info->requested_name, module_name);
    copy_cut(info->full_path, found.full_path);
    info->module_handle = module.get();
    info->use_count = 1;
    info->may_unload = found.may_unload;
    list.modules.append(info.release());
    static_cast<void>(module.release()); // the list holds it now
    status = ZK_Dynamic_Load_Status::success;
    return routine;
}

void report(ZK_Dynamic_Load_Status* status, std::int32_t value) noexcept {
    if (status)
        status->value = value;
}

void unload(DLL_Info* info) noexcept {
    platform::release_module(info->module_handle);
    ZORVI.system_info->modules.remove(info);
    if (ZORVI.system_info->modules.empty()) {
        delete ZORVI.system_info;
        ZORVI.system_info = nullptr;
    }
}

// Loads the module that the search accepted, or reports why it did not.
ZK_Dynamic_Routine finish(wchar_t const* module_name, wchar_t const* routine_name, Found const& found,
                          ZK_Dynamic_Load_Status* status) {
    std::int32_t result = found.status;
    ZK_Dynamic_Routine const routine =
        result == ZK_Dynamic_Load_Status::success ? load_step(module_name, routine_name, found, result) : nullptr;
    report(status, result);
    return routine;
}

template <class Match> DLL_Info* first_module(Match match) {
    for (DLL_Info* info : ZORVI.system_info->modules)
        if (match(*info))
            return info;
    return nullptr;
}

} // namespace

ZK_Dynamic_Routine ZR_Load_Dynamic_Routine(wchar_t const* module_name, wchar_t const* routine_name,
                                           wchar_t const* search_path, ZK_Dynamic_Load_Status* status) {
    report(status, ZK_Dynamic_Load_Status::unset);
    Found found;
    if (ZK_Dynamic_Routine const routine = find_step(module_name, routine_name, search_path, false, found)) {
        report(status, ZK_Dynamic_Load_Status::success);
        return routine;
    }
    return finish(module_name, routine_name, found, status);
}

ZK_Dynamic_Routine ZR_Load_Current_Dynamic_Routine(wchar_t const* module_name, wchar_t const* routine_name,
                                                   wchar_t const* path_list, ZK_Dynamic_Load_Status* status) {
    report(status, ZK_Dynamic_Load_Status::unset);
    Found found;
    if (ZK_Dynamic_Routine const routine = find_step(module_name, routine_name, nullptr, true, found)) {
        report(status, ZK_Dynamic_Load_Status::success);
        return routine;
    }
    // The last place that held a file of that name decides what is reported.
    Found held = found;
    if (found.status != ZK_Dynamic_Load_Status::success && path_list && path_list[0]) {
        Block<wchar_t> const folders = zorvi::detail::copy_block(path_list, std::wcslen(path_list) + 1);
        for (wchar_t* folder = folders.get(); folder;) {
            wchar_t* const separator = std::wcschr(folder, L';');
            if (separator)
                *separator = 0;
            if (ZK_Dynamic_Routine const routine = find_step(module_name, routine_name, folder, true, found)) {
                report(status, ZK_Dynamic_Load_Status::success);
                return routine;
            }
            if (found.status != ZK_Dynamic_Load_Status::not_found)
                held = found;
            if (found.status == ZK_Dynamic_Load_Status::success)
                break;
            folder = separator ? separator + 1 : nullptr;
        }
    }
    return finish(module_name, routine_name, held, status);
}

void ZR_Unload_Dynamic_Routine(wchar_t const* module_name, wchar_t const*, wchar_t const* search_path) {
    wchar_t full_path[platform::max_path];
    wchar_t const* file_part = nullptr;
    if (!ZORVI.system_info || !module_name || !platform::search_path(search_path, module_name, full_path, file_part))
        return;
    DLL_Info* match = first_module([&](DLL_Info const& info) { return same_name(info.full_path, full_path); });
    if (!match)
        match = first_module([&](DLL_Info const& info) { return same_name(info.requested_name, module_name); });
    // A module that asked to stay keeps its entry, at a count of 0 or below.
    if (match && --match->use_count <= 0 && match->may_unload)
        unload(match);
}
