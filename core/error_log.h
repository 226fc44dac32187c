#pragma once

#include <cstddef>
#include <fstream>

namespace zorvi::detail {

// The file named by ZORVI_ERROR_LOG, open for appending while the library is loaded. Active when the variable was
// set at load, even if the file could not be opened: reports are then lost, and still no dialog is shown.
class Error_Logger {
public:
    Error_Logger();
    ~Error_Logger();
    Error_Logger(Error_Logger const&) = delete;
    Error_Logger& operator=(Error_Logger const&) = delete;

    bool active() const noexcept { return is_active; }

    // Appends the text and flushes.
    void write(char const* text, std::size_t length);

private:
    // The stream writes through this buffer, so that it takes none of its own past the memory hooks.
    char buffer[512] = {};
    std::ofstream stream;
    bool is_active = false;
};

// The library's one logger, built and torn down by the start-up sequence.
Error_Logger& error_logger() noexcept;

} // namespace zorvi::detail
