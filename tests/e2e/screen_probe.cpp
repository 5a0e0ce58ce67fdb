// screen_probe.cpp -- screenshots of the X screen as plain PPM files, and the pixel counts the end-to-end
// tests take of them. A test that waits for the screen to change or to stand still polls it several times
// a second while other tests run beside it, so one poll is one small program: it takes the screenshot,
// compares it with the last one in memory and writes a file only when the screen has changed.
//
//   e2e_screen_probe shot FILE [WxH+X+Y]        the root window (or that part of it) into FILE (binary
//                                               PPM, 8 bits)
//   e2e_screen_probe compare REF NEW            a screenshot of the root window, compared with the shot
//                                               REF: prints how many pixels differ from it and how many
//                                               are not black; writes the screenshot to NEW when it
//                                               differs. REF "-" is no shot (every pixel differs); NEW "-"
//                                               writes nothing.
//   e2e_screen_probe differ A B [WxH+X+Y]       how many pixels differ between two of its shots
//   e2e_screen_probe differ16 A B [WxH+X+Y]     how many differ as the game's 16-bit colours (5, 6 and 5
//                                               bits): the X server shows a 16-bit colour with 8-bit
//                                               components up to one off the exactly scaled ones that a
//                                               screenshot of the game's own holds; both stand for the
//                                               same colour
//   e2e_screen_probe lit FILE [WxH+X+Y]         how many pixels are not black
//   e2e_screen_probe colour FILE RRGGBB [WxH+X+Y]
//                                               how many pixels have exactly that colour (hexadecimal)
//   e2e_screen_probe shrunk FILE WxH+X+Y S      that part of the root window, every S x S block of it
//                                               taken as its top-left pixel: a picture shown at a whole
//                                               scale S, back at its own size
//   e2e_screen_probe extent FILE                "X Y W H", the smallest rectangle holding every pixel that
//                                               is not black (exit code 1 when all are black)
//   e2e_screen_probe scale WxH+X+Y              "SX SY": the largest whole numbers that divide the length
//                                               of every run of one colour along the rows (SX) and the
//                                               columns (SY) within the area, runs cut by its edges left
//                                               out; a picture scaled by a whole number S gives S S
// Prints the counts; exit code 2 with a message on any error (no display, unreadable or foreign file).
#include <X11/Xlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "screen_grab.h"

namespace {

using Picture = e2e::ScreenPicture;

using Region = e2e::ScreenArea;

[[noreturn]] void fail(const std::string& message)
{
    std::fprintf(stderr, "e2e_screen_probe: %s\n", message.c_str());
    std::exit(2);
}

// A request the server refuses (an area off the screen) makes the grab fail instead of ending the program.
int ignore_x_error(Display*, XErrorEvent*) { return 0; }

// The root window, or the WxH+X+Y part of it.
Picture grab(const char* geometry)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display) fail("cannot open the display");
    XSetErrorHandler(ignore_x_error);
    Picture picture;
    Region area;
    if (geometry && !e2e::parse_area(geometry, &area)) fail(std::string("not a region: ") + geometry);
    const bool grabbed = geometry ? e2e::grab_screen(display, area, &picture) : e2e::grab_root(display, &picture);
    XCloseDisplay(display);
    if (!grabbed) fail("cannot read the screen");
    return picture;
}

void write_ppm(const Picture& picture, const char* path)
{
    const std::string temporary = std::string(path) + ".part";
    FILE* file = std::fopen(temporary.c_str(), "wb");
    if (!file) fail(std::string("cannot write ") + path);
    std::fprintf(file, "P6\n%d %d\n255\n", picture.w, picture.h);
    const bool written = std::fwrite(picture.rgb.data(), 1, picture.rgb.size(), file) == picture.rgb.size();
    if (std::fclose(file) != 0 || !written) fail(std::string("cannot write ") + path);
    // A test may read the file while the next poll writes it: it is replaced whole.
    if (std::rename(temporary.c_str(), path) != 0) fail(std::string("cannot write ") + path);
}

// Reads the next header number of a PPM file, skipping white space and comments.
int read_header_number(FILE* file)
{
    int c = std::fgetc(file);
    while (c == '#' || c == ' ' || c == '\t' || c == '\n' || c == '\r') {
        if (c == '#')
            while (c != '\n' && c != EOF) c = std::fgetc(file);
        c = std::fgetc(file);
    }
    long value = 0;
    int digits = 0;
    while (c >= '0' && c <= '9' && digits < 6) {
        value = value * 10 + (c - '0');
        digits++;
        c = std::fgetc(file);
    }
    return digits > 0 && digits < 6 ? static_cast<int>(value) : -1;
}

