#include "support/corrida_guion.h"
#include "support/servicio_falso.h"
#include "support/servicio_miembro.h"
#include "support/servicio_playlists.h"

#include <QFileInfo>
#include <QImageReader>
#include <QRegularExpression>
#include <QTest>

#include <memory>

namespace {

const QString kPunto = QStringLiteral(" \u00B7 ");

// The one line that begins with `inicio`; empty when there is none, or more than one.
QString linea(const QStringList& lineas, const QString& inicio)
{
    QStringList halladas;
    for (const QString& l : lineas) {
        if (l.startsWith(inicio))
            halladas << l;
    }
    return halladas.size() == 1 ? halladas.constFirst() : QString();
}

QString volcado(const QStringList& lineas, const prueba::CorridaGuion& corrida)
{
    return lineas.join(u'\n') + QStringLiteral("\n---\n") + QString::fromUtf8(corrida.salida().right(4000));
}

QString seccion(const QString& caso)
{
    return QStringLiteral("Optional(Vireluna.Seccion.") + caso + u')';
}

} // namespace

// The phases over the edition and today's meter as CI runs them: the test build of the program in
// either edition, a run of its own each, against the fake service this test hosts (the member's
// playlists, empty, and today's counters).
class TstGuionesEdicionCI : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    std::unique_ptr<ServicioPlaylistsFalso> m_playlists;
    std::unique_ptr<ServicioMiembroFalso> m_miembro;

    QString api() const { return m_servicio.url(ServicioPlaylistsFalso::kBase).toString(); }
    int pedidasHoy() const
    {
        return static_cast<int>(m_servicio.recibidasEn(ServicioMiembroFalso::kBase + QStringLiteral("/vdj/hoy")).size());
    }

    // Runs `fase` in `edicion` to its end line; the log's lines.
    QStringList correr(prueba::CorridaGuion& corrida, const QString& fase, const QString& edicion)
    {
        corrida.poner(QStringLiteral("VRLN_PRUEBA_SERVICIO"), m_servicio.url().toString());
        corrida.poner(QStringLiteral("VRLN_PRUEBA_EDICION"), edicion);
        if (!corrida.empezar(fase, api()))
            return {};
        return corrida.esperarLinea(QStringLiteral("== fin fase ") + fase, 90'000);
    }

    // The window picture's line names the file's own size, or says there was no wide window.
    static void comprobarVentana(const QStringList& lineas, const prueba::CorridaGuion& corrida, const QString& archivo)
    {
        const QString l = linea(lineas, QStringLiteral("foto de la ventana: "));
        QVERIFY2(!l.isEmpty(), qPrintable(volcado(lineas, corrida)));
        const QString png = corrida.fotos() + u'/' + archivo;
        if (l == QStringLiteral("foto de la ventana: no hay ventana")) {
            QVERIFY(!QFileInfo::exists(png));
            return;
        }
        const auto m = QRegularExpression(QStringLiteral("^foto de la ventana: (\\d+)\u00D7(\\d+)$")).match(l);
        QVERIFY2(m.hasMatch(), qPrintable(l));
        const QSize tam = QImageReader(png).size();
        QCOMPARE(tam, QSize(m.captured(1).toInt(), m.captured(2).toInt()));
        // Only a window wider than 600 px is taken.
        QVERIFY(tam.width() > 600);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_servicio.escuchar());
        m_playlists = std::make_unique<ServicioPlaylistsFalso>(m_servicio);
        m_miembro = std::make_unique<ServicioMiembroFalso>(m_servicio);
        // 125 minutes to the reset: a few seconds later the meter says 2 h 4 min.
        m_miembro->hoy = QJsonObject{{QStringLiteral("sin_limite"), 12}, {QStringLiteral("con_limite"), 8},
                                     {QStringLiteral("tope"), 10},       {QStringLiteral("pase_usadas"), 3},
                                     {QStringLiteral("pase_tope"), 50},  {QStringLiteral("reinicia_en"), 7500}};
    }
    void init() { m_servicio.olvidarRecibidas(); }

    // Where the window opens and which section the navigation keeps for each one asked: all of
    // them in the full edition, the VirtualDJ section in place of any refused one in Ostrial's.
    void ostrial_data()
    {
        QTest::addColumn<QString>("edicion");
        QTest::addColumn<QString>("producto");
        QTest::addColumn<QStringList>("flechas");
        QTest::newRow("completa") << "vireluna"
                                  << QStringLiteral("producto vireluna") + kPunto + QStringLiteral("nombre Vireluna")
                                         + kPunto + QStringLiteral("abre en ") + seccion(QStringLiteral("inicio"))
                                  << QStringList{QStringLiteral("inicio"), QStringLiteral("buscar"),
                                                 QStringLiteral("karaoke")};
        QTest::newRow("ostrial") << "ostrial"
                                 << QStringLiteral("producto ostrial") + kPunto + QStringLiteral("nombre Sigmix") + kPunto
                                        + QStringLiteral("abre en ") + seccion(QStringLiteral("miVirtualDJ"))
                                 << QStringList{QStringLiteral("miVirtualDJ"), QStringLiteral("miVirtualDJ"),
                                                QStringLiteral("miVirtualDJ")};
    }
    void ostrial()
    {
        QFETCH(QString, edicion);
        QFETCH(QString, producto);
        QFETCH(QStringList, flechas);
        prueba::CorridaGuion corrida(QStringLiteral(VRLN_PROGRAMA_PRUEBA));
        const QStringList lineas = correr(corrida, QStringLiteral("ostrial"), edicion);
        QVERIFY2(lineas.contains(QStringLiteral("== fin fase ostrial")), qPrintable(volcado(lineas, corrida)));
        QCOMPARE(linea(lineas, QStringLiteral("producto ")), producto);
        const QStringList pedidas{QStringLiteral("Inicio"), QStringLiteral("Buscar"), QStringLiteral("Karaoke")};
        for (int i = 0; i < pedidas.size(); ++i) {
            const QString inicio = pedidas.at(i) + QStringLiteral(" \u2192 ");
            QCOMPARE(linea(lineas, inicio), inicio + seccion(flechas.at(i)));
        }
        // In order, and the picture after the last arrow.
        const qsizetype producto_ = lineas.indexOf(producto);
        const qsizetype karaoke = lineas.indexOf(QStringLiteral("Karaoke \u2192 ") + seccion(flechas.last()));
        const qsizetype foto = lineas.indexOf(linea(lineas, QStringLiteral("foto de la ventana: ")));
        QVERIFY(producto_ >= 0 && producto_ < karaoke && karaoke < foto);
        comprobarVentana(lineas, corrida, QStringLiteral("ostrial-ventana.png"));
        QVERIFY(corrida.terminar());
    }

    // The counters the service sent, the footer drawn alone at 240 px plus margins, the window;
    // Ostrial's meter asks for nothing.
    void medidor_data()
    {
        QTest::addColumn<QString>("edicion");
        QTest::addColumn<QString>("esperada");
        QTest::newRow("completa") << "vireluna"
                                  << QStringLiteral("medidor listo true") + kPunto + QStringLiteral("con límite 8 de 10")
                                         + kPunto + QStringLiteral("sin límite 12") + kPunto
                                         + QStringLiteral("pase 3 de 50") + kPunto
                                         + QStringLiteral("se reinicia en 2 h 4 min");
        QTest::newRow("ostrial") << "ostrial"
                                 << QStringLiteral("medidor listo false") + kPunto + QStringLiteral("con límite 0 de 0")
                                        + kPunto + QStringLiteral("sin límite 0") + kPunto + QStringLiteral("pase 0 de 0")
                                        + kPunto + QStringLiteral("se reinicia en ");
    }
    void medidor()
    {
        QFETCH(QString, edicion);
        QFETCH(QString, esperada);
        prueba::CorridaGuion corrida(QStringLiteral(VRLN_PROGRAMA_PRUEBA));
        const QStringList lineas = correr(corrida, QStringLiteral("medidor"), edicion);
        QVERIFY2(lineas.contains(QStringLiteral("== fin fase medidor")), qPrintable(volcado(lineas, corrida)));
        QCOMPARE(linea(lineas, QStringLiteral("medidor listo ")), esperada);
        const qsizetype fin = lineas.indexOf(QStringLiteral("fin medidor"));
        QVERIFY(fin > lineas.indexOf(esperada) && fin == lineas.indexOf(QStringLiteral("== fin fase medidor")) - 1);
        QVERIFY(lineas.filter(QStringLiteral("foto medidor-pie")).isEmpty());
        QCOMPARE(QImageReader(corrida.fotos() + QStringLiteral("/medidor-pie.png")).size().width(), 260);
        comprobarVentana(lineas, corrida, QStringLiteral("medidor-ventana.png"));
        if (edicion == QStringLiteral("ostrial"))
            QCOMPARE(pedidasHoy(), 0);
        else
            QVERIFY(pedidasHoy() >= 1);
        QVERIFY(corrida.terminar());
    }
};

QTEST_MAIN(TstGuionesEdicionCI)
#include "tst_guiones_edicion_ci.moc"
