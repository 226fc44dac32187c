/*
 * Holds an image as a pixel buffer, owned by the record or borrowed from the caller, with tables
 * of row addresses. Apart from the copy constructor, the constructors pass through the one taking
 * a Layout, which works out the sizes, finds the pixels and has build_rows make the tables; colour
 * fields are set after it. When sizes are refused or pixels cannot be allocated, that constructor
 * returns early without throwing, so callers have to look at the record to notice. Copies
 * duplicate owned pixels but share borrowed ones.
 */
#include <zorvi/shading/image.h>

#include <cstring>
#include <limits>
#include <new>

namespace {

constexpr int default_row_alignment = 8;

// Bits of one pixel in each format; codes without a pixel of their own take a byte.
int bits_per_pixel(ZK_Image_Format format) {
    switch (format) {
    case ZK_Image_Format::bitonal: return 1;
    case ZK_Image_Format::rgb32:
    case ZK_Image_Format::depth32:
    case ZK_Image_Format::cmyk32: return 32;
    case ZK_Image_Format::depth16: return 16;
    default: return 8;
    }
}

// The row length in bytes, rounded up to a multiple of the alignment; -1 when it does not fit an int32.
std::int64_t padded_row_length(std::int64_t width, int bits, std::int64_t alignment) {
    // Ten pixels of 1 bit take (10 + 7) / 8 = 2 bytes, padded to 8 for an alignment of 8. The
    // 64-bit arithmetic lets an oversized row be detected instead of wrapping.
    std::int64_t const bytes = (width * bits + 7) / 8;
    std::int64_t const padded = (bytes + alignment - 1) / alignment * alignment;
    return padded > std::numeric_limits<std::int32_t>::max() ? -1 : padded;
}

} // namespace

ZK_Image_Data::ZK_Image_Data(int image_width, int image_height, ZK_Image_Format image_format, int row_alignment,
                             void const* source, bool borrow, Layout layout)
    : format(image_format) {
    // The one_bit layout overrides the format's pixel size and gives 0.125 bytes per pixel.
    int const bits = layout == Layout::one_bit ? 1 : bits_per_pixel(image_format);
    bytes_per_pixel = static_cast<float>(bits) / 8;
    plain_buffer = image_format == ZK_Image_Format::bytes && layout == Layout::plain_bytes;
    std::int64_t const alignment = row_alignment < 1 ? default_row_alignment : row_alignment;
    std::int64_t const row = padded_row_length(image_width, bits, alignment);
    // Negative sizes must be turned away before the casts to size_t below, where they would become
    // huge. The return leaves width, height and the pixel pointer at their initial values.
    if (image_width < 0 || image_height < 0 || row < 0)
        return;
    // A plain buffer is not measured in rows: its size in bytes is the row_alignment argument
    // itself, so 100 means 100 bytes, and a value below 1 means 8.
    std::size_t const size = plain_buffer ? static_cast<std::size_t>(alignment)
                                          : zorvi::detail::array_bytes(static_cast<std::size_t>(image_height),
                                                                       static_cast<std::size_t>(row));

    // Borrowed memory is neither copied nor freed by the record, so the caller must keep it alive
    // for as long as the record and its copies use it. A borrow request without a source falls
    // through to an owned buffer.
    if (borrow && source) {
        borrowed = true;
        pixels = static_cast<std::uint8_t*>(const_cast<void*>(source));
    } else if (size > 0) {
        try {
            own_pixels = zorvi::detail::make_block<std::uint8_t>(size);
        } catch (std::bad_alloc const&) {
            // Returning before the sizes are set keeps the record from claiming a buffer it does
            // not have.
            return;
        }
        pixels = own_pixels.get();
        // The source must hold at least `size` bytes, row padding included.
        if (source)
            std::memcpy(pixels, source, size);
    }
    width = image_width;
    height = image_height;
    bytes_per_row = static_cast<std::int32_t>(row);
    buffer_size = size;
    build_rows();
}

ZK_Image_Data::ZK_Image_Data(int image_width, int image_height, ZK_Image_Format image_format, int row_alignment,
                             void const* source, bool borrow)
    : ZK_Image_Data(image_width, image_height, image_format, row_alignment, source, borrow, Layout::plain_bytes) {}

ZK_Image_Data::ZK_Image_Data(int image_width, int image_height, ZK_Image_Format image_format, int row_alignment,
                             void const* source, int resolution, bool borrow)
    : ZK_Image_Data(image_width, image_height, image_format, row_alignment, source, borrow, Layout::rows_by_format) {
    color_resolution = resolution;
    packing = ZK_Packing{0};
}

