// The README and the manual page quote what the program shows: every
// Japanese quote in them, 「…」 or "…", must be a text of the program's own
// sources, so that a changed message cannot leave its quotes behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path SourceDir = MABRIN_SOURCE_DIR;

std::string ReadWhole(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The program's texts: its sources, its window layout, its desktop entry and
// metainfo. Tests, benchmarks, fuzz targets, docs and build trees are left
// out, so that a quote found only there does not pass.
std::string ProgramTexts()
{
    const std::set<std::string> notProgram = {"tests", "bench", "fuzz", "docs", "scripts"};
    const std::set<std::string> textFiles = {".cpp", ".h", ".ui", ".desktop", ".xml"};
    std::string texts;
    for (const fs::directory_entry& top : fs::directory_iterator(SourceDir)) {
        const std::string name = top.path().filename().string();
        if (!top.is_directory() || notProgram.count(name) > 0 || name.rfind("build", 0) == 0 || name[0] == '.')
            continue;
        for (const fs::directory_entry& file : fs::recursive_directory_iterator(top.path()))
            if (file.is_regular_file() && textFiles.count(file.path().extension().string()) > 0)
                texts += ReadWhole(file.path()) + '\n';
    }
    return texts;
}

// What a manual page's line shows: its escapes for a hyphen and for nothing.
std::string Unescaped(std::string text)
{
    for (const auto& [escape, shown] : {std::pair<std::string, std::string>{"\\-", "-"}, {"\\&", ""}}) {
        for (std::size_t at = text.find(escape); at != std::string::npos; at = text.find(escape, at + shown.size()))
            text.replace(at, escape.size(), shown);
    }
    return text;
}

bool HasNonAscii(const std::string& text)
{
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80) return true;
    return false;
}

// Every 「…」, nested ones each on their own, and every "…" on one line that
// holds more than ASCII.
std::vector<std::string> Quotes(const std::string& text)
{
    std::vector<std::string> quotes;
    const std::string open = "「";
    const std::string close = "」";
    std::vector<std::size_t> starts;
    for (std::size_t at = 0; at < text.size(); ++at) {
        if (text.compare(at, open.size(), open) == 0) {
            starts.push_back(at + open.size());
        } else if (text.compare(at, close.size(), close) == 0 && !starts.empty()) {
            quotes.push_back(text.substr(starts.back(), at - starts.back()));
            starts.pop_back();
        }
    }
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        for (std::size_t start = line.find('"'); start != std::string::npos;) {
            const std::size_t end = line.find('"', start + 1);
            if (end == std::string::npos) break;
            const std::string quoted = line.substr(start + 1, end - start - 1);
            if (HasNonAscii(quoted)) quotes.push_back(quoted);
            start = line.find('"', end + 1);
        }
    }
    return quotes;
}

// The quote with its k-th figure (digits and thousands separators) written as
// the placeholder %k, as a text with figures filled in is written in the
// sources: 「取込最大行数は1000件です。」 is 取込最大行数は%1件です。.
std::string WithPlaceholders(const std::string& quote)
{
    std::string text;
    int figures = 0;
    for (std::size_t at = 0; at < quote.size();) {
        if (quote[at] < '0' || quote[at] > '9') {
            text += quote[at++];
            continue;
        }
        while (at < quote.size() && ((quote[at] >= '0' && quote[at] <= '9') || quote[at] == ',')) ++at;
        text += '%' + std::to_string(++figures);
    }
    return text;
}

// Quotes that are not one of the program's texts in one piece: built from
// parts (each part must be in the sources), or not the program's at all
// (no parts), with the reason.
struct KnownQuote {
    const char* Quote;
    std::vector<std::string> Parts;
    const char* Why;
};

