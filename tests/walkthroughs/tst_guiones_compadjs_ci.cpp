#include "records/tema.h"
#include "support/corrida_guion.h"
#include "support/servicio_djs.h"
#include "support/servicio_falso.h"
#include "support/servicio_playlists.h"
#include "support/servicio_pool.h"

#include <QFileInfo>
#include <QImageReader>
#include <QTest>

#include <memory>

namespace {

QString volcado(const QStringList& lineas, const prueba::CorridaGuion& corrida)
{
    return lineas.join(u'\n') + QStringLiteral("\n---\n") + QString::fromUtf8(corrida.salida().right(4000));
}

QJsonObject tema(const QString& id, const QString& titulo)
{
    Tema t;
    t.id = id;
    t.titulo = titulo;
    t.artista = QStringLiteral("QA");
    t.ext = QStringLiteral("mp3");
    return t.toJson();
}

} // namespace

// The phase over the companion's DJs folder as CI runs it: the test build of the program against
// the community's fake routes, with two DJs in the directory (one sharing a playlist of two pool
// tracks, one sharing none) and two DJs to follow named in the environment.
class TstGuionesCompaDJsCI : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    std::unique_ptr<ServicioPlaylistsFalso> m_playlists;
    std::unique_ptr<ServicioDJsFalso> m_djs;
    // The pool's folders (none of them a DJ's crate): the tree asks for them first.
    std::unique_ptr<ServicioPoolFalso> m_pool;

    QString api() const { return m_servicio.url(ServicioPlaylistsFalso::kBase).toString(); }

    QStringList correr(prueba::CorridaGuion& corrida, const QString& edicion)
    {
        corrida.poner(QStringLiteral("VRLN_PRUEBA_SERVICIO"), m_servicio.url().toString());
        corrida.poner(QStringLiteral("VRLN_PRUEBA_EDICION"), edicion);
        corrida.poner(QStringLiteral("VRLN_SEGUIR"), QStringLiteral("a,,b"));
        if (!corrida.empezar(QStringLiteral("compa-djs"), api()))
            return {};
        return corrida.esperarLinea(QStringLiteral("== fin fase compa-djs"), 90'000);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_servicio.escuchar());
        m_playlists = std::make_unique<ServicioPlaylistsFalso>(m_servicio);
        m_djs = std::make_unique<ServicioDJsFalso>(m_servicio);
        m_pool = std::make_unique<ServicioPoolFalso>(m_servicio, ServicioPlaylistsFalso::kBase);
        m_pool->generos = {{QStringLiteral("qa"), QStringLiteral("QA")}};
        QJsonObject ana = ServicioDJsFalso::dj(1, QStringLiteral("ana"), QStringLiteral("Ana"));
        ana.insert(QStringLiteral("n_playlists"), 1);
        const QJsonObject beto = ServicioDJsFalso::dj(2, QStringLiteral("beto"), QStringLiteral("Beto"));
        m_djs->responder(QStringLiteral("descubrir"),
                         RespuestaFalsa::json(QJsonObject{{QStringLiteral("djs"), QJsonArray{ana, beto}}}));
        const QJsonArray temas{tema(QStringLiteral("t1"), QStringLiteral("Uno")), tema(QStringLiteral("t2"), QStringLiteral("Dos"))};
        QJsonObject perfil = ana;
        perfil.insert(QStringLiteral("playlists"), QJsonArray{ServicioDJsFalso::playlist(10, QStringLiteral("Boda"), ana, temas)});
        m_djs->responder(QStringLiteral("perfil"), RespuestaFalsa::json(QJsonObject{{QStringLiteral("dj"), perfil}}));
        m_djs->responder(QStringLiteral("playlist"),
                         RespuestaFalsa::json(QJsonObject{
                             {QStringLiteral("playlist"), ServicioDJsFalso::playlist(10, QStringLiteral("Boda"), ana, temas)}}));
    }
    void init() { m_servicio.olvidarRecibidas(); }

    // Two follow calls for "a,,b" (the second reply without "siguiendo"), each DJ's list line, the
    // shared playlist's with its origins, and the picture of the walked tree.
    void completa()
    {
        // The first follow answers, the second does not say.
        m_djs->encolar(QStringLiteral("seguir"), RespuestaFalsa::json(QJsonObject{{QStringLiteral("siguiendo"), true}}));
        m_djs->encolar(QStringLiteral("seguir"), RespuestaFalsa::json(QJsonObject{}));
        prueba::CorridaGuion corrida(QStringLiteral(VRLN_PROGRAMA_PRUEBA));
        const QStringList lineas = correr(corrida, QStringLiteral("vireluna"));
        const QString v = volcado(lineas, corrida);
        QVERIFY2(lineas.contains(QStringLiteral("== fin fase compa-djs")), qPrintable(v));

        const QList<PeticionRecibida> seguir = m_djs->pedidas(QStringLiteral("seguir"));
        QCOMPARE(seguir.size(), 2);
        QCOMPARE(seguir.at(0).campo(QStringLiteral("dj")), QStringLiteral("a"));
        QCOMPARE(seguir.at(1).campo(QStringLiteral("dj")), QStringLiteral("b"));
        QCOMPARE(seguir.at(0).campo(QStringLiteral("seguir")), QStringLiteral("1"));
        QCOMPARE(seguir.at(1).campo(QStringLiteral("seguir")), QStringLiteral("1"));
        const qsizetype a = lineas.indexOf(QStringLiteral("seguir a: Optional(true)"));
        const qsizetype b = lineas.indexOf(QStringLiteral("seguir b: nil"));
        QVERIFY2(a >= 0 && b == a + 1, qPrintable(v));

        const qsizetype djs = lineas.indexOf(QStringLiteral("DJs: Ana (1 +) \u00B7 Beto (0)"));
        QVERIFY2(djs > b, qPrintable(v));
        // Ana's list, her playlist's (two pool tracks), then Beto's, who shares nothing.
        QVERIFY2(lineas.value(djs + 1).startsWith(QStringLiteral("  Ana: ")), qPrintable(v));
        QVERIFY2(lineas.value(djs + 2).startsWith(QStringLiteral("    Boda: 2 temas [\"pool\": 2] \u00B7 \u00ABTodo a la cola\u00BB con \u00AB")),
                 qPrintable(v));
        QVERIFY2(lineas.value(djs + 2).endsWith(QStringLiteral("\u00BB \u00B7 Uno | Dos")), qPrintable(v));
        QVERIFY2(lineas.value(djs + 3).startsWith(QStringLiteral("  Beto: ")), qPrintable(v));
        QCOMPARE(lineas.value(djs + 4), QStringLiteral("== fin fase compa-djs"));

        const QString png = corrida.fotos() + QStringLiteral("/compa-djs.png");
        const QSize tam = QImageReader(png).size();
        QCOMPARE(tam.width(), 380);
        // Four rows of 24 px with their padding, inside the picture's margins.
        QVERIFY2(tam.height() >= 4 * 24 + 20, qPrintable(QString::number(tam.height())));
        QVERIFY(corrida.terminar());
    }

    // Ostrial's tree has no DJs folder: the follows still go, then the line, and no picture.
    void ostrial()
    {
        prueba::CorridaGuion corrida(QStringLiteral(VRLN_PROGRAMA_PRUEBA));
        const QStringList lineas = correr(corrida, QStringLiteral("ostrial"));
        const QString v = volcado(lineas, corrida);
        const qsizetype fin = lineas.indexOf(QStringLiteral("== fin fase compa-djs"));
        QVERIFY2(fin > 0 && lineas.at(fin - 1) == QStringLiteral("no hay carpeta DJs"), qPrintable(v));
        QVERIFY(!QFileInfo::exists(corrida.fotos() + QStringLiteral("/compa-djs.png")));
        QVERIFY(corrida.terminar());
    }
};

QTEST_MAIN(TstGuionesCompaDJsCI)
#include "tst_guiones_compadjs_ci.moc"
