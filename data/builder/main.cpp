// main.cpp -- the data builder: draws, synthesizes and composes every object of demo.dat, then
// packs them in index order with the library's dat tool.
//
// vexmoor_databuild <dat tool> <work folder> <title font file> <game over font file> <output file>
#include <cstdio>
#include <filesystem>
#include <string>

#include "data/demo_objects.h"
#include "aliens.h"
#include "fonts.h"
#include "logo.h"
#include "music.h"
#include "opening.h"
#include "pack.h"
#include "palettes.h"
#include "samples.h"
#include "ship.h"
#include "shot.h"
#include "star_pictures.h"
#include "workshop.h"

using namespace vexmoor::databuild;

int main(int argc, char** argv)
{
    if (argc != 6) {
        std::fprintf(stderr, "usage: %s <dat tool> <work folder> <title font> <game over font> <output>\n", argv[0]);
        return 2;
    }
    const std::string dat_tool = argv[1], work = argv[2], output = argv[5];
    const FontFiles fonts{argv[3], argv[4]};
    std::error_code ec;
    std::filesystem::create_directories(work, ec);

    Workshop shop(work, vexmoor::DEMO_OBJECT_COUNT);
    build_aliens(shop);
    build_ship(shop);
    build_flame(shop);
    build_shot(shop);
    build_star_pictures(shop);
    build_opening_pictures(shop);
    build_logo(shop, fonts);
    build_fonts(shop, fonts);
    build_palettes(shop);
    build_samples(shop);
    build_music(shop);

    std::string error;
    if (!shop.complete(error) || !pack_datafile(dat_tool, shop.objects(), output, error)) {
        std::fprintf(stderr, "vexmoor_databuild: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
