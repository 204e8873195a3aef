// The central list's load: which source each folder asks, with what caps, and the hints.
#include "companion/navegador/listacompa.h"

#include "app/claves.h"
#include "app/idioma.h"
#include "base/reloj.h"
#include "catalogue/catalogo.h"
#include "catalogue/normalizartitulo.h"
#include "catalogue/zenobra.h"
#include "console/estilovdj.h"
#include "sets/mezcla.h"
#include "sets/candidato.h"

#include <QPointer>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cmath>
#include <cstdio>

using busquedaCompa::caracteres;
using busquedaCompa::recortar;
using busquedaCompa::sinKaraoke;

namespace {

// A library track that fits the reference, with the three values it is sorted by: key relation,
// then tempo distance, then place in the library's answer. In each of them the lower value goes
// first.
struct Compatible
{
    Tema tema;
    int relacion = 0;
    double distancia = 0;
    int posicion = 0;
};

} // namespace

QString busquedaCompa::recortar(const QString& texto)
{
    // Spaces, tabs and the other space separators (a no-break space pasted from a web page); line
    // breaks stay.
    const auto blanco = [](QChar c) { return c == u'\t' || c.category() == QChar::Separator_Space; };
    // The two ends close in on each other and a never passes b, so a text of nothing but blanks
    // ends with a == b and gives an empty string. Blanks between words are kept.
    qsizetype a = 0;
    qsizetype b = texto.size();
    while (a < b && blanco(texto.at(a)))
        ++a;
    while (b > a && blanco(texto.at(b - 1)))
        --b;
    return texto.mid(a, b - a);
}

int busquedaCompa::caracteres(const QString& texto)
{
    // An accented letter counts once however it is written.
    if (texto.isEmpty())
        return 0;
    // Counts the boundaries after the start; toNextBoundary() gives -1 past the end, which stops
    // the loop. An "e" followed by a combining accent has its one boundary at 2, so it counts as
    // 1.
    QTextBoundaryFinder f(QTextBoundaryFinder::Grapheme, texto);
    int n = 0;
    while (f.toNextBoundary() > 0)
        ++n;
    return n;
}

QList<Tema> busquedaCompa::sinKaraoke(const QList<Tema>& temas)
{
    QList<Tema> r;
    for (const Tema& t : temas) {
        if (!t.esKaraoke())
            r << t;
    }
    return r;
}

void ListaCompa::pistaComun(const QString& q, int largo)
{
    // The hint is written only for an empty list, so the rows of the load must be set before this
    // is called.
    if (!m_filas.isEmpty())
        return;
    setPista(largo < 2 ? L("Nada por aquí.") : L("Nada con «%@» aquí.", q));
}

void ListaCompa::cerrar(quint64 n)
{
    // An older load must not lower the flag: it belongs to the newest one, which may still be
    // waiting for its source.
    if (!vigente(n))
        return;
    // The search has ended, so the next load finds nothing to cut.
    m_corte.reset();
    setCargando(false);
}

