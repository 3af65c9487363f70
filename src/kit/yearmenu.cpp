/*
 * Lets the user choose a calendar year and points a yearly card at that year's archive.
 * isValidYear guards each way in: yearField limits typing to four digits, openYearFromField warns
 * and refocuses on anything else, and openYear writes the archive path into the card's lblFile,
 * its year label and its title. YearMenuWindow lays out the year box and two picture buttons on
 * its fixed panel. Its hidden lblMemory carries a mode word from openChosenYear to leave, which
 * onClose runs, so every close picks either the main menu or the card.
 */
#include "yearmenu.h"

#include "binding.h"
#include "conventions.h"
#include "fieldrules.h"
#include "links.h"

#include "platform/platform.h"
#include "store/record.h"
#include "store/values.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace pratelia::kit {

QString yearWarningText()
{
    return QStringLiteral("Attenzione: indicare l'anno solare utilizzando quattro cifre.");
}

bool isValidYear(const QString &text)
{
    // Only four ASCII digits name a year's archive: anything else (other
    // digits, a dot, a separator) could name another file, or one outside
    // the program folder.
    if (text.size() != 4)
        return false;
    // The comparison is on UTF-16 code units, so only '0' to '9' pass; full-width or other-script
    // digits fail, as does "2O24" with a letter O.
    for (QChar c : text)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

QString yearArchivePath(const QString &year, const QString &extension)
{
    // Nothing here checks the year; openYear calls this only after isValidYear accepted it.
    return ArchivePath(year + extension);
}

bool isYearlyArchiveName(const QString &fileName, const QString &extension)
{
    // With extension ".dat", "2024.DAT" has length 8 = 4 + 4, a valid first four and a
    // case-insensitive match, so it is accepted; "12024.dat" fails on length alone.
    return fileName.size() == 4 + extension.size() && isValidYear(fileName.left(4))
           && fileName.endsWith(extension, Qt::CaseInsensitive);
}

QLineEdit *yearField(const QString &objectName, QWidget *parent)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(objectName);
    e->setMaxLength(4);
    e->setAlignment(Qt::AlignCenter);
    // The four-character cap appears twice, as the line edit's max length and in the typing rules;
    // empty or shorter text still gets through to the check in openYearFromField.
    installFieldRules(e, FieldRules{DigitsOnly, 4});
    return e;
}

bool openYear(QWidget *card, const YearArchive &archive, const QString &year)
{
    const QString y = trimText(year);
    // The year is trimmed before the check, so " 2024 " is accepted; with no card or an invalid
    // year the card is left untouched.
    if (!card || !isValidYear(y))
        return false;
    // lblFile is where a yearly card keeps the path of the archive it works on.
    setControlText(card, QStringLiteral("lblFile"), yearArchivePath(y, archive.extension));
    // The year label is optional: an empty name in the spec skips it.
    if (!archive.yearLabel.isEmpty())
        setControlText(card, archive.yearLabel, y);
    card->setWindowTitle(archive.cardCaption + y);
    return true;
}

bool openYearFromField(QWidget *parent, QLineEdit *field, QWidget *card,
                       const YearArchive &archive)
{
    if (!isValidYear(field->text())) {
        platform::dialogs().warning(yearWarningText(), parent);
        // The focus goes back to the field so the user can retype at once after the warning.
        field->setFocus(Qt::OtherFocusReason);
        return false;
    }
    return openYear(card, archive, field->text());
}

namespace {

// Enter in the year field moves the focus to Apri.
class EnterToButton : public QObject {
public:
    EnterToButton(QLineEdit *field, QPushButton *button) : QObject(field), m_button(button)
    {
        field->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // Return and Enter are consumed so the field never sees them; every other key passes
        // through unfiltered.
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                m_button->setFocus(Qt::TabFocusReason);
                return true;
            }
        }
        return false;
    }

private:
    QPushButton *m_button;
};

