/*
 * Builds the program's two kinds of window and the hand-over between full-screen windows. A
 * FullScreenWindow gets its fixed panel from addCentredPanel when it is constructed. Closing it
 * either runs onClose or, when the catalogue holds a TfrmAvvio menu other than this window, shows
 * that menu through showThenHide. A DialogWindow ignores Escape and refuses every close except the
 * one that closeWith allows. WindowCatalogue is one shared table of windows by name, and
 * closeEvent reads it to find the menu.
 */
#include "windows.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

namespace pratelia::kit {

QWidget *addCentredPanel(QWidget *window)
{
    auto *panel = new QWidget(window);
    panel->setObjectName(QStringLiteral("panMain"));
    panel->setFixedSize(FullScreenWindow::kPanelWidth, FullScreenWindow::kPanelHeight);
    // The grid is three by three, and only the outer rows and columns stretch, so the panel in the
    // middle cell keeps its fixed size at the centre however large the window grows.
    auto *grid = new QGridLayout(window);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(panel, 1, 1);
    grid->setRowStretch(0, 1);
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(2, 1);
    window->setMinimumSize(FullScreenWindow::kPanelWidth, FullScreenWindow::kPanelHeight);
    return panel;
}

FullScreenWindow::FullScreenWindow(const QString &objectName, const QString &caption,
                                   QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    m_panel = addCentredPanel(this);
}

void FullScreenWindow::closeEvent(QCloseEvent *event)
{
    // A set onClose takes over completely: the event is ignored so the window stays open, and
    // onClose decides what is shown and hidden.
    if (onClose) {
        event->ignore();
        onClose();
        return;
    }
    QWidget *menu = WindowCatalogue::instance().window(QStringLiteral("TfrmAvvio"));
    // When no menu is registered, or the menu is this window, the close proceeds as an ordinary
    // widget close.
    if (menu && menu != this) {
        event->ignore();
        showThenHide(menu, this);
        return;
    }
    QWidget::closeEvent(event);
}

DialogWindow::DialogWindow(const QString &objectName, const QString &caption, QSize size,
                           QWidget *opener)
    : QDialog(opener, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                          | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(objectName);
    setWindowTitle(caption);
    setFixedSize(size);
    setModal(true);
    setAttribute(Qt::WA_DeleteOnClose, false);
}

void DialogWindow::centre(QWidget *over)
{
    QRect area;
    if (over && over->isVisible())
        area = over->frameGeometry();
    else if (QScreen *s = QGuiApplication::primaryScreen())
        area = s->availableGeometry();
    // The area stays invalid only when `over` is absent or hidden and there is no primary screen;
    // the dialog then keeps its position.
    if (area.isValid())
        move(area.center() - QPoint(width() / 2, height() / 2));
}

void DialogWindow::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void DialogWindow::closeEvent(QCloseEvent *event)
{
    if (!m_closable) {
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

void DialogWindow::closeWith(int result)
{
    // The flag is raised only for the length of done and lowered afterwards, so closeEvent refuses
    // every close that does not come through here.
    m_closable = true;
    done(result);
    m_closable = false;
}

void showThenHide(QWidget *next, QWidget *current)
{
    if (next) {
        // Without a window manager to maximise it, the window still fills
        // the screen.
        if (QScreen *screen = next->screen())
            next->setGeometry(screen->availableGeometry());
        next->showMaximized();
        next->raise();
        next->activateWindow();
    }
    // Hiding only after the next window is shown keeps a full-screen window on screen during the
    // swap; passing one window as both only shows it.
    if (current && current != next)
        current->hide();
}

WindowCatalogue &WindowCatalogue::instance()
{
    // A function-local static: one catalogue for the whole program, created on first use.
    static WindowCatalogue c;
    return c;
}

} // namespace pratelia::kit
