// The save's part of pratelia-bench: how long one append takes on the local
// disk, the whole cycle a card's Salva runs (open, lock, write, flush, close),
// on a client archive that already holds `n` cards. The disk's flush is most
// of it; what the program adds around it is what this watches.
#include "bench.h"

#include "store/fileio.h"
#include "store/layout.h"
#include "store/recordfile.h"
#include "store/values.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <vector>

namespace pratelia::bench {

void appends(int n, QTextStream &out)
{
    const QString path = ArchivePath(QStringLiteral("Clienti.arx"));
    QFile::remove(path);
    writeRecords(path, layouts::cliente(), n, [](Record &r, int i) {
        r.setText(u"Cognome", QStringLiteral("Cliente %1").arg(i));
        r.setText(u"Nome", QStringLiteral("Mario"));
    });
    out << "\n" << n << " clienti, un salvataggio alla volta ("
        << QString::number(QFileInfo(path).size() / 1e6, 'f', 1) << " MB)\n";

    Record card(layouts::cliente());
    card.setText(u"Cognome", QStringLiteral("Nuovo"));
    card.setText(u"Nome", QStringLiteral("Cliente"));
    // Enough saves for a steady median, few enough to keep the run short
    // on a slow disk.
    constexpr int kSaves = 200;
    std::vector<double> times;
    times.reserve(kSaves);
    QElapsedTimer t;
    for (int k = 0; k < kSaves; ++k) {
        t.start();
        appendRecord(path, card);
        times.push_back(t.nsecsElapsed() / 1e6);
    }
    std::sort(times.begin(), times.end());
    double total = 0;
    for (double ms : times)
        total += ms;
    // Thousandths of a millisecond: a save on a fast disk takes less than one.
    const auto row = [&](const QString &what, double ms) {
        out << "  " << qSetFieldWidth(52) << Qt::left << what << qSetFieldWidth(0)
            << qSetFieldWidth(10) << Qt::right << QString::number(ms, 'f', 3) << qSetFieldWidth(0)
            << " ms\n";
        out.flush();
    };
    row(QStringLiteral("Salva di una scheda nuova, mediana"), times[times.size() / 2]);
    row(QStringLiteral("  media su %1 salvataggi").arg(kSaves), total / kSaves);
    row(QStringLiteral("  95 salvataggi su 100 entro"), times[times.size() * 95 / 100]);
    QFile::remove(path);
}

} // namespace pratelia::bench
