/*
 * Turns the program's arguments into one checked, unchanging description of the work, then answers
 * at once or reads the inputs and prints or hands on the result. The constructor does all parsing
 * and stores a problem as text instead of printing it; AnswerBeforeWork later reports it with an
 * exit status. PrintText and WritePapers both go through ReadFiles, which merges the inputs into
 * one row list with parallel names, and they differ only in where that list goes.
 * GuardStandardStreams has to run before AnswerBeforeWork, which reads the flags it sets, and
 * NameTheApplication before anything that prints the program's name.
 */
#include "app/CommandLine.h"

#include <fcntl.h>
#include <unistd.h>

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <optional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "app/GuiPart.h"
#include "core/Breakdown.h"
#include "core/CommandLineText.h"
#include "core/ImportScanner.h"
#include "core/RowBreakdown.h"
#include "qtcore/QtTexts.h"
#include "rtl/DateTime.h"
#include "rtl/FileFailure.h"
#include "sheet/SheetReader.h"

namespace {

// Window is also what remains when no output option was given or parsing failed, so it does not by
// itself mean that a window should open. Pdf stands for --pdf, --slips or both.
enum class Mode { Window, Counts, Table, Json, Pdf };

const QString StandardInput = QStringLiteral("-");

// Standard input and output as the program found them before anything was
// opened: closed ones were given /dev/null in their place.
bool standardInputClosed = false;
// Both flags are set by GuardStandardStreams and read by AnswerBeforeWork. They are needed
// because, once /dev/null is in place, a closed stream can no longer be told from an open one by
// using it.
bool standardOutputClosed = false;

// An argument whose bytes a QString cannot hold (a file name that is not
// UTF-8) stands in the parser's list as this mark and its index, so that
// its bytes are taken from argv when it is used; an option keeps its name
// before the "=".
constexpr QChar ByteArgumentMark(0xE000);

// Options and texts in Japanese, then English.
QString Bilingual(const char* japanese, const char* english)
{
    return QString::fromUtf8(japanese) + QLatin1Char('\n') + QString::fromUtf8(english);
}

}  // namespace

// The arguments read by Qt's parser and checked.
struct ParsedArguments {
    Mode OutputMode = Mode::Window;
    bool Help = false, Version = false;
    QString UsageError;  // empty when the arguments make sense
    QString HelpText;
    // An entry may be a ByteArgumentMark with an index instead of a name, so it has to go through
    // ArgumentBytes before a file is opened with it.
    QStringList Files;
    // Empty means that the option was not given: ReadArguments refuses an empty value, so later
    // code can test for emptiness alone.
    QString PdfPath;    // "-": standard output
    QString SlipsPath;  // the same
    // Not set and set to an empty text differ: WritePapers replaces the default title or author
    // whenever the option was given, even with nothing in it.
    std::optional<QString> Title, Author;
    std::optional<PieceCounts> OnHand;
    DenomSet Denoms = InitialDenominations();
    std::optional<CalendarDate> Date;
    std::optional<SheetOptions> Sheet;  // every input read as a payroll sheet
};

