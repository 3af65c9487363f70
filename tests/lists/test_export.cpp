// The client export: the preview grid, the file line by line, the two
// questions and the failures while writing.
#include "clientfixture.h"

#include "clients/clientlistconfig.h"
#include "lists/exportgrid.h"
#include "platform/testing.h"
#include "platform/texts.h"
#include "store/codepage.h"
#include "store/values.h"
#include "support/faultyfs.h"
#include "support/tempfolder.h"

#include <QLabel>
#include <QTableView>
#include <QtTest>

using namespace pratelia;
using namespace pratelia::lists;
using namespace pratelia::testing;

namespace {

// Splits on LF only, so each line keeps its CR and the expected lines end in "\r". The empty piece
// after the final newline is dropped, but any bytes after that newline would remain as one extra
// line.
QList<QByteArray> fileLines(const QByteArray &bytes)
{
    QList<QByteArray> lines = bytes.split('\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Opening tag of every data cell. Class t is the style rule that keeps the cell as text.
const QByteArray kCell = "<td class=\"t\" style=\"text-align: left;\">";

// Rossi has an accented town and a note, Verdi a tax code and VAT number, and Bianchi only a
// surname. Together they give a mostly filled row, a partly filled row and an almost empty row.
const Record kRossi = fixture::client({{"Cognome", "Rossi"}, {"Nome", "Mario"},
    {"ComuneRes", "Forlì"}, {"Note", "ok"}});
const Record kVerdi = fixture::client({{"Cognome", "Verdi"}, {"Nome", "Anna"},
    {"CodFisc", "VRDNNA70A41F205X"}, {"Iva", "01234567890"}});
const Record kBianchi = fixture::client({{"Cognome", "Bianchi"}});

// Text of the first confirmation, with CR LF line breaks exactly as the dialog receives them.
QString questionOne()
{
    return QStringLiteral("L'esportazione dei dati in Excel può richiedere diversi minuti a "
                          "seconda del numero di schede presenti in archivio.\r\n\r\n"
                          "Si vuole esportare i dati adesso?");
}

} // namespace

class TestExport : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void previewGrid();
    void fileForThreeClients();
    void cellsAreEscaped_data();
    void cellsAreEscaped();
    void editedCellGoesToTheFile();
    void emptyArchiveGivesHeaderOnly();
    void previewFailureIsSilent();
    void answers_data();
    void answers();
    void writeFailureShowsExportError_data();
    void writeFailureShowsExportError();
    void exportingTwiceReplacesTheFile();
    void plantedLinkIsNeverFollowed_data();
    void plantedLinkIsNeverFollowed();
};

void TestExport::previewGrid()
{
    TempProgramFolder home;
    TestPlatform platform;
    home.write("Clienti.arx", fixture::archive({kRossi, kVerdi, kBianchi}));
    QWidget card;
    ExportWindow w(clients::clientExportConfig(), &card);
    // The status text is set at construction, before the window is shown.
    QCOMPARE(w.status()->text(), QStringLiteral("Esportazione archivio in Microsoft Excel."));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    ExportGridModel *g = w.grid();
    // One grid row per client in archive order. There are 26 columns: column 0 holds the row
    // number counted from 1, and the rest hold the exported fields.
    QCOMPARE(g->rowCount(), 3);
    QCOMPARE(g->columnCount(), 26);
    // The grid header here reads "Comune di residenza", while the file header for the same column
    // reads "Città di residenza".
    QCOMPARE(g->headerData(7, Qt::Horizontal, Qt::DisplayRole).toString(),
             QStringLiteral("Comune di residenza"));
    QCOMPARE(g->cell(0, 0), QStringLiteral("1"));
    QCOMPARE(g->cell(2, 0), QStringLiteral("3"));
    QCOMPARE(g->cell(0, 1), QStringLiteral("Rossi Mario"));
    QCOMPARE(g->cell(2, 1), QStringLiteral("Bianchi"));
    QCOMPARE(g->cell(0, 7), QStringLiteral("Forlì"));
    QCOMPARE(g->cell(1, 5), QStringLiteral("01234567890"));
    // The name column is 250 wide, the same width its header cell declares in the file.
    QCOMPARE(w.view()->columnWidth(1), 250);
    // Read-only columns cannot be edited; the others can.
    QVERIFY(!(g->flags(g->index(0, 1)) & Qt::ItemIsEditable));
    QVERIFY(g->flags(g->index(0, 5)) & Qt::ItemIsEditable);
}

void TestExport::fileForThreeClients()
{
    TempProgramFolder home;
    TestPlatform platform;
    home.write("Clienti.arx", fixture::archive({kRossi, kVerdi, kBianchi}));
    QWidget card;
    ExportWindow w(clients::clientExportConfig(), &card);
    w.preview();
    w.exportFile();
    const QByteArray bytes = home.read("Clienti.xls");
    QVERIFY(bytes.endsWith("</html>\r\n"));
    QCOMPARE(bytes.count("\r\n"), bytes.count('\n')); // every line ends CR LF
    const QList<QByteArray> lines = fileLines(bytes);
    QCOMPARE(lines.size(), 139);
    QCOMPARE(lines[0], QByteArray("<html xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
                                  "xmlns:x=\"urn:schemas-microsoft-com:office:excel\" "
                                  "xmlns=\"http://www.w3.org/TR/REC-html40\">\r"));
    QCOMPARE(lines[2], QByteArray("<meta http-equiv=\"Content-Type\" content=\"text/html; "
                                  "charset=windows-1252\">\r"));
    // The rule that keeps the data cells, of class t, as text.
    QCOMPARE(lines[3], QByteArray("<style>.t {mso-number-format:\"\\@\";}</style>\r"));
    QCOMPARE(lines[8], QByteArray("<x:Name>Riepilogo Clienti</x:Name>\r"));
    QCOMPARE(lines[14], QByteArray("<x:ActiveRow>3</x:ActiveRow>\r"));
    QCOMPARE(lines[27], QByteArray("<table x:str>\r"));
    QCOMPARE(lines[28], QByteArray("<tr>\r"));
    QCOMPARE(lines[29], QByteArray("<td style=\"text-align: left; font-weight: bold;\" "
                                   "width=250>Cognome e nome cliente</td>\r"));
    // The file's own header: "Città di residenza", in Windows-1252.
    QCOMPARE(lines[35], QByteArray("<td style=\"text-align: left; font-weight: bold;\" "
                                   "width=250>Citt\xe0 di residenza</td>\r"));
    QCOMPARE(lines[53], QByteArray("<td style=\"text-align: left; font-weight: bold;\" "
                                   "width=300>Note</td>\r"));
    QCOMPARE(lines[54], QByteArray("</tr>\r"));
    // First client: name, then an empty tax-code cell.
    QCOMPARE(lines[55], QByteArray("<tr>\r"));
    QCOMPARE(lines[56], kCell + "Rossi Mario</td>\r");
    QCOMPARE(lines[57], kCell + "</td>\r");
    QCOMPARE(lines[62], kCell + "Forl\xec</td>\r");
    QCOMPARE(lines[80], kCell + "ok</td>\r");
    QCOMPARE(lines[81], QByteArray("</tr>\r"));
    QCOMPARE(lines[83], kCell + "Verdi Anna</td>\r");
    QCOMPARE(lines[84], kCell + "VRDNNA70A41F205X</td>\r");
    QCOMPARE(lines[110], kCell + "Bianchi</td>\r");
    QCOMPARE(lines[136], QByteArray("</table>\r"));
    QCOMPARE(lines[138], QByteArray("</html>\r"));
}

void TestExport::cellsAreEscaped_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QByteArray>("written");
    QTest::newRow("angle brackets") << "a<b c>d" << QByteArray("a&lt;b c&gt;d");
    QTest::newRow("markup") << "<script>x</script>"
                            << QByteArray("&lt;script&gt;x&lt;/script&gt;");
    // Every ampersand is escaped, so a stored entity comes out as literal text rather than as the
    // character it names.
    QTest::newRow("an entity stays text") << "&amp;" << QByteArray("&amp;amp;");
    QTest::newRow("ampersand") << "Rossi & Figli" << QByteArray("Rossi &amp; Figli");
    QTest::newRow("euro and accents in Windows-1252") << QStringLiteral("€ 5, più è")
                                                      << QByteArray("\x80 5, pi\xf9 \xe8");
    // Double quotes are not escaped inside cell text.
    QTest::newRow("quotes stay") << "\"Il Sole\"" << QByteArray("\"Il Sole\"");
}

