// The deadline archive's list windows on the shared list tools: the
// search and its count line, the three summary lists and what each
// selects, a pick bringing the card back, the export, the three views in
// date order and their files; the same through pratelia-cli, and the
// calendar file read back with libical.
#include "deadlinefixture.h"

#include "support/tempfolder.h"

#include "deadlines/deadlinecard.h"
#include "deadlines/deadlinelists.h"
#include "deadlines/icalendar.h"
#include "deadlines/scadenzario.h"
#include "platform/inifile.h"
#include "platform/testing.h"
#include "store/codepage.h"
#include "store/recordfile.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>
#include <libical/ical.h>

using namespace pratelia;
using namespace pratelia::deadlines;
using fixture::deadline;
using pratelia::testing::runCli;
using pratelia::testing::TempProgramFolder;
using pratelia::testing::TestPlatform;

namespace {

// Decodes each byte line with the archive's code page, so that lines the library returns as bytes
// can be compared with the text the command line prints.
QStringList decoded(const QVector<QByteArray> &lines)
{
    QStringList out;
    for (const QByteArray &l : lines)
        out << codepage::decode(l);
    return out;
}

// Cards of 2025: a paid one, an unpaid one of last month, one to confirm.
QByteArray sample()
{
    // The four cards sit in file order at positions 1 to 4. The second argument of each is its
    // days of notice, which calendarReadBack reads back as reminders 3, 0, 10 and 2 days before
    // the start. Only the first card is marked paid.
    return fixture::archive({
        deadline("20/05/2025 10:00", "3",
                 {{"Cliente", "Rossi Mario"}, {"Dettagli", "Saldo IMU"}, {"Effettuata", "Sì"}}),
        deadline("03/04/2025 15:30", "0",
                 {{"Cliente", "Grossi Anna"}, {"Dettagli", "Affitto"}, {"Costo", "450,00"}}),
        deadline("20/05/2025 09:00", "10",
                 {{"Cliente", "Verdi Luca"},
                  {"Dettagli", "Incontro"},
                  {"Descrizione", "Dichiarazione dei redditi modello 730"},
                  {"DaConfermare", "Sì"}}),
        deadline("07/03/2025 11:00", "2", {{"Cliente", "rossi paola"}, {"Dettagli", "Visura"}}),
    });
}

} // namespace

// init gives each test a new program folder, a fake platform and a card window, and cleanup drops
// them, so files written by one test never reach the next.
class TestDeadlineLists : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void listLine();
    void summaryLists_data();
    void summaryLists();
    void search_data();
    void search();
    void pickBringsTheLaterCardBack();
    void searchHandsOverOnlyInItsOwnMode();
    void exportInFileOrder();
    void viewWindows_data();
    void viewWindows();
    void viewOfAnotherYearCreatesItsArchive();
    void cliViewAsJsonLines();
    void cliListsAndSearch();
    void calendarReadBack();
    void calendarsOfTwoFoldersNeverShareAUid();

private:
    // Temporary program folder that holds the yearly archives, the settings and the exported files
    // each test reads back.
    std::unique_ptr<TempProgramFolder> home;
    // Fake platform whose clock the tests set and whose dialogs and shell they inspect.
    std::unique_ptr<TestPlatform> platform;
    // Deadline card window that picks from the lists are handed to.
    std::unique_ptr<TfrmScadenzario> card;
};

void TestDeadlineLists::init()
{
    home = std::make_unique<TempProgramFolder>();
    platform = std::make_unique<TestPlatform>();
    // Today is fixed before the card opens, so "last month" and the imminent view are measured
    // from 12/05/2025 whatever the real date.
    platform->clock.setToday(QDate(2025, 5, 12));
    // The archive is written before the year is opened, so the card loads these four cards.
    home->write(QStringLiteral("2025.sca"), sample());
    card = std::make_unique<TfrmScadenzario>();
    kit::openYear(card.get(), yearArchive(), QStringLiteral("2025"));
}

