#include "enlace.h"

#include <QRegularExpression>

namespace enlace {

QString recortar(const QString& texto)
{
    qsizetype inicio = 0;
    qsizetype fin = texto.size();
    const auto blanco = [](QChar c) { return c == u' ' || c == u'\t'; };
    while (inicio < fin && blanco(texto.at(inicio)))
        ++inicio;
    while (fin > inicio && blanco(texto.at(fin - 1)))
        --fin;
    return texto.mid(inicio, fin - inicio);
}

bool esMusical(const QString& texto)
{
    static const QRegularExpression patron(
        QStringLiteral(R"(\Ahttps?://\S*(open\.spotify\.com|music\.apple\.com|tidal\.com|youtube\.com|youtu\.be)\S*\z)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return patron.match(texto).hasMatch();
}

} // namespace enlace