const std::vector<KnownQuote> KnownQuotes = {
    {"ファイル名: ファイルに保存できませんでした。理由",
     {"ファイルに保存できませんでした。"},
     "file name and reason filled in"},
    {"name: ファイルに保存できませんでした。reason",
     {"ファイルに保存できませんでした。"},
     "file name and reason filled in"},
    {"銀行への依頼を印刷...", {"銀行への依頼", "%1を印刷(&P)..."}, "the paper's name in a button"},
    {"銀行への依頼をPDFに保存...", {"銀行への依頼", "%1をPDFに保存(&F)..."}, "the paper's name in a button"},
    {"照合の結果を印刷...", {"照合の結果", "%1を印刷(&P)..."}, "the paper's name in a button"},
    {"照合の結果をPDFに保存...", {"照合の結果", "%1をPDFに保存(&F)..."}, "the paper's name in a button"},
    {"受け取る金額の計 + 手元の現金 = 必要な金額",
     {"受け取る金額の計 %1円 ＋ 手元の現金 %2円 ＝ 必要な金額 %3円"},
     "the check line with its figures"},
    {"多すぎます: 10円 3枚", {"多すぎます: "}, "a denomination and its count filled in"},
    {"ファイルから読み込む (Ctrl+O)", {"ファイルから読み込む", "%1 (%2)"}, "an action and its key in a tooltip"},
    {"10000円 1枚", {"%1 %2枚"}, "a denomination's name and its count"},
    {"10000円を使う", {"を使う"}, "a denomination's name in a check box's name"},
    {"合計 21,113円", {"\"合計 \""}, "the 一覧表's total with its figure"},
    {"使用しない金種: 2000", {"使用しない金種: "}, "the denominations left out"},
    {"足りません: 1000円 2枚", {"足りません: "}, "a denomination and its count filled in"},
    {"田中 太郎", {}, "a name in an example sheet"},
    {"元に戻す・やり直し", {}, "the README's own section"},
    {"全部かゼロか", {}, "the README's own words for a save"},
    {"金種、TAB、枚数", {}, "the README's description of a line"},
    {"Unicode テキスト", {}, "a spreadsheet's file format"},
    {"できない", {}, "the desktop's cursor"},
    {"開く", {}, "Qt's file dialog"},
    {"PDF に出力", {}, "the system's print dialog"},
    {"マブリン計算で開く", {}, "the file manager's menu"},
};

TEST(DocQuotes, EveryQuoteOfTheReadmeAndManualIsAProgramText)
{
    const std::string program = ProgramTexts();
    ASSERT_NE(program.find("TFSub"), std::string::npos) << "no sources found under " << SourceDir;
    std::set<std::string> knownUsed;
    for (const char* doc : {"README.md", "docs/MabrinCalc.1.in"}) {
        const std::vector<std::string> quotes = Quotes(Unescaped(ReadWhole(SourceDir / doc)));
        EXPECT_GT(quotes.size(), 10u) << doc;
        for (const std::string& quote : quotes) {
            if (program.find(quote) != std::string::npos || program.find(WithPlaceholders(quote)) != std::string::npos)
                continue;
            const auto known = std::find_if(KnownQuotes.begin(), KnownQuotes.end(),
                                            [&](const KnownQuote& k) { return quote == k.Quote; });
            if (known == KnownQuotes.end()) {
                ADD_FAILURE() << doc << " quotes 「" << quote << "」, which no program text holds";
                continue;
            }
            knownUsed.insert(quote);
            for (const std::string& part : known->Parts)
                EXPECT_NE(program.find(part), std::string::npos) << doc << " 「" << quote << "」: no part " << part;
        }
    }
    for (const KnownQuote& known : KnownQuotes)
        EXPECT_EQ(knownUsed.count(known.Quote), 1u) << "「" << known.Quote << "」 is quoted nowhere any more";
}

TEST(DocQuotes, QuotesAreFoundAsWritten)
{
    const struct {
        const char* Label;
        std::string Text;
        std::vector<std::string> Quotes;
    } cases[] = {
        {"corner brackets", "押すと「読込」の画面", {"読込"}},
        {"nested: each", "「行 12: 「12,345円予定」は」", {"12,345円予定", "行 12: 「12,345円予定」は"}},
        {"a closing bracket alone", "」「読込」", {"読込"}},
        {"double quotes with Japanese", "shows \"合計 0円\" and \"plain\"", {"合計 0円"}},
        {"a quote mark left open", "say \"合計", {}},
        {"manual page escapes", Unescaped("「\\-\\-sheet で\\&」"), {"--sheet で"}},
    };
    for (const auto& c : cases) EXPECT_EQ(Quotes(c.Text), c.Quotes) << c.Label;
}

TEST(DocQuotes, FiguresOfAQuoteStandForThePlaceholdersInTheirOrder)
{
    EXPECT_EQ(WithPlaceholders("取込最大行数は1000件です。"), "取込最大行数は%1件です。");
    EXPECT_EQ(WithPlaceholders("受け取る 12,345円 と 8円"), "受け取る %1円 と %2円");
    EXPECT_EQ(WithPlaceholders("読込"), "読込");
}

}  // namespace
