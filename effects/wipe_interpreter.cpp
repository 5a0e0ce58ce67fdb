// wipe_interpreter.cpp -- runs the screen-wipe command language: registers a..z, black rectangles, pauses,
// conditional blocks and label jumps, with a key test before every command.
//
// Commands: A r v (r += v), C r (r = 0), S r v (r = v), R a b c d (black rectangle from (a, b) to
// (a + c, b + d)), W v (pause v ms), G r1 r2 / L r1 r2 (enter the following block when r1 > r2 / r1 < r2,
// otherwise skip it), { and } (block marks), J c (jump to the first c in the text), K c (jump to the next c),
// ~ (end). Lower-case letters name registers, decimal numbers are operands, everything else does nothing.
//
// The game's scripts are well formed, but the interpreter has to be safe on any text. It decides:
// - The end of the text ends the wipe (result 0), also when it falls in the middle of a command or right
//   after a label, or when the text ends in blanks.
// - A register operand that is not a lower-case letter ends the wipe: no register outside a..z is touched.
// - A number is saturated to the 32-bit range while it is read; register sums wrap around in 32 bits.
//   A "-" without digits after it (only A allows one) reads as 0 and stays for the next command.
// - A pause of a negative value does not pause.
// - K to a label that does not follow ends the wipe. J always finds its label: the operand itself is one.
// - G or L with a false condition and no "{" after it ends the wipe; so does a block that is never closed.
//   A stray "}" does nothing: blocks are skipped by counting braces from the block's own "{".
// Every command moves the cursor forward or jumps, and the key test runs before each one, so a script that
// loops forever can still be interrupted; every scan inside a command is bounded by the text's length.
#include "effects/wipe_interpreter.h"

#include <cctype>
#include <cstdint>
#include <cstring>

#include "shell/random.h"

namespace vexmoor {

const char* const wipe_scripts[WIPE_SCRIPT_COUNT] = {
    "CxCy Aw-1 Ah-1 @ Rxy32,32 W5 Ax32 Gxw { Cx Ay32 Gyh { ~ } } J@",
    "CxCy Aw-1 Ah-1 @ Rxy64,1 Ax64 Gxw { Cx Ay1 Gyh { ~ } } J@",
    "CxCy Aw-1 Ah-1 @ Rxyw0 W5 Ay2 Gyh { K$ } J@$ CxSy1        ! Rxyw0 W5 Ay2 Gyh { ~  } J!",
    "Cz Sxw Syh Aw-1 Ah-1 Ax-32 Ay-32 @ Rxy32,32 W5 Ax-32 Lxz { Sxw Ax-31 Ay-32 Lyz { ~ } } J@",
};

namespace {

constexpr int REGISTER_COUNT = 26;
constexpr std::int64_t NUMBER_LIMIT = 2147483648LL;  // magnitude of the most negative 32-bit int

enum class Step { NEXT, END };

struct WipeRun {
    const char* text;
    std::size_t length;
    std::size_t cursor;
    std::int32_t registers[REGISTER_COUNT];
    WipeTarget& target;

