// The fee summary's rules without a window: exact money, the checks of the
// selection and their messages, and the summary of an archive (filters,
// interval, list order, total, cards that cannot be read).
#include "summaryfixture.h"
#include "support/faultyfs.h"
#include "support/tempfolder.h"

#include "lists/listwindows.h"
#include "report/report.h"
#include "store/codepage.h"
#include "store/values.h"
#include "summary/feesummary.h"

#include <QFile>
#include <QtTest>

using namespace pratelia;
using namespace pratelia::summary;
using pratelia::testing::addFeeService;
using pratelia::testing::FeeService;
using pratelia::testing::TempProgramFolder;

namespace {

// Decodes each list line and takes the 20 characters after the 4-character "ID: " prefix, trimmed,
// so the result is the service IDs in list order; it relies on the line layout that
// listLineAndOrder checks.
QStringList ids(const FeeSummary &s)
{
    QStringList out;
    for (const lists::ListLine &l : s.lines)
        out << codepage::decode(l.text).mid(4, 20).trimmed();
    return out;
}

// Passes the filters to buildSummary in order (archive path, client filter, type filter, start,
// end), with both ends turned from dd/mm/yyyy text by parseDate.
FeeSummary summarise(const QString &path, const QString &client, const QString &type,
                     const QString &from, const QString &to)
{
    return buildSummary({path, client, type, parseDate(from), parseDate(to)});
}

} // namespace

// Each test slot works in its own TempProgramFolder: init makes a new one before every test
// function and every data row, and cleanup drops it. Archives written by one row therefore never
// reach the next row.
class TestFeeSummary : public QObject {
    Q_OBJECT

    std::unique_ptr<TempProgramFolder> folder;
    // The 2024 archive path as summaryArchivePath gives it. texts() shows that this is "2024.ser"
    // inside the temporary folder, so the path must be computed after the folder exists.
    QString path;

private slots:
    void init()
    {
        folder = std::make_unique<TempProgramFolder>();
        // Set after the folder is made, so that the path points into the folder of this test.
        path = summaryArchivePath(QStringLiteral("2024"));
    }
    void cleanup() { folder.reset(); }

