// scaled_display.cpp -- the game's picture shown scaled on a display of another size: where it lands
// (whole-number scale, fill keeping the shape, or 1:1, centred, the rest black), the copies to the display,
// the mouse mapped back into the picture, and a thread that brings over what screens draw straight on the
// picture between frames.
// Built on the Allegro 4 game library.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <thread>

#include "present/scaled_display.h"
#include "shell/shell.h"

namespace vexmoor {

namespace {

// A screen that draws straight on the screen (the title's logo, the opening, the GAME OVER box, a dialog)
// shows nothing by itself while the picture is scaled: the follower thread brings the picture over when no
// frame was shown for a while and the picture changed since it last looked. It compares with a copy of its
// own, made once per mode.
constexpr int FOLLOW_POLL_MS = 15;
constexpr int FRAME_QUIET_MS = 60;  // a frame shown this recently: the screen presents its own frames

struct ScaledDisplay {
    BITMAP* display = nullptr;  // the library's screen, of the display's size
    BITMAP* picture = nullptr;  // the game's picture, which `screen` points at
    BITMAP* followed = nullptr; // the follower's copy of what it last brought over
    PicturePlace place = {0, 0, 0, 0};
    std::thread follower;
};
ScaledDisplay scaled;

std::atomic<bool> follower_stop{false};
std::atomic<bool> followed_since_frame{false};  // the follower brought the picture over since the last frame
// A frame was shown since the follower last looked: the display no longer shows the follower's copy, so a
// picture drawn again just as the copy was (a dialog opened a second time) must still be brought over.
std::atomic<bool> frame_since_look{true};
std::atomic<long long> last_frame_ms{0};          // when the main thread last showed a frame
std::atomic<BITMAP*> shown_surface{nullptr};      // the display, or the video page shown now

bool ends_at_exit = false;  // end_scaled_picture is registered to run at exit

int (*library_mouse_x)() = nullptr;  // the GUI's mouse readers before the picture was scaled
int (*library_mouse_y)() = nullptr;

long long now_ms()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

int picture_mouse_x()
{
    const PicturePlace& p = scaled.place;
    if (p.w <= 0) return mouse_x;
    return std::clamp((mouse_x - p.x) * scaled.picture->w / p.w, 0, scaled.picture->w - 1);
}

int picture_mouse_y()
{
    const PicturePlace& p = scaled.place;
    if (p.h <= 0) return mouse_y;
    return std::clamp((mouse_y - p.y) * scaled.picture->h / p.h, 0, scaled.picture->h - 1);
}

// Copies the part (x, y, w, h) of source, a bitmap of the picture's size, to where it lands on surface.
void copy_scaled(BITMAP* source, BITMAP* surface, int x, int y, int w, int h)
{
    const PicturePlace& p = scaled.place;
    const int pw = source->w, ph = source->h;
    const int x0 = p.x + x * p.w / pw, x1 = p.x + (x + w) * p.w / pw;
    const int y0 = p.y + y * p.h / ph, y1 = p.y + (y + h) * p.h / ph;
    if (x1 <= x0 || y1 <= y0) return;
    if (x1 - x0 == w && y1 - y0 == h)
        blit(source, surface, x, y, x0, y0, w, h);
    else
        stretch_blit(source, surface, x, y, w, h, x0, y0, x1 - x0, y1 - y0);
}

void copy_whole_scaled(BITMAP* source, BITMAP* surface)
{
    acquire_bitmap(scaled.display);
    copy_scaled(source, surface, 0, 0, source->w, source->h);
    release_bitmap(scaled.display);
}

// True when the picture differs from the follower's copy; the copy then takes it.
bool picture_changed()
{
    BITMAP* picture = scaled.picture;
    BITMAP* copy = scaled.followed;
    const std::size_t row_bytes = static_cast<std::size_t>(picture->w) * ((bitmap_color_depth(picture) + 7) / 8);
    bool changed = false;
    for (int y = 0; y < picture->h; y++) {
        if (std::memcmp(copy->line[y], picture->line[y], row_bytes) == 0) continue;
        std::memcpy(copy->line[y], picture->line[y], row_bytes);
        changed = true;
    }
    return changed;
}

// The follower: between frames, brings over what was drawn straight on the picture. It reads the picture
// while the main thread may draw on it, as a display reads its memory while a program draws: a copy
// caught half drawn is followed by the whole one at the next look.
// The display lock is held from the look at the clock to the end of the copy, so that a frame shown
// meanwhile (which takes the lock too, having set the clock) is never covered by an older picture.
void follow_picture()
{
    while (!follower_stop.load()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(FOLLOW_POLL_MS));
        acquire_bitmap(scaled.display);
        if (now_ms() - last_frame_ms.load() >= FRAME_QUIET_MS) {
            const bool changed = picture_changed();  // brings the copy up to date in any case
            if (frame_since_look.exchange(false) || changed) {
                copy_scaled(scaled.followed, shown_surface.load(), 0, 0, scaled.followed->w, scaled.followed->h);
                followed_since_frame.store(true);
            }
        }
        release_bitmap(scaled.display);
    }
}

// A frame that follows drawing straight on the picture (brought over by the follower, perhaps half drawn,
// or not yet at all) brings the whole picture over: its rectangles alone would leave the rest as it was.
bool frames_resume()
{
    const bool resume = now_ms() - last_frame_ms.load() >= FRAME_QUIET_MS;
    return followed_since_frame.exchange(false) || resume;
}

void clear_surface(BITMAP* surface)
{
    acquire_bitmap(scaled.display);
    clear_bitmap(surface);
    release_bitmap(scaled.display);
}

}  // namespace

