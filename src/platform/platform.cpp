#include "platform.h"

#include "platform/printsystem.h"
#include "platform/texts.h"
#include "store/fileio.h"
#include "store/values.h"

#include <QAbstractButton>
#include <QApplication>
#include <QAudioDevice>
#include <QAudioOutput>
#include <QBuffer>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QMediaDevices>
#include <QMediaFormat>
#include <QMediaPlayer>
#include <QMessageBox>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QSplitter>
#include <QStyle>
#include <QTreeView>
#include <algorithm>

namespace pratelia {

namespace {

// The detail view's columns are made as wide as their headings and their
// contents, and the chooser as wide as its columns: the toolkit's widths
// are the English headings', and the Italian ones are longer.
void fitChooserColumns(QFileDialog &chooser)
{
    auto *tree = chooser.findChild<QTreeView *>(QStringLiteral("treeView"));
    if (!tree)
        return;
    QHeaderView *header = tree->header();
    const QAbstractItemView *details = tree;
    int total = 0;
    for (int i = 0; i < header->count(); ++i) {
        const int wanted = std::max({header->sectionSize(i), header->sectionSizeHint(i),
                                     details->sizeHintForColumn(i)});
        header->resizeSection(i, wanted);
        total += wanted;
    }
    // The side bar as wide as its places' names ("Computer", the home
    // folder), then room for the name column to grow and the frame.
    int sidebarWidth = 0;
    auto *sidebar = chooser.findChild<QAbstractItemView *>(QStringLiteral("sidebar"));
    auto *splitter = chooser.findChild<QSplitter *>(QStringLiteral("splitter"));
    if (sidebar && splitter && splitter->count() == 2) {
        sidebarWidth = sidebar->sizeHintForColumn(0) + 2 * sidebar->frameWidth()
                       + sidebar->style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 8;
        splitter->setSizes({sidebarWidth, total + 200});
    }
    const int width = total + 200 + sidebarWidth + 40;
    chooser.resize(std::max(chooser.width(), width), std::max(chooser.height(), 480));
}

class RealDialogs final : public Dialogs {
public:
    bool message(MessageKind kind, const QString &text, QWidget *parent) override
    {
        QMessageBox box(parent ? parent : QApplication::activeWindow());
        box.setWindowTitle(QStringLiteral("Pratelia"));
        // Message texts break lines as LF CR; show each pair as one break.
        QString shown = text;
        shown.replace(QLatin1String("\n\r"), QLatin1String("\n"));
        shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        box.setText(shown);
        switch (kind) {
        case MessageKind::Warning: box.setIcon(QMessageBox::Warning); break;
        case MessageKind::Error: box.setIcon(QMessageBox::Critical); break;
        case MessageKind::Information: box.setIcon(QMessageBox::Information); break;
        case MessageKind::Plain: box.setIcon(QMessageBox::NoIcon); break;
        case MessageKind::Question: box.setIcon(QMessageBox::Question); break;
        }
        if (kind == MessageKind::Question) {
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            box.setDefaultButton(QMessageBox::Yes);
            box.button(QMessageBox::Yes)->setText(QStringLiteral("Sì"));
        } else if (kind == MessageKind::Plain) {
            box.setStandardButtons(QMessageBox::Ok);
        } else {
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            box.button(QMessageBox::Cancel)->setText(QStringLiteral("Annulla"));
        }
        const int answer = box.exec();
        return !(kind == MessageKind::Question && answer == QMessageBox::No);
    }

