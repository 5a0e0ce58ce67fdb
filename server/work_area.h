// work_area.h -- the folder under which one server process's verifiers make their work folders, locked
// for as long as the process lives, so that a server starting later can tell the folders of a killed
// server (no lock held) from those of one still running beside it, and remove them.
#pragma once

#include <memory>
#include <string>

namespace vexmoor::scores {

class WorkArea {
public:
    // Makes the area under TMPDIR (or /tmp) and takes its lock; nothing (and the reason in why) when it cannot.
    static std::unique_ptr<WorkArea> make(std::string* why);
    ~WorkArea();  // removes the area with everything in it
    WorkArea(const WorkArea&) = delete;
    WorkArea& operator=(const WorkArea&) = delete;

    const std::string& path() const { return path_; }

private:
    WorkArea(std::string path, int lock) : path_(std::move(path)), lock_(lock) {}
    std::string path_;
    int lock_;
};

// Removes the areas under TMPDIR (or /tmp) whose lock nobody holds (their server was killed), and the
// work folders of the server's earlier versions (made directly there) older than a minute. Returns how
// many it removed.
int sweep_work_folders();

}  // namespace vexmoor::scores
