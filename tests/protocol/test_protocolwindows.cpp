// The protocol's windows as a user drives them: the year menu, New and the
// settings it reads, Save with its checks, the question about a number
// already stored and the number a new card lands with, the kind buttons,
// the registration date from the date picker, the remembered office and
// operator, the numbering window, the summary by interval and the export
// and print windows.
#include "support/tempfolder.h"
#include "support/windows.h"
#include "support/yearly.h"

#include "kit/datepicker.h"
#include "kit/help.h"
#include "lists/exportgrid.h"
#include "platform/inifile.h"
#include "platform/testing.h"
#include "platform/texts.h"
#include "protocol/protocolcard.h"
#include "protocol/protocollists.h"
#include "protocol/protocolwindows.h"
#include "store/codepage.h"
#include "store/recordfile.h"
#include "store/values.h"
#include "support/faultyfs.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>

using namespace pratelia;
using namespace pratelia::protocol;
using namespace pratelia::testing;

namespace {
// These tests drive the protocol windows as a user would. Each one starts from setUpWindows with 3
// February 2025 as today, in a program folder with a test platform whose dialogs, shell and
// printing record what happens. Tests press named controls, queue answers to questions with
// platform->dialogs.answerNext, and deal with the next modal window through onNextModal. They then
// check the messages shown, the card's fields, the record file through readRecord or
// storedNumbers, and Pratelia.ini through readIniValue. kInserted and kUpdated are the messages
// Save shows for a new record and for one rewritten in place.
const QString kInserted = "La scheda corrente è stata inserita in archivio.";
const QString kUpdated = "Le modifiche apportate alla scheda corrente sono state salvate in archivio.";

// Each stored card carries an office, an operator, a digital copy named after its number, and one
// attachment. Tests can therefore see which record is shown and where the remembered office and
// operator come from.
Record stored(const QString &number, const QString &kind = "In entrata",
              const QString &date = "10/01/2024")
{
    Record r(layout());
    r.setText(u"Numero", number);
    r.setText(u"Tipologia", kind);
    r.setText(u"DataReg", date);
    r.setText(u"Ufficio", u"Protocollo");
    r.setText(u"Operatore", u"Anna");
    r.setText(u"Categoria", u"Corrispondenza");
    r.setText(u"Oggetto", QString("Oggetto " + number));
    r.setText(u"Copia", QString("copia-" + number + ".pdf"));
    r.setText(u"File02", u"allegato.pdf");
    r.setText(u"Desc02", u"ricevuta");
    return r;
}

// Returns the stored numbers in file order, which is how tests see where a saved card landed.
QStringList storedNumbers(const QString &path)
{
    QStringList numbers;
    scanArchive(path, layout(), [&](const RecordView &r, int) {
        numbers << r.text(u"Numero");
        return true;
    });
    return numbers;
}
} // namespace

// YearlyWindows supplies the menu, card, folder, platform and mainMenu used below, rebuilt by init
// and cleanup for each test.
class TestProtocolWindows : public QObject, YearlyWindows<TfrmProtocollo, TfrmMenuProtocollo> {
    Q_OBJECT

    QLineEdit *edit(const QString &name) { return control<QLineEdit>(card.get(), name); }
    // The card's 1-based position in the archive, empty while it is not yet stored.
    QString position() { return control<QLabel>(card.get(), "lblPosizione")->text(); }
    QString path() { return folder->file("2024.prt"); }
    void setSettings(const QByteArray &ini) { folder->write("Pratelia.ini", ini); }

    // A visible card is closed first so that the year is always opened from the menu. A failing
    // QVERIFY here marks the test failed but leaves only this helper.
    void openYear(const QString &year)
    {
        if (card->isVisible())
            press(card.get(), "cmdEsci");
        menu->show();
        menu->yearEdit()->setText(year);
        press(menu.get(), "btnApriPreventivi");
        QVERIFY(card->isVisible());
    }
    // With the number and date that New supplies, these are the remaining fields Save requires
    // (see saveChecksInOrder).
    void fillMandatory()
    {
        edit("txtCategoria")->setText("Corrispondenza");
        edit("txtOggetto")->setText("Richiesta di documenti");
        control<QRadioButton>(card.get(), "optUscita")->setChecked(true);
    }
    // Key clicks below reach the focused field only when the card is the active window, so the
    // test waits until the card is active.
    void activate()
    {
        QApplication::setActiveWindow(card.get());
        QVERIFY(QTest::qWaitForWindowActive(card.get()));
    }
    // Returns the objectName of the modal the command opens, and through mode its lblMemory text
    // (empty if it has no such label). Rejecting the modal lets press() return.
    QString nextModalTitle(const QString &command, QString *mode = nullptr)
    {
        QString name, memory;
        onNextModal([&](QWidget *w) {
            name = w->objectName();
            if (auto *l = w->findChild<QLabel *>("lblMemory"))
                memory = l->text();
            static_cast<QDialog *>(w)->done(QDialog::Rejected);
        });
        press(card.get(), command);
        if (mode)
            *mode = memory;
        return name;
    }

private slots:
    // Today is 3 February 2025 in every test, so date fields expect 03/02/2025 and the proposed
    // year is 2025.
    void init() { setUpWindows(QDate(2025, 2, 3)); }
    void cleanup() { tearDownWindows(); }

