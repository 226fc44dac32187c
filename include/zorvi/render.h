#pragma once

// Renderers and devices, their action tables and options, palettes, selection, and the font and shape engines.
#include <zorvi/render/action.h>
#include <zorvi/render/attributes.h>
#include <zorvi/render/cutting_plane.h>
#include <zorvi/render/driver_color.h>
#include <zorvi/render/font_engine.h>
#include <zorvi/render/line_styles.h>
#include <zorvi/render/option_definition.h>
#include <zorvi/render/option_table.h>
#include <zorvi/render/option_value.h>
#include <zorvi/render/palette.h>
#include <zorvi/render/pattern.h>
#include <zorvi/render/pattern_resolver.h>
#include <zorvi/render/plotter_device.h>
#include <zorvi/render/renderer.h>
#include <zorvi/render/renderer_options.h>
#include <zorvi/render/rendition.h>
#include <zorvi/render/selector.h>
#include <zorvi/render/shape.h>
#include <zorvi/render/shape_engine.h>
#include <zorvi/render/standard_routines.h>
#include <zorvi/render/transform.h>
