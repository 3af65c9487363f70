// pratelia-cli search, export and list on small client archives.
#include "clientfixture.h"

#include "clients/clientlistconfig.h"
#include "lists/exportgrid.h"
#include "platform/testing.h"
#include "support/tempfolder.h"

#include <QtTest>

using namespace pratelia;
using namespace pratelia::testing;

namespace {

// Three clients in archive order: Rossi Luca, Grossi Marco, Rossi Mario. The third has a note with
// markup characters and a non-ASCII sign, so the plain CLI text can be compared with the escaped
// export.
QByteArray threeClients()
{
    return fixture::archive({
        fixture::client({{"Cognome", "Rossi"}, {"Nome", "Luca"}, {"Scadenza", "15/05/2024"},
                         {"Preavviso", "4"}}),
        fixture::client({{"Cognome", "Grossi"}, {"Nome", "Marco"}, {"Scadenza", "15/05/2024"},
                         {"Preavviso", "5"}, {"Rata", "120,00"}, {"Acquisto", "Auto"}}),
        fixture::client({{"Cognome", "Rossi"}, {"Nome", "Mario"}, {"Note", "a<b & c>d €"},
                         {"Scadenza", "01/05/2024"}}),
    });
}

} // namespace

class TestCliLists : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void search_data();
    void search();
    void searchRejectsUnknownCriteria_data();
    void searchRejectsUnknownCriteria();
    void exportWritesTheWindowsFile();
    void exportWritesBesideTheArchive_data();
    void exportWritesBesideTheArchive();
    void listRate();
    void listRateGoesOnAfterAnUnreadableCard();
    void missingOrForeignArchives_data();
    void missingOrForeignArchives();
};

void TestCliLists::search_data()
{
    QTest::addColumn<QStringList>("criteria");
    QTest::addColumn<QStringList>("starts");
    // Output is sorted by surname and name, not by archive order, so Grossi Marco comes first.
    QTest::newRow("none") << QStringList{} << QStringList{"Grossi Marco", "Rossi Luca", "Rossi Mario"};
    // Criteria match case-insensitively anywhere inside the field. "ros" therefore also matches
    // Grossi, and "mar" then keeps Marco and Mario but drops Luca.
    QTest::newRow("ros + mar") << QStringList{"--Cognome", "ros", "--Nome", "mar"}
                               << QStringList{"Grossi Marco", "Rossi Mario"};
    QTest::newRow("upper case criterion") << QStringList{"--Cognome", "GROSSI"}
                                          << QStringList{"Grossi Marco"};
    QTest::newRow("nothing found") << QStringList{"--Note", "zzz"} << QStringList{};
}

void TestCliLists::search()
{
    QFETCH(QStringList, criteria);
    QFETCH(QStringList, starts);
    TempProgramFolder home;
    home.write("Clienti.arx", threeClients());
    const CliResult r = runCli(QStringList{"search", home.file("Clienti.arx")} + criteria);
    QCOMPARE(r.exitCode, 0);
    QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
    // The last line counts the listed clients, e.g. "contiene 2 schede." for the ros + mar row.
    QCOMPARE(lines.takeLast(),
             QStringLiteral("Il presente riepilogo contiene %1 schede.").arg(starts.size()));
    QCOMPARE(lines.size(), starts.size());
    for (int i = 0; i < starts.size(); ++i)
        QVERIFY2(lines[i].startsWith(starts[i]), qPrintable(lines[i]));
    // The search output prints the note exactly as stored, with no escaping.
    if (starts.contains("Rossi Mario"))
        QVERIFY(r.out.contains(u"Note: a<b & c>d €"));
}

void TestCliLists::searchRejectsUnknownCriteria_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("field that is not a criterion") << QStringList{"--Recapito", "333"};
    QTest::newRow("no text") << QStringList{"--Cognome"};
    QTest::newRow("not an option") << QStringList{"Cognome", "x"};
}

