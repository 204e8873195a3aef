/*
 * Carries one import from the pasted link to the saved playlist. leer() clears the state and
 * starts correr(), which tries the link as a song first and as a playlist second. seguirBuscando()
 * then starts the searches, and each buscarUna() files its result and calls it again for the next
 * song. leer() and detener() raise m_generacion, so a coroutine must compare its own number after
 * each co_await before it touches the object.
 */
#include "playlists/importacion.h"

#include "app/avisos.h"
#include "app/idioma.h"
#include "app/navegacion.h"
#include "catalogue/catalogo.h"
#include "playlists/leerplaylist.h"
#include "playlists/misplaylists.h"

Importacion::Importacion(Catalogo& catalogo, MisPlaylists& mis, Navegacion& nav, Avisos& avisos, QObject* parent)
    : QObject(parent), m_catalogo(catalogo), m_mis(mis), m_nav(nav), m_avisos(avisos)
{
}

void Importacion::setEnlace(const QString& enlace)
{
    if (m_enlace == enlace)
        return;
    m_enlace = enlace;
    Q_EMIT enlaceChanged();
    // puedeLeer() depends on the link, so the state changes with it.
    Q_EMIT estadoChanged();
}

void Importacion::setNombre(const QString& nombre)
{
    if (m_nombre == nombre)
        return;
    m_nombre = nombre;
    Q_EMIT nombreChanged();
}

QList<Tema> Importacion::listos() const
{
    QList<Tema> temas;
    // The walk goes over m_items because a QHash keeps no order. Two songs matched to the same
    // track give it twice.
    for (const TopItem& item : m_items) {
        if (m_quitados.contains(item.id))
            continue;
        if (const auto it = m_encontrados.constFind(item.id); it != m_encontrados.cend())
            temas.append(*it);
    }
    return temas;
}

QString Importacion::fuenteMostrada() const
{
    if (m_fuente.contains(LeerPlaylist::kFuenteVideos, Qt::CaseInsensitive))
        return L("la plataforma de videos");
    return m_fuente;
}

void Importacion::tomarEnlaceDado()
{
    const std::optional<QString> dado = m_nav.importarEnlace();
    if (!dado)
        return;
    // Cleared before the read starts, so the same link is not taken a second time.
    m_nav.setImportarEnlace(std::nullopt);
    setEnlace(*dado);
    leer();
}

void Importacion::leer()
{
    if (!puedeLeer())
        return;
    // The read before, if its songs are still being matched, stops here.
    ++m_generacion;
    delete m_corte;
    m_corte = new QObject(this);
    m_siguiente = 0;
    // Searches of the older read return before they lower this count, so it can start again at
    // zero.
    m_enVuelo = 0;

    m_leyendo = true;
    m_buscando = false;
    m_error.reset();
    m_items.clear();
    m_encontrados.clear();
    m_noEsta.clear();
    m_quitados.clear();
    m_fuente.clear();
    Q_EMIT itemsChanged();
    Q_EMIT estadoChanged();
    correr(QPointer<Importacion>(this), m_generacion, m_enlace);
}

QCoro::Task<> Importacion::correr(QPointer<Importacion> yo, quint64 generacion, QString texto)
{
    const std::optional<LeerPlaylist::Cancion> cancion = co_await LeerPlaylist::cancion(texto, yo->m_corte);
    if (!yo || yo->m_generacion != generacion)
        co_return;
    if (cancion) {
        yo->m_leyendo = false;
        Q_EMIT yo->estadoChanged();
        // The reference is taken before terminado(), whose handlers may destroy the sheet; after
        // the signal nothing is reached through `yo`.
        Navegacion& nav = yo->m_nav;
        Q_EMIT yo->terminado();
        nav.buscarCancion(cancion->titulo, cancion->artista);
        co_return;
    }

    const LeerPlaylist::Resultado leido = co_await LeerPlaylist::leer(texto, yo->m_corte);
    if (!yo || yo->m_generacion != generacion)
        co_return;
    if (const auto* fallo = std::get_if<LeerPlaylist::Fallo>(&leido)) {
        yo->m_error = fallo->m;
        yo->m_leyendo = false;
        Q_EMIT yo->estadoChanged();
        co_return;
    }
    const auto& playlist = std::get<LeerPlaylist::Playlist>(leido);
    // Taken from the text this read was started with: the field may have been edited while the
    // page loaded.
    yo->m_enlaceLeido = LeerPlaylist::soloEnlace(texto);
    yo->m_nombre = playlist.nombre;
    yo->m_fuente = playlist.fuente;
    yo->m_items = playlist.temas;
    yo->m_leyendo = false;
    yo->m_buscando = true;
    Q_EMIT yo->nombreChanged();
    Q_EMIT yo->itemsChanged();
    Q_EMIT yo->estadoChanged();
    yo->seguirBuscando();
}

