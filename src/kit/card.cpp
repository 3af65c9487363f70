/*
 * Builds a data-entry card window from a declarative CardSpec and moves values between its
 * controls and archive records. The free functions fill a spec with fields, commands and blank
 * values, and convert between CardValues (control name to text) and Records. The CardWindow
 * constructor builds the command bar, the body and the hidden labels into m_controls, connects
 * every command button to run, then shows a blank card. run calls the spec's own action for a
 * command or falls back to a shared table of built-in commands. The lblPosizione label holds the
 * shown record's number; an empty or zero number means a card not yet in the archive, which is how
 * save chooses between updating and appending.
 */
#include "card.h"

#include "accessible.h"
#include "attachments.h"
#include "boxes.h"
#include "conventions.h"
#include "datepicker.h"

#include "platform/texts.h"
#include "store/recordfile.h"
#include "store/values.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QShowEvent>
#include <QUrl>
#include <QVBoxLayout>

namespace pratelia::kit {

// --- The tables' building blocks -------------------------------------------

CardField editField(const QString &field, const QString &caption, unsigned input)
{
    // The control name is the field name prefixed with "txt", and the kind stays at CardField's
    // default; listField and dateField start from this and override it.
    CardField f;
    f.control = QStringLiteral("txt") + field;
    f.field = field;
    f.caption = caption;
    f.rules.input = input;
    return f;
}

// With freeTyping a ListBox is made, otherwise a ChoiceBox; both keep the "txt" control name given
// by editField.
CardField listField(const QString &field, const QString &caption, const QStringList &items,
                    bool freeTyping)
{
    CardField f = editField(field, caption);
    f.kind = freeTyping ? FieldKind::ListBox : FieldKind::ChoiceBox;
    f.items = items;
    return f;
}

// The caption becomes the check box's own text, since makeControl returns no separate caption
// label for a Check field.
CardField checkField(const QString &field, const QString &text, const QString &hint)
{
    CardField f;
    f.control = QStringLiteral("chk") + field;
    f.field = field;
    f.caption = text;
    f.kind = FieldKind::Check;
    f.hint = hint;
    return f;
}

// The field is centred, and pickerMode names the picker that pickDate opens; with an empty
// pickerMode, keys that reach the field open nothing.
CardField dateField(const QString &field, const QString &caption, const QString &pickerMode,
                    const QString &hint)
{
    CardField f = editField(field, caption);
    f.kind = FieldKind::Date;
    f.look = Centred;
    f.pickerMode = pickerMode;
    f.hint = hint;
    return f;
}

// Each button entry is split at its first '=' into the pair handed to RadioChoice: "A=Alpha" gives
// ("A", "Alpha"), and "A=B=C" gives ("A", "B=C").
CardField radioField(const QString &field, const QString &control, const QStringList &buttons)
{
    CardField f;
    f.control = control;
    f.field = field;
    f.kind = FieldKind::Radio;
    f.items = buttons;
    return f;
}

// A Label control with the "lbl" prefix; makeField hides it unless its look includes Shown.
CardField hiddenField(const QString &field)
{
    CardField f;
    f.control = QStringLiteral("lbl") + field;
    f.field = field;
    f.kind = FieldKind::Label;
    return f;
}

// Six hidden labels in this order: File01, File02, File03, Desc01, Desc02, Desc03, because "0%1"
// with i = 1 gives "01".
QVector<CardField> attachmentFields()
{
    QVector<CardField> fields;
    for (const char *kind : {"File", "Desc"})
        for (int i = 1; i <= 3; ++i)
            fields.append(hiddenField(QString::fromLatin1(kind) + QStringLiteral("0%1").arg(i)));
    return fields;
}

// A command drawn in the top bar; with newGroup, buildBar puts a separator and spacing before it.
CardCommand barCommand(const QString &name, const QString &shortName, const QString &picture,
                       const QString &status, std::function<void(CardWindow &)> action,
                       bool newGroup)
{
    return CardCommand{name, shortName, picture, status, std::move(action), CommandPlace::Bar,
                       newGroup};
}

// A command drawn as an icon-only button beside a field, never the first of a group.
CardCommand besideCommand(const QString &name, const QString &shortName, const QString &picture,
                          const QString &status, std::function<void(CardWindow &)> action)
{
    return CardCommand{name, shortName, picture, status, std::move(action), CommandPlace::Beside,
                       false};
}

// A command drawn as a text push button in the body; it has no picture.
CardCommand buttonCommand(const QString &name, const QString &text, const QString &status,
                          std::function<void(CardWindow &)> action)
{
    return CardCommand{name, text, QString(), status, std::move(action), CommandPlace::Button,
                       false};
}

// Looks the name up in a fixed table for its texts, picture and place, so cards share these
// commands' look. An empty action makes run use its built-in behaviour.
CardCommand sharedCommand(const QString &name, std::function<void(CardWindow &)> action,
                          bool newGroup)
{
    struct Shared {
        const char *name;
        const char *shortName;
        const char *picture;
        const char *status;
        CommandPlace place;
    };
    static const Shared table[] = {
        {"cmdNuovo", "Nuovo", "nuovo", "Prepara la schermata per l'inserimento di una nuova scheda.",
         CommandPlace::Bar},
        {"cmdDuplica", "Duplica", "duplica",
         "Prepara la schermata per l'inserimento di una nuova scheda duplicando i dati correnti.",
         CommandPlace::Bar},
        {"cmdSalva", "Salva", "salva", "Salva la scheda corrente in archivio.", CommandPlace::Bar},
        {"cmdTrova", "Trova", "trova", "Trova una scheda in archivio.", CommandPlace::Bar},
        {"cmdPrimo", "Primo", "primo", "Visualizza la prima scheda in archivio.", CommandPlace::Bar},
        {"cmdIndietro", "Indietro", "indietro", "Visualizza la scheda precedente in archivio.",
         CommandPlace::Bar},
        {"cmdAvanti", "Avanti", "avanti", "Visualizza la scheda successiva in archivio.",
         CommandPlace::Bar},
        {"cmdUltimo", "Ultimo", "ultimo", "Visualizza l'ultima scheda in archivio.",
         CommandPlace::Bar},
        {"cmdEsporta", "Esporta", "esporta",
         "Esporta le schede in archivio in un file di Microsoft Excel.", CommandPlace::Bar},
        {"cmdStampa", "Stampa", "stampa", "Stampa la scheda corrente.", CommandPlace::Bar},
        {"cmdFile", "Allegati", "file", "Allega file alla scheda corrente.", CommandPlace::Bar},
        {"cmdGuida", "Guida", "guida", "Visualizza la guida in linea.", CommandPlace::Bar},
        {"cmdEsci", "Esci", "esci", "Esci da questa schermata di lavoro.", CommandPlace::Bar},
        {"btnCodFisc", "Controlla codice fiscale", "controlla", "Controlla il codice fiscale.",
         CommandPlace::Beside},
        {"btnIva", "Controlla partita IVA", "controlla", "Controlla il numero di partita IVA.",
         CommandPlace::Beside},
        {"btnEmail", "Invia e-mail", "email", "Invia una e-mail all'indirizzo indicato.",
         CommandPlace::Beside},
    };
    for (const Shared &c : table)
        if (name == QLatin1String(c.name))
            return CardCommand{name, QString::fromUtf8(c.shortName), QString::fromLatin1(c.picture),
                               QString::fromUtf8(c.status), std::move(action), c.place, newGroup};
    // An unknown name stops the program; the return only satisfies the return type.
    qFatal("no shared command %s", qPrintable(name));
    return {};
}

// The four record-navigation commands with no action of their own, so run sends them to browse;
// the first one starts a new group in the bar.
QVector<CardCommand> browseCommands()
{
    return {sharedCommand(QStringLiteral("cmdPrimo"), {}, true),
            sharedCommand(QStringLiteral("cmdIndietro")), sharedCommand(QStringLiteral("cmdAvanti")),
            sharedCommand(QStringLiteral("cmdUltimo"))};
}

// Builds the warning text for a missing mandatory value from the description of what is missing.
QString neededToSave(const QString &what)
{
    return QStringLiteral("Attenzione: per salvare la scheda è necessario indicare ") + what;
}

// Text sets the given text when a blank card is made.
BlankValue blankText(const QString &control, const QString &text)
{
    return BlankValue{control, text, BlankValue::Text};
}

// Today sets today's formatted date when a blank card is made.
BlankValue blankToday(const QString &control)
{
    return BlankValue{control, QString(), BlankValue::Today};
}

// Keep removes the control from the blank values, so newCard leaves whatever the control shows.
BlankValue blankKeep(const QString &control)
{
    return BlankValue{control, QString(), BlankValue::Keep};
}

// Checks the mandatory entries in their order and refuses on the first whose trimmed value is
// empty, or absent from values. Focus goes to m.focus or, when that is empty, to the control
// itself. An empty list never refuses.
std::optional<SaveRefusal> firstMissing(const QVector<Mandatory> &mandatory,
                                        const CardValues &values)
{
    for (const Mandatory &m : mandatory)
        if (trimText(values.value(m.control)).isEmpty())
            return SaveRefusal{MessageKind::Warning, m.message,
                               m.focus.isEmpty() ? m.control : m.focus};
    return std::nullopt;
}

// A linear search; the pointer points into desc.fields and is nullptr for names that are not
// fields, such as commands.
const CardField *findField(const CardSpec &desc, const QString &control)
{
    for (const CardField &f : desc.fields)
        if (f.control == control)
            return &f;
    return nullptr;
}

// A check box's text is normalised: only a trimmed text equal to flagText(true) stores as true,
// and anything else, empty included, stores as flagText(false). Other kinds pass unchanged.
QString storedValue(const CardField &field, const QString &value)
{
    if (field.kind == FieldKind::Check)
        return flagText(trimText(value) == flagText(true));
    return value;
}

// desc.layout must be set, since it is dereferenced. Fields with no record field name are controls
// only and are skipped, and a control missing from values stores an empty text.
Record recordFromValues(const CardSpec &desc, const CardValues &values)
{
    Record r(*desc.layout);
    for (const CardField &f : desc.fields)
        if (!f.field.isEmpty())
            r.setText(f.field, storedValue(f, values.value(f.control)));
    return r;
}

// The inverse of recordFromValues, for fields with a record field name; number is the record's
// 1-based position and goes into the position label.
CardValues valuesFromRecord(const CardSpec &desc, const RecordView &record, int number)
{
    CardValues values;
    for (const CardField &f : desc.fields) {
        if (f.field.isEmpty())
            continue;
        QString text = record.text(f.field);
        // A yes/no mark that reads neither "Sì" nor "No" (a damaged or
        // hand-made record) shows as a new card's box: unticked, never as
        // whatever the card showed before, which a save would then store.
        if (f.kind == FieldKind::Check && text != flagText(true))
            text = flagText(false);
        values.insert(f.control, text);
    }
    values.insert(QStringLiteral("lblPosizione"), QString::number(number));
    return values;
}

// Every field first gets an empty text or an unticked mark, then desc.blank is applied in order,
// so a later entry for the same control wins. The position label is emptied so the card counts as
// new.
CardValues blankValues(const CardSpec &desc, const QDate &today)
{
    CardValues values;
    for (const CardField &f : desc.fields)
        values.insert(f.control, f.kind == FieldKind::Check ? flagText(false) : QString());
    for (const BlankValue &b : desc.blank) {
        if (b.kind == BlankValue::Keep)
            values.remove(b.control);
        else
            values.insert(b.control, b.kind == BlankValue::Today ? formatDate(today) : b.text);
    }
    values.insert(QStringLiteral("lblPosizione"), QString());
    return values;
}

// Keeps every value but resets the listed controls to their blank value. A control marked Keep has
// no blank entry, so value() gives it an empty text. Clearing the position makes the next save
// append a copy instead of overwriting.
CardValues duplicatedValues(const CardSpec &desc, const CardValues &values, const QDate &today)
{
    CardValues copy = values;
    const CardValues blank = blankValues(desc, today);
    for (const QString &control : desc.duplicateResets)
        copy.insert(control, blank.value(control));
    copy.insert(QStringLiteral("lblPosizione"), QString());
    return copy;
}

// --- The controls -----------------------------------------------------------

namespace {

// The keys of a date field: Backspace or Delete empty it, Tab and
// Shift+Tab move on, a modifier key alone does nothing, and every other key
// opens the date picker.
class DateKeys : public QObject {
public:
    // Parented to the field, so the filter is deleted along with it.
    DateKeys(QLineEdit *field, CardWindow *card) : QObject(field), m_field(field), m_card(card)
    {
        field->installEventFilter(this);
    }

protected:
    // Returning true swallows the key; only key presses are looked at.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto *ke = static_cast<QKeyEvent *>(event);
        switch (ke->key()) {
        case Qt::Key_Backspace:
        case Qt::Key_Delete:
            // Date fields are read-only (see makeField), so this is how the keyboard empties one.
            m_field->clear();
            return true;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return false;
        case Qt::Key_Shift:
        case Qt::Key_Control:
        case Qt::Key_Alt:
        case Qt::Key_AltGr:
        case Qt::Key_Meta:
        case Qt::Key_Super_L:
        case Qt::Key_Super_R:
        case Qt::Key_Hyper_L:
        case Qt::Key_Hyper_R:
        case Qt::Key_CapsLock:
        case Qt::Key_NumLock:
        case Qt::Key_ScrollLock:
        case Qt::Key_unknown:
            return true;
        default:
            // Enter also lands here, which is why build installs this filter last, after the Enter
            // chain.
            m_card->pickDate(m_field->objectName());
            return true;
        }
    }

private:
    QLineEdit *m_field;
    CardWindow *m_card;
};

// The keys of a read-only field that Backspace or Delete empty.
class ClearKeys : public QObject {
public:
    // Parented to the field and installed as its event filter, like DateKeys.
    explicit ClearKeys(QLineEdit *field) : QObject(field), m_field(field)
    {
        field->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // Only these two keys are swallowed; every other key reaches the read-only field
            // unchanged.
            if (key == Qt::Key_Backspace || key == Qt::Key_Delete) {
                m_field->clear();
                return true;
            }
        }
        return false;
    }

private:
    QLineEdit *m_field;
};

