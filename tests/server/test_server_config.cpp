// test_server_config.cpp -- the command line: the one-option start, every bound checked with a message,
// and the verifier's environment made only of what the server chose.
// Built on GoogleTest.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "server/server_config.h"
#include "server/verifier_location.h"

namespace vexmoor::scores {
namespace {

bool parse(std::vector<const char*> args, ServerConfig* config, std::string* why)
{
    args.insert(args.begin(), "vexmoor-scores");
    bool help = false;
    return parse_command_line(int(args.size()), args.data(), config, why, &help);
}

TEST(ServerConfigTest, StartsWithTheDatabaseAlone)
{
    ServerConfig config;
    std::string why;
    ASSERT_EQ(setenv("DISPLAY", ":5", 1), 0);  // the server's own display is not handed to the verifier
    ASSERT_TRUE(parse({"--db", "scores.sqlite", "--port", "8080"}, &config, &why)) << why;
    EXPECT_EQ(config.database, "scores.sqlite");
    EXPECT_EQ(config.port, 8080);
    EXPECT_EQ(config.host, "127.0.0.1");
    EXPECT_EQ(config.verifier.program, default_verifier());
    EXPECT_EQ(config.verifier.env, (std::vector<std::string>{"PATH=/nonexistent", "LC_ALL=C"}));
}

// Without --verifier: the installed game when there is one, else the game built beside the server, else the
// installed path (which the server refuses by name).
TEST(ServerConfigTest, FindsTheInstalledGameOrTheOneBuiltBesideIt)
{
    char folder[] = "/tmp/verifier_location_XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string build = folder;
    const std::string installed = build + "/installed/vexmoor";
    const std::string server = build + "/server/vexmoor-scores";
    const std::string beside = build + "/server/../vexmoor";
    const auto make_program = [](const std::string& path) {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path) << "#!/bin/sh\n";
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    };
    make_program(server);
    EXPECT_EQ(find_verifier(installed, server), installed);  // neither: the installed path
    make_program(build + "/vexmoor");
    EXPECT_EQ(find_verifier(installed, server), beside);
    EXPECT_EQ(find_verifier(installed, ""), installed);
    make_program(installed);
    EXPECT_EQ(find_verifier(installed, server), installed);  // the installed game comes first
    std::filesystem::remove_all(build);
}

TEST(ServerConfigTest, RefusesWhatItCannotRunWith)
{
    const struct {
        std::vector<const char*> args;
        const char* message;
    } cases[] = {
        {{}, "--db is missing"},
        {{"--db"}, "--db needs a value"},
        {{"--db", "x", "--port", "65536"}, "--port takes a whole number from 0 to 65535, not \"65536\""},
        {{"--db", "x", "--port", "80a"}, "not \"80a\""},
        {{"--db", "x", "--verifiers", "0"}, "--verifiers takes a whole number from 1"},
        {{"--db", "x", "--max-upload", "10"}, "--max-upload takes a whole number from 1024"},
        {{"--db", "x", "--colour", "red"}, "unknown option --colour"},
        {{"--db", "x", "--display", ":0"}, "unknown option --display"},  // the verifier needs no display
        // It let any client choose the address the limits count: the message names what replaces it.
        {{"--db", "x", "--forwarded-for"}, "--forwarded-for is gone, since it let any client choose its address: "
                                           "name each proxy in front of the server with --trusted-proxy"},
        {{"--db", "x", "--trusted-proxy", "proxy.example"}, "--trusted-proxy takes an address or ADDRESS/PREFIX"},
        {{"--db", "x", "--trusted-proxy", "10.0.0.0/33"}, "the prefix length of \"10.0.0.0/33\" is not 0 to 32"},
        {{"--db", "x", "--trusted-proxy", "::1/129"}, "is not 0 to 128"},
        {{"--db", "x", "--per-prefix", "0"}, "--per-prefix takes a whole number from 1"},
    };
    for (const auto& c : cases) {
        ServerConfig config;
        std::string why;
        EXPECT_FALSE(parse(c.args, &config, &why)) << c.message;
        EXPECT_NE(why.find(c.message), std::string::npos) << why;
    }
}

TEST(ServerConfigTest, TellsItsVersion)
{
    ServerConfig config;
    std::string why;
    const char* args[] = {"vexmoor-scores", "--version"};
    bool help = false;
    EXPECT_FALSE(parse_command_line(2, args, &config, &why, &help));
    EXPECT_TRUE(help);
    EXPECT_EQ(why, "vexmoor-scores " VEXMOOR_VERSION "\n");
}

TEST(ServerConfigTest, TakesTheTrustedProxies)
{
    ServerConfig config;
    std::string why;
    ASSERT_TRUE(parse({"--db", "x", "--trusted-proxy", "10.1.0.0/16", "--trusted-proxy", "::1"}, &config, &why)) << why;
    EXPECT_TRUE(config.trusted_proxies.trusts("10.1.200.3"));
    EXPECT_TRUE(config.trusted_proxies.trusts("::1"));
    EXPECT_FALSE(config.trusted_proxies.trusts("10.2.0.1"));
}

}  // namespace
}  // namespace vexmoor::scores
