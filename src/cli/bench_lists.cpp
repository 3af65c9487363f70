// pratelia-bench: times the list tools on synthetic client archives,
// yearly service archives and deadline archives of the given sizes, each
// against a bare sequential read of the same file.
//   pratelia-bench FOLDER [clienti|servizi|scadenze|riepilogo|protocollo|importa|salvataggio] [SIZE...]
#include "bench.h"

#include "clients/clientlistconfig.h"
#include "services/servicecard.h"
#include "services/servicelists.h"
#include "lists/exportgrid.h"
#include "lists/workbook.h"
#include "lists/listwindows.h"
#include "platform/platform.h"
#include "store/fileio.h"
#include "store/recordfile.h"
#include "store/values.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QTextStream>
#include <cstdio>
#include <functional>
#include <ctime>
#include <malloc.h>
#include <unistd.h>

using namespace pratelia;
using pratelia::bench::bareRead;
using pratelia::bench::writeRecords;
using pratelia::bench::openWindow;

namespace {

// Answers every question Yes and opens nothing, so the windows can run
// unattended.
class QuietDialogs final : public Dialogs {
public:
    // Every message is answered true, and every file choice returns an empty name.
    bool message(MessageKind, const QString &, QWidget *) override { return true; }
    QString chooseFile(QWidget *, const QString &, const QString &, const QString &) override
    {
        return {};
    }
};
class QuietShell final : public Shell {
public:
    // Opening any URL reports success and opens nothing.
    bool open(const QUrl &) override { return true; }
};

// The name and town pools for the generated records. pick draws from them with the seeded
// generator, so each run produces the same clients.
const char *const kSurnames[] = {"Rossi", "Russo", "Ferrari", "Esposito", "Bianchi", "Romano",
                                 "Colombo", "Ricci", "Marino", "Greco", "Bruno", "Gallo",
                                 "Conti", "De Luca", "Mancini", "Costa", "Giordano", "Rizzo",
                                 "Lombardi", "Moretti", "Grossi", "Verdi", "Fontana", "Santoro"};
const char *const kNames[] = {"Mario", "Luca", "Marco", "Giulia", "Anna", "Francesca", "Paolo",
                              "Sara", "Andrea", "Chiara", "Matteo", "Elena", "Davide", "Martina"};
const char *const kTowns[] = {"Roma", "Milano", "Napoli", "Torino", "Forlì", "Bologna", "Cesena",
                              "Rimini", "Ravenna", "Firenze"};

// The processor time the process has used so far, in ms (user and system).
double processorMs()
{
    // CLOCK_PROCESS_CPUTIME_ID counts the processor time of all the process's threads. Seconds and
    // nanoseconds are joined into ms: 2 s and 500000000 ns give 2500 ms.
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
}

void generate(const QString &path, int count)
{
    const RecordLayout &l = layouts::cliente();
    // The fixed seed makes every run write the same clients for a given count.
    QRandomGenerator rnd(20240510);
    auto pick = [&](const auto &table) {
        return QString::fromUtf8(table[rnd.bounded(int(std::size(table)))]);
    };
    writeRecords(path, l, count, [&](Record &r, int i) {
        const QString surname = pick(kSurnames), name = pick(kNames), town = pick(kTowns);
        r.setText(u"Cognome", surname);
        r.setText(u"Nome", name);
        // The first three letters of the surname, upper-cased, followed by i % 100000 in five
        // digits. Rossi with i = 42 gives ROS00042A01H501U. Codes repeat every 100000 records.
        r.setText(u"CodFisc", QStringLiteral("%1%2A01H501U").arg(surname.left(3).toUpper()).arg(i % 100000, 5, 10, QChar(u'0')));
        // The day runs 01 to 28 and the year 1950 to 1999. For example, i = 30 gives 03/03/1980.
        r.setText(u"DataNasc", QStringLiteral("%1/03/19%2").arg(1 + i % 28, 2, 10, QChar(u'0')).arg(50 + i % 50));
        r.setText(u"ComuneNasc", town);
        // 10000000000 + i gives an eleven-digit number, different for every record.
        r.setText(u"Iva", QStringLiteral("%1").arg(10000000000LL + i));
        r.setText(u"Indirizzo", QStringLiteral("Via Garibaldi %1").arg(i % 200));
        r.setText(u"ComuneRes", pick(kTowns));
        r.setText(u"Recapito", QStringLiteral("333 %1").arg(1000000 + i));
        r.setText(u"TelCasa", QStringLiteral("0543 %1").arg(100000 + i));
        r.setText(u"Email", surname.toLower().remove(u' ') + QStringLiteral("%1@esempio.it").arg(i));
        r.setText(u"Professione", QStringLiteral("Commerciante"));
        // The IBAN ends in a six-digit number from 100000 to 999999, taken from i % 900000.
        r.setText(u"Iban", QStringLiteral("IT60X0542811101000000%1").arg(100000 + i % 900000));
        r.setText(u"Prodotti", QStringLiteral("Dichiarazione dei redditi, contabilità ordinaria"));
        r.setText(u"Note", QStringLiteral("Cliente dal %1 & <referenze>").arg(1990 + i % 30));
        r.setText(u"Codice", QStringLiteral("C%1").arg(i));
        r.setText(u"Categoria", i % 3 ? QStringLiteral("Privato") : QStringLiteral("Azienda"));
        r.setText(u"Zona", surname + QStringLiteral(" S.r.l."));
        r.setText(u"Acquisto", QStringLiteral("Software gestionale"));
        r.setText(u"Decorrenza", QStringLiteral("01/01/2024"));
        // The day is 1 + i % 28 and the month 1 + i % 12, so i = 13 gives 14/02/2024.
        r.setText(u"Scadenza", QStringLiteral("%1/%2/2024").arg(1 + i % 28, 2, 10, QChar(u'0')).arg(1 + i % 12, 2, 10, QChar(u'0')));
        r.setText(u"Preavviso", QString::number(i % 15));
        r.setText(u"Totale", QStringLiteral("1200,00"));
        r.setText(u"Rata", QStringLiteral("100,00"));
    });
}

// Each entry pairs a short code, used in the ID, with the description written to the record.
const char *const kServices[][2] = {
    {"730", "Dichiarazione dei redditi modello 730 con assistenza fiscale"},
    {"ISEE", "Attestazione ISEE per prestazioni sociali agevolate"},
    {"IMU", "Calcolo e versamento IMU su immobili e terreni"},
    {"SUCC", "Dichiarazione di successione e volture catastali"},
    {"CONT", "Contabilità ordinaria per l'anno in corso, con bilancio"},
    {"PAGHE", "Elaborazione cedolini paga e adempimenti mensili"},
    {"VIS", "Visura camerale e catastale"}};

// A year's service archive: one record in three not yet paid.
void generateServices(const QString &path, int count)
{
    const RecordLayout &l = services::layout();
    QRandomGenerator rnd(20240511);
    auto pick = [&](const auto &table) {
        return QString::fromUtf8(table[rnd.bounded(int(std::size(table)))]);
    };
    writeRecords(path, l, count, [&](Record &r, int i) {
        const auto &service = kServices[rnd.bounded(int(std::size(kServices)))];
        const QString surname = pick(kSurnames), name = pick(kNames);
        const QString day = QStringLiteral("%1/%2/2024").arg(1 + i % 28, 2, 10, QChar(u'0')).arg(1 + i % 12, 2, 10, QChar(u'0'));
        // The ID is the service code plus the record number, e.g. IMU-7.
        r.setText(u"ID", QStringLiteral("%1-%2").arg(QLatin1String(service[0])).arg(i));
        r.setText(u"Tipologia", QStringLiteral("Assistenza fiscale"));
        r.setText(u"Descrizione", QString::fromUtf8(service[1]));
        r.setText(u"Tariffa", QStringLiteral("%1,00").arg(30 + i % 500));
        r.setText(u"DataRic", day);
        // DataEsp is left empty for every fourth record (i a multiple of 4).
        r.setText(u"DataEsp", i % 4 ? day : QString());
        r.setText(u"Pagamento", QStringLiteral("Bonifico bancario a 30 giorni data fattura"));
        r.setText(u"Cliente", surname + u' ' + name);
        r.setText(u"CodFisc", QStringLiteral("%1%2A01H501U").arg(surname.left(3).toUpper()).arg(i % 100000, 5, 10, QChar(u'0')));
        r.setText(u"Ditta", surname + QStringLiteral(" S.r.l."));
        r.setText(u"Iva", QStringLiteral("%1").arg(10000000000LL + i));
        r.setText(u"Stato", QStringLiteral("Pratica in lavorazione, documenti ricevuti"));
        r.setText(u"Uffici", QStringLiteral("Agenzia delle Entrate, INPS, Comune di %1").arg(pick(kTowns)));
        r.setText(u"Documenti", QStringLiteral("Modello compilato, ricevuta di presentazione"));
        // Questioni is filled for one record in five (i a multiple of 5).
        r.setText(u"Questioni", i % 5 ? QString() : QStringLiteral("Manca il documento di identità"));
        r.setText(u"Note", QStringLiteral("Cliente dal %1 & <referenze>").arg(1990 + i % 30));
        r.setText(u"Copia", QStringLiteral("fattura-%1.pdf").arg(i));
        // i = 3 gives No and i = 4 gives Sì.
        r.setText(u"Pagato", i % 3 ? QStringLiteral("Sì") : QStringLiteral("No"));
        r.setText(u"File01", QStringLiteral("delega-%1.pdf").arg(i));
        r.setText(u"Desc01", QStringLiteral("Delega firmata"));
    });
}

} // namespace

