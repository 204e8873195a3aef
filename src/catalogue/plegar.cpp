#include "catalogue/plegar.h"

#include <QList>

QString plegar(const QString& texto)
{
    const QString descompuesto = texto.normalized(QString::NormalizationForm_D);
    QString r;
    r.reserve(descompuesto.size());
    for (const char32_t c : descompuesto.toUcs4()) {
        const auto categoria = QChar::category(c);
        if (categoria == QChar::Mark_NonSpacing || categoria == QChar::Mark_SpacingCombining
            || categoria == QChar::Mark_Enclosing)
            continue;
        r += QStringView(QChar::fromUcs4(c));
    }
    // Folded, then lower-cased: the rules compare lower-case texts and their word lists are lower case.
    return r.toCaseFolded().toLower();
}

bool contiene(const QString& texto, const QString& aguja)
{
    return !aguja.isEmpty() && texto.contains(aguja);
}
