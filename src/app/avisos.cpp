/*
 * Keeps the member's note and warning and signals each write. notaChanged() and avisoChanged()
 * come only when the value differs, while notaEscrita() and avisoEscrito() follow each text
 * written. A note also starts borrarNota(), which waits and then clears it through setNota().
 */
#include "app/avisos.h"

#include "app/idioma.h"
#include "base/anotar.h"
#include "base/archivos.h"
#include "base/programa.h"
#include "base/reloj.h"

#include <QPointer>

Avisos& Avisos::shared()
{
    return Programa::de<Avisos>();
}

Avisos::Avisos(QObject* parent) : QObject(parent) {}

void Avisos::setNota(const std::optional<QString>& nota)
{
    const bool cambia = nota != m_nota;
    m_nota = nota;
    if (cambia)
        Q_EMIT notaChanged();
    // Every write gets its own clearing; comparing by text lets a newer note outlive an older timer.
    if (nota) {
        Q_EMIT notaEscrita(*nota);
        borrarNota(*nota);
    }
}

QCoro::Task<> Avisos::borrarNota(QString texto)
{
    QPointer<Avisos> yo(this);
    const bool cumplida = co_await Reloj::actual().esperar(kVidaNota);
    // A wait that was not completed leaves the note as it is.
    if (!cumplida)
        co_return;
    if (!yo)
        co_return;
    if (m_nota == texto)
        setNota(std::nullopt);
}

void Avisos::setAviso(const std::optional<QString>& aviso)
{
    if (aviso)
        anotar(QStringLiteral("Aviso: ") + *aviso);
    const bool cambia = aviso != m_aviso;
    m_aviso = aviso;
    if (cambia)
        Q_EMIT avisoChanged();
    if (aviso)
        Q_EMIT avisoEscrito(*aviso);
}

void Avisos::decirDanados()
{
    // The handler outlives this call, so it holds a QPointer and does nothing once the object is
    // gone.
    fijarDestinoDanado([yo = QPointer<Avisos>(this)](const QString& que, const QString& copia) {
        if (!yo)
            return;
        const QString texto =
            L("No pude leer bien %@: lo que se pudo leer sigue aquí, y el archivo como estaba quedó en «%@».", que, copia);
        yo->setAviso(yo->aviso() ? *yo->aviso() + QStringLiteral("\n\n") + texto : texto);
    });
}
