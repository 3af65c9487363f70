/*
 * Holds the fee summary's logic apart from its windows. Money keeps a 128-bit count of 10^-14
 * units: parse reads comma text from record bytes or from a QString, rounded and text show it.
 * checkSelection runs the selection checks in a fixed order and stops at the first failure,
 * building the dd/mm/yyyy texts on the way. buildSummary reads the archive once. Each record
 * passes the filters, then its request date as a Julian day, then its fee, before it is listed and
 * added to the exact total. The print helpers turn the result window's texts into the report.
 */
#include "feesummary.h"

#include "kit/yearmenu.h"
#include "deadlines/deadlines.h"
#include "report/report.h"
#include "services/servicecard.h"
#include "services/servicelists.h"
#include "store/recordfile.h"
#include "store/values.h"

#include <algorithm>

namespace pratelia::summary {

// --- Money --------------------------------------------------------------

namespace {

// The six blank characters of the C locale's isspace.
bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// More whole digits than this cannot be a fee (the field holds 15
// characters); with the fourteen decimals the limit keeps any sum of such
// amounts (up to 10^34 each) inside 128 bits.
constexpr int kMostWholeDigits = 20;

} // namespace

std::optional<Money> Money::parse(QByteArrayView text)
{
    // Trims blanks at both ends; an empty or all-blank text is refused.
    qsizetype b = 0, e = text.size();
    while (b < e && isBlank(text[b]))
        ++b;
    while (e > b && isBlank(text[e - 1]))
        --e;
    if (b == e)
        return std::nullopt;
    bool negative = false;
    // Only one sign is taken: "--5" fails at the second minus, which is not a digit.
    if (text[b] == '-' || text[b] == '+') {
        negative = text[b] == '-';
        ++b;
    }
    __int128 whole = 0;
    int wholeDigits = 0, decimals = 0;
    __int128 fraction = 0; // the decimals kept
    int roundingDigit = -1; // the first decimal past those kept, when there is one
    bool comma = false, digits = false;
    for (qsizetype i = b; i < e; ++i) {
        const char c = text[i];
        if (c >= '0' && c <= '9') {
            digits = true;
            const int d = c - '0';
            if (!comma) {
                // Leading zeros do not count towards the limit, so "0000000000000000000000012" is
                // still read.
                if (wholeDigits > 0 || d != 0)
                    ++wholeDigits;
                // 20 whole digits times 10^14 units stay under 10^34, far inside the range of
                // __int128.
                if (wholeDigits > kMostWholeDigits)
                    return std::nullopt;
                whole = whole * 10 + d;
            } else {
                // The first 14 decimals are kept and the fifteenth is held for rounding; any later
                // decimals are checked as digits and otherwise ignored.
                if (decimals < kDecimals)
                    fraction = fraction * 10 + d;
                else if (decimals == kDecimals)
                    roundingDigit = d;
                ++decimals;
            }
        } else if (c == ',' && !comma) {
            comma = true;
        } else {
            return std::nullopt;
        }
    }
    if (!digits)
        return std::nullopt;
    // Pads the kept decimals to fourteen places: "12,5" has fraction 5, which becomes 5 x 10^13.
    for (int k = std::min(decimals, kDecimals); k < kDecimals; ++k)
        fraction *= 10;
    // "12,5" gives 12 x 10^14 + 5 x 10^13 units.
    __int128 units = whole * unitsPerWhole() + fraction;
    if (roundingDigit >= 5)
        ++units; // half away from zero: the sign is applied after
    return fromUnits(negative ? -units : units);
}

std::optional<Money> Money::parse(QStringView text)
{
    // Any character above 0x7F refuses the text outright. The rest is handed to the byte parser
    // unchanged after Qt's own trimming.
    QByteArray ascii;
    ascii.reserve(text.size());
    for (QChar c : text.trimmed()) {
        if (c.unicode() > 0x7F)
            return std::nullopt;
        ascii.append(char(c.unicode()));
    }
    return parse(QByteArrayView(ascii));
}

Money Money::rounded(int decimals) const
{
    // Fourteen decimals or more leaves the amount as it is.
    if (decimals >= kDecimals)
        return *this;
    __int128 step = 1;
    for (int i = decimals; i < kDecimals; ++i)
        step *= 10;
    const __int128 magnitude = m_units < 0 ? -m_units : m_units;
    // Four decimals means a step of 10^10. 1,23455 is 123455 x 10^9 units; adding 5 x 10^9 gives
    // 123460 x 10^9, which divides to 12346 steps, that is 1,2346.
    const __int128 kept = (magnitude + step / 2) / step * step; // half away from zero
    return fromUnits(m_units < 0 ? -kept : kept);
}

QString Money::text() const
{
    const unsigned __int128 perWhole = static_cast<unsigned __int128>(unitsPerWhole());
    // Negates as -(m_units + 1) + 1, so even the most negative value converts without overflowing.
    unsigned __int128 magnitude = m_units < 0 ? static_cast<unsigned __int128>(-(m_units + 1)) + 1
                                              : static_cast<unsigned __int128>(m_units);
    unsigned __int128 fraction = magnitude % perWhole;
    unsigned __int128 whole = magnitude / perWhole;
    QString digits;
    do {
        digits.prepend(QChar(u'0' + int(whole % 10)));
        whole /= 10;
    } while (whole > 0);
    QString decimals;
    // Always builds fourteen decimal digits, then trims trailing zeros down to no fewer than two:
    // 12,5 shows as "12,50" and zero as "0,00".
    for (int i = 0; i < kDecimals; ++i) {
        decimals.prepend(QChar(u'0' + int(fraction % 10)));
        fraction /= 10;
    }
    while (decimals.size() > 2 && decimals.endsWith(u'0'))
        decimals.chop(1);
    return (m_units < 0 ? QStringLiteral("-") : QString()) + digits + u',' + decimals;
}

// --- The selection ------------------------------------------------------

const QStringList &monthNames()
{
    return deadlines::monthNames();
}

const QStringList &dayNames()
{
    // Built once, on the first call, and kept for the program's life.
    static const QStringList days = deadlines::dayItems();
    return days;
}

QString monthDigits(QStringView name)
{
    const int n = deadlines::monthNumber(name);
    // monthNumber's 0 means no month matched; otherwise "03" for the third month.
    return n == 0 ? QString() : QString::asprintf("%02d", n);
}

QString dateMessageBreak()
{
    return QStringLiteral("\n\r\n\r");
}

QString summaryArchivePath(const QString &year)
{
    return services::archivePath(trimText(year));
}

QString intervalOrderText(const QString &startDate, const QString &endDate)
{
    return QStringLiteral("Attenzione: la data di fine intervallo (") + endDate
        + QStringLiteral(") non può essere anteriore a quella di inizio intervallo (") + startDate
        + QStringLiteral(").") + dateMessageBreak()
        + QStringLiteral("Per poter visualizzare il riepilogo è necessario indicare un intervallo di "
                         "tempo valido.");
}

SelectionCheck checkSelection(const Selection &s)
{
    SelectionCheck c;
    // Records the failure in `c` and returns a copy of it, so each check can end the function at
    // the first failure.
    auto fail = [&c](MessageKind kind, const QString &message, const char *focus) {
        c.kind = kind;
        c.message = message;
        c.focus = QLatin1String(focus);
        return c;
    };
    // Only four digits name a year's archive (nothing else may reach the
    // file name); the field takes digits alone, so this is its length.
    if (!kit::isValidYear(s.year))
        return fail(MessageKind::Warning, kit::yearWarningText(), "txtAnno");
    // The boxes are checked in the window's order: start day, start month, end day, end month. The
    // first empty one gets the message and the focus.
    const struct {
        const QString &text;
        const char *message;
        const char *focus;
    } boxes[] = {
        {s.startDay,
         "Attenzione: indicare il giorno di inizio intervallo selezionandolo dall'elenco a cascata.",
         "txtGiornoInizio"},
        {s.startMonth,
         "Attenzione: indicare il mese di inizio intervallo selezionandolo dall'elenco a cascata.",
         "txtMeseInizio"},
        {s.endDay,
         "Attenzione: indicare il giorno di fine intervallo selezionandolo dall'elenco a cascata.",
         "txtGiornoFine"},
        {s.endMonth,
         "Attenzione: indicare il mese di fine intervallo selezionandolo dall'elenco a cascata.",
         "txtMeseFine"},
    };
    for (const auto &box : boxes) {
        if (trimText(box.text).isEmpty())
            return fail(MessageKind::Warning, QString::fromUtf8(box.message), box.focus);
    }
    // The dates use the year label, not the year field; the window copies the field into the label
    // just before calling.
    const QString year = trimText(s.yearLabel);
    // An unknown month gives an empty month part, which IsValidDate refuses, so the user sees the
    // "does not exist" message.
    c.startDate = trimText(s.startDay) + u'/' + monthDigits(s.startMonth) + u'/' + year;
    c.endDate = trimText(s.endDay) + u'/' + monthDigits(s.endMonth) + u'/' + year;
    const QString validDate = dateMessageBreak()
        + QStringLiteral("Per poter visualizzare il riepilogo è necessario indicare una data valida.");
    if (!IsValidDate(c.startDate))
        return fail(MessageKind::Plain,
                    QStringLiteral("Attenzione: la data ") + c.startDate
                        + QStringLiteral(" di inizio intervallo non esiste.") + validDate,
                    "txtGiornoInizio");
    if (!IsValidDate(c.endDate))
        return fail(MessageKind::Plain,
                    QStringLiteral("Attenzione: la data ") + c.endDate
                        + QStringLiteral(" di fine intervallo non esiste.") + validDate,
                    "txtGiornoFine");
    // Equal dates are accepted. The order message has an empty focus, so the focus stays where it
    // is.
    if (parseDate(c.startDate) > parseDate(c.endDate))
        return fail(MessageKind::Plain, intervalOrderText(c.startDate, c.endDate), "");
    c.ok = true;
    return c;
}

// --- The summary ----------------------------------------------------------

int filtersInUse(const QString &client, const QString &type)
{
    // Client "  " and type "X" give 1, since only the type has text once trimmed.
    return int(!trimText(client).isEmpty()) + int(!trimText(type).isEmpty());
}

namespace {

struct Fields {
    int dataRic, tariffa;
};

// Both field indices are looked up by name once, on first use, and cached in a static.
const Fields &fields()
{
    static const Fields f{services::layout().require(u"DataRic"),
                          services::layout().require(u"Tariffa")};
    return f;
}

// The request date as a day; none when it is not a date.
std::optional<qint64> requestDay(const RecordView &record)
{
    // Read from the stored bytes untrimmed, so a date padded with blanks counts as unreadable.
    return storedDay(lists::storedBytes(record, fields().dataRic));
}

} // namespace

FeeSummary buildSummary(const SummaryRequest &request)
{
    const RecordLayout &layout = services::layout();
    // The same filter rule as the search windows, on the tax code and the
    // type of service; and the same line as the register's own lists.
    const lists::Criteria criteria(layout, {QStringLiteral("CodFisc"), QStringLiteral("Tipologia")},
                                   {request.client, request.type});
    const lists::LineLayout &line = services::serviceSearchConfig().source.line;
    // Both ends are included: only days strictly before `from` or after `to` are skipped.
    const qint64 from = request.from.toJulianDay(), to = request.to.toJulianDay();

    FeeSummary summary;
    summary.filters = filtersInUse(request.client, request.type);
    RecordFile file;
    // Outside the try, so a failure to open reaches the caller rather than marking the summary
    // incomplete.
    file.openOrCreate(request.path, layout, RecordFile::Access::ReadOnly);
    try {
        file.scan([&](const RecordView &r, int number) {
            // Filtered-out records are skipped before their date is read, so their unreadable
            // dates are never counted.
            if (!criteria.accepts(r))
                return true;
            const std::optional<qint64> day = requestDay(r);
            if (!day) {
                summary.unreadable.append(number);
                return true;
            }
            // Out-of-interval records are skipped before the fee is parsed, so a bad fee outside
            // the interval is not counted.
            if (*day < from || *day > to)
                return true;
            const std::optional<Money> fee = Money::parse(lists::storedBytes(r, fields().tariffa));
            if (!fee) {
                summary.unreadable.append(number);
                return true;
            }
            summary.lines.append({line.buildBytes(r), number});
            // The sum is exact; rounding happens only once, in totalText.
            summary.total += *fee;
            return true;
        });
        // The close is inside the try, so a failure there also marks the summary incomplete.
        file.close();
    } catch (const std::exception &) {
        // The lines read so far and their total stand; the window says the
        // list is not the whole archive.
        summary.complete = false;
    }
    // Sorted after the scan even when it stopped part way; each line keeps its record number.
    lists::sortLines(summary.lines);
    return summary;
}

QString intervalText(const QString &startDate, const QString &endDate)
{
    // Three spaces on either side of "al".
    return QStringLiteral("Dal   ") + startDate + QStringLiteral("   al   ") + endDate;
}

QString clientFilterShown(const QString &client)
{
    const QString t = trimText(client);
    return t.isEmpty() ? QStringLiteral("- - -") : t;
}

QString clientFilterText(const QString &typed)
{
    return trimText(typed).toUpper();
}

QString incompleteText(bool complete)
{
    if (complete)
        return {};
    return QStringLiteral("Attenzione: l'archivio non è stato letto fino in fondo; il totale riguarda "
                          "le sole schede elencate.");
}

// --- Print ------------------------------------------------------------------

QString printedTitle(const QString &clientShown)
{
    return QStringLiteral("Riepilogo compensi   -   C.F. cliente:  ") + trimText(clientShown);
}

QStringList printedBody(const SummaryPrint &print)
{
    // The list lines come first, in the order given, then the rule, the interval and the total.
    QStringList body = print.lines;
    body << QStringLiteral("- - - - - - - - - - - - - - - -")
         << QStringLiteral("INTERVALLO SELEZIONATO:    ") + trimText(print.interval)
         << QStringLiteral("TOTALE COMPENSI:           € ") + trimText(print.total);
    // Whoever reads the paper must know that it does not hold every card.
    if (print.unreadable > 0)
        body << lists::unreadableText(print.unreadable);
    if (!print.complete)
        body << incompleteText(false);
    return body;
}

report::Report summaryReport(const SummaryPrint &print)
{
    // The list template, renamed and turned to landscape; the whole body goes into one text field,
    // one line per entry.
    report::Template t = report::listTemplate();
    t.name = QStringLiteral("Riepilogo compensi");
    t.orientation = QPageLayout::Landscape;
    report::Report r(std::move(t));
    r.setText(QStringLiteral("txtTitolo"), printedTitle(print.clientShown));
    r.setText(QStringLiteral("txtRiepilogo"), printedBody(print).join(QLatin1Char('\n')));
    return r;
}

QString emptyPrintText()
{
    return QStringLiteral(
        "Operazione di stampa non applicabile: il riepilogo non contiene nessuna voce.");
}

QString printQuestionText()
{
    return QStringLiteral("Si vuole stampare il presente riepilogo?");
}

} // namespace pratelia::summary
