// remembered_choices.cpp -- reads, checks and atomically rewrites the file of the player's last accepted
// start-up choices, and opens the mode selector and the strategy dialog on them.
// Built on the Allegro 4 game library.
#include "program/remembered_choices.h"

#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <string>
#include <string_view>

#include "base/base.h"
#include "game/game.h"  // the screen sizes a game is played at
#include "program/method_dialog.h"
#include "program/remembered_settings.h"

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

// The choices this run started with (or, before they are accepted, the ones recalled): written again
// beside the settings whenever those change.
StartChoices kept_choices = PRESET_CHOICES;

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

bool parse_driver(std::string_view text, StartChoices* choices)
{
    for (const DriverName& entry : AUTODETECT_NAMES) {
        if (text == entry.name) {
            choices->card = entry.card;
            return true;
        }
    }
    if (text.size() != 4) return false;
    const int id = AL_ID(text[0], text[1], text[2], text[3]);
    char check[5];
    if (!driver_id_text(id, check)) return false;
    choices->card = id;
    return true;
}

std::string driver_text(const StartChoices& choices)
{
    for (const DriverName& entry : AUTODETECT_NAMES) {
        if (entry.card == choices.card) return entry.name;
    }
    char id[5];
    return driver_id_text(choices.card, id) ? id : AUTODETECT_NAMES[0].name;
}

// A whole number from low to high (low is at least 1), as the game writes it.
template <int StartChoices::*field, int low, int high>
bool parse_number(std::string_view text, StartChoices* choices)
{
    return read_whole_number(text, low, high, &(choices->*field));
}

template <int StartChoices::*field>
std::string number_text(const StartChoices& choices)
{
    return std::to_string(choices.*field);
}

// A strategy by its name in the strategy dialog, in any case.
bool parse_method(std::string_view text, StartChoices* choices)
{
    for (int row = 0; row < METHOD_COUNT; row++) {
        const std::string_view name = method_names[row];
        if (text.size() == name.size() && strncasecmp(text.data(), name.data(), name.size()) == 0) {
            choices->method = static_cast<AnimationMethod>(row + 1);
            return true;
        }
    }
    return false;
}

std::string method_text(const StartChoices& choices)
{
    const int row = choices.method - 1;
    return row >= 0 && row < METHOD_COUNT ? method_names[row] : "";
}

// One line of the file, "key = value": how the value is read into the choices and written from them.
struct ChoiceKey {
    const char* name;
    bool required;  // a file without it is damaged (every version of the game wrote it)
    bool (*parse)(std::string_view value, StartChoices* choices);  // false: a value the game cannot start with
    std::string (*format)(const StartChoices& choices);
};

// The file's keys in the order they are written.
constexpr ChoiceKey CHOICE_KEYS[] = {
    {"driver", true, parse_driver, driver_text},
    {"width", true, parse_number<&StartChoices::width, 1, LARGEST_SIDE>, number_text<&StartChoices::width>},
    {"height", true, parse_number<&StartChoices::height, 1, LARGEST_SIDE>, number_text<&StartChoices::height>},
    // The game runs at 15 or 16 bits only, so nothing else was ever accepted.
    {"depth", true, parse_number<&StartChoices::depth, 15, 16>, number_text<&StartChoices::depth>},
    {"strategy", true, parse_method, method_text},
};
constexpr std::size_t KEY_COUNT = std::size(CHOICE_KEYS);

const ChoiceKey* key_named(std::string_view name)
{
    for (const ChoiceKey& key : CHOICE_KEYS) {
        if (name == key.name) return &key;
    }
    return nullptr;  // a later version's setting
}

// Reads one line (comment, blank or "key = value") into choices, marking its key seen; false when the
// line is damaged or its key was seen before.
bool parse_line(std::string_view line, StartChoices* choices, bool (&seen)[KEY_COUNT])
{
    line = trim_blanks(line);
    if (line.empty() || line[0] == '#') return true;
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos) return false;
    const ChoiceKey* key = key_named(trim_blanks(line.substr(0, equals)));
    if (!key) return true;
    bool& key_seen = seen[key - CHOICE_KEYS];
    if (key_seen) return false;
    key_seen = true;
    return key->parse(trim_blanks(line.substr(equals + 1)), choices);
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
    std::string text =
        "# Vexmoor II: the choices of the last start, which the start-up dialogs open on.\n"
        "# Start the game with -reset to forget them.\n";
    for (const ChoiceKey& key : CHOICE_KEYS) text += std::string(key.name) + " = " + key.format(choices) + "\n";
    std::snprintf(out, size, "%s", text.c_str());
}

