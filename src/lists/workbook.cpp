#include "workbook.h"

#include "listlines.h"

#include "platform/platform.h"
#include "store/codepage.h"
#include "store/fileio.h"
#include "store/values.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <xlsxwriter.h>

#include <array>
#include <cmath>
#include <string>

namespace pratelia::lists {

QString workbookPath(const QString &exportPath)
{
    const QFileInfo info(exportPath);
    const QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString base = dot > 0 ? name.left(dot) : name;
    return info.dir().filePath(base + QStringLiteral(".xlsx"));
}

namespace {

// Day 0 of the spreadsheet calendar. Its day numbers count from here
// correctly from 1 March 1900 on; before that the calendar has a day that
// never was (29 February 1900), so earlier dates are left as text.
const qint64 kDayZero = QDate(1899, 12, 30).toJulianDay();
const qint64 kFirstDay = QDate(1900, 3, 1).toJulianDay();

} // namespace

WorkbookCell workbookCell(CellKind kind, QByteArrayView text)
{
    WorkbookCell cell;
    if (text.isEmpty())
        return cell;
    cell.type = WorkbookCell::Text;
    switch (kind) {
    case CellKind::Date:
        if (const auto day = storedDay(text); day && *day >= kFirstDay) {
            cell.type = WorkbookCell::Date;
            cell.value = double(*day - kDayZero);
        }
        break;
    case CellKind::Money: {
        double v = 0;
        if (parseDecimal(codepage::decode(text.data(), text.size()), v) && std::isfinite(v)) {
            cell.type = WorkbookCell::Number;
            cell.value = v;
        }
        break;
    }
    case CellKind::Text:
    case CellKind::Mark:
        break;
    }
    return cell;
}

namespace {

// The longest text a spreadsheet cell holds, in characters.
constexpr int kMaxCellText = 32767;

// UTF-8 of each Windows-1252 byte, made once from the code page's table.
struct Utf8Table {
    std::array<std::array<char, 4>, 256> bytes{};
    std::array<unsigned char, 256> size{};
};

const Utf8Table &utf8Table()
{
    static const Utf8Table table = [] {
        Utf8Table t;
        for (int b = 0; b < 256; ++b) {
            const char byte = char(b);
            const QByteArray u = codepage::decode(&byte, 1).toUtf8();
            t.size[b] = static_cast<unsigned char>(std::min<qsizetype>(u.size(), 4));
            std::copy_n(u.constData(), t.size[b], t.bytes[b].begin());
        }
        return t;
    }();
    return table;
}

// A cell's Windows-1252 text as the NUL-terminated UTF-8 the library takes.
// A NUL byte would end the text there: it is left out and the rest kept.
const char *utf8(QByteArrayView text, std::string &out)
{
    const Utf8Table &t = utf8Table();
    out.clear();
    int characters = 0;
    for (const char c : text) {
        const auto b = static_cast<unsigned char>(c);
        if (b == 0)
            continue;
        if (++characters > kMaxCellText)
            break;
        if (b < 0x80)
            out.push_back(c);
        else
            out.append(t.bytes[b].data(), t.size[b]);
    }
    return out.c_str();
}

// Writes the workbook at `file`, a name in a private folder of ours
// (`scratch`, where the library also keeps the rows it has written).
bool writeBook(const QString &file, const QString &scratch, const ExportSheet &sheet,
               const ExportGridModel &grid)
{
    const QByteArray fileName = QFile::encodeName(file);
    QByteArray scratchName = QFile::encodeName(scratch);
    lxw_workbook_options options{};
    // Each row goes to disk once written: a large archive needs little
    // memory, and no table of shared texts has to be built.
    options.constant_memory = LXW_TRUE;
    options.tmpdir = scratchName.data();
    lxw_workbook *book = workbook_new_opt(fileName.constData(), &options);
    if (!book)
        return false;

    // The file's date is the program's today, as every date it writes.
    lxw_doc_properties properties{};
    properties.created = time_t(platform::clock().now().toSecsSinceEpoch());
    bool ok = workbook_set_properties(book, &properties) == LXW_NO_ERROR;

    std::string text;
    lxw_worksheet *sheetOut = workbook_add_worksheet(book, utf8(codepage::encode(sheet.sheetName), text));
    lxw_format *header = workbook_add_format(book);
    format_set_bold(header);
    format_set_align(header, LXW_ALIGN_LEFT);
    // A text column's own format keeps as text what is typed into it later
    // too; its cells, text already, need no format of their own (which
    // would only make every cell of a large workbook longer to write).
    lxw_format *textFormat = workbook_add_format(book);
    format_set_num_format(textFormat, "@");
    lxw_format *dateFormat = workbook_add_format(book);
    format_set_num_format(dateFormat, "dd/mm/yyyy");
    lxw_format *moneyFormat = workbook_add_format(book);
    format_set_num_format(moneyFormat, "0.00");
    ok = ok && sheetOut;

    for (qsizetype c = 0; ok && c < sheet.columns.size(); ++c) {
        const FileColumn &column = sheet.columns.at(c);
        const auto col = lxw_col_t(c);
        const bool isText = column.kind == CellKind::Text || column.kind == CellKind::Mark;
        ok = worksheet_set_column_pixels(sheetOut, col, col, uint32_t(column.width),
                                         isText ? textFormat : nullptr)
                 == LXW_NO_ERROR
             && worksheet_write_string(sheetOut, 0, col, column.header, header) == LXW_NO_ERROR;
    }
    if (ok)
        worksheet_freeze_panes(sheetOut, 1, 0);

    QVector<QByteArrayView> cells;
    QVector<QByteArray> edited;
    for (int row = 0; ok && row < grid.rowCount(); ++row) {
        const auto r = lxw_row_t(row + 1);
        grid.rowView(row, cells, edited);
        for (qsizetype c = 0; ok && c < sheet.columns.size(); ++c) {
            const QByteArrayView stored = trimBytes(cells.value(sheet.firstGridColumn + c));
            const WorkbookCell cell = workbookCell(sheet.columns.at(c).kind, stored);
            const auto col = lxw_col_t(c);
            lxw_error e = LXW_NO_ERROR;
            switch (cell.type) {
            case WorkbookCell::Blank: break;
            case WorkbookCell::Text:
                e = worksheet_write_string(sheetOut, r, col, utf8(stored, text), nullptr);
                break;
            case WorkbookCell::Date:
                e = worksheet_write_number(sheetOut, r, col, cell.value, dateFormat);
                break;
            case WorkbookCell::Number:
                e = worksheet_write_number(sheetOut, r, col, cell.value, moneyFormat);
                break;
            }
            ok = e == LXW_NO_ERROR;
        }
    }
    // Closing also frees the workbook, so it is done whatever came before.
    const bool closed = workbook_close(book) == LXW_NO_ERROR;
    return ok && closed;
}

} // namespace

bool writeWorkbookFile(const QString &path, const ExportSheet &sheet, const ExportGridModel &grid)
{
    // The library writes by file name and would follow a link planted under
    // it, so it writes into a folder made for this workbook alone, readable
    // by nobody else; the finished file then replaces the target the way
    // every file of the program is replaced (a new file renamed over it).
    QTemporaryDir scratch(QDir(QDir::tempPath()).filePath(QStringLiteral("pratelia-XXXXXX")));
    if (!scratch.isValid())
        return false;
    const QString book = scratch.filePath(QStringLiteral("book.xlsx"));
    return writeBook(book, scratch.path(), sheet, grid)
           && copyFileOver(book, OpenMode::ReadOnly, path);
}

} // namespace pratelia::lists
