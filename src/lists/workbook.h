#pragma once
// The export's workbook: the sheet of the HTML export file written again as
// an Office Open XML workbook, which spreadsheet programs open without a
// warning and whose dates and amounts are values (sorted as dates, added by
// SUM) while every other cell stays text.
#include "exportgrid.h"

#include <QString>

namespace pratelia::lists {

// The workbook beside an export file: the same name with ".xlsx"
// ("Clienti.xls" -> "Clienti.xlsx").
QString workbookPath(const QString &exportPath);

// What a cell of the workbook holds, from its trimmed text and its column's
// kind: a date or an amount that cannot be read stays text, as stored.
struct WorkbookCell {
    enum Type { Blank, Text, Number, Date } type = Blank;
    double value = 0; // an amount, or a date as a spreadsheet day number
};
WorkbookCell workbookCell(CellKind kind, QByteArrayView text);

// Writes the workbook of the grid at `path`, replacing any file there
// through the file layer: the sheet's name, its header texts in bold in a
// frozen first row, its header widths, and one row per grid row. Returns
// false on any failure; the file there before then stays as it was.
bool writeWorkbookFile(const QString &path, const ExportSheet &sheet, const ExportGridModel &grid);

} // namespace pratelia::lists
