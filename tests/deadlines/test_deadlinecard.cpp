// The deadline window: its start panel (the year, the imminent-deadline
// signal and sound, the calendar's commands), and its card: the save
// checks in their order with the date and time they build, the bytes it
// writes, the boxes that refuse typing, Duplica, the imports, the tax code
// button, the commands that open windows and the printed card.
#include "deadlinefixture.h"

#include "support/faultyfs.h"
#include "support/tempfolder.h"
#include "support/windows.h"

#include "kit/cardprint.h"
#include "deadlines/deadlinecard.h"
#include "deadlines/scadenzario.h"
#include "fees/feelists.h"
#include "clients/clientlistconfig.h"
#include "lists/handover.h"
#include "platform/testing.h"
#include "platform/texts.h"
#include "store/recordfile.h"

#include <QAccessible>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace pratelia;
using namespace pratelia::deadlines;
using fixture::deadline;
using kit::CardValues;
using pratelia::testing::TempProgramFolder;
using pratelia::testing::TestPlatform;

namespace {

// Prefix shared by every refusal for a missing or short field; each row of the save table appends
// the phrase that names the field.
const QString kNeeded = QStringLiteral("Attenzione: per salvare la scheda è necessario indicare ");
// Second paragraph that follows, after two line breaks, every refusal about the date: a month
// typed outside the list, or a day that does not exist in that month.
const QString kValidDate =
    QStringLiteral("Per poter salvare la scheda è necessario indicare una data valida.");

// Builds values that pass every save check. Starting from the spec's blank values for 1 March
// 2025, it gives the day, hour and minutes two digits each, takes the month name from the list,
// and fills the notice, client and cause. The save table changes only the fields a row tests, so
// exactly one check fails.
CardValues goodCard()
{
    CardValues c = kit::blankValues(deadlineCardSpec(), QDate(2025, 3, 1));
    c["lblAnno"] = "2025";
    c["txtGiorno"] = "05";
    c["txtMese"] = "Marzo";
    c["txtOreApp"] = "09";
    c["txtMinutiApp"] = "30";
    c["txtAvviso"] = "7";
    c["txtCliente"] = "Rossi Mario";
    c["txtDettagli"] = "Versamento F24";
    return c;
}

// The modal window the next command opens: its class name and the text of
// one of its labels; it is closed at once.
struct Opened {
    // The dialog's object name. It stays empty when no modal dialog is active as the timer fires.
    QString name;
    // Text of the requested label. It stays empty when no label is asked for or none by that name
    // is found.
    QString label;
};
// Clears `seen`, then queues a zero-delay timer. The timer runs at the first turn of the event
// loop, which happens inside the `exec()` of the modal dialog opened by the next command, so the
// dialog is already active. `seen` is captured by reference and must outlive that command.
void closeNextModal(Opened &seen, const QString &label = {})
{
    // Reset first, so that a name left by an earlier call cannot make a later comparison pass.
    seen = {};
    QTimer::singleShot(0, [&seen, label] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        // With no modal dialog up, nothing is recorded and `seen.name` stays empty.
        if (!dialog)
            return;
        seen.name = dialog->objectName();
        if (!label.isEmpty())
            if (auto *l = dialog->findChild<QLabel *>(label))
                seen.label = l->text();
        // Rejecting ends the dialog's `exec()`, so the pressed command returns without any choice
        // accepted and the test goes on.
        dialog->done(QDialog::Rejected);
    });
}

} // namespace

// Each slot runs between `init` and `cleanup`, so every test gets a fresh program folder,
// platform, menu widget and deadline window.
class TestDeadlineCard : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void saveChecksInOrder_data();
    void saveChecksInOrder();
    void flagBytesAtTheirOffsets_data();
    void flagBytesAtTheirOffsets();

    void showingStartsFromTheYear();
    void openingAYear_data();
    void openingAYear();
    void savedCardBytes();
    void newCardsGoToTheEnd();
    void duplicateForRepeatingDeadlines();
    void boxesRefuseTyping();
    void timeSetByAssistiveTechnologyIsRefused_data();
    void timeSetByAssistiveTechnologyIsRefused();
    void assistiveTechnologyReadsNamesAndValues();
    void noticeDigitsAndCost();
    void imminentSignal_data();
    void imminentSignal();
    void signalRecomputedOnlyWhenShown();
    void unreadableArchiveKeepsTheSignal();
    void closingStopsTheSoundAndGoesBackToTheYear();
    void importsIntoTheCard();
    void taxCodeButtonChoosesTheCheck_data();
    void taxCodeButtonChoosesTheCheck();
    void commandsOpenTheirWindows_data();
    void commandsOpenTheirWindows();
    void printedCard();

private:
    // Temporary program folder. The year archives, `Avviso.mp3` and the printed output all live
    // here.
    std::unique_ptr<TempProgramFolder> home;
    // Platform whose clock, dialogs, sound and printing the tests set and then inspect.
    std::unique_ptr<TestPlatform> platform;
    std::unique_ptr<TfrmScadenzario> window;
    // Plain widget registered as `TfrmAvvio`. The window shows it on closing, and tests check that
    // it is visible.
    QWidget *menu = nullptr;

    void show();
    // Types the year and calls `openChosenYear` directly, the same step the `btnApri` press takes
    // in `openingAYear`.
    void openYear(const QString &year);
    // Writes each value into its control, skipping `lblAnno` and `lblPosizione`, which the window
    // fills from the opened year and the record position.
    void fill(const CardValues &values);
    QString label(const char *name) { return testing::control<QLabel>(window.get(), name)->text(); }
    bool visible(const char *name) { return !testing::control(window.get(), name)->isHidden(); }
    bool okEnabled() { return testing::control<QPushButton>(window.get(), "btnOK")->isEnabled(); }
};