// Records collect in one block, which is written whenever it passes 8 MB (8 << 20 bytes) and once
// more at the last record. A large archive therefore costs few writes. The same Record is cleared
// and refilled each time, so fields that fill does not set stay empty. A count of 0 writes
// nothing.
void bench::writeRecords(const QString &path, const RecordLayout &layout, int count,
                  const std::function<void(Record &r, int i)> &fill)
{
    // WriteTruncate replaces any existing file, so a rerun starts from the new records only.
    std::unique_ptr<FileHandle> f = FileSystem::current().open(path, OpenMode::WriteTruncate);
    QByteArray block;
    Record r(layout);
    for (int i = 1; i <= count; ++i) {
        r.clear();
        fill(r, i);
        block += r.bytes();
        if (block.size() > (8 << 20) || i == count) {
            f->write(block.constData(), block.size());
            block.clear();
        }
    }
    f->close();
}

// The label is padded to width and left-aligned; the time is right-aligned in 10 characters with
// one decimal. The ratio is printed only when asked for and once base is set: 30.0 ms against a
// base of 12.0 prints "x2.50". Each line is flushed so it shows as soon as it is measured.
void bench::Report::operator()(const QString &what, double ms, const QString &extra, bool ratio)
{
    out << "  " << qSetFieldWidth(width) << Qt::left << what << qSetFieldWidth(0)
        << qSetFieldWidth(10) << Qt::right << QString::number(ms, 'f', 1) << qSetFieldWidth(0)
        << " ms";
    if (ratio && base > 0)
        out << "   x" << QString::number(ms / base, 'f', 2);
    out << extra << "\n";
    out.flush();
}

