// test_icons.cpp -- the desktop icons the data step draws: a readable PNG with an alpha channel at
// every size the icon theme uses, square, showing the ship on a clear background; and the PNG writer
// they are made with, which must keep every colour and alpha exactly.
#include <gtest/gtest.h>

#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "data/builder/canvas.h"
#include "data/builder/icons.h"
#include "data/builder/png_file.h"

namespace vexmoor::databuild {
namespace {

// A PNG read back as 8-bit RGBA, with the file's own format noted before conversion.
struct ReadPng {
    bool ok = false;
    int width = 0, height = 0;
    bool file_has_alpha = false;
    std::vector<std::uint8_t> rgba;

    std::uint8_t alpha(int x, int y) const { return rgba[(static_cast<std::size_t>(y) * width + x) * 4 + 3]; }
};

ReadPng read_png(const std::string& path)
{
    ReadPng out;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return out;
    out.file_has_alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    image.format = PNG_FORMAT_RGBA;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgba.resize(PNG_IMAGE_SIZE(image));
    out.ok = png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return out;
}

std::string icon_path(int size) { return std::string(VEXMOOR_TEST_ICONS) + "/vexmoor-" + std::to_string(size) + ".png"; }

// Where the solid (fully opaque) pixels lie, and how many there are.
struct SolidArea {
    int count = 0;
    int left = 1 << 30, right = -1, top = 1 << 30, bottom = -1;
};

SolidArea solid_area(const ReadPng& png)
{
    SolidArea area;
    for (int y = 0; y < png.height; ++y) {
        for (int x = 0; x < png.width; ++x) {
            if (png.alpha(x, y) != 255) continue;
            ++area.count;
            area.left = std::min(area.left, x);
            area.right = std::max(area.right, x);
            area.top = std::min(area.top, y);
            area.bottom = std::max(area.bottom, y);
        }
    }
    return area;
}

int partly_clear_pixels(const ReadPng& png)
{
    int count = 0;
    for (int y = 0; y < png.height; ++y)
        for (int x = 0; x < png.width; ++x) count += png.alpha(x, y) > 0 && png.alpha(x, y) < 255;
    return count;
}

TEST(Icons, EverySizeIsASquarePngWithAlpha)
{
    for (const int size : {16, 32, 48, 64, 128, 256}) {
        const ReadPng png = read_png(icon_path(size));
        ASSERT_TRUE(png.ok) << icon_path(size) << " is missing or not a readable PNG";
        EXPECT_EQ(png.width, size);
        EXPECT_EQ(png.height, size);
        EXPECT_TRUE(png.file_has_alpha) << size;
    }
}

// The ship fills a good part of the icon, roughly centred, with clear corners and a soft glow around it.
TEST(Icons, ShowTheShipCentredOnAClearBackground)
{
    for (const int size : ICON_SIZES) {
        const ReadPng png = read_png(icon_path(size));
        ASSERT_TRUE(png.ok) << size;
        const int last = size - 1;
        EXPECT_EQ(png.alpha(0, 0), 0) << size;
        EXPECT_EQ(png.alpha(last, 0), 0) << size;
        EXPECT_EQ(png.alpha(0, last), 0) << size;
        EXPECT_EQ(png.alpha(last, last), 0) << size;

        const SolidArea ship = solid_area(png);
        EXPECT_GE(ship.count, size * size / 6) << size;
        EXPECT_GE(ship.right - ship.left + 1, size / 2) << size;
        EXPECT_GE(ship.bottom - ship.top + 1, size / 2) << size;
        EXPECT_LE(std::abs((ship.left + ship.right) - last), size / 8 + 1) << size << ": not centred across";
        EXPECT_GT(partly_clear_pixels(png), size) << size << ": no glow around the ship";
    }
}

TEST(PngWriter, KeepsColoursAndStraightAlphaExactly)
{
    Canvas picture(3, 2);
    const Rgba colours[] = {rgb(1, 0, 0), rgb(0, 1, 0, 0.5f), rgb(0, 0, 1, 0),
                            rgb(0.2f, 0.4f, 0.6f, 0.8f), rgb(1, 1, 1, 0.2f), rgb(0, 0, 0)};
    for (int i = 0; i < 6; ++i) picture.set(i % 3, i / 3, colours[i]);
    const std::string path = testing::TempDir() + "/png_writer_round_trip.png";
    ASSERT_TRUE(write_png_rgba(path, picture));

    const ReadPng png = read_png(path);
    ASSERT_TRUE(png.ok);
    ASSERT_EQ(png.width, 3);
    ASSERT_EQ(png.height, 2);
    const std::vector<std::uint8_t> expected = {255, 0,   0,   255, 0,   255, 0,   128, 0,   0,   255, 0,
                                                51,  102, 153, 204, 255, 255, 255, 51,  0,   0,   0,   255};
    EXPECT_EQ(png.rgba, expected);
    std::remove(path.c_str());
}

TEST(PngWriter, ReportsAFolderThatDoesNotExist)
{
    EXPECT_FALSE(write_png_rgba(testing::TempDir() + "/no such folder/icon.png", Canvas(4, 4)));
}

}  // namespace
}  // namespace vexmoor::databuild
