#include "inifile.h"

#include "store/codepage.h"
#include "store/fileio.h"
#include "store/values.h"

#include <QDir>

#include <optional>
#include <vector>

namespace pratelia {

// The file is held as its lines, each with the bytes that ended it, so that
// writing gives back every line the program did not change exactly as it
// was: comments, lines without "=", sections of other programs, bytes of
// any value, a NUL. A settings library that parses the file into sections
// and keys and writes them out again cannot promise that: what it does not
// understand, it drops.
struct IniFile::Impl {
    struct Line {
        QByteArray text; // without the line end
        QByteArray end;  // "\r\n", "\n", "\r", or nothing on a last line without one
    };
    std::vector<Line> lines;
    // A change could not be made (its section holds a line the reader
    // cannot read) or the file could not be read: saving would write a file
    // that is not what the program and the user believe, so it refuses.
    bool refused = false;
    bool damaged = false; // the refusal is due to the file's contents

    void split(const QByteArray &data);

    // Where a key stands. `section` is the first line of the first section
    // of that name (-1 when there is none), `key` the line of the key's
    // first occurrence in a section of that name (-1 when absent), `last`
    // the last key line of that first section. `damaged` when a section of
    // that name holds a NUL: its lines cannot be told apart for sure.
    struct Place {
        int section = -1;
        int key = -1;
        int last = -1;
        bool damaged = false;
    };
    Place find(const QString &section, const QString &key) const;
};

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

QByteArrayView trimmed(QByteArrayView s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && isBlank(s[b]))
        ++b;
    while (e > b && isBlank(s[e - 1]))
        --e;
    return s.sliced(b, e - b);
}

// The section a line opens ("[Name]", blanks allowed around and inside the
// brackets), or nothing for any other line.
std::optional<QByteArrayView> sectionOf(QByteArrayView line)
{
    const QByteArrayView t = trimmed(line);
    if (t.isEmpty() || t[0] != '[')
        return std::nullopt;
    qsizetype close = t.indexOf(']');
    if (close < 0)
        close = t.size();
    return trimmed(t.sliced(1, close - 1));
}

// The key of a "Key=Value" line; nothing for a comment (";", "#"), a line
// without "=" or one without a key.
std::optional<QByteArrayView> keyOf(QByteArrayView line)
{
    const QByteArrayView t = trimmed(line);
    if (t.isEmpty() || t[0] == ';' || t[0] == '#')
        return std::nullopt;
    const qsizetype eq = t.indexOf('=');
    if (eq <= 0)
        return std::nullopt;
    const QByteArrayView key = trimmed(t.first(eq));
    if (key.isEmpty())
        return std::nullopt;
    return key;
}

// Names of sections and keys match without regard to case, as Windows
// reads them.
bool sameName(QByteArrayView stored, const QString &name)
{
    return codepage::decode(stored.data(), stored.size()).compare(name, Qt::CaseInsensitive) == 0;
}

// Byte order marks of Unicode text: a file saved so is not in the system
// code page, and any line written into it would not read back.
bool unicodeText(const QByteArray &data)
{
    return data.startsWith("\xEF\xBB\xBF") || data.startsWith("\xFF\xFE")
           || data.startsWith("\xFE\xFF");
}

} // namespace

void IniFile::Impl::split(const QByteArray &data)
{
    lines.clear();
    qsizetype at = 0;
    const qsizetype n = data.size();
    while (at < n) {
        qsizetype e = at;
        while (e < n && data[e] != '\n' && data[e] != '\r')
            ++e;
        Line line{data.mid(at, e - at), {}};
        if (e < n) {
            const qsizetype endLength = data[e] == '\r' && e + 1 < n && data[e + 1] == '\n' ? 2 : 1;
            line.end = data.mid(e, endLength);
            e += endLength;
        }
        lines.push_back(std::move(line));
        at = e;
    }
}

IniFile::Impl::Place IniFile::Impl::find(const QString &section, const QString &key) const
{
    Place p;
    bool inside = false, first = false;
    for (int i = 0; i < int(lines.size()); ++i) {
        const QByteArray &text = lines[size_t(i)].text;
        if (const auto name = sectionOf(text)) {
            inside = sameName(*name, section);
            first = inside && p.section < 0;
            if (first)
                p.section = i;
            if (inside && text.contains('\0'))
                p.damaged = true;
            continue;
        }
        if (!inside)
            continue;
        if (text.contains('\0')) {
            p.damaged = true;
            continue;
        }
        const auto k = keyOf(text);
        if (!k)
            continue;
        if (first)
            p.last = i;
        if (p.key < 0 && sameName(*k, key))
            p.key = i;
    }
    return p;
}

