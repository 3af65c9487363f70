// Makes the files the installation puts beside the program: the manual
// "Guida.pdf" (the help pages, laid out as a booklet), the password store
// with the password for first access, the alert sound as a WAV to be
// encoded, the program's icon and a copy of the toolkit's Italian texts
// (which then travel with a copied program folder). At installation it also writes the
// desktop entry for the program folder.
//   pratelia-assets FOLDER
//   pratelia-assets --desktop-entry PROGRAM_FOLDER FILE
#include "desktopentry.h"

#include "kit/conventions.h"
#include "kit/help.h"
#include "app/password.h"
#include "app/translation.h"
#include "platform/inifile.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QPainter>
#include <QPdfWriter>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextStream>
#include <QtEndian>
#include <cmath>

using namespace pratelia;
using kit::HelpPage;

namespace {

// The password written by the installation.
const QString kFirstAccess = QStringLiteral("PRATELIA");

// Every help text passes through here before it goes into the HTML, so a "<" or "&" in a help body
// prints as itself instead of being read as markup.
QString escaped(const QString &t)
{
    return t.toHtmlEscaped();
}

// A help body separates paragraphs with a blank line written as CR LF CR LF, and each piece
// becomes one paragraph. Empty pieces are kept, so a body ending in that separator gives an empty
// last paragraph.
QStringList paragraphs(HelpPage page)
{
    return kit::helpBody(page).split(QStringLiteral("\r\n\r\n"));
}

QString picture(QTextDocument &doc, const QString &name, int size)
{
    const QString url = QStringLiteral("img://") + name;
    doc.addResource(QTextDocument::ImageResource, QUrl(url),
                    kit::commandIcon(name).pixmap(QSize(size * 2, size * 2)).toImage());
    return QStringLiteral("<img src='%1' width='%2' height='%2'>").arg(url).arg(size);
}

// A titled block: a heading at the given level, then one paragraph per string, all escaped. The
// chapters use it at level 2 for their follow-on pages.
QString section(const QString &title, const QStringList &paras, int level)
{
    QString html = QStringLiteral("<h%1>%2</h%1>").arg(level).arg(escaped(title));
    for (const QString &p : paras)
        html += QStringLiteral("<p>") + escaped(p) + QStringLiteral("</p>");
    return html;
}

// One application chapter of the manual: its help page, the icon name shown beside its title, and
// the pages appended below it as subsections.
struct Chapter {
    HelpPage page;
    QString picture;
    QList<HelpPage> more; // the export and list pages of the same application
};

// Builds the whole manual as one HTML document: cover, general part, shared commands table, then
// one chapter per application. It lays that document out in A4-sized slices and paints them one by
// one onto a PDF writer, with a rule and page number on every page except the first. It returns
// false when the painter cannot start on the file, else what ending the painter reports.
bool writeManual(const QString &path)
{
    QTextDocument doc;
    doc.setDefaultStyleSheet(QStringLiteral(
        "body { font-family: 'DejaVu Sans'; font-size: 10.5pt; color: #26323f; }"
        "h1 { font-size: 20pt; color: #1f3f66; margin-top: 0; }"
        "h2 { font-size: 13pt; color: #2b5d92; margin-top: 14px; }"
        "p { margin-bottom: 7px; line-height: 130%; }"
        "td { padding: 4px; vertical-align: middle; }"
        ".cover { font-size: 34pt; font-weight: bold; color: #1f3f66; }"
        ".subtitle { font-size: 14pt; color: #51606f; }"));

    // The cover fills the first page; each later level-1 heading starts a new page through its
    // page-break style.
    QString html = QStringLiteral("<body>");
    // Cover.
    html += QStringLiteral("<p align='center'><br><br><br>") + picture(doc, QStringLiteral("pratelia"), 160)
        + QStringLiteral("</p><p align='center' class='cover'>Pratelia</p>"
                         "<p align='center' class='subtitle'>Guida all'utilizzo del software</p>"
                         "<p align='center'>Versione 1.0</p>");

    // The general part of the guide: what comes before and after the six
    // application pages it includes.
    QString general = kit::helpBody(HelpPage::Generale);
    // This list's order is the order of the chapters in the manual.
    const QList<Chapter> chapters{
        {HelpPage::Anagrafica, QStringLiteral("anagrafica"), {HelpPage::ExpClienti}},
        {HelpPage::Tariffario, QStringLiteral("tariffario"), {HelpPage::ExpTariffario}},
        {HelpPage::Scadenzario, QStringLiteral("scadenze"), {HelpPage::VisteScadenze, HelpPage::ExpScadenzario}},
        {HelpPage::Servizi, QStringLiteral("registro"), {HelpPage::ExpServizi}},
        {HelpPage::RiepCosti, QStringLiteral("riepilogo"), {}},
        {HelpPage::Protocollo, QStringLiteral("protocollo"), {HelpPage::ExpProtocollo, HelpPage::RiepProtocollo}},
    };
    // The general help body holds each application page's text followed by a blank-line separator.
    // Removing those copies leaves only what comes before and after them, so each application text
    // appears once, in its own chapter. A page text that ends the body without a following
    // separator is not removed.
    for (const Chapter &c : chapters)
        general.replace(kit::helpBody(c.page) + QStringLiteral("\r\n\r\n"), QString());
    html += QStringLiteral("<h1 style='page-break-before: always'>") + picture(doc, QStringLiteral("guida"), 32)
        + QStringLiteral("&nbsp; ") + escaped(kit::helpTitle(HelpPage::Generale)) + QStringLiteral("</h1>");
    for (const QString &p : general.split(QStringLiteral("\r\n\r\n")))
        html += QStringLiteral("<p>") + escaped(p) + QStringLiteral("</p>");

    // The commands every window shares.
    const QList<QPair<QString, QString>> commands{
        {QStringLiteral("nuovo"), QStringLiteral("Nuovo: prepara la schermata per una nuova scheda.")},
        {QStringLiteral("salva"), QStringLiteral("Salva: registra la scheda corrente in archivio.")},
        {QStringLiteral("trova"), QStringLiteral("Trova: cerca una scheda in archivio.")},
        {QStringLiteral("primo"), QStringLiteral("Primo: mostra la prima scheda in archivio.")},
        {QStringLiteral("indietro"), QStringLiteral("Indietro: mostra la scheda precedente.")},
        {QStringLiteral("avanti"), QStringLiteral("Avanti: mostra la scheda successiva.")},
        {QStringLiteral("ultimo"), QStringLiteral("Ultimo: mostra l'ultima scheda in archivio.")},
        {QStringLiteral("duplica"), QStringLiteral("Duplica: copia la scheda in una nuova scheda.")},
        {QStringLiteral("cartella"), QStringLiteral("Cartella: apre la cartella abbinata alla scheda.")},
        {QStringLiteral("file"), QStringLiteral("File: allega fino a tre file alla scheda.")},
        {QStringLiteral("stampa"), QStringLiteral("Stampa: stampa la scheda corrente.")},
        {QStringLiteral("esporta"), QStringLiteral("Esporta: esporta l'archivio in Microsoft Excel.")},
        {QStringLiteral("guida"), QStringLiteral("Guida: mostra la guida in linea della finestra.")},
        {QStringLiteral("esci"), QStringLiteral("Esci: chiude la finestra e torna al menu principale.")},
    };
    html += QStringLiteral("<h2>I comandi delle schede</h2><table cellspacing='0'>");
    for (const auto &[icon, text] : commands)
        html += QStringLiteral("<tr><td>") + picture(doc, icon, 22) + QStringLiteral("</td><td>") + escaped(text)
            + QStringLiteral("</td></tr>");
    html += QStringLiteral("</table>");

    // Each chapter starts on a new page with a 36-unit icon, then its own paragraphs, then its
    // follow-on pages. For example, Scadenzario gets two subsections and RiepCosti none.
    for (const Chapter &c : chapters) {
        html += QStringLiteral("<h1 style='page-break-before: always'>") + picture(doc, c.picture, 36)
            + QStringLiteral("&nbsp; ") + escaped(kit::helpTitle(c.page)) + QStringLiteral("</h1>");
        for (const QString &p : paragraphs(c.page))
            html += QStringLiteral("<p>") + escaped(p) + QStringLiteral("</p>");
        for (HelpPage more : c.more)
            html += section(kit::helpTitle(more), paragraphs(more), 2);
    }
    html += QStringLiteral("</body>");
    doc.setHtml(html);

    QPdfWriter pdf(path);
    pdf.setTitle(QStringLiteral("Pratelia - Guida all'utilizzo del software"));
    pdf.setCreator(QStringLiteral("Pratelia"));
    pdf.setResolution(300);
    // The page is A4 portrait with 20 mm margins left and right and 18 mm top and bottom.
    pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(20, 18, 20, 18),
                                  QPageLayout::Millimeter));
    // The document is laid out in screen units (96 per inch) and scaled to
    // the writer's resolution.
    const qreal scale = pdf.resolution() / 96.0;
    // Screen units kept free below the text on each page for the footer rule and page number.
    const qreal footer = 40;
    // The printable area in screen units, with the footer taken off the height. For example, A4
    // width less margins is 170 mm, about 6.69 in, which is about 2008 pixels at 300 dpi; divided
    // by 3.125 that is about 642 units.
    const QSizeF page(pdf.width() / scale, pdf.height() / scale - footer);
    // Fixing the page size makes the document paginate into slices of this height, which pageCount
    // then counts.
    doc.setPageSize(page);
    QPainter p(&pdf);
    // An inactive painter means the PDF could not be started, so nothing is drawn.
    if (!p.isActive())
        return false;
    // From here on all drawing is in screen units and the writer's resolution absorbs the scale.
    p.scale(scale, scale);
    const int pages = doc.pageCount();
    for (int i = 0; i < pages; ++i) {
        if (i > 0)
            pdf.newPage();
        p.save();
        // Shifting up by i page heights puts slice i at the top of the sheet. The clip rectangle
        // selects only that slice; for example, page 2 draws document heights from one page height
        // to two.
        p.translate(0, -i * page.height());
        doc.drawContents(&p, QRectF(0, i * page.height(), page.width(), page.height()));
        p.restore();
        // The cover (i = 0) gets no footer, so the first footer printed reads 2.
        if (i > 0) {
            p.setPen(QPen(QColor(0x8d, 0x9a, 0xa8), 0.8));
            QFont f(QStringLiteral("DejaVu Sans"));
            f.setPixelSize(10);
            p.setFont(f);
            // The rule sits 12 units below the text area and the number fills the band from 14 to
            // 40 units, aligned right.
            p.drawLine(QPointF(0, page.height() + 12), QPointF(page.width(), page.height() + 12));
            p.drawText(QRectF(0, page.height() + 14, page.width(), footer - 14), Qt::AlignRight | Qt::AlignVCenter,
                       QStringLiteral("Pratelia - Guida all'utilizzo del software   %1").arg(i + 1));
        }
    }
    // Ending the painter finishes the PDF, and its result is the function's result.
    return p.end();
}

