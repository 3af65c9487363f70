// The toolkit's own texts in Italian: which translation file the program
// loads (the program folder's copy first), the context menu of an edit
// field and the file chooser once it is loaded.
#include "app/translation.h"
#include "platform/platform.h"
#include "support/tempfolder.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

using namespace pratelia;
using pratelia::testing::TempProgramFolder;

namespace {

// A menu entry or a label as the user reads it: no accelerator mark, no
// shortcut.
QString shown(QString text)
{
    return text.section(u'\t', 0, 0).remove(u'&');
}

} // namespace

class TestTranslation : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void programFolderCopyFirst();
    void editFieldMenuSpeaksItalian();
    void fileChooserSpeaksItalian();
};

void TestTranslation::programFolderCopyFirst()
{
    TempProgramFolder home;
    const QString toolkits =
        QLibraryInfo::path(QLibraryInfo::TranslationsPath) + u'/' + app::toolkitTranslationName();
    QVERIFY2(QFile::exists(toolkits), "qt6-translations-l10n is not installed");
    QCOMPARE(app::toolkitTranslationFile(), toolkits);
    // A program folder copied to another machine keeps its own copy.
    QVERIFY(QFile::copy(toolkits, home.file(app::toolkitTranslationName())));
    QCOMPARE(app::toolkitTranslationFile(), home.file(app::toolkitTranslationName()));
}

void TestTranslation::editFieldMenuSpeaksItalian()
{
    QVERIFY(app::installToolkitTranslation());
    QLineEdit field;
    field.setText(QStringLiteral("Rossi"));
    std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
    QStringList entries;
    for (QAction *a : menu->actions())
        if (!a->isSeparator())
            entries << shown(a->text());
    QCOMPARE(entries, (QStringList{"Annulla", "Rifai", "Taglia", "Copia", "Incolla", "Elimina",
                                   "Seleziona tutto"}));
}

void TestTranslation::fileChooserSpeaksItalian()
{
    QVERIFY(app::installToolkitTranslation());
    QStringList labels, buttons, tips;
    QStringList narrowColumns;
    QTimer::singleShot(0, [&] {
        auto *chooser = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!chooser)
            return;
        for (const char *name : {"lookInLabel", "fileNameLabel", "fileTypeLabel"})
            labels << shown(chooser->findChild<QLabel *>(QLatin1String(name))->text());
        for (QAbstractButton *b : chooser->findChild<QDialogButtonBox *>()->buttons())
            buttons << shown(b->text());
        for (const char *name : {"listModeButton", "detailModeButton"})
            tips << chooser->findChild<QToolButton *>(QLatin1String(name))->toolTip();
        // Every heading of the detail view is seen whole.
        auto *details = chooser->findChild<QTreeView *>(QStringLiteral("treeView"));
        QHeaderView *header = details->header();
        for (int i = 0; i < header->count(); ++i)
            if (header->sectionSize(i) < header->sectionSizeHint(i))
                narrowColumns << details->model()->headerData(i, Qt::Horizontal).toString();
        // And the side bar's places ("Computer", the home folder) too.
        auto *sidebar = chooser->findChild<QAbstractItemView *>(QStringLiteral("sidebar"));
        if (sidebar->viewport()->width() < sidebar->sizeHintForColumn(0))
            narrowColumns << QStringLiteral("sidebar");
        chooser->reject();
    });
    platform::dialogs().chooseFile(nullptr, QStringLiteral("Selezionare il file da allegare:"),
                                   QString(), QStringLiteral("Tutti i file (*.*)"));
    QCOMPARE(labels, (QStringList{"Cerca in:", "Nome del file:", "File di tipo:"}));
    QCOMPARE(buttons.size(), 2);
    QVERIFY2(buttons.contains(QStringLiteral("Apri")), qPrintable(buttons.join(u',')));
    QVERIFY2(buttons.contains(QStringLiteral("Annulla")), qPrintable(buttons.join(u',')));
    QCOMPARE(tips, (QStringList{"Vista a elenco", "Vista dettagliata"}));
    QVERIFY2(narrowColumns.isEmpty(), qPrintable(narrowColumns.join(u',')));
}

QTEST_MAIN(TestTranslation)
#include "test_translation.moc"
