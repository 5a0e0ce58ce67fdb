// pack.cpp -- runs dat once per run of objects of the same kind, keeping the order of adding.
#include "pack.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>

// Splits the object list into stretches of neighbours with the same kind and depth, and runs dat
// once for each stretch, waiting for it to finish before the next starts. Each run adds to the
// same ".part" file, so the stretches must go in list order. The first failed run ends the work
// before the rename, leaving output as it was.
extern char** environ;

namespace vexmoor::databuild {

namespace {

const char* type_name(ObjectKind kind)
{
    switch (kind) {
    case ObjectKind::RleSprite: return "RLE";
    case ObjectKind::Bitmap: return "BMP";
    case ObjectKind::Font: return "FONT";
    case ObjectKind::Sample: return "SAMP";
    case ObjectKind::Midi: return "MIDI";
    case ObjectKind::Palette: return "PAL";
    }
    return "DATA";
}

// Runs a program with the given arguments (no shell), its chatter on standard output dropped;
// true when it exits with 0.
bool run(const std::vector<std::string>& args)
{
    std::vector<char*> argv;
    // These pointers refer to the strings in args, which must stay alive and unchanged until the
    // spawn returns.
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    // posix_spawn finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    // Only descriptor 1 of the child is redirected, so messages on standard error still appear.
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // posix_spawn does not search PATH, so argv[0] has to be a usable path. It returns an error
    // number, not -1.
    const int spawned = posix_spawn(&pid, argv[0], &quiet, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    // A child ended by a signal has no exit code and counts as failed.
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Depth matters because one -bpp applies to a whole command: bitmaps of 16, 16 and 8 bits make two
// runs.
bool same_run(const PackedObject& a, const PackedObject& b) { return a.kind == b.kind && a.bits == b.bits; }

// The dat command that adds objects [first, last) to the file.
std::vector<std::string> add_command(const std::string& dat_tool, const std::string& file,
                                     const std::vector<PackedObject>& objects, std::size_t first, std::size_t last)
{
    std::vector<std::string> args = {dat_tool, "-a", "-n0", "-s1", "-c1", "-t", type_name(objects[first].kind)};
    const ObjectKind kind = objects[first].kind;
    if (kind == ObjectKind::RleSprite || kind == ObjectKind::Bitmap) {
        args.push_back("-bpp");
        args.push_back(std::to_string(objects[first].bits));
    }
    args.push_back(file);
    for (std::size_t i = first; i < last; ++i) args.push_back(objects[i].file);
    return args;
}

}  // namespace

bool pack_datafile(const std::string& dat_tool, const std::vector<PackedObject>& objects,
                   const std::string& output, std::string& error)
{
    const std::string building = output + ".part";
    // A file left by a failed build must go first, or -a would add to its old contents.
    std::filesystem::remove(building);
    for (std::size_t first = 0; first < objects.size();) {
        std::size_t last = first + 1;
        while (last < objects.size() && same_run(objects[first], objects[last])) ++last;
        if (!run(add_command(dat_tool, building, objects, first, last))) {
            error = "dat failed on objects " + std::to_string(first) + " to " + std::to_string(last - 1);
            return false;
        }
        first = last;
    }
    std::error_code ec;
    // With an empty list no dat has run, so there is nothing to rename and the call reports an
    // error.
    std::filesystem::rename(building, output, ec);
    if (ec) error = "cannot move " + building + " to " + output + ": " + ec.message();
    return !ec;
}

}  // namespace vexmoor::databuild
