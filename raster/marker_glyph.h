#pragma once

namespace zorvi::detail {

// How far the glyph of a marker symbol reaches from its point, in marker sizes along either axis: 1 for the centred
// glyphs, 1.5 for the triangles whose apex sits on the point; 0 for a symbol without a glyph.
float marker_reach(int symbol);

} // namespace zorvi::detail
