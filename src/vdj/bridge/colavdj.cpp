/*
 * Keeps an ordered queue of tracks, one per key, and sends tracks to VirtualDJ as loads, automix
 * entries or mixes. Edits go through setTemas, which signals and then saves in the background,
 * while leer() merges in the file read at the start. A load or mix runs as a coroutine: the
 * long-track question, then prepararArchivo for a path, then the bridge's answer, which either
 * takes the track out of the queue or records a failure. m_preparando and m_esperando keep such
 * runs from overlapping, and the sending coroutines check that the queue still exists after each
 * wait.
 */
#include "vdj/bridge/colavdj.h"

#include "app/avisos.h"
#include "app/claves.h"
#include "app/idioma.h"
#include "app/servicio.h"
#include "base/anotar.h"
#include "base/archivos.h"
#include "base/enfondo.h"
#include "base/programa.h"
#include "catalogue/descargas.h"
#include "vdj/bridge/puentevdj.h"

#include <QCoreApplication>
#include <QCoroFuture>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace {

// The queue file as the program has always written it: a compact array of tracks.
QString escribirCola(const QString& ruta, const QList<Tema>& temas)
{
    QJsonArray lista;
    for (const Tema& t : temas)
        lista.append(t.toJson());
    // An empty string means the write succeeded; otherwise the returned text is the reason.
    if (guardarArchivo(ruta, QJsonDocument(lista).toJson(QJsonDocument::Compact)))
        return {};
    return errorAlGuardar();
}

// A file that did not read whole is set aside; what could be read of it is kept.
ColaVDJ::Leido leerCola(const QString& ruta)
{
    ColaVDJ::Leido r;
    // Runs on a background thread, so it works from the path alone and touches no queue object. A
    // file that does not exist gives an empty result and nothing is set aside.
    const auto bytes = leerArchivo(ruta, kMaximoLista);
    if (!bytes) {
        // There but not readable, or far larger than any queue.
        if (QFileInfo::exists(ruta))
            apartarDanado(ruta, L("la cola de VirtualDJ"));
        return r;
    }
    bool entero = false;
    r = ColaVDJ::leer(*bytes, &entero);
    if (!entero)
        apartarDanado(ruta, L("la cola de VirtualDJ"));
    return r;
}

} // namespace

ColaVDJ::Leido ColaVDJ::leer(const QByteArray& bytes, bool* entero)
{
    // legible speaks of the outer array and entero of its elements. For [A, 5, A, B] the result
    // holds A and B, legible is true and entero is false because of the 5; the repeated A alone
    // would not have made it false.
    Leido r;
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    bool roto = error.error != QJsonParseError::NoError || !doc.isArray();
    if (!roto) {
        r.legible = true;
        QSet<QString> vistas;
        for (const QJsonValue& v : doc.array()) {
            const auto tema = v.isObject() ? Tema::fromJson(v.toObject()) : std::nullopt;
            if (!tema) {
                roto = true;
                continue;
            }
            if (!vistas.contains(tema->clave())) {
                vistas.insert(tema->clave());
                r.temas.append(*tema);
            }
        }
    }
    if (entero)
        *entero = !roto;
    return r;
}

namespace {

// The usual rule for moving rows of a list: the elements at `desde` (in their order) end up before
// the element that stood at `a`; offsets out of the list are ignored.
QList<Tema> movidos(const QList<Tema>& lista, const QSet<int>& desde, int a)
{
    const int n = static_cast<int>(lista.size());
    // A target outside the list becomes its start or its end.
    a = std::clamp(a, 0, n);
    QList<Tema> van;
    QList<Tema> quedan;
    int antes = 0;
    for (int i = 0; i < n; ++i) {
        if (desde.contains(i)) {
            van.append(lista.at(i));
            if (i < a)
                ++antes;
        } else {
            quedan.append(lista.at(i));
        }
    }
    // Taking out rows that stood before the target shifts it left by that many. Moving row 0 of
    // [A, B, C, D] to 3 leaves [B, C, D] with antes 1, so A goes in at 2 and the result is [B, C,
    // A, D].
    const int donde = a - antes;
    for (int i = 0; i < van.size(); ++i)
        quedan.insert(donde + i, van.at(i));
    return quedan;
}

int posicion(std::optional<int> en, qsizetype largo)
{
    // No position means the end; a given one is clamped, so with 5 tracks 9 becomes 5 and -1
    // becomes 0.
    return en ? static_cast<int>(std::clamp<qsizetype>(*en, 0, largo)) : static_cast<int>(largo);
}

// "libre" for VirtualDJ's free deck, else the deck's letter.
QString nombreDeck(int deck)
{
    return deck == 0 ? QStringLiteral("libre") : DeckVDJ::letra(deck);
}

} // namespace

