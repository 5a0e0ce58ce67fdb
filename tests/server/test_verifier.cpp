// test_verifier.cpp -- the verifier's verdict from every line the game prints and every way its process
// can end; and the process itself, with stand-in verifier programs: its environment is only what it is
// given, it runs in a work folder that is gone afterwards, and a verifier that hangs, spins, eats memory
// or crashes is stopped by its limits and named in the verdict, with nothing it started left running.
// Built on GoogleTest.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>

#include "server/verifier.h"

namespace vexmoor::scores {
namespace {

constexpr int EXITED_0 = 0x0000, EXITED_1 = 0x0100, EXITED_2 = 0x0200;

int killed_by(int signal) { return signal; }  // a wait status of a process ended by a signal

struct LineCase {
    const char* what;
    std::string out, err;
    int status;
    Verdict::Kind kind;
    std::int64_t score, ticks, tick;
    const char* reason;
};

TEST(VerdictTest, ReadsEveryEndOfTheGame)
{
    const std::string path = "/w/submitted.vxr";
    const std::string start = "replay " + path + ": ";
    using K = Verdict::Kind;
    const LineCase cases[] = {
        {"a match", start + "score 1200 after 4051 ticks, matches the recording\n", "", EXITED_0, K::MATCHES, 1200, 4051, 0, ""},
        {"a negative score", start + "score -191 after 833 ticks, matches the recording\n", "", EXITED_0, K::MATCHES, -191, 833, 0, ""},
        {"a difference", start + "score 5 after 40 ticks, differs from the recording at tick 32\n", "", EXITED_1, K::DIFFERS, 0, 0, 32, ""},
        {"a refusal", "", start + "it is cut short.\n", EXITED_1, K::REFUSED, 0, 0, 0, "is cut short"},
        {"a refusal with a full stop inside", "", start + "it is damaged (format 1.5).\n", EXITED_1, K::REFUSED, 0, 0, 0, "is damaged (format 1.5)"},
        {"a match but exit code 1", start + "score 1 after 2 ticks, matches the recording\n", "", EXITED_1, K::FAILED, 0, 0, 0, "exit code 1"},
        {"a difference but exit code 0", start + "score 1 after 2 ticks, differs from the recording at tick 2\n", "", EXITED_0, K::FAILED, 0, 0, 0, "exit code 0"},
        {"a match of another file", "replay /other.vxr: score 1 after 2 ticks, matches the recording\n", "", EXITED_0, K::FAILED, 0, 0, 0, "could not play it"},
        {"a match inside another line", "x" + start + "score 1 after 2 ticks, matches the recording\n", "", EXITED_0, K::FAILED, 0, 0, 0, "could not play it"},
        {"stopped early", start + "stopped at tick 5 of 9, matches the recording until then\n", "", EXITED_1, K::FAILED, 0, 0, 0, "exit code 1"},
        {"no line at all", "", "", EXITED_0, K::FAILED, 0, 0, 0, "exit code 0"},
        {"a message of the library", "Unable to set graphics mode\n", "", EXITED_1, K::FAILED, 0, 0, 0, "Unable to set graphics mode"},
        {"another exit code", "", "", EXITED_2, K::FAILED, 0, 0, 0, "exit code 2"},
        {"a crash", "", "", killed_by(SIGSEGV), K::FAILED, 0, 0, 0, "crashed the verifier (SIGSEGV)"},
        {"an abort", "", "", killed_by(SIGABRT), K::FAILED, 0, 0, 0, "crashed the verifier (SIGABRT)"},
        {"its processor time used up", "", "", killed_by(SIGXCPU), K::FAILED, 0, 0, 0, "processor time"},
    };
    for (const LineCase& c : cases) {
        const Verdict v = read_verdict(path, c.out, c.err, c.status);
        EXPECT_EQ(v.kind, c.kind) << c.what;
        EXPECT_EQ(v.score, c.score) << c.what;
        EXPECT_EQ(v.ticks, c.ticks) << c.what;
        EXPECT_EQ(v.tick, c.tick) << c.what;
        EXPECT_NE(v.reason.find(c.reason), std::string::npos) << c.what << ": \"" << v.reason << "\"";
    }
}

// Stand-in verifiers: shell scripts in a folder of their own.
class VerifierProcessTest : public testing::Test {
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/vexmoor-verifier-test.XXXXXX";
        folder_ = mkdtemp(pattern);
        settings_.env = {"PATH=/nonexistent", "MARK=given"};
        settings_.cpu_seconds = 1;
        settings_.memory_mb = 256;
        settings_.wall_seconds = 60;
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }

    // A verifier that runs body (a shell script; the recording's path is $2).
    void verifier(const std::string& body)
    {
        settings_.program = folder_ + "/verifier";
        std::ofstream(settings_.program) << "#!/bin/sh\n" << body;
        chmod(settings_.program.c_str(), 0755);
    }