// The object and control name of the record-number label, used by buildBar, values and the blank
// values.
QString positionLabel()
{
    return QStringLiteral("lblPosizione");
}

} // namespace

// --- The window -------------------------------------------------------------

CardWindow::CardWindow(CardSpec desc, QWidget *parent)
    : FullScreenWindow(desc.objectName, desc.caption, parent), m_spec(std::move(desc))
{
    // The order matters: connectCommands and newCard look controls up in m_controls, which build
    // fills.
    build();
    connectCommands();
    newCard();
}

CardWindow::~CardWindow() = default;

const CardField *CardWindow::fieldFor(const QString &control) const
{
    return findField(m_spec, control);
}

// Lays out the bar, the body and the status label, then adds the hidden controls, Enter chains,
// hints, hover clearing, tab order and date keys.
void CardWindow::build()
{
    // Children created below inherit this 9-point font unless they set their own.
    QWidget *p = panel();
    QFont font = p->font();
    font.setPointSizeF(9);
    p->setFont(font);
    auto *panelLayout = new QVBoxLayout(p);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    m_cardPanel = new QWidget(p);
    m_cardPanel->setObjectName(QStringLiteral("panContainer"));
    panelLayout->addWidget(m_cardPanel);

    m_status = new QLabel(m_cardPanel);
    m_status->setObjectName(QStringLiteral("panInfo"));
    m_status->setFrameShape(QFrame::StyledPanel);
    m_status->setFrameShadow(QFrame::Sunken);
    m_status->setMinimumWidth(560);
    m_status->setFixedHeight(22);
    // The conventions object gets the status label, which the hints added below and resetStatus
    // work with.
    m_conventions = new InputConventions(this, m_status, m_spec.restText);

    auto *outer = new QVBoxLayout(m_cardPanel);
    outer->setContentsMargins(8, 4, 8, 4);
    outer->setSpacing(6);
    outer->addWidget(buildBar());
    outer->addWidget(buildBody(), 1);
    auto *statusRow = new QHBoxLayout;
    statusRow->addWidget(m_status);
    statusRow->addStretch(1);
    outer->addLayout(statusRow);

    // The controls the body does not show: hidden labels of the record
    // (attached files, derived values) and the path of a yearly archive.
    for (const CardField &f : m_spec.fields) {
        // Controls the body already made are skipped; any other field must be a Label, which a
        // debug build asserts.
        if (m_controls.contains(f.control))
            continue;
        Q_ASSERT_X(f.kind == FieldKind::Label, "CardWindow", qPrintable(f.control));
        auto *l = new QLabel(m_cardPanel);
        l->setObjectName(f.control);
        l->hide();
        m_controls.insert(f.control, l);
    }
    // Without a fixed archive name, archivePath reads lblFile, so the label is made even when the
    // spec does not list it.
    if (m_spec.archiveName.isEmpty() && !m_controls.contains(QStringLiteral("lblFile"))) {
        auto *l = new QLabel(m_cardPanel);
        l->setObjectName(QStringLiteral("lblFile"));
        l->hide();
        m_controls.insert(l->objectName(), l);
    }

    m_conventions->addFocusFrames();
    QVector<QStringList> chains = m_spec.enterChains;
    // With no chains in the spec, one chain runs through every typable field in spec order,
    // leaving out check boxes, radio choices and labels.
    if (chains.isEmpty()) {
        QStringList chain;
        for (const CardField &f : m_spec.fields)
            if (f.kind == FieldKind::Edit || f.kind == FieldKind::ListBox
                || f.kind == FieldKind::ChoiceBox || f.kind == FieldKind::Date)
                chain << f.control;
        chains << chain;
    }
    // Chain names not found in m_controls are skipped without warning.
    for (const QStringList &chain : chains) {
        QVector<QWidget *> widgets;
        for (const QString &name : chain)
            if (QWidget *w = m_controls.value(name))
                widgets << w;
        m_conventions->addEnterChain(widgets, m_spec.chainsWrap);
    }
    m_conventions->addCommandHints();
    for (const CardField &f : m_spec.fields)
        if (!f.hint.isEmpty())
            if (QWidget *w = m_controls.value(f.control))
                m_conventions->addHint(w, f.hint);
    // Only body push buttons get a hint here; bar and beside commands carry their status text
    // themselves.
    for (const CardCommand &c : m_spec.commands)
        if (c.place == CommandPlace::Button)
            if (QWidget *w = m_controls.value(c.name))
                m_conventions->addHint(w, c.status);
    m_conventions->addClearOnHover(this); // the margin around the panel
    m_conventions->addClearOnHover(p);
    m_conventions->addClearOnHover(m_cardPanel);
    // The two named panels from buildBar and buildBody, looked up by object name.
    for (const char *name : {"panComandi", "panSchede"})
        if (QWidget *w = m_cardPanel->findChild<QWidget *>(QLatin1String(name)))
            m_conventions->addClearOnHover(w);
    for (QGroupBox *g : m_cardPanel->findChildren<QGroupBox *>())
        m_conventions->addClearOnHover(g);

    // Names are looked up among the controls first and then among the panel's children by object
    // name; unknown names are skipped and each found widget follows the one before.
    if (!m_spec.tabOrder.isEmpty()) {
        QWidget *previous = nullptr;
        for (const QString &name : m_spec.tabOrder) {
            QWidget *w = m_controls.value(name);
            if (!w)
                w = m_cardPanel->findChild<QWidget *>(name);
            if (!w)
                continue;
            if (previous)
                setTabOrder(previous, w);
            previous = w;
        }
    }

    // Last, so that a date field sees its keys before the Enter chain does.
    for (const CardField &f : m_spec.fields)
        if (f.kind == FieldKind::Date)
            if (auto *e = qobject_cast<QLineEdit *>(m_controls.value(f.control)))
                new DateKeys(e, this);
}

