// world_update.cpp -- one tick of the game world: the ship with its inertia and engine, the shot and the
// nuke, the scrolling stars and aliens, the collisions, the score, the sounds and the particle bursts.
// Built on the Allegro 4 game library.
#include <algorithm>

#include "effects/effects.h"
#include "game/engine_sound.h"
#include "game/game.h"
#include "game/metaball_pool.h"
#include "game/world_clock.h"
#include "game/world_update.h"
#include "replay/replay.h"
#include "shell/shell.h"

namespace vexmoor {

// Advances the game by one tick, with all play state held in the global game. update_world takes
// the tick's control bits, works out once whether this is a control step, and then runs the ship,
// the scrolling, the projectiles, the stars, the launches and the aliens in a fixed order before
// the effects steps. Steering, engine changes, the wreck countdown and the return of destroyed
// aliens happen on control steps; movement and collisions run on every tick. Several steps draw
// from the shared random generator, whose state is part of the world hash, so reordering them
// changes what a recording plays back to.
GameState game;

GameSound game_sound = {play_effect, adjust_effect, stop_sample};

namespace {

constexpr int LAUNCH_Y_ABOVE_BOTTOM = 64;  // shots and nukes start at play_field_h() - 64
constexpr int SHIP_EDGE = 256;             // eighths of a pixel kept between the ship's centre and an edge
constexpr int STEER_STEP = 2;
// Tested before a step of 2 is added, so a speed of 24 still grows and the real extremes are -26
// and 26.
constexpr int STEER_LIMIT = 25;
constexpr int SHOT_SPEED = 6;
constexpr int TOP_LIMIT = 8;         // a projectile above this row has left the play field
constexpr int HIT_DISTANCE = 20;     // shot or nuke within this many pixels of an alien's centre
constexpr int RAM_DISTANCE_X = 48;   // alien against ship
constexpr int RAM_DISTANCE_Y = 32;
constexpr int GONE = 100;            // hidden value of a destroyed alien; ship_frame of a fresh wreck
constexpr int LAST_WRECK_FRAME = 163;
constexpr int ALIEN_RAMP_STEPS = 600;
constexpr int STAR_PICTURE_CHANCE = 6;  // of 1024 renewals, this many become pictures

struct Controls {
    bool left, right, accelerate, fire, nuke;
};

Controls controls_of(int bits)
{
    return Controls{(bits & CONTROL_LEFT) != 0, (bits & CONTROL_RIGHT) != 0, (bits & CONTROL_ACCELERATE) != 0,
                    (bits & CONTROL_FIRE) != 0, (bits & CONTROL_NUKE) != 0};
}

// ship_x counts eighths of a pixel; 4864, for example, is column 608.
int ship_column() { return game.ship_x >> 3; }
int ship_y() { return play_field_h() - SHIP_Y_ABOVE_BOTTOM; }
int alien_direction() { return (rand() & 1) ? 1 : -1; }
int abs_int(int v) { return v < 0 ? -v : v; }

SAMPLE* sample(int index) { return data_sample(index); }

void ship_burst(int count)
{
    emit_particles(float(ship_column()), float(ship_y()), float(game.ship_vx >> 3), float(-8 - (game.thrust >> 3)),
                   count, 10.0f);
}

void alien_burst(const Alien& alien) { emit_particles(float(alien.x), float(alien.y), float(alien.dx), 1.0f, 64, 5.0f); }

// Starts the countdown that count_down_wreck continues. ship_vx and thrust keep their values, so
// the burst that follows still uses the ship's motion.
void wreck_ship()
{
    game.ship_frame = GONE;
    game.ship_dead = -1;
    game_sound.stop(sample(OBJ_ENGINE_SAMPLE));
    game_sound.play(sample(OBJ_SHIP_EXPLOSION_SAMPLE), 255, engine_pan(), 1000, FALSE);
}

// A fresh wreck starts at frame 100: 63 control steps bring it to 163, and the 64th sets
// game_over. Thrust runs down meanwhile, so the world coasts to a halt instead of stopping dead.
void count_down_wreck(bool control_step)
{
    if (!control_step) return;
    if (game.ship_frame >= LAST_WRECK_FRAME)
        game.game_over = -1;
    else
        game.ship_frame++;
    if (game.thrust > 0) game.thrust--;
}

void steer_ship(const Controls& controls)
{
    if (controls.left && game.ship_vx > -STEER_LIMIT)
        game.ship_vx -= STEER_STEP;
    else if (controls.right && game.ship_vx < STEER_LIMIT)
        game.ship_vx += STEER_STEP;
    else if (!controls.left && !controls.right) {
        // With no key held the speed falls back by 2 per control step. It reaches exactly 0
        // because it stays even: it changes only by 2 or is set to 0 at an edge.
        if (game.ship_vx > 0)
            game.ship_vx -= STEER_STEP;
        else if (game.ship_vx < 0)
            game.ship_vx += STEER_STEP;
    }
}

// The outer pictures need a speed beyond 24, which steering reaches only at its extreme of 26.
int ship_picture(int vx)
{
    if (vx < -24) return OBJ_SHIP_HARD_LEFT;
    if (vx < -2) return OBJ_SHIP_LEFT;
    if (vx <= 2) return OBJ_SHIP_STRAIGHT;
    if (vx <= 24) return OBJ_SHIP_RIGHT;
    return OBJ_SHIP_HARD_RIGHT;
}

void move_ship()
{
    game.ship_x += game.ship_vx;
    // In eighths, like ship_x: a field 640 wide gives 5120 - 256 = 4864, which keeps the centre 32
    // pixels from the edge.
    const int right_limit = 8 * play_field_w() - SHIP_EDGE;
    if (game.ship_x < SHIP_EDGE) {
        game.ship_x = SHIP_EDGE;
        game.ship_vx = 0;
    } else if (game.ship_x >= right_limit) {
        game.ship_x = right_limit;
        game.ship_vx = 0;
    }
}

void drive_engine(bool accelerate)
{
    SAMPLE* engine = sample(OBJ_ENGINE_SAMPLE);
    if (accelerate) {
        if (game.thrust >= FULL_THRUST) {
            adjust_engine_sound(engine_volume(game.thrust), 1000);
        } else if (game.thrust == 0) {
            // The loop starts silent at thrust 0; later control steps raise its volume along with
            // the thrust.
            game_sound.play(engine, 0, engine_pan(), 1000, TRUE);
            game.thrust = 1;
        } else {
            adjust_engine_sound(engine_volume(game.thrust), 1000);
            game.thrust++;
        }
        game.thrusting = -1;
        game.score++;
        return;
    }
    if (game.thrust > 0) {
        // The pitch falls with the thrust: 700 at 10 and 520 at 1. At 0 the loop is stopped, so
        // the next acceleration starts it afresh.
        const int t = --game.thrust;
        if (t == 0)
            game_sound.stop(engine);
        else
            adjust_engine_sound(engine_volume(t), 500 + 20 * t);
    }
    game.thrusting = 0;
}

// With cheat_flag set the ship survives the hit and only the burst is shown.
void check_ship_against_metaballs()
{
    if (!metaball_hit(ship_column(), ship_y())) return;
    if (!cheat_flag) wreck_ship();
    ship_burst(64);
}

void update_ship(const Controls& controls, bool control_step)
{
    if (game.ship_dead) {
        count_down_wreck(control_step);
        return;
    }
    if (control_step) steer_ship(controls);
    game.ship_frame = ship_picture(game.ship_vx);
    move_ship();
    if (control_step) drive_engine(controls.accelerate);
    check_ship_against_metaballs();
}

// A picture gets its own height as extra room below the field before it is renewed.
int star_bottom(const ScrollStar& star) { return star.picture ? play_field_h() + star.picture->h : play_field_h(); }

// A star that left the bottom comes back at the top of its column, now and then as a picture.
void renew_star(ScrollStar& star)
{
    star.y = 0;
    // One draw decides both questions: 0 to 5 make the star a picture and also choose which one,
    // anything higher makes it a plain star.
    const int r = rand() & 1023;
    if (r < STAR_PICTURE_CHANCE) {
        star.picture = data_bitmap(OBJ_STAR_PICTURE_FIRST + r);
        // Starts a full picture height above the top, so that it slides into view.
        star.y = -star.picture->h;
    } else {
        star.picture = nullptr;
    }
}

void scroll_one_pixel()
{
    if (game.projectile_flags & SHOT_FLYING) game.shot_y++;
    if (game.projectile_flags & NUKE_FLYING) game.nuke_y++;
    for (ScrollStar& star : game.scroll_stars) {
        star.y++;
        if (star.y >= star_bottom(star)) renew_star(star);
    }
    for (int i = 0; i < game.active_aliens; i++) game.aliens[i].y++;
}

// The engine's power moves the whole world down, one pixel for every 8 units accumulated.
void scroll_world()
{
    if (game.thrust > 0) game.scroll_accumulator += game.thrust;
    // The remainder carries over: a steady thrust of 20 scrolls 2 pixels, leaving 4, then 3
    // pixels, leaving 0.
    while (game.scroll_accumulator >= 8) {
        scroll_one_pixel();
        game.scroll_accumulator -= 8;
    }
}

// The first active alien in play within reach of (x, y), or -1.
int alien_near(int x, int y)
{
    for (int i = 0; i < game.active_aliens; i++) {
        const Alien& alien = game.aliens[i];
        if (!alien.destroyed && abs_int(y - alien.y) < HIT_DISTANCE && abs_int(x - alien.x) < HIT_DISTANCE) return i;
    }
    return -1;
}

// Position and drift stay as they were, so a burst can still be made from the alien afterwards. It
// stays destroyed until move_alien brings it back on a control step.
void destroy_alien(Alien& alien)
{
    alien.destroyed = -1;
    alien.hidden = GONE;
}

void move_shot()
{
    if (!(game.projectile_flags & SHOT_FLYING)) return;
    game.shot_y -= SHOT_SPEED;
    if (game.shot_y < TOP_LIMIT) {
        game.projectile_flags &= ~SHOT_FLYING;
        return;
    }
    const int hit = alien_near(game.shot_x, game.shot_y);
    if (hit >= 0) {
        Alien& alien = game.aliens[hit];
        destroy_alien(alien);
        game.projectile_flags &= ~SHOT_FLYING;
        game.score += 100;
        game_sound.play(sample(OBJ_ALIEN_EXPLOSION_SAMPLE), 255, sound_pan(game.shot_x), 1000, FALSE);
        alien_burst(alien);
    }
    // Also runs on the tick the shot struck an alien, so one tick can earn 200. A metaball hit
    // does not end the shot's flight.
    if (metaball_hit(game.shot_x, game.shot_y)) game.score += 100;
}

// Each active alien not yet destroyed earns 50, wherever it is. The flying flag is left alone, so
// the nuke climbs on until it passes TOP_LIMIT.
void detonate_nuke()
{
    for (int i = 0; i < game.active_aliens; i++) {
        Alien& alien = game.aliens[i];
        if (alien.destroyed) continue;
        alien_burst(alien);
        destroy_alien(alien);
        game.score += 50;
    }
    game_sound.play(sample(OBJ_ALIEN_EXPLOSION_SAMPLE), 255, sound_pan(game.nuke_x), 1000, FALSE);
}

void move_nuke()
{
    if (!(game.projectile_flags & NUKE_FLYING)) return;
    game.nuke_y -= 1;
    if (game.nuke_y < TOP_LIMIT) {
        game.projectile_flags &= ~NUKE_FLYING;
        return;
    }
    if (alien_near(game.nuke_x, game.nuke_y) >= 0) detonate_nuke();
    if (metaball_hit(game.nuke_x, game.nuke_y)) game.score += 50 * metaball_destroy_all();
}

void move_stars()
{
    for (ScrollStar& star : game.scroll_stars) {
        // Higher layers move faster, and pictures slower than plain stars: layer 6 gives 2 pixels
        // for a picture and 4 for a plain star. This comes on top of the engine's scrolling.
        star.y += star.picture ? (star.layer >> 2) + 1 : (star.layer >> 1) + 1;
        if (star.y >= star_bottom(star)) renew_star(star);
    }
}

// Runs after move_shot and move_nuke, so a new projectile stays at its launch row until the next
// tick. One shot and one nuke can be in flight at a time.
void launch_projectiles(const Controls& controls)
{
    if (game.ship_dead) return;
    const int x = ship_column() - 2;
    const int y = play_field_h() - LAUNCH_Y_ABOVE_BOTTOM;
    if (controls.fire && !(game.projectile_flags & SHOT_FLYING)) {
        game.shot_x = x;
        game.shot_y = y;
        game.projectile_flags |= SHOT_FLYING;
        game_sound.play(sample(OBJ_LAUNCH_SAMPLE), 100, sound_pan(game.shot_x), 1000, FALSE);
        // Firing costs what one alien earns, so a shot that hits nothing loses 100 points and the
        // score can drop below zero.
        game.score -= 100;
    }
    if (controls.nuke && !(game.projectile_flags & NUKE_FLYING) && game.nukes_left > 0) {
        game.nuke_x = x;
        game.nuke_y = y;
        game.projectile_flags |= NUKE_FLYING;
        game_sound.play(sample(OBJ_LAUNCH_SAMPLE), 100, sound_pan(game.nuke_x), 1000, FALSE);
        game.nukes_left--;
    }
}

void return_alien(Alien& alien)
{
    place_alien_above(alien);
    alien.destroyed = 0;
    alien.hidden = -1;
}

// For an alien that left the bottom undestroyed: it re-enters 32 to 95 pixels above the top,
// nearer than place_alien_above puts one.
void restart_alien_above(Alien& alien)
{
    alien.x = random_below(play_field_w() - 32);
    alien.y = -(rand() & 63) - 32;
    alien.dx = alien_direction();
}

// Wraps round the sides, with 60 pixels of room on the left so that the alien is well out before
// it reappears on the right.
void drift_alien(Alien& alien)
{
    alien.x += alien.dx;
    if (alien.x < -60)
        alien.x = play_field_w();
    else if (alien.x > play_field_w())
        alien.x = -60;
}

bool touches_ship(const Alien& alien)
{
    return abs_int(alien.x - ship_column()) < RAM_DISTANCE_X && abs_int(alien.y - ship_y()) < RAM_DISTANCE_Y;
}

// Can be called for an alien already destroyed, or against a wreck, hence the separate tests. A
// wreck still destroys an alien that touches it, but without a new burst.
void ram_ship(Alien& alien)
{
    if (!game.ship_dead) {
        if (!cheat_flag)
            wreck_ship();
        else if (!alien.destroyed)
            game_sound.play(sample(OBJ_SHIP_EXPLOSION_SAMPLE), 255, engine_pan(), 1000, FALSE);
        ship_burst(128);
    }
    if (!alien.destroyed) destroy_alien(alien);
}

void move_alien(Alien& alien, bool control_step)
{
    if (alien.destroyed) {
        if (control_step) return_alien(alien);
    } else {
        drift_alien(alien);
    }
    alien.y++;
    if (alien.y > play_field_h() + 30) {
        // A destroyed alien is left below the field here; return_alien places it on the next
        // control step.
        if (!alien.destroyed) restart_alien_above(alien);
        return;
    }
    if (touches_ship(alien)) ram_ship(alien);
}

void move_aliens(bool control_step)
{
    for (int i = 0; i < game.active_aliens; i++) move_alien(game.aliens[i], control_step);
}

// control_delay runs from the divider down to 0, and the tick that finds 0 is the control step. A
// divider of 2 gives one control step in three ticks, 0 makes every tick one.
void pace_controls()
{
    if (game.control_delay > 0) {
        game.control_delay--;
        return;
    }
    game.control_delay = game.control_divider;
    game.alien_ramp++;
    // The count must exceed 600, so another alien joins on every 601st control step until
    // ALIEN_COUNT are active.
    if (game.alien_ramp > ALIEN_RAMP_STEPS && game.active_aliens < ALIEN_COUNT) {
        game.active_aliens++;
        game.alien_ramp = 0;
    }
}

}  // namespace

void place_alien_above(Alien& alien)
{
    alien.x = random_below(play_field_w() - 32) + 16;
    alien.y = -(rand() & 63) - 60;
    alien.dx = alien_direction();
}

int control_divider_for_width(int screen_width)
{
    if (screen_width < 400) return 0;
    if (screen_width < 700) return 1;
    if (screen_width < 1000) return 2;
    return 3;
}

void run_effects_steps(int steps, fixed scroll)
{
    // A tick of the world's own clock brings at most one step. A format 1 or 2 recording's tick can hold a
    // stall's worth, which a quit request cuts short.
    const bool cuttable = replay_timer_clocked();
    int ran = 0;
    for (; ran < steps && !(cuttable && close_requested); ran++) {
        update_particles(scroll);
        update_metaballs(scroll);
    }
    if (ran < steps) replay_effects_cut_short();
}

void update_world(int control_bits)
{
    const WorldClockStep clock = advance_world_clock();
    game.score += replay_clock_points(clock.points);
    const Controls controls = controls_of(control_bits);
    // Taken before pace_controls changes the delay, so the ship and the aliens agree on whether
    // this tick is a control step.
    const bool control_step = game.control_delay == 0;
    update_ship(controls, control_step);
    scroll_world();
    move_shot();
    move_nuke();
    move_stars();
    launch_projectiles(controls);
    move_aliens(control_step);
    pace_controls();
    // Thrust is cut to whole multiples of 8, and since 8 units are one pixel, the shift by 13
    // turns eighths into 16.16. A thrust of 20 gives (16 + 32) / 8 = 6 pixels per step, no thrust
    // gives 4.
    run_effects_steps(replay_clock_steps(clock.steps), ((game.thrust & ~7) + 32) << 13);
}

}  // namespace vexmoor
