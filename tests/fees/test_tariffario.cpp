// The fee card window: browsing, saving, Duplica, the fee fields, the
// identifier check button, the request form and archive failures.
#include "support/faultyfs.h"
#include "clients/clientlistconfig.h"
#include "kit/attachments.h"
#include "fees/feecard.h"
#include "fees/tariffario.h"
#include "platform/testing.h"
#include "platform/texts.h"
#include "store/recordfile.h"
#include "store/values.h"
#include "support/tempfolder.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

using namespace pratelia;
using namespace pratelia::fees;
using pratelia::testing::FaultyFileSystem;
using pratelia::testing::TempProgramFolder;
using pratelia::testing::TestPlatform;

// Registering these types lets Browse and IoStep serve as data-driven test columns.
Q_DECLARE_METATYPE(pratelia::fees::Browse)
Q_DECLARE_METATYPE(pratelia::IoStep)

namespace {
// The tests compare message texts exactly, so any change in their wording breaks them.
const QString kEmpty = "L'archivio non contiene nessuna scheda.";
const QString kInserted = "La scheda corrente è stata inserita in archivio.";
const QString kUpdated = "Le modifiche apportate alla scheda corrente sono state salvate in archivio.";

// A fee record with the given code and description.
Record feeRecord(const QString &id, const QString &description, bool discounted = false)
{
    // Type and fees are the same for every record, while the request form, File01 and Desc03 are
    // derived from the id. This lets a browse check that the attachment labels follow the record
    // that was loaded.
    Record r(layout());
    r.setText(u"ID", id);
    r.setText(u"Tipologia", u"Consulenza");
    r.setText(u"Descrizione", description);
    r.setText(u"Ordinaria", u"100,00");
    r.setText(u"Scontata", u"80,00");
    r.setText(u"Copia", id + ".pdf");
    r.setText(u"File01", id + "-allegato.pdf");
    r.setText(u"Desc03", "nota " + id);
    r.setText(u"TarScontata", discounted ? u"Sì" : u"No");
    return r;
}

// Records are appended in order, so record i has ID "S<i>" and description "Servizio <i>".
void writeArchive(int records)
{
    for (int i = 1; i <= records; ++i)
        appendRecord(archivePath(), feeRecord(QString("S%1").arg(i), QString("Servizio %1").arg(i)));
}

// A missing file and an empty file both give an empty array. The tests compare whole-file contents
// before and after an operation.
QByteArray archiveBytes()
{
    QFile f(archivePath());
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
} // namespace

class TestTariffario : public QObject {
    Q_OBJECT

    std::unique_ptr<TempProgramFolder> folder;
    std::unique_ptr<TestPlatform> platform;
    // The card is built after the platform and destroyed before it.
    std::unique_ptr<TfrmTariffario> card;

    QLineEdit *edit(const char *name) { return card->findChild<QLineEdit *>(name); }
    QString position() { return card->findChild<QLabel *>("lblPosizione")->text(); }
    // A failed QVERIFY2 ends only this helper. The calling test keeps running and is reported as
    // failed.
    void click(const char *name)
    {
        auto *b = card->findChild<QAbstractButton *>(name);
        QVERIFY2(b, name);
        b->click();
    }
    // These are the five fields that save requires, so a save succeeds after this call.
    void fillMandatory()
    {
        edit("txtID")->setText("PR-1");
        edit("txtTipologia")->setText("Pratiche");
        edit("txtDescrizione")->setText("Rinnovo patente");
        edit("txtOrdinaria")->setText("60,00");
        edit("txtScontata")->setText("45,00");
    }
    // Showing the card resets it to a new card, so tests call this before fillMandatory. Exposure
    // and activation are needed for focus changes, key clicks and QApplication::focusWidget to
    // work.
    void showCard()
    {
        card->show();
        QVERIFY(QTest::qWaitForWindowExposed(card.get()));
        card->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(card.get()));
    }

private slots:
    void init()
    {
        folder = std::make_unique<TempProgramFolder>();
        platform = std::make_unique<TestPlatform>();
        card = std::make_unique<TfrmTariffario>();
    }
    void cleanup()
    {
        card.reset();
        platform.reset();
        folder.reset();
    }