void TestDeadlineLists::cleanup()
{
    // Dropped in reverse order of creation: the card window goes before the platform and the
    // folder it was built on.
    card.reset();
    platform.reset();
    home.reset();
}

void TestDeadlineLists::listLine()
{
    // The built line pads the details to 35 characters and the client to 30, and cuts the
    // description to its first 20 characters, so "Locazione ufficio di via Roma" becomes
    // "Locazione ufficio di". The client therefore starts at column 35 + 18 + 12 + 11 = 76, which
    // summaryLists relies on.
    const Record r = deadline("03/04/2025 15:30", "0",
                              {{"Cliente", "Grossi Anna"},
                               {"Dettagli", "Affitto"},
                               {"Descrizione", "Locazione ufficio di via Roma"},
                               {"Costo", "450,00"}});
    QCOMPARE(deadlineSearchConfig().source.line.build(r.view()),
             QStringLiteral("Affitto").leftJustified(35) + QStringLiteral("  Data: 03/04/2025")
                 + QStringLiteral("  Ora: 15:30") + QStringLiteral("  Cliente: ")
                 + QStringLiteral("Grossi Anna").leftJustified(30)
                 + QStringLiteral("  ID: Locazione ufficio di") + QStringLiteral("  € 450,00"));
}

void TestDeadlineLists::summaryLists_data()
{
    // Index into the three summary configurations, in the order summaryLists puts them in its
    // array.
    QTest::addColumn<int>("list");
    QTest::addColumn<QStringList>("clients");
    // The three cards not marked paid are listed whatever their dates, and Verdi Luca's
    // appointment to confirm is among them.
    QTest::newRow("payments to make, past ones too") << 0 << QStringList{"Grossi Anna", "Verdi Luca", "rossi paola"};
    QTest::newRow("payments made") << 1 << QStringList{"Rossi Mario"};
    QTest::newRow("appointments to confirm") << 2 << QStringList{"Verdi Luca"};
}

void TestDeadlineLists::summaryLists()
{
    QFETCH(int, list);
    QFETCH(QStringList, clients);
    const lists::SummaryConfig *configs[] = {&paymentsToMakeConfig(), &paymentsMadeConfig(),
                                             &appointmentsToConfirmConfig()};
    lists::SummaryListWindow w(*configs[list], card.get());
    w.build();
    QStringList shown;
    for (int i = 0; i < w.results()->model()->rowCount(); ++i)
        shown << w.results()->model()->line(i).mid(76, 30).trimmed();
    shown.sort();
    clients.sort();
    QCOMPARE(shown, clients);
    // Building a list must not show any dialog through the platform.
    QVERIFY(platform->dialogs.shown.isEmpty());
}

void TestDeadlineLists::search_data()
{
    // Each criterion names a line edit and the text to type into it, split at the first "=".
    QTest::addColumn<QStringList>("criteria"); // control=text
    QTest::addColumn<int>("found");
    // The client search ignores case and matches inside the name, so "rossi" finds Rossi Mario,
    // rossi paola and Grossi Anna.
    QTest::newRow("client rossi") << QStringList{"txtCliente=rossi"} << 3;
    // "03/2025" in the date field keeps only rossi paola's card of 07/03/2025.
    QTest::newRow("client rossi in March") << QStringList{"txtCliente=rossi", "txtData=03/2025"} << 1;
    QTest::newRow("nothing given") << QStringList{} << 4;
    // No card is at 20:00, and the "20" in the two cards dated 20/05 is not matched by the time
    // field.
    QTest::newRow("time") << QStringList{"txtOra=20:00"} << 0;
}

