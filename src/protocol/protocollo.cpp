/*
 * Implements the protocol archive's rules for the card, its lists and the command line. It says
 * where a year's archive and the settings file live, how the numbering settings are read, checked
 * and written, and which number New proposes. It also finds stored numbers and fills the summary
 * grid. New's number is arithmetic on the archive's record count: readNumberingTexts, then
 * numberingFrom, then recordCount feed proposedNumber, so no record is read. Both settings writers
 * go through writeSettings, which loads the whole INI, compares, sets and saves in one pass.
 * ArchiveError from the archive passes to callers everywhere except fillInterval, which catches
 * it.
 */
#include "protocollo.h"

#include "lists/exportgrid.h"
#include "lists/listlines.h"
#include "platform/inifile.h"
#include "platform/texts.h"
#include "store/codepage.h"
#include "store/recordfile.h"
#include "store/values.h"

#include <QDir>
#include <QFileInfo>
#include <charconv>
#include <cmath>

namespace pratelia::protocol {

const RecordLayout &layout()
{
    return layouts::protocollo();
}

QString archivePath(const QString &year, const QString &folder)
{
    // The year is trimmed before the extension is added, so a year typed with stray spaces names
    // the same archive.
    const QString name = trimText(year) + QLatin1String(archives::kProtocolloExt);
    return folder.isEmpty() ? ArchivePath(name) : QDir(folder).filePath(name);
}

QString settingsPath(const QString &folder)
{
    return settingsFilePath(folder);
}

std::optional<NumberingTexts> readNumberingTexts(const QString &settingsFile)
{
    IniFile ini;
    // Only Failed gives none. Any other result goes on, so a file that is not there reads as two
    // empty texts and numbering falls back to a start of 1.
    if (ini.load(settingsFile) == IniFile::LoadResult::Failed)
        return std::nullopt;
    const QString section = QString::fromLatin1(kNumberingSection);
    return NumberingTexts{ini.value(section, QString::fromLatin1(kStartKey)),
                          ini.value(section, QString::fromLatin1(kYearKey))};
}

std::optional<Numbering> numberingFrom(const NumberingTexts &texts)
{
    Numbering n;
    const QString start = trimText(texts.start);
    if (!start.isEmpty()) {
        // One to five digits, as the numbering window writes it: anything
        // else was edited by hand, and a guess could hand out numbers that
        // are already in use.
        if (start.size() > 5 || !IsAllDigits(start))
            return std::nullopt;
        // Five digits at most, so toInt cannot overflow: the largest start is 99999.
        n.start = start.toInt();
    }
    // The comparison is case-sensitive after trimming, so "sì" or "Si" leave the year off.
    n.withYear = trimText(texts.year) == QStringLiteral("Sì");
    return n;
}

QString protocolNumber(const Numbering &numbering, qint64 number, int year)
{
    // The qint64 sum avoids int overflow. Example: start 100 and record 3 give 102; with the year
    // on and year 7 the result is "102/0007", the year padded to four digits.
    const QString n = QString::number(qint64(numbering.start) + number - 1);
    if (!numbering.withYear)
        return n;
    return n + u'/' + QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0'));
}

int recordCount(const QString &path)
{
    RecordFile file;
    // Opened read-only only to learn size(); an ArchiveError from opening goes straight to the
    // caller.
    file.openOrCreate(path, layout(), RecordFile::Access::ReadOnly);
    const int count = file.size();
    file.close();
    return count;
}

std::optional<QString> proposeNumber(const QString &path, const QString &settingsFile,
                                     const QDate &today, bool create)
{
    const auto texts = readNumberingTexts(settingsFile);
    // An unreadable settings file or a hand-edited start gives none rather than a guessed number,
    // so numbering never silently restarts at 1.
    if (!texts)
        return std::nullopt;
    const auto numbering = numberingFrom(*texts);
    if (!numbering)
        return std::nullopt;
    // Without `create` a missing archive counts as empty and stays missing.
    const int count = create || QFileInfo::exists(path) ? recordCount(path) : 0;
    // Example: 41 records with start 1 propose 42; with start 100 they propose 141.
    return proposedNumber(*numbering, count, today);
}

QString normaliseStart(const QString &typed)
{
    const QString t = trimText(typed);
    const QString one = QStringLiteral("1");
    // Input such as "5," or ",5" falls back to 1 before parsing; only the rest reaches
    // parseDecimal.
    if (t.isEmpty() || t.startsWith(u',') || t.endsWith(u','))
        return one;
    double value = 0;
    if (!parseDecimal(t, value))
        return one;
    value = RoundDecimals(value, 0);
    // The start New can use: a whole number of at most five digits. A
    // negative or larger one would make every New fail.
    if (!std::isfinite(value) || value < 0 || value > 99999)
        return one;
    // The range check has already run, so the cast to qint64 is exact for every value that gets
    // here.
    return QString::number(qint64(value));
}

namespace {

// Sets the keys of one section in one write: the file never holds some of
// them without the others.
bool writeSettings(const QString &settingsFile, const QString &section,
                   std::initializer_list<std::pair<const char *, QString>> values, bool *unreadable)
{
    IniFile ini;
    // A failed load leaves both ok and same false, so nothing below is set or saved.
    bool ok = ini.load(settingsFile) != IniFile::LoadResult::Failed;
    // Values that are already there are not written again: a file shared by
    // several copies of the program is rewritten only for a change.
    bool same = ok;
    for (const auto &[key, value] : values) {
        const QString k = QString::fromLatin1(key);
        // Each key must already exist and equal its new value, trimmed. One missing or different
        // key means every key is written.
        same = same && ini.has(section, k) && ini.value(section, k) == trimText(value);
    }
    // Returns without touching the file, and leaves *unreadable as the caller set it.
    if (same)
        return true;
    for (const auto &[key, value] : values)
        ok = ok && ini.setValue(section, QString::fromLatin1(key), value);
    // Never rewrites a file that could not be read.
    ok = ok && ini.save(settingsFile);
    if (unreadable)
        *unreadable = !ok && ini.damaged();
    return ok;
}

} // namespace

bool writeNumbering(const QString &settingsFile, const QString &start, bool withYear,
                    bool *unreadable)
{
    // The start is trimmed before it is written. The flag is written as the same "Sì" or "No" that
    // numberingFrom reads back.
    return writeSettings(settingsFile, QString::fromLatin1(kNumberingSection),
                         {{kStartKey, trimText(start)},
                          {kYearKey, withYear ? QStringLiteral("Sì") : QStringLiteral("No")}},
                         unreadable);
}

bool writeDefaults(const QString &settingsFile, const QString &office, const QString &operatorName,
                   bool *unreadable)
{
    // Unlike writeNumbering, neither value is trimmed before it is handed on.
    return writeSettings(settingsFile, QString::fromLatin1(kDefaultsSection),
                         {{kOfficeKey, office}, {kOperatorKey, operatorName}}, unreadable);
}

QString settingsNotSavedText(const QString &first, bool unreadable)
{
    // Two line breaks separate the caller's sentence from the reason, as in the standard texts.
    return first + lineBreak() + lineBreak()
           + (unreadable ? QStringLiteral("Il file delle impostazioni Pratelia.ini contiene righe che "
                                          "il programma non sa leggere e non è stato modificato.")
                         : QStringLiteral("Accertarsi di possedere i privilegi di scrittura nella "
                                          "cartella di installazione del programma e sul file "
                                          "Pratelia.ini."));
}

int findNumber(const QString &path, const QString &number, int except)
{
    // The number is trimmed and encoded into the archive's code page, so it can be compared byte
    // for byte with the stored field. An empty result returns 0 without opening the archive.
    const QByteArray wanted = codepage::encode(trimText(number));
    if (wanted.isEmpty())
        return 0;
    // The field index is looked up once on the first call and reused afterwards.
    static const int numero = layout().require(u"Numero");
    int found = 0;
    scanArchive(path, layout(), [&](const RecordView &r, int n) {
        // The record `except` is passed over. Returning false stops the scan at the first other
        // record that matches.
        if (n != except && lists::storedBytes(r, numero) == QByteArrayView(wanted)) {
            found = n;
            return false;
        }
        return true;
    });
    return found;
}

QString renumberedText(const QString &proposed, const QString &landed, std::optional<int> holder,
                       int added, int count)
{
    const QString landedAs = QStringLiteral("questa scheda è stata registrata con il numero %1")
                                 .arg(landed);
    // A holder beyond count was saved after the number was proposed. Example: count 41 and holder
    // 43 mean that a card saved meanwhile took the proposed number.
    if (holder && *holder > count)
        return QStringLiteral("Il numero di protocollo %1 è stato assegnato nel frattempo alla "
                              "scheda n. %2: ")
                   .arg(proposed)
            .arg(*holder)
               + landedAs + u'.';
    // Here the holder is 0 or an earlier card and the archive grew, so the message counts the
    // added cards, using the singular wording for one.
    if (holder && added > 0) {
        const QString saved =
            added == 1 ? QStringLiteral("Nel frattempo è stata inserita in archivio un'altra scheda, "
                                        "con un numero di protocollo diverso da %1: ")
                             .arg(proposed)
                       : QStringLiteral("Nel frattempo sono state inserite in archivio altre %1 "
                                        "schede, con numeri di protocollo diversi da %2: ")
                             .arg(added)
                             .arg(proposed);
        return saved + landedAs + u'.';
    }
    // The archive holds fewer records than it did, or it could not be read
    // again to tell.
    return QStringLiteral("Nel frattempo il numero delle schede in archivio è cambiato: ") + landedAs
           + QStringLiteral(" anziché con il numero %1.").arg(proposed);
}

std::optional<IntervalRefusal> checkInterval(const QString &startText, const QString &endText)
{
    const QString start = trimText(startText);
    const QString end = trimText(endText);
    // Twice the "\n\r" pair that lineBreak() returns.
    const QString breaks = QStringLiteral("\n\r\n\r");
    const QString needed =
        QStringLiteral("Attenzione: per visualizzare il riepilogo è necessario indicare la data di ");
    // The checks run in order and the first failure is returned: blank fields get warning true,
    // while impossible or reversed dates get plain messages.
    if (start.isEmpty())
        return IntervalRefusal{true, needed + QStringLiteral("inizio intervallo."),
                               QStringLiteral("txtDataInizio")};
    if (end.isEmpty())
        return IntervalRefusal{true, needed + QStringLiteral("fine intervallo."),
                               QStringLiteral("txtDataFine")};
    const QString validDate =
        QStringLiteral("Per poter visualizzare il riepilogo è necessario indicare una data valida.");
    if (!IsValidDate(start))
        return IntervalRefusal{false,
                               QStringLiteral("Attenzione: la data ") + start
                                   + QStringLiteral(" di inizio intervallo non esiste.") + breaks
                                   + validDate,
                               QStringLiteral("txtDataInizio")};
    if (!IsValidDate(end))
        return IntervalRefusal{false,
                               QStringLiteral("Attenzione: la data ") + end
                                   + QStringLiteral(" di fine intervallo non esiste.") + breaks
                                   + validDate,
                               QStringLiteral("txtDataFine")};
    // The focus is empty for a reversed range, so neither field gets the focus.
    if (parseDate(start) > parseDate(end))
        return IntervalRefusal{
            false,
            QStringLiteral("Attenzione: la data di fine intervallo (") + end
                + QStringLiteral(") non può essere anteriore a quella di inizio intervallo (")
                + start + QStringLiteral(").") + breaks
                + QStringLiteral("Per poter visualizzare il riepilogo è necessario indicare un "
                                 "intervallo di tempo valido."),
            QString()};
    return std::nullopt;
}

IntervalResult fillInterval(lists::ExportGridModel &grid, const QString &path, const QDate &from,
                            const QDate &to, bool create)
{
    IntervalResult result;
    // Julian day numbers turn the inclusive date range into integer comparisons with each record's
    // stored day.
    const qint64 first = from.toJulianDay();
    const qint64 last = to.toJulianDay();
    static const int dataReg = layout().require(u"DataReg");
    // The columns after "N.", each its record field.
    QVector<int> sources;
    // Column 0 is the row counter and has no field, so sources[i] feeds grid column i + 1.
    for (int c = 1; c < grid.columns().size(); ++c)
        sources << layout().require(QString::fromLatin1(grid.columns().at(c).field));

    RecordFile file;
    bool filling = false;
    QVector<QByteArrayView> cells(grid.columns().size());
    // Sixteen chars hold any int as decimal text. to_chars writes no terminator, so the view takes
    // its length from the pointer it returns.
    char number[16];
    try {
        // Without create, a missing file is never opened: isOpen stays false, and the grid and
        // rows == -1 are kept, as for an empty archive.
        if (create || QFileInfo::exists(path))
            file.openOrCreate(path, layout(), RecordFile::Access::ReadOnly);
        if (!file.isOpen() || file.size() == 0) {
            file.close();
            return result; // the grid stays as it is
        }
        // From here on the grid is replaced, and rows moves from -1 to 0, so callers can tell a
        // kept grid from an empty listing.
        result.rows = 0;
        grid.clear();
        grid.beginFill();
        // Records that beginFill ran, so endFill still runs when a read throws partway through.
        filling = true;
        file.scan([&](const RecordView &r, int) {
            const std::optional<qint64> day = storedDay(lists::storedBytes(r, dataReg));
            if (!day) {
                // A record is counted as skipped whether or not it would have fallen in the range.
                ++result.skipped;
                return true;
            }
            if (*day < first || *day > last)
                return true;
            // rows is incremented before it is written, so the first matching record shows "1".
            const auto end = std::to_chars(number, number + sizeof number, ++result.rows).ptr;
            cells[0] = QByteArrayView(number, end - number);
            for (qsizetype i = 0; i < sources.size(); ++i)
                cells[i + 1] = lists::storedBytes(r, sources.at(i));
            grid.appendRow(cells);
            return true;
        });
        file.close();
    } catch (const ArchiveError &) {
        // Rows already appended stay in the grid. If opening throws, the grid is untouched and
        // rows stays -1.
        result.complete = false;
    }
    if (filling)
        grid.endFill();
    return result;
}

} // namespace pratelia::protocol
