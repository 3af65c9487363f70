// The export read back by a spreadsheet program: the HTML file and the
// workbook beside it opened by LibreOffice (headless), every cell compared
// with what was stored; the workbook's cell kinds; the workbook written by
// the export window and what happens when it cannot be written.
#include "clientfixture.h"

#include "clients/clientlistconfig.h"
#include "lists/exportgrid.h"
#include "lists/workbook.h"
#include "platform/testing.h"
#include "platform/texts.h"
#include "store/codepage.h"
#include "support/faultyfs.h"
#include "support/tempfolder.h"

#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

using namespace pratelia;
using namespace pratelia::lists;
using namespace pratelia::testing;

namespace {

// LibreOffice run headless on a profile of its own, set to the Italian
// locale of the offices (comma decimals), so that what it shows does not
// depend on the machine running the test.
class Office {
public:
    Office()
    {
        QDir().mkpath(m_profile.filePath(QStringLiteral("user")));
        QFile xcu(m_profile.filePath(QStringLiteral("user/registrymodifications.xcu")));
        if (xcu.open(QIODevice::WriteOnly))
            xcu.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\" "
                      "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
                      "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
                      "<item oor:path=\"/org.openoffice.Setup/L10N\">"
                      "<prop oor:name=\"ooSetupSystemLocale\" oor:op=\"fuse\">"
                      "<value>it-IT</value></prop></item>\n"
                      "</oor:items>\n");
    }
    static bool available() { return !QStandardPaths::findExecutable(QStringLiteral("libreoffice")).isEmpty(); }

    // Converts `file` (`to` as LibreOffice's --convert-to takes it); the
    // converted file's contents, empty when nothing came out.
    QByteArray convert(const QString &file, const QString &to)
    {
        const QString out = m_out.filePath(QString::number(++m_runs));
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral("libreoffice"),
                {QStringLiteral("-env:UserInstallation=") + QUrl::fromLocalFile(m_profile.path()).toString(),
                 QStringLiteral("--headless"), QStringLiteral("--convert-to"), to, QStringLiteral("--outdir"), out, file});
        if (!p.waitForFinished(240000))
            p.kill();
        QFile result(QDir(out).filePath(QFileInfo(file).completeBaseName() + u'.'
                                        + to.section(u':', 0, 0)));
        return result.open(QIODevice::ReadOnly) ? result.readAll() : QByteArray();
    }

    // As values separated by semicolons (the decimals have the comma), in UTF-8, every text cell in quotes and
    // every value as the sheet shows it.
    QByteArray csv(const QString &file)
    {
        return convert(file, QStringLiteral("csv:Text - txt - csv (StarCalc):59,34,76,1,,0,true,,true"));
    }

private:
    QTemporaryDir m_profile;
    QTemporaryDir m_out;
    int m_runs = 0;
};

// A cell of a CSV file, and whether it was quoted (a text cell).
struct CsvCell {
    QString text;
    bool quoted = false;
};
using CsvRows = QList<QList<CsvCell>>;

CsvRows parseCsv(const QString &text)
{
    CsvRows rows;
    QList<CsvCell> row;
    CsvCell cell;
    bool inQuotes = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (inQuotes) {
            if (c == u'"' && i + 1 < text.size() && text.at(i + 1) == u'"') {
                cell.text += u'"';
                ++i;
            } else if (c == u'"') {
                inQuotes = false;
            } else {
                cell.text += c;
            }
        } else if (c == u'"') {
            inQuotes = true;
            cell.quoted = true;
        } else if (c == u';') {
            row.append(cell);
            cell = {};
        } else if (c == u'\n') {
            row.append(cell);
            rows.append(row);
            row.clear();
            cell = {};
        } else if (c != u'\r') {
            cell.text += c;
        }
    }
    if (!row.isEmpty() || !cell.text.isEmpty() || cell.quoted) {
        row.append(cell);
        rows.append(row);
    }
    return rows;
}

