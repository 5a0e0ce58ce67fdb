// test_server_config.cpp -- the command line: the one-option start, every bound checked with a message,
// and the verifier's environment made only of what the server chose.
// Built on GoogleTest.
#include <gtest/gtest.h>

#include <cstdlib>

#include "server/server_config.h"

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
    EXPECT_EQ(config.verifier.program, DEFAULT_VERIFIER);
    EXPECT_EQ(config.verifier.env, (std::vector<std::string>{"PATH=/nonexistent", "LC_ALL=C"}));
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
    };
    for (const auto& c : cases) {
        ServerConfig config;
        std::string why;
        EXPECT_FALSE(parse(c.args, &config, &why)) << c.message;
        EXPECT_NE(why.find(c.message), std::string::npos) << why;
    }
}

}  // namespace
}  // namespace vexmoor::scores