    // The parsed amount keeps up to fourteen decimals exactly as given, and text() writes it back
    // with at least two decimals. A fifteenth decimal is rounded at the fourteenth place:
    // -0,123456789012345 ends in 5, so the 4 before it becomes 5 in magnitude, giving
    // -0,12345678901235.
    void moneyReadsCommaDecimals_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("exact"); // as Money::text() writes it back
        QTest::newRow("whole") << "7" << "7,00";
        QTest::newRow("two decimals") << "12,50" << "12,50";
        QTest::newRow("one decimal") << "0,1" << "0,10";
        QTest::newRow("four decimals") << "1,2345" << "1,2345";
        // A fee is held as stored: no decimal is rounded away before adding.
        QTest::newRow("fifth decimal kept") << "1,23455" << "1,23455";
        QTest::newRow("negative") << "-1,23455" << "-1,23455";
        QTest::newRow("fourteen decimals, all a field holds") << ",12345678901234" << "0,12345678901234";
        QTest::newRow("a fifteenth rounds, half away from zero")
            << "-0,123456789012345" << "-0,12345678901235";
        QTest::newRow("leading comma") << ",25" << "0,25";
        QTest::newRow("trailing comma") << "5," << "5,00";
        QTest::newRow("blanks around") << "  30,00 " << "30,00";
        QTest::newRow("plus sign") << "+3" << "3,00";
        // More than thirty leading zeros are accepted, while the 21 digits in
        // moneyRefusesWhatIsNoAmount are refused. So leading zeros do not count toward the digit
        // limit.
        QTest::newRow("leading zeros") << "000000000000000000000000000000042" << "42,00";
        // Eighteen significant digits, fourteen whole and four decimal, still parse.
        QTest::newRow("fourteen digits") << "12345678901234,5678" << "12345678901234,5678";
    }
    void moneyReadsCommaDecimals()
    {
        QFETCH(QString, text);
        QFETCH(QString, exact);
        // Both parse overloads must agree: one reads the text and one reads the archive's
        // single-byte bytes.
        const std::optional<Money> m = Money::parse(QStringView(text));
        QVERIFY(m.has_value());
        QCOMPARE(m->text(), exact);
        // The stored bytes read the same as the text.
        const QByteArray bytes = text.toLatin1();
        // toLatin1 loses nothing here, because every row is plain ASCII.
        QVERIFY(Money::parse(QByteArrayView(bytes)) == m);
    }

    // The comma is the only decimal mark. A dot anywhere is refused, and so are a second comma, a
    // blank between digits, a currency sign, a lone sign or comma, and empty or all-blank text.
    void moneyRefusesWhatIsNoAmount_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << "";
        QTest::newRow("blanks") << "   ";
        QTest::newRow("letters") << "dieci";
        QTest::newRow("dot decimals") << "12.50";
        QTest::newRow("thousands dot") << "1.000,00";
        QTest::newRow("two commas") << "1,2,3";
        QTest::newRow("sign only") << "-";
        QTest::newRow("comma only") << ",";
        QTest::newRow("currency sign") << "€ 12";
        QTest::newRow("blank inside") << "12 50";
        // Twenty-one significant digits are more than an amount holds, so parse gives no value.
        QTest::newRow("too many digits") << "123456789012345678901";
    }
    void moneyRefusesWhatIsNoAmount()
    {
        QFETCH(QString, text);
        QVERIFY(!Money::parse(QStringView(text)).has_value());
    }

    // Each row's total is the exact sum of the parsed fees, shown by totalText. That text is
    // rounded to four decimals, keeps at least two, and drops trailing zeros beyond the second:
    // 0,1250 + 0,1250 is 0,2500, which shows as 0,25.
    void totalsAddExactly_data()
    {
        QTest::addColumn<QStringList>("fees");
        QTest::addColumn<QString>("total");
        QTest::newRow("tenths") << QStringList{"0,1", "0,2"} << "0,30";
        QTest::newRow("half and quarter") << QStringList{"10,5", "0,25"} << "10,75";
        QTest::newRow("whole") << QStringList{"7"} << "7,00";
        // With no fees the default-constructed Money is the sum, so a default Money must be zero.
        QTest::newRow("none") << QStringList{} << "0,00";
        QTest::newRow("four decimals kept") << QStringList{"1,2345", "2"} << "3,2345";
        QTest::newRow("three decimals kept") << QStringList{"0,001", "0,01"} << "0,011";
        QTest::newRow("trailing zeros dropped past two") << QStringList{"0,1250", "0,1250"} << "0,25";
        QTest::newRow("credit note") << QStringList{"100", "-120,5"} << "-20,50";
        QTest::newRow("cancelling out") << QStringList{"0,3", "-0,1", "-0,2"} << "0,00";
        // A double would show 1000000000000000,1 as ...000,125.
        QTest::newRow("big fee keeps its cents")
            << QStringList{"999999999999999", "0,01", "0,1"} << "999999999999999,11";
        // Ten thousand tenths: a binary sum drifts off 1000.
        QTest::newRow("many tenths") << QStringList(10000, QStringLiteral("0,1")) << "1000,00";
        // The fees as stored are added, and only the total is rounded: each
        // fee rounded to four decimals first would give 99,9999.
        QTest::newRow("three thirds") << QStringList(3, QStringLiteral("33,33333")) << "100,00";
        // 0,00004 + 0,00001 = 0,00005, which lies exactly halfway at the fourth decimal. It shows
        // as 0,0001, and the negative row as -0,0001. Rounding half to even would give zero, so
        // these two rows pin rounding half away from zero.
        QTest::newRow("total rounded half away from zero")
            << QStringList{"0,00004", "0,00001"} << "0,0001";
        QTest::newRow("negative total rounded the same way")
            << QStringList{"-0,00004", "-0,00001"} << "-0,0001";
    }
    // Sums the fees with Money's += and places the sum in an otherwise empty FeeSummary. This
    // checks totalText, the text the summary shows. Dereferencing the parse result assumes that
    // every row's fee parses.
    void totalsAddExactly()
    {
        QFETCH(QStringList, fees);
        QFETCH(QString, total);
        Money sum;
        for (const QString &f : fees)
            sum += *Money::parse(QStringView(f));
        FeeSummary shown;
        shown.total = sum;
        QCOMPARE(shown.totalText(), total);
    }

    // The checks run in a fixed order: year, start day, start month, end day, end month, then
    // whether each date exists, then whether the end comes before the start. Only the first
    // failure is reported. A kind of -1 marks a selection that is accepted. Missing fields give a
    // Warning that names the field to focus, while dates that do not exist or are out of order
    // give a Plain message of two sentences.
    void selectionChecksInOrder_data()
    {
        QTest::addColumn<QStringList>("fields"); // year, start day, month, end day, month
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        // The separator between the two sentences of a Plain message; it is compared byte for
        // byte.
        const QString br = QStringLiteral("\n\r\n\r");
        const QString valid = br + "Per poter visualizzare il riepilogo è necessario indicare una data valida.";
        const int warning = int(MessageKind::Warning), plain = int(MessageKind::Plain);
        QTest::newRow("three-digit year, dates chosen")
            << QStringList{"202", "01", "Gennaio", "31", "Dicembre"} << warning
            << "Attenzione: indicare l'anno solare utilizzando quattro cifre." << "txtAnno";
        QTest::newRow("empty year") << QStringList{"", "", "", "", ""} << warning
                                    << "Attenzione: indicare l'anno solare utilizzando quattro cifre."
                                    << "txtAnno";
        QTest::newRow("no start day")
            << QStringList{"2024", "", "Gennaio", "31", "Dicembre"} << warning
            << "Attenzione: indicare il giorno di inizio intervallo selezionandolo dall'elenco a cascata."
            << "txtGiornoInizio";
        // The end fields are empty too, but the start month is checked first, so only its message
        // appears. A month of one blank counts as missing.
        QTest::newRow("no start month")
            << QStringList{"2024", "01", " ", "", ""} << warning
            << "Attenzione: indicare il mese di inizio intervallo selezionandolo dall'elenco a cascata."
            << "txtMeseInizio";
        QTest::newRow("no end day")
            << QStringList{"2024", "01", "Gennaio", "", "Dicembre"} << warning
            << "Attenzione: indicare il giorno di fine intervallo selezionandolo dall'elenco a cascata."
            << "txtGiornoFine";
        QTest::newRow("no end month")
            << QStringList{"2024", "01", "Gennaio", "31", ""} << warning
            << "Attenzione: indicare il mese di fine intervallo selezionandolo dall'elenco a cascata."
            << "txtMeseFine";
        QTest::newRow("31 Aprile")
            << QStringList{"2024", "31", "Aprile", "31", "Dicembre"} << plain
            << "Attenzione: la data 31/04/2024 di inizio intervallo non esiste." + valid
            << "txtGiornoInizio";
        // Month names are matched whatever their case. The end date is checked here because the
        // start date exists.
        QTest::newRow("29 February of a common year")
            << QStringList{"2023", "01", "gennaio", "29", "FEBBRAIO"} << plain
            << "Attenzione: la data 29/02/2023 di fine intervallo non esiste." + valid
            << "txtGiornoFine";
        // Out-of-order dates are reported with an empty focus, since no single field is at fault.
        QTest::newRow("end before start")
            << QStringList{"2024", "15", "Marzo", "14", "Marzo"} << plain
            << "Attenzione: la data di fine intervallo (14/03/2024) non può essere anteriore a quella "
               "di inizio intervallo (15/03/2024)." + br
               + "Per poter visualizzare il riepilogo è necessario indicare un intervallo di tempo valido."
            << "";
        // A single day is a valid interval. 29 February exists in 2024 because it is a leap year.
        QTest::newRow("start = end") << QStringList{"2024", "29", "Febbraio", "29", "Febbraio"}
                                     << -1 << "" << "";
        QTest::newRow("the whole year") << QStringList{"2024", "01", "Gennaio", "31", "Dicembre"}
                                        << -1 << "" << "";
    }
    void selectionChecksInOrder()
    {
        QFETCH(QStringList, fields);
        QFETCH(int, kind);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        // The year text fills the first two members of Selection; the remaining four take the days
        // and months in field order.
        const Selection s{fields[0], fields[0], fields[1], fields[2], fields[3], fields[4]};
        const SelectionCheck c = checkSelection(s);
        // ok must be true exactly when the row's kind is -1.
        QCOMPARE(c.ok, kind < 0);
        if (kind >= 0) {
            QCOMPARE(int(c.kind), kind);
            QCOMPARE(c.message, message);
            QCOMPARE(c.focus, focus);
        } else {
            // The accepted start date is built as dd/mm/yyyy from the day, the month's digits and
            // the year: "01", "Gennaio", "2024" gives "01/01/2024".
            QCOMPARE(c.startDate, fields[1] + "/" + monthDigits(fields[2]) + "/" + fields[0]);
            QVERIFY(IsValidDate(c.endDate));
        }
    }

    // monthDigits trims the name and ignores case, and gives an empty string for a name it does
    // not know. The lists behind the drop-downs are checked as well: twelve months, and days as
    // two digits from 01 to 31.
    void monthNamesToDigits_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("digits");
        QTest::newRow("first") << "Gennaio" << "01";
        QTest::newRow("last, any case, blanks") << "  diCEMBRE " << "12";
        QTest::newRow("no month") << "Aprill" << "";
    }
    void monthNamesToDigits()
    {
        QFETCH(QString, name);
        QFETCH(QString, digits);
        QCOMPARE(monthDigits(name), digits);
        QCOMPARE(monthNames().size(), 12);
        QCOMPARE(dayNames().first(), QString("01"));
        QCOMPARE(dayNames().last(), QString("31"));
    }

    // Five services of 2024 and what each filter and interval lists.
    void filtersAndInterval_data()
    {
        QTest::addColumn<QString>("client");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QString>("total");
        QTest::addColumn<int>("filters");
        QTest::newRow("blank filters: every service of the interval")
            << "" << "" << "01/01/2024" << "31/12/2024" << QStringList{"A1", "B2", "C3", "D4", "E5"}
            << "1460,75" << 0;
        QTest::newRow("three letters of a tax code, any case")
            << "rss" << "" << "01/01/2024" << "31/12/2024" << QStringList{"A1", "C3", "E5"} << "1130,50"
            << 1;
        QTest::newRow("upper-cased filter matches the same")
            << "RSS" << "" << "01/01/2024" << "31/12/2024" << QStringList{"A1", "C3", "E5"} << "1130,50"
            << 1;
        // The type filter matches both "Contabilità" and "contabilità ordinaria", whatever the
        // case: 300 + 100,25 = 400,25.
        QTest::newRow("type filter, any case")
            << "" << "CONTAB" << "01/01/2024" << "31/12/2024" << QStringList{"B2", "C3"} << "400,25" << 1;
        QTest::newRow("both filters must match")
            << "RSS" << "contab" << "01/01/2024" << "31/12/2024" << QStringList{"C3"} << "100,25" << 2;
        QTest::newRow("one day: start = end")
            << "" << "" << "15/03/2024" << "15/03/2024" << QStringList{"B2", "C3"} << "400,25" << 0;
        // The interval includes both of its ends: only A1, dated 01/01, falls before the start.
        QTest::newRow("both ends included")
            << "" << "" << "02/01/2024" << "31/12/2024" << QStringList{"B2", "C3", "D4", "E5"}
            << "930,75" << 0;
        // Ending on 30/12 drops E5, dated 31/12: 300 + 100,25 + 30,25 = 430,50.
        QTest::newRow("end excluded by a day")
            << "" << "" << "02/01/2024" << "30/12/2024" << QStringList{"B2", "C3", "D4"} << "430,50"
            << 0;
        QTest::newRow("dates compare as dates, not texts")
            << "" << "" << "01/02/2024" << "30/11/2024" << QStringList{"B2", "C3", "D4"} << "430,50"
            << 0;
        QTest::newRow("nothing in the interval")
            << "" << "" << "16/03/2024" << "09/06/2024" << QStringList{} << "0,00" << 0;
        QTest::newRow("client not there") << "XYZ" << "" << "01/01/2024" << "31/12/2024"
                                          << QStringList{} << "0,00" << 1;
        // A filter of blanks is no filter: it must not let another
        // client's services into the total by matching a blank.
        QTest::newRow("blank type filter beside a client filter")
            << "VRD" << "   " << "01/01/2024" << "31/12/2024" << QStringList{"B2", "D4"} << "330,25"
            << 1;
        // These services are dated 2025 but sit in the 2024 archive. Only the interval selects
        // them, not the archive's name. 3 × 33,33333 = 99,99999, which rounds to 100,00.
        QTest::newRow("fees of five decimals, added as stored")
            << "" << "" << "01/07/2025" << "31/07/2025" << QStringList{"F6", "G7", "H8"} << "100,00"
            << 0;
    }
    void filtersAndInterval()
    {
        QFETCH(QString, client);
        QFETCH(QString, type);
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(QStringList, listed);
        QFETCH(QString, total);
        QFETCH(int, filters);
        // File order is not list order.
        addFeeService(path, {"E5", "31/12/2024", "500,25"});
        addFeeService(path, {"C3", "15/03/2024", "100,25", "rssmra80a01h501u", "Rossi Mario", "Contabilità"});
        addFeeService(path, {"A1", "01/01/2024", "530", "RSSMRA80A01H501U"});
        addFeeService(path, {"D4", "10/06/2024", "30,25", "VRDNNA70A41H501X", "Verdi Anna"});
        addFeeService(path, {"B2", "15/03/2024", "300", "VRDNNA70A41H501X", "Verdi Anna",
                             "contabilità ordinaria"});
        for (const char *id : {"F6", "G7", "H8"})
            addFeeService(path, {id, "20/07/2025", "33,33333"});
        const FeeSummary s = summarise(path, client, type, from, to);
        QCOMPARE(ids(s), listed);
        QCOMPARE(s.totalText(), total);
        // filters counts the filters that were not blank, as the data rows expect.
        QCOMPARE(s.filters, filters);
        QVERIFY(s.unreadable.isEmpty());
        // Every card in these rows can be read, so nothing is left out and the whole archive is
        // summarised.
        QVERIFY(s.complete);
    }

    // The list is sorted by ID with lower case equal to upper case, whatever the order the cards
    // were written in. The fee appears as stored ("12,5"), while the total is formatted: 12,5 +
    // 0,1 + 7 = 19,60.
    void listLineAndOrder()
    {
        addFeeService(path, {"zeta", "05/05/2024", "12,5", "BNCLCU75C03F205Z", "Bianchi Luca",
                             "Tipo", "Una descrizione molto lunga che supera i trentacinque caratteri"});
        addFeeService(path, {"Alfa", "05/05/2024", "0,1", "RSSMRA80A01H501U", "Rossi Mario", "Tipo", "Visura"});
        addFeeService(path, {"beta", "05/05/2024", "7", "RSSMRA80A01H501U", "Rossi Mario", "Tipo", "Visura"});
        const FeeSummary s = summarise(path, "", "", "01/01/2024", "31/12/2024");
        // a-z count as A-Z: Alfa, beta, zeta.
        QCOMPARE(ids(s), (QStringList{"Alfa", "beta", "zeta"}));
        // Each field trimmed, then padded or cut: ID 20, description 35,
        // date 10, client 28, tax code 16; the fee whole.
        QCOMPARE(codepage::decode(s.lines.last().text),
                 "ID: " + QString("zeta").leftJustified(20) + "  " + "Una descrizione molto lunga che sup"
                     + "  Data: 05/05/2024  " + QString("Bianchi Luca").leftJustified(28)
                     + "  CF: BNCLCU75C03F205Z  Tariffa: € 12,5");
        // Alfa was the second card written, so record numbers count cards in file order starting
        // from 1.
        QCOMPARE(s.lines.first().record, 2);
        QCOMPARE(s.totalText(), QString("19,60"));
    }

    // A card whose fee or date cannot be read is left out and counted; the
    // cards after it are still listed and totalled.
    void unreadableCardsAreSkippedAndCounted_data()
    {
        // Card B, the second record, carries the fee and date given by the row; cards A, C and D
        // are always readable. Their total is 10,5 + 0,25 + 50 = 60,75, or 65,75 when B's fee of 5
        // is counted.
        QTest::addColumn<QString>("badDate");
        QTest::addColumn<QString>("badFee");
        QTest::addColumn<QString>("client"); // filter
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<QString>("total");
        // The record numbers of the cards that were left out, in the same 1-based count as
        // ListLine::record.
        QTest::addColumn<QVector<int>>("unreadable");
        QTest::newRow("fee in the middle") << "10/05/2024" << "dieci euro" << ""
                                           << QStringList{"A", "C", "D"} << "60,75" << QVector<int>{2};
        QTest::newRow("empty fee") << "10/05/2024" << "" << "" << QStringList{"A", "C", "D"} << "60,75"
                                   << QVector<int>{2};
        QTest::newRow("date that does not exist") << "31/04/2024" << "5" << ""
                                                  << QStringList{"A", "C", "D"} << "60,75"
                                                  << QVector<int>{2};
        QTest::newRow("no date at all") << "" << "5" << "" << QStringList{"A", "C", "D"} << "60,75"
                                        << QVector<int>{2};
        // Only four-digit years are read: 24, 0000 and dashes between the parts are all refused.
        QTest::newRow("two-digit year") << "10/05/24" << "5" << "" << QStringList{"A", "C", "D"}
                                        << "60,75" << QVector<int>{2};
        QTest::newRow("year 0000") << "10/05/0000" << "5" << "" << QStringList{"A", "C", "D"}
                                   << "60,75" << QVector<int>{2};
        QTest::newRow("dashes") << "10-05-2024" << "5" << "" << QStringList{"A", "C", "D"}
                                << "60,75" << QVector<int>{2};
        // What the program reads as a date is one: one-digit day and month.
        QTest::newRow("one-digit day and month") << "5/5/2024" << "5" << ""
                                                 << QStringList{"A", "B", "C", "D"} << "65,75"
                                                 << QVector<int>{};
        QTest::newRow("29 February of a leap year") << "29/02/2024" << "5" << ""
                                                    << QStringList{"A", "B", "C", "D"} << "65,75"
                                                    << QVector<int>{};
        // Outside the interval, the fee is not needed: nothing is left out.
        QTest::newRow("bad fee outside the interval") << "10/05/2023" << "dieci" << ""
                                                      << QStringList{"A", "C", "D"} << "60,75"
                                                      << QVector<int>{};
        // Another client's card is not part of this summary.
        QTest::newRow("bad date of another client") << "ieri" << "5" << "RSS"
                                                    << QStringList{"A", "C", "D"} << "60,75"
                                                    << QVector<int>{};
    }
    void unreadableCardsAreSkippedAndCounted()
    {
        QFETCH(QString, badDate);
        QFETCH(QString, badFee);
        QFETCH(QString, client);
        QFETCH(QStringList, listed);
        QFETCH(QString, total);
        QFETCH(QVector<int>, unreadable);
        addFeeService(path, {"A", "01/05/2024", "10,5"});
        addFeeService(path, {"B", badDate, badFee, "VRDNNA70A41H501X"});
        addFeeService(path, {"C", "20/05/2024", "0,25"});
        addFeeService(path, {"D", "21/05/2024", "50"});
        const FeeSummary s = summarise(path, client, "", "01/01/2024", "31/12/2024");
        QCOMPARE(ids(s), listed);
        QCOMPARE(s.totalText(), total);
        QCOMPARE(s.unreadable, unreadable);
        // Skipped cards do not make the summary incomplete; complete only reflects whether the
        // archive was read to its end.
        QVERIFY(s.complete);
    }

    // Reading stops part way (the second block of records cannot be read):
    // the lines read so far stay, with the total of exactly those lines, and
    // the summary says it is not the whole archive.
    void failurePartWayKeepsWhatWasRead()
    {
        // Four hundred records of 0,01 each are written straight into the archive file, so that
        // reading spans more than one block.
        QByteArray bytes;
        const int count = 400;
        for (int i = 1; i <= count; ++i)
            bytes += testing::feeServiceRecord({QString::number(i), "01/06/2024", "0,01"}).bytes();
        folder->write("2024.ser", bytes);
        testing::FaultyFileSystem disk;
        // Only reads of the archive are faulted, and the second read step fails.
        disk.onlyFiles("2024.ser");
        disk.failAt(IoStep::Read, 2);
        const FeeSummary s = summarise(path, "", "", "01/01/2024", "31/12/2024");
        // triggered confirms that the fault actually happened, so the checks after it are not met
        // by a read that succeeded.
        QVERIFY(disk.triggered());
        QVERIFY(!s.complete);
        // Some records were listed from the first read, but not all of them.
        QVERIFY(s.lines.size() > 0 && s.lines.size() < count);
        // The total must match the lines kept: one cent is unitsPerWhole()/100 units, so, for
        // example, 150 lines must total 1,50.
        QCOMPARE(s.totalText(), Money::fromUnits(s.lines.size() * (Money::unitsPerWhole() / 100)).text());
        // Only an incomplete summary gets a notice.
        QVERIFY(!incompleteText(false).isEmpty());
        QVERIFY(incompleteText(true).isEmpty());
    }

    // An archive that does not exist is created as a file of zero bytes, and the summary is empty
    // with a total of 0,00.
    void missingArchiveIsCreatedEmpty()
    {
        QVERIFY(!QFile::exists(path));
        const FeeSummary s = summarise(path, "", "", "01/01/2024", "31/12/2024");
        QVERIFY(s.lines.isEmpty());
        QCOMPARE(s.totalText(), QString("0,00"));
        QVERIFY(QFile::exists(path));
        QCOMPARE(QFileInfo(path).size(), 0);
    }

    // A directory at the archive path cannot be read as an archive. buildSummary throws
    // ArchiveError instead of returning an empty summary.
    void archiveThatCannotBeOpenedThrows()
    {
        // A folder where the archive should be.
        QVERIFY(QDir().mkpath(path));
        QVERIFY_THROWS_EXCEPTION(ArchiveError, summarise(path, "", "", "01/01/2024", "31/12/2024"));
    }

    // intervalText puts three blanks on each side of "al". A blank client filter is shown as "- -
    // -", and any other is trimmed. clientFilterText upper-cases it and keeps the inner blank.
    // summaryArchivePath trims the year before naming "<year>.ser" in the program folder.
    void texts()
    {
        QCOMPARE(intervalText("01/03/2024", "31/03/2024"), QString("Dal   01/03/2024   al   31/03/2024"));
        QCOMPARE(clientFilterShown("  "), QString("- - -"));
        QCOMPARE(clientFilterShown(" RSS "), QString("RSS"));
        QCOMPARE(clientFilterText(" rss mra "), QString("RSS MRA"));
        QCOMPARE(summaryArchivePath(" 2024 "), folder->file("2024.ser"));
    }

    // The unreadable notice uses the singular for one card and the plural for more. When the
    // archive was not read to its end, the notice from incompleteText(false) follows it. With no
    // unreadable cards and a complete read, no notice is printed.
    void printedSummary_data()
    {
        QTest::addColumn<int>("unreadable");
        QTest::addColumn<bool>("complete");
        QTest::addColumn<QStringList>("notices");
        QTest::newRow("every card read") << 0 << true << QStringList{};
        QTest::newRow("one card left out")
            << 1 << true
            << QStringList{"Attenzione: 1 scheda non è stata elencata perché contiene una data o un "
                           "numero non leggibile."};
        QTest::newRow("archive not read to its end")
            << 2 << false
            << QStringList{"Attenzione: 2 schede non sono state elencate perché contengono una data o "
                           "un numero non leggibile.",
                           incompleteText(false)};
    }
    // The printed body is the list lines, then a dashed rule, then the interval and the total
    // after fixed labels, then the notices. The report joins that body with '\n', uses a landscape
    // page, and shows the trimmed client filter in its title.
    void printedSummary()
    {
        QFETCH(int, unreadable);
        QFETCH(bool, complete);
        QFETCH(QStringList, notices);
        // Given in order: client filter, list lines, interval text, total text, unreadable count
        // and complete. The blanks around the client and the interval check that both are trimmed
        // when printed.
        const SummaryPrint p{" RSS ", {"riga uno", "riga due"}, " Dal   01/01/2024   al   31/12/2024 ",
                             "10,75", unreadable, complete};
        const QStringList expected = QStringList{"riga uno", "riga due", "- - - - - - - - - - - - - - - -",
                                                 "INTERVALLO SELEZIONATO:    Dal   01/01/2024   al   31/12/2024",
                                                 "TOTALE COMPENSI:           € 10,75"}
            + notices;
        QCOMPARE(printedBody(p), expected);
        const report::Report r = summaryReport(p);
        QCOMPARE(r.text("txtTitolo"), QString("Riepilogo compensi   -   C.F. cliente:  RSS"));
        QCOMPARE(r.text("txtRiepilogo"), expected.join('\n'));
        QCOMPARE(r.orientation(), QPageLayout::Landscape);
        QCOMPARE(r.text("txtCalce"), QString("Stampa eseguita in data [DATE]"));
    }
};

// QTEST_MAIN supplies main() for this test class. The moc include is needed because the class with
// Q_OBJECT is declared in this .cpp file.
QTEST_MAIN(TestFeeSummary)
#include "test_feesummary.moc"