void TestDeadlineCard::init()
{
    home = std::make_unique<TempProgramFolder>();
    platform = std::make_unique<TestPlatform>();
    // Fixes today at 10 March 2025. The calendar's selection, the default year and every
    // imminent-signal row are measured from this date.
    platform->clock.setToday(QDate(2025, 3, 10));
    // Printed output goes to the temporary folder, so printing leaves nothing behind after
    // `cleanup`.
    platform->printing.outputFolder = home->path();
    menu = new QWidget;
    menu->setObjectName(QStringLiteral("TfrmAvvio"));
    // The menu is registered before the window is built, so the window can find it when it closes.
    kit::WindowCatalogue::instance().add(QStringLiteral("TfrmAvvio"), menu);
    window = std::make_unique<TfrmScadenzario>();
}

void TestDeadlineCard::cleanup()
{
    // Teardown runs in reverse order. The window goes first, and the catalogue is cleared before
    // the menu it points to is deleted.
    window.reset();
    kit::WindowCatalogue::instance().clear();
    delete menu;
    platform.reset();
    home.reset();
}

// Shows the window as the main menu does, active, so that the focus and
// what happens when a field loses it work as for the user.
void TestDeadlineCard::show()
{
    window->show();
    QApplication::setActiveWindow(window.get());
    QVERIFY(QTest::qWaitForWindowActive(window.get()));
}

void TestDeadlineCard::openYear(const QString &year)
{
    window->yearEdit()->setText(year);
    window->openChosenYear();
}

void TestDeadlineCard::fill(const CardValues &values)
{
    // A key of `lblAnno` or `lblPosizione` is ignored here, even when a row sets it.
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        if (it.key() != u"lblAnno" && it.key() != u"lblPosizione")
            window->setText(it.key(), it.value());
}

// Each row lists `control=value` changes applied to `goodCard`, the refusal kind it expects (-1
// when saving is allowed), the message and the control that gets focus. Because the first failing
// check wins, the rows fix the order of the checks: day, month, hour, presence of the minutes,
// digit count of the hour, digit count of the minutes, notice, client, cause. After these come the
// date and then the time.
void TestDeadlineCard::saveChecksInOrder_data()
{
    QTest::addColumn<QStringList>("changes"); // control=value
    QTest::addColumn<int>("kind");            // MessageKind, -1: saved
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");
    const int warning = int(MessageKind::Warning);
    // With every field empty only the day is reported, since its check comes first.
    QTest::newRow("everything empty")
        << QStringList{"txtGiorno=", "txtMese=", "txtOreApp=", "txtMinutiApp=", "txtAvviso=",
                       "txtCliente=", "txtDettagli="}
        << warning << kNeeded + "il giorno della scadenza." << "txtGiorno";
    // "5" is present but has one digit, so the two-digit rule refuses it.
    QTest::newRow("one-digit day") << QStringList{"txtGiorno=5"} << warning
                                   << kNeeded + "il giorno della scadenza usando due cifre."
                                   << "txtGiorno";
    // A lone blank counts as empty. The hour is emptied too, which shows that the month is checked
    // before the hour.
    QTest::newRow("month") << QStringList{"txtMese= ", "txtOreApp="} << warning
                           << kNeeded + "il mese della scadenza." << "txtMese";
    QTest::newRow("hour emptied") << QStringList{"txtOreApp=", "txtMinutiApp="} << warning
                                  << kNeeded + "l'ora dell'appuntamento." << "txtOreApp";
    // Minutes empty with the hour at one digit ("9") reports the missing minutes, so presence of
    // the minutes is checked before digit counts.
    QTest::newRow("minutes emptied") << QStringList{"txtMinutiApp=", "txtOreApp=9"} << warning
                                     << kNeeded + "i minuti dell'ora dell'appuntamento."
                                     << "txtMinutiApp";
    QTest::newRow("one-digit hour") << QStringList{"txtOreApp=9", "txtMinutiApp=5"} << warning
                                    << kNeeded + "l'ora dell'appuntamento usando due cifre."
                                    << "txtOreApp";
    // One-digit minutes with the notice emptied reports the minutes, so the digit counts come
    // before the notice check.
    QTest::newRow("one-digit minutes")
        << QStringList{"txtMinutiApp=5", "txtAvviso="} << warning
        << kNeeded + "i minuti dell'ora dell'appuntamento usando due cifre." << "txtMinutiApp";
    // A notice of two blanks counts as missing.
    QTest::newRow("notice") << QStringList{"txtAvviso=  ", "txtCliente="} << warning
                            << kNeeded + "i giorni di preavviso." << "txtAvviso";
    QTest::newRow("client") << QStringList{"txtCliente=", "txtDettagli="} << warning
                            << kNeeded + "il nome del cliente." << "txtCliente";
    QTest::newRow("cause") << QStringList{"txtDettagli="} << warning
                           << kNeeded + "la causale della scadenza." << "txtDettagli";
    // A month name not in the list is a Warning, while days that do not exist in the next rows are
    // Plain. Focus goes to the month in both cases.
    QTest::newRow("month not from the list")
        << QStringList{"txtMese=Marzolino"} << warning
        << "Attenzione: selezionare il mese dal menu a cascata." + lineBreak() + lineBreak()
               + kValidDate
        << "txtMese";
    // Day 31 with April and the card's year 2025 builds 31/04/2025, which does not exist, so focus
    // goes to the day.
    QTest::newRow("31 April")
        << QStringList{"txtGiorno=31", "txtMese=Aprile"} << int(MessageKind::Plain)
        << "Attenzione: la data 31/04/2025 non esiste." + lineBreak() + lineBreak() + kValidDate
        << "txtGiorno";
    // 2025 is not a leap year, so 29/02/2025 is refused. Compare the 2024 row below.
    QTest::newRow("29 February 2025")
        << QStringList{"txtGiorno=29", "txtMese=Febbraio"} << int(MessageKind::Plain)
        << "Attenzione: la data 29/02/2025 non esiste." + lineBreak() + lineBreak() + kValidDate
        << "txtGiorno";
    const QString validTime =
        QStringLiteral("Per poter salvare la scheda è necessario indicare un'ora valida.");
    // Builds the refusal from the hour and minutes exactly as typed, joined by a colon, as in
    // "24:60".
    auto noTime = [&](const char *time) {
        return QStringLiteral("Attenzione: l'ora dell'appuntamento ") + QString::fromUtf8(time)
               + QStringLiteral(" non esiste.") + lineBreak() + lineBreak() + validTime;
    };
    const int plain = int(MessageKind::Plain);
    // 99 is out of range for an hour, so the hour gets focus even though the minutes are out of
    // range too.
    QTest::newRow("99:99") << QStringList{"txtOreApp=99", "txtMinutiApp=99"} << plain
                           << noTime("99:99") << "txtOreApp";
    // Hours run only to 23, so 24:00 is refused.
    QTest::newRow("24:00") << QStringList{"txtOreApp=24", "txtMinutiApp=00"} << plain
                           << noTime("24:00") << "txtOreApp";
    QTest::newRow("24:60") << QStringList{"txtOreApp=24", "txtMinutiApp=60"} << plain
                           << noTime("24:60") << "txtOreApp";
    // With the hour valid, 60 minutes sends focus to the minutes.
    QTest::newRow("23:60") << QStringList{"txtOreApp=23", "txtMinutiApp=60"} << plain
                           << noTime("23:60") << "txtMinutiApp";
    // "-1" and "+1" each have two characters, so the digit count passes, but a sign makes no time
    // and the hour is refused first.
    QTest::newRow("-1:+1") << QStringList{"txtOreApp=-1", "txtMinutiApp=+1"} << plain
                           << noTime("-1:+1") << "txtOreApp";
    // " 09 " passes as two digits while " 5" fails as one, so blanks are trimmed before digits are
    // counted.
    QTest::newRow("09: 5 and blanks") << QStringList{"txtOreApp= 09 ", "txtMinutiApp= 5"} << warning
                                      << kNeeded + "i minuti dell'ora dell'appuntamento usando due cifre."
                                      << "txtMinutiApp";
    // "ab" has two characters but no digits, so it passes the count and is refused as a time that
    // does not exist.
    QTest::newRow("letters") << QStringList{"txtOreApp=ab", "txtMinutiApp=30"} << plain
                             << noTime("ab:30") << "txtOreApp";
    // Digits from another script pass the count but are refused as minutes. The message repeats
    // them as typed.
    QTest::newRow("other digits") << QStringList{"txtOreApp=09", QString::fromUtf8("txtMinutiApp=٣٠")}
                                  << plain << noTime("09:٣٠") << "txtMinutiApp";
    // Both the date and the time are impossible, and only the date is reported, so the date is
    // checked before the time.
    QTest::newRow("a day and a time that do not exist: the day first")
        << QStringList{"txtGiorno=31", "txtMese=Aprile", "txtOreApp=99"} << plain
        << "Attenzione: la data 31/04/2025 non esiste." + lineBreak() + lineBreak() + kValidDate
        << "txtGiorno";
    // The bounds 00:00 and 23:59 are both accepted.
    QTest::newRow("00:00") << QStringList{"txtOreApp=00", "txtMinutiApp=00"} << -1 << "" << "";
    QTest::newRow("23:59") << QStringList{"txtOreApp=23", "txtMinutiApp=59"} << -1 << "" << "";
    // A lowercase "febbraio" is accepted, so the month list is matched regardless of case, and 29
    // February exists in 2024.
    QTest::newRow("29 February 2024")
        << QStringList{"txtGiorno=29", "txtMese=febbraio", "lblAnno=2024"} << -1 << "" << "";
    // A notice of 0 days is accepted.
    QTest::newRow("notice 0") << QStringList{"txtAvviso=0"} << -1 << "" << "";
    QTest::newRow("a good card") << QStringList{} << -1 << "" << "";
}

