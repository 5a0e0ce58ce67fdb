// files.cpp -- little-endian BMP and WAV writers for the builder's intermediate files.
#include "files.h"

#include <cstdio>
#include <memory>

namespace vexmoor::databuild {

namespace {

// Collects a whole file in memory, low byte first whatever the byte order of the machine.
class ByteWriter {
public:
    // Only the low eight bits are kept; larger values wrap.
    void u8(unsigned v) { bytes.push_back(static_cast<std::uint8_t>(v)); }
    void u16(unsigned v)
    {
        u8(v & 0xFF);
        u8((v >> 8) & 0xFF);
    }
    void u32(std::uint32_t v)
    {
        u16(v & 0xFFFF);
        u16(v >> 16);
    }
    // The terminating zero is not written, as the four-letter tags need.
    void text(const char* s)
    {
        while (*s) u8(static_cast<unsigned char>(*s++));
    }
    std::vector<std::uint8_t> bytes;
};

// The BMP file and info headers for a bottom-up picture with the given bits per pixel.
void bmp_headers(ByteWriter& w, int width, int height, int bits, int palette_size, std::uint32_t image_size)
{
    // Pixels start after both headers and the palette: byte 54 without a palette, 1078 with 256
    // entries.
    const std::uint32_t offset = 14 + 40 + palette_size * 4;
    w.text("BM");
    w.u32(offset + image_size);
    w.u32(0);
    w.u32(offset);
    w.u32(40);
    w.u32(width);
    // A positive height declares the rows bottom-up, so both writers must loop from the last row
    // to the first.
    w.u32(height);
    w.u16(1);
    w.u16(bits);
    w.u32(0);
    w.u32(image_size);
    w.u32(2835);
    w.u32(2835);
    w.u32(palette_size);
    w.u32(0);
}

// Rounds a row up to a multiple of four bytes, as BMP requires: 5 pixels of 3 bytes take 16, while
// 40 pixels stay at 120.
int row_stride(int width, int bytes_per_pixel) { return (width * bytes_per_pixel + 3) & ~3; }

}  // namespace

// Returns false when the file can't be opened or fewer bytes are accepted than given. An existing
// file is replaced.
bool write_bytes(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "wb"), &std::fclose);
    if (!f) return false;
    return std::fwrite(bytes.data(), 1, bytes.size(), f.get()) == bytes.size();
}

// The pixels run top row first and must number at least width times height, since the size isn't
// checked here.
bool write_bmp24(const std::string& path, int width, int height, const std::vector<Rgb8>& pixels)
{
    const int stride = row_stride(width, 3);
    ByteWriter w;
    bmp_headers(w, width, height, 24, 0, stride * height);
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) {
            const Rgb8 p = pixels[y * width + x];
            w.u8(p.b);
            w.u8(p.g);
            w.u8(p.r);
        }
        for (int pad = width * 3; pad < stride; ++pad) w.u8(0);
    }
    return write_bytes(path, w.bytes);
}

bool write_bmp8(const std::string& path, int width, int height, const std::vector<std::uint8_t>& indexes,
                const Palette& palette)
{
    const int stride = row_stride(width, 1);
    ByteWriter w;
    // The header promises 256 colours, so the palette must hold exactly that many or the pixel
    // offset is wrong.
    bmp_headers(w, width, height, 8, 256, stride * height);
    for (const Rgb8& c : palette) {
        // Components are expected in 0..63: 63 becomes 252, but 64 would wrap to 0.
        w.u8(c.b * 4);
        w.u8(c.g * 4);
        w.u8(c.r * 4);
        w.u8(0);
    }
    for (int y = height - 1; y >= 0; --y) {
        for (int x = 0; x < width; ++x) w.u8(indexes[y * width + x]);
        for (int pad = width; pad < stride; ++pad) w.u8(0);
    }
    return write_bytes(path, w.bytes);
}

bool write_wav16(const std::string& path, int rate, const std::vector<std::int16_t>& samples)
{
    const std::uint32_t data_size = static_cast<std::uint32_t>(samples.size() * 2);
    ByteWriter w;
    w.text("RIFF");
    // The RIFF size leaves out its own first 8 bytes of the 44-byte header: 100 samples give 200
    // data bytes and 236 here.
    w.u32(36 + data_size);
    w.text("WAVE");
    w.text("fmt ");
    w.u32(16);
    w.u16(1);  // PCM
    w.u16(1);  // mono
    w.u32(rate);
    w.u32(rate * 2);
    w.u16(2);
    w.u16(16);
    w.text("data");
    w.u32(data_size);
    // The cast keeps the two's complement bits, so -1 is stored as FF FF.
    for (std::int16_t s : samples) w.u16(static_cast<std::uint16_t>(s));
    return write_bytes(path, w.bytes);
}

}  // namespace vexmoor::databuild
