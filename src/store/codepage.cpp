#include "codepage.h"

#include <QHash>
#include <QStringDecoder>
#include <array>

namespace pratelia::codepage {
namespace {

struct Tables {
    std::array<char16_t, 256> toUnicode{};
    QHash<char16_t, char> fromUnicode; // characters above 0x7F only

    Tables()
    {
        QStringDecoder decoder("windows-1252", QStringDecoder::Flag::Stateless);
        for (int b = 0; b < 256; ++b) {
            const char byte = char(b);
            const QString s = decoder.decode(QByteArrayView(&byte, 1));
            char16_t u = s.size() == 1 ? s.at(0).unicode() : char16_t(0xFFFD);
            if (decoder.hasError() || u == 0xFFFD) {
                // The five bytes without a character (0x81, 0x8D, ...) read
                // as the control character of the same number.
                decoder.resetState();
                u = char16_t(b);
            }
            toUnicode[b] = u;
            if (b >= 0x80 && !fromUnicode.contains(u))
                fromUnicode.insert(u, byte);
        }
    }
};

const Tables &tables()
{
    static const Tables t;
    return t;
}

// The marks that set the direction of the text around them: invisible,
// and carried along when a name is copied from a web page.
bool isDirectionMark(char16_t c)
{
    return c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E)
           || (c >= 0x2066 && c <= 0x2069);
}

// Whether composing (NFC) could change the text: only a combining mark or
// a character with a canonical equivalent (the Angstrom sign is "Å") can,
// and none lies below U+0300. Most text has neither, and skips the work.
bool needsComposing(QStringView text)
{
    for (QChar c : text)
        if (c.unicode() >= 0x0300 && (c.isMark() || c.decompositionTag() == QChar::Canonical))
            return true;
    return false;
}

// The text composed (NFC), kept in `store` when composing changed it. A
// letter followed by its combining accent (as some PDF viewers and Mac
// files give it) is one character of the code page once composed.
QStringView composed(QStringView text, QString &store)
{
    if (!needsComposing(text))
        return text;
    store = text.toString().normalized(QString::NormalizationForm_C);
    return store;
}

} // namespace

QString storable(QStringView text)
{
    QString store;
    QString out = composed(text, store).toString();
    out.removeIf([](QChar c) { return isDirectionMark(c.unicode()); });
    return out;
}

QByteArray encode(QStringView text)
{
    QString store;
    text = composed(text, store);
    const Tables &t = tables();
    // Never more bytes than characters: written in place, cut at the end.
    QByteArray out(text.size(), Qt::Uninitialized);
    char *d = out.data();
    qsizetype n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < 0x80) {
            d[n++] = char(c);
        } else if (isDirectionMark(c)) {
            continue; // nothing to see, nothing to store
        } else if (QChar::isHighSurrogate(c) && i + 1 < text.size()
                   && QChar::isLowSurrogate(text.at(i + 1).unicode())) {
            d[n++] = '?'; // one character outside the code page
            ++i;
        } else {
            const auto it = t.fromUnicode.constFind(c);
            d[n++] = it == t.fromUnicode.cend() ? '?' : it.value();
        }
    }
    out.truncate(n);
    return out;
}

QString decode(const char *bytes, qsizetype length)
{
    const Tables &t = tables();
    QString out(length, Qt::Uninitialized);
    char16_t *d = reinterpret_cast<char16_t *>(out.data());
    for (qsizetype i = 0; i < length; ++i)
        d[i] = t.toUnicode[static_cast<unsigned char>(bytes[i])];
    return out;
}

bool representable(QStringView text)
{
    const Tables &t = tables();
    for (QChar c : text)
        if (c.unicode() >= 0x80 && !t.fromUnicode.contains(c.unicode()))
            return false;
    return true;
}

} // namespace pratelia::codepage
