// demo_objects.h -- the index of every object in demo.dat. The game addresses objects by index, so the data
// builder writes them in exactly this order and every subsystem reads them through these names.
#pragma once

namespace vexmoor {

constexpr int OBJ_ALIEN_FIRST = 0;           // RLE sprites 0-44: three alien animations, 15 frames each
constexpr int ALIEN_FRAMES = 15;
constexpr int ALIEN_KINDS = 3;
constexpr int OBJ_ALIEN_EXPLOSION_SAMPLE = 45;  // sample: an alien destroyed
constexpr int OBJ_SHIP_EXPLOSION_SAMPLE = 46;   // sample: the ship destroyed
constexpr int OBJ_GAME_OVER_FONT = 47;          // font: "GAME OVER" and the final score
constexpr int OBJ_FLAME_FIRST = 48;             // RLE sprites 48-54: the exhaust flame
constexpr int FLAME_FRAMES = 7;
constexpr int OBJ_ENGINE_SAMPLE = 55;           // sample: the engine, played looped
constexpr int OBJ_GAME_MUSIC = 56;              // MIDI: the game music; its beats time the opening
constexpr int OBJ_GAME_PALETTE = 57;            // palette: 2 GAME OVER colour, 7 status line, 8-15 star dots
constexpr int OBJ_OPENING_FIRST = 58;           // bitmaps 58-62: the opening pictures
constexpr int OPENING_PICTURES = 5;
constexpr int OBJ_STAR_PICTURE_FIRST = 63;      // bitmaps 63-68: pictures that replace a background star
constexpr int STAR_PICTURES = 6;
constexpr int OBJ_SHOT = 69;                    // RLE sprite: the shot, and the core of the nuke's glow
constexpr int OBJ_SHIP_FIRST = 70;              // RLE sprites 70-74: hard left, left, straight, right, hard right
constexpr int OBJ_SHIP_HARD_LEFT = 70;
constexpr int OBJ_SHIP_LEFT = 71;
constexpr int OBJ_SHIP_STRAIGHT = 72;
constexpr int OBJ_SHIP_RIGHT = 73;
constexpr int OBJ_SHIP_HARD_RIGHT = 74;
constexpr int OBJ_LAUNCH_SAMPLE = 75;           // sample: a shot or nuke launched
constexpr int OBJ_TITLE_LOGO = 76;              // bitmap, at least 320 x 128
constexpr int OBJ_TITLE_FONT = 77;              // font, at least 20 pixels high
constexpr int OBJ_TITLE_MUSIC = 78;             // MIDI
constexpr int OBJ_TITLE_PALETTE = 79;           // palette: 0-7 stars, 128-149 file names, 129-255 descriptions
constexpr int OBJ_TITLE_SAMPLE = 80;            // sample: the title screen's start sound
constexpr int DEMO_OBJECT_COUNT = 81;

}  // namespace vexmoor
