// credits_scanner_test.cpp -- the credits scanner on small trees made in a temporary folder: reading the
// contributors file, searching leading comments, what the walk enters and skips, and the two orderings.
// Built on GoogleTest and the Allegro 4 game library.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "base/base.h"
#include "shell/shell.h"
#include "title/credits_reader.h"
#include "title/credits_scanner.h"
#include "title/credits_walk.h"
#include "title/title_screen.h"

namespace vexmoor {
namespace {

namespace fs = std::filesystem;

using CreditSummary = std::vector<std::pair<std::string, std::string>>;  // name, description ("-" for none)

// Gives each test a temporary folder of its own, with the contributors file at its root and the
// source tree in a folder beside it. The credits live in one list that belongs to the process, so
// the fixture empties it on both sides of a test and no test sees another's names.
class CreditsScanner : public testing::Test {
protected:
    void SetUp() override
    {
        free_credits();
        std::string pattern = fs::temp_directory_path() / "title_scan_XXXXXX";
        // mkdtemp writes the folder's real name over the six X's in place, so it needs a writable
        // string, and root_ is taken from it only afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
        tree_ = root_ + "/tree";
        fs::create_directory(tree_);
    }

    void TearDown() override
    {
        free_credits();
        fs::remove_all(root_);
    }

    static void write(const std::string& path, const std::string& text)
    {
        // Makes the missing parent folders too, so a test can name a file at any depth; the binary
        // mode keeps carriage returns as the test spells them.
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }

    void write_thanks(const std::string& text) { write(thanks(), text); }
    void write_source(const std::string& relative, const std::string& text) { write(tree_ + "/" + relative, text); }
    std::string thanks() const { return root_ + "/thanks._tx"; }

    // Goes the whole way: reading, walking and sorting. read_thanks below stops after the reading,
    // so the list is still in reading order, newest name first.
    void scan() { scan_credits_in(tree_.c_str(), thanks().c_str()); }
    void read_thanks() { ASSERT_TRUE(read_thanks_file(thanks().c_str())); }

    static CreditSummary summary()
    {
        CreditSummary result;
        // A credit without text has a null description, which cannot become a string; the dash
        // stands for it.
        for (const Credit* c = credit_list; c; c = c->next)
            result.emplace_back(c->name, c->description ? c->description : "-");
        return result;
    }

    static std::vector<std::string> files_of(const std::string& name)
    {
        std::vector<std::string> result;
        for (const Credit* c = credit_list; c; c = c->next) {
            // Compares whole names, so asking for "Ann" does not collect the files of "Ann Bee".
            // An unknown name and a name without files both give an empty result.
            if (name != c->name) continue;
            for (const CreditFile* f = c->files; f; f = f->next) result.emplace_back(f->path);
        }
        return result;
    }

