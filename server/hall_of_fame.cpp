// hall_of_fame.cpp -- a submission from the name to the stored row: the cheap refusals first, the
// verifier last, and nothing stored unless every step passed.
#include "server/hall_of_fame.h"

#include "server/client_address.h"
#include "server/player_name.h"
#include "server/recording_facts.h"

namespace vexmoor::scores {

namespace {

constexpr const char EVERYONE[] = "all";  // the key of everyone's submissions (no prefix looks like it)
constexpr int STORED = 201, BAD_REQUEST = 400, DUPLICATE = 409, REFUSED = 422, TOO_MANY = 429, BUSY = 503;

Outcome refuse(int status, std::string error)
{
    Outcome o;
    o.status = status;
    o.error = std::move(error);
    return o;
}

// Why a recording whose header reads is not ranked, or empty when it may be.
std::string unranked(const RecordingFacts& facts)
{
    if (facts.cheat) return "the game was played with -cheat, which is never ranked";
    if (facts.turbo) return "the game was played with -turbo, which is not ranked";
    if (facts.abandoned) return "the game was abandoned with Escape: only finished games count";
    return "";
}

}  // namespace

std::int64_t now_ms()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

HallOfFame::HallOfFame(ScoreStore& store, const ServerConfig& config, Verify verify)
    : store_(store), config_(config), verify_(std::move(verify)),
      slots_(config.verifier.at_once, config.verifier.queue)
{
}

Outcome HallOfFame::submit(const Submission& submission)
{
    // Counted by the address's network, since one machine may hold a whole /64 or many IPv4 addresses
    // side by side; then everyone's together (refused ones count, those over a limit do not).
    const std::int64_t now = now_ms();
    if (!store_.note_submission(address_prefix(submission.address), now, config_.submissions_per_minute))
        return refuse(TOO_MANY, "too many submissions from your network: at most " +
                                    std::to_string(config_.submissions_per_minute) + " a minute");
    if (!store_.note_submission(EVERYONE, now, config_.submissions_overall))
        return refuse(TOO_MANY, "too many submissions right now: the server takes at most " +
                                    std::to_string(config_.submissions_overall) + " a minute");
    std::string name;  // as it is stored and compared: NFC
    if (const std::string why = check_player_name(submission.name, &name); !why.empty()) return refuse(BAD_REQUEST, why);
    if (submission.replay.empty()) return refuse(BAD_REQUEST, "no recording was sent (the field \"replay\")");
    RecordingFacts facts;
    if (const std::string why = read_recording_facts(submission.replay, &facts); !why.empty())
        return refuse(REFUSED, "the file " + why);
    if (const std::string why = unranked(facts); !why.empty()) return refuse(REFUSED, why);
    const std::string hash = file_hash(submission.replay);
    if (store_.has_recording(hash)) return refuse(DUPLICATE, "this recording was submitted before");
    return verify_and_store(submission, name, facts, hash);
}

Outcome HallOfFame::verify_and_store(const Submission& submission, const std::string& name, const RecordingFacts& facts,
                                     const std::string& hash)
{
    Verdict verdict;
    {
        const VerifierSlot slot(slots_, std::chrono::seconds(config_.verifier.queue_wait_seconds));
        if (!slot.held()) return refuse(BUSY, "the server is busy playing other games again: try again in a minute");
        verdict = verify_(config_.verifier, submission.replay);
    }
    switch (verdict.kind) {
    case Verdict::Kind::DIFFERS:
        return refuse(REFUSED, "the game differs from the recording at tick " + std::to_string(verdict.tick));
    case Verdict::Kind::REFUSED:
        return refuse(REFUSED, "the file " + verdict.reason);
    case Verdict::Kind::FAILED:
        return refuse(REFUSED, "the recording was refused: " + verdict.reason);
    case Verdict::Kind::MATCHES:
        break;
    }
    if (verdict.score != facts.score || verdict.ticks != facts.ticks)
        return refuse(REFUSED, "the game played again does not end as the file's header says");
    NewScore score{name, verdict.score, verdict.ticks, facts.width, facts.height,
                   submission.address, hash, submission.replay};
    const Stored stored = store_.store(score, now_ms());
    if (stored.duplicate) return refuse(DUPLICATE, "this recording was submitted before");
    Outcome o;
    o.status = STORED;
    o.row = stored.row;
    o.rank = stored.rank;
    return o;
}

}  // namespace vexmoor::scores