void TestDeadlineLists::search()
{
    QFETCH(QStringList, criteria);
    QFETCH(int, found);
    lists::SearchWindow w(deadlineSearchConfig(), card.get());
    // Same spelling as the mode that searchHandsOverOnlyInItsOwnMode shows handing picks to the
    // card.
    w.setMode(QStringLiteral("Scadenzario"));
    for (const QString &c : criteria)
        w.findChild<QLineEdit *>(c.section(u'=', 0, 0))->setText(c.section(u'=', 1));
    w.search();
    // After a search the window shows its results, and the count line repeats the number of rows.
    QVERIFY(w.showingResults());
    QCOMPARE(w.results()->model()->rowCount(), found);
    QCOMPARE(w.results()->countLabel()->text(),
             QStringLiteral("Il presente elenco contiene %1 schede.").arg(found));
    // The leading space in the title is part of the expected text.
    QCOMPARE(w.windowTitle(), QStringLiteral(" Trova scadenze e appuntamenti in archivio"));
}

void TestDeadlineLists::pickBringsTheLaterCardBack()
{
    // Two cards giving the same line: the later one in the file stays.
    const Record twin = deadline("10/06/2025 10:00", "1", {{"Note", "prima"}});
    // later starts as a copy of twin and differs only in its note and in being paid, so the pair
    // gives the same list line.
    Record later = twin;
    later.setText(u"Note", u"seconda");
    later.setText(u"Effettuata", u"Sì");
    // Appended after the four sample cards, twin becomes card 5 and later card 6.
    home->write(QStringLiteral("2025.sca"), sample() + fixture::archive({twin, later}));
    lists::SummaryListWindow w(paymentsMadeConfig(), card.get());
    w.build();
    int row = -1;
    // If several rows show 10/06/2025, the last one is kept.
    for (int i = 0; i < w.results()->model()->rowCount(); ++i)
        if (w.results()->model()->line(i).contains(u"10/06/2025"))
            row = i;
    QVERIFY(row >= 0);
    w.pick(row);
    // Position 6 and the note "seconda" show that the later card was loaded, not its twin at 5.
    // The date, time and year labels then come from that same card.
    QCOMPARE(card->position(), 6);
    QCOMPARE(card->text(QStringLiteral("txtNote")), QStringLiteral("seconda"));
    QCOMPARE(card->text(QStringLiteral("lblData")), QStringLiteral("10/06/2025"));
    QCOMPARE(card->text(QStringLiteral("lblOra")), QStringLiteral("10:00"));
    QCOMPARE(card->text(QStringLiteral("lblAnno")), QStringLiteral("2025"));
    QCOMPARE(card->text(QStringLiteral("chkEffettuata")), QStringLiteral("Sì"));
}

void TestDeadlineLists::searchHandsOverOnlyInItsOwnMode()
{
    // The lower-case spelling runs first, then the exact name. newCard before each round puts the
    // card back at position 0, so each check after a pick starts from there.
    for (const char *mode : {"scadenzario", "Scadenzario"}) {
        card->newCard();
        lists::SearchWindow w(deadlineSearchConfig(), card.get());
        w.setMode(QLatin1String(mode));
        // "grossi" matches only Grossi Anna, because the two Rossi clients lack the g.
        w.criterion(2)->setText(QStringLiteral("grossi"));
        w.search();
        QCOMPARE(w.results()->model()->rowCount(), 1);
        w.pick(0);
        // Only the mode spelt "Scadenzario" hands the pick over and moves the card to Grossi Anna
        // at position 2. The lower-case mode leaves it on the new card at 0.
        QCOMPARE(card->position(), QLatin1String(mode) == QLatin1String("Scadenzario") ? 2 : 0);
    }
    // The client shown is the one handed over in the second round.
    QCOMPARE(card->text(QStringLiteral("txtCliente")), QStringLiteral("Grossi Anna"));
}

