// A playlist taken out of the program: an M3U file where the member chooses, and VirtualDJ's
// "Playlists". Both hold only the tracks on disk, in playlist order, in the download manager's M3U
// text (names on one line, paths that would break a line left out).
#include "playlists/copiasplaylists.h"

#include "app/avisos.h"
#include "app/idioma.h"
#include "base/anotar.h"
#include "base/archivos.h"
#include "base/enfondo.h"

#include <QCoroFuture>
#include <QFileInfo>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

std::optional<CopiasPlaylists::PedidoM3U> CopiasPlaylists::pedidoM3U(const QString& id)
{
    const auto p = m_mis.playlist(id);
    if (!p)
        return std::nullopt;
    PedidoM3U pedido;
    pedido.contenido = m_dl.contenidoM3U(p->temas);
    // Every track written is one "#EXTINF" line; names and paths never hold a line break.
    pedido.archivos = static_cast<int>(pedido.contenido.count("\n#EXTINF:"));
    if (pedido.archivos == 0) {
        m_dl.avisos().setAviso(
            L("Todavía no hay nada de «%@» en tu disco. Usa «Bajar solo lo que falta» primero.", p->nombre));
        return std::nullopt;
    }
    pedido.temas = static_cast<int>(p->temas.size());
    pedido.nombrePropuesto = MisPlaylists::limpio(p->nombre) + QStringLiteral(".m3u");
    pedido.mensaje = L("Se exportan las %lld canciones que ya están en tu disco.", pedido.archivos);
    return pedido;
}

QCoro::Task<bool> CopiasPlaylists::exportarM3U(PedidoM3U pedido, QString ruta)
{
    QPointer<CopiasPlaylists> yo(this);
    // Why it failed is known only on the thread that wrote.
    QFuture<std::optional<QString>> escritura = QtConcurrent::run(&enFondo(), [ruta, contenido = pedido.contenido] {
        return guardarArchivo(ruta, contenido, false) ? std::nullopt : std::optional<QString>(errorAlGuardar());
    });
    const std::optional<QString> fallo = co_await escritura;
    if (!yo)
        co_return !fallo;
    if (fallo) {
        anotar(QStringLiteral("No se pudo guardar el .m3u en ") + ruta + QStringLiteral(": ") + *fallo);
        m_dl.avisos().setAviso(L("No se pudo guardar el .m3u."));
        co_return false;
    }
    m_dl.avisos().setNota(
        L("✓ Exportadas %lld de %lld a «%@».", pedido.archivos, pedido.temas, QFileInfo(ruta).fileName()));
    co_return true;
}

void CopiasPlaylists::aVirtualDJ(const QString& id)
{
    const auto p = m_mis.playlist(id);
    if (!p)
        return;
    if (m_dl.playlistVirtualDJ(p->nombre, p->temas) == 0)
        setNota(L("Primero baja algo de «%@»: VirtualDJ solo ve lo que está en tu disco.", p->nombre));
    else
        setNota(L("✓ En VirtualDJ → Playlists → «VRLN - %@» (lo que ya está en tu disco).", p->nombre));
}
