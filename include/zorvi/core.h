#pragma once

// The core runtime: records and handles, memory hooks, wide strings, variants and the global tables.
#include <zorvi/core/api.h>
#include <zorvi/core/cached_data.h>
#include <zorvi/core/global.h>
#include <zorvi/core/list.h>
#include <zorvi/core/memory.h>
#include <zorvi/core/object.h>
#include <zorvi/core/pointer.h>
#include <zorvi/core/rgb.h>
#include <zorvi/core/scratch_array.h>
#include <zorvi/core/shared_tables.h>
#include <zorvi/core/string.h>
#include <zorvi/core/variant.h>
