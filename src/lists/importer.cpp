#include "importer.h"

#include "kit/fieldrules.h"
#include "store/codepage.h"
#include "store/record.h"
#include "store/recordfile.h"
#include "store/values.h"

#include <QHash>
#include <QSet>

namespace pratelia::lists {

using kit::CardField;
using kit::CardSpec;
using kit::CardValues;

void ImportedRecords::fill(qsizetype i, char *bytes) const
{
    for (const Value &v : m_rows.at(i)) {
        const Field &f = m_layout->field(v.field);
        encodeShortText(bytes + f.offset, f.capacity, v.text);
    }
}

Record ImportedRecords::at(qsizetype i) const
{
    QByteArray bytes(m_layout->recordSize(), '\0');
    fill(i, bytes.data());
    return Record(*m_layout, bytes);
}

int ImportResult::errors() const
{
    int n = 0;
    for (const ImportProblem &p : problems)
        n += p.kind == ImportProblem::Error;
    return n;
}

namespace {

QString headerKey(QStringView text)
{
    QString key = text.trimmed().toString();
    while (key.endsWith(u':'))
        key.chop(1);
    return key.simplified().toCaseFolded();
}

// A field that an import may fill: a record field the user types or
// picks on the card. The hidden labels (the attached files) and the
// document field name copies in the attachments folder, which an import
// does not bring along.
bool importable(const CardSpec &card, const CardField &f)
{
    return !f.field.isEmpty() && f.kind != kit::FieldKind::Label
           && f.control != card.documentField;
}

// Line breaks and tabs inside a spreadsheet cell: an edit field holds one
// line, so each run of them becomes one blank, as a paste into the field
// would leave it readable.
QString oneLine(const QString &text)
{
    QString out;
    out.reserve(text.size());
    bool inBreak = false;
    for (QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f) {
            if (!inBreak)
                out.append(u' ');
            inBreak = true;
        } else {
            out.append(c);
            inBreak = false;
        }
    }
    return out;
}

// An amount as spreadsheets write it, as the card's amount field takes
// it: "1500", "1500,5", "1.500,00" (the thousands dots of Italian Excel
// are left out), "€ 1.500,00". Nothing when it cannot be read that way.
std::optional<QString> amountText(QString text)
{
    if (text.startsWith(u'€'))
        text = text.mid(1).trimmed();
    if (text.endsWith(u'€'))
        text = text.chopped(1).trimmed();
    const qsizetype comma = text.indexOf(u',');
    const QStringView whole = QStringView(text).left(comma < 0 ? text.size() : comma);
    const QStringView decimals = comma < 0 ? QStringView() : QStringView(text).mid(comma + 1);
    auto digits = [](QStringView t) {
        for (QChar c : t)
            if (c < u'0' || c > u'9')
                return false;
        return true;
    };
    if (!digits(decimals) || (whole.isEmpty() && decimals.isEmpty()))
        return std::nullopt;
    if (whole.contains(u'.')) {
        // Groups of three after the first group of one to three digits.
        const QList<QStringView> groups = whole.split(u'.');
        for (qsizetype i = 0; i < groups.size(); ++i) {
            const qsizetype n = groups.at(i).size();
            if (!digits(groups.at(i)) || (i == 0 ? (n < 1 || n > 3) : n != 3))
                return std::nullopt;
        }
        text.remove(u'.');
    } else if (!digits(whole)) {
        return std::nullopt;
    }
    return NormaliseMoneyText(text);
}

QString flatten(const QString &message)
{
    QString text = message;
    text.replace(QStringLiteral("\n\r\n\r"), QStringLiteral(" "));
    text.replace(QStringLiteral("\r\n\r\n"), QStringLiteral(" "));
    return oneLine(text).simplified();
}

struct Column {
    int index;
    const CardField *field;
    int limit = 0;
    int place = 0; // the field's place among the card's record fields
};

} // namespace

QStringList columnNames(const CardField &field)
{
    QStringList names{headerKey(field.field)};
    if (!field.caption.isEmpty()) {
        const QString whole = headerKey(QString(field.caption).remove(u':'));
        names.append(whole);
        const qsizetype colon = field.caption.indexOf(u':');
        if (colon > 0)
            names.append(headerKey(QStringView(field.caption).left(colon)));
    }
    names.removeDuplicates();
    return names;
}