void TestCliLists::searchRejectsUnknownCriteria()
{
    QFETCH(QStringList, args);
    TempProgramFolder home;
    home.write("Clienti.arx", threeClients());
    const CliResult r = runCli(QStringList{"search", home.file("Clienti.arx")} + args);
    // Bad arguments give exit code 2. In every case stderr names --Cognome, including the row
    // where --Cognome itself lacks its text.
    QCOMPARE(r.exitCode, 2);
    QVERIFY(r.err.contains("--Cognome"));
}

void TestCliLists::exportWritesTheWindowsFile()
{
    TempProgramFolder home;
    TestPlatform platform;
    home.write("Clienti.arx", threeClients());
    // The temporary program folder is passed as the second argument, as local 8-bit bytes.
    const CliResult r = runCli({"export", home.file("Clienti.arx")}, home.path().toLocal8Bit());
    QCOMPARE(r.exitCode, 0);
    const QByteArray fromCli = home.read("Clienti.xls");
    // 139 lines for three clients: 55 header lines, 27 per client and 3 closing lines, the same
    // count TestExport checks.
    QCOMPARE(fromCli.count("\r\n"), 139);

    // The window's own export rewrites the same Clienti.xls, and it must produce exactly the bytes
    // the CLI wrote.
    QWidget card;
    lists::ExportWindow w(clients::clientExportConfig(), &card);
    w.preview();
    w.exportFile();
    QCOMPARE(home.read("Clienti.xls"), fromCli);
    // In the file the note arrives HTML-escaped and encoded in Windows-1252.
    QVERIFY(fromCli.contains("a&lt;b &amp; c&gt;d \x80"));
}

void TestCliLists::exportWritesBesideTheArchive_data()
{
    // --out, and what the file written begins with: the HTML file, or the
    // workbook (a zip package) when the name ends in .xlsx.
    QTest::addColumn<QString>("out");
    QTest::addColumn<QByteArray>("begins");
    QTest::newRow("beside FILE") << "" << QByteArray("<html");
    QTest::newRow("--out names the file") << "elenco clienti.xls" << QByteArray("<html");
    QTest::newRow("--out names a workbook") << "elenco clienti.xlsx" << QByteArray("PK\x03\x04");
    QTest::newRow("the extension in capitals") << "ELENCO.XLSX" << QByteArray("PK\x03\x04");
}

void TestCliLists::exportWritesBesideTheArchive()
{
    // The program folder (and the companion's own) is elsewhere: the file
    // goes beside the archive, or where --out says, and nowhere else.
    QFETCH(QString, out);
    QFETCH(QByteArray, begins);
    TempProgramFolder home;
    QTemporaryDir archives, target;
    const QString file = QDir(archives.path()).filePath("Clienti.arx");
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(threeClients());
    f.close();
    // Without --out the expected file is Clienti.xls beside the archive. With --out it is the
    // given name inside a separate folder.
    const QString sheet = !out.isEmpty() ? QDir(target.path()).filePath(out)
                                         : QDir(archives.path()).filePath("Clienti.xls");
    QStringList args{"export", file};
    if (!out.isEmpty())
        args << "--out" << sheet;
    const CliResult r = runCli(args, home.path().toLocal8Bit());
    QCOMPARE(r.exitCode, 0);
    // stdout carries only the path of the written file, followed by a newline.
    QCOMPARE(r.out, sheet + u'\n');
    QFile written(sheet);
    QVERIFY(written.open(QIODevice::ReadOnly));
    QVERIFY(written.readAll().startsWith(begins));
    // The target folder holds only the named file. A default export writes no .xlsx beside the
    // archive.
    QCOMPARE(QDir(target.path()).entryList(QDir::Files), out.isEmpty() ? QStringList() : QStringList{out});
    QCOMPARE(QFile::exists(QDir(archives.path()).filePath("Clienti.xls")), out.isEmpty());
    QVERIFY(!QFile::exists(QDir(archives.path()).filePath("Clienti.xlsx")));
    // Nothing may be written in the program folder.
    QVERIFY(!QFile::exists(home.file("Clienti.xls")));
    // PRATELIA_CLI is read as the path of the CLI program, and nothing may be written in its
    // folder either.
    const QString beside = QFileInfo(qEnvironmentVariable("PRATELIA_CLI")).dir().filePath("Clienti.xls");
    QVERIFY2(!QFile::exists(beside), qPrintable(beside));
}

