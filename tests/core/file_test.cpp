/*
 * Checks opening, reading, writing and searching against real files, in a scratch folder that is
 * rebuilt for each test. Both suites are aliases of that one fixture. The directory tests go
 * through list(), which runs a search from its first name to its end and also checks that a
 * finished search stays finished.
 */
#include "support/counting_hooks.h"

#include <zorvi/core/file.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;

// A fresh folder in the current directory, removed with the test.
class Scratch_Folder : public testing::Test {
protected:
    Scratch_Folder() {
        // Clears what a run that ended before its destructor may have left behind.
        fs::remove_all(root);
        fs::create_directories(root);
    }
    ~Scratch_Folder() override { fs::remove_all(root); }

    void make_file(std::string const& name, std::string const& contents = "") const {
        // The stream is a temporary, so the file is written and closed when the statement ends.
        // Binary mode keeps the byte count exact.
        std::ofstream(root / name, std::ios::binary) << contents;
    }
    void make_folder(std::string const& name) const { fs::create_directories(root / name); }
    // Joining an empty name would add a trailing separator, so the folder itself is given instead.
    std::wstring path(std::string const& name = "") const { return (name.empty() ? root : root / name).wstring(); }

    // Initialised before the constructor's body, which already uses it.
    fs::path const root = fs::current_path() / "file_test_folder";
};

using File = Scratch_Folder;
using Directory = Scratch_Folder;

// Compares with a fresh object, so the tests need not know which handle value means closed.
bool is_open(ZK_File const& file) { return file.handle != ZK_File().handle; }

TEST_F(File, OpensByCreationMode) {
    struct Case {
        int mode;
        bool exists;
        bool opens;
        std::uintmax_t size_after; // of a file that held 5 bytes
    };
    // A refused mode must leave the 5 bytes alone, as 7 and -1 show beside create_new, whereas
    // create_always cuts the file to 0. The size is not looked at where no file remains.
    Case const cases[] = {
        {ZK_File::create_new, true, false, 5},
        {ZK_File::create_new, false, true, 0},
        {ZK_File::create_always, true, true, 0},
        {ZK_File::create_always, false, true, 0},
        {ZK_File::open_existing, true, true, 5},
        {ZK_File::open_existing, false, false, 0},
        {7, true, false, 5},
        {-1, false, false, 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << c.mode << (c.exists ? " on an existing file" : ""));
        // The case before may have created the file.
        fs::remove(root / "data");
        if (c.exists)
            make_file("data", "hello");
        std::wstring name = path("data");
        ZK_File file;
        file.set_pathname(name.data());
        // With a path set, the result is the handle even when opening fails.
        EXPECT_EQ(file.open(c.mode), file.handle);
        EXPECT_EQ(is_open(file), c.opens);
        if (c.opens) {
            EXPECT_NE(file.close(), 0);
        }
        EXPECT_EQ(fs::exists(root / "data"), c.exists || c.opens);
        if (fs::exists(root / "data")) {
            EXPECT_EQ(fs::file_size(root / "data"), c.size_after);
        }
    }
}

TEST_F(File, WithoutAPathOpensNothing) {
    ZK_File file;
    EXPECT_EQ(file.open(ZK_File::create_always), nullptr);
    EXPECT_FALSE(is_open(file));
}

TEST_F(File, ReadsAndWritesWholeBuffersOnly) {
    std::wstring name = path("data");
    ZK_File file;
    file.set_pathname(name.data());
    // Compares pointers: the file refers to the caller's buffer, so the string must outlive its
    // use and stay unchanged.
    ASSERT_EQ(file.pathname(), name.data());
    file.open(ZK_File::create_always);
    ASSERT_TRUE(is_open(file));
    std::array<char, 60> written{};
    for (std::size_t i = 0; i < written.size(); ++i)
        written[i] = static_cast<char>('a' + i % 26);
    EXPECT_EQ(file.write(written.data(), written.size()), 1);
    file.close();

    file.open(ZK_File::open_existing);
    std::array<char, 100> read{};
    // A read of no bytes is complete, and leaves the position at the start for the next one.
    EXPECT_EQ(file.read(read.data(), 0), 1);
    // The file ends before the buffer does: what there was is read, and the read fails.
    EXPECT_EQ(file.read(read.data(), read.size()), 0);
    EXPECT_TRUE(std::equal(written.begin(), written.end(), read.begin()));
    EXPECT_EQ(file.read(read.data(), 1), 0);
    file.close();
}