namespace {

// What the card would hold for `raw` in field `f`: the text, or the
// reason it cannot take it.
struct Cell {
    QString text;
    QString error;
};

Cell cardText(const CardField &f, const QString &raw, int limit)
{
    // Most cells are plain ASCII: they need none of the work below.
    bool plain = true;
    for (QChar c : raw)
        plain = plain && c.unicode() >= 0x20 && c.unicode() < 0x7f;
    QString text = raw;
    if (!plain) {
        text = codepage::storable(oneLine(text));
        for (QChar c : text) {
            if (c.unicode() >= 0x80 && !codepage::representable(QStringView(&c, 1)))
                return {{},
                        QStringLiteral("il carattere «%1» non può essere conservato in archivio")
                            .arg(c)};
        }
    }
    text = trimText(text);
    switch (f.kind) {
    case kit::FieldKind::Check: {
        const QString k = text.toCaseFolded();
        if (k == u"sì" || k == u"si" || k == u"s" || k == u"x" || k == u"1")
            return {kit::flagText(true), {}};
        if (k.isEmpty() || k == u"no" || k == u"n" || k == u"0")
            return {kit::flagText(false), {}};
        return {{}, QStringLiteral("«%1» non è né «Sì» né «No»").arg(text)};
    }
    case kit::FieldKind::ChoiceBox:
    case kit::FieldKind::Radio: {
        if (text.isEmpty())
            return {text, {}};
        for (const QString &item : f.items) {
            const QString value = item.section(u'=', -1);
            if (value.compare(text, Qt::CaseInsensitive) == 0)
                return {value, {}};
        }
        return {{}, QStringLiteral("«%1» non è tra le voci dell'elenco").arg(text)};
    }
    case kit::FieldKind::Date:
        if (!text.isEmpty() && !IsValidDate(text))
            return {{}, QStringLiteral("la data %1 non esiste (formato gg/mm/aaaa)").arg(text)};
        return {text.isEmpty() ? text : formatDate(parseDate(text)), {}};
    default:
        break;
    }
    QString value = text;
    if (f.rules.input & kit::Amount) {
        const auto amount = amountText(text);
        if (!amount)
            return {{}, QStringLiteral("l'importo «%1» non è leggibile").arg(text)};
        value = *amount;
    } else if ((f.rules.input & kit::DigitsOnly) && !IsAllDigits(text)) {
        return {{}, QStringLiteral("«%1» non è fatto di sole cifre").arg(text)};
    }
    if (value.size() > limit)
        return {{}, QStringLiteral("%1 caratteri, il campo ne contiene al massimo %2")
                        .arg(value.size())
                        .arg(limit)};
    // Upper-casing and trimming as the field applies them to typed text.
    if (f.rules.input & (kit::UpperTyped | kit::TrimTyped)) {
        if (const auto edited = kit::acceptEdit(f.rules, QString(), value, int(value.size())))
            value = edited->text;
    }
    return {value, {}};
}

// The key a duplicate is told by: its letters in upper case, blanks aside.
QString keyOf(const QString &value)
{
    return trimText(value).toUpper();
}

} // namespace

