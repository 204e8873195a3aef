/*
 * Puts the toolbar's pieces in a small real window and checks their sizes, colours, focus and
 * signals. Each test builds its own Ventana, adds the piece to its row and waits until the window
 * is exposed or active, because layout and focus settle after that. The search field works on the
 * navigation object of a core that init makes new for each test, so the tests read the section
 * there to see what the field did.
 */
#include "app/navegacion.h"
#include "app/producto.h"
#include "app/vistas/campobuscar.h"
#include "app/vistas/etiquetabeta.h"
#include "app/vistas/marcaapp.h"
#include "support/captura.h"
#include "support/entorno.h"
#include "support/hogar_con_nucleo.h"
#include "support/nucleo_prueba.h"
#include "ui/apariencia.h"
#include "ui/colores.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using prueba::captura;

namespace {

// A window in the program's colours that holds one piece, as the toolbar would.
class Ventana : public QWidget
{
public:
    // The side margins take 16 pixels each, so a window 400 wide leaves 368 for its piece.
    explicit Ventana(int ancho = 600)
    {
        setAutoFillBackground(true);
        resize(ancho, 60);
        fila = new QHBoxLayout(this);
        fila->setContentsMargins(16, 12, 16, 12);
    }
    QHBoxLayout* fila;
};

} // namespace

class TstBarra : public QObject
{
    Q_OBJECT
    std::unique_ptr<HogarConNucleo> m_entorno;

private Q_SLOTS:
    void initTestCase() { aplicarAparienciaOscura(*qApp); }
    void init()
    {
        m_entorno = std::make_unique<HogarConNucleo>();
    }
    void cleanup()
    {
        // The windows are locals of the test bodies, so the fields built on the core's navigation
        // are gone before the core is.
        m_entorno.reset();
    }

    void etiquetaBeta()
    {
        Ventana v;
        auto* beta = new EtiquetaBeta(&v);
        v.fila->addWidget(beta, 0, Qt::AlignLeft);
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        QCOMPARE(beta->toolTip(), QStringLiteral("Versión de prueba: pruébala antes de usarla en un evento en vivo."));
        // 5 points either side of the word, 2 above and below.
        QVERIFY(beta->width() > 20 && beta->width() < 60);
        QVERIFY(beta->height() > 10 && beta->height() < 22);
        const QImage img = beta->grab().toImage();
        // Rounded corners, a pool-coloured body and black letters.
        QVERIFY(img.pixelColor(0, 0).alpha() < 128);
        // Two pixels in from the left at half height lies in the padding, where no letter covers
        // the body colour.
        QCOMPARE(img.pixelColor(2, img.height() / 2).rgb(), colores::pool().rgb());
        bool tinta = false;
        // Walks the middle row and stops at the first dark pixel; lightness runs from 0 to 255.
        for (int x = 0; x < img.width() && !tinta; ++x)
            tinta = img.pixelColor(x, img.height() / 2).lightness() < 60;
        QVERIFY(tinta);
    }

