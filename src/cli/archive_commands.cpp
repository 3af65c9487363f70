// dump and verify: the archives as the program reads them.
#include "commands.h"

#include "lists/exportgrid.h"
#include "store/dumpline.h"
#include "store/recordfile.h"
#include "store/values.h"
#include "store/verify.h"

#include <QFileInfo>

namespace pratelia::cli {

// Gives the same JSON-quoted text as pratelia::jsonString, which it calls unchanged, so the
// command line quotes strings exactly as the rest of the program does.
QString jsonString(const QString &s)
{
    return pratelia::jsonString(s);
}

// Prints one JSON object per grid row, each on its own line. The keys are the export's column
// headers, taken in grid order. Column col is named by config.grid.at(col), so the config must
// list at least as many columns as the grid holds. For example, the columns Cognome and Nome with
// the row Rossi, Mario print {"Cognome":"Rossi","Nome":"Mario"}.
void printGridRows(const lists::ExportConfig &config, const lists::ExportGridModel &grid,
                   QTextStream &out)
{
    for (int row = 0; row < grid.rowCount(); ++row) {
        out << '{';
        for (int col = 0; col < grid.columnCount(); ++col) {
            if (col > 0)
                out << ',';
            out << jsonString(QString::fromUtf8(config.grid.at(col).header)) << ':'
                << jsonString(grid.cell(row, col));
        }
        out << "}\n";
    }
}

// Takes one file and an optional target after "--out". A "--out" with nothing after it is not an
// option: it becomes the file name if none is set yet. A second plain argument is refused, and the
// message is written to err before false is returned.
bool fileAndTarget(const QStringList &args, QString &file, QString &target, QTextStream &err)
{
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args.at(i) == u"--out" && i + 1 < args.size())
            target = args.at(++i);
        else if (file.isEmpty())
            file = args.at(i);
        else {
            err << "argomento non previsto: " << args.at(i) << '\n';
            return false;
        }
    }
    return true;
}

// Exit status 2 for wrong use, an unknown or unusable file, or a read error; 0 once every record
// has been printed.
int runDump(const QStringList &args, QTextStream &out, QTextStream &err)
{
    if (args.size() != 1) {
        err << "uso: pratelia-cli dump FILE\n";
        return 2;
    }
    const QString path = args.first();
    // The layout is chosen by the file name alone, so a name that matches no archive is refused
    // before the file is touched.
    const RecordLayout *layout = layouts::forFileName(path);
    if (!layout) {
        err << path << ": non è un archivio di Pratelia (Clienti.arx, Tariffario.arx, "
            << "*.ser, *.sca, *.prt)\n";
        return 2;
    }
    // What is there, from its name alone: a FIFO must never be opened.
    if (const QString what = notAPlainFile(path); !what.isEmpty()) {
        err << path << ": " << what << '\n';
        return 2;
    }
    if (!QFileInfo::exists(path)) {
        err << path << ": il file non esiste\n";
        return 2;
    }
    // Each record reaches dumpLine together with its number n and gives exactly one output line.
    try {
        scanArchive(path, *layout, [&](const RecordView &r, int n) {
            out << dumpLine(r, n) << '\n';
            return true;
        });
    } catch (const ArchiveError &) {
        // Flushing out first keeps the lines already dumped ahead of the error message, so the
        // reader can see how far the read got.
        out.flush();
        err << path << ": errore di lettura dell'archivio\n";
        return 2;
    }
    return 0;
}

// Exit status 0 when every archive is sound, 1 when any is not, and 2 for wrong use or a missing
// folder. With no argument, the program's own folder is checked.
int runVerify(const QStringList &args, QTextStream &out, QTextStream &err)
{
    if (args.size() > 1) {
        err << "uso: pratelia-cli verify [CARTELLA]\n";
        return 2;
    }
    const QString folder = args.isEmpty() ? programFolder() : args.first();
    if (!QFileInfo(folder).isDir()) {
        err << folder << ": la cartella non esiste\n";
        return 2;
    }
    const QStringList files = archiveFilesIn(folder);
    // An empty folder prints a note and still ends with 0, because allSound stays true.
    if (files.isEmpty())
        out << folder << ": nessun archivio\n";
    bool allSound = true;
    for (const QString &path : files) {
        const ArchiveReport r = verifyArchive(path, *layouts::forFileName(path));
        // Soundness is recorded before the notAFile case, so an entry that is not a plain file
        // still affects the exit status through r.sound().
        allSound = allSound && r.sound();
        if (!r.notAFile.isEmpty()) {
            out << QFileInfo(path).fileName() << ": " << r.notAFile << '\n';
            continue;
        }
        // For example, three sound records in Clienti.arx print "Clienti.arx: 3 schede, integro",
        // while one record with problems prints "1 scheda" and then its problems, indented.
        out << QFileInfo(path).fileName() << ": " << r.records
            << (r.records == 1 ? " scheda" : " schede")
            << (r.sound() ? ", integro" : "") << '\n';
        for (const ArchiveProblem &p : r.problems) {
            out << "  ";
            // A record number of 0 and an empty field name are both left out, so a problem with
            // the whole file prints only its description.
            if (p.record)
                out << "scheda " << p.record << ", ";
            if (!p.field.isEmpty())
                out << "campo " << p.field << ": ";
            out << p.what << '\n';
        }
    }
    return allSound ? 0 : 1;
}

} // namespace pratelia::cli