ColaVDJ& ColaVDJ::shared()
{
    return Programa::de<ColaVDJ>();
}

ColaVDJ::ColaVDJ(PuenteVDJ& puente, Descargas& dl, Avisos& avisos, Preferencias& preferencias, QObject* parent)
    : QObject(parent), m_puente(puente), m_dl(dl), m_avisos(avisos), m_preferencias(preferencias),
      m_archivo(archivo()),
      m_escritor([this]() -> EscritorEnFondo::Escritura {
          // Path and tracks are captured by value, so the write works on a snapshot and does not
          // read members that the main thread may be changing.
          return [ruta = m_archivo, temas = m_temas] { return escribirCola(ruta, temas); };
      })
{
    connect(&m_escritor, &EscritorEnFondo::fallo, this,
            [](const QString& motivo) { anotar(QStringLiteral("Cola de VirtualDJ: no se pudo guardar: ") + motivo); });
    connect(&m_puente, &PuenteVDJ::latido, this, &ColaVDJ::alLatir);
    connect(&m_preferencias.cambios(claves::colaVDJSola), &CambioPreferencia::cambio, this, &ColaVDJ::solaChanged);
    connect(&m_preferencias.cambios(claves::colaVDJSegundos), &CambioPreferencia::cambio, this,
            &ColaVDJ::segundosChanged);
    // A background write could still be pending when the program quits, so the last state is
    // written out then.
    if (auto* app = QCoreApplication::instance())
        connect(app, &QCoreApplication::aboutToQuit, this, &ColaVDJ::terminarGuardado);
    // Started last, when the members and connections are ready. It returns at its first wait, so
    // the queue can be used and changed before the file's tracks arrive.
    leer();
}

ColaVDJ::~ColaVDJ() = default;

QString ColaVDJ::archivo()
{
    return appSupport() + QStringLiteral("/cola-virtualdj.json");
}

std::optional<Tema> ColaVDJ::siguiente() const
{
    if (m_temas.isEmpty())
        return std::nullopt;
    return m_temas.first();
}

bool ColaVDJ::sola() const
{
    return m_preferencias.valor(claves::colaVDJSola);
}

double ColaVDJ::segundos() const
{
    return m_preferencias.valor(claves::colaVDJSegundos);
}

void ColaVDJ::setSola(bool v)
{
    m_preferencias.fijar(claves::colaVDJSola, v);
}

void ColaVDJ::setSegundos(double v)
{
    m_preferencias.fijar(claves::colaVDJSegundos, v);
}

// --- Published state -----------------------------------------------------------------------------

void ColaVDJ::setTemas(QList<Tema> temas)
{
    // An edit that leaves the list as it was neither signals nor writes the file.
    if (temas == m_temas)
        return;
    m_temas = std::move(temas);
    Q_EMIT temasChanged();
    guardar();
}

void ColaVDJ::setEsperando(const std::optional<QString>& v)
{
    if (v == m_esperando)
        return;
    m_esperando = v;
    Q_EMIT esperandoChanged();
}

void ColaVDJ::ponerFallo(const QString& clave, const QString& texto)
{
    // value() gives an empty string for a missing key too, so contains() is needed to tell a
    // stored empty reason from no entry.
    if (m_fallos.value(clave) == texto && m_fallos.contains(clave))
        return;
    m_fallos.insert(clave, texto);
    Q_EMIT fallosChanged();
}