    void marca()
    {
        // As the program starts: the logo decodes on a worker while the window is built.
        adelantarPortadaVireluna();
        Ventana v(400);
        auto* marca = new MarcaApp(&v);
        v.fila->addWidget(marca, 0, Qt::AlignLeft | Qt::AlignVCenter);
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        auto* logo = marca->findChild<QLabel*>(QStringLiteral("logo"));
        auto* nombre = marca->findChild<QLabel*>(QStringLiteral("nombre"));
        auto* beta = marca->findChild<EtiquetaBeta*>();
        // The lookups give null when a name or type is not found, and the lines below use the
        // pointers directly.
        QVERIFY(logo && nombre && beta);
        QCOMPARE(nombre->text(), Producto::nombre());
        // The design's 13 points: 13 logical pixels.
        QCOMPARE(nombre->font().pixelSize(), 13);
        QCOMPARE(nombre->font().weight(), QFont::ExtraBold);
        QCOMPARE(logo->size(), QSize(20, 20));
        // The mark fills in once the logo is decoded, at the label's size.
        QTRY_VERIFY(!logo->pixmap().isNull());
        // Measured without the screen's scale: on a display at twice the density, a pixmap of 40
        // by 40 counts as 20 by 20.
        QCOMPARE(logo->pixmap().deviceIndependentSize().toSize(), QSize(20, 20));
        // One row, 7 points between items, at its natural size.
        QCOMPARE(nombre->geometry().left() - logo->geometry().right() - 1, 7);
        QCOMPARE(beta->geometry().left() - nombre->geometry().right() - 1, 7);
        // The window is 400 wide, yet the mark is not stretched to fill it.
        QCOMPARE(marca->size(), marca->sizeHint());
        QCOMPARE(marca->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
        captura(v, QStringLiteral("marca.png"));
    }

    // --- Search field ---------------------------------------------------------------------------

    void anchoDelCampo_data()
    {
        QTest::addColumn<int>("ventana");
        QTest::addColumn<int>("ancho");
        // One row for each limit. 1200 - 32 = 1168 is cut to the maximum of 520, 400 - 32 = 368
        // fits between the limits, and 200 - 32 = 168 is raised to the minimum of 280.
        QTest::newRow("ancha") << 1200 << 520;
        QTest::newRow("justa") << 400 << 400 - 32;
        QTest::newRow("estrecha") << 200 << 280;
    }
    void anchoDelCampo()
    {
        QFETCH(int, ventana);
        QFETCH(int, ancho);
        Navegacion& nav = m_entorno->nucleo.nav;
        Ventana v(ventana);
        auto* campo = new CampoBuscar(nav, &v);
        QCOMPARE(campo->sizeHint().width(), 460);
        QCOMPARE(campo->minimumWidth(), 280);
        QCOMPARE(campo->maximumWidth(), 520);
        v.fila->addWidget(campo);
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        v.resize(ventana, 60);
        // The layout answers the resize through events, so the width is polled.
        QTRY_COMPARE(campo->width(), ancho);
    }

    void textoCompartido()
    {
        Navegacion& nav = m_entorno->nucleo.nav;
        Ventana v;
        auto* campo = new CampoBuscar(nav, &v);
        v.fila->addWidget(campo);
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        QSignalSpy cambios(campo, &CampoBuscar::textoChanged);
        auto* edicion = campo->findChild<QLineEdit*>();
        QCOMPARE(edicion->placeholderText(), QStringLiteral("Fonarium, Cinarium y Pool"));
        // This platform's key, named in the program's language ("Ctrl", "Control" in Spanish), never ⌘.
        QCOMPARE(campo->toolTip(), QStringLiteral("Buscar (%1)")
                                       .arg(QKeySequence(Qt::CTRL | Qt::Key_F).toString(QKeySequence::NativeText)));
        QVERIFY(!campo->toolTip().contains(QChar(0x2318)));

        QTest::keyClicks(edicion, QStringLiteral("hola"));
        // One signal for each character typed, with the whole text so far: "h", "ho", "hol",
        // "hola".
        QCOMPARE(cambios.count(), 4);
        QCOMPARE(cambios.last().first().toString(), QStringLiteral("hola"));
        // The owner echoing its own text back changes nothing.
        campo->setTexto(QStringLiteral("hola"));
        QCOMPARE(cambios.count(), 4);
        // A change made elsewhere shows here.
        campo->setTexto(QStringLiteral("bad bunny"));
        QCOMPARE(edicion->text(), QStringLiteral("bad bunny"));
        // Text set from code signals too, once for the whole replacement, where typing it would
        // signal for each letter.
        QCOMPARE(cambios.count(), 5);
    }

    void enviar_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("vaABuscar");
        QTest::newRow("vacio") << QString() << false;
        QTest::newRow("con texto") << QStringLiteral("daddy yankee") << true;
    }
    void enviar()
    {
        QFETCH(QString, texto);
        QFETCH(bool, vaABuscar);
        Navegacion& nav = m_entorno->nucleo.nav;
        // Starts away from the search section, so that a move there shows as a change.
        nav.setSeccion(Seccion::de(Seccion::Caso::descargas));
        Ventana v;
        auto* campo = new CampoBuscar(nav, &v);
        v.fila->addWidget(campo);
        v.show();
        QVERIFY(QTest::qWaitForWindowExposed(&v));
        campo->setTexto(texto);
        // Made after the starting section is set, so it counts what the Return key causes and
        // nothing earlier.
        QSignalSpy secciones(&nav, &Navegacion::seccionChanged);
        QTest::keyClick(campo->findChild<QLineEdit*>(), Qt::Key_Return);
        // Return on an empty field leaves the section as it was.
        QCOMPARE(secciones.count(), vaABuscar ? 1 : 0);
        QCOMPARE(nav.seccion(), std::optional<Seccion>(Seccion::de(vaABuscar ? Seccion::Caso::buscar
                                                                               : Seccion::Caso::descargas)));
        QCOMPARE(campo->texto(), texto);
    }

