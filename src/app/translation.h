#pragma once
// The toolkit's own texts in Italian: the file chooser, the context menu of
// every edit field, the standard buttons. The program's windows speak
// Italian by themselves; what the toolkit draws needs its translation file,
// which the installation copies into the program folder.
#include <QString>

namespace pratelia::app {

// "qtbase_it.qm", the toolkit's Italian texts.
QString toolkitTranslationName();
// The toolkit's translation file: the program folder's copy, which goes
// wherever the folder is copied, else the toolkit's own; empty when neither
// exists.
QString toolkitTranslationFile();
// Loads that file for the whole program; false when there is none or it
// cannot be read (the toolkit then speaks English, nothing else changes).
bool installToolkitTranslation();

} // namespace pratelia::app
