/*
 * Keeps an export preview grid and writes it out as a spreadsheet file. ExportGridModel stores
 * each row as one packed byte array of Windows-1252 cells, and keeps user edits apart in a hash
 * keyed by row and column, which every read checks first. fillGridFromArchive scans an archive
 * into the grid between beginFill and endFill, so a whole archive costs one model reset.
 * writeExportFile streams the HTML table through a LineWriter inside replaceFile. exportGrid asks
 * the user, writes the HTML file and then the workbook, and offers to open the workbook.
 * ExportWindow builds the grid from its config, and fills it the first time it is shown.
 */
#include "exportgrid.h"

#include "listlines.h"
#include "workbook.h"

#include "kit/conventions.h"
#include "platform/platform.h"
#include "store/codepage.h"
#include "store/fileio.h"
#include "store/recordfile.h"
#include "platform/texts.h"
#include "store/values.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QVBoxLayout>

#include <charconv>
#include <cstring>

namespace pratelia::lists {

namespace {

// The cell of a packed row (see appendRow) that starts at `at`, which then
// moves on to the next.
QByteArrayView packedCell(const QByteArray &row, qsizetype &at)
{
    // Each cell begins with a two-byte little-endian length, as appendRow writes it. For example,
    // the bytes 03 00 'a' 'b' 'c' give n = 3 and move `at` on by 5, so `at` must stand at the
    // start of a cell.
    const auto *p = reinterpret_cast<const unsigned char *>(row.constData() + at);
    const int n = p[0] | (p[1] << 8);
    const QByteArrayView cell(row.constData() + at + 2, n);
    at += 2 + n;
    return cell;
}

quint64 key(int row, int column)
{
    // Row in the high 32 bits and column in the low 32: row 2, column 5 gives 0x0000000200000005.
    // Casting through quint32 keeps any pair of ints distinct.
    return (quint64(quint32(row)) << 32) | quint32(column);
}

} // namespace

ExportGridModel::ExportGridModel(QVector<GridColumn> columns, QObject *parent)
    : QAbstractTableModel(parent), m_columns(std::move(columns))
{
}

int ExportGridModel::rowCount(const QModelIndex &parent) const
{
    // A flat table: a valid parent index has no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

int ExportGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant ExportGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    // The editor opens on the same text the cell shows, edit included.
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return cell(index.row(), index.column());
    return {};
}

QVariant ExportGridModel::headerData(int section, Qt::Orientation o, int role) const
{
    // Only horizontal headers have text. The header literals are UTF-8, unlike the cells.
    if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0
        && section < m_columns.size())
        return QString::fromUtf8(m_columns.at(section).header);
    return {};
}

Qt::ItemFlags ExportGridModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // The column is looked up only for a valid index. Read-only columns never get the editable
    // flag.
    if (index.isValid() && !m_columns.at(index.column()).readOnly)
        f |= Qt::ItemIsEditable;
    return f;
}

bool ExportGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // The packed row is left as it was; the edited text goes into m_edits, and cell, cellView and
    // rowView all look there first.
    if (!index.isValid() || role != Qt::EditRole || m_columns.at(index.column()).readOnly)
        return false;
    m_edits.insert(key(index.row(), index.column()), value.toString());
    Q_EMIT dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

void ExportGridModel::clear()
{
    // Edits are keyed by row number, so they are dropped with the rows. Otherwise they would land
    // on whatever rows come next.
    beginResetModel();
    m_rows.clear();
    m_edits.clear();
    endResetModel();
}

void ExportGridModel::beginFill()
{
    // m_filling makes appendRow skip its per-row insert signals until endFill closes this reset.
    beginResetModel();
    m_filling = true;
}

void ExportGridModel::endFill()
{
    m_filling = false;
    // Gives back the spare capacity left by many appends before the view reads the rows.
    m_rows.squeeze();
    endResetModel();
}