ZK_Image_Data::ZK_Image_Data(int image_width, int image_height, ZK_Image_Format image_format, int row_alignment,
                             void const* source, int resolution, ZK_Packing byte_order, bool borrow)
    : ZK_Image_Data(image_width, image_height, image_format, row_alignment, source, borrow, Layout::rows_by_format) {
    color_resolution = resolution;
    packing = byte_order;
}

ZK_Image_Data::ZK_Image_Data(int image_width, int image_height, ZK_Image_Format image_format, int row_alignment,
                             void const* source, ZK_Bitonal_Format bits, bool borrow)
    : ZK_Image_Data(image_width, image_height, image_format, row_alignment, source, borrow, Layout::one_bit) {
    color_resolution = 0;
    packing = ZK_Packing{0};
    bitonal_format = bits;
}

ZK_Image_Data::ZK_Image_Data(ZK_Image_Data const& other)
    : ZK_Counted(other), width(other.width), height(other.height), bytes_per_row(other.bytes_per_row),
      format(other.format), bytes_per_pixel(other.bytes_per_pixel), borrowed(other.borrowed),
      spare_flag(other.spare_flag), color_resolution(other.color_resolution), packing(other.packing),
      bitonal_format(other.bitonal_format), buffer_size(other.buffer_size), plain_buffer(other.plain_buffer) {
    if (borrowed) {
        pixels = other.pixels;
    } else if (other.pixels) {
        own_pixels = zorvi::detail::copy_block(other.pixels, buffer_size);
        pixels = own_pixels.get();
    }
    // The tables hold addresses inside the pixel buffer, so a copy with its own pixels cannot take
    // over the other record's tables.
    build_rows();
    filename = other.filename;
    // A name matches the image's state while the two serials are equal. The match is made anew
    // against the copy's own change_serial; a name that was already out of step is copied without
    // it.
    if (other.filename_serial == other.change_serial)
        filename_serial = change_serial;
}

ZK_Image_Data::~ZK_Image_Data() = default;

ZK_Image_Data* ZK_Image_Data::copy() const { return new ZK_Image_Data(*this); }

void ZK_Image_Data::set_image_filename(ZK_String const& name) {
    filename = name;
    filename_serial = change_serial;
}

// Makes two tables over the same pixels: with three rows, rows[0] and rows_bottom_up[2] both point
// to the first row in memory. Needs pixels, height and bytes_per_row to be set first. Plain
// buffers get no tables.
void ZK_Image_Data::build_rows() {
    if (plain_buffer || height == 0)
        return;
    auto const count = static_cast<std::size_t>(height);
    rows = zorvi::detail::make_block<std::uint8_t*>(count);
    rows_bottom_up = zorvi::detail::make_block<std::uint8_t*>(count);
    for (std::size_t i = 0; i < count; ++i) {
        rows[i] = pixels + i * static_cast<std::size_t>(bytes_per_row);
        rows_bottom_up[count - 1 - i] = rows[i];
    }
}

ZK_Shared_Image::ZK_Shared_Image(int width, int height, ZK_Image_Format format, int row_alignment, void const* pixels,
                                 bool borrow)
    : ZK_Pointer(new ZK_Image_Data(width, height, format, row_alignment, pixels, borrow)) {}

ZK_Shared_Image::ZK_Shared_Image(int width, int height, ZK_Image_Format format, int row_alignment, void const* pixels,
                                 int color_resolution, bool borrow)
    : ZK_Pointer(new ZK_Image_Data(width, height, format, row_alignment, pixels, color_resolution, borrow)) {}

ZK_Shared_Image::ZK_Shared_Image(int width, int height, ZK_Image_Format format, int row_alignment, void const* pixels,
                                 int color_resolution, ZK_Packing packing, bool borrow)
    : ZK_Pointer(new ZK_Image_Data(width, height, format, row_alignment, pixels, color_resolution, packing, borrow)) {}

ZK_Shared_Image::ZK_Shared_Image(int width, int height, ZK_Image_Format format, int row_alignment, void const* pixels,
                                 ZK_Bitonal_Format bitonal_format, bool borrow)
    : ZK_Pointer(new ZK_Image_Data(width, height, format, row_alignment, pixels, bitonal_format, borrow)) {}

ZK_Image_Handle_Data* ZK_Image_Handle_Data::copy() const { return new ZK_Image_Handle_Data(*this); }