void TestDeadlineLists::exportInFileOrder()
{
    // Card i is dated (28 − i)/(13 − i)/2025, so card 1 is 27/12 and card 12 is 16/01, and the
    // file runs backwards in date.
    QByteArray twelve;
    for (int i = 1; i <= 12; ++i)
        twelve += deadline(QString::asprintf("%02d/%02d/2025 10:00", 28 - i, 13 - i), "0",
                           {{"Cliente", QStringLiteral("Cliente %1").arg(i)}})
                      .bytes();
    // Replaces the sample archive, so only these twelve cards are read.
    home->write(QStringLiteral("2025.sca"), twelve);
    lists::ExportWindow w(deadlineExportConfig(), card.get());
    w.preview();
    QCOMPARE(w.grid()->rowCount(), 12);
    QCOMPARE(w.grid()->columnCount(), 20);
    // Both the number column and the clients follow file order, not date order.
    for (int row = 0; row < 12; ++row) {
        QCOMPARE(w.grid()->cell(row, 0), QString::number(row + 1));
        QCOMPARE(w.grid()->cell(row, 3), QStringLiteral("Cliente %1").arg(row + 1));
    }
    w.exportFile();
    const QString text = codepage::decode(home->read(QStringLiteral("Scadenze_e_Appuntamenti.xls")));
    QVERIFY(text.contains(u"<x:Name>Scadenze e appuntamenti</x:Name>"));
    QVERIFY(!text.contains(u"Codice univoco"));
    // One header row plus twelve card rows.
    QCOMPARE(text.count(u"<tr>"), 13);
    // Nineteen header cells carry the bold width style, one fewer than the 20 columns.
    QCOMPARE(text.count(u"font-weight: bold;\" width="), 19);
    QVERIFY(text.indexOf(u"Cliente 1<") < text.indexOf(u"Cliente 12<"));
}

void TestDeadlineLists::viewWindows_data()
{
    QTest::addColumn<int>("view");
    QTest::addColumn<QDate>("date");
    QTest::addColumn<QString>("window");
    QTest::addColumn<QString>("file");
    QTest::addColumn<QStringList>("numbers");
    // Each row's number is the card's place among those the view selects, counted in file order,
    // while the rows themselves come in date and time order. Rossi Mario at 10:00 is found first
    // and Verdi Luca at 09:00 second, so the rows read "2", "1".
    QTest::newRow("imminent") << int(View::Imminent) << QDate(2025, 5, 18) << "TfrmExpImminenti"
                              << "Scadenze_Imminenti.xls" << QStringList{"2", "1"};
    QTest::newRow("day") << int(View::Day) << QDate(2025, 4, 3) << "TfrmExpGiornaliere"
                         << "Scadenze_Giornaliere.xls" << QStringList{"1"};
    QTest::newRow("month") << int(View::Month) << QDate(2025, 5, 31) << "TfrmExpMensili"
                           << "Scadenze_Mensili.xls" << QStringList{"2", "1"};
    // A date with no cards gives an empty view, which is still exported with its header row.
    QTest::newRow("day without cards") << int(View::Day) << QDate(2025, 5, 13)
                                       << "TfrmExpGiornaliere" << "Scadenze_Giornaliere.xls"
                                       << QStringList{};
}

void TestDeadlineLists::viewWindows()
{
    QFETCH(int, view);
    QFETCH(QDate, date);
    QFETCH(QString, window);
    QFETCH(QString, file);
    QFETCH(QStringList, numbers);
    const View v = View(view);
    lists::ExportWindow w(viewConfig(v), card.get(),
                          [&](lists::ExportGridModel &grid) { fillView(grid, v, date, true); });
    QCOMPARE(w.objectName(), window);
    w.preview();
    // Views carry a 21st column, "Codice univoco", which the plain export leaves out.
    QCOMPARE(w.grid()->columnCount(), 21);
    QCOMPARE(w.grid()->headerData(20, Qt::Horizontal, Qt::DisplayRole).toString(),
             QStringLiteral("Codice univoco"));
    QStringList shown;
    for (int row = 0; row < w.grid()->rowCount(); ++row)
        shown << w.grid()->cell(row, 0);
    QCOMPARE(shown, numbers);
    w.exportFile();
    const QString text = codepage::decode(home->read(file));
    // One header row plus one row per card in the view, so a single row for the empty day.
    QCOMPARE(text.count(u"<tr>"), 1 + numbers.size());
    QCOMPARE(text.count(u"font-weight: bold;\" width="), 20);
    QVERIFY(text.contains(u"Codice univoco</td>"));
    // Exporting opens the written file once through the platform's shell.
    QCOMPARE(platform->shell.opened.size(), 1);
}

