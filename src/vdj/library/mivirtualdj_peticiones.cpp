/*
 * Finds the library's track for a song request without making the caller wait for the search.
 * local() looks in a process-wide cache guarded by one mutex; on a miss it files a "buscando"
 * entry and starts a background search, which later overwrites that entry and, if it found a
 * track, queues peticionHallada() on the application's thread. olvidarPeticiones() empties the
 * cache and moves the generation, so searches already under way drop their result.
 */
#include "mivirtualdj.h"

#include "base/enfondo.h"
#include "base/prioridadociosa.h"

#include <QCoreApplication>
#include <QHash>
#include <QMutex>
#include <QMutexLocker>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

namespace {

struct Hallazgo
{
    enum class Estado { pista, buscando, nada };
    Estado estado = Estado::buscando;
    Tema tema;
};

QMutex& candado()
{
    static QMutex m;
    return m;
}

struct Memoria
{
    QHash<QString, Hallazgo> hallazgos;
    // Moves on each olvidarPeticiones(), so a lookup that started before it stores nothing.
    quint64 generacion = 0;
};

Memoria& memoria()
{
    static Memoria m;
    return m;
}

// Also true for an empty string, so a request with no text at all never starts a search.
bool soloEspaciosOTabs(const QString& s)
{
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c == u' ' || c == u'\t'; });
}

void buscarEnFondo(QString titulo, QString artista, bool karaoke, bool video, QString clave, quint64 gen)
{
    auto trabajo = QtConcurrent::run(&enFondo(), [titulo, artista, karaoke, video, clave, gen] {
        const std::optional<PistaVDJ> hallada = conPrioridadOciosa([&]() -> std::optional<PistaVDJ> {
            const auto indice = MiVirtualDJ::biblioteca();
            return indice ? indice->mejorPara(titulo, artista, karaoke, video) : std::nullopt;
        });
        bool vigente = false;
        {
            QMutexLocker l(&candado());
            // Compared under the same lock as the insert, so a clear cannot slip in between. A
            // search started at generation 3 that finds 4 neither stores nor signals.
            vigente = gen == memoria().generacion;
            if (vigente)
                memoria().hallazgos.insert(clave, hallada ? Hallazgo{Hallazgo::Estado::pista, hallada->tema()}
                                                : Hallazgo{Hallazgo::Estado::nada, {}});
        }
        if (hallada && vigente) {
            if (auto* app = QCoreApplication::instance())
                QMetaObject::invokeMethod(app, [] { Q_EMIT MiVirtualDJ::shared().peticionHallada(); },
                                          Qt::QueuedConnection);
        }
    });
    Q_UNUSED(trabajo);
}

} // namespace

std::optional<Tema> MiVirtualDJ::local(const Pedido& p)
{
    const bool esKaraoke = p.tipo == QStringLiteral("karaoke");
    // The requests switch stops only non-karaoke requests; activo() below applies to both kinds.
    if (!peticionesActivas() && !esKaraoke)
        return std::nullopt;
    const bool pendiente = p.estado == QStringLiteral("nueva") || p.estado == QStringLiteral("en_cola");
    if (!activo() || !pendiente)
        return std::nullopt;
    const QString visible = p.titulo.isEmpty() ? p.cancion : p.titulo;
    if (soloEspaciosOTabs(visible))
        return std::nullopt;
    // The text is part of the key, so an edited request is searched anew: id "7", song "Hola",
    // artist "Ana" gives "7|Hola|Ana|musica".
    const QString clave = p.id + u'|' + visible + u'|' + p.artista + u'|' + p.tipo;
    quint64 gen = 0;
    {
        QMutexLocker l(&candado());
        const auto it = memoria().hallazgos.constFind(clave);
        if (it != memoria().hallazgos.cend())
            return it->estado == Hallazgo::Estado::pista ? std::optional<Tema>(it->tema) : std::nullopt;
        // Filed before the lock is released, so repeated calls find it and start no second search.
        memoria().hallazgos.insert(clave, Hallazgo{});
        gen = memoria().generacion;
    }
    buscarEnFondo(visible, p.artista, esKaraoke, p.video, clave, gen);
    return std::nullopt;
}

void MiVirtualDJ::olvidarPeticiones()
{
    QMutexLocker l(&candado());
    memoria().hallazgos.clear();
    ++memoria().generacion;
}
