// pratelia-cli dump and verify on archives built byte by byte.
#include "support/tempfolder.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QDir>
#include <QtTest>
#include <sys/stat.h>

using namespace pratelia::testing;

namespace {

// A short text field written by hand: length byte, text, padding.
QByteArray field(const QByteArray &text, int capacity, int lengthByte = -1)
{
    // The length byte is the text's whole size unless lengthByte is given, so a text longer than
    // capacity keeps its full length in that byte while only capacity characters follow; char()
    // keeps only the low byte of sizes above 255.
    QByteArray f(1, char(lengthByte < 0 ? text.size() : lengthByte));
    f += text.left(capacity);
    // Zero padding fills the rest, so each field is 1 + capacity bytes: field("A01", 20) is the
    // byte 3, "A01" and 17 zeros, 21 bytes in all.
    f += QByteArray(capacity - std::min<int>(text.size(), capacity), '\0');
    return f;
}

// A fee-schedule record with the given code, description and discount flag.
QByteArray feeRecord(const QByteArray &id, const QByteArray &descr, const QByteArray &flag)
{
    // Twenty-four fields end to end: 21 + 51 + 251 + 16 + 16 bytes for the first five, 2178 for
    // the twelve empty ones, 3 for the flag and 6 × 251 for the last six, 4042 in all, as the dump
    // test checks.
    QByteArray r;
    r += field(id, 20);
    r += field("Consulenza", 50);
    r += field(descr, 250);
    r += field("100,00", 15);
    r += field("80,00", 15);
    for (int cap : {250, 50, 16, 50, 50, 250, 250, 250, 250, 250, 250, 250})
        r += field("", cap);
    // The capacity of 2 holds "Sì" as the two bytes the test writes, S and 0xEC.
    r += field(flag, 2);
    for (int i = 0; i < 6; ++i)
        r += field("", 250);
    return r;
}

// Builds a 4043-byte client record of zeros, so every field reads as empty, then writes the
// surname at the start and the two dates at offsets 2393 and 2404, which the verify tests treat as
// Decorrenza and Scadenza.
QByteArray clientRecord(const QByteArray &surname, const QByteArray &from, const QByteArray &due)
{
    QByteArray r(4043, '\0');
    r.replace(0, 51, field(surname, 50));
    r.replace(2393, 11, field(from, 10));
    r.replace(2404, 11, field(due, 10));
    return r;
}

} // namespace

// Each test builds its archives in its own TempProgramFolder and drives pratelia-cli through
// runCli, reading back its exit code, standard output and standard error.
class TestCliArchives : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void dumpPrintsEveryFieldInOrder();
    void dumpOfEmptyAndMissingArchives();
    void dumpRejectsUnknownNames();
    void verifySoundFolder();
    void verifyReportsEachProblem();
    void namesThatAreNoFiles_data();
    void namesThatAreNoFiles();
};

void TestCliArchives::dumpPrintsEveryFieldInOrder()
{
    TempProgramFolder home;
    QByteArray rec = feeRecord("  A01 ", "Dichiarazione \"730\" \x80 citt\xE0", "S\xEC");
    QCOMPARE(rec.size(), 4042);
    home.write(QStringLiteral("Tariffario.arx"), rec + feeRecord("B02", "x", "No"));
    const CliResult r = runCli({QStringLiteral("dump"), home.file(QStringLiteral("Tariffario.arx"))});
    QCOMPARE(r.exitCode, 0);
    const QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 2);
    // QJsonObject keeps its keys sorted, so the order of the fields is checked on the raw line,
    // and the values through the parsed object.
    QVERIFY2(lines[0].startsWith(QStringLiteral("{\"N\":1,\"ID\":\"A01\",\"Tipologia\":\"Consulenza\",")), qPrintable(lines[0]));
    const QJsonObject o = QJsonDocument::fromJson(lines[0].toUtf8()).object();
    // The quote comes through as escaped JSON, and the single bytes 0x80 and 0xE0 come out as €
    // and à, as the Windows-1252 code page reads them.
    QCOMPARE(o.value(QStringLiteral("Descrizione")).toString(), QString::fromUtf8("Dichiarazione \"730\" € città"));
    QCOMPARE(o.value(QStringLiteral("TarScontata")).toString(), QString::fromUtf8("Sì"));
    // 25 keys: the record number N and the record's 24 fields.
    QCOMPARE(o.size(), 25);
    QCOMPARE(QJsonDocument::fromJson(lines[1].toUtf8()).object().value(QStringLiteral("N")).toInt(), 2);
}

// An empty archive is valid and dumps nothing with exit code 0; a missing one exits with 2 and
// names the file on standard error.
void TestCliArchives::dumpOfEmptyAndMissingArchives()
{
    TempProgramFolder home;
    home.write(QStringLiteral("2024.sca"), QByteArray());
    CliResult r = runCli({QStringLiteral("dump"), home.file(QStringLiteral("2024.sca"))});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out, QString());
    r = runCli({QStringLiteral("dump"), home.file(QStringLiteral("2023.sca"))});
    QCOMPARE(r.exitCode, 2);
    QVERIFY(r.err.contains(QStringLiteral("2023.sca")));
    QVERIFY(!QFile::exists(home.file(QStringLiteral("2023.sca")))); // not created by a dump
}

