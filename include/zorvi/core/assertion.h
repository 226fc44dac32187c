#pragma once

#include <zorvi/core/api.h>

// Reports a failed assertion of a host or driver. With a file and a line it is an assertion, otherwise a complaint
// that shows `expression` alone. The report goes to the debugger output, and then to the error log when the variable
// ZORVI_ERROR_LOG was set at load; without it, to a dialog, where Shift silences that file and line for the rest of
// the run. Gives 1 when the user asks to debug, otherwise 0; it never stops the process itself.
ZORVI_API int ZR_Fail_Assertion(wchar_t const* expression, wchar_t const* module, wchar_t const* file, int line);