void ColaVDJ::quitarFallo(const QString& clave)
{
    if (m_fallos.remove(clave))
        Q_EMIT fallosChanged();
}

void ColaVDJ::ponerBajando(int deck, const QString& titulo)
{
    // A deck holds one entry: a later download for the same deck replaces the title, which is why
    // quitarBajando compares titles before erasing.
    m_bajandoPara.insert(deck, titulo);
    Q_EMIT bajandoParaChanged();
}

void ColaVDJ::quitarBajando(int deck, const QString& titulo)
{
    // Another load may have taken the deck's entry meanwhile; that one stays.
    const auto it = m_bajandoPara.constFind(deck);
    if (it == m_bajandoPara.cend() || *it != titulo)
        return;
    m_bajandoPara.erase(it);
    Q_EMIT bajandoParaChanged();
}

void ColaVDJ::nota(const QString& texto)
{
    m_avisos.setNota(texto);
}

int ColaVDJ::indice(const QString& clave) const
{
    for (int i = 0; i < m_temas.size(); ++i) {
        if (m_temas.at(i).clave() == clave)
            return i;
    }
    return -1;
}

// --- Lining up -----------------------------------------------------------------------------------

void ColaVDJ::buscarEnCache(const Tema& tema)
{
    // A library file is the DJ's own; a downloaded one needs nothing.
    if (tema.origen == Origen::vdj || m_dl.ruta(tema))
        return;
    m_dl.alCache(tema);
}

void ColaVDJ::anadidoUno(const Tema& tema)
{
    // Called once the track is in the list, so the count in the note includes it. A failure from
    // an earlier try is forgotten.
    quitarFallo(tema.clave());
    nota(L("+ Cola: «%@» (%lld en cola).", tema.titulo, m_temas.size()));
    buscarEnCache(tema);
}

void ColaVDJ::anadir(const Tema& tema)
{
    insertar(tema);
}

void ColaVDJ::insertar(const Tema& tema, std::optional<int> en)
{
    const int i = indice(tema.clave());
    if (i >= 0) {
        // `en` counts positions in the queue as it stands before the move; movidos corrects for
        // the row that is taken out.
        if (en)
            setTemas(movidos(m_temas, {i}, *en));
        else
            nota(L("«%@» ya está en la cola.", tema.titulo));
        return;
    }
    QList<Tema> temas = m_temas;
    temas.insert(posicion(en, temas.size()), tema);
    setTemas(std::move(temas));
    anadidoUno(tema);
}

