/*
 * Checks the widgets that show a track (origin badges, covers, labels, drag previews, download
 * marks, the drag handle and the floating note) by driving them and reading back their state or
 * their painted pixels. One fake server, set up once, serves the cover pictures, while a temporary
 * home and a core are built anew around every test function and data row. Tests that involve
 * downloads build their own notes model and download manager, wait for its load before using it
 * and for its saving before they end. Several tests also leave a capture of what they painted.
 */
#include "catalogue/descargas.h"
#include "app/avisos.h"
#include "support/archivos_prueba.h"
#include "support/captura.h"
#include "support/entorno.h"
#include "support/interfaz_prueba.h"
#include "support/esperar.h"
#include "support/gestos_falsos.h"
#include "support/hogar_con_nucleo.h"
#include "support/reloj_falso.h"
#include "support/servicio_falso.h"
#include "support/temas.h"
#include "tracks/asa.h"
#include "tracks/etiqueta.h"
#include "tracks/marcabajada.h"
#include "tracks/notaflotante.h"
#include "tracks/origen.h"
#include "tracks/portada.h"
#include "tracks/vistapreviaarrastre.h"
#include "ui/apariencia.h"
#include "ui/cargadorimagenes.h"
#include "ui/colores.h"

#include <QBuffer>
#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

using prueba::captura;

namespace {

// Paints a cover straight onto an image, with no widget, so two states can be compared pixel by
// pixel and the alpha outside the rounded corners can be read.
QImage pintada(const std::optional<Tema>& tema, CargadorImagenes& cargador, int lado = 44)
{
    QImage lienzo(lado, lado, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory. Without this fill, pixels the cover leaves alone
    // would differ from one call to the next and whole-image comparisons would mean nothing.
    lienzo.fill(Qt::transparent);
    QPainter p(&lienzo);
    Portada::pintar(p, QRectF(0, 0, lado, lado), tema, cargador);
    return lienzo;
}

Tema conPortada(const QString& portada)
{
    Tema t = prueba::tema(Origen::pool, QStringLiteral("1"));
    t.portada = portada;
    return t;
}

// Encodes the test cover in memory. It is deliberately not square, 32 by 16, so that the way a
// cover is fitted into its square shows in the pixels.
QByteArray pngRojo()
{
    QImage rojo(32, 16, QImage::Format_RGB32);
    rojo.fill(Qt::red);
    QByteArray datos;
    QBuffer b(&datos);
    b.open(QIODevice::WriteOnly);
    rojo.save(&b, "PNG");
    return datos;
}

// Qt's warnings while a test listens, passed on to the handler before.
QStringList* s_avisosQt = nullptr;
// A Qt message handler is a plain function and can carry no state, hence these file-level
// pointers. The previous handler is kept both to chain to and to reinstall afterwards.
QtMessageHandler s_anterior = nullptr;
void apuntarAvisoQt(QtMsgType tipo, const QMessageLogContext& contexto, const QString& texto)
{
    // Only warnings are collected, and only while a list is set; messages of every type still go
    // on to the earlier handler.
    if (s_avisosQt && tipo == QtWarningMsg)
        *s_avisosQt << texto;
    if (s_anterior)
        s_anterior(tipo, contexto, texto);
}

} // namespace

class TstPiezas : public QObject
{
    Q_OBJECT
    ServicioFalso m_servidor;
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<InterfazPrueba> m_nucleo;

private Q_SLOTS:
    void initTestCase()
    {
        aplicarAparienciaOscura(*qApp);
        QVERIFY(m_servidor.escuchar());
        RespuestaFalsa png;
        png.cuerpo = pngRojo();
        png.tipo = QByteArrayLiteral("image/png");
        m_servidor.ruta(QStringLiteral("GET"), QStringLiteral("/rojo.png"), png);
        RespuestaFalsa roto;
        // A 404 makes the loader finish without a picture, which is the failed case of the cover
        // test.
        roto.estado = 404;
        m_servidor.ruta(QStringLiteral("GET"), QStringLiteral("/roto.png"), roto);
    }
    void init()
    {
        m_hogar = std::make_unique<HogarTemporal>();
        m_nucleo = std::make_unique<InterfazPrueba>();
    }
    void cleanup()
    {
        // Undone in the reverse order of init(), so the core is gone before the home it was
        // created in.
        m_nucleo.reset();
        m_hogar.reset();
    }

