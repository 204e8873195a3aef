/*
 * Plays the "djs" phase of the test program against a fake service hosted by this process, then
 * judges the run by three traces: the log lines, the PNG files and the requests the service
 * received. The two fakes share one listening service, built once in initTestCase. Each test sets
 * its replies before correr starts the program, because correr returns only once the run has
 * logged its end line or failed. Replies set on m_djs are not reset between tests, so each test
 * sets the ones it relies on.
 */
#include "records/tema.h"
#include "support/corrida_guion.h"
#include "support/servicio_djs.h"
#include "support/servicio_falso.h"
#include "support/servicio_playlists.h"

#include <QFileInfo>
#include <QImageReader>
#include <QTest>

#include <memory>

namespace {

// Failure text for QVERIFY2: the log lines, then the last 4000 bytes of the program's output, so a
// long run still shows how it ended.
QString volcado(const QStringList& lineas, const prueba::CorridaGuion& corrida)
{
    return lineas.join(u'\n') + QStringLiteral("\n---\n") + QString::fromUtf8(corrida.salida().right(4000));
}

// Goes through Tema::toJson, so the fake tracks carry the record's own field names.
QJsonObject tema(const QString& id, const QString& titulo, int bpm)
{
    Tema t;
    t.id = id;
    t.titulo = titulo;
    t.artista = QStringLiteral("QA");
    t.bpm = bpm;
    t.ext = QStringLiteral("mp3");
    return t.toJson();
}

// The playlist count depends on the id: 1 gives 2 and the rest give 0, which the "2 pl" and "0 pl"
// of the expected "djs: " line rely on.
QJsonObject dj(qint64 id, const QString& slug, const QString& nombre, const QString& origen, const QString& region,
               const QString& pais)
{
    QJsonObject d = ServicioDJsFalso::dj(id, slug, nombre);
    d.insert(QStringLiteral("origen"), origen);
    d.insert(QStringLiteral("region"), region);
    d.insert(QStringLiteral("pais_nombre"), pais);
    d.insert(QStringLiteral("n_playlists"), id == 1 ? 2 : 0);
    return d;
}

} // namespace

