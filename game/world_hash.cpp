// world_hash.cpp -- the game world as one number: the generator and every field of the game state, the
// metaball clusters and the fire that play depends on, mixed into the hash that recorded games keep at
// their checkpoints.
// Built on the Allegro 4 game library.
#include "base/base.h"
#include "effects/effects.h"
#include "game/game.h"
#include "game/metaball_pool.h"
#include "shell/shell.h"

namespace vexmoor {

namespace {

// A star's picture by its object: pointers differ from run to run, objects do not.
int star_picture_object(const BITMAP* picture)
{
    if (!picture) return -1;
    for (int k = 0; k < STAR_PICTURES; k++) {
        if (datafile && picture == data_bitmap(OBJ_STAR_PICTURE_FIRST + k)) return OBJ_STAR_PICTURE_FIRST + k;
    }
    return -2;
}

std::uint64_t hash_ints(std::uint64_t h, const int* values, int count)
{
    return hash_bytes(h, values, sizeof(int) * static_cast<std::size_t>(count));
}

std::uint64_t hash_metaballs(std::uint64_t h)
{
    if (!metaball_pool) return h;
    for (int s = 0; s < METABALL_SLOTS; s++) {
        const Metaball& m = metaball_pool->slot(s);
        h = hash_int(h, m.age);
        if (m.age == SLOT_FREE) continue;
        const int place[] = {m.base_x, m.pos_y, m.vel_y, m.sway, m.cur_x, static_cast<int>(m.tint)};
        h = hash_ints(h, place, 6);
        h = hash_ints(h, m.ball_fx, BALLS_PER_CLUSTER);
        h = hash_ints(h, m.ball_fy, BALLS_PER_CLUSTER);
        h = hash_ints(h, m.ball_x, BALLS_PER_CLUSTER);
        h = hash_ints(h, m.ball_y, BALLS_PER_CLUSTER);
    }
    return h;
}

std::uint64_t hash_game_state(std::uint64_t h)
{
    const GameState& g = game;
    const int fields[] = {g.ship_x,          g.ship_vx,         g.ship_frame, g.thrust,         g.thrusting,
                          g.ship_dead,       g.game_over,       g.score,      g.nukes_left,     g.control_delay,
                          g.control_divider, g.scroll_accumulator, g.projectile_flags,
                          (g.projectile_flags & SHOT_FLYING) ? g.shot_x : 0, (g.projectile_flags & SHOT_FLYING) ? g.shot_y : 0,
                          (g.projectile_flags & NUKE_FLYING) ? g.nuke_x : 0, (g.projectile_flags & NUKE_FLYING) ? g.nuke_y : 0,
                          g.active_aliens,   g.alien_ramp};
    h = hash_ints(h, fields, sizeof fields / sizeof fields[0]);
    for (const ScrollStar& star : g.scroll_stars) {
        const int values[] = {star.layer, star.x, star.y, star_picture_object(star.picture)};
        h = hash_ints(h, values, 4);
    }
    for (const Alien& alien : g.aliens) {
        const int values[] = {alien.x, alien.y, alien.dx, alien.hidden, alien.destroyed};
        h = hash_ints(h, values, 5);
    }
    return hash_metaballs(h);
}

}  // namespace

std::uint64_t world_state_hash()
{
    std::uint64_t h = hash_int(HASH_START, rand_state());
    h = hash_game_state(h);
    return hash_particle_state(h);
}

}  // namespace vexmoor