Picture read_ppm(const char* path)
{
    FILE* file = std::fopen(path, "rb");
    if (!file) fail(std::string("cannot read ") + path);
    char magic[2] = {};
    Picture picture;
    const bool is_ppm = std::fread(magic, 1, 2, file) == 2 && magic[0] == 'P' && magic[1] == '6';
    picture.w = is_ppm ? read_header_number(file) : -1;
    picture.h = is_ppm ? read_header_number(file) : -1;
    const int maximum = is_ppm ? read_header_number(file) : -1;  // the single byte after it was read with it
    if (picture.w <= 0 || picture.h <= 0 || maximum != 255) {
        std::fclose(file);
        fail(std::string(path) + " is not an 8-bit binary PPM file");
    }
    picture.rgb.resize(static_cast<std::size_t>(picture.w) * picture.h * 3);
    const bool whole = std::fread(picture.rgb.data(), 1, picture.rgb.size(), file) == picture.rgb.size();
    std::fclose(file);
    if (!whole) fail(std::string(path) + " is cut short");
    return picture;
}

// The step between the pixels counted in an area "WxH+X+Y@S" of a picture shown at the whole scale S: every
// S x S block counts as its top-left pixel, so that counts of the picture hold at any scale; 1 otherwise.
int step_of(const char* geometry)
{
    const char* at = geometry ? std::strchr(geometry, '@') : nullptr;
    if (!at) return 1;
    const int s = std::atoi(at + 1);
    if (s < 1) fail(std::string("not a scale: ") + geometry);
    return s;
}

// "WxH+X+Y", clipped to the picture; the whole picture without one.
Region region_of(const Picture& picture, const char* geometry)
{
    Region r{0, 0, picture.w, picture.h};
    if (geometry && !e2e::parse_area(geometry, &r)) fail(std::string("not a region: ") + geometry);
    const int x1 = std::min(picture.w, r.x + r.w), y1 = std::min(picture.h, r.y + r.h);
    r.x = std::max(0, r.x);
    r.y = std::max(0, r.y);
    r.w = std::max(0, x1 - r.x);
    r.h = std::max(0, y1 - r.y);
    return r;
}

const uint8_t* pixel_at(const Picture& picture, int x, int y)
{
    return picture.rgb.data() + (static_cast<std::size_t>(y) * picture.w + x) * 3;
}

// An 8-bit component brought back to the level of `bits` bits it stands for (the nearest).
int level(uint8_t component, int bits) { return (component * ((1 << bits) - 1) + 127) / 255; }

bool same_16_bit_colour(const uint8_t* a, const uint8_t* b)
{
    return level(a[0], 5) == level(b[0], 5) && level(a[1], 6) == level(b[1], 6) && level(a[2], 5) == level(b[2], 5);
}

long count_differing(const Picture& a, const Picture& b, const char* geometry, bool as_16_bit = false)
{
    if (a.w != b.w || a.h != b.h) fail("the two pictures differ in size");
    const Region r = region_of(a, geometry);
    const int step = step_of(geometry);
    long count = 0;
    for (int y = r.y; y < r.y + r.h; y += step)
        for (int x = r.x; x < r.x + r.w; x += step) {
            const uint8_t* pa = pixel_at(a, x, y);
            const uint8_t* pb = pixel_at(b, x, y);
            if (as_16_bit ? !same_16_bit_colour(pa, pb) : std::memcmp(pa, pb, 3) != 0) count++;
        }
    return count;
}

long count_lit(const Picture& picture, const char* geometry)
{
    const Region r = region_of(picture, geometry);
    const int step = step_of(geometry);
    long count = 0;
    for (int y = r.y; y < r.y + r.h; y += step)
        for (int x = r.x; x < r.x + r.w; x += step) {
            const uint8_t* p = pixel_at(picture, x, y);
            if (p[0] | p[1] | p[2]) count++;
        }
    return count;
}

long count_colour(const Picture& picture, const char* hex, const char* geometry)
{
    char* end = nullptr;
    const unsigned long rgb = std::strtoul(hex, &end, 16);
    if (std::strlen(hex) != 6 || *end != '\0') fail(std::string("not a colour: ") + hex);
    const uint8_t want[3] = {uint8_t(rgb >> 16), uint8_t(rgb >> 8), uint8_t(rgb)};
    const Region r = region_of(picture, geometry);
    const int step = step_of(geometry);
    long count = 0;
    for (int y = r.y; y < r.y + r.h; y += step)
        for (int x = r.x; x < r.x + r.w; x += step) {
            if (std::memcmp(pixel_at(picture, x, y), want, 3) == 0) count++;
        }
    return count;
}

