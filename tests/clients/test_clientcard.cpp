// The client card driven as a user drives it: typing, Enter, the command
// pictures, the archive it writes and reads back.
#include "clients/anagrafica.h"
#include "kit/conventions.h"
#include "kit/attachments.h"
#include "lists/handover.h"
#include "support/faultyfs.h"
#include "platform/testing.h"
#include "platform/texts.h"
#include "store/recordfile.h"
#include "store/values.h"
#include "support/tempfolder.h"
#include "support/windows.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QEnterEvent>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <functional>

using namespace pratelia;
using namespace pratelia::clients;
using pratelia::testing::FaultyFileSystem;
using pratelia::testing::TempProgramFolder;
using pratelia::testing::TestPlatform;

// Registering both enums lets QTest::addColumn keep MessageKind and IoStep values in the rows of
// data-driven tests.
Q_DECLARE_METATYPE(pratelia::MessageKind)
Q_DECLARE_METATYPE(pratelia::IoStep)

namespace {

// The separator the card's messages are expected to put between the problem and the advice that
// follows it.
const QString kBreaks = QStringLiteral("\n\r\n\r");

// The card's edit fields in their Enter order with the number of
// characters each takes.
const QList<QPair<QString, int>> kEditFields = {
    {"Cognome", 50},     {"Nome", 50},         {"CodFisc", 16},   {"Sesso", 1},
    {"DataNasc", 10},    {"ComuneNasc", 50},   {"ProvNasc", 2},   {"Iva", 11},
    {"Indirizzo", 50},   {"Cap", 5},           {"ComuneRes", 50}, {"ProvRes", 2},
    {"Stato", 50},       {"Familiari", 250},   {"Recapito", 50},  {"TelCasa", 50},
    {"TelCel", 50},      {"TelUff", 50},       {"Fax", 50},       {"Email", 50},
    {"Qualifiche", 250}, {"Professione", 50},  {"Iban", 27},      {"Intestatario", 50},
    {"Banca", 50},       {"Carta", 50},        {"ScadeCarta", 10}, {"Prodotti", 250},
    {"Pagamento", 120},  {"Note", 250},        {"TipoDoc", 50},   {"NumDoc", 50},
    {"EnteRil", 50},     {"DataRil", 10},      {"DataSca", 10},   {"Codice", 30},
    {"Categoria", 50},   {"Zona", 50},         {"Acquisto", 50},  {"Decorrenza", 10},
    {"Scadenza", 10},    {"Preavviso", 3},     {"Totale", 15},    {"Frazionamento", 50},
    {"Rata", 15},
};
// Six fields the card keeps in labels rather than edit fields: only the attach window fills them,
// so tests set them with set() on "lbl" plus the name.
const QStringList kHiddenFields = {"File01", "File02", "File03", "Desc01", "Desc02", "Desc03"};

// Runs `act` on the modal window that the next command opens.
void onNextModal(std::function<void(QWidget *)> act, bool *ran = nullptr)
{
    // A zero-delay timer fires only once the command's modal window is running its own event loop,
    // so activeModalWidget is that window; if no modal opened, ran is left false and act is
    // skipped.
    QTimer::singleShot(0, [act, ran] {
        QWidget *w = QApplication::activeModalWidget();
        if (ran)
            *ran = w != nullptr;
        if (w)
            act(w);
    });
}

// QVERIFY returns only from this helper, so a missing or disabled button records a failure without
// clicking, and the caller goes on.
void clickChild(QWidget *w, const QString &name)
{
    auto *b = w->findChild<QAbstractButton *>(name);
    QVERIFY2(b, qPrintable(name));
    QVERIFY2(b->isEnabled(), qPrintable(name + " is disabled"));
    b->click();
}

// Builds a record that passes the card's save checks (dates 01/01/2024 to 01/02/2024) and marks it
// with n in Preavviso, File01 and Desc03. For n = 2 a browse test expects Preavviso "2", lblFile01
// "doc2.pdf" and lblDesc03 "descrizione 2".
Record clientRecord(const QString &surname, const QString &name, int n)
{
    Record r(layouts::cliente());
    r.setText(QStringLiteral("Cognome"), surname);
    r.setText(QStringLiteral("Nome"), name);
    r.setText(QStringLiteral("ProvRes"), QStringLiteral("RM"));
    r.setText(QStringLiteral("Decorrenza"), QStringLiteral("01/01/2024"));
    r.setText(QStringLiteral("Scadenza"), QStringLiteral("01/02/2024"));
    r.setText(QStringLiteral("Preavviso"), QString::number(n));
    r.setText(QStringLiteral("Totale"), QStringLiteral("100,00"));
    r.setText(QStringLiteral("Rata"), QStringLiteral("10,00"));
    r.setText(QStringLiteral("File01"), QStringLiteral("doc%1.pdf").arg(n));
    r.setText(QStringLiteral("Desc03"), QStringLiteral("descrizione %1").arg(n));
    return r;
}

// The records of the client archive as pratelia-cli prints them.
QList<QJsonObject> dumpClients(const TempProgramFolder &folder)
{
    // Runs pratelia-cli dump on Clienti.arx and parses one JSON object per output line; a failed
    // dump only warns, so the caller's record count catches it.
    const auto r = pratelia::testing::runCli(
        {QStringLiteral("dump"), folder.file(QStringLiteral("Clienti.arx"))});
    if (r.exitCode != 0)
        qWarning("dump failed: %s", qPrintable(r.err));
    QList<QJsonObject> out;
    for (const QString &line : r.out.split(u'\n', Qt::SkipEmptyParts))
        out << QJsonDocument::fromJson(line.toUtf8()).object();
    return out;
}

} // namespace

// init gives every test a new program folder, test platform and shown card; dialogs, shell
// openings and today's date all go through m_platform, and the test reads them back from there.
class TestClientCard : public QObject {
    Q_OBJECT

    std::unique_ptr<TempProgramFolder> m_folder;
    // The platform the card talks to: it records shown messages in dialogs.shown, opened URLs in
    // shell.opened, takes answers and chosen files through chooseNext and answerNext, and sets
    // today's date through clock.
    std::unique_ptr<TestPlatform> m_platform;
    // The client card under test; it is shown and made active in init so focus and key clicks
    // reach it.
    std::unique_ptr<TfrmAnagrafica> m_card;

    QString archive() const { return m_folder->file(QStringLiteral("Clienti.arx")); }
    // qFatal stops the whole run, so a control name that no widget carries fails at once instead
    // of giving a null widget to the test.
    QWidget *control(const QString &name) const
    {
        QWidget *w = m_card->findChild<QWidget *>(name);
        if (!w)
            qFatal("no control %s", qPrintable(name));
        return w;
    }
    // An editable combo box such as txtProvRes is reached through its line edit; any widget that
    // is neither a combo box nor a line edit gives null.
    QLineEdit *edit(const QString &name) const
    {
        QWidget *w = control(name);
        if (auto *box = qobject_cast<QComboBox *>(w))
            return box->lineEdit();
        return qobject_cast<QLineEdit *>(w);
    }
    // Labels, such as lblPosizione and the hidden lblFile01, are read directly; every other
    // control through its line edit.
    QString text(const QString &name) const
    {
        QWidget *w = control(name);
        if (auto *l = qobject_cast<QLabel *>(w))
            return l->text();
        return edit(name)->text();
    }
    // QLineEdit::setText puts text in without validating it, so set() can place values that typing
    // would filter out, such as a blank surname or "domani" as a date.
    void set(const QString &name, const QString &value)
    {
        QWidget *w = control(name);
        if (auto *l = qobject_cast<QLabel *>(w))
            l->setText(value);
        else
            edit(name)->setText(value);
    }
    // The number of the record the card shows, empty on a new card.
    QString position() const { return text(QStringLiteral("lblPosizione")); }
    void click(const QString &name) { clickChild(m_card.get(), name); }
    // Walks up from the focused widget to its first named parent, skipping Qt's own "qt_" names,
    // so the line edit inside txtProvRes reports as txtProvRes.
    QString focusName() const
    {
        for (QWidget *w = QApplication::focusWidget(); w; w = w->parentWidget())
            if (!w->objectName().isEmpty() && !w->objectName().startsWith(u"qt_"))
                return w->objectName();
        return QString();
    }
    // Appends records 1 to records, record n with surname "Cliente n" and name "Nome n".
    void fillArchive(int records)
    {
        for (int n = 1; n <= records; ++n)
            appendRecord(archive(), clientRecord(QStringLiteral("Cliente %1").arg(n),
                                                 QStringLiteral("Nome %1").arg(n), n));
    }
    // Puts record number on the card without reading the archive, so a test can start past the
    // archive's end; 0 leaves the new card as it is.
    void startAt(int number)
    {
        if (number > 0)
            m_card->showRecord(clientRecord(QStringLiteral("Cliente %1").arg(number),
                                            QStringLiteral("Nome %1").arg(number), number),
                               number);
    }

private slots:
    // The card must be the active window for setFocus and QTest key clicks to reach its fields.
    void init()
    {
        m_folder = std::make_unique<TempProgramFolder>();
        m_platform = std::make_unique<TestPlatform>();
        m_card = std::make_unique<TfrmAnagrafica>();
        m_card->show();
        QApplication::setActiveWindow(m_card.get());
        QVERIFY(QTest::qWaitForWindowActive(m_card.get()));
    }