// A sheet with a column of each kind, and texts a spreadsheet program is
// tempted to read as something else.
const ExportSheet &sampleSheet()
{
    static const ExportSheet sheet = [] {
        ExportSheet s;
        s.fileName = QStringLiteral("Prova.xls");
        s.sheetName = QStringLiteral("Prova foglio");
        s.columns = {{"Codice", 150},
                     {"Data", 200, CellKind::Date},
                     {"Tariffa", 250, CellKind::Money},
                     {"Pagato", 150, CellKind::Mark},
                     {"Note", 300}};
        s.firstGridColumn = 1;
        return s;
    }();
    return sheet;
}

// The rows as stored: the number column, then the file's five columns.
const QList<QStringList> kStored = {
    {"1", "007", "15/05/2024", "1200,5", "Sì", "01234567890"},
    {"2", "0612345678", "1/2/2024", "0,00", "No", "a & b <c> € più"},
    {"3", "1e5", "31/02/2024", "gratis", "No", "=1+1"},
    {"4", "12:30", "01/01/1899", "-3,25", "Sì", "1/2"},
    {"5", "", "", "", "", "TRUE"},
    {"6", " 00042 ", "29/02/2024", "1,23456", "Sì", "-5"},
};

std::unique_ptr<ExportGridModel> sampleGrid()
{
    auto grid = std::make_unique<ExportGridModel>(QVector<GridColumn>{
        {"N.", 60, true}, {"Codice", 100, false}, {"Data", 100, false}, {"Tariffa", 100, false},
        {"Pagato", 100, false}, {"Note", 100, false}});
    for (const QStringList &row : kStored)
        grid->appendRow(row);
    return grid;
}

// What a spreadsheet shows of a workbook cell: a value (unquoted), or a
// text as stored and trimmed (quoted).
CsvCell shown(const char *text, bool quoted) { return {QString::fromUtf8(text), quoted}; }

const QList<QByteArray> kClientHeaders = {"Cognome e nome cliente", "Codice fiscale"};

} // namespace

Q_DECLARE_METATYPE(CsvRows)

class TestWorkbook : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void workbookCells_data();
    void workbookCells();
    void rowViewShowsEditedCells();
    void spreadsheetReadsEveryCellAsStored_data();
    void spreadsheetReadsEveryCellAsStored();
    void workbookSheetAsTheSpreadsheetShowsIt();
    void exportWritesTheWorkbookBesideAndOpensIt();
    void workbookFailureKeepsTheHtmlFile_data();
    void workbookFailureKeepsTheHtmlFile();
};

void TestWorkbook::workbookCells_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("type");
    QTest::addColumn<double>("value");
    const int text = WorkbookCell::Text, number = WorkbookCell::Number,
              date = WorkbookCell::Date, blank = WorkbookCell::Blank;
    const int t = int(CellKind::Text), d = int(CellKind::Date), m = int(CellKind::Money),
              k = int(CellKind::Mark);
    QTest::newRow("empty") << m << "" << blank << 0.0;
    QTest::newRow("digits in a text column") << t << "007" << text << 0.0;
    QTest::newRow("a date in a text column") << t << "15/05/2024" << text << 0.0;
    QTest::newRow("mark") << k << "Sì" << text << 0.0;
    QTest::newRow("date") << d << "15/05/2024" << date << 45427.0;
    QTest::newRow("one-digit day and month") << d << "1/2/2024" << date << 45323.0;
    QTest::newRow("first day the spreadsheet counts right") << d << "01/03/1900" << date << 61.0;
    QTest::newRow("before it: text") << d << "28/02/1900" << text << 0.0;
    QTest::newRow("no such day") << d << "31/02/2024" << text << 0.0;
    QTest::newRow("words in a date") << d << "da definire" << text << 0.0;
    QTest::newRow("amount") << m << "1200,5" << number << 1200.5;
    QTest::newRow("negative amount") << m << "-3,25" << number << -3.25;
    QTest::newRow("four decimals kept") << m << "1,2346" << number << 1.2346;
    QTest::newRow("words in an amount") << m << "da concordare" << text << 0.0;
    QTest::newRow("thousands separator") << m << "1.200,50" << text << 0.0;
}