    void emptyArchiveOnEveryBrowse_data()
    {
        QTest::addColumn<Browse>("command");
        QTest::newRow("first") << Browse::First;
        QTest::newRow("previous") << Browse::Previous;
        QTest::newRow("next") << Browse::Next;
        QTest::newRow("last") << Browse::Last;
    }
    // Every browse command on a missing archive creates it as an empty file. It then shows one
    // information message and leaves a new card with an empty position and the fee at its default
    // of 0,00.
    void emptyArchiveOnEveryBrowse()
    {
        QFETCH(Browse, command);
        QVERIFY(!QFile::exists(archivePath()));
        card->browse(command);
        QVERIFY(QFile::exists(archivePath())); // created empty
        QCOMPARE(QFileInfo(archivePath()).size(), 0);
        QCOMPARE(platform->dialogs.shown.size(), 1);
        QCOMPARE(platform->dialogs.last()->kind, MessageKind::Information);
        QCOMPARE(platform->dialogs.lastText(), kEmpty);
        QCOMPARE(position(), QString());
        QCOMPARE(edit("txtOrdinaria")->text(), QString("0,00"));
    }

    // No archive file exists here. Both commands show the empty-archive message. Next clears the
    // position, while Previous leaves "2" in place.
    void nextOnAnEmptiedArchiveForgetsThePosition()
    {
        // A card shown as record 2 whose archive is now empty (replaced by
        // another copy of the folder): Next empties the position.
        card->findChild<QLabel *>("lblPosizione")->setText("2");
        card->browse(Browse::Next);
        QCOMPARE(position(), QString());
        card->findChild<QLabel *>("lblPosizione")->setText("2");
        card->browse(Browse::Previous);
        QCOMPARE(position(), QString("2"));
        QCOMPARE(platform->dialogs.shown.size(), 2);
    }

    // From a new card, Next goes to record 1. Previous on record 1 and Next on the last record do
    // nothing, and the last case even keeps unsaved edits. Moving to another record reloads it and
    // discards those edits. None of these steps shows a message.
    void browsingThreeCards()
    {
        writeArchive(3);
        card->browse(Browse::Next); // from a new card
        QCOMPARE(position(), QString("1"));
        QCOMPARE(edit("txtID")->text(), QString("S1"));
        card->browse(Browse::Previous); // on card 1: nothing
        QCOMPARE(position(), QString("1"));
        card->browse(Browse::Last);
        QCOMPARE(position(), QString("3"));
        QCOMPARE(edit("txtDescrizione")->text(), QString("Servizio 3"));
        QCOMPARE(edit("txtCopia")->text(), QString("S3.pdf"));
        QCOMPARE(card->findChild<QLabel *>("lblFile01")->text(), QString("S3-allegato.pdf"));
        QCOMPARE(card->findChild<QLabel *>("lblDesc03")->text(), QString("nota S3"));
        edit("txtID")->setText("changed, not saved");
        card->browse(Browse::Next); // on card 3: nothing at all
        QCOMPARE(edit("txtID")->text(), QString("changed, not saved"));
        card->browse(Browse::Previous);
        QCOMPARE(position(), QString("2"));
        QCOMPARE(edit("txtID")->text(), QString("S2"));
        card->browse(Browse::First);
        QCOMPARE(position(), QString("1"));
        QVERIFY(platform->dialogs.shown.isEmpty());

        // A new card has no position. Previous from it loads record 1, just as Next does.
        card->newCard();
        card->browse(Browse::Previous);
        QCOMPARE(position(), QString("1"));
    }

    // A card with no position is appended, here as record 3. Saving again overwrites that same
    // record. Each record takes 4042 bytes, so the first two records must stay byte-for-byte the
    // same. The three raw bytes at offset 2533 are checked after each save, once with the discount
    // box ticked and once cleared.
    void saveAppendsThenOverwrites()
    {
        writeArchive(2);
        fillMandatory();
        card->findChild<QCheckBox *>("chkTarScontata")->setChecked(true);
        card->findChild<QLabel *>("lblFile02")->setText("pianta.pdf");
        card->save();
        QCOMPARE(platform->dialogs.lastText(), kInserted);
        QCOMPARE(platform->dialogs.last()->kind, MessageKind::Information);
        QCOMPARE(position(), QString("3"));
        QCOMPARE(countRecords(archivePath(), layout()), 3);
        Record saved = readRecord(archivePath(), layout(), 3);
        QCOMPARE(saved.text(u"Descrizione"), QString("Rinnovo patente"));
        QCOMPARE(saved.text(u"File02"), QString("pianta.pdf"));
        QCOMPARE(saved.bytes().mid(2533, 3), QByteArray("\x02\x53\xEC", 3));

        const QByteArray firstTwo = archiveBytes().left(2 * 4042);
        edit("txtNote")->setText("aggiornata");
        card->findChild<QCheckBox *>("chkTarScontata")->setChecked(false);
        card->save();
        QCOMPARE(platform->dialogs.lastText(), kUpdated);
        QCOMPARE(position(), QString("3"));
        QCOMPARE(countRecords(archivePath(), layout()), 3);
        QCOMPARE(archiveBytes().left(2 * 4042), firstTwo);
        saved = readRecord(archivePath(), layout(), 3);
        QCOMPARE(saved.text(u"Note"), QString("aggiornata"));
        QCOMPARE(saved.bytes().mid(2533, 3), QByteArray("\x02\x4E\x6F", 3));
    }

