/*
 * Exercises the DJ widgets against a fake service that runs inside the test, reading them as a
 * user would: by the texts of their labels, by which child widgets exist and by where a click
 * leads. A test first sets the fake's reply, then builds or taps a widget, waits for the request
 * and checks its form fields, and last compares the widget and the notices shown. The fake service
 * lives for the whole run, while the home and the bench with the area, the navigation and the
 * notes are made anew for each test. Several tests also save a picture of what they built.
 */
#include "app/idioma.h"
#include "banco_vistasdjs.h"
#include "community/vistas/estantedjsquesigo.h"
#include "community/vistas/tarjetasdjs.h"
#include "home/vistas/estante.h"
#include "support/calma.h"
#include "support/captura.h"
#include "support/direcciones.h"
#include "support/entorno.h"
#include "ui/apariencia.h"
#include "ui/avatar.h"
#include "ui/cargadorimagenes.h"

#include <QApplication>
#include <QBuffer>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

using prueba::J;
using prueba::captura;
using prueba::objeto;
using prueba::respuestaDJs;

namespace {

// One flat colour, encoded in memory. PNG loses nothing and the format has no transparency, so
// whatever the mosaic paints from it can be compared with the colour given here.
QByteArray png(const QColor& color)
{
    QImage imagen(40, 40, QImage::Format_RGB32);
    imagen.fill(color);
    QByteArray datos;
    QBuffer b(&datos);
    b.open(QIODevice::WriteOnly);
    imagen.save(&b, "PNG");
    return datos;
}

// The search goes down through nested children by object name. A label that is missing gives "∅",
// so it cannot pass for one whose text is empty.
QString textoDe(const QWidget& w, const char* nombre)
{
    const auto* l = w.findChild<QLabel*>(QString::fromLatin1(nombre));
    return l ? l->text() : QStringLiteral("∅");
}

// Each channel may differ by up to 39, which leaves room for scaling and drawing. The four colours
// served by the tests still cannot be confused: any two of them differ by 255 in at least one
// channel, as red and yellow do in green.
bool cerca(const QColor& a, const QColor& b)
{
    return std::abs(a.red() - b.red()) < 40 && std::abs(a.green() - b.green()) < 40 && std::abs(a.blue() - b.blue()) < 40;
}

} // namespace

