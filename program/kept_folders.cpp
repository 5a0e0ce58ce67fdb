// kept_folders.cpp -- at start-up, the folders of the settings and of the high-score table tried for
// writing: a read-only home folder still plays, and the player is told once that nothing will be kept.
#include "program/kept_folders.h"

#include <unistd.h>

#include <climits>
#include <filesystem>

#include "base/base.h"
#include "present/present.h"
#include "program/remembered_choices.h"
#include "shell/shell.h"

namespace vexmoor {

namespace {

bool folder_writable(const char* folder) { return access(folder, W_OK | X_OK) == 0; }

bool settings_folder_writable()
{
    char path[PATH_MAX];
    if (!choices_file_path(path, sizeof path)) return false;
    const std::string folder = std::filesystem::path(path).parent_path().string();
    return make_folders(folder.c_str(), 0700) && folder_writable(folder.c_str());
}

}  // namespace

const char* kept_folders_note(bool settings_kept, bool scores_kept)
{
    if (!settings_kept && !scores_kept) return "Settings and scores cannot be kept: the folders are read-only";
    if (!settings_kept) return "Settings cannot be kept: their folder is read-only";
    if (!scores_kept) return "Scores cannot be kept: their folder is read-only";
    return nullptr;
}

void say_what_cannot_be_kept()
{
    if (const char* note = kept_folders_note(settings_folder_writable(), folder_writable(".")))
        show_screen_note(note, KEPT_FOLDERS_NOTE_MS);
}

}  // namespace vexmoor