    QString chooseFile(QWidget *parent, const QString &title, const QString &folder,
                       const QString &filter) override
    {
        // The toolkit's own chooser, so that it speaks the program's language
        // (the desktop's may not) and looks the same on every desktop.
        QFileDialog chooser(parent, title, platform::chooserStartFolder(folder, m_lastFolder),
                            filter);
        chooser.setOption(QFileDialog::DontUseNativeDialog);
        chooser.setFileMode(QFileDialog::ExistingFile);
        chooser.setAcceptMode(QFileDialog::AcceptOpen);
        fitChooserColumns(chooser);
        if (chooser.exec() != QDialog::Accepted || chooser.selectedFiles().isEmpty())
            return QString();
        const QString chosen = chooser.selectedFiles().constFirst();
        m_lastFolder = QFileInfo(chosen).absolutePath();
        return chosen;
    }

private:
    // Where the last chooser of this run found its file: the next one starts
    // there, as the user is likely to attach more from the same place.
    QString m_lastFolder;
};

class RealClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

class RealShell final : public Shell {
public:
    bool open(const QUrl &url) override { return QDesktopServices::openUrl(url); }
};

// Whether the machine can play a sound at all: a media framework that
// decodes something (its plug-ins installed) and an audio output to play on
// (a remote-desktop session, a virtual machine or a PC without a sound
// server has none). Either missing only loses the sound: making a player
// there brings the whole program down a moment later, in the back end's
// own audio thread, where nothing can catch it.
bool canPlaySounds()
{
    if (QMediaFormat().supportedFileFormats(QMediaFormat::Decode).isEmpty())
        return false;
    return !QMediaDevices::audioOutputs().isEmpty() && !QMediaDevices::defaultAudioOutput().isNull();
}

class RealSound final : public Sound {
public:
    void play(const QString &file) override
    {
        if (!canPlaySounds())
            return;
        if (!m_player) {
            m_player = new QMediaPlayer(qApp);
            m_output = new QAudioOutput(m_player);
            m_player->setAudioOutput(m_output);
            // An output that goes away while the sound plays (a sound
            // server stopped, a remote session disconnected) ends the
            // sound before the back end is left writing to nothing.
            m_devices = new QMediaDevices(m_player);
            QObject::connect(m_devices, &QMediaDevices::audioOutputsChanged, m_player, [this] {
                if (QMediaDevices::audioOutputs().isEmpty())
                    discardPlayer();
            });
        }
        m_output->setDevice(QMediaDevices::defaultAudioOutput());
        m_player->setSource(QUrl::fromLocalFile(file));
        m_player->play();
    }
    void stop() override
    {
        if (m_player)
            m_player->stop();
    }

private:
    void discardPlayer()
    {
        m_player->stop();
        m_player->deleteLater();
        m_player = nullptr;
        m_output = nullptr;
        m_devices = nullptr;
    }

    QMediaPlayer *m_player = nullptr;
    QAudioOutput *m_output = nullptr;
    QMediaDevices *m_devices = nullptr;
};

// The file a print without printer becomes: the job's name (characters a
// file name cannot hold become "-") and the date and time of printing, so
// that the next print does not replace this one; a second print within the
// same second gets a number.
QString pdfPathFor(const QString &jobName)
{
    QString fileName = jobName.trimmed();
    static const QRegularExpression notInNames(QStringLiteral(R"([\\/:*?"<>|\x00-\x1f])"));
    fileName.replace(notInNames, QStringLiteral("-"));
    if (fileName.isEmpty())
        fileName = QStringLiteral("Stampa");
    fileName += u' ' + platform::clock().now().toString(QStringLiteral("yyyy-MM-dd HH.mm.ss"));
    QString path = ArchivePath(fileName + QStringLiteral(".pdf"));
    for (int n = 2; QFileInfo::exists(path) || QFileInfo(path).isSymLink(); ++n)
        path = ArchivePath(fileName + QStringLiteral(" (%1).pdf").arg(n));
    return path;
}

class PdfPrinting final : public Printing {
public:
    bool print(const QString &jobName, QPageLayout::Orientation orientation,
               const QMarginsF &marginsMm, const Render &render) override
    {
        const QString path = pdfPathFor(jobName);
        // The document is made in memory and then written through the file
        // layer: the program folder may be shared, and a link put there is
        // never written through (a name held by one is passed over); a
        // failure leaves no half document.
        QByteArray document;
        bool ok;
        {
            QBuffer buffer(&document);
            buffer.open(QIODevice::WriteOnly);
            QPdfWriter pdf(&buffer);
            pdf.setTitle(jobName);
            pdf.setCreator(QStringLiteral("Pratelia"));
            pdf.setResolution(300);
            pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), orientation, marginsMm,
                                          QPageLayout::Millimeter));
            ok = render(pdf);
        }
        if (!ok || document.isEmpty() || !writeWholeFile(path, document))
            return false;
        // Told every time: the desktop's open action answers yes as soon as
        // it starts, also where no viewer will show anything, and the user
        // must know that no paper is coming and where the document is.
        platform::dialogs().information(
            QStringLiteral("Nessuna stampante disponibile: il documento è stato salvato nel file")
            + lineBreak() + QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()));
        platform::openPath(path);
        return true;
    }
};

