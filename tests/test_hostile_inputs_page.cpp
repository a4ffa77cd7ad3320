// The page of hostile inputs names, in the last cell of each row, the tests that keep the row
// true ("same" for the row above's): every test it names must exist in this program, so that a
// renamed or removed test cannot leave a row unguarded.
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
    const std::regex named("`([A-Za-z0-9_]+\\.[A-Za-z0-9_]+)`");

    const std::vector<std::string> cells = LastCells(page);
    ASSERT_FALSE(cells.empty());
    bool above = false;  // whether the row above named a test, for "same"
    for (const std::string& cell : cells) {
        SCOPED_TRACE(cell);
        if (cell.find("same") != std::string::npos && cell.find('`') == std::string::npos) {
            EXPECT_TRUE(above) << "« same » sous une ligne qui ne nomme aucun test";
            continue;
        }
        int found = 0;
        for (std::sregex_iterator m(cell.begin(), cell.end(), named), end; m != end; ++m, ++found)
            EXPECT_TRUE(registered.count((*m)[1].str())) << (*m)[1].str() << " n'existe pas";
        EXPECT_GT(found, 0) << "ligne sans test";
        above = found > 0;
    }
}
