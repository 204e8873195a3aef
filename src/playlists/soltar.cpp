/*
 * Turns what a drop carries into library tracks. temas() tries its sources in a fixed order and
 * returns at the first that applies: the track key, then local files, then the last track dragged.
 * Tracks taken from the program's own drags are passed to noBajarPorArrastre on the way out, while
 * tracks built from files are not.
 */
#include "playlists/soltar.h"

#include "base/programa.h"
#include "catalogue/descargas.h"
#include "vdj/library/lectorvdj.h"

#include <QFileInfo>
#include <QMimeData>
#include <QUrl>

VecinosSoltar& VecinosSoltar::shared()
{
    return Programa::de<VecinosSoltar>();
}

namespace soltar {

QStringList tipos()
{
    return {Descargas::tipoTema, QStringLiteral("text/uri-list")};
}

// Only the first " - " divides artist from title: "Ana - Sol - Remix.MP3" gives artist "Ana",
// title "Sol - Remix" and ext "mp3". The path itself serves as the id.
Tema temaDeArchivo(const QUrl& archivo)
{
    const QString ruta = archivo.toLocalFile();
    const QFileInfo info(ruta);
    Tema t;
    t.origen = Origen::vdj;
    t.id = ruta;
    const QString separador = QStringLiteral(" - ");
    QStringList piezas = info.completeBaseName().split(separador);
    if (piezas.size() > 1) {
        t.artista = piezas.takeFirst();
        t.titulo = piezas.join(separador);
    } else {
        t.titulo = piezas.value(0);
    }
    t.ext = info.suffix().toLower();
    t.esVideo = LectorVDJ::videos().contains(t.ext);
    return t;
}

QList<Tema> temas(const QMimeData& datos, bool nuestro, Descargas& dl, const VecinosSoltar* vecinos)
{
    if (!vecinos)
        vecinos = Programa::buscar<VecinosSoltar>();
    QList<Tema> salida;
    if (datos.hasFormat(Descargas::tipoTema)) {
        // Keys win: the files the same drag may carry are the same tracks.
        const QString clave = QString::fromUtf8(datos.data(Descargas::tipoTema));
        const RegistroArrastres* consola = vecinos ? vecinos->consola.get() : nullptr;
        if (const QList<Tema> juntos = consola ? consola->juntos(clave) : QList<Tema>{}; !juntos.isEmpty()) {
            for (const Tema& t : juntos)
                dl.noBajarPorArrastre(t);
            return juntos;
        }
        std::optional<Tema> tema;
        if (const auto it = dl.arrastrados().constFind(clave); it != dl.arrastrados().cend())
            tema = *it;
        else if (consola)
            tema = consola->tema(clave);
        if (tema) {
            dl.noBajarPorArrastre(*tema);
            salida.append(*tema);
        }
        // A key that neither register knows gives an empty list here; the drop does not fall
        // through to its files.
        return salida;
    }
    bool hayArchivo = false;
    for (const QUrl& url : datos.urls()) {
        if (!url.isLocalFile() || url.toLocalFile().isEmpty())
            continue;
        // Set only for local addresses with a path, so a drop of web links alone goes on to the
        // check below.
        hayArchivo = true;
        salida.append(temaDeArchivo(url));
    }
    if (hayArchivo)
        return salida;
    if (nuestro && dl.ultimoArrastrado()) {
        const Tema tema = *dl.ultimoArrastrado();
        dl.noBajarPorArrastre(tema);
        salida.append(tema);
    }
    return salida;
}

} // namespace soltar