void TestDeadlineLists::viewOfAnotherYearCreatesItsArchive()
{
    // The folder holds no archive of 2027 before this view is built.
    lists::ExportWindow w(viewConfig(View::Day), card.get(), [](lists::ExportGridModel &grid) {
        fillView(grid, View::Day, QDate(2027, 1, 4), true);
    });
    w.preview();
    QCOMPARE(w.grid()->rowCount(), 0);
    // Previewing a year without an archive creates an empty one, unlike the command line's view,
    // which creates none.
    QVERIFY(QFile::exists(home->file(QStringLiteral("2027.sca"))));
}

void TestDeadlineLists::cliViewAsJsonLines()
{
    // Three cards of May 2024, given only a date, a time and a notice.
    home->write(QStringLiteral("2024.sca"), fixture::archive({
                                                deadline("20/05/2024 10:00", "0"),
                                                deadline("03/05/2024 15:30", "0"),
                                                deadline("20/05/2024 09:00", "0"),
                                            }));
    // "mese" asks for the month of the given date.
    const auto r = runCli({QStringLiteral("view"), QStringLiteral("mese"), home->path(),
                           QStringLiteral("--date"), QStringLiteral("15/05/2024")});
    QCOMPARE(r.exitCode, 0);
    // One JSON object per line, with one key per view column, 21 in all.
    const QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3);
    QStringList order;
    for (const QString &l : lines) {
        const QJsonObject o = QJsonDocument::fromJson(l.toUtf8()).object();
        QCOMPARE(o.size(), 21);
        order << o.value("N.").toString() + u' ' + o.value("Data scadenza").toString() + u' '
                     + o.value("Ora appuntamento").toString();
        // Every card carries this causale, although none was given one here.
        QCOMPARE(o.value("Causale scadenza").toString(), QStringLiteral("Versamento F24"));
    }
    // With all three cards selected, the numbers are file positions while the rows run in date and
    // time order: 03/05 first, then the two cards of 20/05 by hour.
    QCOMPARE(order, (QStringList{"2 03/05/2024 15:30", "3 20/05/2024 09:00", "1 20/05/2024 10:00"}));
    // No archive of 2023: nothing listed, and nothing created.
    const auto none = runCli({QStringLiteral("view"), QStringLiteral("giorno"), home->path(),
                              QStringLiteral("--date"), QStringLiteral("01/02/2023")});
    QCOMPARE(none.exitCode, 0);
    QCOMPARE(none.out, QString());
    QVERIFY(!QFile::exists(home->file(QStringLiteral("2023.sca"))));
    // "settimana" given with no folder ends with exit code 2.
    QCOMPARE(runCli({QStringLiteral("view"), QStringLiteral("settimana")}).exitCode, 2);
}