PicturePlace place_picture(int picture_w, int picture_h, int display_w, int display_h, PictureFit fit)
{
    if (picture_w <= 0 || picture_h <= 0) return {0, 0, 0, 0};
    int w = picture_w, h = picture_h;
    if (fit == FIT_WHOLE_SCALE) {
        const int scale = std::max(1, std::min(display_w / picture_w, display_h / picture_h));
        w = picture_w * scale;
        h = picture_h * scale;
    } else if (fit == FIT_FILL) {
        // The larger scale that fits: the display's width, or its height.
        if (static_cast<long long>(display_w) * picture_h <= static_cast<long long>(display_h) * picture_w) {
            w = display_w;
            h = static_cast<int>(static_cast<long long>(picture_h) * display_w / picture_w);
        } else {
            h = display_h;
            w = static_cast<int>(static_cast<long long>(picture_w) * display_h / picture_h);
        }
    }
    return {(display_w - w) / 2, (display_h - h) / 2, w, h};
}

int largest_window_scale(int picture_w, int picture_h, int desktop_w, int desktop_h)
{
    if (picture_w <= 0 || picture_h <= 0) return 1;
    return std::max(1, std::min(desktop_w / picture_w, desktop_h / picture_h));
}

int default_window_scale(int picture_w, int picture_h, int desktop_w, int desktop_h)
{
    // The largest whole scale whose window fits in 80 % of the desktop, in both directions.
    return largest_window_scale(picture_w, picture_h, desktop_w * 4 / 5, desktop_h * 4 / 5);
}

bool begin_scaled_picture(int w, int h, PictureFit fit)
{
    end_scaled_picture();
    if (!screen || !gfx_driver) return false;
    BITMAP* display = screen;
    BITMAP* picture = create_bitmap_ex(bitmap_color_depth(display), w, h);
    BITMAP* followed = create_bitmap_ex(bitmap_color_depth(display), w, h);
    if (!picture || !followed) {
        if (picture) destroy_bitmap(picture);
        if (followed) destroy_bitmap(followed);
        return false;
    }
    clear_bitmap(picture);
    clear_bitmap(followed);
    scaled.display = display;
    scaled.picture = picture;
    scaled.followed = followed;
    scaled.place = place_picture(w, h, gfx_driver->w, gfx_driver->h, fit);  // the visible part, not the pages
    set_scaled_picture(picture, display);
    screen = picture;
    shown_surface.store(display);
    clear_surface(display);
    library_mouse_x = gui_mouse_x;
    library_mouse_y = gui_mouse_y;
    gui_mouse_x = picture_mouse_x;
    gui_mouse_y = picture_mouse_y;
    if (!ends_at_exit) {
        // A program that leaves without its shutdown must give the library its screen back before the
        // library's own exit handler, registered earlier, runs.
        std::atexit(end_scaled_picture);
        ends_at_exit = true;
    }
    follower_stop.store(false);
    frame_since_look.store(true);
    last_frame_ms.store(0);
    scaled.follower = std::thread(follow_picture);
    return true;
}