// Every file that a search gives.
std::set<std::wstring> list(ZK_Directory& directory, wchar_t const* pattern) {
    // The set makes the order of the results irrelevant and copies the names, but it would also
    // hide a name given twice.
    std::set<std::wstring> names;
    void* search = nullptr;
    for (wchar_t* name = directory.first_file(search, pattern); name; name = directory.next_file(search))
        names.insert(name);
    // Past the end the search stays at its end.
    if (search) {
        EXPECT_EQ(directory.next_file(search), nullptr);
    }
    directory.end_file_search(search);
    return names;
}

TEST_F(Directory, ListsTheMatchingFilesAndNoFolders) {
    // The folders match *.txt by name too, so they have to be dropped for what they are.
    make_file("a.txt");
    make_file("b.txt");
    make_file("c.dat");
    make_file(".e");
    make_folder("d.txt");
    make_folder("z.txt");
    ZK_Directory directory(path().c_str());
    EXPECT_EQ(list(directory, L"*.txt"), (std::set<std::wstring>{L"a.txt", L"b.txt"}));
    // A leading dot is no exception, as it is none for the system's own search.
    EXPECT_EQ(list(directory, L"*"), (std::set<std::wstring>{L"a.txt", L"b.txt", L"c.dat", L".e"}));
    EXPECT_EQ(list(directory, L"c.*"), (std::set<std::wstring>{L"c.dat"}));
}

TEST_F(Directory, FindsNothingAmongFoldersOnly) {
    make_folder("one.txt");
    make_folder("two.txt");
    for (std::wstring const& folder : {path(), path("absent")}) {
        ZK_Directory directory(folder.c_str());
        // Starts as a non-null pointer to show that a failed search resets it.
        void* search = &directory;
        EXPECT_EQ(directory.first_file(search, L"*.txt"), nullptr);
        EXPECT_EQ(search, nullptr);
        // A search that never started is no search to continue or to end.
        EXPECT_EQ(directory.next_file(search), nullptr);
        directory.end_file_search(search);
    }
    ZK_Directory never_searched(path().c_str());
    void* search = nullptr;
    EXPECT_EQ(never_searched.next_file(search), nullptr);
}

TEST_F(Directory, TakesItsOwnTextsAsArguments) {
    make_file("only.txt");
    make_file("other.txt");
    ZK_Directory directory;
    directory.set_pathname(path().c_str());
    // The path is copied before the former copy goes.
    directory.set_pathname(directory.pathname());
    EXPECT_EQ(std::wstring(directory.pathname()), path());

    // The pattern is the name of the entry that the new search replaces.
    void* search = nullptr;
    wchar_t const* found = directory.first_file(search, L"only.txt");
    ASSERT_NE(found, nullptr);
    directory.end_file_search(search);
    // The name found is still used after its search has ended, and has to stay readable until the
    // new search has taken its pattern.
    EXPECT_EQ(list(directory, found), (std::set<std::wstring>{L"only.txt"}));
}

TEST_F(Directory, LeaksNothingWhenAnAllocationFails) {
    make_file("a.txt");
    make_folder("b.txt");
    std::wstring const folder = path();
    // The second set_pathname puts the replacing of a path under test, and the folder b.txt makes
    // the search pass over an entry. The name is checked inside the loop because a failed
    // allocation may end the search early.
    support::with_each_allocation_failing([&] {
        ZK_Directory directory(folder.c_str());
        directory.set_pathname(folder.c_str());
        void* search = nullptr;
        for (wchar_t* name = directory.first_file(search, L"*.txt"); name; name = directory.next_file(search))
            EXPECT_EQ(std::wstring(name), L"a.txt");
        directory.end_file_search(search);
    });
}

} // namespace
