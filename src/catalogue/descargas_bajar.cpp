// Downloading tracks into the folder scheme: the destination folder and name, one track, batches
// two at a time, and cancelling.
#include "app/avisos.h"
#include "descargas.h"

#include "app/idioma.h"
#include "app/red.h"
#include "base/anotar.h"
#include "base/archivos.h"
#include "base/reloj.h"
#include "base/turnos.h"
#include "catalogue/ajustes.h"
#include "catalogue/catalogo.h"
#include "catalogue/generosartista.h"
#include "catalogue/zenobra.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>
#include <vector>

using namespace std::chrono_literals;

namespace {

// Counted in UTF-8 bytes, not characters: a name of 200 letters that take two bytes each is 400
// bytes long and has to be cut.
constexpr int kMaxBytesComponente = 255;

// Something is there, a link that leads nowhere included.
bool ocupado(const QString& ruta)
{
    // exists() follows a link and answers for its target, so a dangling link shows up only through
    // isSymLink().
    const QFileInfo info(ruta);
    return info.exists() || info.isSymLink();
}

} // namespace

Catalogo& Descargas::catalogo() const
{
    // A null pointer means that nothing was lent, and the shared instance serves; ajustes() and
    // generos() choose the same way.
    return m_catalogo ? *m_catalogo : Catalogo::shared();
}

Ajustes& Descargas::ajustes() const
{
    return m_ajustes ? *m_ajustes : Ajustes::shared();
}

GenerosArtista& Descargas::generos() const
{
    return m_generos ? *m_generos : GenerosArtista::shared();
}

// --- Destination ---------------------------------------------------------------------------------

QString Descargas::componente(QString texto)
{
    // A slash would split the text into two folders, and a NUL would end the path early in system
    // calls.
    texto.replace(u'/', u' ');
    texto.replace(QChar(u'\0'), u' ');
    // A name the file system refuses for its length would make every download into it fail.
    while (texto.toUtf8().size() > kMaxBytesComponente)
        texto.chop(texto.size() >= 2 && texto.at(texto.size() - 1).isLowSurrogate() ? 2 : 1);
    // Tested after the cut, which can also leave one of these. An empty text becomes "_" and ".."
    // becomes "_..", so the result never points at the folder itself or its parent.
    if (texto.isEmpty() || texto == QStringLiteral(".") || texto == QStringLiteral(".."))
        texto.prepend(u'_');
    return texto;
}

// Only works out the path; bajarAhora() creates it. The first match wins: named subfolder,
// karaoke, then origin and type, with the genre as a last level. With both settings on, a pool
// audio track of genre Salsa goes to base/Pool/Audio/Salsa.
QString Descargas::carpeta(const Tema& tema, bool video, const std::optional<QString>& subcarpeta) const
{
    const Ajustes& a = ajustes();
    const QString base = Ajustes::expandir(a.carpetaBase());
    // A named subfolder overrides everything below, karaoke and genre included. The name stays a
    // single level: "a/b:c" becomes "a b c".
    if (subcarpeta) {
        QString nombre = *subcarpeta;
        for (QChar& c : nombre) {
            if (c == u'/' || c == u':' || c == u'\\')
                c = u' ';
        }
        return base + QStringLiteral("/Crates/") + componente(nombre);
    }
    if (tema.esKaraoke())
        return a.carpetaKaraokeReal();

    const QString tipo = video ? QStringLiteral("Video") : QStringLiteral("Audio");
    QString r;
    if (!a.porOrigen())
        r = base + u'/' + tipo;
    else if (tema.origen == Origen::pool)
        r = base + QStringLiteral("/Pool/") + tipo;
    else
        r = base + (video ? QStringLiteral("/Cinarium") : QStringLiteral("/Fonarium"));

    if (a.porGenero()) {
        // A pool track carries its own genre; for the others the artist's genre counts, if already
        // known. Nothing can be awaited here, which is why bajarAhora() calls asegurar()
        // beforehand.
        QString genero = tema.origen == Origen::pool
                             ? tema.genero
                             : generos().conocido(GenerosArtista::artista(tema)).value_or(QString());
        genero.replace(u'/', u' ');
        // Checked before componente(), which would turn an empty genre into a folder called "_"
        // instead of "Otros".
        if (genero == QStringLiteral(".") || genero == QStringLiteral("..") || genero.isEmpty()
            || genero == QStringLiteral("Zenobra"))
            genero = QStringLiteral("Otros");
        r += u'/' + componente(genero);
    }
    return r;
}

