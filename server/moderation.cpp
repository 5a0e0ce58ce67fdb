// moderation.cpp -- removals and bans as the operator orders them, logged where journald and the
// `removed` table keep them.
#include "server/moderation.h"

#include "server/hall_of_fame.h"
#include "server/page.h"

namespace vexmoor::scores {

namespace {

// Orders a removal from the store, reports the outcome, and prints past removals as tab-separated
// text. The store acts first, and the row it hands back supplies both the log line and the key for
// deleting the video. remove_score does not check the reason itself: its caller runs check_reason
// beforehand.
constexpr std::size_t MAX_REASON_BYTES = 500;
constexpr std::int64_t HOUR_MS = 3600 * 1000;

// What a removal banned, in words: "the game", "192.0.2.0/24 until ...", both, or "-".
std::string bans(const RemovedRow& r)
{
    std::string text = r.banned_game ? "the game" : "";
    if (!r.ban_prefix.empty())
        text += (text.empty() ? "" : ", ") + r.ban_prefix + " until " + utc_date(r.ban_until_ms);
    return text.empty() ? "-" : text;
}

}  // namespace

std::string check_reason(const std::string& reason)
{
    if (reason.empty()) return "--reason needs a text: why the score is removed";
    if (reason.size() > MAX_REASON_BYTES) return "--reason takes at most 500 bytes";
    // The cast matters where char is signed: bytes of UTF-8 letters would be negative there and
    // count as control characters. Refusing tabs and newlines keeps list_removed's columns and
    // lines intact.
    for (const char c : reason)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return "--reason takes one line of printable text";
    return "";
}

int remove_score(ScoreStore& store, const RemoveOrder& order, std::FILE* log, const VideoLibrary* videos)
{
    const std::int64_t now = now_ms();
    // One clock reading serves both the removal time and the ban's end. HOUR_MS is 64-bit, so the
    // product is too: 24 hours give 86,400,000 ms, while a year's hours would overflow 32 bits. An
    // end of 0 means no network ban.
    const Removal removal{order.id, order.reason, order.ban_game,
                          order.ban_prefix_hours > 0 ? now + order.ban_prefix_hours * HOUR_MS : 0};
    const std::optional<RemovedRow> gone = store.remove(removal, now);
    if (!gone) {
        std::fprintf(log, "vexmoor-scores: there is no score %lld (nothing was removed)\n", static_cast<long long>(order.id));
        return 1;
    }
    const ScoreRow& r = gone->row;
    // Runs only after the store has removed the score, so an unknown id or a StoreError leaves the
    // video alone.
    const bool video = videos && videos->remove(r);
    std::fprintf(log, "vexmoor-scores: removed score %lld (%s, %lld points at %d x %d, from %s) and its recording; "
                      "banned: %s; reason: %s\n",
                 static_cast<long long>(r.id), r.name.c_str(), static_cast<long long>(r.score), r.width, r.height,
                 gone->address.c_str(), bans(*gone).c_str(), gone->reason.c_str());
    if (video) std::fprintf(log, "vexmoor-scores: removed the video of score %lld too\n", static_cast<long long>(r.id));
    return 0;
}

void list_removed(ScoreStore& store, std::FILE* out)
{
    std::fputs("id\tremoved\tname\tscore\tsize\tsubmitted\taddress\tbanned\treason\n", out);
    for (const RemovedRow& r : store.removed())
        std::fprintf(out, "%lld\t%s\t%s\t%lld\t%dx%d\t%s\t%s\t%s\t%s\n", static_cast<long long>(r.row.id),
                     utc_date(r.removed_ms).c_str(), r.row.name.c_str(), static_cast<long long>(r.row.score), r.row.width,
                     r.row.height, utc_date(r.row.submitted_ms).c_str(), r.address.c_str(), bans(r).c_str(),
                     r.reason.c_str());
}

}  // namespace vexmoor::scores