    // The expected texts and colours are parallel lists, and their order counts: the origin comes
    // first, then karaoke.
    void origen_data()
    {
        QTest::addColumn<int>("origen");
        QTest::addColumn<bool>("video");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QStringList>("textos");
        QTest::addColumn<QList<QColor>>("tonos");
        const QString kar = QStringLiteral("🎤 Cielito lindo");
        // The enum travels as a plain int column, which QTest can store without registering a
        // metatype; origen() casts it back.
        QTest::newRow("pool") << int(Origen::pool) << false << QStringLiteral("Tema") << QStringList{QStringLiteral("Pool")}
                              << QList<QColor>{colores::pool()};
        QTest::newRow("pool karaoke") << int(Origen::pool) << true << kar
                                      << QStringList{QStringLiteral("Pool"), QStringLiteral("Karaoke")}
                                      << QList<QColor>{colores::pool(), colores::karaoke()};
        // Karaoke follows from the title, not from the video flag: this row is not a video and
        // still gets the second badge, while "biblioteca video" is one and does not.
        QTest::newRow("biblioteca karaoke") << int(Origen::vdj) << false << kar
                                            << QStringList{QStringLiteral("Mi VirtualDJ"), QStringLiteral("Karaoke")}
                                            << QList<QColor>{colores::miVDJ(), colores::karaoke()};
        QTest::newRow("biblioteca video") << int(Origen::vdj) << true << QStringLiteral("Tema")
                                          << QStringList{QStringLiteral("Mi VirtualDJ")} << QList<QColor>{colores::miVDJ()};
        // For this origin the video flag picks both name and colour: Cinarium when set, Fonarium
        // when not.
        QTest::newRow("motor video") << int(Origen::zenobra) << true << QStringLiteral("Tema")
                                     << QStringList{QStringLiteral("Cinarium")} << QList<QColor>{colores::cinarium()};
        QTest::newRow("motor audio") << int(Origen::zenobra) << false << QStringLiteral("Tema")
                                     << QStringList{QStringLiteral("Fonarium")} << QList<QColor>{colores::zenobra()};
    }
    void origen()
    {
        QFETCH(int, origen);
        QFETCH(bool, video);
        QFETCH(QString, titulo);
        QFETCH(QStringList, textos);
        QFETCH(QList<QColor>, tonos);
        Tema t = prueba::tema(static_cast<Origen>(origen), QStringLiteral("/m/a.mp4"), titulo);
        // Set by hand after building the track, because every row uses the same .mp4 path. "motor
        // audio" therefore expects Fonarium in spite of the file's extension.
        t.esVideo = video;
        QStringList vistos;
        QList<QColor> colores;
        for (const auto& [texto, color] : EtiquetaOrigen::insignias(t)) {
            vistos << texto;
            colores << color;
        }
        QCOMPARE(vistos, textos);
        QCOMPARE(colores, tonos);
    }

    // Pins the palette to exact values, since other tests compare against these same functions and
    // would not notice a changed shade. Lookup before :: ignores functions, so colores:: still
    // means the namespace inside this method.
    void colores()
    {
        QCOMPARE(colores::pool().name(), QStringLiteral("#f2b33d"));
        QCOMPARE(colores::zenobra().name(), QStringLiteral("#ff5959"));
        QCOMPARE(colores::cinarium().name(), QStringLiteral("#5c94ff"));
        QCOMPARE(colores::fondo().name(), QStringLiteral("#111318"));
    }

