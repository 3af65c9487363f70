// The fee summary's part of pratelia-bench: a synthetic year of services,
// and the time from "Visualizza riepilogo" until the result window has
// painted its list and total, against a bare sequential read of the file.
#include "bench.h"

#include "lists/linemodel.h"
#include "services/servicecard.h"
#include "store/fileio.h"
#include "store/values.h"
#include "summary/feesummary.h"
#include "summary/riepcosti.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListView>
#include <QRandomGenerator>
#include <QTimer>

namespace pratelia::bench {

namespace {

// Each entry pairs a client name with a code, and generate writes both into one record: the name
// into Cliente and the code into CodFisc.
const char *const kClients[][2] = {
    {"Rossi Mario", "RSSMRA80A01H501U"},  {"Russo Anna", "RSSNNA75B41F205X"},
    {"Ferrari Luca", "FRRLCU70C03A944Z"}, {"Esposito Sara", "SPSSRA85D45F839K"},
    {"Bianchi Paolo", "BNCPLA62E05L219Q"}, {"Romano Giulia", "RMNGLI90H50H501J"},
    {"Colombo Marco", "CLMMRC77L10F205W"}, {"Ricci Elena", "RCCLNE88M55D612T"}};
const char *const kTypes[] = {"Assistenza fiscale", "Contabilità", "Paghe e contributi",
                              "Pratiche catastali", "Consulenza del lavoro"};

// `count` services requested over the year, in the order an office enters
// them, with fees of whole euros, cents and the odd four-decimal amount.
void generate(const QString &path, int year, int count)
{
    // A fixed seed makes every run write the same file, so timings from different runs compare the
    // same data.
    QRandomGenerator rnd(20260310);
    // bounded(days) gives offsets 0..days-1, so every DataRic falls inside the year; 2024 has 366
    // days.
    const int days = QDate(year, 1, 1).daysInYear();
    writeRecords(path, services::layout(), count, [&](Record &r, int i) {
        const auto &client = kClients[rnd.bounded(int(std::size(kClients)))];
        const QDate d = QDate(year, 1, 1).addDays(rnd.bounded(days));
        r.setText(u"ID", QStringLiteral("S-%1").arg(i));
        r.setText(u"Tipologia", QString::fromUtf8(kTypes[rnd.bounded(int(std::size(kTypes)))]));
        r.setText(u"Descrizione", QStringLiteral("Pratica n. %1 per il cliente").arg(i));
        // Most fees are "euros,cents" with the cents zero-padded, e.g. i=123 gives "143,23"; every
        // fiftieth index gets four decimals instead, e.g. i=100 gives "10,1234" and i=0 gives
        // "0,1234".
        r.setText(u"Tariffa", i % 50 ? QStringLiteral("%1,%2").arg(20 + i % 900).arg(i % 100, 2, 10, QChar(u'0'))
                                     : QStringLiteral("%1,1234").arg(i % 90));
        r.setText(u"DataRic", formatDate(d));
        // DataEsp is ten days after DataRic, so services received in late December have it in the
        // next year.
        r.setText(u"DataEsp", formatDate(d.addDays(10)));
        r.setText(u"Pagamento", QStringLiteral("Bonifico bancario"));
        r.setText(u"Cliente", QString::fromUtf8(client[0]));
        r.setText(u"CodFisc", QString::fromLatin1(client[1]));
        r.setText(u"Ditta", QStringLiteral("Studio associato"));
        r.setText(u"Stato", QStringLiteral("Pratica in lavorazione, documenti ricevuti"));
        r.setText(u"Note", QStringLiteral("Cliente dal %1 & <referenze>").arg(1990 + i % 30));
        // An index that is not a multiple of three is marked paid, so two records in three read
        // "Sì".
        r.setText(u"Pagato", i % 3 ? QStringLiteral("Sì") : QStringLiteral("No"));
    });
}

} // namespace

void summary(int n, QTextStream &out)
{
    const int year = 2024;
    const QString path = services::archivePath(QString::number(year));
    generate(path, year, n);
    bareRead(path); // into the page cache, as the window will find it
    out << "\n" << n << " servizi per il riepilogo compensi (" << year << ".ser), "
        << QString::number(QFileInfo(path).size() / 1e6, 'f', 1) << " MB\n";
    bench::Report row{out};
    QElapsedTimer t;
    // Starts far above any real time so the first of the three reads replaces it; times are in
    // milliseconds (ns / 1e6).
    double best = 1e18;
    for (int k = 0; k < 3; ++k) {
        t.start();
        bareRead(path);
        best = std::min(best, t.nsecsElapsed() / 1e6);
    }
    row(QStringLiteral("lettura sequenziale (limite)"), best);
    // Set only after the bare-read row is printed; the rows after it get this best sequential read
    // as their base.
    row.base = best;

    // The two empty fields leave the request unnarrowed beyond the whole-year date range.
    summary::SummaryRequest request{path, {}, {}, QDate(year, 1, 1), QDate(year, 12, 31)};
    t.start();
    // A single timed build, unlike the best-of-three reads above.
    const summary::FeeSummary all = summary::buildSummary(request);
    row(QStringLiteral("riepilogo dell'anno, righe e totale"), t.nsecsElapsed() / 1e6,
        QStringLiteral("   (%1 righe, totale %2)").arg(all.lines.size()).arg(all.totalText()));

    // The window as the user meets it: from the press on "Visualizza
    // riepilogo" until the result window has painted.
    summary::TfrmMenuRiepCosti menu;
    // Shown and given one event pass before any press, so the menu's own first layout and paint
    // are not counted in the timings.
    menu.show();
    QApplication::processEvents();
    auto window = [&](const QString &what, const QString &client, const QString &from,
                      const QString &to) {
        menu.findChild<QLineEdit *>(QStringLiteral("txtAnno"))->setText(QString::number(year));
        menu.findChild<QLineEdit *>(QStringLiteral("txtCliente"))->setText(client);
        // "01/03/2024" and "31/03/2024" give {01,03,2024,31,03,2024}: indices 0 and 1 are the
        // start day and month, 3 and 4 the end day and month, and the years are ignored because
        // txtAnno carries the year.
        const QStringList parts = from.split(u'/') + to.split(u'/');
        const char *boxes[] = {"txtGiornoInizio", "txtMeseInizio", "txtGiornoFine", "txtMeseFine"};
        // Months are entered by name, so "03" becomes index 2 of monthNames().
        const QString values[] = {parts[0], summary::monthNames().at(parts[1].toInt() - 1), parts[3],
                                  summary::monthNames().at(parts[4].toInt() - 1)};
        for (int i = 0; i < 4; ++i)
            menu.findChild<QComboBox *>(QLatin1String(boxes[i]))->setEditText(values[i]);
        double first = 0, fastest = 1e18;
        int rows = 0;
        for (int k = 0; k < 3; ++k) {
            double ms = 0;
            // Queued before showSummary so it fires inside the modal loop; without it showSummary
            // would not return. It measures from t.start() at the press until after two event
            // passes.
            QTimer::singleShot(0, &menu, [&] {
                // The modal loop runs: let the window paint, then leave it.
                QApplication::processEvents();
                // A second pass handles the events the first pass posted, so the painting is
                // included in the time.
                QApplication::processEvents();
                ms = t.nsecsElapsed() / 1e6;
                // With no result window the row count keeps its last value and nothing here leaves
                // the loop.
                if (summary::TfrmRiepCosti *w = menu.result()) {
                    rows = w->model()->rowCount();
                    // Ends the modal loop so showSummary returns and the next run can start.
                    w->leave();
                }
            });
            t.start();
            menu.showSummary();
            // The first run is kept apart because it is the time the user meets on the first
            // press; the fastest of three is only shown in the note.
            if (k == 0)
                first = ms;
            fastest = std::min(fastest, ms);
        }
        row(what, first,
            QStringLiteral("   (%1 righe; la migliore di tre %2 ms)").arg(rows).arg(fastest, 0, 'f', 1));
    };
    window(QStringLiteral("Visualizza riepilogo, tutto l'anno"), QString(), QStringLiteral("01/01/2024"),
           QStringLiteral("31/12/2024"));
    window(QStringLiteral("Visualizza riepilogo, un cliente, un mese"), QStringLiteral("RSS"),
           QStringLiteral("01/03/2024"), QStringLiteral("31/03/2024"));
    menu.hide();
    // Removes the generated archive so that each run writes it again.
    QFile::remove(path);
}

} // namespace pratelia::bench