// The DJ area's cards and rows: what each shows from its record, where a click leads, the DJ card's
// follow (at once, then the service's answer, back when none comes, the latest tap's answer only),
// the report menu's requests, and the home page's shelf of followed DJs.
class TstTarjetasDJs : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    // Declared before the bench, so that the bench, made after it, is also destroyed before it.
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<BancoVistasDJs> m_b;

    // Goes through the bench, so it may be called only between init() and cleanup().
    ServicioDJsFalso& djs() { return m_b->djs(); }
    // The full address of a picture on the fake service: "rojo.png" leads to the route "/rojo.png"
    // registered in initTestCase().
    QString imagen(const char* nombre) const { return m_servicio.url(QStringLiteral("/") + QString::fromLatin1(nombre)).toString(); }

    // The fake's feed as the model takes it.
    void cargarFeed(const char* json)
    {
        // The reply has to be in place before the load that asks for it.
        djs().responder(QStringLiteral("feed"), respuestaDJs(json));
        // A failed QVERIFY is recorded but leaves just this helper; the test that called it goes
        // on with its next line.
        QVERIFY(prueba::terminar(m_b->area().cargarFeed()));
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Set once for the application before the first widget is built, so every card in the run
        // is made and pictured under the same appearance.
        aplicarAparienciaOscura(*qApp);
        QVERIFY(prueba::arrancarServicio(m_servicio));
        const QList<std::pair<const char*, QColor>> colores{
            {"/rojo.png", Qt::red}, {"/azul.png", Qt::blue}, {"/verde.png", Qt::green}, {"/amarillo.png", Qt::yellow}};
        for (const auto& [ruta, color] : colores) {
            const QByteArray datos = png(color);
            // The bytes are captured by value because the handler runs when a request arrives,
            // long after this loop's variable has gone.
            m_servicio.ruta(QStringLiteral("GET"), QString::fromLatin1(ruta), [datos](const PeticionRecibida&) {
                RespuestaFalsa r = RespuestaFalsa::crudo(datos);
                r.tipo = "image/png";
                return r;
            });
        }
    }
    void init()
    {
        // The home comes first, so the bench is built with it already in place; cleanup() takes
        // them down the other way round.
        m_hogar = std::make_unique<HogarTemporal>();
        m_b = std::make_unique<BancoVistasDJs>(m_servicio);
        QVERIFY(m_b->d.abierta);
        // The account gets in asynchronously, so a plain check here could come too early.
        QTRY_VERIFY(m_b->d.b.c.cuenta.dentro());
        // Forgets what was requested while the bench was starting. The tests count requests from
        // zero, and a leftover one would upset them.
        m_servicio.olvidarRecibidas();
    }
    void cleanup()
    {
        // Some tests hold replies back. The service is settled while the bench still exists, so
        // nothing is left in flight towards objects about to be destroyed.
        QVERIFY(prueba::soltarYCalmar(m_servicio));
        m_b.reset();
        m_hogar.reset();
    }

    // --- DJ card ----------------------------------------------------------------------------

    void tarjetaDJMuestra_data()
    {
        QTest::addColumn<QByteArray>("dj");
        QTest::addColumn<QString>("cuentas");
        QTest::addColumn<QString>("lugar");
        QTest::addColumn<bool>("estrella");
        QTest::addColumn<QString>("boton");
        // Both counts are 1 here and take the singular; the rows below show 0 and 2 with the
        // plural.
        QTest::newRow("singular") << J("{'id':1,'slug':'ana','nombre':'Ana','n_playlists':1,'seguidores':1,"
                                       "'region':'Florida','pais_nombre':'Estados Unidos','destacado':true}")
                                  << QStringLiteral("1 playlist · 1 seguidor") << QStringLiteral("Florida, Estados Unidos")
                                  << true << QStringLiteral("Seguir");
        // A single space marks a card without a place: its label exists and holds that space
        // instead of being left out.
        QTest::newRow("plural sin lugar") << J("{'id':2,'nombre':'Beto','n_playlists':0,'seguidores':2,'lo_sigo':true}")
                                          << QStringLiteral("0 playlists · 2 seguidores") << QStringLiteral(" ") << false
                                          << QStringLiteral("Siguiendo");
        // The origin replaces region and country altogether, and counts that are not sent show as
        // 0.
        QTest::newRow("origen") << J("{'id':3,'nombre':'Cita','origen':'Bayamón','region':'X','pais_nombre':'Y'}")
                                << QStringLiteral("0 playlists · 0 seguidores") << QStringLiteral("Bayamón") << false
                                << QStringLiteral("Seguir");
    }
    void tarjetaDJMuestra()
    {
        QFETCH(QByteArray, dj);
        QFETCH(QString, cuentas);
        QFETCH(QString, lugar);
        QFETCH(bool, estrella);
        QFETCH(QString, boton);
        const DJMini d = DJMini::desde(QJsonDocument::fromJson(dj).object());
        // The second argument is the text above the card for when something happened; with none
        // given, the label "cuando" must not exist, as checked below.
        TarjetaDJMini t(d, std::nullopt, m_b->area(), m_b->nav());
        t.show();
        QCOMPARE(t.width(), 150);
        QCOMPARE(textoDe(t, "cuentas"), cuentas);
        // A long place is cut to the card; the whole of it is its tooltip.
        const QLabel* l = t.findChild<QLabel*>(QStringLiteral("lugar"));
        QCOMPARE(lugar == u" " ? l->text() : l->toolTip(), lugar);
        // Dropping the last character removes the ellipsis of a cut text, and what remains must be
        // the start of the place. An uncut text just loses a letter and still fits, and the lone
        // space becomes empty, with which every text begins.
        QVERIFY(lugar.startsWith(l->text().chopped(1)));
        // What is checked is whether the label exists, not whether it is visible: a card without
        // the star or the pin does not create them.
        QCOMPARE(t.findChild<QLabel*>(QStringLiteral("destacado")) != nullptr, estrella);
        QCOMPARE(t.findChild<QLabel*>(QStringLiteral("pin")) != nullptr, lugar != u" ");
        QCOMPARE(t.botonSeguir()->text(), boton);
        QCOMPARE(t.findChild<Avatar*>()->lado(), 84.0);
        QVERIFY(!t.findChild<QLabel*>(QStringLiteral("cuando")));
        QCOMPARE(t.toolTip(), QStringLiteral("Ver el perfil de ") + d.nombre);
        // The row's name becomes part of the file name with its spaces as hyphens, such as
        // tarjetadj-plural-sin-lugar.png.
        captura(t, QStringLiteral("tarjetadj-") + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-') + QStringLiteral(".png"));
    }

    // A card without a place is as tall as one with a place.
    void tarjetaSinLugarMismaAltura()
    {
        // Heights are taken from sizeHint(), so the cards need not be shown.
        TarjetaDJMini con(DJMini::desde(objeto("{'id':1,'nombre':'Ana','region':'Florida'}")), std::nullopt, m_b->area(),
                          m_b->nav());
        TarjetaDJMini sin(DJMini::desde(objeto("{'id':2,'nombre':'Beto'}")), std::nullopt, m_b->area(), m_b->nav());
        QCOMPARE(sin.sizeHint().height(), con.sizeHint().height());
        // Checks the label's text alone; a card with it is not required to match the height of the
        // other two.
        TarjetaDJMini cuando(DJMini::desde(objeto("{'id':2,'nombre':'Beto'}")), QStringLiteral("Hoy"), m_b->area(), m_b->nav());
        QCOMPARE(textoDe(cuando, "cuando"), QStringLiteral("Hoy"));
    }

    // The slug opens and follows; without one, the number in decimal.
    void tarjetaAbreYSiguePorClave_data()
    {
        QTest::addColumn<QByteArray>("dj");
        QTest::addColumn<QString>("clave");
        // Both rows carry the id 42. It serves as the key only in the second, where the slug is
        // present but empty.
        QTest::newRow("slug") << J("{'id':42,'slug':'dj-ana','nombre':'Ana'}") << QStringLiteral("dj-ana");
        QTest::newRow("sin slug") << J("{'id':42,'slug':'','nombre':'Ana'}") << QStringLiteral("42");
    }
    void tarjetaAbreYSiguePorClave()
    {
        QFETCH(QByteArray, dj);
        QFETCH(QString, clave);
        TarjetaDJMini t(DJMini::desde(QJsonDocument::fromJson(dj).object()), std::nullopt, m_b->area(), m_b->nav());
        t.show();
        // Mouse events are sent to a window that is really on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&t));
        // A point 10 pixels below the top edge, on the card itself, so the click opens the profile
        // and does not follow.
        QTest::mouseClick(&t, Qt::LeftButton, {}, QPoint(t.width() / 2, 10));
        QVERIFY(m_b->nav().seccion() == std::optional<Seccion>(Seccion::djPerfil(clave)));
        // Set before the tap, because the request leaves as soon as the button is pressed.
        djs().responder(QStringLiteral("seguir"), respuestaDJs("{'siguiendo':true}"));
        QTest::mouseClick(t.botonSeguir(), Qt::LeftButton);
        QTRY_COMPARE(djs().pedidas(QStringLiteral("seguir")).size(), 1);
        // The whole list is compared, so an extra field or another order would fail. The same key
        // that opened the profile must go out as dj, and seguir=1 asks to follow.
        QCOMPARE(prueba::camposDe(djs().pedidas(QStringLiteral("seguir")).first()),
                 (QStringList{QStringLiteral("dj=") + clave, QStringLiteral("seguir=1")}));
    }

    // The button changes at once; the answer (or its absence) settles it. The follower count stays.
    void tarjetaSigue_data()
    {
        // The columns give the state before the tap, the HTTP status and body of the reply, the
        // state once it is settled and the notice expected. A status of 0 stands for no HTTP reply
        // at all.
        QTest::addColumn<bool>("antes");
        QTest::addColumn<int>("estado");
        QTest::addColumn<QByteArray>("respuesta");
        QTest::addColumn<bool>("despues");
        QTest::addColumn<QString>("aviso");
        QTest::newRow("sigue") << false << 200 << J("{'siguiendo':true}") << true << QString();
        // A successful reply without a usable siguiendo does not confirm the tap: the card goes
        // back to where it was, and no notice is shown. The text '1' in the next row is treated
        // the same way.
        QTest::newRow("sin siguiendo vuelve") << false << 200 << J("{}") << false << QString();
        QTest::newRow("texto no cuenta") << false << 200 << J("{'siguiendo':'1'}") << false << QString();
        QTest::newRow("falla vuelve") << false << 500 << J("{}") << false << QStringLiteral("No se pudo seguir (código 500).");
        QTest::newRow("deja") << true << 200 << J("{'siguiendo':false}") << false << QString();
        // The service has the last word: the tap asked to leave, the reply says still following,
        // and the card obeys the reply.
        QTest::newRow("el servicio dice que sigue") << true << 200 << J("{'siguiendo':true}") << true << QString();
        // With no connection the card returns to following, and the notice is the one for being
        // offline, not one with a status code.
        QTest::newRow("deja falla vuelve") << true << 0 << J("{}") << true
                                           << QStringLiteral("Sin internet: este tema no está bajado.");
    }
    void tarjetaSigue()
    {
        QFETCH(bool, antes);
        QFETCH(int, estado);
        QFETCH(QByteArray, respuesta);
        QFETCH(bool, despues);
        QFETCH(QString, aviso);
        QJsonObject o = objeto("{'id':7,'slug':'ana','nombre':'Ana','seguidores':10}");
        o.insert(QStringLiteral("lo_sigo"), antes);
        TarjetaDJMini t(DJMini::desde(o), std::nullopt, m_b->area(), m_b->nav());
        RespuestaFalsa r = RespuestaFalsa::json(QJsonDocument::fromJson(respuesta).object(), estado);
        if (estado == 0)
            r.noHttp = true;
        // Held back so that the state between the tap and the reply can be looked at; an immediate
        // reply could settle the card first.
        r.retener = true;
        djs().responder(QStringLiteral("seguir"), r);
        t.seguir();
        // At once, before the service answers.
        QCOMPARE(t.sigo(), !antes);
        QCOMPARE(t.botonSeguir()->text(), !antes ? QStringLiteral("Siguiendo") : QStringLiteral("Seguir"));
        // The request must have reached the service before the held reply is let go, or there
        // would be nothing to release.
        QTRY_COMPARE(djs().pedidas(QStringLiteral("seguir")).size(), 1);
        m_servicio.soltarRetenidas();
        QTRY_COMPARE(t.sigo(), despues);
        QTRY_COMPARE(t.sigo(), despues);
        QCOMPARE(t.botonSeguir()->text(), despues ? QStringLiteral("Siguiendo") : QStringLiteral("Seguir"));
        // The count is still the 10 of the record, whether the follow took effect or was undone:
        // the card does not add or take away one by itself.
        QCOMPARE(textoDe(t, "cuentas"), QStringLiteral("0 playlists · 10 seguidores"));
        // The whole list of notices is compared, so a row without a notice requires that none was
        // shown, and a failing one requires exactly one.
        QCOMPARE(m_b->notas().avisos, aviso.isEmpty() ? QStringList() : QStringList{aviso});
    }

    // Of two quick taps, the answer to the first, arriving last, changes nothing.
    void tarjetaSoloCuentaElUltimoToque()
    {
        TarjetaDJMini t(DJMini::desde(objeto("{'id':7,'slug':'ana','nombre':'Ana'}")), std::nullopt, m_b->area(), m_b->nav());
        // The first tap's reply is held and says true, the opposite of the final state, so taking
        // it into account would turn the card back to following.
        djs().encolar(QStringLiteral("seguir"), respuestaDJs("{'siguiendo':true}", 200, true));
        djs().encolar(QStringLiteral("seguir"), respuestaDJs("{'siguiendo':false}"));
        t.seguir();
        // The second tap waits until the first request has arrived, which ties the queued replies
        // to the taps in order.
        QTRY_COMPARE(djs().pedidas(QStringLiteral("seguir")).size(), 1);
        t.seguir();
        // Two taps bring the card back to not following, before any reply is in.
        QCOMPARE(t.sigo(), false);
        QTRY_COMPARE(djs().pedidas(QStringLiteral("seguir")).size(), 2);
        // Gives the second reply, which is not held, time to be handled, so that the first one
        // really is the last to arrive.
        QTest::qWait(50);
        m_servicio.soltarRetenidas();
        QTRY_COMPARE(t.sigo(), false);
        QCOMPARE(t.botonSeguir()->text(), QStringLiteral("Seguir"));
    }

    // The follow button says so in each language: in English "Follow", not the "Continue" of a
    // dialog's button that once had the same Spanish word.
    void seguirEnCadaIdioma_data()
    {
        // Each language is tried in both states, since the two words of the button are translated
        // separately.
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<bool>("sigo");
        QTest::addColumn<QString>("boton");
        QTest::newRow("español") << QStringLiteral("es") << false << QStringLiteral("Seguir");
        QTest::newRow("español, siguiendo") << QStringLiteral("es") << true << QStringLiteral("Siguiendo");
        QTest::newRow("inglés") << QStringLiteral("en") << false << QStringLiteral("Follow");
        QTest::newRow("inglés, siguiendo") << QStringLiteral("en") << true << QStringLiteral("Following");
    }
    void seguirEnCadaIdioma()
    {
        QFETCH(QString, idioma);
        QFETCH(bool, sigo);
        QFETCH(QString, boton);
        Idioma& i = m_b->d.b.c.nucleo.idioma;
        // Set before the card is built: what is tested is the text a new card takes, not a change
        // of language on a living one.
        i.setCodigo(idioma);
        // A failed QCOMPARE returns from the function at once, so the language is restored by a
        // guard and not by a last line. The card is declared after the guard and is therefore gone
        // before the language changes back.
        const auto devolver = qScopeGuard([&i] { i.setCodigo(QStringLiteral("es")); });
        QJsonObject dj = objeto("{'id':7,'slug':'ana','nombre':'Ana'}");
        dj.insert(QStringLiteral("lo_sigo"), sigo);
        TarjetaDJMini t(DJMini::desde(dj), std::nullopt, m_b->area(), m_b->nav());
        QCOMPARE(t.botonSeguir()->text(), boton);
    }

    // --- Playlist card and mosaic -------------------------------------------------------------

    void tarjetaPlaylist_data()
    {
        QTest::addColumn<QByteArray>("pl");
        QTest::addColumn<QString>("tamano");
        QTest::addColumn<bool>("hilo");
        // The number comes from n and the word after the dot from feed. This row alone has
        // orden_importa, and so it alone expects the thread mark.
        QTest::newRow("nueva") << J("{'id':5,'nombre':'Boda','n':12,'feed':'nueva','orden_importa':true,'dj':{'nombre':'Ana'}}")
                               << QStringLiteral("12 canciones · nueva") << true;
        QTest::newRow("actualizada") << J("{'id':5,'nombre':'Boda','n':1,'feed':'actualizada','dj':{'nombre':'Ana'}}")
                                     << QStringLiteral("1 canciones · actualizada") << false;
        // Just "nueva" and "actualizada" are shown; any other word, like a missing one, leaves the
        // count without a dot.
        QTest::newRow("otra palabra") << J("{'id':5,'nombre':'Boda','n':3,'feed':'vieja','dj':{'nombre':'Ana'}}")
                                      << QStringLiteral("3 canciones") << false;
        QTest::newRow("sin feed") << J("{'id':5,'nombre':'Boda','n':0,'dj':{'nombre':'Ana'}}") << QStringLiteral("0 canciones")
                                  << false;
    }
    void tarjetaPlaylist()
    {
        QFETCH(QByteArray, pl);
        QFETCH(QString, tamano);
        QFETCH(bool, hilo);
        TarjetaPlaylistDJ t(PlaylistDJ::desde(QJsonDocument::fromJson(pl).object()), m_b->nav());
        t.show();
        QVERIFY(QTest::qWaitForWindowExposed(&t));
        QCOMPARE(t.width(), 164);
        QCOMPARE(textoDe(t, "tamano"), tamano);
        QCOMPARE(textoDe(t, "nombre"), QStringLiteral("Boda"));
        QCOMPARE(textoDe(t, "dj"), QStringLiteral("Ana"));
        QLabel* h = t.findChild<QLabel*>(QStringLiteral("ordenImporta"));
        // The mark is created only when the order matters, so its absence is checked as a missing
        // label and not as an empty one.
        QCOMPARE(h != nullptr, hilo);
        if (h) {
            QCOMPARE(h->text(), QStringLiteral("🧵"));
            QCOMPARE(h->toolTip(), QStringLiteral("El orden importa"));
        }
        QCOMPARE(t.findChild<Avatar*>()->lado(), 16.0);
        // A click in the body of the card, which is 164 pixels wide, opens the playlist by its
        // number, the 5 of the rows.
        QTest::mouseClick(&t, Qt::LeftButton, {}, QPoint(80, 80));
        QVERIFY(m_b->nav().seccion() == std::optional<Seccion>(Seccion::djPlaylist(5)));
    }

    void mosaico_data()
    {
        QTest::addColumn<QStringList>("portadas");
        // Colours at the centres of the four quarters, in reading order; none: the symbol's square.
        QTest::addColumn<QList<QColor>>("cuartos");
        QTest::newRow("ninguna") << QStringList() << QList<QColor>();
        // With fewer than four covers the first fills the whole square, so all four quarters are
        // red and the other two colours appear nowhere.
        QTest::newRow("tres") << QStringList{QStringLiteral("rojo.png"), QStringLiteral("azul.png"), QStringLiteral("verde.png")}
                              << QList<QColor>{Qt::red, Qt::red, Qt::red, Qt::red};
        // Past four covers the rest are left out: the fifth and sixth repeat colours already used
        // and must not alter the quarters.
        QTest::newRow("seis") << QStringList{QStringLiteral("rojo.png"), QStringLiteral("azul.png"), QStringLiteral("verde.png"),
                                             QStringLiteral("amarillo.png"), QStringLiteral("azul.png"), QStringLiteral("rojo.png")}
                              << QList<QColor>{Qt::red, Qt::blue, Qt::green, Qt::yellow};
    }
    void mosaico()
    {
        QFETCH(QStringList, portadas);
        QFETCH(QList<QColor>, cuartos);
        QStringList urls;
        for (const QString& p : portadas)
            urls << imagen(p.toLatin1().constData());
        // The pictures are put in the shared loader's memory beforehand, so the mosaic can paint
        // them straight away. grab() draws once and does not wait for a download.
        CargadorImagenes& cargador = CargadorImagenes::shared();
        for (const QString& u : urls)
            cargador.pedir(QUrl(u));
        for (const QString& u : urls)
            QTRY_VERIFY(cargador.enMemoria(QUrl(u)));
        // Four or more covers show the first four, and one to three show the first. With none,
        // mid(0, 1) of an empty list is an empty list, so the same line covers that case.
        QCOMPARE(MosaicoDJ::mostradas(urls), urls.size() >= 4 ? urls.mid(0, 4) : urls.mid(0, 1));
        MosaicoDJ m(urls);
        // A fixed side gives quarters of 82 pixels, on which the sample points below depend.
        m.setFixedSize(164, 164);
        const QImage dibujo = m.grab().toImage();
        captura(m, QStringLiteral("mosaicodj-") + QString::fromLatin1(QTest::currentDataTag()) + QStringLiteral(".png"));
        // The grabbed image is measured in device pixels and the points here in logical ones. At a
        // ratio of 2, the point 41 is read at pixel 82.
        const qreal e = dibujo.devicePixelRatio();
        const auto en = [&](int x, int y) { return dibujo.pixelColor(int(x * e), int(y * e)); };
        if (cuartos.isEmpty()) {
            // The symbol in the pool colour sits in the middle, on the lighter background.
            bool hay = false;
            // Looks along the middle row, over the 40 central pixels from 62 to 101, for one that
            // differs from the background near the corner. The search stops at the first, since
            // the symbol's exact shape does not matter.
            for (int x = 62; x < 102 && !hay; ++x)
                hay = en(x, 82) != en(20, 20);
            QVERIFY(hay);
            // Without covers there are no quarters to compare.
            return;
        }
        // Half of an 82 pixel quarter is 41, and the centre of the next one is 82 + 41 = 123. The
        // order is by rows, the same as that of the expected colours.
        const QList<QPoint> centros{{41, 41}, {123, 41}, {41, 123}, {123, 123}};
        for (int i = 0; i < 4; ++i)
            QVERIFY2(cerca(en(centros[i].x(), centros[i].y()), cuartos[i]), qPrintable(en(centros[i].x(), centros[i].y()).name()));
    }

    // --- Night row ----------------------------------------------------------------------------

    void filaNoche_data()
    {
        // The column conDJ is the row's own option and not part of the record: it decides whether
        // the DJ's name goes before the place.
        QTest::addColumn<QByteArray>("noche");
        QTest::addColumn<bool>("conDJ");
        QTest::addColumn<QString>("cuando");
        QTest::addColumn<QString>("lugar");
        QTest::addColumn<bool>("vivo");
        QTest::addColumn<bool>("recordar");
        // Left without braces on purpose: conBase adds the opening one, and the rest passed to it
        // must bring the closing one, even when it adds no field.
        const char* base = "'venue':'La Placita','ciudad':'San Juan','cuando':'vie 9:00 pm','dj':{'nombre':'Ana'}";
        const auto conBase = [base](const char* resto) { return J(QByteArray(QByteArray("{") + base + resto).constData()); };
        QTest::newRow("recordar https") << conBase(",'recordar':'https://pool.example/r/1'}")
                                        << true << QStringLiteral("vie 9:00 pm") << QStringLiteral("Ana · La Placita · San Juan")
                                        << false << true;
        // The record does have a DJ, but the row was asked to leave the name out. Plain http is
        // accepted for the reminder as https is.
        QTest::newRow("sin DJ") << conBase(",'recordar':'http://pool.example/r/1'}") << false
                                << QStringLiteral("vie 9:00 pm") << QStringLiteral("La Placita · San Juan") << false << true;
        // The link's scheme is neither http nor https, so no button is made for it.
        QTest::newRow("recordar no web") << conBase(",'recordar':'javascript:alert(1)'}") << false
                                         << QStringLiteral("vie 9:00 pm") << QStringLiteral("La Placita · San Juan") << false
                                         << false;
        QTest::newRow("sin recordar") << conBase("}") << false << QStringLiteral("vie 9:00 pm")
                                      << QStringLiteral("La Placita · San Juan") << false << false;
        // A night in progress has no use for a reminder: even with a good link there is no button,
        // and the time gives way to the live marks.
        QTest::newRow("en vivo") << conBase(",'en_vivo':true,'recordar':'https://pool.example/r/1'}")
                                 << true << QString() << QStringLiteral("Ana · La Placita · San Juan") << true << false;
        // A missing part takes its separator with it, so the text is "Ana · Ponce" with no gap
        // where the venue would be.
        QTest::newRow("sin venue") << J("{'ciudad':'Ponce','dj':{'nombre':'Ana'},'cuando':'sáb'}") << true
                                   << QStringLiteral("sáb") << QStringLiteral("Ana · Ponce") << false << false;
        // No venue, no city and a name that was not asked for: the place is an empty text, yet its
        // label is still there.
        QTest::newRow("nada") << J("{'cuando':'sáb','dj':{'nombre':'Ana'}}") << false << QStringLiteral("sáb") << QString()
                              << false << false;
    }
    void filaNoche()
    {
        QFETCH(QByteArray, noche);
        QFETCH(bool, conDJ);
        QFETCH(QString, cuando);
        QFETCH(QString, lugar);
        QFETCH(bool, vivo);
        QFETCH(bool, recordar);
        const NocheDJ n = NocheDJ::desde(QJsonDocument::fromJson(noche).object());
        FilaNoche f(n, conDJ);
        f.resize(640, f.sizeHint().height());
        f.show();
        QCOMPARE(textoDe(f, "lugar"), lugar);
        // A live night does not create the time label, so its text is compared only for the
        // others.
        QCOMPARE(f.findChild<QLabel*>(QStringLiteral("cuando")) != nullptr, !vivo);
        if (!vivo)
            QCOMPARE(textoDe(f, "cuando"), cuando);
        QCOMPARE(f.findChild<QLabel*>(QStringLiteral("enVivo")) != nullptr, vivo);
        QCOMPARE(f.findChild<QLabel*>(QStringLiteral("pideQR")) != nullptr, vivo);
        auto* boton = f.findChild<QPushButton*>(QStringLiteral("recordar"));
        QCOMPARE(boton != nullptr, recordar);
        if (boton) {
            QCOMPARE(boton->text(), QStringLiteral("🔔 Recuérdamelo"));
            boton->click();
            QCOMPARE(m_b->escritorio.abiertas, QList<QUrl>{QUrl(n.recordar)});
        }
        captura(f, QStringLiteral("filanoche-") + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-') + QStringLiteral(".png"));
    }

    // --- Report menu --------------------------------------------------------------------------

    void menuReportar_data()
    {
        // The column motivo is the position of the choice in the menu, counted from 0: 2 is the
        // copied work and 4 the last one.
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("id");
        QTest::addColumn<int>("motivo");
        QTest::addColumn<int>("estado");
        QTest::addColumn<QByteArray>("respuesta");
        QTest::addColumn<QString>("nota");
        QTest::addColumn<QString>("aviso");
        // Thanks are given in the program's own words when the reply brings no message; in the
        // next row the service's message takes their place.
        QTest::newRow("perfil copia") << QStringLiteral("perfil") << QStringLiteral("42") << 2 << 200 << J("{}")
                                      << QStringLiteral("Gracias: lo revisamos.") << QString();
        QTest::newRow("playlist copia mensaje") << QStringLiteral("playlist") << QStringLiteral("7") << 2 << 200
                                                << J("{'message':'Ya lo vimos.'}") << QStringLiteral("Ya lo vimos.") << QString();
        // A failure gives a notice with the status code and no note of thanks. The two go to
        // separate lists, and both are checked.
        QTest::newRow("spam falla") << QStringLiteral("perfil") << QStringLiteral("42") << 0 << 500 << J("{}") << QString()
                                    << QStringLiteral("No se pudo mandar el aviso (código 500).");
        QTest::newRow("otro") << QStringLiteral("perfil") << QStringLiteral("3") << 4 << 200 << J("{}")
                              << QStringLiteral("Gracias: lo revisamos.") << QString();
    }
    void menuReportar()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, id);
        QFETCH(int, motivo);
        QFETCH(int, estado);
        QFETCH(QByteArray, respuesta);
        QFETCH(QString, nota);
        QFETCH(QString, aviso);
        MenuReportar m(tipo, id, m_b->area());
        QCOMPARE(m.text(), QStringLiteral("Reportar"));
        QVERIFY(!m.icon().isNull());
        const QList<QAction*> acciones = m.menu()->actions();
        QStringList textos;
        for (const QAction* a : acciones)
            textos << a->text();
        // The order is checked along with the texts, because the rows choose by position.
        QCOMPARE(textos, (QStringList{QStringLiteral("Es spam"), QStringLiteral("Es ofensivo"),
                                      QStringLiteral("Copia el trabajo de otro"), QStringLiteral("Enseña algo privado"),
                                      QStringLiteral("Otro motivo")}));
        // In the same order as the menu's texts, so one index gives both the choice and the word
        // that must be sent.
        const QStringList claves{QStringLiteral("spam"), QStringLiteral("ofensivo"), QStringLiteral("copia"),
                                 QStringLiteral("privado"), QStringLiteral("otro")};
        djs().responder(QStringLiteral("reportar"), RespuestaFalsa::json(QJsonDocument::fromJson(respuesta).object(), estado));
        // Fires the choice directly, without opening the menu, whose own event loop could hold up
        // the test.
        acciones.at(motivo)->trigger();
        QTRY_COMPARE(djs().pedidas(QStringLiteral("reportar")).size(), 1);
        // The field texto is sent even though it is empty; leaving it out would change the list
        // and fail.
        QCOMPARE(prueba::camposDe(djs().pedidas(QStringLiteral("reportar")).first()),
                 (QStringList{QStringLiteral("tipo=") + tipo, QStringLiteral("id=") + id,
                              QStringLiteral("motivo=") + claves.at(motivo), QStringLiteral("texto=")}));
        // No confirmation: one choice, one request.
        QTRY_COMPARE(m_b->notas().notas.size() + m_b->notas().avisos.size(), 1);
        // The wait above ends with exactly one message between the two lists, so one of these
        // comparisons expects the message and the other an empty list.
        QCOMPARE(m_b->notas().notas, nota.isEmpty() ? QStringList() : QStringList{nota});
        QCOMPARE(m_b->notas().avisos, aviso.isEmpty() ? QStringList() : QStringList{aviso});
    }

    // --- The home page's shelf of followed DJs --------------------------------------------

    void estanteQueSigo_data()
    {
        QTest::addColumn<QByteArray>("feed");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<int>("noches");
        QTest::addColumn<bool>("playlists");
        // arg() replaces both places at once, so night 3 starts at 3 and plays at "V3". The venue
        // then tells which night a row shows.
        const QByteArray noche = "{'codigo':'v','ini':%1,'venue':'V%1','cuando':'hoy','dj':{'nombre':'Ana'}}";
        const auto noches = [&](int n) {
            QStringList l;
            for (int i = 0; i < n; ++i)
                l << QString::fromLatin1(noche).arg(i);
            return l.join(u',').toLatin1();
        };
        // A feed with both lists present but empty counts as nothing to show, so the shelf stays
        // hidden.
        QTest::newRow("vacio") << J("{'playlists':[],'noches':[]}") << false << 0 << false;
        QTest::newRow("solo noches") << J(QByteArray("{'noches':[" + noches(2) + "]}").constData()) << true << 2 << false;
        QTest::newRow("solo playlists") << J("{'playlists':[{'id':1,'nombre':'A','dj':{'nombre':'Ana'}}]}") << true << 0 << true;
        // Of seven nights the shelf shows four, and the playlists still have their place beside
        // them.
        QTest::newRow("siete noches") << J(QByteArray("{'playlists':[{'id':1,'nombre':'A'}],'noches':[" + noches(7) + "]}").constData())
                                      << true << 4 << true;
    }
    void estanteQueSigo()
    {
        QFETCH(QByteArray, feed);
        QFETCH(bool, visible);
        QFETCH(int, noches);
        QFETCH(bool, playlists);
        // The page owns the shelf and is local to the test, so both are gone before cleanup()
        // destroys the area and navigation that the shelf was given.
        QWidget pagina;
        auto* capa = new QVBoxLayout(&pagina);
        auto* estante = new EstanteDJsQueSigo(m_b->area(), m_b->nav());
        capa->addWidget(estante);
        pagina.resize(700, 500);
        pagina.show();
        // Before any feed the shelf is hidden by itself: isHidden() looks at the widget's own
        // state, and the page around it is already shown.
        QVERIFY(estante->isHidden());
        cargarFeed(feed.constData());
        QCOMPARE(!estante->isHidden(), visible);
        const QList<FilaNoche*> filas = estante->findChildren<FilaNoche*>();
        QCOMPARE(filas.size(), noches);
        // The venues must run V0, V1, V2 and so on, which shows that the nights are the first of
        // the feed and in its order.
        for (int i = 0; i < filas.size(); ++i)
            QCOMPARE(filas[i]->noche().venue, QStringLiteral("V") + QString::number(i));
        // The DJ's name heads the place of each night.
        for (FilaNoche* f : filas)
            QVERIFY(f->findChild<QLabel*>(QStringLiteral("lugar"))->text().startsWith(QStringLiteral("Ana · ")));
        QCOMPARE(estante->findChild<QWidget*>(QStringLiteral("playlists")) != nullptr, playlists);
        QCOMPARE(!estante->findChildren<TarjetaPlaylistDJ*>().isEmpty(), playlists);
        auto* ir = estante->findChild<QPushButton*>(QStringLiteral("irAreaDJs"));
        // The button that leads to the area exists just when the shelf has something to show; an
        // empty shelf does not build it.
        QCOMPARE(ir != nullptr, visible);
        // The empty feed has no frame or button to check, and the rest of the test would use them.
        if (!visible)
            return;
        auto* marco = estante->findChild<Estante*>();
        QCOMPARE(marco->titulo(), QStringLiteral("De los DJs que sigues"));
        QCOMPARE(marco->sub(), std::optional<QString>(QStringLiteral("sus playlists nuevas y dónde tocan")));
        captura(pagina, QStringLiteral("estantedjsquesigo-") + QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'-')
                            + QStringLiteral(".png"));
        // Clicked while the feed still has content, since the button belongs to the filled shelf;
        // the feed is emptied afterwards.
        ir->click();
        QVERIFY(m_b->nav().seccion() == std::optional<Seccion>(Seccion::de(Seccion::Caso::areaDJs)));
        // The feed emptied: the shelf takes no room again.
        cargarFeed("{}");
        QVERIFY(estante->isHidden());
    }
};

VRLN_TEST_MAIN(TstTarjetasDJs)
#include "tst_tarjetasdjs.moc"