    // The year needs exactly four digits: "0999" opens its archive and "202" is refused with a
    // message.
    void yearMenu_data()
    {
        QTest::addColumn<QString>("year");
        QTest::addColumn<bool>("opens");
        QTest::newRow("the proposed year") << "" << true;
        QTest::newRow("0999") << "0999" << true;
        QTest::newRow("three digits") << "202" << false;
    }
    void yearMenu()
    {
        QFETCH(QString, year);
        QFETCH(bool, opens);
        menu->show();
        QCOMPARE(menu->yearEdit()->text(), QString("2025"));
        QCOMPARE(menu->windowTitle(), QString(" Pratelia - Protocollo Documenti"));
        QCOMPARE(control<QLabel>(menu.get(), "intAnnoPreventivi")->text(),
                 QString("Archivio protocollo documenti:"));
        if (!year.isEmpty())
            menu->yearEdit()->setText(year);
        press(menu.get(), "btnApriPreventivi");
        const QString opened = year.isEmpty() ? "2025" : year;
        QCOMPARE(card->isVisible(), opens);
        if (opens) {
            // Each year's archive is the folder's <year>.prt.
            QCOMPARE(card->archivePath(), folder->file(opened + ".prt"));
            QCOMPARE(card->windowTitle(), " Pratelia - Protocollo Documenti anno " + opened);
            QCOMPARE(control<QLabel>(menu.get(), "lblMemory")->text(), QString("protocollo"));
        } else {
            QCOMPARE(platform->dialogs.lastText(),
                     QString("Attenzione: indicare l'anno solare utilizzando quattro cifre."));
            QVERIFY(menu->isVisible());
        }
        // Opening a year creates nothing.
        QCOMPARE(QDir(folder->path()).entryList(QDir::Files), QStringList());
        // Shown again, the menu proposes this year, not the last one.
        if (opens) {
            press(card.get(), "cmdEsci");
            menu->show();
            QCOMPARE(menu->yearEdit()->text(), QString("2025"));
        }
    }

    // The [Protocollo Documenti] section supplies the office and operator of a new card, and the
    // registration date starts as today.
    void openingShowsABlankCardWithTheDefaults()
    {
        setSettings("[Protocollo Documenti]\r\nUfficio=Segreteria\r\nOperatore=Luca\r\n");
        openYear("2024");
        QCOMPARE(edit("txtUfficio")->text(), QString("Segreteria"));
        QCOMPARE(edit("txtOperatore")->text(), QString("Luca"));
        QCOMPARE(edit("txtDataReg")->text(), QString("03/02/2025"));
        QCOMPARE(edit("txtNumero")->text(), QString());
        QCOMPARE(position(), QString());
        QCOMPARE(control<QLabel>(card.get(), "panInfo")->text(),
                 QString("Pronto per archiviare una nuova scheda..."));
        // Opening the card touches no archive.
        QVERIFY(!QFile::exists(path()));
    }

