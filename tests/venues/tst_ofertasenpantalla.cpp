#include "banco_venues.h"

#include "karaoke/vecinospantalla.h"
#include "karaoke/vistas/franjakaraoke.h"
#include "karaoke/vistas/pantallaexterna.h"
#include "karaoke/vistas/vistapantallaexterna.h"
#include "requests/vistas/qrenpantalla.h"
#include "support/banco_vdj.h"
#include "support/captura.h"
#include "support/direcciones.h"
#include "support/entorno.h"
#include "support/fundidos.h"
#include "support/plazos.h"
#include "ui/cargadorimagenes.h"
#include "ui/colores.h"
#include "ui/instalar.h"
#include "ui/pieza.h"
#include "vdj/bridge/vistas/suenaenvdj.h"
#include "venues/vistas/ofertasenpantalla.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>
#include <QtMath>

#include <memory>

using namespace std::chrono_literals;

namespace {

QString s(const char* t)
{
    return QString::fromUtf8(t);
}

// A colour close enough to `color` (the card's antialiased text is not).
bool parecido(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) < 12 && std::abs(a.green() - b.green()) < 12 && std::abs(a.blue() - b.blue()) < 12;
}

int pixelesDe(const QImage& img, const QRect& area, const QColor& color)
{
    int n = 0;
    const QRect r = area.intersected(img.rect());
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += parecido(img.pixelColor(x, y), color);
    return n;
}

} // namespace

// The venue's offers over the external screen, on the test's clock, with the venue state read from
// a fixture reply: when a showing starts (a change of the player's track, every two minutes) and
// ends, which offer each shows, nothing when the venue does not allow it, the card's size and place,
// its lines, price and picture, the loop ending with the layer, and the layer inside the external
// screen.
class TstOfertasEnPantalla : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<ServicioPeticionesFalso> m_web;
    std::unique_ptr<ServicioVenuesFalso> m_perfiles;
    std::unique_ptr<BancoVenues> m_b;
    std::unique_ptr<CargadorImagenes> m_cargador;
    // A grey screen (as a video or logo would be, so the card's edge shows) with the layer over all of it.
    std::unique_ptr<QWidget> m_pantalla;
    QPointer<OfertasEnPantalla> m_capa;
    // The clock's waits before the layer came (other parts of the bench may wait on it too).
    int m_antes = 0;

    RelojFalso& reloj() { return m_b->k.b.reloj; }
    Reproductor& rep() { return m_b->k.b.rep; }

    // The requests state of the fixture, its pictures on the fake service, with `activo` active;
    // `cambiar` edits it before it is applied.
    QJsonObject fixture(const QString& activo)
    {
        QFile f(QStringLiteral(VRLN_DATOS_VENUES "/noche_bar_luna.json"));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QByteArray datos = f.readAll();
        datos.replace("{fotos}", m_servicio.url(s("/fotos")).toString().toUtf8());
        QJsonObject o = QJsonDocument::fromJson(datos).object();
        o.insert(s("perfil"), activo);
        return o;
    }
    // The reply applied as the requests model applies each state.
    void aplicar(const QJsonObject& estado)
    {
        for (auto it = estado.begin(); it != estado.end(); ++it)
            m_web->estado.insert(it.key(), it.value());
        m_b->pet().aplicar(estado);
    }
    // The fixture with the bar's offer `i` changed.
    QJsonObject conOferta(qsizetype i, const QJsonObject& cambios)
    {
        QJsonObject estado = fixture(s("bar"));
        QJsonArray perfiles = estado.value(s("perfiles")).toArray();
        QJsonObject bar = perfiles.at(0).toObject();
        QJsonArray ofertas = bar.value(s("especiales")).toArray();
        QJsonObject o = ofertas.at(i).toObject();
        for (auto it = cambios.begin(); it != cambios.end(); ++it)
            o.insert(it.key(), it.value());
        ofertas.replace(i, o);
        bar.insert(s("especiales"), ofertas);
        perfiles.replace(0, bar);
        estado.insert(s("perfiles"), perfiles);
        return estado;
    }
    OfertasEnPantalla& capa(const QSize& tam = QSize(1280, 720))
    {
        m_antes = reloj().esperando();
        m_pantalla = std::make_unique<QWidget>();
        m_pantalla->setAutoFillBackground(true);
        QPalette paleta = m_pantalla->palette();
        paleta.setColor(QPalette::Window, QColor(70, 80, 100));
        m_pantalla->setPalette(paleta);
        m_capa = new OfertasEnPantalla(m_b->venues, rep(), m_cargador.get(), m_pantalla.get());
        m_pantalla->resize(tam);
        m_capa->setGeometry(QRect(QPoint(), tam));
        m_pantalla->show();
        return *m_capa;
    }
    bool tocar(const QString& id, const QString& titulo = {})
    {
        Tema t = prueba::temaKaraoke(id, false);
        if (!titulo.isEmpty())
            t.titulo = titulo;
        rep().tocar(t, QList<Tema>{t});
        return QTest::qWaitFor([this, t] { return rep().actual() == t; }, prueba::kPlazoCuelgue);
    }
    // The card fully faded in.
    bool entera() { return QTest::qWaitFor([this] { return m_capa->opacidad() >= 1.0; }, prueba::kPlazoCuelgue); }
    // What the screen shows, card included.
    QImage foto() { return m_pantalla->grab().toImage(); }

