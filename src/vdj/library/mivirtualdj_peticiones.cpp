#include "mivirtualdj.h"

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

QHash<QString, Hallazgo>& memoria()
{
    static QHash<QString, Hallazgo> m;
    return m;
}

bool soloEspaciosOTabs(const QString& s)
{
    return std::all_of(s.begin(), s.end(), [](QChar c) { return c == u' ' || c == u'\t'; });
}

void buscarEnFondo(QString titulo, QString artista, bool karaoke, bool video, QString clave)
{
    auto trabajo = QtConcurrent::run([titulo, artista, karaoke, video, clave] {
        const std::optional<PistaVDJ> hallada = conPrioridadOciosa([&]() -> std::optional<PistaVDJ> {
            const auto indice = MiVirtualDJ::biblioteca();
            return indice ? indice->mejorPara(titulo, artista, karaoke, video) : std::nullopt;
        });
        {
            QMutexLocker l(&candado());
            memoria().insert(clave, hallada ? Hallazgo{Hallazgo::Estado::pista, hallada->tema()}
                                            : Hallazgo{Hallazgo::Estado::nada, {}});
        }
        if (hallada) {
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
    if (!peticionesActivas() && !esKaraoke)
        return std::nullopt;
    const bool pendiente = p.estado == QStringLiteral("nueva") || p.estado == QStringLiteral("en_cola");
    if (!activo() || !pendiente)
        return std::nullopt;
    const QString visible = p.titulo.isEmpty() ? p.cancion : p.titulo;
    if (soloEspaciosOTabs(visible))
        return std::nullopt;
    const QString clave = p.id + u'|' + visible + u'|' + p.artista + u'|' + p.tipo;
    {
        QMutexLocker l(&candado());
        const auto it = memoria().constFind(clave);
        if (it != memoria().cend())
            return it->estado == Hallazgo::Estado::pista ? std::optional<Tema>(it->tema) : std::nullopt;
        memoria().insert(clave, Hallazgo{});
    }
    buscarEnFondo(visible, p.artista, esKaraoke, p.video, clave);
    return std::nullopt;
}

void MiVirtualDJ::olvidarPeticiones()
{
    QMutexLocker l(&candado());
    memoria().clear();
}
