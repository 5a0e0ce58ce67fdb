// scaled_display.cpp -- the game's picture shown scaled on a display of another size: where it lands
// (whole-number scale, fill keeping the shape, or 1:1, centred, the rest black), the copies to the display,
// the mouse mapped back into the picture and a dialog's pointer drawn where it points, the start-up dialogs'
// picture of the display's size shown by its middle, and a thread that brings over what screens draw
// straight on the picture between frames.
// Built on the Allegro 4 game library.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <climits>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <thread>
#include <vector>

#include "present/display_copy.h"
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
// A copy is whole when a second look, a moment after it, finds the picture as the copy holds it: drawing
// that went on across the copy shows as a change, and the follower looks again, up to SETTLE_LOOKS times.
// A picture that never stands that long (drawing without a pause) is still brought over, as it is, after
// UNSETTLED_POLLS polls, so that the screen is never left unseen.
constexpr int SETTLE_MS = 4;
constexpr int SETTLE_LOOKS = 8;
constexpr int UNSETTLED_POLLS = 6;  // about a quarter of a second of looks

struct ScaledDisplay {
    BITMAP* display = nullptr;  // the library's screen, of the display's size
    BITMAP* picture = nullptr;  // the game's picture, which `screen` points at
    // The part of the picture that is shown: the picture itself, or, for the start-up dialogs, which the
    // library centres on its own screen, a sub-bitmap in the middle of a picture of the display's size.
    BITMAP* view = nullptr;
    int view_x = 0, view_y = 0;  // the view's corner in the picture
    BITMAP* followed = nullptr;  // the follower's copy of the view, as it last looked
    PicturePlace place = {0, 0, 0, 0};  // where the view lands on the display
    std::vector<int> columns;  // the follower's: for each display column, the view's column it shows
    // On a display of 32 bits: the picture stretched to where it lands, at the picture's depth, for the
    // frames at scales that are not whole numbers (the library stretches, the game converts);
    // display-sized.
    BITMAP* stretched = nullptr;
    std::thread follower;
};
ScaledDisplay scaled;

// The pointer the follower draws on the display while a dialog takes the mouse (see begin_dialog_pointer).
struct DialogPointer {
    BITMAP* arrow = nullptr;  // the library's arrow
    BITMAP* blank = nullptr;  // what the library draws instead: one pixel of the mask colour
    BITMAP* under = nullptr;  // the follower's: its copy of the view with the arrow drawn on, where it stands
    int focus_x = 0, focus_y = 0;  // the arrow's point
    bool drawn = false;  // under the display lock: the arrow stands on the display at (x, y) of the view
    int x = 0, y = 0;
};
DialogPointer pointer;
std::atomic<bool> pointer_wanted{false};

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
    return scaled.view_x + std::clamp((mouse_x - p.x) * scaled.view->w / p.w, 0, scaled.view->w - 1);
}

int picture_mouse_y()
{
    const PicturePlace& p = scaled.place;
    if (p.h <= 0) return mouse_y;
    return scaled.view_y + std::clamp((mouse_y - p.y) * scaled.view->h / p.h, 0, scaled.view->h - 1);
}

// Copies the part (x, y, w, h) of source, a bitmap of the picture's size, to where it lands on surface.
void copy_scaled(BITMAP* source, BITMAP* surface, int x, int y, int w, int h)
{
    const PicturePlace& p = scaled.place;
    const int pw = source->w, ph = source->h;
    const int x0 = p.x + x * p.w / pw, x1 = p.x + (x + w) * p.w / pw;
    const int y0 = p.y + y * p.h / ph, y1 = p.y + (y + h) * p.h / ph;
    if (x1 <= x0 || y1 <= y0) return;
    if (display_conversion_for(source, surface)) {
        const int scale = p.w / pw;
        if (p.w == pw * scale && p.h == ph * scale) {
            copy_converted(source, surface, x, y, w, h, x0, y0, scale, surface == scaled.display);
        } else {
            forget_shown_picture();
            stretch_blit(source, scaled.stretched, x, y, w, h, x0, y0, x1 - x0, y1 - y0);
            copy_converted(scaled.stretched, surface, x0, y0, x1 - x0, y1 - y0, x0, y0, 1);
        }
        return;
    }
    if (x1 - x0 == w && y1 - y0 == h)
        blit(source, surface, x, y, x0, y0, w, h);
    else
        stretch_blit(source, surface, x, y, w, h, x0, y0, x1 - x0, y1 - y0);
}