    // Blanked fields are filled with spaces, so whitespace alone counts as missing. The rows show
    // the order of the checks: with both the code and the ordinary fee blank, the code is
    // reported.
    void saveStopsAtTheFirstBlankMandatoryField_data()
    {
        QTest::addColumn<QStringList>("blanked");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QString>("message");
        const QString pre = "Attenzione: per salvare la scheda è necessario indicare ";
        QTest::newRow("code of blanks, all else filled")
            << QStringList{"txtID"} << "txtID" << pre + "il codice identificativo del servizio.";
        QTest::newRow("code and fees blank")
            << QStringList{"txtOrdinaria", "txtID"} << "txtID"
            << pre + "il codice identificativo del servizio.";
        QTest::newRow("description") << QStringList{"txtDescrizione"} << "txtDescrizione"
                                     << pre + "la descrizione del servizio.";
        QTest::newRow("discounted fee") << QStringList{"txtScontata"} << "txtScontata"
                                        << pre + "la tariffa scontata.";
    }
    // Focus is parked on the note first, so the test shows that save moves focus to the missing
    // field. The save shows one warning, writes nothing and leaves the position empty.
    void saveStopsAtTheFirstBlankMandatoryField()
    {
        QFETCH(QStringList, blanked);
        QFETCH(QString, focus);
        QFETCH(QString, message);
        showCard();
        fillMandatory();
        for (const QString &b : blanked)
            card->findChild<QLineEdit *>(b)->setText("   ");
        edit("txtNote")->setFocus();
        card->save();
        QCOMPARE(platform->dialogs.shown.size(), 1);
        QCOMPARE(platform->dialogs.last()->kind, MessageKind::Warning);
        QCOMPARE(platform->dialogs.lastText(), message);
        QCOMPARE(QApplication::focusWidget(), card->findChild<QWidget *>(focus));
        QVERIFY(!QFile::exists(archivePath()) || QFileInfo(archivePath()).size() == 0);
        QCOMPARE(position(), QString());
    }