void end_scaled_picture()
{
    if (!scaled.picture) return;
    follower_stop.store(true);
    if (scaled.follower.joinable()) scaled.follower.join();
    gui_mouse_x = library_mouse_x;
    gui_mouse_y = library_mouse_y;
    screen = scaled.display;
    set_scaled_picture(nullptr, nullptr);
    destroy_bitmap(scaled.picture);
    destroy_bitmap(scaled.followed);
    scaled = ScaledDisplay{};
    shown_surface.store(nullptr);
}

bool picture_scaled() { return scaled.picture != nullptr; }

PicturePlace picture_place() { return scaled.place; }

void refit_picture(PictureFit fit)
{
    if (!scaled.picture) return;
    BITMAP* surface = shown_surface.load();
    acquire_bitmap(scaled.display);  // the follower reads the place under the same lock
    scaled.place = place_picture(scaled.picture->w, scaled.picture->h, gfx_driver->w, gfx_driver->h, fit);
    clear_bitmap(surface);
    copy_scaled(scaled.picture, surface, 0, 0, scaled.picture->w, scaled.picture->h);
    release_bitmap(scaled.display);
    last_frame_ms.store(now_ms());
    frame_since_look.store(true);
}

void centre_dialog_in_picture(DIALOG* dialog)
{
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    for (DIALOG* d = dialog; d->proc; d++) {
        left = std::min(left, d->x), top = std::min(top, d->y);
        right = std::max(right, d->x + d->w), bottom = std::max(bottom, d->y + d->h);
    }
    if (left > right) return;
    position_dialog(dialog, (SCREEN_W - (right - left)) / 2, (SCREEN_H - (bottom - top)) / 2);
}

BITMAP* create_display_page()
{
    BITMAP* const picture = screen;
    if (scaled.picture) screen = scaled.display;  // the library carves its pages out of its own screen
    BITMAP* page = gfx_driver ? create_video_bitmap(gfx_driver->w, gfx_driver->h) : nullptr;
    screen = picture;
    return page;
}

int show_page(BITMAP* page, bool request)
{
    BITMAP* const picture = screen;
    if (scaled.picture) {
        screen = scaled.display;  // the library measures its pages against its own screen
        shown_surface.store(page);
    }
    const int result = request ? request_video_bitmap(page) : show_video_bitmap(page);
    screen = picture;
    return result;
}

void show_picture_on(BITMAP* surface)
{
    if (!scaled.picture) return;
    last_frame_ms.store(now_ms());
    frame_since_look.store(true);
    followed_since_frame.store(false);
    shown_surface.store(surface);
    copy_whole_scaled(scaled.picture, surface);
}

void show_picture_rects(const DirtyList& list)
{
    if (!scaled.picture) return;
    if (frames_resume()) {
        show_picture_on(shown_surface.load());
        return;
    }
    last_frame_ms.store(now_ms());
    frame_since_look.store(true);
    BITMAP* surface = shown_surface.load();
    // At a scale that is not a whole number a picture pixel covers a part of a display pixel at a
    // rectangle's edge, which the next rectangle there may not bring over again: one pixel more all round.
    const PicturePlace& p = scaled.place;
    const int m = (p.w % scaled.picture->w != 0 || p.h % scaled.picture->h != 0) ? 1 : 0;
    acquire_bitmap(scaled.display);
    for (int i = 0; i < list.count; i++) {
        const DirtyRect& r = list.rects[i];
        if (r.w <= 0 || r.h <= 0) continue;
        const long long x0 = std::max<long long>(static_cast<long long>(r.x) - m, 0);
        const long long y0 = std::max<long long>(static_cast<long long>(r.y) - m, 0);
        const long long x1 = std::min<long long>(static_cast<long long>(r.x) + r.w + m, scaled.picture->w);
        const long long y1 = std::min<long long>(static_cast<long long>(r.y) + r.h + m, scaled.picture->h);
        if (x1 > x0 && y1 > y0)
            copy_scaled(scaled.picture, surface, static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
                        static_cast<int>(y1 - y0));
    }
    release_bitmap(scaled.display);
}

}  // namespace vexmoor