void ColaVDJ::anadirTodos(const QList<Tema>& lista, const std::optional<QString>& de, int sinEncontrar,
                          std::optional<int> en)
{
    // Keys already queued and keys seen in this list are kept in separate sets, because only the
    // former are reported as already there. Sets also avoid searching the whole queue for each
    // track of a long list.
    QSet<QString> enCola;
    enCola.reserve(m_temas.size());
    for (const Tema& t : m_temas)
        enCola.insert(t.clave());
    QSet<QString> vistas;
    vistas.reserve(lista.size());
    QList<Tema> tomados;
    tomados.reserve(lista.size());
    int yaEstaban = 0;
    bool sinFallos = false;
    for (const Tema& t : lista) {
        const QString clave = t.clave();
        // A track twice in the list counts once, and only the first time.
        if (vistas.contains(clave))
            continue;
        vistas.insert(clave);
        if (enCola.contains(clave)) {
            ++yaEstaban;
            continue;
        }
        tomados.append(t);
        // remove() stands on the left of || so that it runs for every track taken; the other way
        // round, the first hit would stop the remaining failures from being cleared. The signal
        // then goes out once for the whole block.
        sinFallos = m_fallos.remove(clave) || sinFallos;
    }
    if (sinFallos)
        Q_EMIT fallosChanged();
    // Taken before tomados is moved from, since the log line and the note below still need the
    // count.
    const qsizetype n = tomados.size();
    if (n > 0) {
        // The block goes in whole at one position: with 5 queued and `en` 2, the first two tracks
        // come first, then the new ones, then the other three. One setTemas call means one signal
        // and one save.
        const int donde = posicion(en, m_temas.size());
        QList<Tema> temas = m_temas.mid(0, donde);
        temas.reserve(m_temas.size() + tomados.size());
        temas.append(std::move(tomados));
        temas.append(m_temas.mid(donde));
        setTemas(std::move(temas));
        // Only the head of the queue is fetched ahead, so a long list does not start a download
        // for each of its tracks.
        prepararSiguientes(3);
    }
    anotar(QStringLiteral("Todo a la cola: ") + QString::number(n)
           + (de ? QStringLiteral(" de «") + *de + QStringLiteral("»") : QString()) + QStringLiteral(" (ya estaban ")
           + QString::number(yaEstaban) + QStringLiteral(", sin encontrar ") + QString::number(sinEncontrar)
           + QStringLiteral(")"));

    // The counts describe the queue after the insertion. Four listed tracks, of which two are new,
    // one repeats another and one is already queued, take a queue of 5 to 7: the note says 2
    // songs, 7 in the queue, and 1 already there.
    QString texto;
    if (n > 0 && de)
        texto = L("+ Cola: %lld de «%@» (%lld en cola)", n, *de, m_temas.size());
    else if (n == 1)
        texto = L("+ Cola: 1 canción (%lld en cola)", m_temas.size());
    else if (n > 1)
        texto = L("+ Cola: %lld canciones (%lld en cola)", n, m_temas.size());
    else if (de)
        texto = L("Nada nuevo de «%@» para la cola", *de);
    else
        texto = L("Nada nuevo para la cola");
    if (yaEstaban > 0)
        texto += QStringLiteral(" · ") + (yaEstaban == 1 ? L("1 ya estaba") : L("%lld ya estaban", yaEstaban));
    if (sinEncontrar > 0)
        texto += QStringLiteral(" · ")
                 + (sinEncontrar == 1 ? L("1 no se encontró") : L("%lld no se encontraron", sinEncontrar));
    nota(texto + u'.');
}

void ColaVDJ::soltar(const QList<Tema>& lista, std::optional<int> en)
{
    if (lista.isEmpty())
        return;
    // The two paths treat a queued track differently: dropped alone at a position it moves there,
    // while as part of a list it stays where it is and is only counted.
    if (lista.size() == 1)
        insertar(lista.first(), en);
    else
        anadirTodos(lista, std::nullopt, 0, en);
}

void ColaVDJ::quitar(const Tema& tema)
{
    const QString clave = tema.clave();
    QList<Tema> temas = m_temas;
    // Matches by key and does nothing to a list without it, so a successful load can call this for
    // a track that was not queued.
    temas.removeIf([&clave](const Tema& t) { return t.clave() == clave; });
    setTemas(std::move(temas));
    quitarFallo(clave);
    // Tracks behind the removed one have moved up, so the new first three are looked at again.
    prepararSiguientes(3);
}

void ColaVDJ::vaciar()
{
    setTemas({});
}

void ColaVDJ::mover(const QSet<int>& desde, int a)
{
    setTemas(movidos(m_temas, desde, a));
    prepararSiguientes(3);
}

void ColaVDJ::prepararSiguientes(int n)
{
    // Only the first n look; one that needs nothing is not replaced by the one after.
    const QList<Tema> primeros = m_temas.mid(0, std::max(n, 0));
    for (const Tema& t : primeros) {
        if (t.origen == Origen::vdj || m_dl.listoParaSonar(t))
            continue;
        m_dl.alCache(t);
    }
}

// --- Sending to VirtualDJ ------------------------------------------------------------------------

QCoro::Task<bool> ColaVDJ::confirmar(Tema tema)
{
    // The limit itself passes: 1200 seconds goes without a question, 1201 asks.
    if (!(tema.duracion > largo))
        co_return true;
    // With nobody to ask, a long track is held back rather than sent, and the log is the only
    // place that says so.
    if (!pregunta) {
        anotar(QStringLiteral("Cola de VirtualDJ: sin pregunta para el mix largo «") + tema.titulo
               + QStringLiteral("»; no se mandó"));
        co_return false;
    }
    const bool si = co_await pregunta->confirmar(tema);
    co_return si;
}