// Only Bar commands appear, in spec order. A group start adds stretch on both sides of a
// separator, so groups spread over the width; with no group, one trailing stretch packs the
// buttons left.
QWidget *CardWindow::buildBar()
{
    auto *bar = new QFrame(m_cardPanel);
    bar->setObjectName(QStringLiteral("panComandi"));
    bar->setFrameShape(QFrame::StyledPanel);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 2, 4, 2);
    row->setSpacing(0);
    bool grouped = false;
    for (const CardCommand &c : m_spec.commands) {
        if (c.place != CommandPlace::Bar)
            continue;
        if (c.newGroup) {
            grouped = true;
            row->addStretch(1);
            auto *sep = new QFrame(bar);
            sep->setFrameShape(QFrame::VLine);
            sep->setFrameShadow(QFrame::Sunken);
            row->addWidget(sep);
            row->addStretch(1);
        }
        row->addWidget(makeCommand(c, bar));
        if (c.name == QLatin1String("cmdIndietro")) {
            // The record shown, between the arrows.
            m_position = new QLabel(bar);
            m_position->setObjectName(positionLabel());
            m_position->setAlignment(Qt::AlignCenter);
            m_position->setFrameShape(QFrame::StyledPanel);
            m_position->setFrameShadow(QFrame::Sunken);
            // The label sits just after the cmdIndietro button, between the backward and forward
            // arrows.
            m_position->setFixedSize(64, 28);
            readsAsValue(m_position, QStringLiteral("Numero della scheda"));
            QFont bold = m_position->font();
            bold.setBold(true);
            bold.setPointSizeF(11);
            m_position->setFont(bold);
            m_position->setStyleSheet(QStringLiteral("background: white;"));
            row->addWidget(m_position);
            m_controls.insert(positionLabel(), m_position);
        }
    }
    if (!grouped)
        row->addStretch(1);
    // Without a cmdIndietro command the label still exists, hidden, because values, position and
    // setPosition always use m_position.
    if (!m_position) {
        m_position = new QLabel(bar);
        m_position->setObjectName(positionLabel());
        m_position->hide();
        m_controls.insert(positionLabel(), m_position);
    }
    return bar;
}

