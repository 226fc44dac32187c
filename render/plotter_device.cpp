/*
 * Gives fixed answers to the device's questions about blending, banding, preplot passes and text,
 * and keeps one setting, the plot transparency, which the setter stores for the getter.
 */
#include <zorvi/render/plotter_device.h>

bool ZK_Plotter_Device_Data::can_alpha_blend() const { return false; }

// The second rectangle is left unwritten, so a caller must not read it after a false result.
bool ZK_Plotter_Device_Data::get_banding_rectangle(ZK_Int_Rectangle const*, ZK_Int_Rectangle&) { return false; }

bool ZK_Plotter_Device_Data::is_preplot_pass() const { return false; }

bool ZK_Plotter_Device_Data::get_tessellate_text_to_triangles() const { return true; }

void ZK_Plotter_Device_Data::set_plot_transparency(bool transparent) { plot_transparency = transparent; }

bool ZK_Plotter_Device_Data::get_plot_transparency() const { return plot_transparency; }

ZK_Plotter_Device_Data::BandReqEnum ZK_Plotter_Device_Data::get_banding_requirements(long, long, ZK_Int_Rectangle) {
    return no_band_requirements;
}

void ZK_Plotter_Device_Data::truetype_text_info(ZK_Int_Rectangle const*, unsigned short const*, int,
                                                ZK_Rendition const*) {}
