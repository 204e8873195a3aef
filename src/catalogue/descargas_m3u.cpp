// Putting files where the DJ's tools find them: M3U playlists in VirtualDJ's home folders, and a
// listening-cache copy promoted into the music folder.
#include "descargas.h"

#include "base/anotar.h"
#include "base/archivos.h"
#include "base/rutas.h"
#include "catalogue/catalogo.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace {

bool esSaltoDeLinea(QChar c)
{
    return c == u'\n' || c == u'\r' || c == QChar(0x0B) || c == QChar(0x0C) || c == QChar(0x85)
           || c == QChar(0x2028) || c == QChar(0x2029);
}

// A line break inside a name would start a new playlist line: each break (CR LF counts as one)
// becomes a space.
QString enUnaLinea(const QString& s)
{
    QString r;
    r.reserve(s.size());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s.at(i);
        if (!esSaltoDeLinea(c)) {
            r += c;
            continue;
        }
        if (c == u'\r' && i + 1 < s.size() && s.at(i + 1) == u'\n')
            ++i;
        r += u' ';
    }
    return r;
}

// What a playlist reader splits lines at.
bool partiriaLaLinea(const QString& s)
{
    return s.contains(u'\n') || s.contains(u'\r');
}

// The session shared with the engine is written into VirtualDJ's support folder even where
// VirtualDJ is absent, so only an entry of the DJ program's own shows it lives there.
bool esCasaVDJ(const QString& carpeta)
{
    QDirIterator it(carpeta, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    while (it.hasNext()) {
        if (!it.nextFileInfo().fileName().startsWith(QLatin1String("Vireluna")))
            return true;
    }
    return false;
}

} // namespace

QStringList Descargas::carpetasVDJ()
{
    QStringList r;
    const QStringList casas{rutas::soporteVDJ(), rutas::documentos() + QStringLiteral("/VirtualDJ")};
    for (const QString& c : casas) {
        if (esCasaVDJ(c))
            r << c;
    }
    return r;
}

QString Descargas::programaVDJ()
{
    QString prefijo = qEnvironmentVariable("WINEPREFIX");
    if (prefijo.isEmpty())
        prefijo = rutas::home() + QStringLiteral("/.wine");
    return prefijo + QStringLiteral("/drive_c/Program Files/VirtualDJ");
}

bool Descargas::virtualDJInstalado()
{
    // VirtualDJ runs here as its Windows program under Wine: its program folder in the prefix, or
    // a home folder it has used, is the sign. Nothing is kept: it may come or go at any time.
    return QFileInfo::exists(programaVDJ()) || !carpetasVDJ().isEmpty();
}

QString Descargas::nombreLimpio(const QString& nombre)
{
    static const QString prohibidos = QStringLiteral("/\\:*?\"<>|");
    QString limpio = nombre;
    // A line break or another control character would split the name in a playlist file or a
    // save dialog: it goes as the forbidden characters do.
    for (QChar& c : limpio) {
        if (prohibidos.contains(c) || esSaltoDeLinea(c) || c.category() == QChar::Other_Control)
            c = u' ';
    }
    qsizetype inicio = 0;
    qsizetype fin = limpio.size();
    while (inicio < fin && limpio.at(inicio).isSpace())
        ++inicio;
    while (fin > inicio && limpio.at(fin - 1).isSpace())
        --fin;
    return limpio.mid(inicio, fin - inicio);
}

QString Descargas::nombreM3U(const QString& nombre)
{
    QString base = QStringLiteral("VRLN - ") + nombreLimpio(nombre);
    // A name too long for the file system loses its end, not its extension.
    while ((base + QStringLiteral(".m3u")).toUtf8().size() > 255)
        base.chop(base.size() >= 2 && base.at(base.size() - 1).isLowSurrogate() ? 2 : 1);
    return base + QStringLiteral(".m3u");
}

QByteArray Descargas::contenidoM3U(const QList<Tema>& temas) const
{
    QString texto = QStringLiteral("#EXTM3U\n");
    bool alguno = false;
    for (const Tema& t : temas) {
        std::optional<QString> archivo;
        if (t.origen == Origen::vdj) {
            if (QFileInfo::exists(t.id))
                archivo = t.id;
        } else if (const auto it = m_hechas.constFind(t.clave()); it != m_hechas.cend()) {
            archivo = *it;
        }
        // A path with a line break cannot be written as one playlist line, and folding it would
        // name another file.
        if (!archivo || partiriaLaLinea(*archivo))
            continue;
        QString nombre = QFileInfo(*archivo).fileName();
        if (const qsizetype punto = nombre.lastIndexOf(u'.'); punto > 0)
            nombre.truncate(punto);
        texto += QStringLiteral("#EXTINF:-1,") + enUnaLinea(nombre) + u'\n' + *archivo + u'\n';
        alguno = true;
    }
    if (!alguno)
        return {};
    return texto.toUtf8();
}

int Descargas::playlistVirtualDJ(const QString& nombre, const QList<Tema>& temas)
{
    const QByteArray contenido = contenidoM3U(temas);
    if (contenido.isEmpty())
        return 0;
    const QString archivo = nombreM3U(nombre);
    int escritos = 0;
    for (const QString& casa : carpetasVDJ()) {
        const QString carpeta = casa + QStringLiteral("/Playlists");
        QDir().mkpath(carpeta);
        if (guardarArchivo(carpeta + u'/' + archivo, contenido, false))
            ++escritos;
    }
    return escritos;
}

std::optional<QString> Descargas::pasarAOficial(const Tema& tema)
{
    const QString clave = tema.clave();
    const auto it = m_cacheEscuchar.constFind(clave);
    if (it == m_cacheEscuchar.cend() || !QFileInfo(it->ruta).isFile())
        return std::nullopt;
    const QString origen = it->ruta;
    const QString carpetaDestino = carpeta(tema, tema.esVideo);
    const QString destinoFinal = elegirDestino(clave, carpetaDestino, tema.nombreArchivo());
    QDir().mkpath(carpetaDestino);
    if (!colocarArchivo(origen, destinoFinal))
        return std::nullopt;
    if (const auto suya = carpetaEnCache(origen))
        QDir(*suya).removeRecursively();
    quitarDeCache(clave);
    apuntar(tema, clave, destinoFinal);
    if (tema.origen == Origen::pool) {
        // The service counts a download through the same resolution a download makes.
        catalogo().direccion(tema, true);
    }
    anotar(QStringLiteral("De la caché a la carpeta: «") + tema.titulo + QStringLiteral("»"));
    return destinoFinal;
}
