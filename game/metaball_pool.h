// metaball_pool.h -- up to eight falling clusters of three metaballs, each drawn through its field image.
// Built on the Allegro 4 game library.
#pragma once

#include <allegro.h>

#include "shell/shell.h"

#include <cstdint>

namespace vexmoor {

constexpr int METABALL_SLOTS = 8;
constexpr int BALLS_PER_CLUSTER = 3;
constexpr int FIELD_SIZE = 64;              // the field image is FIELD_SIZE x FIELD_SIZE pixels
constexpr int SLOT_FREE = 2147483647;       // age of a free slot
constexpr int WAVE_COUNT = 7;

// The motions a cluster and its balls follow, as functions of the step count: 0, then sine and cosine
// with periods of 180, 120 and 60 steps.
using Wave = double (*)(int step);
extern const Wave WAVES[WAVE_COUNT];

struct Metaball {
    int age;                              // SLOT_FREE; 0 placed, not yet moved; n >= 1 moved n times
    int base_x;                           // pixels: the column the cluster sways about
    int pos_y;                            // 16.16 pixels: vertical centre
    int vel_y;                            // 16.16 pixels per step, added to the world's scroll
    int sway;                             // index into WAVES: the horizontal sway
    int ball_fx[BALLS_PER_CLUSTER];       // indexes into WAVES: each ball's horizontal motion
    int ball_fy[BALLS_PER_CLUSTER];       // indexes into WAVES: each ball's vertical motion
    int cur_x;                            // pixels: current centre column
    int ball_x[BALLS_PER_CLUSTER];        // pixels from the middle of the field image, -16 .. 16
    int ball_y[BALLS_PER_CLUSTER];
    std::uint32_t tint;                   // red | green << 8 | blue << 16, whatever the pixel format (hashed)
    BITMAP* field_bitmap;                 // 8 bits, 64 x 64: 0 outside the shape, rising towards the balls
};

class MetaballPool {
public:
    // Eight free slots with cold field images (memory bitmaps: no graphics mode is needed). Without memory
    // for the images the pool is not ready (and must not be used).
    MetaballPool();
    ~MetaballPool();
    MetaballPool(const MetaballPool&) = delete;
    MetaballPool& operator=(const MetaballPool&) = delete;

    // Whether every field image and the tint image were created.
    bool ready() const;

    // Frees every slot, with cold field images: each game starts with no clusters.
    void reset();
    // One effects step: moves every cluster by scroll (16.16 pixels, the world's scroll in this step) plus
    // its own speed and computes its field image, frees those below the screen, then places at most one
    // new cluster.
    void update(fixed scroll);
    // Draws every moved cluster through its field image onto target (15 or 16 bits) and hands each 64 x 64
    // area to record.
    void draw(BITMAP* target, DirtyRecorder record);
    // Destroys every moved cluster whose field image is lit at screen pixel (x, y), each with a burst of
    // fire; true when there was one.
    bool hit(int x, int y);
    // Destroys every moved cluster, each with a burst of fire; returns how many.
    int destroy_all();

    // Slot access for tests and benchmarks.
    Metaball& slot(int index) { return slots_[index]; }
    // Recomputes a slot's field image from its ball offsets.
    static void compute_field(Metaball& ball);

private:
    bool move(Metaball& ball, fixed scroll);
    void place(Metaball& ball);
    void destroy(Metaball& ball);

    int slot_count_;
    Metaball slots_[METABALL_SLOTS];
    BITMAP* tint_bitmap_;
};

extern MetaballPool* metaball_pool;

// One effects step of the metaball pool; scroll is the world's, 16.16 pixels.
void update_metaballs(fixed scroll);
// Frees every cluster: each game starts with none.
void reset_metaballs();

}  // namespace vexmoor