// Bands stack vertically, each band is a row of columns, and each column is a stack of group
// boxes. Each group is a grid whose column 0 holds the first cell's caption and column 1 a
// horizontal line with the row's cells.
QWidget *CardWindow::buildBody()
{
    auto *area = new QWidget(m_cardPanel);
    area->setObjectName(QStringLiteral("panSchede"));
    auto *bands = new QVBoxLayout(area);
    bands->setContentsMargins(0, 0, 0, 0);
    bands->setSpacing(8);
    int groupNumber = 0;
    for (const CardBand &band : m_spec.body) {
        auto *columns = new QHBoxLayout;
        columns->setSpacing(10);
        for (const CardColumn &column : band) {
            auto *stack = new QVBoxLayout;
            stack->setSpacing(6);
            // A column with a single group lets that group take the column's spare height;
            // otherwise the groups keep their size and a stretch fills below them.
            const bool alone = column.groups.size() == 1;
            for (const CardGroup &g : column.groups) {
                auto *box = new QGroupBox(g.title, area);
                // Only unnamed groups consume a number: unnamed, named, unnamed gives fraGruppo1,
                // the name, fraGruppo2.
                box->setObjectName(g.name.isEmpty() ? QStringLiteral("fraGruppo%1").arg(++groupNumber)
                                                    : g.name);
                auto *grid = new QGridLayout(box);
                grid->setContentsMargins(10, 8, 10, 8);
                grid->setHorizontalSpacing(8);
                grid->setVerticalSpacing(7);
                for (int r = 0; r < g.rows.size(); ++r) {
                    auto *line = new QHBoxLayout;
                    line->setSpacing(8);
                    bool stretches = false;
                    for (int i = 0; i < g.rows[r].size(); ++i) {
                        const CardCell &cell = g.rows[r][i];
                        QString caption;
                        // A cell without a control is a plain text label; otherwise makeControl
                        // also returns the field's caption, if it has one.
                        QWidget *w = cell.control.isEmpty() ? new QLabel(cell.text, box)
                                                            : makeControl(cell.control, box, &caption);
                        if (!caption.isEmpty()) {
                            QLabel *c = captionFor(w, caption, box);
                            // The first cell's caption lines up in the caption column; later
                            // captions sit inline just before their control.
                            if (i == 0)
                                grid->addWidget(c, r, 0);
                            else
                                line->addWidget(c);
                        }
                        // A fixed width wins; otherwise line edits and combo boxes share the spare
                        // width, and with none of them a trailing stretch keeps the row packed
                        // left.
                        if (cell.width > 0) {
                            w->setFixedWidth(cell.width);
                            line->addWidget(w);
                        } else if (qobject_cast<QLineEdit *>(w) || qobject_cast<QComboBox *>(w)) {
                            line->addWidget(w, 1);
                            stretches = true;
                        } else {
                            line->addWidget(w);
                        }
                    }
                    if (!stretches)
                        line->addStretch(1);
                    grid->addLayout(line, r, 1);
                }
                // The minimum width lines captions up across rows; column 1 takes all extra width.
                if (g.captionWidth > 0)
                    grid->setColumnMinimumWidth(0, g.captionWidth);
                grid->setColumnStretch(1, 1);
                // The empty row after the last one absorbs the extra height, so the rows stay at
                // the top of the box.
                if (alone)
                    grid->setRowStretch(int(g.rows.size()), 1);
                stack->addWidget(box, alone ? 1 : 0);
            }
            if (!alone)
                stack->addStretch(1);
            columns->addLayout(stack, column.stretch);
        }
        bands->addLayout(columns);
    }
    bands->addStretch(1);
    return area;
}

