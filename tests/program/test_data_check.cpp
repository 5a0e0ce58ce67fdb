// test_data_check.cpp -- a data file with a missing, wrong-kind or undersized object is refused with a
// reason, and so is a file whose headers promise more than follows them; the game's own file passes, also
// with more objects appended.
// Built on GoogleTest.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "program/data_check.h"
#include "program/data_walk.h"
#include "shell/shell.h"
#include "tests/support/test_support.h"

namespace vexmoor {
namespace {

// Gives each test its own table of the game's objects to damage. The copy is shallow: the entries
// are its own, but their dat pointers still lead into the loaded file, so tests swap entries or
// pointers and leave the data behind them alone.
class DataCheckTest : public testing::Test {
protected:
    void SetUp() override
    {
        DATAFILE* real = test::load_test_datafile();
        ASSERT_NE(real, nullptr) << "the built demo.dat must load";
        // The <= copies the end marker too, which sits at index DEMO_OBJECT_COUNT; the check
        // counts objects up to it.
        for (int i = 0; i <= DEMO_OBJECT_COUNT; i++) copy.push_back(real[i]);
        // Smaller than the logo's 320 x 128 in both directions.
        small_bitmap = create_bitmap(100, 100);
        // One pixel wider than the 64 allowed for the shot, while the height is well within it, so
        // the width alone causes the refusal.
        BITMAP* big = create_bitmap(65, 20);
        // A new bitmap's pixels are undefined, and get_rle_sprite encodes what it finds. The
        // sprite is a copy of its own, so the bitmap can be freed straight away.
        clear_bitmap(big);
        big_sprite = get_rle_sprite(big);
        destroy_bitmap(big);
    }
    void TearDown() override
    {
        destroy_bitmap(small_bitmap);
        destroy_rle_sprite(big_sprite);
    }
    // Turns the result into one string, "ok" or the reason, so a test compares once. A refusal
    // without a reason gives an empty string, which matches neither.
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
        // Changes the table in place. Because only entries and pointers change, a damaged table
        // needs no freeing.
        std::function<void(std::vector<DATAFILE>&)> damage;
        const char* reason;
    };
    // The first row moves the end marker to index 40, so 40 objects are counted. The next four put
    // an object of another kind in a slot; the rest keep the right kind but give it no data or
    // data of the wrong size.
    const std::vector<Case> cases = {
        {"too few objects", [](auto& d) { d[40].type = DAT_END; }, "it holds 40 objects instead of 81"},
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
    // The undamaged table is restored before each row; otherwise the damage would add up, and an
    // earlier row's reason could be reported for a later one.
    const std::vector<DATAFILE> good = copy;
    for (const Case& c : cases) {
        copy = good;
        c.damage(copy);
        EXPECT_EQ(check(), c.reason) << c.what;
    }
}

// ---- The structure check before the library loads the file ----

const std::string scratch_path = "data_walk_test_" + std::to_string(getpid()) + ".dat";

// The counterpart of the fixture's check() for a file on disk. In tests of DataCheckTest the
// member hides this function; those of DataWalkTest reach this one.
std::string check(const std::string& path)
{
    char problem[160] = "";
    return check_data_file_structure(path.c_str(), problem, sizeof problem) ? "ok" : problem;
}

// Objects after the game's own are the file's business: any kind, any number, as long as the game's
// objects sit at their indexes.
TEST_F(DataCheckTest, AcceptsObjectsBeyondTheGamesOwn)
{
    // The last entry is the end marker. An extra object takes its place, two more follow, and a
    // new marker closes the table, without which the check would run past the end.
    copy.back() = copy[OBJ_SHOT];
    copy.push_back(copy[OBJ_TITLE_MUSIC]);
    copy.push_back(copy[OBJ_TITLE_LOGO]);
    copy.push_back(DATAFILE{nullptr, DAT_END, 0, nullptr});
    EXPECT_EQ(check(), "ok");
}


// Writes a data file through the library's packfile calls: the header, then each object's kind and a
// chunk whose contents the given writer puts (the library records the chunk's sizes itself).
struct Object {
    int kind;
    std::function<void(PACKFILE*)> contents;
};

// The count is passed apart from the list so that the header can lie: 2 with one object present,
// or 0x40000000 with none. pack_objects chooses whether each object's chunk is compressed.
void write_data_file(const std::vector<Object>& objects, long count, bool pack_objects)
{
    PACKFILE* file = pack_fopen(scratch_path.c_str(), F_WRITE_NOPACK);
    ASSERT_NE(file, nullptr);
    pack_mputl(DAT_MAGIC, file);
    pack_mputl(count, file);
    for (const Object& object : objects) {
        pack_mputl(object.kind, file);
        // While the chunk is open, writing goes through it and not through the file. Closing it
        // fills in the sizes and returns the parent, which has to be kept for the next object.
        PACKFILE* chunk = pack_fopen_chunk(file, pack_objects);
        object.contents(chunk);
        file = pack_fclose_chunk(chunk);
    }
    pack_fclose(file);
}

// Writes the 16-bit words first, then the 32-bit ones, then as many filler bytes as asked. A
// sample is {8, 11025}, {100}, 100: bits, frequency, the length claimed and the data present. The
// lambda holds copies, since it runs after this function has returned.
std::function<void(PACKFILE*)> words_then_bytes(std::vector<int> words, std::vector<long> longs, int bytes)
{
    return [=](PACKFILE* f) {
        for (int w : words) pack_mputw(w, f);
        for (long l : longs) pack_mputl(l, f);
        for (int i = 0; i < bytes; i++) pack_putc(i, f);
    };
}

// An 8-bit sprite: its header, then the run stream (counts, pixels and row ends) as given.
std::function<void(PACKFILE*)> sprite8(int width, int height, long size, std::vector<int> stream)
{
    return [=](PACKFILE* f) {
        pack_mputw(8, f);
        pack_mputw(width, f);
        pack_mputw(height, f);
        pack_mputl(size, f);
        for (int b : stream) pack_putc(b, f);
    };
}

// Thirty-one empty tracks, then a last one whose claimed length may differ from the bytes that
// follow: midi(1000, 10) promises 1000 and holds 10.
std::function<void(PACKFILE*)> midi(long last_track_claims, int last_track_has)
{
    return [=](PACKFILE* f) {
        pack_mputw(96, f);
        for (int track = 0; track < 31; track++) pack_mputl(0, f);
        pack_mputl(last_track_claims, f);
        for (int i = 0; i < last_track_has; i++) pack_putc(0, f);
    };
}

class DataWalkTest : public testing::Test {
protected:
    // Runs after failed tests too. A test that wrote no scratch file is no problem, as remove then
    // just reports an error that is ignored.
    void TearDown() override { std::remove(scratch_path.c_str()); }
};

TEST_F(DataWalkTest, TheGamesOwnDataFilePasses) { EXPECT_EQ(check(VEXMOOR_TEST_DATAFILE), "ok"); }

TEST_F(DataWalkTest, RefusesDamagedCopiesOfTheGamesFile)
{
    std::ifstream in(VEXMOOR_TEST_DATAFILE, std::ios::binary);
    // The extra brackets around the first argument keep the compiler from reading this line as the
    // declaration of a function.
    const std::string real((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A missing or tiny file would make the cuts below meaningless, so the test stops here first.
    ASSERT_GT(real.size(), 1000u);
    const struct {
        const char* what;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"first kilobyte only", real.substr(0, 1024)},
        {"cut in half", real.substr(0, real.size() / 2)},
        {"last byte missing", real.substr(0, real.size() - 1)},
        {"text", "This is not a data file at all.\n"},
    };
    for (const auto& c : cases) {
        // The stream is closed at the end of the statement, before the check opens the file, and
        // opening it again empties what the previous row wrote.
        std::ofstream(scratch_path, std::ios::binary) << c.bytes;
        // Just the refusal is checked: the reason depends on which object a cut falls in, and that
        // changes with the game's data.
        EXPECT_NE(check(scratch_path), "ok") << c.what;
    }
}

TEST_F(DataWalkTest, ChecksEveryObjectsSizesAgainstItsData)
{
    // Most rows come in pairs, sizes that just fit and the same sizes with too little data. In a
    // sprite's stream a positive byte starts a run of that many pixels, a negative one skips and 0
    // ends the row: {0xfe, 2, 7, 7, 0} skips 2, draws 2 and so fills a row 4 wide. The 4 x 2
    // sprite needs two rows of 6 bytes, which fit in a size of 12 and not in 8.
    const struct {
        const char* what;
        std::vector<Object> objects;
        long count;
        const char* expected;
    } cases[] = {
        {"a 4 x 4 bitmap with its 16 pixels", {{DAT_BITMAP, words_then_bytes({8, 4, 4}, {}, 16)}}, 1, "ok"},
        {"a 30000 x 30000 bitmap with 16 pixels", {{DAT_BITMAP, words_then_bytes({8, 30000, 30000}, {}, 16)}}, 1,
         "object 0: the picture is larger than its data"},
        // Stored pixels take one byte at 8 bits, two at 15 and 16, three at 24 and 32 (the library drops
        // the unused byte) and four at -32 (32 bits with alpha).
        {"a 15-bit 4 x 4 bitmap with its 32 bytes", {{DAT_BITMAP, words_then_bytes({15, 4, 4}, {}, 32)}}, 1, "ok"},
        {"a 15-bit 4 x 4 bitmap with 16 bytes", {{DAT_BITMAP, words_then_bytes({15, 4, 4}, {}, 16)}}, 1,
         "object 0: the picture is larger than its data"},
        {"a 16-bit 4 x 4 bitmap one byte short", {{DAT_BITMAP, words_then_bytes({16, 4, 4}, {}, 31)}}, 1,
         "object 0: the picture is larger than its data"},
        {"a 24-bit 4 x 4 bitmap with its 48 bytes", {{DAT_BITMAP, words_then_bytes({24, 4, 4}, {}, 48)}}, 1, "ok"},
        {"a 24-bit 4 x 4 bitmap one byte short", {{DAT_BITMAP, words_then_bytes({24, 4, 4}, {}, 47)}}, 1,
         "object 0: the picture is larger than its data"},
        {"a 32-bit 4 x 4 bitmap with its 48 bytes", {{DAT_BITMAP, words_then_bytes({32, 4, 4}, {}, 48)}}, 1, "ok"},
        {"a 32-bit 4 x 4 bitmap with 16 bytes", {{DAT_BITMAP, words_then_bytes({32, 4, 4}, {}, 16)}}, 1,
         "object 0: the picture is larger than its data"},
        {"a 4 x 4 bitmap with alpha and its 64 bytes", {{DAT_BITMAP, words_then_bytes({-32, 4, 4}, {}, 64)}}, 1, "ok"},
        {"a 4 x 4 bitmap with alpha and 48 bytes", {{DAT_BITMAP, words_then_bytes({-32, 4, 4}, {}, 48)}}, 1,
         "object 0: the picture is larger than its data"},
        {"a bitmap of 7 bits", {{DAT_BITMAP, words_then_bytes({7, 4, 4}, {}, 64)}}, 1,
         "object 0: the picture has an unknown colour depth"},
        {"a bitmap header cut short", {{DAT_BITMAP, words_then_bytes({8, 4}, {}, 0)}}, 1,
         "object 0: the picture's header is cut short"},
        {"an 8-bit 4 x 2 sprite, one run of 4 per row", {{DAT_RLE_SPRITE, sprite8(4, 2, 12, {4, 1, 2, 3, 4, 0, 4, 5, 6, 7, 8, 0})}}, 1,
         "ok"},
        {"a skip then a run", {{DAT_RLE_SPRITE, sprite8(4, 1, 5, {0xfe, 2, 7, 7, 0})}}, 1, "ok"},
        {"runs that overflow the buffer", {{DAT_RLE_SPRITE, sprite8(4, 2, 8, {4, 1, 2, 3, 4, 0, 4, 5, 6, 7, 8, 0})}}, 1,
         "object 0: the sprite's runs do not fit its size"},
        {"a row wider than the sprite", {{DAT_RLE_SPRITE, sprite8(2, 1, 100, {4, 1, 2, 3, 4, 0})}}, 1,
         "object 0: the sprite's runs do not fit its size"},
        {"a row without its end", {{DAT_RLE_SPRITE, sprite8(4, 2, 100, {4, 1, 2, 3, 4, 0, 4, 1, 2, 3, 4})}}, 1,
         "object 0: the sprite's runs do not fit its size"},
        {"a sprite of 12 bits", {{DAT_RLE_SPRITE, words_then_bytes({12, 4, 4}, {40}, 40)}}, 1,
         "object 0: the sprite has an unknown colour depth"},
        {"a sample with its 100 samples", {{DAT_SAMPLE, words_then_bytes({8, 11025}, {100}, 100)}}, 1, "ok"},
        {"a sample claiming a million", {{DAT_SAMPLE, words_then_bytes({8, 11025}, {1000000}, 100)}}, 1,
         "object 0: the sample is larger than its data"},
        {"a tune with its last track whole", {{DAT_MIDI, midi(10, 10)}}, 1, "ok"},
        {"a tune whose last track is cut short", {{DAT_MIDI, midi(1000, 10)}}, 1,
         "object 0: a track of the tune is cut short"},
        {"a nested data file", {{DAT_FILE, words_then_bytes({}, {0}, 0)}}, 1, "object 0: a nested data file"},
        {"more objects counted than present", {{DAT_BITMAP, words_then_bytes({8, 4, 4}, {}, 16)}}, 2,
         "object 1: the object is cut short"},
        {"an impossible object count", {}, 0x40000000, "its object count is impossible"},
        {"a negative object count", {}, -1, "its object count is impossible"},
    };
    // Each row is written with stored and with compressed objects, and the answer has to be the
    // same, so the sizes must be judged by the unpacked data.
    for (const bool packed : {false, true}) {
        for (const auto& c : cases) {
            write_data_file(c.objects, c.count, packed);
            EXPECT_EQ(check(scratch_path), c.expected) << c.what << (packed ? ", compressed" : ", stored");
        }
    }
}

// The game's own file with objects appended after its 81: a bitmap and a block of data.
void write_game_file_with_extras(const std::vector<Object>& extras)
{
    // Opened as a packed file, so the bytes arrive decompressed and can be written out again
    // behind a new header.
    PACKFILE* in = pack_fopen(VEXMOOR_TEST_DATAFILE, F_READ_PACKED);
    ASSERT_NE(in, nullptr);
    const long magic = pack_mgetl(in), count = pack_mgetl(in);
    ASSERT_EQ(magic, DAT_MAGIC);
    std::vector<char> objects;
    char buffer[4096];
    // The objects are copied as raw bytes without looking at them, until a read brings nothing
    // more; what follows the count is all objects.
    for (long got; (got = pack_fread(buffer, sizeof buffer, in)) > 0;) objects.insert(objects.end(), buffer, buffer + got);
    pack_fclose(in);

    PACKFILE* file = pack_fopen(scratch_path.c_str(), F_WRITE_PACKED);
    ASSERT_NE(file, nullptr);
    pack_mputl(DAT_MAGIC, file);
    // The count must include the extras, because a reader stops after that many objects and would
    // not see them.
    pack_mputl(count + long(extras.size()), file);
    pack_fwrite(objects.data(), long(objects.size()), file);
    for (const Object& object : extras) {
        pack_mputl(object.kind, file);
        PACKFILE* chunk = pack_fopen_chunk(file, FALSE);
        object.contents(chunk);
        file = pack_fclose_chunk(chunk);
    }
    // Closing writes out what is still buffered, so a failed write can show up here.
    ASSERT_EQ(pack_fclose(file), 0);
}

TEST_F(DataWalkTest, TheGamesFileWithObjectsAppendedServes)
{
    // The order is that of a real start: the structure is walked first, then the library loads the
    // file, then the loaded objects are checked.
    write_game_file_with_extras({{DAT_BITMAP, words_then_bytes({16, 4, 4}, {}, 32)},
                                 {DAT_DATA, words_then_bytes({}, {}, 100)}});
    EXPECT_EQ(check(scratch_path), "ok");
    DATAFILE* data = load_datafile(scratch_path.c_str());
    ASSERT_NE(data, nullptr);
    char problem[160] = "";
    EXPECT_TRUE(check_data_file(data, problem, sizeof problem)) << problem;
    // The extras keep their order right after the game's 81 objects, at indexes 81 and 82, and the
    // library's end marker follows at 83.
    EXPECT_EQ(data[DEMO_OBJECT_COUNT].type, DAT_BITMAP);
    EXPECT_EQ(data[DEMO_OBJECT_COUNT + 1].type, DAT_DATA);
    EXPECT_EQ(data[DEMO_OBJECT_COUNT + 2].type, DAT_END);
    unload_datafile(data);
}

TEST_F(DataWalkTest, AppendedObjectsAreWalkedToo)
{
    // The block of data at index 81 is in order; the bitmap at 82 claims 300 x 300 = 90000 bytes
    // and has 16. The index in the message shows that the walk went past the game's objects and
    // the first extra.
    write_game_file_with_extras({{DAT_DATA, words_then_bytes({}, {}, 100)},
                                 {DAT_BITMAP, words_then_bytes({8, 300, 300}, {}, 16)}});
    EXPECT_EQ(check(scratch_path), "object " + std::to_string(DEMO_OBJECT_COUNT + 1) +
                                       ": the picture is larger than its data");
}

}  // namespace
}  // namespace vexmoor
