// What holds for every card of the program, run over the registered cards:
// a picture of its own for every command, a mail link that keeps the
// typed address in the link's path, so that nothing typed there can add a
// subject, a body or a hidden recipient, and groups laid out whole inside
// the fixed panel, their rows evenly spaced with each caption beside its
// field.
#include "support/cards.h"
#include "support/tempfolder.h"
#include "support/windows.h"

#include "deadlines/scadenzario.h"
#include "kit/conventions.h"
#include "platform/testing.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QtTest>

using namespace pratelia;
using namespace pratelia::testing;

class TestCards : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyCommandHasItsPicture_data();
    void everyCommandHasItsPicture();
    void mailLinkKeepsTheAddressInItsPath_data();
    void mailLinkKeepsTheAddressInItsPath();
    void groupsLaidOutWholeAndEven_data();
    void groupsLaidOutWholeAndEven();
};

namespace {
void addCardRows()
{
    QTest::addColumn<int>("card");
    for (int c = 0; c < registeredCards().size(); ++c)
        QTest::newRow(qPrintable(registeredCards()[c].name)) << c;
}
} // namespace

void TestCards::everyCommandHasItsPicture_data()
{
    addCardRows();
}

void TestCards::everyCommandHasItsPicture()
{
    QFETCH(int, card);
    TempProgramFolder home;
    TestPlatform platform;
    const auto window = registeredCards()[card].make();
    for (const kit::CardCommand &c : window->desc().commands)
        if (c.place != kit::CommandPlace::Button)
            QVERIFY2(kit::hasPicture(c.picture), qPrintable(c.name + QStringLiteral(": ") + c.picture));
}

void TestCards::mailLinkKeepsTheAddressInItsPath_data()
{
    addCardRows();
}

void TestCards::mailLinkKeepsTheAddressInItsPath()
{
    QFETCH(int, card);
    TempProgramFolder home;
    TestPlatform platform;
    const auto window = registeredCards()[card].make();
    const QString field = window->desc().mailField;
    if (field.isEmpty())
        QSKIP("this card has no mail link");
    window->setText(field, QStringLiteral("a@b.it?subject=Ciao&bcc=x@y.it"));
    press(window.get(), QStringLiteral("btnEmail"));
    QCOMPARE(platform.shell.opened.size(), 1);
    const QUrl link = platform.shell.opened.first();
    QCOMPARE(link.scheme(), QStringLiteral("mailto"));
    QVERIFY(!link.hasQuery());
    QVERIFY(!link.toString(QUrl::FullyEncoded).contains(u'?'));
    QCOMPARE(link.path(), QStringLiteral("a@b.it?subject=Ciao&bcc=x@y.it"));
}

void TestCards::groupsLaidOutWholeAndEven_data()
{
    addCardRows();
}

void TestCards::groupsLaidOutWholeAndEven()
{
    QFETCH(int, card);
    TempProgramFolder home;
    TestPlatform platform;
    const auto window = registeredCards()[card].make();
    if (auto *deadlines = qobject_cast<deadlines::TfrmScadenzario *>(window.get())) {
        deadlines->yearEdit()->setText(QStringLiteral("2024"));
        deadlines->openChosenYear(); // from the year to the card
    }
    window->resize(1024, 700);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QWidget *panel = window->panel();
    QCOMPARE(panel->size(), QSize(kit::FullScreenWindow::kPanelWidth,
                                  kit::FullScreenWindow::kPanelHeight));
    QWidget *status = control(window.get(), QStringLiteral("panInfo"));
    const int statusTop = status->mapTo(panel, QPoint(0, 0)).y();
    const QList<QGroupBox *> groups = window->cardPanel()->findChildren<QGroupBox *>();
    QVERIFY(!groups.isEmpty());
    for (QGroupBox *g : groups) {
        const QString name = g->objectName();
        // The whole frame, its bottom edge included, above the status line.
        const QRect frame(g->mapTo(panel, QPoint(0, 0)), g->size());
        QVERIFY2(panel->rect().contains(frame), qPrintable(name));
        QVERIFY2(frame.bottom() < statusTop, qPrintable(name));
        QVERIFY2(g->height() >= g->minimumSizeHint().height(), qPrintable(name));
        // Rows one gap apart, each as tall as what it holds.
        auto *grid = qobject_cast<QGridLayout *>(g->layout());
        QVERIFY(grid);
        int rows = 0;
        for (int r = 0; r < grid->rowCount(); ++r)
            if (grid->itemAtPosition(r, 1))
                rows = r + 1;
        for (int r = 0; r + 1 < rows; ++r) {
            const int gap = grid->cellRect(r + 1, 1).top() - grid->cellRect(r, 1).bottom() - 1;
            QVERIFY2(gap == grid->verticalSpacing(),
                     qPrintable(QStringLiteral("%1: %2 between rows %3 and %4")
                                    .arg(name).arg(gap).arg(r + 1).arg(r + 2)));
        }
        for (int r = 0; r < rows; ++r) {
            QLayoutItem *line = grid->itemAtPosition(r, 1);
            QVERIFY2(grid->cellRect(r, 1).height() >= line->minimumSize().height(),
                     qPrintable(QStringLiteral("%1: row %2 squeezed").arg(name).arg(r + 1)));
        }
        // A caption stands level with its field.
        for (QLabel *caption : g->findChildren<QLabel *>()) {
            QWidget *field = caption->buddy();
            if (!field || !caption->isVisible())
                continue;
            const int captionMiddle = caption->mapTo(g, caption->rect().center()).y();
            const int fieldMiddle = field->mapTo(g, field->rect().center()).y();
            QVERIFY2(qAbs(captionMiddle - fieldMiddle) <= 1,
                     qPrintable(name + QStringLiteral(": ") + caption->text()));
        }
    }
}

QTEST_MAIN(TestCards)
#include "test_cards.moc"
