// kill_driver.cpp -- drives the game's own high-score save path for the kill, full-disk and read-only
// checks of "hiscore.dat", in the current folder:
//   seed        writes ten rows "K1".."K10" with scores 1..10 through the real save
//   insert [N]  loads the table as the game does, then enters N scores (default: without end), each one
//               above the current best and named "K<score>", printing "saved <score>" after each insert
//   check       loads the table as the next start would and prints "top <score>" when the file holds ten
//               rows "K<s>", s = top down to top - 9, best first; "damaged ..." and exit 1 otherwise
//   missing     exit 0 when there is no readable "hiscore.dat"
#include <allegro.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "hiscore/hiscore_file.h"
#include "hiscore/hiscore_table.h"

namespace {

using vexmoor::HISCORE_ROWS;
using vexmoor::HiscoreTable;

std::string row_name(int score) { return "K" + std::to_string(score); }

// The table is never destroyed: its destructor saves, and a check must not write.
HiscoreTable* load_table() { return new HiscoreTable(); }

int seed()
{
    HiscoreTable* table = load_table();
    for (int r = 0; r < HISCORE_ROWS; r++) {
        std::snprintf(table->entries[r].name, sizeof table->entries[r].name, "%s", row_name(10 - r).c_str());
        table->entries[r].score = 10 - r;
    }
    return table->save() ? 0 : 1;
}

int insert(long count)
{
    HiscoreTable* table = load_table();
    for (long i = 0; count < 0 || i < count; i++) {
        const int score = table->entries[0].score + 1;
        table->insert(row_name(score).c_str(), score);
        std::printf("saved %d\n", score);
        std::fflush(stdout);
    }
    return 0;
}

int check()
{
    HiscoreTable* table = load_table();
    if (!table->load()) {
        std::printf("damaged: hiscore.dat does not load\n");
        return 1;
    }
    const int top = table->entries[0].score;
    for (int r = 0; r < HISCORE_ROWS; r++) {
        const vexmoor::HiscoreEntry& row = table->entries[r];
        if (row.score != top - r || row_name(row.score) != row.name) {
            std::printf("damaged: row %d is \"%s\" %d under top %d\n", r, row.name, static_cast<int>(row.score), top);
            return 1;
        }
    }
    std::printf("top %d\n", top);
    return 0;
}

int missing()
{
    unsigned char bytes[vexmoor::HISCORE_FILE_BYTES];
    return vexmoor::read_hiscore_file(bytes) ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv)
{
    if (install_allegro(SYSTEM_NONE, &errno, std::atexit) != 0) return 2;
    const std::string mode = argc > 1 ? argv[1] : "";
    int code = 2;
    if (mode == "seed") code = seed();
    if (mode == "insert") code = insert(argc > 2 ? std::atol(argv[2]) : -1);
    if (mode == "check") code = check();
    if (mode == "missing") code = missing();
    std::fflush(stdout);
    _exit(code);  // no shutdown save: the file is left exactly as the run made it
}