// A soft two-note chime, 16-bit mono PCM.
bool writeChime(const QString &path)
{
    // At 22050 samples per second, the first note (0.32 s) is 7056 samples. The second is 1.6
    // times longer: int(11289.6) = 11289 samples. That makes 18345 samples, or 36690 bytes.
    constexpr int rate = 22050;
    const double notes[] = {880.0, 1318.5};
    const double noteLength = 0.32;
    QByteArray samples;
    for (int n = 0; n < 2; ++n) {
        const int count = int(rate * noteLength * (n == 1 ? 1.6 : 1.0));
        for (int i = 0; i < count; ++i) {
            const double t = double(i) / rate;
            // The volume rises linearly over the first 8 ms, about 176 samples. It then decays
            // exponentially, faster in the first note than in the second.
            const double attack = std::min(1.0, t / 0.008);
            const double envelope = attack * std::exp(-t * (n == 1 ? 4.5 : 7.0));
            // The fundamental plus its second and third harmonics, weighted 0.62, 0.22 and 0.08.
            // Their sum never exceeds 0.92, and with the 0.8 below the peak stays under 0.74 of
            // full scale, so the 16-bit sample cannot overflow.
            const double v = envelope
                * (0.62 * std::sin(2 * M_PI * notes[n] * t) + 0.22 * std::sin(2 * M_PI * notes[n] * 2 * t)
                   + 0.08 * std::sin(2 * M_PI * notes[n] * 3 * t));
            const qint16 s = qint16(std::lround(v * 0.8 * 32767));
            char le[2];
            qToLittleEndian(s, le);
            samples.append(le, 2);
        }
    }
    QByteArray wav;
    auto u32 = [&](quint32 v) {
        char b[4];
        qToLittleEndian(v, b);
        wav.append(b, 4);
    };
    auto u16 = [&](quint16 v) {
        char b[2];
        qToLittleEndian(v, b);
        wav.append(b, 2);
    };
    // The standard 44-byte RIFF header: the RIFF size is 36 plus the data size (36726 for 36690
    // data bytes). Then come a 16-byte fmt chunk with format 1 (PCM), one channel, the rate, a
    // byte rate of rate times 2, a block of 2 bytes and 16 bits per sample, and finally the data
    // chunk with its size.
    wav += "RIFF";
    u32(36 + quint32(samples.size()));
    wav += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    wav += "data";
    u32(quint32(samples.size()));
    wav += samples;
    QFile f(path);
    // Success needs the whole buffer written; the file is closed when f goes out of scope.
    return f.open(QIODevice::WriteOnly) && f.write(wav) == wav.size();
}

} // namespace

