/*
 * Checks archive files for the command-line companion and gathers what is wrong into an
 * ArchiveReport. verifyArchive first uses notAPlainFile to turn away names that are not regular
 * files, without opening them. It then reads the size to find an incomplete last record and walks
 * every record with scanArchive, checking length bytes, yes/no marks and dates against the layout.
 * archiveFilesIn picks the names in a folder that a known layout claims, of whatever kind, so that
 * verifyArchive can report the odd ones.
 */
#include "verify.h"

#include "recordfile.h"
#include "values.h"

#include <QDir>
#include <QFile>
#include <sys/stat.h>

namespace pratelia {

ArchiveReport verifyArchive(const QString &path, const RecordLayout &layout)
{
    ArchiveReport report;
    report.path = path;
    report.layout = &layout;
    // Checked before anything is opened, because opening a FIFO would block waiting for a writer.
    report.notAFile = notAPlainFile(path);
    if (!report.notAFile.isEmpty())
        return report;
    auto file = FileSystem::current().open(path, OpenMode::ReadOnly);
    qint64 bytes = 0;
    // The handle is used only to read the size and is released before the scan, which opens the
    // file on its own.
    if (!file || !file->size(bytes)) {
        report.problems.append({0, {}, QStringLiteral("il file non si può leggere")});
        return report;
    }
    file.reset();
    // For example, a size of 1030 bytes with records of 100 leaves 30 trailing bytes.
    report.trailingBytes = bytes % layout.recordSize();
    const QString yes = QStringLiteral("Sì"), no = QStringLiteral("No");
    try {
        // The callback returns true to keep scanning. `n` is the record number, so `records` ends
        // as the number of the last record reached, even if an error stops the scan later.
        scanArchive(path, layout, [&](const RecordView &r, int n) {
            for (int i = 0; i < layout.fieldCount(); ++i) {
                const Field &f = layout.field(i);
                const int length = r.lengthByte(i);
                // A length over capacity is reported, and the record's other fields are still
                // checked.
                if (length > f.capacity) {
                    report.problems.append(
                        {n, f.name,
                         QStringLiteral("byte di lunghezza %1 oltre la capacità %2")
                             .arg(length)
                             .arg(f.capacity)});
                }
                if (f.kind == FieldKind::Flag) {
                    const QString v = r.text(i);
                    if (v != yes && v != no)
                        report.problems.append(
                            {n, f.name, QStringLiteral("segno \"%1\" diverso da \"Sì\" e \"No\"").arg(v)});
                } else if (f.kind == FieldKind::Date || f.kind == FieldKind::OptionalDate) {
                    const QString v = r.text(i);
                    // An OptionalDate may be empty; every other date must pass IsValidDate's
                    // d/m/yyyy rules.
                    if (!(f.kind == FieldKind::OptionalDate && v.isEmpty()) && !IsValidDate(v))
                        report.problems.append(
                            {n, f.name, QStringLiteral("data \"%1\" non leggibile").arg(v)});
                }
            }
            report.records = n;
            return true;
        });
        // Reached only when the scan ends without an ArchiveError; otherwise `readable` stays
        // false and sound() is false.
        report.readable = true;
    } catch (const ArchiveError &) {
        report.problems.append({0, {}, QStringLiteral("lettura interrotta da un errore")});
    }
    // Reported even when every whole record was sound.
    if (report.trailingBytes)
        report.problems.append(
            {0, {}, QStringLiteral("ultima scheda incompleta (%1 byte oltre l'ultima scheda intera)")
                        .arg(report.trailingBytes)});
    return report;
}

QStringList archiveFilesIn(const QString &folder)
{
    QStringList out;
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot,
                                   QDir::Name | QDir::IgnoreCase);
    // Chosen by name alone. The filter includes system and hidden entries, so folders, FIFOs,
    // sockets and links bearing an archive name are listed too.
    for (const QFileInfo &fi : entries)
        if (layouts::forFileName(fi.fileName()))
            out << fi.absoluteFilePath();
    return out;
}

QString notAPlainFile(const QString &path)
{
    struct stat st;
    // lstat does not follow links, so a link is reported as a link. A name that cannot be
    // examined, such as one that does not exist, gives an empty text and is left to the open that
    // follows.
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0 || S_ISREG(st.st_mode))
        return {};
    if (S_ISDIR(st.st_mode))
        return QStringLiteral("è una cartella, non un archivio");
    if (S_ISFIFO(st.st_mode))
        return QStringLiteral("è una FIFO (pipe con nome), non un archivio");
    if (S_ISLNK(st.st_mode))
        return QStringLiteral("è un collegamento simbolico, che il programma non segue");
    if (S_ISSOCK(st.st_mode))
        return QStringLiteral("è un socket, non un archivio");
    if (S_ISCHR(st.st_mode) || S_ISBLK(st.st_mode))
        return QStringLiteral("è un dispositivo, non un archivio");
    return QStringLiteral("non è un file ordinario");
}

} // namespace pratelia
