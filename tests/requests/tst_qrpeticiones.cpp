/*
 * Checks the QR code at three levels: the raw image and PNG, the fixed-size card widget, and the
 * overlay laid over a fake external screen. Each test starts with a fresh home and bench. Page
 * state enters as a JSON night through pet().aplicar(), settings enter through pref().fijar(), and
 * results are read from the overlay's own accessors and from the pixels it paints. The cycle tests
 * move the bench's fake clock by hand, so no real time passes while cards hide and return.
 */
#include "app/claves.h"
#include "banco_peticiones.h"
#include "leer_qr.h"
#include "requests/qr.h"
#include "requests/vistas/qrenpantalla.h"
#include "requests/vistas/vistaqr.h"
#include "support/captura.h"
#include "support/entorno.h"
#include "support/fundidos.h"
#include "support/servicio_peticiones.h"

#include <QJsonArray>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;

namespace {

using SP = ServicioPeticionesFalso;

// The literals hold accents and ñ, so they are read as UTF-8; the decoded texts are later compared
// with them character by character.
QString s(const char* t)
{
    return QString::fromUtf8(t);
}

// Neither black nor white, so a module or the card's white can be told from bare background when
// pixels are counted.
const QColor kFondo(40, 44, 52);

// The external screen as the overlay lies on it: a plain background of a fixed colour.
struct Pantalla
{
    // The background owns the overlay as its child widget, so the qr pointer below must not be
    // deleted again once this struct goes away.
    QWidget fondo;
    QREnPantalla* qr;

    // The overlay is made and placed before fondo.show(), so it appears together with its parent.
    // A child added to a parent already on screen would stay hidden until its own show().
    Pantalla(Peticiones& pet, Preferencias& pref, QSize tam)
    {
        fondo.setAutoFillBackground(true);
        QPalette p = fondo.palette();
        p.setColor(QPalette::Window, kFondo);
        fondo.setPalette(p);
        fondo.resize(tam);
        qr = new QREnPantalla(pet, pref, &fondo);
        qr->setGeometry(0, 0, tam.width(), tam.height());
        fondo.show();
    }
    // grab() renders the background with its children, so the overlay is in the picture. The tests
    // index it with widget coordinates, which assumes one image pixel per widget unit.
    QImage imagen() { return fondo.grab().toImage(); }
};

// Every pixel is black or white: modules stay sharp, nothing is blended.
bool soloBlancoYNegro(const QImage& img)
{
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            // The mask drops the alpha byte, so only the colour is compared.
            const QRgb c = img.pixel(x, y) & 0xFFFFFF;
            if (c != 0xFFFFFF && c != 0)
                return false;
        }
    return true;
}

// Pixels of the picture that differ from the screen's background.
int pintados(const QImage& img)
{
    // Zero means the overlay left the background untouched. Tests therefore use this count to tell
    // "draws nothing" from "draws something", not to measure an area.
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if ((img.pixel(x, y) & 0xFFFFFF) != (kFondo.rgb() & 0xFFFFFF))
                ++n;
    return n;
}

} // namespace

// The QR code of the request page: its image and PNG read back by a real decoder, the card, and the
// overlay of the external screen (when it shows, its size, its lines, its corner and its cycle).
class TstQRPeticiones : public QObject
{
    Q_OBJECT
    std::unique_ptr<HogarTemporal> m_hogar;
    // The bench is declared after the home and so is destroyed before it, the same order cleanup()
    // follows.
    std::unique_ptr<BancoPeticiones> m_b;

    // These shortcuts go through m_b, which exists only between init() and cleanup().
    Peticiones& pet() { return m_b->pet; }
    Preferencias& pref() { return m_b->nucleo.preferencias; }
    // The page open with its addresses, tips offered through PayPal and ATH Móvil.
    void abrirPagina(bool abierto = true, bool propinas = true)
    {
        // Turning propinas off still leaves both channels filled in, so a missing tips line can
        // only come from the switch and not from an empty address.
        QJsonObject noche = SP::noche({}, {}, abierto);
        noche.insert(s("config"), QJsonObject{{s("propinas"), propinas},
                                               {s("paypal"), s("dj@ejemplo.com")},
                                               {s("ath"), s("787-555-0123")}});
        pet().aplicar(noche);
    }

private Q_SLOTS:
    void init()
    {
        // Qt Test runs init() and cleanup() around every data row too, so settings from one row do
        // not carry over. The home has to exist before the bench is built.
        m_hogar = std::make_unique<HogarTemporal>();
        m_b = std::make_unique<BancoPeticiones>(false);
    }
    void cleanup()
    {
        // Reverse order of init(): the bench goes while its home still exists.
        m_b.reset();
        m_hogar.reset();
    }

