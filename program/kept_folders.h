// kept_folders.h -- whether the folders the game keeps its settings and scores in can be written, and the
// one note that says so when they cannot.
#pragma once

namespace vexmoor {

constexpr int KEPT_FOLDERS_NOTE_MS = 6000;

// The note for what cannot be kept, or nullptr when both can.
const char* kept_folders_note(bool settings_kept, bool scores_kept);
// Looks at the configuration file's folder (made when missing, as the first save would) and at the folder
// the game was started from, where "hiscore.dat" lives; says once, as a note over the title, what cannot
// be kept. The game plays on either way: a failed save changes nothing on disk.
void say_what_cannot_be_kept();

}  // namespace vexmoor
