// docs/changelog is the Debian changelog the package ships: its newest entry
// must be the project's version, in Debian's format, so that a new version
// cannot be released without its entry.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace {

std::vector<std::string> ChangelogLines()
{
    std::ifstream in(std::string(MABRIN_SOURCE_DIR) + "/docs/changelog");
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(Changelog, TheNewestEntryIsTheProjectVersionInDebianFormat)
{
    const std::vector<std::string> lines = ChangelogLines();
    ASSERT_FALSE(lines.empty());
    std::smatch heading;
    ASSERT_TRUE(std::regex_match(lines[0], heading, std::regex(R"(mabrincalc \(([^)]+)\) [a-z-]+; urgency=[a-z]+)")))
        << lines[0];
    EXPECT_EQ(heading[1].str(), MABRIN_VERSION) << "the project's version has no entry at the top of docs/changelog";

    // The entry: a blank line, its items, a blank line, then the trailer.
    const std::regex item(R"(  \* \S.*|    \S.*)");
    const std::regex trailer(
        R"( -- [^<]+ <[^>]+>  [A-Z][a-z]{2}, \d{1,2} [A-Z][a-z]{2} \d{4} \d{2}:\d{2}:\d{2} [+-]\d{4})");
    ASSERT_GT(lines.size(), 4u);
    EXPECT_EQ(lines[1], "");
    std::size_t at = 2;
    for (; at < lines.size() && std::regex_match(lines[at], item); ++at) {}
    EXPECT_GT(at, 2u) << "the newest entry lists no change";
    ASSERT_LT(at + 1, lines.size());
    EXPECT_EQ(lines[at], "") << "line " << at + 1;
    EXPECT_TRUE(std::regex_match(lines[at + 1], trailer)) << lines[at + 1];
}

}  // namespace
