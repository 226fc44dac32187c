#include "core/error_log.h"

#include "core/platform/platform.h"

#include <zorvi/core/memory.h>

#include <cstring>
#include <ctime>
#include <new>

namespace zorvi::detail {
namespace {

constexpr wchar_t variable[] = L"ZORVI_ERROR_LOG";

// The local date and time in the 24-character form, with its line end.
void write_date(std::ofstream& stream) {
    std::time_t const now = std::time(nullptr);
    char const* date = std::ctime(&now);
    stream << (date ? date : "(no date)\n");
}

} // namespace

Error_Logger::Error_Logger() {
    std::size_t const size = platform::environment_size(variable);
    if (size == 0)
        return;
    is_active = true;
    try {
        Block<wchar_t> const path = make_block<wchar_t>(size);
        if (!platform::get_environment(variable, path.get(), size))
            return;
        stream.rdbuf()->pubsetbuf(buffer, sizeof buffer);
        platform::open_for_appending(stream, path.get());
    } catch (std::bad_alloc const&) {
        // Without room for the name the log stays closed, and its reports are lost.
        return;
    }
    stream << "**** Zorvi error log opened on ";
    write_date(stream);
    stream << '\n';
    stream.flush();
}

Error_Logger::~Error_Logger() {
    if (is_active) {
        stream << "\n**** Zorvi error log closed on ";
        write_date(stream);
        stream << "\n\n";
        stream.flush();
    }
}

void Error_Logger::write(char const* text, std::size_t length) {
    stream.write(text, static_cast<std::streamsize>(length));
    stream.flush();
}

} // namespace zorvi::detail
