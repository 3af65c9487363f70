// The fee summary's windows as a user drives them: the selection window
// (year labels, filters, the boxes that refuse typing, the checks), the
// result window (list, total, cards left out, find, print), the client
// import, the main menu's entry; and the same summary from pratelia-cli.
#include "summaryfixture.h"
#include "support/faultyfs.h"
#include "support/tempfolder.h"
#include "support/windows.h"
#include "report/pdftext.h"

#include "app/avvio.h"
#include "kit/windows.h"
#include "app/startup.h"
#include "lists/listwindows.h"
#include "lists/linemodel.h"
#include "platform/testing.h"
#include "store/layout.h"
#include "store/recordfile.h"
#include "store/values.h"
#include "summary/riepcosti.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QtTest>

using namespace pratelia;
using namespace pratelia::summary;
using pratelia::testing::addFeeService;
using pratelia::testing::control;
using pratelia::testing::TempProgramFolder;
using pratelia::testing::TestPlatform;

namespace {

// Returns what the user sees in the named control. It tries a label, a line edit and a combo box
// in that order. Any other kind of widget gives an empty string, and so does a combo box with
// nothing chosen.
QString text(const QWidget *w, const char *name)
{
    QWidget *c = control(w, QLatin1String(name));
    if (auto *l = qobject_cast<QLabel *>(c))
        return l->text();
    if (auto *e = qobject_cast<QLineEdit *>(c))
        return e->text();
    if (auto *b = qobject_cast<QComboBox *>(c))
        return b->currentText();
    return {};
}

// Chooses an entry of a box's list, as the drop-down list does.
void choose(QWidget *w, const char *box, const QString &entry)
{
    // findText matches the whole entry exactly and with case, so callers pass "01" and "Maggio",
    // not "1" or "maggio". QVERIFY2 returns only from this helper, so the calling test goes on
    // after a missing entry, though it is already marked failed.
    auto *b = control<QComboBox>(w, QLatin1String(box));
    const int i = b->findText(entry);
    QVERIFY2(i >= 0, qPrintable(entry));
    b->setCurrentIndex(i);
}

// Fills the four interval boxes in the order start day, start month, end day, end month. The year
// is not chosen here: it comes from txtAnno through the year labels.
void chooseInterval(QWidget *w, const QString &startDay, const QString &startMonth,
                    const QString &endDay, const QString &endMonth)
{
    choose(w, "txtGiornoInizio", startDay);
    choose(w, "txtMeseInizio", startMonth);
    choose(w, "txtGiornoFine", endDay);
    choose(w, "txtMeseFine", endMonth);
}

// Reads the card id of each model line in list order. It skips the first four characters, takes
// the next twenty and trims the padding, so a line led by the id "A" gives "A".
QStringList shownIds(const TfrmRiepCosti *w)
{
    QStringList out;
    for (int i = 0; i < w->model()->rowCount(); ++i)
        out << w->model()->line(i).mid(4, 20).trimmed();
    return out;
}

} // namespace

// Each test starts from init with a new temporary program folder, a new test platform and a new
// selection window. cleanup drops all three, so no test sees another's archive, dialogs or print
// jobs.
class TestRiepCosti : public QObject {
    Q_OBJECT

    std::unique_ptr<TempProgramFolder> folder;
    // Holds the recorded message dialogs and their queued answers, the captured print jobs and the
    // clock that the windows read today's date from.
    std::unique_ptr<TestPlatform> platform;
    // The selection window under test, shown and active from init on; mainMenuEntryOpensIt drops
    // it to use the program's own.
    std::unique_ptr<TfrmMenuRiepCosti> menu;
    // The service archive "2024.ser" in the temporary folder; tests that add no services leave it
    // absent.
    QString path;

    // Opens the result window on the whole of 2024 and runs `act` on it;
    // the window is left with Esci afterwards.
    void showResult(const std::function<void(TfrmRiepCosti *)> &act, bool *ran = nullptr)
    {
        // Set by the modal hook only if a modal window actually came up and the handler ran.
        bool came = false;
        // The hook must be in place before the press below, because pressing Visualizza opens the
        // result window as a modal window and the handler has to find it from inside that modal
        // loop.
        testing::onNextModal(
            [&](QWidget *w) {
                auto *result = qobject_cast<TfrmRiepCosti *>(w);
                if (!result) {
                    QFAIL("the result window did not open");
                    return;
                }
                // The offscreen platform activates no window by itself.
                QApplication::setActiveWindow(result);
                // Esci after `act` closes the modal result window, which lets the press below
                // return; an `act` that fails still reaches Esci only if it does not return early.
                act(result);
                testing::press(result, "btnEsci");
            },
            &came);
        // Returns only once the result window has been closed, so everything checked after
        // showResult sees the selection window as it is after the result.
        testing::press(menu.get(), "btnVisualizza");
        // With `ran` the caller decides whether a missing result window is an error. Without it,
        // the failure message is the last dialog text, usually the warning that stopped the
        // result.
        if (ran)
            *ran = came;
        else
            QVERIFY2(came, qPrintable(platform->dialogs.lastText()));
    }

