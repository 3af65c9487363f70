/*
 * Finds the toolkit's Italian translation file and installs it into the running application. The
 * copy in the program folder is preferred over the toolkit's installed one. The translator is
 * parented to the application object, so it lasts as long as the program. If it cannot be loaded
 * or installed, it is deleted at once and nothing changes.
 */
#include "translation.h"

#include "store/values.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QTranslator>

namespace pratelia::app {

QString toolkitTranslationName()
{
    return QStringLiteral("qtbase_it.qm");
}

QString toolkitTranslationFile()
{
    const QString candidates[] = {
        ArchivePath(toolkitTranslationName()),
        QLibraryInfo::path(QLibraryInfo::TranslationsPath) + u'/' + toolkitTranslationName(),
    };
    // The first candidate that exists as a regular file wins, so a copy in the program folder
    // hides the toolkit's own.
    for (const QString &file : candidates)
        if (QFileInfo(file).isFile())
            return file;
    return QString();
}

bool installToolkitTranslation()
{
    const QString file = toolkitTranslationFile();
    if (file.isEmpty())
        return false;
    auto *translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(file) || !QCoreApplication::installTranslator(translator)) {
        delete translator;
        return false;
    }
    return true;
}

} // namespace pratelia::app