// A row is its cells one after the other, each as a two-byte length and
// its bytes.
void ExportGridModel::appendRow(const QVector<QByteArrayView> &cells)
{
    // Written in place into a row of its final size: an export window fills
    // one row per record of the archive before it can be used.
    qsizetype total = 0;
    // First pass: two length bytes per column plus the cell bytes, capped at 0xFFFF. Missing cells
    // count as empty and extra cells are ignored. Three columns with cells "ab" and "" give 2+2 +
    // 2+0 + 2+0 = 8 bytes.
    for (qsizetype i = 0; i < m_columns.size(); ++i)
        total += 2 + (i < cells.size() ? std::min<qsizetype>(cells.at(i).size(), 0xFFFF) : 0);
    QByteArray row(total, Qt::Uninitialized);
    char *out = row.data();
    for (qsizetype i = 0; i < m_columns.size(); ++i) {
        const QByteArrayView c = i < cells.size() ? cells.at(i) : QByteArrayView();
        // Longer cells are cut to 65535 bytes, the most the two-byte length can hold.
        const int n = int(std::min<qsizetype>(c.size(), 0xFFFF));
        *out++ = char(n & 0xFF);
        *out++ = char(n >> 8);
        // An empty cell copies nothing, so a null view's data is never read.
        if (n > 0)
            std::memcpy(out, c.data(), size_t(n));
        out += n;
    }
    // Outside a fill, each row is announced as one row inserted at the end.
    if (!m_filling)
        beginInsertRows({}, int(m_rows.size()), int(m_rows.size()));
    m_rows.append(std::move(row));
    if (!m_filling)
        endInsertRows();
}

void ExportGridModel::appendRow(const QStringList &cells)
{
    // All texts are encoded before any view is taken, and `encoded` lives until appendRow has
    // copied the bytes.
    QVector<QByteArray> encoded;
    for (const QString &c : cells)
        encoded.append(codepage::encode(c));
    QVector<QByteArrayView> views;
    for (const QByteArray &e : encoded)
        views.append(e);
    appendRow(views);
}

QByteArrayView ExportGridModel::cellView(int row, int column, QByteArray &scratch) const
{
    // Out of range gives an empty view rather than failing.
    if (row < 0 || row >= m_rows.size() || column < 0 || column >= m_columns.size())
        return {};
    // An edit is encoded into the caller's `scratch`, so the returned view stays valid only as
    // long as `scratch` does and until the next call that reuses it.
    if (!m_edits.isEmpty()) {
        const auto e = m_edits.constFind(key(row, column));
        if (e != m_edits.constEnd()) {
            scratch = codepage::encode(*e);
            return scratch;
        }
    }
    const QByteArray &r = m_rows.at(row);
    qsizetype at = 0;
    // Walks the cells from the first up to `column`. The range check above makes sure the walk
    // stops inside the row.
    for (int i = 0;; ++i) {
        const QByteArrayView cell = packedCell(r, at);
        if (i == column)
            return cell;
    }
}

void ExportGridModel::rowView(int row, QVector<QByteArrayView> &cells,
                              QVector<QByteArray> &edited) const
{
    // `cells` always ends with one entry per column. A row out of range gives all empty views.
    cells.resize(m_columns.size());
    edited.clear();
    if (row < 0 || row >= m_rows.size()) {
        cells.fill(QByteArrayView());
        return;
    }
    const QByteArray &r = m_rows.at(row);
    qsizetype at = 0;
    // One walk over the packed row fills every column.
    for (qsizetype i = 0; i < m_columns.size(); ++i)
        cells[i] = packedCell(r, at);
    if (m_edits.isEmpty())
        return;
    // The edited cells' texts first, then their views: `edited` stays put.
    QVector<qsizetype> columns;
    for (qsizetype i = 0; i < m_columns.size(); ++i) {
        const auto e = m_edits.constFind(key(row, int(i)));
        if (e != m_edits.constEnd()) {
            edited.append(codepage::encode(*e));
            columns.append(i);
        }
    }
    // The k-th encoded text belongs to the k-th column recorded.
    for (qsizetype k = 0; k < columns.size(); ++k)
        cells[columns.at(k)] = edited.at(k);
}

QByteArray ExportGridModel::cellBytes(int row, int column) const
{
    // The view is copied into its own byte array while `scratch` is still alive.
    QByteArray scratch;
    return cellView(row, column, scratch).toByteArray();
}

QString ExportGridModel::cell(int row, int column) const
{
    // An edit is returned as typed, without going through the code page. Characters the code page
    // lacks are kept here, though cellBytes turns them into '?'.
    if (!m_edits.isEmpty()) {
        const auto e = m_edits.constFind(key(row, column));
        if (e != m_edits.constEnd())
            return *e;
    }
    return codepage::decode(cellBytes(row, column));
}