IniFile::IniFile() : d(std::make_unique<Impl>()) {}
IniFile::~IniFile() = default;

IniFile::LoadResult IniFile::load(const QString &path)
{
    d->lines.clear();
    d->refused = d->damaged = false;
    QByteArray data;
    bool notFound = false;
    if (!readWholeFile(path, data, &notFound)) {
        d->refused = !notFound;
        return notFound ? LoadResult::Missing : LoadResult::Failed;
    }
    if (unicodeText(data)) {
        d->refused = d->damaged = true;
        return LoadResult::Failed;
    }
    d->split(data);
    return LoadResult::Ok;
}

bool IniFile::save(const QString &path) const
{
    if (d->refused)
        return false;
    QByteArray out;
    for (const Impl::Line &line : d->lines)
        out += line.text + line.end;
    return writeWholeFile(path, out);
}

bool IniFile::has(const QString &section, const QString &key) const
{
    const Impl::Place p = d->find(section, key);
    return p.key >= 0 && !p.damaged;
}

QString IniFile::value(const QString &section, const QString &key, const QString &fallback) const
{
    const Impl::Place p = d->find(section, key);
    if (p.key < 0 || p.damaged)
        return fallback;
    const QByteArray &text = d->lines[size_t(p.key)].text;
    const QByteArrayView v = trimmed(QByteArrayView(text).sliced(text.indexOf('=') + 1));
    return codepage::decode(v.data(), v.size());
}

bool IniFile::setValue(const QString &section, const QString &key, const QString &value)
{
    // A value is one line: a line break would start a line of its own (a
    // key, a section) and a NUL would cut the value for readers that stop
    // there, so control characters are written as blanks.
    QString line = value;
    for (QChar &c : line)
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            c = u' ';
    const QByteArray bytes = codepage::encode(line);

    if (d->refused)
        return false; // the file could not be read: nothing to change in
    const Impl::Place p = d->find(section, key);
    if (p.damaged) {
        d->refused = d->damaged = true;
        return false;
    }
    static const QByteArray crlf("\r\n");
    if (p.key >= 0) {
        // The line keeps its key as it is spelled and the blanks after "=".
        QByteArray &text = d->lines[size_t(p.key)].text;
        qsizetype at = text.indexOf('=') + 1;
        while (at < text.size() && isBlank(text[at]))
            ++at;
        text = text.left(at) + bytes;
        return true;
    }
    const QByteArray keyLine = codepage::encode(key) + '=' + bytes;
    // A last line without a line end gets one before anything follows it.
    auto endLine = [&](size_t i) {
        if (d->lines[i].end.isEmpty())
            d->lines[i].end = crlf;
    };
    if (p.section >= 0) {
        // After the section's last key: what follows it (comments, blank
        // lines) stays after it.
        const size_t after = size_t(p.last >= 0 ? p.last : p.section);
        endLine(after);
        d->lines.insert(d->lines.begin() + qsizetype(after) + 1, Impl::Line{keyLine, crlf});
        return true;
    }
    if (!d->lines.empty()) {
        endLine(d->lines.size() - 1);
        if (!trimmed(d->lines.back().text).isEmpty())
            d->lines.push_back({{}, crlf});
    }
    d->lines.push_back({'[' + codepage::encode(section) + ']', crlf});
    d->lines.push_back({keyLine, crlf});
    return true;
}

bool IniFile::damaged() const
{
    return d->damaged;
}

QString settingsFilePath(const QString &folder)
{
    const QString name = QStringLiteral("Pratelia.ini");
    return folder.isEmpty() ? ArchivePath(name) : QDir(folder).filePath(name);
}

QString readIniValue(const QString &path, const QString &section, const QString &key, bool *ok)
{
    IniFile ini;
    const bool loaded = ini.load(path) == IniFile::LoadResult::Ok;
    const bool has = loaded && ini.has(section, key);
    if (ok)
        *ok = has;
    return has ? ini.value(section, key) : QString();
}

bool writeIniValue(const QString &path, const QString &section, const QString &key,
                   const QString &value)
{
    IniFile ini;
    if (ini.load(path) == IniFile::LoadResult::Failed)
        return false; // never replace a file that could not be read
    return ini.setValue(section, key, value) && ini.save(path);
}

} // namespace pratelia