// The follower's own copy of the part (x, y, w, h) of source, a bitmap of the view's size and of the
// surface's depth, to where it lands on surface: every display pixel there takes the view's pixel it falls
// in. The library's stretch_blit keeps the stretch it is drawing in static variables, so the follower,
// which runs beside screens that stretch pictures themselves (the title's logo zoom), never calls it: two
// stretches at once draw each other's sizes.
// On a 32-bit display a picture of 15 or 16 bits is converted on the way, by the presenter's table.
template <typename From, typename To, typename Convert>
void copy_rows_scaled(BITMAP* source, BITMAP* surface, int x0, int x1, int y0, int y1, Convert convert)
{
    const PicturePlace& p = scaled.place;
    for (int j = y0; j < y1; j++) {
        const int row = static_cast<int>(static_cast<long long>(j - p.y) * source->h / p.h);
        const From* from = reinterpret_cast<const From*>(source->line[row]);
        To* to = reinterpret_cast<To*>(bmp_write_line(surface, j));
        for (int i = x0; i < x1; i++) to[i] = convert(from[scaled.columns[static_cast<std::size_t>(i - p.x)]]);
    }
    bmp_unwrite_line(surface);
}

template <typename Pixel>
void copy_rows_scaled(BITMAP* source, BITMAP* surface, int x0, int x1, int y0, int y1)
{
    copy_rows_scaled<Pixel, Pixel>(source, surface, x0, x1, y0, y1, [](Pixel c) { return c; });
}

// Which of the view's columns each display column of the place shows (when the place is set).
void map_columns()
{
    const int w = std::max(scaled.place.w, 0);
    scaled.columns.resize(static_cast<std::size_t>(w));
    for (int i = 0; i < w; i++)
        scaled.columns[static_cast<std::size_t>(i)] = static_cast<int>(static_cast<long long>(i) * scaled.view->w / w);
}

void copy_followed(BITMAP* source, BITMAP* surface, int x, int y, int w, int h)
{
    const PicturePlace& p = scaled.place;
    const int pw = source->w, ph = source->h;
    const int x0 = std::max(p.x + x * p.w / pw, 0), x1 = std::min(p.x + (x + w) * p.w / pw, surface->w);
    const int y0 = std::max(p.y + y * p.h / ph, 0), y1 = std::min(p.y + (y + h) * p.h / ph, surface->h);
    if (x1 <= x0 || y1 <= y0) return;
    forget_shown_picture();  // the frames' copy of what the display shows no longer holds
    if (display_conversion_for(source, surface)) {
        const std::uint32_t* colour = display_colours();
        copy_rows_scaled<std::uint16_t, std::uint32_t>(source, surface, x0, x1, y0, y1,
                                                       [colour](std::uint16_t c) { return colour[c]; });
        return;
    }
    if (bitmap_color_depth(source) != bitmap_color_depth(surface)) return;
    switch (bitmap_color_depth(surface)) {
    case 8: copy_rows_scaled<std::uint8_t>(source, surface, x0, x1, y0, y1); break;
    case 15:
    case 16: copy_rows_scaled<std::uint16_t>(source, surface, x0, x1, y0, y1); break;
    case 32: copy_rows_scaled<std::uint32_t>(source, surface, x0, x1, y0, y1); break;
    default: break;  // 24 bits: never the game's, nor the dialogs'
    }
}

void copy_whole_scaled(BITMAP* source, BITMAP* surface)
{
    acquire_bitmap(scaled.display);
    copy_scaled(source, surface, 0, 0, source->w, source->h);
    release_bitmap(scaled.display);
}

// True when the view differs from the follower's copy; the copy then takes the rows that differ.
bool view_changed()
{
    BITMAP* view = scaled.view;
    BITMAP* copy = scaled.followed;
    const std::size_t row_bytes = static_cast<std::size_t>(view->w) * ((bitmap_color_depth(view) + 7) / 8);
    bool changed = false;
    for (int y = 0; y < view->h; y++) {
        if (std::memcmp(copy->line[y], view->line[y], row_bytes) == 0) continue;
        std::memcpy(copy->line[y], view->line[y], row_bytes);
        changed = true;
    }
    return changed;
}

// What a look at the view found: nothing new since the last look, a new picture copied whole, or drawing
// still going on after SETTLE_LOOKS looks (the copy holds what the last of them saw).
enum class Look { SAME, WHOLE, UNSETTLED };

// Brings the follower's copy up to date. The main thread may be drawing on the picture meanwhile, so a copy
// may hold a picture half drawn: the follower looks again a moment later, until a look finds nothing more
// changed. Reads only the picture's memory: the main thread is never held up.
Look look_at_view()
{
    if (!view_changed()) return Look::SAME;
    for (int look = 0; look < SETTLE_LOOKS; look++) {
        std::this_thread::sleep_for(std::chrono::milliseconds(SETTLE_MS));
        if (!view_changed()) return Look::WHOLE;
    }
    return Look::UNSETTLED;
}

