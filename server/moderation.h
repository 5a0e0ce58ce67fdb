// moderation.h -- what an operator does to the hall of fame by hand: a score removed with its recording
// (and the game, or its sender's network for a time, banned), and the list of what was removed. Each
// change is one transaction of the store and is logged on standard error as well as in the `removed`
// table.
#pragma once

#include <cstdio>
#include <string>

#include "server/score_store.h"
#include "server/video_library.h"

namespace vexmoor::scores {

struct RemoveOrder {
    std::int64_t id = 0;
    std::string reason;
    bool ban_game = false;
    int ban_prefix_hours = 0;  // 0: the sender's network is not banned
};

// Removes the score as ordered, then its video from videos (when given), logs it on log and returns 0; 1
// with the reason on log when there is no such score. Throws StoreError when the database fails (nothing
// changed then). A video left behind (a folder that cannot be written) is never served, since its row is
// gone, and the server's next start removes it.
int remove_score(ScoreStore& store, const RemoveOrder& order, std::FILE* log, const VideoLibrary* videos = nullptr);

// Writes every removal to out, the latest first: a header line, then one line each, tab-separated:
// id, removed, name, score, size, submitted, address, bans, reason.
void list_removed(ScoreStore& store, std::FILE* out);

// Why a reason cannot be kept, or empty when it can: 1 to 500 bytes, one line of printable text.
std::string check_reason(const std::string& reason);

}  // namespace vexmoor::scores