    // --- The image ----------------------------------------------------------------------------

    void imagen()
    {
        // The cache outlives a single test, so the count is compared with this starting value and
        // not with zero. The address used below must be new to the cache for the +1 to hold.
        const int antes = QR::enCache();
        // An empty text yields no image and must not take a cache entry either.
        QVERIFY(!QR::imagen(QString()));
        QCOMPARE(QR::enCache(), antes);
        const std::optional<QImage> a = QR::imagen(s("https://vireluna.example/pide/uno"));
        QVERIFY(a);
        QCOMPARE(QR::enCache(), antes + 1);
        // Whole modules of 12 pixels, no quiet zone: the corner module is the finder's dark one.
        QCOMPARE(a->width(), a->height());
        // 12 pixels per module means the width is always a multiple of kPixeles; a remainder would
        // mean cut or scaled modules.
        QCOMPARE(a->width() % QR::kPixeles, 0);
        QCOMPARE(a->pixel(0, 0) & 0xFFFFFF, 0u);
        QCOMPARE(a->pixel(a->width() - 1, 0) & 0xFFFFFF, 0u);
        // One bit per pixel: the cache keeps hundreds of codes cheaply.
        QCOMPARE(a->depth(), 1);
        const std::optional<QImage> b = QR::imagen(s("https://vireluna.example/pide/uno"));
        QVERIFY(b);
        // Equal cache keys show that both calls returned the same image data; drawing the code a
        // second time would give a new key even with equal pixels.
        QCOMPARE(b->cacheKey(), a->cacheKey());
        QCOMPARE(QR::enCache(), antes + 1);
    }

    void png()
    {
        // 40 bytes: version 3 at level M, 29 modules, 348 pixels.
        const QString texto = s("https://vireluna.example/pide/abcdefghij");
        // The count is in UTF-8 bytes because that sets the code's version, and the sizes below
        // depend on it.
        QCOMPARE(texto.toUtf8().size(), 40);
        QCOMPARE(QR::imagen(texto)->width(), 348);
        const std::optional<QByteArray> datos = QR::png(texto);
        QVERIFY(datos);
        QImage img;
        QVERIFY(img.loadFromData(*datos, "PNG"));
        // The PNG adds the margin that the cached image lacks: 348 + 2 × 28 = 404.
        QCOMPARE(img.size(), QSize(404, 404));
        QVERIFY(soloBlancoYNegro(img));
        // White margin of 28 on every side, then the code's dark corners.
        for (int i = 0; i < 404; ++i) {
            // 27 is the last margin pixel before the code and 376 = 28 + 348 the first one after
            // it, so these four lines hug the code on each side.
            for (const QPoint p : {QPoint(i, 27), QPoint(27, i), QPoint(i, 376), QPoint(376, i)})
                QCOMPARE(img.pixel(p) & 0xFFFFFF, 0xFFFFFFu);
        }
        // The code spans 28 to 375. The three corners tested carry finder patterns and are dark
        // for any text; the fourth, bottom right, has none and depends on the data.
        QCOMPARE(img.pixel(28, 28) & 0xFFFFFF, 0u);
        QCOMPARE(img.pixel(375, 28) & 0xFFFFFF, 0u);
        QCOMPARE(img.pixel(28, 375) & 0xFFFFFF, 0u);
        QVERIFY(!QR::png(QString()));
    }

