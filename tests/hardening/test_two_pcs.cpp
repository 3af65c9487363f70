// Two PCs on one shared program folder, played on one machine by two bindfs
// mounts of one folder: like the clients desktops use for an office share,
// the two mounts pass byte-range locks to nobody and each keeps its own,
// briefly stale, idea of a file's size. Appends through both at once all
// land, each under its own number; a copy that holds the lock makes a save
// on the other PC wait and then say why; a lock file left by a copy that was
// killed is broken once the lock wait has passed, not before.
#include "copies.h"
#include "writerrecord.h"

#include "support/cards.h"

#include "platform/platform.h"
#include "platform/testing.h"
#include "platform/texts.h"
#include "store/fileio.h"
#include "store/layout.h"
#include "store/recordfile.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <vector>

using namespace pratelia;
using namespace pratelia::testing;

namespace {

// The folder of the share ("origin") and two mounts of it, "pc1" and
// "pc2", unmounted when the object goes.
class SharedFolder {
public:
    SharedFolder()
    {
        for (const char *name : {"origin", "pc1", "pc2"})
            QDir(m_dir.path()).mkdir(QString::fromLatin1(name));
        for (const QString &pc : {QStringLiteral("pc1"), QStringLiteral("pc2")}) {
            QProcess bindfs;
            bindfs.start(QStringLiteral("bindfs"), {path(QStringLiteral("origin")), path(pc)});
            if (!bindfs.waitForFinished(20000) || bindfs.exitCode() != 0) {
                m_error = QStringLiteral("bindfs failed: ")
                          + QString::fromLocal8Bit(bindfs.readAllStandardError());
                return;
            }
            m_mounted << path(pc);
        }
    }
    ~SharedFolder()
    {
        const QString fusermount = !QStandardPaths::findExecutable(QStringLiteral("fusermount3")).isEmpty()
                                       ? QStringLiteral("fusermount3")
                                       : QStringLiteral("fusermount");
        for (const QString &m : m_mounted)
            QProcess::execute(fusermount, {QStringLiteral("-u"), m});
    }
    // Why the mounts are missing; empty when both are there.
    const QString &error() const { return m_error; }
    QString path(const QString &part) const { return m_dir.filePath(part); }
    // The archive as each PC reaches it, and as the server holds it.
    QString onPc1() const { return path(QStringLiteral("pc1/Clienti.arx")); }
    QString onPc2() const { return path(QStringLiteral("pc2/Clienti.arx")); }
    QString origin() const { return path(QStringLiteral("origin/Clienti.arx")); }
    QString lockFile() const { return path(QStringLiteral("origin/Clienti_arx.lock")); }

private:
    QTemporaryDir m_dir;
    QStringList m_mounted;
    QString m_error;
};

// The machines the project runs on have both; a machine without FUSE cannot
// play two PCs.
#define REQUIRE_BINDFS(shared)                                                                     \
    if (QStandardPaths::findExecutable(QStringLiteral("bindfs")).isEmpty())                        \
        QSKIP("bindfs is not installed (scripts/test installs it)");                               \
    if (!QFileInfo::exists(QStringLiteral("/dev/fuse")))                                           \
        QSKIP("no /dev/fuse: this machine cannot mount a FUSE file system");                       \
    SharedFolder shared;                                                                           \
    QVERIFY2(shared.error().isEmpty(), qPrintable(shared.error()))

// A copy of the program on the first PC that takes the append lock and
// keeps it; `alive` keeps the lock fresh, as a copy still working does.
class Holder {
public:
    Holder(const QString &archive, bool alive)
    {
        m_proc.start(writerProgram(), {QStringLiteral("lock"), archive, QStringLiteral("60000"),
                                       alive ? QStringLiteral("fresh") : QStringLiteral("still")});
    }
    ~Holder()
    {
        m_proc.kill();
        m_proc.waitForFinished(10000);
    }
    // True once it holds the lock.
    bool locked()
    {
        return m_proc.waitForReadyRead(10000) && m_proc.readLine().trimmed() == "locked";
    }
    // Killed at once, as a crash would stop it: the lock file stays.
    void kill()
    {
        m_proc.kill();
        m_proc.waitForFinished(10000);
    }

private:
    QProcess m_proc;
};

// Keeps what the card shows the user, and whether the wait cursor was up
// when it was shown.
class WatchedDialogs final : public Dialogs {
public:
    bool message(MessageKind kind, const QString &text, QWidget *) override
    {
        shown << ShownMessage{kind, text};
        cursorUp << (QApplication::overrideCursor() != nullptr);
        return true;
    }
    QString chooseFile(QWidget *, const QString &, const QString &, const QString &) override
    {
        return {};
    }
    QList<ShownMessage> shown;
    QList<bool> cursorUp;
};

// The real file system, noting the cursor shown each time the append lock's
// file is looked at: that is while a save waits for the lock.
class CursorWatch final : public FileSystem {
public:
    CursorWatch() { FileSystem::install(this); }
    ~CursorWatch() override { FileSystem::install(nullptr); }
    std::unique_ptr<FileHandle> open(const QString &path, OpenMode mode, OpenFailure *failure) override
    {
        if (path.endsWith(QStringLiteral(".lock"))) {
            const QCursor *c = QApplication::overrideCursor();
            shapes << (c ? int(c->shape()) : -1);
        }
        return FileSystem::real().open(path, mode, failure);
    }
    bool rename(const QString &from, const QString &to) override
    {
        return FileSystem::real().rename(from, to);
    }
    bool remove(const QString &path) override { return FileSystem::real().remove(path); }
    QList<int> shapes;
};

// The program folder is `folder` while the object lives.
class Home {
public:
    explicit Home(const QString &folder) : m_old(qgetenv("PRATELIA_HOME"))
    {
        qputenv("PRATELIA_HOME", QFile::encodeName(folder));
    }
    ~Home() { qputenv("PRATELIA_HOME", m_old); }

private:
    QByteArray m_old;
};

} // namespace

