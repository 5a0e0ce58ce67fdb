// workshop.cpp -- writes each object's source file and keeps the table of objects by index.
#include "workshop.h"

#include <cstdio>

namespace vexmoor::databuild {

namespace {

// Turns finished pictures, sounds and scores into files on disk and fills one table slot for each.
// The add methods build a path with numbered, write the file, and hand the outcome to record,
// which either fills the slot or notes a fault. Faults collect in faults_ instead of stopping the
// build, so complete belongs after the last add, where it reports them together with the slots
// still empty.
std::string numbered(int index, const std::string& name, const char* extension)
{
    char prefix[8];
    std::snprintf(prefix, sizeof prefix, "o%02d_", index);
    return prefix + name + extension;
}

}  // namespace

// Every slot starts as a default PackedObject, whose index of -1 marks it as empty for record and
// complete.
Workshop::Workshop(std::string dir, int object_count) : dir_(std::move(dir)), objects_(object_count) {}

std::string Workshop::path(const std::string& name) const { return dir_ + "/" + name; }

void Workshop::fail(const std::string& message) { faults_.push_back(message); }

// The write has already happened when this runs, since its result is an argument; a rejected index
// therefore still leaves a file on disk. The checks run in order and the first that fails is the
// only fault noted.
void Workshop::record(int index, ObjectKind kind, const std::string& file, int bits, bool written)
{
    if (!written) return fail("cannot write " + file);
    if (index < 0 || index >= static_cast<int>(objects_.size())) return fail("index out of range: " + file);
    // The first object keeps its slot; a second one with the same index is refused, not swapped
    // in.
    if (objects_[index].index >= 0) return fail("object " + std::to_string(index) + " made twice");
    objects_[index] = {index, kind, file, bits};
}

namespace {

// A threshold of 0 or less selects the alpha mask.
std::vector<Rgb8> masked_pixels(const Canvas& picture, int glow_threshold)
{
    return glow_threshold > 0 ? picture.flatten_glow(glow_threshold) : picture.flatten_masked();
}

}  // namespace

void Workshop::add_sprite(int index, const std::string& name, const Canvas& picture, int glow_threshold)
{
    const std::string file = path(numbered(index, name, ".bmp"));
    record(index, ObjectKind::RleSprite, file, 24,
           write_bmp24(file, picture.width(), picture.height(), masked_pixels(picture, glow_threshold)));
}

// Writes the same kind of file as add_sprite; only the recorded kind differs, and that is what
// tells the two apart later.
void Workshop::add_masked_bitmap(int index, const std::string& name, const Canvas& picture, int glow_threshold)
{
    const std::string file = path(numbered(index, name, ".bmp"));
    record(index, ObjectKind::Bitmap, file, 24,
           write_bmp24(file, picture.width(), picture.height(), masked_pixels(picture, glow_threshold)));
}

// bits goes into the table only. The file is written with 24 bits whatever its value, so passing 8
// does not change the pixels here.
void Workshop::add_opaque_bitmap(int index, const std::string& name, const Canvas& picture, int bits)
{
    const std::string file = path(numbered(index, name, ".bmp"));
    record(index, ObjectKind::Bitmap, file, bits,
           write_bmp24(file, picture.width(), picture.height(), picture.flatten_opaque()));
}

void Workshop::add_indexed_bitmap(int index, const std::string& name, int width, int height,
                                  const std::vector<std::uint8_t>& pixels, const Palette& palette)
{
    const std::string file = path(numbered(index, name, ".bmp"));
    record(index, ObjectKind::Bitmap, file, 8, write_bmp8(file, width, height, pixels, palette));
}

void Workshop::add_font(int index, const std::string& name, int width, int height,
                        const std::vector<std::uint8_t>& grid, const Palette& palette)
{
    const std::string file = path(numbered(index, name, ".bmp"));
    record(index, ObjectKind::Font, file, 8, write_bmp8(file, width, height, grid, palette));
}

void Workshop::add_palette(int index, const std::string& name, const Palette& palette)
{
    // The palette travels in a small 8-bit picture that shows each entry once.
    std::vector<std::uint8_t> swatch(16 * 16);
    // The 16 x 16 cells match the 256 values a byte can hold, so cell i uses entry i and none is
    // left out.
    for (int i = 0; i < 256; ++i) swatch[i] = static_cast<std::uint8_t>(i);
    const std::string file = path(numbered(index, name, ".bmp"));
    record(index, ObjectKind::Palette, file, 8, write_bmp8(file, 16, 16, swatch, palette));
}

void Workshop::add_sample(int index, const std::string& name, int rate, const std::vector<std::int16_t>& samples)
{
    const std::string file = path(numbered(index, name, ".wav"));
    // For sound, bits holds the sample width, not a colour depth.
    record(index, ObjectKind::Sample, file, 16, write_wav16(file, rate, samples));
}

void Workshop::add_midi(int index, const std::string& name, const Score& score)
{
    std::vector<std::uint8_t> bytes;
    std::string error;
    // Returning here skips both the file and the slot, so complete lists this fault and also
    // reports the object as never made.
    if (!compose_midi(score, bytes, error)) return fail(name + ": " + error);
    const std::string file = path(numbered(index, name, ".mid"));
    record(index, ObjectKind::Midi, file, 0, write_bytes(file, bytes));
}

// Appends to error and judges success by whether it is empty, so the caller must pass in an empty
// string; leftover text would make a good build return false.
bool Workshop::complete(std::string& error) const
{
    for (const std::string& fault : faults_) error += fault + "\n";
    for (std::size_t i = 0; i < objects_.size(); ++i)
        if (objects_[i].index < 0) error += "object " + std::to_string(i) + " was never made\n";
    return error.empty();
}

}  // namespace vexmoor::databuild