QCoro::Task<> ListaCompa::cargar(std::optional<NodoCompa> nodo, QString texto)
{
    const QString q = recortar(texto);
    const int largo = caracteres(q);
    // The number is taken before the typing pause, so the previous load is called off at the
    // keystroke and not 300 ms later. The folder's context is cleared at once too, while the rows
    // and the selection stay as they were.
    const quint64 n = superar();
    setPlaylist(std::nullopt);
    setTituloDJ(std::nullopt);
    setBuscandoMas(false);
    setTotal(std::nullopt);
    setMarcadas({});
    setCompat(std::nullopt);
    setSugerido(std::nullopt);
    setCompatEnergia(0);
    const QString g = L("Usa la barra de búsqueda para buscar");

    // The list can be destroyed during any wait. After each one `yo` is tested before vigente(n),
    // which reads a member and so needs a living list.
    QPointer<ListaCompa> yo(this);
    // Typing "sa" and then "sal" within the pause starts two loads; the first wakes, finds its
    // number old and returns without asking a source. Shorter texts skip the pause, so opening a
    // folder is immediate.
    if (largo >= 2) {
        const bool cumplida = co_await Reloj::actual().esperar(kPausa);
        if (!cumplida || !yo || !vigente(n))
            co_return;
    }
    setCargando(true);

    using C = NodoCompa::Caso;
    // No folder counts as favoritos, so the cases that read through `nodo` are reached only when
    // there is one.
    const C caso = nodo ? nodo->caso : C::favoritos;
    // A single character is treated as no query by whatever takes `consulta`; two characters are
    // the least that filters.
    const QString consulta = largo >= 2 ? q : QString();
    switch (caso) {
    case C::favoritos:
    case C::pool:
    case C::playlists:
    case C::grupoPl:
    case C::djs:
    case C::djsSeguidas:
        // These folders have no rows of their own here: without a query they show a hint, and with
        // one they all run the wide search.
        if (largo < 2) {
            setFilas({});
            setPista(nodo ? L("Abre una carpeta o usa la barra de búsqueda") : g);
            cerrar(n);
            co_return;
        }
        co_await busquedaAmplia(n, nodo, q);
        co_return;

    case C::favorito:
    case C::filtro: {
        // Every argument a plain local: GCC 12 destroys temporaries of an awaited expression twice.
        QString medio = m_pref.valor(claves::explorarMedio);
        if (medio.isEmpty())
            medio = QStringLiteral("audio");
        const Filtro filtro = nodo->filtroDe();
        const QString orden = QStringLiteral("nuevo");
        const Catalogo::PaginaAgrupada pagina = co_await m_catalogo.temasAgrupados(filtro, orden, 0, medio, false);
        if (!yo || !vigente(n))
            co_return;
        QList<FilaDato> filas;
        for (const Catalogo::Cancion& c : pagina.canciones)
            filas << FilaDato{c.tema.clave(), c.tema, c.tema.titulo, c.tema.artista, c.versiones};
        // The query is not sent to the catalogue in this case; it narrows the page that came back,
        // so songs outside that page are not found.
        setFilas(filtrar(filas, consulta));
        break;
    }

    case C::miVDJ: {
        if (!m_vecinos.bibliotecaActiva()) {
            setFilas({});
            setPista(L("Abre «Mi VirtualDJ» en la app completa una vez para leer tu biblioteca."));
            cerrar(n);
            co_return;
        }
        // A stored filter that cannot be read falls back to the whole library.
        const FiltroVDJ filtro = filtroDesdeTexto(m_pref.valor(claves::compaMiVDJFiltro)).value_or(FiltroVDJ::todo);
        // Passes q and not `consulta`, so even a single character goes to the library's own
        // search.
        const QPair<QList<Tema>, qint64> r = co_await m_vecinos.buscar(q, filtro, OrdenVDJ::artista, kBiblioteca, false);
        if (!yo || !vigente(n))
            co_return;
        setFilas(de(r.first));
        // The total is given only when the cap hid something: 3200 matches with 1000 rows give
        // 3200, while 40 matches with 40 rows give none.
        setTotal(r.second > r.first.size() ? std::optional<qint64>(r.second) : std::nullopt);
        // This hint is set whether or not there are rows. With a query and an empty list
        // pistaComun() then replaces it with the one that names the query.
        setPista(filtro == FiltroVDJ::todo ? L("Nada aquí.") : L("Nada con ese filtro."));
        if (largo >= 2)
            pistaComun(q, largo);
        cerrar(n);
        co_return;
    }

    case C::compatibles:
        co_await compatibles(n, consulta, largo);
        co_return;

    case C::fonarium:
    case C::cinarium: {
        if (largo < 2) {
            setFilas({});
            setPista(g);
            cerrar(n);
            co_return;
        }
        const bool audio = caso == C::fonarium;
        std::shared_ptr<CorteMotor> corte = corteNuevo();
        const QList<Tema> temas = co_await m_catalogo.temasDeZenobra(q, audio, corte);
        if (!yo || !vigente(n))
            co_return;
        QList<Tema> quedan;
        for (const Tema& t : temas) {
            // Keeps one kind per folder: with `audio` true a track passes when it is not a video,
            // with `audio` false when it is.
            if (!t.esKaraoke() && t.esVideo != audio)
                quedan << t;
        }
        setFilas(de(quedan));
        break;
    }

    case C::karaoke:
        co_await busquedaKaraoke(n, q, largo);
        co_return;

    case C::playlist:
        ponerPlaylist(nodo->playlistDe(), consulta);
        break;

    case C::top50: {
        const QList<TopItem> items = co_await m_catalogo.topLatino();
        if (!yo || !vigente(n))
            co_return;
        // The chart is dressed as a house playlist, so its items go through the same search for
        // tracks and the same filter, with row ids such as "top50|0".
        PlaylistVireluna pl;
        pl.id = QStringLiteral("top50");
        pl.titulo = L("Top 50 Latino");
        pl.temas = items;
        ponerPlaylist(pl, consulta);
        break;
    }

    case C::hot:
    case C::nuevos: {
        const QString carpeta = caso == C::hot ? QStringLiteral("@hot") : QStringLiteral("@nuevos");
        std::optional<QString> texto;
        if (largo >= 2)
            texto = q;
        const QList<Tema> temas = co_await m_catalogo.temasDePool(carpeta, texto, kHotNuevos);
        if (!yo || !vigente(n))
            co_return;
        // Karaoke is taken out after the cap was applied, so fewer than kHotNuevos rows can remain
        // even when the pool holds more.
        setFilas(de(sinKaraoke(temas)));
        break;
    }

    case C::misPlaylists: {
        if (largo < 2) {
            setFilas({});
            setPista(L("Abre una de tus playlists o usa la barra de búsqueda"));
            cerrar(n);
            co_return;
        }
        // One row per track: at the place of its first occurrence, so a reload never reshuffles,
        // with the record of its last.
        QList<QString> orden;
        // With the lists [A, B] and [C, A] the order is A, B, C, and the record shown for A is the
        // one from the second list.
        QHash<QString, Tema> ultimo;
        for (const QList<Tema>& temas : m_vecinos.misPlaylists()) {
            for (const Tema& t : temas) {
                const QString k = t.clave();
                if (!ultimo.contains(k))
                    orden << k;
                ultimo.insert(k, t);
            }
        }
        QList<Tema> temas;
        for (const QString& k : std::as_const(orden))
            temas << ultimo.value(k);
        setFilas(filtrar(de(temas), q));
        break;
    }

    case C::miPlaylist:
    case C::meGusta: {
        const bool mia = caso == C::miPlaylist;
        // An id that no playlist has gives the same empty list as an empty playlist, and so the
        // same hint.
        const QList<Tema> temas = mia ? m_vecinos.miPlaylist(nodo->texto()).value_or(QList<Tema>{})
                                      : (meGusta ? meGusta->temas() : QList<Tema>{});
        setFilas(filtrar(de(temas), consulta));
        // The folder's own hint is for an empty folder without a query. It has to return here,
        // because pistaComun() below would overwrite it.
        if (m_filas.isEmpty() && largo < 2) {
            setPista(mia ? L("Vacía: añade con clic derecho → «Añadir a playlist» o arrastrando aquí")
                         : L("Nada en Me gusta todavía: dale ♡ a una canción (o L)."));
            cerrar(n);
            co_return;
        }
        break;
    }

    case C::dj: {
        const qint64 id = nodo->djDe().id;
        co_await listaDJ(n, id, consulta, largo);
        co_return;
    }

    case C::djPlaylist: {
        std::optional<PlaylistDJCompa> pl;
        std::optional<QString> error;
        if (ComunidadCompa* c = comunidad.get()) {
            auto r = co_await c->playlist(nodo->numero());
            if (!yo || !vigente(n))
                co_return;
            pl = std::move(r.first);
            error = std::move(r.second);
        } else {
            error = L("No se pudo abrir la playlist");
        }
        QList<Tema> temas;
        if (pl && pl->temas) {
            // Only the tracks that the community source reports as available become rows, so a
            // playlist that opened well can still end up empty.
            for (const Tema& t : *pl->temas) {
                if (comunidad && comunidad->temaDisponible(t))
                    temas << t;
            }
        }
        setFilas(filtrar(de(temas), consulta));
        // The title is set even when no row is left, so the member still sees which playlist was
        // opened.
        setTituloDJ(pl ? std::optional<QString>(pl->nombre + QStringLiteral(" · ") + pl->djNombre) : std::nullopt);
        if (m_filas.isEmpty() && largo < 2) {
            // The service's own words, as it gave them.
            setPista(error ? *error : L("Nada de esta playlist está en Vireluna."));
            cerrar(n);
            co_return;
        }
        break;
    }

    case C::crateDJ: {
        const QString id = nodo->texto();
        // The crate is asked for without the query, up to kDJ tracks, and the text filters what
        // arrives.
        const QList<Tema> temas = co_await m_catalogo.temasDePool(id, std::nullopt, kDJ);
        if (!yo || !vigente(n))
            co_return;
        setFilas(filtrar(de(temas), consulta));
        std::optional<QString> titulo;
        for (const CarpetaPool& c : m_catalogo.carpetas()) {
            if (c.id != id)
                continue;
            // Empty parts are skipped so that no separator is left dangling: name "A" and DJ "B"
            // give "A · B", and the name alone gives "A". A crate missing from the folder list
            // gets no title.
            QStringList partes;
            if (!c.nombre.isEmpty())
                partes << c.nombre;
            if (c.dj && !c.dj->isEmpty())
                partes << *c.dj;
            titulo = partes.join(QStringLiteral(" · "));
            break;
        }
        setTituloDJ(titulo);
        break;
    }
    }
    // The common end of the cases that break out of the switch. Those with a hint of their own, or
    // handed to another method, have already closed the load and returned.
    pistaComun(q, largo);
    cerrar(n);
}