void TestExport::cellsAreEscaped()
{
    QFETCH(QString, stored);
    QFETCH(QByteArray, written);
    TempProgramFolder home;
    TestPlatform platform;
    home.write("Clienti.arx", fixture::archive({fixture::client({{"Cognome", "Rossi"},
                                                                 {"Note", stored}})}));
    QWidget card;
    ExportWindow w(clients::clientExportConfig(), &card);
    w.preview();
    QCOMPARE(w.grid()->cell(0, 25), stored); // the grid shows the text as stored
    w.exportFile();
    const QList<QByteArray> lines = fileLines(home.read("Clienti.xls"));
    QCOMPARE(lines[80], kCell + written + "</td>\r");
}

void TestExport::editedCellGoesToTheFile()
{
    TempProgramFolder home;
    TestPlatform platform;
    home.write("Clienti.arx", fixture::archive({kRossi}));
    const QByteArray before = home.read("Clienti.arx");
    QWidget card;
    ExportWindow w(clients::clientExportConfig(), &card);
    w.preview();
    // The edit is trimmed and then escaped in the file. setData accepts the editable Note column
    // and refuses the read-only name column.
    QVERIFY(w.grid()->setData(w.grid()->index(0, 25), QStringLiteral("  nota <nuova>  "), Qt::EditRole));
    QVERIFY(!w.grid()->setData(w.grid()->index(0, 1), QStringLiteral("x"), Qt::EditRole));
    w.exportFile();
    const QList<QByteArray> lines = fileLines(home.read("Clienti.xls"));
    QCOMPARE(lines[80], kCell + "nota &lt;nuova&gt;</td>\r");
    QCOMPARE(lines[56], kCell + "Rossi Mario</td>\r");
    // Edits live only in the grid, so the archive bytes stay identical.
    QCOMPARE(home.read("Clienti.arx"), before);
}