    std::string root_;
    std::string tree_;
};

struct ThanksCase {
    const char* what;
    const char* text;
    CreditSummary expected;  // in list order: the last name line of the file comes first
};

TEST_F(CreditsScanner, ReadsNamesAndDescriptionsFromTheContributorsFile)
{
    const std::string long_text(400, 'x');
    // A line that is not a name line is text for the credit read last, and is dropped when there
    // is none: hence the nickname line becomes Ann Bee's description in one row and vanishes in
    // the next. Joining puts one space between lines but leaves the blanks inside a line alone.
    // The entities are matched without a semicolon, so "&lt;b" turns into "<;b".
    const ThanksCase cases[] = {
        {"two-word name", "Ada Lovelace (<email>ada@example.org</a>)\n", {{"Ada Lovelace", "-"}}},
        {"nickname before the marker is not a name line",
         "Ann Bee (<email>a</a>)\nAda (Countess) Lovelace (<email>x</a>)\n",
         {{"Ann Bee", "Ada (Countess) Lovelace (<email>x</a>)"}}},
        {"nickname line without a current credit is ignored", "Ada (Countess) Lovelace (<email>x</a>)\n", {}},
        {"a tab before the parenthesis is not the marker", "Ann\t(<email>a</a>)\n", {}},
        {"name line right after another", "Ann Bee (<email>a</a>)\nCid Dee (<email>c</a>)\nsome text\n",
         {{"Cid Dee", "some text"}, {"Ann Bee", "-"}}},
        {"descriptions trimmed and joined", "Ann Bee (<email>a</a>)\n  \tfirst  words \t \nsecond\n",
         {{"Ann Bee", "first  words second"}}},
        {"an empty line ends a description", "Ann Bee (<email>a</a>)\none\n\nlost\nCid Dee (<email>c</a>)\ntwo\n",
         {{"Cid Dee", "two"}, {"Ann Bee", "one"}}},
        {"a blank line ends a description too", "Ann Bee (<email>a</a>)\none\n \t \nlost\n", {{"Ann Bee", "one"}}},
        {"Thanks! in any case ends the reading", "Ann Bee (<email>a</a>)\none\ntHaNkS!\nCid Dee (<email>c</a>)\n",
         {{"Ann Bee", "one"}}},
        {"Thanks! with leading blanks is text", "Ann Bee (<email>a</a>)\none\n  Thanks!\n",
         {{"Ann Bee", "one Thanks!"}}},
        {"entities become angle brackets", "Ann Bee (&ltemail&gt&lta&gt)\n&lt;b&gt; c\n", {{"Ann Bee", "<;b>; c"}}},
        {"carriage returns end lines", "Ann Bee (<email>a</a>)\r\none\r\n\r\nlost\r\n", {{"Ann Bee", "one"}}},
    };
    for (const ThanksCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The reading puts its credits in front of those already in the list, so each case has to
        // start from an empty one.
        free_credits();
        write_thanks(c.text);
        read_thanks();
        EXPECT_EQ(summary(), c.expected);
    }
}

TEST_F(CreditsScanner, OverLongLineIsCutAndTheNextLinesKeepTheirMeaning)
{
    // Of the 600 characters, LINE_READ_LIMIT - 1 are kept and the rest are dropped up to the line
    // end. Were the rest handed out as further lines, the description would hold more x's than
    // expected.
    write_thanks("Ann Bee (<email>a</a>)\n" + std::string(600, 'x') + "\nCid Dee (<email>c</a>)\nabc\n");
    read_thanks();
    const CreditSummary expected{{"Cid Dee", "abc"}, {"Ann Bee", std::string(LINE_READ_LIMIT - 1, 'x')}};
    EXPECT_EQ(summary(), expected);
}

// Text read through the library, during which a quit request arrives: close_requested is set as character
// quit_at is read.
struct QuittingText {
    std::string text;
    std::size_t quit_at;
    std::size_t pos = 0;