bool frames_quiet() { return now_ms() - last_frame_ms.load() >= FRAME_QUIET_MS; }

// Copies the area of the arrow at (x, y) of the view, a pixel more all round and cut to the view, from
// source (of the view's size) to where it lands on surface.
void copy_pointer_area(BITMAP* source, BITMAP* surface, int x, int y)
{
    const int x0 = std::max(x - 1, 0), y0 = std::max(y - 1, 0);
    const int x1 = std::min(x + pointer.arrow->w + 1, source->w), y1 = std::min(y + pointer.arrow->h + 1, source->h);
    if (x1 > x0 && y1 > y0) copy_followed(source, surface, x0, y0, x1 - x0, y1 - y0);
}

// Under the display lock, in the follower: the arrow drawn where the mouse points in the picture, at the
// picture's scale, and what it covered before brought back from the follower's copy. covered: the whole
// picture was just brought over, arrow and all.
void follow_pointer(bool covered)
{
    BITMAP* surface = shown_surface.load();
    const bool wanted = pointer_wanted.load();
    const int x = wanted ? picture_mouse_x() - scaled.view_x - pointer.focus_x : 0;
    const int y = wanted ? picture_mouse_y() - scaled.view_y - pointer.focus_y : 0;
    if (pointer.drawn && !covered) {
        if (wanted && x == pointer.x && y == pointer.y) return;  // it stands where it is drawn
        copy_pointer_area(scaled.followed, surface, pointer.x, pointer.y);
    }
    pointer.drawn = false;
    if (!wanted) return;
    blit(scaled.followed, pointer.under, x - 1, y - 1, x - 1, y - 1, pointer.arrow->w + 2, pointer.arrow->h + 2);
    draw_sprite(pointer.under, pointer.arrow, x, y);
    copy_pointer_area(pointer.under, surface, x, y);
    pointer.drawn = true;
    pointer.x = x;
    pointer.y = y;
}

