#pragma once
// Soundness checks of the archive files, for the command-line companion.
#include "layout.h"

#include <QString>
#include <QStringList>

namespace pratelia {

struct ArchiveProblem {
    int record = 0;   // 1-based; 0 for the file as a whole
    QString field;    // empty for the file as a whole
    QString what;     // Italian description
};

struct ArchiveReport {
    QString path;
    const RecordLayout *layout = nullptr;
    bool readable = false;
    int records = 0;
    qint64 trailingBytes = 0; // bytes of an incomplete last record
    QList<ArchiveProblem> problems;
    // What stands under the archive's name when it is not a plain file
    // (notAPlainFile); nothing else is checked then.
    QString notAFile;
    bool sound() const { return readable && problems.isEmpty(); }
};

// Checks every record of the archive: length bytes within capacity, yes/no
// marks that are "Sì" or "No", dates the program can read, and a file that
// ends on a whole record.
ArchiveReport verifyArchive(const QString &path, const RecordLayout &layout);

// The names of a folder that archives bear (client and fee archives,
// yearly archives), sorted by name: files, and also whatever else bears one
// (a folder, a FIFO, a link), which verifyArchive then reports.
QStringList archiveFilesIn(const QString &folder);

// What is under `path` when it is something other than a plain file ("è
// una cartella", "è una FIFO (pipe con nome)", ...); empty for a plain file
// and for nothing at all. Looks at the name only, never opens it: opening a
// FIFO would wait for a writer.
QString notAPlainFile(const QString &path);

} // namespace pratelia
