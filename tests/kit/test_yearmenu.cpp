// The year choice of the yearly archives: which years open, the archive a
// year names, the year menu window with its mode word, and the date picker.
#include "support/tempfolder.h"
#include "support/windows.h"

#include "kit/datepicker.h"
#include "kit/yearmenu.h"
#include "platform/testing.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

using namespace pratelia;
using namespace pratelia::kit;
using namespace pratelia::testing;

namespace {

// A card the year menu opens: its archive path, caption and year label.
struct FakeCard : FullScreenWindow {
    // The three controls are parented to the card, so they are destroyed with it. The tests read
    // them back through these pointers after the code under test has written to them.
    QLabel *file = new QLabel(this);
    QLabel *year = new QLabel(this);
    QLineEdit *date = new QLineEdit(this);
    // The object name matches both the catalogue key the tests register the card under and the
    // second field of kServices. The caption " prima" is what the failure cases check is still in
    // place, which shows the card was never retitled.
    FakeCard() : FullScreenWindow(QStringLiteral("TfrmServizi"), QStringLiteral(" prima"))
    {
        file->setObjectName(QStringLiteral("lblFile"));
        year->setObjectName(QStringLiteral("lblAnno"));
        date->setObjectName(QStringLiteral("txtDataEsp"));
    }
};

// The fields are, in order: the archive extension, the card's object name, the title prefix and
// the name of the year label. The year is appended to the title prefix, e.g. " Pratelia - Registro
// Servizi anno 2025". The year label name matches FakeCard's lblAnno.
const YearArchive kServices{QStringLiteral(".ser"), QStringLiteral("TfrmServizi"),
                            QStringLiteral(" Pratelia - Registro Servizi anno "),
                            QStringLiteral("lblAnno")};

// Builds the spec for the services year menu. Its archive is kServices, so a year chosen here
// names a .ser file and lands on the FakeCard registered as TfrmServizi.
YearMenuSpec serviceMenu()
{
    YearMenuSpec s;
    s.objectName = QStringLiteral("TfrmMenuServizi");
    s.caption = QStringLiteral(" Pratelia - Registro Servizi");
    s.picture = QStringLiteral("registro");
    s.heading = QStringLiteral("Archivio servizi:");
    s.archive = kServices;
    s.modeWord = QStringLiteral("servizi");
    return s;
}

} // namespace

class TestYearMenu : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void years_data();
    void years();
    void yearlyArchiveNames_data();
    void yearlyArchiveNames();
    void menuOpensTheYearOnTheCard_data();
    void menuOpensTheYearOnTheCard();
    void leavingWithoutAYear();
    void pastingIntoTheYear();
    void pickerOpensOnToday_data();
    void pickerOpensOnToday();
};

void TestYearMenu::years_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::newRow("this year") << "2025" << true;
    // Year one, written with leading zeros, has four digits and so is valid. The rule is about
    // length and digits, not about range.
    QTest::newRow("year one") << "0001" << true;
    QTest::newRow("three digits") << "202" << false;
    QTest::newRow("five digits") << "20245" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("path") << "../." << false;
    QTest::newRow("blank inside") << "20 4" << false;
    // Only the ASCII digits 0 to 9 count, so four characters that are digits in another script are
    // rejected.
    QTest::newRow("other digits") << QString::fromUtf8("٢٠٢٤") << false;
}

void TestYearMenu::years()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QCOMPARE(isValidYear(text), valid);
    // A fresh program folder for each row, so home.file() gives exactly the path a valid year must
    // produce.
    TempProgramFolder home;
    FakeCard card;
    // openYear must agree with isValidYear. A rejected year leaves the card's file label empty. An
    // accepted year sets it to the year plus the extension inside the program folder, e.g. "2025"
    // gives home.file("2025.ser").
    QCOMPARE(openYear(&card, kServices, text), valid);
    QCOMPARE(card.file->text(), valid ? home.file(text + QStringLiteral(".ser")) : QString());
}

void TestYearMenu::yearlyArchiveNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("yearly");
    QTest::newRow("2024") << "2024.ser" << true;
    QTest::newRow("0001") << "0001.ser" << true;
    // The extension is compared without regard to case, while the year part must be exactly four
    // digits.
    QTest::newRow("upper-case extension") << "2024.SER" << true;
    QTest::newRow("other extension") << "2024.sca" << false;
    QTest::newRow("three digits") << "024.ser" << false;
    QTest::newRow("letters") << "anno.ser" << false;
}

