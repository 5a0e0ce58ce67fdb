// credits_walk.cpp -- walks the source tree for the credits: enters directories depth-first, reads the
// leading comment of every source file and adds the file to each credit whose name it mentions.
// Built on the Allegro 4 game library.
#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "base/base.h"
#include "shell/shell.h"
#include "title/credits_reader.h"
#include "title/credits_scanner.h"
#include "title/credits_walk.h"
#include "title/title_screen.h"

namespace vexmoor {

namespace {

constexpr int WALK_ATTRIBUTES = FA_RDONLY | FA_DIREC | FA_ARCH;
constexpr const char* SOURCE_EXTENSIONS[] = {"c", "cpp", "h", "inc", "s", "asm"};
constexpr const char* SKIPPED_DIRECTORIES[] = {".", "..", "lib", "obj"};
constexpr int MAX_WALK_DEPTH = PATH_BUFFER_SIZE / 2;  // a 256-character path holds no more directories

struct DirectoryId {
    dev_t device;
    ino_t inode;
};

// The walk in progress: the tree's real location, and the directories from the root down to the one
// being listed, so that a link back to one of them is not followed round and round.
struct SourceWalk {
    char root[PATH_MAX];
    DirectoryId open_directories[MAX_WALK_DEPTH];
    int depth;
};

SourceWalk walk;

bool is_one_of(const char* text, const char* const* list, std::size_t count)
{
    for (std::size_t i = 0; i < count; i++) {
        if (ustricmp(text, list[i]) == 0) return true;
    }
    return false;
}

// Whether path, after following every link in it, still lies inside the tree.
bool stays_in_tree(const char* path)
{
    char resolved[PATH_MAX];
    if (!realpath(path, resolved)) return false;
    const std::size_t root_length = std::strlen(walk.root);
    if (std::strncmp(resolved, walk.root, root_length) != 0) return false;
    return resolved[root_length] == '\0' || resolved[root_length] == '/' || walk.root[root_length - 1] == '/';
}

// Stats the entry itself; a link is followed only when its target stays inside the tree.
bool stat_entry(const char* path, struct stat* info)
{
    if (lstat(path, info) != 0) return false;
    if (!S_ISLNK(info->st_mode)) return true;
    return stays_in_tree(path) && stat(path, info) == 0;
}

bool is_open_directory(const struct stat& info)
{
    for (int i = 0; i < walk.depth; i++) {
        const DirectoryId& id = walk.open_directories[i];
        if (id.device == info.st_dev && id.inode == info.st_ino) return true;
    }
    return false;
}

void walk_pattern(const char* pattern, int prefix_length)
{
    vexmoor::for_each_file(pattern, WALK_ATTRIBUTES, scan_source_entry, prefix_length);
}

void enter_directory(const char* path, int prefix_length)
{
    if (is_one_of(get_filename(path), SKIPPED_DIRECTORIES, std::size(SKIPPED_DIRECTORIES))) return;
    if (std::strlen(path) + 1 + 3 >= PATH_BUFFER_SIZE) return;  // the pattern would not fit
    struct stat info;
    if (!stat_entry(path, &info) || !S_ISDIR(info.st_mode)) return;
    if (is_open_directory(info) || walk.depth >= MAX_WALK_DEPTH) return;

    char pattern[PATH_BUFFER_SIZE];
    std::strcpy(pattern, path);
    put_backslash(pattern);
    std::strcat(pattern, "*.*");
    walk.open_directories[walk.depth++] = DirectoryId{info.st_dev, info.st_ino};
    walk_pattern(pattern, prefix_length);
    walk.depth--;
}

void show_progress(const char* relative)
{
    if (!screen) return;
    textprintf_centre_ex(screen, font, SCREEN_W / 2, SCREEN_H / 2 + 8, makecol(160, 160, 160), text_background(),
                         "                %s                ", relative);
}

void add_credit_file(Credit* credit, const char* relative)
{
    for (const CreditFile* file = credit->files; file; file = file->next) {
        if (std::strcmp(file->path, relative) == 0) return;
    }
    auto* file = static_cast<CreditFile*>(std::malloc(sizeof(CreditFile)));
    char* copy = static_cast<char*>(std::malloc(std::strlen(relative) + 1));
    if (!file || !copy) {
        std::free(file);
        std::free(copy);
        return;
    }
    std::strcpy(copy, relative);
    *file = CreditFile{copy, credit->files};
    credit->files = file;
}

void visit_source_file(const char* path, int prefix_length)
{
    if (!is_one_of(get_extension(path), SOURCE_EXTENSIONS, std::size(SOURCE_EXTENSIONS))) return;
    if (std::strlen(path) >= PATH_BUFFER_SIZE || std::strchr(path, '#')) return;  // '#' names a packed object
    struct stat info;
    if (!stat_entry(path, &info) || !S_ISREG(info.st_mode)) return;
    search_source_file(path, path + prefix_length);
}

}  // namespace

void search_source_file(const char* path, const char* relative)
{
    PACKFILE* file = pack_fopen(path, "r");
    if (!file) return;
    show_progress(relative);
    char line[LINE_BUFFER_SIZE];
    bool closes_comment = false;
    while (read_line(file, line, &closes_comment) && !closes_comment) {
        for (Credit* credit = credit_list; credit; credit = credit->next) {
            if (std::strstr(line, credit->name)) add_credit_file(credit, relative);
        }
    }
    pack_fclose(file);
}

void scan_source_entry(const char* path, int attrib, int prefix_length)
{
    if (close_requested) {
        // The library stops listing a directory when a callback leaves an error behind: a quit request
        // ends the listing of every directory under way, from the innermost out.
        *allegro_errno = EINTR;
        return;
    }
    if (attrib & FA_DIREC)
        enter_directory(path, prefix_length);
    else
        visit_source_file(path, prefix_length);
    // A file that could not be opened or a link that could not be resolved has been dealt with here: the
    // listing goes on.
    *allegro_errno = 0;
}

void walk_source_tree(const char* root)
{
    char pattern[PATH_BUFFER_SIZE];
    struct stat info;
    if (std::strlen(root) + 1 + 3 >= PATH_BUFFER_SIZE) return;
    if (!realpath(root, walk.root) || stat(walk.root, &info) != 0 || !S_ISDIR(info.st_mode)) return;

    std::strcpy(pattern, root);
    put_backslash(pattern);
    std::strcat(pattern, "*.*");
    walk.open_directories[0] = DirectoryId{info.st_dev, info.st_ino};
    walk.depth = 1;
    walk_pattern(pattern, static_cast<int>(std::strlen(pattern)) - 3);
    walk.depth = 0;
    *allegro_errno = 0;  // what a walk cut short by a quit request left behind
}

}  // namespace vexmoor