// Fields are searched first, then non-bar commands. Check and radio fields return no caption
// because the control shows its own text. An unknown name stops the program.
QWidget *CardWindow::makeControl(const QString &name, QWidget *parent, QString *caption)
{
    if (const CardField *f = fieldFor(name)) {
        if (f->kind != FieldKind::Check && f->kind != FieldKind::Radio)
            *caption = f->caption;
        return makeField(*f, parent);
    }
    for (const CardCommand &c : m_spec.commands)
        if (c.name == name && c.place != CommandPlace::Bar)
            return makeCommand(c, parent);
    qFatal("card %s: no control %s", qPrintable(m_spec.objectName), qPrintable(name));
    return nullptr;
}

QWidget *CardWindow::makeField(const CardField &f, QWidget *parent)
{
    // The limit is the record field's capacity, or 32767, QLineEdit's own default, when the
    // control has no record field or the spec no layout.
    const int capacity = f.field.isEmpty() || !m_spec.layout
                             ? 32767
                             : m_spec.layout->field(m_spec.layout->require(f.field)).capacity;
    FieldRules rules = f.rules;
    // A typing limit at or above capacity adds nothing to the max length: with capacity 30, a
    // limit of 40 becomes 0.
    if (rules.typingLimit >= capacity)
        rules.typingLimit = 0;
    QWidget *w = nullptr;
    switch (f.kind) {
    case FieldKind::Edit:
    case FieldKind::Date: {
        auto *e = new QLineEdit(parent);
        e->setMaxLength(capacity);
        // Rules are installed only when they restrict something.
        if (rules.input != Plain || rules.typingLimit > 0)
            installFieldRules(e, rules);
        // A date is only changed through the picker and DateKeys; a Clearable field is read-only
        // and emptied only by ClearKeys.
        if (f.kind == FieldKind::Date || (f.look & (ReadOnly | Clearable)))
            e->setReadOnly(true);
        if (f.look & Clearable)
            new ClearKeys(e);
        if (f.look & Centred)
            e->setAlignment(Qt::AlignCenter);
        if (f.look & Bold) {
            QFont b = e->font();
            b.setBold(true);
            e->setFont(b);
        }
        e->setFixedHeight(22);
        w = e;
        break;
    }
    case FieldKind::ListBox:
    case FieldKind::ChoiceBox: {
        // A ChoiceBox is handled through a ListBox pointer, so the capacity and rules reach its
        // line edit the same way.
        ListBox *box = f.kind == FieldKind::ListBox ? new ListBox(f.items, parent)
                                                    : new ChoiceBox(f.items, parent);
        box->lineEdit()->setMaxLength(capacity);
        if (rules.input != Plain || rules.typingLimit > 0)
            installFieldRules(box->lineEdit(), rules);
        box->setFixedHeight(22);
        w = box;
        break;
    }
    case FieldKind::Check: {
        auto *c = new QCheckBox(f.caption, parent);
        c->setCursor(Qt::PointingHandCursor);
        w = c;
        break;
    }
    case FieldKind::Radio: {
        QVector<QPair<QString, QString>> buttons;
        for (const QString &b : f.items)
            buttons.append({b.section(u'=', 0, 0), b.section(u'=', 1)});
        w = new RadioChoice(f.control, buttons, parent);
        break;
    }
    case FieldKind::Label: {
        auto *l = new QLabel(parent);
        // A Label field shows only when its look includes Shown.
        if (!(f.look & Shown))
            l->hide();
        w = l;
        break;
    }
    }
    // The object name is the control name, which the tab-order lookup in build searches by.
    w->setObjectName(f.control);
    m_controls.insert(f.control, w);
    return w;
}