void TestYearMenu::yearlyArchiveNames()
{
    QFETCH(QString, name);
    QFETCH(bool, yearly);
    QCOMPARE(isYearlyArchiveName(name, QStringLiteral(".ser")), yearly);
}

void TestYearMenu::menuOpensTheYearOnTheCard_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("opens");
    QTest::addColumn<int>("enter"); // 0: Apri pressed; else the key pressed twice
    // An empty typed value keeps the year the menu proposes from today's date, which is 2025 here.
    QTest::newRow("proposed year") << QString() << true << 0;
    QTest::newRow("0001") << "0001" << true << 0;
    QTest::newRow("one digit deleted") << "202" << false << 0;
    // The first Enter takes the focus to Apri, the second presses it.
    QTest::newRow("Enter twice") << QString() << true << int(Qt::Key_Return);
    QTest::newRow("Enter of the keypad twice") << "0001" << true << int(Qt::Key_Enter);
    QTest::newRow("Enter twice, one digit deleted") << "202" << false << int(Qt::Key_Return);
}

void TestYearMenu::menuOpensTheYearOnTheCard()
{
    QFETCH(QString, typed);
    QFETCH(bool, opens);
    QFETCH(int, enter);
    TempProgramFolder home;
    TestPlatform platform;
    // Fixing today at 1 March 2025 makes the proposed year, checked just below, "2025".
    platform.clock.setToday(QDate(2025, 3, 1));
    FakeCard card;
    FullScreenWindow mainMenu(QStringLiteral("TfrmAvvio"), QStringLiteral(" Pratelia"));
    // The menu finds the card and the main menu through this singleton catalogue by name. The
    // catalogue is cleared at the end so that no later row sees windows that were destroyed with
    // this scope.
    WindowCatalogue::instance().add(QStringLiteral("TfrmServizi"), &card);
    WindowCatalogue::instance().add(QStringLiteral("TfrmAvvio"), &mainMenu);
    YearMenuWindow menu(serviceMenu());
    menu.show();
    QApplication::setActiveWindow(&menu);
    QVERIFY(QTest::qWaitForWindowActive(&menu));
    QCOMPARE(menu.yearEdit()->text(), QStringLiteral("2025"));
    QCOMPARE(control<QLabel>(&menu, QStringLiteral("lblMemory"))->text(), QStringLiteral("avvio"));
    if (!typed.isEmpty())
        menu.yearEdit()->setText(typed);
    if (enter) {
        QTest::keyClick(menu.yearEdit(), Qt::Key(enter));
        // After the first key only the focus moves. No warning is shown yet, even for the
        // too-short year "202".
        QCOMPARE(focusName(), QStringLiteral("btnApriPreventivi"));
        QVERIFY(platform.dialogs.shown.isEmpty());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(enter));
    } else {
        press(&menu, QStringLiteral("btnApriPreventivi"));
    }
    // The year expected on the card is the one typed, or the proposed 2025 when nothing was typed.
    const QString year = typed.isEmpty() ? QStringLiteral("2025") : typed;
    if (opens) {
        QVERIFY(platform.dialogs.shown.isEmpty());
        QCOMPARE(card.file->text(), home.file(year + QStringLiteral(".ser")));
        QCOMPARE(card.year->text(), year);
        QCOMPARE(card.windowTitle(), QStringLiteral(" Pratelia - Registro Servizi anno ") + year);
        QVERIFY(card.isVisible());
        QVERIFY(!menu.isVisible());
        QVERIFY(!QFile::exists(home.file(year + QStringLiteral(".ser")))); // nothing created
    } else {
        // A rejected year shows exactly one warning and leaves the card untouched: an empty file
        // label and its own caption. It also keeps the menu open and gives the focus back to the
        // year field.
        QCOMPARE(platform.dialogs.shown.size(), 1);
        QCOMPARE(platform.dialogs.last()->kind, MessageKind::Warning);
        QCOMPARE(platform.dialogs.lastText(), yearWarningText());
        QCOMPARE(card.file->text(), QString());
        QCOMPARE(card.windowTitle(), QStringLiteral(" prima"));
        QVERIFY(menu.isVisible());
        QCOMPARE(focusName(), QStringLiteral("txtAnnoPreventivi"));
    }
    WindowCatalogue::instance().clear();
}