QCoro::Task<> ListaCompa::busquedaAmplia(quint64 n, std::optional<NodoCompa> nodo, QString q)
{
    QPointer<ListaCompa> yo(this);
    // The engine is the slowest: it starts first and runs beside the library and the pool.
    std::shared_ptr<CorteMotor> corte = corteNuevo();
    QCoro::Task<QList<Tema>> motor = m_catalogo.temasDeZenobra(q, true, corte);
    // A superseded load cuts its engine search and still awaits it, so the task has finished
    // before this frame and its locals go away. Both steps use locals only and work even when the
    // list is gone.
    const auto abandonar = [&corte]() { corte->cortar(); };

    QList<Tema> biblioteca;
    if (m_vecinos.bibliotecaActiva()) {
        const QPair<QList<Tema>, qint64> r =
            co_await m_vecinos.buscar(q, FiltroVDJ::todo, OrdenVDJ::artista, kBibliotecaAmplia, true);
        biblioteca = r.first;
    }
    // Placed outside the block above so that it covers both paths, with the library asked or not.
    if (!yo || !vigente(n)) {
        abandonar();
        co_await motor;
        co_return;
    }
    setFilas(de(biblioteca));

    const QList<Tema> delPool = co_await m_catalogo.temasDePool(std::nullopt, q, kPoolAmplia);
    const QList<Tema> pool = sinKaraoke(delPool);
    if (!yo || !vigente(n)) {
        abandonar();
        co_await motor;
        co_return;
    }
    setFilas(de(biblioteca + pool));
    // From here the rows can be used while the engine goes on: the loading flag gives way to the
    // one for "more on the way", which stays up until the engine's tracks are in.
    setBuscandoMas(true);
    setCargando(false);

    const QList<Tema> delMotorTodo = co_await motor;
    const QList<Tema> delMotor = sinKaraoke(delMotorTodo);
    // No cut is needed on this exit, since the engine search has just ended.
    if (!yo || !vigente(n))
        co_return;
    // In the pool folder the pool's tracks stay ahead of the engine's. Elsewhere the engine's go
    // between library and pool, so pool rows already on show move down when they arrive.
    const bool poolPrimero = nodo && nodo->caso == NodoCompa::Caso::pool;
    setFilas(de(poolPrimero ? biblioteca + pool + delMotor : biblioteca + delMotor + pool));
    setBuscandoMas(false);
    // The wide search runs only with two characters or more, so the literal 2 picks the wording
    // that names the query.
    pistaComun(q, 2);
    cerrar(n);
}