void TestExport::emptyArchiveGivesHeaderOnly()
{
    TempProgramFolder home;
    TestPlatform platform;
    // An empty archive file gives no rows, but the export still writes a complete file.
    home.write("Clienti.arx", {});
    QWidget card;
    ExportWindow w(clients::clientExportConfig(), &card);
    w.preview();
    QCOMPARE(w.grid()->rowCount(), 0);
    w.exportFile();
    const QList<QByteArray> lines = fileLines(home.read("Clienti.xls"));
    // 58 = 55 header lines + 3 closing lines, so </table> comes right after the header row.
    QCOMPARE(lines.size(), 58);
    QCOMPARE(lines[55], QByteArray("</table>\r"));
}

void TestExport::previewFailureIsSilent()
{
    TempProgramFolder home;
    TestPlatform platform;
    home.write("Clienti.arx", fixture::archive({kRossi, kVerdi}));
    FaultyFileSystem fs;
    // The fault is installed before preview, so it is the archive read that fails. The grid stays
    // empty and no dialog is shown.
    fs.failAt(IoStep::Read);
    QWidget card;
    ExportWindow w(clients::clientExportConfig(), &card);
    w.preview();
    QVERIFY(fs.triggered());
    QCOMPARE(w.grid()->rowCount(), 0);
    QVERIFY(platform.dialogs.shown.isEmpty());
}

void TestExport::answers_data()
{
    QTest::addColumn<bool>("first");
    QTest::addColumn<bool>("second");
    QTest::addColumn<bool>("written");
    QTest::addColumn<bool>("opened");
    QTest::newRow("no to the first writes nothing") << false << true << false << false;
    QTest::newRow("no to the second leaves the file unopened") << true << false << true << false;
    QTest::newRow("yes twice opens the file") << true << true << true << true;
}

void TestExport::answers()
{
    QFETCH(bool, first);
    QFETCH(bool, second);
    QFETCH(bool, written);
    QFETCH(bool, opened);
    TempProgramFolder home;
    TestPlatform platform;
    home.write("Clienti.arx", fixture::archive({kRossi}));
    // Answers queued for the two questions in order: export now, then open the file.
    platform.dialogs.answerNext(first);
    platform.dialogs.answerNext(second);
    QWidget card;
    ExportWindow w(clients::clientExportConfig(), &card);
    w.preview();
    w.exportFile();
    // An accepted export writes both Clienti.xls and Clienti.xlsx, and the shell opens the
    // workbook.
    QCOMPARE(QFile::exists(home.file("Clienti.xls")), written);
    QCOMPARE(QFile::exists(home.file("Clienti.xlsx")), written);
    // The second question is asked only after a yes to the first.
    QCOMPARE(platform.dialogs.shown.size(), first ? 2 : 1);
    QCOMPARE(platform.dialogs.shown[0].kind, MessageKind::Question);
    QCOMPARE(platform.dialogs.shown[0].text, questionOne());
    if (first)
        QCOMPARE(platform.dialogs.shown[1].text,
                 QStringLiteral("Le schede in archivio sono state esportate con successo.\r\n\r\n"
                                "Si vuole aprire il file di Excel?"));
    QCOMPARE(platform.shell.opened.size(), opened ? 1 : 0);
    if (opened)
        QCOMPARE(platform.shell.opened[0].toLocalFile(), home.file("Clienti.xlsx"));
}

