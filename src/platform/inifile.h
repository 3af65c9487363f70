#pragma once
// Windows-style settings files (sections and keys, values in Windows-1252),
// read and written through the file layer, shared with other copies of the
// program (Windows ones too) and with people who edit them by hand. Writing
// a value changes that value's line alone; every other line stays byte for
// byte as it was, wherever it stands.
#include <QString>
#include <memory>

namespace pratelia {

class IniFile {
public:
    IniFile();
    ~IniFile();
    IniFile(const IniFile &) = delete;
    IniFile &operator=(const IniFile &) = delete;

    enum class LoadResult { Ok, Missing, Failed };
    // Reads the file. A missing file loads as empty (Missing); a file that
    // cannot be read, a link under its name included, or one saved as
    // Unicode text (a byte order mark) is Failed and leaves the contents
    // empty.
    LoadResult load(const QString &path);
    // Writes the whole file back; false on failure (the old file then
    // stays), and without writing after a Failed load or a refused setValue.
    bool save(const QString &path) const;

    // Sections and keys match without regard to case, blanks around them do
    // not count, and of a key given twice the first counts, as Windows reads
    // these files. A section that holds a NUL byte on any of its lines
    // cannot be read for sure: its keys read as absent.
    bool has(const QString &section, const QString &key) const;
    QString value(const QString &section, const QString &key,
                  const QString &fallback = QString()) const;
    // Changes the key's first line (its spelling and the blanks before the
    // value kept), or adds the key after the section's last key, or the
    // section at the end. A value is one line: its control characters (line
    // breaks too) are written as blanks. False, and save() then refuses,
    // when the section cannot be read (see above) or the file could not be
    // loaded.
    bool setValue(const QString &section, const QString &key, const QString &value);
    // The file holds something the reader cannot read (Unicode text, a NUL
    // in a section a value was set in): a refused save is due to it, not to
    // the disk.
    bool damaged() const;

private:
    struct Impl;
    std::unique_ptr<Impl> d;
};

// The program's settings file "Pratelia.ini" in `folder` (the program
// folder when empty).
QString settingsFilePath(const QString &folder = {});

// Reads one value; `ok` is false when the file cannot be read or lacks it.
QString readIniValue(const QString &path, const QString &section, const QString &key,
                     bool *ok = nullptr);
// Sets one value and writes the file back, keeping the rest; a missing file
// is created. False on failure.
bool writeIniValue(const QString &path, const QString &section, const QString &key,
                   const QString &value);

} // namespace pratelia