QCoro::Task<> ListaCompa::busquedaKaraoke(quint64 n, QString q, int largo)
{
    QPointer<ListaCompa> yo(this);
    QList<Tema> biblioteca;
    if (m_vecinos.bibliotecaActiva()) {
        // The library is asked with the text as typed. The cap is wider without a query, 150
        // against 60, as there the list is for browsing.
        const QPair<QList<Tema>, qint64> r = co_await m_vecinos.buscar(
            q, FiltroVDJ::karaoke, OrdenVDJ::artista, largo < 2 ? kKaraokeSinTexto : kKaraokeConTexto, false);
        if (!yo || !vigente(n))
            co_return;
        biblioteca = r.first;
    }
    const auto enKaraoke = [this](const QList<Tema>& temas) {
        QList<Tema> r;
        for (const Tema& t : temas)
            r << comoKaraoke(t);
        return r;
    };
    // Without a query the engine is not asked at all: the rows are the library's karaoke and, when
    // the pool's karaoke folder is ready, its tracks.
    if (largo < 2) {
        if (karaokePoolListo()) {
            const QString carpeta = QStringLiteral("@karall");
            const QList<Tema> pool = co_await m_catalogo.temasDePool(carpeta, std::nullopt, kKaraokeSinTexto);
            if (!yo || !vigente(n))
                co_return;
            setFilas(de(biblioteca + enKaraoke(pool)));
        } else {
            setFilas(de(biblioteca));
            setPista(L("Escribe qué quieren cantar (no hace falta poner «karaoke»)"));
        }
        cerrar(n);
        co_return;
    }
    setFilas(de(biblioteca));
    std::shared_ptr<CorteMotor> corte = corteNuevo();
    // Only the engine's query gets the extra word, "karaoke " before the text; the library and the
    // pool are asked within their karaoke tracks and take the text bare.
    const QString busqueda = QStringLiteral("karaoke ") + q;
    QCoro::Task<QList<Tema>> motor = m_catalogo.temasDeZenobra(busqueda, false, corte);
    QList<Tema> pool;
    if (karaokePoolListo()) {
        const QString carpeta = QStringLiteral("@karall");
        const QList<Tema> delPool = co_await m_catalogo.temasDePool(carpeta, q, kKaraokeConTexto);
        pool = enKaraoke(delPool);
        if (!yo || !vigente(n)) {
            corte->cortar();
            co_await motor;
            co_return;
        }
    }
    setFilas(de(biblioteca + pool));
    setBuscandoMas(true);
    const QList<Tema> delMotor = co_await motor;
    if (!yo || !vigente(n))
        co_return;
    QList<Tema> videos;
    for (const Tema& t : delMotor) {
        // The engine answers with sound-only tracks as well; just the videos are kept, and they go
        // last so the rows already shown do not move.
        if (t.esVideo)
            videos << comoKaraoke(t);
    }
    setFilas(de(biblioteca + pool + videos));
    setBuscandoMas(false);
    pistaComun(q, largo);
    cerrar(n);
}

