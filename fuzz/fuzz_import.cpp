// A spreadsheet's CSV file as the import reads it: any bytes are read as a
// table or refused with a reason and a line, and every row the import would
// append is a card its card window would save unchanged.
#include "clients/clientlistconfig.h"
#include "fees/feelists.h"
#include "lists/csvreader.h"
#include "lists/importer.h"

#include <QByteArray>
#include <QDate>

#include <cstdint>
#include <cstdlib>

using namespace pratelia;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 1)
        return 0;
    const lists::ImportConfig &config =
        data[0] & 1 ? fees::feeImportConfig() : clients::clientImportConfig();
    const QByteArray bytes(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));
    const lists::CsvTable table = lists::readCsv(bytes);
    if (!table.error.isEmpty() && table.errorLine < 1)
        std::abort(); // a refusal always names its line
    int last = 0;
    for (const lists::CsvRow &row : table.rows) {
        if (row.line <= last)
            std::abort(); // rows in file order, each on a line of its own
        last = row.line;
    }
    const lists::ImportResult result =
        lists::checkImport(config, table, QString(), QDate(2024, 5, 10), data[0] & 2);
    if (result.records.size() + result.duplicates > result.rows)
        std::abort();
    const kit::CardSpec &card = config.card();
    for (qsizetype i = 0; i < result.records.size(); ++i) {
        const Record record = result.records.at(i);
        // Loaded on the card, the record passes the card's own checks, and
        // saved from there it is the same record.
        kit::CardValues values = kit::valuesFromRecord(card, record.view(), 0);
        const auto refusal =
            card.refuseSave ? card.refuseSave(values) : kit::firstMissing(card.mandatory, values);
        if (refusal || kit::recordFromValues(card, values).bytes() != record.bytes())
            std::abort();
    }
    return 0;
}
