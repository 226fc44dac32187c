#include <zorvi/render/standard_routines.h>

// The drawing routines that the drawing folders have yet to supply: they draw nothing for now. Each leaves this file
// when its real body lands.