    void direccionYEsquinas()
    {
        // No track, no cover, plain text and an address with a raw space all give no address; only
        // the well-formed one comes back as a URL.
        QCOMPARE(Portada::direccion(std::nullopt), std::nullopt);
        QCOMPARE(Portada::direccion(prueba::tema(Origen::pool, QStringLiteral("1"))), std::nullopt);
        QCOMPARE(Portada::direccion(conPortada(QStringLiteral("no es una dirección"))), std::nullopt);
        QCOMPARE(Portada::direccion(conPortada(QStringLiteral("https://c.example/a b.jpg"))), std::nullopt);
        QCOMPARE(Portada::direccion(conPortada(QStringLiteral("https://c.example/a.jpg"))),
                 std::optional<QUrl>(QUrl(QStringLiteral("https://c.example/a.jpg"))));
        // The corner radius steps up between sides of 60 and 61, so both edges of the threshold
        // are checked.
        QCOMPARE(Portada::radio(60), 6.0);
        QCOMPARE(Portada::radio(61), 10.0);
    }

    // The product's picture stands in while loading, after a failure and without an address; a
    // loaded cover fills the square.
    void portadaCargadaOFallida()
    {
        CargadorImagenes cargador(QString{});
        const QImage producto = pintada(std::nullopt, cargador);
        QCOMPARE(pintada(prueba::tema(Origen::pool, QStringLiteral("1")), cargador), producto);
        QCOMPARE(pintada(conPortada(QStringLiteral("::")), cargador), producto);

        const Tema roto = conPortada(m_servidor.url(QStringLiteral("/roto.png")).toString());
        // Listening starts before the first paint, because painting an address not yet loaded is
        // what sets its load going. The spy keeps counting through the test: 1 after the failure,
        // 2 after the good cover.
        QSignalSpy listas(&cargador, &CargadorImagenes::lista);
        QCOMPARE(pintada(roto, cargador), producto);
        QTRY_COMPARE(listas.count(), 1);
        // The loader reports a failed load too, but painting again still gives the product's
        // picture.
        QCOMPARE(pintada(roto, cargador), producto);

        const Tema bueno = conPortada(m_servidor.url(QStringLiteral("/rojo.png")).toString());
        QCOMPARE(pintada(bueno, cargador), producto);
        QTRY_COMPARE(listas.count(), 2);
        const QImage cargada = pintada(bueno, cargador);
        // The 2:1 picture fills the square: red edge to edge, corners rounded off.
        QCOMPARE(cargada.pixelColor(22, 22), QColor(Qt::red));
        // This point tells filling from fitting. Fitted whole, the 32 by 16 picture would be 44 by
        // 22 in this square and leave bands of 11 pixels above and below, so row 1 would not be
        // red.
        QCOMPARE(cargada.pixelColor(22, 1), QColor(Qt::red));
        QCOMPARE(cargada.pixelColor(0, 0).alpha(), 0);
        // Painted twice, requested once: the second paint used the picture already loaded.
        QCOMPARE(m_servidor.recibidasEn(QStringLiteral("/rojo.png")).size(), 1);

        // The Portada widget takes no loader in its constructor, so it is given one through this
        // shared setting before it is built.
        Portada::fijarCargador(&cargador);
        QWidget fondo;
        fondo.setAutoFillBackground(true);
        auto* p = new Portada(bueno, 80, &fondo);
        p->move(10, 10);
        fondo.resize(100, 100);
        captura(fondo, QStringLiteral("portada.png"));
        // The loader is local to this test, so the shared pointer is cleared before it goes out of
        // scope; otherwise it would dangle into later tests.
        Portada::fijarCargador(nullptr);
    }

    void etiquetaSinRellenoIgnoraElColor()
    {
        const auto imagen = [](const QColor& color, bool relleno) {
            Etiqueta e(QStringLiteral("pool"), color, relleno);
            // The label is never shown or laid out, so it has to be given its size before it is
            // grabbed.
            e.resize(e.sizeHint());
            return e.grab().toImage();
        };
        QCOMPARE(imagen(Qt::red, false), imagen(Qt::blue, false));
        QVERIFY(imagen(Qt::red, true) != imagen(Qt::blue, true));
        Etiqueta e(QStringLiteral("pool"), Qt::red, true);
        QCOMPARE(e.texto(), QStringLiteral("pool"));
    }