void TestDeadlineCard::saveChecksInOrder()
{
    QFETCH(QStringList, changes);
    QFETCH(int, kind);
    QFETCH(QString, message);
    QFETCH(QString, focus);
    CardValues card = goodCard();
    // A blank cost. The check further down shows that `refuseSave` rewrites it.
    card["txtCosto"] = " ";
    for (const QString &c : changes)
        card[c.section(u'=', 0, 0)] = c.section(u'=', 1);
    const std::optional<kit::SaveRefusal> refusal = refuseSave(card);
    // The cost is set before any check, saved or not.
    QCOMPARE(card.value("txtCosto"), QStringLiteral("0,00"));
    // A refusal is expected exactly when the row gives a kind of 0 or more.
    QCOMPARE(refusal.has_value(), kind >= 0);
    if (refusal) {
        QCOMPARE(int(refusal->kind), kind);
        QCOMPARE(refusal->text, message);
        QCOMPARE(refusal->focus, focus);
        return;
    }
    // When accepted, the card gains `lblData` as day/two-digit month/year and `lblOra` as
    // hour:minutes. `goodCard` gives 05 + "/03/" + 2025 = "05/03/2025" and "09:30".
    const QString day = card.value("txtGiorno");
    QCOMPARE(card.value("lblData"),
             day + QString::asprintf("/%02d/", monthNumber(card.value("txtMese")))
                 + card.value("lblAnno"));
    QCOMPARE(card.value("lblOra"), card.value("txtOreApp") + u':' + card.value("txtMinutiApp"));
}

// Two flag boxes, each with the offset in the record where its three bytes are written.
void TestDeadlineCard::flagBytesAtTheirOffsets_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("offset");
    QTest::newRow("appointment to confirm") << "chkDaConfermare" << 2312;
    QTest::newRow("payment made") << "chkEffettuata" << 2315;
}

void TestDeadlineCard::flagBytesAtTheirOffsets()
{
    QFETCH(QString, box);
    QFETCH(int, offset);
    // Both states are checked on fresh cards, so the bytes at the offset must change with the
    // tick.
    for (bool ticked : {true, false}) {
        CardValues c = goodCard();
        c[box] = kit::flagText(ticked);
        const Record r = kit::recordFromValues(deadlineCardSpec(), c);
        // The record length is 2318 bytes, whatever the card holds.
        QCOMPARE(r.bytes().size(), 2318);
        QCOMPARE(r.bytes().mid(offset, 3),
                 ticked ? QByteArray("\x02\x53\xEC", 3) : QByteArray("\x02\x4E\x6F", 3));
    }
}

