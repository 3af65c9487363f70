// The protocol's rules without windows: the number New proposes from the
// settings and the record count, the numbering window's cleaning of the
// start, the settings written whole or not at all, the summary's checks
// and rows, and the search's list lines.
#include "protocol/protocollists.h"
#include "protocol/protocollo.h"

#include "lists/exportgrid.h"
#include "lists/listwindows.h"
#include "platform/inifile.h"
#include "store/codepage.h"
#include "store/recordfile.h"
#include "support/faultyfs.h"
#include "support/tempfolder.h"

#include <QtTest>

using namespace pratelia;
using namespace pratelia::protocol;
using namespace pratelia::testing;

namespace {

// Archives are built in memory from Record cards on layout(), their bytes laid end to end, and
// written into a TempProgramFolder beside settings text in Pratelia.ini form (CRLF lines under
// bracketed sections). Each test then calls one protocol function and checks what it returns, the
// bytes left on disk, or the cells of an ExportGridModel. The functions covered are numberingFrom,
// proposedNumber, proposeNumber, normaliseStart, writeNumbering, checkInterval, fillInterval,
// findNumber and searchList. FaultyFileSystem makes a chosen I/O step fail for the partial-write
// and partial-read cases, and OutsideFile plants a link at the settings path. The date for today
// is passed in explicitly, so no result depends on the clock.
Record card(const QString &number, const QString &date, const QString &kind = "In entrata",
            const QString &subject = "Richiesta", const QString &sender = "Rossi Mario")
{
    // Every card starts from layout(), the same layout the archive readers use, so the bytes of
    // several cards placed end to end form an archive those readers accept.
    Record r(layout());
    r.setText(u"Numero", number);
    r.setText(u"Tipologia", kind);
    // The registration date is stored as plain text, so a date that does not exist, such as
    // 31/02/2024, can be written and its handling tested.
    r.setText(u"DataReg", date);
    r.setText(u"Categoria", u"Corrispondenza");
    r.setText(u"Oggetto", subject);
    r.setText(u"Mittente", sender);
    r.setText(u"Destinatario", u"Studio");
    return r;
}

// The archive has no header: it is only the records' bytes one after another.
// proposalFromTheFolder relies on this when it counts records from the file size.
QByteArray archiveOf(const QVector<Record> &records)
{
    QByteArray bytes;
    for (const Record &r : records)
        bytes += r.bytes();
    return bytes;
}

// An unrelated [Altro] section comes first so that writes can be checked for leaving it alone.
// Inizio=100 with the year off makes proposals 100 plus the record count, with no suffix.
const QByteArray kSettings = "[Altro]\r\nChiave=valore\r\n"
                             "[Numerazione Protocollo]\r\nInizio=100\r\n"
                             "Indicazione Anno Solare=No\r\n";

} // namespace

