// The import's part of pratelia-bench: a CSV file of clients as Italian
// Excel saves it, checked row by row and appended to the client archive,
// against a bare sequential read of the file.
#include "bench.h"

#include "checks/identifiers.h"
#include "clients/clientlistconfig.h"
#include "lists/importer.h"
#include "store/codepage.h"
#include "store/recordfile.h"
#include "store/values.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

namespace pratelia::bench {

namespace {

// `count` clients with the columns an office's list usually has, accents,
// quoted notes with the separator in them and amounts with thousands dots.
QByteArray csvOf(int count)
{
    QString text = QStringLiteral(
        "Cognome;Nome;Codice fiscale;Data di nascita;Comune di nascita;"
        "Via e numero civico;CAP;Comune di residenza;ProvRes;Tel. cellulare;E-mail;"
        "Note;Codice cliente;Importo totale\r\n");
    const char *const surnames[] = {"Rossi", "Bianchi", "D'Amico", "Niccolò", "Esposito", "Russo"};
    for (int i = 1; i <= count; ++i) {
        // A right tax code for each, none twice.
        QString code = QStringLiteral("RSSMRA%1A%2H%3")
                           .arg((i / 28000) % 100, 2, 10, QChar(u'0'))
                           .arg((i / 1000) % 28 + 1, 2, 10, QChar(u'0'))
                           .arg(i % 1000, 3, 10, QChar(u'0'));
        code += checks::taxCodeCheckCharacter(code);
        text += QStringLiteral("%1;Cliente %2;%3;01/01/1980;Roma;"
                               "Via Garibaldi %2;00100;Roma;RM;333 %4;c%2@esempio.it;"
                               "\"Note; cliente dal 2010, \"\"buono\"\"\";"
                               "C-%2;1.%5,50\r\n")
                    .arg(QString::fromUtf8(surnames[i % 6]))
                    .arg(i)
                    .arg(code)
                    .arg(1000000 + i)
                    .arg(i % 1000, 3, 10, QChar(u'0'));
    }
    return codepage::encode(text);
}

} // namespace

void import(int n, QTextStream &out)
{
    const QString csv = ArchivePath(QStringLiteral("clienti.csv"));
    const QString archive = ArchivePath(QStringLiteral("Clienti.arx"));
    QFile::remove(archive);
    {
        QFile f(csv);
        if (!f.open(QIODevice::WriteOnly) || f.write(csvOf(n)) < 0)
            return;
    }
    bareRead(csv);
    out << "\n" << n << " righe di clienti.csv, "
        << QString::number(QFileInfo(csv).size() / 1e6, 'f', 1) << " MB\n";
    Report row{out};
    QElapsedTimer t;
    const double best = bestBareRead(csv);
    row("lettura sequenziale (limite)", best);
    row.base = best;

    QElapsedTimer whole;
    whole.start();
    t.start();
    QFile f(csv);
    f.open(QIODevice::ReadOnly);
    const lists::CsvTable table = lists::readCsv(f.readAll());
    row("lettura del CSV", t.nsecsElapsed() / 1e6,
        QStringLiteral("   (%1 righe)").arg(table.rows.size() - 1));
    t.start();
    const lists::ImportResult result = lists::checkImport(
        clients::clientImportConfig(), table, archive, QDate::currentDate(), false);
    row("controllo delle righe", t.nsecsElapsed() / 1e6,
        QStringLiteral("   (%1 errori, %2 avvisi)")
            .arg(result.errors())
            .arg(result.problems.size() - result.errors()));
    t.start();
    lists::appendImport(archive, result.records);
    row("aggiunta in archivio", t.nsecsElapsed() / 1e6,
        QStringLiteral("   (%1 schede)").arg(countRecords(archive, layouts::cliente())));
    row("importazione intera", whole.nsecsElapsed() / 1e6);
    QFile::remove(csv);
    QFile::remove(archive);
}

} // namespace pratelia::bench
