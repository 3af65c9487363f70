#pragma once
// Bringing an office's existing records into an archive from a CSV file,
// on the same rules as the card that owns the archive: the header names the
// card's fields, every row is checked as the card's Save would check it,
// and the rows are appended all together under the archive's append lock,
// or not at all.
#include "csvreader.h"

#include "kit/card.h"

#include <QDate>
#include <QString>
#include <QVector>
#include <functional>
#include <optional>

namespace pratelia::lists {

// An identifier check of one field, run on a value that is not empty: the
// warning it gives, or nothing when the value passes.
struct ImportCheck {
    QString control; // "txtCodFisc"
    std::function<std::optional<QString>(const QString &value)> check;
};

// An archive's import, as data.
struct ImportConfig {
    const kit::CardSpec &(*card)();
    // The field that names a record once (the client's tax code, the
    // service's code): a row holding a value already in the archive, or in
    // an earlier row, is a duplicate.
    QString keyControl;
    QVector<ImportCheck> checks;
};

struct ImportProblem {
    enum Kind { Error, Warning, Duplicate, Note };
    Kind kind = Error;
    int line = 0;    // the line of the file (0: the file as a whole)
    QString column;  // the column's header as the file writes it
    QString text;
};

// The rows that will be appended, in file order, each kept as the fields
// it fills: a large import holds its texts, not a whole record per row.
class ImportedRecords {
public:
    explicit ImportedRecords(const RecordLayout *layout = nullptr) : m_layout(layout) {}
    qsizetype size() const { return m_rows.size(); }
    bool isEmpty() const { return m_rows.isEmpty(); }
    const RecordLayout &layout() const { return *m_layout; }
    // Row `i` written into `bytes`, a zeroed record of the layout's size.
    void fill(qsizetype i, char *bytes) const;
    Record at(qsizetype i) const;

    struct Value {
        int field; // the layout's index
        QString text;
    };
    void append(QVector<Value> row) { m_rows.append(std::move(row)); }
    void reserve(qsizetype n) { m_rows.reserve(n); }

private:
    const RecordLayout *m_layout;
    QVector<QVector<Value>> m_rows;
};

struct ImportResult {
    QVector<ImportProblem> problems;
    ImportedRecords records;
    int rows = 0;            // data rows read
    int duplicates = 0;      // rows left out as duplicates
    int errors() const;
};

// The names a column may give a field: the record field's name, and the
// card's caption without its colon (and without what follows the colon);
// letter case and the blanks at either end do not count.
QStringList columnNames(const kit::CardField &field);

// Checks every row of `table` against the card and the archive's records
// (`archive`, for duplicates; empty: none) and builds the records to append. `today`
// fills the card's new-card dates; `keepDuplicates` imports duplicates too.
ImportResult checkImport(const ImportConfig &config, const CsvTable &table,
                         const QString &archive, const QDate &today, bool keepDuplicates);

// Appends the checked records to the archive in one go, under its append
// lock, and returns the number of the first (the others follow it).
// Throws ArchiveError; on a failure nothing of the import stays.
int appendImport(const QString &archive, const ImportedRecords &records);

} // namespace pratelia::lists
