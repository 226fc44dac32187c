#pragma once

#include <zorvi/math/device_space.h>
#include <zorvi/render/renderer.h>

class ZK_Rendition;

// A device for plotters. Its driver supplies the construction and the rest of the device; the textured span
// rasterizers draw single dots on it.
class ZORVI_API ZK_Plotter_Device_Data : public ZK_Device_Data {
public:
    enum BandReqEnum : int { no_band_requirements = 0 };

    ZK_Plotter_Device_Data() = default;

    virtual bool can_alpha_blend() const;
    virtual bool get_banding_rectangle(ZK_Int_Rectangle const* page, ZK_Int_Rectangle& band);
    virtual bool is_preplot_pass() const;
    virtual bool get_tessellate_text_to_triangles() const;
    virtual void set_plot_transparency(bool transparent);
    virtual bool get_plot_transparency() const;
    virtual BandReqEnum get_banding_requirements(long width, long height, ZK_Int_Rectangle area);
    virtual void truetype_text_info(ZK_Int_Rectangle const* box, unsigned short const* text, int count,
                                    ZK_Rendition const* rendition);

    bool plot_transparency = false;
};