void TestWorkbook::workbookCells()
{
    QFETCH(int, kind);
    QFETCH(QString, stored);
    QFETCH(int, type);
    QFETCH(double, value);
    const WorkbookCell cell = workbookCell(CellKind(kind), codepage::encode(stored));
    QCOMPARE(int(cell.type), type);
    QCOMPARE(cell.value, value);
}

void TestWorkbook::rowViewShowsEditedCells()
{
    // The workbook reads the grid a row at a time: the cells edited in the
    // preview (several in a row too) are there, the others as stored.
    auto grid = sampleGrid();
    QVERIFY(grid->setData(grid->index(1, 1), QStringLiteral("0042"), Qt::EditRole));
    QVERIFY(grid->setData(grid->index(1, 5), QStringLiteral("nota più lunga"), Qt::EditRole));
    QVERIFY(grid->setData(grid->index(1, 3), QString(), Qt::EditRole));
    QVector<QByteArrayView> cells;
    QVector<QByteArray> edited;
    for (int row = 0; row < grid->rowCount(); ++row) {
        grid->rowView(row, cells, edited);
        QCOMPARE(cells.size(), 6);
        for (int c = 0; c < 6; ++c)
            QCOMPARE(cells[c].toByteArray(), grid->cellBytes(row, c));
    }
    grid->rowView(1, cells, edited);
    QCOMPARE(cells[5].toByteArray(), codepage::encode(u"nota più lunga"));
    QVERIFY(cells[3].isEmpty());
}

void TestWorkbook::spreadsheetReadsEveryCellAsStored_data()
{
    QTest::addColumn<bool>("workbook");
    QTest::addColumn<CsvRows>("expected");
    // The HTML file: every cell text, as stored.
    CsvRows html;
    for (const QStringList &row : kStored) {
        QList<CsvCell> cells;
        for (qsizetype c = 1; c < row.size(); ++c) {
            const QString t = row.at(c).trimmed();
            cells.append({t, !t.isEmpty()});
        }
        html.append(cells);
    }
    QTest::newRow("html file") << false << html;
    // The workbook: dates and amounts as values, shown dd/mm/yyyy and with
    // two decimals; what cannot be read as one stays text.
    QTest::newRow("workbook") << true << CsvRows{
        {shown("007", true), shown("15/05/2024", false), shown("1200,50", false),
         shown("Sì", true), shown("01234567890", true)},
        {shown("0612345678", true), shown("01/02/2024", false), shown("0,00", false),
         shown("No", true), shown("a & b <c> € più", true)},
        {shown("1e5", true), shown("31/02/2024", true), shown("gratis", true), shown("No", true),
         shown("=1+1", true)},
        {shown("12:30", true), shown("01/01/1899", true), shown("-3,25", false),
         shown("Sì", true), shown("1/2", true)},
        {shown("", false), shown("", false), shown("", false), shown("", false),
         shown("TRUE", true)},
        {shown("00042", true), shown("29/02/2024", false), shown("1,23", false),
         shown("Sì", true), shown("-5", true)},
    };
}

void TestWorkbook::spreadsheetReadsEveryCellAsStored()
{
    QFETCH(bool, workbook);
    QFETCH(CsvRows, expected);
    if (!Office::available())
        QSKIP("LibreOffice is not installed (scripts/test installs it)");
    QTemporaryDir dir;
    const auto grid = sampleGrid();
    const QString file = dir.filePath(workbook ? QStringLiteral("Prova.xlsx") : QStringLiteral("Prova.xls"));
    QVERIFY(workbook ? writeWorkbookFile(file, sampleSheet(), *grid)
                     : writeExportFile(file, sampleSheet(), *grid));
    Office office;
    const CsvRows rows = parseCsv(QString::fromUtf8(office.csv(file)));
    QCOMPARE(rows.size(), 1 + expected.size());
    const QStringList headers{"Codice", "Data", "Tariffa", "Pagato", "Note"};
    for (int c = 0; c < headers.size(); ++c)
        QCOMPARE(rows[0].value(c).text, headers[c]);
    for (qsizetype r = 0; r < expected.size(); ++r) {
        for (qsizetype c = 0; c < expected[r].size(); ++c) {
            const CsvCell got = rows[r + 1].value(c);
            const CsvCell &want = expected[r][c];
            const QByteArray where = QByteArray::number(r + 1) + ":" + QByteArray::number(c) + " "
                                     + got.text.toUtf8() + " / " + want.text.toUtf8();
            QVERIFY2(got.text == want.text, where.constData());
            QVERIFY2(got.quoted == want.quoted, where.constData());
        }
    }
}