// Tries "x.mp3", "x (2).mp3", "x (3).mp3" and so on until one is free or already belongs to this
// key. It reserves nothing: the caller must do so before anything else picks a name.
QString Descargas::elegirDestino(const QString& clave, const QString& carpeta, const QString& nombre) const
{
    // A name already promised to this key stays the same as long as the folder does; for another
    // folder a new one is picked.
    if (const auto it = m_reservas.constFind(clave); it != m_reservas.cend() && QFileInfo(*it).path() == carpeta)
        return *it;

    // Whose each file of this folder is: recorded downloads, and names promised to running ones.
    QHash<QString, QString> duenos;
    // Turns key → path into path → key for this folder. A later insert replaces an earlier one, so
    // on a shared path the reservations, read last, win.
    const auto anotarDuenos = [&](const QHash<QString, QString>& mapa) {
        for (auto it = mapa.cbegin(); it != mapa.cend(); ++it) {
            if (QFileInfo(it.value()).path() == carpeta)
                duenos.insert(it.value(), it.key());
        }
    };
    anotarDuenos(m_hechas);
    anotarDuenos(m_sinVolumen);
    anotarDuenos(m_reservas);

    // Only the last dot starts the extension, and a dot in first place does not count: "a.b.mp3"
    // splits into "a.b" and ".mp3", while ".mp3" is all stem.
    const qsizetype punto = nombre.lastIndexOf(u'.');
    const QString raiz = punto > 0 ? nombre.left(punto) : nombre;
    const QString ext = punto > 0 ? nombre.mid(punto) : QString();
    for (int n = 1;; ++n) {
        const QString sufijo = n == 1 ? ext : QStringLiteral(" (") + QString::number(n) + u')' + ext;
        // Shortened where the file system would refuse the name, never in the middle of a character.
        QString corta = raiz;
        // Only the stem is shortened, so number and extension survive: " (2).mp3" takes 8 bytes
        // and leaves 247 for the stem.
        while (!corta.isEmpty() && (corta + sufijo).toUtf8().size() > kMaxBytesComponente)
            corta.chop(corta.size() >= 2 && corta.at(corta.size() - 1).isLowSurrogate() ? 2 : 1);
        const QString candidato = corta + sufijo;
        const QString ruta = carpeta + u'/' + candidato;
        // A path with a known owner is judged by that owner without looking at the disk. This
        // keeps names whose files are on an unplugged disk or not yet written.
        const auto dueno = duenos.constFind(ruta);
        // The same track takes its own file again; another track's file, or a file the index does
        // not know (the member's own), is never replaced.
        if (dueno != duenos.cend() ? *dueno == clave : !ocupado(ruta))
            return ruta;
    }
}

// Where the track would go at this moment. Until reservar() is called, another track can be given
// the same path.
QString Descargas::destino(const Tema& tema, const std::optional<QString>& subcarpeta) const
{
    return elegirDestino(tema.clave(), carpeta(tema, tema.esVideo, subcarpeta), tema.nombreArchivo());
}

// One reservation per key: a new one replaces the old. elegirDestino() reads them to keep other
// tracks off the name.
void Descargas::reservar(const QString& clave, const QString& ruta)
{
    m_reservas.insert(clave, ruta);
}

void Descargas::liberar(const QString& clave)
{
    m_reservas.remove(clave);
}

// --- One track -----------------------------------------------------------------------------------

void Descargas::bajar(const Tema& tema)
{
    // The task is dropped on purpose of nobody awaiting it: a QCoro task starts at once and runs
    // on without its handle.
    bajarAhora(tema, std::nullopt, false);
}

// Every end of an attempt after ponerEnCurso() must come through here while the object lives. A
// key left in m_enCurso would keep later calls for that track waiting, and a leftover cancel mark
// would stop the next attempt.
void Descargas::terminarIntento(const QString& clave)
{
    quitarEnCurso(clave);
    m_cancelados.remove(clave);
    m_bajandoPorArrastre.remove(clave);
    // A drag's promise of the same name stays only while its own wait runs.
    liberar(clave);
}

