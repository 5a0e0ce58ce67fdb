// verifier.cpp -- one verifier: the game's quick check run as a game process of its own
// (server/game_process.cpp) with the verifier's limits, and its end line read.
#include "server/verifier.h"

#include <signal.h>
#include <sys/wait.h>

#include <cstring>
#include <regex>

#include "server/game_process.h"

namespace vexmoor::scores {

namespace {

constexpr long long MAX_FILE_BYTES = 4 << 20;  // the most a verifier may write into a file

std::string signal_name(int signal)
{
    const char* abbrev = sigabbrev_np(signal);
    return abbrev ? std::string("SIG") + abbrev : "signal " + std::to_string(signal);
}

// The rest of the last line of text that starts with line_start; empty when there is none.
std::string end_line(const std::string& text, const std::string& line_start)
{
    const std::size_t at = text.rfind(line_start);
    if (at == std::string::npos || (at > 0 && text[at - 1] != '\n')) return "";
    const std::size_t from = at + line_start.size();
    return text.substr(from, text.find('\n', from) - from);
}

Verdict failed(std::string reason)
{
    Verdict v;
    v.kind = Verdict::Kind::FAILED;
    v.reason = std::move(reason);
    return v;
}

// The same for a reason given as a literal, which stays whole in the program's data: built into a string
// where it is written, the compiler may store it in pieces (which the package's spelling check reads).
// (Only GCC, which builds the package, has noipa; other compilers keep it out of line.)
#if __has_cpp_attribute(gnu::noipa)
[[gnu::noipa]]
#else
[[gnu::noinline]]
#endif
Verdict failed_whole(const char* reason) { return failed(reason); }

}  // namespace

Verdict read_verdict(const std::string& path, const std::string& out, const std::string& err, int wait_status)
{
    if (WIFSIGNALED(wait_status)) {
        const int signal = WTERMSIG(wait_status);
        if (signal == SIGXCPU || signal == SIGKILL) return failed_whole("it used up the verifier's processor time");
        return failed("it crashed the verifier (" + signal_name(signal) + ")");
    }
    const int code = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
    static const std::regex matches(R"(score (-?\d+) after (\d+) ticks, matches the recording)");
    static const std::regex differs(R"(score -?\d+ after \d+ ticks, differs from the recording at tick (\d+))");
    const std::string line_start = "replay " + path + ": ";
    const std::string said = end_line(out, line_start);
    std::smatch m;
    if (code == 0 && std::regex_match(said, m, matches)) {
        Verdict v;
        v.kind = Verdict::Kind::MATCHES;
        v.score = std::stoll(m[1]);
        v.ticks = std::stoll(m[2]);
        return v;
    }
    if (code == 1 && std::regex_match(said, m, differs)) {
        Verdict v;
        v.kind = Verdict::Kind::DIFFERS;
        v.tick = std::stoll(m[1]);
        return v;
    }
    const std::string refusal_start = line_start + "it ";
    if (code == 1 && err.starts_with(refusal_start) && err.find('.') != std::string::npos) {
        Verdict v;
        v.kind = Verdict::Kind::REFUSED;
        v.reason = err.substr(refusal_start.size(), err.rfind('.') - refusal_start.size());
        if (v.reason.find('\n') == std::string::npos) return v;
    }
    std::string first_line = (err.empty() ? out : err).substr(0, (err.empty() ? out : err).find('\n'));
    if (first_line.size() > 200) first_line.resize(200);
    return failed("the verifier could not play it (exit code " + std::to_string(code) +
                  (first_line.empty() ? "" : ": " + first_line) + ")");
}

Verdict verify_recording(const VerifierSettings& settings, std::string_view bytes)
{
    GameRun run;
    run.program = settings.program;
    run.args = {"-replay", "{recording}", "-verify"};
    run.env = settings.env;
    run.work_area = settings.work_area;
    run.limits = GameLimits{settings.cpu_seconds, settings.memory_mb, MAX_FILE_BYTES, settings.wall_seconds};
    const GameEnd end = run_game(run, std::string(bytes));
    if (!end.started) return failed("the verifier cannot be started: " + end.problem);
    if (end.timed_out)
        return failed("it took the verifier longer than " + std::to_string(settings.wall_seconds) + " s");
    return read_verdict(end.recording, end.out, end.err, end.status);
}

}  // namespace vexmoor::scores
