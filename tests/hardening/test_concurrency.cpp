// Several copies of the program on one archive in a shared folder: appends
// are serialised by a short lock, no append is lost, every record stays
// whole, and the lock never outlives a failed write.
#include "copies.h"
#include "writerrecord.h"

#include "support/faultyfs.h"
#include "support/tempfolder.h"

#include "store/fileio.h"
#include "store/recordfile.h"
#include "store/values.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QtTest>
#include <memory>

using namespace pratelia;
using namespace pratelia::testing;

class TestConcurrency : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void copiesAppendAndUpdateAtOnce();
    void lockHeldElsewhereFailsInsteadOfHanging();
    void lockReleasedOnEveryFailure_data();
    void lockReleasedOnEveryFailure();
};

void TestConcurrency::copiesAppendAndUpdateAtOnce()
{
    TempProgramFolder home;
    const QString path = ArchivePath(QStringLiteral("Clienti.arx"));
    // Records already there, and the tail of a save that a crash cut short.
    for (int k = 0; k < 3; ++k)
        appendRecord(path, writerRecord(0, k, false));
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::Append));
        f.write(writerRecord(0, 99, false).bytes().left(1000));
    }

    // Four copies on this PC, reaching the archive the same way.
    appendAtOnce(QStringList(4, path), 100, path, 3);
}

void TestConcurrency::lockHeldElsewhereFailsInsteadOfHanging()
{
    TempProgramFolder home;
    const QString path = ArchivePath(QStringLiteral("Clienti.arx"));
    appendRecord(path, writerRecord(0, 0, false));
    const QByteArray before = home.read(QStringLiteral("Clienti.arx"));

    QProcess holder;
    holder.start(writerProgram(), {QStringLiteral("hold"), path, QStringLiteral("3000")});
    QVERIFY(holder.waitForReadyRead(10000));
    QCOMPARE(holder.readLine().trimmed(), QByteArray("locked"));
    {
        LockWait wait(300);
        QElapsedTimer t;
        t.start();
        try {
            appendRecord(path, writerRecord(0, 1, false));
            QFAIL("append went on under another copy's lock");
        } catch (const ArchiveError &e) {
            QCOMPARE(e.step(), IoStep::Lock);
        }
        try {
            updateRecord(path, writerRecord(0, 0, true), 1);
            QFAIL("update went on under another copy's lock");
        } catch (const ArchiveError &e) {
            QCOMPARE(e.step(), IoStep::Lock);
        }
        QVERIFY(t.elapsed() < 3000);
        // Reading needs no lock.
        QCOMPARE(countRecords(path, layouts::cliente()), 1);
        QCOMPARE(home.read(QStringLiteral("Clienti.arx")), before);
    }
    QVERIFY(holder.waitForFinished(10000));
    QCOMPARE(appendRecord(path, writerRecord(0, 1, false)), 2);
}

void TestConcurrency::lockReleasedOnEveryFailure_data()
{
    QTest::addColumn<bool>("append");
    QTest::addColumn<int>("step");
    QTest::addColumn<int>("shortWrite");
    QTest::newRow("append, size") << true << int(IoStep::Size) << -1;
    QTest::newRow("append, write") << true << int(IoStep::Write) << -1;
    QTest::newRow("append, half written") << true << int(IoStep::Write) << 2000;
    QTest::newRow("append, flush") << true << int(IoStep::Flush) << -1;
    QTest::newRow("update, write") << false << int(IoStep::Write) << -1;
    QTest::newRow("update, half written") << false << int(IoStep::Write) << 2000;
    QTest::newRow("update, flush") << false << int(IoStep::Flush) << -1;
}

void TestConcurrency::lockReleasedOnEveryFailure()
{
    QFETCH(bool, append);
    QFETCH(int, step);
    QFETCH(int, shortWrite);
    TempProgramFolder home;
    const QString path = ArchivePath(QStringLiteral("Clienti.arx"));
    appendRecord(path, writerRecord(0, 0, false));
    LockWait wait(200);
    FaultyFileSystem fs;
    // The failing file stays open: its lock must be gone before it closes.
    RecordFile failing;
    failing.openOrCreate(path, layouts::cliente());
    fs.failAt(IoStep(step));
    fs.onlyFiles(QStringLiteral("Clienti.arx")); // the record's write, not the lock file's
    fs.shortWrite(shortWrite);
    if (append) {
        QVERIFY_THROWS_EXCEPTION(ArchiveError, failing.append(writerRecord(0, 1, false)));
    } else {
        failing.seek(0);
        QVERIFY_THROWS_EXCEPTION(ArchiveError, failing.write(writerRecord(0, 0, true)));
    }
    QVERIFY(fs.triggered());
    fs.reset();
    QVERIFY(failing.isOpen());
    // Another save (another descriptor) gets the lock at once.
    QCOMPARE(appendRecord(path, writerRecord(0, 2, false)), 2);
    failing.close();
}

QTEST_GUILESS_MAIN(TestConcurrency)
#include "test_concurrency.moc"
