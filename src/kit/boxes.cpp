/*
 * ListBox is an editable combo box whose text stays free: what is typed is neither added to the
 * list nor completed. It starts with no item selected and no text. ChoiceBox limits it to the
 * list's own items. It lets through only navigation, clearing, copy and paste keys, and on losing
 * focus it empties any text that matches no item.
 */
#include "boxes.h"

#include "accessible.h"

#include "store/record.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QLineEdit>

namespace pratelia::kit {

ListBox::ListBox(const QStringList &items, QWidget *parent) : QComboBox(parent)
{
    installAccessibleInterfaces(); // named by its caption, not by its value
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr); // what is typed stays as typed
    addItems(items);
    setMaxVisibleItems(14);
    // With the index at -1 and the text empty, a new box shows nothing rather than its first item.
    setCurrentIndex(-1);
    setEditText(QString());
}

void ListBox::focusInEvent(QFocusEvent *event)
{
    // While the popup is closed, the text is kept but detached from any selected item.
    if (!view()->isVisible()) {
        const QString text = currentText();
        setCurrentIndex(-1);
        setEditText(text);
    }
    QComboBox::focusInEvent(event);
}

ChoiceBox::ChoiceBox(const QStringList &items, QWidget *parent, Qt::CaseSensitivity matching)
    : ListBox(items, parent), m_matching(matching)
{
}

void ChoiceBox::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        // Backspace and Delete clear the whole box rather than a single character.
        setCurrentIndex(-1);
        setEditText(QString());
        event->accept();
        return;
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_F4:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        QComboBox::keyPressEvent(event);
        return;
    default:
        if (event->matches(QKeySequence::Paste) || event->matches(QKeySequence::Copy)) {
            QComboBox::keyPressEvent(event);
            return;
        }
        // Letters and every other key not handled above are swallowed. Pasted text is let through,
        // so it is checked when the box loses focus.
        event->accept(); // swallowed
    }
}

void ChoiceBox::focusOutEvent(QFocusEvent *event)
{
    const QString text = trimText(currentText());
    // MatchFixedString ignores case unless CaseSensitive was asked for: by default "roma" matches
    // "Roma".
    Qt::MatchFlags how = Qt::MatchFixedString;
    if (m_matching == Qt::CaseSensitive)
        how |= Qt::MatchCaseSensitive;
    // The trimmed text is matched, so " Roma " is kept, untrimmed, while text that matches nothing
    // is emptied. An open popup is left alone.
    if (!view()->isVisible() && !currentText().isEmpty() && findText(text, how) < 0) {
        setCurrentIndex(-1);
        setEditText(QString());
    }
    ListBox::focusOutEvent(event);
}

} // namespace pratelia::kit
