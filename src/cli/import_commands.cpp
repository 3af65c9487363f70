// import: clients or the fee schedule from a CSV file, checked row by row
// as the card's Save checks them and appended all together or not at all.
#include "commands.h"

#include "clients/clientlistconfig.h"
#include "fees/feelists.h"
#include "lists/importer.h"
#include "platform/platform.h"
#include "platform/texts.h"
#include "store/fileio.h"
#include "store/layout.h"
#include "store/recordfile.h"

#include <QFileInfo>

namespace pratelia::cli {

namespace {

// The import is chosen by comparing the address that layout() returns with the layout found for
// the archive name, so both must hand out the same object.
struct ImportTool {
    const RecordLayout &(*layout)();
    const lists::ImportConfig &(*config)();
};
const ImportTool kImports[] = {
    {layouts::cliente, clients::clientImportConfig},
    {layouts::tariffa, fees::feeImportConfig},
};

// The file the user names, wherever it is (a link too, as in the file
// chooser): read whole.
bool readChosen(const QString &path, QByteArray &data)
{
    // ReadChosen is the mode used for a file the user names, so links are followed as in the file
    // chooser.
    auto file = FileSystem::current().open(path, OpenMode::ReadChosen);
    qint64 size = 0;
    // A failed or negative size rejects the file before any buffer is sized.
    if (!file || !file->size(size) || size < 0)
        return false;
    data.resize(qsizetype(size));
    qint64 got = 0;
    // A short read (got < size) counts as failure, and so does a failing close, even though the
    // bytes are already in data.
    return file->readAt(0, data.data(), size, got) && got == size && file->close();
}

const char *kindWord(lists::ImportProblem::Kind kind)
{
    switch (kind) {
    case lists::ImportProblem::Error: return "errore";
    case lists::ImportProblem::Warning: return "avviso";
    case lists::ImportProblem::Duplicate: return "doppione";
    case lists::ImportProblem::Note: return "nota";
    }
    // Reached only for a kind outside the four handled above; it prints an empty word.
    return "";
}

int runImport(const QStringList &args, QTextStream &out, QTextStream &err)
{
    QStringList files;
    bool dryRun = false, duplicates = false;
    // Flags may come anywhere; every other argument counts as positional, so an unknown flag makes
    // the count wrong and leads to the usage message.
    for (const QString &a : args) {
        if (a == u"--dry-run")
            dryRun = true;
        else if (a == u"--duplicates")
            duplicates = true;
        else
            files.append(a);
    }
    // Usage errors and unreadable files exit 2; archive failures and rejected rows exit 1.
    if (files.size() != 2) {
        err << "uso: pratelia-cli import Clienti.arx|Tariffario.arx FILE.csv [--dry-run] [--duplicates]\n";
        return 2;
    }
    const QString archive = files.at(0), csv = files.at(1);
    const RecordLayout *layout = layouts::forFileName(archive);
    const ImportTool *tool = nullptr;
    // An archive name that maps to no layout gives null here, which matches no entry.
    for (const ImportTool &t : kImports)
        if (&t.layout() == layout)
            tool = &t;
    if (!tool) {
        err << archive << ": si possono importare soltanto Clienti.arx e Tariffario.arx\n";
        return 2;
    }
    QByteArray data;
    if (!readChosen(csv, data)) {
        err << csv << ": il file non si può leggere\n";
        return 2;
    }

    const lists::CsvTable table = lists::readCsv(data);
    lists::ImportResult result;
    try {
        result = lists::checkImport(tool->config(), table, archive, platform::clock().today(),
                                    duplicates);
    } catch (const ArchiveError &) {
        err << FileAccessErrorText() << '\n';
        return 1;
    }
    for (const lists::ImportProblem &p : result.problems) {
        if (p.line > 0)
            err << "riga " << p.line;
        else
            err << csv;
        if (!p.column.isEmpty())
            err << ", " << p.column;
        err << ": " << kindWord(p.kind) << ": " << p.text << '\n';
    }
    // A tab is spelled out because the character itself would not be visible in the output.
    const QString sep = table.separator == '\t' ? QStringLiteral("tabulazione")
                                                : QString(QLatin1Char(table.separator));
    out << "file " << table.encoding << ", separatore " << sep << ", righe di schede: "
        << result.rows << '\n';
    // Any single error stops the whole import, even on a dry run, so a file is either appended
    // completely or not at all.
    if (result.errors() > 0) {
        out << "nessuna scheda aggiunta, errori: " << result.errors() << '\n';
        return 1;
    }
    if (result.duplicates > 0)
        out << "doppioni saltati: " << result.duplicates << '\n';
    const qsizetype n = result.records.size();
    // Checked after the errors, so a dry run still exits 1 on a file that would be rejected.
    if (dryRun) {
        out << "controllo riuscito, nessuna scheda scritta: " << n << " schede da aggiungere\n";
        return 0;
    }
    // Every row may have been a skipped duplicate; nothing is appended then and the exit code is
    // 0.
    if (n == 0) {
        out << "nessuna scheda da aggiungere\n";
        return 0;
    }
    int first = 0;
    try {
        first = lists::appendImport(archive, result.records);
    } catch (const ArchiveError &) {
        err << FileAccessErrorText() << '\n';
        out << "nessuna scheda aggiunta\n";
        return 1;
    }
    // The new cards are numbered consecutively from the returned first number, e.g. first=41 with
    // n=3 gives 41 to 43.
    out << "schede aggiunte: " << n << " (numeri da " << first << " a " << first + n - 1 << ")\n";
    return 0;
}

} // namespace

void registerImportCommands()
{
    addCommand({"import",
                "import ARCHIVIO FILE.csv [--dry-run] [--duplicates]   schede da un file CSV "
                "(Clienti.arx, Tariffario.arx)",
                runImport});
}

} // namespace pratelia::cli
