// test_submission_form.cpp -- the parts of a submission's form as they arrive in pieces: one name and
// one recording are taken, everything else is refused with its status and reason, and a recording too
// large is read on without being kept.
// Built on GoogleTest.
#include <gtest/gtest.h>

#include <vector>

#include "server/submission_form.h"

namespace vexmoor::scores {
namespace {

struct Piece {
    const char* field;
    std::uint64_t offset;  // within its part: 0 starts a part
    std::string data;
};

TEST(SubmissionFormTest, TakesOrRefusesTheParts)
{
    const std::string big(600, 'r');
    const struct {
        const char* what;
        std::vector<Piece> pieces;
        bool damaged;
        int status;
        const char* reason;  // a part of it
    } cases[] = {
        {"a name and a recording", {{"name", 0, "Ann"}, {"replay", 0, "VXRP"}, {"replay", 4, "1234"}}, false, 0, ""},
        {"the recording first", {{"replay", 0, "VXRP"}, {"name", 0, "Ann"}}, false, 0, ""},
        {"an empty name", {{"name", 0, ""}, {"replay", 0, "VXRP"}}, false, 0, ""},  // judged by the name's check
        {"no recording", {{"name", 0, "Ann"}}, false, 400, "no field \"replay\""},
        {"no name", {{"replay", 0, "VXRP"}}, false, 400, "no field \"name\""},
        {"two names", {{"name", 0, "Ann"}, {"name", 0, "Bob"}, {"replay", 0, "V"}}, false, 400, "other fields"},
        {"another field", {{"name", 0, "Ann"}, {"admin", 0, "1"}, {"replay", 0, "V"}}, false, 400, "other fields"},
        {"a name of 257 bytes", {{"name", 0, std::string(200, 'a')}, {"name", 200, std::string(57, 'a')}}, false, 400,
         "far too long"},
        {"a recording one byte too large", {{"name", 0, "Ann"}, {"replay", 0, big}, {"replay", 600, std::string(425, 'r')}},
         false, 413, "at most 1024 bytes"},
        {"a damaged body", {{"name", 0, "Ann"}, {"replay", 0, "VXRP"}}, true, 400, "damaged multipart body"},
    };
    for (const auto& c : cases) {
        SubmissionForm form(1024);
        for (const Piece& p : c.pieces)
            if (!form.take(p.field, p.offset, p.data)) break;
        if (c.damaged) form.damaged();
        const FormVerdict verdict = form.finish();
        EXPECT_EQ(verdict.status, c.status) << c.what << ": " << verdict.error;
        EXPECT_NE(verdict.error.find(c.reason), std::string::npos) << c.what << ": " << verdict.error;
        if (c.status == 0) {
            EXPECT_EQ(form.name(), c.pieces[0].field == std::string("name") ? c.pieces[0].data : "Ann") << c.what;
        }
    }
}

TEST(SubmissionFormTest, ReadsOnATooLargeRecordingWithoutKeepingIt)
{
    SubmissionForm form(1024);
    EXPECT_TRUE(form.take("name", 0, "Ann"));
    EXPECT_TRUE(form.take("replay", 0, std::string(1000, 'r')));
    for (int i = 1; i <= 100; i++) EXPECT_TRUE(form.take("replay", 1000 * std::uint64_t(i), std::string(1000, 'r')));
    EXPECT_TRUE(form.replay().empty()) << "nothing of it is kept";
    EXPECT_EQ(form.finish().status, 413);
}

TEST(SubmissionFormTest, StopsReadingAtMoreThanFourParts)
{
    SubmissionForm form(1024);
    EXPECT_TRUE(form.take("name", 0, "Ann"));
    EXPECT_TRUE(form.take("replay", 0, "VXRP"));
    EXPECT_FALSE(form.take("name", 0, "Ann")) << "a refused form needs no more of its body";
    EXPECT_FALSE(form.take("replay", 0, "more"));
    EXPECT_EQ(form.finish().status, 400);
}

}  // namespace
}  // namespace vexmoor::scores