QWidget *CardWindow::makeCommand(const CardCommand &c, QWidget *parent)
{
    QWidget *w = nullptr;
    switch (c.place) {
    case CommandPlace::Bar: {
        // Bar buttons get a minimum width so short captions keep a common size.
        auto *b = new CommandButton(c.name, c.shortName, c.picture, c.status, parent);
        b->setMinimumWidth(62);
        w = b;
        break;
    }
    case CommandPlace::Beside: {
        auto *b = new CommandButton(c.name, c.shortName, c.picture, c.status, parent);
        b->setToolButtonStyle(Qt::ToolButtonIconOnly);
        // As tall as the fields beside it, so that its row is as tall as
        // every other and the rows of a group stay evenly spaced.
        b->setIconSize(QSize(18, 18));
        b->setFixedSize(28, 22);
        b->setToolTip(c.shortName);
        w = b;
        break;
    }
    case CommandPlace::Button: {
        auto *b = new QPushButton(c.shortName, parent);
        b->setObjectName(c.name);
        b->setCursor(Qt::PointingHandCursor);
        // So it never becomes the default button that Enter presses.
        b->setAutoDefault(false);
        b->setFixedWidth(90);
        w = b;
        break;
    }
    }
    m_controls.insert(c.name, w);
    return w;
}

// Every command must have a button in m_controls, asserted in debug builds. The name is captured
// by value and run looks the command up when clicked.
void CardWindow::connectCommands()
{
    for (const CardCommand &c : m_spec.commands) {
        auto *b = qobject_cast<QAbstractButton *>(m_controls.value(c.name));
        Q_ASSERT_X(b, "CardWindow", qPrintable(c.name));
        if (b)
            connect(b, &QAbstractButton::clicked, this, [this, name = c.name] { run(name); });
    }
    // btnApri is enabled only while the document field holds non-blank text, and starts disabled;
    // textChanged also fires when the program sets the text.
    if (!m_spec.documentField.isEmpty()) {
        auto *document = qobject_cast<QLineEdit *>(m_controls.value(m_spec.documentField));
        QWidget *open = m_controls.value(QStringLiteral("btnApri"));
        if (document && open) {
            connect(document, &QLineEdit::textChanged, open,
                    [open](const QString &t) { open->setEnabled(!trimText(t).isEmpty()); });
            open->setEnabled(false);
        }
    }
}

// The first spec command with this name decides: its action runs if it has one, otherwise the
// shared table below is used. A name in neither table asserts in debug builds and does nothing
// otherwise.
void CardWindow::run(const QString &command)
{
    for (const CardCommand &c : m_spec.commands) {
        if (c.name != command)
            continue;
        if (c.action) {
            c.action(*this);
            return;
        }
        break;
    }
    static const QHash<QString, std::function<void(CardWindow &)>> shared = {
        {QStringLiteral("cmdNuovo"), [](CardWindow &w) { w.newCard(); }},
        {QStringLiteral("cmdSalva"), [](CardWindow &w) { w.save(); }},
        {QStringLiteral("cmdDuplica"), [](CardWindow &w) { w.duplicate(); }},
        {QStringLiteral("cmdPrimo"), [](CardWindow &w) { w.browse(Browse::First); }},
        {QStringLiteral("cmdIndietro"), [](CardWindow &w) { w.browse(Browse::Previous); }},
        {QStringLiteral("cmdAvanti"), [](CardWindow &w) { w.browse(Browse::Next); }},
        {QStringLiteral("cmdUltimo"), [](CardWindow &w) { w.browse(Browse::Last); }},
        {QStringLiteral("cmdFile"), [](CardWindow &w) { w.attachFiles(); }},
        {QStringLiteral("cmdGuida"), [](CardWindow &w) { w.showHelpPage(); }},
        {QStringLiteral("cmdStampa"), [](CardWindow &w) { w.printShown(); }},
        {QStringLiteral("cmdEsci"), [](CardWindow &w) { w.close(); }},
        {QStringLiteral("btnEmail"), [](CardWindow &w) { w.sendMail(); }},
        {QStringLiteral("btnSfoglia"), [](CardWindow &w) { w.chooseDocument(); }},
        {QStringLiteral("btnApri"), [](CardWindow &w) { w.openDocument(); }},
        {QStringLiteral("imgCancella01"), [](CardWindow &w) { w.clearDocument(); }},
    };
    const auto it = shared.constFind(command);
    Q_ASSERT_X(it != shared.cend(), "CardWindow::run", qPrintable(command));
    if (it != shared.cend())
        it.value()(*this);
}

// --- The card's contents ----------------------------------------------------

CardValues CardWindow::values() const
{
    // Texts are read untrimmed, one per field, plus the position label.
    CardValues v;
    for (const CardField &f : m_spec.fields)
        v.insert(f.control, controlText(m_cardPanel, f.control));
    v.insert(positionLabel(), m_position->text());
    return v;
}

