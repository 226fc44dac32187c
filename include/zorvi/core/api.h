#pragma once

// ZORVI_API marks what the library exports; everything else is hidden.
#if !defined(_WIN32)
#define ZORVI_API __attribute__((visibility("default")))
#elif defined(ZORVI_BUILDING)
#define ZORVI_API __declspec(dllexport)
#else
#define ZORVI_API __declspec(dllimport)
#endif