void fillGridFromArchive(ExportGridModel &grid, const RecordLayout &layout, const QString &path)
{
    // For each grid column, the layout index of its field and of its second field. A first index
    // of -1 means the column shows the record number.
    struct Source {
        int first = -1;
        int second = -1;
    };
    QVector<Source> sources;
    for (const GridColumn &c : grid.columns()) {
        Source s;
        if (c.field)
            s.first = layout.require(QString::fromLatin1(c.field));
        if (c.secondField)
            s.second = layout.require(QString::fromLatin1(c.secondField));
        sources.append(s);
    }
    // One reset for the whole archive instead of an insert signal per record.
    grid.beginFill();
    // These buffers are reused for every record. The views point into them, number and joined, and
    // into the record, which is safe because appendRow copies the bytes before the next record.
    QVector<QByteArrayView> cells(sources.size());
    QByteArray joined;
    char number[16];
    try {
        scanArchive(path, layout, [&](const RecordView &r, int n) {
            joined.clear();
            for (qsizetype i = 0; i < sources.size(); ++i) {
                const Source &s = sources.at(i);
                if (s.first < 0) {
                    // The record number as decimal text; 16 bytes hold any int. Record 42 gives
                    // "42".
                    const auto end = std::to_chars(number, number + sizeof number, n).ptr;
                    cells[i] = QByteArrayView(number, end - number);
                } else if (s.second < 0) {
                    cells[i] = storedBytes(r, s.first);
                } else {
                    // Two fields joined by a blank, trimmed as a whole.
                    const QByteArrayView a = storedBytes(r, s.first);
                    const QByteArrayView b = storedBytes(r, s.second);
                    // "Mario" and "Rossi" give "Mario Rossi". An empty second field adds no blank.
                    joined = a.toByteArray();
                    if (!b.isEmpty())
                        joined.append(' ').append(b.data(), b.size());
                    cells[i] = joined;
                }
            }
            grid.appendRow(cells);
            return true;
        });
    } catch (...) {
        grid.endFill();
        throw;
    }
    grid.endFill();
}

namespace {
void appendEscaped(QByteArray &out, QByteArrayView text)
{
    // Text between special characters is appended in runs rather than byte by byte. "a<b" becomes
    // "a", then "&lt;", then "b".
    qsizetype from = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char *entity = nullptr;
        switch (text[i]) {
        case '&': entity = "&amp;"; break;
        case '<': entity = "&lt;"; break;
        case '>': entity = "&gt;"; break;
        default: continue;
        }
        out.append(text.data() + from, i - from).append(entity);
        from = i + 1;
    }
    out.append(text.data() + from, text.size() - from);
}
} // namespace

QByteArray escapeCell(QByteArrayView text)
{
    QByteArray out;
    // Room for a few entities without growing the array.
    out.reserve(text.size() + 8);
    appendEscaped(out, text);
    return out;
}