class RealPrinting final : public Printing {
public:
    bool print(const QString &jobName, QPageLayout::Orientation orientation,
               const QMarginsF &marginsMm, const Render &render) override
    {
        printsystem::DefaultQueue queue;
        {
            platform::WaitCursor wait;
            // The toolkit hands a job to a queue that rejects it without a
            // word, and waits on a server that does not answer for as long
            // as it is away: the print system is asked first, with a bound.
            queue = printsystem::defaultQueue();
            if (queue.answer == printsystem::Answer::Ready)
                return printOn(queue, jobName, orientation, marginsMm, render);
        }
        if (queue.answer == printsystem::Answer::NoPrintSystem || queue.answer == printsystem::Answer::NoPrinter)
            return platform::pdfPrinting().print(jobName, orientation, marginsMm, render);
        return false;
    }

private:
    static bool printOn(const printsystem::DefaultQueue &queue, const QString &jobName,
                        QPageLayout::Orientation orientation, const QMarginsF &marginsMm, const Render &render)
    {
        const QPrinterInfo info = QPrinterInfo::printerInfo(queue.name);
        if (info.isNull())
            return false;
        {
            QPrinter printer(info, QPrinter::HighResolution);
            printer.setDocName(jobName);
            printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), orientation, marginsMm,
                                              QPageLayout::Millimeter));
            if (!render(printer) || printer.printerState() == QPrinter::Error)
                return false;
        }
        // Handed over is not printed: the job must be in the queue.
        return printsystem::jobSent(queue.name, jobName, queue.lastJob);
    }
};

template <class T>
struct Slot {
    T *installed = nullptr;
    T &get(T &real) { return installed ? *installed : real; }
};

Slot<Dialogs> g_dialogs;
Slot<Clock> g_clock;
Slot<Shell> g_shell;
Slot<Sound> g_sound;
Slot<Printing> g_printing;

} // namespace

namespace platform {

Dialogs &dialogs()
{
    static RealDialogs real;
    return g_dialogs.get(real);
}
Clock &clock()
{
    static RealClock real;
    return g_clock.get(real);
}
Shell &shell()
{
    static RealShell real;
    return g_shell.get(real);
}
Sound &sound()
{
    static RealSound real;
    return g_sound.get(real);
}
Printing &printing()
{
    static RealPrinting real;
    return g_printing.get(real);
}
WaitCursor::WaitCursor()
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

WaitCursor::~WaitCursor()
{
    QApplication::restoreOverrideCursor();
}

QString chooserStartFolder(const QString &asked, const QString &last)
{
    for (const QString &folder : {asked, last})
        if (!folder.isEmpty() && QFileInfo(folder).isDir())
            return folder;
    return QDir::homePath();
}

Printing &pdfPrinting()
{
    static PdfPrinting pdf;
    return pdf;
}

void install(Dialogs *d) { g_dialogs.installed = d; }
void install(Clock *c) { g_clock.installed = c; }
void install(Shell *s) { g_shell.installed = s; }
void install(Sound *s) { g_sound.installed = s; }
void install(Printing *p) { g_printing.installed = p; }

bool openPath(const QString &path)
{
    return shell().open(QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()));
}

} // namespace platform
} // namespace pratelia
