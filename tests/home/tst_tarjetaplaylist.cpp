/*
 * Draws the playlist mosaic and card offscreen and checks their geometry, pixels, cover lookups
 * and mouse behaviour. A local server hands out plain red and blue images, so a cell's content can
 * be recognised from one pixel. Loading is asynchronous: a first drawing requests the covers, the
 * loader's lista signal tells when they have arrived, and only a later drawing shows them, which
 * is why tests draw, wait and draw again. The loader is shared with the widgets through
 * Portada::fijarCargador, so it is set before each test and withdrawn before it is destroyed.
 */
#include "home/portadas.h"
#include "home/vistas/mosaico.h"
#include "home/vistas/tarjetaplaylist.h"
#include "support/captura.h"
#include "support/direcciones.h"
#include "support/entorno.h"
#include "support/interfaz_prueba.h"
#include "support/servicio_falso.h"
#include "support/textos.h"
#include "tracks/portada.h"
#include "ui/cargadorimagenes.h"
#include "ui/apariencia.h"

#include <QApplication>
#include <QBuffer>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QSignalSpy>
#include <QTest>

#include <functional>

using prueba::captura;

namespace {

using prueba::J;

// Makes a small single-colour image. PNG is lossless, so the pixels drawn from it can be compared
// with the exact colour.
QByteArray png(const QColor& color)
{
    QImage imagen(60, 60, QImage::Format_RGB32);
    imagen.fill(color);
    QByteArray datos;
    QBuffer b(&datos);
    b.open(QIODevice::WriteOnly);
    // The format is named because a buffer has no file name from which Qt could take it.
    imagen.save(&b, "PNG");
    return datos;
}

// Builds a playlist with one song per entry of portadas, where an empty entry is a song without
// its own cover. Ids start at 1 but titles at "Tema 0", so the first song is searched for as "Ana
// Tema 0".
PlaylistVireluna lista(const QList<std::optional<QString>>& portadas, const QString& sub = QStringLiteral("Para la fiesta"))
{
    PlaylistVireluna pl;
    pl.id = QStringLiteral("p");
    pl.titulo = QStringLiteral("Merengue de Siempre");
    pl.sub = sub;
    pl.color = QColor::fromRgbF(0.95f, 0.55f, 0.2f);
    for (qsizetype i = 0; i < portadas.size(); ++i)
        pl.temas.append(TopItem{i + 1, QStringLiteral("Tema ") + QString::number(i), QStringLiteral("Ana"), portadas.at(i)});
    return pl;
}

} // namespace

// The house playlist's mosaic and card, drawn offscreen, with covers from a local server.
class TstTarjetaPlaylist : public QObject
{
    Q_OBJECT
    ServicioFalso m_imagenes;
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<InterfazPrueba> m_nucleo;
    std::unique_ptr<CargadorImagenes> m_cargador;
    std::unique_ptr<Portadas> m_por;

