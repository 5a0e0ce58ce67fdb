// particle_system.h -- the fire effect: a pool of point particles heating a half-resolution map that
// scrolls with the world, diffuses, cools and is added onto the frame.
// Built on the Allegro 4 game library.
#pragma once

#include <allegro.h>

#include <cstdint>
#include <memory>

#include "shell/shell.h"

namespace vexmoor {

// One pool slot. Positions and velocities are in heat-map cells (half-resolution pixels), y down.
struct Particle {
    std::uint8_t alive;  // 0 free, 1 living
    float x, y;
    float vx, vy;        // cells per tick
};

struct FireColour {
    std::uint8_t r, g, b;
};

class ParticleSystem {
public:
    // n slots, all free; a cold map of (play_field_w() / 2) x (play_field_h() / 2) cells.
    // Without memory for them the system is not ready (and must not be used).
    explicit ParticleSystem(int particle_count);
    ~ParticleSystem();
    ParticleSystem(const ParticleSystem&) = delete;
    ParticleSystem& operator=(const ParticleSystem&) = delete;

    // One effects tick; scroll is how far the world moves down in this tick, 16.16 full-size pixels, >= 0.
    void update(fixed scroll);
    // Adds the heat map through the fire ramp onto the even rows of a 15- or 16-bit bitmap (other depths
    // are left alone) and hands one rectangle per lit 64-pixel block of each drawn row to record.
    void draw(BITMAP* bitmap, DirtyRecorder record);
    // A burst of count particles at (x, y) full-size pixels, a random speed up to `speed` pixels per tick
    // and a random direction between the two angles (radians, 0 right, pi/2 down). Two rand calls each.
    void emit(float x, float y, int count, float speed, float angle_min, float angle_max);
    // As emit, with (vx, vy) pixels per tick added to every particle's velocity.
    void emit_moving(float x, float y, float vx, float vy, int count, float speed, float angle_min, float angle_max);

    // The steps of update, in their order, open for tests and benchmarks.
    void move_particles(float drift);   // move, kill what left the map, light the cells of the rest
    void scroll_heat(int shift);         // the map moves down by shift rows; the top rows keep their heat
    void clear_edge_rows();              // row 0 and the last row go cold
    void diffuse_and_cool();             // the in-place four-neighbour average minus 2, edges cold

    // Whether the particles, the map and its row table were all created.
    bool ready() const { return particles_ && heat_map_ && row_offsets_; }
    int particle_count() const { return count_; }
    Particle& particle(int index) { return particles_[index]; }
    int half_width() const { return half_width_; }
    int half_height() const { return half_height_; }
    std::uint8_t* heat_row(int row) { return heat_map_.get() + row_offsets_[row]; }
    const FireColour& fire_colour(int heat) const { return fire_ramp_[heat]; }

private:
    void fill_fire_ramp();
    void spawn(float px, float py, const float* base, int count, float s, float angle_min, float angle_max);
    void diffuse_row(int row);
    void diffuse_row_pair(int row);
    template <int DEPTH> void draw_rows(BITMAP* bitmap, DirtyRecorder record);

    int count_;
    std::unique_ptr<Particle[]> particles_;
    FireColour fire_ramp_[256];
    int half_width_;
    int half_height_;
    std::unique_ptr<std::uint8_t[]> heat_map_;
    std::unique_ptr<int[]> row_offsets_;
};

}  // namespace vexmoor
