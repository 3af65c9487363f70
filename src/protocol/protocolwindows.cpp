/*
 * Builds the protocol's year menu, its card, the numbering window and the summary by interval on
 * top of the kit's window classes. On New the card reads the numbering settings and the archive's
 * record count, proposes a number and keeps it in m_proposal. The overrides confirmSave,
 * completeAppend and savedText take part in the kit's save: they check the number against the
 * archive, give a still-proposed number the value of the record it really becomes, and report that
 * change. The numbering window writes the start and year choice that New reads back. The summary
 * checks an interval and fills an export grid from the opener's year archive.
 */
#include "protocolwindows.h"

#include "protocolcard.h"
#include "protocollists.h"

#include "kit/binding.h"
#include "kit/conventions.h"
#include "lists/exportgrid.h"
#include "lists/listwindows.h"
#include "platform/inifile.h"
#include "platform/platform.h"
#include "platform/texts.h"
#include "store/recordfile.h"
#include "store/values.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

namespace pratelia::protocol {

TfrmMenuProtocollo::TfrmMenuProtocollo(QWidget *parent)
    : kit::YearMenuWindow(protocolYearMenuSpec(), parent)
{
}

// --- The card ---------------------------------------------------------------

TfrmProtocollo::TfrmProtocollo(QWidget *parent) : kit::CardWindow(protocolCardSpec(), parent)
{
    // Until New has read the settings, the labels show start 1 and a placeholder for the year
    // setting.
    setText(QStringLiteral("lblInizio"), QStringLiteral("1"));
    setText(QStringLiteral("lblSolare"), QStringLiteral("ANNO"));
}

void TfrmProtocollo::cardShown()
{
    IniFile ini;
    // Defaults that cannot be read are no defaults: the fields start empty.
    ini.load(settingsPath());
    const QString section = QString::fromLatin1(kDefaultsSection);
    setText(QStringLiteral("txtUfficio"), ini.value(section, QString::fromLatin1(kOfficeKey)));
    setText(QStringLiteral("txtOperatore"), ini.value(section, QString::fromLatin1(kOperatorKey)));
    // A proposal left over from an earlier opening must not make a later save rewrite a number it
    // no longer matches.
    m_proposal.reset();
    newCard();
    conventions()->resetStatus();
}

void TfrmProtocollo::closeEvent(QCloseEvent *event)
{
    // writeDefaults sets unreadable so that the warning can tell an unreadable settings file apart
    // from other failures. The window closes either way.
    bool unreadable = false;
    if (!writeDefaults(settingsPath(), text(QStringLiteral("txtUfficio")),
                       text(QStringLiteral("txtOperatore")), &unreadable)) {
        platform::dialogs().warning(
            settingsNotSavedText(QStringLiteral("Attenzione: l'ufficio e l'operatore non sono stati "
                                                "salvati per le prossime schede."),
                                 unreadable),
            this);
    }
    // The failed write is only reported; it never keeps the card open.
    kit::CardWindow::closeEvent(event);
}

void TfrmProtocollo::newProtocolCard()
{
    const QString settings = settingsPath();
    const std::optional<NumberingTexts> texts = readNumberingTexts(settings);
    // There is a numbering only when the texts could be read and numberingFrom accepts them;
    // otherwise the throw below stops New.
    const std::optional<Numbering> numbering = texts ? numberingFrom(*texts) : std::nullopt;
    int count = 0;
    try {
        // Settings that exist but cannot be used must not restart the
        // numbering from 1: New stops as on an archive it cannot reach.
        if (!numbering)
            throw ArchiveError(IoStep::Read, settings);
        // An empty archive path is treated as an archive that cannot be opened, and it gets the
        // same error message.
        const QString path = archivePath();
        if (path.isEmpty())
            throw ArchiveError(IoStep::Open, path);
        count = recordCount(path);
    } catch (const ArchiveError &) {
        platform::dialogs().error(FileAccessErrorText(), this);
        return;
    }
    // A start left blank in the settings shows as 1, the same default the constructor uses.
    const QString start = trimText(texts->start);
    setText(QStringLiteral("lblInizio"), start.isEmpty() ? QStringLiteral("1") : start);
    setText(QStringLiteral("lblSolare"), texts->year);
    newCard();
    const QDate today = platform::clock().today();
    const QString number = proposedNumber(*numbering, count, today);
    setText(QStringLiteral("txtNumero"), number);
    // The numbering, year and record count are kept with the text so that a save can work out the
    // number again for the record the card actually becomes.
    m_proposal = Proposal{number, *numbering, today.year(), count};
    // Focus goes to txtCategoria only when that control exists on the card.
    if (QWidget *w = kit::findControl(this, QStringLiteral("txtCategoria")))
        w->setFocus(Qt::OtherFocusReason);
}

void TfrmProtocollo::saveProtocolCard()
{
    // Cleared first, so that a number from an earlier append is not shown again when this save
    // appends nothing or keeps a typed number.
    m_landed.clear();
    save();
    // A position of 0 after save means the card did not reach the archive. The proposal is kept so
    // that the next attempt can still adjust it.
    if (position() == 0)
        return;
    // Also when closing the archive failed after the record was written:
    // the card shows what the archive holds.
    if (!m_landed.isEmpty())
        setText(QStringLiteral("txtNumero"), m_landed);
    // Once the card is in the archive, later saves of it are edits and must not renumber it.
    m_proposal.reset();
}

bool TfrmProtocollo::confirmSave(const kit::CardValues &values)
{
    QString number = trimText(values.value(QStringLiteral("txtNumero")));
    // A shown position of 0 marks a new card that is not yet in the archive.
    const int shown = position();
    try {
        const QString path = archivePath();
        if (path.isEmpty())
            throw ArchiveError(IoStep::Open, path);
        // A proposed number lands as the number of the record it becomes:
        // that is the one to look for.
        if (shown == 0 && m_proposal && number == m_proposal->text)
            number = protocolNumber(m_proposal->numbering, recordCount(path) + 1, m_proposal->year);
        // findNumber returns the card number of another record holding this number, skipping the
        // shown card, or 0 when there is none.
        const int other = findNumber(path, number, shown);
        if (other == 0)
            return true;
        // Saving a duplicate needs the user's yes; a no refuses the save.
        return platform::dialogs().question(
            QStringLiteral("Attenzione: il numero di protocollo %1 è già stato assegnato alla "
                           "scheda n. %2 di questo archivio.")
                    .arg(number)
                    .arg(other)
                + lineBreak() + lineBreak()
                + QStringLiteral("Si vuole salvare comunque la scheda con lo stesso numero?"),
            this);
    } catch (const ArchiveError &) {
        // When the archive cannot be reached, the save is refused rather than made without the
        // duplicate check.
        platform::dialogs().error(FileAccessErrorText(), this);
        return false;
    }
}

void TfrmProtocollo::completeAppend(Record &record, int number)
{
    // Only a record that still carries the exact proposed text is renumbered.
    if (!m_proposal || record.text(u"Numero") != m_proposal->text)
        return; // a number the user typed is stored as typed
    // The number passed in is the record number the append gives; the proposal's numbering and
    // year turn it into the stored text.
    const QString landed = protocolNumber(m_proposal->numbering, number, m_proposal->year);
    record.setText(u"Numero", landed);
    // Kept for saveProtocolCard and savedText, which show and explain the landed number.
    m_landed = landed;
}

QString TfrmProtocollo::savedText(bool appended)
{
    QString text = kit::CardWindow::savedText(appended);
    // The kit's message stands alone when nothing was appended, nothing landed, or the landed
    // number equals the proposal.
    if (!appended || m_landed.isEmpty() || !m_proposal || m_landed == m_proposal->text)
        return text;
    setText(QStringLiteral("txtNumero"), m_landed);
    // Which card, if any, took the proposed number decides what to say.
    std::optional<int> holder;
    try {
        // The lookup skips the new record's own position, so holder names only another card that
        // took the proposed text.
        holder = findNumber(archivePath(), m_proposal->text, position());
    } catch (const ArchiveError &) {
        // Not known: the note then says only that the card count changed.
    }
    // Example: with 41 records at the time of the proposal and the card landing at position 44, 44
    // - 1 - 41 = 2 records were appended by others in between.
    return text + lineBreak() + lineBreak()
           + renumberedText(m_proposal->text, m_landed, holder,
                            position() - 1 - m_proposal->count, m_proposal->count);
}

// --- The numbering window ---------------------------------------------------

namespace {

// Leaving the start field puts its value right.
class NormaliseOnLeave : public QObject {
public:
    // Parented to the field, the filter is deleted together with it.
    explicit NormaliseOnLeave(QLineEdit *field) : QObject(field), m_field(field)
    {
        field->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Returning false lets the focus-out reach the field as usual after the text is
        // normalised.
        if (event->type() == QEvent::FocusOut)
            m_field->setText(normaliseStart(m_field->text()));
        return false;
    }

private:
    QLineEdit *m_field;
};

// The mode under which the numbering window loads and writes the protocol's settings; any other
// mode only closes.
const QString kModeProtocollo = QStringLiteral("protocollo");

} // namespace

void showNumbering(QWidget *card)
{
    // The window lives on the stack and exec runs it as a modal dialog over the card.
    TfrmNumerazione w(card);
    w.setMode(kModeProtocollo);
    w.centre(card);
    w.exec();
}

TfrmNumerazione::TfrmNumerazione(QWidget *opener)
    : kit::DialogWindow(QStringLiteral("TfrmNumerazione"),
                        QStringLiteral(" Impostazione inizio numerazione"), QSize(440, 180), opener)
{
    // A hidden label holds the mode; showEvent and apply compare it with kModeProtocollo.
    m_memory = new QLabel(this);
    m_memory->setObjectName(QStringLiteral("lblMemory"));
    m_memory->hide();

    auto *group = new QGroupBox(QStringLiteral(" Inizia numerazione da: "), this);
    group->setObjectName(QStringLiteral("grpNumerazione"));
    m_start = new QLineEdit(QStringLiteral("1"), group);
    m_start->setObjectName(QStringLiteral("txtInizio"));
    m_start->setMaxLength(5);
    m_start->setFixedWidth(110);
    m_start->setFixedHeight(24);
    m_start->setAlignment(Qt::AlignCenter);
    QFont big = m_start->font();
    big.setBold(true);
    big.setPointSizeF(11);
    m_start->setFont(big);
    m_start->setAccessibleName(QStringLiteral("Inizia numerazione da"));
    // Digits only, at most five, in line with setMaxLength above.
    kit::installFieldRules(m_start, kit::FieldRules{kit::DigitsOnly, 5});
    new NormaliseOnLeave(m_start);
    auto *groupRow = new QHBoxLayout(group);
    groupRow->setContentsMargins(14, 12, 14, 12);
    groupRow->addWidget(m_start);
    groupRow->addStretch(1);

    m_year = new QCheckBox(
        QStringLiteral("Indica l'anno solare dopo il numero progressivo del documento"), this);
    m_year->setObjectName(QStringLiteral("chkTipo"));
    m_year->setCursor(Qt::PointingHandCursor);

    QPushButton *applica = kit::dialogButton(this, QStringLiteral("btnApplica"),
                                             QStringLiteral("Applica e chiudi"), QSize(120, 28));
    QPushButton *annulla = kit::dialogButton(this, QStringLiteral("btnAnnulla"),
                                             QStringLiteral("Annulla"), QSize(96, 28));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(applica);
    buttons->addWidget(annulla);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(14, 12, 14, 12);
    outer->setSpacing(10);
    outer->addWidget(group);
    outer->addWidget(m_year);
    outer->addStretch(1);
    outer->addLayout(buttons);

    // The conventions are used here only for the start field's focus frame, so their status label
    // stays hidden.
    auto *conventions = new kit::InputConventions(this, new QLabel(this), QString());
    conventions->status()->hide();
    conventions->addFocusFrame(m_start);

    // Enter moves focus to Applica instead of applying. Leaving the field fires the focus-out that
    // normalises the start before the user applies.
    connect(m_start, &QLineEdit::returnPressed, applica,
            [applica] { applica->setFocus(Qt::OtherFocusReason); });
    connect(applica, &QPushButton::clicked, this, &TfrmNumerazione::apply);
    // Annulla closes without writing anything.
    connect(annulla, &QPushButton::clicked, this, [this] { closeWith(QDialog::Rejected); });
}

void TfrmNumerazione::setMode(const QString &mode)
{
    m_memory->setText(mode);
}

void TfrmNumerazione::showEvent(QShowEvent *event)
{
    kit::DialogWindow::showEvent(event);
    // Spontaneous shows, such as one coming back from the system, keep what the user has typed.
    // Only a show in protocollo mode loads the settings.
    if (event->spontaneous() || m_memory->text() != kModeProtocollo)
        return;
    // A file that cannot be read shows as a new one; Applica then refuses
    // to write over it.
    const NumberingTexts texts = readNumberingTexts(settingsPath()).value_or(NumberingTexts{});
    m_start->setText(trimText(texts.start).isEmpty() ? QStringLiteral("1") : trimText(texts.start));
    // The box is checked only when the stored year text is exactly "Sì".
    m_year->setChecked(texts.year == QStringLiteral("Sì"));
    m_start->setFocus(Qt::OtherFocusReason);
}

void TfrmNumerazione::apply()
{
    if (m_memory->text() == kModeProtocollo) {
        // What New will read: always a start it can use.
        m_start->setText(normaliseStart(m_start->text()));
        bool unreadable = false;
        // On a failed write the window stays open with the user's values, so the user can try
        // again or cancel.
        if (!writeNumbering(settingsPath(), m_start->text(), m_year->isChecked(), &unreadable)) {
            platform::dialogs().warning(
                settingsNotSavedText(
                    QStringLiteral("Attenzione: l'impostazione della numerazione non è stata salvata."),
                    unreadable),
                this);
            return;
        }
    }
    // In any mode other than protocollo, Applica closes without writing.
    closeWith(QDialog::Accepted);
}

// --- The summary by interval ------------------------------------------------

void showIntervalSummary(QWidget *card)
{
    TfrmRiepProtocollo w(card);
    w.centre();
    w.exec();
}

// The opener is kept so that build can open the year archive that belongs to it.
TfrmRiepProtocollo::TfrmRiepProtocollo(QWidget *opener)
    : kit::DialogWindow(QStringLiteral("TfrmRiepProtocollo"),
                        QStringLiteral(" Riepilogo protocollo per intervallo di tempo"),
                        QSize(1000, 660), opener),
      m_opener(opener)
{
    const lists::ExportConfig &config = protocolExportConfig();
    m_grid = new lists::ExportGridModel(config.grid, this);
    // The grid starts with the configured number of empty rows before any search is made.
    lists::appendEmptyRows(*m_grid, config.designRows);
    m_view = lists::gridView(m_grid, this);
    m_view->setAccessibleName(QStringLiteral("Documenti protocollati nell'intervallo"));

    const QString dateHint = QStringLiteral("Indica una data nel formato gg/mm/aaa.");
    // Both date fields share this setup: ten characters fit a date such as 01/02/2024.
    auto dateEdit = [this](const char *name) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QLatin1String(name));
        e->setMaxLength(10);
        e->setAlignment(Qt::AlignCenter);
        e->setFixedSize(110, 24);
        return e;
    };
    m_from = dateEdit("txtDataInizio");
    m_to = dateEdit("txtDataFine");
    QLabel *fromCaption = kit::captionFor(m_from, QStringLiteral("Protocollati dalla data:"), this);
    fromCaption->setObjectName(QStringLiteral("lblCampo001"));
    QLabel *toCaption = kit::captionFor(m_to, QStringLiteral("alla data:"), this);
    toCaption->setObjectName(QStringLiteral("Label1"));
    auto *trova = new kit::CommandButton(
        QStringLiteral("cmdTrova"), QStringLiteral("Visualizza"), QStringLiteral("trova"),
        QStringLiteral("Visualizza il riepilogo dei documenti protocollati nell'intervallo di "
                       "tempo selezionato."),
        this);
    auto *esporta = new kit::CommandButton(
        QStringLiteral("cmdEsporta"), QStringLiteral("Esporta"), QStringLiteral("excel"),
        QStringLiteral("Esporta l'archivio in formato Microsoft Excel."), this);
    auto *guida = new kit::CommandButton(
        QStringLiteral("cmdGuida"), QStringLiteral("Guida"), QStringLiteral("guida"),
        QStringLiteral("Visualizza la pagina della guida sensibile al contesto."), this);
    auto *esci = new kit::CommandButton(QStringLiteral("cmdEsci"), QStringLiteral("Esci"),
                                        QStringLiteral("esci"),
                                        QStringLiteral("Esci da questo ambiente di lavoro."), this);

    auto *status = new QLabel(this);
    status->setObjectName(QStringLiteral("panInfo"));
    status->setFrameShape(QFrame::StyledPanel);
    status->setFixedHeight(26);
    status->setIndent(6);
    m_skipped = new QLabel(this);
    m_skipped->setObjectName(QStringLiteral("lblNonElencate"));
    m_skipped->setStyleSheet(QStringLiteral("color: #a33;"));
    m_skipped->setWordWrap(true);
    m_skipped->hide();

    auto *criteria = new QFrame(this);
    criteria->setObjectName(QStringLiteral("panIntervallo"));
    criteria->setFrameShape(QFrame::StyledPanel);
    auto *top = new QHBoxLayout(criteria);
    top->setContentsMargins(12, 4, 8, 4);
    top->setSpacing(10);
    top->addWidget(fromCaption);
    top->addWidget(m_from);
    top->addSpacing(10);
    top->addWidget(toCaption);
    top->addWidget(m_to);
    top->addSpacing(10);
    top->addWidget(trova);
    top->addStretch(1);

    auto *commands = new QHBoxLayout;
    auto *notes = new QVBoxLayout;
    notes->addWidget(m_skipped);
    notes->addWidget(status);
    commands->addLayout(notes, 1);
    commands->addWidget(esporta, 0, Qt::AlignBottom);
    commands->addWidget(guida, 0, Qt::AlignBottom);
    commands->addWidget(esci, 0, Qt::AlignBottom);
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(10, 10, 10, 10);
    box->addWidget(criteria);
    box->addWidget(m_view, 1);
    box->addLayout(commands);

    // Once the fields sit in their panel, so that their frames follow them.
    auto *conventions = new kit::InputConventions(
        this, status, QStringLiteral("Riepilogo documenti protocollati in un intervallo di tempo."));
    conventions->addFocusFrame(m_from);
    conventions->addFocusFrame(m_to);
    // Enter moves from the start date to the end date along this chain.
    conventions->setEnterChain({m_from, m_to}, true);
    conventions->addHint(m_from, dateHint);
    conventions->addHint(m_to, dateHint);
    conventions->addCommandHints();
    conventions->addClearOnHover(this);
    conventions->addClearOnHover(m_view->viewport());
    conventions->addClearOnHover(criteria);

    connect(trova, &QToolButton::clicked, this, &TfrmRiepProtocollo::build);
    connect(esporta, &QToolButton::clicked, this, &TfrmRiepProtocollo::exportRows);
    connect(guida, &QToolButton::clicked, this,
            [this] { kit::showHelp(this, kit::HelpPage::RiepProtocollo); });
    connect(esci, &QToolButton::clicked, this, [this] { closeWith(QDialog::Rejected); });
}