    // The four services most tests use: file order is not list order, the
    // second has a fee that cannot be read.
    void addServices()
    {
        // Five cards, none in list order. A, B, C and D have readable fees: 10,5 + 7 + 0,25 + 0,1
        // = 17,85. X is the second in the file and its fee "dieci" is not a number. The list comes
        // out A, B, C, D, which is not date order, since D is dated 03/05 and C 20/05.
        addFeeService(path, {"C", "20/05/2024", "0,25", "RSSMRA80A01H501U", "Rossi Mario"});
        addFeeService(path, {"X", "10/05/2024", "dieci", "VRDNNA70A41H501X", "Verdi Anna"});
        addFeeService(path, {"A", "01/05/2024", "10,5", "RSSLCU80A01H501U", "Rossi Luca"});
        addFeeService(path, {"B", "02/05/2024", "7", "VRDNNA70A41H501X", "Verdi Anna"});
        addFeeService(path, {"D", "03/05/2024", "0,1", "BNCPLA62E05L219Q", "Bianchi Paolo"});
    }

private slots:
    // The PDFs of printed summaries land in the temporary folder, so printedSummary can read them
    // back.
    void init()
    {
        folder = std::make_unique<TempProgramFolder>();
        platform = std::make_unique<TestPlatform>();
        platform->printing.outputFolder = folder->path();
        path = folder->file("2024.ser");
        menu = std::make_unique<TfrmMenuRiepCosti>();
        menu->show();
        QApplication::setActiveWindow(menu.get());
        // Focus checks through testing::focusName only hold once the window is really active. The
        // offscreen platform does not activate it by itself, hence the explicit activation and the
        // wait.
        QVERIFY(QTest::qWaitForWindowActive(menu.get()));
    }
    // Teardown runs in reverse order of init: the window goes first, then the platform, then the
    // folder with every file a test wrote.
    void cleanup()
    {
        menu.reset();
        platform.reset();
        folder.reset();
    }

    // The default clock day falls in 2024, so both year labels and the year field start at 2024
    // and the client field has the focus.
    void eachShowingStartsAfresh()
    {
        QCOMPARE(menu->windowTitle(), QString(" Pratelia - Riepilogo Compensi"));
        QCOMPARE(text(menu.get(), "txtAnno"), QString("2024"));
        QCOMPARE(text(menu.get(), "lblAnnoInizio"), QString("2024"));
        QCOMPARE(text(menu.get(), "lblAnnoFine"), QString("2024"));
        QCOMPARE(testing::focusName(), QString("txtCliente"));
        QVERIFY(!control(menu.get(), "lblAttendere")->isVisible());

        // Values typed before hiding must all be gone after the next show. The year is not the
        // typed one but the clock's: after setToday with a day in 2025 it reads 2025.
        testing::type(menu.get(), "txtAnno", "5");
        testing::type(menu.get(), "txtCliente", "rss");
        testing::type(menu.get(), "txtTarga", "Contab");
        chooseInterval(menu.get(), "01", "Marzo", "31", "Marzo");
        menu->hide();
        platform->clock.setToday(QDate(2025, 1, 2));
        menu->show();
        for (const char *name : {"txtCliente", "txtTarga", "txtGiornoInizio", "txtMeseInizio",
                                 "txtGiornoFine", "txtMeseFine"})
            QVERIFY2(text(menu.get(), name).isEmpty(), name);
        // An index of -1 means no month is chosen, not just a month with an empty text.
        QCOMPARE(control<QComboBox>(menu.get(), "txtMeseInizio")->currentIndex(), -1);
        QCOMPARE(text(menu.get(), "txtAnno"), QString("2025"));
        QCOMPARE(text(menu.get(), "lblAnnoFine"), QString("2025"));
    }

