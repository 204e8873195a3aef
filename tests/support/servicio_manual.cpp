// The fake service as a program of its own, for trying the application by hand against a pool of
// generated songs and videos: `servicio_manual <media folder>` prints its address; start the
// application with VRLN_TOKEN_PRUEBA set and VRLN_API at that address. Media are made with ffmpeg the
// first time and kept in the folder. Answers byte ranges, so players can seek in what they stream.
// With VRLN_MANUAL_MUESTRA set, the crawler's sample service stands behind it as well (DJ directory,
// a night of requests, venues, the staff console), with this pool's playable tracks.
#include "plugin_vdj_falso.h"
#include "servicio_falso.h"
#include "servicio_miembro.h"
#include "servicio_muestra.h"
#include "servicio_pool.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QProcess>
#include <QRegularExpression>

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

struct Genero
{
    const char* id;
    const char* nombre;
};

constexpr Genero kGeneros[] = {{"salsa", "Salsa"}, {"reggaeton", "Reggaeton"}, {"bachata", "Bachata"}};
constexpr int kPorGenero = 12;
const char* const kArtistas[] = {"Ana Río", "Los del Puerto", "DJ Brisa", "Marco Sol", "La Orquesta Azul"};
const char* const kTitulos[] = {"Noche de Luna", "Calle Ocho", "Mar Adentro", "Fuego Lento", "Otra Vez",
                                "Sin Frenos",    "Tu Mirada",  "Madrugada",   "El Ritmo",    "Vuelve",
                                "Cielo Rojo",    "Despacito No"};

// The files still to make, counted before the first is made: ffmpeg takes about 90 s for all of
// them, and a silent terminal looks hung.
struct Avance
{
    int hechos = 0;
    int total = 0;
};
Avance avance;

bool ffmpeg(const QStringList& argumentos)
{
    ++avance.hechos;
    std::fprintf(stderr, "  %d de %d: %s\n", avance.hechos, avance.total, qPrintable(QFileInfo(argumentos.last()).fileName()));
    std::fflush(stderr);
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(QStringLiteral("ffmpeg"), QStringList{QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-y")} + argumentos);
    return p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// A song whose pitch and pulse tell it apart by ear, a video with moving colour bars and a tone.
bool crearMedio(const QString& ruta, int n, bool video, int segundos)
{
    if (QFileInfo::exists(ruta))
        return true;
    const QString tono = QStringLiteral("sine=frequency=%1:duration=%2").arg(220 + 40 * n).arg(segundos);
    if (video) {
        return ffmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                       QStringLiteral("testsrc=size=640x360:rate=25:duration=%1").arg(segundos), QStringLiteral("-f"),
                       QStringLiteral("lavfi"), QStringLiteral("-i"), tono, QStringLiteral("-c:v"), QStringLiteral("libx264"),
                       QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"), QStringLiteral("-c:a"), QStringLiteral("aac"),
                       QStringLiteral("-shortest"), ruta});
    }
    return ffmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"), tono, QStringLiteral("-af"),
                   QStringLiteral("volume='0.4+0.3*sin(2*PI*2*t)':eval=frame"), QStringLiteral("-b:a"),
                   QStringLiteral("128k"), ruta});
}

bool crearPortada(const QString& ruta, int n)
{
    if (QFileInfo::exists(ruta))
        return true;
    return ffmpeg({QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
                   QStringLiteral("color=c=0x%1:size=300x300:duration=1").arg((0x203050 + n * 0x0a1407) & 0xffffff, 6, 16, QChar(u'0')),
                   QStringLiteral("-frames:v"), QStringLiteral("1"), ruta});
}

