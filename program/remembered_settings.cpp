// remembered_settings.cpp -- writes the player's settings as lines of the configuration file and reads them
// back, each damaged line falling back to its own default while the others keep their values.
#include "program/remembered_settings.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <string_view>

namespace vexmoor {

namespace {

constexpr int VOLUME_STEP = 10;

template <int Settings::*field>
bool parse_volume(std::string_view text, Settings* s)
{
    int percent = 0;
    if (!read_whole_number(text, 0, 100, &percent) || percent % VOLUME_STEP != 0) return false;
    s->*field = percent;
    return true;
}

template <int Settings::*field>
std::string format_number(const Settings& s)
{
    return std::to_string(s.*field);
}

bool parse_muted(std::string_view text, Settings* s)
{
    if (text != "yes" && text != "no") return false;
    s->muted = text == "yes";
    return true;
}

std::string format_muted(const Settings& s) { return s.muted ? "yes" : "no"; }

// How the picture fills a fullscreen display, in the order of PictureFit: "scale" (whole-number scale),
// "fill" (keeping its shape) or "1:1".
constexpr const char* PICTURE_WORDS[] = {"scale", "fill", "1:1"};

bool parse_picture(std::string_view text, Settings* s)
{
    for (int fit = 0; fit < static_cast<int>(std::size(PICTURE_WORDS)); fit++) {
        if (text == PICTURE_WORDS[fit]) {
            s->picture_fit = fit;
            return true;
        }
    }
    return false;
}

std::string format_picture(const Settings& s) { return PICTURE_WORDS[s.picture_fit]; }

// "default" (the largest whole scale whose window fits in 80 % of the desktop) or 1 .. WINDOW_SCALE_MAX.
bool parse_window_scale(std::string_view text, Settings* s)
{
    if (text == "default") {
        s->window_scale = 0;
        return true;
    }
    return read_whole_number(text, 1, WINDOW_SCALE_MAX, &s->window_scale);
}

std::string format_window_scale(const Settings& s)
{
    return s.window_scale > 0 ? std::to_string(s.window_scale) : "default";
}

// "none" (as fast as possible), "display" (its refresh rate) or frames a second.
bool parse_frame_limit(std::string_view text, Settings* s)
{
    if (text == "none") s->frame_limit = FRAME_LIMIT_NONE;
    else if (text == "display") s->frame_limit = FRAME_LIMIT_DISPLAY;
    else return read_whole_number(text, 1, MAX_FRAME_LIMIT, &s->frame_limit);
    return true;
}

std::string format_frame_limit(const Settings& s)
{
    if (s.frame_limit == FRAME_LIMIT_DISPLAY) return "display";
    return s.frame_limit > 0 ? std::to_string(s.frame_limit) : "none";
}

// A key by the library's scancode; whether the game may bind it is checked once all keys are read.
template <BoundControl control>
bool parse_key(std::string_view text, Settings* s)
{
    return read_whole_number(text, 1, KEY_MAX - 1, &s->keys[control]);
}

template <BoundControl control>
std::string format_key(const Settings& s)
{
    return std::to_string(s.keys[control]);
}

// Joystick buttons are counted from 1 in the file, as on the settings screen.
template <int Settings::*field>
bool parse_button(std::string_view text, Settings* s)
{
    int button = 0;
    if (!read_whole_number(text, 1, JOYSTICK_BUTTONS, &button)) return false;
    s->*field = button - 1;
    return true;
}

template <int Settings::*field>
std::string format_button(const Settings& s)
{
    return std::to_string(s.*field + 1);
}

struct SettingKey {
    const char* name;
    bool (*parse)(std::string_view value, Settings* s);  // false, s unchanged: a value the game cannot use
    std::string (*format)(const Settings& s);
};

// The settings' lines in the order they are written.
constexpr SettingKey SETTING_KEYS[] = {
    {"music_volume", parse_volume<&Settings::music_volume>, format_number<&Settings::music_volume>},
    {"effects_volume", parse_volume<&Settings::effects_volume>, format_number<&Settings::effects_volume>},
    {"muted", parse_muted, format_muted},
    {"frame_limit", parse_frame_limit, format_frame_limit},
    {"picture", parse_picture, format_picture},
    {"window_scale", parse_window_scale, format_window_scale},
    {"key_left", parse_key<BIND_LEFT>, format_key<BIND_LEFT>},
    {"key_right", parse_key<BIND_RIGHT>, format_key<BIND_RIGHT>},
    {"key_accelerate", parse_key<BIND_ACCELERATE>, format_key<BIND_ACCELERATE>},
    {"key_fire", parse_key<BIND_FIRE>, format_key<BIND_FIRE>},
    {"key_nuke", parse_key<BIND_NUKE>, format_key<BIND_NUKE>},
    {"key_pause", parse_key<BIND_PAUSE>, format_key<BIND_PAUSE>},
    {"joystick_fire", parse_button<&Settings::joystick_fire>, format_button<&Settings::joystick_fire>},
    {"joystick_nuke", parse_button<&Settings::joystick_nuke>, format_button<&Settings::joystick_nuke>},
};
constexpr std::size_t SETTING_COUNT = std::size(SETTING_KEYS);

// The line's setting, or nullptr for a comment, a blank, a start-up choice or a line without "=".
const SettingKey* setting_of(std::string_view line, std::string_view* value)
{
    line = trim_blanks(line);
    const std::size_t equals = line.find('=');
    if (line.empty() || line[0] == '#' || equals == std::string_view::npos) return nullptr;
    const std::string_view name = trim_blanks(line.substr(0, equals));
    for (const SettingKey& key : SETTING_KEYS) {
        if (name == key.name) {
            *value = trim_blanks(line.substr(equals + 1));
            return &key;
        }
    }
    return nullptr;
}

// The lines' values, each line read on its own: a repeated line is damaged, so its setting keeps the
// default.
Settings read_lines(std::string_view whole)
{
    Settings parsed;
    int seen[SETTING_COUNT] = {};
    for (std::size_t start = 0; start <= whole.size();) {
        const std::size_t newline = std::min(whole.find('\n', start), whole.size());
        std::string_view value;
        if (const SettingKey* key = setting_of(whole.substr(start, newline - start), &value)) {
            if (seen[key - SETTING_KEYS]++ == 0) key->parse(value, &parsed);
        }
        start = newline + 1;
    }
    const Settings defaults;
    for (std::size_t k = 0; k < SETTING_COUNT; k++) {
        if (seen[k] > 1) SETTING_KEYS[k].parse(SETTING_KEYS[k].format(defaults), &parsed);
    }
    return parsed;
}

// A key the game keeps, or one that an earlier control has, goes back to its control's default. Should
// that clash too, every key goes back to the defaults, which never clash.
void settle_keys(Settings* s)
{
    const Settings defaults;
    Settings earlier = *s;  // the keys settled so far; the later ones none yet
    for (int c = 0; c < BIND_COUNT; c++) earlier.keys[c] = 0;
    for (int c = 0; c < BIND_COUNT; c++) {
        if (binding_refusal(earlier, static_cast<BoundControl>(c), s->keys[c])) s->keys[c] = defaults.keys[c];
        earlier.keys[c] = s->keys[c];
    }
    for (int c = 0; c < BIND_COUNT; c++) {
        if (binding_refusal(*s, static_cast<BoundControl>(c), s->keys[c])) {
            for (int k = 0; k < BIND_COUNT; k++) s->keys[k] = defaults.keys[k];
            return;
        }
    }
}

// Fire and nuke on one button: the nuke goes back to its default, and both do should that clash too.
void settle_buttons(Settings* s)
{
    const Settings defaults;
    if (s->joystick_fire == s->joystick_nuke) s->joystick_nuke = defaults.joystick_nuke;
    if (s->joystick_fire == s->joystick_nuke) s->joystick_fire = defaults.joystick_fire;
}

}  // namespace

bool read_whole_number(std::string_view text, int low, int high, int* out)
{
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end || text[0] == '+' || text[0] == '-') return false;
    if ((text[0] == '0' && text.size() > 1) || value < low || value > high) return false;
    *out = value;
    return true;
}

std::string_view trim_blanks(std::string_view text)
{
    constexpr std::string_view BLANKS = " \t\r";
    const std::size_t start = text.find_first_not_of(BLANKS);
    if (start == std::string_view::npos) return {};
    return text.substr(start, text.find_last_not_of(BLANKS) - start + 1);
}

void format_settings(const Settings& s, std::string* text)
{
    *text += "# The settings screen's choices (F2). Keys are the game library's scancodes.\n";
    for (const SettingKey& key : SETTING_KEYS) *text += std::string(key.name) + " = " + key.format(s) + "\n";
}

Settings parse_settings(const char* text)
{
    Settings parsed = read_lines(text);
    settle_keys(&parsed);
    settle_buttons(&parsed);
    return parsed;
}

}  // namespace vexmoor