class TestTwoPcs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void twoPcsAppendAtOnce();
    void protocolNumbersStayUniqueAcrossPcs();
    void saveWaitsForTheOtherPcThenSaysSo();
    void cardShowsTheWaitAndItsCause();
    void lockLeftByKilledCopyBrokenAfterTheWait();
};

void TestTwoPcs::twoPcsAppendAtOnce()
{
    REQUIRE_BINDFS(shared);
    appendAtOnce({shared.onPc1(), shared.onPc2()}, 200, shared.origin(), 0);
    QVERIFY(!QFileInfo::exists(shared.lockFile()));
}

void TestTwoPcs::protocolNumbersStayUniqueAcrossPcs()
{
    // The number a protocol card gets is given under the same lock: two
    // PCs saving the number New proposed to both never store it twice.
    REQUIRE_BINDFS(shared);
    QFile ini(shared.path(QStringLiteral("origin/Pratelia.ini")));
    QVERIFY(ini.open(QIODevice::WriteOnly));
    ini.write("[Numerazione Protocollo]\r\nInizio=100\r\nIndicazione Anno Solare=S\xEC\r\n");
    ini.close();
    const int each = 15;
    std::vector<std::unique_ptr<QProcess>> savers;
    for (const char *pc : {"pc1", "pc2"}) {
        auto p = std::make_unique<QProcess>();
        p->start(QStringLiteral(PROTOCOL_SAVER), {shared.path(QString::fromLatin1(pc)), QStringLiteral("2024"),
                                                   QString::fromLatin1(pc), QString::number(each)});
        QVERIFY(p->waitForStarted());
        savers.push_back(std::move(p));
    }
    const QDir origin(shared.path(QStringLiteral("origin")));
    // Both proposed "100/2024" before either saves.
    QTRY_VERIFY_WITH_TIMEOUT(origin.exists(QStringLiteral("ready-pc1"))
                                 && origin.exists(QStringLiteral("ready-pc2")),
                             60000);
    QFile go(origin.filePath(QStringLiteral("go")));
    QVERIFY(go.open(QIODevice::WriteOnly));
    go.close();
    QStringList lines;
    for (auto &p : savers) {
        QVERIFY(p->waitForFinished(120000));
        QCOMPARE(p->exitCode(), 0);
        lines += QString::fromUtf8(p->readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    }
    QCOMPARE(lines.size(), 2 * each);
    QStringList numbers;
    scanArchive(origin.filePath(QStringLiteral("2024.prt")), layouts::protocollo(),
                [&](const RecordView &r, int) {
                    numbers << r.text(u"Numero");
                    return true;
                });
    QCOMPARE(numbers.size(), 2 * each);
    for (int n = 1; n <= numbers.size(); ++n)
        QCOMPARE(numbers.at(n - 1), QStringLiteral("%1/2024").arg(99 + n));
    // Each card shows the number its record holds.
    for (const QString &line : lines) {
        const QStringList parts = line.split(u' ');
        QCOMPARE(parts.size(), 3);
        QCOMPARE(parts[2], numbers.value(parts[0].toInt() - 1));
    }
}

void TestTwoPcs::saveWaitsForTheOtherPcThenSaysSo()
{
    REQUIRE_BINDFS(shared);
    appendRecord(shared.onPc1(), writerRecord(0, 0, false));
    Holder other(shared.onPc1(), true);
    QVERIFY(other.locked());
    const LockWait wait(600);
    QElapsedTimer t;
    t.start();
    try {
        appendRecord(shared.onPc2(), writerRecord(0, 1, false));
        QFAIL("saved while the other PC held the lock");
    } catch (const ArchiveError &e) {
        QCOMPARE(e.step(), IoStep::Lock);
        QVERIFY(e.busy());
    }
    // The whole wait, and no more than it takes to notice its end.
    QVERIFY2(t.elapsed() >= 600, qPrintable(QString::number(t.elapsed())));
    QVERIFY2(t.elapsed() < 3000, qPrintable(QString::number(t.elapsed())));
    QCOMPARE(countRecords(shared.origin(), layouts::cliente()), 1);
    other.kill();
}

void TestTwoPcs::cardShowsTheWaitAndItsCause()
{
    REQUIRE_BINDFS(shared);
    const CardCase &client = registeredCard(QStringLiteral("client"));
    const Home home(shared.path(QStringLiteral("pc2")));
    WatchedDialogs dialogs;
    TestPlatform platform;
    platform::install(&dialogs);
    auto card = client.make();
    card->showRecord(client.record(1), 1);
    card->setPosition(0);

    QFile(shared.origin()).open(QIODevice::WriteOnly); // an empty archive
    Holder other(shared.onPc1(), true);
    QVERIFY(other.locked());
    const LockWait wait(400);
    {
        CursorWatch watch;
        card->save();
        QVERIFY(watch.shapes.size() > 1);
        for (int shape : watch.shapes)
            QCOMPARE(shape, int(Qt::WaitCursor));
    }
    QCOMPARE(dialogs.shown.size(), 1);
    QCOMPARE(dialogs.shown[0].kind, MessageKind::Error);
    QCOMPARE(dialogs.shown[0].text, ArchiveBusyErrorText());
    // Gone before the message, so the user is not told to wait while reading.
    QCOMPARE(dialogs.cursorUp[0], false);
    QVERIFY(QApplication::overrideCursor() == nullptr);
    QCOMPARE(card->findChild<QLabel *>(QStringLiteral("lblPosizione"))->text(), QString());
    QCOMPARE(QFileInfo(shared.origin()).size(), 0);

    // Once the other PC is done, the same card is saved.
    other.kill();
    QFile::remove(shared.lockFile());
    card->save();
    QCOMPARE(dialogs.shown.size(), 2);
    QCOMPARE(dialogs.shown[1].kind, MessageKind::Information);
    QCOMPARE(countRecords(shared.origin(), layouts::cliente()), 1);
}

void TestTwoPcs::lockLeftByKilledCopyBrokenAfterTheWait()
{
    REQUIRE_BINDFS(shared);
    appendRecord(shared.onPc1(), writerRecord(0, 0, false));
    const int bound = 1500;
    const LockWait wait(bound);
    Holder crashed(shared.onPc1(), false);
    QVERIFY(crashed.locked());
    QElapsedTimer sinceLocked;
    sinceLocked.start();
    crashed.kill();
    QVERIFY(QFileInfo::exists(shared.lockFile()));

    // A save on the other PC right after the crash waits for the lock file
    // to go stale, breaks it and saves.
    QCOMPARE(appendRecord(shared.onPc2(), writerRecord(0, 1, false)), 2);
    const qint64 took = sinceLocked.elapsed();
    QVERIFY2(took >= bound, qPrintable(QStringLiteral("broken after %1 ms").arg(took)));
    QVERIFY2(took < bound + 2000, qPrintable(QStringLiteral("broken after %1 ms").arg(took)));
    QVERIFY(!QFileInfo::exists(shared.lockFile()));
    // Nothing of the broken lock stays behind.
    QCOMPARE(QDir(shared.path(QStringLiteral("origin"))).entryList(QDir::Files),
             QStringList{QStringLiteral("Clienti.arx")});

    // The next save takes the lock at once.
    QElapsedTimer t;
    t.start();
    QCOMPARE(appendRecord(shared.onPc1(), writerRecord(0, 2, false)), 3);
    QVERIFY(t.elapsed() < bound);
}

QTEST_MAIN(TestTwoPcs)
#include "test_two_pcs.moc"