QCoro::Task<std::optional<QString>> ColaVDJ::prepararArchivo(Tema tema)
{
    // Gives the path or nothing. A failure is stored under the track's key, and telling the DJ
    // about it is left to the caller.
    if (const auto ruta = m_dl.ruta(tema))
        co_return ruta;
    if (tema.origen == Origen::vdj) {
        ponerFallo(tema.clave(), L("El archivo no está en el disco."));
        co_return std::nullopt;
    }
    // The queue may be destroyed while the download runs. The guard is checked straight after the
    // wait, before any member is used; the other coroutines here do the same.
    QPointer<ColaVDJ> yo(this);
    const std::optional<QString> bajado = co_await m_dl.bajarAhora(tema, std::nullopt, false);
    if (!yo)
        co_return std::nullopt;
    if (!bajado)
        ponerFallo(tema.clave(), L("No se pudo bajar."));
    co_return bajado;
}

void ColaVDJ::cargar(const Tema& tema, int deck, bool forzar)
{
    // The returned task is dropped on purpose: a QCoro coroutine starts at once and runs on
    // without it. That is why the tarea methods take their arguments by value, as a reference
    // could dangle after the first wait.
    tareaCargar(tema, deck, forzar);
}

QCoro::Task<> ColaVDJ::tareaCargar(Tema tema, int deck, bool forzar)
{
    const QString clave = tema.clave();
    if (m_preparando.contains(clave)) {
        nota(L("Ya estoy preparando «%@» para VirtualDJ: espera un momento.", tema.titulo));
        co_return;
    }
    // Taken before the long-track question, so another load of it meanwhile asks nothing more.
    m_preparando.insert(clave);
    QPointer<ColaVDJ> yo(this);
    const bool sigue = co_await confirmar(tema);
    if (!yo)
        co_return;
    if (!sigue) {
        m_preparando.remove(clave);
        co_return;
    }
    anotar(QStringLiteral("Cargar en el deck ") + nombreDeck(deck) + QStringLiteral(": «") + tema.titulo
           + QStringLiteral("» (") + clave + u')');
    // True only when the track has to be fetched: not a library file, no file on disk, and its key
    // not in the listening cache. It decides the note and the deck's entry, not whether
    // prepararArchivo downloads.
    const bool bajando =
        tema.origen != Origen::vdj && !m_dl.ruta(tema) && !m_dl.cacheEscuchar().contains(clave);
    if (bajando) {
        nota(L("Bajando «%@» para VirtualDJ…", tema.titulo));
        // Deck 0 leaves the choice to VirtualDJ, so there is no deck to show the download on.
        if (deck >= 1)
            ponerBajando(deck, tema.titulo);
    }

    const std::optional<QString> ruta = co_await prepararArchivo(tema);
    if (!yo)
        co_return;
    if (ruta) {
        QJsonObject extra;
        if (forzar)
            extra.insert(QStringLiteral("forzar"), true);
        const PuenteVDJ::Respuesta r = co_await m_puente.mandar(QStringLiteral("cargar"), *ruta, deck, extra);
        if (!yo)
            co_return;
        if (r.ok) {
            quitar(tema);
            // The deck comes from the answer, not from the request, because a load sent to deck 0
            // learns its deck only here.
            nota(r.deck >= 1 ? L("«%@» cargada en el Deck %@.", tema.titulo, DeckVDJ::letra(r.deck))
                             : L("«%@» cargada en VirtualDJ.", tema.titulo));
        } else {
            anotar(QStringLiteral("VirtualDJ no cargó «") + tema.titulo + QStringLiteral("»: ") + r.error);
            ponerFallo(clave, r.error);
            nota(r.error);
        }
    } else if (tema.origen == Origen::vdj) {
        // Nothing else tells the DJ why the deck stayed empty.
        nota(m_fallos.value(clave));
    }
    if (deck >= 1)
        quitarBajando(deck, tema.titulo);
    m_preparando.remove(clave);
}

