// test_synth_capture.cpp -- the tunes through the library's software synth: with the built patch set the
// library picks the synth as MIDI driver, and each tune, captured from the sound output into a file,
// is audible while it plays and falls silent when it is stopped.
// Built on GoogleTest.
#include <gtest/gtest.h>

#include <allegro.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "data/demo_objects.h"
#include "shell/shell.h"
#include "tests/support/test_support.h"

namespace vexmoor {
namespace {

namespace fs = std::filesystem;

constexpr int SILENCE = 32768;            // unsigned 16-bit samples
constexpr int AUDIBLE_PEAK = 2000;        // a tune reaches well beyond this
constexpr int QUIET_PEAK = 300;           // a stopped synth stays below this
constexpr int WAIT_LIMIT_MS = 60000;      // generous bound on every wait
constexpr std::uintmax_t SECOND_OF_AUDIO = 44100 * 4;

// The sound output goes to a raw file: an ALSA configuration in a home folder of our own.
class CapturedSound : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(test::load_test_datafile(), nullptr);
        char pattern[] = "/tmp/vexmoor-capture-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        home = pattern;
        capture = home / "out.raw";
        std::ofstream(home / ".asoundrc") << "pcm.!default { type file; slave.pcm \"null\"; file \"" << capture.string()
                                          << "\"; format \"raw\" }\n";
        const char* old_home = std::getenv("HOME");
        saved_home = old_home ? old_home : "";
        setenv("HOME", home.c_str(), 1);
        // The test binary does not sit beside the patch set, so name it by its absolute path.
        char patches[1024];
        replace_filename(patches, VEXMOOR_TEST_DATAFILE, "patches.dat", sizeof patches);
        config = "[sound]\npatches = " + std::string(patches) + "\n";
        override_config_data(config.c_str(), static_cast<int>(config.size()));
    }

    void TearDown() override
    {
        remove_sound();
        override_config_data(nullptr, 0);
        setenv("HOME", saved_home.c_str(), 1);
        std::error_code ec;
        fs::remove_all(home, ec);
    }

    std::uintmax_t captured_bytes() const
    {
        std::error_code ec;
        const auto size = fs::file_size(capture, ec);
        return ec ? 0 : size;
    }

    // Waits until the capture holds at least bytes; false if it never does.
    bool wait_for_capture(std::uintmax_t bytes) const
    {
        for (int waited = 0; waited < WAIT_LIMIT_MS; waited += 10) {
            if (captured_bytes() >= bytes) return true;
            rest(10);
        }
        return false;
    }

    // Largest distance from silence in the captured samples between two byte offsets.
    int peak_between(std::uintmax_t from, std::uintmax_t to) const
    {
        std::ifstream in(capture, std::ios::binary);
        in.seekg(static_cast<std::streamoff>(from & ~std::uintmax_t{3}));
        std::vector<unsigned char> bytes(static_cast<std::size_t>(to - from));
        in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        int peak = 0;
        for (std::size_t i = 0; i + 1 < static_cast<std::size_t>(in.gcount()); i += 2)
            peak = std::max(peak, std::abs((bytes[i] | (bytes[i + 1] << 8)) - SILENCE));
        return peak;
    }

    fs::path home, capture;
    std::string saved_home, config;
};

TEST_F(CapturedSound, SoftwareSynthPlaysEachTuneAndStopsCleanly)
{
    ASSERT_EQ(install_sound(DIGI_AUTODETECT, MIDI_AUTODETECT, nullptr), 0) << allegro_error;
    ASSERT_NE(midi_driver, nullptr);
    EXPECT_EQ(midi_driver->id, MIDI_DIGMID) << midi_driver->name;

    const int tunes[] = {OBJ_GAME_MUSIC, OBJ_TITLE_MUSIC};
    for (int tune : tunes) {
        ASSERT_TRUE(wait_for_capture(captured_bytes() + SECOND_OF_AUDIO / 4));
        const std::uintmax_t start = captured_bytes();
        ASSERT_EQ(play_midi(data_midi(tune), FALSE), 0);
        for (int waited = 0; midi_pos < 6 && waited < WAIT_LIMIT_MS; waited += 10) rest(10);
        ASSERT_GE(midi_pos, 6) << "object " << tune << " did not play";
        const std::uintmax_t playing_end = captured_bytes();
        stop_midi();
        EXPECT_GT(peak_between(start, playing_end), AUDIBLE_PEAK) << "object " << tune;

        // After the notes' release, the output returns to silence.
        ASSERT_TRUE(wait_for_capture(playing_end + 2 * SECOND_OF_AUDIO));
        const std::uintmax_t quiet_from = captured_bytes();
        ASSERT_TRUE(wait_for_capture(quiet_from + SECOND_OF_AUDIO / 2));
        EXPECT_LT(peak_between(quiet_from, quiet_from + SECOND_OF_AUDIO / 2), QUIET_PEAK) << "object " << tune;
    }
}

}  // namespace
}  // namespace vexmoor
