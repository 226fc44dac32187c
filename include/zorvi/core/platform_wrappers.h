#pragma once

#include <zorvi/core/api.h>

// The window-system types of the printer wrappers, declared as the system's headers declare them so that both may
// be included. Elsewhere they stay incomplete: the wrappers then only report failure.
struct HWND__;       // NOLINT(bugprone-reserved-identifier): the system's own names
struct HDC__;        // NOLINT(bugprone-reserved-identifier)
struct _devicemodeW; // NOLINT(bugprone-reserved-identifier): the system's own name
typedef HWND__* HWND;
typedef HDC__* HDC;
typedef _devicemodeW DEVMODEW;

// The memory load in percent and the available physical and virtual bytes. False, with the outputs untouched, where
// the system tells none of them.
ZORVI_API bool zrvGetGlobalMemoryStatusEx(unsigned long& load, unsigned long long& available_physical,
                                          unsigned long long& available_virtual);

// The spooler's and the device-context calls of the same names. Each leaves the runtime's numeric locale at "C",
// which printer drivers are known to change, also when the call fails.
ZORVI_API long zrvDocumentProperties(HWND window, void* printer, wchar_t* device_name, DEVMODEW* output,
                                     DEVMODEW* input, unsigned long mode);
ZORVI_API unsigned long zrvDeviceCapabilities(wchar_t const* device, wchar_t const* port, unsigned short capability,
                                              wchar_t* output, DEVMODEW const* mode);
ZORVI_API HDC zrvCreateDC(wchar_t const* driver, wchar_t const* device, wchar_t const* port, DEVMODEW const* mode);