    // The request is raised before the character is handed over, so the reader gets character
    // quit_at with the request already standing. The cast keeps a byte of 0xFF from looking like
    // EOF.
    static int getc(void* data)
    {
        auto* t = static_cast<QuittingText*>(data);
        if (t->pos == t->quit_at) close_requested = 1;
        return t->pos < t->text.size() ? static_cast<unsigned char>(t->text[t->pos++]) : EOF;
    }
    // Only steps back: the character is still in the text, so the one passed in is not stored. At
    // least one must have been read before.
    static int ungetc(int c, void* data)
    {
        static_cast<QuittingText*>(data)->pos--;
        return c;
    }
    // True as soon as the last character has been taken, without a failed read first, unlike the C
    // library's feof.
    static int feof(void* data)
    {
        auto* t = static_cast<QuittingText*>(data);
        return t->pos >= t->text.size();
    }
    // Serves as both the close and the error query of the table below: closing succeeds and frees
    // nothing, since the test owns the text, and there is never an error to report.
    static int nothing(void*) { return 0; }
    // Block reads deliver nothing, so the text can be had only one character at a time through
    // getc, where the quit request is raised.
    static long read(void*, long, void*) { return 0; }
    static int put(int, void*) { return EOF; }
    static long write(const void*, long, void*) { return 0; }
    static int seek(void*, int) { return -1; }
};

// The library fixes the order of the entries: close, getc, ungetc, read, putc, write, seek, end of
// file, error.
constexpr PACKFILE_VTABLE QUITTING_TEXT = {QuittingText::nothing, QuittingText::getc,  QuittingText::ungetc,
                                           QuittingText::read,    QuittingText::put,   QuittingText::write,
                                           QuittingText::seek,    QuittingText::feof,  QuittingText::nothing};

// A line as long as the file, or a file of nothing but line ends, must not hold a quit up.
TEST(CreditsLineReader, AQuitRequestEndsTheReadingWhereItStands)
{
    struct Case {
        const char* what;
        std::string text;
        int lines;  // read before the quit request ends the reading
    };
    // With the request at character 10, the first row is still inside its only line, so no line
    // counts. In the second, "abc" and its line end take characters 0 to 3 and the request falls
    // in the long line: one line. In the third, characters 0 to 9 are ten empty lines, and the
    // eleventh is not counted.
    const Case cases[] = {
        {"one line as long as the file", std::string(100000, 'x'), 0},
        {"a long line after a short one", "abc\n" + std::string(100000, 'x') + "\nabc\n", 1},
        {"nothing but line ends", std::string(100000, '\n'), 10},
    };
    for (const Case& c : cases) {
        QuittingText text{c.text, 10};
        // The file keeps a pointer to text, which therefore has to live until pack_fclose.
        PACKFILE* file = pack_fopen_vtable(&QUITTING_TEXT, &text);
        ASSERT_NE(file, nullptr);
        char line[LINE_BUFFER_SIZE];
        int lines = 0;
        while (read_line(file, line, nullptr)) lines++;
        pack_fclose(file);
        // The flag belongs to the process: left set, it would stop the next case at once and the
        // tests after it.
        close_requested = 0;
        EXPECT_EQ(lines, c.lines) << c.what;
        // Taking character 10 moves pos to 11, and nothing may be taken after that; a character
        // put back may leave pos lower.
        EXPECT_LE(text.pos, text.quit_at + 1) << c.what << ": the reading went on after the quit request";
    }
}

TEST_F(CreditsScanner, MissingContributorsFileGivesNoCreditsAndNoWalk)
{
    // A source naming a contributor is there to be found, so the empty list comes from the missing
    // contributors file and not from an empty tree.
    write_source("a.c", "Ann Bee\n");
    EXPECT_FALSE(read_thanks_file(thanks().c_str()));
    scan();
    EXPECT_EQ(credit_list, nullptr);
}

struct SearchCase {
    const char* what;
    std::string source;
    bool ann_bee;  // whether "Ann Bee" is credited with the file
};

TEST_F(CreditsScanner, SearchesEachSourceFileUpToTheLineThatEndsItsComment)
{
    // The line holding the end marker is itself not searched, which is why "by Ann Bee" on that
    // line does not count. In the split row, two characters and LINE_READ_LIMIT - 4 spaces put the
    // asterisk at the last place kept and the slash in the dropped part; the comment must still be
    // seen to end there.
    const SearchCase cases[] = {
        {"on the first line", "// Ann Bee wrote this\n", true},
        {"case matters", "// ann bee wrote this\n", false},
        {"on the line before the comment ends", "/* by\n   Ann Bee\n */\n", true},
        {"on the line that ends the comment", "/* by Ann Bee */\n", false},
        {"after the comment", "/* header\n */\n// Ann Bee\n", false},
        {"end marker in the dropped part of a long line", "/*" + std::string(300, ' ') + "*/\nAnn Bee\n", false},
        {"end marker split by the cut of a long line", "/*" + std::string(LINE_READ_LIMIT - 4, ' ') + "*/\nAnn Bee\n",
         false},
        {"without a line end at the end of the file", "// Ann Bee", true},
    };
    for (const SearchCase& c : cases) {
        SCOPED_TRACE(c.what);
        free_credits();
        // Takes the last case's file away together with the tree; write_source makes the folder
        // again.
        fs::remove_all(tree_);
        write_thanks("Ann Bee (<email>a</a>)\n");
        write_source("f.c", c.source);
        scan();
        EXPECT_EQ(files_of("Ann Bee").size(), c.ann_bee ? 1u : 0u);
    }
}

TEST_F(CreditsScanner, SubstringNamesAndRepeatedNames)
{
    // "Ann" is part of "Ann Bee", so both.c counts for both names. Three mentions of Ann Bee over
    // two lines still list the file once.
    write_thanks("Ann (<email>a</a>)\nAnn Bee (<email>b</a>)\nZed (<email>z</a>)\n");
    write_source("both.c", "// Ann Bee and Ann Bee\n// Ann Bee again\n");
    write_source("first.h", "// only Ann here\n");
    scan();
    EXPECT_EQ(files_of("Ann"), (std::vector<std::string>{"both.c", "first.h"}));
    EXPECT_EQ(files_of("Ann Bee"), (std::vector<std::string>{"both.c"}));
    EXPECT_TRUE(files_of("Zed").empty());
}

TEST_F(CreditsScanner, ReadsOnlyTheSixExtensionsAndSkipsLibAndObj)
{
    // The names cover the edges of both rules. Extensions match in any case, but only the last one
    // counts, so k.c.bak is left out. Folders called lib or obj are skipped in any case and at any
    // depth, but only by their whole name: lib2 and objects are entered.
    write_thanks("Ann Bee (<email>a</a>)\n");
    for (const char* name : {"a.c", "b.CPP", "c.h", "d.Inc", "e.s", "f.ASM", "g.txt", "h.cc", "i.hpp", "j", "k.c.bak",
                             "Lib/l.c", "OBJ/m.c", "oBj/n.c", "lib2/o.c", "sub/lib/p.c", "sub/q.c", "objects/r.c"})
        write_source(name, "// Ann Bee\n");
    scan();
    const std::vector<std::string> expected{"a.c",  "b.CPP",  "c.h",     "d.Inc",      "e.s",
                                            "f.ASM", "lib2/o.c", "objects/r.c", "sub/q.c"};
    EXPECT_EQ(files_of("Ann Bee"), expected);
}

TEST_F(CreditsScanner, SortsByFileCountThenNameAndFilesByPath)
{
    // Thanks order: cid, Cid (same name but for case), bob, Amy, dan. Amy and bob get two files, dan one.
    write_thanks("cid (<email>c</a>)\nCid (<email>C</a>)\nbob (<email>b</a>)\nAmy (<email>a</a>)\ndan (<email>d</a>)\n");
    write_source("B.c", "// bob Amy dan\n");
    write_source("a.c", "// bob Amy\n");
    write_source("sub/A0.h", "// nobody\n");
    scan();
    std::vector<std::string> names;
    for (const Credit* c = credit_list; c; c = c->next) names.emplace_back(c->name);
    // Amy and bob tie at two files and go by name without regard to case; dan follows with one.
    // The two Cids have none and tie in name as well: Cid stays in front, where the reading had
    // put it as the later line.
    EXPECT_EQ(names, (std::vector<std::string>{"Amy", "bob", "dan", "Cid", "cid"}));
    EXPECT_EQ(files_of("bob"), (std::vector<std::string>{"a.c", "B.c"}));
}

TEST_F(CreditsScanner, SortCreditFilesIgnoresCase)
{
    // The nodes are linked by hand from last to first, giving Z.h, a.c, B.c, sub/a.c. They sit on
    // the stack and point at literals, so this credit must never get into credit_list, which
    // free_credits releases. By plain character codes B.c and Z.h would both come before a.c.
    CreditFile c{const_cast<char*>("sub/a.c"), nullptr};
    CreditFile b{const_cast<char*>("B.c"), &c};
    CreditFile a{const_cast<char*>("a.c"), &b};
    CreditFile z{const_cast<char*>("Z.h"), &a};
    Credit credit{const_cast<char*>("x"), nullptr, &z, nullptr};
    sort_credit_files(&credit.files);
    std::vector<std::string> paths;
    for (const CreditFile* f = credit.files; f; f = f->next) paths.emplace_back(f->path);
    EXPECT_EQ(paths, (std::vector<std::string>{"a.c", "B.c", "sub/a.c", "Z.h"}));
}

TEST_F(CreditsScanner, WalkEndsOnALinkToAnAncestorAndStaysInsideTheTree)
{
    write_thanks("Ann Bee (<email>a</a>)\n");
    write_source("sub/deep/a.c", "// Ann Bee\n");
    write_source("real/b.c", "// Ann Bee\n");
    write(root_ + "/outside/c.c", "// Ann Bee\n");
    // This link leads from sub/deep back to the tree's root, and the next one from sub to itself;
    // following either would go round without end.
    ASSERT_EQ(symlink("../..", (tree_ + "/sub/deep/up").c_str()), 0);
    ASSERT_EQ(symlink(".", (tree_ + "/sub/here").c_str()), 0);
    // Leads to a folder inside the tree that is no ancestor of the link, so it is walked like any
    // other and b.c is listed under both paths.
    ASSERT_EQ(symlink("real", (tree_ + "/alias").c_str()), 0);
    // A linked folder and, below, a linked file whose targets lie beside the tree: neither may be
    // credited, although both name Ann Bee.
    ASSERT_EQ(symlink("../outside", (tree_ + "/away").c_str()), 0);
    ASSERT_EQ(symlink("../outside/c.c", (tree_ + "/away.c").c_str()), 0);
    ASSERT_EQ(mkfifo((tree_ + "/pipe.c").c_str(), 0600), 0);  // opening it would wait for a writer
    scan();
    EXPECT_EQ(files_of("Ann Bee"), (std::vector<std::string>{"alias/b.c", "real/b.c", "sub/deep/a.c"}));
}

// The tree's root: the folder above the executable's, or the folder of what its "docs" links to (the
// packaged game's data), and never a root that does not fit the buffers.
TEST_F(CreditsScanner, TheTreeIsWhereTheContributorsFileIs)
{
    char root[PATH_BUFFER_SIZE];
    const std::string own = root_ + "/own";
    // A docs that is a real folder leaves the root as the folder given.
    fs::create_directories(own + "/docs/src");
    ASSERT_TRUE(credits_tree_root(own.c_str(), root));
    EXPECT_EQ(std::string(root), own);

    const std::string shared = root_ + "/share/games/vexmoor";
    const std::string packaged = root_ + "/lib/games/vexmoor";
    fs::create_directories(shared + "/docs/src");
    fs::create_directories(packaged + "/bin");
    // The target is relative to the folder holding the link: three steps up from lib/games/vexmoor
    // is root_, and from there it goes down into share.
    ASSERT_EQ(symlink("../../../share/games/vexmoor/docs", (packaged + "/docs").c_str()), 0);
    ASSERT_TRUE(credits_tree_root(packaged.c_str(), root));
    // The root found through a link is a resolved path, so the expected one is resolved too, in
    // case the temporary folder is itself reached through a link.
    EXPECT_EQ(std::string(root), fs::canonical(shared).string());

    const std::string dangling = root_ + "/dangling";
    fs::create_directories(dangling);
    // A link that leads nowhere is no failure: the root falls back to the folder given.
    ASSERT_EQ(symlink("nowhere", (dangling + "/docs").c_str()), 0);
    ASSERT_TRUE(credits_tree_root(dangling.c_str(), root));
    EXPECT_EQ(std::string(root), dangling);

    // As many characters as the buffer has places leave none for the ending zero, so this is the
    // shortest path that cannot fit.
    const std::string too_long(PATH_BUFFER_SIZE, 'x');
    EXPECT_FALSE(credits_tree_root(too_long.c_str(), root));
}

// A packaged tree: the walk from the executable's tree finds the sources beside the linked contributors
// file, with their paths relative to that folder.
TEST_F(CreditsScanner, APackagedTreeIsWalkedWhereItsDocsLinkLeads)
{
    write(root_ + "/share/docs/src/thanks._tx", "Ann Bee (<email>a</a>)\n");
    write(root_ + "/share/title/show.cpp", "// Ann Bee\n");
    // Names Ann Bee in the executable's own tree, so it would show up in the result if the walk
    // started there instead of where docs leads.
    write(tree_ + "/bin/stray.cpp", "// Ann Bee\n");
    ASSERT_EQ(symlink("../share/docs", (tree_ + "/docs").c_str()), 0);
    char root[PATH_BUFFER_SIZE];
    ASSERT_TRUE(credits_tree_root(tree_.c_str(), root));
    scan_credits_in(root, (tree_ + "/docs/src/thanks._tx").c_str());
    EXPECT_EQ(files_of("Ann Bee"), (std::vector<std::string>{"title/show.cpp"}));
}

// A directory named so that its full path has exactly the given length.
std::string directory_of_length(const std::string& base, std::size_t length)
{
    std::string path = base;
    while (path.size() < length) {
        const std::size_t room = length - path.size() - 1;  // after the separator
        // Keeps each name within 200 characters, as file systems commonly allow no more than 255.
        // Splitting only above 200 leaves at least 100 for the next name, so none comes out empty.
        // From a base of 40 to a length of 252: room is 211, so 100 are taken and the path is 141
        // long; then room is 110, all of it is taken, and 141 + 1 + 110 = 252.
        std::size_t part = room > 200 ? 100 : room;
        path += "/" + std::string(part, 'd');
    }
    return path;
}

TEST_F(CreditsScanner, SkipsPathsThatDoNotFitTheBuffers)
{
    write_thanks("Ann Bee (<email>a</a>)\n");
    // The walk composes "<directory>/*.*" in 256 characters: a directory path of 251 fits, 252 does not.
    const std::string fits = directory_of_length(tree_ + "/f", PATH_BUFFER_SIZE - 5);
    // The pattern's four characters and the ending zero take 5 places: 251 + 5 fills the 256
    // exactly, 252 + 5 is one too many. "/a.c" is as long as the pattern, so the file's own path
    // just fits as well.
    const std::string too_long = directory_of_length(tree_ + "/t", PATH_BUFFER_SIZE - 4);
    write(fits + "/a.c", "// Ann Bee\n");
    write(too_long + "/b.c", "// Ann Bee\n");
    write(directory_of_length(tree_ + "/x", 600) + "/c.c", "// Ann Bee\n");
    scan();
    const std::vector<std::string> found = files_of("Ann Bee");
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(tree_ + "/" + found[0], fits + "/a.c");
}

// The lit pixels of the line where the walk shows the file it searches.
int progress_line_pixels()
{
    int lit = 0;
    // Eight rows, the height of the library's built-in font; on a screen 480 high they are 248 to
    // 255. Any colour but black counts as lit, so the screen has to be cleared before the walk.
    for (int y = SCREEN_H / 2 + 8; y < SCREEN_H / 2 + 16; y++)
        for (int x = 0; x < SCREEN_W; x++) lit += getpixel(screen, x, y) != 0;
    return lit;
}

// The scan's work grows with the contributors file and the tree (a huge file, a deep tree, a thousand names to
// sort): a quit request stops each step where it stands.
TEST_F(CreditsScanner, AQuitRequestStopsEveryStepOfTheScan)
{
    write_thanks("Ann Bee (<email>a</a>)\nZed (<email>z</a>)\n");
    write_source("a.c", "// Ann Bee\n");
    write_source("sub/b.c", "// Zed\n");

    // Set before the reading starts: the file still opens, so the call returns true, but no name
    // may be taken from it.
    close_requested = 1;
    EXPECT_TRUE(read_thanks_file(thanks().c_str()));
    EXPECT_EQ(credit_list, nullptr) << "the contributors file was read";
    close_requested = 0;

    // Read again without a request, so that the walk and the sort below have names to work on.
    read_thanks();
    const int old_background = text_mode(0);  // as start-up shows the progress
    clear_bitmap(screen);
    close_requested = 1;
    walk_source_tree(tree_.c_str());
    text_mode(old_background);
    EXPECT_EQ(*allegro_errno, 0) << "the stopped walk left the library an error";
    // A walk that visited the files without searching them would leave the credits just as empty;
    // only the progress it draws tells the two apart.
    EXPECT_EQ(progress_line_pixels(), 0) << "the walk went from file to file";
    EXPECT_TRUE(files_of("Ann Bee").empty()) << "the tree was searched";
    EXPECT_TRUE(files_of("Zed").empty()) << "the tree was searched";
    // Still under the request. Neither name has a file, so a sort would go by name and bring Ann
    // Bee to the front; Zed staying first shows that nothing was moved.
    sort_credits();
    close_requested = 0;
    EXPECT_EQ(summary(), (CreditSummary{{"Zed", "-"}, {"Ann Bee", "-"}})) << "the names were sorted";
}

TEST_F(CreditsScanner, FreeCreditsEmptiesTheList)
{
    // Gives the list every part that has to be released: names, a description and files. TearDown
    // calls free_credits once more on the emptied list.
    write_thanks("Ann Bee (<email>a</a>)\nsome words\nCid Dee (<email>c</a>)\n");
    write_source("a.c", "// Ann Bee Cid Dee\n");
    scan();
    ASSERT_NE(credit_list, nullptr);
    free_credits();
    EXPECT_EQ(credit_list, nullptr);
}

}  // namespace
}  // namespace vexmoor