    void vistaPrevia()
    {
        // The number counts every dragged track, including the one on the card: 3 tracks read "y 2
        // más", and a single one adds no text.
        QCOMPARE(VistaPreviaArrastre::masTexto(1), QString());
        QCOMPARE(VistaPreviaArrastre::masTexto(2), QStringLiteral("y 1 más"));
        QCOMPARE(VistaPreviaArrastre::masTexto(3), QStringLiteral("y 2 más"));
        const Tema t = prueba::tema(Origen::pool, QStringLiteral("1"), QStringLiteral("Un título muy largo que no cabe en la tarjeta"),
                                    QStringLiteral("Artista"));
        VistaPreviaArrastre una(t);
        VistaPreviaArrastre tres(t, 3);
        // The extra label exists only when there are more tracks to announce: two labels for one
        // track, three for several.
        QCOMPARE(una.findChildren<QLabel*>().size(), 2);
        QCOMPARE(tres.findChildren<QLabel*>().size(), 3);
        QCOMPARE(una.width(), 220);
        const QPixmap imagen = VistaPreviaArrastre::imagen(t, 3, 2);
        // The last argument is the pixel scale: a card 220 wide at scale 2 gives 440 real pixels.
        QCOMPARE(imagen.width(), 440);
        // Transparent outside the rounded corners.
        QCOMPARE(imagen.toImage().pixelColor(0, 0).alpha(), 0);
        QVERIFY(prueba::guardarCaptura(imagen, QStringLiteral("arrastre.png")));
    }

    // The marks follow the manager: hidden until something shows, the percentage while a download
    // runs (without changing size), the check mark once the file is recorded.
    void marcas()
    {
        Avisos avisos;
        Descargas dl(avisos);
        QVERIFY(prueba::terminar(dl.esperarCarga()));
        // Declared after the manager, so it is destroyed first and takes with it the marks that
        // were given dl.
        QWidget fila;
        auto* capa = new QHBoxLayout(&fila);
        const Tema t = prueba::tema(Origen::pool, QStringLiteral("7"), QStringLiteral("Tema"), QStringLiteral("Artista"));
        auto* marca = new MarcaBajada(t, dl, &fila);
        const Tema otra = prueba::tema(Origen::pool, QStringLiteral("8"));
        auto* conteo = new ConteoBajadas({t, otra, prueba::tema(Origen::pool, QStringLiteral("9"))}, dl, &fila);
        auto* suelto = new ConteoBajadas({t}, dl, &fila);
        auto* biblioteca = new MarcaBajada(prueba::tema(Origen::vdj, m_hogar->en(QStringLiteral("Music/x.mp3"))), dl, &fila);
        capa->addWidget(marca);
        capa->addWidget(conteo);
        capa->addWidget(suelto);
        capa->addWidget(biblioteca);
        fila.show();
        QVERIFY(!marca->isVisible());
        QVERIFY(!conteo->isVisible());

        // The mark is checked right after the call with no event loop in between, so it has to
        // react synchronously.
        dl.ponerEnCurso(t.clave(), 0.5);
        QVERIFY(marca->isVisible());
        QCOMPARE(marca->toolTip(), QStringLiteral("Bajando…"));
        const QSize mientras = marca->sizeHint();
        dl.ponerEnCurso(t.clave(), 0.999);
        // The percentage is cut, not rounded: 0.999 shows 99, so 100 is not announced while the
        // download still runs.
        QCOMPARE(marca->estado().porcentaje, 99);
        QCOMPARE(marca->sizeHint(), mientras);

        const QString archivo = m_hogar->en(QStringLiteral("Music/Tema.mp3"));
        prueba::escribir(archivo, "x");
        // Recorded before it stops being in progress, so there is no moment at which the track is
        // neither downloading nor on disk.
        dl.apuntar(t, t.clave(), archivo);
        dl.quitarEnCurso(t.clave());
        QCOMPARE(marca->estado().tipo, EstadoBajada::Tipo::enDisco);
        QVERIFY(marca->toolTip().startsWith(QStringLiteral("En tu disco")));
        // Versions of one song count as soon as one is on disk; a single version never does.
        QVERIFY(conteo->isVisible());
        QCOMPARE(conteo->texto(), QStringLiteral("1 de 3 bajadas"));
        const QString otroArchivo = m_hogar->en(QStringLiteral("Music/Otra.mp3"));
        prueba::escribir(otroArchivo, "x");
        dl.apuntar(otra, otra.clave(), otroArchivo);
        QVERIFY(conteo->isVisible());
        QCOMPARE(conteo->texto(), QStringLiteral("2 de 3 bajadas"));
        QVERIFY(!suelto->isVisible());
        // A library file never shows a mark, even when it is there.
        prueba::escribir(m_hogar->en(QStringLiteral("Music/x.mp3")), "x");
        // The file was written without going through the manager, so the signal is raised by hand
        // to give the marks their chance to look again.
        Q_EMIT dl.hechasChanged();
        QVERIFY(!biblioteca->isVisible());
        captura(fila, QStringLiteral("marcas.png"));
        // Pending saves must finish before dl is destroyed and cleanup() releases the home.
        QVERIFY(prueba::terminar(dl.esperarGuardado()));
    }

