#include "support/counting_hooks.h"

#include <zorvi/core/global.h>
#include <zorvi/core/loader.h>

#include <gtest/gtest.h>

#if !defined(_WIN32)
#include <elf.h>
#endif

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// The fixture modules live in tests/fixtures of the build, and the tests run in tests.
namespace {

namespace fs = std::filesystem;

#if defined(_WIN32)
constexpr wchar_t suffix[] = L".dll";
#else
constexpr wchar_t suffix[] = L".so";
#endif

std::wstring folder(wchar_t const* below = nullptr) {
    fs::path path = fs::current_path() / "fixtures";
    if (below)
        path /= below;
    return path.wstring();
}

std::wstring module(std::wstring const& name) { return name + suffix; }

using Counter = int (*)();

struct Loaded {
    ZK_Dynamic_Routine routine;
    std::int32_t status;

    // Calls the routine as the fixture's counter.
    int next() const { return reinterpret_cast<Counter>(routine)(); }
};

Loaded load(std::wstring const& name, wchar_t const* routine = L"fixture_next", wchar_t const* below = nullptr) {
    ZK_Dynamic_Load_Status status;
    std::wstring const path = folder(below);
    ZK_Dynamic_Routine const found = ZR_Load_Dynamic_Routine(module(name).c_str(), routine, path.c_str(), &status);
    return {found, status.value};
}

Loaded load_current(std::wstring const& name, std::wstring const& path_list, wchar_t const* routine = L"fixture_next") {
    ZK_Dynamic_Load_Status status;
    ZK_Dynamic_Routine const found =
        ZR_Load_Current_Dynamic_Routine(module(name).c_str(), routine, path_list.c_str(), &status);
    return {found, status.value};
}

void unload(std::wstring const& name, wchar_t const* below = nullptr) {
    std::wstring const path = folder(below);
    ZR_Unload_Dynamic_Routine(module(name).c_str(), L"fixture_next", path.c_str());
}

// Whether the module's initialiser ever ran; the mark is cleared first by `forget_start`.
bool started(std::string const& name) { return fs::exists(name + ".started"); }
void forget_start(std::string const& name) { fs::remove(name + ".started"); }

std::optional<std::string> path_variable() {
    char const* value = std::getenv("Path");
    return value ? std::optional<std::string>(value) : std::nullopt;
}

TEST(Dynamic_Load, AcceptsOnlyTheProductVersion) {
    struct Case {
        char const* name;
        std::int32_t any;     // from ZR_Load_Dynamic_Routine
        std::int32_t current; // from ZR_Load_Current_Dynamic_Routine
    };
    Case const cases[] = {
        {"zf_current", ZK_Dynamic_Load_Status::success, ZK_Dynamic_Load_Status::success},
        {"zf_previous", ZK_Dynamic_Load_Status::success, ZK_Dynamic_Load_Status::wrong_version},
        {"zf_wide_minor", ZK_Dynamic_Load_Status::success, ZK_Dynamic_Load_Status::success},
        {"zf_older", ZK_Dynamic_Load_Status::wrong_version, ZK_Dynamic_Load_Status::wrong_version},
        {"zf_newer", ZK_Dynamic_Load_Status::wrong_version, ZK_Dynamic_Load_Status::wrong_version},
        {"zf_plain", ZK_Dynamic_Load_Status::no_version, ZK_Dynamic_Load_Status::no_version},
        {"zf_absent", ZK_Dynamic_Load_Status::not_found, ZK_Dynamic_Load_Status::not_found},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        std::wstring const name(c.name, c.name + std::strlen(c.name));
        forget_start(c.name);
        // Each load is given back before the next, which would otherwise find the module loaded.
        Loaded const any = load(name);
        EXPECT_EQ(any.status, c.any);
        EXPECT_EQ(any.routine != nullptr, c.any == ZK_Dynamic_Load_Status::success);
        if (any.routine)
            unload(name);
        Loaded const current = load_current(name, folder());
        EXPECT_EQ(current.status, c.current);
        EXPECT_EQ(current.routine != nullptr, c.current == ZK_Dynamic_Load_Status::success);
        if (current.routine)
            unload(name);
        // A module that was refused was never started.
        EXPECT_EQ(started(c.name), c.any == ZK_Dynamic_Load_Status::success);
    }
}

TEST(Dynamic_Load, SharesOneLoadAmongItsUsers) {
    Loaded const first = load(L"zf_current");
    Loaded const other = load(L"zf_current", L"fixture_other");
    ASSERT_EQ(first.status, ZK_Dynamic_Load_Status::success);
    ASSERT_EQ(other.status, ZK_Dynamic_Load_Status::success);
    EXPECT_EQ(first.next(), 1);
    EXPECT_EQ(first.next(), 2);

    // One use given back: the module stays, with its state.
    unload(L"zf_current");
    Loaded const again = load(L"zf_current");
    ASSERT_EQ(again.routine, first.routine);
    EXPECT_EQ(again.next(), 3);

    // The last use given back unloads it, so that it starts afresh.
    unload(L"zf_current");
    unload(L"zf_current");
    Loaded const fresh = load(L"zf_current");
    ASSERT_EQ(fresh.status, ZK_Dynamic_Load_Status::success);
    EXPECT_EQ(fresh.next(), 1);
    unload(L"zf_current");
    // With its last module goes the list.
    EXPECT_EQ(ZORVI.system_info, nullptr);
}

TEST(Dynamic_Load, ReleasesAModuleThatLacksTheRoutine) {
    Loaded const missing = load(L"zf_current", L"fixture_absent");
    EXPECT_EQ(missing.status, ZK_Dynamic_Load_Status::no_routine);
    EXPECT_EQ(missing.routine, nullptr);

    // Asked of a loaded module, the lookup loads the file again and lets go of that second load.
    Loaded const first = load(L"zf_current");
    EXPECT_EQ(first.next(), 1);
    EXPECT_EQ(load(L"zf_current", L"fixture_absent").status, ZK_Dynamic_Load_Status::no_routine);
    unload(L"zf_current");
    Loaded const fresh = load(L"zf_current");
    EXPECT_EQ(fresh.next(), 1);
    unload(L"zf_current");
}

// Runs the loader's child host: it loads the module from the fixtures, gives the use back through `unload_from` and
// loads it again. Gives the two counts of calls that the module told, or nothing.
std::optional<std::pair<int, int>> load_twice_in_child(wchar_t const* name, wchar_t const* unload_from) {
#if defined(_WIN32)
    fs::path const child = fs::current_path() / "zorvi_loader_child.exe";
#else
    fs::path const child = fs::current_path() / "zorvi_loader_child";
#endif
    fs::path const output = fs::current_path() / "loader_child.out";
    auto const quoted = [](fs::path const& path) { return "\"" + path.string() + "\" "; };
    std::string command = quoted(child) + quoted(fs::path(module(name))) + quoted(folder()) +
                          quoted(folder(unload_from)) + ">" + quoted(output);
#if defined(_WIN32)
    // The command interpreter takes off the outermost quotes.
    command = "\"" + command + "\"";
#endif
    if (std::system(command.c_str()) != 0)
        return std::nullopt;
    std::pair<int, int> counts;
    std::ifstream(output) >> counts.first >> counts.second;
    return counts;
}

TEST(Dynamic_Load, KeepsAModuleThatAsksToStay) {
    struct Case {
        wchar_t const* name;
        wchar_t const* unload_from; // `other` holds another file of the name, so the module is found by name only
        bool stays;
    };
    Case const cases[] = {
        {L"zf_staying", nullptr, true},   {L"zf_staying", L"other", true},  {L"zf_leaving", nullptr, false},
        {L"zf_leaving", L"other", false}, {L"zf_unparsed", nullptr, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << fs::path(c.name).string() << " unloaded from "
                                        << (c.unload_from ? fs::path(c.unload_from).string() : "its folder"));
        std::optional<std::pair<int, int>> const counts = load_twice_in_child(c.name, c.unload_from);
        ASSERT_TRUE(counts);
        EXPECT_EQ(counts->first, 1);
        EXPECT_EQ(counts->second, c.stays ? 2 : 1);
    }
}

TEST(Dynamic_Load, ChecksAnotherFileOfALoadedName) {
    Loaded const first = load(L"zf_twin");
    ASSERT_EQ(first.status, ZK_Dynamic_Load_Status::success);
    // The loaded zf_twin lacks the routine; the file of that name in `other` has it but declares version 9.1.
    Loaded const extra = load(L"zf_twin", L"fixture_extra", L"other");
    EXPECT_EQ(extra.status, ZK_Dynamic_Load_Status::wrong_version);
    EXPECT_EQ(extra.routine, nullptr);
    unload(L"zf_twin");
}

TEST(Dynamic_Load, PutsTheModuleFolderOnThePathForOneLoad) {
    std::optional<std::string> const before = path_variable();
    // No search looks into the folder of zf_hidden.
    EXPECT_EQ(load(L"zf_with_hidden").status, ZK_Dynamic_Load_Status::load_failed);
    EXPECT_EQ(path_variable(), before);

    // Windows finds a module's neighbours through "Path"; the dynamic linker elsewhere does not read it.
    Loaded const with_neighbour = load(L"zf_with_neighbour");
#if defined(_WIN32)
    EXPECT_EQ(with_neighbour.status, ZK_Dynamic_Load_Status::success);
    if (with_neighbour.routine) {
        EXPECT_EQ(with_neighbour.next(), 1);
        unload(L"zf_with_neighbour");
    }
#else
    EXPECT_EQ(with_neighbour.status, ZK_Dynamic_Load_Status::load_failed);
#endif
    EXPECT_EQ(path_variable(), before);

    // Putting "Path" back cannot fail for want of memory. A module loaded beforehand keeps the list of modules.
    Loaded const keeper = load(L"zf_twin");
    ASSERT_EQ(keeper.status, ZK_Dynamic_Load_Status::success);
    support::with_each_allocation_failing([&] {
        try {
            EXPECT_EQ(load(L"zf_with_hidden").status, ZK_Dynamic_Load_Status::load_failed);
        } catch (std::bad_alloc const&) {
            EXPECT_EQ(path_variable(), before);
            throw;
        }
        EXPECT_EQ(path_variable(), before);
    });
    unload(L"zf_twin");
}

TEST(Dynamic_Load, NeverStartsATruncatedModule) {
    std::ifstream whole(fs::path(folder()) / module(L"zf_cut"), std::ios::binary);
    std::vector<char> const bytes{std::istreambuf_iterator<char>(whole), std::istreambuf_iterator<char>()};
    ASSERT_GT(bytes.size(), 4096U);
    forget_start("zf_cut");
    struct Case {
        std::size_t length;
        bool version_lost; // otherwise the system's loader refuses what is left
    };
    std::vector<Case> cases = {{0, true}, {64, true}, {bytes.size() / 2, false}};
#if !defined(_WIN32)
    // The section headers end the file: the last of them is cut short.
    cases.push_back({bytes.size() - 16, true});
#endif
    for (Case const& c : cases) {
        SCOPED_TRACE(c.length);
        {
            std::ofstream cut(fs::path(folder()) / module(L"zf_cut_short"), std::ios::binary | std::ios::trunc);
            cut.write(bytes.data(), static_cast<std::streamsize>(c.length));
        }
        Loaded const loaded = load(L"zf_cut_short");
        EXPECT_EQ(loaded.routine, nullptr);
        if (c.version_lost)
            EXPECT_EQ(loaded.status, ZK_Dynamic_Load_Status::no_version);
        else
            EXPECT_NE(loaded.status, ZK_Dynamic_Load_Status::success);
    }
    EXPECT_FALSE(started("zf_cut"));
}

#if !defined(_WIN32)
// A section whose name runs to the end of the name table without its terminator has no name to compare.
TEST(Dynamic_Load, ReadsNoSectionNameBeyondItsTable) {
    char const names[] = "\0.zorvi_module"; // the table holds all but the literal's own terminator
    std::size_t const names_size = sizeof names - 1;
    Elf64_Ehdr header{};
    std::memcpy(header.e_ident, ELFMAG, SELFMAG);
    header.e_ident[EI_CLASS] = ELFCLASS64;
    header.e_ident[EI_DATA] = ELFDATA2LSB;
    header.e_ident[EI_VERSION] = EV_CURRENT;
    header.e_type = ET_DYN;
    header.e_version = EV_CURRENT;
    header.e_ehsize = sizeof header;
    header.e_shentsize = sizeof(Elf64_Shdr);
    header.e_shnum = 2;
    header.e_shstrndx = 1;
    header.e_shoff = sizeof header + names_size;
    Elf64_Shdr sections[2]{};
    sections[1].sh_name = 1;
    sections[1].sh_type = SHT_STRTAB;
    sections[1].sh_offset = sizeof header;
    sections[1].sh_size = names_size;
    {
        std::ofstream file(fs::path(folder()) / module(L"zf_unended"), std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<char const*>(&header), sizeof header);
        file.write(names, static_cast<std::streamsize>(names_size));
        file.write(reinterpret_cast<char const*>(sections), sizeof sections);
    }
    Loaded const loaded = load(L"zf_unended");
    EXPECT_EQ(loaded.routine, nullptr);
    EXPECT_EQ(loaded.status, ZK_Dynamic_Load_Status::no_version);
}
#endif

#if defined(_WIN32)
// The library's own version resource declares the product version that it accepts of drivers.
TEST(Dynamic_Load, ReadsTheLibrarysOwnVersion) {
    ZK_Dynamic_Load_Status status;
    EXPECT_EQ(ZR_Load_Current_Dynamic_Routine(L"zorvi.dll", L"fixture_absent", nullptr, &status), nullptr);
    EXPECT_EQ(status.value, ZK_Dynamic_Load_Status::no_routine);
}
#endif

// A copy of a fixture module whose version block lacks its signature, written beside the fixtures.
void write_unsigned_copy(wchar_t const* name, wchar_t const* copy) {
    std::ifstream whole(fs::path(folder()) / module(name), std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(whole), std::istreambuf_iterator<char>()};
#if defined(_WIN32)
    std::string const signature = "\xBD\x04\xEF\xFE"; // of the fixed file information
#else
    std::string const signature(ZK_Module_Version::expected_signature, sizeof ZK_Module_Version::expected_signature);
#endif
    std::size_t const at = bytes.find(signature);
    ASSERT_NE(at, std::string::npos);
    bytes[at] = '?';
    std::ofstream(fs::path(folder()) / module(copy), std::ios::binary | std::ios::trunc) << bytes;
}

TEST(Dynamic_Load, LeaksNothingWhenAnAllocationFails) {
    write_unsigned_copy(L"zf_current", L"zf_unsigned");
    // A module loaded beforehand keeps the list of modules, which lives on.
    Loaded const keeper = load(L"zf_twin");
    ASSERT_EQ(keeper.status, ZK_Dynamic_Load_Status::success);
    support::with_each_allocation_failing([] {
        EXPECT_EQ(load(L"zf_unsigned").status, ZK_Dynamic_Load_Status::no_version);
        Loaded const loaded = load(L"zf_previous");
        if (loaded.routine)
            unload(L"zf_previous");
        EXPECT_EQ(load_current(L"zf_older", folder() + L";" + folder(L"hidden")).status,
                  ZK_Dynamic_Load_Status::wrong_version);
    });
    unload(L"zf_twin");
}

TEST(Dynamic_Load, ReportsTheLastFolderOfTheCurrentSearchThatHeldTheFile) {
    std::wstring const fixtures = folder();
    std::wstring const other = folder(L"other");
    std::wstring const hidden = folder(L"hidden");
    EXPECT_EQ(load_current(L"zf_current", hidden + L";" + other).status, ZK_Dynamic_Load_Status::not_found);
    EXPECT_EQ(load_current(L"zf_older", fixtures + L";" + hidden).status, ZK_Dynamic_Load_Status::wrong_version);
    EXPECT_EQ(load_current(L"zf_twin", other + L";" + hidden).status, ZK_Dynamic_Load_Status::wrong_version);
    EXPECT_EQ(load_current(L"zf_current", L"").status, ZK_Dynamic_Load_Status::not_found);

    // The system's own order, here the current folder, is a place that held the file too.
    fs::remove(module(L"zf_older_here"));
    fs::copy_file(fs::path(folder()) / module(L"zf_older"), module(L"zf_older_here"));
    EXPECT_EQ(load_current(L"zf_older_here", hidden).status, ZK_Dynamic_Load_Status::wrong_version);
    EXPECT_EQ(load_current(L"zf_older_here", L"").status, ZK_Dynamic_Load_Status::wrong_version);

    // A folder that holds an acceptable file ends the search, after one that held a refused one.
    Loaded const twin = load_current(L"zf_twin", other + L";" + fixtures + L";" + hidden);
    EXPECT_EQ(twin.status, ZK_Dynamic_Load_Status::success);
    ASSERT_NE(twin.routine, nullptr);
    EXPECT_EQ(twin.next(), 1);
    // Then the loaded module answers at once, without a status to fill.
    EXPECT_EQ(ZR_Load_Current_Dynamic_Routine(module(L"zf_twin").c_str(), L"fixture_next", fixtures.c_str(), nullptr),
              twin.routine);
    unload(L"zf_twin");
    unload(L"zf_twin");
}

} // namespace