// Showing the window lands on the start panel, not the card. The year box holds the clock's year,
// the calendar selects today, and no dialog appears.
void TestDeadlineCard::showingStartsFromTheYear()
{
    show();
    QVERIFY(visible("panAvvio"));
    QVERIFY(!window->showingCard());
    QCOMPARE(window->windowTitle(), QStringLiteral(" Pratelia - Scadenze e appuntamenti"));
    QCOMPARE(window->yearEdit()->text(), QStringLiteral("2025"));
    QCOMPARE(window->calendar()->selectedDate(), QDate(2025, 3, 10));
    QVERIFY(platform->dialogs.shown.isEmpty());
}

// "25" is refused while "2031" and "0001" open, so the check is on four digits, not on the year's
// value.
void TestDeadlineCard::openingAYear_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("opens");
    QTest::newRow("two digits") << "25" << false;
    QTest::newRow("four digits") << "2031" << true;
    QTest::newRow("year 0001") << "0001" << true;
}

void TestDeadlineCard::openingAYear()
{
    QFETCH(QString, typed);
    QFETCH(bool, opens);
    show();
    testing::editOf(window.get(), "txtAnno")->clear();
    // Types the year followed by a letter and a slash, which the box drops, so its text equals
    // `typed`.
    testing::type(window.get(), "txtAnno", typed + "x/");
    QCOMPARE(window->yearEdit()->text(), typed);
    testing::press(window.get(), "btnApri");
    QCOMPARE(window->showingCard(), opens);
    if (!opens) {
        // On refusal the year warning is shown, focus returns to the year box, and no archive path
        // is set.
        QCOMPARE(platform->dialogs.lastText(), kit::yearWarningText());
        QCOMPARE(testing::focusName(), QStringLiteral("txtAnno"));
        QCOMPARE(window->archivePath(), QString());
        return;
    }
    QVERIFY(!visible("panAvvio"));
    QCOMPARE(label("lblAnno"), typed);
    // The archive path is the year followed by ".sca" in the program folder.
    QCOMPARE(window->archivePath(), home->file(typed + ".sca"));
    QCOMPARE(window->windowTitle(), " Pratelia - Scadenze e appuntamenti anno " + typed);
    // A fresh card shows hour "00", cost "0,00" and position 0, meaning it is not yet saved.
    QCOMPARE(window->text("txtOreApp"), QStringLiteral("00"));
    QCOMPARE(window->text("txtCosto"), QStringLiteral("0,00"));
    QCOMPARE(window->position(), 0);
    // Opening a year reads nothing and creates nothing.
    QVERIFY(!QFile::exists(home->file(typed + ".sca")));
}

// Saves a card at the bounds: 31 December at 23:59 with a 250-character cause and an empty cost.
// As the first record it lands at position 1.
void TestDeadlineCard::savedCardBytes()
{
    show();
    openYear(QStringLiteral("2025"));
    CardValues c = goodCard();
    c["txtGiorno"] = "31";
    c["txtMese"] = "Dicembre";
    c["txtOreApp"] = "23";
    c["txtMinutiApp"] = "59";
    c["txtDettagli"] = QString(250, u'c');
    fill(c);
    // The emptied cost is stored as "0,00", the same rewrite `refuseSave` makes.
    window->setText("txtCosto", QString());
    testing::press(window.get(), "cmdSalva");
    QCOMPARE(platform->dialogs.lastText(),
             QStringLiteral("La scheda corrente è stata salvata in archivio."));
    QCOMPARE(window->position(), 1);
    const Record r = readRecord(home->file("2025.sca"), layout(), 1);
    QCOMPARE(r.text(u"Giorno"), QStringLiteral("31"));
    QCOMPARE(r.text(u"Mese"), QStringLiteral("Dicembre"));
    QCOMPARE(r.text(u"Anno"), QStringLiteral("2025"));
    QCOMPARE(r.text(u"Data"), QStringLiteral("31/12/2025"));
    QCOMPARE(r.text(u"Ora"), QStringLiteral("23:59"));
    QCOMPARE(r.text(u"Dettagli").size(), 250);
    QCOMPARE(r.text(u"Costo"), QStringLiteral("0,00"));
    // The chronological key joins month, day, hour and minutes: "12" + "31" + "23" + "59" =
    // "12312359".
    QCOMPARE(deadlines::chronologicalKey(r.view()), QByteArray("12312359"));
    QCOMPARE(label("lblData"), QStringLiteral("31/12/2025"));
    QCOMPARE(label("lblOra"), QStringLiteral("23:59"));
    // The cause takes no 251st character.
    testing::type(window.get(), "txtDettagli", QStringLiteral("x"));
    QCOMPARE(window->text("txtDettagli").size(), 250);
}

// Three March cards exist. A January card saved afterwards is appended as record 4, not sorted by
// date, and First still shows the 10 March card.
void TestDeadlineCard::newCardsGoToTheEnd()
{
    home->write(QStringLiteral("2025.sca"), fixture::archive({
                                                deadline("10/03/2025 10:00", "0"),
                                                deadline("11/03/2025 10:00", "0"),
                                                deadline("12/03/2025 10:00", "0"),
                                            }));
    show();
    openYear(QStringLiteral("2025"));
    CardValues c = goodCard();
    c["txtGiorno"] = "01";
    c["txtMese"] = "Gennaio";
    fill(c);
    window->save();
    QCOMPARE(window->position(), 4);
    QCOMPARE(countRecords(home->file("2025.sca"), layout()), 4);
    window->browse(Browse::First);
    QCOMPARE(window->text("txtGiorno"), QStringLiteral("10"));
    // Saving again changes record 4 in place.
    window->browse(Browse::Last);
    window->setText("txtNote", QStringLiteral("rinviato"));
    window->save();
    // Saving a card that already has a position rewrites it and shows the update message, not the
    // "saved" one.
    QCOMPARE(platform->dialogs.lastText(),
             QStringLiteral("Le modifiche apportate alla scheda corrente sono state salvate in archivio."));
    QCOMPARE(readRecord(home->file("2025.sca"), layout(), 4).text(u"Note"), QStringLiteral("rinviato"));
    // Previous on record 1 and Next on the last do nothing.
    platform->dialogs.clear();
    window->browse(Browse::First);
    window->browse(Browse::Previous);
    QCOMPARE(window->position(), 1);
    window->browse(Browse::Last);
    window->browse(Browse::Next);
    QCOMPARE(window->position(), 4);
    QVERIFY(platform->dialogs.shown.isEmpty());
}

