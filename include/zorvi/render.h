#pragma once

// Renderers and devices, their action tables and options, palettes, selection, and the font and shape engines.
#include <zorvi/render/action.h>
#include <zorvi/render/option_table.h>
#include <zorvi/render/option_value.h>
#include <zorvi/render/palette.h>
#include <zorvi/render/renderer.h>
#include <zorvi/render/renderer_options.h>
#include <zorvi/render/selector.h>
#include <zorvi/render/standard_routines.h>