    // A drag starts past 3 pixels, once per press, with the file as it is at that moment.
    void asa()
    {
        const QString ruta = m_hogar->en(QStringLiteral("Music/Tema con espacios.mp3"));
        prueba::escribir(ruta, "x");
        // The handle's callback captures this by reference, so assigning it later changes the file
        // the handle is offered.
        std::optional<QString> archivo;
        QWidget fondo;
        fondo.resize(60, 60);
        auto* boton = new QPushButton(&fondo);
        boton->setGeometry(0, 0, 60, 60);
        // Created after the button and with the same geometry, so it lies on top and covers it
        // completely.
        Asa* asa = new Asa([&archivo] { return archivo; }, &fondo);
        asa->setGeometry(0, 0, 60, 60);
        fondo.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fondo));
        GestosFalsos gestos;
        const auto& arrastres = gestos.arrastres;

        // Without a file the press reaches the button beneath.
        QSignalSpy clics(boton, &QPushButton::clicked);
        // Sent to the window rather than to a widget, so that Qt itself decides which of the two
        // overlapping widgets gets the click.
        QTest::mouseClick(fondo.windowHandle(), Qt::LeftButton, {}, QPoint(30, 30));
        QCOMPARE(clics.count(), 1);

        archivo = ruta;
        // Assigning the variable notifies nobody; this call makes the handle ask for its file
        // again.
        asa->actualizar();
        // With a file the handle takes the press.
        QTest::mouseClick(fondo.windowHandle(), Qt::LeftButton, {}, QPoint(30, 30));
        QCOMPARE(clics.count(), 1);
        QTest::mousePress(asa, Qt::LeftButton, {}, QPoint(10, 10));
        const auto mover = [asa](QPoint a) {
            // A move during a press names no button as its cause but carries the left one as held.
            // sendEvent delivers it at once, so the next line can already check the result.
            QMouseEvent e(QEvent::MouseMove, a, asa->mapToGlobal(a), Qt::NoButton, Qt::LeftButton, {});
            QCoreApplication::sendEvent(asa, &e);
        };
        // From the press at x = 10, a move to 13 is exactly 3 pixels and starts nothing; 14 makes
        // 4 and starts the drag. The longer move to (30, 30) belongs to the same press and adds no
        // second one.
        mover(QPoint(13, 10));
        QVERIFY(arrastres.isEmpty());
        mover(QPoint(14, 10));
        QCOMPARE(arrastres.size(), 1);
        mover(QPoint(30, 30));
        QCOMPARE(arrastres.size(), 1);
        QCOMPARE(arrastres[0].urls, QList<QUrl>{QUrl::fromLocalFile(ruta)});
        QCOMPARE(arrastres[0].texto, ruta);
        QCOMPARE(arrastres[0].imagen.width(), 48);
        // The file's icon is held by its middle.
        QCOMPARE(arrastres[0].puntoCaliente, QPoint(24, 24));
        QTest::mouseRelease(asa, Qt::LeftButton, {}, QPoint(30, 30));
        QCOMPARE(clics.count(), 1);

