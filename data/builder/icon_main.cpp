// icon_main.cpp -- the icon builder: draws the game's desktop icons, vexmoor-<size>.png, from the ship.
//
// vexmoor_iconbuild <output folder>
#include <cstdio>
#include <filesystem>
#include <string>

#include "icons.h"

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    std::error_code ec;
    std::filesystem::create_directories(argv[1], ec);
    std::string error;
    if (!vexmoor::databuild::write_icons(argv[1], error)) {
        std::fprintf(stderr, "vexmoor_iconbuild: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
