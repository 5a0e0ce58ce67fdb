// particle_system.cpp -- the fire effect's particles and heat map: construction, emission of bursts and
// the per-tick movement, scrolling, diffusion and cooling.
// Built on the Allegro 4 game library.
#include "effects/particle_system.h"

#include <cmath>
#include <cstring>
#include <new>

#include "effects/effects.h"
#include "effects/heat_cells.h"
#include "shell/shell.h"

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
      half_width_(play_field_w() / 2),
      half_height_(play_field_h() / 2),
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

void burst_particles(float x, float y, int count, float speed)
{
    particle_system->emit(x, y, count, speed, 0.0f, FULL_TURN);
}

// ---- The one system of the game ----

bool create_particle_system()
{
    particle_system = new ParticleSystem(PARTICLE_COUNT);
    if (particle_system->ready()) return true;
    destroy_particle_system();
    return false;
}

void destroy_particle_system()
{
    delete particle_system;
    particle_system = nullptr;
}

void update_particles(fixed scroll) { particle_system->update(scroll); }

void draw_particles(BITMAP* target, DirtyRecorder record)
{
    if (particle_system) particle_system->draw(target, record);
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

// The rows are taken two at a time, the second one cell behind the first (diffuse_row_pair); an odd row
// left over at the bottom goes alone.
void ParticleSystem::diffuse_and_cool()
{
    const int bottom = half_height_ - 2;
    int j = 1;
    for (; j + 1 <= bottom; j += 2) diffuse_row_pair(j);
    if (j <= bottom) diffuse_row(j);
}

namespace {

// One cell of the pass: the average of its four neighbours minus 2, never below 0, stored in cur[k].
// left is this pass's value of cur[k - 1]; the result is returned as the next cell's left. Carrying it
// in a register keeps a store and a load out of the chain that joins each cell of a row to the next.
inline int diffuse_cell(const std::uint8_t* up, std::uint8_t* cur, const std::uint8_t* down, int k, int left)
{
    const int value = ((up[k] + down[k] + left + cur[k + 1]) >> 2) - 2;
    const int cooled = value < 0 ? 0 : value;
    cur[k] = static_cast<std::uint8_t>(cooled);
    return cooled;
}

}  // namespace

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
    int left = 0;
    int k = 1;
    while (k < last) {
        if (left == 0 && k + 8 <= last && cur[k + 8] == 0 && cells_cold(up + k) && cells_cold(cur + k) &&
            cells_cold(down + k)) {
            k += 8;  // the run stays cold, so the cell left of the next one is still 0
            continue;
        }
        const int end = k + 8 < last ? k + 8 : last;
        for (; k < end; ++k) left = diffuse_cell(up, cur, down, k, left);
    }
    up[last] = cur[last] = down[last] = 0;
}

// Rows `row` and row + 1 in one sweep, the lower one a cell behind: cell k - 1 of the lower row needs
// cell k - 1 of the upper row (done) and the old cell k of its own row (still untouched), and cell k of
// the upper row needs the old cell k of the lower row, which the lower row reaches only after it. Every
// cell sees exactly the values the row-by-row order gives it, but the two rows' chains of left
// neighbours are independent, so the processor works on both at once. The cold runs are passed over
// where all four rows involved are cold around them.
void ParticleSystem::diffuse_row_pair(int row)
{
    std::uint8_t* above = heat_row(row - 1);  // this pass's values
    std::uint8_t* first = heat_row(row);
    std::uint8_t* second = heat_row(row + 1);
    std::uint8_t* below = heat_row(row + 2);  // old values
    const int last = half_width_ - 1;
    if (last < 2) {
        diffuse_row(row);
        diffuse_row(row + 1);
        return;
    }
    above[0] = first[0] = second[0] = below[0] = 0;
    int left_first = diffuse_cell(above, first, second, 1, 0);
    int left_second = 0;
    int k = 2;  // the first row's next cell; the second row's is k - 1
    while (k < last) {
        if (left_first == 0 && left_second == 0 && k + 8 <= last && first[k + 8] == 0 && second[k - 1] == 0 &&
            below[k - 1] == 0 && cells_cold(above + k) && cells_cold(first + k) && cells_cold(second + k) &&
            cells_cold(below + k)) {
            k += 8;  // cells k .. k + 7 of the first row and k - 1 .. k + 6 of the second stay cold
            continue;
        }
        const int end = k + 8 < last ? k + 8 : last;
        for (; k < end; ++k) {
            left_first = diffuse_cell(above, first, second, k, left_first);
            left_second = diffuse_cell(first, second, below, k - 1, left_second);
        }
    }
    above[last] = first[last] = second[last] = 0;  // where the first row ends on its own
    diffuse_cell(first, second, below, last - 1, left_second);
    first[last] = second[last] = below[last] = 0;
}

}  // namespace vexmoor