// The phase over the DJ community as CI runs it: the test build of the program against the
// community's fake routes and the member's playlists, once with three DJs, a profile, a shared
// playlist the service copies and two followed playlists, once with an empty directory and the
// shared playlist refused.
class TstGuionesDJsCI : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    // Both fakes are built over m_servicio and declared after it, so they are destroyed before it.
    std::unique_ptr<ServicioPlaylistsFalso> m_playlists;
    std::unique_ptr<ServicioDJsFalso> m_djs;
    // Shared by the playlist reply and by the copy.
    QJsonArray m_temas;

    QString api() const { return m_servicio.url(ServicioPlaylistsFalso::kBase).toString(); }

    // Returns an empty list when the program does not start; indexOf then gives -1 and the caller
    // fails with its dump.
    QStringList correr(prueba::CorridaGuion& corrida)
    {
        // The service's root goes in before the start; the API base handed to empezar is the
        // playlists' own.
        corrida.poner(QStringLiteral("VRLN_PRUEBA_SERVICIO"), m_servicio.url().toString());
        if (!corrida.empezar(QStringLiteral("djs"), api()))
            return {};
        return corrida.esperarLinea(QStringLiteral("== fin fase djs"), 120'000);
    }

    // A missing or unreadable picture gives an invalid size, width -1, which no expected width
    // matches.
    static QSize tamano(const prueba::CorridaGuion& corrida, const QString& nombre)
    {
        return QImageReader(corrida.fotos() + u'/' + nombre + QStringLiteral(".png")).size();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_servicio.escuchar());
        m_playlists = std::make_unique<ServicioPlaylistsFalso>(m_servicio);
        m_djs = std::make_unique<ServicioDJsFalso>(m_servicio);
        m_temas = {tema(QStringLiteral("t1"), QStringLiteral("Uno"), 96), tema(QStringLiteral("t2"), QStringLiteral("Dos"), 128)};
        // The service makes the copy when it takes it: the member's sync that follows brings it.
        connect(&m_servicio, &ServicioFalso::recibida, this, [this](const PeticionRecibida& p) {
            // The signal also arrives for other routes.
            if (p.ruta != ServicioDJsFalso::camino(QStringLiteral("playlist/copiar")))
                return;
            // This id has to match the one in the "playlist/copiar" reply set by completa.
            QJsonObject copia = ServicioPlaylistsFalso::playlist(QStringLiteral("copia-2"), QStringLiteral("Boda"), 2000, m_temas);
            copia.insert(QStringLiteral("fuente"), QStringLiteral("dj"));
            copia.insert(QStringLiteral("curador"), QStringLiteral("Ana"));
            m_playlists->poner(copia);
        });
    }
    void init()
    {
        m_servicio.olvidarRecibidas();
        // Drops the copy that completa leaves behind, so the next run starts with no member
        // playlists.
        m_playlists->playlists.clear();
    }

    // Every step: the place rule over three DJs, the lines of the profile, the playlist's tempos, the
    // copy with its curator and the followed playlists; five pictures at their widths.
    void completa()
    {
        // One DJ per case of the place rule: Ana has all three fields and shows only "Lima
        // centro"; Beto has no origin and shows "Maule, Chile"; Caro has the country alone.
        const QJsonObject ana = dj(1, QStringLiteral("qa-djs-a"), QStringLiteral("Ana"), QStringLiteral("Lima centro"),
                                   QStringLiteral("Lima"), QStringLiteral("Perú"));
        const QJsonObject beto = dj(2, QStringLiteral("beto"), QStringLiteral("Beto"), QString(), QStringLiteral("Maule"),
                                    QStringLiteral("Chile"));
        const QJsonObject caro = dj(3, QStringLiteral("caro"), QStringLiteral("Caro"), QString(), QString(), QStringLiteral("Chile"));
        m_djs->responder(QStringLiteral("descubrir"),
                         RespuestaFalsa::json(QJsonObject{{QStringLiteral("djs"), QJsonArray{ana, beto, caro}}}));
        // A copy, so the playlists added here stay out of the directory entry.
        QJsonObject perfil = ana;
        perfil.insert(QStringLiteral("playlists"), QJsonArray{ServicioDJsFalso::playlist(2, QStringLiteral("Boda"), ana),
                                                              ServicioDJsFalso::playlist(5, QStringLiteral("Salsa"), ana)});
        m_djs->responder(QStringLiteral("perfil"), RespuestaFalsa::json(QJsonObject{{QStringLiteral("dj"), perfil}}));
        // The only DJ reply that carries the tracks; their tempos give "orden: 96,128".
        m_djs->responder(QStringLiteral("playlist"),
                         RespuestaFalsa::json(QJsonObject{
                             {QStringLiteral("playlist"), ServicioDJsFalso::playlist(2, QStringLiteral("Boda"), ana, m_temas)}}));
        // Only the id is returned; the copy's title and curator come from the playlist added in
        // initTestCase's handler.
        m_djs->responder(QStringLiteral("playlist/copiar"),
                         RespuestaFalsa::json(QJsonObject{{QStringLiteral("playlist"), QJsonObject{{QStringLiteral("id"), QStringLiteral("copia-2")}}}}));
        m_djs->responder(QStringLiteral("playlists-seguidas"),
                         RespuestaFalsa::json(QJsonObject{{QStringLiteral("playlists"),
                                                           QJsonArray{ServicioDJsFalso::playlist(2, QStringLiteral("Boda"), ana),
                                                                      ServicioDJsFalso::playlist(7, QStringLiteral("Cumbia"), beto)}}}));

        prueba::CorridaGuion corrida(QStringLiteral(VRLN_PROGRAMA_PRUEBA));
        const QStringList lineas = correr(corrida);
        const QString v = volcado(lineas, corrida);
        // The match is on the whole line, and at least one line must come before it.
        const qsizetype djs = lineas.indexOf(QStringLiteral("djs: Ana [Lima centro] 2 pl \u00B7 Beto [Maule, Chile] 0 pl \u00B7 Caro [Chile] 0 pl"));
        QVERIFY2(djs > 0, qPrintable(v));
        const QStringList esperadas{QStringLiteral("perfil: Ana \u00B7 Lima centro \u00B7 2 playlists"),
                                    QStringLiteral("orden: 96,128"), QStringLiteral("copias: Boda / curador Ana"),
                                    QStringLiteral("sigo: Boda de Ana \u00B7 Cumbia de Beto"),
                                    QStringLiteral("== fin fase djs")};
        // Compares the entire rest of the log, so an extra, missing or reordered line fails.
        QVERIFY2(lineas.mid(djs + 1) == esperadas, qPrintable(v));
        // The id sent is that of the shared playlist, not of the copy. With no request, value(0)
        // yields a default one and the comparison fails.
        QCOMPARE(m_djs->pedidas(QStringLiteral("playlist/copiar")).value(0).campo(QStringLiteral("id")), QStringLiteral("2"));

        const QList<std::pair<QString, int>> fotos{{QStringLiteral("mac-1-lista"), 720},   {QStringLiteral("mac-2-perfil"), 1120},
                                                   {QStringLiteral("mac-3-playlist"), 1120}, {QStringLiteral("mac-4-copia"), 1120},
                                                   {QStringLiteral("mac-5-seguida"), 280}};
        for (const auto& [nombre, ancho] : fotos) {
            const QSize t = tamano(corrida, nombre);
            // The height only has a floor, since it is the width that is fixed per picture.
            QVERIFY2(t.width() == ancho && t.height() > 40, qPrintable(nombre + u' ' + QString::number(t.width())));
        }
        QVERIFY(corrida.terminar());
    }

    // No DJs and the shared playlist refused: the directory's picture alone with its texts, no copy,
    // no "copias: " line, and still the followed playlists and the end line.
    void sinNada()
    {
        // The directory answers normally with no entries, while the profile and the playlist
        // answer 404.
        m_djs->responder(QStringLiteral("descubrir"), RespuestaFalsa::json(QJsonObject{{QStringLiteral("djs"), QJsonArray()}}));
        m_djs->responder(QStringLiteral("perfil"), RespuestaFalsa::json(QJsonObject(), 404));
        m_djs->responder(QStringLiteral("playlist"), RespuestaFalsa::json(QJsonObject(), 404));
        m_djs->responder(QStringLiteral("playlists-seguidas"), RespuestaFalsa::json(QJsonObject{{QStringLiteral("playlists"), QJsonArray()}}));

        prueba::CorridaGuion corrida(QStringLiteral(VRLN_PROGRAMA_PRUEBA));
        const QStringList lineas = correr(corrida);
        const QString v = volcado(lineas, corrida);
        // Equals the bare prefix only, so a line naming any DJ would not be found.
        const qsizetype djs = lineas.indexOf(QStringLiteral("djs: "));
        QVERIFY2(djs > 0, qPrintable(v));
        // "sigo: " keeps its trailing space with nothing followed, and no profile, tempo or copy
        // line may come between.
        QVERIFY2(lineas.mid(djs + 1) == (QStringList{QStringLiteral("sigo: "), QStringLiteral("== fin fase djs")}), qPrintable(v));
        QVERIFY(m_djs->pedidas(QStringLiteral("playlist/copiar")).isEmpty());
        QCOMPARE(tamano(corrida, QStringLiteral("mac-1-lista")).width(), 720);
        QCOMPARE(tamano(corrida, QStringLiteral("mac-5-seguida")).width(), 280);
        // Pictures of the skipped steps must be absent, not merely empty.
        for (const char* nombre : {"mac-2-perfil", "mac-3-playlist", "mac-4-copia"})
            QVERIFY2(!QFileInfo::exists(corrida.fotos() + u'/' + QString::fromLatin1(nombre) + QStringLiteral(".png")), nombre);
        QVERIFY(corrida.terminar());
    }
};

// The .moc include below is needed because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TstGuionesDJsCI)
#include "tst_guiones_djs_ci.moc"
