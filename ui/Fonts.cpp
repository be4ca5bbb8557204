/*
 * Appends the Noto Devanagari sans and serif faces to the substitution list of each named family,
 * keeping existing substitutes first and never adding a face twice, so a second call changes
 * nothing.
 */
#include "Fonts.h"

#include <QFont>
#include <QStringList>

namespace orv {

void installfontfallbacks() {
    const QStringList devanagari{QStringLiteral("Noto Sans Devanagari"),
                                 QStringLiteral("Noto Serif Devanagari")};
    for (const char* family :
         {"Liberation Sans", "Liberation Serif", "Liberation Mono", "DejaVu Sans", "DejaVu Serif",
          "Sans Serif", "Arial", "Tahoma", "Times New Roman"}) {
        QStringList substitutes = QFont::substitutes(QLatin1String(family));
        for (const QString& face : devanagari)
            if (!substitutes.contains(face))
                substitutes << face;
        QFont::insertSubstitutions(QLatin1String(family), substitutes);
    }
}

} // namespace orv
