#include "csvreader.h"

#include "store/codepage.h"

#include <QStringDecoder>

#include <csv.h>

namespace pratelia::lists {

namespace {

bool startsWithUtf8Bom(const QByteArray &data)
{
    return data.startsWith("\xEF\xBB\xBF");
}

// Text that decodes as UTF-8 without a fault is UTF-8: a Windows-1252 file
// with an accented letter almost never does (an "à" alone is an invalid
// sequence), and a file of ASCII alone reads the same either way.
bool isUtf8(QByteArrayView data)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(data);
    return !decoder.hasError();
}

struct Parse {
    bool utf8 = false;
    CsvTable *table = nullptr;
    QStringList cells;
    int rowStart = 1;   // the line the row being read began on
    int line = 1;       // the line being fed to the parser
    bool inRow = false; // something of the next row has been read
};

void onField(void *data, size_t length, void *context)
{
    auto *p = static_cast<Parse *>(context);
    const char *bytes = static_cast<const char *>(data);
    p->cells.append(p->utf8 ? QString::fromUtf8(bytes, qsizetype(length))
                            : codepage::decode(bytes, qsizetype(length)));
}

void onRowEnd(int, void *context)
{
    auto *p = static_cast<Parse *>(context);
    p->table->rows.append(CsvRow{p->rowStart, std::move(p->cells)});
    p->cells = QStringList();
    p->rowStart = p->line + 1;
    p->inRow = false;
}

// Blanks around an unquoted field are the field's: the values are trimmed
// later, by the rules of the field they land in. A tab separator must not
// be taken for a blank either.
int noSpace(unsigned char)
{
    return 0;
}

bool blankLine(QByteArrayView line)
{
    for (char c : line)
        if (c != '\r' && c != '\n')
            return false;
    return true;
}

} // namespace

char guessSeparator(const QByteArray &data)
{
    int semicolons = 0, commas = 0, tabs = 0;
    bool quoted = false;
    for (qsizetype i = startsWithUtf8Bom(data) ? 3 : 0; i < data.size(); ++i) {
        const char c = data.at(i);
        if (c == '"')
            quoted = !quoted;
        else if (quoted)
            continue;
        else if (c == '\n' || c == '\r')
            break;
        else if (c == ';')
            ++semicolons;
        else if (c == ',')
            ++commas;
        else if (c == '\t')
            ++tabs;
    }
    if (semicolons > commas && semicolons >= tabs)
        return ';';
    if (tabs > commas && tabs > semicolons)
        return '\t';
    return ',';
}

CsvTable readCsv(const QByteArray &data)
{
    CsvTable table;
    QByteArrayView body(data);
    Parse p;
    p.table = &table;
    if (startsWithUtf8Bom(data)) {
        body = body.sliced(3);
        p.utf8 = true;
    } else {
        p.utf8 = isUtf8(body);
    }
    table.encoding = p.utf8 ? QStringLiteral("UTF-8") : QStringLiteral("Windows-1252");
    table.separator = guessSeparator(data);

    csv_parser parser;
    if (csv_init(&parser, CSV_STRICT | CSV_STRICT_FINI) != 0) {
        table.error = QStringLiteral("memoria insufficiente");
        return table;
    }
    csv_set_delim(&parser, static_cast<unsigned char>(table.separator));
    csv_set_space_func(&parser, noSpace);

    // Fed a line at a time, so that each row knows the line it began on
    // even when a quoted field holds line breaks. A line ends with LF, CR
    // LF or a CR alone (the old Macintosh files), as the parser's rows do.
    qsizetype from = 0;
    while (from < body.size()) {
        qsizetype to = from;
        while (to < body.size() && body.at(to) != '\n' && body.at(to) != '\r')
            ++to;
        if (to < body.size())
            to += body.at(to) == '\r' && to + 1 < body.size() && body.at(to + 1) == '\n' ? 2 : 1;
        const QByteArrayView line = body.sliced(from, to - from);
        if (!p.inRow && blankLine(line))
            p.rowStart = p.line + 1;
        else
            p.inRow = true;
        if (csv_parse(&parser, line.data(), size_t(line.size()), onField, onRowEnd, &p)
            != size_t(line.size())) {
            table.error = QStringLiteral("virgolette fuori posto");
            table.errorLine = p.line;
            csv_free(&parser);
            return table;
        }
        from = to;
        ++p.line;
    }
    --p.line; // the last line fed
    if (csv_fini(&parser, onField, onRowEnd, &p) != 0) {
        table.error = QStringLiteral("virgolette non chiuse");
        table.errorLine = p.rowStart;
    }
    csv_free(&parser);
    return table;
}

} // namespace pratelia::lists