    QString url(const QString& nombre) const { return m_imagenes.url(QStringLiteral("/") + nombre).toString(); }
    // Paints the mosaic straight onto an image, without a widget. The canvas starts transparent so
    // that the rounded corners can be checked by their alpha.
    QImage dibujo(const PlaylistVireluna& pl, qreal lado = 180)
    {
        QImage lienzo(static_cast<int>(lado), static_cast<int>(lado), QImage::Format_ARGB32_Premultiplied);
        lienzo.fill(Qt::transparent);
        QPainter p(&lienzo);
        Mosaico::pintar(p, QRectF(0, 0, lado, lado), pl, *m_por, *m_cargador, QFont());
        return lienzo;
    }
    // Shows the widget on a filled background for a capture, so its transparent parts have
    // something behind them. The background is local to this function and the widget only visits
    // it.
    void enCapa(QWidget& w, const QString& nombre)
    {
        QWidget fondo;
        fondo.setAutoFillBackground(true);
        auto* capa = new QHBoxLayout(&fondo);
        w.setParent(&fondo);
        capa->addWidget(&w);
        fondo.show();
        captura(fondo, nombre);
        // Must happen before fondo goes out of scope: a parent widget deletes its children, and w
        // belongs to the caller, often as a local variable.
        w.setParent(nullptr);
    }

private Q_SLOTS:
    void initTestCase()
    {
        aplicarAparienciaOscura(*qApp);
        QVERIFY(m_imagenes.escuchar());
        m_imagenes.ruta(QStringLiteral("GET"), QStringLiteral("/rojo.png"), [](const PeticionRecibida&) {
            RespuestaFalsa r = RespuestaFalsa::crudo(png(Qt::red));
            r.tipo = "image/png";
            return r;
        });
        m_imagenes.ruta(QStringLiteral("GET"), QStringLiteral("/azul.png"), [](const PeticionRecibida&) {
            RespuestaFalsa r = RespuestaFalsa::crudo(png(Qt::blue));
            r.tipo = "image/png";
            return r;
        });
    }
    void init()
    {
        m_hogar = std::make_unique<HogarTemporal>();
        m_nucleo = std::make_unique<InterfazPrueba>();
        m_cargador = std::make_unique<CargadorImagenes>(QString{});
        // Has to come after the loader is created and before a test builds its widgets, which find
        // the loader through Portada.
        Portada::fijarCargador(m_cargador.get());
        m_por = std::make_unique<Portadas>();
        m_imagenes.olvidarRecibidas();
    }
    void cleanup()
    {
        // Portada is given a plain pointer, so it is cleared before the loader it points to is
        // destroyed. The rest goes in reverse order of creation.
        Portada::fijarCargador(nullptr);
        m_por.reset();
        m_cargador.reset();
        m_nucleo.reset();
        m_hogar.reset();
    }

    void geometriaPorLado_data()
    {
        QTest::addColumn<qreal>("lado");
        QTest::addColumn<qreal>("radio");
        QTest::addColumn<qreal>("puntos");
        QTest::addColumn<qreal>("margen");
        // All measures grow with the side: the radius is side / 14, the title size side / 9.5 and
        // the margin side / 16, so 180 gives 11.25 for the margin and 210 gives 13.125.
        QTest::newRow("180") << 180.0 << 180.0 / 14 << 180.0 / 9.5 << 11.25;
        QTest::newRow("210") << 210.0 << 15.0 << 210.0 / 9.5 << 13.125;
    }
    void geometriaPorLado()
    {
        QFETCH(qreal, lado);
        QFETCH(qreal, radio);
        QFETCH(qreal, puntos);
        QFETCH(qreal, margen);
        QCOMPARE(Mosaico::radio(lado), radio);
        QCOMPARE(Mosaico::puntosTitulo(lado), puntos);
        QCOMPARE(Mosaico::margen(lado), margen);
    }