namespace {

// Joins the lists of a repeated option into one, so --without 5000 --without 1 equals --without
// 5000,1. Without any list the result is an empty vector, not nullopt; nullopt comes only with
// error filled in, and error is left alone on success.
std::optional<std::vector<std::size_t>> DenominationLists(const QStringList& lists, QString& error)
{
    std::vector<std::size_t> all;
    for (const QString& list : lists) {
        const std::optional<std::vector<std::size_t>> named = ParseDenominationList(list.toStdString());
        if (!named) {
            error = QStringLiteral("金種は 10000,5000,2000,1000,500,100,50,10,5,1 からカンマで区切って指定します: %1")
                        .arg(list);
            return std::nullopt;
        }
        all.insert(all.end(), named->begin(), named->end());
    }
    return all;
}

// Neither prints nor exits: the first problem found ends the checks and is returned in UsageError,
// with the fields filled so far. The order of the checks therefore decides which message a user
// with several mistakes sees.
ParsedArguments ReadArguments(const QStringList& argv)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(Bilingual(
        "金額の一覧を紙幣と硬貨の枚数に分けます。ファイルだけを指定するとウィンドウで読み込みます。",
        "Splits a list of yen amounts into the notes and coins that pay them. Files alone open in the window."));
    const QCommandLineOption counts(QStringLiteral("counts"),
                                    Bilingual("金種ごとの枚数、合計と余を表示します。",
                                              "Print the count of each denomination, the total and the remainder."));
    const QCommandLineOption table(QStringLiteral("table"), Bilingual("行ごとの内訳の表を表示します。",
                                                                      "Print the breakdown of each row as a table."));
    const QCommandLineOption json(QStringLiteral("json"),
                                  Bilingual("結果を JSON で表示します。", "Print the result as JSON."));
    const QCommandLineOption pdf(QStringLiteral("pdf"),
                                 Bilingual("金種表を PDF に書き出します。", "Write the denomination sheet as a PDF."),
                                 QStringLiteral("OUT.pdf"));
    const QCommandLineOption without(QStringLiteral("without"),
                                     Bilingual("使わない金種（カンマ区切り、例 5000,1）。",
                                               "Denominations not to use (comma-separated, e.g. 5000,1)."),
                                     QStringLiteral("LIST"));
    const QCommandLineOption with(QStringLiteral("with"),
                                  Bilingual("使う金種（例 2000）。指定がなければ 2000 以外をすべて使います。",
                                            "Denominations to use (e.g. 2000). By default all but 2000 are used."),
                                  QStringLiteral("LIST"));
    const QCommandLineOption date(QStringLiteral("date"),
                                  Bilingual("金種表に印刷する日付（YYYY/MM/DD でも可。指定がなければ今日）。",
                                            "The date printed on the sheet, also as YYYY/MM/DD (today by default)."),
                                  QStringLiteral("YYYY-MM-DD"));
    const QCommandLineOption sheet(
        QStringLiteral("sheet"),
        Bilingual("表（見出し、氏名、支給額の列）として読み、支給額の列だけを金額にします。",
                  "Read each file as a payroll sheet: only its amount column gives amounts, named by its name "
                  "column."));
    const QCommandLineOption nameColumn(
        QStringLiteral("name-column"),
        Bilingual("表の名前の列（1 から数えた番号か見出し）。--sheet を含みます。",
                  "The sheet's name column, by number from 1 or by title. Implies --sheet."),
        QStringLiteral("COL"));
    const QCommandLineOption amountColumn(
        QStringLiteral("amount-column"),
        Bilingual("表の支給額の列（1 から数えた番号か見出し）。--sheet を含みます。",
                  "The sheet's amount column, by number from 1 or by title. Implies --sheet."),
        QStringLiteral("COL"));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  Bilingual("このヘルプを表示します。", "Display this help."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     Bilingual("バージョンを表示します。", "Display the version."));
    const QCommandLineOption slips(QStringLiteral("slips"),
                                   Bilingual("給与袋の明細（1 行に 1 枚、A4 に 8 枚）を PDF に書き出します。",
                                             "Write the pay envelope slips (one per row, 8 to an A4 page) as a PDF."),
                                   QStringLiteral("OUT.pdf"));
    const QCommandLineOption title(
        QStringLiteral("title"),
        Bilingual("PDF に印刷するタイトル（指定がなければ「YYYY年M月分 給与」）。",
                  "The title printed on the PDFs (by default \"YYYY年M月分 給与\" of the date)."),
        QStringLiteral("TEXT"));
    const QCommandLineOption author(QStringLiteral("author"),
                                    Bilingual("PDF に印刷する作成者。", "The author printed on the PDFs."),
                                    QStringLiteral("TEXT"));
    const QCommandLineOption onHand(
        QStringLiteral("on-hand"),
        Bilingual("手元にある枚数（例 10000=20,1000=35）。銀行への依頼（--pdf）と --json の order から除きます。",
                  "Pieces already on hand (e.g. 10000=20,1000=35), left out of the bank order (--pdf) and of the "
                  "--json order."),
        QStringLiteral("LIST"));
    parser.addOptions({counts, table, json, pdf, slips, without, with, date, title, author, onHand, sheet, nameColumn,
                       amountColumn, help, version});
    parser.addPositionalArgument(
        QStringLiteral("FILE"),
        Bilingual("読み込むファイル（- は標準入力）。", "Files to read (- for standard input)."),
        QStringLiteral("[FILE...]"));

