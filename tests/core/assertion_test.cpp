#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

// The error log is chosen when the library loads, so these tests run a small host as a child process.
namespace {

namespace fs = std::filesystem;

#if defined(_WIN32)
constexpr char child_name[] = "zorvi_log_child.exe";
#else
constexpr char child_name[] = "zorvi_log_child";
#endif

std::string read(fs::path const& path) {
    std::ifstream file(path);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

struct Child_Run {
    std::string output; // what the child printed
    std::string errors; // its debugger output
};

// Runs the child with ZORVI_ERROR_LOG naming `log`, or without the variable, and with `argument`.
Child_Run run_child(fs::path const* log, std::string const& argument = "") {
    fs::path const output = fs::current_path() / "log_child.out";
    fs::path const errors = fs::current_path() / "log_child.err";
    std::string command;
#if defined(_WIN32)
    if (log)
        command = "set \"ZORVI_ERROR_LOG=" + log->string() + "\"&& ";
#else
    command = log ? "ZORVI_ERROR_LOG='" + log->string() + "' " : "env -u ZORVI_ERROR_LOG ";
#endif
    command += "\"" + (fs::current_path() / child_name).string() + "\" " + argument + " >\"" + output.string() +
               "\" 2>\"" + errors.string() + "\"";
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return {read(output), read(errors)};
}

std::size_t count(std::string const& text, std::string const& part) {
    std::size_t found = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++found;
    return found;
}

constexpr char report[] = "\nThe assertion 'x > 0' failed in child.cpp at line 12.\nThe last Win32 error code was ";

TEST(Error_Log, AppendsEachRunBetweenItsBanners) {
    fs::path const log = fs::current_path() / "error_log_test.log";
    fs::remove(log);
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        Child_Run const child = run_child(&log);
        EXPECT_EQ(child.output, "answers 0 0\n");
        EXPECT_EQ(child.errors.find("Assertion Failed"), std::string::npos) << "a dialog was shown";
    }
    std::string const text = read(log);
    EXPECT_EQ(text.rfind("**** Zorvi error log opened on ", 0), 0U) << text;
    EXPECT_EQ(count(text, "**** Zorvi error log opened on "), 2U);
    EXPECT_EQ(count(text, report), 2U);
    // A complaint is its text alone, and the closing banner starts on a line of its own.
    EXPECT_EQ(count(text, ".\nSomething is odd\n**** Zorvi error log closed on "), 2U);
    // The banner's date is the 24-character form with its line end, then one more line end.
    std::size_t const date = std::string("**** Zorvi error log opened on ").size();
    EXPECT_EQ(text.substr(date + 24, 2), "\n\n");
    EXPECT_EQ(text.substr(text.size() - 3), "\n\n\n");
}

TEST(Error_Log, CutsAReportToItsRoom) {
    fs::path const log = fs::current_path() / "long_report_test.log";
    fs::remove(log);
    Child_Run const child = run_child(&log, "long");
    EXPECT_EQ(child.output, "answer 0\n");
    std::string const text = read(log);
    std::size_t const start = text.find("\nThe assertion 'xxx");
    std::size_t const end = text.find("\n**** Zorvi error log closed on ");
    ASSERT_NE(start, std::string::npos);
    ASSERT_NE(end, std::string::npos);
    // 511 characters and the terminator.
    EXPECT_EQ(end - start, 511U);
}

TEST(Error_Log, ThatCannotBeOpenedStillSilencesTheDialog) {
    fs::path const log = fs::current_path() / "no_such_folder" / "error.log";
    Child_Run const child = run_child(&log);
    EXPECT_EQ(child.output, "answers 0 0\n");
    EXPECT_EQ(child.errors.find("Assertion Failed"), std::string::npos);
    EXPECT_FALSE(fs::exists(log));
}

#if !defined(_WIN32)
// Without a log, a report asks the user; here the box prints itself and answers OK.
TEST(Error_Log, WithoutTheVariableAsksTheUser) {
    Child_Run const child = run_child(nullptr);
    EXPECT_EQ(child.output, "answers 0 0\n");
    EXPECT_EQ(count(child.errors, report), 2U) << "once to the debugger, once in the box";
    EXPECT_EQ(count(child.errors, "Child Assertion Failed\n"), 1U);
    EXPECT_EQ(count(child.errors, "Click OK to ignore and continue, or CANCEL to debug.\nShift-click"), 1U);
    EXPECT_EQ(count(child.errors, "Complaint\nSomething is odd\n"), 1U);
}
#endif

} // namespace
