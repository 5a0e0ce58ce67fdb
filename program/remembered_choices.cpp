// remembered_choices.cpp -- reads, checks and atomically rewrites the file of the player's last accepted
// start-up choices, and opens the mode selector and the strategy dialog on them.
// Built on the Allegro 4 game library.
#include "program/remembered_choices.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>

#include "game/game.h"  // the screen sizes a game is played at
#include "program/method_dialog.h"

namespace vexmoor {

const ScreenSize SELECTOR_SIZES[] = {
    {320, 200}, {320, 240}, {640, 400}, {640, 480}, {800, 600}, {1024, 768}, {1280, 960},
    {1280, 1024}, {1600, 1200}, {80, 80}, {160, 120}, {256, 200}, {256, 224}, {256, 240},
    {256, 256}, {320, 100}, {320, 350}, {320, 400}, {320, 480}, {320, 600}, {360, 200},
    {360, 240}, {360, 270}, {360, 360}, {360, 400}, {360, 480}, {360, 600}, {376, 282},
    {376, 308}, {376, 564}, {400, 150}, {400, 300}, {400, 600},
};
const int SELECTOR_SIZE_COUNT = static_cast<int>(std::size(SELECTOR_SIZES));

namespace {

constexpr char FOLDER_NAME[] = "vexmoor";
constexpr char FILE_NAME[] = "vexmoor.cfg";
constexpr int LARGEST_SIDE = 16384;  // pixels; anything larger is a damaged number

struct DriverName {
    int card;
    const char* name;
};
constexpr DriverName AUTODETECT_NAMES[] = {
    {GFX_AUTODETECT, "autodetect"},
    {GFX_AUTODETECT_FULLSCREEN, "autodetect fullscreen"},
    {GFX_AUTODETECT_WINDOWED, "autodetect windowed"},
};

bool is_autodetect(int card)
{
    for (const DriverName& entry : AUTODETECT_NAMES) {
        if (entry.card == card) return true;
    }
    return false;
}

// A driver's four-character id (AL_ID), as "XWIN"; false when the id is not four letters or digits.
bool driver_id_text(int card, char out[5])
{
    for (int i = 0; i < 4; i++) {
        const char c = static_cast<char>((static_cast<unsigned>(card) >> (24 - 8 * i)) & 0xFF);
        if (!((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
        out[i] = c;
    }
    out[4] = '\0';
    return true;
}

bool parse_driver(const char* text, int* card)
{
    for (const DriverName& entry : AUTODETECT_NAMES) {
        if (std::strcmp(text, entry.name) == 0) {
            *card = entry.card;
            return true;
        }
    }
    if (std::strlen(text) != 4) return false;
    const int id = AL_ID(text[0], text[1], text[2], text[3]);
    char check[5];
    if (!driver_id_text(id, check)) return false;
    *card = id;
    return true;
}

// Decimal digits only, 1 to LARGEST_SIDE.
bool parse_side(const char* text, int* out)
{
    if (!*text || std::strlen(text) > 5) return false;
    int value = 0;
    for (const char* c = text; *c; c++) {
        if (*c < '0' || *c > '9') return false;
        value = value * 10 + (*c - '0');
    }
    if (value < 1 || value > LARGEST_SIDE) return false;
    *out = value;
    return true;
}

bool parse_method(const char* text, AnimationMethod* out)
{
    for (int row = 0; row < METHOD_COUNT; row++) {
        if (strcasecmp(text, method_names[row]) == 0) {
            *out = static_cast<AnimationMethod>(row + 1);
            return true;
        }
    }
    return false;
}

// Cuts blanks from both ends of the text in place; returns its new start.
char* trim(char* text)
{
    while (*text == ' ' || *text == '\t') text++;
    char* end = text + std::strlen(text);
    while (end > text && (end[-1] == ' ' || end[-1] == '\t' || end[-1] == '\r')) end--;
    *end = '\0';
    return text;
}

enum ChoiceKey { KEY_DRIVER, KEY_WIDTH, KEY_HEIGHT, KEY_DEPTH, KEY_STRATEGY, KEY_COUNT, KEY_UNKNOWN = KEY_COUNT };
constexpr const char* KEY_NAMES[KEY_COUNT] = {"driver", "width", "height", "depth", "strategy"};

ChoiceKey key_of(const char* name)
{
    for (int k = 0; k < KEY_COUNT; k++) {
        if (std::strcmp(name, KEY_NAMES[k]) == 0) return static_cast<ChoiceKey>(k);
    }
    return KEY_UNKNOWN;
}

bool parse_value(ChoiceKey key, const char* value, StartChoices* choices)
{
    switch (key) {
    case KEY_DRIVER: return parse_driver(value, &choices->card);
    case KEY_WIDTH: return parse_side(value, &choices->width);
    case KEY_HEIGHT: return parse_side(value, &choices->height);
    case KEY_DEPTH:
        // The game runs at 15 or 16 bits only, so nothing else was ever accepted.
        if (std::strcmp(value, "15") == 0 || std::strcmp(value, "16") == 0) return parse_side(value, &choices->depth);
        return false;
    case KEY_STRATEGY: return parse_method(value, &choices->method);
    default: return true;
    }
}

// Parses one line (comment, blank or "key = value") into choices, marking the key seen.
bool parse_line(char* line, StartChoices* choices, bool seen[KEY_COUNT])
{
    line = trim(line);
    if (*line == '\0' || *line == '#') return true;
    char* equals = std::strchr(line, '=');
    if (!equals) return false;
    *equals = '\0';
    const ChoiceKey key = key_of(trim(line));
    if (key == KEY_UNKNOWN) return true;  // a later version's setting
    if (seen[key]) return false;
    seen[key] = true;
    return parse_value(key, trim(equals + 1), choices);
}

bool size_listed(const GFX_MODE_LIST* list, int width, int height, int depth)
{
    for (int i = 0; i < list->num_modes; i++) {
        const GFX_MODE& mode = list->mode[i];
        if (mode.width == width && mode.height == height && mode.bpp == depth) return true;
    }
    return false;
}

bool driver_listed(int card)
{
    if (is_autodetect(card)) return true;
    if (!system_driver || !system_driver->gfx_drivers) return false;
    const _DRIVER_INFO* drivers = system_driver->gfx_drivers();
    for (int i = 0; drivers && drivers[i].driver; i++) {
        if (drivers[i].id == card) return true;
    }
    return false;
}

}  // namespace

bool choices_file_path(char* out, std::size_t size)
{
    const char* config_home = std::getenv("XDG_CONFIG_HOME");
    const char* home = std::getenv("HOME");
    int length;
    if (config_home && config_home[0] == '/')
        length = std::snprintf(out, size, "%s/%s/%s", config_home, FOLDER_NAME, FILE_NAME);
    else if (home && home[0] == '/')
        length = std::snprintf(out, size, "%s/.config/%s/%s", home, FOLDER_NAME, FILE_NAME);
    else
        return false;
    return length > 0 && static_cast<std::size_t>(length) < size;
}

void format_choices(const StartChoices& choices, char* out, std::size_t size)
{
    const char* driver = AUTODETECT_NAMES[0].name;
    for (const DriverName& entry : AUTODETECT_NAMES) {
        if (entry.card == choices.card) driver = entry.name;
    }
    char id[5];
    if (!is_autodetect(choices.card) && driver_id_text(choices.card, id)) driver = id;
    const int row = choices.method - 1;
    std::snprintf(out, size,
                  "# Vexmoor II: the choices of the last start, which the start-up dialogs open on.\n"
                  "# Start the game with -reset to forget them.\n"
                  "driver = %s\nwidth = %d\nheight = %d\ndepth = %d\nstrategy = %s\n",
                  driver, choices.width, choices.height, choices.depth,
                  row >= 0 && row < METHOD_COUNT ? method_names[row] : "");
}

bool parse_choices(const char* text, StartChoices* out)
{
    if (std::strlen(text) >= CHOICES_TEXT_SIZE) return false;
    char copy[CHOICES_TEXT_SIZE];
    std::strcpy(copy, text);
    StartChoices parsed = PRESET_CHOICES;
    bool seen[KEY_COUNT] = {};
    char* line = copy;
    while (line) {
        char* newline = std::strchr(line, '\n');
        if (newline) *newline = '\0';
        if (!parse_line(line, &parsed, seen)) return false;
        line = newline ? newline + 1 : nullptr;
    }
    for (bool key_seen : seen) {
        if (!key_seen) return false;
    }
    *out = parsed;
    return true;
}

bool choices_offered(const StartChoices& choices)
{
    if (!driver_listed(choices.card)) return false;
    if (choices.depth != 15 && choices.depth != 16) return false;
    if (!screen_size_playable(choices.width, choices.height)) return false;
    if (!is_autodetect(choices.card)) {
        GFX_MODE_LIST* list = get_gfx_mode_list(choices.card);
        if (list) {
            const bool listed = size_listed(list, choices.width, choices.height, choices.depth);
            destroy_gfx_mode_list(list);
            return listed;
        }
    }
    for (const ScreenSize& size : SELECTOR_SIZES) {
        if (size.width == choices.width && size.height == choices.height) return true;
    }
    return false;
}

bool load_choices(const char* path, StartChoices* out)
{
    const int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat info;
    char text[CHOICES_TEXT_SIZE];
    ssize_t length = -1;
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size < static_cast<off_t>(sizeof text))
        length = read(fd, text, sizeof text - 1);
    close(fd);
    if (length < 0) return false;
    text[length] = '\0';
    if (std::strlen(text) != static_cast<std::size_t>(length)) return false;  // a NUL byte inside
    return parse_choices(text, out);
}

bool save_choices(const char* path, const StartChoices& choices)
{
    char text[CHOICES_TEXT_SIZE];
    format_choices(choices, text, sizeof text);
    // New folders are private to the user, as the XDG rules ask for the configuration folder.
    return make_folders(std::filesystem::path(path).parent_path().c_str(), 0700) && replace_file(path, text, std::strlen(text), 0600);
}

void forget_choices(const char* path) { unlink(path); }

StartChoices recall_choices()
{
    char path[PATH_MAX];
    if (!choices_file_path(path, sizeof path)) return PRESET_CHOICES;
    if (reset_flag) forget_choices(path);
    StartChoices choices;
    if (load_choices(path, &choices) && choices_offered(choices)) return choices;
    return PRESET_CHOICES;
}

void recall_start_choices(int* card, int* width, int* height, int* depth)
{
    const StartChoices choices = recall_choices();
    *card = choices.card;
    *width = choices.width;
    *height = choices.height;
    *depth = choices.depth;
    method_dialog[METHOD_DIALOG_LIST].d1 = choices.method - 1;
}

void remember_start_choices(int card, int width, int height, int depth, AnimationMethod method)
{
    char path[PATH_MAX];
    if (choices_file_path(path, sizeof path)) save_choices(path, StartChoices{card, width, height, depth, method});
}

}  // namespace vexmoor
