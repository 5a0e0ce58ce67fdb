// test_data_check.cpp -- a data file with a missing, surplus, wrong-kind or undersized object is refused
// with a reason; the game's own data file passes.
// Built on GoogleTest.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "shell/data_check.h"
#include "shell/shell.h"
#include "tests/support/test_support.h"

namespace vexmoor {
namespace {

// SetUp copies the object table of the built demo.dat into a vector, and check() runs the data
// check on that copy and turns its outcome into one string, "ok" or the reason. Each case starts
// from the good table, damages one spot and compares the whole reason, so a change of wording in
// the check fails here too.
class DataCheckTest : public testing::Test {
protected:
    void SetUp() override
    {
        DATAFILE* real = test::load_test_datafile();
        ASSERT_NE(real, nullptr) << "the built demo.dat must load";
        // The bound is inclusive because the entry after the last object is the end mark, which
        // the check needs to find.
        for (int i = 0; i <= DEMO_OBJECT_COUNT; i++) copy.push_back(real[i]);
        small_bitmap = create_bitmap(100, 100);
        // One pixel wider than the 64 a shot may have; the height is within bounds, so the width
        // alone causes the refusal.
        BITMAP* big = create_bitmap(65, 20);
        clear_bitmap(big);
        big_sprite = get_rle_sprite(big);
        destroy_bitmap(big);
    }
    void TearDown() override
    {
        // Only what SetUp made is freed: the entries in copy merely point at the loaded file's
        // objects.
        destroy_bitmap(small_bitmap);
        destroy_rle_sprite(big_sprite);
    }
    std::string check()
    {
        char problem[160] = "";
        return check_data_file(copy.data(), problem, sizeof problem) ? "ok" : problem;
    }

    std::vector<DATAFILE> copy;
    BITMAP* small_bitmap = nullptr;
    RLE_SPRITE* big_sprite = nullptr;
};

TEST_F(DataCheckTest, TheGamesOwnDataFilePasses) { EXPECT_EQ(check(), "ok"); }

TEST_F(DataCheckTest, RefusesWrongFilesWithAReason)
{
    struct Case {
        const char* what;
        std::function<void(std::vector<DATAFILE>&)> damage;
        const char* reason;
    };
    // An end mark at index 40 leaves objects 0 to 39, hence 40. For a surplus object, the end mark
    // at 81 is overwritten and a new one added at 82.
    const std::vector<Case> cases = {
        {"too few objects", [](auto& d) { d[40].type = DAT_END; }, "it holds 40 objects instead of 81"},
        {"one object more", [&](auto& d) { d[81] = d[80]; d.push_back(DATAFILE{nullptr, DAT_END, 0, nullptr}); },
         "it holds more than 81 objects"},
        {"font where a sample belongs", [](auto& d) { d[45] = d[47]; }, "object 45 is not a sample"},
        {"bitmap where the font belongs", [](auto& d) { d[47] = d[58]; }, "object 47 is not a font"},
        {"sprite where the palette belongs", [](auto& d) { d[57] = d[0]; }, "object 57 is not a palette"},
        {"sample where the music belongs", [](auto& d) { d[78] = d[80]; }, "object 78 is not a MIDI tune"},
        {"an empty object", [](auto& d) { d[69].dat = nullptr; }, "object 69 is not an RLE sprite"},
        {"a shot wider than 64", [&](auto& d) { d[69].dat = big_sprite; },
         "object 69 (the shot) is larger than 64 x 64"},
        {"a logo smaller than 320 x 128", [&](auto& d) { d[76].dat = small_bitmap; },
         "object 76 (the logo) is smaller than 320 x 128"},
        {"the library's 8-pixel font as title font", [](auto& d) { d[77].dat = font; },
         "object 77 (the title font) is less than 20 pixels high"},
    };
    // The copies share their objects' data, so a case may replace an entry or its pointer but must
    // not write through it.
    const std::vector<DATAFILE> good = copy;
    for (const Case& c : cases) {
        copy = good;
        c.damage(copy);
        EXPECT_EQ(check(), c.reason) << c.what;
    }
}

}  // namespace
}  // namespace vexmoor