void TestWorkbook::workbookSheetAsTheSpreadsheetShowsIt()
{
    // The sheet's name, its bold header frozen above the rows, and the
    // header widths in the file's proportions.
    if (!Office::available() || QStandardPaths::findExecutable(QStringLiteral("unzip")).isEmpty())
        QSKIP("LibreOffice or unzip is not installed (scripts/test installs them)");
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Prova.xlsx"));
    QVERIFY(writeWorkbookFile(file, sampleSheet(), *sampleGrid()));
    Office office;
    const QString flat = QString::fromUtf8(office.convert(file, QStringLiteral("fods")));
    QVERIFY(!flat.isEmpty());
    QVERIFY(flat.contains(u"table:name=\"Prova foglio\""));
    // Frozen below the first row. A converted copy keeps no view, so this
    // is read in the workbook's own sheet.
    QProcess unzip;
    unzip.start(QStringLiteral("unzip"), {QStringLiteral("-p"), file,
                                          QStringLiteral("xl/worksheets/sheet1.xml")});
    QVERIFY(unzip.waitForFinished(60000));
    QVERIFY(unzip.readAllStandardOutput().contains(
        "<pane ySplit=\"1\" topLeftCell=\"A2\" activePane=\"bottomLeft\" state=\"frozen\"/>"));
    // The header cells' style is bold; a data cell's is not.
    auto styleOf = [&](const QString &cellText) {
        const qsizetype at = flat.indexOf(QStringLiteral("<text:p>") + cellText + QStringLiteral("</text:p>"));
        const qsizetype open = flat.lastIndexOf(QStringLiteral("<table:table-cell"), at);
        QRegularExpression name(QStringLiteral("table:style-name=\"([^\"]+)\""));
        return name.match(flat.mid(open, at - open)).captured(1);
    };
    auto isBold = [&](const QString &style) {
        const qsizetype at = flat.indexOf(QStringLiteral("style:name=\"") + style + u'"');
        const qsizetype end = flat.indexOf(QStringLiteral("</style:style>"), at);
        return at >= 0 && flat.mid(at, end - at).contains(QStringLiteral("fo:font-weight=\"bold\""));
    };
    QVERIFY(isBold(styleOf(QStringLiteral("Codice"))));
    QVERIFY(isBold(styleOf(QStringLiteral("Note"))));
    QVERIFY(!isBold(styleOf(QStringLiteral("007"))));
    // Column widths, in the proportions of the header widths 150 to 300.
    QRegularExpression column(
        QStringLiteral("<style:style style:name=\"(co\\d+)\" style:family=\"table-column\">\\s*"
                       "<style:table-column-properties [^>]*style:column-width=\"([0-9.]+)(cm|in)\""));
    QHash<QString, double> widths;
    for (auto it = column.globalMatch(flat); it.hasNext();) {
        const auto m = it.next();
        widths.insert(m.captured(1), m.captured(2).toDouble());
    }
    QList<double> sheetColumns;
    QRegularExpression used(QStringLiteral("<table:table-column table:style-name=\"(co\\d+)\"( table:number-columns-repeated=\"(\\d+)\")?"));
    for (auto it = used.globalMatch(flat); it.hasNext() && sheetColumns.size() < 5;) {
        const auto m = it.next();
        const int repeat = m.captured(3).isEmpty() ? 1 : m.captured(3).toInt();
        for (int i = 0; i < repeat && sheetColumns.size() < 5; ++i)
            sheetColumns.append(widths.value(m.captured(1)));
    }
    QCOMPARE(sheetColumns.size(), 5);
    const QList<int> pixels{150, 200, 250, 150, 300};
    for (int c = 0; c < 5; ++c)
        QVERIFY2(qAbs(sheetColumns[c] / sheetColumns[4] - pixels[c] / 300.0) < 0.03,
                 qPrintable(QString::number(c)));
}