    ParsedArguments args;
    // parse() only reports failure, where process() would print and end the program itself. On
    // failure Help, Version and OutputMode keep their defaults, so an unknown option next to
    // --help gives the usage error, not the help.
    if (!parser.parse(argv)) {
        args.UsageError = parser.errorText();
        return args;
    }
    args.Help = parser.isSet(help);
    if (args.Help) args.HelpText = parser.helpText();
    args.Version = parser.isSet(version);
    args.Files = parser.positionalArguments();
    args.PdfPath = parser.value(pdf);
    args.SlipsPath = parser.value(slips);
    // Counts the different output modes asked for. --counts --json gives 2 and is refused below;
    // --pdf a --slips b gives 1, because --slips is passed over when --pdf is set.
    int modes = 0;
    QString repeated;
    // --pdf and --slips are one mode: they may be written together.
    for (const auto& [option, mode] :
         {std::pair{&counts, Mode::Counts}, std::pair{&table, Mode::Table}, std::pair{&json, Mode::Json},
          std::pair{&pdf, Mode::Pdf}, std::pair{&slips, Mode::Pdf}}) {
        if (!parser.isSet(*option)) continue;
        const QString name = option->names().constFirst();
        // isSet is the same for one use and for two, so --counts --counts would leave modes at 1;
        // optionNames lists each use and shows the repetition. This stands before the skip for
        // --slips so that a doubled --slips is noticed beside --pdf too.
        if (parser.optionNames().count(name) > 1) repeated = QStringLiteral("--") + name;
        if (option == &slips && parser.isSet(pdf)) continue;
        args.OutputMode = mode;
        ++modes;
    }
    // Returns a copy of args with the error in it, so that each check below can report and leave
    // in one statement.
    const auto fail = [&](const QString& error) {
        args.UsageError = error;
        return args;
    };
    // Help and version win over the mistakes checked below: --counts --json --help still shows the
    // help.
    if (args.Help || args.Version) return args;
    if (!repeated.isEmpty()) return fail(QStringLiteral("%1 は一度だけ指定します。").arg(repeated));
    if (modes > 1) return fail(QStringLiteral("--counts、--table、--json、--pdf はどれか一つだけ指定します。"));
    const bool selects = parser.isSet(without) || parser.isSet(with) || parser.isSet(date);
    // The window is given file names and nothing else, so these options would be silently lost
    // there; they are refused instead.
    if (args.OutputMode == Mode::Window && (selects || args.Files.contains(StandardInput)))
        return fail(QStringLiteral(
            "--without、--with、--date と標準入力（-）は --counts、--table、--json、--pdf と使います。"));
    // Naming either column is enough to read the inputs as sheets.
    const bool readsSheet = parser.isSet(sheet) || parser.isSet(nameColumn) || parser.isSet(amountColumn);
    if (args.OutputMode == Mode::Window && readsSheet)
        return fail(
            QStringLiteral("--sheet、--name-column、--amount-column は --counts、--table、--json、--pdf と使います。"));
    // An empty path, as from --pdf=, would later be taken for a paper that was not asked for.
    if (parser.isSet(pdf) && args.PdfPath.isEmpty())
        return fail(QStringLiteral("--pdf には書き出すファイルの名前を指定します。"));
    if (parser.isSet(slips) && args.SlipsPath.isEmpty())
        return fail(QStringLiteral("--slips には書き出すファイルの名前を指定します。"));
    if ((parser.isSet(title) || parser.isSet(author)) && args.OutputMode != Mode::Pdf)
        return fail(QStringLiteral("--title と --author は --pdf か --slips と使います。"));
    // Only the JSON and the papers take the pieces on hand; the counts and the table are made
    // without them.
    if (parser.isSet(onHand) && args.OutputMode != Mode::Pdf && args.OutputMode != Mode::Json)
        return fail(QStringLiteral("--on-hand は --pdf、--slips か --json と使います。"));
    // value() gives the last use of an option, so a repeated --title is no error and the last one
    // counts. The same holds for --author, --on-hand, --date and the column options.
    if (parser.isSet(title)) args.Title = parser.value(title);
    if (parser.isSet(author)) args.Author = parser.value(author);
    if (parser.isSet(onHand)) {
        args.OnHand = ParsePieceList(parser.value(onHand).toStdString());
        if (!args.OnHand)
            return fail(QStringLiteral("手元にある枚数は 10000=20,1000=35 の形で、金種ごとに一度だけ指定します"
                                       "（枚数は 9 桁まで）: %1")
                            .arg(parser.value(onHand)));
    }
    // A window may open with no files, but the other modes would have no input; standard input has
    // to be asked for with "-" and is not a default.
    if (args.OutputMode != Mode::Window && args.Files.isEmpty())
        return fail(QStringLiteral("読み込むファイルを指定します（標準入力は -）。"));
    QString error;
    const auto withoutList = DenominationLists(parser.values(without), error);
    const auto withList = DenominationLists(parser.values(with), error);
    // Both lists are parsed before this test and share error, so when both are bad the message is
    // about --with.
    if (!withoutList || !withList) return fail(error);
    const auto denoms = ChooseDenominations(*withoutList, *withList);
    if (!denoms) return fail(QStringLiteral("同じ金種を --without と --with の両方に指定しています。"));
    args.Denoms = *denoms;
    if (parser.isSet(date)) {
        const QString text = parser.value(date);
        // Only sorts the text into the message it deserves; the date itself is parsed after the
        // switch, which is passed only when no problem was found.
        switch (DateOptionProblem(text.toStdString())) {
        case DateProblem::None: break;
        case DateProblem::Shape:
            return fail(QStringLiteral("日付は YYYY-MM-DD か YYYY/MM/DD の形で指定します: %1").arg(text));
        case DateProblem::Year: return fail(QStringLiteral("年は 1900 から 9999 までで指定します: %1").arg(text));
        case DateProblem::NoSuchDay: return fail(QStringLiteral("存在しない日付です: %1").arg(text));
        }
        args.Date = ParseDateOption(text.toStdString());
    }
    if (readsSheet) {
        // The options object has to exist before the loop, which takes the addresses of its two
        // column fields. A column whose option is not given keeps its default.
        args.Sheet = SheetOptions{};
        for (const auto& [option, column] :
             {std::pair{&nameColumn, &args.Sheet->NameColumn}, std::pair{&amountColumn, &args.Sheet->AmountColumn}}) {
            if (!parser.isSet(*option)) continue;
            const std::optional<SheetColumn> given = ParseSheetColumn(parser.value(*option).toStdString());
            if (!given)
                return fail(QStringLiteral("--%1 には 1 から数えた列の番号か列の見出しを指定します: %2")
                                .arg(option->names().first(), parser.value(*option)));
            *column = *given;
        }
    }
    return args;
}