// Gives the path of the file, or nothing on failure or cancel. The arguments are taken by value
// because the coroutine outlives the caller's expression.
QCoro::Task<std::optional<QString>> Descargas::bajarAhora(Tema tema, std::optional<QString> subcarpeta, bool silencioso)
{
    // A recorded track is returned where it lies, even if a subfolder was asked for.
    if (const auto r = ruta(tema)) {
        completarFicha(tema);
        co_return r;
    }
    const bool videoDelMotor = tema.origen == Origen::zenobra && tema.esVideo;
    if (!subcarpeta && !videoDelMotor) {
        if (const auto r = pasarAOficial(tema))
            co_return r;
    }
    const QString clave = tema.clave();
    // Silences only the notices; the log and m_ultimoFallo still get the reason.
    const bool callado = silencioso || subcarpeta.has_value();
    anotar(QStringLiteral("Bajar «") + tema.titulo + QStringLiteral("» (") + clave + u')');

    // The object can be destroyed during a wait, so yo is tested after each one before a member is
    // used.
    QPointer<Descargas> yo(this);
    // These tracks are never downloaded here: the address is requested only for the error message
    // it may bring.
    if (tema.origen == Origen::vdj) {
        const Direccion d = co_await catalogo().direccion(tema, false);
        if (yo && !d.esOk() && !callado)
            m_avisos.setAviso(d.mensaje());
        co_return std::nullopt;
    }

    // A second call for a running track starts nothing. It looks every 200 ms until the first
    // ends, then returns what ruta() finds: the path, or nothing if that attempt failed.
    if (m_enCurso.contains(clave)) {
        while (yo && m_enCurso.contains(clave)) {
            const bool cumplida = co_await Reloj::actual().esperar(200ms);
            if (!cumplida)
                co_return std::nullopt;
        }
        if (!yo)
            co_return std::nullopt;
        co_return ruta(tema);
    }
    // No wait lies between the m_enCurso test and this line, so two calls for one track cannot
    // both get past it.
    ponerEnCurso(clave, 0);

    Ajustes& a = ajustes();
    // Must come before carpeta(), which reads the genre only if it is already known.
    if (tema.origen == Origen::zenobra && !subcarpeta && !tema.esKaraoke() && a.porGenero()) {
        co_await generos().asegurar(GenerosArtista::artista(tema), 2.0);
        if (!yo)
            co_return std::nullopt;
    }

    // The name is settled here, once: a drag may already have been promised it.
    const QString carpetaDestino = carpeta(tema, tema.esVideo, subcarpeta);
    const QString destinoFinal = elegirDestino(clave, carpetaDestino, tema.nombreArchivo());
    // Reserved with no wait after the choice, so two running tracks of equal file name in one
    // folder get "x.mp3" and "x (2).mp3".
    reservar(clave, destinoFinal);
    QDir().mkpath(carpetaDestino);

    // If this gives no video, or the copy fails, the attempt goes on below with the catalogue's
    // address.
    if (videoDelMotor) {
        const qint64 altura = a.calidadVideo();
        const std::optional<Zenobra::Video> video = co_await Zenobra::videoBueno(tema.id, altura);
        if (!yo)
            co_return std::nullopt;
        if (video) {
            // Read once, before the next wait: a cancel that arrives after the copy no longer
            // undoes it.
            const bool cancelado = m_cancelados.contains(clave);
            const bool copiado = !cancelado && copiarArchivo(video->archivo, destinoFinal);
            // Runs after the copy, and also when the copy failed or was cancelled.
            if (!video->quedarse) {
                const QStringList olvidar{QStringLiteral("forget"), tema.id};
                co_await Zenobra::correr(olvidar);
                if (!yo)
                    co_return std::nullopt;
            }
            if (cancelado) {
                terminarIntento(clave);
                co_return std::nullopt;
            }
            if (copiado) {
                anotar(QStringLiteral("Bajado en ") + QString::number(altura) + QStringLiteral("p como máximo: «")
                       + tema.titulo + QStringLiteral("»"));
                apuntar(tema, clave, destinoFinal);
                terminarIntento(clave);
                co_return destinoFinal;
            }
        }
    }

    const Direccion d = co_await catalogo().direccion(tema, true);
    if (!yo)
        co_return std::nullopt;
    if (!d.esOk()) {
        const QString t = d.mensaje();
        m_ultimoFallo = t;
        anotar(QStringLiteral("No se bajó «") + tema.titulo + QStringLiteral("»: ") + t);
        if (!callado && !t.isEmpty())
            m_avisos.setAviso(t);
        terminarIntento(clave);
        co_return std::nullopt;
    }
    // A cancel during the wait for the address shows only as this mark, so it is checked before
    // the copy or fetch begins.
    if (m_cancelados.contains(clave)) {
        terminarIntento(clave);
        co_return std::nullopt;
    }
    bool ok = false;
    if (d.url().isLocalFile()) {
        ok = copiarArchivo(d.url().toLocalFile(), destinoFinal);
    } else {
        ok = co_await bajarURL(d.url(), destinoFinal, clave);
        if (!yo)
            co_return std::nullopt;
    }
    // A finished file is recorded even if a cancel came in at the last moment.
    if (ok) {
        apuntar(tema, clave, destinoFinal);
        terminarIntento(clave);
        co_return destinoFinal;
    }
    // A cancelled fetch also ends as not ok but is no failure to report. The mark has to be read
    // before terminarIntento() clears it.
    if (!m_cancelados.contains(clave)) {
        m_ultimoFallo = Red::shared().conectada() ? L("No se pudo bajar «%@».", tema.titulo) : Red::sinRed();
        if (!callado)
            m_avisos.setAviso(L("No se pudo bajar «%@». Intenta otra vez.", tema.titulo));
    }
    terminarIntento(clave);
    co_return std::nullopt;
}

