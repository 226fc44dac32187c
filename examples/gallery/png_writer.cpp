// A PNG writer small enough to need no library: 8-bit RGB rows, no filter, held in stored deflate blocks. The files
// are larger than compressed ones, and every viewer reads them.
#include "scenes.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string_view>

namespace gallery {
namespace {

// Entry n is what eight steps of the bitwise CRC-32 make of the byte n, so bytes() can advance a
// whole byte with one lookup. For n = 128, seven shifts leave 1 and the eighth gives 0xedb88320.
std::array<std::uint32_t, 256> const crc_table = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < table.size(); ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) != 0 ? 0xedb88320U ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}();

// Writes to a file that it does not own, keeping a running CRC and a success flag. All output
// passes through bytes(), so the CRC covers whatever was written since begin_chunk last reset it.
class Png_File {
public:
    explicit Png_File(std::FILE* file) : file_(file) {}

    void bytes(void const* data, std::size_t size) {
        auto const* p = static_cast<unsigned char const*>(data);
        for (std::size_t k = 0; k < size; ++k)
            crc_ = crc_table[(crc_ ^ p[k]) & 0xff] ^ (crc_ >> 8);
        // Once a write falls short, ok_ stays false and the later calls write nothing.
        ok_ = ok_ && std::fwrite(data, 1, size, file_) == size;
    }
    void byte(unsigned value) {
        unsigned char const b = static_cast<unsigned char>(value);
        bytes(&b, 1);
    }
    void big_endian(std::uint32_t value) {
        unsigned char const b[4] = {static_cast<unsigned char>(value >> 24), static_cast<unsigned char>(value >> 16),
                                    static_cast<unsigned char>(value >> 8), static_cast<unsigned char>(value)};
        bytes(b, sizeof b);
    }

    // A chunk is its length, then its type and data under one CRC.
    void begin_chunk(std::string_view type, std::uint32_t length) {
        // The length goes out before the CRC is reset because a chunk's CRC covers only its type
        // and data.
        big_endian(length);
        crc_ = 0xffffffffU;
        bytes(type.data(), type.size());
    }
    // The argument is evaluated before big_endian runs, so the four CRC bytes do not alter the
    // value being written.
    void end_chunk() { big_endian(crc_ ^ 0xffffffffU); }

    bool ok() const { return ok_; }

private:
    std::FILE* file_;
    std::uint32_t crc_ = 0;
    bool ok_ = true;
};

} // namespace

bool write_png(Picture const& picture, std::string const& path) {
    if (picture.width <= 0 || picture.height <= 0)
        return false;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!file)
        return false;
    Png_File png(file.get());
    unsigned char const signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    png.bytes(signature, sizeof signature);

    png.begin_chunk("IHDR", 13);
    png.big_endian(static_cast<std::uint32_t>(picture.width));
    png.big_endian(static_cast<std::uint32_t>(picture.height));
    unsigned char const format[5] = {8, 2, 0, 0, 0}; // 8 bits, RGB, deflate, no filter, no interlace
    png.bytes(format, sizeof format);
    png.end_chunk();

    // The image data: a filter byte and the RGB of each row, in stored blocks of at most 65535 bytes.
    std::size_t const row_size = 1 + static_cast<std::size_t>(picture.width) * 3;
    std::size_t const raw_size = row_size * static_cast<std::size_t>(picture.height);
    std::size_t const block_limit = 65535;
    std::size_t const blocks = (raw_size + block_limit - 1) / block_limit;
    // The chunk's length precedes its data, so the size is worked out beforehand: 2 header bytes,
    // the rows, 5 bytes for each block and a 4-byte checksum. A 240 by 240 picture has rows of 721
    // bytes, 173040 in all, hence 3 blocks and 173061 bytes.
    std::size_t const data_size = 2 + raw_size + 5 * blocks + 4;
    if (data_size > 0x7fffffffU)
        return false;
    png.begin_chunk("IDAT", static_cast<std::uint32_t>(data_size));
    png.byte(0x78); // deflate with a 32 KiB window, no preset dictionary, check bits
    // The two header bytes must form a multiple of 31: 0x7801 is 30721, or 31 * 991.
    png.byte(0x01);
    std::uint32_t adler_low = 1, adler_high = 0;
    std::vector<unsigned char> row(row_size);
    std::size_t left_in_block = 0, written = 0;
    for (int y = 0; y < picture.height; ++y) {
        row[0] = 0;
        for (int x = 0; x < picture.width; ++x) {
            ZK_RGB32 const& c = picture.pixels[static_cast<std::size_t>(y) * picture.width + x];
            row[1 + 3 * x] = c.red;
            row[2 + 3 * x] = c.green;
            row[3 + 3 * x] = c.blue;
        }
        // Blocks and rows end independently, so a row may be split. With rows of 721 bytes the
        // first block ends 645 bytes into row 90, and the next turn opens a new block for the
        // other 76.
        for (std::size_t k = 0; k < row_size;) {
            if (left_in_block == 0) {
                left_in_block = std::min(block_limit, raw_size - written);
                bool const last = written + left_in_block == raw_size;
                // A stored block starts with its final flag, then its length and the complement of
                // that length, both low byte first.
                png.byte(last ? 1 : 0);
                png.byte(left_in_block & 0xff);
                png.byte(left_in_block >> 8);
                png.byte(~left_in_block & 0xff);
                png.byte((~left_in_block >> 8) & 0xff);
            }
            std::size_t const run = std::min(left_in_block, row_size - k);
            png.bytes(row.data() + k, run);
            for (std::size_t j = k; j < k + run; ++j) {
                // The checksum covers the row bytes, filter byte included, but not the block
                // headers. Reducing at each step keeps both sums below 65521, so they fit the two
                // halves of the final word.
                adler_low = (adler_low + row[j]) % 65521;
                adler_high = (adler_high + adler_low) % 65521;
            }
            k += run;
            written += run;
            left_in_block -= run;
        }
    }
    png.big_endian(adler_high << 16 | adler_low);
    png.end_chunk();

    png.begin_chunk("IEND", 0);
    png.end_chunk();
    return png.ok();
}

} // namespace gallery