// Makes the parser's list with one entry for each argv entry, in the same order. An argument that
// cannot be held as text becomes its mark: if argv[2] is --pdf= followed by undecodable bytes, the
// entry is --pdf=, the mark and 2, so the parser still recognizes the option.
QStringList ArgumentList(int argc, char* argv[])
{
    QStringList list;
    for (int i = 0; i < argc; ++i) {
        QString text = QString::fromLocal8Bit(argv[i]);
        // Decoding replaces bytes it cannot read, so the loss shows only when the text is encoded
        // again and compared with the original.
        if (text.toLocal8Bit() != QByteArray(argv[i])) {
            const char* equals = argv[i][0] == '-' ? std::strchr(argv[i], '=') : nullptr;
            // The + 1 keeps the "=" in the name, so the parser splits there and the mark becomes
            // the first character of the value, where ArgumentBytes looks for it.
            const QString name = equals != nullptr ? QString::fromLatin1(argv[i], equals - argv[i] + 1) : QString();
            text = name + ByteArgumentMark + QString::number(i);
        }
        list << text;
    }
    return list;
}

// The bytes of an argument's value as the program was given them.
std::string ArgumentBytes(const QString& value, char* argv[])
{
    // Ordinary text is encoded as a file name; only a marked value goes back to argv, which must
    // be the same array that ArgumentList read.
    if (!value.startsWith(ByteArgumentMark)) return QFile::encodeName(value).toStdString();
    const char* argument = argv[value.mid(1).toInt()];
    // Mirrors ArgumentList: for an option the value starts after the first "=", while an argument
    // without a leading "-" is used whole, even if its name contains "=".
    const char* equals = argument[0] == '-' ? std::strchr(argument, '=') : nullptr;
    return equals != nullptr ? equals + 1 : argument;
}