    // Teardown runs in the reverse order of init: the card goes before the platform and folder
    // that were set up ahead of it.
    void cleanup()
    {
        m_card.reset();
        m_platform.reset();
        m_folder.reset();
    }

    // The unshown card shows its status text from construction; the dates of 10/05/2024 are the
    // test clock's today, which the card reads again each time it is shown.
    void opensOnANewCard()
    {
        TfrmAnagrafica unseen;
        QCOMPARE(unseen.findChild<QLabel *>(QStringLiteral("panInfo"))->text(),
                 QStringLiteral("Pronto per salvare una nuova scheda..."));
        QCOMPARE(m_card->windowTitle(), QStringLiteral(" Pratelia - Anagrafica Clienti"));
        QCOMPARE(text("txtDecorrenza"), QStringLiteral("10/05/2024"));
        QCOMPARE(text("txtScadenza"), QStringLiteral("10/05/2024"));
        QCOMPARE(text("txtPreavviso"), QStringLiteral("0"));
        QCOMPARE(text("txtTotale"), QStringLiteral("0,00"));
        QCOMPARE(text("txtRata"), QStringLiteral("0,00"));
        QCOMPARE(text("txtCognome"), QString());
        QCOMPARE(position(), QString());
        QCOMPARE(focusName(), QStringLiteral("txtCognome"));

        // A card left on a stored client and shown again from the menu
        // starts over, hidden labels included.
        fillArchive(2);
        // A stored record on the card before it is hidden, so the reset has something to undo.
        click("cmdUltimo");
        QCOMPARE(position(), QStringLiteral("2"));
        // Moving the clock shows that the reset reads today again: Decorrenza comes back as
        // 31/01/2025.
        m_platform->clock.setToday(QDate(2025, 1, 31));
        m_card->hide();
        m_card->show();
        QCOMPARE(position(), QString());
        QCOMPARE(text("txtCognome"), QString());
        QCOMPARE(text("txtProvRes"), QString());
        QCOMPARE(text("lblFile01"), QString());
        QCOMPARE(text("lblDesc03"), QString());
        QCOMPARE(text("txtDecorrenza"), QStringLiteral("31/01/2025"));
        // Index -1: the empty province box has no list entry selected.
        QCOMPARE(qobject_cast<QComboBox *>(control("txtProvRes"))->currentIndex(), -1);

        // So does Nuovo.
        click("cmdPrimo");
        set("txtNote", QStringLiteral("appunto"));
        // Nuovo clears the note typed on record 1 and the hidden labels that record filled.
        click("cmdNuovo");
        QCOMPARE(position(), QString());
        QCOMPARE(text("txtNote"), QString());
        QCOMPARE(text("lblFile01"), QString());
    }

    // The first save appends and numbers the card; later saves of that card rewrite the same
    // record, so the file stays one 4043-byte record.
    void firstSaveAppendsLaterSavesUpdate()
    {
        set("txtCognome", QStringLiteral("  Rossi "));
        set("txtNome", QStringLiteral("Mario"));
        click("cmdSalva");
        QCOMPARE(m_platform->dialogs.shown.size(), 1);
        QCOMPARE(m_platform->dialogs.last()->kind, MessageKind::Information);
        QCOMPARE(m_platform->dialogs.lastText(),
                 QStringLiteral("La scheda corrente è stata inserita in archivio."));
        QCOMPARE(position(), QStringLiteral("1"));
        QCOMPARE(QFileInfo(archive()).size(), 4043);

        set("txtNome", QStringLiteral("Maria"));
        click("cmdSalva");
        QCOMPARE(m_platform->dialogs.lastText(),
                 QStringLiteral("Le modifiche apportate alla scheda corrente sono state salvate "
                                "in archivio."));
        QCOMPARE(position(), QStringLiteral("1"));
        QCOMPARE(QFileInfo(archive()).size(), 4043);
        const Record stored = readRecord(archive(), layouts::cliente(), 1);
        QCOMPARE(stored.text(QStringLiteral("Nome")), QStringLiteral("Maria"));
        QCOMPARE(stored.text(QStringLiteral("Cognome")), QStringLiteral("Rossi"));
        // The first byte is Cognome's length byte: "  Rossi " is stored trimmed, 5 characters.
        QCOMPARE(int(quint8(stored.bytes().at(0))), 5);
        // The block of a card saved without touching it.
        QCOMPARE(stored.text(QStringLiteral("Decorrenza")), QStringLiteral("10/05/2024"));
        QCOMPARE(stored.text(QStringLiteral("Preavviso")), QStringLiteral("0"));
        QCOMPARE(stored.text(QStringLiteral("Rata")), QStringLiteral("0,00"));

        // A new card goes after the records already there.
        click("cmdNuovo");
        set("txtCognome", QStringLiteral("Bianchi"));
        set("txtNome", QStringLiteral("Anna"));
        click("cmdSalva");
        // The card left by Nuovo is saved after record 1 and becomes record 2.
        QCOMPARE(position(), QStringLiteral("2"));
        QCOMPARE(countRecords(archive(), layouts::cliente()), 2);
        QCOMPARE(readRecord(archive(), layouts::cliente(), 1).text(QStringLiteral("Nome")),
                 QStringLiteral("Maria"));
    }

    // Each row is a card the save refuses. The columns give what goes into the five checked
    // fields, the message kind and text expected, and where the focus ends up.
    void saveChecks_data()
    {
        QTest::addColumn<QString>("cognome");
        QTest::addColumn<QString>("nome");
        QTest::addColumn<QString>("decorrenza");
        QTest::addColumn<QString>("scadenza");
        QTest::addColumn<QString>("preavviso");
        QTest::addColumn<MessageKind>("kind");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus"); // txtNote: the focus stayed there

        // Missing values are reported with Warning, in the order surname, name, start, due date,
        // notice, and only the first one found is shown.
        const QString needed = QStringLiteral("Attenzione: per salvare la scheda è necessario indicare ");
        const QString surname = needed + QStringLiteral("il cognome del cliente.");
        const QString name = needed + QStringLiteral("il nome del cliente.");
        const QString start = needed + QStringLiteral("la data di decorrenza dell'acquisto rateale effettuato.");
        const QString due = needed + QStringLiteral("la data di scadenza della prossima rata.");
        const QString notice = needed + QStringLiteral("i giorni di preavviso.");
        const QString valid = QStringLiteral(
            "Per poter salvare la scheda è necessario indicare una data valida nel formato gg/mm/aaaa.");
        const QString d = QStringLiteral("10/05/2024");
        const auto W = MessageKind::Warning;
        const auto P = MessageKind::Plain;

        // A surname of blanks counts as missing, and a card with nothing at all reports only the
        // surname.
        QTest::newRow("no surname") << "" << "Mario" << d << d << "0" << W << surname << "txtCognome";
        QTest::newRow("blank surname") << "   " << "Mario" << d << d << "0" << W << surname << "txtCognome";
        QTest::newRow("nothing at all") << "" << "" << "" << "" << "" << W << surname << "txtCognome";
        QTest::newRow("no name") << "Rossi" << "" << d << d << "0" << W << name << "txtNome";
        QTest::newRow("no start date") << "Rossi" << "Mario" << "" << "" << "" << W << start << "txtDecorrenza";
        // The start date 31/02/2024 does not exist, yet the missing due date is reported: every
        // check for an empty field comes before the date checks.
        QTest::newRow("no due date") << "Rossi" << "Mario" << "31/02/2024" << " " << "" << W << due << "txtScadenza";
        // Both dates are invalid here and the start date is the one reported; the notice days are
        // empty too, so the date checks also come before the notice check.
        QTest::newRow("start date does not exist")
            << "Rossi" << "Mario" << "31/02/2024" << "30/02/2024" << "" << P
            << "Attenzione: la data di decorrenza 31/02/2024 non esiste." + kBreaks + valid
            << "txtDecorrenza";
        QTest::newRow("start date is not a date")
            << "Rossi" << "Mario" << "domani" << d << "0" << P
            << "Attenzione: la data di decorrenza domani non esiste." + kBreaks + valid
            << "txtDecorrenza";
        QTest::newRow("due date does not exist")
            << "Rossi" << "Mario" << d << "29/02/2023" << "" << P
            << "Attenzione: la data di scadenza 29/02/2023 non esiste." + kBreaks + valid
            << "txtScadenza";
        QTest::newRow("due date before start")
            << "Rossi" << "Mario" << "10/05/2024" << "09/05/2024" << "" << P
            << "Attenzione: la data di scadenza della prossima rata (09/05/2024) non può essere "
               "anteriore a quella di decorrenza (10/05/2024)."
                   + kBreaks
                   + "Per poter salvare la scheda è necessario indicare un intervallo di tempo valido."
            << "txtNote";
        // As text "31/12/2024" sorts after "01/01/2025", yet it is refused, so the dates are
        // compared as dates, and focus stays where it was.
        QTest::newRow("due date a year before start")
            << "Rossi" << "Mario" << "01/01/2025" << "31/12/2024" << "0" << P
            << "Attenzione: la data di scadenza della prossima rata (31/12/2024) non può essere "
               "anteriore a quella di decorrenza (01/01/2025)."
                   + kBreaks
                   + "Per poter salvare la scheda è necessario indicare un intervallo di tempo valido."
            << "txtNote";
        // A single blank counts as no notice days, reported once both dates pass.
        QTest::newRow("no notice days") << "Rossi" << "Mario" << d << d << " " << W << notice << "txtPreavviso";
    }

