#pragma once
// Windows-1252, the code page of every text stored in the archives and
// written to exported files. The tables are built once from Qt's converter.
#include <QByteArray>
#include <QString>

namespace pratelia::codepage {

// One byte per character, after composing letters with their combining
// accents (NFC); the invisible direction marks are left out, and any other
// character the code page cannot represent becomes '?'.
QByteArray encode(QStringView text);
// The text as encode reads it: composed, without the direction marks.
// What representable() then refuses would be stored as '?'.
QString storable(QStringView text);
QString decode(const char *bytes, qsizetype length);
inline QString decode(const QByteArray &bytes) { return decode(bytes.constData(), bytes.size()); }
// True when every character of the text has its own byte in the code page:
// then encode gives the text back unchanged (a file name must stay the name
// of its file, so a mark or an uncomposed accent makes this false).
bool representable(QStringView text);

} // namespace pratelia::codepage