    // The archive is 2024's, but the suffix comes from today's year, 2025. In the last row the
    // year text "si" does not count, and start 3 plus 2 records gives 5.
    void newProposesTheNumber_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<int>("records");
        QTest::addColumn<QString>("proposed");
        QTest::newRow("no settings") << QByteArray() << 0 << "1";
        QTest::newRow("year on") << QByteArray("[Numerazione Protocollo]\r\nIndicazione Anno Solare=S\xEC\r\n")
                                 << 0 << "1/2025";
        QTest::newRow("100 and 5 records")
            << QByteArray("[Numerazione Protocollo]\r\nInizio=100\r\nIndicazione Anno Solare=S\xEC\r\n")
            << 5 << "105/2025";
        QTest::newRow("si is no year")
            << QByteArray("[Numerazione Protocollo]\r\nInizio=3\r\nIndicazione Anno Solare=si\r\n")
            << 2 << "5";
    }
    void newProposesTheNumber()
    {
        QFETCH(QByteArray, ini);
        QFETCH(int, records);
        QFETCH(QString, proposed);
        if (!ini.isEmpty())
            setSettings(ini);
        QByteArray bytes;
        for (int i = 1; i <= records; ++i)
            bytes += stored(QString::number(i)).bytes();
        // With no records no archive is written; New creates it, as checked below.
        if (records)
            folder->write("2024.prt", bytes);
        // Last year's archive: the suffix is this year's.
        openYear("2024");
        press(card.get(), "cmdNuovo");
        QVERIFY(platform->dialogs.shown.isEmpty());
        QCOMPARE(edit("txtNumero")->text(), proposed);
        QCOMPARE(edit("txtDataReg")->text(), QString("03/02/2025"));
        // New puts the focus on the category, the first mandatory field it does not fill.
        QCOMPARE(card->focusWidget()->objectName(), QString("txtCategoria"));
        QVERIFY(QFile::exists(path()));
        // Saved, the card is its record.
        fillMandatory();
        press(card.get(), "cmdSalva");
        QCOMPARE(platform->dialogs.lastText(), kInserted);
        // A new card is appended, so its position is one past the records already there.
        QCOMPARE(position(), QString::number(records + 1));
        QCOMPARE(storedNumbers(path()).last(), proposed);
    }

    // Each row gives settings New cannot use: a decimal start, a negative one, one far too large,
    // or a directory in place of the file.
    void newRefusedOnSettingsItCannotUse_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::newRow("not a whole number") << QByteArray("[Numerazione Protocollo]\r\nInizio=1,5\r\n");
        QTest::newRow("negative") << QByteArray("[Numerazione Protocollo]\r\nInizio=-4\r\n");
        QTest::newRow("too large") << QByteArray("[Numerazione Protocollo]\r\nInizio=4294967297\r\n");
        QTest::newRow("unreadable file") << QByteArray();
    }
    void newRefusedOnSettingsItCannotUse()
    {
        QFETCH(QByteArray, ini);
        if (ini.isEmpty())
            QVERIFY(QDir(folder->path()).mkdir("Pratelia.ini"));
        else
            setSettings(ini);
        // A stored card is shown first so the refusal can be seen to leave its values untouched.
        folder->write("2024.prt", stored("7").bytes());
        openYear("2024");
        card->browse(Browse::First);
        const kit::CardValues before = card->values();
        press(card.get(), "cmdNuovo");
        QCOMPARE(platform->dialogs.shown.size(), 1);
        QCOMPARE(platform->dialogs.last()->kind, MessageKind::Error);
        QCOMPARE(platform->dialogs.lastText(), FileAccessErrorText());
        // What was shown stays.
        QCOMPARE(card->values(), before);
    }

    // Only the first open of a .prt file fails, so New reports the error and leaves the number
    // field empty.
    void newReportsAnArchiveItCannotReach()
    {
        openYear("2024");
        FaultyFileSystem fs;
        fs.onlyFiles(".prt");
        fs.failAt(IoStep::Open, 1, true);
        press(card.get(), "cmdNuovo");
        QCOMPARE(platform->dialogs.lastText(), FileAccessErrorText());
        QCOMPARE(edit("txtNumero")->text(), QString());
    }

    // Each row fills one more field, so the message names the first blank one in the order number,
    // date, category, subject, kind. A missing kind moves the focus to optEntrata.
    void saveChecksInOrder_data()
    {
        QTest::addColumn<QStringList>("filled");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        const QString pre = "Attenzione: per salvare la scheda è necessario indicare ";
        QTest::newRow("everything blank: the number first")
            << QStringList{} << pre + "il numero di protocollo del documento." << "txtNumero";
        QTest::newRow("no date") << QStringList{"txtNumero"}
                                 << pre + "la data di registrazione del documento." << "txtDataReg";
        QTest::newRow("no category") << QStringList{"txtNumero", "txtDataReg"}
                                     << pre + "la categoria del documento." << "txtCategoria";
        QTest::newRow("no subject") << QStringList{"txtNumero", "txtDataReg", "txtCategoria"}
                                    << pre + "l'oggetto del documento." << "txtOggetto";
        QTest::newRow("no kind")
            << QStringList{"txtNumero", "txtDataReg", "txtCategoria", "txtOggetto"}
            << pre + "la tipologia di posta (in entrata, in uscita o interna)." << "optEntrata";
    }
    void saveChecksInOrder()
    {
        QFETCH(QStringList, filled);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        openYear("2024");
        QApplication::setActiveWindow(card.get());
        for (const char *name : {"txtNumero", "txtDataReg", "txtCategoria", "txtOggetto"})
            edit(name)->setText(filled.contains(name) ? "  x  " : "   ");
        press(card.get(), "cmdSalva");
        QCOMPARE(platform->dialogs.shown.size(), 1);
        QCOMPARE(platform->dialogs.last()->kind, MessageKind::Warning);
        QCOMPARE(platform->dialogs.lastText(), message);
        QCOMPARE(card->focusWidget()->objectName(), focus);
        // A refused Save creates no archive.
        QVERIFY(!QFile::exists(path()));
    }

    // Record 1 is "In uscita" and is shown first. A kind text that matches no button leaves its
    // outgoing button ticked. " Interna " matches once trimmed, while "interna" does not match
    // because case counts.
    void kindButtonsFollowTheRecord_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("ticked");
        QTest::newRow("incoming") << "In entrata" << "optEntrata";
        QTest::newRow("outgoing") << "In uscita" << "optUscita";
        QTest::newRow("internal") << " Interna " << "optInterna";
        // A text not among the three leaves the buttons as they were.
        QTest::newRow("unknown text") << "Fax" << "optUscita";
        QTest::newRow("other case") << "interna" << "optUscita";
    }
    void kindButtonsFollowTheRecord()
    {
        QFETCH(QString, kind);
        QFETCH(QString, ticked);
        folder->write("2024.prt", stored("1", "In uscita").bytes() + stored("2", kind).bytes());
        openYear("2024");
        card->browse(Browse::First);
        card->browse(Browse::Next);
        QCOMPARE(position(), QString("2"));
        for (const char *name : {"optEntrata", "optUscita", "optInterna"})
            QCOMPARE(control<QRadioButton>(card.get(), name)->isChecked(), ticked == name);
        // And the record's other fields, attachments included.
        QCOMPARE(edit("txtCopia")->text(), QString("copia-2.pdf"));
        QCOMPARE(control<QLabel>(card.get(), "lblFile02")->text(), QString("allegato.pdf"));
        // The open button is enabled because the record has a digital copy.
        QVERIFY(control<QWidget>(card.get(), "btnApri")->isEnabled());
        // New unticks them all.
        press(card.get(), "cmdNuovo");
        for (const char *name : {"optEntrata", "optUscita", "optInterna"})
            QVERIFY(!control<QRadioButton>(card.get(), name)->isChecked());
        QVERIFY(!control<QWidget>(card.get(), "btnApri")->isEnabled());
    }

    // Each stored kind is a length byte followed by the caption: 0x0A before the 10 characters of
    // "In entrata", 0x09 for "In uscita", 0x07 for "Interna".
    void kindStoredAsTheButtonsCaption_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("incoming") << "optEntrata" << QByteArray("\x0AIn entrata");
        QTest::newRow("outgoing") << "optUscita" << QByteArray("\x09In uscita");
        QTest::newRow("internal") << "optInterna" << QByteArray("\x07Interna");
    }
    void kindStoredAsTheButtonsCaption()
    {
        QFETCH(QString, button);
        QFETCH(QByteArray, bytes);
        openYear("2024");
        press(card.get(), "cmdNuovo");
        fillMandatory();
        control<QRadioButton>(card.get(), button)->setChecked(true);
        press(card.get(), "cmdSalva");
        const QByteArray record = folder->read("2024.prt");
        // One record is 3403 bytes, and the kind field starts at byte offset 17.
        QCOMPARE(record.size(), 3403);
        QCOMPARE(record.mid(17, bytes.size()), bytes);
        // Dropping the length byte leaves exactly the button's caption.
        QCOMPARE(control<QRadioButton>(card.get(), button)->text(),
                 codepage::decode(bytes.mid(1)));
    }

    // The second Save rewrites the same record, so the file stays one record long and holds the
    // new note.
    void secondSaveUpdates()
    {
        openYear("2024");
        press(card.get(), "cmdNuovo");
        fillMandatory();
        press(card.get(), "cmdSalva");
        edit("txtNote")->setText("seconda versione");
        press(card.get(), "cmdSalva");
        QCOMPARE(platform->dialogs.lastText(), kUpdated);
        QCOMPARE(folder->read("2024.prt").size(), 3403);
        QCOMPARE(readRecord(path(), layout(), 1).text(u"Note"), QString("seconda versione"));
    }

    // The typed " 2 " matches stored card 2 once trimmed. The question decides whether a second
    // card numbered 2 is appended.
    void aNumberAlreadyStoredIsSavedOnlyWhenTheUserSaysSo_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("No") << false;
        QTest::newRow("Yes") << true;
    }
    void aNumberAlreadyStoredIsSavedOnlyWhenTheUserSaysSo()
    {
        QFETCH(bool, yes);
        folder->write("2024.prt", stored("1").bytes() + stored("2").bytes());
        openYear("2024");
        press(card.get(), "cmdNuovo");
        fillMandatory();
        edit("txtNumero")->setText(" 2 ");
        platform->dialogs.answerNext(yes);
        press(card.get(), "cmdSalva");
        QCOMPARE(platform->dialogs.shown.first().kind, MessageKind::Question);
        QCOMPARE(platform->dialogs.shown.first().text,
                 QString("Attenzione: il numero di protocollo 2 è già stato assegnato alla scheda "
                         "n. 2 di questo archivio.\n\r\n\rSi vuole salvare comunque la scheda con "
                         "lo stesso numero?"));
        QCOMPARE(storedNumbers(path()), yes ? QStringList({"1", "2", "2"}) : QStringList({"1", "2"}));
        // Answering No leaves the card unsaved, so it has no position.
        QCOMPARE(position(), yes ? QString("3") : QString());
        // Saving a card again with its own number asks nothing.
        if (yes) {
            platform->dialogs.clear();
            card->browse(Browse::First);
            press(card.get(), "cmdSalva");
            QCOMPARE(platform->dialogs.shown.size(), 1);
            QCOMPARE(platform->dialogs.lastText(), kUpdated);
        }
    }

    // The proposal is 100 + 1 record, giving 101/2025. Before Save, another card numbered 101/2025
    // is appended. Save then finds 101/2025 held by card 2, renumbers from the new count to
    // 102/2025, and adds the explanation to the insert message.
    void proposedNumberLandsWithItsRecord()
    {
        setSettings("[Numerazione Protocollo]\r\nInizio=100\r\nIndicazione Anno Solare=S\xEC\r\n");
        folder->write("2024.prt", stored("100/2025").bytes());
        openYear("2024");
        press(card.get(), "cmdNuovo");
        QCOMPARE(edit("txtNumero")->text(), QString("101/2025"));
        fillMandatory();
        // Meanwhile another copy of the program saves its own new card.
        appendRecord(path(), stored("101/2025"));
        press(card.get(), "cmdSalva");
        QCOMPARE(platform->dialogs.shown.size(), 1);
        QCOMPARE(platform->dialogs.lastText(),
                 kInserted + "\n\r\n\rIl numero di protocollo 101/2025 è stato assegnato nel "
                             "frattempo alla scheda n. 2: questa scheda è stata registrata con il "
                             "numero 102/2025.");
        // The number field shows the number the card actually landed with.
        QCOMPARE(edit("txtNumero")->text(), QString("102/2025"));
        QCOMPARE(position(), QString("3"));
        QCOMPARE(storedNumbers(path()), QStringList({"100/2025", "101/2025", "102/2025"}));
        // Saved again, it stays what it is.
        press(card.get(), "cmdSalva");
        QCOMPARE(platform->dialogs.lastText(), kUpdated);
        QCOMPARE(storedNumbers(path()), QStringList({"100/2025", "101/2025", "102/2025"}));
    }

    // The count went from 1 to 2, so the proposal is renumbered to 3, although no card holds 2;
    // the message says a card with another number was added.
    void proposalRenumberedByATypedCardSaysSo()
    {
        folder->write("2024.prt", stored("1").bytes());
        openYear("2024");
        press(card.get(), "cmdNuovo");
        QCOMPARE(edit("txtNumero")->text(), QString("2"));
        fillMandatory();
        // Another copy saves a card whose number its user typed: no card
        // holds 2, yet this one lands as the third.
        appendRecord(path(), stored("A-17"));
        press(card.get(), "cmdSalva");
        QCOMPARE(platform->dialogs.lastText(),
                 kInserted + "\n\r\n\rNel frattempo è stata inserita in archivio un'altra "
                             "scheda, con un numero di protocollo diverso da 2: questa scheda è "
                             "stata registrata con il numero 3.");
        QCOMPARE(storedNumbers(path()), QStringList({"1", "A-17", "3"}));
    }

    // A typed number is stored unchanged even though the archive grew before Save; only a proposed
    // number is recomputed.
    void typedNumberIsStoredAsTyped()
    {
        openYear("2024");
        press(card.get(), "cmdNuovo");
        fillMandatory();
        edit("txtNumero")->setText("A-17");
        appendRecord(path(), stored("1"));
        press(card.get(), "cmdSalva");
        QCOMPARE(platform->dialogs.lastText(), kInserted);
        QCOMPARE(storedNumbers(path()), QStringList({"1", "A-17"}));
    }

    // A key pressed in the date field opens the date picker, with lblMemory "datareg", instead of
    // typing. The picked date fills the field, and Delete empties it.
    void registrationDateFromThePicker()
    {
        openYear("2024");
        activate();
        QString mode;
        onNextModal([&](QWidget *w) {
            mode = control<QLabel>(w, "lblMemory")->text();
            auto *picker = static_cast<kit::TfrmCalendario *>(w);
            picker->calendar()->setSelectedDate(QDate(2024, 12, 31));
            press(w, "btnImportaData");
        });
        edit("txtDataReg")->setFocus();
        QTest::keyClick(edit("txtDataReg"), Qt::Key_5);
        QCOMPARE(mode, QString("datareg"));
        QCOMPARE(edit("txtDataReg")->text(), QString("31/12/2024"));
        QTest::keyClick(edit("txtDataReg"), Qt::Key_Delete);
        QCOMPARE(edit("txtDataReg")->text(), QString());
    }
    // The open button hands the copy in Documenti_Allegati to the platform shell. Clearing the
    // field disables that button but deletes no file.
    void digitalCopyClearedKeepsTheFile()
    {
        folder->write("2024.prt", stored("1").bytes());
        QDir(folder->path()).mkdir("Documenti_Allegati");
        folder->write("Documenti_Allegati/copia-1.pdf", "%PDF");
        openYear("2024");
        card->browse(Browse::First);
        press(card.get(), "btnApri");
        QCOMPARE(platform->shell.opened.size(), 1);
        QVERIFY(platform->shell.opened.first().toLocalFile().endsWith("Documenti_Allegati/copia-1.pdf"));
        activate();
        edit("txtCopia")->setFocus();
        QTest::keyClick(edit("txtCopia"), Qt::Key_Backspace);
        QCOMPARE(edit("txtCopia")->text(), QString());
        QVERIFY(!control<QWidget>(card.get(), "btnApri")->isEnabled());
        QVERIFY(QFile::exists(folder->file("Documenti_Allegati/copia-1.pdf")));
    }

    // Closing the card writes the office and operator of the card last shown to [Protocollo
    // Documenti], and keeps the numbering start.
    void closingRemembersOfficeAndOperator()
    {
        setSettings("[Numerazione Protocollo]\r\nInizio=5\r\n");
        folder->write("2024.prt", stored("1").bytes());
        openYear("2024");
        // The last card viewed gives them.
        card->browse(Browse::First);
        press(card.get(), "cmdEsci");
        QVERIFY(mainMenu->isVisible());
        QCOMPARE(readIniValue(folder->file("Pratelia.ini"), "Protocollo Documenti", "Ufficio"),
                 QString("Protocollo"));
        QCOMPARE(readIniValue(folder->file("Pratelia.ini"), "Protocollo Documenti", "Operatore"),
                 QString("Anna"));
        QCOMPARE(readIniValue(folder->file("Pratelia.ini"), "Numerazione Protocollo", "Inizio"),
                 QString("5"));
        openYear("2024");
        QCOMPARE(edit("txtUfficio")->text(), QString("Protocollo"));
        QCOMPARE(edit("txtOperatore")->text(), QString("Anna"));
        // New keeps them too.
        press(card.get(), "cmdNuovo");
        QCOMPARE(edit("txtOperatore")->text(), QString("Anna"));
    }

    void commandsOpenTheirWindows_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("mode");
        // Search, numbering and attachments show "protocollo" in lblMemory; the other windows show
        // none.
        QTest::newRow("search") << "cmdTrova" << "TfrmTrovaProtocollo" << "protocollo";
        QTest::newRow("summary") << "cmdRiepilogo" << "TfrmRiepProtocollo" << "";
        QTest::newRow("export") << "cmdEsporta" << "TfrmExpProtocollo" << "";
        QTest::newRow("print") << "cmdStampa" << "TfrmStampaProtocollo" << "";
        QTest::newRow("numbering") << "cmdNumerazione" << "TfrmNumerazione" << "protocollo";
        QTest::newRow("attachments") << "cmdFile" << "TfrmAllegaCartella" << "protocollo";
        QTest::newRow("help") << "cmdGuida" << "TfrmGuida" << "";
    }
    void commandsOpenTheirWindows()
    {
        QFETCH(QString, command);
        QFETCH(QString, window);
        QFETCH(QString, mode);
        openYear("2024");
        QString opened;
        QCOMPARE(nextModalTitle(command, &opened), window);
        QCOMPARE(opened, mode);
    }

    // "interna" is typed into criterion 1 and matches record 2's kind regardless of case. Picking
    // the first result moves the card to position 2, and the following Save rewrites that record
    // without adding one.
    void searchPickShowsTheRecord()
    {
        folder->write("2024.prt", stored("9").bytes() + stored("10", "Interna").bytes());
        openYear("2024");
        onNextModal([](QWidget *w) {
            auto *search = static_cast<lists::SearchWindow *>(w);
            search->criterion(1)->setText("interna");
            search->search();
            search->pick(0);
        });
        press(card.get(), "cmdTrova");
        QCOMPARE(position(), QString("2"));
        QCOMPARE(edit("txtNumero")->text(), QString("10"));
        QVERIFY(control<QRadioButton>(card.get(), "optInterna")->isChecked());
        // A following Save overwrites that record.
        press(card.get(), "cmdSalva");
        QCOMPARE(platform->dialogs.lastText(), kUpdated);
        QCOMPARE(folder->read("2024.prt").size(), 2 * 3403);
    }

    // With no file the window shows start 1 and the year box unticked. The handler flips the box
    // before applying, so the year key written is the opposite of the one shown: "No" if the box
    // was ticked, "Sì" if not.
    void numberingWindow_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::newRow("no file") << QByteArray() << "1" << false << "" << "";
        QTest::newRow("007 becomes 7")
            << QByteArray("[Numerazione Protocollo]\r\nInizio=3\r\nIndicazione Anno Solare=S\xEC\r\n")
            << "3" << true << "007" << "7";
        QTest::newRow("blank becomes 1")
            << QByteArray("[Numerazione Protocollo]\r\nInizio=3\r\n") << "3" << false << "   " << "1";
        QTest::newRow("0 stays 0") << QByteArray() << "1" << false << "0" << "0";
    }
    void numberingWindow()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QString, shown);
        QFETCH(bool, ticked);
        QFETCH(QString, typed);
        QFETCH(QString, written);
        if (!ini.isEmpty())
            setSettings(ini);
        openYear("2024");
        QString seen;
        bool tickedSeen = false;
        QString left;
        onNextModal([&](QWidget *w) {
            auto *n = static_cast<TfrmNumerazione *>(w);
            seen = n->startField()->text();
            tickedSeen = n->yearBox()->isChecked();
            if (!typed.isEmpty()) {
                n->startField()->setText(typed);
                // Leaving the field puts it right.
                QFocusEvent leave(QEvent::FocusOut, Qt::TabFocusReason);
                QApplication::sendEvent(n->startField(), &leave);
                left = n->startField()->text();
            }
            n->yearBox()->setChecked(!tickedSeen);
            press(w, "btnApplica");
        });
        press(card.get(), "cmdNumerazione");
        QCOMPARE(seen, shown);
        QCOMPARE(tickedSeen, ticked);
        if (!typed.isEmpty())
            QCOMPARE(left, written);
        const QString file = folder->file("Pratelia.ini");
        QCOMPARE(readIniValue(file, "Numerazione Protocollo", "Inizio"),
                 written.isEmpty() ? shown : written);
        QCOMPARE(readIniValue(file, "Numerazione Protocollo", "Indicazione Anno Solare"),
                 QString(ticked ? "No" : "Sì"));
    }

    // In the NUL row the explicit length of 86 keeps the two embedded NUL bytes; built from the
    // literal alone, the array would end at the first NUL.
    void settingsNotSavedAreReported_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QString>("why");
        const QString rights = "Accertarsi di possedere i privilegi di scrittura nella cartella di "
                               "installazione del programma e sul file Pratelia.ini.";
        const QString unreadable = "Il file delle impostazioni Pratelia.ini contiene righe che il "
                                   "programma non sa leggere e non è stato modificato.";
        QTest::newRow("read-only file")
            << QByteArray("[Numerazione Protocollo]\r\nInizio=3\r\n[Protocollo Documenti]\r\n"
                          "Ufficio=Segreteria\r\n")
            << true << rights;
        QTest::newRow("a NUL in the sections written")
            << QByteArray("[Numerazione Protocollo]\r\nInizio=3\r\n\0\r\n[Protocollo Documenti]\r\n"
                          "Ufficio=Segreteria\r\n\0\r\n", 86)
            << false << unreadable;
    }
    void settingsNotSavedAreReported()
    {
        QFETCH(QByteArray, ini);
        QFETCH(bool, readOnly);
        QFETCH(QString, why);
        setSettings(ini);
        if (readOnly)
            QVERIFY(QFile::setPermissions(folder->file("Pratelia.ini"), QFile::ReadOwner | QFile::ReadGroup));
        openYear("2024");
        onNextModal([&](QWidget *w) {
            static_cast<TfrmNumerazione *>(w)->startField()->setText("40");
            press(w, "btnApplica");
            // A failed apply leaves the window open, so Annulla closes it.
            press(w, "btnAnnulla");
        });
        press(card.get(), "cmdNumerazione");
        QCOMPARE(platform->dialogs.shown.size(), 1);
        QCOMPARE(platform->dialogs.last()->kind, MessageKind::Warning);
        QCOMPARE(platform->dialogs.lastText(),
                 "Attenzione: l'impostazione della numerazione non è stata salvata.\n\r\n\r" + why);
        // Closing the card with another office.
        edit("txtUfficio")->setText("Protocollo");
        press(card.get(), "cmdEsci");
        // Closing the card gives a second warning for the office and operator, with the same
        // reason as the first.
        QCOMPARE(platform->dialogs.shown.size(), 2);
        QCOMPARE(platform->dialogs.last()->kind, MessageKind::Warning);
        QCOMPARE(platform->dialogs.lastText(),
                 "Attenzione: l'ufficio e l'operatore non sono stati salvati per le prossime "
                 "schede.\n\r\n\r" + why);
        // After both refusals the settings file is byte for byte what was written.
        QCOMPARE(folder->read("Pratelia.ini"), ini);
    }

    void numberingNotSavedSaysSoAndStays()
    {
        const QByteArray ini = "[Numerazione Protocollo]\r\nInizio=3\r\n";
        setSettings(ini);
        openYear("2024");
        bool stillOpen = false;
        onNextModal([&](QWidget *w) {
            auto *n = static_cast<TfrmNumerazione *>(w);
            n->startField()->setText("40");
            {
                // Scoped to apply() alone: the rename fails only while the numbering is being
                // written.
                FaultyFileSystem fs;
                fs.failAt(IoStep::Rename, 1, true);
                n->apply();
            }
            stillOpen = n->isVisible();
            press(w, "btnAnnulla");
        });
        press(card.get(), "cmdNumerazione");
        QVERIFY(stillOpen);
        QCOMPARE(platform->dialogs.last()->kind, MessageKind::Warning);
        QVERIFY(platform->dialogs.lastText().startsWith(
            "Attenzione: l'impostazione della numerazione non è stata salvata."));
        QCOMPARE(folder->read("Pratelia.ini"), ini);
    }

    // Cancelling writes nothing, not even a new settings file.
    void numberingCancelledWritesNothing()
    {
        openYear("2024");
        onNextModal([](QWidget *w) {
            static_cast<TfrmNumerazione *>(w)->startField()->setText("40");
            press(w, "btnAnnulla");
        });
        press(card.get(), "cmdNumerazione");
        QVERIFY(!QFile::exists(folder->file("Pratelia.ini")));
    }

    // The summary window opens with the start empty, the end set to today and ten empty rows. An
    // end before the start gives a plain message and leaves the grid alone. March then lists cards
    // 7 and 8.
    void intervalSummary()
    {
        folder->write("2024.prt", stored("7", "In entrata", "05/03/2024").bytes()
                                      + stored("8", "In uscita", "06/03/2024").bytes()
                                      + stored("9", "Interna", "05/04/2024").bytes());
        openYear("2024");
        TfrmRiepProtocollo w(card.get());
        w.show();
        QCOMPARE(control<QLineEdit>(&w, "txtDataInizio")->text(), QString());
        QCOMPARE(control<QLineEdit>(&w, "txtDataFine")->text(), QString("03/02/2025"));
        QCOMPARE(w.grid()->rowCount(), 10);
        // An end before the start: the message, the grid as it was.
        control<QLineEdit>(&w, "txtDataInizio")->setText("10/03/2024");
        control<QLineEdit>(&w, "txtDataFine")->setText("01/03/2024");
        press(&w, "cmdTrova");
        QCOMPARE(platform->dialogs.last()->kind, MessageKind::Plain);
        QVERIFY(platform->dialogs.lastText().contains("non può essere anteriore"));
        QCOMPARE(w.grid()->rowCount(), 10);
        control<QLineEdit>(&w, "txtDataInizio")->setText("01/03/2024");
        control<QLineEdit>(&w, "txtDataFine")->setText("31/03/2024");
        press(&w, "cmdTrova");
        QCOMPARE(w.grid()->rowCount(), 2);
        QCOMPARE(w.grid()->cell(1, 0), QString("2"));
        QCOMPARE(w.grid()->cell(1, 1), QString("8"));
        // An edited cell reaches the file, never the archive.
        w.grid()->setData(w.grid()->index(0, 8), "Oggetto corretto", Qt::EditRole);
        // The registration date column refuses edits, while the subject cell edited above accepts
        // them.
        QVERIFY(!w.grid()->setData(w.grid()->index(0, 3), "01/01/2000", Qt::EditRole));
        // The two queued answers, yes then no, are used by the questions the export asks. With
        // these, the file is written and nothing is handed to the shell.
        platform->dialogs.answerNext(true);
        platform->dialogs.answerNext(false);
        press(&w, "cmdEsporta");
        const QByteArray xls = folder->read("Protocollo.xls");
        QVERIFY(xls.contains("Oggetto corretto"));
        QVERIFY(xls.contains("Protocollo Documenti"));
        // No exported cell has "N." as its whole text.
        QVERIFY(!xls.contains(">N.<"));
        // The edit reached only the exported file; the archive still holds card 7's original
        // subject.
        QCOMPARE(readRecord(path(), layout(), 1).text(u"Oggetto"), QString("Oggetto 7"));
        QVERIFY(platform->shell.opened.isEmpty());
    }

    // A tail shorter than a record is ignored. A full-length record of noise can be browsed and
    // exported, but its date cannot be read, so the summary leaves it out and shows its skipped
    // label.
    void damagedArchiveInTheListWindows_data()
    {
        QTest::addColumn<QByteArray>("tail");
        QTest::addColumn<int>("summaryRows");
        // A record cut short by a crash: the complete ones are listed.
        QTest::newRow("cut short") << QByteArray(1000, 'x') << 2;
        // A record of noise: its date cannot be read, it is left out and
        // the window says so.
        QTest::newRow("random bytes") << [] {
            QByteArray b(3403, '\0');
            // A fixed seed gives the same bytes on every run. Each byte is the top 8 bits of a
            // 32-bit linear congruential step.
            quint32 x = 12345;
            for (char &c : b)
                c = char((x = x * 1103515245u + 12345u) >> 24);
            return b;
        }() << 2;
    }
    void damagedArchiveInTheListWindows()
    {
        QFETCH(QByteArray, tail);
        QFETCH(int, summaryRows);
        folder->write("2024.prt", stored("1", "In entrata", "05/03/2024").bytes()
                                      + stored("2", "In uscita", "06/03/2024").bytes() + tail);
        openYear("2024");
        {
            TfrmRiepProtocollo w(card.get());
            w.show();
            control<QLineEdit>(&w, "txtDataInizio")->setText("01/01/2024");
            control<QLineEdit>(&w, "txtDataFine")->setText("31/12/2024");
            press(&w, "cmdTrova");
            QCOMPARE(w.grid()->rowCount(), summaryRows);
            QCOMPARE(w.skippedLabel()->isVisibleTo(&w), tail.size() == 3403);
        }
        {
            lists::SearchWindow w(protocolSearchConfig(), card.get());
            w.setMode("protocollo");
            w.show();
            w.search();
            // The search lists at least the two intact records.
            QVERIFY(w.results()->model()->rowCount() >= 2);
        }
        {
            lists::ExportWindow w(protocolExportConfig(), card.get());
            w.show();
            // The export lists the noise record as a row when it is a full record, so the grid has
            // 3 rows; a short tail adds none.
            QCOMPARE(w.grid()->rowCount(), tail.size() == 3403 ? 3 : 2);
        }
        // None of the three list windows shows a message for the damage.
        QVERIFY(platform->dialogs.shown.isEmpty());
        // Browsing shows the damaged record without harm; nothing is written.
        card->browse(Browse::Last);
        // Browsing onto the damaged record writes nothing, so the file size is unchanged.
        QCOMPARE(folder->read("2024.prt").size(), 2 * 3403 + tail.size());
    }

    // An empty archive exports its ten designed empty rows, plus the header row: 11 <tr> in all.
    void exportOfAnEmptyArchiveWritesTheDesignedRows()
    {
        openYear("2024");
        lists::ExportWindow w(protocolExportConfig(), card.get());
        w.show();
        QCOMPARE(w.grid()->rowCount(), 10);
        platform->dialogs.answerNext(true);
        platform->dialogs.answerNext(false);
        w.exportFile();
        const QByteArray xls = folder->read("Protocollo.xls");
        // The header row and ten empty rows.
        QCOMPARE(xls.count("<tr>"), 11);
        QVERIFY(xls.contains("N. protocollo"));
        QVERIFY(xls.contains("Recapito destinatario"));
    }

    void exportFillsOneRowPerRecord()
    {
        folder->write("2024.prt", stored("1").bytes() + stored("2").bytes());
        openYear("2024");
        lists::ExportWindow w(protocolExportConfig(), card.get());
        w.show();
        QCOMPARE(w.grid()->rowCount(), 2);
        // Column 0 is the running number and column 1 the stored number, so both are "2" for the
        // second record.
        QCOMPARE(w.grid()->cell(1, 0), QString("2"));
        QCOMPARE(w.grid()->cell(1, 1), QString("2"));
    }

    void printedCardShowsTheFields()
    {
        openYear("2024");
        press(card.get(), "cmdNuovo");
        fillMandatory();
        edit("txtFormato")->setText("A4");
        edit("txtPagine")->setText("3");
        const kit::CardPrint &print = protocolCardPrint();
        // Print row 9 joins the format and page count in one line, and row 0 shows the number New
        // proposed, 1.
        QCOMPARE(kit::printedValue(card.get(), print.rows.at(9)), QString("A4  -  N. pagine: 3"));
        QCOMPARE(kit::printedValue(card.get(), print.rows.at(0)), QString("1"));
        onNextModal([](QWidget *w) { press(w, "btnStampa"); });
        press(card.get(), "cmdStampa");
        QCOMPARE(platform->printing.jobs, QStringList{"Scheda Protocollo"});
        // Never saved: printing writes nothing.
        QCOMPARE(folder->read("2024.prt").size(), 0);
    }
};

// QTEST_MAIN creates a QApplication, which the windows need.
QTEST_MAIN(TestProtocolWindows)
#include "test_protocolwindows.moc"