void TestDeadlineCard::duplicateForRepeatingDeadlines()
{
    show();
    openYear(QStringLiteral("2025"));
    // Duplicating a card that has never been saved is refused, and the archive stays empty.
    window->duplicate();
    QCOMPARE(platform->dialogs.lastText(),
             QStringLiteral("Attenzione: la duplicazione di una scheda può avvenire soltanto dopo che "
                            "questa è stata inserita in archivio."));
    QCOMPARE(home->read("2025.sca"), QByteArray());

    fill(goodCard());
    window->setText("chkEffettuata", QStringLiteral("Sì"));
    window->save();
    // The archive holding only record 1, kept to prove later that the duplicate leaves those bytes
    // untouched.
    const QByteArray first = home->read(QStringLiteral("2025.sca"));
    // The copy has no position (0). Day and month are cleared and the time goes back to 00:00,
    // while client and flags are kept and focus goes to the day, ready for a new date.
    window->duplicate();
    QCOMPARE(platform->dialogs.lastText(),
             "E' ora possibile apportare le proprie modifiche alla scheda corrente." + lineBreak()
                 + lineBreak() + "Al termine premere Salva per inserire la scheda in archivio.");
    QCOMPARE(window->position(), 0);
    QCOMPARE(window->text("txtGiorno"), QString());
    QCOMPARE(window->text("txtMese"), QString());
    QCOMPARE(window->text("txtOreApp"), QStringLiteral("00"));
    QCOMPARE(window->text("txtMinutiApp"), QStringLiteral("00"));
    QCOMPARE(window->text("txtCliente"), QStringLiteral("Rossi Mario"));
    QCOMPARE(window->text("chkEffettuata"), QStringLiteral("Sì"));
    QCOMPARE(testing::focusName(), QStringLiteral("txtGiorno"));
    window->setText("txtGiorno", QStringLiteral("05"));
    window->setText("txtMese", QStringLiteral("Aprile"));
    window->save();
    QCOMPARE(window->position(), 2);
    // Saving the copy appends record 2, and the first 2318 bytes equal the archive as it was after
    // the first save.
    QCOMPARE(home->read(QStringLiteral("2025.sca")).left(2318), first);
    QCOMPARE(readRecord(home->file("2025.sca"), layout(), 2).text(u"Data"),
             QStringLiteral("05/04/2025"));
}

// Typing "1a" leaves the day box empty, and Backspace on "12" clears it entirely. A month pasted
// from outside the list is wiped when focus leaves, while a listed name stays.
void TestDeadlineCard::boxesRefuseTyping()
{
    show();
    openYear(QStringLiteral("2025"));
    testing::type(window.get(), "txtGiorno", QStringLiteral("1a"));
    QCOMPARE(window->text("txtGiorno"), QString());
    window->setText("txtGiorno", QStringLiteral("12"));
    QTest::keyClick(testing::control(window.get(), "txtGiorno"), Qt::Key_Backspace);
    QCOMPARE(window->text("txtGiorno"), QString());
    testing::paste(window.get(), "txtMese", QStringLiteral("Marzolino"));
    testing::control(window.get(), "txtAvviso")->setFocus();
    QCOMPARE(window->text("txtMese"), QString());
    testing::paste(window.get(), "txtMese", QStringLiteral("Marzo"));
    testing::control(window.get(), "txtAvviso")->setFocus();
    QCOMPARE(window->text("txtMese"), QStringLiteral("Marzo"));
    // Enter walks the chain from the day to the notice.
    testing::control(window.get(), "txtGiorno")->setFocus();
    for (const char *next : {"txtMese", "txtOreApp", "txtMinutiApp", "txtAvviso", "txtCliente"}) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(testing::focusName(), QString::fromLatin1(next));
    }
    // Return in the note box takes focus back to the day box, closing the loop.
    testing::control(window.get(), "txtNote")->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QCOMPARE(testing::focusName(), QStringLiteral("txtGiorno"));
}

// Times written past the boxes' lists. For 12:75 the hour is valid, so focus goes to the minutes.
void TestDeadlineCard::timeSetByAssistiveTechnologyIsRefused_data()
{
    QTest::addColumn<QString>("hour");
    QTest::addColumn<QString>("minutes");
    QTest::addColumn<QString>("focus");
    QTest::newRow("99:99") << "99" << "99" << "txtOreApp";
    QTest::newRow("24:60") << "24" << "60" << "txtOreApp";
    QTest::newRow("-1:+1") << "-1" << "+1" << "txtOreApp";
    QTest::newRow("12:75") << "12" << "75" << "txtMinutiApp";
}

void TestDeadlineCard::timeSetByAssistiveTechnologyIsRefused()
{
    // What a screen reader or an input method writes into a box goes past
    // its list; Save is the last line.
    QFETCH(QString, hour);
    QFETCH(QString, minutes);
    QFETCH(QString, focus);
    show();
    openYear(QStringLiteral("2025"));
    fill(goodCard());
    // Writes through the accessibility interface's editable text, replacing the whole text from 0
    // to its length. Reading the text back confirms the box took it, so the refusal that follows
    // comes from Save itself.
    auto setThroughAccessibility = [&](const char *box, const QString &text) {
        auto *edit = testing::control<QComboBox>(window.get(), box)->lineEdit();
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(edit);
        QVERIFY(iface && iface->editableTextInterface());
        iface->editableTextInterface()->replaceText(0, int(edit->text().size()), text);
        QCOMPARE(edit->text(), text);
    };
    setThroughAccessibility("txtOreApp", hour);
    setThroughAccessibility("txtMinutiApp", minutes);
    testing::press(window.get(), "cmdSalva");
    QCOMPARE(platform->dialogs.last()->kind, MessageKind::Plain);
    QCOMPARE(platform->dialogs.lastText(),
             QStringLiteral("Attenzione: l'ora dell'appuntamento ") + hour + u':' + minutes
                 + QStringLiteral(" non esiste.") + lineBreak() + lineBreak()
                 + QStringLiteral("Per poter salvare la scheda è necessario indicare un'ora valida."));
    QCOMPARE(testing::focusName(), focus);
    // The card keeps position 0 and the archive stays at 0 bytes, so nothing was written.
    QCOMPARE(window->position(), 0);
    QCOMPARE(QFileInfo(home->file("2025.sca")).size(), 0);
}