    void leido_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::newRow("dirección") << s("https://vireluna.example/pide/abc");
        // These characters have a meaning inside an address, and the accents take two bytes each.
        // The decoder must return the text as given, with nothing escaped or cut at # or &.
        QTest::newRow("&, ?, # y acentos") << s("https://vireluna.example/pide?dj=José Peña&sala=Canción#años");
        QTest::newRow("corta") << s("vrl.example/ñ");
    }
    void leido()
    {
        QFETCH(QString, texto);
        QImage png;
        QVERIFY(png.loadFromData(*QR::png(texto), "PNG"));
        QCOMPARE(prueba::leerQR(png), std::optional<QString>(texto));

        // The card must be readable from its own rendering, not just from the PNG, so the same
        // text is decoded again from a grab at 200 pixels.
        VistaQR tarjeta(texto, 200);
        QCOMPARE(tarjeta.size(), QSize(200, 200));
        tarjeta.show();
        const QImage grab = tarjeta.grab().toImage();
        QCOMPARE(prueba::leerQR(grab), std::optional<QString>(texto));
        // A white card: its middle of an edge, inside the rounded corners, is white.
        QCOMPARE(grab.pixel(100, 2) & 0xFFFFFF, 0xFFFFFFu);
        prueba::guardarCaptura(tarjeta.grab(), s("vistaqr.png"));
    }

    void vistaVacia()
    {
        QWidget fondo;
        fondo.setAutoFillBackground(true);
        QPalette p = fondo.palette();
        p.setColor(QPalette::Window, kFondo);
        fondo.setPalette(p);
        fondo.resize(200, 200);
        // The card belongs to fondo through its parent, so it is not deleted here.
        auto* tarjeta = new VistaQR(QString(), 160, &fondo);
        fondo.show();
        // An empty card keeps its requested size and paints nothing at all, not even its white
        // ground.
        QCOMPARE(tarjeta->size(), QSize(160, 160));
        QCOMPARE(pintados(fondo.grab().toImage()), 0);
    }

    // --- The overlay --------------------------------------------------------------------------

    void cuando_data()
    {
        // Showing needs three things at once: an open page, an address and the setting. Each of
        // the last three rows takes away one of them.
        QTest::addColumn<bool>("abierta");
        QTest::addColumn<bool>("conUrl");
        QTest::addColumn<bool>("mostrar");
        QTest::addColumn<bool>("muestra");
        QTest::newRow("abierta, con dirección, encendido") << true << true << true << true;
        QTest::newRow("cerrada") << false << true << true << false;
        QTest::newRow("sin dirección") << true << false << true << false;
        QTest::newRow("apagado") << true << true << false << false;
    }
    void cuando()
    {
        QFETCH(bool, abierta);
        QFETCH(bool, conUrl);
        QFETCH(bool, mostrar);
        QFETCH(bool, muestra);
        abrirPagina(abierta);
        // This second night replaces the first and has an empty url, which leaves the page state
        // as abierta asks but gives the overlay nothing to encode.
        if (!conUrl) {
            QJsonObject sinUrl = SP::noche({}, {}, abierta);
            sinUrl.insert(s("url"), QString());
            pet().aplicar(sinUrl);
        }
        // Set before the overlay exists, so this checks the value read at construction;
        // sigueAjustes() covers changes made later.
        pref().fijar(claves::pantallaQR, mostrar);
        Pantalla pantalla(pet(), pref(), {1920, 1080});
        QCOMPARE(pantalla.qr->muestra(), muestra);
        // The accessor and the actual pixels must agree, so a card that reports itself hidden
        // cannot still be painted.
        QCOMPARE(pintados(pantalla.imagen()) > 0, muestra);
        // Clicks go through to the screen beneath.
        QVERIFY(pantalla.qr->testAttribute(Qt::WA_TransparentForMouseEvents));
    }

    void tamano_data()
    {
        // The side is the fraction times the screen's shorter edge, never under 70. The extra
        // lines depend on the fraction itself: below 0.1 only the title remains.
        QTest::addColumn<QSize>("pantalla");
        QTest::addColumn<double>("tam");
        QTest::addColumn<bool>("propinas");
        QTest::addColumn<double>("lado");
        QTest::addColumn<QStringList>("lineas");
        const QString titulo = s("Pide tu canción");
        const QString corta = s("vrl.example/abc");
        const QString canales = s("Propinas: PayPal / ATH Móvil");
        // 0.05 × 1080 = 54, raised to 70; the fraction is under 0.1, so the address and tips lines
        // go.
        QTest::newRow("0,05 es muy poco: 70") << QSize(1920, 1080) << 0.05 << true << 70.0 << QStringList{titulo};
        QTest::newRow("0,12 de 1080") << QSize(1920, 1080) << 0.12 << true << 129.6
                                     << QStringList{titulo, corta, canales};
        QTest::newRow("sin propinas") << QSize(1920, 1080) << 0.12 << false << 129.6 << QStringList{titulo, corta};
        // The shorter edge is the width here: 0.1 × 1000 = 100. Exactly 0.1 still keeps the
        // address line.
        QTest::newRow("0,1 justo") << QSize(1000, 2000) << 0.1 << false << 100.0 << QStringList{titulo, corta};
        // 0.12 × 200 = 24 is raised to 70 as well, yet all lines stay because the fraction is
        // 0.12.
        QTest::newRow("pantalla pequeña") << QSize(300, 200) << 0.12 << true << 70.0
                                          << QStringList{titulo, corta, canales};
    }
    void tamano()
    {
        QFETCH(QSize, pantalla);
        QFETCH(double, tam);
        QFETCH(bool, propinas);
        QFETCH(double, lado);
        QFETCH(QStringList, lineas);
        abrirPagina(true, propinas);
        pref().fijar(claves::pantallaQRTam, tam);
        Pantalla p(pet(), pref(), pantalla);
        // 0.12 × 1080 is not exact in binary floating point, hence the tolerance.
        QVERIFY(qAbs(p.qr->ladoCodigo() - lado) < 1e-9);
        QCOMPARE(p.qr->lineas(), lineas);
    }

    void canales_data()
    {
        // Tips are on in every row. Only filled channels are named, and with none filled the whole
        // tips line disappears.
        QTest::addColumn<QString>("paypal");
        QTest::addColumn<QString>("ath");
        QTest::addColumn<QStringList>("lineas");
        QTest::newRow("solo PayPal") << s("dj@ejemplo.com") << QString()
                                     << QStringList{s("Pide tu canción"), s("vrl.example/abc"), s("Propinas: PayPal")};
        QTest::newRow("solo ATH") << QString() << s("787")
                                  << QStringList{s("Pide tu canción"), s("vrl.example/abc"), s("Propinas: ATH Móvil")};
        QTest::newRow("ninguno") << QString() << QString()
                                 << QStringList{s("Pide tu canción"), s("vrl.example/abc")};
    }
    void canales()
    {
        QFETCH(QString, paypal);
        QFETCH(QString, ath);
        QFETCH(QStringList, lineas);
        QJsonObject noche = SP::noche({});
        noche.insert(s("config"), QJsonObject{{s("propinas"), true}, {s("paypal"), paypal}, {s("ath"), ath}});
        pet().aplicar(noche);
        Pantalla p(pet(), pref(), {1920, 1080});
        QCOMPARE(p.qr->lineas(), lineas);
    }

    void titulo()
    {
        abrirPagina();
        Pantalla p(pet(), pref(), {1920, 1080});
        QCOMPARE(p.qr->lineas().value(0), s("Pide tu canción"));
        // Declared after the overlay and held by pet() as a bare pointer, so it has to be
        // disconnected before it goes out of scope at the end of the test.
        KaraokeFalso karaoke;
        pet().karaoke.conectar(&karaoke);
        QCOMPARE(p.qr->lineas().value(0), s("Pide tu karaoke"));
        // A plain field changes with no signal, so lineas() must ask the karaoke each time it is
        // called and not keep an earlier title.
        karaoke.encendido = false;
        QCOMPARE(p.qr->lineas().value(0), s("Pide tu canción"));
        pet().karaoke.conectar(nullptr);
    }

    void esquinas_data()
    {
        QTest::addColumn<QString>("lugar");
        QTest::addColumn<int>("horizontal"); // -1 left, 0 centre, 1 right
        QTest::addColumn<int>("vertical");   // -1 top, 1 bottom
        QTest::newRow("arribaIzquierda") << s("arribaIzquierda") << -1 << -1;
        QTest::newRow("arribaDerecha") << s("arribaDerecha") << 1 << -1;
        QTest::newRow("abajoIzquierda") << s("abajoIzquierda") << -1 << 1;
        QTest::newRow("abajoCentro") << s("abajoCentro") << 0 << 1;
        QTest::newRow("abajoDerecha") << s("abajoDerecha") << 1 << 1;
        // An unknown place falls back to the bottom right corner.
        QTest::newRow("otro valor") << s("enMedio") << 1 << 1;
    }
    void esquinas()
    {
        QFETCH(QString, lugar);
        QFETCH(int, horizontal);
        QFETCH(int, vertical);
        abrirPagina();
        pref().fijar(claves::pantallaQRLugar, lugar);
        for (const QSize tam : {QSize(1920, 1080), QSize(300, 200)}) {
            Pantalla p(pet(), pref(), tam);
            const QRectF t = p.qr->tarjeta();
            // The gap to the edge is 15 % of the side, at least 14. A side of 70 would give 10.5,
            // so 14 applies; above about 93 the percentage wins.
            const qreal afuera = std::max(0.15 * p.qr->ladoCodigo(), 14.0);
            const qreal izquierda = t.left();
            const qreal derecha = tam.width() - t.right();
            if (horizontal < 0)
                QVERIFY(qAbs(izquierda - afuera) < 0.01);
            else if (horizontal > 0)
                QVERIFY(qAbs(derecha - afuera) < 0.01);
            else
                QVERIFY(qAbs(izquierda - derecha) < 0.01);
            const qreal arriba = t.top();
            const qreal abajo = tam.height() - t.bottom();
            // Only the edge the card is anchored to is measured; the opposite distance depends on
            // the card's height.
            QVERIFY(qAbs((vertical < 0 ? arriba : abajo) - afuera) < 0.01);
            const QImage img = p.imagen();
            // The card is drawn where it says, and nothing outside it.
            QVERIFY((img.pixel(t.center().toPoint()) & 0xFFFFFF) != (kFondo.rgb() & 0xFFFFFF));
            // A point in the middle column, 3 pixels from the edge opposite the card, where
            // nothing may be painted.
            const QPoint lejos(vertical < 0 ? QPoint(tam.width() / 2, tam.height() - 3)
                                            : QPoint(tam.width() / 2, 3));
            QCOMPARE(img.pixel(lejos) & 0xFFFFFF, kFondo.rgb() & 0xFFFFFF);
            if (tam.width() == 1920)
                QCOMPARE(prueba::leerQR(img), std::optional<QString>(pet().url()));
            // The row's name and the screen size go into the file name, so one capture does not
            // overwrite another.
            prueba::guardarCaptura(p.fondo.grab(),
                                   s("qrenpantalla-%1-%2x%3.png").arg(QString::fromLatin1(QTest::currentDataTag())).arg(tam.width()).arg(tam.height()));
        }
    }

    // The cycle's turns, and one fade for each change: out when the card hides, in when it shows
    // again; a new interval shows it at once, with none.
    void ciclo()
    {
        abrirPagina();
        Pantalla p(pet(), pref(), {1920, 1080});
        // Counting starts here, after the overlay is on screen, so its first appearance is not
        // counted.
        const FundidosContados fundidos(*p.qr);
        RelojFalso& reloj = m_b->reloj;
        // 0: the card stays.
        reloj.avanzar(10min);
        QVERIFY(p.qr->muestra());

        // 2: 30 s shown, 90 s hidden, again and again.
        pref().fijar(claves::pantallaQRRatos, 2);
        QVERIFY(p.qr->muestra());
        reloj.avanzar(29s);
        QVERIFY(p.qr->muestra());
        QCOMPARE(fundidos.cuantos(), 0);
        reloj.avanzar(1s);
        QVERIFY(!p.qr->muestra());
        // Page, address and setting are all fine here, so the cycle alone is what hides the card.
        QVERIFY(!p.qr->visibleCiclo());
        QCOMPARE(fundidos.cuantos(), 1);
        reloj.avanzar(89s);
        QVERIFY(!p.qr->muestra());
        QCOMPARE(fundidos.cuantos(), 1);
        reloj.avanzar(1s);
        QVERIFY(p.qr->muestra());
        QCOMPARE(fundidos.cuantos(), 2);
        reloj.avanzar(30s);
        QVERIFY(!p.qr->muestra());
        QCOMPARE(fundidos.cuantos(), 3);

        // A new interval starts over, shown at once: 1 hides for 30 s.
        pref().fijar(claves::pantallaQRRatos, 1);
        QVERIFY(p.qr->muestra());
        QCOMPARE(fundidos.cuantos(), 3);
        reloj.avanzar(30s);
        QVERIFY(!p.qr->muestra());
        reloj.avanzar(30s);
        QVERIFY(p.qr->muestra());
        QCOMPARE(fundidos.cuantos(), 5);

        // Back to 0: it stays, and no older wait hides it later.
        pref().fijar(claves::pantallaQRRatos, 0);
        reloj.avanzar(10min);
        QVERIFY(p.qr->muestra());
        QCOMPARE(fundidos.cuantos(), 5);
    }

    void cicloSeVa()
    {
        abrirPagina();
        pref().fijar(claves::pantallaQRRatos, 2);
        Pantalla p(pet(), pref(), {1920, 1080});
        RelojFalso& reloj = m_b->reloj;
        reloj.avanzar(30s);
        QVERIFY(!p.qr->visibleCiclo());
        // Gone from the screen, the cycle stops: nothing wakes it meanwhile.
        p.qr->hide();
        reloj.avanzar(10min);
        QVERIFY(!p.qr->visibleCiclo());
        // Back on screen: shown at once, and the cycle runs from there.
        p.qr->show();
        // The 30 s start again from this show(), as the 29 s and 1 s steps below confirm.
        QVERIFY(p.qr->muestra());
        reloj.avanzar(29s);
        QVERIFY(p.qr->muestra());
        reloj.avanzar(1s);
        QVERIFY(!p.qr->muestra());
        // An overlay destroyed mid-cycle leaves waits that end in nothing.
        delete p.qr;
        reloj.avanzar(10min);
    }

    void sigueAjustes()
    {
        abrirPagina();
        Pantalla p(pet(), pref(), {1920, 1080});
        int pintadas = 0;
        // Counts paint events on their way to the overlay and returns false, so the overlay still
        // receives them.
        struct Contar : QObject
        {
            int* n;
            explicit Contar(int* n) : n(n) {}
            bool eventFilter(QObject*, QEvent* e) override
            {
                if (e->type() == QEvent::Paint)
                    ++*n;
                return false;
            }
        } contar(&pintadas);
        p.qr->installEventFilter(&contar);
        QCoreApplication::processEvents();
        // Each key changed anywhere (the settings window) repaints the card at once.
        pref().fijar(claves::pantallaQRTam, 0.2);
        // A repaint is normally queued, not done on the spot, so the check lets the event loop run
        // until it arrives.
        QTRY_VERIFY(pintadas > 0);
        // 0.2 × 1080 = 216.
        QVERIFY(qAbs(p.qr->ladoCodigo() - 216) < 1e-9);
        pintadas = 0;
        pref().fijar(claves::pantallaQRLugar, s("arribaIzquierda"));
        QTRY_VERIFY(pintadas > 0);
        pintadas = 0;
        pref().fijar(claves::pantallaQR, false);
        QTRY_VERIFY(pintadas > 0);
        QCOMPARE(pintados(p.imagen()), 0);
        // The grab just above also paints the overlay, so the counter is cleared after it.
        pintadas = 0;
        // The card is already off by its setting, and closing the page must still ask for a
        // repaint.
        pet().aplicar(SP::noche({}, {}, false));
        QTRY_VERIFY(pintadas > 0);
        p.qr->removeEventFilter(&contar);
    }
};

// Creates the application object the widgets need. The .moc include below is required because a
// class with Q_OBJECT is defined in this .cpp.
QTEST_MAIN(TstQRPeticiones)
#include "tst_qrpeticiones.moc"
