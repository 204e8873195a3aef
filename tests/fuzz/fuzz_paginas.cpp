// Fuzz entry: the readers of public pages and sites, one chosen by the first byte: the playlist
// import's Spotify, Apple Music and Tidal pages and yt-dlp's listing of a video or playlist, the
// music site's search, the artists' genres, the chart and the covers. libFuzzer with clang; the
// suite's corpus run (tests/support/correr_corpus.cpp) otherwise.
#include "recorrido.h"

#include "app/servicio.h"
#include "catalogue/cancionesmusica.h"
#include "catalogue/catalogo.h"
#include "catalogue/generosartista.h"
#include "home/portadas.h"
#include "playlists/leerplaylist.h"

#include <QSet>

namespace {

using fuzz::exigir;

// A playlist read is never empty, its tracks have titles and are numbered by their place, from 1,
// rising.
void playlistSana(const LeerPlaylist::Resultado& r)
{
    if (const auto* p = std::get_if<LeerPlaylist::Playlist>(&r)) {
        exigir(!p->temas.isEmpty() && !p->fuente.isEmpty());
        qint64 antes = 0;
        for (const TopItem& t : p->temas) {
            exigir(t.id > antes && !t.titulo.isEmpty());
            antes = t.id;
        }
    } else {
        exigir(!std::get<LeerPlaylist::Fallo>(r).m.isEmpty());
    }
}

void cancionSana(const std::optional<LeerPlaylist::Cancion>& c)
{
    if (c)
        exigir(!c->titulo.isEmpty());
}

void paginas(int lector, const QByteArray& bytes)
{
    const QString texto = QString::fromUtf8(bytes);
    switch (lector) {
    case 0:
        playlistSana(LeerPlaylist::playlistSpotify(texto));
        cancionSana(LeerPlaylist::cancionSpotify(texto));
        break;
    case 1:
        playlistSana(LeerPlaylist::playlistAppleMusic(texto));
        cancionSana(LeerPlaylist::cancionAppleMusic(texto));
        break;
    case 2:
        playlistSana(LeerPlaylist::playlistTidal(texto));
        cancionSana(LeerPlaylist::cancionTidal(texto, QStringLiteral("77646170")));
        break;
    case 3:
        playlistSana(LeerPlaylist::playlistVideos(bytes, QStringLiteral("https://www.youtube.com/playlist?list=PLx")));
        playlistSana(LeerPlaylist::playlistVideos(bytes, QStringLiteral("https://youtu.be/dQw4w9WgXcQ")));
        cancionSana(LeerPlaylist::cancionVideo(bytes));
        break;
    }
}

// The site's songs: at most 20, each a video id of 11 characters, each once.
void busqueda(const QByteArray& bytes)
{
    const auto temas = CancionesMusica::temasDe(bytes);
    if (!temas)
        return;
    exigir(temas->size() <= 20);
    QSet<QString> ids;
    for (const Tema& t : *temas) {
        exigir(!ids.contains(t.id));
        ids.insert(t.id);
    }
}

// A genre is one of the program's, or none.
void generos(const QByteArray& bytes)
{
    for (const QString& artista : {QStringLiteral("Bad Bunny"), QStringLiteral("Rosalía"), QString()}) {
        if (const auto g = GenerosArtista::generoDe(bytes, artista); g && !g->isEmpty()) {
            const QList<QString> generos = GenerosArtista::mapa().values();
            exigir(generos.contains(*g));
        }
    }
}

void top(const QByteArray& bytes)
{
    const fuzz::Recorrido r = fuzz::recorrer(bytes);
    for (const QJsonObject& o : r.objetos)
        Catalogo::topDe(o);
}

// A cover found is the large one.
void portadas(const QByteArray& bytes)
{
    if (const auto url = Portadas::portadaDe(bytes))
        exigir(!url->contains(QStringLiteral("100x100bb")));
    exigir(!Portadas::portadaDe(std::nullopt));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* datos, size_t tamano)
{
    const fuzz::Entrada e = fuzz::entrada(datos, tamano, 8);
    switch (e.lector) {
    case 4: busqueda(e.bytes); break;
    case 5: generos(e.bytes); break;
    case 6: top(e.bytes); break;
    case 7: portadas(e.bytes); break;
    default: paginas(e.lector, e.bytes);
    }
    return 0;
}
