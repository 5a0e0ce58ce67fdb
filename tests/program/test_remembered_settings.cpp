// test_remembered_settings.cpp -- the settings' lines of the configuration file: they read back as written,
// and a damaged line falls back to its own default while every other setting keeps its value (the file
// itself, shared with the start-up choices: test_remembered_choices.cpp).
// Built on GoogleTest.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "program/remembered_settings.h"
#include "present/present.h"
#include "shell/shell.h"

namespace vexmoor {

// EXPECT_EQ finds this through Settings' own namespace, so it stays outside the unnamed one below.
// A field left out here could be lost by the parser without a test noticing, so a new setting
// needs its comparison added.
bool operator==(const Settings& a, const Settings& b)
{
    for (int k = 0; k < BIND_COUNT; k++) {
        if (a.keys[k] != b.keys[k]) return false;
    }
    return a.music_volume == b.music_volume && a.effects_volume == b.effects_volume && a.muted == b.muted &&
           a.frame_limit == b.frame_limit && a.joystick_fire == b.joystick_fire && a.joystick_nuke == b.joystick_nuke &&
           a.picture_fit == b.picture_fit && a.window_scale == b.window_scale;
}

// GoogleTest calls this overload when a comparison fails; without it the message would fall back
// to a dump of the struct's raw bytes. Like operator==, it is looked up in the namespace of
// Settings.
void PrintTo(const Settings& s, std::ostream* out)
{
    *out << "music " << s.music_volume << ", effects " << s.effects_volume << ", muted " << s.muted << ", limit "
         << s.frame_limit << ", keys";
    for (int k = 0; k < BIND_COUNT; k++) *out << " " << s.keys[k];
    *out << ", buttons " << s.joystick_fire << " " << s.joystick_nuke;
}

namespace {

// Every setting away from its default; the cases below damage one line of its text.
Settings changed_settings()
{
    Settings s;
    s.music_volume = 30;
    s.effects_volume = 70;
    s.muted = true;
    s.frame_limit = 60;
    // Listed in the order of the BIND_ indices and all different, since a key used twice is
    // refused on reading. A binding added without a key here would get 0, which the parser treats
    // as damaged, and the round trip would fail.
    const int keys[BIND_COUNT] = {KEY_A, KEY_D, KEY_W, KEY_K, KEY_L, KEY_Q};
    for (int k = 0; k < BIND_COUNT; k++) s.keys[k] = keys[k];
    // The cases below expect 0 and 1 as the defaults of these two buttons, so 2 and 3 can be told
    // from a fallback.
    s.joystick_fire = 2;
    s.joystick_nuke = 3;
    s.picture_fit = FIT_FILL;
    s.window_scale = 3;
    return s;
}

std::string text_of(const Settings& s)
{
    std::string text;
    format_settings(s, &text);
    return text;
}

// The text with the line of one key replaced by `line` (an empty one removes it).
std::string with_line(const std::string& text, const std::string& name, const std::string& line)
{
    // The newline in front keeps a name from matching inside another line, but it also means that
    // the wanted line must exist and cannot be the first. A failed search gives npos, and adding 1
    // wraps it to 0, the start of the text.
    const std::size_t at = text.find("\n" + name + " = ") + 1;
    // The end lies past the line's newline, so a replacement has to bring its own. In "a = 1\nb =
    // 2\nc = 3\n" the name b gives at 6 and end 12, which cuts out exactly "b = 2\n".
    const std::size_t end = text.find('\n', at) + 1;
    return text.substr(0, at) + line + text.substr(end);
}

TEST(SettingsText, ReadsBackAsWritten)
{
    // Covers the frame limit that is a named constant and not a plain count, and the unmuted
    // state, which changed_settings() leaves out.
    Settings display = changed_settings();
    display.frame_limit = FRAME_LIMIT_DISPLAY;
    display.muted = false;
    Settings one_to_one = changed_settings();
    one_to_one.picture_fit = FIT_ONE_TO_ONE;
    one_to_one.window_scale = WINDOW_SCALE_MAX;
    // A round trip alone would pass with any spelling that the parser shares, so the words that
    // stand in the file are checked too.
    EXPECT_NE(text_of(one_to_one).find("\npicture = 1:1\n"), std::string::npos) << text_of(one_to_one);
    EXPECT_NE(text_of(Settings{}).find("\nwindow_scale = default\n"), std::string::npos) << text_of(Settings{});
    for (const Settings& s : {Settings{}, changed_settings(), display, one_to_one}) EXPECT_EQ(parse_settings(text_of(s).c_str()), s) << text_of(s);
}

TEST(SettingsText, ADamagedLineFallsBackToItsDefaultAloneWhileTheOthersKeepTheirs)
{
    struct Case {
        const char* name;   // the line's key
        std::string line;   // what stands there instead
        void (*expect)(Settings* s);  // what changes from changed_settings(): that setting's default
    };
    // Several refused values look nearly right: 35 lies between the accepted volumes 30 and 70,
    // "picture = 1" is a number where a word belongs, and Escape, M and F2 are real keys that
    // cannot be bound. KEY_A for right is refused because another binding in changed_settings()
    // already holds it.
    const Case cases[] = {
        {"music_volume", "music_volume = 35\n", [](Settings* s) { s->music_volume = Settings{}.music_volume; }},
        {"music_volume", "music_volume = 110\n", [](Settings* s) { s->music_volume = Settings{}.music_volume; }},
        {"music_volume", "music_volume = -10\n", [](Settings* s) { s->music_volume = Settings{}.music_volume; }},
        {"music_volume", "music_volume = loud\n", [](Settings* s) { s->music_volume = Settings{}.music_volume; }},
        {"music_volume", "", [](Settings* s) { s->music_volume = Settings{}.music_volume; }},
        {"effects_volume", "effects_volume = 050\n", [](Settings* s) { s->effects_volume = Settings{}.effects_volume; }},
        {"effects_volume", "effects_volume =\n", [](Settings* s) { s->effects_volume = Settings{}.effects_volume; }},
        {"muted", "muted = maybe\n", [](Settings* s) { s->muted = false; }},
        {"frame_limit", "frame_limit = fast\n", [](Settings* s) { s->frame_limit = FRAME_LIMIT_NONE; }},
        {"frame_limit", "frame_limit = 1001\n", [](Settings* s) { s->frame_limit = FRAME_LIMIT_NONE; }},
        {"frame_limit", "frame_limit = 0\n", [](Settings* s) { s->frame_limit = FRAME_LIMIT_NONE; }},
        {"key_left", "key_left = 0\n", [](Settings* s) { s->keys[BIND_LEFT] = KEY_LEFT; }},
        {"key_left", "key_left = 999\n", [](Settings* s) { s->keys[BIND_LEFT] = KEY_LEFT; }},
        {"key_fire", "key_fire = " + std::to_string(KEY_ESC) + "\n", [](Settings* s) { s->keys[BIND_FIRE] = KEY_SPACE; }},
        {"key_nuke", "key_nuke = " + std::to_string(KEY_M) + "\n", [](Settings* s) { s->keys[BIND_NUKE] = KEY_Z; }},
        {"key_pause", "key_pause = " + std::to_string(KEY_F2) + "\n", [](Settings* s) { s->keys[BIND_PAUSE] = KEY_P; }},
        {"key_right", "key_right = " + std::to_string(KEY_A) + "\n", [](Settings* s) { s->keys[BIND_RIGHT] = KEY_RIGHT; }},
        {"joystick_fire", "joystick_fire = 0\n", [](Settings* s) { s->joystick_fire = 0; }},
        {"joystick_nuke", "joystick_nuke = 9\n", [](Settings* s) { s->joystick_nuke = 1; }},
        {"joystick_nuke", "joystick_nuke = 3\n", [](Settings* s) { s->joystick_nuke = 1; }},
        {"picture", "picture = stretch\n", [](Settings* s) { s->picture_fit = FIT_WHOLE_SCALE; }},
        {"picture", "picture = 1\n", [](Settings* s) { s->picture_fit = FIT_WHOLE_SCALE; }},
        {"window_scale", "window_scale = 0\n", [](Settings* s) { s->window_scale = 0; }},
        {"window_scale", "window_scale = 17\n", [](Settings* s) { s->window_scale = 0; }},
        {"window_scale", "window_scale = 2x\n", [](Settings* s) { s->window_scale = 0; }},
    };
    // The driver line belongs to no setting and must not disturb the parse. It also puts a newline
    // before the first settings line, which with_line needs to find it.
    const std::string good = "driver = XWIN\n" + text_of(changed_settings());
    for (const Case& c : cases) {
        // Starts afresh for each case, and the whole struct is compared, so damage that spreads to
        // a neighbouring setting fails as surely as a wrong default.
        Settings expected = changed_settings();
        c.expect(&expected);
        const std::string text = with_line(good, c.name, c.line);
        EXPECT_EQ(parse_settings(text.c_str()), expected) << c.name << " as \"" << c.line << "\" in\n" << text;
    }
}

TEST(SettingsText, ARepeatedLineFallsBackAndOtherLinesAreSkipped)
{
    // The second music_volume line carries the same 30 as the first, so the repetition itself is
    // what counts as damage, not a disagreement between the two.
    const std::string text = text_of(changed_settings()) + "music_volume = 30\n" +
                             "width = 800\nsome later setting = 5\nno equals sign here\n# a comment\n\n";
    Settings expected = changed_settings();
    expected.music_volume = Settings{}.music_volume;
    EXPECT_EQ(parse_settings(text.c_str()), expected);
}

TEST(SettingsText, AKeyWhoseDefaultWouldClashSendsAllKeysBack)
{
    // Fire on Z is refused (nuke has it) and falls back to Space, which left has: nothing is left but the
    // defaults, which never clash.
    std::string text = text_of(Settings{});
    // Left takes the default key of fire, which is free in this text only because the next edit
    // moves fire to Z. The second clash therefore appears only once fire falls back.
    text = with_line(text, "key_left", "key_left = " + std::to_string(KEY_SPACE) + "\n");
    text = with_line(text, "key_fire", "key_fire = " + std::to_string(KEY_Z) + "\n");
    // Left's line is well formed by itself, yet it is given up too: keeping Space for left would
    // leave fire without its default.
    EXPECT_EQ(parse_settings(text.c_str()), Settings{});
}

}  // namespace
}  // namespace vexmoor
