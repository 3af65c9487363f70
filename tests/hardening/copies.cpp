#include "copies.h"

#include "writerrecord.h"

#include "store/layout.h"
#include "store/recordfile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QSet>
#include <QtTest>
#include <memory>
#include <vector>

namespace pratelia::testing {

QString writerProgram()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/archive_writer");
}

int appendAtOnce(const QStringList &paths, int appends, const QString &archive, int before)
{
    const QString program = writerProgram();
    std::vector<std::unique_ptr<QProcess>> procs;
    for (int w = 1; w <= paths.size(); ++w) {
        auto p = std::make_unique<QProcess>();
        p->start(program, {QStringLiteral("append"), paths[w - 1], QString::number(w),
                           QString::number(appends)});
        procs.push_back(std::move(p));
    }
    // Number each copy was told for each of its appends, and how each copy
    // ended: checked after the archive is counted, so that a run that
    // loses cards says how many.
    QHash<QPair<int, int>, int> told;
    QStringList failures;
    for (auto &p : procs) {
        if (!p->waitForFinished(120000) || p->exitStatus() != QProcess::NormalExit
            || p->exitCode() != 0)
            failures << QString::fromLocal8Bit(p->readAllStandardError()).trimmed();
        for (const QByteArray &line : p->readAllStandardOutput().split('\n')) {
            const QList<QByteArray> parts = line.split(' ');
            if (parts.size() == 3)
                told.insert({parts[0].toInt(), parts[1].toInt()}, parts[2].toInt());
        }
    }

    // (writer, k) of each record, in file order; {-1, -1} for one that is
    // no writer's card as written (mixed, cut short).
    QList<QPair<int, int>> records;
    QList<bool> updated;
    scanArchive(archive, layouts::cliente(), [&](const RecordView &r, int) {
        int w = 0, k = 0;
        bool u = false;
        records << (readWriterRecord(r, w, k, u) ? QPair<int, int>{w, k} : QPair<int, int>{-1, -1});
        updated << u;
        return true;
    });
    QSet<QPair<int, int>> kept;
    for (const auto &wk : records)
        if (wk.first > 0)
            kept.insert(wk);
    const int total = int(paths.size()) * appends;
    qInfo("%d of %d appends kept, %d copies failed", int(kept.size()), total, int(failures.size()));

    [&] {
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
        QCOMPARE(told.size(), total);
        QCOMPARE(QFileInfo(archive).size(), qint64(before + total) * layouts::cliente().recordSize());
        QCOMPARE(int(kept.size()), total);
        for (int i = 0; i < records.size(); ++i) {
            const int n = i + 1;
            const auto [w, k] = records[i];
            QVERIFY2(w >= 0, qPrintable(QStringLiteral("record %1 is mixed").arg(n)));
            if (w == 0) {
                QCOMPARE(n, k + 1);
                continue;
            }
            QCOMPARE(told.value({w, k}), n);
            // Every copy saved each of its cards again after the next append.
            QCOMPARE(updated[i], k < appends - 1);
        }
    }();
    return int(kept.size());
}

} // namespace pratelia::testing