    // Leaving a fee field rewrites its value. A lone comma gets a leading zero, whole numbers get
    // ",00" and three decimals are kept as typed. Letters do not end up in the value, so "1a2b"
    // becomes "12,00". An empty value and one with two commas both become "0,00".
    void feeFieldsNormaliseOnLeaving_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow(",5") << ",5" << "0,50";
        QTest::newRow("7") << "7" << "7,00";
        QTest::newRow("12,345 stays") << "12,345" << "12,345";
        QTest::newRow("letters are swallowed") << "1a2b" << "12,00";
        QTest::newRow("nothing") << "" << "0,00";
        QTest::newRow("two commas") << "1,2,3" << "0,00";
    }
    // Each fee field is emptied, typed into and left with Enter. The value is checked only after
    // focus has moved on.
    void feeFieldsNormaliseOnLeaving()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        showCard();
        for (const char *name : {"txtOrdinaria", "txtScontata"}) {
            QLineEdit *fee = edit(name);
            fee->setFocus();
            fee->selectAll();
            QTest::keyClick(fee, Qt::Key_Backspace);
            QTest::keyClicks(fee, typed);
            QTest::keyClick(fee, Qt::Key_Return); // Enter moves on and leaves the field
            QVERIFY(!fee->hasFocus());
            QCOMPARE(fee->text(), shown);
        }
    }

    // Selecting all and typing "7" replaces "60,00", and the click on cmdSalva reaches the card
    // with no key that leaves the field first. The stored "7,00" shows that the fee was normalised
    // before the record was written.
    void feeTypedThenSavedWithTheMouseIsStoredNormalised()
    {
        // The command pictures take the focus, so leaving the fee field
        // normalises it before Save reads the card.
        showCard();
        fillMandatory();
        QLineEdit *fee = edit("txtOrdinaria");
        fee->setFocus();
        fee->selectAll();
        QTest::keyClicks(fee, "7");
        QTest::mouseClick(card->findChild<QWidget *>("cmdSalva"), Qt::LeftButton);
        QCOMPARE(platform->dialogs.lastText(), kInserted);
        QCOMPARE(readRecord(archivePath(), layout(), 1).text(u"Ordinaria"), QString("7,00"));
    }

    // Enter moves through 17 fields in order and stays on txtCopia. The 21 visited entries end
    // there even though 20 presses were made, and no message appears, so Enter never triggers a
    // save.
    void enterChainStopsAtTheRequestForm()
    {
        showCard();
        edit("txtID")->setFocus();
        QStringList visited{"txtID"};
        for (int i = 0; i < 20; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            visited << QApplication::focusWidget()->objectName();
        }
        QCOMPARE(visited.mid(0, 17),
                 QStringList({"txtID", "txtTipologia", "txtDescrizione", "txtOrdinaria",
                              "txtScontata", "txtSpese", "txtPersona", "txtCodFisc",
                              "txtRecapito", "txtEmail", "txtUffici", "txtRequisiti",
                              "txtDocumenti", "txtPagamento", "txtTempi", "txtNote", "txtCopia"}));
        QCOMPARE(visited.last(), QString("txtCopia"));
        QVERIFY(platform->dialogs.shown.isEmpty()); // Enter never saves
    }

    // The description holds at most 250 characters, and the 251st keystroke is dropped. In the
    // tax-code field, typed blanks are dropped and letters come out in upper case.
    void typingStopsAtTheCapacity()
    {
        showCard();
        QLineEdit *d = edit("txtDescrizione");
        d->setFocus();
        QTest::keyClicks(d, QString(251, QChar(u'x')));
        QCOMPARE(d->text().size(), 250);
        QLineEdit *cf = edit("txtCodFisc");
        cf->setFocus();
        QTest::keyClicks(cf, " rssmra80a01h501u ");
        QCOMPARE(cf->text(), QString("RSSMRA80A01H501U"));
    }

    // The position is set to 4 before Last, and Last then loads record 4. Duplicate empties the
    // position, the ID, the request form and the attachments, and writes nothing. The following
    // save appends record 5 and leaves the first four records byte-for-byte unchanged. Every other
    // field is copied from record 4.
    void duplicateThenSaveAppendsACopy()
    {
        writeArchive(4);
        card->findChild<QLabel *>("lblPosizione")->setText("4");
        card->browse(Browse::Last);
        const QByteArray before = archiveBytes();
        card->duplicate();
        QCOMPARE(platform->dialogs.lastText(),
                 "E' ora possibile apportare le proprie modifiche alla scheda corrente.\n\r\n\r"
                 "Al termine premere Salva per inserire la scheda in archivio.");
        QCOMPARE(position(), QString());
        QCOMPARE(edit("txtID")->text(), QString());
        QCOMPARE(edit("txtCopia")->text(), QString());
        QCOMPARE(card->findChild<QLabel *>("lblFile01")->text(), QString());
        QCOMPARE(countRecords(archivePath(), layout()), 4); // nothing written yet
        edit("txtID")->setText("S4-bis");
        card->save();
        QCOMPARE(position(), QString("5"));
        QCOMPARE(platform->dialogs.lastText(), kInserted);
        const QByteArray after = archiveBytes();
        QCOMPARE(after.size(), 5 * 4042);
        QCOMPARE(after.left(4 * 4042), before); // card 4 and the others unchanged
        const Record copy = readRecord(archivePath(), layout(), 5);
        const Record source = readRecord(archivePath(), layout(), 4);
        for (const Field &f : layout().fields()) {
            if (f.name == "ID")
                QCOMPARE(copy.text(f.name), QString("S4-bis"));
            else if (f.name == "Copia" || f.name.startsWith("File") || f.name.startsWith("Desc0"))
                QCOMPARE(copy.text(f.name), QString());
            else
                QCOMPARE(copy.text(f.name), source.text(f.name));
        }
    }

    // A card that has never been saved has no position, so duplicating it only shows a warning and
    // leaves every field as it was.
    void duplicateOfANewCardChangesNothing()
    {
        fillMandatory();
        card->duplicate();
        QCOMPARE(platform->dialogs.last()->kind, MessageKind::Warning);
        QCOMPARE(platform->dialogs.lastText(),
                 "Attenzione: la duplicazione di una scheda può avvenire soltanto dopo che "
                 "questa è stata inserita in archivio.");
        QCOMPARE(edit("txtID")->text(), QString("PR-1"));
    }

    // Showing the window discards the loaded record 1 and the ticked box. It leaves an empty new
    // card with the discounted fee at 0,00, no attachments and focus on the code field.
    void showingTheWindowStartsANewCard()
    {
        QCOMPARE(card->windowTitle(), QString(" Pratelia - Tariffario Servizi"));
        QCOMPARE(card->findChild<QLabel *>("panInfo")->text(),
                 QString("Pronto per archiviare una nuova scheda..."));
        writeArchive(1);
        card->browse(Browse::First);
        card->findChild<QCheckBox *>("chkTarScontata")->setChecked(true);
        showCard();
        QCOMPARE(position(), QString());
        QCOMPARE(edit("txtID")->text(), QString());
        QCOMPARE(edit("txtScontata")->text(), QString("0,00"));
        QCOMPARE(card->findChild<QLabel *>("lblFile01")->text(), QString());
        QVERIFY(!card->findChild<QCheckBox *>("chkTarScontata")->isChecked());
        QCOMPARE(QApplication::focusWidget(), edit("txtID"));
    }

    // The input column is the text the opened check window receives. Exactly eleven digits open
    // TfrmPartitaIva, while any other text, blank included, opens TfrmCodFisc.
    void taxCodeButtonChoosesTheCheck_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("input");
        QTest::newRow("eleven digits") << "01234567897" << "TfrmPartitaIva" << "01234567897";
        QTest::newRow("tax code") << "RSSMRA80A01H501U" << "TfrmCodFisc" << "RSSMRA80A01H501U";
        QTest::newRow("blank") << "" << "TfrmCodFisc" << "";
    }
    // The zero-delay timer is queued before the click, so it runs inside the modal window's event
    // loop. There it records the window's name and the text of its first line edit, then rejects
    // the window. If no modal window is open, both strings stay empty and the comparisons fail.
    void taxCodeButtonChoosesTheCheck()
    {
        QFETCH(QString, code);
        QFETCH(QString, window);
        QFETCH(QString, input);
        edit("txtCodFisc")->setText(code);
        QString opened, given;
        QTimer::singleShot(0, this, [&] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            opened = dialog->objectName();
            if (auto *f = dialog->findChild<QLineEdit *>())
                given = f->text();
            dialog->done(QDialog::Rejected);
        });
        click("btnCodFisc");
        QCOMPARE(opened, window);
        QCOMPARE(given, input);
    }

    // For the search and person-import rows, lblMemory shows the mode the window was opened with.
    void commandsOpenTheirWindows_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("label"); // a label of the window and its text, when it has one
        QTest::addColumn<QString>("text");
        QTest::newRow("search") << "cmdTrova" << "TfrmTrovaTariffario" << "lblMemory" << "tariffario";
        QTest::newRow("person import") << "impPersona" << "TfrmTrovaClienti" << "lblMemory"
                                       << "tariffario";
        QTest::newRow("export") << "cmdEsporta" << "TfrmExpTariffario" << "" << "";
        QTest::newRow("discounted list") << "cmdScontate" << "TfrmTariffeScontate" << "" << "";
        QTest::newRow("print") << "cmdStampa" << "TfrmStampaTariffa" << "" << "";
        QTest::newRow("help") << "cmdGuida" << "TfrmGuida" << "lblTitolo"
                              << "Applicazione Tariffario Servizi.";
    }
    // An empty label name would match any QLabel, so the text is read only when a label is named.
    // The values snapshot shows that closing a window without a choice changes nothing on the card
    // and writes nothing to the archive.
    void commandsOpenTheirWindows()
    {
        QFETCH(QString, command);
        QFETCH(QString, window);
        QFETCH(QString, label);
        QFETCH(QString, text);
        fillMandatory();
        const kit::CardValues before = card->values();
        QString opened, shown;
        QTimer::singleShot(0, this, [&] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            opened = dialog->objectName();
            if (auto *l = dialog->findChild<QLabel *>(label); l && !label.isEmpty())
                shown = l->text();
            dialog->done(QDialog::Rejected);
        });
        click(command.toLatin1().constData());
        QCOMPARE(opened, window);
        QCOMPARE(shown, text);
        QCOMPARE(card->values(), before); // closed without a choice: the card as it was
        QVERIFY(!QFile::exists(archivePath()) || QFileInfo(archivePath()).size() == 0);
    }

    // The menu is registered under TfrmAvvio so that Esci can find and show it. Esci hides the
    // card without asking about the unsaved text, and nothing is written. The catalogue is cleared
    // right after the click, before this local menu goes out of scope.
    void esciShowsTheMenu()
    {
        QWidget menu;
        kit::WindowCatalogue::instance().add(QStringLiteral("TfrmAvvio"), &menu);
        showCard();
        edit("txtID")->setText("non salvato");
        click("cmdEsci");
        kit::WindowCatalogue::instance().clear();
        QVERIFY(menu.isVisible());
        QVERIFY(!card->isVisible());
        QVERIFY(platform->dialogs.shown.isEmpty());
        QVERIFY(!QFile::exists(archivePath()));
    }

    // The kept column is the content of the attachments folder's copy afterwards, and the name
    // column is the text of txtCopia afterwards.
    void requestFormCopy_data()
    {
        QTest::addColumn<bool>("existing");
        QTest::addColumn<bool>("overwrite");
        QTest::addColumn<QByteArray>("kept");
        QTest::addColumn<QString>("name"); // what the field names afterwards
        QTest::newRow("new name is copied") << false << true << QByteArray("new form") << "richiesta.pdf";
        // No keeps the file there, and the field what it named before.
        QTest::newRow("existing, No keeps the old file") << true << false << QByteArray("old form") << "";
        QTest::newRow("existing, Yes replaces it") << true << true << QByteArray("new form") << "richiesta.pdf";
    }
    // The source lives in a separate temporary folder, and an older file with the same name is
    // placed beforehand in rows that need one. The queued chooser path and yes/no answer drive the
    // browse. Only the bare file name goes into the field, and the overwrite question appears only
    // when a file of that name already exists.
    void requestFormCopy()
    {
        QFETCH(bool, existing);
        QFETCH(bool, overwrite);
        QFETCH(QByteArray, kept);
        QFETCH(QString, name);
        QTemporaryDir elsewhere;
        const QString source = elsewhere.filePath("richiesta.pdf");
        QFile s(source);
        QVERIFY(s.open(QIODevice::WriteOnly));
        s.write("new form");
        s.close();
        if (existing) {
            QDir(folder->path()).mkpath("Documenti_Allegati");
            folder->write("Documenti_Allegati/richiesta.pdf", "old form");
        }
        platform->dialogs.chooseNext(source);
        platform->dialogs.answerNext(overwrite);
        QVERIFY(!card->findChild<QPushButton *>("btnApri")->isEnabled());
        click("btnSfoglia");
        QCOMPARE(platform->dialogs.chooserTitles, QStringList{"Selezionare il file da allegare:"});
        QCOMPARE(platform->dialogs.chooserFilters, QStringList{"Tutti i file (*.*)"});
        QCOMPARE(edit("txtCopia")->text(), name);
        QCOMPARE(folder->read("Documenti_Allegati/richiesta.pdf"), kept);
        QCOMPARE(platform->dialogs.shown.size(), existing ? 1 : 0);
        if (existing)
            QCOMPARE(platform->dialogs.lastText(),
                     "Attenzione: nella cartella dei documenti allegati è presente un file con lo "
                     "stesso nome.\n\r\n\rSi vuole sovrascrivere il file esistente?");

        if (name.isEmpty())
            return;
        // The form can be opened once a name is set. The canonical paths are compared because the
        // URL and the folder path may spell the same file differently.
        QVERIFY(card->findChild<QPushButton *>("btnApri")->isEnabled());
        click("btnApri");
        QCOMPARE(platform->shell.opened.size(), 1);
        QCOMPARE(QFileInfo(platform->shell.opened.first().toLocalFile()).canonicalFilePath(),
                 QFileInfo(folder->file("Documenti_Allegati/richiesta.pdf")).canonicalFilePath());
        // Clearing empties the field and disables the open button, but the copied file stays in
        // the folder.
        click("imgCancella01");
        QCOMPARE(edit("txtCopia")->text(), QString());
        QVERIFY(!card->findChild<QPushButton *>("btnApri")->isEnabled());
        QVERIFY(QFile::exists(folder->file("Documenti_Allegati/richiesta.pdf")));
    }

    // With nothing queued, the chooser counts as cancelled and the field keeps its old name. A
    // chosen file that no longer exists gives one copy-failed message and copies nothing. A file
    // chosen from inside the attachments folder is only named, with no question and no copy.
    void requestFormCancelledOrMissing()
    {
        edit("txtCopia")->setText("vecchio.pdf");
        click("btnSfoglia"); // cancelled: nothing queued
        QCOMPARE(edit("txtCopia")->text(), QString("vecchio.pdf"));
        platform->dialogs.chooseNext(folder->file("altrove/sparito.pdf"));
        click("btnSfoglia");
        // The source is gone: the user is told, the field keeps its name.
        QCOMPARE(edit("txtCopia")->text(), QString("vecchio.pdf"));
        QCOMPARE(platform->dialogs.shown.size(), 1);
        QCOMPARE(platform->dialogs.lastText(), kit::attachmentCopyFailedText());
        platform->dialogs.clear();
        QVERIFY(!QFile::exists(folder->file("Documenti_Allegati/sparito.pdf")));

        // Chosen from the attachments folder itself: nothing to ask or copy.
        QDir(folder->path()).mkpath("Documenti_Allegati");
        folder->write("Documenti_Allegati/gia.pdf", "kept");
        platform->dialogs.chooseNext(folder->file("Documenti_Allegati/gia.pdf"));
        click("btnSfoglia");
        QCOMPARE(edit("txtCopia")->text(), QString("gia.pdf"));
        QVERIFY(platform->dialogs.shown.isEmpty());
        QCOMPARE(folder->read("Documenti_Allegati/gia.pdf"), QByteArray("kept"));
    }

    // The client is appended to the client archive, and the client search is opened on the card in
    // "tariffario" mode. Picking copies the surname and name as one text, plus the tax code, phone
    // and e-mail. The fee fields, the note and the empty position stay as they were, and nothing
    // is saved.
    void personImportedFromTheClientSearch()
    {
        Record client(layouts::cliente());
        client.setText(u"Cognome", u"Rossi");
        client.setText(u"Nome", u"Mario");
        client.setText(u"CodFisc", u"RSSMRA80A01H501U");
        client.setText(u"Recapito", u"333 1234567");
        client.setText(u"Email", u"mario@rossi.it");
        appendRecord(ArchivePath(archives::kClienti), client);
        fillMandatory();
        edit("txtNote")->setText("resta");
        lists::SearchWindow search(clients::clientSearchConfig(), card.get());
        search.setMode("tariffario");
        search.search();
        search.pick(0);
        QCOMPARE(edit("txtPersona")->text(), QString("Rossi Mario"));
        QCOMPARE(edit("txtCodFisc")->text(), QString("RSSMRA80A01H501U"));
        QCOMPARE(edit("txtRecapito")->text(), QString("333 1234567"));
        QCOMPARE(edit("txtEmail")->text(), QString("mario@rossi.it"));
        QCOMPARE(edit("txtID")->text(), QString("PR-1"));
        QCOMPARE(edit("txtNote")->text(), QString("resta"));
        QCOMPARE(position(), QString());
        QVERIFY(!QFile::exists(archivePath())); // nothing saved
    }

    // The attachments window opened by cmdFile shows the card's mode in lblMemory. Applying it
    // puts the file name on the card's label, and the next save stores both the file and its
    // description in record 1.
    void attachmentsReachTheRecordOnSave()
    {
        fillMandatory();
        QString mode;
        QTimer::singleShot(0, this, [&] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            mode = dialog->findChild<QLabel *>("lblMemory")->text();
            dialog->findChild<QLineEdit *>("txtDesc02")->setText("Planimetria");
            dialog->findChild<QLineEdit *>("txtFile02")->setText("pianta.pdf");
            dialog->findChild<QPushButton *>("btnApplica")->click();
        });
        click("cmdFile");
        QCOMPARE(mode, QString("tariffario"));
        QCOMPARE(card->findChild<QLabel *>("lblFile02")->text(), QString("pianta.pdf"));
        card->save();
        const Record saved = readRecord(archivePath(), layout(), 1);
        QCOMPARE(saved.text(u"File02"), QString("pianta.pdf"));
        QCOMPARE(saved.text(u"Desc02"), QString("Planimetria"));
    }

    // Hovering over a command puts its help text on the status line. Hovering over frames, the
    // command bar and the window itself clears the line.
    void statusLineDescribesTheCommands_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("text");
        QTest::newRow("new") << "cmdNuovo"
                             << "Prepara la schermata per l'inserimento di una nuova scheda.";
        QTest::newRow("duplicate") << "cmdDuplica"
            << "Prepara la schermata per l'inserimento di una nuova scheda duplicando i dati correnti.";
        QTest::newRow("discounted") << "cmdScontate"
            << "Visualizza il riepilogo dei servizi con tariffa scontata.";
        QTest::newRow("import") << "impPersona"
            << "Importa i dati dall'archivio anagrafico dei clienti.";
        QTest::newRow("browse") << "btnSfoglia"
            << "Seleziona il file del modulo da allegare alla scheda corrente.";
        QTest::newRow("open") << "btnApri" << "Apri il file del modulo allegato alla scheda corrente.";
        QTest::newRow("clear") << "imgCancella01"
            << "Cancella la copia digitale del modulo per la richiesta del servizio.";
        QTest::newRow("flag") << "chkTarScontata"
            << "Spunta questa casella per indicare che il servizio viene fornito a tariffa scontata.";
        QTest::newRow("section frame clears") << "fraInformazioni" << "";
        QTest::newRow("command bar clears") << "panComandi" << "";
        // The maximised window around the card's fixed panel.
        QTest::newRow("window background clears") << "TfrmTariffario" << "";
    }
    // The status line is preset to "before", so an empty expected text shows that it was actually
    // cleared. findChild does not search the object it is called on, so the window itself is
    // matched by its object name.
    void statusLineDescribesTheCommands()
    {
        QFETCH(QString, control);
        QFETCH(QString, text);
        auto *status = card->findChild<QLabel *>("panInfo");
        status->setText("before");
        QWidget *w = card->objectName() == control ? card.get() : card->findChild<QWidget *>(control);
        QVERIFY(w);
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QApplication::sendEvent(w, &enter);
        QCOMPARE(status->text(), text);
    }

    // The address is trimmed and handed to the shell as a mailto URL.
    void emailOpensTheMailProgram()
    {
        edit("txtEmail")->setText("  studio@example.it ");
        click("btnEmail");
        QCOMPARE(platform->shell.opened.size(), 1);
        QCOMPARE(platform->shell.opened.first().toString(), QString("mailto:studio@example.it"));
    }

    // Append rows save a filled new card. Update rows change record 1 and save it. Browse rows try
    // Next from a new card, which would go to record 1.
    void archiveFailureKeepsTheCard_data()
    {
        QTest::addColumn<IoStep>("step");
        QTest::addColumn<bool>("saving");
        QTest::addColumn<bool>("append");
        QTest::newRow("append, open") << IoStep::Open << true << true;
        QTest::newRow("append, write") << IoStep::Write << true << true;
        QTest::newRow("append, lock") << IoStep::Lock << true << true;
        QTest::newRow("append, close") << IoStep::Close << true << true;
        QTest::newRow("update, write") << IoStep::Write << true << false;
        QTest::newRow("update, close") << IoStep::Close << true << false;
        QTest::newRow("browse, open") << IoStep::Open << false << false;
        QTest::newRow("browse, read") << IoStep::Read << false << false;
    }
    // Each run shows one error message with the file-access text. A close that fails during an
    // append comes after the write, so the card becomes record 3. In every other case the card
    // keeps its values, and only close failures may leave the archive bytes changed. The same
    // command is then repeated without the fault.
    void archiveFailureKeepsTheCard()
    {
        QFETCH(IoStep, step);
        QFETCH(bool, saving);
        QFETCH(bool, append);
        writeArchive(2);
        if (!append) {
            card->browse(Browse::First);
            edit("txtTipologia")->setText("modificata");
        } else {
            fillMandatory();
        }
        const kit::CardValues before = card->values();
        const QByteArray bytes = archiveBytes();
        {
            FaultyFileSystem faulty;
            faulty.failAt(step);
            faulty.onlyFiles(QStringLiteral("Tariffario.arx")); // not the append's lock file
            if (saving)
                card->save();
            else
                card->browse(Browse::Next);
            QVERIFY(faulty.triggered());
        }
        QCOMPARE(platform->dialogs.shown.size(), 1);
        QCOMPARE(platform->dialogs.last()->kind, MessageKind::Error);
        QCOMPARE(platform->dialogs.lastText(), FileAccessErrorText());
        if (step == IoStep::Close && append) {
            // The record was completely written before the close failed: the
            // card is now that record, and trying again overwrites it.
            QCOMPARE(position(), QString("3"));
            QCOMPARE(countRecords(archivePath(), layout()), 3);
        } else {
            QCOMPARE(card->values(), before);
        }
        if (step != IoStep::Close) // a failed close comes after the write
            QCOMPARE(archiveBytes(), bytes);
        // The window stays usable: the same command works once the fault is gone.
        platform->dialogs.clear();
        if (saving)
            card->save();
        else
            card->browse(Browse::Next);
        // On the retry, a save shows one information message and a browse shows none. The record
        // count stays at 3, because the retry after a failed close overwrites record 3, while
        // after any other failure it appends the record once.
        QCOMPARE(platform->dialogs.shown.size(), saving ? 1 : 0);
        if (saving)
            QCOMPARE(platform->dialogs.last()->kind, MessageKind::Information);
        if (saving && append)
            QCOMPARE(countRecords(archivePath(), layout()), 3); // never a copy
    }
};

QTEST_MAIN(TestTariffario)
#include "test_tariffario.moc"