namespace {

// Writes lines through a file handle in large pieces.
class LineWriter {
public:
    // The extra 4096 bytes let a line that crosses the threshold usually fit without reallocating.
    explicit LineWriter(FileHandle &file) : m_file(file) { m_buffer.reserve(kChunk + 4096); }
    bool line(QByteArrayView text)
    {
        m_buffer.append(text.data(), text.size()).append("\r\n", 2);
        // The buffer is written once it reaches 1 MiB. A failed write returns false, and
        // writeLines stops at the first false.
        return m_buffer.size() < kChunk || flush();
    }
    // One data cell, its text escaped.
    bool cell(QByteArrayView text)
    {
        m_buffer.append(kCellOpen);
        appendEscaped(m_buffer, text);
        m_buffer.append("</td>\r\n");
        return m_buffer.size() < kChunk || flush();
    }
    bool flush()
    {
        // An empty buffer counts as written. The buffer is cleared whether or not the write
        // succeeded.
        const bool ok = m_buffer.isEmpty() || m_file.write(m_buffer.constData(), m_buffer.size());
        m_buffer.clear();
        return ok;
    }

private:
    static constexpr qsizetype kChunk = 1 << 20;
    // The class keeps the cell as text: a spreadsheet program reads a cell
    // that looks like a number as one, and "007" would come back as 7. The
    // table's x:str alone is not honoured by every program, and neither is
    // a rule on td; a class is.
    static constexpr char kCellOpen[] = "<td class=\"t\" style=\"text-align: left;\">";
    FileHandle &m_file;
    QByteArray m_buffer;
};

// The document head, up to the open worksheet. writeLines puts the sheet's x:Name right after
// these lines.
const char *const kHead[] = {
    "<html xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
    "xmlns:x=\"urn:schemas-microsoft-com:office:excel\" "
    "xmlns=\"http://www.w3.org/TR/REC-html40\">",
    "<head>",
    "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1252\">",
    // The rule of the data cells' class (see kCellOpen): text, as typed.
    "<style>.t {mso-number-format:\"\\@\";}</style>",
    "<!--[if gte mso 9]><xml>",
    "<x:ExcelWorkbook>",
    "<x:ExcelWorksheets>",
    "<x:ExcelWorksheet>",
};
// The rest of the worksheet head, the body and the table, ending with the header row left open for
// the header cells.
const char *const kOptions[] = {
    "<x:WorksheetOptions>",
    "<x:Selected/>",
    "<x:Panes>",
    "<x:Pane>",
    "<x:Number>1</x:Number>",
    "<x:ActiveRow>3</x:ActiveRow>",
    "</x:Pane>",
    "</x:Panes>",
    "<x:ProtectContents>False</x:ProtectContents>",
    "<x:ProtectObjects>False</x:ProtectObjects>",
    "<x:ProtectScenarios>False</x:ProtectScenarios>",
    "</x:WorksheetOptions>",
    "</x:ExcelWorksheet>",
    "</x:ExcelWorksheets>",
    "</x:ExcelWorkbook>",
    "</xml><![endif]-->",
    "</head>",
    "<body>",
    "<table x:str>",
    "<tr>",
};

// Head, sheet name, options, header cells, data rows and closing tags, in that order. Any line
// that fails to write ends the export with false.
bool writeLines(LineWriter &w, const ExportSheet &sheet, const ExportGridModel &grid)
{
    for (const char *l : kHead)
        if (!w.line(l))
            return false;
    // The sheet name is converted to Windows-1252 to match the charset declared in the head, then
    // escaped.
    if (!w.line("<x:Name>" + escapeCell(codepage::encode(sheet.sheetName)) + "</x:Name>"))
        return false;
    for (const char *l : kOptions)
        if (!w.line(l))
            return false;
    for (const FileColumn &c : sheet.columns) {
        // Headers are UTF-8 literals, converted to the file's code page before escaping.
        const QByteArray header = escapeCell(codepage::encode(QString::fromUtf8(c.header)));
        if (!w.line("<td style=\"text-align: left; font-weight: bold;\" width="
                    + QByteArray::number(c.width) + ">" + header + "</td>"))
            return false;
    }
    if (!w.line("</tr>"))
        return false;
    QByteArray scratch;
    // Rows come from the grid; columns come from the sheet, shifted by firstGridColumn. With
    // firstGridColumn 1 and three sheet columns, grid columns 1 to 3 are written and column 0 is
    // left out.
    for (int row = 0; row < grid.rowCount(); ++row) {
        if (!w.line("<tr>"))
            return false;
        for (int i = 0; i < sheet.columns.size(); ++i) {
            // One `scratch` serves every cell, since each view is used up before the next call.
            if (!w.cell(trimBytes(grid.cellView(row, sheet.firstGridColumn + i, scratch))))
                return false;
        }
        if (!w.line("</tr>"))
            return false;
    }
    for (const char *l : {"</table>", "</body>", "</html>"})
        if (!w.line(l))
            return false;
    // Writes whatever is still under the chunk size.
    return w.flush();
}

} // namespace

bool writeExportFile(const QString &path, const ExportSheet &sheet, const ExportGridModel &grid)
{
    // Written beside the old file and renamed over it: a failure leaves the
    // last export whole, and a link planted under the file's name is
    // replaced rather than written through.
    return replaceFile(path, [&](FileHandle &file) {
        // The writer lives only inside the callback, which is given the handle of the file being
        // written.
        LineWriter writer(file);
        return writeLines(writer, sheet, grid);
    });
}

// ---------------------------------------------------------------------------

void appendEmptyRows(ExportGridModel &grid, int count)
{
    // An empty cell list pads every column with an empty cell.
    for (int i = 0; i < count; ++i)
        grid.appendRow(QVector<QByteArrayView>());
}

QTableView *gridView(ExportGridModel *grid, QWidget *parent)
{
    auto *view = new QTableView(parent);
    view->setObjectName(QStringLiteral("grdRecords"));
    view->setModel(grid);
    view->setAlternatingRowColors(true);
    view->setWordWrap(false);
    view->verticalHeader()->hide();
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Rows have a fixed height of 21 and do not resize.
    view->verticalHeader()->setDefaultSectionSize(21);
    view->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    view->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Column widths come from the grid's column definitions.
    for (int i = 0; i < grid->columns().size(); ++i)
        view->setColumnWidth(i, grid->columns().at(i).width);
    view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    return view;
}