void TestCliLists::listRate()
{
    TempProgramFolder home;
    home.write("Clienti.arx", threeClients());
    // Today is 10/05/2024. Grossi (due 15/05, notice 5) and Rossi Mario (due 01/05) are listed,
    // while Rossi Luca (due 15/05, notice 4) is not. Empty fields are still padded to their column
    // width.
    const CliResult r = runCli({"list", "rate", "--today", "10/05/2024"}, home.path().toLocal8Bit());
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out,
             QStringLiteral("Grossi Marco                    Tel.               Scad. 15/05/2024"
                            "  Rata: € 120,00           Acquisto: Auto\n"
                            "Rossi Mario                     Tel.               Scad. 01/05/2024"
                            "  Rata: €                  Acquisto: \n"));
    // An impossible date is an argument error and gives exit code 2.
    const CliResult bad = runCli({"list", "rate", "--today", "31/02/2024"}, home.path().toLocal8Bit());
    QCOMPARE(bad.exitCode, 2);
}

void TestCliLists::missingOrForeignArchives_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("search, missing archive") << QStringList{"search", "Clienti.arx"};
    QTest::newRow("export, missing archive") << QStringList{"export", "Clienti.arx"};
    QTest::newRow("list, missing archive") << QStringList{"list", "rate"};
    QTest::newRow("search, not a searchable archive") << QStringList{"search", "Altro.arx"};
    QTest::newRow("list, unknown list") << QStringList{"list", "tutte"};
}

void TestCliLists::missingOrForeignArchives()
{
    QFETCH(QStringList, args);
    TempProgramFolder home;
    // Only the .arx names become paths, and they point into the empty temporary folder, so every
    // archive named is missing. "list" reads its archive from the program folder, which is empty
    // too.
    for (QString &a : args) {
        if (a.endsWith(u".arx"))
            a = home.file(a);
    }
    const CliResult r = runCli(args, home.path().toLocal8Bit());
    QCOMPARE(r.exitCode, 2);
    QVERIFY(!r.err.isEmpty());
    QVERIFY(!QFile::exists(home.file("Clienti.arx"))); // nothing created
}

void TestCliLists::listRateGoesOnAfterAnUnreadableCard()
{
    // Record 2 has notice days that are no number: it is left out, said on
    // stderr, and every client after it is still listed.
    TempProgramFolder home;
    // Records are numbered from 1, so the second record, Rotto, is the one named in the stderr
    // message.
    home.write("Clienti.arx",
               fixture::archive({fixture::client({{"Cognome", "Verdi"}}),
                                 fixture::client({{"Cognome", "Rotto"}, {"Preavviso", "1ab"}}),
                                 fixture::client({{"Cognome", "Bianchi"}}),
                                 fixture::client({{"Cognome", "Neri"}})}));
    const CliResult r = runCli({"list", "rate", "--today", "10/05/2024"}, home.path().toLocal8Bit());
    QStringList surnames;
    for (const QString &line : r.out.split(u'\n', Qt::SkipEmptyParts))
        surnames << line.section(u' ', 0, 0);
    // Lines come in surname order, and Verdi, which has no due date, is still listed.
    QCOMPARE(surnames, QStringList({"Bianchi", "Neri", "Verdi"}));
    QCOMPARE(r.err, QStringLiteral("scheda 2 non elencata: data o numero non leggibile\n"));
    // Exit code 1 marks a run that finished but skipped a card, unlike the 2 given for argument or
    // archive errors.
    QCOMPARE(r.exitCode, 1);
}

QTEST_MAIN(TestCliLists)
#include "test_cli_lists.moc"
