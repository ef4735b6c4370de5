// The header-only rules that both programs share through the filter module.

#include "processor/filters/descriptionfile.h"

#include "tests/support/printers.h"

#include <gtest/gtest.h>

namespace {

TEST(DescriptionFile, LastFourCharactersGiveWayToTxt) {
    const struct {
        const char* picture;
        const char* description;
    } cases[] = {
        {"/p/Beach.jpg", "/p/Beach.txt"},
        {"/p/Beach.jpeg", "/p/Beach..txt"}, // four characters, not the extension
        {"/p/Beach", "/p/B.txt"},
        {"a.b", ".txt"}, // shorter than four characters: nothing is kept
        {"", ".txt"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(pictures::descriptionFilePath(QString::fromUtf8(c.picture)),
                  QString::fromUtf8(c.description))
            << c.picture;
    }
}

} // namespace
