#include "app/avisos.h"

#include "app/programa.h"
#include "base/anotar.h"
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
    if (nota)
        borrarNota(*nota);
}

QCoro::Task<> Avisos::borrarNota(QString texto)
{
    QPointer<Avisos> yo(this);
    co_await Reloj::actual().esperar(kVidaNota);
    if (!yo)
        co_return;
    if (m_nota == texto)
        setNota(std::nullopt);
}

void Avisos::setAviso(const std::optional<QString>& aviso)
{
    if (aviso)
        anotar(QStringLiteral("Aviso: ") + *aviso);
    if (aviso == m_aviso)
        return;
    m_aviso = aviso;
    Q_EMIT avisoChanged();
}