void ColaVDJ::cargarRuta(const QString& ruta, int deck, bool forzar)
{
    tareaCargarRuta(ruta, deck, forzar);
}

QCoro::Task<> ColaVDJ::tareaCargarRuta(QString ruta, int deck, bool forzar)
{
    QJsonObject extra;
    if (forzar)
        extra.insert(QStringLiteral("forzar"), true);
    QPointer<ColaVDJ> yo(this);
    // A bare path has no track behind it, so this load asks no long-track question, leaves the
    // queue alone and stores no failure; the note is its only result.
    const PuenteVDJ::Respuesta r = co_await m_puente.mandar(QStringLiteral("cargar"), ruta, deck, extra);
    if (!yo)
        co_return;
    if (r.ok)
        nota(L("«%@» cargada en el Deck %@.", QFileInfo(ruta).fileName(), DeckVDJ::letra(deck)));
    else
        nota(r.error);
}

void ColaVDJ::alAutomix(const Tema& tema)
{
    tareaAutomix(tema);
}

QCoro::Task<> ColaVDJ::tareaAutomix(Tema tema)
{
    QPointer<ColaVDJ> yo(this);
    const std::optional<QString> ruta = co_await prepararArchivo(tema);
    // When no file could be prepared it ends here, with the reason already stored by
    // prepararArchivo.
    if (!yo || !ruta)
        co_return;
    const PuenteVDJ::Respuesta r = co_await m_puente.mandar(QStringLiteral("automix"), *ruta, 0);
    if (!yo)
        co_return;
    if (r.ok) {
        anotar(QStringLiteral("Al automix: «") + tema.titulo + QStringLiteral("» (") + tema.clave() + u')');
        nota(L("«%@» añadida al automix de VirtualDJ.", tema.titulo));
    } else {
        nota(r.error);
    }
}

void ColaVDJ::mixNow(const Tema& tema)
{
    tareaMixNow(tema);
}

void ColaVDJ::mixNowSiguiente()
{
    if (const auto t = siguiente())
        mixNow(*t);
}

QCoro::Task<> ColaVDJ::tareaMixNow(Tema tema)
{
    // m_esperando works as the lock for Mix now, shared by the button and the automatic one. Each
    // ending below with the queue alive clears it; if one did not, later mixes would be refused
    // and alLatir would stay idle.
    if (m_esperando) {
        nota(L("Espera: ya hay un Mix now en camino."));
        co_return;
    }
    const QString clave = tema.clave();
    // Set before the long-track question, so another Mix now meanwhile asks nothing more.
    setEsperando(clave);
    QPointer<ColaVDJ> yo(this);
    const bool sigue = co_await confirmar(tema);
    if (!yo)
        co_return;
    if (!sigue) {
        setEsperando(std::nullopt);
        co_return;
    }
    // An earlier failure is dropped before the new try, so what the DJ sees afterwards belongs to
    // this one.
    quitarFallo(clave);
    const std::optional<QString> ruta = co_await prepararArchivo(tema);
    if (!yo)
        co_return;
    if (!ruta) {
        nota(L("No se pudo preparar «%@».", tema.titulo));
        setEsperando(std::nullopt);
        co_return;
    }
    anotar(QStringLiteral("Mix now: «") + tema.titulo + QStringLiteral("» (") + clave + u')');
    const PuenteVDJ::Respuesta r = co_await m_puente.mandar(QStringLiteral("mix_now"), *ruta, 0);
    if (!yo)
        co_return;
    // Success takes the track out of the queue, which also makes the next one first for the
    // following mix. On failure it stays queued with its reason.
    if (r.ok) {
        quitar(tema);
        nota(r.deck >= 1 ? L("▶︎ Mezclando «%@» en el deck %lld.", tema.titulo, r.deck)
                         : L("▶︎ Mezclando «%@» en VirtualDJ.", tema.titulo));
    } else {
        anotar(QStringLiteral("VirtualDJ no hizo el Mix now de «") + tema.titulo + QStringLiteral("»: ") + r.error);
        ponerFallo(clave, r.error);
        nota(r.error);
    }
    setEsperando(std::nullopt);
}