void TestDeadlineLists::cliListsAndSearch()
{
    const QString file = home->file(QStringLiteral("2025.sca"));
    // Splits the output into lines and drops the empty one after the last newline.
    auto lines = [](const QString &out) { return out.split(u'\n', Qt::SkipEmptyParts); };
    const auto made = runCli({QStringLiteral("list"), QStringLiteral("pagati"), file});
    QCOMPARE(made.exitCode, 0);
    // Only Rossi Mario's card is paid.
    QCOMPARE(lines(made.out).size(), 1);
    QVERIFY(made.out.contains(u"Rossi Mario"));
    const auto toMake = runCli({QStringLiteral("list"), QStringLiteral("dapagare"), file});
    // The other three sample cards.
    QCOMPARE(lines(toMake.out).size(), 3);
    QVERIFY(!toMake.out.contains(u"Rossi Mario"));
    const auto toConfirm = runCli({QStringLiteral("list"), QStringLiteral("daconfermare"), file});
    // The command line prints the same lines that summaryLines returns for the file.
    QCOMPARE(lines(toConfirm.out),
             decoded(lists::summaryLines(appointmentsToConfirmConfig(), file, {})));
    // A yearly archive is known by its extension whatever its year.
    home->write(QStringLiteral("1999.SCA"), sample());
    const auto found = runCli({QStringLiteral("search"), home->file(QStringLiteral("1999.SCA")),
                               QStringLiteral("--Cliente"), QStringLiteral("rossi")});
    QCOMPARE(found.exitCode, 0);
    // The search in 1999.SCA works as in 2025: three clients contain "rossi", and the count line
    // comes last.
    QVERIFY(found.out.endsWith(u"Il presente elenco contiene 3 schede.\n"));
    const auto exported = runCli({QStringLiteral("export"), file, QStringLiteral("--out"),
                                  home->file(QStringLiteral("uscita.xls"))});
    QCOMPARE(exported.exitCode, 0);
    // One header row plus the four sample cards.
    QCOMPARE(codepage::decode(home->read(QStringLiteral("uscita.xls"))).count(u"<tr>"), 5);
    // A list of another archive's cards is refused.
    QCOMPARE(runCli({QStringLiteral("list"), QStringLiteral("pagati"),
                     home->file(QStringLiteral("Clienti.arx"))})
                 .exitCode,
             2);
}

namespace {

// The events of a calendar file as libical reads them back.
struct Event {
    // Every field is kept as the text libical renders, so the tests compare strings.
    QString uid, start, duration, summary, description, status;
    std::optional<int> trigger; // days; none without an alarm
};

QList<Event> eventsOf(const QByteArray &text)
{
    QList<Event> out;
    // libical parses the whole text. A null result, or a top component that is not a calendar,
    // gives an empty list, so a broken file fails the later comparisons rather than this helper.
    icalcomponent *calendar = icalparser_parse_string(text.constData());
    if (!calendar || icalcomponent_isa(calendar) != ICAL_VCALENDAR_COMPONENT)
        return out;
    for (icalcomponent *e = icalcomponent_get_first_component(calendar, ICAL_VEVENT_COMPONENT); e;
         e = icalcomponent_get_next_component(calendar, ICAL_VEVENT_COMPONENT)) {
        Event ev;
        ev.uid = QString::fromUtf8(icalcomponent_get_uid(e));
        // A start held as a date alone renders as YYYYMMDD with no time, as the whole-day events
        // below show.
        ev.start = QString::fromUtf8(icaltime_as_ical_string(icalcomponent_get_dtstart(e)));
        // Only events with a DURATION property fill this field; the others keep an empty string.
        if (icalproperty *d = icalcomponent_get_first_property(e, ICAL_DURATION_PROPERTY))
            ev.duration = QString::fromUtf8(icaldurationtype_as_ical_string(icalproperty_get_duration(d)));
        ev.summary = QString::fromUtf8(icalcomponent_get_summary(e));
        ev.description = QString::fromUtf8(icalcomponent_get_description(e));
        ev.status = QString::fromUtf8(icalproperty_status_to_string(icalcomponent_get_status(e)));
        if (icalcomponent *alarm = icalcomponent_get_first_component(e, ICAL_VALARM_COMPONENT)) {
            const icaltriggertype t = icalproperty_get_trigger(
                icalcomponent_get_first_property(alarm, ICAL_TRIGGER_PROPERTY));
            // The trigger's duration in seconds divided by 86400 gives whole days, negative when
            // the alarm comes before the start. For example, three days before is −259200 / 86400
            // = −3.
            ev.trigger = icaldurationtype_as_int(t.duration) / 86400;
        }
        out << ev;
    }
    // Every string was copied into a QString above, so the parsed tree can be freed here.
    icalcomponent_free(calendar);
    return out;
}

} // namespace

