#include "community/enorden.h"

#include "app/comandos.h"
#include "app/estadovecinos.h"
#include "base/enfondo.h"
#include "base/programa.h"
#include "community/registrosdjs.h"

#include <QCoroFuture>
#include <QFile>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <sys/stat.h>

#include <algorithm>

EnOrden& EnOrden::shared()
{
    return Programa::de<EnOrden>();
}

EnOrden::EnOrden(const EstadoPuente& puente, const EstadoVecinos& estado, DestinoEnOrden& destino, QObject* parent)
    : QObject(parent), m_puente(puente), m_estado(estado), m_destino(destino)
{
}

bool EnOrden::archivoAqui(const QString& ruta)
{
    // Only what names one file: a relative path would be read from wherever the program stands.
    if (!ruta.startsWith(u'/') || ruta.contains(QChar(0)))
        return false;
    // Not a folder, device, pipe or socket: a pipe would hold whatever opens it.
    struct stat datos;
    return ::stat(QFile::encodeName(ruta).constData(), &datos) == 0 && S_ISREG(datos.st_mode);
}

bool EnOrden::temaDisponible(const Tema& tema) const
{
    return tema.origen != Origen::vdj || m_archivos.value(tema.id, false);
}

QCoro::Task<> EnOrden::revisar(QList<Tema> temas)
{
    QSet<QString> rutas;
    for (const Tema& t : std::as_const(temas)) {
        if (t.origen == Origen::vdj)
            rutas.insert(t.id);
    }
    if (rutas.isEmpty())
        co_return;
    m_pedidas.unite(rutas);
    const quint64 pedido = ++m_pedido;
    QPointer<EnOrden> yo(this);
    // One check at a time: on a mount that hangs, asking again every few seconds must not take one
    // more of the background threads each time.
    if (!m_revisando)
        correr();
    while (yo && yo->m_hecho < pedido)
        co_await yo->m_fin;
}

QCoro::Task<> EnOrden::correr()
{
    QPointer<EnOrden> yo(this);
    m_revisando = true;
    while (!m_pedidas.isEmpty()) {
        const QSet<QString> lote = std::exchange(m_pedidas, {});
        const quint64 hasta = m_pedido;
        QFuture<QHash<QString, bool>> trabajo = QtConcurrent::run(&enFondo(), [lote] {
            QHash<QString, bool> vistos;
            for (const QString& ruta : lote)
                vistos.insert(ruta, archivoAqui(ruta));
            return vistos;
        });
        const QHash<QString, bool> vistos = co_await trabajo;
        if (!yo)
            co_return;
        for (auto it = vistos.cbegin(); it != vistos.cend(); ++it)
            m_archivos.insert(it.key(), it.value());
        m_hecho = hasta;
        Q_EMIT disponiblesChanged();
        m_fin.despertar();
    }
    m_revisando = false;
}

void EnOrden::tocarEnOrden(const PlaylistDJ& p, qsizetype desde)
{
    if (!p.temas)
        return;
    const QList<Tema>& temas = *p.temas;
    QList<Tema> lista;
    std::copy_if(temas.cbegin(), temas.cend(), std::back_inserter(lista), [this](const Tema& t) { return temaDisponible(t); });
    if (lista.isEmpty())
        return;
    // From the row asked for on; when nothing after it can play, the playlist starts over.
    const auto desdeAhi = std::find_if(temas.cbegin() + std::clamp<qsizetype>(desde, 0, temas.size()), temas.cend(),
                                       [this](const Tema& t) { return temaDisponible(t); });
    const Tema primero = desdeAhi != temas.cend() ? *desdeAhi : lista.first();
    if (m_puente.conectado() && m_estado.compa()) {
        m_destino.cargarEnVDJ(primero);
        return;
    }
    m_destino.tocar(primero, lista, OrigenSonido{Seccion::djPlaylist(p.id), std::nullopt, p.nombre + QStringLiteral(" · ") + p.djNombre});
}