void ColaVDJ::alLatir()
{
    if (!sola() || m_temas.isEmpty() || m_esperando)
        return;
    const std::optional<DeckVDJ> master = m_puente.deckMaster();
    // The negated comparisons turn away a track whose length or remaining time is not above zero.
    // With a threshold of 30 seconds, 42.0 left waits for a later tick and 29.8 goes on.
    if (!master || !master->sonando || !(master->largo > 0) || !(master->falta > 0) || segundos() < master->falta)
        return;
    // Each track on the master deck fires once, whatever came of its Mix now.
    if (master->ruta == m_ultimoAuto)
        return;
    // This check comes before the track is marked as fired, so it can still fire on a later tick
    // once a single deck is playing.
    const auto& decks = m_puente.estado().decks;
    // Two decks playing: a mix is under way already.
    if (std::count_if(decks.cbegin(), decks.cend(), [](const DeckVDJ& d) { return d.sonando; }) > 1)
        return;
    // Marked before the mix starts, so a failed or declined Mix now is not tried again at the next
    // tick. The mark changes only when a track with another path fires.
    m_ultimoAuto = master->ruta;
    const Tema t = m_temas.first();
    anotar(QStringLiteral("Mix now automático: quedan ") + QString::number(master->falta, 'f', 1)
           + QStringLiteral(" s de «") + master->titulo + QStringLiteral("»"));
    mixNow(t);
}

// --- The file ------------------------------------------------------------------------------------

QCoro::Task<> ColaVDJ::leer()
{
    QPointer<ColaVDJ> yo(this);
    // The path is captured by value, so the background read does not depend on this object staying
    // alive.
    QFuture<Leido> lectura = QtConcurrent::run(&enFondo(), [ruta = m_archivo] { return leerCola(ruta); });
    Leido leido = co_await lectura;
    if (!yo)
        co_return;
    // Tracks queued while the file was read come after the ones it held.
    QList<Tema> temas = std::move(leido.temas);
    // A track in both lists keeps its place from the file: [A, B] read while [B, C] was queued
    // gives [A, B, C].
    for (const Tema& t : std::as_const(m_temas)) {
        if (std::none_of(temas.cbegin(), temas.cend(), [&t](const Tema& x) { return x.clave() == t.clave(); }))
            temas.append(t);
    }
    // With no readable file and no change made meanwhile nothing is written, so a first start does
    // not create an empty queue file.
    const bool escribir = leido.legible || m_cambiadoAntes;
    // Set before guardar() below, which would otherwise only note that a change is waiting.
    m_cargado = true;
    if (temas != m_temas) {
        // Assigned directly rather than through setTemas, which would save by itself; here
        // `escribir` decides that.
        m_temas = std::move(temas);
        Q_EMIT temasChanged();
    }
    // A readable file is written back at once, in the form this version writes.
    if (escribir)
        guardar();
    Q_EMIT cargadoChanged();
    m_esperaCarga.despertar();
}

void ColaVDJ::guardar()
{
    // Before the file is read, a write would drop what it holds; the read saves when it ends.
    if (!m_cargado) {
        m_cambiadoAntes = true;
        return;
    }
    m_escritor.guardar();
}

void ColaVDJ::terminarGuardado()
{
    // Before the read has ended the list may lack the file's tracks, and writing it at the quit
    // would lose them.
    if (m_cargado)
        m_escritor.terminar();
}

QCoro::Task<> ColaVDJ::esperarCarga()
{
    // Returns at once when the file is already read; otherwise it waits for leer() to wake it and
    // checks the flag again before going on.
    while (!m_cargado)
        co_await m_esperaCarga;
}

QCoro::Task<> ColaVDJ::esperarGuardado()
{
    co_await m_escritor.esperar();
}