std::vector<std::string> FileNameBytes(const QStringList& files, char* argv[])
{
    std::vector<std::string> names;
    for (const QString& file : files) names.push_back(ArgumentBytes(file, argv));
    return names;
}

// The prefix is the application name, so NameTheApplication has to have run. The bytes are UTF-8
// whatever the locale is.
void WriteError(const QString& text)
{
    const QByteArray bytes =
        (QCoreApplication::applicationName() + QStringLiteral(": ") + text + QLatin1Char('\n')).toUtf8();
    std::fwrite(bytes.data(), 1, static_cast<std::size_t>(bytes.size()), stderr);
}

// The window's error box for a file that cannot be read, on one line.
QString ReadFailureText(const std::string& file, const std::system_error& error)
{
    return QString::fromUtf8(rtl::FileFailureText(rtl::FileOperation::Read, file, error).c_str())
        .replace(QLatin1Char('\n'), QStringLiteral(": "));
}

// Writes the whole text to standard output; false when it could not.
bool WriteOutput(const std::string& text)
{
    // The flush is part of the test: fwrite may only fill the buffer, and a full disk or a broken
    // target shows up when the buffer is written out. PrintText reads errno right after a failure
    // here.
    return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0;
}

const QString StandardOutputClosed = QStringLiteral("標準出力が閉じられています。");

// What all inputs add up to. Rows and Names are matched by index, so whatever appends to or
// shortens one must do the same to the other.
struct ImportedRows {
    std::vector<std::string> Rows;
    std::vector<std::string> Names;        // UTF-8, one per row
    bool Dropped = false;                  // rows beyond the list's limit were left out
    std::vector<std::string> SheetErrors;  // "FILE: " and the sheet's error text, one per line
    // Counted apart from the length of SheetErrors, because the reader reports its number of error
    // rows separately from the errors it lists.
    std::int64_t SheetErrorRows = 0;       // error rows of every sheet
    bool LooksLikeSheet = false;           // an input read without --sheet looks like a sheet
};

// Reads one input as a sheet into the list.
void ImportSheet(const std::string& file, const std::string& name, const SheetOptions& given, bool severalFiles,
                 ImportedRows& imported)
{
    SheetOptions options = given;
    // The limit holds for the whole list and not for each file, so a sheet gets only the room that
    // the inputs before it left.
    options.Room = static_cast<std::int32_t>(MaxRows - static_cast<int>(imported.Rows.size()));
    const SheetResult r = file == "-"
                              ? ReadSheetDescriptor(STDIN_FILENO, name, options)
                              : *ReadSheetFile(file, options, [](std::uint64_t, std::uint64_t) { return true; });
    const std::string prefix = severalFiles ? name + ": " : std::string();
    // With no amount column found and rows skipped for an empty amount, the sheet would otherwise
    // pass as one with nothing to pay. Counting it as an error row makes ReadFiles stop with 4.
    if (r.AmountColumn == 0 && r.Skipped[static_cast<int>(SheetSkip::EmptyAmount)] > 0) {
        imported.SheetErrors.push_back(prefix + "支給額の列が見つかりません。--amount-column で列を指定します。");
        ++imported.SheetErrorRows;
    }
    for (const SheetErrorRow& error : r.Errors)
        imported.SheetErrors.push_back(prefix + SheetErrorText(error.Line, error.Cell));
    imported.SheetErrorRows += r.ErrorRows;
    imported.Rows.insert(imported.Rows.end(), r.NewRows.begin(), r.NewRows.end());
    imported.Names.insert(imported.Names.end(), r.Names.begin(), r.Names.end());
    imported.Dropped = imported.Dropped || r.Dropped > 0;
}

