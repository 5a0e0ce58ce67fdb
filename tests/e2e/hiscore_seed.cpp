// hiscore_seed.cpp -- writes "hiscore.dat" in the current folder through the game's own table, with ten rows
// of scores no game reaches, so that a game ends without a name entry. Usage: hiscore_seed
#include <allegro.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "hiscore/hiscore_table.h"

int main()
{
    if (install_allegro(SYSTEM_NONE, &errno, std::atexit) != 0) return 2;
    vexmoor::HiscoreTable table;
    for (int row = 0; row < vexmoor::HISCORE_ROWS; row++)
        table.insert(("Ace" + std::to_string(row)).c_str(), 1000000000 - row);
    return table.save() ? 0 : 1;
}
