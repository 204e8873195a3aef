/*
 * Checks how the service's announcements, messages and daily counts reach the member, by driving
 * the real widgets against a fake service and saving pictures along the way. One service runs for
 * the whole class, while init() builds a signed-in member and three stores anew for each test and
 * data row. A test writes the service's answer into m_e->miembro, has a store load it, then reads
 * the widget through its getters or through children found by object name, so those names matter
 * here. To look at the middle of a request, a test holds the reply and releases it later.
 */
#include "app/claves.h"
#include "base/turnos.h"
#include "services/anuncios.h"
#include "services/medidor.h"
#include "services/mensajes.h"
#include "services/vistas/avisoinicio.h"
#include "services/vistas/medidorhoy.h"
#include "services/vistas/vistaanuncios.h"
#include "services/vistas/vistamensaje.h"
#include "support/captura.h"
#include "support/direcciones.h"
#include "support/escritorio_falso.h"
#include "support/esperar.h"
#include "support/textos.h"
#include "ui/colores.h"

#include "banco_miembro.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

using prueba::J;

namespace {

// Works on its own copy of the announcement, so the caller has to use the returned object.
QJsonObject conEnlace(QJsonObject a, const QJsonValue& enlace)
{
    a.insert(QStringLiteral("enlace"), enlace);
    return a;
}

// The search goes down through nested children and counts hidden ones too, so 0 means that no such
// widget is left, not just that none can be seen.
int puntos(const QWidget& w)
{
    return static_cast<int>(w.findChildren<QWidget*>(QStringLiteral("noLeido")).size());
}

} // namespace