QCoro::Task<> ListaCompa::listaDJ(quint64 n, qint64 id, QString q, int largo)
{
    QPointer<ListaCompa> yo(this);
    // A DJ's folder in the pool is named by number, as in "@dj:42". It is read without the query,
    // which then filters the rows.
    const QString carpeta = QStringLiteral("@dj:") + QString::number(id);
    const QList<Tema> temas = co_await m_catalogo.temasDePool(carpeta, std::nullopt, kDJ);
    if (!yo || !vigente(n))
        co_return;
    setFilas(filtrar(de(temas), q));
    if (m_filas.isEmpty() && largo < 2)
        setPista(L("Abre una de sus playlists con el +"));
    else
        pistaComun(q, largo);
    cerrar(n);
}

QCoro::Task<> ListaCompa::compatibles(quint64 n, QString q, int largo)
{
    QPointer<ListaCompa> yo(this);
    const std::optional<EstadoVDJ> estado = m_vecinos.estadoVDJ();
    const std::optional<RefCompat> ref = ::refCompat(estado);
    // Recorded before the early exits, so the signature of the reference is kept even when the
    // load ends with a hint. It is empty when there is no reference.
    m_firmaCompat = ref ? ref->firma() : QString();
    if (!m_vecinos.bibliotecaActiva()) {
        setFilas({});
        setPista(L("Abre «Mi VirtualDJ» en la app completa una vez para leer tu biblioteca."));
        cerrar(n);
        co_return;
    }
    if (!ref) {
        setFilas({});
        setPista(L("Pon a sonar un tema en VirtualDJ y aquí salen los de tu biblioteca que pegan con él: la misma key o una vecina, y un BPM parecido."));
        cerrar(n);
        co_return;
    }
    // Written as !(bpm > 0) so that a tempo that is not a number is turned away along with zero
    // and negatives.
    if (!EstiloVDJ::partesCamelot(ref->key) || !(ref->bpm > 0)) {
        setFilas({});
        setPista(L("VirtualDJ todavía no sabe la key o el BPM de «%@». Analízalo en VirtualDJ y vuelve aquí.", ref->titulo));
        cerrar(n);
        co_return;
    }
    const QList<Tema> respuesta = co_await m_vecinos.compatibles(ref->bpm, EstiloVDJ::tolBpm);
    if (!yo || !vigente(n))
        co_return;

    // Every deck's file, loaded or not: the reference itself and what waits on another deck.
    QSet<QString> fuera;
    for (const DeckVDJ& d : estado->decks) {
        if (!d.ruta.isEmpty())
            fuera.insert(d.ruta.toLower());
    }
    QList<Compatible> candidatos;
    for (int i = 0; i < respuesta.size(); ++i) {
        const Tema& t = respuesta.at(i);
        const std::optional<int> relacion = EstiloVDJ::relacionKey(ref->key, EstiloVDJ::camelot(t.tono.value_or(QString())));
        if (!relacion)
            continue;
        const double d = EstiloVDJ::distBpm(ref->bpm, static_cast<double>(t.bpm));
        // The tempo limit is checked again on the library's answer, and in this form a distance
        // that is not a number is dropped too.
        if (!(d <= EstiloVDJ::tolBpm) || fuera.contains(t.id.toLower()))
            continue;
        candidatos << Compatible{t, *relacion, d, i};
    }
    // Key relation weighs more than tempo: relation 0 at distance 3 goes before relation 1 at
    // distance 0. Tempo only orders tracks of equal relation.
    std::stable_sort(candidatos.begin(), candidatos.end(), [](const Compatible& a, const Compatible& b) {
        if (a.relacion != b.relacion)
            return a.relacion < b.relacion;
        if (a.distancia != b.distancia)
            return a.distancia < b.distancia;
        return a.posicion < b.posicion;
    });
    // Cut after sorting, so the closest matches are the ones kept. The energy step below reorders
    // these and brings none back.
    if (candidatos.size() > kCompatibles)
        candidatos.resize(kCompatibles);
    QList<Tema> lista;
    for (const Compatible& c : std::as_const(candidatos))
        lista << c.tema;

    if (m_ostrial) {
        // The reference's measured energy, off the main thread; a superseded load ignores it.
        const QString ruta = ref->ruta;
        const qint64 energia = co_await m_vecinos.energia(ruta);
        if (!yo || !vigente(n))
            co_return;
        setCompatEnergia(energia);
        // An energy of 0 means not measured, and then the order by key and tempo stands.
        if (energia > 0) {
            const Movimiento mov = movimientoGuardado(m_pref.valor(claves::sigmixMovimiento));
            // The deck's tempo is rounded to a whole number before scoring, so 127.6 counts as
            // 128. Tracks without an energy enter the scoring with 0.
            const DatoMezcla dato{static_cast<double>(std::llround(ref->bpm)), ref->key, energia};
            QList<std::pair<int, int>> puntos;
            for (int j = 0; j < lista.size(); ++j) {
                const Tema& t = lista.at(j);
                puntos << std::pair{Mezcla::encaje(dato, DatoMezcla{static_cast<double>(t.bpm), t.tono.value_or(QString()),
                                                                    t.energia.value_or(0)},
                                                   mov),
                                    j};
            }
            // Highest score first, and the stable sort keeps the earlier order among equals:
            // scores 70, 90, 70 give the tracks 1, 0, 2.
            std::stable_sort(puntos.begin(), puntos.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
            QList<Tema> ordenada;
            for (const auto& p : std::as_const(puntos))
                ordenada << lista.at(p.second);
            lista = ordenada;
        }
    }
    // Published only once the rows are ready, and before them, so a handler of filasChanged
    // already finds the reference. The exits with a hint leave it empty.
    setCompat(ref);
    setFilas(filtrar(de(lista), q));
    // Has to follow setFilas(), as it takes the first row on show. With a query the first row is
    // merely the best of the filtered ones, so nothing is suggested.
    setSugerido(largo < 2 && !m_filas.isEmpty() ? std::optional<QString>(m_filas.constFirst().id) : std::nullopt);
    if (largo < 2) {
        char bpm[32];
        // One decimal is printed, so 127.96 reads "128.0".
        std::snprintf(bpm, sizeof bpm, "%.1f", ref->bpm);
        setPista(L("Nada en tu VirtualDJ pega con «%@» (%@ · %@ BPM).", ref->titulo, ref->key, QString::fromLatin1(bpm)));
    } else {
        setPista(L("Nada con «%@» aquí.", q));
    }
    cerrar(n);
}