// The compare command: NEW is written when the screen differs from REF.
int compare(const char* ref, const char* new_path)
{
    const Picture now = grab(nullptr);
    const bool no_reference = std::strcmp(ref, "-") == 0;
    const long differing = no_reference ? long(now.w) * now.h : count_differing(read_ppm(ref), now, nullptr);
    if (differing > 0 && std::strcmp(new_path, "-") != 0) write_ppm(now, new_path);
    std::printf("%ld %ld\n", differing, count_lit(now, nullptr));
    return 0;
}

// Every s x s block of the picture taken as its top-left pixel.
Picture shrink(const Picture& big, int s)
{
    Picture small;
    small.w = big.w / s;
    small.h = big.h / s;
    small.rgb.resize(static_cast<std::size_t>(small.w) * small.h * 3);
    for (int y = 0; y < small.h; y++)
        for (int x = 0; x < small.w; x++)
            std::memcpy(&small.rgb[(static_cast<std::size_t>(y) * small.w + x) * 3],
                        &big.rgb[(static_cast<std::size_t>(y) * s * big.w + static_cast<std::size_t>(x) * s) * 3], 3);
    return small;
}

bool lit_at(const Picture& p, int x, int y)
{
    const std::uint8_t* c = pixel_at(p, x, y);
    return c[0] || c[1] || c[2];
}

int extent(const Picture& p)
{
    int x0 = p.w, y0 = p.h, x1 = -1, y1 = -1;
    for (int y = 0; y < p.h; y++)
        for (int x = 0; x < p.w; x++)
            if (lit_at(p, x, y)) {
                x0 = std::min(x0, x), x1 = std::max(x1, x);
                y0 = std::min(y0, y), y1 = std::max(y1, y);
            }
    if (x1 < 0) return 1;
    std::printf("%d %d %d %d\n", x0, y0, x1 - x0 + 1, y1 - y0 + 1);
    return 0;
}

int gcd(int a, int b) { return b == 0 ? a : gcd(b, a % b); }

// The gcd of the lengths of the runs of one colour along one line of n pixels (at(i) the pixel's colour),
// the runs at the ends left out.
template <typename At> int runs_gcd(int n, At at, int g)
{
    int start = 0;
    for (int i = 1; i <= n; i++) {
        if (i < n && std::memcmp(at(i), at(start), 3) == 0) continue;
        if (start > 0 && i < n) g = gcd(g, i - start);
        start = i;
    }
    return g;
}

int scale(const Picture& p)
{
    int sx = 0, sy = 0;
    for (int y = 0; y < p.h; y++) sx = runs_gcd(p.w, [&](int x) { return pixel_at(p, x, y); }, sx);
    for (int x = 0; x < p.w; x++) sy = runs_gcd(p.h, [&](int y) { return pixel_at(p, x, y); }, sy);
    std::printf("%d %d\n", sx, sy);
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "shot" && (argc == 3 || argc == 4)) {
        write_ppm(grab(argc == 4 ? argv[3] : nullptr), argv[2]);
        return 0;
    }
    if (command == "compare" && argc == 4) return compare(argv[2], argv[3]);
    if (command == "differ" && (argc == 4 || argc == 5)) {
        std::printf("%ld\n", count_differing(read_ppm(argv[2]), read_ppm(argv[3]), argc == 5 ? argv[4] : nullptr));
        return 0;
    }
    if (command == "differ16" && (argc == 4 || argc == 5)) {
        std::printf("%ld\n", count_differing(read_ppm(argv[2]), read_ppm(argv[3]), argc == 5 ? argv[4] : nullptr, true));
        return 0;
    }
    if (command == "lit" && (argc == 3 || argc == 4)) {
        std::printf("%ld\n", count_lit(read_ppm(argv[2]), argc == 4 ? argv[3] : nullptr));
        return 0;
    }
    if (command == "colour" && (argc == 4 || argc == 5)) {
        std::printf("%ld\n", count_colour(read_ppm(argv[2]), argv[3], argc == 5 ? argv[4] : nullptr));
        return 0;
    }
    if (command == "shrunk" && argc == 5) {
        const int s = std::atoi(argv[4]);
        if (s < 1) fail(std::string("not a scale: ") + argv[4]);
        write_ppm(shrink(grab(argv[3]), s), argv[2]);
        return 0;
    }
    if (command == "extent" && argc == 3) return extent(read_ppm(argv[2]));
    if (command == "scale" && argc == 3) return scale(grab(argv[2]));
    std::fprintf(stderr, "usage: e2e_screen_probe shot FILE [WxH+X+Y] | compare REF NEW | differ A B [WxH+X+Y[@S]] | "
                         "differ16 A B [WxH+X+Y[@S]] | lit FILE [WxH+X+Y[@S]] | colour FILE RRGGBB [WxH+X+Y[@S]] | shrunk FILE WxH+X+Y S | extent FILE | "
                         "scale WxH+X+Y\n");
    return 2;
}