void TestDeadlineCard::assistiveTechnologyReadsNamesAndValues()
{
    // A box is named by its caption, whatever it holds; the record number
    // says what it is and reads as its value.
    show();
    openYear(QStringLiteral("2025"));
    fill(goodCard());
    // Each entry is a control, the name expected from its caption, and the value that `goodCard`
    // put into it.
    const QList<std::tuple<const char *, QString, QString>> controls{
        {"txtOreApp", "Ore", "09"},
        {"txtMinutiApp", "Minuti", "30"},
        {"txtGiorno", "Giorno", "05"},
        {"txtMese", "Mese", "Marzo"},
    };
    for (const auto &[name, caption, value] : controls) {
        QAccessibleInterface *iface =
            QAccessible::queryAccessibleInterface(testing::control(window.get(), name));
        QVERIFY(iface);
        QCOMPARE(iface->text(QAccessible::Name), caption);
        QCOMPARE(iface->text(QAccessible::Value), value);
        // All four controls report the combo box role.
        QCOMPARE(iface->role(), QAccessible::ComboBox);
    }
    testing::press(window.get(), "cmdSalva");
    // After the save the record number label reads "1" as its value, under its own name.
    QCOMPARE(window->position(), 1);
    QAccessibleInterface *number =
        QAccessible::queryAccessibleInterface(testing::control(window.get(), "lblPosizione"));
    QVERIFY(number);
    QCOMPARE(number->text(QAccessible::Name), QStringLiteral("Numero della scheda"));
    QCOMPARE(number->text(QAccessible::Value), QStringLiteral("1"));
}

void TestDeadlineCard::noticeDigitsAndCost()
{
    show();
    openYear(QStringLiteral("2025"));
    // The notice keeps only digits: "1x0-" becomes "10".
    testing::type(window.get(), "txtAvviso", QStringLiteral("1x0-"));
    QCOMPARE(window->text("txtAvviso"), QStringLiteral("10"));
    testing::editOf(window.get(), "txtCosto")->clear();
    testing::type(window.get(), "txtCosto", QStringLiteral("12"));
    testing::control(window.get(), "txtSpese")->setFocus();
    // The cost is formatted with two decimals once focus leaves: "12" becomes "12,00".
    QCOMPARE(window->text("txtCosto"), QStringLiteral("12,00"));
    testing::type(window.get(), "txtCodFisc", QStringLiteral("rssmra "));
    // The tax code is upper-cased and the blank is dropped.
    QCOMPARE(window->text("txtCodFisc"), QStringLiteral("RSSMRA"));
}

// Today is 10 March 2025, and a deadline is imminent when the days left are no more than its
// notice. For 15 March, 5 days are left: a notice of 5 lights the signal and a notice of 4 does
// not. 9 March has passed, whatever the notice. Next year's archive is read as well: 1 January
// 2026 is 297 days away, so a notice of 300 counts and 290 does not.
void TestDeadlineCard::imminentSignal_data()
{
    QTest::addColumn<QByteArray>("thisYear");
    QTest::addColumn<QByteArray>("nextYear"); // empty: no such archive
    QTest::addColumn<bool>("sound");          // Avviso.mp3 in the folder
    QTest::addColumn<bool>("present");
    // An empty `nextYear` means no 2026 archive is written.
    const QByteArray none;
    QTest::newRow("15 March, notice 5")
        << fixture::archive({deadline("15/03/2025 10:00", "5")}) << none << true << true;
    QTest::newRow("15 March, notice 4")
        << fixture::archive({deadline("15/03/2025 10:00", "4")}) << none << true << false;
    QTest::newRow("9 March") << fixture::archive({deadline("09/03/2025 10:00", "60")}) << none
                             << true << false;
    QTest::newRow("today, notice 0")
        << fixture::archive({deadline("10/03/2025 00:00", "0")}) << none << true << true;
    QTest::newRow("no sound file")
        << fixture::archive({deadline("10/03/2025 00:00", "0")}) << none << false << true;
    QTest::newRow("empty archive") << QByteArray("") << none << true << false;
    QTest::newRow("next year only")
        << QByteArray("") << fixture::archive({deadline("01/01/2026 09:00", "300")}) << true
        << true;
    QTest::newRow("next year not yet")
        << QByteArray("") << fixture::archive({deadline("01/01/2026 09:00", "290")}) << true
        << false;
}

void TestDeadlineCard::imminentSignal()
{
    QFETCH(QByteArray, thisYear);
    QFETCH(QByteArray, nextYear);
    QFETCH(bool, sound);
    QFETCH(bool, present);
    // This year's archive is always written, even when empty.
    home->write(QStringLiteral("2025.sca"), thisYear);
    if (!nextYear.isEmpty())
        home->write(QStringLiteral("2026.sca"), nextYear);
    if (sound)
        home->write(QStringLiteral("Avviso.mp3"), "ID3 suono");
    show();
    QCOMPARE(visible("imgPresenti"), present);
    QCOMPARE(visible("imgAssenti"), !present);
    QCOMPARE(okEnabled(), present);
    // The sound plays only when a deadline is imminent and `Avviso.mp3` exists in the folder.
    const QStringList played =
        present && sound ? QStringList{home->file("Avviso.mp3")} : QStringList{};
    QCOMPARE(platform->sound.played, played);
    QVERIFY(platform->dialogs.shown.isEmpty());
    // Reading next year's archive never creates it.
    if (nextYear.isEmpty())
        QVERIFY(!QFile::exists(home->file("2026.sca")));
}

