// replay_format.cpp -- a recording as bytes: the runs of controls (format 3) or packed tick records (formats
// 1 and 2), the header, the checkpoints and the checksum, written and read back with every length and value
// checked, and refused when it is not what the game writes.
#include <zlib.h>

#include <cstring>

#include "base/base.h"
#include "replay/replay.h"
#include "replay/replay_format.h"
#include "shell/shell.h"  // the screen sizes a game is played at

namespace vexmoor {

namespace {

// A short tick record is one byte: controls in bits 0 to 4, one point in bit 5, and 0 to 2 effects
// steps in bits 6 and 7. Controls 9 with one point and two steps give 0x09 | 0x20 | 0x80 = 0xA9.
// The value 3 in the top bits can't be a step count, because it marks a long record.
constexpr int STEPS_SHIFT = 6;
constexpr int POINT_BIT = 0x20;
constexpr int CONTROLS_MASK = 0x1F;
constexpr int LONG_RECORD = 3;
// Five groups of seven bits hold 35 bits, enough for a 32-bit number, and the cap refuses an
// endless chain of continuation bytes.
constexpr int MAX_VARINT_BYTES = 5;

void put_varint(std::vector<std::uint8_t>* out, std::uint32_t value)
{
    // Seven bits go out at a time, lowest first, with the high bit set while more follow: 300
    // becomes 0xAC 0x02. Zero still takes one byte, written after the loop.
    while (value >= 0x80) {
        out->push_back(static_cast<std::uint8_t>(value | 0x80));
        value >>= 7;
    }
    out->push_back(static_cast<std::uint8_t>(value));
}

// Reads what put_varint writes. *pos moves past the bytes consumed even on failure, so a caller
// has to give up on the data rather than try again from there. With minimal set, a number has a
// single accepted spelling; without it, 0x80 0x00 also reads as 0.
bool get_varint(const std::uint8_t* data, std::size_t size, std::size_t* pos, std::uint32_t* value, bool minimal)
{
    // Held in 64 bits because the fifth byte's bits are shifted up to bit 34. The limit below is
    // tested before narrowing, so a large number cannot wrap into a small one.
    std::uint64_t v = 0;
    for (int i = 0; i < MAX_VARINT_BYTES; i++) {
        if (*pos >= size) return false;
        const std::uint8_t byte = data[(*pos)++];
        v |= static_cast<std::uint64_t>(byte & 0x7F) << (7 * i);
        if (!(byte & 0x80)) {
            if (v > MAX_COUNT_IN_TICK) return false;
            if (i > 0 && byte == 0 && minimal) return false;  // a needless zero byte
            *value = static_cast<std::uint32_t>(v);
            return true;
        }
    }
    return false;
}

// Appends a number of `bytes` bytes, little-endian, as the file holds its numbers.
void append_le(std::vector<std::uint8_t>* out, std::uint64_t value, int bytes)
{
    // Growing may move the buffer, so the address to write at is taken only after the resize.
    out->resize(out->size() + static_cast<std::size_t>(bytes));
    put_le(out->data() + out->size() - bytes, value, bytes);
}

// Returns false so that a check can set the reason and refuse in one return statement.
bool fail(std::string* why, const std::string& reason)
{
    *why = reason;
    return false;
}

std::string number(long long value) { return std::to_string(value); }

// The caller must already have REPLAY_HEADER_BYTES at p. This runs before the checksum is
// compared, so nothing read here is known to be intact yet.
bool decode_header(const std::uint8_t* p, ReplayHeader* h, std::string* why)
{
    h->version = static_cast<int>(get_le16(p + 4));
    // Judged before the other fields, since the version decides what the later words mean.
    if (h->version > REPLAY_VERSION)
        return fail(why, "was written by a newer version of the game (replay format " + number(h->version) +
                             "; this one plays format " + number(REPLAY_VERSION) + " and older)");
    if (h->version < 1) return fail(why, "is damaged (format version 0)");
    h->screen_w = static_cast<int>(get_le16(p + 6));
    h->screen_h = static_cast<int>(get_le16(p + 8));
    h->switches = p[10];
    h->end = p[11];
    h->rand_at_start = get_le32(p + 12);
    // One word at offset 16 serves two meanings: the generator state after the opening in formats
    // 1 and 2, the number of draws in format 3. The field that does not apply is set to 0.
    h->rand_after_opening = timer_clocked(*h) ? get_le32(p + 16) : 0;
    h->opening_draws = timer_clocked(*h) ? 0 : get_le32(p + 16);
    h->ticks = get_le32(p + 20);
    h->score = static_cast<std::int32_t>(get_le32(p + 24));
    h->checkpoint_interval = static_cast<int>(get_le16(p + 28));
    // The last two bytes before the record length also depend on the format: points in 2, a date
    // in 3, zero in 1. In format 3 a 0 means an ordinary game, so the earliest daily date is 1,
    // 1970-01-02.
    const int word_30 = static_cast<int>(get_le16(p + 30));
    h->end_points = h->version == 2 ? word_30 : 0;  // reserved in format 1
    h->daily_day = h->version >= 3 && word_30 != 0 ? word_30 : NOT_DAILY;
    if (!screen_size_playable(h->screen_w, h->screen_h))
        return fail(why, "is damaged (its screen size, " + number(h->screen_w) + " x " + number(h->screen_h) +
                             ", is not one the game plays at: " + number(MIN_PLAY_WIDTH) + " x " +
                             number(MIN_PLAY_HEIGHT) + " up to " + number(MAX_PLAY_WIDTH) + " x " +
                             number(MAX_PLAY_HEIGHT) + ")");
    if (h->switches & ~(SWITCH_CHEAT | SWITCH_TURBO)) return fail(why, "is damaged (unknown switches)");
    if (h->end != END_GAME_OVER && h->end != END_ABANDONED) return fail(why, "is damaged (unknown way the game ended)");
    // decode_recording divides the ticks by this interval, so 0 must be refused here.
    if (h->checkpoint_interval < 1) return fail(why, "is damaged (checkpoint interval 0)");
    if (h->version == 1 && word_30 != 0) return fail(why, "is damaged (its reserved bytes are not zero)");
    // The rules below hold for format 3 only; older recordings may use any interval from 1 up.
    if (timer_clocked(*h)) return true;
    if (h->checkpoint_interval != CHECKPOINT_INTERVAL)
        return fail(why, "is damaged (checkpoint interval " + number(h->checkpoint_interval) + "; the game writes " +
                             number(CHECKPOINT_INTERVAL) + ")");
    // A playback makes this many draws, so the limit also bounds that work.
    if (h->opening_draws > static_cast<std::uint32_t>(MAX_OPENING_DRAWS))
        return fail(why, "is damaged (an opening of " + number(h->opening_draws) +
                             " generator draws; a whole opening makes at most " + number(MAX_OPENING_DRAWS) + ")");
    if (h->daily_day != NOT_DAILY && h->rand_at_start != daily_rand_state(h->daily_day)) {
        char date[DATE_TEXT_SIZE];
        format_date(h->daily_day, date);
        return fail(why, std::string("does not start as the daily game of ") + date + " does");
    }
    return true;
}

// Formats 1 and 2: every record must read, and exactly the records' bytes must hold exactly the header's
// ticks.
bool check_records(const std::vector<std::uint8_t>& records, std::uint32_t ticks)
{
    // Bytes left over after the last tick are refused as well as records that run out early.
    std::size_t pos = 0;
    TickRecord tick;
    for (std::uint32_t t = 0; t < ticks; t++) {
        if (!read_tick(records.data(), records.size(), &pos, &tick)) return false;
    }
    return pos == records.size();
}

// Format 3: the runs must read and cover exactly the header's ticks in exactly the records' bytes, two runs
// in a row never alike, and a -turbo game's every run with accelerate held, as the game writes them.
bool check_runs(const std::vector<std::uint8_t>& records, const ReplayHeader& h, std::string* why)
{
    std::size_t pos = 0;
    // Summed in 64 bits, so long runs cannot wrap around to match the header's ticks.
    std::uint64_t covered = 0;
    // Controls are 0 to 31, so -1 lets the first run through whatever it holds.
    int previous = -1;
    while (pos < records.size()) {
        int controls = 0;
        std::uint32_t length = 0;
        if (!read_run(records.data(), records.size(), &pos, &controls, &length))
            return fail(why, "is damaged (its controls do not read)");
        // Equal neighbours would be one run split in two: 5 ticks stored as 2 and 3 are refused.
        if (controls == previous) return fail(why, "is damaged (two runs of the same controls in a row)");
        if ((h.switches & SWITCH_TURBO) && !(controls & CONTROL_ACCELERATE))
            return fail(why, "is damaged (a -turbo game with accelerate let go)");
        covered += length;
        if (covered > h.ticks) return fail(why, "is damaged (its controls run past its ticks)");
        previous = controls;
    }
    if (covered != h.ticks) return fail(why, "is damaged (its controls end before its ticks)");
    return true;
}

}  // namespace

// The top three bits of the first byte hold length - 1 for a short run, or RUN_SHORT_LIMIT to say
// that a varint follows. The length must be at least 1, as 0 would wrap in the subtraction.
void append_run(std::vector<std::uint8_t>* records, int controls, std::uint32_t length)
{
    const int bits = controls & CONTROLS_MASK;
    if (length <= RUN_SHORT_LIMIT) {
        records->push_back(static_cast<std::uint8_t>(bits | (length - 1) << 5));
        return;
    }
    records->push_back(static_cast<std::uint8_t>(bits | RUN_SHORT_LIMIT << 5));
    // The shortest long run is RUN_SHORT_LIMIT + 1 ticks and is stored as 0; read_run adds the
    // same amount back.
    put_varint(records, length - (RUN_SHORT_LIMIT + 1));
}

bool read_run(const std::uint8_t* data, std::size_t size, std::size_t* pos, int* controls, std::uint32_t* length)
{
    if (*pos >= size) return false;
    const int byte = data[(*pos)++];
    *controls = byte & CONTROLS_MASK;
    const int n = byte >> 5;
    if (n < RUN_SHORT_LIMIT) {
        *length = static_cast<std::uint32_t>(n + 1);
        return true;
    }
    std::uint32_t more = 0;
    // Refuses a number that would overflow 32 bits once the offset is added, and one padded with a
    // needless zero byte.
    if (!get_varint(data, size, pos, &more, true) || more > UINT32_MAX - (RUN_SHORT_LIMIT + 1)) return false;
    *length = more + RUN_SHORT_LIMIT + 1;
    return true;
}

void append_tick(std::vector<std::uint8_t>* records, const TickRecord& tick)
{
    const int controls = tick.controls & CONTROLS_MASK;
    // Anything outside the short form's ranges takes the long one, where a negative count is
    // stored as 0. Three steps, no points and no controls become 0xC0 0x03 0x00.
    if (tick.steps <= 2 && tick.points <= 1 && tick.steps >= 0 && tick.points >= 0) {
        records->push_back(static_cast<std::uint8_t>(controls | (tick.points ? POINT_BIT : 0) | (tick.steps << STEPS_SHIFT)));
        return;
    }
    // The point bit stays clear here, because read_tick refuses a long record that has it set.
    records->push_back(static_cast<std::uint8_t>(controls | (LONG_RECORD << STEPS_SHIFT)));
    put_varint(records, static_cast<std::uint32_t>(tick.steps < 0 ? 0 : tick.steps));
    put_varint(records, static_cast<std::uint32_t>(tick.points < 0 ? 0 : tick.points));
}

bool read_tick(const std::uint8_t* data, std::size_t size, std::size_t* pos, TickRecord* tick)
{
    if (*pos >= size) return false;
    const int byte = data[(*pos)++];
    tick->controls = byte & CONTROLS_MASK;
    const int steps = byte >> STEPS_SHIFT;
    if (steps != LONG_RECORD) {
        tick->steps = steps;
        tick->points = (byte & POINT_BIT) ? 1 : 0;
        return true;
    }
    if (byte & POINT_BIT) return false;  // a long record keeps its points in the number that follows
    std::uint32_t long_steps = 0, long_points = 0;
    // Steps come before points, as append_tick writes them. Padded numbers are accepted in these
    // older formats.
    if (!get_varint(data, size, pos, &long_steps, false) || !get_varint(data, size, pos, &long_points, false))
        return false;
    tick->steps = static_cast<int>(long_steps);
    tick->points = static_cast<int>(long_points);
    return true;
}

std::uint32_t recording_checksum(const std::uint8_t* data, std::size_t size)
{
    // crc32_z takes its length as a size_t, so a large size is not narrowed on the way in.
    return static_cast<std::uint32_t>(::crc32_z(0, data, size));
}

// The order of the appends is the file layout, and decode_header reads the same fields at fixed
// offsets, so the two must change together.
void encode_recording(const Recording& recording, std::vector<std::uint8_t>* bytes)
{
    const ReplayHeader& h = recording.header;
    bytes->clear();
    bytes->reserve(REPLAY_HEADER_BYTES + recording.records.size() + 4 * recording.checkpoints.size() +
                   REPLAY_TRAILER_BYTES);
    for (char c : REPLAY_MAGIC) bytes->push_back(static_cast<std::uint8_t>(c));
    append_le(bytes, static_cast<unsigned>(h.version), 2);
    append_le(bytes, static_cast<unsigned>(h.screen_w), 2);
    append_le(bytes, static_cast<unsigned>(h.screen_h), 2);
    bytes->push_back(static_cast<std::uint8_t>(h.switches));
    bytes->push_back(static_cast<std::uint8_t>(h.end));
    append_le(bytes, h.rand_at_start, 4);
    append_le(bytes, timer_clocked(h) ? h.rand_after_opening : h.opening_draws, 4);
    append_le(bytes, h.ticks, 4);
    append_le(bytes, static_cast<std::uint32_t>(h.score), 4);
    append_le(bytes, static_cast<unsigned>(h.checkpoint_interval), 2);
    // Format 3 keeps the daily game's date where format 2 kept its points after the last tick.
    const int word_30 = timer_clocked(h) ? h.end_points : h.daily_day == NOT_DAILY ? 0 : h.daily_day;
    append_le(bytes, static_cast<unsigned>(word_30), 2);
    append_le(bytes, static_cast<std::uint32_t>(recording.records.size()), 4);
    bytes->insert(bytes->end(), recording.records.begin(), recording.records.end());
    // No count is stored: the reader works it out as ticks / checkpoint_interval, so the recording
    // must hold exactly that many or its file will be refused.
    for (std::uint32_t hash : recording.checkpoints) append_le(bytes, hash, 4);
    append_le(bytes, recording.end_hash, 8);
    // Computed before its own four bytes are appended, so it covers everything ahead of them.
    append_le(bytes, recording_checksum(bytes->data(), bytes->size()), 4);
}

bool decode_recording(const std::uint8_t* data, std::size_t size, Recording* recording, std::string* why)
{
    if (size < 4 || std::memcmp(data, REPLAY_MAGIC, 4) != 0) return fail(why, "is not a replay of this game");
    if (size < REPLAY_HEADER_BYTES) return fail(why, "is cut short");
    ReplayHeader h;
    if (!decode_header(data, &h, why)) return false;
    // The sizes are added in 64 bits so that huge claimed counts cannot wrap to a small total.
    // With 250 ticks and an interval of 100 there are 2 checkpoints, 8 bytes.
    const std::uint64_t record_bytes = get_le32(data + 32);
    const std::uint64_t checkpoints = h.ticks / static_cast<std::uint32_t>(h.checkpoint_interval);
    const std::uint64_t expected = REPLAY_HEADER_BYTES + record_bytes + 4 * checkpoints + REPLAY_TRAILER_BYTES;
    // Length is compared before the checksum so that a truncated file gets its own message. Once
    // the sizes are equal, the reads and allocations below stay within what the file really holds.
    if (size < expected) return fail(why, "is cut short");
    if (size > expected) return fail(why, "is damaged (bytes after its end)");
    if (recording_checksum(data, size - 4) != get_le32(data + size - 4))
        return fail(why, "is damaged (its checksum does not match)");
    // A tick record takes at least one byte. Format 3 is exempt because one run can cover many
    // ticks.
    if (timer_clocked(h) && h.ticks > record_bytes) return fail(why, "is damaged (fewer records than ticks)");

    // From here the output is being filled, so a failure in the record checks leaves it partly
    // written; callers must go by the return value.
    recording->header = h;
    const std::uint8_t* p = data + REPLAY_HEADER_BYTES;
    recording->records.assign(p, p + record_bytes);
    if (timer_clocked(h) && !check_records(recording->records, h.ticks))
        return fail(why, "is damaged (its tick records do not read)");
    if (!timer_clocked(h) && !check_runs(recording->records, h, why)) return false;
    p += record_bytes;
    recording->checkpoints.resize(checkpoints);
    for (std::uint64_t i = 0; i < checkpoints; i++, p += 4) recording->checkpoints[i] = get_le32(p);
    // The loop has left p just past the last checkpoint, on the eight-byte end hash that precedes
    // the checksum.
    recording->end_hash = get_le64(p);
    return true;
}

}  // namespace vexmoor