void TestYearMenu::leavingWithoutAYear()
{
    TempProgramFolder home;
    TestPlatform platform;
    FakeCard card;
    card.file->setText(QStringLiteral("/percorso/2024.ser"));
    FullScreenWindow mainMenu(QStringLiteral("TfrmAvvio"), QStringLiteral(" Pratelia"));
    WindowCatalogue::instance().add(QStringLiteral("TfrmServizi"), &card);
    WindowCatalogue::instance().add(QStringLiteral("TfrmAvvio"), &mainMenu);
    YearMenuWindow menu(serviceMenu());
    menu.show();
    // Leaving through imgEsci shows the main menu, keeps the card hidden and leaves the card's
    // earlier file path unchanged.
    press(&menu, QStringLiteral("imgEsci"));
    QVERIFY(mainMenu.isVisible());
    QVERIFY(!card.isVisible());
    QCOMPARE(card.file->text(), QStringLiteral("/percorso/2024.ser"));
    // The close box does the same.
    menu.show();
    menu.close();
    QVERIFY(!menu.isVisible());
    QCOMPARE(card.file->text(), QStringLiteral("/percorso/2024.ser"));
    WindowCatalogue::instance().clear();
}

void TestYearMenu::pastingIntoTheYear()
{
    // What cannot be typed cannot be pasted either, and whatever the field
    // holds, only four digits open a year.
    TempProgramFolder home;
    TestPlatform platform;
    FakeCard card;
    WindowCatalogue::instance().add(QStringLiteral("TfrmServizi"), &card);
    YearMenuWindow menu(serviceMenu());
    menu.show();
    QVERIFY(QTest::qWaitForWindowExposed(&menu));
    // Pasting text with no digits is refused whole, so the year proposed from the test platform's
    // today stays. Pasting "20x2y5" keeps only its digits 2, 0, 2, 5, which become the field's
    // whole text.
    paste(&menu, QStringLiteral("txtAnnoPreventivi"), QStringLiteral("../."));
    QCOMPARE(menu.yearEdit()->text(), QStringLiteral("2024"));
    paste(&menu, QStringLiteral("txtAnnoPreventivi"), QStringLiteral("20x2y5"));
    QCOMPARE(menu.yearEdit()->text(), QStringLiteral("2025"));
    // setText goes round the paste filter, so this checks that Apri validates the field on its
    // own.
    menu.yearEdit()->setText(QStringLiteral("../."));
    press(&menu, QStringLiteral("btnApriPreventivi"));
    QCOMPARE(platform.dialogs.lastText(), yearWarningText());
    QCOMPARE(card.file->text(), QString());
    WindowCatalogue::instance().clear();
}

void TestYearMenu::pickerOpensOnToday_data()
{
    QTest::addColumn<QString>("mode");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("expected");
    // The mode word is matched with case. "DataEsp" is not "dataesp", so Importa writes nothing to
    // the card.
    QTest::newRow("Importa") << "dataesp" << "btnImportaData" << "10/05/2024";
    QTest::newRow("Annulla keeps the old date") << "dataesp" << "btnAnnulla" << "01/01/2020";
    QTest::newRow("unknown mode word writes nothing") << "DataEsp" << "btnImportaData" << "01/01/2020";
}

void TestYearMenu::pickerOpensOnToday()
{
    QFETCH(QString, mode);
    QFETCH(QString, button);
    QFETCH(QString, expected);
    TestPlatform platform;
    FakeCard card;
    card.date->setText(QStringLiteral("01/01/2020"));
    QDate shown;
    bool closed = true;
    // The handler is registered before showDatePicker because the picker runs modally. This
    // callback is what inspects the calendar and presses the button inside it.
    onNextModal([&](QWidget *w) {
        shown = control<QCalendarWidget>(w, QStringLiteral("calAppuntamenti"))->selectedDate();
        press(w, button);
        closed = !w->isVisible();
        // With an unknown mode the button leaves the picker open, so the callback closes it to let
        // showDatePicker return.
        if (!closed)
            static_cast<DialogWindow *>(w)->closeWith();
    });
    showDatePicker(&card, mode);
    QCOMPARE(shown, QDate(2024, 5, 10)); // today, whatever the field holds
    QCOMPARE(card.date->text(), expected);
    // In the "dataesp" mode both Importa and Annulla close the picker by themselves.
    QCOMPARE(closed, mode == QLatin1String("dataesp"));
}

QTEST_MAIN(TestYearMenu)
#include "test_yearmenu.moc"