void TestDeadlineLists::calendarReadBack()
{
    // Card 5: its date is made unreadable after the card is built.
    Record damaged = deadline("01/01/2025 10:00", "1");
    damaged.setText(u"Data", u"00/00/2025");
    // Card 7: its notice field "3x" is not a number of days.
    Record noNotice = deadline("04/06/2025 08:15", "3", {{"Cliente", "Neri Ugo"}});
    noNotice.setText(u"Avviso", u"3x");
    // Card 8: the client name holds a NUL inside "Bianchi", 12 characters in all.
    Record withNul = deadline("05/06/2025 00:00", "0",
                              {{"Cliente", QString::fromLatin1("Bian\0chi Eva", 12)},
                               {"Dettagli", "Rinnovo"}});
    // Hand-written settings with another section, to check that they survive the identifier being
    // added.
    home->write(QStringLiteral("Pratelia.ini"), "; a mano\r\n[Altro]\r\nChiave=valore\r\n");
    // Cards 5 to 8 follow the four sample cards; the card of 02/02 at 00:00 is card 6.
    home->write(QStringLiteral("2025.sca"),
                sample() + fixture::archive({damaged, deadline("02/02/2025 00:00", "0"), noNotice, withNul}));
    const QString out = home->file(QStringLiteral("agenda.ics"));
    const auto r = runCli({QStringLiteral("calendar"), home->file(QStringLiteral("2025.sca")),
                           QStringLiteral("--out"), out});
    // Only the card without a date is left out, and it is named; the one
    // whose notice is damaged is in, without a reminder, and named too.
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(r.err, QStringLiteral("scheda 5 non inserita: data non leggibile\n"
                                   "scheda 7 inserita senza promemoria: giorni di preavviso non "
                                   "leggibili\n"));
    QVERIFY(r.out.contains(u"(7 eventi)"));

    // The folder's identifier, kept in its settings beside what was there.
    const QString id = readIniValue(home->file(QStringLiteral("Pratelia.ini")),
                                    QStringLiteral("Calendario Scadenze"), QStringLiteral("Identificativo"));
    // The identifier is 32 characters long and is read from the section "Calendario Scadenze", key
    // "Identificativo".
    QCOMPARE(id.size(), 32);
    QVERIFY(home->read(QStringLiteral("Pratelia.ini"))
                .startsWith("; a mano\r\n[Altro]\r\nChiave=valore\r\n"));

    // Read back with libical: one event per card with a date, in file order.
    const QList<Event> events = eventsOf(home->read(QStringLiteral("agenda.ics")));
    QStringList uids, starts, durations, triggers;
    for (const Event &e : events) {
        uids << e.uid;
        starts << e.start;
        durations << e.duration;
        triggers << (e.trigger ? QString::number(*e.trigger) : QStringLiteral("-"));
    }
    QStringList expectedUids;
    // Each UID carries the year, the card's place in the file and the folder's identifier. Place 5
    // is skipped because that card was not written.
    for (int n : {1, 2, 3, 4, 6, 7, 8})
        expectedUids << QStringLiteral("scadenza-2025-%1-%2@pratelia").arg(n).arg(id);
    QCOMPARE(uids, expectedUids);
    // Cards at 00:00 (cards 6 and 8) become whole-day events whose start is a date alone.
    QCOMPARE(starts, (QStringList{"20250520T100000", "20250403T153000", "20250520T090000",
                                  "20250307T110000", "20250202", "20250604T081500", "20250605"}));
    // An appointment lasts an hour; a whole-day event has its own end.
    QCOMPARE(durations, (QStringList{"PT1H", "PT1H", "PT1H", "PT1H", "", "PT1H", ""}));
    // Each reminder falls the card's days of notice before the start. Card 7's unreadable notice
    // leaves it without one.
    QCOMPARE(triggers, (QStringList{"-3", "0", "-10", "-2", "0", "-", "0"}));
    QCOMPARE(events.at(1).summary, QStringLiteral("Grossi Anna - Affitto"));
    // Verdi Luca's appointment is to be confirmed, so its status is TENTATIVE, while Rossi Mario's
    // is CONFIRMED.
    QCOMPARE(events.at(2).status, QStringLiteral("TENTATIVE"));
    QCOMPARE(events.at(0).status, QStringLiteral("CONFIRMED"));
    // A NUL in a stored field is left out; what follows it stays.
    QCOMPARE(events.at(6).summary, QStringLiteral("Bianchi Eva - Rinnovo"));
    QVERIFY(events.at(6).description.contains(u"Cliente: Bianchi Eva"));

    // The same card keeps its UID from one export to the next; the file is
    // beside the archive unless told otherwise.
    const auto again = runCli({QStringLiteral("calendar"), home->file(QStringLiteral("2025.sca"))});
    QCOMPARE(again.exitCode, 1);
    // Without --out the file is Scadenze_2025.ics, and its third UID matches the one from the
    // first export.
    QCOMPARE(eventsOf(home->read(QStringLiteral("Scadenze_2025.ics"))).at(2).uid, expectedUids.at(2));
    // A file that is not a yearly archive is refused with exit code 2.
    QCOMPARE(runCli({QStringLiteral("calendar"), home->file(QStringLiteral("Clienti.arx"))}).exitCode, 2);
}