void TestDeadlineCard::signalRecomputedOnlyWhenShown()
{
    home->write(QStringLiteral("Avviso.mp3"), "ID3 suono");
    // With no archive of this year, showing the window creates it empty.
    show();
    QVERIFY(QFile::exists(home->file("2025.sca")));
    QCOMPARE(home->read("2025.sca"), QByteArray());
    QVERIFY(!okEnabled());
    QVERIFY(visible("imgAssenti"));

    // A card saved for today does not change the signal until the window
    // is shown again; another year open on the card changes nothing.
    openYear(QStringLiteral("2025"));
    CardValues c = goodCard();
    c["txtGiorno"] = "10";
    c["txtAvviso"] = "0";
    fill(c);
    window->save();
    // The saved card is imminent today, yet the signal stays off because it is recomputed only
    // when the window is shown.
    QVERIFY(!okEnabled());
    window->close();
    QVERIFY(menu->isVisible());
    QVERIFY(!window->isVisible());
    show();
    QVERIFY(okEnabled());
    QVERIFY(visible("imgPresenti"));
    // The sound played once, on this second showing only.
    QCOMPARE(platform->sound.played.size(), 1);
}

void TestDeadlineCard::unreadableArchiveKeepsTheSignal()
{
    home->write(QStringLiteral("2025.sca"), fixture::archive({deadline("10/03/2025 00:00", "0")}));
    show();
    QVERIFY(okEnabled());
    window->close();
    // The archive emptied by someone else cannot be read now: the signal
    // stays as it was, with no message.
    home->write(QStringLiteral("2025.sca"), QByteArray());
    testing::FaultyFileSystem fs;
    // The first file open fails, so reading the archive during the next `show()` fails.
    fs.failAt(IoStep::Open, 1, true);
    show();
    // `triggered()` confirms the failure happened while the window was being shown.
    QVERIFY(fs.triggered());
    QVERIFY(okEnabled());
    QVERIFY(visible("imgPresenti"));
    QVERIFY(platform->dialogs.shown.isEmpty());
    // With the file system working again, the next showing reads the empty archive and the signal
    // turns off.
    fs.reset();
    window->close();
    show();
    QVERIFY(!okEnabled());
}

void TestDeadlineCard::closingStopsTheSoundAndGoesBackToTheYear()
{
    home->write(QStringLiteral("2025.sca"), fixture::archive({deadline("10/03/2025 00:00", "0")}));
    home->write(QStringLiteral("Avviso.mp3"), "ID3 suono");
    show();
    // An imminent deadline and a sound file start playback as the window shows.
    QVERIFY(platform->sound.playing);
    openYear(QStringLiteral("2024"));
    QVERIFY(window->showingCard());
    // Leaving from the card stops the sound, hides the window, shows the menu and returns to the
    // start panel under the plain title.
    testing::press(window.get(), "cmdEsci");
    QVERIFY(!platform->sound.playing);
    QVERIFY(!window->isVisible());
    QVERIFY(menu->isVisible());
    QVERIFY(!window->showingCard());
    QCOMPARE(window->windowTitle(), QStringLiteral(" Pratelia - Scadenze e appuntamenti"));
    // imgEsci on the start panel leaves too.
    show();
    testing::press(window.get(), "imgEsci");
    QVERIFY(!window->isVisible());
}

void TestDeadlineCard::importsIntoTheCard()
{
    // The fee schedule's service and the client's data go into a stored
    // card; date, time, notice, flags and the record number stay.
    home->write(QStringLiteral("2025.sca"), fixture::archive({deadline("10/03/2025 10:00", "3"),
                                                              deadline("11/03/2025 10:00", "3")}));
    show();
    openYear(QStringLiteral("2025"));
    // The imports land on record 2, the card being browsed.
    window->browse(Browse::Last);
    // Every fee field is filled with its own name plus " tariffa", so each value can be traced to
    // the box it reaches.
    Record fee(layouts::tariffa());
    const char *feeFields[] = {"ID", "Tipologia", "Descrizione", "Uffici", "Requisiti",
                               "Documenti", "Persona", "Pagamento", "Spese", "Note"};
    for (const char *f : feeFields)
        fee.setText(QString::fromLatin1(f), QString::fromLatin1(f) + QStringLiteral(" tariffa"));
    // The fee's `Ordinaria` amount becomes the card's cost.
    fee.setText(u"Ordinaria", u"150,00");
    lists::handOver(window.get(), fees::feeSearchConfig().modes.value("scadenzario"), fee.view(), 9);
    for (const char *f : feeFields) {
        // `Note` is the one fee field not carried over: the card's note box stays empty.
        const QString expected = QLatin1String(f) == QLatin1String("Note")
                                     ? QString()
                                     : QString::fromLatin1(f) + QStringLiteral(" tariffa");
        QCOMPARE(window->text(QStringLiteral("txt") + QLatin1String(f)), expected);
    }
    QCOMPARE(window->text("txtCosto"), QStringLiteral("150,00"));
    Record client(layouts::cliente());
    client.setText(u"Cognome", u"Verdi");
    client.setText(u"Nome", u"Anna");
    client.setText(u"CodFisc", u"VRDNNA80A41H501X");
    client.setText(u"Recapito", u"333 123456");
    lists::handOver(window.get(), clients::clientSearchConfig().modes.value("scadenzario"),
                    client.view(), 7);
    // The client box gets the surname, a blank, then the given name.
    QCOMPARE(window->text("txtCliente"), QStringLiteral("Verdi Anna"));
    QCOMPARE(window->text("txtCodFisc"), QStringLiteral("VRDNNA80A41H501X"));
    QCOMPARE(window->text("txtRecapito"), QStringLiteral("333 123456"));
    QCOMPARE(window->position(), 2);
    QCOMPARE(window->text("txtGiorno"), QStringLiteral("11"));
    window->save();
    const Record saved = readRecord(home->file("2025.sca"), layout(), 2);
    QCOMPARE(saved.text(u"Descrizione"), QStringLiteral("Descrizione tariffa"));
    QCOMPARE(saved.text(u"Cliente"), QStringLiteral("Verdi Anna"));
    // Saving after the imports rewrites record 2 in place, so the archive still holds two records.
    QCOMPARE(countRecords(home->file("2025.sca"), layout()), 2);
}