// The selectors match object names set in the constructor: panMain is the panel addCentredPanel
// creates, panAnno the year box, lblTitolo and lblInfo its labels.
const char *kStyle =
    "QWidget#panMain { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #eef3f8, stop:1 #d9e3ee); }"
    "QFrame#panAnno { background: white; border: 1px solid #b9c7d6; border-radius: 12px; }"
    "QFrame#panAnno QLabel { border: none; background: transparent; }"
    "QLabel#lblTitolo { color: #173456; font-size: 20pt; font-weight: bold; }"
    "QLabel#lblIntestazione { color: #1f4a78; font-size: 13pt; font-weight: bold; }"
    "QLabel#lblInfo { color: #3c4b5c; font-size: 11pt; }"
    "QLineEdit { font-size: 20pt; font-weight: bold; padding: 2px; }"
    "QPushButton { font-size: 11pt; font-weight: bold; padding: 6px 18px; }";

} // namespace

YearMenuWindow::YearMenuWindow(const YearMenuSpec &desc, QWidget *parent)
    : FullScreenWindow(desc.objectName, desc.caption, parent), m_spec(desc)
{
    QWidget *p = panel();
    p->setStyleSheet(QString::fromLatin1(kStyle));
    // "avvio" is the mode word that sends leave back to the main menu; openChosenYear replaces it
    // with the spec's mode word.
    m_memory = new QLabel(QStringLiteral("avvio"), p);
    m_memory->setObjectName(QStringLiteral("lblMemory"));
    m_memory->hide();

    auto *box = new QFrame(p);
    box->setObjectName(QStringLiteral("panAnno"));
    box->setFixedSize(560, 380);
    // The box is centred on the panel and raised by 20 px: x = (995 - 560) / 2 = 217, y = (692 -
    // 380) / 2 - 20 = 136.
    box->move((kPanelWidth - box->width()) / 2, (kPanelHeight - box->height()) / 2 - 20);

    auto *picture = new QLabel(box);
    picture->setObjectName(QStringLiteral("imgMenu"));
    picture->setPixmap(commandIcon(desc.picture).pixmap(96, 96));
    // The title is what follows the first " - " in the caption: "A - B" gives "B", and a caption
    // without the separator gives an empty title.
    auto *title = new QLabel(desc.caption.section(QStringLiteral(" - "), 1), box);
    title->setObjectName(QStringLiteral("lblTitolo"));
    auto *heading = new QLabel(desc.heading, box);
    heading->setObjectName(QStringLiteral("intAnnoPreventivi"));
    heading->setProperty("class", QStringLiteral("heading"));
    heading->setStyleSheet(QStringLiteral("color: #1f4a78; font-size: 13pt; font-weight: bold;"));
    auto *yearCaption = new QLabel(QStringLiteral("Anno:"), box);
    yearCaption->setObjectName(QStringLiteral("titAnnoPreventivi"));
    yearCaption->setStyleSheet(QStringLiteral("font-size: 13pt;"));
    m_year = yearField(QStringLiteral("txtAnnoPreventivi"), box);
    m_year->setFixedSize(120, 44);
    yearCaption->setBuddy(m_year);
    m_year->setAccessibleName(QStringLiteral("Anno"));
    auto *apri = new QPushButton(QStringLiteral("Apri"), box);
    apri->setObjectName(QStringLiteral("btnApriPreventivi"));
    apri->setCursor(Qt::PointingHandCursor);
    // With autoDefault off, Enter in the year field does not press Apri directly; EnterToButton
    // first moves the focus onto it.
    apri->setAutoDefault(false);
    apri->setFixedHeight(44);
    enterMovesToOpen(m_year, apri);
    auto *info = new QLabel(desc.info, box);
    info->setObjectName(QStringLiteral("lblInfo"));
    info->setWordWrap(true);
    info->setAlignment(Qt::AlignCenter);

    auto *top = new QHBoxLayout;
    top->setSpacing(18);
    top->addWidget(picture);
    top->addWidget(title, 1);
    auto *yearRow = new QHBoxLayout;
    yearRow->setSpacing(12);
    yearRow->addStretch(1);
    yearRow->addWidget(yearCaption);
    yearRow->addWidget(m_year);
    yearRow->addWidget(apri);
    yearRow->addStretch(1);
    auto *outer = new QVBoxLayout(box);
    outer->setContentsMargins(28, 24, 28, 24);
    outer->setSpacing(14);
    outer->addLayout(top);
    outer->addSpacing(6);
    outer->addWidget(heading, 0, Qt::AlignHCenter);
    outer->addLayout(yearRow);
    outer->addStretch(1);
    outer->addWidget(info);

    QToolButton *help = pictureButton(QStringLiteral("imgGuida"), QStringLiteral("guida"),
                                      QStringLiteral("Guida"), 44, p);
    help->setToolTip(QStringLiteral("Visualizza la guida in linea."));
    help->setAccessibleDescription(help->toolTip());
    help->resize(56, 56);
    // Both buttons sit 14 px from the right edge at x = 995 - 14 - 56 = 925: help at the top, exit
    // at y = 692 - 70 = 622.
    help->move(kPanelWidth - 14 - 56, 14);
    QToolButton *exit = pictureButton(QStringLiteral("imgEsci"), QStringLiteral("esci"),
                                      QStringLiteral("Esci"), 44, p);
    exit->setToolTip(QStringLiteral("Torna al menu principale."));
    exit->setAccessibleDescription(exit->toolTip());
    exit->resize(56, 56);
    exit->move(kPanelWidth - 14 - 56, kPanelHeight - 14 - 56);

    connect(apri, &QPushButton::clicked, this, &YearMenuWindow::openChosenYear);
    connect(help, &QToolButton::clicked, this, [this] { showHelp(this, m_spec.help); });
    // close reaches FullScreenWindow::closeEvent, which runs onClose, that is leave, in place of
    // closing.
    connect(exit, &QToolButton::clicked, this, [this] { close(); });
    onClose = [this] { leave(); };
}