bool parse_choices(const char* text, StartChoices* out)
{
    const std::string_view whole = text;
    if (whole.size() >= CHOICES_TEXT_SIZE) return false;
    StartChoices parsed = PRESET_CHOICES;
    bool seen[KEY_COUNT] = {};
    for (std::size_t start = 0; start <= whole.size();) {
        const std::size_t newline = std::min(whole.find('\n', start), whole.size());
        if (!parse_line(whole.substr(start, newline - start), &parsed, seen)) return false;
        start = newline + 1;
    }
    for (std::size_t k = 0; k < KEY_COUNT; k++) {
        if (CHOICE_KEYS[k].required && !seen[k]) return false;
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

namespace {

// The file's whole text into text (CHOICES_TEXT_SIZE bytes); false when it is missing, unreadable, not a
// plain file, too long or holds a NUL byte.
bool read_file_text(const char* path, char (&text)[CHOICES_TEXT_SIZE])
{
    const int fd = open(path, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return false;
    struct stat info;
    ssize_t length = -1;
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_size < static_cast<off_t>(sizeof text))
        length = read(fd, text, sizeof text - 1);
    close(fd);
    if (length < 0) return false;
    text[length] = '\0';
    return std::strlen(text) == static_cast<std::size_t>(length);  // else a NUL byte inside
}

}  // namespace

bool load_choices(const char* path, StartChoices* out)
{
    char text[CHOICES_TEXT_SIZE];
    return read_file_text(path, text) && parse_choices(text, out);
}

Settings load_settings(const char* path)
{
    char text[CHOICES_TEXT_SIZE];
    return read_file_text(path, text) ? parse_settings(text) : Settings{};
}

bool save_choices(const char* path, const StartChoices& choices, const Settings& kept_settings)
{
    char choices_text[CHOICES_TEXT_SIZE];
    format_choices(choices, choices_text, sizeof choices_text);
    std::string text = choices_text;
    format_settings(kept_settings, &text);
    // New folders are private to the user, as the XDG rules ask for the configuration folder.
    return make_folders(std::filesystem::path(path).parent_path().c_str(), 0700) &&
           replace_file(path, text.data(), text.size(), 0600);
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

void recall_dialog_look(StartChoices* start, Settings* look)
{
    *start = PRESET_CHOICES;
    *look = Settings{};
    char path[PATH_MAX];
    if (reset_flag || !choices_file_path(path, sizeof path)) return;
    StartChoices choices;
    if (load_choices(path, &choices)) *start = choices;
    *look = load_settings(path);
}

void recall_start_choices(int* card, int* width, int* height, int* depth)
{
    const StartChoices choices = recall_choices();
    kept_choices = choices;
    *card = choices.card;
    *width = choices.width;
    *height = choices.height;
    *depth = choices.depth;
    method_dialog[METHOD_DIALOG_LIST].d1 = choices.method - 1;
}

void remember_start_choices(int card, int width, int height, int depth, AnimationMethod method)
{
    kept_choices = StartChoices{card, width, height, depth, method};
    remember_settings();
}

void recall_settings()
{
    char path[PATH_MAX];
    settings = choices_file_path(path, sizeof path) ? load_settings(path) : Settings{};
}

void remember_settings()
{
    char path[PATH_MAX];
    if (choices_file_path(path, sizeof path)) save_choices(path, kept_choices, settings);
}

void remember_window_kind(bool fullscreen)
{
    char path[PATH_MAX];
    StartChoices choices;
    if (!choices_file_path(path, sizeof path) || !load_choices(path, &choices)) return;
    choices.card = fullscreen ? GFX_AUTODETECT_FULLSCREEN : GFX_AUTODETECT_WINDOWED;
    kept_choices.card = choices.card;  // the settings' next save keeps the kind too
    save_choices(path, choices, settings);
}

}  // namespace vexmoor
