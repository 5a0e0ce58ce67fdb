// name_entry.cpp -- after a good game, a one-line dialog over the last picture asks for the player's name,
// driven one frame at a time by the game loop.
// Built on the Allegro 4 game library.
#include <cstring>

#include "hiscore/hiscore.h"
#include "hiscore/hiscore_table.h"
#include "hiscore/name_entry.h"
#include "shell/shell.h"

namespace vexmoor {

namespace {

constexpr int EDIT_FIELD = 0;
constexpr int PROMPT = 1;
constexpr int EDIT_WIDTH = 512;
constexpr int EDIT_HEIGHT = 12;
constexpr int PROMPT_ABOVE_EDIT = 30;  // pixels from the prompt's top to the edit field's
constexpr int UPDATES_PER_FRAME = 2;

char name_prompt[] = "Enter your name for hiscore list:";

}  // namespace

DIALOG name_entry_dialog[3] = {
    {d_edit_proc, 0, 0, EDIT_WIDTH, EDIT_HEIGHT, 0, 0, 0, D_EXIT, NAME_ENTRY_MAX_CHARS, 0, nullptr, nullptr, nullptr},
    {d_text_proc, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, name_prompt, nullptr, nullptr},
    {nullptr, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, nullptr, nullptr, nullptr},
};

void HiscoreTable::begin_entry(int score, std::uint64_t recording)
{
    close_entry_dialog();  // a second entry replaces one left open
    if (!qualifies(score)) return;

    std::memset(name_buffer, 0, sizeof name_buffer);
    DIALOG& edit = name_entry_dialog[EDIT_FIELD];
    DIALOG& prompt = name_entry_dialog[PROMPT];
    edit.x = prompt.x = SCREEN_W / 2 - EDIT_WIDTH / 2;
    edit.y = SCREEN_H / 2 - EDIT_HEIGHT / 2;
    prompt.y = edit.y - PROMPT_ABOVE_EDIT;
    edit.fg = prompt.fg = makecol(255, 255, 255);
    edit.dp = name_buffer;

    dialog_player = init_dialog(name_entry_dialog, EDIT_FIELD);
    if (!dialog_player) return;
    pending_score = score;
    pending_recording = recording;
}

bool HiscoreTable::entry_frame(BITMAP* bitmap)
{
    if (!dialog_player) return false;
    // Closing the window enters the name typed so far, as Enter would.
    if (update_entry_dialog(bitmap) && !close_requested) return true;
    finish_entry();
    return false;
}

// The dialog draws where the GUI is pointed, so it is pointed at the frame bitmap during the updates. Both
// objects are redrawn every frame on top of whatever the bitmap holds. True while the dialog runs.
bool HiscoreTable::update_entry_dialog(BITMAP* bitmap)
{
    BITMAP* const pointed = gui_get_screen();  // the library's screen when the GUI was pointed nowhere
    gui_set_screen(bitmap);
    name_entry_dialog[EDIT_FIELD].flags |= D_DIRTY;
    name_entry_dialog[PROMPT].flags |= D_DIRTY;
    bool running = true;
    for (int i = 0; i < UPDATES_PER_FRAME && running; i++) running = update_dialog(dialog_player) != 0;
    gui_set_screen(pointed == screen ? nullptr : pointed);
    return running;
}

// However the dialog ended (Enter or Escape), the name as typed so far goes in with the score.
void HiscoreTable::finish_entry()
{
    const int score = pending_score;
    const std::uint64_t recording = pending_recording;
    close_entry_dialog();
    insert(name_buffer, score, recording);
}

void HiscoreTable::close_entry_dialog()
{
    if (dialog_player) shutdown_dialog(dialog_player);
    dialog_player = nullptr;
    pending_score = -1;
    pending_recording = 0;
}

void start_hiscore_entry(int score, std::uint64_t recording)
{
    clear_key_buffer();
    hiscore_table->last_insert_row = -1;
    hiscore_table->begin_entry(score, recording);
}

int hiscore_entry_frame(BITMAP* bitmap) { return hiscore_table->entry_frame(bitmap) ? -1 : 0; }

int hiscore_last_entry_row() { return hiscore_table->last_insert_row; }

}  // namespace vexmoor
