// Printing through a real print system, started by the test itself (a
// private scheduler with a PDF queue as its default printer): what comes out
// of an accepted print, and what the user is told when the queue refuses
// the job, loses it, is missing, or when the server is stopped or does not
// answer (a bounded wait under the wait cursor, the window kept painted).
// The cases run in their order: the later ones take the queue and then the
// server away.
#include "pdftext.h"
#include "support/printserver.h"
#include "support/tempfolder.h"

#include "clients/anagrafica.h"
#include "platform/testing.h"
#include "report/report.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPainter>
#include <QPagedPaintDevice>
#include <QTimer>
#include <QtTest>

using namespace pratelia;
using namespace pratelia::testing;

namespace {

const QSizeF kA4Portrait(595, 842); // points, as pdfinfo rounds them

bool sameSize(const QSizeF &a, const QSizeF &b)
{
    return qAbs(a.width() - b.width()) < 2 && qAbs(a.height() - b.height()) < 2;
}

QStringList listLines()
{
    QStringList lines;
    for (int i = 1; i <= 3; ++i)
        lines << QStringLiteral("Rossi Mario %1   RSSMRA80A01H501U   Milano").arg(i);
    return lines;
}

} // namespace

class TestRealPrint : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void acceptedCardComesOutPortrait();
    void acceptedListComesOutLandscape();
    void refusingQueueIsReported_data();
    void refusingQueueIsReported();
    void jobLostOnTheWayIsReported();
    void withoutDefaultQueueThePdfIsTold();
    void serverAwayIsReportedQuickly_data();
    void serverAwayIsReportedQuickly();

private:
    void checkPrinted(qsizetype before, const QSizeF &size, QStringList *lines);
    // Prints the list lines; the result, and the messages shown.
    bool printList() { return report::printList(QStringLiteral("Riepilogo clienti in archivio"), listLines()); }

    std::unique_ptr<PrivatePrintServer> server;
    std::unique_ptr<TempProgramFolder> home;
    FakeDialogs dialogs;
    FakeClock clock;
    FakeShell shell;
};

void TestRealPrint::initTestCase()
{
    const QString why = PrivatePrintServer::unavailable();
    if (!why.isEmpty())
        QSKIP(qPrintable(why));
    server = std::make_unique<PrivatePrintServer>();
    QVERIFY2(server->start(), qPrintable(server->error()));
    // Before the first print of the process: the print libraries read the
    // server's address once.
    qputenv("CUPS_SERVER", QFile::encodeName(server->socket()));
}

void TestRealPrint::init()
{
    home = std::make_unique<TempProgramFolder>();
    clock.current = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9));
    dialogs.clear();
    shell.opened.clear();
    platform::install(&dialogs);
    platform::install(&clock);
    platform::install(&shell);
}

void TestRealPrint::cleanup()
{
    platform::install(static_cast<Dialogs *>(nullptr));
    platform::install(static_cast<Clock *>(nullptr));
    platform::install(static_cast<Shell *>(nullptr));
    home.reset();
    if (QTest::currentTestFailed() && server)
        qWarning().noquote() << server->logs();
}

void TestRealPrint::cleanupTestCase()
{
    server.reset(); // stops the scheduler whatever happened
}

// Checks what the queue made of the last print: one page of the paper size
// expected (turned for landscape), its text still text (fonts, not one
// picture of the page); gives the text of the document as it was handed
// over, in lines with their blanks simplified.
void TestRealPrint::checkPrinted(qsizetype before, const QSizeF &size, QStringList *lines)
{
    const QString pdf = server->waitForOutput(before);
    QVERIFY2(!pdf.isEmpty(), "the queue wrote no document");
    const QString info = runTool(QStringLiteral("pdfinfo"), {pdf});
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\n"))), qPrintable(info));
    QVERIFY2(sameSize(pdfPageSize(pdf), size), qPrintable(info));
    const QStringList fonts = textLines(runTool(QStringLiteral("pdffonts"), {pdf})).mid(2);
    QVERIFY2(!fonts.isEmpty(), "the page came out as one picture");
    const QString sent = server->submitted().value(before);
    QVERIFY2(!sent.isEmpty(), "the print system kept no document");
    QVERIFY2(sameSize(pdfPageSize(sent), size), qPrintable(sent));
    const QStringList pages = pdfPages(sent);
    QCOMPARE(pages.size(), 1);
    *lines = textLines(pages[0], true);
}

void TestRealPrint::acceptedCardComesOutPortrait()
{
    clients::TfrmAnagrafica card;
    card.show();
    card.findChild<QLineEdit *>(QStringLiteral("txtCognome"))->setText(QStringLiteral("Rossi"));
    card.findChild<QLineEdit *>(QStringLiteral("txtNome"))->setText(QStringLiteral("Mario"));
    card.findChild<QLineEdit *>(QStringLiteral("txtCodFisc"))->setText(QStringLiteral("RSSMRA80A01H501U"));
    const qsizetype before = server->outputs().size();
    card.findChild<QAbstractButton *>(QStringLiteral("cmdStampa"))->click();
    QCOMPARE(dialogs.shown.size(), 0);
    QVERIFY(shell.opened.isEmpty());
    QStringList lines;
    checkPrinted(before, kA4Portrait, &lines);
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(lines.size() > 2, qPrintable(lines.join(u'\n')));
    QCOMPARE(lines.first(), QStringLiteral("SCHEDA INFORMATIVA CLIENTE"));
    QVERIFY(lines.contains(QStringLiteral("Cognome e nome: Rossi Mario")));
    QVERIFY(lines.contains(QStringLiteral("Codice fiscale: RSSMRA80A01H501U")));
    QCOMPARE(lines.last(), QStringLiteral("Stampa eseguita in data 05/03/2024 alle ore 14:07:09"));
}