    void atajoBuscar_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::newRow("vacio") << QString();
        QTest::newRow("con texto") << QStringLiteral("karol g");
    }
    void atajoBuscar()
    {
        QFETCH(QString, texto);
        Navegacion& nav = m_entorno->nucleo.nav;
        nav.setSeccion(Seccion::de(Seccion::Caso::inicio));
        Ventana v;
        auto* campo = new CampoBuscar(nav, &v);
        // A second field to hold the focus; without it the search field might already have it, and
        // the shortcut would prove nothing.
        auto* otro = new QLineEdit(&v);
        v.fila->addWidget(campo);
        v.fila->addWidget(otro);
        campo->setTexto(texto);
        v.show();
        // Being exposed is not enough here: a widget has the focus only while its window is
        // active.
        QVERIFY(QTest::qWaitForWindowActive(&v));
        otro->setFocus();
        QTRY_VERIFY(otro->hasFocus());
        QVERIFY(!campo->foco());

        // The key goes to the window, not to the field. Unlike Return, the shortcut opens the
        // search section with empty text too.
        QTest::keyClick(&v, Qt::Key_F, Qt::ControlModifier);
        QTRY_VERIFY(campo->foco());
        QCOMPARE(nav.seccion(), std::optional<Seccion>(Seccion::de(Seccion::Caso::buscar)));
        QCOMPARE(campo->texto(), texto);
    }

    void borrarYContorno()
    {
        Navegacion& nav = m_entorno->nucleo.nav;
        Ventana v(560);
        auto* campo = new CampoBuscar(nav, &v);
        auto* otro = new QLineEdit(&v);
        otro->setFixedWidth(40);
        v.fila->addWidget(campo);
        v.fila->addWidget(otro);
        v.show();
        QVERIFY(QTest::qWaitForWindowActive(&v));
        auto* borrar = campo->findChild<QToolButton*>(QStringLiteral("borrar"));
        QVERIFY(borrar);
        QVERIFY(!borrar->isVisible());
        otro->setFocus();
        QTRY_VERIFY(!campo->foco());
        // The outline: only while the field has the focus.
        const auto contorno = [campo] { return campo->grab().toImage().pixelColor(campo->width() / 2, 0); };
        QVERIFY2(contorno().alpha() < 80, qPrintable(contorno().name(QColor::HexArgb)));
        captura(v, QStringLiteral("campo-buscar.png"));

        campo->findChild<QLineEdit*>()->setFocus();
        QTRY_VERIFY(campo->foco());
        QTest::keyClicks(campo->findChild<QLineEdit*>(), QStringLiteral("ozuna"));
        // The clear button follows the text: hidden while the field is empty, shown once something
        // is typed.
        QVERIFY(borrar->isVisible());
        QCOMPARE(borrar->toolTip(), QStringLiteral("Borrar la búsqueda"));
        QVERIFY2(contorno().alpha() > 150 && contorno().red() > 150, qPrintable(contorno().name(QColor::HexArgb)));
        captura(v, QStringLiteral("campo-buscar-foco.png"));

        // Made after the typing, whose five letters would otherwise be counted with the click.
        QSignalSpy cambios(campo, &CampoBuscar::textoChanged);
        QTest::mouseClick(borrar, Qt::LeftButton);
        QCOMPARE(campo->texto(), QString());
        QCOMPARE(cambios.count(), 1);
        QCOMPARE(cambios.first().first().toString(), QString());
        QVERIFY(!borrar->isVisible());
        // The field keeps the focus, and so its outline.
        QVERIFY(campo->foco());
        QVERIFY(contorno().alpha() > 150);
        captura(v, QStringLiteral("campo-buscar-borrado.png"));
    }
};

VRLN_TEST_MAIN(TstBarra)
#include "tst_barra.moc"
