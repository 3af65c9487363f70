/*
 * Holds the rules the deadline archive's readers share: where a year's archive lives, the month
 * names and box items, how a card's date and notice are read, the imminence test, the sort key and
 * the gathering of view rows. Field indexes are looked up by name once in fields() and reused by
 * every reader. viewRows and countImminent both take their archive list from viewArchives and read
 * each archive through readArchive. Both stop at the first archive that fails and mark the result
 * incomplete.
 */
#include "deadlines.h"

#include "lists/listlines.h"
#include "store/fileio.h"
#include "store/recordfile.h"
#include "store/values.h"

#include <QDir>
#include <algorithm>

namespace pratelia::deadlines {

using lists::storedBytes;

const RecordLayout &layout()
{
    return layouts::scadenza();
}

QString archivePath(int year, const QString &folder)
{
    // The year is zero-padded to four digits: 2024 gives "2024", and 987 gives "0987", followed by
    // the extension.
    const QString name = QString::asprintf("%04d", year) + QLatin1String(archives::kScadenzeExt);
    return folder.isEmpty() ? ArchivePath(name) : QDir(folder).filePath(name);
}

const QStringList &monthNames()
{
    static const QStringList names = {
        QStringLiteral("Gennaio"), QStringLiteral("Febbraio"), QStringLiteral("Marzo"),
        QStringLiteral("Aprile"),  QStringLiteral("Maggio"),   QStringLiteral("Giugno"),
        QStringLiteral("Luglio"),  QStringLiteral("Agosto"),   QStringLiteral("Settembre"),
        QStringLiteral("Ottobre"), QStringLiteral("Novembre"), QStringLiteral("Dicembre"),
    };
    return names;
}

int monthNumber(QStringView name)
{
    // Example: "  marzo " is trimmed and lowered to "marzo", which matches index 2, so the result
    // is 3.
    const QString wanted = trimText(name).toLower();
    for (int i = 0; i < monthNames().size(); ++i)
        if (monthNames().at(i).toLower() == wanted)
            return i + 1;
    return 0;
}

namespace {

QStringList numbers(int from, int to)
{
    QStringList items;
    // Inclusive on both ends with two-digit padding: numbers(0, 23) gives "00" through "23".
    for (int i = from; i <= to; ++i)
        items << QString::asprintf("%02d", i);
    return items;
}

struct Fields {
    int giorno, mese, anno, data, oreApp, minutiApp, avviso;
    QVector<int> shown; // the 19 fields of the grid, in column order
};

const Fields &fields()
{
    // Built on first use. Every name goes through require, so each field listed must exist in the
    // layout.
    static const Fields f = [] {
        const RecordLayout &l = layout();
        Fields r{l.require(u"Giorno"), l.require(u"Mese"),   l.require(u"Anno"),
                 l.require(u"Data"),   l.require(u"OreApp"), l.require(u"MinutiApp"),
                 l.require(u"Avviso"), {}};
        // The order here is the column order of the grids in deadlinelists.cpp and of each
        // ViewRow's cells.
        for (const char *name : {"Data", "Ora", "Cliente", "CodFisc", "Recapito", "ID",
                                 "Tipologia", "Descrizione", "Uffici", "Requisiti", "Documenti",
                                 "Persona", "Dettagli", "Pagamento", "Costo", "Spese",
                                 "DaConfermare", "Effettuata", "Note"})
            r.shown << l.require(QString::fromLatin1(name));
        return r;
    }();
    return f;
}

} // namespace

QStringList dayItems()
{
    return numbers(1, 31);
}

QStringList hourItems()
{
    return numbers(0, 23);
}

QStringList minuteItems()
{
    return numbers(0, 59);
}

std::optional<qint64> deadlineDay(const RecordView &record)
{
    return storedDay(storedBytes(record, fields().data));
}

std::optional<int> noticeDays(const RecordView &record)
{
    // The notice is read as three digits, and a negative result from storedDigits is taken as
    // unreadable.
    const int notice = storedDigits(storedBytes(record, fields().avviso), 3);
    return notice < 0 ? std::nullopt : std::optional<int>(notice);
}

std::optional<Timing> timing(const RecordView &record)
{
    const std::optional<qint64> day = deadlineDay(record);
    const std::optional<int> notice = noticeDays(record);
    if (!day || !notice)
        return std::nullopt;
    return Timing{*day, *notice};
}

bool isImminent(const Timing &t, const QDate &today)
{
    const qint64 now = today.toJulianDay();
    // Example: a deadline on 10 March with 7 days of notice is imminent from 3 March to 10 March
    // inclusive, and no longer on 11 March. A notice of 0 makes it imminent only on the day
    // itself.
    return t.day - t.notice <= now && now <= t.day;
}

QByteArray chronologicalKey(const RecordView &record)
{
    const QByteArrayView data = storedBytes(record, fields().data);
    // The month is bytes 3 and 4 of the stored date: "05/03/2024" gives "03", followed by day
    // "05", hour "09" and minutes "30". The clamps keep a short or empty date from reading past
    // its end.
    QByteArray key = data.sliced(std::min<qsizetype>(3, data.size()),
                                 std::min<qsizetype>(2, std::max<qsizetype>(0, data.size() - 3)))
                         .toByteArray();
    key += storedBytes(record, fields().giorno);
    key += storedBytes(record, fields().oreApp);
    key += storedBytes(record, fields().minutiApp);
    return key;
}

QStringList viewArchives(View view, const QDate &date, const QString &folder)
{
    QStringList paths{archivePath(date.year(), folder)};
    // A deadline early next year can be within its notice already in
    // December: the imminent deadlines include next year's archive.
    if (view == View::Imminent && date.year() < 9999)
        paths << archivePath(date.year() + 1, folder);
    return paths;
}

namespace {

// A view's selection rule on a date, its texts made once for the whole
// archive: the daily and monthly views select on the card's texts, the
// imminent view on its date and notice.
class Selection {
public:
    // The texts are built once per view, not per record. The date must be valid, because month() -
    // 1 indexes the month names.
    Selection(View view, const QDate &date)
        : m_view(view), m_date(date), m_day(formatDate(date).toLatin1()),
          m_year(QByteArray::number(date.year()).rightJustified(4, '0')),
          m_month(monthNames().at(date.month() - 1).toLower().toLatin1())
    {
    }
    // Whether the card's texts can belong in the view.
    bool byText(const RecordView &r) const
    {
        switch (m_view) {
        case View::Imminent:
            return true;
        case View::Day:
            // The daily view compares the whole stored date text with the formatted date.
            return storedBytes(r, fields().data) == m_day;
        case View::Month:
            // The monthly view needs both the stored year text and the lowered month name to
            // match.
            return storedBytes(r, fields().anno) == m_year
                   && lists::lowerAZ(storedBytes(r, fields().mese).toByteArray()) == m_month;
        }
        return false;
    }
    // The daily and monthly views accept any readable timing, but a card whose timing cannot be
    // read is still dropped before this test.
    bool byTiming(const Timing &t) const { return m_view != View::Imminent || isImminent(t, m_date); }

private:
    View m_view;
    QDate m_date;
    QByteArray m_day, m_year, m_month;
};

} // namespace

namespace {

enum class Missing { Create, Skip };

// Reads one archive with `visit`; a missing archive is created or passed
// over. False when it could not be read to its end.
bool readArchive(const QString &path, Missing missing,
                 const std::function<bool(const RecordView &, int)> &visit)
{
    try {
        // Probing first keeps openOrCreate from making a missing file. A file that is not found
        // counts as read with no rows, while any other open failure counts as a failure.
        if (missing == Missing::Skip) {
            OpenFailure failure = OpenFailure::None;
            std::unique_ptr<FileHandle> probe =
                FileSystem::current().open(path, OpenMode::ReadOnly, &failure);
            if (!probe)
                return failure == OpenFailure::NotFound;
            probe->close();
        }
        RecordFile file;
        file.openOrCreate(path, layout(), RecordFile::Access::ReadOnly);
        file.scan(visit);
        file.close();
        return true;
    } catch (const ArchiveError &) {
        return false;
    }
}

} // namespace

ViewResult viewRows(View view, const QDate &date, bool create, const QString &folder)
{
    ViewResult result;
    const QStringList paths = viewArchives(view, date, folder);
    const Fields &f = fields();
    const Selection selection(view, date);
    int appended = 0;
    for (int a = 0; a < paths.size(); ++a) {
        // Only the first archive, the date's year, may be created, and only when create is set;
        // next year's archive is read only if it exists.
        const Missing missing = a == 0 && create ? Missing::Create : Missing::Skip;
        const bool read = readArchive(paths.at(a), missing, [&](const RecordView &r, int) {
            if (!selection.byText(r))
                return true;
            const std::optional<Timing> t = timing(r);
            if (!t) {
                // Counted only after the text test, so the daily and monthly views count only
                // unreadable cards of their day or month.
                ++result.skipped;
                return true;
            }
            if (!selection.byTiming(*t))
                return true;
            ViewRow row;
            row.archive = a;
            row.key = chronologicalKey(r);
            row.cells.reserve(21);
            // The running number follows reading order across both archives and is given before
            // sorting, so after the sort the numbers can be out of sequence.
            row.cells << QByteArray::number(++appended);
            for (int field : f.shown)
                row.cells << storedBytes(r, field).toByteArray();
            // The key is repeated as the last cell, the Codice univoco column of the view grids.
            row.cells << row.key;
            result.rows << std::move(row);
            return true;
        });
        if (!read) {
            result.complete = false;
            // Rows already gathered are kept, and any later archive is not read.
            break;
        }
    }
    // Sorting by archive first keeps next year's rows after this year's, since the key holds no
    // year. The stable sort keeps rows with equal keys in reading order.
    std::stable_sort(result.rows.begin(), result.rows.end(), [](const ViewRow &x, const ViewRow &y) {
        return x.archive != y.archive ? x.archive < y.archive : x.key < y.key;
    });
    return result;
}

ImminentCount countImminent(const QDate &today, const QString &folder)
{
    ImminentCount result;
    const QStringList paths = viewArchives(View::Imminent, today, folder);
    for (int a = 0; a < paths.size(); ++a) {
        // Unlike viewRows, this always creates the current year's archive when it is missing.
        const bool read = readArchive(paths.at(a), a == 0 ? Missing::Create : Missing::Skip,
                                      [&](const RecordView &r, int) {
                                          const std::optional<Timing> t = timing(r);
                                          // A card whose timing cannot be read is simply not
                                          // counted; unlike viewRows, nothing tallies it.
                                          if (t && isImminent(*t, today))
                                              ++result.count;
                                          return true;
                                      });
        if (!read) {
            result.complete = false;
            break;
        }
    }
    return result;
}

} // namespace pratelia::deadlines
