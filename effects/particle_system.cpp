// particle_system.cpp -- the fire effect's particles and heat map: construction, emission of bursts and
// the per-tick movement, scrolling, diffusion and cooling.
// Built on the Allegro 4 game library.
#include "effects/particle_system.h"

#include <cmath>
#include <cstring>
#include <new>

#include "effects/effects.h"
#include "effects/heat_cells.h"
#include "shell/random.h"

namespace vexmoor {

ParticleSystem* particle_system = nullptr;

namespace {
constexpr float RAND_FRACTION = 1.0f / 32767.0f;  // turns a draw of rand() into 0 .. 1
constexpr float FULL_TURN = 6.2831855f;
constexpr std::uint8_t FULL_HEAT = 255;
}  // namespace

ParticleSystem::ParticleSystem(int particle_count)
    : count_(particle_count > 0 ? particle_count : 0),
      particles_(new (std::nothrow) Particle[count_]),
      half_width_(SCREEN_W / 2),
      half_height_(SCREEN_H / 2),
      heat_map_(new (std::nothrow) std::uint8_t[static_cast<std::size_t>(half_width_) * half_height_]()),
      row_offsets_(new (std::nothrow) int[half_height_])
{
    fill_fire_ramp();
    if (!ready()) return;  // start-up refuses to run with it
    for (int i = 0; i < count_; ++i) particles_[i].alive = 0;
    for (int j = 0; j < half_height_; ++j) row_offsets_[j] = j * half_width_;
}

ParticleSystem::~ParticleSystem() = default;

// Black over red and yellow to white: each quarter of the heat range raises one channel.
void ParticleSystem::fill_fire_ramp()
{
    for (int i = 0; i < 256; ++i) {
        int quarter = i / 64, step = 4 * (i % 64);
        fire_ramp_[i].r = static_cast<std::uint8_t>(quarter == 0 ? step : 255);
        fire_ramp_[i].g = static_cast<std::uint8_t>(quarter < 1 ? 0 : quarter == 1 ? step : 255);
        fire_ramp_[i].b = static_cast<std::uint8_t>(quarter < 2 ? 0 : quarter == 2 ? step : 255);
    }
}

// ---- Emission ----

void ParticleSystem::emit(float x, float y, int count, float speed, float angle_min, float angle_max)
{
    spawn(x * 0.5f, y * 0.5f, nullptr, count, speed * 0.5f, angle_min, angle_max);
}

void ParticleSystem::emit_moving(float x, float y, float vx, float vy, int count, float speed, float angle_min,
                                 float angle_max)
{
    const float base[2] = {vx * 0.5f, vy * 0.5f};
    spawn(x * 0.5f, y * 0.5f, base, count, speed * 0.5f, angle_min, angle_max);
}

// Takes free slots from index 0 up; the rest of the request is dropped when the pool is full. Inputs are
// already halved to cells. The direction is drawn before the speed.
void ParticleSystem::spawn(float px, float py, const float* base, int count, float s, float angle_min,
                           float angle_max)
{
    for (int i = 0; i < count_ && count > 0; ++i) {
        Particle& p = particles_[i];
        if (p.alive) continue;
        p.alive = 1;
        p.x = px;
        p.y = py;
        const float angle = angle_min + static_cast<float>(vexmoor::rand()) * (angle_max - angle_min) * RAND_FRACTION;
        const float magnitude = static_cast<float>(vexmoor::rand()) * s * RAND_FRACTION;
        const double vx = static_cast<double>(magnitude) * std::cos(static_cast<double>(angle));
        const double vy = static_cast<double>(magnitude) * std::sin(static_cast<double>(angle));
        p.vx = static_cast<float>(base ? vx + static_cast<double>(base[0]) : vx);
        p.vy = static_cast<float>(base ? vy + static_cast<double>(base[1]) : vy);
        --count;
    }
}

void emit_particles(float x, float y, float vx, float vy, int count, float speed)
{
    particle_system->emit_moving(x, y, vx, vy, count, speed, 0.0f, FULL_TURN);
}

// ---- One tick ----

void ParticleSystem::update(fixed scroll)
{
    const int half = scroll / 2;
    const float drift = static_cast<float>(half) * (1.0f / 65536.0f);
    move_particles(drift);
    scroll_heat((half >> 16) + ((half >> 15) & 1));  // fixtoi: rounded to the nearest row
    clear_edge_rows();
    diffuse_and_cool();
}

// A particle dies once it has left the map. Written as "not inside" so that a position that is not a
// number dies too instead of lighting a cell nowhere.
void ParticleSystem::move_particles(float drift)
{
    const float width = static_cast<float>(half_width_), height = static_cast<float>(half_height_);
    for (int i = 0; i < count_; ++i) {
        Particle& p = particles_[i];
        if (!p.alive) continue;
        p.x = p.x + p.vx;
        p.y = drift + p.y + p.vy;
        if (!(p.x >= 0.0f && p.x < width && p.y >= 0.0f && p.y < height)) {
            p.alive = 0;
            continue;
        }
        heat_map_[row_offsets_[static_cast<int>(p.y)] + static_cast<int>(p.x)] = FULL_HEAT;
    }
}

// Copying the rows from the bottom up is one overlapping block move.
void ParticleSystem::scroll_heat(int shift)
{
    if (shift <= 0 || shift > half_height_ - 1) return;
    std::memmove(heat_row(shift), heat_row(0), static_cast<std::size_t>(half_height_ - shift) * half_width_);
}

void ParticleSystem::clear_edge_rows()
{
    if (half_height_ <= 0) return;
    std::memset(heat_row(0), 0, half_width_);
    std::memset(heat_row(half_height_ - 1), 0, half_width_);
}

void ParticleSystem::diffuse_and_cool()
{
    for (int j = 1; j <= half_height_ - 2; ++j) diffuse_row(j);
}

// Each cell becomes the average of its four neighbours minus 2, in place from left to right: the row
// above and the cell to the left already hold this pass's values. Runs of eight cold cells whose
// neighbours are cold too stay cold and are passed over whole.
void ParticleSystem::diffuse_row(int row)
{
    std::uint8_t* up = heat_row(row - 1);
    std::uint8_t* cur = heat_row(row);
    std::uint8_t* down = heat_row(row + 1);
    const int last = half_width_ - 1;
    up[0] = cur[0] = down[0] = 0;
    int k = 1;
    while (k < last) {
        if (k + 8 < last + 1 && cur[k - 1] == 0 && cur[k + 8] == 0 && cells_cold(up + k) && cells_cold(cur + k) &&
            cells_cold(down + k)) {
            k += 8;
            continue;
        }
        const int end = k + 8 < last ? k + 8 : last;
        for (; k < end; ++k) {
            const int value = ((up[k] + down[k] + cur[k - 1] + cur[k + 1]) >> 2) - 2;
            cur[k] = static_cast<std::uint8_t>(value < 0 ? 0 : value);
        }
    }
    up[last] = cur[last] = down[last] = 0;
}

}  // namespace vexmoor