// Exit code 2 covers a file whose name is no known archive, dump with no file, and an unknown
// command.
void TestCliArchives::dumpRejectsUnknownNames()
{
    TempProgramFolder home;
    home.write(QStringLiteral("notes.txt"), "hello");
    const CliResult r = runCli({QStringLiteral("dump"), home.file(QStringLiteral("notes.txt"))});
    QCOMPARE(r.exitCode, 2);
    QVERIFY(r.err.contains(QStringLiteral("notes.txt")));
    QCOMPARE(runCli({QStringLiteral("dump")}).exitCode, 2);
    QCOMPARE(runCli({QStringLiteral("nonsense")}).exitCode, 2);
}

// Verify lists each archive with its record count, "schede" for two and "scheda" for one, and
// exits 0 when nothing is wrong.
void TestCliArchives::verifySoundFolder()
{
    TempProgramFolder home;
    home.write(QStringLiteral("Clienti.arx"),
               clientRecord("Rossi", "01/01/2024", "01/06/2024") + clientRecord("Verdi", "02/02/2024", "03/03/2024"));
    home.write(QStringLiteral("Tariffario.arx"), feeRecord("A", "b", "No"));
    const CliResult r = runCli({QStringLiteral("verify"), home.path()});
    QCOMPARE(r.exitCode, 0);
    QVERIFY(r.out.contains(QStringLiteral("Clienti.arx: 2 schede")));
    QVERIFY(r.out.contains(QStringLiteral("Tariffario.arx: 1 scheda")));
    // The program folder is the default.
    const CliResult d = runCli({QStringLiteral("verify")}, QFile::encodeName(home.path()));
    QCOMPARE(d.exitCode, 0);
    QCOMPARE(d.out, r.out);
}

void TestCliArchives::verifyReportsEachProblem()
{
    TempProgramFolder home;
    // April has no day 31, so record 1's Scadenza is reported while its valid Decorrenza is not.
    QByteArray clients = clientRecord("Rossi", "01/01/2024", "31/04/2024");
    clients += clientRecord("Verdi", "01/01/2024", "01/02/2024");
    // Offset 119 of the second record is the Sesso length byte: Cognome's 51 bytes, Nome's 51 and
    // CodFisc's 17 come before it.
    clients[4043 + 119] = char(9); // Sesso, capacity 1
    // Ten extra bytes leave a last record shorter than 4043 bytes.
    clients += QByteArray(10, 'x');
    home.write(QStringLiteral("Clienti.arx"), clients);
    home.write(QStringLiteral("Tariffario.arx"), feeRecord("A", "b", "Si"));
    const CliResult r = runCli({QStringLiteral("verify"), home.path()});
    // Exit code 1 means problems were found; a folder that does not exist gives 2.
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.out.contains(QStringLiteral("scheda 1, campo Scadenza")), qPrintable(r.out));
    QVERIFY(r.out.contains(QStringLiteral("scheda 2, campo Sesso: byte di lunghezza 9 oltre la capacità 1")));
    QVERIFY(r.out.contains(QStringLiteral("ultima scheda incompleta (10 byte")));
    QVERIFY(r.out.contains(QStringLiteral("scheda 1, campo TarScontata")));
    QVERIFY(!r.out.contains(QStringLiteral("campo Decorrenza")));
    QCOMPARE(runCli({QStringLiteral("verify"), home.file(QStringLiteral("none"))}).exitCode, 2);
}

void TestCliArchives::namesThatAreNoFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("what");
    // A FIFO would make any reader that opens it wait for a writer for ever.
    QTest::newRow("FIFO") << "fifo" << "è una FIFO (pipe con nome), non un archivio";
    QTest::newRow("folder") << "folder" << "è una cartella, non un archivio";
}

// The same name that is no file is a problem for verify, which still reports the archives after it
// and exits 1, and a refusal for dump, which exits 2 with the message on standard error.
void TestCliArchives::namesThatAreNoFiles()
{
    QFETCH(QString, kind);
    QFETCH(QString, what);
    TempProgramFolder home;
    home.write(QStringLiteral("Tariffario.arx"), feeRecord("A", "b", "No"));
    const QString path = home.file(QStringLiteral("2024.ser"));
    if (kind == u"fifo")
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
    else
        QVERIFY(QDir(home.path()).mkdir(QStringLiteral("2024.ser")));

    const CliResult v = runCli({QStringLiteral("verify"), home.path()});
    QCOMPARE(v.exitCode, 1);
    QCOMPARE(v.out, QStringLiteral("2024.ser: ") + what + QStringLiteral("\nTariffario.arx: 1 scheda, integro\n"));
    const CliResult d = runCli({QStringLiteral("dump"), path});
    QCOMPARE(d.exitCode, 2);
    QCOMPARE(d.err, path + QStringLiteral(": ") + what + u'\n');
}

// Nothing here uses widgets, so the test runs without a GUI application object.
QTEST_GUILESS_MAIN(TestCliArchives)
#include "test_cli_archives.moc"
