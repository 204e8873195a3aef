#include "services/mensajes.h"

#include "app/avisos.h"
#include "app/cuenta.h"
#include "app/idioma.h"
#include "app/informacion.h"
#include "base/json.h"
#include "base/programa.h"
#include "base/reloj.h"

#include <QJsonArray>
#include <QPointer>
#include <QSysInfo>
#include <QTextBoundaryFinder>

namespace {

// Characters as the member sees them: an emoji or an accented letter typed as two codes is one.
int caracteresVisibles(const QString& texto)
{
    QTextBoundaryFinder buscador(QTextBoundaryFinder::Grapheme, texto);
    int n = 0;
    while (buscador.toNextBoundary() != -1)
        ++n;
    return n;
}

} // namespace

MensajeVireluna MensajeVireluna::desde(const QJsonObject& o)
{
    MensajeVireluna m;
    m.id = json::texto(o, QLatin1String("id")).value_or(QString());
    m.fecha = json::texto(o, QLatin1String("fecha")).value_or(QString());
    m.de = json::texto(o, QLatin1String("de")).value_or(QStringLiteral("Vireluna"));
    m.texto = json::texto(o, QLatin1String("texto")).value_or(QString());
    return m;
}

Mensajes& Mensajes::shared()
{
    return Programa::de<Mensajes>();
}

Mensajes::Mensajes(Cuenta& cuenta, Avisos& avisos, QObject* parent)
    : QObject(parent), m_cuenta(cuenta), m_avisos(avisos)
{
    connect(&m_cuenta, &Cuenta::dentroChanged, this, &Mensajes::alCambiarSesion);
}

void Mensajes::setActual(std::optional<MensajeVireluna> m)
{
    if (m == m_actual)
        return;
    m_actual = std::move(m);
    Q_EMIT actualChanged();
}

void Mensajes::alCambiarSesion()
{
    if (m_cuenta.dentro())
        return;
    // The next member must not see the last one's messages, nor mark them read under their account:
    // the sheet goes without a read mark, and a poll still on its way is dropped.
    ++m_sesion;
    m_cola.clear();
    m_vistos.clear();
    setActual(std::nullopt);
}

void Mensajes::arrancar()
{
    if (m_arrancado)
        return;
    m_arrancado = true;
    revisar();
    sondear();
}

QCoro::Task<> Mensajes::sondear()
{
    QPointer<Mensajes> yo(this);
    for (;;) {
        const bool cumplida = co_await Reloj::actual().esperar(kCadaRevision);
        if (!cumplida || !yo)
            co_return;
        // Each poll goes on its own: a slow reply never delays the next tick.
        yo->revisar();
    }
}

QCoro::Task<> Mensajes::revisar()
{
    if (!m_cuenta.dentro())
        co_return;
    QPointer<Mensajes> yo(this);
    const quint64 sesion = m_sesion;
    // Built before the await: GCC 12 mishandles string literals in braced lists inside co_await.
    const Campos campos{{QStringLiteral("v"), QStringLiteral("1")}};
    const Cuenta::Resultado r = co_await m_cuenta.post(QStringLiteral("/app/mensajes"), campos);
    if (!yo || yo->m_sesion != sesion || r.estado != 200)
        co_return;
    const QList<QJsonObject> entradas = json::objetos(r.respuesta.value(QLatin1String("mensajes")));
    // The newest is listed first and shown last.
    for (auto it = entradas.crbegin(); it != entradas.crend(); ++it) {
        if (json::booleano(*it, QLatin1String("leido")) == true)
            continue;
        const auto id = json::texto(*it, QLatin1String("id"));
        if (!id || id->isEmpty() || m_vistos.contains(*id))
            continue;
        m_vistos.insert(*id);
        m_cola.append(MensajeVireluna::desde(*it));
    }
    siguiente();
}

void Mensajes::siguiente()
{
    if (m_actual || m_cola.isEmpty())
        return;
    setActual(m_cola.takeFirst());
    Q_EMIT atencion();
}

void Mensajes::cerrar()
{
    if (m_actual)
        marcarLeido(m_actual->id);
    setActual(std::nullopt);
    pausaYSiguiente();
}

QCoro::Task<> Mensajes::pausaYSiguiente()
{
    QPointer<Mensajes> yo(this);
    const bool cumplida = co_await Reloj::actual().esperar(kPausaEntreMensajes);
    if (cumplida && yo)
        yo->siguiente();
}

QCoro::Task<> Mensajes::marcarLeido(QString id)
{
    // Nobody waits for the answer: a lost mark brings the message back only after a restart.
    const Campos campos{{QStringLiteral("id"), id}};
    co_await m_cuenta.post(QStringLiteral("/app/mensajes/leido"), campos);
}

QList<QPair<QString, QString>> Mensajes::camposRespuesta(const QString& id, const QString& respuesta)
{
    // The version as embedded, empty when there is none (informacion::version() would say "?").
    const QString version =
        json::texto(informacion::datos(), QLatin1String("CFBundleShortVersionString")).value_or(QString());
    return {{QStringLiteral("tipo"), QStringLiteral("otro")},
            {QStringLiteral("mensaje"), respuesta},
            {QStringLiteral("version"), version},
            {QStringLiteral("sistema"), QStringLiteral("Linux · ") + QSysInfo::prettyProductName()},
            {QStringLiteral("seccion"), QStringLiteral("Respuesta al mensaje ") + id}};
}

QCoro::Task<bool> Mensajes::contestar(QString respuesta)
{
    if (!m_actual)
        co_return true;
    const QString texto = respuesta.trimmed();
    if (caracteresVisibles(texto) < 2) {
        cerrar();
        co_return true;
    }
    QPointer<Mensajes> yo(this);
    const QString id = m_actual->id;
    const Campos campos = camposRespuesta(id, texto);
    const Cuenta::Resultado r = co_await m_cuenta.post(QStringLiteral("/app/comentario"), campos);
    if (!yo || r.estado != 200)
        co_return false;
    m_avisos.setNota(L("Respuesta enviada. ¡Gracias!"));
    // Signed out meanwhile, the message is already gone.
    if (m_actual && m_actual->id == id)
        cerrar();
    co_return true;
}
