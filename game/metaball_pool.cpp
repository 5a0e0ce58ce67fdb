// metaball_pool.cpp -- the falling metaball clusters: placing, moving, drawing (metaball_blend.cpp), and
// destroying them when a shot or a nuke meets them.
// Built on the Allegro 4 game library.
#include "game/metaball_pool.h"

#include <cmath>

#include "effects/effects.h"
#include "game/game.h"
#include "game/metaball_blend.h"
#include "game/metaball_field.h"
#include "shell/shell.h"

namespace vexmoor {

MetaballPool* metaball_pool = nullptr;

namespace {

constexpr double PI = 3.14159265358979323846;
constexpr float C90 = 1.0f / 90.0f;  // the step factors are 32-bit floats; the products are doubles
constexpr float C60 = 1.0f / 60.0f;
constexpr float C30 = 1.0f / 30.0f;
constexpr int HALF_FIELD = FIELD_SIZE / 2;
constexpr int BURST_PARTICLES = 64;
constexpr float BURST_SPEED = 5.0f;

double wave_still(int) { return 0.0; }
double wave_sin_slow(int k) { return std::sin(static_cast<double>(k) * C90 * PI); }
double wave_cos_slow(int k) { return std::cos(static_cast<double>(k) * C90 * PI); }
double wave_sin_medium(int k) { return std::sin(static_cast<double>(k) * C60 * PI); }
double wave_cos_medium(int k) { return std::cos(static_cast<double>(k) * C60 * PI); }
double wave_sin_fast(int k) { return std::sin(static_cast<double>(k) * C30 * PI); }
double wave_cos_fast(int k) { return std::cos(static_cast<double>(k) * C30 * PI); }

struct Tint {
    int r, g, b;
};
constexpr Tint TINTS[6] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 0}, {0, 255, 255}, {255, 0, 255}};

bool can_be_hit(const Metaball& ball) { return ball.age != SLOT_FREE && ball.age != 0; }

int screen_top(const Metaball& ball) { return fixtoi(ball.pos_y) - HALF_FIELD; }

}  // namespace

const Wave WAVES[WAVE_COUNT] = {wave_still,      wave_sin_slow,   wave_cos_slow, wave_sin_medium,
                                wave_cos_medium, wave_sin_fast,   wave_cos_fast};

MetaballPool::MetaballPool() : slot_count_(METABALL_SLOTS), slots_{}
{
    for (Metaball& ball : slots_) {
        ball.age = SLOT_FREE;
        ball.field_bitmap = create_bitmap_ex(8, FIELD_SIZE, FIELD_SIZE);
        if (ball.field_bitmap) clear_bitmap(ball.field_bitmap);  // a hit before the first drawing finds nothing
    }
    tint_bitmap_ = create_bitmap_ex(32, FIELD_SIZE, FIELD_SIZE);
}

MetaballPool::~MetaballPool()
{
    for (Metaball& ball : slots_) {
        if (ball.field_bitmap) destroy_bitmap(ball.field_bitmap);
    }
    if (tint_bitmap_) destroy_bitmap(tint_bitmap_);
}

bool MetaballPool::ready() const
{
    for (const Metaball& ball : slots_) {
        if (!ball.field_bitmap) return false;
    }
    return tint_bitmap_ != nullptr;
}

// Every slot as a new pool has it: placing a cluster leaves its drawn position and balls to its first
// step, and the state hash reads them from the start, so a field the last game left would make this
// game's recording differ from the same game played in a process of its own.
void MetaballPool::reset()
{
    for (Metaball& ball : slots_) {
        BITMAP* const field = ball.field_bitmap;
        ball = Metaball{};
        ball.age = SLOT_FREE;
        ball.field_bitmap = field;
        if (field) clear_bitmap(field);
    }
}

// ---- One step ----

void MetaballPool::update(fixed scroll)
{
    int moved = 0;
    for (int s = 0; s < slot_count_; ++s) {
        Metaball& ball = slots_[s];
        if (ball.age == SLOT_FREE) continue;
        if (move(ball, scroll)) ++moved;
    }
    if (moved >= slot_count_) return;
    for (int s = 0; s < slot_count_; ++s) {
        if (slots_[s].age == SLOT_FREE) {
            place(slots_[s]);
            return;
        }
    }
}

