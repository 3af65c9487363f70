/*
 * Converts between the text forms the program stores and shows and Qt values: day/month/year dates
 * with slashes, decimals written with a comma, one-based substrings, and the folder the archives
 * live in. parseDate reads typed or shown text. storedDay applies the same shape checks to raw
 * record bytes and yields a Julian day number, so intervals compare as integers. parseDecimal and
 * formatDecimal are a pair. NormaliseMoneyText chains parse, RoundDecimals and format to turn any
 * amount into money text with at least two decimals. ArchivePath appends a file name to
 * programFolder.
 */
#include "values.h"

#include <QCoreApplication>
#include <QDir>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <Qt>

namespace pratelia {

namespace {
// True for an empty view as well, since no character fails, so callers must check the length
// themselves.
bool digitsOnly(QStringView t)
{
    for (QChar c : t)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}
} // namespace

QDate parseDate(QStringView text)
{
    // Blanks around the text are ignored; blanks inside it fail the digit checks below.
    const QStringView t = text.trimmed();
    const qsizetype s1 = t.indexOf(u'/');
    // The second slash is searched only after the first, so "5/2024" fails. A third slash ends up
    // in the year part, where the four-digit check rejects it.
    const qsizetype s2 = s1 < 0 ? -1 : t.indexOf(u'/', s1 + 1);
    if (s1 < 0 || s2 < 0)
        return {};
    const QStringView d = t.left(s1), m = t.mid(s1 + 1, s2 - s1 - 1), y = t.mid(s2 + 1);
    // Day and month take one or two digits, the year exactly four: "5/3/2024" passes, "05/03/24"
    // fails.
    if (d.isEmpty() || d.size() > 2 || m.isEmpty() || m.size() > 2 || y.size() != 4
        || !digitsOnly(d) || !digitsOnly(m) || !digitsOnly(y))
        return {};
    // QDate rejects days that do not exist, such as 31/02, so the result is invalid for them; only
    // years from 1 on are kept.
    const QDate date(y.toInt(), m.toInt(), d.toInt());
    return date.isValid() && date.year() >= 1 ? date : QDate();
}

bool IsValidDate(QStringView text)
{
    return parseDate(text).isValid();
}

// -1 for an empty text, one longer than `most`, or any non-digit, so callers test a single sign.
// With `most` at 2 or 4 the value stays below 10000 and cannot overflow.
int storedDigits(QByteArrayView text, int most)
{
    if (text.isEmpty() || text.size() > most)
        return -1;
    int value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return -1;
        value = value * 10 + (c - '0');
    }
    return value;
}

// Same rules as parseDate, but on the bytes as stored and without trimming, so a blank before the
// day makes the record's date unreadable.
std::optional<qint64> storedDay(QByteArrayView text)
{
    const qsizetype s1 = text.indexOf('/');
    const qsizetype s2 = s1 < 0 ? -1 : text.indexOf('/', s1 + 1);
    if (s1 < 0 || s2 < 0)
        return std::nullopt;
    const int d = storedDigits(text.first(s1), 2);
    const int m = storedDigits(text.sliced(s1 + 1, s2 - s1 - 1), 2);
    const QByteArrayView y = text.sliced(s2 + 1);
    // Only an exact four-digit year is read; "0000" gives 0 and fails the year check below.
    const int year = y.size() == 4 ? storedDigits(y, 4) : -1;
    if (d < 0 || m < 0 || year < 1)
        return std::nullopt;
    const QDate date(year, m, d);
    if (!date.isValid())
        return std::nullopt;
    return date.toJulianDay();
}

QString formatDate(const QDate &date)
{
    if (!date.isValid())
        return {};
    // Zero-padded, so 5 March 2024 becomes "05/03/2024", which parseDate reads back to the same
    // date.
    return QString::asprintf("%02d/%02d/%04d", date.day(), date.month(), date.year());
}

bool IsAllDigits(QStringView text)
{
    return digitsOnly(text);
}

// A negative count gives an empty text; a count past the end takes the whole text.
QString LeftText(QStringView text, int n)
{
    return text.left(std::max(0, n)).toString();
}

QString RightText(QStringView text, int n)
{
    return text.right(std::max(0, n)).toString();
}

// `from` is one-based: MidText("abcdef", 2, 3) gives "bcd". A start below 1 counts as 1; a start
// past the end, or n of zero or less, gives an empty text.
QString MidText(QStringView text, int from, int n)
{
    if (from < 1)
        from = 1;
    if (n <= 0 || from > text.size())
        return {};
    return text.mid(from - 1, n).toString();
}

// Scales by 10^n, adds a half and truncates, then scales back: value 1.25 with n 1 gives 12.5 +
// 0.5 = 13, so 1.3. An n of zero or less leaves the scale at 1.
double RoundDecimals(double value, int n)
{
    double p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return std::trunc(value * p + 0.5) / p;
}