void TestDeadlineCard::taxCodeButtonChoosesTheCheck_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("check");
    // An all-digit code opens the `TfrmPartitaIva` check; an empty code or one with letters opens
    // `TfrmCodFisc`.
    QTest::newRow("all digits") << "01234567890" << "TfrmPartitaIva";
    QTest::newRow("empty") << "" << "TfrmCodFisc";
    QTest::newRow("tax code") << "RSSMRA80A01H501U" << "TfrmCodFisc";
}

void TestDeadlineCard::taxCodeButtonChoosesTheCheck()
{
    QFETCH(QString, code);
    QFETCH(QString, check);
    show();
    openYear(QStringLiteral("2025"));
    window->setText("txtCodFisc", code);
    Opened opened;
    closeNextModal(opened);
    testing::press(window.get(), "btnCodFisc");
    QCOMPARE(opened.name, check);
}

// Each command opens its modal window. The search and import windows show in `lblMemory` which
// caller opened them, and both help commands open the same help window.
void TestDeadlineCard::commandsOpenTheirWindows_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("opened");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("text");
    QTest::newRow("search") << "cmdTrova" << "TfrmTrovaScadenzario" << "lblMemory" << "Scadenzario";
    QTest::newRow("fee import") << "cmdImporta" << "TfrmTrovaTariffario" << "lblMemory"
                                << "scadenzario";
    QTest::newRow("client import") << "impPersona" << "TfrmTrovaClienti" << "lblMemory"
                                   << "scadenzario";
    QTest::newRow("export") << "cmdEsporta" << "TfrmExpScadenzario" << "" << "";
    QTest::newRow("payments to make") << "cmdDaEffettuare" << "TfrmConfermati" << "" << "";
    QTest::newRow("payments made") << "cmdEffettuate" << "TfrmNonConfermati" << "" << "";
    QTest::newRow("to confirm") << "cmdDaConfermare" << "TfrmDaConfermare" << "" << "";
    QTest::newRow("help") << "cmdGuida" << "TfrmGuida" << "lblTitolo"
                          << "Applicazione Scadenze e Appuntamenti.";
    QTest::newRow("start help") << "imgGuida" << "TfrmGuida" << "lblTitolo"
                                << "Applicazione Scadenze e Appuntamenti.";
    QTest::newRow("day") << "btnGiorno" << "TfrmExpGiornaliere" << "" << "";
    QTest::newRow("month") << "btnMese" << "TfrmExpMensili" << "" << "";
}

void TestDeadlineCard::commandsOpenTheirWindows()
{
    QFETCH(QString, command);
    QFETCH(QString, opened);
    QFETCH(QString, label);
    QFETCH(QString, text);
    show();
    // Commands on the card need a year open; `imgGuida`, `btnGiorno` and `btnMese` are pressed
    // from the start panel.
    if (command.startsWith(u"cmd") || command == u"impPersona")
        openYear(QStringLiteral("2025"));
    fill(goodCard());
    const CardValues before = window->values();
    Opened seen;
    closeNextModal(seen, label);
    testing::press(window.get(), command);
    QCOMPARE(seen.name, opened);
    QCOMPARE(seen.label, text);
    // No command changes the card's values, even with its window rejected.
    QCOMPARE(window->values(), before);
}

void TestDeadlineCard::printedCard()
{
    show();
    openYear(QStringLiteral("2025"));
    fill(goodCard());
    window->setText("txtCosto", QStringLiteral("12,50"));
    window->setText("chkDaConfermare", QStringLiteral("Sì"));
    // A print spec of 24 rows. Row 0 joins day, month name and year; row 1 is the time; row 2 the
    // notice; row 15 the cost. Row 18 prints the ticked confirm box as "Sì", row 19 an unticked
    // flag as "No", and rows 20 to 23 are blanks.
    const kit::CardPrint &print = deadlineCardPrint();
    QCOMPARE(print.title, QStringLiteral("SCHEDA SCADENZA / APPUNTAMENTO"));
    QCOMPARE(print.rows.size(), 24);
    QCOMPARE(kit::printedValue(window.get(), print.rows[0]), QStringLiteral("05 Marzo 2025"));
    QCOMPARE(kit::printedValue(window.get(), print.rows[1]), QStringLiteral("09:30"));
    QCOMPARE(kit::printedValue(window.get(), print.rows[2]), QStringLiteral("7"));
    QCOMPARE(print.rows[8].caption, QStringLiteral("Descrizione"));
    QCOMPARE(kit::printedValue(window.get(), print.rows[15]), QStringLiteral("12,50"));
    QCOMPARE(kit::printedValue(window.get(), print.rows[18]), QStringLiteral("Sì"));
    QCOMPARE(kit::printedValue(window.get(), print.rows[19]), QStringLiteral("No"));
    for (int k = 20; k < 24; ++k) {
        QCOMPARE(print.rows[k].caption, QStringLiteral(" "));
        QCOMPARE(kit::printedValue(window.get(), print.rows[k]), QStringLiteral(" "));
    }
    // Printing writes nothing into the archive and prints at once.
    testing::press(window.get(), "cmdStampa");
    QCOMPARE(platform->printing.jobs, QStringList{QStringLiteral("Scheda Scadenza")});
    QVERIFY(!QFile::exists(home->file("2025.sca")) || home->read("2025.sca").isEmpty());
}

// Runs every slot above inside a `QApplication`, which the widgets and modal dialogs need.
QTEST_MAIN(TestDeadlineCard)
#include "test_deadlinecard.moc"
