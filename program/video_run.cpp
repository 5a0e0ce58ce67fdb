// video_run.cpp -- renders a recording to a WebM video: the game's own frames and sound, made on devices
// the renderer drives (no display, no sound card), 60 frames a second of play time, from the first tick
// of play to three seconds of the GAME OVER box; written in one step, and only for a recording that
// matches.
#include "program/video_run.h"

#include <strings.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "base/base.h"
#include "game/game.h"
#include "program/remembered_choices.h"
#include "program/replay_run.h"
#include "program/startup.h"
#include "replay/replay.h"
#include "shell/shell.h"
#include "video/video.h"

namespace vexmoor {

namespace {

constexpr int FRAMES_PER_SECOND = 60;
constexpr int SOUND_PER_FRAME = OFFLINE_SOUND_RATE / FRAMES_PER_SECOND;  // stereo frames of sound
// A frame's sound is mixed in slices, the world's ticks of each slice's moment run before it: an effect
// sounds at most a slice (1/300 s) after the moment of its tick.
constexpr int SOUND_SLICES = 5;
constexpr int SLICES_PER_SECOND = FRAMES_PER_SECOND * SOUND_SLICES;
constexpr int SOUND_PER_SLICE = SOUND_PER_FRAME / SOUND_SLICES;
static_assert(SOUND_PER_FRAME % SOUND_SLICES == 0);
constexpr int GAME_OVER_FRAMES = 3 * FRAMES_PER_SECOND;                   // the box spins for three seconds
// The flame's and the aliens' animations run by the retrace count, which the library counts 70 a second
// on X11; frame n shows it at n / 60 seconds.
constexpr int RETRACES_PER_SECOND = 70;
static_assert(OFFLINE_SOUND_RATE % FRAMES_PER_SECOND == 0);

struct VideoRequest {
    std::string path;  // -video FILE, empty when none
    int scale = 1;
    bool lossless = false;
};

VideoRequest request;

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// What a render keeps: the buffers made once, where its time went, and why it failed.
struct Render {
    BITMAP* scaled = nullptr;  // the frame at -video-scale, when above 1
    std::int16_t sound[2 * SOUND_PER_FRAME] = {};
    bool played = false;  // the recording began to play (the end line tells how it went)
    long frames = 0;
    long expected_frames = 1;
    double drawing = 0, mixing = 0;
    double encoding = 0;
    double total = 0;
    char problem[320] = "";
};

bool is_switch(const char* arg, const char* name) { return strcasecmp(arg, name) == 0; }

bool parse_scale(const char* word, int* scale)
{
    char* end = nullptr;
    const long value = word ? std::strtol(word, &end, 10) : 0;
    if (!word || end == word || *end != '\0' || value < 1 || value > MAX_VIDEO_SCALE) return false;
    *scale = static_cast<int>(value);
    return true;
}

// The ticks of play up to slice s of the sound (s / 300 seconds in), so that the picture of frame n
// (slice 5n) shows the world after every tick of the first n / 60 seconds.
long ticks_by_slice(long slice, int tick_ms)
{
    return static_cast<long>(static_cast<long long>(slice) * 1000 / (static_cast<long long>(SLICES_PER_SECOND) * tick_ms));
}

// Microseconds of the offline clock from slice s to slice s + 1 (whole ones, adding up to exact seconds).
long slice_microseconds(long slice)
{
    const auto at = [](long n) { return static_cast<long long>(n) * 1000000 / SLICES_PER_SECOND; };
    return static_cast<long>(at(slice + 1) - at(slice));
}

void show_progress(const Render& r, Clock::time_point start, bool last)
{
    const double elapsed = seconds_since(start);
    const double rate = elapsed > 0 ? r.frames / elapsed : 0;
    const long left_frames = r.expected_frames > r.frames ? r.expected_frames - r.frames : 0;
    const int percent = static_cast<int>(100 * r.frames / (r.expected_frames > 0 ? r.expected_frames : 1));
    std::fprintf(stderr, "%svideo %s: %d %% at %.0f frames a second, %.0f s left%s", isatty(2) ? "\r" : "",
                 request.path.c_str(), percent > 100 ? 100 : percent, rate, rate > 0 ? left_frames / rate : 0.0,
                 isatty(2) && !last ? "   " : "\n");
    std::fflush(stderr);
}

// One frame and its sound into the video: the picture on the screen (scaled as asked), then the frame's
// time of sound slice by slice: during play (tick_ms above 0) the world's ticks up to the slice's moment,
// the offline clock moved on by the slice (the music and the timers), the mixer's sound of it.
bool add_frame(Render* r, WebmWriter* writer, int tick_ms)
{
    auto start = Clock::now();
    BITMAP* picture = screen;
    if (r->scaled) {
        stretch_blit(screen, r->scaled, 0, 0, SCREEN_W, SCREEN_H, 0, 0, r->scaled->w, r->scaled->h);
        picture = r->scaled;
    }
    r->drawing += seconds_since(start);
    if (!webm_add_frame(writer, picture)) return false;
    frame_count++;  // presented: the second timer counts it into the status line's frame rate
    for (int j = 0; j < SOUND_SLICES; j++) {
        const long slice = r->frames * SOUND_SLICES + j;
        start = Clock::now();
        if (tick_ms > 0 && j > 0) run_recorded_ticks(ticks_by_slice(slice, tick_ms));
        const auto mixing = Clock::now();
        r->drawing += std::chrono::duration<double>(mixing - start).count();
        advance_offline_clock(slice_microseconds(slice));
        mix_offline_sound(r->sound + 2 * SOUND_PER_SLICE * j);
        r->mixing += seconds_since(mixing);
    }
    r->frames++;
    return webm_add_sound(writer, r->sound, SOUND_PER_FRAME);
}

// Play, a frame at a time: false when a quit request or the writer stopped it. *over tells whether the
// game ended by itself (then the GAME OVER box follows).
bool render_play(Render* r, WebmWriter* writer, Clock::time_point start, bool* over)
{
    const int tick_ms = world_tick_ms(play_field_w());
    auto shown = Clock::now();
    for (;;) {
        const auto drawing = Clock::now();
        const bool playing = run_recorded_ticks(ticks_by_slice(r->frames * SOUND_SLICES, tick_ms));
        if (!playing) {
            r->drawing += seconds_since(drawing);
            break;
        }
        retrace_count = static_cast<int>(r->frames * RETRACES_PER_SECOND / FRAMES_PER_SECOND);
        present_frame();
        r->drawing += seconds_since(drawing);
        if (!add_frame(r, writer, tick_ms)) return false;
        if (seconds_since(shown) >= 0.5) {
            show_progress(*r, start, false);
            shown = Clock::now();
        }
    }
    if (close_requested) return false;
    *over = end_recorded_game();
    return true;
}

bool render_game_over(Render* r, WebmWriter* writer)
{
    const auto drawing = Clock::now();
    if (!open_game_over_box()) {  // without memory for the box the last frame stands alone
        r->drawing += seconds_since(drawing);
        for (int i = 0; i < GAME_OVER_FRAMES; i++)
            if (close_requested || !add_frame(r, writer, 0)) return false;
        return true;
    }
    r->drawing += seconds_since(drawing);
    for (int i = 0; i < GAME_OVER_FRAMES; i++) {
        const auto step = Clock::now();
        draw_game_over_box();
        r->drawing += seconds_since(step);
        if (close_requested || !add_frame(r, writer, 0)) {
            close_game_over_box();
            return false;
        }
    }
    close_game_over_box();
    return true;
}

// The whole video into the temporary file at path (replace_file_written_by's writer): false, and nothing
// kept, when it could not be written, a quit request stopped it, or the recording does not match.
bool render_into(const char* path, const void* context)
{
    Render* r = static_cast<Render*>(const_cast<void*>(context));
    const WebmFormat format{SCREEN_W * request.scale, SCREEN_H * request.scale, FRAMES_PER_SECOND,
                            OFFLINE_SOUND_RATE, request.lossless};
    WebmWriter* writer = open_webm(path, format, r->problem, sizeof r->problem);
    if (!writer) return false;
    const auto start = Clock::now();
    start_recorded_game();
    r->played = true;
    bool over = false;
    bool written = render_play(r, writer, start, &over);
    if (written && over) written = render_game_over(r, writer);
    if (!written && !close_requested && !r->problem[0])
        std::snprintf(r->problem, sizeof r->problem, "the video could not be encoded or written");
    if (written) {
        if (!finish_webm(writer)) {
            std::snprintf(r->problem, sizeof r->problem, "the video's end could not be written");
            written = false;
        }
    }
    r->encoding = webm_encoding_seconds(writer);
    r->total = seconds_since(start);
    close_webm(writer);
    if (r->frames > 0) show_progress(*r, start, true);
    const PlaybackResult result = replay_result();
    return written && !close_requested && !result.first_difference && !result.stopped_early;
}

void report_times(const Render& r)
{
    const double play_seconds = static_cast<double>(r.frames) / FRAMES_PER_SECOND;
    const double total = r.total > 0 ? r.total : 1e-9;
    const double drawing = r.drawing, mixing = r.mixing, encoding = r.encoding;
    std::fprintf(stderr, "video %s: %ld frames (%.1f s of play) in %.1f s, %.1f times real time; drawing %.1f %%, "
                         "mixing %.1f %%, encoding %.1f %%\n",
                 request.path.c_str(), r.frames, play_seconds, r.total, play_seconds / total, 100 * drawing / total,
                 100 * mixing / total, 100 * encoding / total);
}

}  // namespace

bool video_parse_command_line(int argc, const char* const* argv)
{
    request = VideoRequest{};
    bool replay = false;
    for (int i = 1; i < argc; i++) {
        if (is_switch(argv[i], "-replay")) replay = true;
        if (is_switch(argv[i], "-video-lossless")) request.lossless = true;
        if (is_switch(argv[i], "-video-scale")) {
            if (!parse_scale(i + 1 < argc ? argv[i + 1] : nullptr, &request.scale)) {
                std::fprintf(stderr, "-video-scale needs a whole number from 1 to %d after it.\n", MAX_VIDEO_SCALE);
                return false;
            }
            i++;
        }
        if (!is_switch(argv[i], "-video")) continue;
        const char* next = i + 1 < argc ? argv[i + 1] : nullptr;
        if (!next || next[0] == '\0' || next[0] == '-') {
            std::fprintf(stderr, "-video needs the name of the video file to write after it (write ./%s for a file "
                                 "whose name begins with -).\n", next && next[0] ? next : "-name");
            return false;
        }
        request.path = argv[++i];
    }
    if (!request.path.empty() && !replay) {
        std::fprintf(stderr, "-video needs -replay FILE: the recording to render.\n");
        return false;
    }
    if (request.path.empty() && (request.scale != 1 || request.lossless)) {
        std::fprintf(stderr, "-video-scale and -video-lossless need -video FILE.\n");
        return false;
    }
    return true;
}

bool video_requested() { return !request.path.empty(); }

int replay_render_video()
{
    start_for_video(replay_screen_w(), replay_screen_h(), SOUND_PER_SLICE);
    recall_settings();      // the music and effects at the player's volumes, as the game plays them
    settings.muted = false;  // M silences a game being played, not the video made of one
    apply_sound_volumes();
    Render* render = new Render;  // its buffers are made once, for the whole video
    if (request.scale > 1) {
        render->scaled = create_bitmap(SCREEN_W * request.scale, SCREEN_H * request.scale);
        if (!render->scaled) fail_startup("Not enough memory for the video's frames at scale %d\n", request.scale);
    }
    const long play_frames = static_cast<long>(static_cast<long long>(replay_result().ticks_recorded) *
                                               world_tick_ms(play_field_w()) * FRAMES_PER_SECOND / 1000);
    render->expected_frames = play_frames + 1 + GAME_OVER_FRAMES;
    const bool written = replace_file_written_by(request.path.c_str(), render_into, nullptr, render);
    if (close_requested) note_playback_interrupted();
    const int verdict = render->played ? report_playback() : 1;
    if (written) report_times(*render);
    else if (render->problem[0])
        std::fprintf(stderr, "video %s: not written, %s.\n", request.path.c_str(), render->problem);
    else if (close_requested)
        std::fprintf(stderr, "video %s: not written, stopped by a request to quit.\n", request.path.c_str());
    else
        std::fprintf(stderr, "video %s: not written, the recording does not match.\n", request.path.c_str());
    std::fflush(stderr);
    return written && verdict == 0 ? 0 : 1;
}

}  // namespace vexmoor