        // A new press measures from itself.
        QTest::mousePress(asa, Qt::LeftButton, {}, QPoint(40, 40));
        // Three pixels from the new press, but more than 30 from the old one: a leftover starting
        // point would begin a drag here. The move to 36 is 4 pixels to the left, so distance
        // counts in either direction.
        mover(QPoint(43, 40));
        QCOMPARE(arrastres.size(), 1);
        mover(QPoint(36, 40));
        QCOMPARE(arrastres.size(), 2);
    }

    void notaFlotante()
    {
        // Set up before the notes model, whose timeout is waited for on this clock. The slides
        // still run in real time, which is why they are polled with QTRY.
        RelojFalso reloj;
        Avisos avisos;
        Descargas dl(avisos);
        QVERIFY(prueba::terminar(dl.esperarCarga()));
        QWidget ventana;
        ventana.resize(500, 200);
        NotaFlotante nota(&ventana, avisos);
        ventana.show();
        QVERIFY(!nota.isVisible());
        QCOMPARE(nota.texto(), QString());

        // Painted on screen while it slides and fades in and out, no painter failing on the way.
        QStringList avisosQt;
        s_avisosQt = &avisosQt;
        s_anterior = qInstallMessageHandler(apuntarAvisoQt);
        // A failed check returns from the test at once, so a guard does the restoring. Being
        // declared after avisosQt, it also runs before that list is destroyed, and the handler
        // cannot write to a dead one.
        auto devolver = qScopeGuard([] {
            qInstallMessageHandler(s_anterior);
            s_avisosQt = nullptr;
        });
        dl.avisos().setNota(QStringLiteral("«Tema» ya está en tu disco."));
        QVERIFY(nota.isVisible());
        QCOMPARE(nota.texto(), QStringLiteral("«Tema» ya está en tu disco."));
        // Centred at the top once it has slid in.
        QTRY_VERIFY((ventana.repaint(), nota.y() == 2));
        // The window is 500 wide, so its middle is 250; one pixel of slack absorbs the integer
        // halving.
        QVERIFY(qAbs(nota.x() + nota.width() / 2 - 250) <= 1);
        // The capsule's shadow darkens the window just above it.
        const QImage pintada = ventana.grab().toImage();
        // The label's geometry is relative to the note, so it is shifted by the note's position to
        // match the window's grab.
        const QRect capsula = nota.findChild<QLabel*>()->geometry().translated(nota.pos());
        // A point near the bottom left corner, far from the note, serves as the unshaded
        // reference.
        const QColor fondo = pintada.pixelColor(5, 190);
        const QColor sombra = pintada.pixelColor(capsula.center().x(), capsula.top() - 2);
        QVERIFY2(sombra.lightness() < fondo.lightness(), qPrintable(sombra.name() + u' ' + fondo.name()));
        captura(ventana, QStringLiteral("nota-flotante.png"));

        // The notes model clears it after 3 s; it then leaves.
        QCOMPARE(reloj.esperando(), 1);
        reloj.avanzar(3s);
        QTRY_COMPARE(dl.avisos().nota(), std::nullopt);
        // The text empties as soon as the note is cleared, while the widget may stay visible until
        // its slide out ends.
        QCOMPARE(nota.texto(), QString());
        QTRY_VERIFY(!nota.isVisible());
        // Again, after both slides have ended: the finished animations are gone by now.
        dl.avisos().setNota(QStringLiteral("Otra"));
        QTRY_COMPARE(nota.y(), 2);
        dl.avisos().setNota(std::nullopt);
        // Repainting on every poll forces the intermediate frames to be drawn, so a painter
        // warning would be caught. The inner parentheses keep the comma from splitting the macro's
        // arguments.
        QTRY_VERIFY((ventana.repaint(), !nota.isVisible()));
        // Compared with an empty list rather than by count, so a failure prints the warning
        // itself.
        QCOMPARE(avisosQt, QStringList());
        QVERIFY(prueba::terminar(dl.esperarGuardado()));
    }
};

VRLN_TEST_MAIN(TstPiezas)
#include "tst_piezas.moc"