// Controls not in values keep their text.
void CardWindow::setValues(const CardValues &values)
{
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        setText(it.key(), it.value());
    recordHandedOver();
}

QString CardWindow::text(const QString &control) const
{
    // Returns the control's text trimmed of surrounding spaces.
    return trimText(controlText(this, control));
}

void CardWindow::setText(const QString &control, const QString &text)
{
    // Text is trimmed before it reaches the control, so stray leading or trailing spaces never
    // show or get saved.
    setControlText(this, control, trimText(text));
}

// "12" gives 12, while empty, non-numeric, zero or negative text gives 0, which means the card is
// not in the archive.
int CardWindow::position() const
{
    bool ok = false;
    const int n = trimText(m_position->text()).toInt(&ok);
    return ok && n > 0 ? n : 0;
}

// 0 or a negative number empties the label instead of showing it.
void CardWindow::setPosition(int number)
{
    m_position->setText(number > 0 ? QString::number(number) : QString());
}

// An empty result, when no yearly archive has been chosen yet, makes openArchive and save throw
// ArchiveError.
QString CardWindow::archivePath() const
{
    if (!m_spec.archiveName.isEmpty())
        return ArchivePath(m_spec.archiveName);
    return text(QStringLiteral("lblFile"));
}

Record CardWindow::cardRecord() const
{
    return recordFromValues(m_spec, values());
}

void CardWindow::showRecord(const RecordView &record, int number)
{
    // Check boxes read neither true nor false marks as unticked (see valuesFromRecord), and the
    // number goes into the position label.
    const CardValues v = valuesFromRecord(m_spec, record, number);
    for (auto it = v.cbegin(); it != v.cend(); ++it)
        setText(it.key(), it.value());
    recordHandedOver();
}

void CardWindow::recordHandedOver()
{
    // A text set by the program shows from its beginning; a box shows its
    // text with no list entry selected.
    for (const CardField &f : m_spec.fields) {
        QWidget *w = m_controls.value(f.control);
        if (auto *e = qobject_cast<QLineEdit *>(w)) {
            e->setCursorPosition(0);
        } else if (auto *c = qobject_cast<QComboBox *>(w); c && c->isEditable()) {
            const QString t = c->currentText();
            // Clearing the index also clears an editable box's text, so the text is saved first
            // and put back.
            c->setCurrentIndex(-1);
            c->setEditText(t);
            c->lineEdit()->setCursorPosition(0);
        }
    }
}

// --- The shared commands ----------------------------------------------------

void CardWindow::newCard()
{
    // Controls marked Keep have no blank entry and stay as they are.
    const CardValues blank = blankValues(m_spec, platform::clock().today());
    for (const CardField &f : m_spec.fields) {
        const auto it = blank.constFind(f.control);
        if (it == blank.cend())
            continue; // kept as it is
        // A radio choice is cleared first and set only when its blank value is non-empty, so an
        // empty value leaves no button chosen.
        if (f.kind == FieldKind::Radio) {
            if (auto *r = qobject_cast<RadioChoice *>(m_controls.value(f.control)))
                r->clear();
            if (!it.value().isEmpty())
                setText(f.control, it.value());
            continue;
        }
        setText(f.control, it.value());
    }
    // Position 0 marks the card as new, so the next save appends.
    setPosition(0);
    recordHandedOver();
    if (QWidget *w = m_controls.value(m_spec.newFocus))
        w->setFocus(Qt::OtherFocusReason);
}

// Accepts every save; save calls it after the checks pass and stops when it returns false.
bool CardWindow::confirmSave(const CardValues &)
{
    return true;
}

// Does nothing here; save passes it to append as the callback that receives the record and its
// number.
void CardWindow::completeAppend(Record &, int) {}

// appended is true when the save added a new record, false when it overwrote one.
QString CardWindow::savedText(bool appended)
{
    return appended ? m_spec.insertedText : m_spec.updatedText;
}

