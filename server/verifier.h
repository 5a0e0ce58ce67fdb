// verifier.h -- a recording played again by the game's quick check (`PROGRAM -replay FILE -verify`) in a
// process of its own, never in the server's: its own process group and work folder, limits on processor
// time, memory and wall time, only the environment it is given, and its verdict read from its one line.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "server/server_config.h"

namespace vexmoor::scores {

struct Verdict {
    enum class Kind {
        MATCHES,  // played to the end and matched the recording: score and ticks hold what it counted
        DIFFERS,  // played, but parted from the recording at tick `tick`
        REFUSED,  // the game's reader refused the file: `reason` says why ("is cut short")
        FAILED,   // the verifier crashed, used up a limit or did not answer: `reason` says how
    };
    Kind kind = Kind::FAILED;
    std::int64_t score = 0;
    std::int64_t ticks = 0;
    std::int64_t tick = 0;
    std::string reason;
};

// Plays the recording's bytes with the verifier and returns its verdict. Blocks until the verifier has
// ended or has been killed at the wall-time limit; the work folder is gone afterwards.
Verdict verify_recording(const VerifierSettings& settings, std::string_view bytes);

// Reads the verdict from what a verifier printed for the file at path and how it ended (a wait status).
// Separate from running it so that every line the game prints can be checked without a game.
Verdict read_verdict(const std::string& path, const std::string& out, const std::string& err, int wait_status);

}  // namespace vexmoor::scores