// The follower: between frames, brings over what was drawn straight on the picture, once its copy holds a
// whole picture (see look_at_view), and keeps a dialog's pointer where the mouse is. The display lock is
// held only from the last look at the clock to the end of the copies to the display, so that a frame shown
// meanwhile (which takes the lock too, having set the clock) is never covered by an older picture.
void follow_picture()
{
    bool waiting = false;  // the copy holds a picture the display does not show yet
    int unsettled = 0;     // polls in a row whose looks found drawing going on
    while (!follower_stop.load()) {
        std::this_thread::sleep_for(std::chrono::milliseconds(FOLLOW_POLL_MS));
        if (frames_quiet()) {
            const Look look = look_at_view();
            if (look != Look::SAME) waiting = true;
            unsettled = look == Look::UNSETTLED ? unsettled + 1 : 0;
        } else {
            waiting = false;  // the frames bring the picture over themselves
            unsettled = 0;
        }
        acquire_bitmap(scaled.display);
        if (!frames_quiet()) {
            pointer.drawn = false;  // covered by the frames
        } else {
            const bool whole = unsettled == 0 || unsettled >= UNSETTLED_POLLS;
            const bool bring = whole && (frame_since_look.exchange(false) || waiting);
            if (bring) {
                copy_followed(scaled.followed, shown_surface.load(), 0, 0, scaled.followed->w, scaled.followed->h);
                followed_since_frame.store(true);
                waiting = false;
                unsettled = 0;
            }
            if (pointer_wanted.load() || pointer.drawn) follow_pointer(bring);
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
    forget_shown_picture();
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

namespace {

// Makes the picture of picture_w x picture_h that every screen draws on from now on and shows its middle
// view_w x view_h placed by fit (see begin_scaled_picture).
bool begin_scaled(int picture_w, int picture_h, int view_w, int view_h, PictureFit fit)
{
    end_scaled_picture();
    if (!screen || !gfx_driver || view_w > picture_w || view_h > picture_h) return false;
    BITMAP* display = screen;
    // The picture has the game's depth; a display of the desktop's 32 bits takes a picture of 15 or 16,
    // which the presenter converts itself. Otherwise the picture has the display's depth.
    const int game_depth = get_color_depth();
    const bool converts = bitmap_color_depth(display) == 32 && (game_depth == 15 || game_depth == 16);
    const int depth = converts ? game_depth : bitmap_color_depth(display);
    if (converts && !begin_display_conversion(depth, gfx_driver->w, gfx_driver->h, picture_w, picture_h)) return false;
    BITMAP* stretched = converts ? create_bitmap_ex(depth, gfx_driver->w, gfx_driver->h) : nullptr;
    BITMAP* picture = create_bitmap_ex(depth, picture_w, picture_h);
    const int view_x = (picture_w - view_w) / 2, view_y = (picture_h - view_h) / 2;
    BITMAP* view = !picture ? nullptr
                   : view_w == picture_w && view_h == picture_h ? picture
                                                                : create_sub_bitmap(picture, view_x, view_y, view_w, view_h);
    BITMAP* followed = create_bitmap_ex(depth, view_w, view_h);
    if (!picture || !view || !followed || (converts && !stretched)) {
        if (view && view != picture) destroy_bitmap(view);
        if (picture) destroy_bitmap(picture);
        if (followed) destroy_bitmap(followed);
        if (stretched) destroy_bitmap(stretched);
        end_display_conversion();
        return false;
    }
    clear_bitmap(picture);
    clear_bitmap(followed);
    scaled.display = display;
    scaled.picture = picture;
    scaled.view = view;
    scaled.view_x = view_x;
    scaled.view_y = view_y;
    scaled.followed = followed;
    scaled.stretched = stretched;
    scaled.place = place_picture(view_w, view_h, gfx_driver->w, gfx_driver->h, fit);  // the visible part, not the pages
    map_columns();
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

}  // namespace

bool begin_scaled_picture(int w, int h, PictureFit fit) { return begin_scaled(w, h, w, h, fit); }

bool begin_scaled_dialogs(int view_w, int view_h, PictureFit fit)
{
    if (!gfx_driver) return false;
    return begin_scaled(gfx_driver->w, gfx_driver->h, view_w, view_h, fit);
}

void end_scaled_picture()
{
    if (!scaled.picture) return;
    end_dialog_pointer();
    follower_stop.store(true);
    if (scaled.follower.joinable()) scaled.follower.join();
    gui_mouse_x = library_mouse_x;
    gui_mouse_y = library_mouse_y;
    screen = scaled.display;
    set_scaled_picture(nullptr, nullptr);
    if (scaled.view != scaled.picture) destroy_bitmap(scaled.view);
    destroy_bitmap(scaled.picture);
    destroy_bitmap(scaled.followed);
    if (scaled.stretched) destroy_bitmap(scaled.stretched);
    end_display_conversion();
    scaled = ScaledDisplay{};
    shown_surface.store(nullptr);
}

void begin_dialog_pointer()
{
    if (!scaled.picture || !mouse_sprite || pointer_wanted.load()) return;
    set_mouse_sprite(nullptr);  // the library's own arrow, in the colours of now
    BITMAP* const arrow = mouse_sprite;
    pointer.arrow = create_bitmap_ex(bitmap_color_depth(arrow), arrow->w, arrow->h);
    pointer.blank = create_bitmap_ex(bitmap_color_depth(scaled.picture), 1, 1);
    pointer.under = create_bitmap_ex(bitmap_color_depth(scaled.picture), scaled.view->w, scaled.view->h);
    if (!pointer.arrow || !pointer.blank || !pointer.under) {  // no memory: the library draws its own
        if (pointer.arrow) destroy_bitmap(pointer.arrow);
        if (pointer.blank) destroy_bitmap(pointer.blank);
        if (pointer.under) destroy_bitmap(pointer.under);
        pointer = DialogPointer{};
        return;
    }
    blit(arrow, pointer.arrow, 0, 0, 0, 0, arrow->w, arrow->h);
    pointer.focus_x = mouse_x_focus;
    pointer.focus_y = mouse_y_focus;
    clear_to_color(pointer.blank, bitmap_mask_color(pointer.blank));
    set_mouse_sprite(pointer.blank);
    pointer_wanted.store(true);
}

void end_dialog_pointer()
{
    if (!pointer_wanted.load()) return;
    acquire_bitmap(scaled.display);  // the follower draws the arrow under the same lock
    pointer_wanted.store(false);
    if (pointer.drawn) copy_pointer_area(scaled.view, shown_surface.load(), pointer.x, pointer.y);
    pointer.drawn = false;
    release_bitmap(scaled.display);
    set_mouse_sprite(nullptr);
    destroy_bitmap(pointer.arrow);
    destroy_bitmap(pointer.blank);
    destroy_bitmap(pointer.under);
    pointer = DialogPointer{};
}

bool picture_scaled() { return scaled.picture != nullptr; }

PicturePlace picture_place() { return scaled.place; }

void refit_picture(PictureFit fit)
{
    if (!scaled.picture) return;
    BITMAP* surface = shown_surface.load();
    acquire_bitmap(scaled.display);  // the follower reads the place under the same lock
    scaled.place = place_picture(scaled.picture->w, scaled.picture->h, gfx_driver->w, gfx_driver->h, fit);
    map_columns();
    forget_shown_picture();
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
