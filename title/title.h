// title.h -- the title screen shown before every game, and the credits: the scanner that finds the
// contributors at start-up and the show that presents them on the title screen.
// Built on the Allegro 4 game library.
#pragma once

#include <allegro.h>

namespace vexmoor {

struct CreditFile {
    char* path;        // relative to the scanned tree, heap-owned
    CreditFile* next;
};

struct Credit {
    char* name;         // as written in the contributors file, heap-owned
    char* description;  // the lines after the name joined by blanks, or nullptr
    CreditFile* files;  // source files whose leading comment mentions the name
    Credit* next;
};

extern Credit* credit_list;  // built once by scan_credits, freed by free_credits at shutdown

// Reads "../docs/src/thanks._tx" beside the executable and searches the tree "../" for the names.
void scan_credits();
// Frees credit_list: for every credit its name, description, each file's path and record, then itself.
void free_credits();

// The logo follows the title palette's tint when the data file stores it in 8 bits: start-up keeps
// that 8-bit copy of object 76 (read again from path, unconverted), each visit redraws the loaded logo
// from it through the current palette, shutdown frees it. Without an 8-bit logo the tint leaves it alone.
void keep_indexed_logo(const char* path);
void tint_title_logo();
void free_indexed_logo();

// Start-up: sets the welcome text that scrolls along the bottom of the title screen.
void init_scroller_text();

// What the player chose on the title screen: to quit (Escape, the close button), to play an ordinary game
// (any other key, a joystick button), or to play today's daily game (D; with -daily every key that plays).
enum class TitleChoice { QUIT, PLAY, PLAY_DAILY };

// One visit of the title screen, until the player chooses.
TitleChoice title_screen();

}  // namespace vexmoor
