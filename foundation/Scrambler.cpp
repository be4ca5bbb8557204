/*
 * Converts passwords between plain and stored form. Each UTF-16 unit is XORed with a one-byte key,
 * then written as a decimal code followed by a comma. XOR with the same key undoes itself, so
 * plainpassword reverses storedpassword.
 */
#include "Scrambler.h"

#include "Errors.h"

#include <QStringList>

namespace orv {

QString scramble(const QString& text, quint8 key) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text)
        out.append(QChar(static_cast<char16_t>(c.unicode() ^ key)));
    return out;
}

QString encodecharcodes(const QString& text) {
    QString out;
    for (QChar c : text)
        out += QString::number(c.unicode()) + QLatin1Char(',');
    return out;
}

QString decodecharcodes(const QString& text) {
    QString out;
    const QStringList pieces = text.split(QLatin1Char(','));
    // The piece after the last comma is ignored.
    for (qsizetype i = 0; i + 1 < pieces.size(); ++i) {
        bool ok = false;
        const uint code = pieces[i].toUInt(&ok, 10);
        // A piece that is not a number, or is above 0xFFFF, throws ConversionError.
        if (!ok || code > 0xFFFF)
            throw ConversionError(QStringLiteral("'%1' is not a valid character code").arg(pieces[i]));
        out.append(QChar(static_cast<char16_t>(code)));
    }
    return out;
}

QString storedpassword(const QString& plain, quint8 key) {
    return encodecharcodes(scramble(plain, key));
}

QString plainpassword(const QString& stored, quint8 key) {
    return scramble(decodecharcodes(stored), key);
}

} // namespace orv
