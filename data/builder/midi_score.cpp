// midi_score.cpp -- the note notation reader and the standard MIDI file writer.
#include "midi_score.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>

namespace vexmoor::databuild {

namespace {

// Turns scores written as text into the bytes of a standard MIDI file. compose_midi has read_part
// translate each part's tokens into notes with absolute ticks, and only when all parts are
// readable does it write the header, a tempo track and one track per part. part_events makes
// channel messages from the notes, and put_track sorts them and stores the time between them. A
// reading error stops the work and travels back through the error string.
constexpr int NORMAL_VELOCITY = 92;
constexpr int ACCENT_VELOCITY = 127;
constexpr int SOFT_VELOCITY = 64;
constexpr int BAR_TICKS = 4 * TICKS_PER_BEAT;

const std::map<std::string, int> drum_keys = {
    {"kick", 36}, {"snare", 38}, {"clap", 39}, {"hat", 42}, {"openhat", 46},
    {"tom", 45},  {"hitom", 50}, {"crash", 49}, {"ride", 51}, {"tamb", 54},
};

// Length tokens: w h q e s, optionally dotted. Returns 0 when the token is not one.
int length_ticks(const std::string& token)
{
    static const std::map<char, int> base = {{'w', 4 * TICKS_PER_BEAT}, {'h', 2 * TICKS_PER_BEAT},
                                             {'q', TICKS_PER_BEAT},     {'e', TICKS_PER_BEAT / 2},
                                             {'s', TICKS_PER_BEAT / 4}};
    if (token.empty() || token.size() > 2) return 0;
    const auto it = base.find(token[0]);
    if (it == base.end()) return 0;
    if (token.size() == 1) return it->second;
    // A dot adds half the length again, so a dotted quarter lasts one and a half beats.
    return token[1] == '.' ? it->second * 3 / 2 : 0;
}

// One pitch: "C4", "F#3", "Bb5" or a drum name. -1 when unreadable.
int key_number(const std::string& name)
{
    const auto drum = drum_keys.find(name);
    if (drum != drum_keys.end()) return drum->second;
    // Octaves start at C, so A and B have the highest semitones although their letters come first.
    static const int semitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return -1;
    int key = semitone[name[0] - 'A'];
    std::size_t i = 1;
    if (name[i] == '#') ++key, ++i;
    else if (name[i] == 'b') --key, ++i;
    // Exactly one octave digit must remain. The length test runs first, so a bare F# is refused
    // without looking for its digit.
    if (i + 1 != name.size() || !std::isdigit(static_cast<unsigned char>(name[i]))) return -1;
    // C4 becomes 0 + 5 * 12 = 60 and Bb5 becomes 10 + 6 * 12 = 82; G#9 reaches 128 and is refused
    // below.
    key += (name[i] - '0' + 1) * 12;
    return key >= 0 && key <= 127 ? key : -1;
}

// A note or chord token with its velocity prefix; adds its notes at tick. False when unreadable.
bool read_sound(std::string token, int tick, int length, std::vector<ScoreNote>& out)
{
    int velocity = NORMAL_VELOCITY;
    if (token[0] == '!') velocity = ACCENT_VELOCITY, token.erase(0, 1);
    else if (token[0] == '~') velocity = SOFT_VELOCITY, token.erase(0, 1);
    // getline yields no empty last piece, so C4+ would otherwise pass as plain C4.
    if (token.empty() || token.back() == '+') return false;  // a chord with a missing last note
    std::stringstream chord(token);
    std::string name;
    bool any = false;
    // The prefix applies to the whole chord: !C4+E4 adds keys 60 and 64, both at velocity 127.
    while (std::getline(chord, name, '+')) {
        const int key = key_number(name);
        if (key < 0) return false;
        out.push_back({tick, length, key, velocity});
        any = true;
    }
    return any;
}

// Writes seven bits per byte, highest group first, with bit 7 set on all but the last byte. 200
// splits into 72 and 1 and becomes 0x81 0x48; 0 still takes one byte.
void put_varlen(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    std::uint8_t groups[5];
    int n = 0;
    do {
        groups[n++] = value & 0x7F;
        value >>= 7;
    } while (value);
    while (n > 1) out.push_back(groups[--n] | 0x80);
    out.push_back(groups[0]);
}

void put_be(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes)
{
    for (int i = bytes - 1; i >= 0; --i) out.push_back((value >> (8 * i)) & 0xFF);
}

struct Event {
    int tick;
    int order;  // note-offs (0) before controls (1) before note-ons (2) at the same tick
    std::vector<std::uint8_t> bytes;
};

void put_track(std::vector<std::uint8_t>& file, std::vector<Event> events, int end_tick)
{
    // A key struck again just as it ends must be released first, or the note-off would silence the
    // new note. The stable sort keeps a part's program change ahead of its volume and pan.
    std::stable_sort(events.begin(), events.end(),
                     [](const Event& a, const Event& b) { return a.tick != b.tick ? a.tick < b.tick : a.order < b.order; });
    std::vector<std::uint8_t> data;
    int now = 0;
    for (const Event& e : events) {
        put_varlen(data, e.tick - now);
        now = e.tick;
        data.insert(data.end(), e.bytes.begin(), e.bytes.end());
    }
    // end_tick must not lie before the last event, or the unsigned delta would wrap to a huge
    // wait.
    put_varlen(data, end_tick - now);
    data.insert(data.end(), {0xFF, 0x2F, 0x00});
    file.insert(file.end(), {'M', 'T', 'r', 'k'});
    put_be(file, static_cast<std::uint32_t>(data.size()), 4);
    file.insert(file.end(), data.begin(), data.end());
}

std::vector<Event> tempo_events(int beats_per_minute)
{
    // Microseconds per beat, stored in three bytes: 120 gives 500000, or 07 A1 20. The tempo must
    // be at least 4 for the value to fit.
    const std::uint32_t micros = 60000000u / beats_per_minute;
    // The denominator is stored as a power of two, so 4, 2 means 4/4, the metre BAR_TICKS assumes.
    return {{0, 1, {0xFF, 0x58, 0x04, 4, 2, 24, 8}},
            {0, 1, {0xFF, 0x51, 0x03, std::uint8_t(micros >> 16), std::uint8_t(micros >> 8), std::uint8_t(micros)}}};
}

std::vector<Event> part_events(const ScorePart& part, const std::vector<ScoreNote>& notes)
{
    const std::uint8_t ch = static_cast<std::uint8_t>(part.channel);
    std::vector<Event> events;
    // On the drum channel the key selects the instrument, so no program is sent.
    if (part.channel != MIDI_DRUM_CHANNEL) events.push_back({0, 1, {std::uint8_t(0xC0 | ch), std::uint8_t(part.program)}});
    events.push_back({0, 1, {std::uint8_t(0xB0 | ch), 7, std::uint8_t(part.volume)}});
    events.push_back({0, 1, {std::uint8_t(0xB0 | ch), 10, std::uint8_t(part.pan)}});
    for (const ScoreNote& n : notes) {
        events.push_back({n.start, 2, {std::uint8_t(0x90 | ch), std::uint8_t(n.key), std::uint8_t(n.velocity)}});
        events.push_back({n.start + n.length, 0, {std::uint8_t(0x80 | ch), std::uint8_t(n.key), 64}});
    }
    return events;
}

}  // namespace

std::string repeat(const std::string& notes, int n)
{
    std::string out;
    // The space keeps the last token of one copy apart from the first of the next.
    for (int i = 0; i < n; ++i) out += notes + " ";
    return out;
}

bool read_part(const std::string& notes, std::vector<ScoreNote>& out, int& end_tick, std::string& error)
{
    std::stringstream tokens(notes);
    std::string token;
    int tick = 0;
    // A length holds until the next length token; notes before the first one last a beat.
    int length = TICKS_PER_BEAT;
    while (tokens >> token) {
        if (const int l = length_ticks(token)) {
            length = l;
        } else if (token == "|") {
            // Bar lines take no time and only check the count: q C4 D4 E4 | stops at beat 3 with
            // an error.
            if (tick % BAR_TICKS != 0) {
                error = "bar line at beat " + std::to_string(double(tick) / TICKS_PER_BEAT) + " is not on a bar";
                return false;
            }
        } else if (token == "-") {
            tick += length;
        } else if (read_sound(token, tick, length, out)) {
            tick += length;
        } else {
            error = "unreadable note '" + token + "'";
            return false;
        }
    }
    end_tick = tick;
    return true;
}

bool compose_midi(const Score& score, std::vector<std::uint8_t>& file, std::string& error)
{
    std::vector<std::vector<ScoreNote>> parts(score.parts.size());
    int end_tick = 0;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        int part_end = 0;
        if (!read_part(score.parts[i].notes, parts[i], part_end, error)) return false;
        // All tracks, the tempo track included, end with the longest part, so shorter parts finish
        // in silence.
        end_tick = std::max(end_tick, part_end);
    }
    file = {'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1};
    // The extra track is the tempo track, which comes first.
    put_be(file, static_cast<std::uint32_t>(parts.size() + 1), 2);
    put_be(file, TICKS_PER_BEAT, 2);
    put_track(file, tempo_events(score.beats_per_minute), end_tick);
    for (std::size_t i = 0; i < parts.size(); ++i) put_track(file, part_events(score.parts[i], parts[i]), end_tick);
    return true;
}

}  // namespace vexmoor::databuild