    void saveChecks()
    {
        QFETCH(QString, cognome);
        QFETCH(QString, nome);
        QFETCH(QString, decorrenza);
        QFETCH(QString, scadenza);
        QFETCH(QString, preavviso);
        QFETCH(MessageKind, kind);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        set("txtCognome", cognome);
        set("txtNome", nome);
        set("txtDecorrenza", decorrenza);
        set("txtScadenza", scadenza);
        set("txtPreavviso", preavviso);
        // Focus waits in txtNote, so a check that does not move it leaves focusName on txtNote.
        control("txtNote")->setFocus();
        click("cmdSalva");
        QCOMPARE(m_platform->dialogs.shown.size(), 1);
        QCOMPARE(m_platform->dialogs.last()->kind, kind);
        QCOMPARE(m_platform->dialogs.lastText(), message);
        QCOMPARE(focusName(), focus);
        // A refused save writes nothing: no archive file and no record number.
        QVERIFY(!QFileInfo::exists(archive()));
        QCOMPARE(position(), QString());
    }

    // Due date equal to start is accepted, and day, month and year order counts: "31/12/2023"
    // before "01/01/2024" passes although as text it sorts after.
    void acceptedDates_data()
    {
        QTest::addColumn<QString>("decorrenza");
        QTest::addColumn<QString>("scadenza");
        QTest::newRow("same day") << "10/05/2024" << "10/05/2024";
        QTest::newRow("next day") << "09/05/2024" << "10/05/2024";
        QTest::newRow("leap day") << "29/02/2024" << "01/03/2024";
        QTest::newRow("across years") << "31/12/2023" << "01/01/2024";
    }

    void acceptedDates()
    {
        QFETCH(QString, decorrenza);
        QFETCH(QString, scadenza);
        set("txtCognome", QStringLiteral("Rossi"));
        set("txtNome", QStringLiteral("Mario"));
        set("txtDecorrenza", decorrenza);
        set("txtScadenza", scadenza);
        click("cmdSalva");
        QCOMPARE(m_platform->dialogs.lastText(),
                 QStringLiteral("La scheda corrente è stata inserita in archivio."));
        const Record stored = readRecord(archive(), layouts::cliente(), 1);
        QCOMPARE(stored.text(QStringLiteral("Decorrenza")), decorrenza);
        QCOMPARE(stored.text(QStringLiteral("Scadenza")), scadenza);
    }

    // start 0 is a new card; shown is the record the card ends on; loaded tells whether the card
    // was replaced, which clears the unsaved note.
    void browse_data()
    {
        QTest::addColumn<int>("start"); // 0: a new card
        QTest::addColumn<QString>("command");
        QTest::addColumn<int>("shown"); // the record shown afterwards
        QTest::addColumn<bool>("loaded");
        QTest::newRow("next from a new card") << 0 << "cmdAvanti" << 1 << true;
        QTest::newRow("next from 1") << 1 << "cmdAvanti" << 2 << true;
        // Next from the last record and previous from the first leave the card, and its unsaved
        // note, as they were, with no message.
        QTest::newRow("next from the last") << 3 << "cmdAvanti" << 3 << false;
        QTest::newRow("previous from 3") << 3 << "cmdIndietro" << 2 << true;
        QTest::newRow("previous from 2") << 2 << "cmdIndietro" << 1 << true;
        QTest::newRow("previous from 1") << 1 << "cmdIndietro" << 1 << false;
        QTest::newRow("previous from a new card") << 0 << "cmdIndietro" << 1 << true;
        QTest::newRow("first from 3") << 3 << "cmdPrimo" << 1 << true;
        QTest::newRow("first from a new card") << 0 << "cmdPrimo" << 1 << true;
        QTest::newRow("last from 1") << 1 << "cmdUltimo" << 3 << true;
        QTest::newRow("last from a new card") << 0 << "cmdUltimo" << 3 << true;
        // A card beyond the end of an archive that was replaced meanwhile.
        QTest::newRow("previous from beyond the end") << 5 << "cmdIndietro" << 3 << true;
        QTest::newRow("next from beyond the end") << 5 << "cmdAvanti" << 5 << false;
    }

    // The note is typed after the starting record is shown, so a cleared note means a record was
    // read onto the card.
    void browse()
    {
        QFETCH(int, start);
        QFETCH(QString, command);
        QFETCH(int, shown);
        QFETCH(bool, loaded);
        fillArchive(3);
        startAt(start);
        set("txtNote", QStringLiteral("non salvato"));
        click(command);
        QVERIFY(m_platform->dialogs.shown.isEmpty());
        QCOMPARE(position(), QString::number(shown));
        QCOMPARE(text("txtNote"), loaded ? QString() : QStringLiteral("non salvato"));
        QCOMPARE(text("txtCognome"), QStringLiteral("Cliente %1").arg(shown));
        QCOMPARE(text("txtPreavviso"), QString::number(shown));
        QCOMPARE(text("txtProvRes"), QStringLiteral("RM"));
        QCOMPARE(text("lblFile01"), QStringLiteral("doc%1.pdf").arg(shown));
        QCOMPARE(text("lblDesc03"), QStringLiteral("descrizione %1").arg(shown));
    }

    // The search and the list of instalments due put a record onto the
    // card by control names; the card is then that record.
    void recordHandedOverIsSavedInPlace()
    {
        fillArchive(3);
        const Record second = readRecord(archive(), layouts::cliente(), 2);
        // handOver fills the card from the record's view and takes 2 as its position; saving then
        // rewrites record 2 in place.
        lists::handOver(m_card.get(), lists::HandOver{true, {}}, second.view(), 2);
        QCOMPARE(position(), QStringLiteral("2"));
        QCOMPARE(text("txtCognome"), QStringLiteral("Cliente 2"));
        QCOMPARE(text("txtProvRes"), QStringLiteral("RM"));
        // The province arrives as text with no list entry selected, and the cursor goes back to
        // the start of the surname.
        QCOMPARE(qobject_cast<QComboBox *>(control("txtProvRes"))->currentIndex(), -1);
        QCOMPARE(text("lblFile01"), QStringLiteral("doc2.pdf"));
        QCOMPARE(edit("txtCognome")->cursorPosition(), 0);
        set("txtNome", QStringLiteral("Nome cambiato"));
        click("cmdSalva");
        QCOMPARE(countRecords(archive(), layouts::cliente()), 3);
        Record expected = second;
        expected.setText(QStringLiteral("Nome"), QStringLiteral("Nome cambiato"));
        // The whole stored record matches byte for byte, with only Nome changed, so fields the
        // card shows nowhere come back unchanged.
        QCOMPARE(readRecord(archive(), layouts::cliente(), 2).bytes(), expected.bytes());
    }

    // message tells whether the "no records" information appears; position is the record number
    // expected afterwards. Previous from record 1 shows nothing: being at the first record stops
    // it before the archive is read.
    void browseEmptyArchive_data()
    {
        QTest::addColumn<bool>("fileExists");
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("message");
        QTest::addColumn<QString>("position");
        QTest::newRow("first, no file") << false << 0 << "cmdPrimo" << true << "";
        QTest::newRow("first") << true << 0 << "cmdPrimo" << true << "";
        QTest::newRow("last") << true << 0 << "cmdUltimo" << true << "";
        QTest::newRow("next") << true << 0 << "cmdAvanti" << true << "";
        QTest::newRow("next from a card") << true << 4 << "cmdAvanti" << true << "";
        QTest::newRow("previous") << true << 0 << "cmdIndietro" << true << "";
        QTest::newRow("previous from 3") << true << 3 << "cmdIndietro" << true << "3";
        QTest::newRow("previous from 1") << true << 1 << "cmdIndietro" << false << "1";
        QTest::newRow("last from a card") << true << 2 << "cmdUltimo" << true << "2";
    }

