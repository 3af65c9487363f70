#pragma once
// Reading a CSV file as spreadsheets save it: Italian Excel (semicolons,
// Windows-1252) and LibreOffice or Google Sheets (commas, UTF-8 with or
// without a byte order mark). The separator and the encoding are told from
// the file itself; quoted fields may hold the separator, quotes and line
// breaks.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

namespace pratelia::lists {

struct CsvRow {
    int line = 0; // the line of the file the row begins on (1-based)
    QStringList cells;
};

struct CsvTable {
    QString encoding; // "UTF-8" or "Windows-1252"
    char separator = ',';
    QVector<CsvRow> rows; // the header row first; blank lines are left out
    // Empty when the whole file was read; otherwise what went wrong and
    // the line it went wrong on.
    QString error;
    int errorLine = 0;
};

// The separator of the header line: the one of ';', ',' and tab that
// stands most often outside quotes (',' when none does).
char guessSeparator(const QByteArray &data);
// Reads the whole file's bytes.
CsvTable readCsv(const QByteArray &data);

} // namespace pratelia::lists