void YearMenuWindow::showEvent(QShowEvent *event)
{
    // Spontaneous shows, such as a restore by the window system, keep what the user typed; a show
    // from the program starts again.
    if (!event->spontaneous()) {
        // rightJustified pads years below 1000 to four digits, so the default year always passes
        // isValidYear.
        m_year->setText(QString::number(platform::clock().today().year()).rightJustified(4, u'0'));
        m_memory->setText(QStringLiteral("avvio"));
        m_year->setFocus(Qt::OtherFocusReason);
        m_year->selectAll();
    }
    FullScreenWindow::showEvent(event);
}

void YearMenuWindow::openChosenYear()
{
    QWidget *card = WindowCatalogue::instance().window(m_spec.archive.card);
    // A card missing from the catalogue makes openYear return false with no message, and the menu
    // stays.
    if (!openYearFromField(this, m_year, card, m_spec.archive))
        return;
    // The mode word is set before close, so leave chooses the card rather than the main menu.
    m_memory->setText(m_spec.modeWord);
    close();
}

void YearMenuWindow::leave()
{
    const QString mode = m_memory->text();
    QWidget *next = nullptr;
    if (mode == QLatin1String("avvio"))
        next = WindowCatalogue::instance().window(QStringLiteral("TfrmAvvio"));
    else if (mode == m_spec.modeWord)
        next = WindowCatalogue::instance().window(m_spec.archive.card);
    // A memory holding neither word leaves next null; closeEvent has already ignored the event, so
    // this window stays shown.
    if (next)
        showThenHide(next, this);
}

void enterMovesToOpen(QLineEdit *field, QPushButton *apri)
{
    // The filter is parented to the field and is destroyed with it.
    new EnterToButton(field, apri);
    // The second Enter, now on Apri, opens the year.
    enterPresses(apri);
}

} // namespace pratelia::kit