    // The character at i, or 0 past the end of the text.
    int at(std::size_t i) const { return i < length ? static_cast<unsigned char>(text[i]) : 0; }
    void advance(std::size_t n) { cursor = (length - cursor < n) ? length : cursor + n; }
};

std::int32_t wrapping_add(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

bool is_digit(int c) { return c >= '0' && c <= '9'; }

// A register operand at the cursor: its index, and the cursor moves past it. False when there is none.
bool read_register(WipeRun& run, int* index)
{
    int c = run.at(run.cursor);
    if (c < 'a' || c > 'z') return false;
    *index = c - 'a';
    run.advance(1);
    return true;
}

// A decimal number at the cursor, with an optional "-" when allowed, saturated to 32 bits. Like strtol,
// a sign without digits converts nothing: the value is 0 and the cursor stays.
std::int32_t read_number(WipeRun& run, bool allow_minus)
{
    std::size_t start = run.cursor;
    bool negative = allow_minus && run.at(start) == '-';
    std::size_t i = negative ? start + 1 : start;
    if (!is_digit(run.at(i))) return 0;
    std::int64_t magnitude = 0;
    for (; is_digit(run.at(i)); ++i) {
        magnitude = magnitude * 10 + (run.at(i) - '0');
        if (magnitude > NUMBER_LIMIT) magnitude = NUMBER_LIMIT;
    }
    run.cursor = i;
    if (negative) return static_cast<std::int32_t>(-magnitude);
    return static_cast<std::int32_t>(magnitude == NUMBER_LIMIT ? NUMBER_LIMIT - 1 : magnitude);
}

// A number or a register at the cursor. *was_number tells which; false when it is neither.
bool read_value(WipeRun& run, bool allow_minus, std::int32_t* value, bool* was_number)
{
    int c = run.at(run.cursor);
    *was_number = is_digit(c) || (allow_minus && c == '-');
    if (*was_number) {
        *value = read_number(run, allow_minus);
        return true;
    }
    int index;
    if (!read_register(run, &index)) return false;
    *value = run.registers[index];
    return true;
}

Step add_command(WipeRun& run)  // A r v
{
    int r;
    std::int32_t v;
    bool number;
    if (!read_register(run, &r) || !read_value(run, true, &v, &number)) return Step::END;
    run.registers[r] = wrapping_add(run.registers[r], v);
    return Step::NEXT;
}

Step clear_command(WipeRun& run)  // C r
{
    int r;
    if (!read_register(run, &r)) return Step::END;
    run.registers[r] = 0;
    return Step::NEXT;
}

Step set_command(WipeRun& run)  // S r v
{
    int r;
    std::int32_t v;
    bool number;
    if (!read_register(run, &r) || !read_value(run, false, &v, &number)) return Step::END;
    run.registers[r] = v;
    return Step::NEXT;
}

Step rectangle_command(WipeRun& run)  // R a b c d; the character after each number is passed over
{
    std::int32_t v[4];
    for (std::int32_t& operand : v) {
        bool number;
        if (!read_value(run, false, &operand, &number)) return Step::END;
        if (number) run.advance(1);
    }
    run.target.fill_black(v[0], v[1], wrapping_add(v[0], v[2]), wrapping_add(v[1], v[3]));
    return Step::NEXT;
}

Step wait_command(WipeRun& run)  // W v
{
    std::int32_t v;
    bool number;
    if (!read_value(run, false, &v, &number)) return Step::END;
    run.target.pause(v > 0 ? v : 0);
    return Step::NEXT;
}

// Moves the cursor past the block that follows: the first "{" and its matching "}".
Step skip_block(WipeRun& run)
{
    const void* open = std::memchr(run.text + run.cursor, '{', run.length - run.cursor);
    if (!open) return Step::END;
    std::size_t i = static_cast<std::size_t>(static_cast<const char*>(open) - run.text) + 1;
    std::size_t level = 1;
    for (; i < run.length; ++i) {
        if (run.text[i] == '{') ++level;
        if (run.text[i] == '}' && --level == 0) break;
    }
    if (level != 0) return Step::END;
    run.cursor = i + 1;
    return Step::NEXT;
}

Step compare_command(WipeRun& run, bool greater)  // G r1 r2, L r1 r2
{
    int r1, r2;
    if (!read_register(run, &r1) || !read_register(run, &r2)) return Step::END;
    std::int32_t a = run.registers[r1], b = run.registers[r2];
    bool enter = greater ? a > b : a < b;
    return enter ? Step::NEXT : skip_block(run);
}

// Puts the cursor two characters after the first label at or after position from.
Step jump_to_label(WipeRun& run, int label, std::size_t from)
{
    if (from >= run.length) return Step::END;
    const void* found = std::memchr(run.text + from, label, run.length - from);
    if (!found) return Step::END;
    run.cursor = static_cast<std::size_t>(static_cast<const char*>(found) - run.text);
    run.advance(2);
    return Step::NEXT;
}

Step execute(WipeRun& run)
{
    int command = run.at(run.cursor);
    run.advance(1);
    switch (command) {
    case 'A': return add_command(run);
    case 'C': return clear_command(run);
    case 'S': return set_command(run);
    case 'R': return rectangle_command(run);
    case 'W': return wait_command(run);
    case 'G': return compare_command(run, true);
    case 'L': return compare_command(run, false);
    case 'J': return run.cursor < run.length ? jump_to_label(run, run.at(run.cursor), 0) : Step::END;
    case 'K': return run.cursor < run.length ? jump_to_label(run, run.at(run.cursor), run.cursor + 1) : Step::END;
    case '~': return Step::END;
    default: return Step::NEXT;  // "{", "}", labels and anything else
    }
}

}  // namespace

bool wait_for_beat(int beat, WipeTarget& target)
{
    while (target.music_beat() < beat) {
        if (target.key_waiting()) return false;
        if (target.joystick_button()) return false;
        target.idle();
    }
    return true;
}

int interpret_wipe(const char* text, std::size_t length, int screen_w, int screen_h, WipeTarget& target)
{
    WipeRun run{text, length, 0, {}, target};
    run.registers['w' - 'a'] = screen_w;
    run.registers['h' - 'a'] = screen_h;
    for (;;) {
        if (target.key_waiting()) return -1;
        while (run.cursor < run.length && std::isspace(run.at(run.cursor))) run.advance(1);
        if (run.cursor >= run.length) return 0;
        if (execute(run) == Step::END || run.cursor >= run.length) return 0;
    }
}

int run_wipe(int beat, int screen_w, int screen_h, WipeTarget& target)
{
    if (!wait_for_beat(beat, target)) return -1;
    const char* script = wipe_scripts[vexmoor::rand() & 3];
    return interpret_wipe(script, std::strlen(script), screen_w, screen_h, target);
}

}  // namespace vexmoor
