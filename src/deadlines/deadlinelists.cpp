/*
 * Builds the configurations of the deadline archive's list windows and opens each as a modal
 * window centred on its opener. The windows are the search, the full export, three summary lists
 * filtered on a yes/no flag, and the exports of the imminent, daily and monthly views. Each
 * configuration is built on first call in a function-local static and reused afterwards. The
 * search, export and summary lists take their archive from openArchive, so they work on the year
 * shown on the card. The view windows fill their grid through fillView, which copies the cells of
 * viewRows into the grid between beginFill and endFill.
 */
#include "deadlinelists.h"

#include "kit/binding.h"
#include "platform/platform.h"
#include "store/record.h"

namespace pratelia::deadlines {

using namespace lists;

namespace {

// The archive of the year open on the card; with no card (the command
// line) this year's.
QString openArchive(QWidget *card)
{
    // With no card, the current year comes from the platform clock rather than from a label;
    // otherwise the path is the lblFile label's text, trimmed.
    if (!card)
        return archivePath(platform::clock().today().year());
    return trimText(kit::controlText(card, QStringLiteral("lblFile")));
}

// "Sì" and "No" as the archive stores them, in Windows-1252.
QByteArray flagBytes(bool yes)
{
    // The length 2 is given so the array is exactly these two bytes, which flagList compares byte
    // for byte with the stored field.
    return yes ? QByteArray("S\xEC", 2) : QByteArray("No");
}

// One card as a single line of the lists: fixed-width fields (35, 10, 5, 30 and 20 characters)
// with captions between them, and Costo last with no width given.
LineLayout deadlineLine()
{
    return LineLayout(layout(), {
        field("Dettagli", 35),
        text("  Data: "), field("Data", 10),
        text("  Ora: "), field("Ora", 5),
        text("  Cliente: "), field("Cliente", 30),
        text("  ID: "), field("Descrizione", 20),
        text("  € "), field("Costo"),
    });
}

// The source shared by the search and the summary lists: the deadline layout, the archive taken
// from the card, the one-line form and a print title read as UTF-8.
ListSource deadlineSource(const char *printTitle)
{
    ListSource s;
    s.layout = &layout();
    s.archivePath = openArchive;
    s.line = deadlineLine();
    s.printTitle = QString::fromUtf8(printTitle);
    return s;
}

// A summary list of the cards whose flag reads exactly `wanted`.
SummaryConfig flagList(const char *objectName, const char *title, const char *flag,
                       bool wanted)
{
    SummaryConfig c;
    c.objectName = QLatin1String(objectName);
    c.caption = QLatin1Char(' ') + QString::fromUtf8(title);
    c.source = deadlineSource(title);
    // The flag's index is looked up once, when the configuration is built, and captured with the
    // wanted bytes, so the filter does no lookup per record.
    const int index = layout().require(QString::fromLatin1(flag));
    const QByteArray text = flagBytes(wanted);
    // The date argument is unused; a record is kept only when its stored bytes equal the flag
    // bytes exactly.
    c.keep = [index, text](const RecordView &r, const QDate &) {
        return storedBytes(r, index) == text;
    };
    c.pick = HandOver{true, {}};
    return c;
}

// The window lives on the stack, and exec blocks until the user closes it.
void showSummary(const SummaryConfig &config, QWidget *card)
{
    SummaryListWindow w(config, card);
    w.centre();
    w.exec();
}

} // namespace

const SearchConfig &deadlineSearchConfig()
{
    static const SearchConfig config = [] {
        SearchConfig c;
        c.objectName = QStringLiteral("TfrmTrovaScadenzario");
        c.caption = QStringLiteral(" Trova scadenze e appuntamenti in archivio");
        c.source = deadlineSource("Riepilogo scadenze e appuntamenti");
        // Each criterion gives the control's name, its caption and the record field it searches.
        c.criteria = {
            {"txtData", "Data scadenza (gg/mm/aaaa):", "Data"},
            {"txtOra", "Ora appuntamento (hh:mm):", "Ora"},
            {"txtCliente", "Cognome e nome cliente:", "Cliente"},
            {"txtCodFisc", "Codice fiscale cliente:", "CodFisc"},
            {"txtID", "Codice ID servizio:", "ID"},
            {"txtTipologia", "Tipologia:", "Tipologia"},
            {"txtDescrizione", "Descrizione:", "Descrizione"},
            {"txtPersona", "Persona addetta:", "Persona"},
            {"txtDettagli", "Causale scadenza:", "Dettagli"},
            {"txtNote", "Note:", "Note"},
        };
        c.countText = QStringLiteral("Il presente elenco contiene %1 schede.");
        // The card's own search: only its mode word brings a card back.
        c.modes.insert(QStringLiteral("Scadenzario"), HandOver{true, {}});
        return c;
    }();
    return config;
}

namespace {

// The 19 fields every deadline grid shows after its first column.
QVector<GridColumn> fieldColumns()
{
    // The order must match the field list in deadlines.cpp's fields(), because fillView appends
    // each row's cells column by column in that order.
    return {
        {"Data scadenza", 150, true, "Data"},
        {"Ora appuntamento", 150, true, "Ora"},
        {"Cognome e nome Cliente", 250, true, "Cliente"},
        {"Codice fiscale", 180, true, "CodFisc"},
        {"Recapito preferenziale", 250, true, "Recapito"},
        {"Codice ID servizio", 180, true, "ID"},
        {"Tipologia", 250, true, "Tipologia"},
        {"Descrizione", 300, true, "Descrizione"},
        {"Uffici interessati", 300, true, "Uffici"},
        {"Requisiti necessari", 300, true, "Requisiti"},
        {"Documenti richiesti", 300, true, "Documenti"},
        {"Persona addetta", 250, true, "Persona"},
        {"Causale scadenza", 300, true, "Dettagli"},
        {"Modalità di pagamento", 300, false, "Pagamento"},
        {"Tariffa ordinaria", 180, false, "Costo"},
        {"Spese accessorie", 300, false, "Spese"},
        {"Appuntamento da confermare", 200, false, "DaConfermare"},
        {"Pagamento effettuato", 200, false, "Effettuata"},
        {"Note", 300, true, "Note"},
    };
}

// One file column per grid column after N., in the same order, with the Date, Money and Mark kinds
// on the columns that need them.
QVector<FileColumn> fieldFileColumns()
{
    return {
        {"Data scadenza", 150, CellKind::Date},
        {"Ora appuntamento", 150},
        {"Cognome e nome Cliente", 250}, {"Codice fiscale", 200},
        {"Recapito preferenziale", 250}, {"Codice ID servizio", 200},
        {"Tipologia", 250},              {"Descrizione", 300},
        {"Uffici interessati", 300},     {"Requisiti necessari", 300},
        {"Documenti richiesti", 300},    {"Persona addetta", 250},
        {"Causale scadenza", 300},       {"Modalità di pagamento", 300},
        {"Tariffa ordinaria", 200, CellKind::Money},
        {"Spese accessorie", 300, CellKind::Money},
        {"Appuntamento da confermare", 250, CellKind::Mark},
        {"Pagamento effettuato", 250, CellKind::Mark},
        {"Note", 300},
    };
}

ExportConfig viewExport(const char *objectName, const char *caption, const char *file,
                        const char *sheet)
{
    ExportConfig c;
    c.objectName = QLatin1String(objectName);
    c.caption = QString::fromUtf8(caption);
    c.layout = &layout();
    c.archivePath = openArchive; // the view's fill reads its own archives
    // The 21 grid columns (N., 19 fields, Codice univoco) line up with the 21 cells of a ViewRow:
    // running number, fields, chronological key.
    c.grid = QVector<GridColumn>{{"N.", 60, true}} + fieldColumns();
    c.grid.append({"Codice univoco", 150, false});
    c.sheet.fileName = QLatin1String(file);
    c.sheet.sheetName = QString::fromUtf8(sheet);
    c.sheet.columns = fieldFileColumns();
    c.sheet.columns.append({"Codice univoco", 150});
    // The sheet's columns start at grid column 1, past N., so its 20 columns cover the 19 fields
    // and the key.
    c.sheet.firstGridColumn = 1;
    c.help = kit::HelpPage::VisteScadenze;
    return c;
}

} // namespace

// The full archive export has 20 grid columns (N. and the 19 fields), without the key column that
// the views add.
const ExportConfig &deadlineExportConfig()
{
    static const ExportConfig config = [] {
        ExportConfig c;
        c.objectName = QStringLiteral("TfrmExpScadenzario");
        c.caption = QStringLiteral(" Esporta archivio scadenze e appuntamenti");
        c.layout = &layout();
        c.archivePath = openArchive;
        c.grid = QVector<GridColumn>{{"N.", 60, true}} + fieldColumns();
        c.sheet.fileName = QStringLiteral("Scadenze_e_Appuntamenti.xls");
        c.sheet.sheetName = QStringLiteral("Scadenze e appuntamenti");
        c.sheet.columns = fieldFileColumns();
        c.sheet.firstGridColumn = 1;
        c.help = kit::HelpPage::ExpScadenzario;
        return c;
    }();
    return config;
}

// Payments to make: the cards whose Effettuata field reads No.
const SummaryConfig &paymentsToMakeConfig()
{
    static const SummaryConfig config =
        flagList("TfrmConfermati", "Riepilogo pagamenti da effettuare", "Effettuata", false);
    return config;
}

// Payments made: the cards whose Effettuata field reads Sì.
const SummaryConfig &paymentsMadeConfig()
{
    static const SummaryConfig config =
        flagList("TfrmNonConfermati", "Riepilogo pagamenti effettuati", "Effettuata", true);
    return config;
}

const SummaryConfig &appointmentsToConfirmConfig()
{
    static const SummaryConfig config =
        flagList("TfrmDaConfermare", "Riepilogo appuntamenti da confermare", "DaConfermare", true);
    return config;
}

// All three view configurations are built together on the first call, whichever view is asked for.
const ExportConfig &viewConfig(View view)
{
    static const ExportConfig imminent =
        viewExport("TfrmExpImminenti", " Scadenze imminenti", "Scadenze_Imminenti.xls",
                   "Scadenze imminenti");
    static const ExportConfig day =
        viewExport("TfrmExpGiornaliere", " Scadenze del giorno", "Scadenze_Giornaliere.xls",
                   "Scadenze del giorno");
    static const ExportConfig month =
        viewExport("TfrmExpMensili", " Scadenze del mese", "Scadenze_Mensili.xls",
                   "Scadenze del mese");
    switch (view) {
    case View::Imminent: return imminent;
    case View::Day: return day;
    case View::Month: return month;
    }
    // Reached only for a value outside the three enumerators, which falls back to the imminent
    // view.
    return imminent;
}

ViewResult fillView(ExportGridModel &grid, View view, const QDate &date, bool create,
                    const QString &folder)
{
    // The rows are gathered and sorted first; the grid is filled only after that.
    ViewResult result = viewRows(view, date, create, folder);
    grid.beginFill();
    // The vector is cleared and reused for every row so it keeps its capacity. Its views point
    // into result.rows, which stays alive until the function returns.
    QVector<QByteArrayView> cells;
    for (const ViewRow &row : result.rows) {
        cells.clear();
        for (const QByteArray &c : row.cells)
            cells << c;
        grid.appendRow(cells);
    }
    grid.endFill();
    return result;
}

void showDeadlineSearch(QWidget *card)
{
    SearchWindow w(deadlineSearchConfig(), card);
    // The mode word matches the one entry in the configuration's modes, the only one that hands a
    // card back.
    w.setMode(QStringLiteral("Scadenzario"));
    w.centre();
    w.exec();
}

void showDeadlineExport(QWidget *card)
{
    ExportWindow w(deadlineExportConfig(), card);
    w.centre();
    w.exec();
}

void showPaymentsToMake(QWidget *card)
{
    showSummary(paymentsToMakeConfig(), card);
}

void showPaymentsMade(QWidget *card)
{
    showSummary(paymentsMadeConfig(), card);
}

void showAppointmentsToConfirm(QWidget *card)
{
    showSummary(appointmentsToConfirmConfig(), card);
}

void showView(QWidget *opener, View view, const QDate &date)
{
    // The fill captures the view and date by value and passes create true, so a missing archive of
    // the date's year is created empty in the program folder.
    ExportWindow w(viewConfig(view), opener,
                   [view, date](ExportGridModel &grid) { fillView(grid, view, date, true); });
    w.centre();
    w.exec();
}

} // namespace pratelia::deadlines
