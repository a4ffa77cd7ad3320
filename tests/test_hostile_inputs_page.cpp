// The page of hostile inputs names, in the last cell of each row, the tests that keep the row
// true ("same" for the row above's): every test it names must exist in this program, so that a
// renamed or removed test cannot leave a row unguarded. On Windows a row may name a test that
// tests/WINDOWS.md lists as left out of the Windows build; that list, and every test WINDOWS.md
// names, are held to the tests that exist too.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::set<std::string> RegisteredTests() {
    std::set<std::string> names;
    const auto* unit = ::testing::UnitTest::GetInstance();
    for (int i = 0; i < unit->total_test_suite_count(); ++i) {
        const auto* suite = unit->GetTestSuite(i);
        for (int j = 0; j < suite->total_test_count(); ++j)
            names.insert(std::string(suite->name()) + "." + suite->GetTestInfo(j)->name());
    }
    return names;
}

std::string ReadPage(const std::string& path) {
    std::ifstream in(path);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The tests a text names, as `Suite.Test`.
std::set<std::string> NamedTests(const std::string& text) {
    static const std::regex named("`([A-Za-z0-9_]+\\.[A-Za-z0-9_]+)`");
    std::set<std::string> names;
    for (std::sregex_iterator m(text.begin(), text.end(), named), end; m != end; ++m)
        names.insert((*m)[1].str());
    return names;
}

// The lines of the section of a Markdown page under the heading `heading` ("## ..."), to the next
// heading of its level.
std::string Section(const std::string& page, const std::string& heading) {
    const auto start = page.find("\n" + heading + "\n");
    if (start == std::string::npos) return {};
    const auto body = start + heading.size() + 2;
    return page.substr(body, page.find("\n## ", body) - body);
}

const char* const kLeftOutOnWindows = "## Left out of the Windows build";

// The tests left out of the Windows build, which the program does not hold there.
std::set<std::string> AbsentHere() {
#ifdef _WIN32
    return NamedTests(Section(ReadPage(ZARN_WINDOWS_NOTES), kLeftOutOnWindows));
#else
    return {};
#endif
}

// The last cell of every row of the page's table, headers and rule left out.
std::vector<std::string> LastCells(const std::string& page) {
    std::vector<std::string> cells;
    std::istringstream lines(page);
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind("| ", 0) != 0 || line.size() < 2 || line.back() != '|') continue;
        const std::string row = line.substr(0, line.size() - 1);
        const std::string cell = row.substr(row.rfind('|') + 1);
        if (cell.find("Test") != std::string::npos && cell.find('`') == std::string::npos)
            continue;  // the header
        cells.push_back(cell);
    }
    return cells;
}

}  // namespace

TEST(HostileInputsPage, EveryRowNamesTestsThatExist) {
    std::ifstream in(ZARN_DOCS_DIR "/hostile-inputs.md");
    ASSERT_TRUE(in) << "docs/hostile-inputs.md introuvable";
    const std::string page{std::istreambuf_iterator<char>(in), {}};
    const std::set<std::string> registered = RegisteredTests();
    const std::set<std::string> absent = AbsentHere();

    const std::vector<std::string> cells = LastCells(page);
    ASSERT_FALSE(cells.empty());
    bool above = false;  // whether the row above named a test, for "same"
    for (const std::string& cell : cells) {
        SCOPED_TRACE(cell);
        if (cell.find("same") != std::string::npos && cell.find('`') == std::string::npos) {
            EXPECT_TRUE(above) << "« same » sous une ligne qui ne nomme aucun test";
            continue;
        }
        const std::set<std::string> names = NamedTests(cell);
        for (const std::string& name : names)
            EXPECT_TRUE(registered.count(name) || absent.count(name)) << name << " n'existe pas";
        EXPECT_FALSE(names.empty()) << "ligne sans test";
        above = !names.empty();
    }
}

// The Windows notes name tests that exist, but where the Windows build leaves them out: a test
// renamed, or back in the Windows build, leaves no stale line.
TEST(HostileInputsPage, TheWindowsNotesNameTestsOfTheLinuxBuild) {
    const std::string notes = ReadPage(ZARN_WINDOWS_NOTES);
    ASSERT_FALSE(notes.empty()) << "tests/WINDOWS.md introuvable";
    const std::set<std::string> leftOut = NamedTests(Section(notes, kLeftOutOnWindows));
    EXPECT_FALSE(leftOut.empty()) << "section « " << kLeftOutOnWindows << " » vide ou absente";
    const std::set<std::string> registered = RegisteredTests();
    const std::set<std::string> absent = AbsentHere();
    for (const std::string& name : NamedTests(notes)) {
        const bool expected = !absent.count(name);
        EXPECT_EQ(registered.count(name) == 1, expected)
            << name << (expected ? " n'existe pas" : " existe dans ce programme");
    }
}