void TestRealPrint::acceptedListComesOutLandscape()
{
    const qsizetype before = server->outputs().size();
    QVERIFY(printList());
    QCOMPARE(dialogs.shown.size(), 0);
    QStringList lines;
    checkPrinted(before, kA4Portrait.transposed(), &lines);
    if (QTest::currentTestFailed())
        return;
    QVERIFY2(lines.size() > 2, qPrintable(lines.join(u'\n')));
    QCOMPARE(lines.first(), QStringLiteral("Riepilogo clienti in archivio"));
    for (const QString &line : listLines())
        QVERIFY2(lines.contains(line.simplified()), qPrintable(line));
    QVERIFY2(lines.last().startsWith(QStringLiteral("Stampa eseguita in data 05/03/2024")), qPrintable(lines.last()));
}

void TestRealPrint::refusingQueueIsReported_data()
{
    QTest::addColumn<QString>("refuse");
    QTest::addColumn<QString>("restore");
    QTest::newRow("rejecting jobs") << QStringLiteral("cupsreject") << QStringLiteral("cupsaccept");
    QTest::newRow("stopped") << QStringLiteral("cupsdisable") << QStringLiteral("cupsenable");
}

void TestRealPrint::refusingQueueIsReported()
{
    QFETCH(QString, refuse);
    QFETCH(QString, restore);
    QVERIFY2(server->run(refuse, {server->queue()}), qPrintable(server->error()));
    const qsizetype before = server->outputs().size();
    const bool printed = printList();
    QVERIFY2(server->run(restore, {server->queue()}), qPrintable(server->error()));
    QVERIFY(!printed);
    QCOMPARE(dialogs.shown.size(), 1);
    QCOMPARE(dialogs.shown[0].kind, MessageKind::Warning);
    QCOMPARE(dialogs.shown[0].text, QStringLiteral("Attenzione: non è stato possibile eseguire la stampa.\n\r\n\r"
                                                   "Controllare la stampante predefinita e riprovare."));
    // Nothing was queued to come out later either, and no PDF was made in
    // its place.
    QTest::qWait(1500);
    QCOMPARE(server->outputs().size(), before);
    QVERIFY(shell.opened.isEmpty());
}

void TestRealPrint::jobLostOnTheWayIsReported()
{
    // The queue takes jobs when asked, and rejects them by the time the
    // document is handed over: the print is not there afterwards.
    const bool printed = platform::printing().print(
        QStringLiteral("Scheda informativa"), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
        [this](QPagedPaintDevice &device) {
            if (!server->run(QStringLiteral("cupsreject"), {server->queue()}))
                return false;
            QPainter p(&device);
            p.drawText(QPointF(100, 100), QStringLiteral("Rossi Mario"));
            return p.end();
        });
    QVERIFY2(server->run(QStringLiteral("cupsaccept"), {server->queue()}), qPrintable(server->error()));
    QVERIFY(!printed);
}

void TestRealPrint::withoutDefaultQueueThePdfIsTold()
{
    QVERIFY2(server->run(QStringLiteral("lpadmin"), {QStringLiteral("-x"), server->queue()}),
             qPrintable(server->error()));
    QVERIFY(printList());
    const QStringList made = QDir(home->path()).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    QCOMPARE(made, QStringList{QStringLiteral("Riepilogo clienti in archivio 2024-03-05 14.07.09.pdf")});
    const QString path = QFileInfo(home->file(made.value(0))).absoluteFilePath();
    QCOMPARE(dialogs.shown.size(), 1);
    QCOMPARE(dialogs.shown[0].text, QStringLiteral("Nessuna stampante disponibile: il documento è stato salvato nel file\n\r")
                                        + QDir::toNativeSeparators(path));
    QCOMPARE(shell.opened, QList<QUrl>{QUrl::fromLocalFile(path)});
}

void TestRealPrint::serverAwayIsReportedQuickly_data()
{
    QTest::addColumn<bool>("mute"); // a server that takes the connection and never answers
    QTest::newRow("stopped") << false;
    QTest::newRow("not answering") << true;
}

void TestRealPrint::serverAwayIsReportedQuickly()
{
    QFETCH(bool, mute);
    if (mute)
        QVERIFY2(server->silence(), qPrintable(server->error()));
    else
        server->stop();

    // While the print system is asked, the windows are still painted and
    // timers run (the window is not frozen), under the wait cursor.
    QWidget window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    int paintedWhileWaiting = 0;
    bool waitCursor = false;
    QTimer during;
    during.setInterval(300);
    connect(&during, &QTimer::timeout, this, [&] {
        ++paintedWhileWaiting;
        waitCursor = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
    });
    during.start();
    QElapsedTimer elapsed;
    elapsed.start();
    const bool printed = printList();
    const qint64 ms = elapsed.elapsed();
    during.stop();
    qInfo() << "reported after" << ms << "ms";

    QVERIFY(!printed);
    QVERIFY2(ms < 8000, qPrintable(QString::number(ms)));
    QCOMPARE(dialogs.shown.size(), 1);
    QCOMPARE(dialogs.shown[0].text, report::printFailedText());
    QVERIFY(shell.opened.isEmpty());
    QCOMPARE(QApplication::overrideCursor(), nullptr);
    if (mute) {
        QVERIFY(ms >= 1000); // it did wait for the answer a while
        QVERIFY(paintedWhileWaiting > 0);
        QVERIFY(waitCursor);
    }
}

QTEST_MAIN(TestRealPrint)
#include "test_realprint.moc"
