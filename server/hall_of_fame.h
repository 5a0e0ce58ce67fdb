// hall_of_fame.h -- what happens to a submitted score, apart from HTTP: the name checked, the address's
// submissions counted, the recording's header read for the quick refusals, the file played again by a
// verifier in a slot of its own, and the score stored with its recording. Every answer is an HTTP status
// with either the stored row or a one-line reason.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "server/recording_facts.h"
#include "server/score_store.h"
#include "server/server_config.h"
#include "server/verifier.h"
#include "server/verifier_slots.h"

namespace vexmoor::scores {

struct Submission {
    std::string name;
    std::string replay;   // the .vxr file's bytes
    std::string address;  // the submitter's
};

struct Outcome {
    int status = 0;       // 201 when stored, otherwise 4xx or 5xx
    std::string error;    // one line naming the reason, unless stored
    ScoreRow row;         // the stored row
    std::int64_t rank = 0;
};

// Plays the bytes of a recording again; verify_recording in the server, a stand-in in tests.
using Verify = std::function<Verdict(const VerifierSettings&, std::string_view bytes)>;

class HallOfFame {
public:
    HallOfFame(ScoreStore& store, const ServerConfig& config, Verify verify = verify_recording);

    Outcome submit(const Submission& submission);
    // Called with every row stored and its rank, after its commit and before its answer (must not wait).
    void on_stored(std::function<void(const ScoreRow&, std::int64_t rank)> stored) { stored_ = std::move(stored); }

    ScoreStore& store() { return store_; }

private:
    Outcome verify_and_store(const Submission& submission, const std::string& name, const RecordingFacts& facts);

    ScoreStore& store_;
    const ServerConfig& config_;
    Verify verify_;
    VerifierSlots slots_;
    std::function<void(const ScoreRow&, std::int64_t)> stored_;
};

// Milliseconds since 1970 (UTC), as rows are stamped.
std::int64_t now_ms();

}  // namespace vexmoor::scores