// The screens of what the service tells the member, offscreen, with their pictures: the
// announcements screen, the home page's banner, the message sheet and today's counters.
class TstPantallasServicios : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    // The three stores below are built on the account, preferences and notices inside this one, so
    // it is made first and must be the last to go.
    std::unique_ptr<MiembroEnServicio> m_e;
    std::unique_ptr<Anuncios> m_an;
    std::unique_ptr<Mensajes> m_mensajes;
    std::unique_ptr<Medidor> m_medidor;

    // Replaces what the service lists and loads it through m_an, returning once the load has
    // ended. A QVERIFY that fails in here returns from this helper only; the calling test still
    // runs its next line.
    void feed(const QList<QJsonObject>& anuncios)
    {
        // Emptied first, so a second feed replaces the list instead of adding to it.
        m_e->miembro.anuncios = QJsonArray();
        for (const QJsonObject& a : anuncios)
            m_e->miembro.anuncios.append(a);
        QVERIFY(prueba::terminar(m_an->cargar()));
    }
    // The title comes from the id: "A" gives "Anuncio A". The type matters only to the tests that
    // look at colours or pictures.
    static QJsonObject anuncio(const char* id, const char* tipo = "Aviso")
    {
        return ServicioMiembroFalso::anuncio(QString::fromLatin1(id), QStringLiteral("Anuncio ") + QString::fromLatin1(id),
                                             QString::fromLatin1(tipo));
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(prueba::arrancarServicio(m_servicio)); }

    // Runs before each data row as well as each plain test, so no row sees the read marks or
    // messages another one left in these objects.
    void init()
    {
        m_e = std::make_unique<MiembroEnServicio>(m_servicio);
        // The stores need a member who is already signed in; without one the tests would fail
        // later and for a less clear reason.
        QVERIFY(m_e->b.leida && m_e->b.cuenta.dentro());
        m_an = std::make_unique<Anuncios>(m_e->b.nucleo.preferencias);
        m_mensajes = std::make_unique<Mensajes>(m_e->b.cuenta, m_e->b.nucleo.avisos);
        // The flag is the one that panelSinAltura sets to true for the Ostrial edition.
        m_medidor = std::make_unique<Medidor>(m_e->b.cuenta, false);
    }
    // Qt Test calls this after a failed test too, so it can't count on the test having released
    // its held replies.
    void cleanup()
    {
        // Releasing comes before the wait below: a request whose reply is still held would keep
        // its turn, and the count would not get back to 4.
        m_servicio.soltarRetenidas();
        QTRY_COMPARE(TurnosServidor::shared().libres(), 4);
        // The reverse of the order in init(): the stores go while the account they were built on
        // still exists.
        m_medidor.reset();
        m_mensajes.reset();
        m_an.reset();
        m_e.reset();
    }

    // --- The announcements screen ------------------------------------------------------------

    // Shown, it loads again and then marks everything read: the dots go at once.
    void pantallaCargaYMarcaLeidos()
    {
        // With B already read, two of the three announcements below are unread, A and C, hence the
        // two dots.
        m_e->b.nucleo.preferencias.fijar(claves::anunciosLeidos, QStringList{QStringLiteral("B")});
        // Built here, after the read mark was written; m_an was already built in init().
        Anuncios an(m_e->b.nucleo.preferencias);
        m_e->miembro.anuncios = QJsonArray{anuncio("A", "Importante"), anuncio("B", "Nuevo"), anuncio("C", "Promo")};
        // Loaded before the view exists, so the view has its three cards from the start and
        // without being shown.
        QVERIFY(prueba::terminar(an.cargar()));
        VistaAnuncios vista(an);
        vista.resize(820, 760);
        QCOMPARE(vista.tarjetas(), 3);
        QCOMPARE(puntos(vista), 2);
        // The reload waits, so what was loaded shows with its dots.
        RespuestaFalsa retenida = RespuestaFalsa::json({{QStringLiteral("anuncios"), m_e->miembro.anuncios}});
        // A held reply leaves the view between asking and receiving, which is the only time the
        // dots can be pictured.
        retenida.retener = true;
        m_e->miembro.respuestaAnuncios = retenida;
        vista.show();
        // Showing the view is what sends the request; nothing else here asks for a load.
        QTRY_COMPARE(m_servicio.retenidas(), 1);
        prueba::captura(vista, QStringLiteral("anuncios-sin-leer.png"));
        // Still 2 with the view on screen: being shown isn't enough, the marking waits for the
        // reload to end.
        QCOMPARE(an.noLeidos(), 2);
        m_servicio.soltarRetenidas();
        // Once the reply lands the unread count falls to 0 and the dots go, but the three cards
        // stay.
        QTRY_COMPARE(an.noLeidos(), 0);
        QCOMPARE(puntos(vista), 0);
        QCOMPARE(vista.tarjetas(), 3);
        prueba::captura(vista, QStringLiteral("anuncios-leidos.png"));
    }

    // Nothing is loaded beforehand, so the text for an empty list has to come from the view's own
    // request.
    void pantallaVacia()
    {
        VistaAnuncios vista(*m_an);
        vista.resize(820, 400);
        vista.show();
        QTRY_COMPARE(m_servicio.recibidas().size(), 1);
        // The service having received the request doesn't mean that the reply was handled. Four
        // free turns show that the exchange is over, so the checks below see the final state.
        QTRY_COMPARE(TurnosServidor::shared().libres(), 4);
        QCOMPARE(vista.tarjetas(), 0);
        auto* vacio = vista.findChild<QLabel*>(QStringLiteral("vacio"));
        QVERIFY(vacio && !vacio->isHidden());
        QCOMPARE(vacio->text(), QStringLiteral("No hay anuncios por ahora."));
        prueba::captura(vista, QStringLiteral("anuncios-vacio.png"));
    }

    // "Ver más" only for an address the browser may open; it opens there.
    void verMas_data()
    {
        // The link column is a QJsonValue and not a string, so that a row can also say that the
        // field is missing.
        QTest::addColumn<QJsonValue>("enlace");
        QTest::addColumn<bool>("hay");
        QTest::newRow("https") << QJsonValue(QStringLiteral("https://vireluna.example/oferta")) << true;
        QTest::newRow("http") << QJsonValue(QStringLiteral("http://vireluna.example/x")) << true;
        QTest::newRow("vacío") << QJsonValue(QString()) << false;
        // Undefined stands for an announcement with no "enlace" field at all, unlike the row
        // above, where the field is there but empty.
        QTest::newRow("sin enlace") << QJsonValue(QJsonValue::Undefined) << false;
        // It has a scheme, but neither http nor https, so there must be no button. The next row
        // fails for the opposite reason: it looks like a host but has no scheme.
        QTest::newRow("file") << QJsonValue(QStringLiteral("file:///etc/passwd")) << false;
        QTest::newRow("sin esquema") << QJsonValue(QStringLiteral("vireluna.example")) << false;
    }
    void verMas()
    {
        QFETCH(QJsonValue, enlace);
        QFETCH(bool, hay);
        // Gathers the addresses the program opens, for the last comparison; it has to be alive
        // when the button is clicked.
        EscritorioFalso escritorio;
        QJsonObject a = anuncio("A");
        // Only a defined value is added, so the "sin enlace" row sends the announcement without
        // the field.
        if (!enlace.isUndefined())
            a = conEnlace(a, enlace);
        feed({a});
        // The view is never shown here, so what it offers comes from the list that feed() has just
        // loaded.
        VistaAnuncios vista(*m_an);
        auto* mas = vista.findChild<QPushButton*>(QStringLiteral("verMas"));
        // Checks both directions: the button exists when an address may be opened, and isn't even
        // created when it may not.
        QCOMPARE(mas != nullptr, hay);
        if (!mas)
            return;
        mas->click();
        QCOMPARE(escritorio.abiertas, QList<QUrl>{QUrl(enlace.toString())});
    }

    // --- The home page's banner --------------------------------------------------------------

    // Feed [A, B]: A; closed, B; closed, A again. "Ver anuncios" opens the announcements.
    void bannerCerrarYAbrir()
    {
        feed({anuncio("A"), anuncio("B")});
        // Declared before the banner, whose callback holds a reference to it, so it outlives that
        // callback.
        int abiertos = 0;
        AvisoInicio aviso(*m_an, [&abiertos] { ++abiertos; });
        QCOMPARE(aviso.mostrado(), QStringLiteral("A"));
        auto* cerrar = aviso.findChild<QToolButton*>(QStringLiteral("cerrar"));
        QVERIFY(cerrar);
        cerrar->click();
        QCOMPARE(aviso.mostrado(), QStringLiteral("B"));
        // Closing the last one goes round to the first: with two announcements the order is A, B,
        // A. Closing is therefore not the same as reading, and the count further down is still 2.
        cerrar->click();
        QCOMPARE(aviso.mostrado(), QStringLiteral("A"));
        aviso.findChild<QPushButton*>(QStringLiteral("verAnuncios"))->click();
        QCOMPARE(abiertos, 1);
        // Showing it reads nothing.
        QCOMPARE(m_an->noLeidos(), 2);
    }

    // Nothing to show: hidden, so it takes no room above the home page's content.
    void bannerSinCandidatoNoOcupa()
    {
        QWidget pagina;
        auto* columna = new QVBoxLayout(&pagina);
        columna->setContentsMargins(0, 0, 0, 0);
        // With no margins and no spacing, the content's y is exactly the room the banner takes: 0
        // when it is hidden.
        columna->setSpacing(0);
        // Passed to the layout of pagina, which makes the page its parent, so it is freed with the
        // page and needs no delete. The callback is empty because this test clicks nothing.
        auto* aviso = new AvisoInicio(*m_an, {});
        columna->addWidget(aviso);
        auto* contenido = new QLabel(QStringLiteral("contenido"));
        columna->addWidget(contenido);
        columna->addStretch(1);
        pagina.resize(600, 300);
        pagina.show();
        QVERIFY(aviso->isHidden());
        QCOMPARE(contenido->y(), 0);
        // The banner already exists and is empty, so this also checks that it follows the store
        // instead of reading it only when built.
        feed({anuncio("A")});
        QVERIFY(!aviso->isHidden());
        // The banner shows at once, but the layout moves the content only when its events are
        // processed, so the position is waited for. The same goes for the way back below.
        QTRY_VERIFY(contenido->y() > 0);
        m_an->marcarTodos();
        QVERIFY(aviso->isHidden());
        QTRY_COMPARE(contenido->y(), 0);
    }

    // Colours are given by name because one of them, secundario, is worked out from a widget that
    // doesn't exist until the test runs.
    void bannerColores_data()
    {
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<QString>("nombre");
        QTest::newRow("Importante") << "Importante" << "pool";
        QTest::newRow("Promo") << "Promo" << "zenobra";
        QTest::newRow("Nuevo") << "Nuevo" << "verde";
        QTest::newRow("Aviso") << "Aviso" << "secundario";
        // The type is matched with its exact capitals: "importante" falls back to the colour of an
        // ordinary notice.
        QTest::newRow("importante en minúsculas") << "importante" << "secundario";
    }
    void bannerColores()
    {
        QFETCH(QString, tipo);
        QFETCH(QString, nombre);
        feed({ServicioMiembroFalso::anuncio(QStringLiteral("A"), QStringLiteral("Noche de estreno"), tipo)});
        AvisoInicio aviso(*m_an, {});
        // A name not listed falls through to secundario, so a mistyped name in a data row would be
        // compared with that colour.
        const QColor esperado = nombre == QStringLiteral("pool")      ? colores::pool()
                                : nombre == QStringLiteral("zenobra") ? colores::zenobra()
                                : nombre == QStringLiteral("verde")   ? colores::verde()
                                                                      : colores::secundario(&aviso);
        QCOMPARE(aviso.color(), esperado);
        // The banner's colour and the free function have to agree for the same type.
        QCOMPARE(colorDe(tipo, &aviso), esperado);
        aviso.resize(760, aviso.sizeHint().height());
        aviso.show();
        prueba::captura(aviso, QStringLiteral("banner-") + tipo + QStringLiteral(".png"));
    }

    // A long text is cut at the end of the second line.
    void bannerTextoDosLineas()
    {
        QJsonObject a = anuncio("A");
        // 38 characters repeated 20 times make 760, well beyond what two lines hold at this width.
        a.insert(QStringLiteral("texto"), QString(QStringLiteral("Una noticia larga para todos los DJs. ")).repeated(20));
        feed({a});
        AvisoInicio aviso(*m_an, {});
        aviso.resize(700, 200);
        aviso.show();
        QCoreApplication::processEvents();
        // The height is asked for only after a first pass at the real width, because wrapped text
        // needs a width before its height means anything.
        aviso.resize(700, aviso.sizeHint().height());
        QCoreApplication::processEvents();
        auto* texto = aviso.findChild<QWidget*>(QStringLiteral("texto"));
        QVERIFY(texto);
        // Exactly two lines, neither one more nor a part of a third: with a line spacing of 18 the
        // widget must be 36 high.
        QCOMPARE(texto->height(), 2 * texto->fontMetrics().lineSpacing());
        prueba::captura(aviso, QStringLiteral("banner-texto-largo.png"));
    }

    // --- The message sheet -------------------------------------------------------------------

    void hojaMensaje()
    {
        // Forty lines, so the text is sure to pass the 260 limit checked below and needs its
        // scroll bar.
        QString largo;
        for (int i = 1; i <= 40; ++i)
            largo += QStringLiteral("Línea %1 del mensaje del equipo.\n").arg(i);
        m_e->miembro.mensajes = {ServicioMiembroFalso::mensaje(QStringLiteral("m1"), largo)};
        // Makes the service refuse the reply, so the failing path comes first and closing is tried
        // on a sheet that has already failed once.
        m_e->miembro.estadoComentario = 500;
        QVERIFY(prueba::terminar(m_mensajes->revisar()));
        // Checked before the next line dereferences it.
        QVERIFY(m_mensajes->actual());
        VistaMensaje hoja(*m_mensajes->actual(), *m_mensajes);
        hoja.show();
        QCoreApplication::processEvents();
        QCOMPARE(hoja.width(), 440);
        auto* desplazar = hoja.findChild<QScrollArea*>(QStringLiteral("desplazarTexto"));
        QVERIFY(desplazar->height() <= 260);
        // A maximum above 0 means that the text is taller than the area showing it, so there is
        // something to scroll.
        QVERIFY(desplazar->verticalScrollBar()->maximum() > 0);
        QCOMPARE(hoja.findChild<QLabel*>(QStringLiteral("de"))->text(), QStringLiteral("Soporte · 2026-03-01 11:00:00"));

        // Return types a line break; nothing is sent.
        auto* respuesta = hoja.findChild<QPlainTextEdit*>(QStringLiteral("respuesta"));
        respuesta->setFocus();
        QTest::keyClicks(respuesta, QStringLiteral("Hola"));
        QTest::keyClick(respuesta, Qt::Key_Return);
        QTest::keyClicks(respuesta, QStringLiteral("equipo"));
        QCOMPARE(respuesta->toPlainText(), QStringLiteral("Hola\nequipo"));
        QVERIFY(m_e->miembro.comentarios.isEmpty());

        // A failure keeps the sheet, the text and says so.
        hoja.findChild<QPushButton*>(QStringLiteral("contestar"))->click();
        // Already true when click() returns, before the service has answered; the error text
        // arrives later and is waited for.
        QVERIFY(hoja.enviando());
        QTRY_COMPARE(hoja.error(), QStringLiteral("No se pudo enviar. Prueba otra vez."));
        QVERIFY(!hoja.enviando());
        QCOMPARE(respuesta->toPlainText(), QStringLiteral("Hola\nequipo"));
        QCOMPARE(m_mensajes->actual()->id, QStringLiteral("m1"));
        // The service did get the reply once, and a failure doesn't make the sheet send it again
        // by itself.
        QCOMPARE(m_e->miembro.comentarios.size(), 1);
        prueba::captura(hoja, QStringLiteral("mensaje-error.png"));

        // "Cerrar" closes the message and marks it read.
        hoja.findChild<QPushButton*>(QStringLiteral("cerrar"))->click();
        // The message stops being the current one at once, while the read mark still has to travel
        // to the service, so only the mark is waited for.
        QVERIFY(!m_mensajes->actual());
        QTRY_COMPARE(m_e->miembro.leidos, QStringList{QStringLiteral("m1")});
    }

    // The text takes the room it needs: a short message reads whole with no scroll bar; only a long
    // one scrolls, inside a sheet that stops growing.
    void hojaMensajeASuMedida_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("desplaza");
        QTest::newRow("dos líneas") << QStringLiteral("Hola, DJ.\nEsta noche hay mantenimiento a las 3.") << false;
        QTest::newRow("un párrafo")
            << QStringLiteral("Estamos cambiando el servidor de las descargas y puede que algunas vayan lentas durante la "
                              "tarde. Si una se queda parada, bórrala y bájala otra vez. Gracias por la paciencia.")
            << false;
        QString largo;
        for (int i = 1; i <= 40; ++i)
            largo += QStringLiteral("Línea %1 del mensaje del equipo.\n").arg(i);
        QTest::newRow("cuarenta líneas") << largo << true;
    }
    void hojaMensajeASuMedida()
    {
        QFETCH(QString, texto);
        QFETCH(bool, desplaza);
        m_e->miembro.mensajes = {ServicioMiembroFalso::mensaje(QStringLiteral("m1"), texto)};
        QVERIFY(prueba::terminar(m_mensajes->revisar()));
        VistaMensaje hoja(*m_mensajes->actual(), *m_mensajes);
        hoja.show();
        // The sizes compared below are settled only once the window is exposed and laid out.
        QVERIFY(QTest::qWaitForWindowExposed(&hoja));
        auto* desplazar = hoja.findChild<QScrollArea*>(QStringLiteral("desplazarTexto"));
        auto* etiqueta = hoja.findChild<QLabel*>(QStringLiteral("texto"));
        QCOMPARE(desplazar->verticalScrollBar()->isVisible(), desplaza);
        QVERIFY(desplazar->height() <= 260);
        if (!desplaza) {
            // Whole, with no empty band under it.
            QCOMPARE(desplazar->verticalScrollBar()->maximum(), 0);
            // These two lines fence the height from both sides. If the label needs 60 at its
            // width, the visible part must be at least 60 and the whole area at most 64.
            QVERIFY(desplazar->viewport()->height() >= etiqueta->heightForWidth(etiqueta->width()));
            QVERIFY(desplazar->height() <= etiqueta->heightForWidth(etiqueta->width()) + 4);
        }
        // The picture takes its name from the data row, with spaces turned into hyphens: "dos
        // líneas" gives "mensaje-dos-líneas.png".
        prueba::captura(hoja, QStringLiteral("mensaje-%1.png").arg(QString::fromUtf8(QTest::currentDataTag()).replace(u' ', u'-')));
    }

    // Escape closes the sheet (the window then marks the message read).
    void hojaEscape()
    {
        m_e->miembro.mensajes = {ServicioMiembroFalso::mensaje(QStringLiteral("m1"), QStringLiteral("Hola"))};
        QVERIFY(prueba::terminar(m_mensajes->revisar()));
        VistaMensaje hoja(*m_mensajes->actual(), *m_mensajes);
        QSignalSpy fin(&hoja, &QDialog::finished);
        hoja.show();
        // Sent to the reply field, where the member would be typing, so this also shows that the
        // editor doesn't keep Escape for itself.
        QTest::keyClick(hoja.findChild<QPlainTextEdit*>(QStringLiteral("respuesta")), Qt::Key_Escape);
        QCOMPARE(fin.size(), 1);
        QVERIFY(hoja.isHidden());
    }

    // --- Today's counters ----------------------------------------------------------------------

    void panel_data()
    {
        QTest::addColumn<QByteArray>("respuesta");
        QTest::addColumn<QStringList>("textos");
        QTest::addColumn<double>("fraccion");
        QTest::addColumn<QString>("color");
        QTest::addColumn<QString>("captura");
        // 7500 seconds are 2 h 5 min. 8 of 10 is exactly 0.8, so the orange begins at 80 % itself
        // and not just above it.
        QTest::newRow("80 %, naranja")
            << J("{'sin_limite':12,'con_limite':8,'tope':10,'reinicia_en':7500}")
            << prueba::textos({"Descargas de hoy", "se reinicia en 2 h 5 min", "8 de 10 con límite", "12 sin límite"})
            << 0.8 << "naranja" << "medidor-naranja.png";
        QTest::newRow("bajo 80 %")
            << J("{'sin_limite':3,'con_limite':2,'tope':10,'reinicia_en':3540}")
            << prueba::textos({"Descargas de hoy", "se reinicia en 59 min", "2 de 10 con límite", "3 sin límite"})
            << 0.2 << "pool" << "medidor-bajo.png";
        QTest::newRow("lleno") << J("{'sin_limite':0,'con_limite':10,'tope':10,'reinicia_en':60}")
                               << prueba::textos({"Descargas de hoy", "se reinicia en 1 min", "10 de 10 con límite", "0 sin límite"})
                               << 1.0 << "zenobra" << "medidor-lleno.png";
        // Beyond the limit the text still tells the real 12, but the bar stops at 1.0 and not 1.2;
        // a reset time already past reads as 0 min.
        QTest::newRow("pasado") << J("{'sin_limite':0,'con_limite':12,'tope':10,'reinicia_en':-5}")
                                << prueba::textos({"Descargas de hoy", "se reinicia en 0 min", "12 de 10 con límite", "0 sin límite"})
                                << 1.0 << "zenobra" << "";
        // A missing "sin_limite" counts as 0, but a missing reset time is left blank instead of
        // being shown as 0 min.
        QTest::newRow("sin hora de reinicio")
            << J("{'con_limite':1,'tope':10}")
            << prueba::textos({"Descargas de hoy", "se reinicia en ", "1 de 10 con límite", "0 sin límite"}) << 0.1 << "pool" << "";
        // A limit of 0 means no limit: no reset text, no fraction to divide for and no bar colour,
        // even with 8 downloads counted.
        QTest::newRow("sin tope") << J("{'sin_limite':4,'con_limite':8,'tope':0,'reinicia_en':7500}")
                                  << prueba::textos({"Descargas de hoy", "8 sin tope diario", "4 sin límite"}) << 0.0 << ""
                                  << "medidor-sin-tope.png";
    }
    void panel()
    {
        QFETCH(QByteArray, respuesta);
        QFETCH(QStringList, textos);
        QFETCH(double, fraccion);
        QFETCH(QString, color);
        QFETCH(QString, captura);
        m_e->miembro.hoy = QJsonDocument::fromJson(respuesta).object();
        MedidorHoy panel(*m_medidor, m_e->b.cuenta, false);
        panel.resize(240, 10);
        // Before a reply the panel asks for no height, whatever size it was given.
        QCOMPARE(panel.sizeHint().height(), 0);
        panel.show();
        // Nothing here calls refrescar(): building and showing the panel is enough to get the
        // counts.
        QTRY_VERIFY(panel.conContenido());
        QCOMPARE(panel.textos(), textos);
        QCOMPARE(panel.fraccion(), fraccion);
        // An empty name gives an invalid QColor, which is what a panel without a bar must return.
        const QColor esperado = color == QStringLiteral("naranja") ? QColor::fromRgb(255, 159, 10)
                                : color == QStringLiteral("pool")  ? colores::pool()
                                : color == QStringLiteral("zenobra") ? colores::zenobra()
                                                                     : QColor();
        QCOMPARE(panel.colorBarra(), esperado);
        if (!captura.isEmpty()) {
            // Only now does the hint include the content, so the picture is taken at the panel's
            // real height and not at the 10 set above.
            panel.resize(240, panel.sizeHint().height());
            prueba::captura(panel, captura);
        }
    }

    // One download of 500: the fill is still 4 points wide.
    void panelRellenoMinimo()
    {
        m_e->miembro.hoy = QJsonDocument::fromJson(J("{'con_limite':1,'tope':500,'reinicia_en':600}")).object();
        MedidorHoy panel(*m_medidor, m_e->b.cuenta, false);
        panel.resize(240, 80);
        panel.show();
        QTRY_VERIFY(panel.conContenido());
        // 1 / 500 is 0.002, and 0.002 of 240 is less than half a point. The fraction stays true;
        // only the drawn width is raised to 4.
        QCOMPARE(panel.fraccion(), 0.002);
        QCOMPARE(panel.anchoRelleno(), 4.0);
    }

    // No height before a reply, after a failure, signed out, or in the Ostrial edition; a 503 after
    // a good reply keeps what was shown.
    void panelSinAltura()
    {
        m_e->miembro.estadoHoy = 503;
        MedidorHoy panel(*m_medidor, m_e->b.cuenta, false);
        panel.show();
        QTRY_COMPARE(m_servicio.recibidas().size(), 1);
        // Waits for the failure to be handled; checked any earlier, the panel would be empty
        // merely because no reply had come.
        QTRY_COMPARE(TurnosServidor::shared().libres(), 4);
        QVERIFY(!panel.conContenido());
        QCOMPARE(panel.sizeHint().height(), 0);

        // A 503 puts the program's brake on for a while: released here, so the next one is sent.
        FrenoServidor::shared().reiniciar();
        m_e->miembro.estadoHoy = 200;
        m_e->miembro.hoy = QJsonDocument::fromJson(J("{'sin_limite':12,'con_limite':8,'tope':10,'reinicia_en':7500}")).object();
        m_medidor->refrescar();
        QTRY_VERIFY(panel.conContenido());
        const QStringList antes = panel.textos();
        m_e->miembro.estadoHoy = 503;
        m_medidor->refrescar();
        // The third request: the first 503, the good reply and this second 503. Counting it proves
        // that the failure really happened before the texts are compared.
        QTRY_COMPARE(m_servicio.recibidas().size(), 3);
        QTRY_COMPARE(TurnosServidor::shared().libres(), 4);
        QCOMPARE(panel.textos(), antes);

        // The signed-in member and the service's good counts are the same as above; only the
        // edition flag differs, and the panel must stay empty.
        Medidor otro(m_e->b.cuenta, true);
        MedidorHoy ostrial(otro, m_e->b.cuenta, true);
        ostrial.show();
        QVERIFY(!ostrial.conContenido());

        // Signing out empties the panel at once, unlike a 503, which left the old counts in place.
        m_e->b.cuenta.salir();
        QVERIFY(!panel.conContenido());
        QCOMPARE(panel.sizeHint().height(), 0);
    }
};

// The Q_OBJECT class lives in this .cpp, so the .moc include below is needed to bring in its
// meta-object code.
VRLN_TEST_MAIN(TstPantallasServicios)
#include "tst_pantallasservicios.moc"