    // Typed letters are refused one by one, so "20a2x3" leaves 2023. Three digits are kept as they
    // are, since the four-digit check only runs on Visualizza. A paste keeps only its digits, at
    // most four: " 20-19 " gives 2019 and "202678" gives 2026.
    void yearLabelsFollowTheYearField_data()
    {
        QTest::addColumn<bool>("pasted");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("year");
        QTest::newRow("typed") << false << "2031" << "2031";
        QTest::newRow("typed, letters refused") << false << "20a2x3" << "2023";
        QTest::newRow("typed, three digits") << false << "202" << "202";
        QTest::newRow("pasted with blanks and letters") << true << " 20-19 " << "2019";
        QTest::newRow("pasted, more than four digits") << true << "202678" << "2026";
    }
    void yearLabelsFollowTheYearField()
    {
        QFETCH(bool, pasted);
        QFETCH(QString, input);
        QFETCH(QString, year);
        // The field already holds the current year from init, so it is emptied before the input
        // goes in.
        control<QLineEdit>(menu.get(), "txtAnno")->clear();
        if (pasted)
            testing::paste(menu.get(), "txtAnno", input);
        else
            testing::type(menu.get(), "txtAnno", input);
        QCOMPARE(text(menu.get(), "txtAnno"), year);
        QCOMPARE(text(menu.get(), "lblAnnoInizio"), year);
        QCOMPARE(text(menu.get(), "lblAnnoFine"), year);
    }

    // Blanks are dropped even inside the text, so " rs s " shows RSS. The cut at 16 characters is
    // the length of a code such as RSSMRA80A01H501U, and the 19 characters typed keep only their
    // first 16.
    void clientFieldIsTrimmedUpperCase_data()
    {
        QTest::addColumn<bool>("pasted");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("shown");
        QTest::newRow("typed lower case") << false << "rss" << "RSS";
        QTest::newRow("typed blanks dropped at the ends") << false << " rs s " << "RSS";
        QTest::newRow("pasted") << true << "  rssmra80a01h501u  " << "RSSMRA80A01H501U";
        QTest::newRow("at most 16 characters") << false << "rssmra80a01h501uxyz" << "RSSMRA80A01H501U";
    }
    void clientFieldIsTrimmedUpperCase()
    {
        QFETCH(bool, pasted);
        QFETCH(QString, input);
        QFETCH(QString, shown);
        if (pasted)
            testing::paste(menu.get(), "txtCliente", input);
        else
            testing::type(menu.get(), "txtCliente", input);
        QCOMPARE(text(menu.get(), "txtCliente"), shown);
    }

    void boxesRefuseTypingAndEnterMovesOn()
    {
        auto *day = control<QComboBox>(menu.get(), "txtGiornoInizio");
        // Typing into a box changes nothing: the box only takes entries chosen from its list.
        testing::type(menu.get(), "txtGiornoInizio", "12");
        QCOMPARE(day->currentText(), QString());
        choose(menu.get(), "txtGiornoInizio", "05");
        day->setFocus();
        // Backspace on a chosen entry empties the box rather than editing its text.
        QTest::keyClick(day, Qt::Key_Backspace);
        QCOMPARE(day->currentText(), QString());
        // A pasted text that is no entry is emptied on leaving.
        testing::paste(menu.get(), "txtMeseInizio", "Aprilee");
        control(menu.get(), "txtTarga")->setFocus();
        QCOMPARE(text(menu.get(), "txtMeseInizio"), QString());
        // Unlike "Aprilee", a pasted text that matches an entry apart from case and blanks is
        // kept. The comparison trims because the blanks around it may remain.
        testing::paste(menu.get(), "txtMeseFine", " aprile ");
        control(menu.get(), "txtTarga")->setFocus();
        QCOMPARE(text(menu.get(), "txtMeseFine").trimmed(), QString("aprile"));

        // The Enter chain, from the year to the command.
        const QStringList chain{"txtAnno",       "txtCliente",   "txtTarga",    "txtGiornoInizio",
                                "txtMeseInizio", "txtGiornoFine", "txtMeseFine", "btnVisualizza"};
        control(menu.get(), "txtAnno")->setFocus();
        // Focus already sits on the first field, so the walk starts at the second entry. Each
        // Return must land exactly on the next control, ending on the Visualizza button.
        for (qsizetype i = 1; i < chain.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(testing::focusName(), chain[i]);
        }
    }