// The second value tells whether this call brought the track: false if it was recorded or already
// running. That has to be checked first, since afterwards the path alone cannot tell.
QCoro::Task<Descargas::DeTanda> Descargas::bajarDeTanda(Tema tema)
{
    if (const auto antes = ruta(tema))
        co_return DeTanda{antes, false};
    if (m_enCurso.contains(tema.clave())) {
        const auto r = co_await bajarAhora(tema, std::nullopt, true);
        co_return DeTanda{r, false};
    }
    const auto r = co_await bajarAhora(tema, std::nullopt, true);
    co_return DeTanda{r, r.has_value()};
}

// --- Batches -------------------------------------------------------------------------------------

namespace {

QCoro::Task<bool> hijoDeTanda(Descargas& dl, std::shared_ptr<Turnos> cupo, Tema tema, std::optional<QString> subcarpeta)
{
    // Held in a local until the coroutine returns, so the turn covers the whole download.
    const Turnos::Turno turno = co_await cupo->tomar();
    const auto r = co_await dl.bajarAhora(std::move(tema), std::move(subcarpeta), false);
    co_return r.has_value();
}

} // namespace

void Descargas::bajarVarios(const QList<Tema>& temas, std::optional<QString> subcarpeta)
{
    QList<Tema> faltan;
    for (const Tema& t : temas) {
        if (!ruta(t))
            faltan.append(t);
    }
    // The full list goes along for the playlist. With nothing missing the batch still runs and
    // reports 0 of 0.
    tanda(std::move(faltan), std::move(subcarpeta), temas);
}

QCoro::Task<> Descargas::tanda(QList<Tema> faltan, std::optional<QString> subcarpeta, QList<Tema> todas)
{
    QPointer<Descargas> yo(this);
    // Each batch has its own two turns; children wait for one in list order.
    auto cupo = std::make_shared<Turnos>(2);
    std::vector<QCoro::Task<bool>> hijos;
    hijos.reserve(faltan.size());
    // Each child starts when created and queues for a turn, so the loop below only collects
    // results and does not set the pace.
    for (const Tema& t : std::as_const(faltan))
        hijos.push_back(hijoDeTanda(*this, cupo, t, subcarpeta));
    qint64 bajados = 0;
    for (auto& hijo : hijos) {
        if (co_await std::move(hijo))
            ++bajados;
    }
    if (!yo)
        co_return;
    // Counted against the missing tracks, not the whole list: of 10 asked for with 4 present, 5
    // fetched reads as 5 of 6.
    const qint64 faltaban = faltan.size();
    QString resumen;
    if (!subcarpeta) {
        resumen = L("✓ Bajados %lld de %lld.", bajados, faltaban);
    } else {
        resumen = L("✓ Bajados %lld de %lld a «%@».", bajados, faltaban, *subcarpeta);
        // Built from all the tracks asked for, those already present included; the sentence is
        // added only if the playlist got some.
        if (virtualDJInstalado() && playlistVirtualDJ(*subcarpeta, todas) > 0)
            resumen += u' ' + L("Ya está en VirtualDJ → Playlists → «VRLN - %@».", *subcarpeta);
    }
    m_avisos.setNota(resumen);
    Q_EMIT tandaTerminada(static_cast<int>(bajados), static_cast<int>(faltaban));
}

// --- Cancelling ----------------------------------------------------------------------------------

void Descargas::cancelar(const QSet<QString>& claves)
{
    for (const QString& clave : claves) {
        // A mark on a key that is not running would stay and stop its next download.
        if (!m_enCurso.contains(clave))
            continue;
        // Marked before the task is stopped, so bajarAhora() finds the mark on resuming and does
        // not report a failure.
        m_cancelados.insert(clave);
        cancelarTarea(clave);
    }
}

// True from the request until terminarIntento() clears the key.
bool Descargas::cancelando(const QString& clave) const
{
    return m_enCurso.contains(clave) && m_cancelados.contains(clave);
}

void Descargas::noBajarPorArrastre(const Tema& tema)
{
    const QString clave = tema.clave();
    // Stops only a download begun by a drag; one asked for in another way goes on.
    if (!m_bajandoPorArrastre.contains(clave))
        return;
    m_cancelados.insert(clave);
    cancelarTarea(clave);
}