// The desktop entry of the program installed in `folder`, written to
// `file` (UTF-8, as desktop entries are).
int writeDesktopEntry(const QString &folder, const QString &file)
{
    // The folder is checked first, so an unusable name writes nothing at all.
    if (!app::fitsDesktopEntry(folder)) {
        QTextStream(stderr) << "pratelia-assets: the folder name cannot be written into a desktop entry: "
                            << folder << "\n";
        return 1;
    }
    QFile f(file);
    const QByteArray entry = app::desktopEntry(folder).toUtf8();
    // Truncate removes any longer old entry, and flush makes a write error show up before success
    // is reported.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(entry) != entry.size() || !f.flush()) {
        QTextStream(stderr) << "pratelia-assets: could not write " << file << "\n";
        return 1;
    }
    return 0;
}

int main(int argc, char **argv)
{
    // The desktop-entry mode returns before any QApplication exists, so it needs none.
    if (argc >= 2 && qstrcmp(argv[1], "--desktop-entry") == 0) {
        if (argc != 4) {
            QTextStream(stderr) << "usage: pratelia-assets --desktop-entry PROGRAM_FOLDER FILE\n";
            return 2;
        }
        return writeDesktopEntry(QFile::decodeName(argv[2]), QFile::decodeName(argv[3]));
    }
    // The manual, icon and chime steps below need the application object, for fonts, icons and
    // pixmaps.
    QApplication app(argc, argv);
    if (argc < 2) {
        QTextStream(stderr) << "usage: pratelia-assets FOLDER\n";
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(out.path());
    // Each later step runs even when an earlier one failed. Writing the call before "&& ok" keeps
    // it from being skipped by short-circuiting.
    bool ok = writeManual(out.filePath(QStringLiteral("Guida.pdf")));
    // Removing the store first means the written file holds only the first-access value, not the
    // contents of an earlier run.
    QFile::remove(out.filePath(QStringLiteral("unins000.dll")));
    ok = writeIniValue(out.filePath(QStringLiteral("unins000.dll")), QStringLiteral("Accesso"),
                       QStringLiteral("Valore"), app::ScramblePassword(kFirstAccess))
        && ok;
    ok = writeChime(out.filePath(QStringLiteral("Avviso.wav"))) && ok;
    ok = kit::commandIcon(QStringLiteral("pratelia")).pixmap(QSize(256, 256)).save(out.filePath(QStringLiteral("pratelia.png")))
        && ok;
    const QString translation = app::toolkitTranslationName();
    // QFile::copy does not overwrite an existing file, so any earlier copy is removed first.
    QFile::remove(out.filePath(translation));
    ok = QFile::copy(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + u'/' + translation,
                     out.filePath(translation))
        && ok;
    if (!ok)
        QTextStream(stderr) << "pratelia-assets: could not write every file in " << out.path() << "\n";
    return ok ? 0 : 1;
}
