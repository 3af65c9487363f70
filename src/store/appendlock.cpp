#include "appendlock.h"

#include <QDateTime>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSysInfo>
#include <algorithm>
#include <chrono>
#include <thread>
#include <unistd.h>

namespace pratelia {

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// What the holder wrote as its time, in milliseconds since the epoch; -1
// when the content has none (a copy that crashed before writing it).
qint64 stampOf(const QByteArray &content)
{
    for (const QByteArray &line : content.split('\n')) {
        if (!line.startsWith("time="))
            continue;
        const QDateTime t = QDateTime::fromString(QString::fromLatin1(line.mid(5)), Qt::ISODateWithMs);
        return t.isValid() ? t.toMSecsSinceEpoch() : -1;
    }
    return -1;
}

// The lock file as it is now; `gone` when there is none.
QByteArray readLock(const QString &path, bool &gone)
{
    QByteArray data;
    gone = false;
    if (!readWholeFile(path, data, &gone))
        data.clear();
    return data;
}

} // namespace

AppendLock::AppendLock(const QString &archive) : m_path(lockFileOf(archive)) {}

AppendLock::~AppendLock()
{
    release();
}

QString AppendLock::lockFileOf(const QString &archive)
{
    // "Clienti.arx" locks with "Clienti_arx.lock": one lock file for each
    // archive, and a name that ends in no archive's extension.
    const QFileInfo info(archive);
    QString name = info.fileName();
    name.replace(u'.', u'_');
    return info.path() + u'/' + name + QStringLiteral(".lock");
}

QByteArray AppendLock::makeContent()
{
    const QString token =
        QStringLiteral("%1%2")
            .arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'))
            .arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'));
    return "host=" + QSysInfo::machineHostName().toUtf8() + "\npid="
           + QByteArray::number(qint64(::getpid())) + "\ntoken=" + token.toLatin1() + "\ntime="
           + QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toLatin1() + "\n";
}

AppendLock::Outcome AppendLock::take()
{
    if (held())
        return Outcome::Taken;
    FileSystem &fs = FileSystem::current();
    const int wait = lockWaitMilliseconds();
    const auto start = Clock::now();
    const auto deadline = start + milliseconds(wait);
    // The lock file as last seen and since when it has not changed: a
    // holder that is alive releases or refreshes it well within the wait.
    // One found at the first look was there when the wait began: so one
    // that never changes is broken by the end of the wait at the latest.
    QByteArray seen;
    auto seenSince = start;
    bool seenOnce = false, firstLook = true;
    auto pause = milliseconds(1);
    for (;;) {
        OpenFailure failure = OpenFailure::None;
        if (auto f = fs.open(m_path, OpenMode::CreateNew, &failure)) {
            const QByteArray content = makeContent();
            bool ok = f->writeAt(0, content.constData(), content.size());
            ok = f->close() && ok; // the descriptor is released either way
            if (ok) {
                m_held = true;
                return Outcome::Taken;
            }
            // A lock whose holder nobody can tell is not kept.
            fs.remove(m_path);
            return Outcome::Failed;
        }
        if (failure != OpenFailure::Exists)
            return Outcome::Failed;
        bool gone = false;
        const QByteArray now = readLock(m_path, gone);
        const auto t = Clock::now();
        if (gone) {
            // Released between the two looks: try again at once.
            firstLook = false;
            if (t >= deadline)
                return Outcome::Busy;
            continue;
        }
        if (!seenOnce || now != seen) {
            seen = now;
            seenSince = firstLook ? start : t;
            seenOnce = true;
        } else {
            // Unchanged for the whole wait, as this copy saw it; or older
            // than the wait by its holder's own time and unchanged for a
            // while here too, so that a clock set wrong on one PC cannot
            // make a live lock look old at first sight.
            const qint64 unchanged =
                std::chrono::duration_cast<milliseconds>(t - seenSince).count();
            const qint64 stamp = stampOf(now);
            const bool stale = unchanged >= wait
                               || (stamp >= 0
                                   && QDateTime::currentMSecsSinceEpoch() - stamp >= wait
                                   && unchanged >= wait / 4);
            if (stale) {
                breakStale(now);
                seenOnce = false;
                continue;
            }
        }
        firstLook = false;
        if (t >= deadline)
            return Outcome::Busy;
        std::this_thread::sleep_for(std::min<Clock::duration>(pause, deadline - t));
        pause = std::min(pause * 2, milliseconds(20));
    }
}

void AppendLock::breakStale(const QByteArray &seen)
{
    FileSystem &fs = FileSystem::current();
    // Moved aside first, never removed by name: of two copies breaking the
    // same stale lock at once only one moves it, and what was moved is
    // checked before it goes.
    const QString aside =
        m_path
        + QStringLiteral(".%1.old").arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'));
    if (!fs.rename(m_path, aside))
        return; // broken or released by someone else meanwhile
    bool gone = false;
    const QByteArray moved = readLock(aside, gone);
    if (!gone && moved != seen) {
        // Another copy broke the stale lock first and took the lock anew:
        // what was moved aside is its live lock, which goes back.
        auto back = fs.open(m_path, OpenMode::CreateNew);
        if (back) {
            back->writeAt(0, moved.constData(), moved.size());
            back->close();
        }
    }
    fs.remove(aside);
}

bool AppendLock::refresh()
{
    if (!m_held)
        return false;
    auto f = FileSystem::current().open(m_path, OpenMode::ReadWrite);
    if (!f)
        return false;
    const QByteArray content = makeContent();
    bool ok = f->truncate(0) && f->writeAt(0, content.constData(), content.size());
    return f->close() && ok;
}

void AppendLock::release()
{
    if (!m_held)
        return;
    m_held = false;
    // By name, with nothing that can fail before: the record is written by
    // now, and a save must not be reported failed for its lock file. A lock
    // file that cannot be removed is broken as stale by the next save.
    FileSystem::current().remove(m_path);
}

} // namespace pratelia