// Falls by the scroll plus its own speed, sways and turns its balls; false when it left the screen.
bool MetaballPool::move(Metaball& ball, fixed scroll)
{
    ball.pos_y += scroll + ball.vel_y;
    if (fixtoi(ball.pos_y) >= play_field_h() + HALF_FIELD) {
        ball.age = SLOT_FREE;
        return false;
    }
    ball.cur_x = ball.base_x + static_cast<int>(WAVES[ball.sway](ball.age) * (play_field_w() / 8));
    for (int b = 0; b < BALLS_PER_CLUSTER; ++b) {
        ball.ball_x[b] = static_cast<int>(WAVES[ball.ball_fx[b]](ball.age) * 16.0);
        ball.ball_y[b] = static_cast<int>(WAVES[ball.ball_fy[b]](ball.age) * 16.0);
    }
    // The field follows the balls at once: hits are tested against it, and they must not depend on
    // whether a frame was drawn since the step.
    compute_field(ball);
    ball.age += 1;
    return true;
}

// A new cluster just above the top edge. The order of the rand calls is fixed: column, speed, sway,
// then each ball's horizontal and vertical wave, then the colour.
void MetaballPool::place(Metaball& ball)
{
    ball.age = 0;
    ball.base_x = vexmoor::random_below(play_field_w());
    ball.pos_y = -HALF_FIELD * 65536;
    ball.vel_y = (vexmoor::rand() & 0x3FFFF) - 0x1FFFF;
    ball.sway = vexmoor::rand() % WAVE_COUNT;
    for (int b = 0; b < BALLS_PER_CLUSTER; ++b) {
        ball.ball_fx[b] = vexmoor::rand() % WAVE_COUNT;
        ball.ball_fy[b] = vexmoor::rand() % WAVE_COUNT;
    }
    const Tint& tint = TINTS[vexmoor::rand() % 6];
    ball.tint = static_cast<std::uint32_t>(tint.r) | static_cast<std::uint32_t>(tint.g) << 8 |
                static_cast<std::uint32_t>(tint.b) << 16;
}

// ---- Drawing ----

void MetaballPool::compute_field(Metaball& ball) { compute_field_fast(ball.field_bitmap, ball.ball_x, ball.ball_y); }

// Each cluster's field blended onto the frame in its colour: by the game's own pass at 16 bits, through the
// library's blenders at 15.
void MetaballPool::draw(BITMAP* target, DirtyRecorder record)
{
    const int depth = bitmap_color_depth(target);
    for (Metaball& ball : slots_) {
        if (!can_be_hit(ball)) continue;
        const int x = ball.cur_x - HALF_FIELD;
        if (depth == 16) blend_cluster(target, ball.field_bitmap, ball.tint, x, screen_top(ball));
        else blend_cluster_by_library(target, ball.field_bitmap, ball.tint, x, screen_top(ball), tint_bitmap_);
        record(x, screen_top(ball), FIELD_SIZE, FIELD_SIZE);
    }
}

// ---- Destruction ----

// A burst of fire at the cluster's centre, with the vertical position's exact fraction.
void MetaballPool::destroy(Metaball& ball)
{
    const float y = static_cast<float>(static_cast<double>(ball.pos_y) / 65536.0);
    burst_particles(static_cast<float>(ball.cur_x), y, BURST_PARTICLES, BURST_SPEED);
    ball.age = SLOT_FREE;
}

bool MetaballPool::hit(int x, int y)
{
    bool result = false;
    for (Metaball& ball : slots_) {
        if (!can_be_hit(ball)) continue;
        const int v = getpixel(ball.field_bitmap, x - ball.cur_x + HALF_FIELD, y - fixtoi(ball.pos_y) + HALF_FIELD);
        if (v > 0) {
            destroy(ball);
            result = true;
        }
    }
    return result;
}

int MetaballPool::destroy_all()
{
    int n = 0;
    for (Metaball& ball : slots_) {
        if (!can_be_hit(ball)) continue;
        destroy(ball);
        ++n;
    }
    return n;
}

// ---- The one pool of the game ----

bool create_metaball_pool()
{
    metaball_pool = new MetaballPool();
    if (metaball_pool->ready()) return true;
    destroy_metaball_pool();
    return false;
}

void destroy_metaball_pool()
{
    delete metaball_pool;
    metaball_pool = nullptr;
}

void update_metaballs(fixed scroll) { metaball_pool->update(scroll); }

void reset_metaballs()
{
    if (metaball_pool) metaball_pool->reset();
}
void draw_metaballs(BITMAP* target, DirtyRecorder record)
{
    if (metaball_pool) metaball_pool->draw(target, record);
}

int metaball_hit(int x, int y) { return metaball_pool->hit(x, y) ? -1 : 0; }
int metaball_destroy_all() { return metaball_pool->destroy_all(); }

}  // namespace vexmoor