namespace vexmoor {
namespace {

// The project's own contributors file, found from this test's source folder.
std::string project_thanks_file()
{
    // Two steps up from this source's folder is the project's root. The path is tidied as text
    // alone, without looking at the disk; if the compiler was given a relative path, it holds only
    // from the folder the compiler ran in.
    return (std::filesystem::path(__FILE__).parent_path() / "../../docs/src/thanks._tx").lexically_normal();
}

TEST(ProjectThanksFile, CreditsEveryWorkWithADescription)
{
    // This test has no fixture, so it empties the shared list itself, here and at the end.
    free_credits();
    ASSERT_TRUE(read_thanks_file(project_thanks_file().c_str()));
    std::vector<std::string> names;
    for (const Credit* c = credit_list; c; c = c->next) {
        names.emplace_back(c->name);
        // A description is missing when no text follows the name line directly, since an empty
        // line would already end it.
        EXPECT_NE(c->description, nullptr) << c->name;
    }
    // The list is only read, not sorted, so this is the file's order backwards: a work added at
    // the end of the file belongs at the front here.
    const std::vector<std::string> expected{"CMake",    "Google Benchmark", "GoogleTest", "FreeType",
                                            "TimGM6mb", "DejaVu",           "URW++",      "Allegro 4"};
    EXPECT_EQ(names, expected);
    free_credits();
}

}  // namespace
}  // namespace vexmoor