// Checks the card, writes any values the checks changed back to the controls, asks confirmSave,
// then updates the shown record or appends a new one and reports the outcome.
void CardWindow::save()
{
    CardValues v = values();
    const CardValues before = v;
    // refuseSave, when the spec has one, replaces the mandatory list and may change v.
    const std::optional<SaveRefusal> refusal =
        m_spec.refuseSave ? m_spec.refuseSave(v) : firstMissing(m_spec.mandatory, v);
    // What the checks derived reaches the card, whether it is saved or not.
    for (auto it = v.cbegin(); it != v.cend(); ++it)
        if (before.value(it.key()) != it.value())
            setText(it.key(), it.value());
    if (refusal) {
        platform::dialogs().message(refusal->kind, refusal->text, this);
        if (!refusal->focus.isEmpty())
            if (QWidget *w = findControl(this, refusal->focus))
                w->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (!confirmSave(v))
        return;

    const Record record = recordFromValues(m_spec, v);
    // A number greater than 0 overwrites that record in place; 0 appends.
    const int number = position();
    int appended = 0;
    try {
        // A save may wait seconds for another copy of the program to finish
        // its own: the wait cursor says so, and is gone before any message.
        const platform::WaitCursor waiting;
        if (number > 0) {
            const QString path = archivePath();
            if (path.isEmpty())
                throw ArchiveError(IoStep::Open, path);
            updateRecord(path, record, number);
        } else {
            RecordFile file;
            openArchive(file, RecordFile::Access::ReadWrite);
            appended = file.append(record, [this](Record &r, int n) { completeAppend(r, n); });
            // The record is in the archive from here on, even if closing the
            // file fails: the card is that record, so that trying again
            // overwrites it instead of adding a copy.
            setPosition(appended);
            file.close();
        }
    } catch (const ArchiveError &e) {
        // Repeats the number in case the error came after the append, when closing the file.
        if (appended > 0)
            setPosition(appended);
        // A busy archive gets its own message; every other archive error gets the file access one.
        platform::dialogs().error(e.busy() ? ArchiveBusyErrorText() : FileAccessErrorText(), this);
        return;
    }
    // number == 0 means the card was appended, so the inserted text is shown instead of the
    // updated one.
    platform::dialogs().information(savedText(number == 0), this);
}

// Opens the archive, creating it if it does not exist; with no archive path it throws instead of
// opening.
void CardWindow::openArchive(RecordFile &file, RecordFile::Access access) const
{
    const QString path = archivePath();
    if (path.isEmpty())
        throw ArchiveError(IoStep::Open, path); // a yearly card before a year was opened
    file.openOrCreate(path, *m_spec.layout, access);
}

// browseOutcome decides from the command, the current position, the archive size and the spec's
// flag. The record is read and the file closed before the card changes.
void CardWindow::browse(Browse command)
{
    BrowseOutcome outcome;
    Record record(*m_spec.layout);
    try {
        RecordFile file;
        openArchive(file, RecordFile::Access::ReadOnly);
        outcome = browseOutcome(command, position(), file.size(), m_spec.previousOnFirstIsSilent);
        if (outcome.load > 0) {
            // load is 1-based and seek 0-based: load 4 seeks to index 3.
            file.seek(outcome.load - 1);
            file.read(record);
        }
        file.close();
    } catch (const ArchiveError &) {
        platform::dialogs().error(FileAccessErrorText(), this);
        return;
    }
    if (outcome.load > 0)
        showRecord(record.view(), outcome.load);
    if (outcome.clearPosition)
        setPosition(0);
    if (outcome.emptyArchive)
        platform::dialogs().information(emptyArchiveText(), this);
}

void CardWindow::duplicate()
{
    // Only a card already in the archive, with a position above 0, can be duplicated.
    if (position() == 0) {
        platform::dialogs().warning(
            QStringLiteral("Attenzione: la duplicazione di una scheda può avvenire soltanto dopo "
                           "che questa è stata inserita in archivio."),
            this);
        return;
    }
    // When set, the archive must open before the card changes, so a failure leaves the shown
    // record untouched.
    if (m_spec.duplicateOpensArchive) {
        try {
            RecordFile file;
            openArchive(file, RecordFile::Access::ReadOnly);
            file.close();
        } catch (const ArchiveError &) {
            platform::dialogs().error(FileAccessErrorText(), this);
            return;
        }
    }
    // The copy has an empty position, so the next save appends it as a new record.
    setValues(duplicatedValues(m_spec, values(), platform::clock().today()));
    if (QWidget *w = m_controls.value(m_spec.duplicateFocus))
        w->setFocus(Qt::OtherFocusReason);
    platform::dialogs().information(
        QStringLiteral("E' ora possibile apportare le proprie modifiche alla scheda corrente.")
            + lineBreak() + lineBreak()
            + QStringLiteral("Al termine premere Salva per inserire la scheda in archivio."),
        this);
}

void CardWindow::attachFiles()
{
    // Opens the attachments window in the spec's attach mode.
    showAttachWindow(this, m_spec.attachMode);
}

void CardWindow::chooseDocument()
{
    // No name, such as a cancelled choice, leaves the field as it was.
    if (const auto name = chooseAttachment(this, QuestionBreaks::LineFeedFirst))
        setText(m_spec.documentField, *name);
}

void CardWindow::openDocument()
{
    // An empty path from attachmentPath opens nothing.
    const QString path = attachmentPath(text(m_spec.documentField));
    if (!path.isEmpty())
        platform::openPath(path);
}

// Empties the document field, which also disables btnApri through connectCommands.
void CardWindow::clearDocument()
{
    setText(m_spec.documentField, QString());
}

void CardWindow::sendMail()
{
    // The address goes into the link's path, so nothing typed in the field
    // can add a subject, a body or further headers to the message.
    QUrl link;
    link.setScheme(QStringLiteral("mailto"));
    // The trimmed address from the mail field.
    link.setPath(text(m_spec.mailField));
    platform::shell().open(link);
}

void CardWindow::showHelpPage()
{
    showHelp(this, m_spec.help);
}

// With no print window named, the card prints directly; otherwise the print window opens with its
// intro text.
void CardWindow::printShown()
{
    if (m_spec.printWindow.isEmpty())
        printCard(this, m_spec.print);
    else
        showCardPrintWindow(this, m_spec.printWindow, m_spec.printIntro, m_spec.print);
}

void CardWindow::pickDate(const QString &control)
{
    // Controls that are not fields, or fields without a picker mode, open nothing.
    const CardField *f = fieldFor(control);
    if (!f || f->pickerMode.isEmpty())
        return;
    showDatePicker(this, f->pickerMode);
    // Back on the field the date went into.
    activateWindow();
    if (QWidget *w = m_controls.value(control))
        w->setFocus(Qt::OtherFocusReason);
}

void CardWindow::showEvent(QShowEvent *event)
{
    // Shown from a menu: the card's own start. Coming back from the task
    // bar (a spontaneous show) keeps what is being typed.
    if (!event->spontaneous())
        cardShown();
    // The base class handles the event in both cases.
    FullScreenWindow::showEvent(event);
}

// A card opened from a menu starts blank with the status line reset.
void CardWindow::cardShown()
{
    newCard();
    m_conventions->resetStatus();
}

// Walks up from w itself through its parents and returns the first CardWindow found, or nullptr
// when there is none or w is null.
CardWindow *cardOf(QWidget *w)
{
    for (; w; w = w->parentWidget())
        if (auto *card = qobject_cast<CardWindow *>(w))
            return card;
    return nullptr;
}

} // namespace pratelia::kit