void TestWorkbook::exportWritesTheWorkbookBesideAndOpensIt()
{
    TempProgramFolder home;
    TestPlatform platform;
    home.write("Clienti.arx", fixture::archive({fixture::client(
        {{"Cognome", "Rossi"}, {"Nome", "Mario"}, {"Codice", "007"}})}));
    QWidget card;
    ExportWindow w(clients::clientExportConfig(), &card);
    w.preview();
    w.exportFile();
    QCOMPARE(platform.dialogs.shown.size(), 2);
    QCOMPARE(platform.shell.opened.size(), 1);
    QCOMPARE(platform.shell.opened[0].toLocalFile(), home.file("Clienti.xlsx"));
    QVERIFY(home.read("Clienti.xls").endsWith("</html>\r\n"));
    QVERIFY(home.read("Clienti.xlsx").startsWith("PK\x03\x04")); // a zip package
    // Nothing else is left in the program folder.
    QCOMPARE(QDir(home.path()).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot),
             QStringList({"Clienti.arx", "Clienti.xls", "Clienti.xlsx"}));
}

void TestWorkbook::workbookFailureKeepsTheHtmlFile_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("nth");
    // The HTML file takes the first open, write and rename; the workbook the
    // ones after (its finished file read, then its own new file).
    QTest::newRow("finished workbook cannot be read") << int(IoStep::Open) << 2;
    QTest::newRow("workbook file cannot be created") << int(IoStep::Open) << 3;
    QTest::newRow("finished workbook cannot be read back") << int(IoStep::Read) << 1;
    QTest::newRow("finished workbook cannot be closed") << int(IoStep::Close) << 2;
    QTest::newRow("workbook write fails") << int(IoStep::Write) << 2;
    QTest::newRow("workbook rename fails") << int(IoStep::Rename) << 2;
    QTest::newRow("a folder holds the workbook's name") << -1 << 0;
}

void TestWorkbook::workbookFailureKeepsTheHtmlFile()
{
    QFETCH(int, step);
    QFETCH(int, nth);
    TempProgramFolder home;
    TestPlatform platform;
    home.write("Clienti.arx", fixture::archive({fixture::client({{"Cognome", "Rossi"}}),
                                                fixture::client({{"Cognome", "Verdi"}})}));
    QWidget card;
    ExportWindow w(clients::clientExportConfig(), &card);
    w.preview();
    // The HTML file of an export that goes well, to compare with.
    w.exportFile();
    const QByteArray whole = home.read("Clienti.xls");
    const QByteArray book = home.read("Clienti.xlsx");
    QVERIFY(QFile::remove(home.file("Clienti.xls")));
    std::unique_ptr<FaultyFileSystem> fs;
    if (step >= 0) {
        fs = std::make_unique<FaultyFileSystem>();
        fs->failAt(IoStep(step), nth);
    } else {
        QVERIFY(QFile::remove(home.file("Clienti.xlsx")));
        QVERIFY(QDir(home.path()).mkpath("Clienti.xlsx/dentro"));
    }
    w.exportFile();
    if (fs)
        QVERIFY(fs->triggered());
    QCOMPARE(platform.dialogs.shown.size(), 4); // the question, then the error
    QCOMPARE(platform.dialogs.shown[3].kind, MessageKind::Plain);
    QCOMPARE(platform.dialogs.shown[3].text, ExportErrorText());
    QCOMPARE(platform.shell.opened.size(), 1); // the first export's only
    QCOMPARE(home.read("Clienti.xls"), whole);
    if (fs)
        QCOMPARE(home.read("Clienti.xlsx"), book); // the last workbook stays
    // No temporary file is left behind.
    QCOMPARE(QDir(home.path()).entryList(QDir::Files).size(), step >= 0 ? 3 : 2);
}

QTEST_MAIN(TestWorkbook)
#include "test_workbook.moc"