ImportResult checkImport(const ImportConfig &config, const CsvTable &table,
                         const QString &archive, const QDate &today, bool keepDuplicates)
{
    ImportResult result;
    auto problem = [&](ImportProblem::Kind kind, int line, const QString &column,
                       const QString &text) {
        result.problems.append(ImportProblem{kind, line, column, text});
    };
    if (!table.error.isEmpty()) {
        problem(ImportProblem::Error, table.errorLine, {}, table.error);
        return result;
    }
    if (table.rows.isEmpty()) {
        problem(ImportProblem::Error, 0, {}, QStringLiteral("il file non contiene la riga di intestazione"));
        return result;
    }
    const CardSpec &card = config.card();
    const RecordLayout &layout = *card.layout;

    // The header: each column names one field of the card, once.
    // A field's own name always means that field ("Scadenza" is the next
    // instalment's date, though the card's expiry caption reads
    // "Scadenza:"); then the captions beside the fields; last a check
    // box's own text ("Tariffa scontata" is the discounted fee's caption
    // before it is the box's). Two fields of the same rank with one name:
    // the name means neither.
    QHash<QString, const CardField *> byName;
    QHash<QString, int> rankOf;
    QSet<QString> ambiguous;
    auto offer = [&](const QString &name, const CardField *f, int rank) {
        auto it = byName.find(name);
        if (it == byName.end()) {
            byName.insert(name, f);
            rankOf.insert(name, rank);
        } else if (it.value() != f && rankOf.value(name) == rank) {
            ambiguous.insert(name);
        }
    };
    for (int rank = 0; rank < 3; ++rank) {
        for (const CardField &f : card.fields) {
            if (!importable(card, f))
                continue;
            const bool check = f.kind == kit::FieldKind::Check;
            const QStringList names = columnNames(f);
            for (qsizetype i = 0; i < names.size(); ++i) {
                const int r = i == 0 ? 0 : check ? 2 : 1;
                if (r == rank)
                    offer(names.at(i), &f, rank);
            }
        }
    }
    const CsvRow &header = table.rows.first();
    QVector<Column> columns;
    QHash<const CardField *, QString> taken;
    for (int i = 0; i < header.cells.size(); ++i) {
        const QString title = header.cells.at(i).trimmed();
        const QString key = headerKey(title);
        if (key.isEmpty())
            continue;
        if (ambiguous.contains(key)) {
            problem(ImportProblem::Error, header.line, title,
                    QStringLiteral("l'intestazione vale per più campi: usare il nome del campo"));
            continue;
        }
        const CardField *f = byName.value(key);
        if (!f) {
            problem(ImportProblem::Note, header.line, title,
                    QStringLiteral("colonna ignorata: non corrisponde a nessun campo della scheda"));
            continue;
        }
        if (taken.contains(f)) {
            problem(ImportProblem::Error, header.line, title,
                    QStringLiteral("il campo %1 ha già la colonna «%2»").arg(f->field, taken.value(f)));
            continue;
        }
        taken.insert(f, title);
        const int capacity = layout.field(layout.require(f->field)).capacity;
        const int limit = f->rules.typingLimit > 0 ? std::min(f->rules.typingLimit, capacity)
                                                   : capacity;
        columns.append(Column{i, f, limit});
    }

    // The keys already in the archive, for the duplicates.
    QHash<QString, int> keys;
    const CardField *keyField = nullptr;
    for (const Column &c : columns)
        if (c.field->control == config.keyControl)
            keyField = c.field;
    keys.reserve(table.rows.size());
    if (keyField && !archive.isEmpty()) {
        const int index = layout.require(keyField->field);
        scanArchive(archive, layout, [&](const RecordView &r, int number) {
            const QString key = keyOf(r.text(index));
            if (!key.isEmpty() && !keys.contains(key))
                keys.insert(key, number);
            return true;
        });
    }

    // Each record field of the card, where it lands in the record (found
    // once), and what a new card holds there.
    struct Slot {
        const CardField *field;
        int index;
    };
    QVector<Slot> places;
    QVector<QString> blankTexts;
    const CardValues blank = kit::blankValues(card, today);
    for (const CardField &f : card.fields) {
        if (!f.field.isEmpty()) {
            places.append(Slot{&f, layout.require(f.field)});
            blankTexts.append(blank.value(f.control));
        }
    }
    for (Column &c : columns)
        for (qsizetype i = 0; i < places.size(); ++i)
            if (places.at(i).field == c.field)
                c.place = int(i);
    // The card's values of a row, with a pointer to each field's value so
    // that a row fills them without hashing; a row puts back only what the
    // row before changed.
    CardValues values;
    QVector<QString *> valueAt;
    QVector<const QChar *> expected; // what each value held once filled
    QVector<int> touched;            // places that differ from a new card
    auto resetValues = [&] {
        values.clear();
        valueAt.clear();
        expected.clear();
        touched.clear();
        for (qsizetype i = 0; i < places.size(); ++i)
            values.insert(places.at(i).field->control, blankTexts.at(i));
        for (const Slot &slot : places) {
            valueAt.append(&values[slot.field->control]);
            expected.append(valueAt.constLast()->constData());
        }
    };
    resetValues();
    result.records = ImportedRecords(&layout);
    result.records.reserve(table.rows.size() - 1);
    for (qsizetype r = 1; r < table.rows.size(); ++r) {
        const CsvRow &row = table.rows.at(r);
        ++result.rows;
        bool failed = false;
        for (qsizetype i = header.cells.size(); i < row.cells.size(); ++i) {
            if (!row.cells.at(i).trimmed().isEmpty()) {
                problem(ImportProblem::Error, row.line, {},
                        QStringLiteral("la riga ha più celle dell'intestazione"));
                failed = true;
                break;
            }
        }
        if (values.size() != valueAt.size()) { // a check added a value of its own
            resetValues();
        } else {
            for (int p : touched) {
                *valueAt.at(p) = blankTexts.at(p);
                expected[p] = valueAt.at(p)->constData();
            }
            touched.clear();
        }
        for (const Column &c : columns) {
            const QString raw = c.index < row.cells.size() ? row.cells.at(c.index) : QString();
            if (trimmedView(raw).isEmpty())
                continue; // as on a new card
            Cell cell = cardText(*c.field, raw, c.limit);
            if (!cell.error.isEmpty()) {
                problem(ImportProblem::Error, row.line, header.cells.at(c.index).trimmed(), cell.error);
                failed = true;
                continue;
            }
            *valueAt.at(c.place) = std::move(cell.text);
            expected[c.place] = valueAt.at(c.place)->constData();
            touched.append(c.place);
        }
        if (failed)
            continue;
        const std::optional<kit::SaveRefusal> refusal =
            card.refuseSave ? card.refuseSave(values) : kit::firstMissing(card.mandatory, values);
        // The checks may fill values the save derives: those go into the
        // record too, and are put back before the next row.
        if (values.size() == valueAt.size()) {
            for (qsizetype i = 0; i < places.size(); ++i)
                if (valueAt.at(i)->constData() != expected.at(i) && !touched.contains(int(i)))
                    touched.append(int(i));
        }
        if (refusal) {
            problem(ImportProblem::Error, row.line, taken.value(kit::findField(card, refusal->focus)),
                    flatten(refusal->text));
            continue;
        }
        for (const ImportCheck &check : config.checks) {
            const QString value = trimText(values.value(check.control));
            if (value.isEmpty())
                continue;
            if (const auto warning = check.check(value))
                problem(ImportProblem::Warning, row.line,
                        taken.value(kit::findField(card, check.control)), flatten(*warning));
        }
        if (keyField) {
            const QString key = keyOf(values.value(keyField->control));
            if (!key.isEmpty()) {
                const int earlier = keys.value(key, 0);
                if (earlier && !keepDuplicates) {
                    problem(ImportProblem::Duplicate, row.line, taken.value(keyField),
                            earlier > 0 ? QStringLiteral("%1 è già nella scheda %2 dell'archivio: riga saltata")
                                              .arg(values.value(keyField->control))
                                              .arg(earlier)
                                        : QStringLiteral("%1 è già alla riga %2 del file: riga saltata")
                                              .arg(values.value(keyField->control))
                                              .arg(-earlier));
                    ++result.duplicates;
                    continue;
                }
                if (!earlier)
                    keys.insert(key, -row.line);
            }
        }
        QVector<ImportedRecords::Value> filled; // the others stay empty
        filled.reserve(values.size());
        const bool inPlace = values.size() == valueAt.size();
        for (qsizetype i = 0; i < places.size(); ++i) {
            const QString stored = kit::storedValue(
                *places.at(i).field,
                inPlace ? *valueAt.at(i) : values.value(places.at(i).field->control));
            if (!stored.isEmpty())
                filled.append({places.at(i).index, stored});
        }
        result.records.append(std::move(filled));
    }
    return result;
}

int appendImport(const QString &archive, const ImportedRecords &records)
{
    if (records.isEmpty())
        return 0;
    RecordFile file;
    file.openOrCreate(archive, records.layout());
    const int first = file.appendAll(records.size(), [&](qsizetype i, int, char *bytes) {
        records.fill(i, bytes);
    });
    file.close();
    return first;
}

} // namespace pratelia::lists
