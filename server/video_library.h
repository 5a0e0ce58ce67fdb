// video_library.h -- the folder of the hall of fame's videos: one WebM file per score, named by the
// score's id and its recording's hash (so that a row stored anew under an old id after a restore never
// shows another game's video), put in place whole by a rename and never written in place.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "server/score_store.h"

namespace vexmoor::scores {

// Where the videos are kept unless --videos says otherwise: beside a SQLite file, as SQLite keeps its
// own files beside it ("scores.sqlite-videos"); with PostgreSQL, "videos" in the folder the server
// starts in (the service's state folder).
std::string default_video_folder(const std::string& database);

// The file name of a row's video: "ID-HASH.webm", HASH the first 16 digits of its recording's hash.
std::string video_name(const ScoreRow& row);
// The id in a video's file name; nothing when name is no video's.
std::optional<std::int64_t> video_name_id(const std::string& name);

class VideoLibrary {
public:
    explicit VideoLibrary(std::string folder) : folder_(std::move(folder)) {}

    const std::string& folder() const { return folder_; }
    // Makes the folder (for its owner only) when missing; false with the reason in why.
    bool prepare(std::string* why) const;

    std::string path_of(const ScoreRow& row) const;
    bool has(const ScoreRow& row) const;
    // The name a render of row by process pid writes to, hidden ("." first), beside the videos.
    std::string temporary_of(const ScoreRow& row, long pid) const;
    // Puts a whole temporary in place: synced, renamed to the row's video, the folder synced. False with
    // the reason in why (the temporary is removed then).
    bool publish(const std::string& temporary, const ScoreRow& row, std::string* why) const;
    // Removes the row's video; true when there was one.
    bool remove(const ScoreRow& row) const;
    // Removes the temporaries of renders whose process no longer runs (a server killed mid-render);
    // how many.
    int sweep_temporaries() const;
    // Removes the videos whose row is gone or holds another recording now (row_of: the row of an id,
    // nothing when there is none); how many.
    int sweep_orphans(const std::function<std::optional<ScoreRow>(std::int64_t)>& row_of) const;
    // The row's video opened for reading, its size in *size; -1 when there is none.
    int open(const ScoreRow& row, std::uint64_t* size) const;

private:
    std::string folder_;
};

}  // namespace vexmoor::scores
