// scroller_text_test.cpp -- the welcome text that scrolls along the bottom of the title screen.
// Built on GoogleTest.
#include <gtest/gtest.h>

#include <cstring>

#include "title/scroller_text.h"
#include "title/title.h"
#include "title/title_screen.h"

namespace vexmoor {
namespace {

TEST(ScrollerText, SixSentencesEachFollowedByThirtyTwoSpaces)
{
    init_scroller_text();
    ASSERT_NE(scroller_text, nullptr);
    EXPECT_EQ(scroller_length, static_cast<int>(std::strlen(scroller_text)));
    // Only the opening is compared, up to the length of first.
    const char* first = "Welcome to the Vexmoor II demonstr...erm, to the Orlenfest entry of Pranwick";
    EXPECT_EQ(std::strncmp(scroller_text, first, std::strlen(first)), 0);

    const char* blanks = "                                ";  // 32
    int sentences = 0;
    // strstr lands on the start of the next run and the step of 32 moves just past it, so a 33rd
    // space would be the character found there. After the final run p stands on the terminator,
    // strstr returns null and the loop ends with one count per run.
    for (const char* p = scroller_text; (p = std::strstr(p, blanks)); sentences++) {
        p += 32;
        EXPECT_NE(*p, ' ') << "a run of more than 32 spaces";
    }
    EXPECT_EQ(sentences, 6);
    EXPECT_EQ(std::strcmp(scroller_text + scroller_length - 32, blanks), 0) << "the text ends with 32 spaces";
    EXPECT_NE(std::strstr(scroller_text, "faster then you nukes, so you can use only one nuke during the whole game."),
              nullptr);
}

}  // namespace
}  // namespace vexmoor