// Runs under QTEST_GUILESS_MAIN, so nothing here may create a widget.
class TestProtocollo : public QObject {
    Q_OBJECT
private slots:
    // The proposal is start plus record count: "100" with 5 records gives 105, and "0" with 7
    // gives 7. A blank start counts as 1, so 3 records give 4. Only "Sì", after trimming, adds the
    // "/year" suffix; "si", "SI" and "Si" add nothing.
    void proposedNumber_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("year");
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty settings, empty archive") << "" << "" << 0 << "1";
        QTest::newRow("year on, empty archive") << "" << "Sì" << 0 << "1/2025";
        QTest::newRow("100 and 5 records") << "100" << "No" << 5 << "105";
        QTest::newRow("100 and 5 records, year on") << "100" << "Sì" << 5 << "105/2025";
        QTest::newRow("blank start is 1") << "   " << "No" << 3 << "4";
        QTest::newRow("0 gives the count") << "0" << "No" << 7 << "7";
        QTest::newRow("si lower case is no year") << "1" << "si" << 0 << "1";
        QTest::newRow("SI upper case is no year") << "1" << "SI" << 0 << "1";
        QTest::newRow("Si without accent is no year") << "1" << "Si" << 0 << "1";
        QTest::newRow("Sì with blanks counts") << "1" << " Sì " << 0 << "1/2025";
        // 99999 is still an accepted start (six digits are refused below), yet adding one record
        // pushes the proposal past five digits, to 100000.
        QTest::newRow("five digits") << "99999" << "No" << 1 << "100000";
        // Leading zeros are accepted and dropped: "007" with no records proposes 7.
        QTest::newRow("leading zeros") << "007" << "No" << 0 << "7";
    }
    void proposedNumber()
    {
        QFETCH(QString, start);
        QFETCH(QString, year);
        QFETCH(int, count);
        QFETCH(QString, expected);
        // numberingFrom takes the two setting texts, start and year, and returns an empty optional
        // when the start cannot be used; every row here is usable.
        const auto numbering = numberingFrom({start, year});
        QVERIFY(numbering);
        // The year is today's, whatever year the archive belongs to.
        QCOMPARE(protocol::proposedNumber(*numbering, count, QDate(2025, 3, 1)), expected);
    }

    // Each row breaks the start's rule, which is blank or plain digits, at most five of them. The
    // breaks are letters, a comma decimal, either sign, an inner blank, six digits, and a value
    // too large for any integer type.
    void startsNewCannotUse_data()
    {
        QTest::addColumn<QString>("start");
        QTest::newRow("letters") << "abc";
        QTest::newRow("decimal") << "1,5";
        QTest::newRow("negative") << "-3";
        QTest::newRow("six digits") << "123456";
        QTest::newRow("overflowing") << "99999999999999999999";
        QTest::newRow("sign") << "+5";
        QTest::newRow("inner blank") << "1 0";
    }
    void startsNewCannotUse()
    {
        QFETCH(QString, start);
        // The year text is valid, so any refusal comes from the start alone.
        QVERIFY(!numberingFrom({start, "Sì"}));
    }

    // proposeNumber reads both the settings and the archive from disk. Its last argument says
    // whether a missing archive is created. The year setting is off, so the 2026 date adds no
    // suffix.
    void proposalFromTheFolder()
    {
        TempProgramFolder home;
        const QString path = archivePath("2024");
        home.write("Pratelia.ini", kSettings);
        // Five records and the start of a sixth a crash left behind: the
        // count is that of complete records, read from the size alone.
        QVector<Record> five;
        for (int i = 1; i <= 5; ++i)
            five << card(QString::number(i), "10/01/2024");
        // The 100 stray bytes are less than one record, so the count stays 5 and the proposal is
        // 100 + 5 = 105.
        home.write("2024.prt", archiveOf(five) + QByteArray(100, 'x'));
        QCOMPARE(proposeNumber(path, settingsPath(), QDate(2026, 1, 2), true), QString("105"));

        // A missing archive is an empty one, created when asked to.
        const QString next = archivePath("2025");
        // With creation off, the missing archive counts as 0 records, so the proposal is the start
        // itself, and no file appears.
        QCOMPARE(proposeNumber(next, settingsPath(), QDate(2026, 1, 2), false), QString("100"));
        QVERIFY(!QFile::exists(next));
        QCOMPARE(proposeNumber(next, settingsPath(), QDate(2026, 1, 2), true), QString("100"));
        QVERIFY(QFile::exists(next));

        // No settings file at all: 1, no year.
        QFile::remove(settingsPath());
        // Without settings the start is 1, so the same five records now give 6.
        QCOMPARE(proposeNumber(path, settingsPath(), QDate(2026, 1, 2), true), QString("6"));
    }

    void startGivenTwiceCountsItsFirst()
    {
        // As a Windows copy of the program sharing the folder reads it: the
        // first "Inizio" (5) with six cards proposes 11, not 56.
        TempProgramFolder home;
        // The same key appears twice in one section, and only the first value is used.
        home.write("Pratelia.ini", "[Numerazione Protocollo]\r\nInizio=5\r\nInizio=50\r\n");
        QVector<Record> six;
        for (int i = 1; i <= 6; ++i)
            six << card(QString::number(i), "10/01/2024");
        home.write("2024.prt", archiveOf(six));
        QCOMPARE(proposeNumber(archivePath("2024"), settingsPath(), QDate(2026, 1, 2), true),
                 QString("11"));
    }

    // holder is the 1-based position of the card that took the proposed number, 0 when no card
    // holds it, or negative when the archive could not be read again. added is how many cards
    // arrived in the meantime.
    void renumberedSaveSaysWhatHappened_data()
    {
        QTest::addColumn<int>("holder");
        QTest::addColumn<int>("added");
        QTest::addColumn<QString>("text");
        // Proposed 101 over 100 cards; the card landed as number 102 or 103.
        QTest::newRow("a card saved meanwhile took it")
            << 101 << 1
            << "Il numero di protocollo 101 è stato assegnato nel frattempo alla scheda n. 101: "
               "questa scheda è stata registrata con il numero 102.";
        // The other copy's user typed a number of their own: 101 is nobody's.
        QTest::newRow("a card with a typed number")
            << 0 << 1
            << "Nel frattempo è stata inserita in archivio un'altra scheda, con un numero di "
               "protocollo diverso da 101: questa scheda è stata registrata con il numero 102.";
        // With more than one card added, the text switches to the plural and gives the count:
        // "altre 2 schede".
        QTest::newRow("two cards with typed numbers")
            << 0 << 2
            << "Nel frattempo sono state inserite in archivio altre 2 schede, con numeri di "
               "protocollo diversi da 101: questa scheda è stata registrata con il numero 102.";
        QTest::newRow("archive could not be read again")
            << -1 << 1
            << "Nel frattempo il numero delle schede in archivio è cambiato: questa scheda è stata "
               "registrata con il numero 102 anziché con il numero 101.";
    }
    void renumberedSaveSaysWhatHappened()
    {
        QFETCH(int, holder);
        QFETCH(int, added);
        QFETCH(QString, text);
        // A negative holder is passed as std::nullopt. The final 100 is the card count the
        // proposal was made over.
        QCOMPARE(renumberedText("101", "102", holder < 0 ? std::nullopt : std::optional<int>(holder),
                                added, 100),
                 text);
    }

    // An unreadable settings file yields no number at all. This differs from a missing file, which
    // yields the defaults (see proposalFromTheFolder).
    void settingsThatCannotBeReadGiveNoNumber()
    {
        TempProgramFolder home;
        const QString path = archivePath("2024");
        // A settings file that exists but cannot be read: a link (never
        // followed in the program folder) or a folder in its place.
        OutsideFile outside(kSettings);
        QVERIFY(outside.plantLink(settingsPath()));
        QVERIFY(!readNumberingTexts(settingsPath()));
        QVERIFY(!proposeNumber(path, settingsPath(), QDate(2026, 1, 2), true));
        QFile::remove(settingsPath());
        // A directory named like the settings file is the second unreadable case.
        QVERIFY(QDir(home.path()).mkdir("Pratelia.ini"));
        QVERIFY(!proposeNumber(path, settingsPath(), QDate(2026, 1, 2), true));
    }

    // Leading zeros are dropped. A blank entry, or anything that is not a number, becomes 1. A
    // comma decimal rounds half up: 2,5 gives 3 and 2,4 gives 2. A comma with a digit missing on
    // either side gives 1. A rounded result past five digits (99999,5 gives 100000) also falls
    // back to 1.
    void normaliseStart_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("left");
        QTest::newRow("leading zeros") << "007" << "7";
        QTest::newRow("blank") << "" << "1";
        QTest::newRow("blanks") << "   " << "1";
        QTest::newRow("zero stays") << "0" << "0";
        QTest::newRow("zeros") << "000" << "0";
        QTest::newRow("plain") << "250" << "250";
        QTest::newRow("lone comma") << "," << "1";
        QTest::newRow("comma first") << ",5" << "1";
        QTest::newRow("comma last") << "5," << "1";
        QTest::newRow("decimal rounds up") << "2,5" << "3";
        QTest::newRow("decimal rounds down") << "2,4" << "2";
        QTest::newRow("not a number") << "12a" << "1";
        QTest::newRow("negative") << "-3" << "1";
        QTest::newRow("largest") << "99999" << "99999";
        QTest::newRow("rounds past five digits") << "99999,5" << "1";
    }
    void normaliseStart()
    {
        QFETCH(QString, typed);
        QFETCH(QString, left);
        QCOMPARE(protocol::normaliseStart(typed), left);
        // What the window leaves is always a start New can use.
        QVERIFY(numberingFrom({left, {}}));
    }

    // writeNumbering(path, start, ticked) rewrites both numbering keys and must leave the [Altro]
    // section as it was.
    void numberingWrittenKeepsTheRest()
    {
        TempProgramFolder home;
        home.write("Pratelia.ini", kSettings);
        QVERIFY(writeNumbering(settingsPath(), "7", true));
        QCOMPARE(readIniValue(settingsPath(), "Numerazione Protocollo", "Inizio"), QString("7"));
        QCOMPARE(readIniValue(settingsPath(), "Numerazione Protocollo", "Indicazione Anno Solare"),
                 QString("Sì"));
        QCOMPARE(readIniValue(settingsPath(), "Altro", "Chiave"), QString("valore"));
        // Unticking writes "No" explicitly.
        QVERIFY(writeNumbering(settingsPath(), "7", false));
        QCOMPARE(readIniValue(settingsPath(), "Numerazione Protocollo", "Indicazione Anno Solare"),
                 QString("No"));
        // The year indication in the file's own code page.
        QVERIFY(writeNumbering(settingsPath(), "7", true));
        // This is checked on the raw bytes rather than through readIniValue, so the byte written
        // for the accented letter is tested and not only the value read back.
        QVERIFY(home.read("Pratelia.ini").contains("Indicazione Anno Solare=S\xEC\r\n"));
    }

    // Each row makes one stage of the write fail (write, flush, close or rename), and the existing
    // settings must survive byte for byte.
    void numberingNotWrittenKeepsTheOldFileWhole_data()
    {
        QTest::addColumn<int>("step");
        QTest::newRow("write") << int(IoStep::Write);
        QTest::newRow("flush") << int(IoStep::Flush);
        QTest::newRow("close") << int(IoStep::Close);
        QTest::newRow("rename") << int(IoStep::Rename);
    }
    void numberingNotWrittenKeepsTheOldFileWhole()
    {
        QFETCH(int, step);
        TempProgramFolder home;
        home.write("Pratelia.ini", kSettings);
        FaultyFileSystem fs;
        fs.failAt(IoStep(step), 1, true);
        QVERIFY(!writeNumbering(settingsPath(), "5", true));
        QCOMPARE(home.read("Pratelia.ini"), kSettings);
        // Only Pratelia.ini is left in the folder, so no temporary file from the failed write
        // remains beside it.
        QCOMPARE(QDir(home.path()).entryList(QDir::Files), QStringList{"Pratelia.ini"});
    }

    // Through a link the write is refused: the file it points to keeps its content, and the link
    // is not replaced by a regular file.
    void numberingNeverWrittenOverAnUnreadableFile()
    {
        TempProgramFolder home;
        OutsideFile outside(kSettings);
        QVERIFY(outside.plantLink(settingsPath()));
        QVERIFY(!writeNumbering(settingsPath(), "5", true));
        QCOMPARE(outside.content(), outside.original());
        QVERIFY(isLink(settingsPath()));
    }

    // checkInterval returns nothing when the interval is accepted. Otherwise it returns a refusal
    // holding a warning flag, the message, and the name of the field to focus. A blank field is a
    // warning; a date that does not exist or an end before the start is not.
    void intervalChecks_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<bool>("warning");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("focus");
        const QString needed =
            "Attenzione: per visualizzare il riepilogo è necessario indicare la data di ";
        const QString valid =
            "\n\r\n\rPer poter visualizzare il riepilogo è necessario indicare una data valida.";
        QTest::newRow("no start, before anything else")
            << "  " << "" << true << needed + "inizio intervallo." << "txtDataInizio";
        QTest::newRow("no end") << "01/01/2024" << "" << true << needed + "fine intervallo."
                                << "txtDataFine";
        // The end "x" is not a date either, but the start is checked first, so only the start is
        // reported.
        QTest::newRow("start that does not exist")
            << "31/02/2024" << "x" << false
            << "Attenzione: la data 31/02/2024 di inizio intervallo non esiste." + valid
            << "txtDataInizio";
        // Month 13 is refused, and the message shows the date trimmed of its blanks.
        QTest::newRow("start trimmed in the message")
            << " 1/13/2024 " << "01/01/2024" << false
            << "Attenzione: la data 1/13/2024 di inizio intervallo non esiste." + valid
            << "txtDataInizio";
        // 2023 is not a leap year, so 29/02/2023 does not exist.
        QTest::newRow("end that does not exist")
            << "01/01/2024" << "29/02/2023" << false
            << "Attenzione: la data 29/02/2023 di fine intervallo non esiste." + valid
            << "txtDataFine";
        // An empty focus means no field is selected when the end is before the start.
        QTest::newRow("end before start")
            << "10/03/2024" << "09/03/2024" << false
            << "Attenzione: la data di fine intervallo (09/03/2024) non può essere anteriore a "
               "quella di inizio intervallo (10/03/2024).\n\r\n\rPer poter visualizzare il "
               "riepilogo è necessario indicare un intervallo di tempo valido."
            << "";
    }
    void intervalChecks()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QFETCH(bool, warning);
        QFETCH(QString, text);
        QFETCH(QString, focus);
        const auto refusal = checkInterval(start, end);
        QVERIFY(refusal);
        QCOMPARE(refusal->warning, warning);
        QCOMPARE(refusal->text, text);
        QCOMPARE(refusal->focus, focus);
    }

    void intervalAccepted_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::newRow("same day") << "05/03/2024" << "05/03/2024";
        QTest::newRow("one-digit day and month") << "1/3/2024" << "31/12/2024";
        QTest::newRow("across years") << "31/12/2023" << "01/01/2024";
    }
    void intervalAccepted()
    {
        QFETCH(QString, start);
        QFETCH(QString, end);
        QVERIFY(!checkInterval(start, end));
    }

    // The archive below holds seven cards, and the expected numbers are in archive order. 5 March
    // matches both "05/03/2024" and "5/3/2024" (cards 3 and 4). 10 January to 5 March takes cards
    // 1, 3, 4 and 7. The whole year takes six cards, because card 6 has no real date.
    void intervalRows_data()
    {
        QTest::addColumn<QDate>("from");
        QTest::addColumn<QDate>("to");
        QTest::addColumn<QStringList>("numbers");
        QTest::newRow("same day") << QDate(2024, 3, 5) << QDate(2024, 3, 5)
                                  << QStringList{"3", "4"};
        QTest::newRow("both ends included") << QDate(2024, 1, 10) << QDate(2024, 3, 5)
                                            << QStringList{"1", "3", "4", "7"};
        QTest::newRow("whole year") << QDate(2024, 1, 1) << QDate(2024, 12, 31)
                                    << QStringList{"1", "2", "3", "4", "5", "7"};
        QTest::newRow("nothing") << QDate(2023, 1, 1) << QDate(2023, 12, 31) << QStringList{};
    }
    void intervalRows()
    {
        QFETCH(QDate, from);
        QFETCH(QDate, to);
        QFETCH(QStringList, numbers);
        TempProgramFolder home;
        home.write("2024.prt", archiveOf({card("1", "10/01/2024"), card("2", "20/06/2024"),
                                          card("3", "05/03/2024"), card("4", "5/3/2024"),
                                          card("5", "31/12/2024"), card("6", "31/02/2024"),
                                          card("7", "01/02/2024")}));
        lists::ExportGridModel grid(protocolExportConfig().grid);
        // The grid is pre-filled with ten empty rows, and the row count must end equal to the
        // matches, even when there are none.
        lists::appendEmptyRows(grid, 10);
        const IntervalResult result = fillInterval(grid, archivePath("2024"), from, to, false);
        QCOMPARE(result.rows, numbers.size());
        QCOMPARE(grid.rowCount(), numbers.size());
        // The date that does not exist is left out and counted.
        QCOMPARE(result.skipped, 1);
        QVERIFY(result.complete);
        for (int row = 0; row < numbers.size(); ++row) {
            // The running number restarts at 1, whatever the records' numbers.
            QCOMPARE(grid.cell(row, 0), QString::number(row + 1));
            // Column 1 is the number stored in the record, so cards 3 and 4 keep their own numbers
            // while column 0 counts 1 and 2.
            QCOMPARE(grid.cell(row, 1), numbers.at(row));
        }
    }

    // A single card with every listed field set, to fix the column order. Its number has blanks
    // around it, and its receipt date is the non-date "ieri".
    void intervalRowCells()
    {
        TempProgramFolder home;
        Record r = card(" 12/2024 ", "05/03/2024", "In uscita", "Contratto", "Rossi Mario");
        r.setText(u"Ufficio", u"Segreteria");
        r.setText(u"Operatore", u"Anna");
        r.setText(u"Collocazione", u"Armadio 3");
        r.setText(u"DataSpe", u"04/03/2024");
        r.setText(u"DataRic", u"ieri");
        r.setText(u"Formato", u"PDF");
        r.setText(u"Pagine", u"12");
        r.setText(u"Riferimenti", u"Prot. 11");
        r.setText(u"Note", u"urgente");
        r.setText(u"RecapitoMit", u"Via Roma 1");
        r.setText(u"RecapitoDes", u"Via Po 2");
        r.setText(u"Copia", u"copia.pdf");
        r.setText(u"File01", u"allegato.pdf");
        home.write("2024.prt", r.bytes());
        lists::ExportGridModel grid(protocolExportConfig().grid);
        fillInterval(grid, archivePath("2024"), QDate(2024, 3, 1), QDate(2024, 3, 31), false);
        QCOMPARE(grid.rowCount(), 1);
        QStringList cells;
        for (int c = 0; c < grid.columnCount(); ++c)
            cells << grid.cell(0, c);
        // The digital copy and the attached files are not listed.
        QCOMPARE(cells, (QStringList{"1", "12/2024", "In uscita", "05/03/2024", "Segreteria", "Anna",
                                     "Corrispondenza", "Armadio 3", "Contratto", "04/03/2024",
                                     "ieri", "PDF", "12", "Prot. 11", "urgente", "Rossi Mario",
                                     "Via Roma 1", "Studio", "Via Po 2"}));
    }

    // A missing archive, opened with creation on, returns -1 rows and leaves the ten pre-filled
    // rows in place instead of emptying the grid.
    void emptyArchiveKeepsTheGrid()
    {
        TempProgramFolder home;
        lists::ExportGridModel grid(protocolExportConfig().grid);
        lists::appendEmptyRows(grid, 10);
        const IntervalResult result =
            fillInterval(grid, archivePath("2024"), QDate(2024, 1, 1), QDate(2024, 12, 31), true);
        QCOMPARE(result.rows, -1);
        QCOMPARE(grid.rowCount(), 10);
        // Opened as the window opens it: created empty.
        QVERIFY(QFile::exists(archivePath("2024")));
    }

    // The second read fails, so the result is marked incomplete. The rows read before the failure
    // stay, with running numbers 1 to n: the last row's number equals the row count.
    void intervalReadFailureKeepsRowsSoFar()
    {
        TempProgramFolder home;
        QVector<Record> many;
        // More than one block of reading, so that the second read fails.
        for (int i = 1; i <= 400; ++i)
            many << card(QString::number(i), "10/01/2024");
        home.write("2024.prt", archiveOf(many));
        lists::ExportGridModel grid(protocolExportConfig().grid);
        FaultyFileSystem fs;
        fs.failAt(IoStep::Read, 2);
        const IntervalResult result =
            fillInterval(grid, archivePath("2024"), QDate(2024, 1, 1), QDate(2024, 12, 31), true);
        QVERIFY(!result.complete);
        QVERIFY(grid.rowCount() > 0);
        QVERIFY(grid.rowCount() < 400);
        QCOMPARE(grid.cell(grid.rowCount() - 1, 0), QString::number(grid.rowCount()));
    }

    // findNumber returns the 1-based position of the first record whose trimmed number equals the
    // trimmed text, or 0. The optional third argument is the position of the card being saved,
    // which is passed over. Searching "2/2024" finds " 2/2024" at 2; passing over 2, it finds the
    // later "2/2024" at 4.
    void numbersAlreadyStored()
    {
        TempProgramFolder home;
        home.write("2024.prt", archiveOf({card("1/2024", "10/01/2024"), card(" 2/2024", "10/01/2024"),
                                          card("3/2024", "10/01/2024"), card("2/2024", "10/01/2024")}));
        const QString path = archivePath("2024");
        QCOMPARE(findNumber(path, "2/2024"), 2);
        QCOMPARE(findNumber(path, " 3/2024 "), 3);
        // The card itself does not count; another with the same number does.
        QCOMPARE(findNumber(path, "3/2024", 3), 0);
        QCOMPARE(findNumber(path, "2/2024", 2), 4);
        // A prefix or another case is another number.
        QCOMPARE(findNumber(path, "2"), 0);
        QCOMPARE(findNumber(path, "1/2024x"), 0);
        // Empty text matches nothing, not even a blank number.
        QCOMPARE(findNumber(path, ""), 0);
    }

    // Criteria match as case-insensitive substrings, and results are ordered by the number's text.
    // "03/2024" matches 02/03 and 20/03, and "10" sorts before "2".
    void searchLines_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("numbers");
        QTest::newRow("every incoming document") << "Tipologia" << "entrata" << QStringList{"10", "9"};
        QTest::newRow("a month by its date text") << "DataReg" << "03/2024" << QStringList{"10", "2"};
        QTest::newRow("upper case finds lower") << "Oggetto" << "FATTURA" << QStringList{"2"};
        QTest::newRow("nothing") << "Mittente" << "Bianchi" << QStringList{};
    }
    void searchLines()
    {
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QStringList, numbers);
        TempProgramFolder home;
        home.write("2024.prt",
                   archiveOf({card("9", "15/01/2024", "In entrata", "Richiesta"),
                              card("2", "02/03/2024", "In uscita", "fattura"),
                              card("10", "20/03/2024", "In entrata", "Sollecito")}));
        const lists::SearchConfig &config = protocolSearchConfig();
        QStringList texts(config.criteria.size());
        // Only the named field gets a criterion; its slot is found by field name, and the other
        // slots stay empty.
        texts[config.fieldNames().indexOf(field)] = text;
        const lists::ListResult found = lists::searchList(config, archivePath("2024"), texts);
        QStringList listed;
        for (const lists::ListLine &l : found.lines)
            listed << codepage::decode(l.text).mid(9, 14).trimmed();
        // In the order of the numbers' texts: 10 before 9.
        QCOMPARE(listed, numbers);
    }

    void searchLineLayout()
    {
        TempProgramFolder home;
        // The number's leading blanks are trimmed, then its 18 digits are cut to the first 14. The
        // 40-letter subject shows as 35.
        home.write("2024.prt", card("  123456789012345678", "05/03/2024", "In uscita",
                                    QString(40, u'o'), "Rossi Mario")
                                   .bytes());
        const lists::SearchConfig &config = protocolSearchConfig();
        const lists::ListResult found =
            lists::searchList(config, archivePath("2024"), QStringList(config.criteria.size()));
        QCOMPARE(found.lines.size(), 1);
        // The number is cut to 14 characters, the subject to 35 and the
        // sender padded to 24; the recipient is whole.
        QCOMPARE(codepage::decode(found.lines.first().text),
                 "Prot. n. 12345678901234  Data: 05/03/2024  Posta: In uscita   "
                     + QString(35, u'o') + "  Da: " + QString("Rossi Mario").leftJustified(24) + "  A: Studio");
    }
};

QTEST_GUILESS_MAIN(TestProtocollo)
#include "test_protocollo.moc"
