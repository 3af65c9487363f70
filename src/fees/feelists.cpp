/*
 * Builds the fee schedule's configurations for the shared list tools (search window, Excel export,
 * list of discounted services and CSV import) and opens the windows that run them. Each getter
 * builds its configuration once, on its first call, and returns that same object every time after.
 * Every source reads the archive through feeArchive and uses the fee record layout. In the search,
 * the mode word picks the HandOver that applies when a service is picked. Each HandOver pair ties
 * a control of the receiving card to the field it takes.
 */
#include "feelists.h"

#include "feecard.h"

#include "checks/identifiers.h"



namespace pratelia::fees {

using namespace lists;

namespace {

// The widget argument is ignored: every window reads the same archive. The function only has the
// shape the configurations' archivePath hook expects.
QString feeArchive(QWidget *)
{
    return archivePath();
}

// The line of a service; the search shows its ordinary fee, the
// discounted list its discounted one.
LineLayout serviceLine(const char *fee)
{
    // Only the last field differs between the two uses. The search passes "Ordinaria" and the
    // discounted list passes "Scontata", so the cost shown after "Costo: €" is the fee that window
    // is about.
    return LineLayout(layout(), {
        field("Descrizione", 40),
        text("  ID: "), field("ID", 20),
        text("  Addetto: "), field("Persona", 30),
        text("  Tel. "), field("Recapito", 18),
        text("  Costo: € "), field(fee),
    });
}

HandOver serviceForServiceCard(const char *fee)
{
    // Both service modes fill the same five controls. Only txtTariffa changes, taking the ordinary
    // or the discounted fee according to `fee`.
    return HandOver{false,
                    {{"txtID", "ID"},
                     {"txtTipologia", "Tipologia"},
                     {"txtDescrizione", "Descrizione"},
                     {"txtTariffa", fee},
                     {"txtPagamento", "Pagamento"}}};
}

} // namespace

const SearchConfig &feeSearchConfig()
{
    // A function-local static built by an immediately called lambda, so the configuration is made
    // once; the language guarantees this even when two threads make the first call together.
    static const SearchConfig config = [] {
        SearchConfig c;
        c.objectName = QStringLiteral("TfrmTrovaTariffario");
        c.caption = QStringLiteral(" Trova servizi in tariffario");
        c.source.layout = &layout();
        c.source.archivePath = feeArchive;
        c.source.printTitle = QStringLiteral("Tariffario servizi");
        c.source.line = serviceLine("Ordinaria");
        // Each criterion ties an entry control and its caption to the archive field that the
        // search matches it against.
        c.criteria = {
            {"txtID", "Codice ID servizio:", "ID"},
            {"txtTipologia", "Tipologia:", "Tipologia"},
            {"txtDescrizione", "Descrizione:", "Descrizione"},
            {"txtSpese", "Spese accessorie:", "Spese"},
            {"txtPersona", "Persona addetta:", "Persona"},
            {"txtCodFisc", "Codice fiscale:", "CodFisc"},
            {"txtUffici", "Uffici interessati:", "Uffici"},
            {"txtRequisiti", "Requisiti necessari:", "Requisiti"},
            {"txtDocumenti", "Documenti richiesti:", "Documenti"},
            {"txtNote", "Note:", "Note"},
        };
        // Unlike the other three modes, this one lists no control pairs and sets the flag to true.
        c.modes.insert(QStringLiteral("tariffario"), HandOver{true, {}});
        c.modes.insert(QStringLiteral("serviziord"), serviceForServiceCard("Ordinaria"));
        c.modes.insert(QStringLiteral("servizisco"), serviceForServiceCard("Scontata"));
        // The deadline card's txtCosto always takes the ordinary fee, never the discounted one, in
        // whichever mode the search was opened.
        c.modes.insert(QStringLiteral("scadenzario"),
                       HandOver{false,
                                {{"txtID", "ID"},
                                 {"txtTipologia", "Tipologia"},
                                 {"txtDescrizione", "Descrizione"},
                                 {"txtUffici", "Uffici"},
                                 {"txtRequisiti", "Requisiti"},
                                 {"txtDocumenti", "Documenti"},
                                 {"txtPersona", "Persona"},
                                 {"txtPagamento", "Pagamento"},
                                 {"txtCosto", "Ordinaria"},
                                 {"txtSpese", "Spese"}}});
        return c;
    }();
    return config;
}

const ExportConfig &feeExportConfig()
{
    static const ExportConfig config = [] {
        ExportConfig c;
        c.objectName = QStringLiteral("TfrmExpTariffario");
        c.caption = QStringLiteral(" Esporta tariffario servizi in Microsoft Excel");
        c.layout = &layout();
        c.archivePath = feeArchive;
        c.help = kit::HelpPage::ExpTariffario;
        // The first column names no archive field, unlike each of the other seventeen.
        c.grid = {
            {"N.", 60, true},
            {"Codice ID servizio", 180, true, "ID"},
            {"Tipologia", 250, true, "Tipologia"},
            {"Descrizione", 300, true, "Descrizione"},
            {"Tariffa ordinaria", 150, true, "Ordinaria"},
            {"Tariffa scontata", 150, true, "Scontata"},
            {"Spese accessorie", 300, true, "Spese"},
            {"Persona addetta", 250, true, "Persona"},
            {"Codice fiscale", 150, true, "CodFisc"},
            {"Tel. preferenziale", 150, true, "Recapito"},
            {"E-mail", 250, true, "Email"},
            {"Uffici interessati", 300, true, "Uffici"},
            {"Requisiti necessari", 300, true, "Requisiti"},
            {"Documenti richiesti", 300, true, "Documenti"},
            {"Modalità pagamento", 250, true, "Pagamento"},
            {"Tempi occorrenti", 250, true, "Tempi"},
            {"Note", 300, true, "Note"},
            {"Sconto", 120, true, "TarScontata"},
        };
        c.sheet.fileName = QStringLiteral("Tariffario.xls");
        c.sheet.sheetName = QStringLiteral("Tariffario Servizi");
        // The sheet starts from the grid's second column, so "N." is left out of the spreadsheet.
        // The seventeen sheet columns follow the remaining grid columns in the same order, with
        // their own widths.
        c.sheet.firstGridColumn = 1;
        c.sheet.columns = {
            {"Codice ID servizio", 200}, {"Tipologia", 250},          {"Descrizione", 300},
            {"Tariffa ordinaria", 200, CellKind::Money},
            {"Tariffa scontata", 200, CellKind::Money},
            {"Spese accessorie", 300, CellKind::Money},
            {"Persona addetta", 250},    {"Codice fiscale", 200},     {"Tel. preferenziale", 200},
            {"E-mail", 250},             {"Uffici interessati", 300}, {"Requisiti necessari", 300},
            {"Documenti richiesti", 300}, {"Modalità pagamento", 250}, {"Tempi occorrenti", 250},
            {"Note", 300},               {"Sconto", 150, CellKind::Mark},
        };
        return c;
    }();
    return config;
}

const SummaryConfig &discountedFeesConfig()
{
    static const SummaryConfig config = [] {
        SummaryConfig c;
        c.objectName = QStringLiteral("TfrmTariffeScontate");
        c.caption = QStringLiteral(" Riepilogo servizi con tariffa scontata");
        c.source.layout = &layout();
        c.source.archivePath = feeArchive;
        c.source.printTitle = QStringLiteral("Riepilogo servizi con tariffa scontata");
        c.source.line = serviceLine("Scontata");
        // The date argument is ignored; a record stays in the list only when isDiscounted holds
        // for it.
        c.keep = [](const RecordView &r, const QDate &) { return isDiscounted(r); };
        c.pick = HandOver{true, {}};
        return c;
    }();
    return config;
}

void showFeeSearch(QWidget *opener, const QString &mode)
{
    SearchWindow w(feeSearchConfig(), opener);
    // The mode is set before exec, so the window already knows how to hand over a pick when it
    // first appears.
    w.setMode(mode);
    w.centre();
    w.exec();
}

const ImportConfig &feeImportConfig()
{
    // txtID is the control whose value marks duplicates. The only per-control check turns
    // checkTaxCodeField's result for txtCodFisc into a warning.
    static const ImportConfig config{
        feeCardSpec,
        QStringLiteral("txtID"),
        {{QStringLiteral("txtCodFisc"),
          [](const QString &v) { return checks::warningOf(checks::checkTaxCodeField(v)); }}},
    };
    return config;
}

void showFeeExport(QWidget *card)
{
    // Both windows run modally and return only once they are closed.
    ExportWindow w(feeExportConfig(), card);
    w.centre();
    w.exec();
}

void showDiscountedFees(QWidget *card)
{
    SummaryListWindow w(discountedFeesConfig(), card);
    w.centre();
    w.exec();
}

} // namespace pratelia::fees