// Each non-spontaneous opening starts with an empty start date and today as the end date.
void TfrmRiepProtocollo::showEvent(QShowEvent *event)
{
    kit::DialogWindow::showEvent(event);
    if (event->spontaneous())
        return;
    m_from->clear();
    m_to->setText(formatDate(platform::clock().today()));
    m_from->setFocus(Qt::OtherFocusReason);
}

void TfrmRiepProtocollo::build()
{
    // checkInterval returns a refusal only when the dates cannot be used; its text, kind and focus
    // target drive the message below.
    if (const auto refusal = checkInterval(m_from->text(), m_to->text())) {
        platform::dialogs().message(refusal->warning ? MessageKind::Warning : MessageKind::Plain,
                                    refusal->text, this);
        // Focus moves only when the refusal names a control that this window has.
        if (QWidget *w = kit::findControl(this, refusal->focus); w && !refusal->focus.isEmpty())
            w->setFocus(Qt::OtherFocusReason);
        return;
    }
    const IntervalResult result = fillInterval(*m_grid, openYearArchive(m_opener),
                                               parseDate(trimText(m_from->text())),
                                               parseDate(trimText(m_to->text())), true);
    // The note about records that could not be read is shown only when at least one was skipped.
    m_skipped->setText(lists::unreadableText(result.skipped));
    m_skipped->setVisible(result.skipped > 0);
}

void TfrmRiepProtocollo::exportRows()
{
    // Exports what the grid holds now, including the empty design rows when no search has been
    // made.
    lists::exportGrid(this, protocolExportConfig().sheet, *m_grid);
}

} // namespace pratelia::protocol