void TestDeadlineLists::calendarsOfTwoFoldersNeverShareAUid()
{
    // Two offices' first card of 2025: a phone that imports both calendars
    // must keep both appointments.
    TempProgramFolder other;
    other.write(QStringLiteral("2025.sca"), sample());
    QStringList first;
    // Both folders hold the same archive, so only the folders' identifiers can make their UIDs
    // differ.
    for (const TempProgramFolder *folder : {home.get(), &other}) {
        const auto r = runCli({QStringLiteral("calendar"), folder->file(QStringLiteral("2025.sca"))});
        // Exit code 0, since no sample card has an unreadable date or notice.
        QCOMPARE(r.exitCode, 0);
        first << eventsOf(folder->read(QStringLiteral("Scadenze_2025.ics"))).at(0).uid;
    }
    QVERIFY2(first.at(0) != first.at(1), qPrintable(first.join(u' ')));
    // A settings file the program may not write keeps no identifier: no
    // calendar whose UIDs would change the next time.
    TempProgramFolder locked;
    locked.write(QStringLiteral("2025.sca"), sample());
    locked.write(QStringLiteral("Pratelia.ini"), "[Altro]\r\n");
    // The owner may only read the settings file, so no identifier can be stored in it.
    QVERIFY(QFile::setPermissions(locked.file(QStringLiteral("Pratelia.ini")), QFile::ReadOwner));
    const auto refused = runCli({QStringLiteral("calendar"), locked.file(QStringLiteral("2025.sca"))});
    // The command ends with exit code 1 and an error naming the calendar identifier, and no
    // calendar is written.
    QCOMPARE(refused.exitCode, 1);
    QVERIFY(refused.err.contains(u"identificativo del calendario"));
    QVERIFY(!QFile::exists(locked.file(QStringLiteral("Scadenze_2025.ics"))));
}

// QTEST_MAIN creates the application and runs each private slot in turn, with init before and
// cleanup after every test.
QTEST_MAIN(TestDeadlineLists)
#include "test_deadlinelists.moc"