    std::string folder_;
    VerifierSettings settings_;
};

TEST_F(VerifierProcessTest, GetsOnlyItsEnvironmentAndTheRecordingInAWorkFolder)
{
    verifier("/usr/bin/env | /usr/bin/sort > " + folder_ + "/env\n"
             "/bin/pwd > " + folder_ + "/pwd\n"
             "/bin/cat \"$2\" > " + folder_ + "/recording\n"
             "[ \"$1 $3\" = \"-replay -verify\" ] || exit 3\n"
             "/bin/cat > " + folder_ + "/stdin\n"
             "echo \"replay $2: score 7 after 9 ticks, matches the recording\"\n");
    const Verdict v = verify_recording(settings_, std::string("VXRP\0bytes", 10));
    ASSERT_EQ(v.kind, Verdict::Kind::MATCHES) << v.reason;
    EXPECT_EQ(v.score, 7);
    EXPECT_EQ(v.ticks, 9);
    std::ifstream pwd_file(folder_ + "/pwd");
    std::string work;
    std::getline(pwd_file, work);
    std::ifstream env(folder_ + "/env");
    std::vector<std::string> lines;
    for (std::string line; std::getline(env, line);)
        if (!line.starts_with("PWD=") && !line.starts_with("SHLVL=") && !line.starts_with("_=")) lines.push_back(line);
    const std::vector<std::string> expected = {"HOME=" + work, "MARK=given", "PATH=/nonexistent",
                                               "XDG_CONFIG_HOME=" + work + "/config", "XDG_DATA_HOME=" + work + "/data"};
    EXPECT_EQ(lines, expected);
    std::ifstream recording(folder_ + "/recording", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(recording), {}), std::string("VXRP\0bytes", 10));
    EXPECT_EQ(std::filesystem::file_size(folder_ + "/stdin"), 0u);
    EXPECT_FALSE(std::filesystem::exists(work)) << "the work folder was left behind";
}

TEST_F(VerifierProcessTest, RunsAtTheLowestPriority)
{
    verifier("/usr/bin/nice > " + folder_ + "/nice\n"
             "echo \"replay $2: score 7 after 9 ticks, matches the recording\"\n");
    ASSERT_EQ(verify_recording(settings_, "VXRP").kind, Verdict::Kind::MATCHES);
    std::ifstream nice(folder_ + "/nice");
    int niceness = 0;
    ASSERT_TRUE(nice >> niceness);
    EXPECT_EQ(niceness, 19) << "a replay must yield the processor to the server's requests";
}

// Whether a process whose pid was written to file runs (a zombie waiting for its parent does not).
bool process_runs(const std::string& file)
{
    std::ifstream in(file);
    pid_t pid = 0;
    if (!(in >> pid) || pid <= 0) return false;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return false;
    const std::size_t end_of_name = line.rfind(')');
    return end_of_name != std::string::npos && line.size() > end_of_name + 2 && line[end_of_name + 2] != 'Z';
}

// Whether that process still runs. A SIGKILL sent to a process group is delivered as each process is next
// scheduled, so a process killed a moment ago may still show as running: it is given five seconds to end.
bool still_runs(const std::string& file)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (process_runs(file)) {
        if (std::chrono::steady_clock::now() > deadline) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

struct LimitCase {
    const char* what;
    std::string body;
    int wall_seconds;  // long enough for the other limits on a machine under load
    const char* reason;
};

TEST_F(VerifierProcessTest, IsStoppedByItsLimitsWithNothingLeftRunning)
{
    const std::string child = folder_ + "/child";
    const LimitCase cases[] = {
        {"hangs (and starts a child that hangs too)", "/bin/sleep 600 & echo $! > " + child + "\n/bin/sleep 600\n", 3,
         "longer than 3 s"},
        {"spins", "while :; do :; done\n", 300, "processor time"},
        {"eats memory", "exec /usr/bin/python3 -c 'bytearray(1 << 30)' 2>&1 | /usr/bin/tail -n 1 >&2\n", 300,
         "MemoryError"},
        {"crashes", "kill -SEGV $$\n", 300, "crashed the verifier (SIGSEGV)"},
        {"cannot be started", "", 300, "exit code 126: the game's program cannot be started"},
    };
    for (const LimitCase& c : cases) {
        if (c.body.empty())
            settings_.program = folder_ + "/missing";
        else
            verifier(c.body);
        std::filesystem::remove(child);
        settings_.wall_seconds = c.wall_seconds;
        const Verdict v = verify_recording(settings_, "VXRP");
        EXPECT_EQ(v.kind, Verdict::Kind::FAILED) << c.what;
        EXPECT_NE(v.reason.find(c.reason), std::string::npos) << c.what << ": \"" << v.reason << "\"";
        EXPECT_FALSE(still_runs(child)) << c.what << ": a process it started still runs";
    }
}

}  // namespace
}  // namespace vexmoor::scores
