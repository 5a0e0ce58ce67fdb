// hall_of_fame.cpp -- a submission from the name to the stored row: the cheap refusals first, the
// verifier last, and nothing stored unless every step passed.
#include "server/hall_of_fame.h"

#include <algorithm>

#include "server/client_address.h"
#include "server/page.h"
#include "server/daily_dates.h"
#include "server/player_name.h"
#include "server/recording_facts.h"

namespace vexmoor::scores {

namespace {

constexpr const char ALREADY_STORED[] =
    "this game was submitted before: the same game is ranked once, whatever file carries it";
constexpr const char EVERYONE[] = "all";  // the key of everyone's submissions (no prefix looks like it)
constexpr int STORED = 201, BAD_REQUEST = 400, BANNED = 403, DUPLICATE = 409, REFUSED = 422, TOO_MANY = 429, BUSY = 503;

Outcome refuse(int status, std::string error)
{
    Outcome o;
    o.status = status;
    o.error = std::move(error);
    return o;
}

// Why a recording the game's reader takes is not ranked here, or empty when it may be. A -turbo game is
// ranked like any other: with a recording of the controls only, it is a game with accelerate held.
std::string unranked(const RecordingFacts& facts, const ServerConfig& config)
{
    if (facts.version < RANKED_FORMAT)
        return "the file was recorded by an older version of the game (replay format " + std::to_string(facts.version) +
               "), whose recordings cannot show that a score was earned: play again with this version of the game "
               "and send the new recording";
    if (facts.cheat) return "the game was played with -cheat, which is never ranked";
    if (facts.abandoned) return "the game was abandoned with Escape: only finished games count";
    const auto& sizes = config.sizes;
    if (std::none_of(sizes.begin(), sizes.end(), [&](const RankedSize& s) { return s.width == facts.width && s.height == facts.height; })) {
        std::string ranked;
        for (const RankedSize& s : sizes) ranked += (ranked.empty() ? "" : ", ") + std::to_string(s.width) + " x " + std::to_string(s.height);
        return "the game was played at " + std::to_string(facts.width) + " x " + std::to_string(facts.height) +
               ", a size this hall of fame does not rank (it ranks " + ranked + ")";
    }
    if (play_time_ms(facts.ticks, facts.width) > std::int64_t(config.longest_minutes) * 60000)
        return "the game is longer than the longest this hall of fame ranks (" + std::to_string(config.longest_minutes) +
               " minutes of play)";
    return "";
}

// The verifier's limits for one file: the processor time its ticks need, and twice that besides the wall
// time any playback may take.
VerifierSettings limits_for(const VerifierSettings& settings, const RecordingFacts& facts)
{
    VerifierSettings s = settings;
    const std::int64_t tick_share = (std::int64_t(facts.ticks) * settings.tick_microseconds + 999999) / 1000000;
    s.cpu_seconds = int(settings.cpu_base_seconds + tick_share);
    s.wall_seconds = settings.wall_seconds + 2 * s.cpu_seconds;
    return s;
}

}  // namespace

std::int64_t now_ms()
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// The store and the configuration are kept by reference, so both must outlive this object.
HallOfFame::HallOfFame(ScoreStore& store, const ServerConfig& config, Verify verify)
    : store_(store), config_(config), verify_(std::move(verify)),
      slots_(config.verifier.at_once, config.verifier.queue)
{
}

Outcome HallOfFame::submit(const Submission& submission)
{
    // A network an operator banned is refused before anything is counted or read.
    const std::int64_t now = now_ms();
    if (const auto until = store_.banned_until(address_prefix(submission.address), now))
        return refuse(BANNED, "an operator refused submissions from your network until " + utc_date(*until));
    // Counted by the address's network, since one machine may hold a whole /64 or many IPv4 addresses
    // side by side; then everyone's together (refused ones count, those over a limit do not).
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
    if (const std::string why = read_facts(submission.replay, &facts); !why.empty()) return refuse(REFUSED, "the file " + why);
    if (const std::string why = unranked(facts, config_); !why.empty()) return refuse(REFUSED, why);
    // A daily game (whose start the reader has found to be its date's) is taken on its day and the next.
    if (facts.daily_day != NOT_DAILY_GAME) {
        if (const std::string why = outside_daily_window(facts.daily_day, day_of(utc_clock_seconds())); !why.empty())
            return refuse(REFUSED, why);
    }
    // The game the file claims; the verifier shows it is the game the file plays.
    const GameKey game{facts.width, facts.height, facts.ticks, facts.score, facts.end_hash};
    if (store_.has_game(game)) return refuse(DUPLICATE, ALREADY_STORED);
    return verify_and_store(submission, name, facts);
}

Outcome HallOfFame::verify_and_store(const Submission& submission, const std::string& name, const RecordingFacts& facts)
{
    Verdict verdict;
    {
        const VerifierSlot slot(slots_, std::chrono::seconds(config_.verifier.queue_wait_seconds));
        if (!slot.held()) return refuse(BUSY, "the server is busy playing other games again: try again in a minute");
        verdict = verify_(limits_for(config_.verifier, facts), submission.replay);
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
    // A match means the playback reached the file's end hash with the file's score and ticks.
    NewScore score{name, verdict.score, verdict.ticks, facts.width, facts.height, submission.address,
                   file_hash(submission.replay), submission.replay, facts.end_hash, facts.daily_day};
    const Stored stored = store_.store(score, now_ms());
    if (stored.banned) return refuse(BANNED, "an operator removed this game from the hall of fame: it is not taken again");
    if (stored.duplicate) return refuse(DUPLICATE, ALREADY_STORED);
    Outcome o;
    o.status = STORED;
    o.row = stored.row;
    o.rank = stored.rank;
    if (stored_) stored_(o.row, o.rank);
    return o;
}

}  // namespace vexmoor::scores