QByteArray leer(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The whole file, or the range a player asks for with "bytes=a-b" / "bytes=a-".
RespuestaFalsa servirArchivo(const QByteArray& datos, const QByteArray& tipo, const PeticionRecibida& p)
{
    RespuestaFalsa r = RespuestaFalsa::crudo(datos);
    r.tipo = tipo;
    r.cabeceras.append({QByteArrayLiteral("Accept-Ranges"), QByteArrayLiteral("bytes")});
    static const QRegularExpression rango(QStringLiteral("^bytes=(\\d+)-(\\d*)$"));
    const auto m = rango.match(QString::fromLatin1(p.cabeceras.value(QByteArrayLiteral("range"))));
    if (!m.hasMatch())
        return r;
    const qint64 total = datos.size();
    const qint64 desde = m.captured(1).toLongLong();
    const qint64 hasta = m.captured(2).isEmpty() ? total - 1 : qMin(m.captured(2).toLongLong(), total - 1);
    if (desde >= total || hasta < desde) {
        r.estado = 416;
        r.cuerpo.clear();
        r.cabeceras.append({QByteArrayLiteral("Content-Range"), "bytes */" + QByteArray::number(total)});
        return r;
    }
    r.estado = 206;
    r.cuerpo = datos.mid(desde, hasta - desde + 1);
    r.cabeceras.append({QByteArrayLiteral("Content-Range"), "bytes " + QByteArray::number(desde) + '-' +
                                                                QByteArray::number(hasta) + '/' + QByteArray::number(total)});
    return r;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "uso: servicio_manual <carpeta de medios>\n");
        return 2;
    }
    const QString carpeta = QDir(args.at(1)).absolutePath();
    QDir().mkpath(carpeta);

    ServicioFalso servicio;
    if (!servicio.escuchar(QHostAddress::LocalHost))
        return 1;

    for (int k = 0; k < int(std::size(kGeneros)) * kPorGenero; ++k) {
        const QString base = carpeta + u'/' + QString::number(1000 + k);
        const bool video = k % kPorGenero == kPorGenero - 1;
        avance.total += !QFileInfo::exists(base + (video ? QStringLiteral(".mp4") : QStringLiteral(".mp3")));
        avance.total += !QFileInfo::exists(base + QStringLiteral(".png"));
    }
    if (avance.total > 0) {
        std::fprintf(stderr, "Generando con ffmpeg los archivos de prueba que faltan (%d) en %s: solo la primera vez, tarda un minuto o dos…\n",
                     avance.total, qPrintable(carpeta));
        std::fflush(stderr);
    }

    // The program reaches this service at its root (VRLN_API), so the paths have no API prefix here.
    ServicioPoolFalso pool(servicio, QString());
    pool.direccion = [&servicio](const QString& id, const QString& ext) {
        return servicio.url(QStringLiteral("/medios/") + id + u'.' + ext);
    };
    int n = 0;
    for (const Genero& g : kGeneros) {
        pool.generos.append({QString::fromLatin1(g.id), QString::fromUtf8(g.nombre)});
        for (int i = 0; i < kPorGenero; ++i, ++n) {
            const bool video = i == kPorGenero - 1;
            const QString id = QString::number(1000 + n);
            const QString ext = video ? QStringLiteral("mp4") : QStringLiteral("mp3");
            const QString medio = carpeta + u'/' + id + u'.' + ext;
            const QString portada = carpeta + u'/' + id + QStringLiteral(".png");
            const int segundos = 60 + (n % 5) * 30;
            if (!crearMedio(medio, n, video, video ? 30 : segundos) || !crearPortada(portada, n)) {
                std::fprintf(stderr, "ffmpeg no pudo crear %s\n", qPrintable(medio));
                return 1;
            }
            const QByteArray tipo = video ? QByteArrayLiteral("video/mp4") : QByteArrayLiteral("audio/mpeg");
            const QByteArray datos = leer(medio);
            servicio.ruta(QStringLiteral("GET"), QStringLiteral("/medios/") + id + u'.' + ext,
                          [datos, tipo](const PeticionRecibida& p) { return servirArchivo(datos, tipo, p); });
            const QByteArray png = leer(portada);
            servicio.ruta(QStringLiteral("GET"), QStringLiteral("/medios/") + id + QStringLiteral(".png"),
                          [png](const PeticionRecibida& p) { return servirArchivo(png, QByteArrayLiteral("image/png"), p); });
            pool.temas.append(ServicioPoolFalso::tema(
                id, QString::fromUtf8(kTitulos[i % std::size(kTitulos)]),
                QString::fromUtf8(kArtistas[n % std::size(kArtistas)]), QString::fromLatin1(g.id), 90 + (n * 7) % 40,
                video, video ? 30 : segundos, i % 3 == 0 ? QStringLiteral("Extended") : QString(),
                servicio.url(QStringLiteral("/medios/") + id + QStringLiteral(".png"))));
        }
    }

    for (const char* ruta : {"/app/favoritos", "/app/mis-playlists"})
        servicio.ruta(QStringLiteral("POST"), QString::fromLatin1(ruta), RespuestaFalsa::json(QJsonObject{}));

    // What the service tells the member: two announcements (one important) and today's counters.
    const QJsonArray anuncios{
        ServicioMiembroFalso::anuncio(QStringLiteral("2"), QStringLiteral("Mantenimiento el domingo a las 3:00"),
                                      QStringLiteral("Importante"), QStringLiteral("2026-12-16 10:00:00")),
        ServicioMiembroFalso::anuncio(QStringLiteral("1"), QStringLiteral("Cuarenta canciones nuevas de salsa"),
                                      QStringLiteral("Aviso"), QStringLiteral("2026-12-10 18:30:00"))};
    servicio.ruta(QStringLiteral("GET"), QStringLiteral("/app/anuncios"),
                  RespuestaFalsa::json(QJsonObject{{QStringLiteral("anuncios"), anuncios}}));
    servicio.ruta(QStringLiteral("GET"), QStringLiteral("/vdj/hoy"),
                  RespuestaFalsa::json(QJsonObject{{QStringLiteral("sin_limite"), 12}, {QStringLiteral("con_limite"), 8},
                                                   {QStringLiteral("tope"), 10}, {QStringLiteral("reinicia_en"), 7500}}));

    QObject::connect(&servicio, &ServicioFalso::recibida, [](const PeticionRecibida& p) {
        const QByteArray rango = p.cabeceras.value(QByteArrayLiteral("range"));
        std::fprintf(stderr, "%s %s?%s %s\n", qPrintable(p.metodo), qPrintable(p.ruta), qPrintable(p.consulta.toString()),
                     rango.constData());
    });
    // With VRLN_MANUAL_VDJ set, VirtualDJ's plugin stands beside the service (its discovery file in
    // this process's home), two decks loaded with the first songs, deck 1 playing.
    std::unique_ptr<PluginVDJFalso> plugin;
    if (qEnvironmentVariableIsSet("VRLN_MANUAL_VDJ") && pool.temas.size() >= 2) {
        plugin = std::make_unique<PluginVDJFalso>();
        if (!plugin->escuchar()) {
            std::fprintf(stderr, "el plugin falso no pudo escuchar\n");
            return 1;
        }
        QJsonArray decks;
        for (int n = 1; n <= 2; ++n) {
            const QJsonObject& t = pool.temas.at(n - 1);
            const QString ruta = carpeta + u'/' + t.value(QStringLiteral("id")).toString() + QStringLiteral(".mp3");
            decks.append(PluginVDJFalso::deck(n, t.value(QStringLiteral("title")).toString(),
                                              t.value(QStringLiteral("artist")).toString(), ruta, n == 1, 20, 90));
        }
        plugin->fijarEstado(PluginVDJFalso::estado(QStringLiteral("1.3.2"), decks));
        std::fprintf(stderr, "plugin de VirtualDJ falso en 127.0.0.1:%d\n", plugin->puerto());
    }
    // The sample sits below the REST base, so its address is the one to give VRLN_API; the token
    // "personal" signs in as staff, "sin-personal" as a member (the staff routes refuse any other
    // token with a 401, which no member session meets).
    std::unique_ptr<ServicioMuestra> muestra;
    if (qEnvironmentVariableIsSet("VRLN_MANUAL_MUESTRA")) {
        muestra = std::make_unique<ServicioMuestra>(servicio, QByteArrayLiteral("personal"));
        muestra->pool.generos = pool.generos;
        muestra->pool.temas = pool.temas;
        muestra->pool.direccion = pool.direccion;
        // A tip by ATH Móvil still to confirm, for the DJ's ✓ Verificado.
        QJsonArray propinas = muestra->peticiones.estado.value(QStringLiteral("propinas")).toArray();
        propinas.append(ServicioPeticionesFalso::propina(QStringLiteral("t3"), 8, QStringLiteral("ath"),
                                                        QJsonObject{{QStringLiteral("nombre"), QStringLiteral("Carla")},
                                                                    {QStringLiteral("estado"), QStringLiteral("pendiente")}}));
        muestra->peticiones.estado.insert(QStringLiteral("propinas"), propinas);
        std::fprintf(stderr, "servicio de muestra: VRLN_TOKEN_PRUEBA=personal para el personal, sin-personal para un miembro\n");
        std::printf("%s\n", qPrintable(servicio.url(ServicioMuestra::kBase).toString()));
    } else {
        std::printf("%s\n", qPrintable(servicio.url().toString()));
    }
    std::fflush(stdout);
    return app.exec();
}
