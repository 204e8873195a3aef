/*
 * Builds the folded text in one pass over whole code points, holding each separator back until
 * another letter or digit follows.
 */
#include "normalizartitulo.h"

#include <QList>

QString normalizarTitulo(const QString& texto)
{
    // Decomposed first, so that an accent becomes a mark of its own that can be dropped.
    const QString descompuesto = texto.normalized(QString::NormalizationForm_D).toLower();
    QString r;
    r.reserve(descompuesto.size());
    bool espacio = false;
    const QList<uint> puntos = descompuesto.toUcs4();
    for (const uint c : puntos) {
        const auto categoria = QChar::category(c);
        if (categoria == QChar::Mark_NonSpacing || categoria == QChar::Mark_SpacingCombining
            || categoria == QChar::Mark_Enclosing)
            continue;
        if (QChar::isLetterOrNumber(c)) {
            // "¡Él, yo!" gives "el yo": the opening mark finds `r` empty, the comma and space
            // leave one pending space, and the last mark's is never written.
            if (espacio && !r.isEmpty())
                r += u' ';
            espacio = false;
            r += QStringView(QChar::fromUcs4(char32_t(c)));
        } else {
            espacio = true;
        }
    }
    return r;
}