    void browseEmptyArchive()
    {
        QFETCH(bool, fileExists);
        QFETCH(int, start);
        QFETCH(QString, command);
        QFETCH(bool, message);
        QFETCH(QString, position);
        // An existing file of zero bytes; the first row checks the same message without any file.
        if (fileExists)
            m_folder->write(QStringLiteral("Clienti.arx"), QByteArray());
        startAt(start);
        const QString surname = text("txtCognome");
        click(command);
        if (message) {
            QCOMPARE(m_platform->dialogs.shown.size(), 1);
            QCOMPARE(m_platform->dialogs.last()->kind, MessageKind::Information);
            QCOMPARE(m_platform->dialogs.lastText(),
                     QStringLiteral("L'archivio non contiene nessuna scheda."));
        } else {
            QVERIFY(m_platform->dialogs.shown.isEmpty());
        }
        QCOMPARE(this->position(), position);
        // Whatever the command does with the empty archive, the card's surname is untouched.
        QCOMPARE(text("txtCognome"), surname);
    }

    // Each row types keys into a field and expects its filters: letters upper-cased, length cut at
    // the field's limit, blanks or other characters swallowed. "mf" in txtSesso keeps only "M",
    // the limit being 1; "1.500,5e" in txtTotale keeps "1500,5".
    void typing_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");
        QTest::newRow("tax code upper-cased") << "txtCodFisc" << "rssmra80a01h501u" << "RSSMRA80A01H501U";
        QTest::newRow("tax code limit") << "txtCodFisc" << "rssmra80a01h501uxyz" << "RSSMRA80A01H501U";
        QTest::newRow("tax code blanks") << "txtCodFisc" << " rss mra" << "RSSMRA";
        QTest::newRow("sex") << "txtSesso" << "mf" << "M";
        QTest::newRow("VAT number swallows letters") << "txtIva" << "01a23b4567890" << "01234567890";
        QTest::newRow("card number swallows blanks") << "txtCarta" << "4111 1111-1111" << "411111111111";
        QTest::newRow("notice days") << "txtPreavviso" << "1x05" << "105";
        QTest::newRow("total keeps the comma") << "txtTotale" << "1.500,5e" << "1500,5";
        QTest::newRow("instalment limit") << "txtRata" << "12345678901234567890" << "123456789012345";
        QTest::newRow("PEC trimmed") << "txtFax" << "  studio@pec.it " << "studio@pec.it";
        QTest::newRow("e-mail trimmed") << "txtEmail" << " a b" << "ab";
        QTest::newRow("IBAN") << "txtIban" << "it60 x054 2811" << "IT60X0542811";
        QTest::newRow("province of birth") << "txtProvNasc" << "rma" << "RM";
        // The residence province takes a code the list does not hold, upper-cased and without the
        // blank.
        QTest::newRow("province not in the list") << "txtProvRes" << " zz" << "ZZ";
        // The surname has no filter: case and the leading blank stay as typed.
        QTest::newRow("surname as typed") << "txtCognome" << " de luca" << " de luca";
        QTest::newRow("date of birth limit") << "txtDataNasc" << "01/01/19801" << "01/01/1980";
    }

    void typing()
    {
        QFETCH(QString, field);
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        QWidget *w = control(field);
        // The field is cleared first, since a new card can already hold a default such as "0" or
        // "0,00".
        edit(field)->clear();
        w->setFocus();
        // keyClicks sends real key events, so the field's filters apply, unlike set().
        QTest::keyClicks(w, keys);
        QCOMPARE(text(field), shown);
    }

    // The province list holds 112 codes, from AG to VV. Taking the focus drops the selected list
    // entry (index -1) but keeps the text shown.
    void provinceBoxTakesTheFocusWithNoEntrySelected()
    {
        auto *box = qobject_cast<QComboBox *>(control("txtProvRes"));
        QVERIFY(box && box->isEditable());
        QCOMPARE(box->count(), 112);
        QCOMPARE(box->itemText(0), QStringLiteral("AG"));
        QCOMPARE(box->itemText(111), QStringLiteral("VV"));
        box->setCurrentIndex(box->findText(QStringLiteral("MI")));
        control("txtCognome")->setFocus();
        box->setFocus();
        QCOMPARE(box->currentIndex(), -1);
        QCOMPARE(box->currentText(), QStringLiteral("MI"));
    }

    // What a filter swallows when typed is left out when pasted, and what
    // is saved is what the card shows.
    void pastingKeepsToTheFilters_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("stored");
        // Letters-only notice days leave the field empty, and the empty field is saved as "0".
        QTest::newRow("notice days, letters only") << "txtPreavviso" << "abc" << "0";
        QTest::newRow("notice days, digits among letters") << "txtPreavviso" << "1ab2" << "12";
        QTest::newRow("VAT number") << "txtIva" << "IT 01234567890" << "01234567890";
        QTest::newRow("card number with blanks") << "txtCarta" << "4111 1111 1111 1111" << "4111111111111111";
        // Pasted amounts go through the same normalising as typed ones: "€ 1500" keeps 1500 and
        // becomes "1500,00"; "1,2,3" cannot be read and becomes "0,00".
        QTest::newRow("amount with a currency") << "txtTotale" << "€ 1500" << "1500,00";
        QTest::newRow("amount that cannot be read") << "txtRata" << "1,2,3" << "0,00";
        QTest::newRow("tax code with blanks") << "txtCodFisc" << " rssmra80a01h501u " << "RSSMRA80A01H501U";
    }

    void pastingKeepsToTheFilters()
    {
        QFETCH(QString, field);
        QFETCH(QString, pasted);
        QFETCH(QString, stored);
        // The record's field name is the control name without its "txt" prefix.
        const QString name = field.mid(3);
        set(QStringLiteral("txtCognome"), QStringLiteral("Rossi"));
        set(QStringLiteral("txtNome"), QStringLiteral("Mario"));
        testing::paste(m_card.get(), field, pasted);
        // A real mouse click on Salva takes the focus from the pasted field before the save runs.
        QTest::mouseClick(control(QStringLiteral("cmdSalva")), Qt::LeftButton);
        QCOMPARE(text(field), stored);
        QCOMPARE(readRecord(archive(), layouts::cliente(), 1).text(name), stored);
    }

    // On leaving the field, the amount gets two decimals, or is rounded to four when it has more
    // ("1,23456" becomes "1,2346"), and an unreadable amount becomes "0,00". next is where Enter
    // moves the focus: after Rata it wraps to Cognome.
    void amountsNormalisedOnLeaving_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("next");
        QTest::newRow("1500") << "txtTotale" << "1500" << "1500,00" << "txtFrazionamento";
        QTest::newRow("one decimal") << "txtTotale" << "12,5" << "12,50" << "txtFrazionamento";
        QTest::newRow("four decimals") << "txtTotale" << "1,23456" << "1,2346" << "txtFrazionamento";
        QTest::newRow("two commas") << "txtTotale" << "1,2,3" << "0,00" << "txtFrazionamento";
        QTest::newRow("empty") << "txtRata" << "" << "0,00" << "txtCognome";
        QTest::newRow("instalment") << "txtRata" << "0,5" << "0,50" << "txtCognome";
        // The record keeps 50 characters of the instalment: its normalised
        // text is kept whole although only 15 can be typed.
        QTest::newRow("instalment of 14 digits")
            << "txtRata" << "12345678901234" << "12345678901234,00" << "txtCognome";
    }

    void amountsNormalisedOnLeaving()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, next);
        QWidget *w = control(field);
        w->setFocus();
        edit(field)->clear();
        QTest::keyClicks(w, typed);
        QTest::keyClick(w, Qt::Key_Return);
        QCOMPARE(text(field), shown);
        QCOMPARE(focusName(), next);
        // Leaving the field with the mouse does the same.
        w->setFocus();
        // setText bypasses the key filters, so only leaving the field gives the normalised text
        // checked below.
        edit(field)->setText(typed);
        // Clicking Primo takes the focus from the field; with no archive it only adds a message.
        QTest::mouseClick(control(QStringLiteral("cmdPrimo")), Qt::LeftButton);
        QCOMPARE(text(field), shown);
    }

    // An instalment stored longer than can be typed comes onto the card
    // whole and goes back to the archive unchanged.
    void longInstalmentKeptWhole()
    {
        // A stored instalment longer than the 15 characters the card lets the user type.
        Record stored = clientRecord(QStringLiteral("Rossi"), QStringLiteral("Mario"), 1);
        stored.setText(QStringLiteral("Rata"), QStringLiteral("12345678901234,00"));
        appendRecord(archive(), stored);
        click("cmdPrimo");
        QCOMPARE(text("txtRata"), QStringLiteral("12345678901234,00"));
        click("cmdSalva");
        // Saving unchanged gives back the very same bytes: the card neither cuts nor renormalises
        // the long instalment.
        QCOMPARE(readRecord(archive(), layouts::cliente(), 1).bytes(), stored.bytes());
    }

    // Enter moves the focus through all 45 edit fields in kEditFields order: a full round starts
    // from the second field and ends back on Cognome.
    void enterGoesAroundTheFields()
    {
        QStringList visited;
        control("txtCognome")->setFocus();
        for (int i = 0; i < kEditFields.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            visited << focusName();
        }
        QStringList expected;
        for (int i = 1; i < kEditFields.size(); ++i)
            expected << "txt" + kEditFields[i].first;
        expected << QStringLiteral("txtCognome");
        QCOMPARE(visited, expected);
        QVERIFY(m_platform->dialogs.shown.isEmpty()); // Enter does not save
        QVERIFY(!QFileInfo::exists(archive()));
    }

    void focusFrameFollowsTheFocus()
    {
        // Each field has an eff frame named after it; it shows only while that field has the focus
        // and sits 4 pixels outside it on every side.
        auto *frame = m_card->findChild<QWidget *>(QStringLiteral("effCodFisc"));
        auto *other = m_card->findChild<QWidget *>(QStringLiteral("effProvNasc"));
        QVERIFY(frame && other);
        control("txtCodFisc")->setFocus();
        QVERIFY(frame->isVisible());
        QCOMPARE(frame->geometry(), control("txtCodFisc")->geometry().adjusted(-4, -4, 4, 4));
        control("txtProvNasc")->setFocus();
        QVERIFY(!frame->isVisible());
        QVERIFY(other->isVisible());
    }

    void statusTexts_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("status");
        QTest::newRow("cmdNuovo") << "cmdNuovo" << "Prepara la schermata per la registrazione di una nuova scheda.";
        QTest::newRow("cmdSalva") << "cmdSalva" << "Salva la scheda corrente in archivio.";
        QTest::newRow("cmdTrova") << "cmdTrova" << "Trova una scheda in archivio.";
        QTest::newRow("cmdCartella") << "cmdCartella" << "Gestisci la cartella abbinata alla scheda corrente.";
        QTest::newRow("cmdFile") << "cmdFile" << "Allega file alla scheda corrente.";
        QTest::newRow("cmdStampa") << "cmdStampa" << "Stampa la scheda corrente.";
        QTest::newRow("cmdPrimo") << "cmdPrimo" << "Visualizza la prima scheda in archivio.";
        QTest::newRow("cmdIndietro") << "cmdIndietro" << "Visualizza la scheda precedente in archivio.";
        QTest::newRow("cmdAvanti") << "cmdAvanti" << "Visualizza la scheda successiva in archivio.";
        QTest::newRow("cmdUltimo") << "cmdUltimo" << "Visualizza l'ultima scheda in archivio.";
        QTest::newRow("cmdEsporta") << "cmdEsporta" << "Esporta le schede in archivio in un file di Microsoft Excel.";
        QTest::newRow("cmdScaduti") << "cmdScaduti" << "Visualizza il riepilogo delle rate in scadenza o scadute.";
        QTest::newRow("cmdGuida") << "cmdGuida" << "Visualizza la guida in linea.";
        QTest::newRow("cmdEsci") << "cmdEsci" << "Esci da questa schermata di lavoro.";
        QTest::newRow("btnCodFisc") << "btnCodFisc" << "Controlla il codice fiscale.";
        QTest::newRow("btnIva") << "btnIva" << "Controlla il numero di partita IVA.";
        QTest::newRow("btnEmail") << "btnEmail" << "Invia una e-mail all'indirizzo indicato.";
        QTest::newRow("btnIban") << "btnIban" << "Controlla l'IBAN.";
        QTest::newRow("btnCarta") << "btnCarta" << "Controlla il numero di carta di credito.";
    }

    // Moving onto a command button puts its help text on panInfo, and moving onto the panel's
    // background clears it; each command also shows a pointing-hand cursor.
    void statusTexts()
    {
        QFETCH(QString, command);
        QFETCH(QString, status);
        auto *panInfo = m_card->findChild<QLabel *>(QStringLiteral("panInfo"));
        QVERIFY(panInfo);
        QWidget *button = control(command);
        QVERIFY(qobject_cast<QAbstractButton *>(button));
        QCOMPARE(button->cursor().shape(), Qt::PointingHandCursor);
        // The enter event is sent straight to the widget, so no real pointer movement is needed.
        QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
        QApplication::sendEvent(button, &enter);
        QCOMPARE(panInfo->text(), status);
        QEnterEvent background(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
        QApplication::sendEvent(m_card->panel(), &background);
        QCOMPARE(panInfo->text(), QString());
    }

    // The pointer goes from a command to the background beside it: the
    // status line clears, as it does over any background or panel.
    void statusClearedOverTheBackground_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("where");
        QTest::newRow("command bar beside its command") << "cmdSalva" << "bar";
        QTest::newRow("section beside its check button") << "btnCodFisc" << "section";
        QTest::newRow("gap between the two columns") << "cmdStampa" << "gap";
        QTest::newRow("window around the panel") << "cmdNuovo" << "window";
    }

    // Unlike statusTexts, this moves the real test pointer, so the card's own handling of leaving
    // a button and entering the background is what clears the text.
    void statusClearedOverTheBackground()
    {
        QFETCH(QString, command);
        QFETCH(QString, where);
        auto *panInfo = m_card->findChild<QLabel *>(QStringLiteral("panInfo"));
        QWidget *button = control(command);
        QWidget *bar = control(QStringLiteral("panComandi"));
        QPoint target; // in the card's coordinates
        if (where == QLatin1String("window")) {
            // A screen larger than the panel leaves the window's own
            // background around it.
            m_card->resize(m_card->panel()->width() + 200, m_card->panel()->height() + 100);
            QTRY_VERIFY(m_card->panel()->y() > 10);
            target = QPoint(4, 4);
        } else if (where == QLatin1String("bar")) {
            target = bar->mapTo(m_card.get(), QPoint(2, bar->height() / 2));
        } else if (where == QLatin1String("section")) {
            QWidget *section = button->parentWidget();
            target = section->mapTo(m_card.get(), QPoint(3, section->height() - 3));
        } else {
            QWidget *left = control(QStringLiteral("txtCognome"))->parentWidget();
            target = left->mapTo(m_card.get(), QPoint(left->width() + 5, left->height() / 2));
        }
        // The chosen point must be no button and no edit field, or the status text would change
        // for another reason.
        QWidget *under = m_card->childAt(target);
        QVERIFY(!qobject_cast<QAbstractButton *>(under) && !qobject_cast<QLineEdit *>(under));
        QTest::mouseMove(m_card.get(), button->mapTo(m_card.get(), button->rect().center()));
        QCOMPARE(panInfo->text(), qobject_cast<kit::CommandButton *>(button)->statusText());
        QTest::mouseMove(m_card.get(), target);
        QCOMPARE(panInfo->text(), QString());
    }

    // The address is trimmed and put after "mailto:" as the path: a "?" becomes %3F, so text after
    // it cannot turn into a query such as a bcc header; an empty field still opens "mailto:".
    void mailLink_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("link");
        QTest::newRow("address") << "mario.rossi@example.it" << "mailto:mario.rossi@example.it";
        QTest::newRow("no address") << "" << "mailto:";
        QTest::newRow("blanks around") << "  anna@example.it " << "mailto:anna@example.it";
        QTest::newRow("no headers slip in") << "a@b.it?bcc=c@d.it" << "mailto:a@b.it%3Fbcc=c@d.it";
    }

    void mailLink()
    {
        QFETCH(QString, address);
        QFETCH(QString, link);
        set("txtEmail", address);
        click("btnEmail");
        QCOMPARE(m_platform->shell.opened.size(), 1);
        const QUrl opened = m_platform->shell.opened.first();
        QCOMPARE(opened.toString(QUrl::FullyEncoded), link);
        QVERIFY(!opened.hasQuery());
        QCOMPARE(opened.scheme(), QStringLiteral("mailto"));
    }

    // Each command opens its window modally; window is the window's object name and memory the
    // text of its lblMemory label, checked only when given.
    void commandsOpenTheirWindows_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("memory"); // its mode word, when it has one
        QTest::newRow("search") << "cmdTrova" << "TfrmTrovaClienti" << "clienti";
        QTest::newRow("instalments due") << "cmdScaduti" << "TfrmDaRinnovare" << "";
        QTest::newRow("export") << "cmdEsporta" << "TfrmExpClienti" << "";
        QTest::newRow("help") << "cmdGuida" << "TfrmGuida" << "";
    }

    void commandsOpenTheirWindows()
    {
        QFETCH(QString, command);
        QFETCH(QString, window);
        QFETCH(QString, memory);
        QString seen, seenMemory;
        onNextModal([&](QWidget *w) {
            seen = w->objectName();
            if (auto *l = w->findChild<QLabel *>(QStringLiteral("lblMemory")))
                seenMemory = l->text();
            if (auto *d = qobject_cast<QDialog *>(w))
                d->done(QDialog::Rejected);
        });
        click(command);
        QCOMPARE(seen, window);
        if (!memory.isEmpty())
            QCOMPARE(seenMemory, memory);
        // Opening any of these windows leaves the archive absent or empty.
        QVERIFY(!QFileInfo::exists(archive()) || QFileInfo(archive()).size() == 0);
    }

    void esciShowsTheMenu()
    {
        QWidget menu;
        // The catalogue finds the start menu under the name TfrmAvvio; it is cleared straight
        // after the click, before any check can return, so no registration to the local widget
        // outlives this test.
        kit::WindowCatalogue::instance().add(QStringLiteral("TfrmAvvio"), &menu);
        set("txtCognome", QStringLiteral("non salvato"));
        click("cmdEsci");
        kit::WindowCatalogue::instance().clear();
        QVERIFY(menu.isVisible());
        QVERIFY(!m_card->isVisible());
        // The unsaved surname is dropped without a question and without writing the archive.
        QVERIFY(m_platform->dialogs.shown.isEmpty());
        QVERIFY(!QFileInfo::exists(archive()));
        m_card->show(); // back from the menu: a new card
        QCOMPARE(text("txtCognome"), QString());
    }

    // Which window a check button opens, and what it hands over. btnCodFisc picks by the field's
    // content: a 16-character tax code gives TfrmCodFisc, 11 digits give TfrmPartitaIva, and an
    // empty field TfrmCodFisc; blanks around the value are dropped on the way.
    void checkButtons_data()
    {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("windowField");
        QTest::addColumn<QString>("handed");
        QTest::newRow("tax code") << "btnCodFisc" << "txtCodFisc" << "RSSMRA80A01H501U"
                                  << "TfrmCodFisc" << "txtCodFisc" << "RSSMRA80A01H501U";
        QTest::newRow("company number") << "btnCodFisc" << "txtCodFisc" << "01234567890"
                                        << "TfrmPartitaIva" << "txtPartitaIva" << "01234567890";
        QTest::newRow("no tax code") << "btnCodFisc" << "txtCodFisc" << ""
                                     << "TfrmCodFisc" << "txtCodFisc" << "";
        QTest::newRow("VAT number") << "btnIva" << "txtIva" << " 0123456789"
                                    << "TfrmPartitaIva" << "txtPartitaIva" << "0123456789";
        QTest::newRow("IBAN") << "btnIban" << "txtIban" << "IT60X0542811101000000123456"
                              << "TfrmIban" << "txtIban" << "IT60X0542811101000000123456";
        QTest::newRow("card") << "btnCarta" << "txtCarta" << "4111111111111111 "
                              << "TfrmCarta" << "txtNumero" << "4111111111111111";
    }

    void checkButtons()
    {
        QFETCH(QString, button);
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, window);
        QFETCH(QString, windowField);
        QFETCH(QString, handed);
        set(field, value);
        QString seenWindow, seenText;
        bool ran = false;
        onNextModal(
            [&](QWidget *w) {
                seenWindow = w->objectName();
                if (auto *e = w->findChild<QLineEdit *>(windowField))
                    seenText = e->text();
                // The check window is closed through its button labelled "Chiudi", whichever name
                // that button has.
                for (QPushButton *b : w->findChildren<QPushButton *>())
                    if (b->text() == QLatin1String("Chiudi"))
                        b->click();
            },
            &ran);
        click(button);
        QVERIFY(ran);
        QCOMPARE(seenWindow, window);
        QCOMPARE(seenText, handed);
        QCOMPARE(text(field), value); // a check changes nothing on the card
    }

    // Every field the card edits reaches its place in the record, cut to
    // what the card lets the user type, and comes back onto the card.
    void everyFieldReadsBack()
    {
        QHash<QString, QString> expected;
        for (const auto &[field, limit] : kEditFields) {
            QString value = field + QStringLiteral(" è €");
            while (value.size() < 260)
                value += QStringLiteral(" ") + field;
            set("txt" + field, value);
            expected.insert(field, value.left(limit).trimmed());
        }
        // The checked fields hold what the checks accept.
        const QHash<QString, QString> valid = {{"Decorrenza", "01/03/2024"},
                                               {"Scadenza", "01/04/2024"},
                                               {"Preavviso", "15"},
                                               {"Totale", "1500,00"},
                                               {"Rata", "125,00"}};
        // The dates, notice days and amounts would fail the save checks or be normalised, so they
        // get values that pass unchanged.
        for (auto it = valid.cbegin(); it != valid.cend(); ++it) {
            set("txt" + it.key(), it.value());
            expected.insert(it.key(), it.value());
        }
        // Blanks around a hidden label's text are dropped on saving.
        for (const QString &field : kHiddenFields) {
            set("lbl" + field, " " + field + ".pdf ");
            expected.insert(field, field + ".pdf");
        }
        click("cmdSalva");
        QCOMPARE(position(), QStringLiteral("1"));

        const QList<QJsonObject> records = dumpClients(*m_folder);
        QCOMPARE(records.size(), 1);
        const QJsonObject &r = records.first();
        // The CLI dump gives 52 keys: the record number and 51 fields, the 45 edit fields and the
        // 6 hidden ones.
        QCOMPARE(r.size(), 52); // the record number and 51 fields
        for (auto it = expected.cbegin(); it != expected.cend(); ++it)
            QCOMPARE(r.value(it.key()).toString(), it.value());

        // Nuovo clears the card, so every value checked after Primo comes from the archive.
        click("cmdNuovo");
        click("cmdPrimo");
        for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
            const QString name = (kHiddenFields.contains(it.key()) ? "lbl" : "txt") + it.key();
            QCOMPARE(text(name), it.value());
        }
        QCOMPARE(position(), QStringLiteral("1"));
    }

    // newCard picks appending a new card over updating the last one; step is the file operation
    // made to fail.
    void saveFailureLeavesCardAndArchive_data()
    {
        QTest::addColumn<bool>("newCard");
        QTest::addColumn<IoStep>("step");
        QTest::newRow("update, open") << false << IoStep::Open;
        QTest::newRow("update, write") << false << IoStep::Write;
        QTest::newRow("append, open") << true << IoStep::Open;
        QTest::newRow("append, write") << true << IoStep::Write;
        QTest::newRow("append, flush") << true << IoStep::Flush;
        QTest::newRow("append, size") << true << IoStep::Size;
    }

    void saveFailureLeavesCardAndArchive()
    {
        QFETCH(bool, newCard);
        QFETCH(IoStep, step);
        fillArchive(3);
        const QByteArray before = m_folder->read(QStringLiteral("Clienti.arx"));
        if (!newCard)
            click("cmdUltimo");
        set("txtCognome", QStringLiteral("Verdi"));
        set("txtNome", QStringLiteral("Giuseppe"));
        const QString shownBefore = position();
        {
            // The faulty file system acts only inside this block, so the retry after it runs with
            // normal file access.
            FaultyFileSystem faulty;
            faulty.failAt(step, 1, true);
            click("cmdSalva");
        }
        QCOMPARE(m_platform->dialogs.shown.size(), 1);
        QCOMPARE(m_platform->dialogs.last()->kind, MessageKind::Error);
        QCOMPARE(m_platform->dialogs.lastText(), FileAccessErrorText());
        QCOMPARE(position(), shownBefore);
        QCOMPARE(text("txtCognome"), QStringLiteral("Verdi"));
        QCOMPARE(text("txtNome"), QStringLiteral("Giuseppe"));
        // A failed save leaves the archive byte for byte as it was, and the card keeps its number
        // and what was typed.
        QCOMPARE(m_folder->read(QStringLiteral("Clienti.arx")), before);

        // The user tries again and the save goes through.
        click("cmdSalva");
        QCOMPARE(m_platform->dialogs.last()->kind, MessageKind::Information);
        // The retry appends record 4 for a new card, or rewrites record 3.
        QCOMPARE(position(), newCard ? QStringLiteral("4") : QStringLiteral("3"));
        QCOMPARE(countRecords(archive(), layouts::cliente()), newCard ? 4 : 3);
    }

    // Closing the archive fails after the new record reached it: the card
    // is that record, and trying again updates it instead of adding a copy.
    void closeFailureAfterAppend()
    {
        fillArchive(3);
        set("txtCognome", QStringLiteral("Verdi"));
        set("txtNome", QStringLiteral("Giuseppe"));
        {
            FaultyFileSystem faulty;
            faulty.failAt(IoStep::Close);
            // Without onlyFiles the fault would also hit the lock file the append uses.
            faulty.onlyFiles(QStringLiteral("Clienti.arx")); // not the append's lock file
            click("cmdSalva");
        }
        QCOMPARE(m_platform->dialogs.lastText(), FileAccessErrorText());
        QCOMPARE(countRecords(archive(), layouts::cliente()), 4);
        QCOMPARE(position(), QStringLiteral("4"));
        click("cmdSalva");
        QCOMPARE(m_platform->dialogs.lastText(),
                 QStringLiteral("Le modifiche apportate alla scheda corrente sono state salvate "
                                "in archivio."));
        QCOMPARE(countRecords(archive(), layouts::cliente()), 4);
    }

    // A failed read while browsing keeps record 1 and its unsaved note on the card, with a single
    // error message.
    void browseFailureLeavesCard()
    {
        fillArchive(3);
        click("cmdPrimo");
        set("txtNote", QStringLiteral("non salvato"));
        {
            FaultyFileSystem faulty;
            faulty.failAt(IoStep::Read, 1, true);
            click("cmdAvanti");
        }
        QCOMPARE(m_platform->dialogs.shown.size(), 1);
        QCOMPARE(m_platform->dialogs.last()->kind, MessageKind::Error);
        QCOMPARE(m_platform->dialogs.lastText(), FileAccessErrorText());
        QCOMPARE(position(), QStringLiteral("1"));
        QCOMPARE(text("txtNote"), QStringLiteral("non salvato"));
    }

    // ---- attached files ----------------------------------------------

    void attachOnANewCardThenSave()
    {
        QTemporaryDir elsewhere;
        const QString source = elsewhere.filePath(QStringLiteral("offerta.pdf"));
        {
            QFile f(source);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("%PDF offerta");
        }
        // The fake file chooser returns this path the next time one is asked for.
        m_platform->dialogs.chooseNext(source);
        bool ran = false;
        onNextModal(
            [](QWidget *w) {
                QCOMPARE(w->objectName(), QStringLiteral("TfrmAllegaCartella"));
                QCOMPARE(w->windowTitle(), QStringLiteral(" Allega file"));
                QCOMPARE(w->findChild<QLabel *>(QStringLiteral("lblMemory"))->text(),
                         QStringLiteral("anagrafica"));
                // With no file named in row 1, its open button is disabled.
                QVERIFY(!w->findChild<QAbstractButton *>(QStringLiteral("btnApri01"))->isEnabled());
                // Sfoglia copies the chosen file into Documenti_Allegati under its own name and
                // fills the row with that name.
                clickChild(w, QStringLiteral("btnSfoglia01"));
                QCOMPARE(w->findChild<QLineEdit *>(QStringLiteral("txtFile01"))->text(),
                         QStringLiteral("offerta.pdf"));
                w->findChild<QLineEdit *>(QStringLiteral("txtDesc01"))
                    ->setText(QStringLiteral(" Offerta 2024 "));
                clickChild(w, QStringLiteral("btnApplica"));
            },
            &ran);
        click("cmdFile");
        QVERIFY(ran);
        // The chooser is asked once, with the title and filter the attach window gives it.
        QCOMPARE(m_platform->dialogs.chooserTitles,
                 QStringList{QStringLiteral("Selezionare il file da allegare:")});
        QCOMPARE(m_platform->dialogs.chooserFilters, QStringList{QStringLiteral("Tutti i file (*.*)")});
        QCOMPARE(text("lblFile01"), QStringLiteral("offerta.pdf"));
        // Blanks around the description are dropped when the window applies it to the card.
        QCOMPARE(text("lblDesc01"), QStringLiteral("Offerta 2024"));
        QCOMPARE(m_folder->read(QStringLiteral("Documenti_Allegati/offerta.pdf")),
                 QByteArray("%PDF offerta"));
        QVERIFY(m_platform->dialogs.shown.isEmpty());

        set("txtCognome", QStringLiteral("Rossi"));
        set("txtNome", QStringLiteral("Mario"));
        click("cmdSalva");
        const QList<QJsonObject> records = dumpClients(*m_folder);
        QCOMPARE(records.size(), 1);
        QCOMPARE(records.first().value("File01").toString(), QStringLiteral("offerta.pdf"));
        QCOMPARE(records.first().value("Desc01").toString(), QStringLiteral("Offerta 2024"));
        QCOMPARE(records.first().value("File02").toString(), QString());
    }

    // yes answers the overwrite question; copyFails makes the copy's write fail; kept is the
    // attached document's content afterwards; name is what row 2 shows in the window and on the
    // card.
    void overwriteQuestion_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::addColumn<bool>("copyFails");
        QTest::addColumn<QByteArray>("kept");
        QTest::addColumn<QString>("name"); // what the card names afterwards
        QTest::newRow("yes") << true << false << QByteArray("nuova") << "offerta.pdf";
        // No keeps the document there, and the row keeps what it named.
        QTest::newRow("no") << false << false << QByteArray("vecchia") << "";
        // Yes with a failing copy keeps the old document and names nothing, and the copy failure
        // is reported after the question.
        QTest::newRow("yes, copy fails") << true << true << QByteArray("vecchia") << "";
    }

    void overwriteQuestion()
    {
        QFETCH(bool, yes);
        QFETCH(bool, copyFails);
        QFETCH(QByteArray, kept);
        QFETCH(QString, name);
        QDir(m_folder->path()).mkdir(QStringLiteral("Documenti_Allegati"));
        m_folder->write(QStringLiteral("Documenti_Allegati/offerta.pdf"), "vecchia");
        QTemporaryDir elsewhere;
        const QString source = elsewhere.filePath(QStringLiteral("offerta.pdf"));
        {
            QFile f(source);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("nuova");
        }
        m_platform->dialogs.chooseNext(source);
        m_platform->dialogs.answerNext(yes);
        // Left without failAt when the copy should work, so the faulty file system then changes
        // nothing.
        FaultyFileSystem faulty;
        if (copyFails)
            faulty.failAt(IoStep::Write, 1, true);
        onNextModal([name](QWidget *w) {
            clickChild(w, QStringLiteral("btnSfoglia02"));
            QCOMPARE(w->findChild<QLineEdit *>(QStringLiteral("txtFile02"))->text(), name);
            clickChild(w, QStringLiteral("btnApplica"));
        });
        click("cmdFile");
        QCOMPARE(m_platform->dialogs.shown.size(), copyFails ? 2 : 1);
        if (copyFails)
            QCOMPARE(m_platform->dialogs.last()->text, kit::attachmentCopyFailedText());
        QCOMPARE(m_platform->dialogs.shown.first().kind, MessageKind::Question);
        QCOMPARE(m_platform->dialogs.shown.first().text,
                 QStringLiteral("Attenzione: nella cartella dei documenti allegati è presente un "
                                "file con lo stesso nome.\r\n\r\nSi vuole sovrascrivere il file "
                                "esistente?"));
        QCOMPARE(m_folder->read(QStringLiteral("Documenti_Allegati/offerta.pdf")), kept);
        QCOMPARE(text("lblFile02"), name);
        // QDir::Hidden counts hidden files too: the attachments folder holds only offerta.pdf, so
        // no other file is left behind in any row.
        QCOMPARE(QDir(m_folder->file(QStringLiteral("Documenti_Allegati"))).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("offerta.pdf")});
    }

    // A document chosen from the attachments folder itself is already there.
    void attachFromTheAttachmentsFolder()
    {
        QDir(m_folder->path()).mkdir(QStringLiteral("Documenti_Allegati"));
        m_folder->write(QStringLiteral("Documenti_Allegati/modulo.pdf"), "modulo");
        m_platform->dialogs.chooseNext(m_folder->file(QStringLiteral("Documenti_Allegati/modulo.pdf")));
        onNextModal([](QWidget *w) {
            clickChild(w, QStringLiteral("btnSfoglia03"));
            clickChild(w, QStringLiteral("btnApplica"));
        });
        click("cmdFile");
        QVERIFY(m_platform->dialogs.shown.isEmpty());
        QCOMPARE(text("lblFile03"), QStringLiteral("modulo.pdf"));
        QCOMPARE(m_folder->read(QStringLiteral("Documenti_Allegati/modulo.pdf")), QByteArray("modulo"));
    }

    // closeWith is the button that ends the window; file01 and desc01 are what row 1 of the card
    // shows afterwards.
    void removeApplyOrCancel_data()
    {
        QTest::addColumn<QString>("closeWith");
        QTest::addColumn<QString>("file01");
        QTest::addColumn<QString>("desc01");
        QTest::newRow("apply") << "btnApplica" << "" << "vecchia descrizione";
        // Annulla drops every change made in the window: both the removal and the new description.
        QTest::newRow("cancel") << "btnAnnulla" << "listino.pdf" << "descrizione";
    }

    void removeApplyOrCancel()
    {
        QFETCH(QString, closeWith);
        QFETCH(QString, file01);
        QFETCH(QString, desc01);
        set("lblFile01", QStringLiteral("listino.pdf"));
        set("lblDesc01", QStringLiteral("descrizione"));
        set("lblFile03", QStringLiteral("contratto.pdf"));
        onNextModal([closeWith](QWidget *w) {
            auto *file = w->findChild<QLineEdit *>(QStringLiteral("txtFile01"));
            QCOMPARE(file->text(), QStringLiteral("listino.pdf"));
            QVERIFY(file->isReadOnly());
            QVERIFY(w->findChild<QAbstractButton *>(QStringLiteral("btnApri01"))->isEnabled());
            // The cancel picture clears the file name and disables the open button at once, inside
            // the window.
            clickChild(w, QStringLiteral("imgCancella01"));
            QCOMPARE(file->text(), QString());
            QVERIFY(!w->findChild<QAbstractButton *>(QStringLiteral("btnApri01"))->isEnabled());
            w->findChild<QLineEdit *>(QStringLiteral("txtDesc01"))
                ->setText(QStringLiteral("vecchia descrizione"));
            clickChild(w, closeWith);
        });
        click("cmdFile");
        QCOMPARE(text("lblFile01"), file01);
        QCOMPARE(text("lblDesc01"), desc01);
        // Row 3 keeps its file either way.
        QCOMPARE(text("lblFile03"), QStringLiteral("contratto.pdf"));
    }

    // No chosen file is set up with chooseNext, and the test expects row 1 to keep its name and no
    // attachments folder to be made.
    void chooserCancelledChangesNothing()
    {
        set("lblFile01", QStringLiteral("listino.pdf"));
        onNextModal([](QWidget *w) {
            clickChild(w, QStringLiteral("btnSfoglia01"));
            QCOMPARE(w->findChild<QLineEdit *>(QStringLiteral("txtFile01"))->text(),
                     QStringLiteral("listino.pdf"));
            clickChild(w, QStringLiteral("btnApplica"));
        });
        click("cmdFile");
        QCOMPARE(text("lblFile01"), QStringLiteral("listino.pdf"));
        QVERIFY(!QFileInfo::exists(m_folder->file(QStringLiteral("Documenti_Allegati"))));
    }

    // Only a plain file name is opened, as Documenti_Allegati plus that name. A name with a slash
    // or backslash, "..", a drive prefix or an absolute path is refused: nothing opens and
    // attachmentPath gives an empty string.
    void openDocument_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("opened"); // relative to the program folder; empty: nothing
        QTest::newRow("plain name") << "listino prezzi.pdf" << "Documenti_Allegati/listino prezzi.pdf";
        // The copy does not exist and is still opened: the path is built from the name alone.
        QTest::newRow("missing copy") << "sparito.doc" << "Documenti_Allegati/sparito.doc";
        QTest::newRow("name with two dots") << "v1..2.txt" << "Documenti_Allegati/v1..2.txt";
        QTest::newRow("parent folder") << "../Clienti.arx" << "";
        QTest::newRow("backslashes") << "..\\..\\Windows\\win.ini" << "";
        QTest::newRow("subfolder") << "sub/x.pdf" << "";
        QTest::newRow("parent itself") << ".." << "";
        QTest::newRow("drive") << "C:boot.ini" << "";
        QTest::newRow("absolute") << "/etc/passwd" << "";
    }

    void openDocument()
    {
        QFETCH(QString, stored);
        QFETCH(QString, opened);
        set("lblFile02", stored);
        onNextModal([](QWidget *w) {
            clickChild(w, QStringLiteral("btnApri02"));
            clickChild(w, QStringLiteral("btnAnnulla"));
        });
        click("cmdFile");
        if (opened.isEmpty()) {
            QVERIFY(m_platform->shell.opened.isEmpty());
            QCOMPARE(kit::attachmentPath(stored), QString());
        } else {
            QCOMPARE(m_platform->shell.opened,
                     QList<QUrl>{QUrl::fromLocalFile(m_folder->file(opened))});
            QCOMPARE(kit::attachmentPath(stored), m_folder->file(opened));
        }
    }

    // The attach window works on any card that keeps the six hidden labels.
    void attachOnAnotherCard()
    {
        QWidget other;
        for (const QString &field : kHiddenFields) {
            auto *l = new QLabel(&other);
            l->setObjectName("lbl" + field);
            l->setText(field == QLatin1String("Desc02") ? QStringLiteral(" ricevuta ") : QString());
        }
        onNextModal([](QWidget *w) {
            QCOMPARE(w->findChild<QLabel *>(QStringLiteral("lblMemory"))->text(),
                     QStringLiteral("tariffario"));
            QCOMPARE(w->findChild<QLineEdit *>(QStringLiteral("txtDesc02"))->text(),
                     QStringLiteral("ricevuta"));
            w->findChild<QLineEdit *>(QStringLiteral("txtDesc03"))->setText(QStringLiteral("modulo"));
            clickChild(w, QStringLiteral("btnApplica"));
        });
        // showAttachWindow takes the widget holding the labels and the mode word the window shows
        // in lblMemory.
        kit::showAttachWindow(&other, QStringLiteral("tariffario"));
        QCOMPARE(other.findChild<QLabel *>(QStringLiteral("lblDesc02"))->text(), QStringLiteral("ricevuta"));
        QCOMPARE(other.findChild<QLabel *>(QStringLiteral("lblDesc03"))->text(), QStringLiteral("modulo"));
    }

    // ---- client folder -----------------------------------------------

    void folderRefusedOnANewCard()
    {
        bool opened = false;
        onNextModal([](QWidget *w) { clickChild(w, QStringLiteral("btnChiudi")); }, &opened);
        click("cmdCartella");
        // Lets the zero-delay timer run after the warning, so opened tells whether any modal
        // window appeared.
        QTest::qWait(0);
        QVERIFY(!opened);
        QCOMPARE(m_platform->dialogs.shown.size(), 1);
        QCOMPARE(m_platform->dialogs.last()->kind, MessageKind::Warning);
        QCOMPARE(m_platform->dialogs.lastText(),
                 QStringLiteral("Attenzione: l'abbinamento di una cartella ad un cliente può "
                                "avvenire soltanto dopo che la scheda è stata inserita in archivio."));
        QVERIFY(m_platform->shell.opened.isEmpty());
    }

    // The folder of record 7 is Cliente_7 in the program folder: made on the first opening, found
    // again on the second, and btnChiudi closes the window without opening anything.
    void folderOfRecordSeven()
    {
        startAt(7);
        const QString folder = m_folder->file(QStringLiteral("Cliente_7"));
        for (int time = 1; time <= 2; ++time) {
            onNextModal([](QWidget *w) {
                QCOMPARE(w->objectName(), QStringLiteral("TfrmCartella"));
                QCOMPARE(w->windowTitle(),
                         QStringLiteral(" Gestione cartella abbinata alla scheda corrente"));
                QCOMPARE(w->findChild<QLabel *>(QStringLiteral("lblMemory"))->text(),
                         QStringLiteral("7"));
                clickChild(w, QStringLiteral("btnApriCartella"));
            });
            click("cmdCartella");
            QVERIFY(QFileInfo(folder).isDir());
            QCOMPARE(m_platform->shell.opened.size(), time);
            QCOMPARE(m_platform->shell.opened.last(), QUrl::fromLocalFile(folder));
        }
        onNextModal([](QWidget *w) { clickChild(w, QStringLiteral("btnChiudi")); });
        click("cmdCartella");
        QCOMPARE(m_platform->shell.opened.size(), 2);
        QVERIFY(m_platform->dialogs.shown.isEmpty());
    }

    // A position that is not a plain record number makes no folder and opens nothing: the program
    // folder still has no subfolders afterwards.
    void folderOnlyForARecordNumber()
    {
        set("lblPosizione", QStringLiteral("../7"));
        onNextModal([](QWidget *w) { clickChild(w, QStringLiteral("btnApriCartella")); });
        click("cmdCartella");
        QVERIFY(m_platform->shell.opened.isEmpty());
        QCOMPARE(QDir(m_folder->path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList());
    }
};

// The card and its windows are widgets, so this test needs a full QApplication.
QTEST_MAIN(TestClientCard)
#include "test_clientcard.moc"