    // The messages keep their "\n\r\n\r" breaks as the window shows them. The focus column names
    // the field each check moves to. The end-before-start check moves focus nowhere, so focus
    // stays on txtTarga, where the test leaves it.
    void failedChecksWarnAndFocus_data()
    {
        QTest::addColumn<QString>("year");
        QTest::addColumn<QStringList>("interval");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("three-digit year")
            << "202" << QStringList{"01", "Gennaio", "31", "Gennaio"}
            << "Attenzione: indicare l'anno solare utilizzando quattro cifre." << "txtAnno";
        QTest::newRow("31 Aprile")
            << "2024" << QStringList{"31", "Aprile", "30", "Maggio"}
            << "Attenzione: la data 31/04/2024 di inizio intervallo non esiste.\n\r\n\rPer poter "
               "visualizzare il riepilogo è necessario indicare una data valida."
            << "txtGiornoInizio";
        QTest::newRow("end before start")
            << "2024" << QStringList{"02", "Maggio", "01", "Maggio"}
            << "Attenzione: la data di fine intervallo (01/05/2024) non può essere anteriore a quella "
               "di inizio intervallo (02/05/2024).\n\r\n\rPer poter visualizzare il riepilogo è "
               "necessario indicare un intervallo di tempo valido."
            << "txtTarga"; // unchanged
    }
    void failedChecksWarnAndFocus()
    {
        QFETCH(QString, year);
        QFETCH(QStringList, interval);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        // setText bypasses the typing filter, so a three-digit year reaches the check just as it
        // stands.
        control<QLineEdit>(menu.get(), "txtAnno")->setText(year);
        chooseInterval(menu.get(), interval[0], interval[1], interval[2], interval[3]);
        control(menu.get(), "txtTarga")->setFocus();
        bool ran = false;
        // A hook that would reject any modal window that opens; `ran` staying false proves that no
        // result window came up.
        testing::onNextModal([](QWidget *w) { static_cast<QDialog *>(w)->reject(); }, &ran);
        testing::press(menu.get(), "btnVisualizza");
        QApplication::processEvents(); // the look for a modal window runs
        QVERIFY(!ran); // no result window
        // Exactly one message is shown, so a failed check stops before any further dialog.
        QCOMPARE(platform->dialogs.shown.size(), 1);
        QCOMPARE(platform->dialogs.lastText(), message);
        QCOMPARE(testing::focusName(), focus);
        QVERIFY(!control(menu.get(), "lblAttendere")->isVisible());
        // A refused selection must not touch the archive, whereas a valid one on a missing archive
        // creates it, as missingArchiveGivesAnEmptyResult shows.
        QVERIFY(!QFile::exists(path)); // nothing read, nothing created
    }

    // The result of an archive with a fee that cannot be read in the
    // middle: the lines and total of the other cards, and the count of the
    // one left out.
    void resultListsTotalsAndCountsUnreadable()
    {
        // The interval 01–20 May includes C, dated 20/05, so the end day counts. All five cards
        // fall inside it: four are listed for 17,85 and X is counted as unreadable.
        addServices();
        chooseInterval(menu.get(), "01", "Maggio", "20", "Maggio");
        // Counts presses of Visualizza, to show that the result came from a single press.
        QSignalSpy shown(control<QPushButton>(menu.get(), "btnVisualizza"), &QPushButton::pressed);
        showResult([&](TfrmRiepCosti *w) {
            // While the result window is open, the selection window shows its waiting label; after
            // Esci it must be hidden again.
            QVERIFY(control(menu.get(), "lblAttendere")->isVisible());
            QCOMPARE(w->windowTitle(), QString(" Pratelia - Riepilogo Compensi"));
            QCOMPARE(shownIds(w), (QStringList{"A", "B", "C", "D"}));
            QCOMPARE(text(w, "lblTotCosti"), QString("17,85"));
            // "- - -" stands in the client title when no client filter was typed.
            QCOMPARE(text(w, "titTipologia"), QString("- - -"));
            QCOMPARE(text(w, "lblIntervallo"), QString("Dal   01/05/2024   al   20/05/2024"));
            QCOMPARE(text(w, "lblConta"), QString("0"));
            QVERIFY(control(w, "lblNonLeggibili")->isVisible());
            QCOMPARE(text(w, "lblNonLeggibili"),
                     QString("Attenzione: 1 scheda non è stata elencata perché contiene una data o un "
                             "numero non leggibile."));
            // The result opens with the first line selected and the find field focused, so a find
            // can start at once.
            QCOMPARE(w->selectedRow(), 0);
            QCOMPARE(testing::focusName(), QString("txtTrova"));
        });
        QCOMPARE(shown.size(), 1);
        QVERIFY(!control(menu.get(), "lblAttendere")->isVisible());
        QVERIFY(!menu->result());
        QVERIFY(platform->dialogs.shown.isEmpty());
        // After a run the selection window shows the archive read and the two dates actually used.
        QCOMPARE(text(menu.get(), "lblFile"), path);
        QCOMPARE(text(menu.get(), "lblDataInizio"), QString("01/05/2024"));
        QCOMPARE(text(menu.get(), "lblDataFine"), QString("20/05/2024"));
    }