// Accepts an optional sign, digits and at most one comma, with blanks trimmed at both ends; the
// comma is turned into a point for strtod. On failure `value` is left as it was.
bool parseDecimal(QStringView text, double &value)
{
    const QStringView t = text.trimmed();
    if (t.isEmpty())
        return false;
    qsizetype i = 0;
    if (t[0] == u'-' || t[0] == u'+')
        ++i;
    bool digits = false, comma = false;
    QByteArray ascii;
    ascii.reserve(t.size());
    // The sign is copied so that strtod sees it.
    if (i == 1)
        ascii.append(char(t[0].unicode()));
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c >= u'0' && c <= u'9') {
            digits = true;
            ascii.append(char(c.unicode()));
        } else if (c == u',' && !comma) {
            comma = true;
            ascii.append('.');
        } else {
            return false;
        }
    }
    // At least one digit is needed: "-" or "," alone fails, while ",5" is read as 0.5.
    if (!digits)
        return false;
    char *end = nullptr;
    const double v = std::strtod(ascii.constData(), &end);
    // The whole buffer must be consumed, and an infinite result is refused.
    if (end != ascii.constData() + ascii.size() || !std::isfinite(v))
        return false;
    value = v;
    return true;
}

QString formatDecimal(double value)
{
    // Shortest text that reads back as the same number (up to 15 digits).
    // to_chars gives it at once in fixed form; what it cannot give as the
    // loop below would (tiny numbers, more than 15 digits) takes the loop.
    char buf[64];
    bool done = false;
    // The fixed form is tried only for zero and for magnitudes of at least 1e-4; anything smaller
    // goes straight to the loop.
    if (value == 0 || std::fabs(value) >= 1e-4) {
        const auto r = std::to_chars(buf, buf + sizeof buf - 1, value, std::chars_format::fixed);
        int digits = 0;
        bool leading = true;
        // Counts significant digits, skipping the sign, the point and leading zeros: "1234.5"
        // counts 5 and "0.00012" counts 2.
        for (const char *p = buf; p < r.ptr; ++p) {
            if (*p < '0' || *p > '9' || (leading && *p == '0'))
                continue;
            leading = false;
            ++digits;
        }
        // The end passed to to_chars stops one byte short of the buffer, so there is always room
        // for the terminator.
        if (r.ec == std::errc() && digits <= 15) {
            *r.ptr = '\0';
            done = true;
        }
    }
    // %g with rising precision until the text reads back as the same double. The loop also stops
    // at 15, so a value needing 16 or 17 digits is shown with 15.
    for (int precision = 1; !done && precision <= 17; ++precision) {
        std::snprintf(buf, sizeof buf, "%.*g", precision, value);
        done = std::strtod(buf, nullptr) == value || precision == 15;
    }
    QString s = QString::fromLatin1(buf);
    // -1e-5 becomes "-0.0000", loses its trailing zeros and point and ends as "-0", which the next
    // check turns into "0".
    if (s.contains(u'e') || s.contains(u'E')) {
        // Write big and tiny numbers out in full.
        std::snprintf(buf, sizeof buf, "%.4f", value);
        s = QString::fromLatin1(buf);
        if (s.contains(u'.')) {
            while (s.endsWith(u'0'))
                s.chop(1);
            if (s.endsWith(u'.'))
                s.chop(1);
        }
    }
    if (s == u"-0")
        s = QStringLiteral("0");
    // The point becomes the comma the program shows.
    s.replace(u'.', u',');
    return s;
}

// Blank or unreadable text becomes "0,00". Otherwise the value is rounded to four decimals and
// padded to at least two: "7" gives "7,00" and "12,5" gives "12,50".
QString NormaliseMoneyText(QStringView text)
{
    const QString zero = QStringLiteral("0,00");
    if (text.trimmed().isEmpty())
        return zero;
    double v = 0;
    if (!parseDecimal(text, v))
        return zero;
    QString s = formatDecimal(RoundDecimals(v, 4));
    const qsizetype comma = s.indexOf(u',');
    if (comma < 0)
        s += QStringLiteral(",00");
    else if (comma == s.size() - 2)
        s += u'0';
    return s;
}

QString programFolder()
{
    // The environment variable wins. Next comes the executable's folder, which needs a
    // QCoreApplication. The working directory is the last resort.
    const QByteArray home = qgetenv("PRATELIA_HOME");
    QString folder;
    if (!home.isEmpty())
        folder = QFile::decodeName(home);
    else if (QCoreApplication::instance())
        folder = QCoreApplication::applicationDirPath();
    else
        folder = QDir::currentPath();
    // Made absolute and cleaned, with exactly one trailing slash, so ArchivePath can append a bare
    // file name.
    folder = QDir::cleanPath(QDir(folder).absolutePath());
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

QString ArchivePath(const QString &fileName)
{
    return programFolder() + fileName;
}

} // namespace pratelia