// Imports each file in turn as 読込 would (or as a sheet) into one list.
// Throws what the import throws, with the name that the error should show
// in `failed`.
ImportedRows ImportAll(const std::vector<std::string>& files, const std::optional<SheetOptions>& sheet,
                       std::string& failed)
{
    ImportedRows imported;
    for (const std::string& file : files) {
        const bool standardInput = file == "-";
        // Set before the reading starts, so that when an exception leaves this function the caller
        // knows which input it was.
        failed = standardInput ? "標準入力" : file;
        if (sheet) {
            // A sheet with error rows does not end the loop; the errors of all sheets are
            // collected and ReadFiles judges them together.
            ImportSheet(file, failed, *sheet, files.size() > 1, imported);
            continue;
        }
        const auto room = static_cast<std::int32_t>(MaxRows - static_cast<int>(imported.Rows.size()));
        // One row more than there is room for tells whether any was left out.
        NamedImportResult r = standardInput ? ImportNamedRowsFromDescriptor(STDIN_FILENO, failed, room + 1)
                                            : ImportNamedRowsFromFile(file, room + 1);
        // With room for 5 rows, 6 are asked for: if 6 come, the list is cut to 5 and marked as
        // cut, and if 5 come, nothing was left out. With no room left, one row is still asked for,
        // so a further file with rows is noticed.
        if (r.NewRows.size() > static_cast<std::size_t>(room)) {
            imported.Dropped = true;
            r.NewRows.resize(static_cast<std::size_t>(room));
            r.Names.resize(static_cast<std::size_t>(room));
        }
        imported.Rows.insert(imported.Rows.end(), r.NewRows.begin(), r.NewRows.end());
        imported.Names.insert(imported.Names.end(), r.Names.begin(), r.Names.end());
        // Standard input is left out because the test takes a file name, and the input has already
        // been read by then. Once one file looks like a sheet, later ones are not tested.
        imported.LooksLikeSheet = imported.LooksLikeSheet || (!standardInput && FileLooksLikeSheet(file));
    }
    return imported;
}

// Window and Pdf have no text form and give an empty string. They are named instead of covered by
// a default, so the compiler can warn when a new Mode has no case.
std::string Output(Mode mode, const ImportedRows& imported, const DenomSet& denoms,
                   const std::optional<PieceCounts>& onHand)
{
    switch (mode) {
    case Mode::Counts: return CountsText(denoms, BreakdownAmounts(imported.Rows, denoms));
    case Mode::Table: return WithLfLineEnds(NamedBreakdownTableText(imported.Rows, imported.Names, denoms));
    case Mode::Json: return JsonText(imported.Rows, imported.Names, denoms, onHand);
    case Mode::Window:
    case Mode::Pdf: break;
    }
    return {};
}

// The day --date names, or today.
std::tm SheetDate(const std::optional<CalendarDate>& date)
{
    if (!date) return rtl::LocalNow();
    // tm counts years from 1900 and months from 0: 2025-03-25 becomes 125, 2 and 25. The remaining
    // fields, the weekday among them, stay 0 and are not worked out from the date.
    std::tm day{};
    day.tm_year = date->Year - 1900;
    day.tm_mon = date->Month - 1;
    day.tm_mday = date->Day;
    return day;
}

// Whether --pdf or --slips names standard output ("-").
bool PdfToStandardOutput(const ParsedArguments& args)
{
    return args.PdfPath == QStringLiteral("-") || args.SlipsPath == QStringLiteral("-");
}

