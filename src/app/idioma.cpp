#include "idioma.h"

#include <QRegularExpression>

namespace idioma {

QString traducir(const char* texto)
{
    // Looked up by the Spanish wording itself, whatever the context of the call; qtTrId gives back
    // the key unchanged when no translation is installed.
    return qtTrId(texto);
}

QString insertar(const QString& plantilla, const QStringList& argumentos)
{
    static const QRegularExpression marcador(QStringLiteral("%(?:([1-9][0-9]*)\\$)?(@|lld)"));
    QString resultado;
    qsizetype desde = 0;
    qsizetype siguiente = 0;
    auto it = marcador.globalMatch(plantilla);
    while (it.hasNext()) {
        const auto m = it.next();
        resultado += QStringView(plantilla).mid(desde, m.capturedStart() - desde);
        const qsizetype indice = m.capturedLength(1) > 0 ? m.captured(1).toLongLong() - 1 : siguiente++;
        resultado += indice < argumentos.size() ? argumentos.at(indice) : m.captured(0);
        desde = m.capturedEnd();
    }
    resultado += QStringView(plantilla).mid(desde);
    return resultado;
}

} // namespace idioma
