// workshop.h -- where the builder puts the files of every data object and remembers each object's
// index and kind, so they can be packed into demo.dat in index order.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "canvas.h"
#include "files.h"
#include "midi_score.h"

namespace vexmoor::databuild {

enum class ObjectKind { RleSprite, Bitmap, Font, Sample, Midi, Palette };

struct PackedObject {
    int index = -1;
    ObjectKind kind = ObjectKind::Bitmap;
    std::string file;   // full path of the source file
    int bits = 24;      // colour depth the pictures are stored at
};

class Workshop {
public:
    // dir: an existing folder for the intermediate files.
    Workshop(std::string dir, int object_count);

    // The full path of a file in the work folder.
    std::string path(const std::string& name) const;

    // Each writes the object's file and records it at index; a write failure is remembered.
    // Masked pictures: with glow_threshold 0 the mask follows the alpha channel, otherwise it covers
    // whatever is darker than glow_threshold over black (see Canvas::flatten_glow).
    void add_sprite(int index, const std::string& name, const Canvas& picture, int glow_threshold = 0);
    void add_masked_bitmap(int index, const std::string& name, const Canvas& picture, int glow_threshold = 0);
    void add_opaque_bitmap(int index, const std::string& name, const Canvas& picture, int bits = 24);
    void add_indexed_bitmap(int index, const std::string& name, int width, int height,
                            const std::vector<std::uint8_t>& pixels, const Palette& palette);
    void add_font(int index, const std::string& name, int width, int height,
                  const std::vector<std::uint8_t>& grid, const Palette& palette);
    void add_palette(int index, const std::string& name, const Palette& palette);
    void add_sample(int index, const std::string& name, int rate, const std::vector<std::int16_t>& samples);
    void add_midi(int index, const std::string& name, const Score& score);

    // Notes a fault found while building; the build then fails.
    void fail(const std::string& message);

    // True when nothing failed and every index from 0 to object_count - 1 holds exactly one object.
    bool complete(std::string& error) const;
    const std::vector<PackedObject>& objects() const { return objects_; }

private:
    void record(int index, ObjectKind kind, const std::string& file, int bits, bool written);

    std::string dir_;
    std::vector<PackedObject> objects_;
    std::vector<std::string> faults_;
};

}  // namespace vexmoor::databuild
