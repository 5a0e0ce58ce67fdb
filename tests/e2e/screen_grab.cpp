// screen_grab.cpp -- reads the X screen into 8-bit red, green and blue, with a fast path for the usual
// 24-bit screen in 32-bit pixels.
#include "screen_grab.h"

#include <X11/Xutil.h>

#include <bit>
#include <cstdio>

namespace e2e {

namespace {

// A channel of a pixel under its colour mask, scaled to 8 bits.
std::uint8_t channel_8bit(unsigned long pixel, unsigned long mask)
{
    // A zero mask has no channel to scale: top would come out as 0 and the division below would
    // fail.
    if (mask == 0) return 0;
    const int shift = std::countr_zero(mask);
    const int bits = std::popcount(mask);
    const unsigned long value = (pixel & mask) >> shift;
    const unsigned long top = (1ul << bits) - 1;
    // Adding top / 2 rounds to the nearest: for a 5-bit channel top is 31, so 16 gives (4080 + 15)
    // / 31 = 132.
    return static_cast<std::uint8_t>((value * 255 + top / 2) / top);
}

// The fast path reads raw bytes, so the byte order must match as well as the masks.
bool usual_24_bit(const XImage* image)
{
    return image->bits_per_pixel == 32 && image->byte_order == LSBFirst && image->red_mask == 0xff0000 &&
           image->green_mask == 0x00ff00 && image->blue_mask == 0x0000ff;
}

}  // namespace

bool parse_area(const char* text, ScreenArea* area)
{
    // Text after the fourth number is ignored, and a failed parse may leave some fields already
    // changed.
    return std::sscanf(text, "%dx%d+%d+%d", &area->w, &area->h, &area->x, &area->y) == 4;
}

bool grab_screen(Display* display, const ScreenArea& area, ScreenPicture* picture)
{
    picture->w = picture->h = 0;
    picture->rgb.clear();
    // A refused request raises an X error first; Xlib's default handler ends the program, so null
    // comes back only under a handler that returns.
    XImage* image = XGetImage(display, DefaultRootWindow(display), area.x, area.y, area.w, area.h, AllPlanes, ZPixmap);
    if (!image) return false;
    picture->w = image->width;
    picture->h = image->height;
    picture->rgb.resize(static_cast<std::size_t>(picture->w) * picture->h * 3);
    std::uint8_t* out = picture->rgb.data();
    if (usual_24_bit(image)) {
        // Bytes blue, green, red, unused.
        for (int row = 0; row < picture->h; row++) {
            // Each row starts from bytes_per_line, since rows may be padded beyond w * 4 bytes.
            const auto* in = reinterpret_cast<const std::uint8_t*>(image->data) +
                             static_cast<std::size_t>(row) * image->bytes_per_line;
            for (int column = 0; column < picture->w; column++, in += 4) {
                *out++ = in[2];
                *out++ = in[1];
                *out++ = in[0];
            }
        }
    } else {
        for (int row = 0; row < picture->h; row++)
            for (int column = 0; column < picture->w; column++) {
                const unsigned long pixel = XGetPixel(image, column, row);
                *out++ = channel_8bit(pixel, image->red_mask);
                *out++ = channel_8bit(pixel, image->green_mask);
                *out++ = channel_8bit(pixel, image->blue_mask);
            }
    }
    // This frees the pixel data too, so it must follow the copying.
    XDestroyImage(image);
    return true;
}

bool grab_root(Display* display, ScreenPicture* picture)
{
    // The size is asked for on each call, so a resized screen is grabbed whole.
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, DefaultRootWindow(display), &attributes);
    return grab_screen(display, ScreenArea{0, 0, attributes.width, attributes.height}, picture);
}

}  // namespace e2e