void Importacion::seguirBuscando()
{
    bool empezo = false;
    // With ten songs the first call starts four, and each result that comes back makes room for
    // one more.
    while (m_enVuelo < kALaVez && m_siguiente < m_items.size()) {
        ++m_enVuelo;
        empezo = true;
        buscarUna(QPointer<Importacion>(this), m_generacion, m_items.at(m_siguiente++), &m_catalogo);
    }
    // Having started the last song is not enough: the matching ends when the running searches are
    // back too. An empty list ends here at once.
    if (m_buscando && m_enVuelo == 0 && m_siguiente >= m_items.size()) {
        m_buscando = false;
        m_leyendo = false;
        Q_EMIT estadoChanged();
    } else if (empezo) {
        Q_EMIT estadoChanged();
    }
}

QCoro::Task<> Importacion::buscarUna(QPointer<Importacion> yo, quint64 generacion, TopItem item, Catalogo* catalogo)
{
    const QString q = item.artista + u' ' + item.titulo;
    const QList<Tema> temas = co_await catalogo->temasDeZenobra(q, true);
    // A closed sheet or a newer read: the result goes nowhere and nothing further starts.
    if (!yo || yo->m_generacion != generacion)
        co_return;
    // Lowered only after the generation check; a result of an older read would otherwise take the
    // new read's count below its real value.
    --yo->m_enVuelo;
    if (const std::optional<Tema> tema = Catalogo::primeroDelMotor(temas))
        yo->m_encontrados.insert(item.id, *tema);
    else
        yo->m_noEsta.insert(item.id);
    Q_EMIT yo->itemChanged(item.id);
    Q_EMIT yo->estadoChanged();
    yo->seguirBuscando();
}

void Importacion::detener()
{
    // Raising the number is what makes the coroutines still waiting give up when they resume.
    ++m_generacion;
    delete m_corte;
    m_leyendo = false;
    m_buscando = false;
    m_enVuelo = 0;
    Q_EMIT estadoChanged();
}

void Importacion::alternarQuitado(qint64 id)
{
    // remove() returns false when the id was not there, so one call tells which way to switch.
    if (!m_quitados.remove(id))
        m_quitados.insert(id);
    Q_EMIT itemChanged(id);
    Q_EMIT estadoChanged();
}

void Importacion::guardar()
{
    if (!puedeGuardar())
        return;
    // Raised before the playlist is created, so puedeGuardar() refuses a second save asked for by
    // a handler of the signals below.
    m_guardando = true;
    Q_EMIT estadoChanged();
    const QString nombre = m_nombre.isEmpty() ? L("Playlist importada") : m_nombre;
    const MiPlaylist p = m_mis.crear(nombre, listos(), m_fuente, m_enlaceLeido);
    m_nav.setSeccion(Seccion::miPlaylist(p.id));
    m_avisos.setNota(L("«%@» guardada con %lld temas. Nada se bajó: usa 🎧 para oír y «Bajar solo lo que falta».",
                       p.nombre, p.temas.size()));
    Q_EMIT terminado();
    m_guardando = false;
    Q_EMIT estadoChanged();
}