private Q_SLOTS:
    void initTestCase() { QVERIFY(prueba::arrancarServicio(m_servicio)); }
    void init()
    {
        QVERIFY(prueba::nuevaNocheVenues(m_servicio, m_hogar, m_web, m_perfiles, m_b));
        m_cargador = std::make_unique<CargadorImagenes>(QString());
        m_servicio.ruta(s("GET"), s("/fotos/alitas.png"), RespuestaFalsa::crudo(prueba::png(120, 80, Qt::red)));
        m_servicio.ruta(s("GET"), s("/fotos/postre.png"), RespuestaFalsa::crudo(prueba::png(80, 80, Qt::green)));
        QVERIFY(tocar(s("a0")));
    }
    void cleanup()
    {
        m_pantalla.reset();
        m_servicio.soltarRetenidas();
        QTRY_COMPARE(TurnosServidor::shared().libres(), 4);
        m_cargador.reset();
        m_b.reset();
        m_perfiles.reset();
        m_web.reset();
        m_hogar.reset();
    }

    // When showings start and end: the player's track id changing (not the one there as the layer
    // came, not the same id again) and every 120 s, each 12 s long; never while the active venue
    // keeps its offers off the screen, has none, or there is no active venue.
    void disparos_data()
    {
        QTest::addColumn<QString>("activo");
        QTest::addColumn<QStringList>("pasos");
        QTest::addColumn<qint64>("vueltas");
        QTest::addColumn<bool>("visible");
        QTest::newRow("la pista de antes no cuenta") << s("bar") << QStringList{} << qint64(0) << false;
        QTest::newRow("otra pista") << s("bar") << QStringList{s("tocar b")} << qint64(1) << true;
        QTest::newRow("la misma pista otra vez") << s("bar") << QStringList{s("tocar a0")} << qint64(0) << false;
        QTest::newRow("la misma id con otro título") << s("bar") << QStringList{s("retitular a0")} << qint64(0) << false;
        QTest::newRow("se vacía el reproductor") << s("bar") << QStringList{s("cerrar")} << qint64(1) << true;
        QTest::newRow("vacío y otra vez vacío") << s("bar") << QStringList{s("cerrar"), s("cerrar")} << qint64(1) << true;
        QTest::newRow("antes de 120 s") << s("bar") << QStringList{s("avanzar 119")} << qint64(0) << false;
        QTest::newRow("a los 120 s") << s("bar") << QStringList{s("avanzar 120")} << qint64(1) << true;
        QTest::newRow("dura 12 s") << s("bar") << QStringList{s("avanzar 120"), s("avanzar 11")} << qint64(1) << true;
        QTest::newRow("se va a los 12 s") << s("bar") << QStringList{s("avanzar 120"), s("avanzar 12")} << qint64(1) << false;
        QTest::newRow("cada 120 s") << s("bar") << QStringList{s("avanzar 120"), s("avanzar 120")} << qint64(2) << true;
        QTest::newRow("pista y vuelta") << s("bar") << QStringList{s("tocar b"), s("avanzar 120")} << qint64(2) << true;
        QTest::newRow("apagadas en pantalla")
            << s("apagado") << QStringList{s("tocar b"), s("avanzar 120"), s("cerrar")} << qint64(0) << false;
        QTest::newRow("sin ofertas") << s("vacio") << QStringList{s("tocar b"), s("avanzar 120")} << qint64(0) << false;
        QTest::newRow("sin venue activo") << s("nadie") << QStringList{s("tocar b"), s("avanzar 120")} << qint64(0) << false;
    }
    void disparos()
    {
        QFETCH(QString, activo);
        QFETCH(QStringList, pasos);
        aplicar(fixture(activo));
        OfertasEnPantalla& c = capa();
        // The loop waits from the start.
        QCOMPARE(reloj().esperando(), m_antes + 1);
        for (const QString& paso : std::as_const(pasos)) {
            const QStringList p = paso.split(u' ');
            if (p.at(0) == s("tocar")) {
                QVERIFY(tocar(p.at(1)));
            } else if (p.at(0) == s("retitular")) {
                QVERIFY(tocar(p.at(1), s("Otro título")));
            } else if (p.at(0) == s("cerrar")) {
                rep().cerrar();
                QVERIFY(!rep().actual());
            } else {
                QVERIFY(reloj().esperando() > m_antes);
                reloj().avanzar(std::chrono::seconds(p.at(1).toInt()));
            }
        }
        QTEST(c.vueltas(), "vueltas");
        QTEST(c.visible(), "visible");
        QFETCH(bool, visible);
        QCOMPARE(!c.tarjeta().isEmpty(), visible);
        // The loop goes on whatever the venue allows.
        QVERIFY(reloj().esperando() > m_antes);
    }

    // The second offer first, then in turn; with one offer, always that one.
    void rotacion_data()
    {
        QTest::addColumn<QString>("activo");
        QTest::addColumn<QList<qsizetype>>("indices");
        QTest::addColumn<QStringList>("primeras");
        QTest::newRow("tres") << s("bar") << QList<qsizetype>{1, 2, 0, 1, 2}
                              << QStringList{s("Alitas picantes"), s("Cerveza artesanal"), s("Mojito de la casa"),
                                             s("Alitas picantes"), s("Cerveza artesanal")};
        QTest::newRow("una") << s("uno") << QList<qsizetype>{0, 0, 0, 0, 0}
                             << QStringList{s("Café y postre"), s("Café y postre"), s("Café y postre"), s("Café y postre"),
                                            s("Café y postre")};
    }
    void rotacion()
    {
        QFETCH(QString, activo);
        QFETCH(QList<qsizetype>, indices);
        QFETCH(QStringList, primeras);
        aplicar(fixture(activo));
        OfertasEnPantalla& c = capa(QSize(1920, 1080));
        for (qsizetype i = 0; i < indices.size(); ++i) {
            // Track changes and the loop's turns alike.
            if (i % 2)
                QVERIFY(tocar(s("t") + QString::number(i)));
            else
                reloj().avanzar(OfertasEnPantalla::kCada);
            QCOMPARE(c.vueltas(), i + 1);
            QCOMPARE(c.indice(), std::optional<qsizetype>(indices.at(i)));
            QVERIFY2(c.lineasTexto().value(0).startsWith(primeras.at(i)), qPrintable(c.lineasTexto().join(u'|')));
        }
    }

    // A track change 5 s into a showing switches the card at once; it still leaves 12 s after the
    // first showing, and the second's end changes nothing. One fade for each change: in when the
    // first showing starts (the second adds none), out when it ends, each to its end.
    void cambioDuranteUnaMuestra()
    {
        aplicar(fixture(s("bar")));
        OfertasEnPantalla& c = capa();
        const FundidosContados fundidos(c);
        QVERIFY(tocar(s("b")));
        QCOMPARE(c.indice(), std::optional<qsizetype>(1));
        QCOMPARE(reloj().esperando(), m_antes + 2);
        QCOMPARE(fundidos.cuantos(), 1);
        QVERIFY(entera());
        reloj().avanzar(5s);
        QVERIFY(tocar(s("c")));
        QVERIFY(c.visible());
        QCOMPARE(c.indice(), std::optional<qsizetype>(2));
        QCOMPARE(fundidos.cuantos(), 1);
        reloj().avanzar(7s);
        QVERIFY(!c.visible());
        QCOMPARE(fundidos.cuantos(), 2);
        QTRY_COMPARE(c.opacidad(), 0.0);
        reloj().avanzar(5s);
        QVERIFY(!c.visible());
        QCOMPARE(c.vueltas(), 2);
        QCOMPARE(fundidos.cuantos(), 2);
    }

    // While shown, the card follows the venue: it goes at once when the venue no longer allows it,
    // and comes back within the showing when it does again.
    void sigueAlVenue()
    {
        aplicar(fixture(s("bar")));
        OfertasEnPantalla& c = capa();
        QVERIFY(tocar(s("b")));
        QVERIFY(!c.tarjeta().isEmpty());
        QJsonObject apagado = fixture(s("bar"));
        QJsonArray perfiles = apagado.value(s("perfiles")).toArray();
        QJsonObject bar = perfiles.at(0).toObject();
        bar.insert(s("especiales_pantalla"), false);
        perfiles.replace(0, bar);
        apagado.insert(s("perfiles"), perfiles);
        aplicar(apagado);
        QVERIFY(c.tarjeta().isEmpty());
        QVERIFY(!c.muestra());
        aplicar(fixture(s("bar")));
        QVERIFY(!c.tarjeta().isEmpty());
        aplicar(QJsonObject{{s("perfil"), s("nadie")}});
        QVERIFY(c.tarjeta().isEmpty());
        QCOMPARE(c.indice(), std::nullopt);
    }

    // u = max(16, 0.045 × the shorter side); the card in the bottom-left corner, u from both edges.
    void tamano_data()
    {
        QTest::addColumn<QSize>("tam");
        QTest::addColumn<qreal>("u");
        QTest::newRow("1920×1080") << QSize(1920, 1080) << 48.6;
        QTest::newRow("1280×720") << QSize(1280, 720) << 32.4;
        QTest::newRow("300×300") << QSize(300, 300) << 16.0;
        QTest::newRow("alta y estrecha") << QSize(400, 1600) << 18.0;
        QTest::newRow("4K") << QSize(3840, 2160) << 97.2;
    }
    void tamano()
    {
        QFETCH(QSize, tam);
        QFETCH(qreal, u);
        QVERIFY(qFuzzyCompare(OfertasEnPantalla::unidad(tam), u));
        aplicar(fixture(s("bar")));
        OfertasEnPantalla& c = capa(tam);
        QVERIFY(tocar(s("b")));
        const QRectF t = c.tarjeta();
        QVERIFY(!t.isEmpty());
        QVERIFY2(qFuzzyCompare(t.left(), u), qPrintable(QString::number(t.left())));
        QVERIFY2(qFuzzyCompare(t.bottom(), tam.height() - u), qPrintable(QString::number(t.bottom())));
        QVERIFY(t.right() <= tam.width() - u + 0.5);
        // The picture: 3u square inside the card, 0.7u in from its left edge.
        const QRectF f = c.foto();
        QVERIFY(qFuzzyCompare(f.width(), 3 * u));
        QVERIFY(qFuzzyCompare(f.height(), 3 * u));
        QVERIFY(qFuzzyCompare(f.left() - t.left(), 0.7 * u));
        if (tam == QSize(1920, 1080)) {
            QTRY_VERIFY(c.fotoCargada());
            QVERIFY(entera());
            prueba::captura(*m_pantalla, s("ofertas-1920x1080.png"));
        }
    }

    // The offer's text takes two lines at most; the second is cut short when more would follow.
    void lineas_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<int>("cuantas");
        QTest::addColumn<bool>("cortada");
        QTest::newRow("corto") << s("Mojito") << 1 << false;
        QTest::newRow("dos líneas") << s("Alitas picantes con papas fritas, salsa de la casa y una cerveza bien fría") << 2 << false;
        QTest::newRow("muy largo") << QString(s("Alitas picantes con papas y salsa de la casa ")).repeated(6) << 2 << true;
        QTest::newRow("una palabra larguísima") << QString(120, u'x') << 2 << true;
        QTest::newRow("saltos de línea") << s("Uno\nDos\nTres") << 2 << false;
    }
    void lineas()
    {
        QFETCH(QString, texto);
        QFETCH(int, cuantas);
        QFETCH(bool, cortada);
        aplicar(conOferta(1, {{s("texto"), texto}}));
        OfertasEnPantalla& c = capa(QSize(640, 360));
        QVERIFY(tocar(s("b")));
        const QStringList l = c.lineasTexto();
        QCOMPARE(l.size(), cuantas);
        QCOMPARE(l.constLast().endsWith(QChar(0x2026)), cortada);
        if (QString::fromUtf8(QTest::currentDataTag()) == s("saltos de línea"))
            QCOMPARE(l, (QStringList{s("Uno"), s("Dos Tres")}));
        if (cortada) {
            QVERIFY(entera());
            prueba::captura(*m_pantalla, s("ofertas-texto-largo.png"));
        }
    }

    // The price, when there is one, in the pool colour; none is drawn without it.
    void precio_data()
    {
        QTest::addColumn<QString>("precio");
        QTest::newRow("con precio") << s("$12.50");
        QTest::newRow("sin precio") << QString();
    }
    void precio()
    {
        QFETCH(QString, precio);
        aplicar(conOferta(1, {{s("precio"), precio}, {s("imagen"), QString()}}));
        OfertasEnPantalla& c = capa(QSize(1280, 720));
        QVERIFY(tocar(s("b")));
        QVERIFY(entera());
        QCOMPARE(c.precio(), precio);
        // The lower half of the card: the title's glass may hold that colour too.
        QRect abajo = c.tarjeta().toAlignedRect();
        abajo.setTop(abajo.center().y());
        const int pool = pixelesDe(foto(), abajo, colores::pool());
        QVERIFY2((pool > 20) == !precio.isEmpty(), qPrintable(QString::number(pool)));
    }

    // The picture only for an address the loader can fetch; a clear square while it loads, then
    // the picture filling it.
    void imagen_data()
    {
        QTest::addColumn<QString>("imagen");
        QTest::addColumn<bool>("conFoto");
        QTest::newRow("dirección válida") << s("{fotos}/alitas.png") << true;
        QTest::newRow("vacía") << QString() << false;
        QTest::newRow("relativa") << s("alitas.png") << false;
        QTest::newRow("sin host") << s("http:///alitas.png") << false;
        QTest::newRow("otro esquema") << s("ftp://127.0.0.1/alitas.png") << false;
        QTest::newRow("no es dirección") << s("http://exa mple/ x.png") << false;
    }
    void imagen()
    {
        QFETCH(QString, imagen);
        QFETCH(bool, conFoto);
        imagen.replace(s("{fotos}"), m_servicio.url(s("/fotos")).toString());
        // Held, to see the square empty while it loads.
        m_servicio.ruta(s("GET"), s("/fotos/alitas.png"), [](const PeticionRecibida&) {
            RespuestaFalsa f = RespuestaFalsa::crudo(prueba::png(120, 80, Qt::red));
            f.retener = true;
            return f;
        });
        aplicar(conOferta(1, {{s("imagen"), imagen}}));
        OfertasEnPantalla& c = capa(QSize(1280, 720));
        QVERIFY(tocar(s("b")));
        QVERIFY(entera());
        QCOMPARE(!c.foto().isEmpty(), conFoto);
        QCOMPARE(!c.urlFoto().isEmpty(), conFoto);
        if (!conFoto) {
            // The text column alone, right after the padding.
            QCOMPARE(pixelesDe(foto(), c.tarjeta().toAlignedRect(), Qt::red), 0);
            QCOMPARE(m_servicio.recibidasEn(s("/fotos/alitas.png")).size(), 0);
            return;
        }
        QTRY_COMPARE(m_servicio.retenidas(), 1);
        // Inside the rounded corners.
        const int dentro = qCeil(c.foto().width() * 0.15);
        const QRect cuadro = c.foto().toAlignedRect().adjusted(dentro, dentro, -dentro, -dentro);
        QCOMPARE(pixelesDe(foto(), cuadro, Qt::red), 0);
        prueba::captura(*m_pantalla, s("ofertas-foto-cargando.png"));
        m_servicio.soltarRetenidas();
        QTRY_VERIFY(c.fotoCargada());
        QTRY_COMPARE(pixelesDe(foto(), cuadro, Qt::red), cuadro.width() * cuadro.height());
        QCOMPARE(m_servicio.recibidasEn(s("/fotos/alitas.png")).size(), 1);
    }

    // The loop and the pending hide end with the layer: nothing waits for it afterwards.
    void terminaConLaCapa()
    {
        aplicar(fixture(s("bar")));
        capa();
        QCOMPARE(reloj().esperando(), m_antes + 1);
        QVERIFY(tocar(s("b")));
        QCOMPARE(reloj().esperando(), m_antes + 2);
        m_pantalla.reset();
        QVERIFY(!m_capa);
        reloj().avanzar(OfertasEnPantalla::kCada);
        QVERIFY(reloj().esperando() <= m_antes);
        QVERIFY(tocar(s("c")));
        reloj().avanzar(OfertasEnPantalla::kCada);
        QVERIFY(reloj().esperando() <= m_antes);
    }

    // Inside the external screen: the layer the screen's slot lends, over its whole area, above the
    // QR and below what VirtualDJ plays and the karaoke banner, letting clicks through.
    void enLaPantallaExterna()
    {
        partes::interfaz::instalar(m_b->k.b.nucleo.programa);
        BancoVDJ vdj;
        PantallaExterna pe(m_b->k.b.nucleo.preferencias, m_b->avisos());
        VecinosPantalla vecinos;
        struct PiezaPrueba final : Pieza
        {
            TstOfertasEnPantalla* t;
            QWidget* crear() override { return new OfertasEnPantalla(t->m_b->venues, t->rep(), t->m_cargador.get()); }
        } pieza;
        pieza.t = this;
        pe.especiales.conectar(&pieza);
        aplicar(fixture(s("bar")));
        {
            VistaPantallaExterna v(VistaPantallaExterna::Modelos{rep(), pe, vecinos, m_b->pet(), m_b->modo(), *vdj.puente,
                                                                 m_b->k.b.nucleo.preferencias});
            v.resize(1280, 720);
            v.show();
            auto* capa = qobject_cast<OfertasEnPantalla*>(v.especiales());
            QVERIFY(capa);
            QCOMPARE(capa->geometry(), v.rect());
            QVERIFY(capa->testAttribute(Qt::WA_TransparentForMouseEvents));
            const QObjectList hijos = v.children();
            const qsizetype donde = hijos.indexOf(static_cast<QObject*>(capa));
            QVERIFY(hijos.indexOf(static_cast<QObject*>(v.qr())) < donde);
            QVERIFY(donde < hijos.indexOf(static_cast<QObject*>(v.suena())));
            QVERIFY(donde < hijos.indexOf(static_cast<QObject*>(v.franja())));
            QVERIFY(tocar(s("b")));
            QVERIFY(capa->visible());
            QTRY_VERIFY(capa->fotoCargada());
            QTRY_VERIFY(capa->opacidad() >= 1.0);
            prueba::captura(v, s("ofertas-pantalla-externa.png"));
        }
        vdj.cerrarVDJ(true);
    }
};

VRLN_TEST_MAIN(TstOfertasEnPantalla)
#include "tst_ofertasenpantalla.moc"