    void resultShowsTheFixedCentredPanel_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::newRow("1600x1000") << QSize(1600, 1000);
        // A second size, smaller than the first, checks that centring still holds when little room
        // is left around the panel.
        QTest::newRow("1024x768 less title bar and taskbar") << QSize(1024, 700);
    }

    void resultShowsTheFixedCentredPanel()
    {
        // As every full-screen window: the fixed panel in the middle of the
        // maximised window, the list and the total inside it.
        QFETCH(QSize, screen);
        addServices();
        chooseInterval(menu.get(), "01", "Maggio", "20", "Maggio");
        showResult([&](TfrmRiepCosti *w) {
            // The window is first taken out of the maximised state, which would otherwise override
            // the resize.
            w->setWindowState(Qt::WindowNoState);
            w->resize(screen);
            // The resize may reach the window only later, so the test waits for it rather than
            // reading the size at once.
            QVERIFY(QTest::qWaitFor([&] { return w->size() == screen; }));
            auto *panel = w->findChild<QWidget *>(QStringLiteral("panMain"));
            QVERIFY(panel);
            QCOMPARE(panel->size(), QSize(kit::FullScreenWindow::kPanelWidth,
                                          kit::FullScreenWindow::kPanelHeight));
            // QRect::center rounds odd sizes down, so the panel counts as centred within one pixel
            // each way.
            QVERIFY(qAbs(panel->geometry().center().x() - w->rect().center().x()) <= 1);
            QVERIFY(qAbs(panel->geometry().center().y() - w->rect().center().y()) <= 1);
            for (const char *name : {"panIntestazione", "txtTrova", "panTotale", "btnEsci"}) {
                QWidget *c = control(w, name);
                // Each control is mapped into window coordinates so that it can be compared with
                // the panel's geometry in the same frame.
                const QRect inWindow(c->mapTo(w, QPoint(0, 0)), c->size());
                QVERIFY2(panel->geometry().contains(inWindow), name);
            }
            QVERIFY(panel->geometry().contains(QRect(w->list()->mapTo(w, QPoint(0, 0)),
                                                     w->list()->size())));
        });
    }

    // The client filter "vrd" matches both Verdi cards. X has an unreadable fee, so only B is
    // listed and the total is 7,00. X still counts in the unreadable note.
    void filtersReachTheResult()
    {
        addServices();
        chooseInterval(menu.get(), "01", "Maggio", "31", "Maggio");
        testing::type(menu.get(), "txtCliente", "vrd");
        testing::type(menu.get(), "txtTarga", "FISCALE");
        showResult([&](TfrmRiepCosti *w) {
            QCOMPARE(shownIds(w), QStringList{"B"});
            // The client title shows the filter as typed and changed to upper case, not a full
            // code.
            QCOMPARE(text(w, "titTipologia"), QString("VRD"));
            QCOMPARE(text(w, "lblConta"), QString("2"));
            QCOMPARE(text(w, "lblTotCosti"), QString("7,00"));
            QCOMPARE(text(w, "lblNonLeggibili"),
                     QString("Attenzione: 1 scheda non è stata elencata perché contiene una data o un "
                             "numero non leggibile."));
        });
    }

    // With no archive at all, the result window still opens, just empty, with a total of 0,00 and
    // no unreadable note.
    void missingArchiveGivesAnEmptyResult()
    {
        chooseInterval(menu.get(), "01", "Gennaio", "31", "Dicembre");
        showResult([&](TfrmRiepCosti *w) {
            QCOMPARE(w->model()->rowCount(), 0);
            QCOMPARE(text(w, "lblTotCosti"), QString("0,00"));
            QVERIFY(!control(w, "lblNonLeggibili")->isVisible());
            // Find and print on an empty list say so.
            testing::press(w, "btnTrova");
            QCOMPARE(platform->dialogs.lastText(),
                     QString("Ricerca non applicabile: la lista non contiene nessuna voce."));
            QCOMPARE(platform->dialogs.last()->kind, MessageKind::Plain);
            testing::press(w, "btnStampa");
            QCOMPARE(platform->dialogs.lastText(),
                     QString("Operazione di stampa non applicabile: il riepilogo non contiene "
                             "nessuna voce."));
            QCOMPARE(platform->dialogs.last()->kind, MessageKind::Warning);
        });
        // Showing the summary of a missing archive leaves an archive file behind.
        QVERIFY(QFile::exists(path));
        QVERIFY(platform->printing.jobs.isEmpty());
    }

    void archiveThatFailsWhileReadIsSaidSo()
    {
        addServices();
        chooseInterval(menu.get(), "01", "Maggio", "31", "Maggio");
        // The faulty file system affects only the archive and is set to fail while it is being
        // read.
        testing::FaultyFileSystem disk;
        disk.onlyFiles("2024.ser");
        disk.failAt(IoStep::Read, 1, true);
        showResult([&](TfrmRiepCosti *w) {
            QCOMPARE(w->model()->rowCount(), 0);
            QCOMPARE(text(w, "lblTotCosti"), QString("0,00"));
            QVERIFY(control(w, "lblNonLeggibili")->isVisible());
            // A failed read gives an empty list and, instead of a count of unreadable cards, the
            // fixture's incomplete-reading note; no dialog is shown.
            QCOMPARE(text(w, "lblNonLeggibili"), incompleteText(false));
        });
        // Confirms that the fault was actually hit, so the empty result comes from the failed read
        // and not from the data.
        QVERIFY(disk.triggered());
        QVERIFY(platform->dialogs.shown.isEmpty());
    }

    void inaccessibleArchiveIsReported()
    {
        // A folder with the archive's name makes the path exist without being a readable file.
        QVERIFY(QDir().mkpath(path)); // a folder where the archive should be
        chooseInterval(menu.get(), "01", "Gennaio", "31", "Dicembre");
        bool ran = false;
        testing::onNextModal([](QWidget *w) { static_cast<QDialog *>(w)->reject(); }, &ran);
        testing::press(menu.get(), "btnVisualizza");
        QApplication::processEvents(); // the look for a modal window runs
        // The result window must not open: the message below is the only answer.
        QVERIFY(!ran);
        QCOMPARE(platform->dialogs.lastText(),
                 QString("Attenzione: il file di archivio non risulta accessibile."));
        QCOMPARE(platform->dialogs.last()->kind, MessageKind::Plain);
        QVERIFY(!control(menu.get(), "lblAttendere")->isVisible());
    }

    // Trova with the same key moves to the next line holding it and wraps;
    // the key outlives the window.
    void findMovesOnWrapsAndIsRemembered()
    {
        addServices();
        chooseInterval(menu.get(), "01", "Maggio", "31", "Maggio");
        // The remembered key is shared across result windows, so it is cleared to keep an earlier
        // test from moving the starting row.
        TfrmRiepCosti::previousFind().clear();
        // Lines in order: A Rossi Luca, B Verdi, C Rossi Mario, D Bianchi.
        showResult([&](TfrmRiepCosti *w) {
            testing::type(w, "txtTrova", "ROSSI");
            QList<int> rows;
            for (int k = 0; k < 3; ++k) {
                testing::press(w, "btnTrova");
                rows << w->selectedRow();
            }
            // ROSSI is in rows 0 and 2. Three presses go 0, then 2, then wrap back to 0.
            QCOMPARE(rows, (QList<int>{0, 2, 0}));
            // Enter in the find field does nothing.
            control(w, "txtTrova")->setFocus();
            QTest::keyClick(control(w, "txtTrova"), Qt::Key_Return);
            QCOMPARE(w->selectedRow(), 0);
            QCOMPARE(testing::focusName(), QString("txtTrova"));
            QVERIFY(w->isVisible());
            // A text no line holds leaves the selection.
            control<QLineEdit>(w, "txtTrova")->setText("nessuno");
            testing::press(w, "btnTrova");
            QCOMPARE(w->selectedRow(), 0);
            // "rossi" finds the Rossi lines too, so matching ignores case. It counts as a new key
            // after "nessuno", and so it starts again from the top and stays on row 0.
            control<QLineEdit>(w, "txtTrova")->setText("rossi");
            testing::press(w, "btnTrova");
            QCOMPARE(w->selectedRow(), 0); // a new key starts at the top
        });
        // A new result window: the same key goes on after the selected line.
        showResult([&](TfrmRiepCosti *w) {
            // The second window opens on row 0. The key typed matches the remembered one, so the
            // next find goes on after row 0 and stops on row 2 instead of starting again.
            QCOMPARE(w->selectedRow(), 0);
            testing::type(w, "txtTrova", "rossi");
            testing::press(w, "btnTrova");
            QCOMPARE(w->selectedRow(), 2);
        });
        QVERIFY(platform->dialogs.shown.isEmpty());
    }

    void printedSummary_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("answered No") << false;
        QTest::newRow("answered Yes") << true;
    }
    void printedSummary()
    {
        QFETCH(bool, yes);
        addServices();
        chooseInterval(menu.get(), "01", "Maggio", "31", "Maggio");
        // Queues the answer to the next question dialog, which here is the print question.
        platform->dialogs.answerNext(yes);
        showResult([&](TfrmRiepCosti *w) { testing::press(w, "btnStampa"); });
        // The question is the only dialog: neither answer brings any further message.
        QCOMPARE(platform->dialogs.shown.size(), 1);
        QCOMPARE(platform->dialogs.last()->kind, MessageKind::Question);
        QCOMPARE(platform->dialogs.lastText(), QString("Si vuole stampare il presente riepilogo?"));
        if (!yes) {
            QVERIFY(platform->printing.jobs.isEmpty());
            return;
        }
        // Answering yes gives one landscape print job, written as a PDF into the output folder set
        // in init.
        QCOMPARE(platform->printing.orientations, QList<QPageLayout::Orientation>{QPageLayout::Landscape});
        const QStringList pages = testing::pdfPages(platform->printing.files.first());
        QCOMPARE(pages.size(), 1);
        const QStringList lines = testing::textLines(pages.first(), true);
        QCOMPARE(lines.first(), QString("Riepilogo compensi - C.F. cliente: - - -"));
        QVERIFY(lines.at(1).startsWith("ID: A Dichiarazione dei redditi Data: 01/05/2024 Rossi Luca"));
        QVERIFY(lines.at(4).startsWith("ID: D "));
        QCOMPARE(lines.at(5), QString("- - - - - - - - - - - - - - - -"));
        QCOMPARE(lines.at(6), QString("INTERVALLO SELEZIONATO: Dal 01/05/2024 al 31/05/2024"));
        QCOMPARE(lines.at(7), QString("TOTALE COMPENSI: € 17,85"));
        QCOMPARE(lines.at(8), QString("Attenzione: 1 scheda non è stata elencata perché contiene "
                                      "una data o un numero non leggibile."));
        // The print date is the test clock's day, not the machine's.
        QVERIFY(lines.last().startsWith("Stampa eseguita in data 10/05/2024"));
    }

    void clientImportedFromTheClientSearch()
    {
        // A single client record in Clienti.arx, whose code is the one that the import must copy
        // into the client field.
        Record client(layouts::cliente());
        client.setText(u"Cognome", u"Rossi");
        client.setText(u"Nome", u"Mario");
        client.setText(u"CodFisc", u"RSSMRA80A01H501U");
        appendRecord(folder->file("Clienti.arx"), client);
        testing::type(menu.get(), "txtTarga", "Contab");
        bool ran = false;
        // The search window opens in "riepilogo" mode. The handler searches for "ross" and picks
        // the first hit as a user would, which ends the modal search.
        testing::onNextModal(
            [](QWidget *w) {
                auto *search = qobject_cast<lists::SearchWindow *>(w);
                QVERIFY(search);
                QCOMPARE(search->mode(), QString("riepilogo"));
                search->criterion(0)->setText("ross");
                search->search();
                search->pick(0);
            },
            &ran);
        testing::press(menu.get(), "impCliente");
        QVERIFY(ran);
        // The import fills only the client field; the service type typed earlier stays.
        QCOMPARE(text(menu.get(), "txtCliente"), QString("RSSMRA80A01H501U"));
        QCOMPARE(text(menu.get(), "txtTarga"), QString("Contab"));
    }

    void mainMenuEntryOpensIt()
    {
        // The test's own selection window is dropped first, so that only the one from the window
        // catalogue exists.
        menu.reset();
        app::Program program;
        program.createApplications();
        // Creating the applications registers the selection window hidden; only the main menu's
        // button shows it.
        QWidget *selection = kit::WindowCatalogue::instance().window("TfrmMenuRiepCosti");
        QVERIFY(selection);
        QVERIFY(!selection->isVisible());
        program.menu()->show();
        // Opening the summary hides the main menu. Esci on the selection window shows the menu
        // again and hides itself.
        program.menu()->findChild<QAbstractButton *>("btnRiepilogo")->click();
        QVERIFY(selection->isVisible());
        QVERIFY(!program.menu()->isVisible());
        QVERIFY(platform->dialogs.shown.isEmpty());
        testing::press(selection, "btnEsci");
        QVERIFY(program.menu()->isVisible());
        QVERIFY(!selection->isVisible());
    }

    void commandLine()
    {
        addServices();
        // The same interval as in the window gives the same four cards and the same 17,85. Exit
        // code 1 signals that a card was left out.
        auto r = testing::runCli({"riepilogo", path, "--from", "01/05/2024", "--to", "20/05/2024"});
        QCOMPARE(r.exitCode, 1); // a card left out
        QStringList out = r.out.split('\n', Qt::SkipEmptyParts);
        QCOMPARE(out.size(), 6);
        QVERIFY(out[0].startsWith("ID: A "));
        QVERIFY(out[3].startsWith("ID: D "));
        QCOMPARE(out[4], QString("Totale compensi: € 17,85"));
        QCOMPARE(out[5], QString("Attenzione: 1 scheda non è stata elencata perché contiene una data o "
                                 "un numero non leggibile."));
        // Cards are named by their place in the file: card 2 is X, the one with "dieci".
        QCOMPARE(r.err, QString("scheda 2 non elencata: data o numero non leggibile\n"));

        // The client filter is given with blanks and in lower case, and it still matches A and C.
        // Their total is 10,5 + 0,25 = 10,75. X falls outside the filter, so nothing is left out
        // and the exit code is 0. The output has three lines: two cards and the total.
        r = testing::runCli({"riepilogo", path, "--from", "01/05/2024", "--to", "31/05/2024", "--cf",
                             " rss ", "--tipologia", "fiscale"});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out.split('\n', Qt::SkipEmptyParts).last(), QString("Totale compensi: € 10,75"));
        QCOMPARE(r.out.split('\n', Qt::SkipEmptyParts).size(), 3);
    }

    void commandLineRefusals_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("error");
        // The first argument is a file name that the test resolves inside the temporary folder;
        // each row's error only needs to appear within stderr.
        QTest::newRow("no dates") << QStringList{"2024.ser"} << "uso: riepilogo";
        QTest::newRow("date that does not exist")
            << QStringList{"2024.ser", "--from", "31/04/2024", "--to", "01/05/2024"}
            << "data non valida: 31/04/2024";
        QTest::newRow("end before start")
            << QStringList{"2024.ser", "--from", "02/05/2024", "--to", "01/05/2024"}
            << "Attenzione: la data di fine intervallo (01/05/2024) non può essere anteriore";
        QTest::newRow("not a service register")
            << QStringList{"2024.sca", "--from", "01/05/2024", "--to", "02/05/2024"}
            << "archivio non previsto";
        QTest::newRow("missing archive")
            << QStringList{"2030.ser", "--from", "01/05/2024", "--to", "02/05/2024"}
            << "il file non esiste";
        QTest::newRow("unknown option")
            << QStringList{"2024.ser", "--from", "01/05/2024", "--to", "02/05/2024", "--cliente", "x"}
            << "argomento non previsto: --cliente";
    }
    void commandLineRefusals()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, error);
        addServices();
        // An empty "2024.sca" exists, so its refusal comes from the kind of archive and not from a
        // missing file.
        QFile(folder->file("2024.sca")).open(QIODevice::WriteOnly);
        args[0] = folder->file(args[0]);
        const auto r = testing::runCli(QStringList{"riepilogo"} + args);
        // Every refusal gives exit code 2, an error on stderr and nothing on stdout.
        QCOMPARE(r.exitCode, 2);
        QVERIFY2(r.err.contains(error), qPrintable(r.err));
        QVERIFY(r.out.isEmpty());
        // Unlike the selection window, the command line does not create a missing archive.
        QVERIFY(!QFile::exists(folder->file("2030.ser")));
    }
};

// QTEST_MAIN builds the application and runs every private slot, each with its _data rows and
// wrapped in init and cleanup.
QTEST_MAIN(TestRiepCosti)
#include "test_riepcosti.moc"
