/*
 * Sets up the service archive's search window, Excel export, unpaid-services summary and card
 * print. Each of the first three fills a configuration that a shared window class reads, and every
 * configuration gets its archive path from the card passed in, through openYearArchive.
 * Configurations are built once, on first use, and kept for the rest of the run. Each show
 * function hands its configuration and the card to a window, centres it and runs it with exec().
 */
#include "servicelists.h"

#include "servicecard.h"

#include "kit/binding.h"
#include "kit/cardprint.h"
#include "store/values.h"

namespace pratelia::services {

using namespace lists;

QString openYearArchive(QWidget *card)
{
    // Reads the card's "lblFile" control and trims it. A null card gives an empty path rather than
    // a lookup on a missing widget.
    return card ? trimText(kit::controlText(card, QStringLiteral("lblFile"))) : QString();
}

namespace {

// The line of a service, in the search and in the unpaid list alike.
LineLayout serviceLine()
{
    // Both the search results and the unpaid summary use this line through serviceSource, so
    // changing a field here changes both lists alike.
    return LineLayout(layout(), {
        text("ID: "), field("ID", 20),
        text("  "), field("Descrizione", 35),
        text("  Data: "), field("DataRic", 10),
        text("  "), field("Cliente", 28),
        text("  CF: "), field("CodFisc", 16),
        text("  Tariffa: € "), field("Tariffa"),
    });
}

ListSource serviceSource(const QString &printTitle)
{
    ListSource s;
    s.layout = &layout();
    // Stored as a function and called later with the card, so the path reflects the card as it is
    // when the window asks, not when the configuration was built.
    s.archivePath = openYearArchive;
    s.line = serviceLine();
    s.printTitle = printTitle;
    return s;
}

} // namespace

const SearchConfig &serviceSearchConfig()
{
    // The lambda runs only on the first call, and the static keeps its result. Later calls return
    // the same object, so the windows may hold the reference.
    static const SearchConfig config = [] {
        SearchConfig c;
        c.objectName = QStringLiteral("TfrmTrovaServizi");
        c.caption = QStringLiteral(" Trova servizi in archivio");
        c.source = serviceSource(QStringLiteral("Registro servizi"));
        // The third item of each criterion is an archive field name, the same names used by
        // serviceLine and the export grid.
        c.criteria = {
            {"txtID", "Codice ID servizio:", "ID"},
            {"txtTipologia", "Tipologia:", "Tipologia"},
            {"txtDescrizione", "Descrizione:", "Descrizione"},
            {"txtStato", "Stato avanzamento:", "Stato"},
            {"txtCliente", "Cognome e nome cliente:", "Cliente"},
            {"txtCodFisc", "Codice fiscale:", "CodFisc"},
            {"txtDitta", "Denominazione Ditta:", "Ditta"},
            {"txtIva", "Partita IVA:", "Iva"},
            {"txtQuestioni", "Questioni in sospeso:", "Questioni"},
            {"txtNote", "Note:", "Note"},
        };
        // The key "servizi" must match the mode that showServiceSearch sets, or the search finds
        // no hand-over entry.
        c.modes.insert(QStringLiteral("servizi"), HandOver{true, {}});
        return c;
    }();
    return config;
}

const ExportConfig &serviceExportConfig()
{
    static const ExportConfig config = [] {
        ExportConfig c;
        c.objectName = QStringLiteral("TfrmExpServizi");
        c.caption = QStringLiteral(" Esporta registro servizi in Microsoft Excel");
        c.layout = &layout();
        c.archivePath = openYearArchive;
        c.help = kit::HelpPage::ExpServizi;
        // "N." is the only grid column without an archive field. The other 17 columns each read
        // one field.
        c.grid = {
            {"N.", 60, true},
            {"Codice ID servizio", 180, true, "ID"},
            {"Tipologia", 250, true, "Tipologia"},
            {"Descrizione", 300, true, "Descrizione"},
            {"Tariffa", 180, true, "Tariffa"},
            {"Data richiesta", 150, true, "DataRic"},
            {"Data espletamento", 150, true, "DataEsp"},
            {"Modalità di pagamento", 250, true, "Pagamento"},
            {"Cognome e nome Cliente", 250, true, "Cliente"},
            {"Codice fiscale", 200, true, "CodFisc"},
            {"Denominazione Ditta", 250, true, "Ditta"},
            {"Partita IVA", 150, true, "Iva"},
            {"Stato avanzamento", 250, true, "Stato"},
            {"Uffici contattati", 300, true, "Uffici"},
            {"Documenti prodotti", 300, true, "Documenti"},
            {"Questioni in sospeso", 300, true, "Questioni"},
            {"Note", 350, true, "Note"},
            {"Pagato", 120, true, "Pagato"},
        };
        c.sheet.fileName = QStringLiteral("Servizi.xls");
        c.sheet.sheetName = QStringLiteral("Registro Servizi");
        // The sheet starts at grid column 1, skipping "N.". The 17 sheet columns then line up with
        // grid entries 1 to 17, from "Codice ID servizio" to "Pagato".
        c.sheet.firstGridColumn = 1;
        c.sheet.columns = {
            {"Codice ID servizio", 200},   {"Tipologia", 250},
            {"Descrizione", 300},          {"Tariffa", 200, CellKind::Money},
            {"Data richiesta", 200, CellKind::Date},
            {"Data espletamento", 200, CellKind::Date},
            {"Modalità di pagamento", 300}, {"Cognome e nome Cliente", 250},
            {"Codice fiscale", 200},       {"Denominazione Ditta", 250},
            {"Partita IVA", 200},          {"Stato avanzamento", 300},
            {"Uffici contattati", 300},    {"Documenti prodotti", 300},
            {"Questioni in sospeso", 300}, {"Note", 300},
            {"Pagato", 150, CellKind::Mark},
        };
        return c;
    }();
    return config;
}

const SummaryConfig &unpaidServicesConfig()
{
    static const SummaryConfig config = [] {
        SummaryConfig c;
        c.objectName = QStringLiteral("TfrmNonPagati");
        c.caption = QStringLiteral(" Riepilogo servizi non saldati");
        c.source = serviceSource(QStringLiteral("Riepilogo servizi non saldati"));
        // The date argument is ignored: a record is kept exactly when isUnpaid says so.
        c.keep = [](const RecordView &r, const QDate &) { return isUnpaid(r); };
        c.pick = HandOver{true, {}};
        return c;
    }();
    return config;
}

void showServiceSearch(QWidget *card)
{
    SearchWindow w(serviceSearchConfig(), card);
    // Selects the mode registered under the same key in serviceSearchConfig.
    w.setMode(QStringLiteral("servizi"));
    w.centre();
    w.exec();
}

void showServiceExport(QWidget *card)
{
    ExportWindow w(serviceExportConfig(), card);
    w.centre();
    w.exec();
}

void showUnpaidServices(QWidget *card)
{
    SummaryListWindow w(unpaidServicesConfig(), card);
    w.centre();
    w.exec();
}

void showServiceCardPrint(QWidget *card)
{
    // The card print uses the shared card-print window directly, with no configuration of its own.
    kit::showCardPrintWindow(card, QStringLiteral("TfrmStampaServizio"),
                             QStringLiteral("Stampa della scheda del servizio visualizzata, così "
                                            "come appare sullo schermo."),
                             serviceCardPrint());
}

} // namespace pratelia::services