void TestExport::writeFailureShowsExportError_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("nth");
    QTest::newRow("file cannot be created") << int(IoStep::Open) << 1;
    QTest::newRow("first write fails") << int(IoStep::Write) << 1;
    QTest::newRow("close fails") << int(IoStep::Close) << 1;
}

void TestExport::writeFailureShowsExportError()
{
    QFETCH(int, step);
    QFETCH(int, nth);
    TempProgramFolder home;
    TestPlatform platform;
    home.write("Clienti.arx", fixture::archive({kRossi, kVerdi}));
    QWidget card;
    ExportWindow w(clients::clientExportConfig(), &card);
    w.preview();
    // The fault is installed after preview, so the archive reads normally and only the chosen step
    // of writing fails.
    FaultyFileSystem fs;
    fs.failAt(IoStep(step), nth);
    w.exportFile();
    QVERIFY(fs.triggered());
    QCOMPARE(platform.dialogs.shown.size(), 2); // the question, then the error
    QCOMPARE(platform.dialogs.shown[1].kind, MessageKind::Plain);
    QCOMPARE(platform.dialogs.shown[1].text, ExportErrorText());
    // A failed export never opens the file.
    QVERIFY(platform.shell.opened.isEmpty());
}

void TestExport::exportingTwiceReplacesTheFile()
{
    TempProgramFolder home;
    TestPlatform platform;
    // A larger file is already in place, and the new export must replace it whole.
    home.write("Clienti.xls", QByteArray(100000, 'x'));
    home.write("Clienti.arx", fixture::archive({kRossi}));
    QWidget card;
    ExportWindow w(clients::clientExportConfig(), &card);
    w.preview();
    w.exportFile();
    const QByteArray bytes = home.read("Clienti.xls");
    QVERIFY(bytes.startsWith("<html"));
    // 55 + 27 + 3 lines for one client. Old bytes left past the new end would show up as an 86th
    // line.
    QCOMPARE(fileLines(bytes).size(), 55 + 27 + 3);
}

void TestExport::plantedLinkIsNeverFollowed_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("toMissing");
    QTest::newRow("export file, link to a file elsewhere") << "Clienti.xls" << false;
    QTest::newRow("export file, link to nothing") << "Clienti.xls" << true;
    QTest::newRow("workbook, link to a file elsewhere") << "Clienti.xlsx" << false;
    QTest::newRow("workbook, link to nothing") << "Clienti.xlsx" << true;
    QTest::newRow("archive, link to an archive elsewhere") << "Clienti.arx" << false;
}

void TestExport::plantedLinkIsNeverFollowed()
{
    // Someone sharing the program folder puts a link under the name of the
    // export file or of the archive. The export replaces a link under its
    // own name with the file, and never reads an archive through one; the
    // file the link points at stays as it was, and is never created.
    QFETCH(QString, name);
    QFETCH(bool, toMissing);
    TempProgramFolder home;
    TestPlatform platform;
    // The outside archive holds two other clients. The export must never show them, hence the
    // check for Verdi below.
    OutsideFile outside(fixture::archive({kVerdi, kBianchi}));
    if (name != u"Clienti.arx")
        home.write("Clienti.arx", fixture::archive({kRossi}));
    QVERIFY(outside.plantLink(home.file(name), toMissing));
    QWidget card;
    ExportWindow w(clients::clientExportConfig(), &card);
    w.preview();
    // When the archive is the link it is not read, so the grid has no rows and the file holds only
    // the header.
    const int clients = name == u"Clienti.arx" ? 0 : 1;
    QCOMPARE(w.grid()->rowCount(), clients);
    // The export runs twice so that the second run also meets the files the first run created.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        w.exportFile();
        // Each attempt asks both questions, and each ends with the success message.
        QCOMPARE(platform.dialogs.shown.size(), 2 * attempt);
        QCOMPARE(platform.dialogs.lastText(),
                 QStringLiteral("Le schede in archivio sono state esportate con successo.\r\n\r\n"
                                "Si vuole aprire il file di Excel?"));
        QCOMPARE(outside.content(), outside.original());
        QVERIFY(!QFile::exists(outside.missingPath()));
        // After every export both outputs are plain files, whether or not a link stood there
        // before.
        QVERIFY(isPlainFile(home.file("Clienti.xls")));
        QVERIFY(isPlainFile(home.file("Clienti.xlsx")));
        const QByteArray bytes = home.read("Clienti.xls");
        QCOMPARE(fileLines(bytes).size(), 55 + 27 * clients + 3);
        QVERIFY(!bytes.contains("Verdi"));
    }
    // A linked archive is left in place, still a link.
    if (name == u"Clienti.arx")
        QVERIFY(isLink(home.file(name)));
}

QTEST_MAIN(TestExport)
#include "test_export.moc"