    // The title's dark edge against the glyphs' outlines traced with a round pen, at the window's
    // own scale, a zoomed card and a double-density screen.
    void bordeComoUnTrazo_data()
    {
        QTest::addColumn<qreal>("escala");
        QTest::addColumn<qreal>("ancho");
        QTest::newRow("1x, 3") << 1.0 << 3.0;
        QTest::newRow("1.03x, 3") << 1.03 << 3.0;
        QTest::newRow("2x, 2") << 2.0 << 2.0;
        QTest::newRow("1x, 4.5") << 1.0 << 4.5;
    }
    // Draws the same text three times on equal canvases: with pintarBordeTexto, with a stroked
    // path as reference, and as plain glyphs used as a mask. The alphas of the first two are then
    // compared pixel by pixel outside the glyphs.
    void bordeComoUnTrazo()
    {
        QFETCH(qreal, escala);
        QFETCH(qreal, ancho);
        QFont letra;
        letra.setPixelSize(22);
        letra.setWeight(QFont::Black);
        const QString texto = QStringLiteral("Noches de Verano, 2026");
        // On whole pixels: text drawn at a fraction is placed to the pixel, a traced outline is not.
        const QPointF punto(12, 31);
        const QColor color(0, 0, 0, 84);
        const auto pintado = [&](const std::function<void(QPainter&)>& pintar) {
            // The canvas grows with the scale so that the same logical 360 by 50 area is covered;
            // at 1.03 that is 370 by 51 pixels after truncation.
            QImage lienzo(static_cast<int>(360 * escala), static_cast<int>(50 * escala), QImage::Format_ARGB32_Premultiplied);
            lienzo.fill(Qt::transparent);
            QPainter p(&lienzo);
            p.setRenderHint(QPainter::Antialiasing);
            p.scale(escala, escala);
            pintar(p);
            return lienzo;
        };
        const QImage nuestro = pintado([&](QPainter& p) { pintarBordeTexto(p, punto, letra, texto, ancho, color); });
        const QImage trazado = pintado([&](QPainter& p) {
            QPainterPath camino;
            camino.addText(punto, letra, texto);
            // A pen is centred on the outline, so half its width falls outside the glyph: a width
            // of 3 leaves a visible ring of about 1.5.
            p.strokePath(camino, QPen(color, ancho, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        });
        // Only the edge outside the glyphs shows: the white title covers the rest.
        const QImage glifos = pintado([&](QPainter& p) {
            p.setFont(letra);
            p.setPen(Qt::white);
            p.drawText(punto, texto);
        });
        int enAmbos = 0, enUno = 0, lejos = 0;
        double diferencia = 0;
        for (int y = 0; y < nuestro.height(); ++y)
            for (int x = 0; x < nuestro.width(); ++x) {
                if (qAlpha(glifos.pixel(x, y)) > 0)
                    continue;
                const int a = qAlpha(nuestro.pixel(x, y)), b = qAlpha(trazado.pixel(x, y));
                // Pixels empty in both drawings are left out; counting the large empty area would
                // pull the mean difference towards zero and hide real ones.
                if (a == 0 && b == 0)
                    continue;
                diferencia += std::abs(a - b);
                ++(a > 0 && b > 0 ? enAmbos : enUno);
                // 42 is half of the colour's alpha of 84, so a pixel counts as far apart when the
                // two drawings differ by more than half the full strength.
                if (std::abs(a - b) > 42)
                    ++lejos;
                // Nothing darker than the colour asked for.
                QVERIFY2(a <= color.alpha() + 1, qPrintable(QStringLiteral("%1 at %2,%3").arg(a).arg(x).arg(y)));
            }
        // Guards against passing on an almost empty drawing. The ring's area grows with the square
        // of the scale, so the minimum is 200 pixels at 1x and 800 at 2x.
        QVERIFY(enAmbos > 200 * escala * escala);
        // The same ring: they differ only in how the faint outer pixels round.
        QVERIFY2(enUno < enAmbos / 4, qPrintable(QStringLiteral("%1 in one, %2 in both").arg(enUno).arg(enAmbos)));
        QVERIFY2(lejos < enAmbos / 40, qPrintable(QStringLiteral("%1 far apart of %2").arg(lejos).arg(enAmbos)));
        QVERIFY2(diferencia / (enAmbos + enUno) < 12, qPrintable(QString::number(diferencia / (enAmbos + enUno))));
    }

    void primerasCuatroPortadas()
    {
        const QString cuatro = QStringLiteral("https://c.example/400x400bb.jpg");
        // Five songs, of which the mosaic uses four: one with a plain address, one without a
        // cover, one whose 400x400bb becomes 600x600bb, and another without. The fifth has a cover
        // but must not appear.
        PlaylistVireluna pl = lista({url(QStringLiteral("rojo.png")), std::nullopt, cuatro, std::nullopt,
                                     QStringLiteral("https://c.example/quinta.jpg")});
        const auto urls = Mosaico::direcciones(pl, *m_por);
        QCOMPARE(urls, (QList<std::optional<QString>>{url(QStringLiteral("rojo.png")), std::nullopt,
                                                       QStringLiteral("https://c.example/600x600bb.jpg"), std::nullopt}));
        QCOMPARE(Mosaico::primeros(pl).size(), 4);
        // A playlist with fewer than four songs gives just those it has, without filling up.
        QCOMPARE(Mosaico::primeros(lista({std::nullopt, std::nullopt})).size(), 2);
    }

    void celdasConPortadaOPorDefecto()
    {
        const PlaylistVireluna vacia = lista({});
        const PlaylistVireluna dos = lista({url(QStringLiteral("rojo.png")), url(QStringLiteral("azul.png"))});
        // The spy is created before the first drawing, since that drawing starts the loads it has
        // to count.
        QSignalSpy listas(m_cargador.get(), &CargadorImagenes::lista);
        const QImage porDefecto = dibujo(vacia);
        // The result is thrown away: this drawing is only there to make the loader fetch both
        // covers.
        dibujo(dos);
        QTRY_COMPARE(listas.count(), 2);
        const QImage conDos = dibujo(dos);
        // Top cells hold the two covers; the bottom ones the product's cover, as an empty playlist's.
        QCOMPARE(conDos.pixelColor(45, 20), QColor(Qt::red));
        QCOMPARE(conDos.pixelColor(135, 20), QColor(Qt::blue));
        QCOMPARE(conDos.pixelColor(45, 100), porDefecto.pixelColor(45, 100));
        QCOMPARE(conDos.pixelColor(135, 100), porDefecto.pixelColor(135, 100));
        QVERIFY(porDefecto.pixelColor(45, 20) != QColor(Qt::red));
        // Rounded corners and the playlist's colour at the bottom.
        QCOMPARE(conDos.pixelColor(0, 0).alpha(), 0);
        // Two pixels above the bottom edge. The playlist's colour is about (242, 140, 51) in 8
        // bits, and the bounds below leave some room around it.
        const QColor abajo = conDos.pixelColor(90, 178);
        QVERIFY2(abajo.red() > 200 && abajo.green() > 100 && abajo.green() < 170 && abajo.blue() < 90,
                 qPrintable(abajo.name()));
    }

    // Showing the mosaic looks up the covers its first four items lack; a found cover fills its
    // cell as soon as the store has it.
    void portadaHalladaLlegaSola()
    {
        // m_por already exists at this point, so the new address has to take effect on lookups
        // made after its construction.
        prueba::apuntar(m_imagenes.url(), {"VRLNPortadas"});
        const QString roja = url(QStringLiteral("rojo.png"));
        // The route stays on the server after this test ends, so the lambda keeps its own copy of
        // the address instead of a reference to a local.
        m_imagenes.ruta(QStringLiteral("GET"), QStringLiteral("/search"), [roja](const PeticionRecibida& p) {
            // Only the first item has a cover in the API.
            const bool primero = p.consulta.queryItemValue(QStringLiteral("term"), QUrl::FullyDecoded) == QStringLiteral("Ana Tema 0");
            // The text after the address is outside J(), so it is written with a real double quote
            // to close the JSON string.
            return RespuestaFalsa::crudo(primero ? QByteArray(J("{'results':[{'artworkUrl100':'")) + roja.toUtf8() + "\"}]}"
                                                 : QByteArray(J("{'results':[]}")));
        });
        const PlaylistVireluna pl = lista(QList<std::optional<QString>>(6));
        Mosaico m(pl, 180, m_por.get());
        // Taken before any cover is found, as the reference for cells that should keep the default
        // cover.
        const QImage antes = m.grab().toImage();
        QSignalSpy listas(m_cargador.get(), &CargadorImagenes::lista);
        m.show();
        captura(m, QStringLiteral("mosaico-antes-de-hallar.png"));
        // Six songs lack a cover but only the first four are looked up. All four get settled,
        // while just one brings an image, hence the single load awaited next.
        QTRY_COMPARE(m_por->pedidas().size(), 4);
        QTRY_COMPARE(listas.count(), 1);
        captura(m, QStringLiteral("mosaico-hallada.png"));
        QCOMPARE(m_imagenes.recibidasEn(QStringLiteral("/search")).size(), 4);
        const QImage despues = m.grab().toImage();
        QCOMPARE(despues.pixelColor(45, 20), QColor(Qt::red));
        // The second song was looked up without success, so its cell has to look as it did before.
        QCOMPARE(despues.pixelColor(135, 20), antes.pixelColor(135, 20));
        // Items after the fourth are never looked up by the mosaic.
        QTest::qWait(50);
        QTRY_COMPARE(m_imagenes.recibidasEn(QStringLiteral("/search")).size(), 4);
    }

    void resumen_data()
    {
        QTest::addColumn<int>("n");
        QTest::addColumn<QString>("sub");
        QTest::addColumn<QString>("texto");
        QTest::newRow("vacía") << 0 << "Para la fiesta" << "0 temas · Para la fiesta";
        // An empty subtitle does not remove the separator: the text keeps its " · " at the end.
        QTest::newRow("sin sub") << 2 << "" << "2 temas · ";
    }
    void resumen()
    {
        QFETCH(int, n);
        QFETCH(QString, sub);
        QFETCH(QString, texto);
        QList<std::optional<QString>> portadas(n);
        QCOMPARE(TarjetaPlaylist::resumen(lista(portadas, sub)), texto);
    }

    void tarjetaAbreYToca()
    {
        const PlaylistVireluna pl = lista({url(QStringLiteral("rojo.png")), url(QStringLiteral("azul.png"))});
        int abiertas = 0;
        int tocadas = 0;
        // The first callback is for opening the playlist and the second for its play button; the
        // counters show which one a click reached.
        TarjetaPlaylist tarjeta(pl, [&] { ++abiertas; }, [&] { ++tocadas; }, m_por.get());
        QSignalSpy listas(m_cargador.get(), &CargadorImagenes::lista);
        enCapa(tarjeta, QStringLiteral("tarjeta-playlist-dos.png"));
        QTRY_COMPARE(listas.count(), 2);
        // Captured again because the covers had not arrived when the first capture was made.
        enCapa(tarjeta, QStringLiteral("tarjeta-playlist-dos.png"));
        QVERIFY(!tarjeta.encima());
        // Without the pointer over it the button is not there: a click in its place opens.
        const QPoint enBoton = tarjeta.botonTocar().center().toPoint();
        QTest::mouseClick(&tarjeta, Qt::LeftButton, {}, enBoton);
        QCOMPARE(abiertas, 1);

        // The event is sent by hand, so hovering does not depend on where the real pointer is.
        QEnterEvent entrar(QPointF(20, 20), QPointF(20, 20), QPointF(20, 20));
        QCoreApplication::sendEvent(&tarjeta, &entrar);
        QVERIFY(tarjeta.encima());
        // The hover effect is animated; waiting for 1.0 makes the capture and the click below
        // happen in its final state.
        QTRY_COMPARE(tarjeta.avance(), 1.0);
        enCapa(tarjeta, QStringLiteral("tarjeta-playlist-encima.png"));
        // The same point that opened the playlist before now plays it: what the click does depends
        // on hovering as well as on position.
        QTest::mouseClick(&tarjeta, Qt::LeftButton, {}, enBoton);
        QCOMPARE(tocadas, 1);
        // Away from the button a click still opens while hovering, and must not also play, so
        // tocadas stays at 1.
        QTest::mouseClick(&tarjeta, Qt::LeftButton, {}, QPoint(30, 30));
        QCOMPARE(abiertas, 2);
        QCOMPARE(tocadas, 1);

        QEvent salir(QEvent::Leave);
        QCoreApplication::sendEvent(&tarjeta, &salir);
        QVERIFY(!tarjeta.encima());
        QTRY_COMPARE(tarjeta.avance(), 0.0);
    }

    void tarjetaVacia()
    {
        // No songs and a long subtitle: the summary still starts with a count of 0 and carries the
        // whole subtitle, whatever room the card has for it.
        const PlaylistVireluna pl = lista({}, QStringLiteral("Los hits que no pueden faltar en ninguna fiesta"));
        TarjetaPlaylist tarjeta(pl, [] {}, [] {}, m_por.get());
        enCapa(tarjeta, QStringLiteral("tarjeta-playlist-vacia.png"));
        QCOMPARE(TarjetaPlaylist::resumen(pl), QStringLiteral("0 temas · Los hits que no pueden faltar en ninguna fiesta"));
        Mosaico grande(pl, 210, m_por.get());
        enCapa(grande, QStringLiteral("mosaico-210-vacio.png"));
    }
};

VRLN_TEST_MAIN(TstTarjetaPlaylist)
#include "tst_tarjetaplaylist.moc"