// Reads every file of the arguments into one list, telling what went wrong
// or was left out on standard error. The exit status so far: 0, 3 when
// rows were left out; or, with nothing read, 1 for a file that cannot be
// read and 4 for a sheet's error rows.
int ReadFiles(const ParsedArguments& args, char* argv[], ImportedRows& imported)
{
    std::string failed;
    try {
        // An exception leaves imported as it was, since it is assigned only after the last input
        // was read. Only std::system_error is turned into a status; other exceptions pass through.
        imported = ImportAll(FileNameBytes(args.Files, argv), args.Sheet, failed);
    } catch (const std::system_error& e) {
        WriteError(ReadFailureText(failed, e));
        return 1;
    }
    // Tested before the row limit, so a sheet with unreadable rows gives 4 even when rows were
    // also dropped; no result is made from part of a payroll.
    if (imported.SheetErrorRows > 0) {
        constexpr std::size_t ListedErrors = 10;
        // At most ten errors are written out. With 25 error rows, ten lines are followed by one
        // saying that there are 15 more.
        for (std::size_t i = 0; i < imported.SheetErrors.size() && i < ListedErrors; ++i)
            WriteError(QString::fromStdString(imported.SheetErrors[i]));
        if (imported.SheetErrorRows > static_cast<std::int64_t>(ListedErrors))
            WriteError(QStringLiteral("読めない行はほかに %1 行あります。")
                           .arg(imported.SheetErrorRows - static_cast<std::int64_t>(ListedErrors)));
        return 4;
    }
    // A hint only: the rows are used as read and the status does not change.
    if (imported.LooksLikeSheet) WriteError(QStringLiteral("表のようです。--sheet で支給額の列だけを読めます。"));
    if (imported.Dropped) WriteError(QStringLiteral("取込最大行数は%1件です。").arg(MaxRows));
    return imported.Dropped ? 3 : 0;
}

// Whether a status from ReadFiles means that nothing was read.
bool ReadNothing(int status) { return status != 0 && status != 3; }

}  // namespace

// Members are initialized in the order the class declares them, and files_ is made from args_, so
// args_ must stay declared first. argv is kept as a pointer, not copied, and has to outlive this
// object, because marked paths are looked up in it later.
CommandLine::CommandLine(int argc, char* argv[])
    : args_(std::make_unique<const ParsedArguments>(ReadArguments(ArgumentList(argc, argv)))),
      argv_(argv),
      files_(FileNameBytes(args_->Files, argv))
{}

// Defined here, where ParsedArguments is a complete type; unique_ptr could not delete it from the
// header, which only declares it.
CommandLine::~CommandLine() = default;

bool CommandLine::OpensWindow() const
{
    // The mode alone is not enough: --help by itself and a failed parse both leave it at Window.
    return args_->OutputMode == Mode::Window && !args_->Help && !args_->Version && args_->UsageError.isEmpty();
}

bool CommandLine::WritesPdf() const
{
    return args_->OutputMode == Mode::Pdf && !args_->Help && !args_->Version && args_->UsageError.isEmpty();
}

bool CommandLine::QuotesQtTexts() const { return args_->Help || !args_->UsageError.isEmpty(); }

std::optional<int> CommandLine::AnswerBeforeWork() const
{
    const ParsedArguments& args = *args_;
    // Tells whether this run will need standard output: for the help, the version, the text modes,
    // or a PDF sent to "-". A usage error in a text mode is left out, since its message goes to
    // standard error.
    const bool writesOutput =
        args.Help || args.Version ||
        (args.UsageError.isEmpty() && args.OutputMode != Mode::Pdf && args.OutputMode != Mode::Window) ||
        (args.OutputMode == Mode::Pdf && PdfToStandardOutput(args));
    // Has to come before any output: a closed standard output now leads to /dev/null, where writes
    // succeed and the result would vanish with status 0.
    if (writesOutput && standardOutputClosed) {
        WriteError(StandardOutputClosed);
        return 1;
    }
    if (args.Help) return WriteOutput(args.HelpText.toStdString()) ? 0 : 1;
    if (args.Version) {
        const QString version =
            QCoreApplication::applicationName() + QLatin1Char(' ') + QCoreApplication::applicationVersion();
        return WriteOutput((version + QLatin1Char('\n')).toStdString()) ? 0 : 1;
    }
    if (!args.UsageError.isEmpty()) {
        WriteError(args.UsageError);
        WriteError(QStringLiteral("使い方は %1 --help で表示されます。").arg(QCoreApplication::applicationName()));
        return 2;
    }
    if (args.OutputMode == Mode::Pdf && PdfToStandardOutput(args) && ::isatty(STDOUT_FILENO)) {
        WriteError(QStringLiteral("PDF は端末には書き出しません。ファイルかパイプに向けてください。"));
        return 1;
    }
    // The replacement /dev/null reads as an empty input, so without this test a closed standard
    // input would give an empty result instead of an error.
    if (standardInputClosed && args.Files.contains(StandardInput)) {
        WriteError(QStringLiteral("標準入力が閉じられています。"));
        return 1;
    }
    return std::nullopt;
}