void bench::bareRead(const QString &path)
{
    std::unique_ptr<FileHandle> f = FileSystem::current().open(path, OpenMode::ReadOnly);
    // The size is read once, at the start.
    qint64 size = 0, got = 0;
    f->size(size);
    std::vector<char> buffer(1 << 20);
    // A failed read or a read of 0 bytes ends the loop. Without that, a short file would keep at
    // from advancing and the loop would never end.
    for (qint64 at = 0; at < size; at += got) {
        if (!f->readAt(at, buffer.data(), qint64(buffer.size()), got) || got == 0)
            break;
    }
    f->close();
}

double bench::bestBareRead(const QString &path)
{
    // Starting from 1e18 makes the first read always the best so far.
    double best = 1e18;
    for (int k = 0; k < 3; ++k) {
        QElapsedTimer t;
        t.start();
        bareRead(path);
        best = std::min(best, t.nsecsElapsed() / 1e6);
    }
    return best;
}

namespace {

// Finds the line of /proc/self/status that starts with key and returns its first number, in kB.
// For "VmRSS:" and the line "VmRSS:   51200 kB" it gives 51200. It returns -1 when the file cannot
// be opened or no line matches.
qint64 rssKb(const char *key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

} // namespace

// Unlike showDeadlineWindow, this leaves the window shown. It is hidden when it is destroyed by
// its caller.
double bench::openWindow(QWidget &w)
{
    QElapsedTimer t;
    t.start();
    w.show();
    QApplication::processEvents();
    QApplication::processEvents();
    return t.nsecsElapsed() / 1e6;
}

namespace {

void benchServices(const QString &folder, int n, QTextStream &out)
{
    // The archive is always named 2024.ser in the given folder, and it is removed at the end.
    const QString path = QDir(folder).filePath(QStringLiteral("2024.ser"));
    generateServices(path, n);
    // The new file on disk before timing, so that writing it back does not
    // slow some of the reads; then once into the page cache, as the tools
    // will find it.
    ::sync();
    bareRead(path);
    // Every window below is parented to this card, which carries the archive's path in a label
    // named lblFile.
    QWidget card;
    auto *file = new QLabel(path, &card);
    file->setObjectName(QStringLiteral("lblFile"));
    out << "\n" << n << " servizi (2024.ser), "
        << QString::number(QFileInfo(path).size() / 1e6, 'f', 1) << " MB\n";
    bench::Report row{out};
    const auto &search = services::serviceSearchConfig();
    QStringList texts(search.criteria.size());
    // Criteria are placed by field name rather than position, so the order of the search fields
    // does not matter here.
    texts[search.fieldNames().indexOf(QStringLiteral("Cliente"))] = QStringLiteral("ros");
    texts[search.fieldNames().indexOf(QStringLiteral("Descrizione"))] = QStringLiteral("dich");
    // The read and the search in turns, the best of each: a machine busy
    // with something else slows both alike. Beside the elapsed time, the
    // processor time of this process, which a machine shared with other
    // work disturbs less.
    auto cpuMs = [] {
        timespec ts{};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
        return ts.tv_sec * 1e3 + ts.tv_nsec / 1e6;
    };
    QElapsedTimer t;
    double best = 1e18, searchBest = 1e18, bestCpu = 1e18, searchCpu = 1e18;
    qsizetype found = 0;
    // Seven rounds, each alternating the read and the search, keeping the smallest elapsed and
    // processor time of each.
    for (int k = 0; k < 7; ++k) {
        double c = cpuMs();
        t.start();
        bareRead(path);
        best = std::min(best, t.nsecsElapsed() / 1e6);
        bestCpu = std::min(bestCpu, cpuMs() - c);
        c = cpuMs();
        t.start();
        found = lists::searchLines(search, path, texts).size();
        searchBest = std::min(searchBest, t.nsecsElapsed() / 1e6);
        searchCpu = std::min(searchCpu, cpuMs() - c);
    }
    row("lettura sequenziale (limite)", best,
        QStringLiteral("   (tempo di processore %1 ms)").arg(bestCpu, 0, 'f', 1));
    row.base = best;
    // The processor-time ratio is the search's against the read's. For example, 45 ms against 15
    // ms prints x3.00.
    row("ricerca con due criteri", searchBest,
        QStringLiteral("   (%1 schede; tempo di processore %2 ms, x%3)")
            .arg(found)
            .arg(searchCpu, 0, 'f', 1)
            .arg(searchCpu / bestCpu, 0, 'f', 2));

    t.start();
    const auto all = lists::searchLines(search, path, QStringList(search.criteria.size()));
    row("righe di un elenco, costruite e ordinate", t.nsecsElapsed() / 1e6,
        QStringLiteral("   (%1 righe)").arg(all.size()));
    // The windows as the user meets them: the first opening, and the best
    // of three.
    auto opening = [&](const char *what, auto make) {
        double first = 0, fastest = 1e18;
        int rows = 0;
        for (int k = 0; k < 3; ++k) {
            auto w = make();
            const double ms = openWindow(*w);
            if (k == 0)
                first = ms;
            fastest = std::min(fastest, ms);
            rows = w->rowsShown();
        }
        row(what, first, QStringLiteral("   (%1 righe; la migliore di tre %2 ms)")
                             .arg(rows)
                             .arg(fastest, 0, 'f', 1));
    };
    // These subclasses only add rowsShown, so that opening can count the rows of either kind of
    // window in the same way.
    struct Unpaid : lists::SummaryListWindow {
        using SummaryListWindow::SummaryListWindow;
        int rowsShown() const { return results()->model()->rowCount(); }
    };
    struct Export : lists::ExportWindow {
        using ExportWindow::ExportWindow;
        int rowsShown() const { return grid()->rowCount(); }
    };
    opening("apertura TfrmNonPagati",
            [&] { return std::make_unique<Unpaid>(services::unpaidServicesConfig(), &card); });
    opening("apertura TfrmExpServizi",
            [&] { return std::make_unique<Export>(services::serviceExportConfig(), &card); });
    {
        const auto &exporter = services::serviceExportConfig();
        Export w(exporter, &card);
        // preview fills the grid first, so the next timing covers only the file write. The
        // window's own export is timed after it.
        w.preview();
        const QString sheet = ArchivePath(exporter.sheet.fileName);
        t.start();
        lists::writeExportFile(sheet, exporter.sheet, *w.grid());
        row("scrittura del file di Excel", t.nsecsElapsed() / 1e6,
            QStringLiteral("   (%1 MB)").arg(QFileInfo(sheet).size() / 1e6, 0, 'f', 1));
        t.start();
        w.exportFile();
        row("  Esporta dalla finestra", t.nsecsElapsed() / 1e6);
    }
    QFile::remove(path);
}

} // namespace

int main(int argc, char **argv)
{
    // The offscreen platform lets windows be shown and painted without a display. It must be set
    // before QApplication is built.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        std::fprintf(stderr,
                     "uso: pratelia-bench CARTELLA "
                     "[clienti|servizi|scadenze|riepilogo|protocollo|importa|salvataggio] "
                     "[NUMERO_SCHEDE...]\n");
        return 2;
    }
    const QString folder = args.takeFirst();
    // Every archive unless one is named.
    const QStringList kinds = {QStringLiteral("clienti"), QStringLiteral("servizi"),
                               QStringLiteral("scadenze"), QStringLiteral("riepilogo"),
                               QStringLiteral("protocollo"), QStringLiteral("importa"),
                               QStringLiteral("salvataggio")};
    QString only;
    // Naming a kind is optional: a first argument that is not in kinds is taken as a size.
    if (!args.isEmpty() && kinds.contains(args.first()))
        only = args.takeFirst();
    const bool clientsToo = only.isEmpty() || only == u"clienti";
    const bool servicesToo = only.isEmpty() || only == u"servizi";
    const bool deadlinesToo = only.isEmpty() || only == u"scadenze";
    const bool summaryToo = only.isEmpty() || only == u"riepilogo";
    const bool protocolToo = only.isEmpty() || only == u"protocollo";
    const bool importToo = only.isEmpty() || only == u"importa";
    const bool savesToo = only.isEmpty() || only == u"salvataggio";
    QList<int> sizes;
    // toInt gives 0 for text that is not a number, so such an argument runs a size of 0 records.
    for (const QString &a : args)
        sizes << a.toInt();
    if (sizes.isEmpty())
        sizes = {1000, 10000, 100000};
    // Set before any benchmark runs, since they find their archives in PRATELIA_HOME.
    qputenv("PRATELIA_HOME", folder.toLocal8Bit());
    QuietDialogs dialogs;
    QuietShell shell;
    // With these installed, no window stops to ask the user anything or opens anything outside the
    // program.
    platform::install(&dialogs);
    platform::install(&shell);
    platform::clock();

    QTextStream out(stdout);
    const auto &search = clients::clientSearchConfig();
    const auto &exporter = clients::clientExportConfig();
    const auto &due = clients::instalmentsDueConfig();
    QWidget card;

    // Looping over an empty list skips this archive when another kind was named; the same pattern
    // follows for each kind below.
    for (int n : clientsToo ? sizes : QList<int>()) {
        const QString path = QDir(folder).filePath(QStringLiteral("Clienti.arx"));
        // The same Clienti.arx is rewritten for each size.
        generate(path, n);
        bareRead(path); // once to have it in the page cache, as the tools will
        const qint64 bytes = QFileInfo(path).size();
        out << "\n" << n << " clienti, " << QString::number(bytes / 1e6, 'f', 1) << " MB\n";
        QElapsedTimer t;
        bench::Report row{out};
        const double best = bench::bestBareRead(path);
        row("lettura sequenziale (limite)", best);
        row.base = best;

        t.start();
        // The same two texts are typed into criteria 0 and 1 of the search window below.
        const auto found = lists::searchList(search, path,
                                             {QStringLiteral("ros"), QStringLiteral("mar")});
        row("ricerca con due criteri", t.nsecsElapsed() / 1e6,
            QStringLiteral("   (%1 schede)").arg(found.lines.size()));

        t.start();
        const auto all = lists::searchList(search, path, {});
        row("righe di un elenco, costruite e ordinate", t.nsecsElapsed() / 1e6,
            QStringLiteral("   (%1 righe)").arg(all.lines.size()));

        // The grid takes the export's columns and is filled straight from the archive, with no
        // window: the cost of the preview alone.
        lists::ExportGridModel grid(exporter.grid);
        t.start();
        lists::fillGridFromArchive(grid, *exporter.layout, path);
        row("anteprima dell'esportazione", t.nsecsElapsed() / 1e6);

        // The HTML file and the workbook every export writes beside it, which
        // is meant to take at most three times as long. On a busy machine the
        // time on the clock varies with the other work; the processor time
        // the program itself spends does not, and is given too.
        struct Timing {
            double ms, cpu;
        };
        // Each write is measured on both clocks at once, elapsed time through t and processor time
        // through processorMs.
        auto timed = [&](const std::function<void()> &write) {
            const double cpu = processorMs();
            t.start();
            write();
            return Timing{t.nsecsElapsed() / 1e6, processorMs() - cpu};
        };
        const QString sheetPath = ArchivePath(exporter.sheet.fileName);
        const QString bookPath = lists::workbookPath(sheetPath);
        const Timing html = timed([&] { lists::writeExportFile(sheetPath, exporter.sheet, grid); });
        row("scrittura del file di Excel", html.ms,
            QStringLiteral("   (%1 MB, processore %2 ms)")
                .arg(QFileInfo(sheetPath).size() / 1e6, 0, 'f', 1)
                .arg(html.cpu, 0, 'f', 0));
        const Timing book = timed([&] { lists::writeWorkbookFile(bookPath, exporter.sheet, grid); });
        row("scrittura della cartella di lavoro .xlsx", book.ms,
            QStringLiteral("   (%1 MB, processore %2 ms; %3 volte il file .xls, %4 col processore)")
                .arg(QFileInfo(bookPath).size() / 1e6, 0, 'f', 1)
                .arg(book.cpu, 0, 'f', 0)
                .arg(book.ms / std::max(html.ms, 0.001), 0, 'f', 1)
                .arg(book.cpu / std::max(html.cpu, 0.001), 0, 'f', 1));
        // The grid is emptied before the windows are opened, so its rows are not counted in the
        // memory measured below.
        grid.clear();

        {
            lists::SearchWindow w(search, &card);
            row("apertura TfrmTrovaClienti", openWindow(w));
            w.criterion(0)->setText(QStringLiteral("ros"));
            w.criterion(1)->setText(QStringLiteral("mar"));
            t.start();
            w.search();
            QApplication::processEvents();
            row("  Cerca con due criteri, elenco mostrato", t.nsecsElapsed() / 1e6);
        }
        {
            // A fresh window with no criteria typed, so its search lists every record.
            lists::SearchWindow w(search, &card);
            openWindow(w);
            t.start();
            w.search();
            QApplication::processEvents();
            row("  Cerca senza criteri, elenco mostrato", t.nsecsElapsed() / 1e6);
        }
        {
            lists::SummaryListWindow w(due, &card);
            const double ms = openWindow(w);
            row("apertura TfrmDaRinnovare", ms,
                QStringLiteral("   (%1 righe)").arg(w.results()->model()->rowCount()));
        }
        {
            // Give freed memory back first, so the growth is the window's own.
            malloc_trim(0);
            // Resident memory in kB before and after the showing; the difference is printed in MB.
            // For example, 204800 kB gives 200.0 MB. VmHWM is the process's peak so far.
            const qint64 before = rssKb("VmRSS:");
            lists::ExportWindow w(exporter, &card);
            row("apertura TfrmExpClienti", openWindow(w));
            const qint64 after = rssKb("VmRSS:");
            t.start();
            w.exportFile();
            row("  Esporta dalla finestra", t.nsecsElapsed() / 1e6);
            out << "  memoria della finestra di esportazione: "
                << QString::number((after - before) / 1024.0, 'f', 1) << " MB (processo "
                << QString::number(after / 1024.0, 'f', 1) << " MB, picco "
                << QString::number(rssKb("VmHWM:") / 1024.0, 'f', 1) << " MB)\n";
            out.flush();
        }
    }
    // Removed once after the last size, since each size rewrote the same file.
    if (clientsToo)
        QFile::remove(QDir(folder).filePath(QStringLiteral("Clienti.arx")));
    // The remaining kinds run in this fixed order, each once for every size.
    for (int n : servicesToo ? sizes : QList<int>())
        benchServices(folder, n, out);
    for (int n : deadlinesToo ? sizes : QList<int>())
        bench::deadlines(n, out);
    for (int n : summaryToo ? sizes : QList<int>())
        bench::summary(n, out);
    for (int n : protocolToo ? sizes : QList<int>())
        bench::protocol(n, out);
    for (int n : importToo ? sizes : QList<int>())
        bench::import(n, out);
    for (int n : savesToo ? sizes : QList<int>())
        bench::appends(n, out);
    return 0;
}
