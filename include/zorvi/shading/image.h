#pragma once

#include <zorvi/core/cached_data.h>
#include <zorvi/core/memory.h>
#include <zorvi/core/pointer.h>
#include <zorvi/core/string.h>
#include <zorvi/math/pixel_format.h>

#include <cstddef>
#include <cstdint>

// Rows of pixels in one format, top row first, with a table of row addresses from the top and one from the bottom.
// The pixels are the record's own or borrowed from the caller, who then keeps them alive. Size, format and layout
// never change; the holder of the only reference may write the pixels in place.
//
// Every constructor takes a row alignment (8 when below 1) to which rows are padded. Where the image cannot be had
// (a negative size, rows beyond 2^31 bytes, no memory for the pixels) it is the empty 0 x 0 image without pixels.
class ZORVI_API ZK_Image_Data : public ZK_Counted {
public:
    // Copies `pixels` unless `borrow`; null pixels leave the new buffer uninitialised. The bytes format takes a
    // plain buffer of `row_alignment` bytes, without row tables.
    ZK_Image_Data(int width, int height, ZK_Image_Format format, int row_alignment, void const* pixels, bool borrow);
    ZK_Image_Data(int width, int height, ZK_Image_Format format, int row_alignment, void const* pixels,
                  int color_resolution, bool borrow);
    ZK_Image_Data(int width, int height, ZK_Image_Format format, int row_alignment, void const* pixels,
                  int color_resolution, ZK_Packing packing, bool borrow);
    // One bit a pixel whatever the format.
    ZK_Image_Data(int width, int height, ZK_Image_Format format, int row_alignment, void const* pixels,
                  ZK_Bitonal_Format bitonal_format, bool borrow);

    // Owns a copy of owned pixels and shares borrowed ones; never the driver's cache.
    ZK_Image_Data(ZK_Image_Data const& other);
    ZK_Image_Data& operator=(ZK_Image_Data const&) = delete;
    ~ZK_Image_Data() override;

    ZK_Image_Data* copy() const override;

    // Leaves any former cache to the driver that set it.
    void set_cached_data(ZK_Cached_Data const* data) const { cached_data.store(data); }
    void invalidate_cached_data() const { cached_data.invalidate(); }

    // Names the file the image came from, as of its present contents.
    void set_image_filename(ZK_String const& name);
    // Whether the image changed, or was never named, since its name was set.
    bool base_image_modified() const { return change_serial != filename_serial; }

    // The pixels: `height` rows of `bytes_per_row` bytes.
    std::uint8_t* pixels = nullptr;
    // Entry i is row i from the top, and row i from the bottom; null for the bytes format and the empty image.
    zorvi::detail::Block<std::uint8_t*> rows;
    zorvi::detail::Block<std::uint8_t*> rows_bottom_up;
    std::int32_t width = 0;
    std::int32_t height = 0;
    // A multiple of the row alignment.
    std::int32_t bytes_per_row = 0;
    ZK_Image_Format format;
    // 0.125, 1, 2 or 4.
    float bytes_per_pixel = 1;
    // The pixels belong to the caller.
    bool borrowed = false;
    // Carried by copies; the library sets and reads it nowhere else.
    bool spare_flag = false;
    // For the image actions: levels per colour channel, the byte order of RGB32 and the form of one-bit pixels.
    std::int32_t color_resolution = 256;
    ZK_Packing packing;
    ZK_Bitonal_Format bitonal_format;
    // The file the image came from, and the change serial it was named at.
    ZK_String filename;
    std::int32_t filename_serial = 0;
    ZK_Cache_Slot cached_data;

private:
    ZK_Image_Data(int width, int height, ZK_Image_Format format, int row_alignment, void const* pixels, bool borrow,
                  bool one_bit);
    void build_rows();

    zorvi::detail::Block<std::uint8_t> own_pixels;
    std::size_t buffer_size = 0;
    bool plain_buffer = false;
};

class ZORVI_API ZK_Shared_Image : public ZK_Pointer<ZK_Image_Data> {
public:
    using ZK_Pointer::ZK_Pointer;

    ZK_Shared_Image(int width, int height, ZK_Image_Format format, int row_alignment, void const* pixels, bool borrow);
    ZK_Shared_Image(int width, int height, ZK_Image_Format format, int row_alignment, void const* pixels,
                    int color_resolution, bool borrow);
    ZK_Shared_Image(int width, int height, ZK_Image_Format format, int row_alignment, void const* pixels,
                    int color_resolution, ZK_Packing packing, bool borrow);
    ZK_Shared_Image(int width, int height, ZK_Image_Format format, int row_alignment, void const* pixels,
                    ZK_Bitonal_Format bitonal_format, bool borrow);
};

// An image described by format and size alone, for drivers that keep the pixels themselves.
class ZORVI_API ZK_Image_Handle_Data : public ZK_Counted {
public:
    ZK_Image_Handle_Data* copy() const override;

    ZK_Image_Format format;
    std::int32_t width;
    std::int32_t height;
    ZK_Cache_Slot cached_data;

protected:
    friend class ZK_Shadow_Map_Data;

    ZK_Image_Handle_Data(ZK_Image_Format image_format, int image_width, int image_height)
        : format(image_format), width(image_width), height(image_height) {}
    ZK_Image_Handle_Data(ZK_Image_Handle_Data const&) = default;

    void set_cached_data(ZK_Cached_Data const* data) const { cached_data.store(data); }
    void invalidate_cached_data() const { cached_data.invalidate(); }
};