// Meant to be called after AnswerBeforeWork has returned nothing; it does not look at the help,
// the version or a usage error again.
int CommandLine::PrintText() const
{
    const ParsedArguments& args = *args_;
    ImportedRows imported;
    const int status = ReadFiles(args, argv_, imported);
    if (ReadNothing(status)) return status;
    if (!WriteOutput(Output(args.OutputMode, imported, args.Denoms, args.OnHand))) {
        // errno still comes from the failed write, so no other call may be put before this test.
        // EBADF also arises for a descriptor that is open but not for writing, which
        // GuardStandardStreams does not replace.
        if (errno == EBADF) {
            WriteError(StandardOutputClosed);
            return 1;
        }
        WriteError(QStringLiteral("標準出力に書き込めません: %1").arg(QString::fromLocal8Bit(std::strerror(errno))));
        return 1;
    }
    return status;
}

// The drawing comes in as a function, so the reading and the exit status are settled here without
// this code calling the GUI part itself.
int CommandLine::WritePapers(const std::function<int(const SheetPdfJob&)>& draw) const
{
    const ParsedArguments& args = *args_;
    ImportedRows imported;
    const int status = ReadFiles(args, argv_, imported);
    if (ReadNothing(status)) return status;
    // Slips are made one per row, so an empty list leaves none to draw. When --pdf was given as
    // well, that sheet is not written either; --pdf alone goes on with an empty list.
    if (!args.SlipsPath.isEmpty() && imported.Rows.empty()) {
        WriteError(QStringLiteral("給与袋の明細にする行がありません。"));
        return 1;
    }
    const std::tm date = SheetDate(args.Date);
    // The defaults depend on the date, so the date is settled first; the given title and author
    // then replace only their own fields.
    SheetSettings settings = DefaultSheetSettings(date);
    if (args.Title) settings.Title = args.Title->toStdString();
    if (args.Author) settings.Author = args.Author->toStdString();
    // The values follow the order of SheetPdfJob's fields. Path and SlipsPath are both strings, so
    // exchanging them would compile and write each paper to the other's file. The rows and names
    // are moved, and imported must not be used afterwards.
    const SheetPdfJob job{std::move(imported.Rows),
                          std::move(imported.Names),
                          args.Denoms,
                          date,
                          args.PdfPath.isEmpty() ? std::string() : ArgumentBytes(args.PdfPath, argv_),
                          std::move(settings),
                          args.OnHand.value_or(PieceCounts{}),
                          args.SlipsPath.isEmpty() ? std::string() : ArgumentBytes(args.SlipsPath, argv_)};
    const int written = draw(job);
    // A failed drawing outweighs the status of the reading; after a successful one, 3 still
    // reports that rows were left out.
    return written != 0 ? written : status;
}

void GuardStandardStreams()
{
    // A descriptor the caller closed would go to the next file opened (Qt's
    // own among them) and be read or written as if it were the caller's.
    for (const int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        // F_GETFD changes nothing and fails with EBADF for a descriptor that is not open, so open
        // ones are left as they are. Going upwards from 0 matters: open takes the lowest free
        // number, so each gap is filled before the next is looked at.
        if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF) continue;
        if (fd == STDIN_FILENO) standardInputClosed = true;
        if (fd == STDOUT_FILENO) standardOutputClosed = true;
        // Standard input is opened for reading and the other two for writing, to match how each is
        // used.
        const int null = ::open("/dev/null", fd == STDIN_FILENO ? O_RDONLY : O_WRONLY);
        if (null >= 0 && null != fd) {  // the lowest free number: fd itself
            ::dup2(null, fd);
            ::close(null);
        }
    }
}

// Both setters are static and work before an application object exists, so the names are ready for
// the messages written without one. MABRIN_VERSION has to be a string literal, as QStringLiteral
// takes nothing else.
void NameTheApplication()
{
    QCoreApplication::setApplicationName(QStringLiteral("MabrinCalc"));
    QCoreApplication::setApplicationVersion(QStringLiteral(MABRIN_VERSION));
}