void exportGrid(QWidget *window, const ExportSheet &sheet, const ExportGridModel &grid)
{
    // Two CR LF pairs set the question apart from the text before it.
    const QString twoBreaks = QStringLiteral("\r\n\r\n");
    if (!platform::dialogs().question(
            QStringLiteral("L'esportazione dei dati in Excel può richiedere diversi minuti a "
                           "seconda del numero di schede presenti in archivio.")
                + twoBreaks + QStringLiteral("Si vuole esportare i dati adesso?"),
            window))
        return;
    // The HTML file first, as before (other programs and scripts read it),
    // then the workbook beside it, which is what the user opens.
    const QString path = ArchivePath(sheet.fileName);
    const QString book = workbookPath(path);
    // The workbook is attempted only when the HTML file was written. Either failure shows the same
    // message.
    if (!writeExportFile(path, sheet, grid) || !writeWorkbookFile(book, sheet, grid)) {
        platform::dialogs().plain(ExportErrorText(), window);
        return;
    }
    // The offer to open comes only after both files are written.
    if (platform::dialogs().question(
            QStringLiteral("Le schede in archivio sono state esportate con successo.") + twoBreaks
                + QStringLiteral("Si vuole aprire il file di Excel?"),
            window))
        platform::openPath(book);
}

ExportWindow::ExportWindow(const ExportConfig &config, QWidget *opener,
                           std::function<void(ExportGridModel &)> fill)
    : kit::DialogWindow(config.objectName, config.caption, QSize(1000, 660), opener),
      m_config(config), m_opener(opener), m_fill(std::move(fill))
{
    // The model is a child of the window and is deleted with it.
    m_grid = new ExportGridModel(config.grid, this);
    // Design rows fill the grid until preview replaces them.
    appendEmptyRows(*m_grid, config.designRows);
    m_view = gridView(m_grid, this);
    m_view->setAccessibleName(QStringLiteral("Anteprima dei dati da esportare"));

    auto *esporta = new kit::CommandButton(QStringLiteral("cmdEsporta"), QStringLiteral("Esporta"),
                                           QStringLiteral("esporta"),
                                           QStringLiteral("Esporta l'archivio in formato Microsoft Excel."), this);
    auto *guida = new kit::CommandButton(QStringLiteral("cmdGuida"), QStringLiteral("Guida"),
                                         QStringLiteral("guida"),
                                         QStringLiteral("Visualizza la pagina della guida sensibile al contesto."), this);
    auto *esci = new kit::CommandButton(QStringLiteral("cmdEsci"), QStringLiteral("Esci"),
                                        QStringLiteral("esci"),
                                        QStringLiteral("Esci da questo ambiente di lavoro."), this);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("panInfo"));
    m_status->setFrameShape(QFrame::StyledPanel);
    m_status->setFixedHeight(26);
    m_status->setIndent(6);

    auto *conventions = new kit::InputConventions(
        this, m_status, QStringLiteral("Esportazione archivio in Microsoft Excel."));
    conventions->addCommandHints();
    conventions->addClearOnHover(this);
    conventions->addClearOnHover(m_view->viewport());

    auto *commands = new QHBoxLayout;
    commands->addWidget(m_status, 1, Qt::AlignBottom);
    commands->addWidget(esporta);
    commands->addWidget(guida);
    commands->addWidget(esci);
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(10, 10, 10, 10);
    box->addWidget(m_view, 1);
    box->addLayout(commands);

    connect(esporta, &QToolButton::clicked, this, &ExportWindow::exportFile);
    connect(guida, &QToolButton::clicked, this, [this] { kit::showHelp(this, m_config.help); });
    // Esci closes the window with Rejected.
    connect(esci, &QToolButton::clicked, this, [this] { closeWith(QDialog::Rejected); });
}

void ExportWindow::showEvent(QShowEvent *event)
{
    kit::DialogWindow::showEvent(event);
    // preview sets m_filled, so showing the window again after hiding it does not read the archive
    // a second time.
    if (!m_filled)
        preview();
}

void ExportWindow::preview()
{
    m_filled = true;
    // The rows as designed give way to the records; with none, they stay.
    if (m_config.designRows > 0)
        m_grid->clear();
    try {
        // A view that supplied its own fill function is used instead of reading the archive.
        if (m_fill)
            m_fill(*m_grid);
        else
            fillGridFromArchive(*m_grid, *m_config.layout, m_config.archivePath(m_opener));
    } catch (const std::exception &) {
        // The grid keeps what was read before the failure.
    }
    // An archive with no records brings the design rows back. With designRows at 0, the grid stays
    // empty.
    if (m_grid->rowCount() == 0)
        appendEmptyRows(*m_grid, m_config.designRows);
}

void ExportWindow::exportFile()
{
    // Exports the grid as it stands now, edits included.
    exportGrid(this, m_config.sheet, *m_grid);
}

} // namespace pratelia::lists
