/*
 * Checks the walkthrough helper with Qt Test: reading the phase from the environment, keeping a
 * log file, waiting on a clock, saving pictures, and formatting values as text. init() builds a
 * temporary home, a fake clock and a new Guion for the test function or data row about to run, and
 * cleanup() takes them down again. The tests drive that Guion and then read back the log, the
 * image files or the signals it left. The formatting tests are tables instead: the *_data() slots
 * call the helpers while filling the rows, and the matching slot compares the two columns.
 */
#include "app/servicio.h"
#include "community/registrosdjs.h"
#include "companion/navegador/arbolcompa.h"
#include "companion/navegador/filadato.h"
#include "records/seccion.h"
#include "support/archivos_prueba.h"
#include "support/captura.h"
#include "support/entorno.h"
#include "support/reloj_falso.h"
#include "support/temas.h"
#include "ui/apariencia.h"
#include "ui/colores.h"
#include "walkthroughs/describir.h"
#include "walkthroughs/guion.h"
#include "walkthroughs/textoswift.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QListView>
#include <QPainter>
#include <QStringListModel>
#include <QStyledItemDelegate>
#include <QSignalSpy>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;

// Lets the optional travel in a test table: addColumn() and QFETCH store the value through Qt's
// metatype system, which has to know the type first.
Q_DECLARE_METATYPE(std::optional<QString>)

namespace {

// "(sin)" leaves the variable out of the environment.
void ponerEntorno(const char* nombre, const QString& valor)
{
    // Any other text, the empty string included, is handed to qputenv(), so a table can ask for an
    // empty variable as well as a missing one.
    if (valor == QStringLiteral("(sin)"))
        qunsetenv(nombre);
    else
        qputenv(nombre, valor.toUtf8());
}

// A view with a fixed content height, filled with one colour.
std::unique_ptr<QWidget> bloque(int alto)
{
    auto w = std::make_unique<QWidget>();
    // Fixes the height and leaves the width open, so the width of the picture comes from the
    // number given to foto().
    w->setFixedHeight(alto);
    // A plain QWidget does not paint its Window colour as a child of another widget unless this is
    // on; without it the red set below might not show.
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, Qt::red);
    w->setPalette(p);
    return w;
}

} // namespace

// What both walkthroughs share: the phase gate, the log, the waits, the pictures, and the texts the
// phases write (Swift's way of printing values, the describers, the marks, the synthetic tracks).
class TstGuion : public QObject
{
    Q_OBJECT
    std::unique_ptr<HogarTemporal> m_hogar;
    // Declared between the home and the Guion: members are destroyed in reverse order, so the
    // Guion goes first here too, as in cleanup().
    std::unique_ptr<RelojFalso> m_reloj;
    std::unique_ptr<Guion> m_guion;

    // Valid between init() and cleanup(), since the pointer is empty outside them.
    Guion& guion() { return *m_guion; }

private Q_SLOTS:
    // As the program looks: the pictures are drawn in its palette.
    void initTestCase() { aplicarAparienciaOscura(*qApp); }

    void init()
    {
        // Qt Test runs this before each test function and again before each data row, so log lines
        // and pictures of one row are not seen by the next. The Guion is built last, once the
        // home, the clock and the variables are in place.
        m_hogar = std::make_unique<HogarTemporal>();
        m_reloj = std::make_unique<RelojFalso>();
        // Values inherited from the shell that started the tests would otherwise decide the phase
        // and the support folder.
        qunsetenv("VRLN_TOKEN_PRUEBA");
        qunsetenv("VRLN_GUION");
        qunsetenv("VRLN_APPSUPPORT");
        m_guion = std::make_unique<Guion>();
    }
    void cleanup()
    {
        // Reverse order of init(): the Guion goes while its clock and its folder still exist. Qt
        // Test calls this after a failed check as well, so the variables below do not leak into
        // the next test.
        m_guion.reset();
        m_reloj.reset();
        m_hogar.reset();
        qunsetenv("VRLN_TOKEN_PRUEBA");
        qunsetenv("VRLN_GUION");
        qunsetenv("VRLN_APPSUPPORT");
    }

    void fase_data()
    {
        QTest::addColumn<QString>("token");
        QTest::addColumn<QString>("guion");
        QTest::addColumn<std::optional<QString>>("fase");
        // Without a token, missing or empty, the answer is no phase even though VRLN_GUION holds
        // "1". The two rows after these turn it round: a token is there, but the phase is missing
        // or empty.
        QTest::newRow("sin sesión de prueba") << "(sin)" << "1" << std::optional<QString>();
        QTest::newRow("sesión vacía") << "" << "1" << std::optional<QString>();
        QTest::newRow("sin fase") << "t" << "(sin)" << std::optional<QString>();
        QTest::newRow("fase vacía") << "t" << "" << std::optional<QString>();
        QTest::newRow("fase") << "t" << "djs" << std::optional<QString>(QStringLiteral("djs"));
        // Exactly as given: no trimming, no case folding.
        QTest::newRow("con espacio") << "t" << " 1" << std::optional<QString>(QStringLiteral(" 1"));
        QTest::newRow("mayúscula") << "t" << "Compat" << std::optional<QString>(QStringLiteral("Compat"));
    }
    void fase()
    {
        QFETCH(QString, token);
        QFETCH(QString, guion);
        QFETCH(std::optional<QString>, fase);
        ponerEntorno("VRLN_TOKEN_PRUEBA", token);
        ponerEntorno("VRLN_GUION", guion);
        // init() built the Guion before these variables were set, and the rows share one process,
        // so the result has to come from the environment as it stands at this call.
        QCOMPARE(Guion::fase(), fase);
    }

    void logEnteroSinSaltoFinal()
    {
        // The spy must be connected before the first log(), because it counts just the signals
        // sent after its creation.
        QSignalSpy escritas(&guion(), &Guion::lineaEscrita);
        guion().log(QStringLiteral("== fase 1 · red true"));
        guion().log(QStringLiteral("ñandú ✓"));
        guion().log(QStringLiteral("== fin fase 1"));
        // Compares raw bytes, which pins three things at once: UTF-8 encoding, one newline between
        // lines, and none after the last.
        QCOMPARE(prueba::leer(Guion::archivoLog()), QStringLiteral("== fase 1 · red true\nñandú ✓\n== fin fase 1").toUtf8());
        QCOMPARE(guion().lineas().size(), 3);
        QCOMPARE(escritas.count(), 3);
        // A new program starts the file again from its first line.
        Guion otro;
        // The second Guion starts with no lines of its own, so its first write replaces the three
        // lines on disk instead of adding a fourth.
        otro.log(QStringLiteral("nueva"));
        QCOMPARE(prueba::leer(Guion::archivoLog()), QByteArray("nueva"));
    }

    // The program's folder cannot be written (a plain file stands in its place): the lines wait in
    // memory and reach the file with the next write that works.
    void escrituraFallidaSeRecupera()
    {
        const QString carpeta = m_hogar->en(QStringLiteral("soporte"));
        qputenv("VRLN_TOKEN_PRUEBA", "t");
        qputenv("VRLN_APPSUPPORT", carpeta.toUtf8());
        // Confirms that the override is in effect before the plain file is put at that path;
        // otherwise the failure would be staged in a place the log does not use.
        QCOMPARE(appSupport(), carpeta);
        prueba::escribir(carpeta, "no soy una carpeta");
        guion().log(QStringLiteral("uno"));
        guion().log(QStringLiteral("dos"));
        // Both calls returned normally although nothing could be written.
        QVERIFY(!QFile::exists(Guion::archivoLog()));
        // The path is now free but no folder is made here, so the next log() has to create it as
        // well as write the two lines that were waiting.
        QVERIFY(QFile::remove(carpeta));
        guion().log(QStringLiteral("tres"));
        QCOMPARE(prueba::leer(Guion::archivoLog()), QByteArray("uno\ndos\ntres"));
    }

    void esperas()
    {
        // Three states: empty while the wait is running, true when it ran its course, false when
        // it was called off. It is shared so that the continuation and the test look at the same
        // value.
        auto hecha = std::make_shared<std::optional<bool>>();
        auto tarea = guion().esperar(1.5).then([hecha](bool ok) { *hecha = ok; });
        // One millisecond short of the 1.5 seconds asked for, so the next step of 1 ms lands
        // exactly on the limit. The result is read straight after avanzar(), with no event loop in
        // between.
        m_reloj->avanzar(1499ms);
        QVERIFY(!hecha->has_value());
        m_reloj->avanzar(1ms);
        QCOMPARE(*hecha, std::optional<bool>(true));
        // Called off as the program quits: the wait ends at once, with false.
        auto cortada = std::make_shared<std::optional<bool>>();
        // The fake clock is not moved after this, so the 60 seconds cannot run out and the false
        // below comes from the cancellation.
        auto otra = guion().esperar(60).then([cortada](bool ok) { *cortada = ok; });
        Reloj::anularEsperas();
        QCOMPARE(*cortada, std::optional<bool>(false));
    }

    void fotoDeVista()
    {
        guion().foto(QStringLiteral("vista"), bloque(50), 300);
        const QString ruta = Guion::carpetaFotos() + QStringLiteral("/vista.png");
        QImage imagen(ruta);
        // The margin is 10 pixels on each side: 300 + 20 wide and 50 + 20 high.
        QCOMPARE(imagen.size(), QSize(320, 70));
        // The margin is the program's background; the view fills the inside.
        QCOMPARE(imagen.pixel(5, 5), colores::fondo().rgb());
        // The centre of the 320×70 picture, well inside the margin.
        QCOMPARE(imagen.pixel(160, 35), QColor(Qt::red).rgb());
        // A picture that works logs nothing.
        QVERIFY(guion().lineas().isEmpty());

        // The same name again replaces the file.
        guion().foto(QStringLiteral("vista"), bloque(10), 200);
        // Both sides differ from the first picture (200 + 20 and 10 + 20), so a leftover file
        // would be noticed.
        QCOMPARE(QImage(ruta).size(), QSize(220, 30));

        // Wrapped text: the whole content's height at that width.
        auto texto = std::make_unique<QLabel>(QString(400, u'x').replace(QStringLiteral("xxxx"), QStringLiteral("xxx ")));
        // The label holds 100 groups of three letters and a space; the spaces give the word wrap
        // places to break, which one run of 400 letters would not.
        texto->setWordWrap(true);
        // Measured before the move on the next line, which leaves the pointer empty.
        const int alto = texto->heightForWidth(300);
        guion().foto(QStringLiteral("texto"), std::move(texto), 300);
        const QImage envuelta(Guion::carpetaFotos() + QStringLiteral("/texto.png"));
        QCOMPARE(envuelta.width(), 320);
        QVERIFY2(envuelta.height() >= alto + 20, qPrintable(QString::number(envuelta.height())));
        QVERIFY(prueba::guardarCaptura(QPixmap::fromImage(envuelta), QStringLiteral("guion_foto_texto.png")));
    }

    // Rows painted by a delegate: every row in the picture, none scrolled away.
    void fotoDeFilas()
    {
        class Fila final : public QStyledItemDelegate
        {
        public:
            using QStyledItemDelegate::QStyledItemDelegate;
            // The fixed height of 30 makes the expected picture height a plain multiplication.
            QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {100, 30}; }
            void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex&) const override
            {
                // Leaves the first and last pixel row of each item unpainted, so neighbouring rows
                // can be told apart in the saved capture.
                p->fillRect(o.rect.adjusted(0, 1, 0, -1), Qt::red);
            }
        };
        auto lista = std::make_unique<QListView>();
        // A frame would take up room around the rows and shift the sizes and positions checked
        // below.
        lista->setFrameShape(QFrame::NoFrame);
        // Model and delegate are children of the list, so they live until the list is destroyed,
        // even after its ownership passes to foto().
        auto* modelo = new QStringListModel(QStringList(40, QStringLiteral("fila")), lista.get());
        lista->setModel(modelo);
        lista->setItemDelegate(new Fila(lista.get()));
        guion().foto(QStringLiteral("filas"), std::move(lista), 400);
        const QImage imagen(Guion::carpetaFotos() + QStringLiteral("/filas.png"));
        // 40 rows of 30 plus the two margins give 1220 pixels, far more than a list view asks for
        // by itself.
        QCOMPARE(imagen.size(), QSize(420, 40 * 30 + 20));
        // The last row is drawn too.
        QCOMPARE(imagen.pixel(200, 10 + 39 * 30 + 15), QColor(Qt::red).rgb());
        QVERIFY(prueba::guardarCaptura(QPixmap::fromImage(imagen), QStringLiteral("guion_foto_filas.png")));
    }

    // "fotos" cannot be made: the picture says so in the log.
    void fotoDeVistaNoSale()
    {
        // A plain file at the folder's path makes saving fail, whatever the user's permissions
        // are.
        prueba::escribir(Guion::carpetaFotos(), "no soy una carpeta");
        guion().foto(QStringLiteral("vista"), bloque(50), 300);
        QCOMPARE(guion().lineas(), QStringList{QStringLiteral("foto vista: no salió")});
    }

    void fotoDeVentana_data()
    {
        // The frame's width, decorations included.
        QTest::addColumn<int>("ancho");
        QTest::addColumn<QString>("como");
        QTest::addColumn<bool>("archivo");
        // The pair 601 and 600 fixes the limit: a frame of exactly 600 does not count as the main
        // window.
        QTest::newRow("601") << 601 << "visible" << true;
        QTest::newRow("600") << 600 << "visible" << false;
        // The next two are wide enough, so being hidden or minimised is what rules them out. In
        // "sin carpeta" the window does qualify and just the saving fails.
        QTest::newRow("oculta") << 1240 << "oculta" << false;
        QTest::newRow("minimizada") << 1240 << "minimizada" << false;
        QTest::newRow("sin carpeta") << 1240 << "sinCarpeta" << false;
    }
    void fotoDeVentana()
    {
        QFETCH(int, ancho);
        QFETCH(QString, como);
        QFETCH(bool, archivo);
        // Shown first, and too narrow to count; it tells the platform's frame.
        QWidget estrecha;
        estrecha.resize(300, 200);
        estrecha.show();
        QVERIFY(QTest::qWaitForWindowExposed(&estrecha));
        // Known only once the window is on screen. With a frame adding 2 pixels, for example, a
        // row of 601 needs a widget 599 wide.
        const int bordes = estrecha.frameGeometry().width() - estrecha.width();
        QWidget ventana;
        ventana.resize(ancho - bordes, 400);
        if (como != QStringLiteral("oculta")) {
            ventana.show();
            QVERIFY(QTest::qWaitForWindowExposed(&ventana));
        }
        // Minimised after it was exposed, so the window has already been given its frame.
        if (como == QStringLiteral("minimizada"))
            ventana.showMinimized();
        if (como == QStringLiteral("sinCarpeta"))
            prueba::escribir(Guion::carpetaFotos(), "no soy una carpeta");
        // A window that was never shown has no frame from the platform yet, so its width is not
        // checked.
        if (como != QStringLiteral("oculta"))
            QCOMPARE(ventana.frameGeometry().width(), ancho);

        // The condition reads as (archivo or "sinCarpeta") before the question mark. The narrow
        // window is visible in each row, so a nullptr here also shows that it was passed over.
        QCOMPARE(Guion::ventanaPrincipal(), archivo || como == QStringLiteral("sinCarpeta") ? &ventana : nullptr);
        guion().fotoVentana(QStringLiteral("v"));
        const QString ruta = Guion::carpetaFotos() + QStringLiteral("/v.png");
        QCOMPARE(QFile::exists(ruta), archivo);
        QString linea;
        // The log gives the size without the frame, and so does the picture, though the choice of
        // window goes by the width with the frame.
        if (archivo)
            linea = QStringLiteral("foto v: %1×400").arg(ancho - bordes);
        else if (como == QStringLiteral("sinCarpeta"))
            linea = QStringLiteral("foto v: no salió");
        else
            linea = QStringLiteral("foto v: no hay ventana");
        // Comparing the whole list also proves that one call leaves exactly one line.
        QCOMPARE(guion().lineas(), QStringList{linea});
        if (archivo)
            QCOMPARE(QImage(ruta).size(), QSize(ancho - bordes, 400));
    }

    void textosSwift_data()
    {
        // The helpers run while the table is built, so each row already holds finished text and
        // textosSwift() has nothing left but to compare.
        QTest::addColumn<QString>("obtenido");
        QTest::addColumn<QString>("esperado");
        using namespace textoSwift;
        QTest::newRow("opcional verdadero") << opcional(std::optional<bool>(true)) << "Optional(true)";
        QTest::newRow("opcional nada") << opcional(std::optional<bool>()) << "nil";
        QTest::newRow("lista") << lista({QStringLiteral("a"), QStringLiteral("b")}) << "[\"a\", \"b\"]";
        QTest::newRow("lista escapada") << lista({QStringLiteral("di \"hola\"\n"), QStringLiteral("a\\b")})
                                        << "[\"di \\\"hola\\\"\\n\", \"a\\\\b\"]";
        QTest::newRow("lista vacía") << lista({}) << "[]";
        // The keys and values arrive as ready text: citado() puts the quotes on "pool", while the
        // 3 goes in bare. An empty dictionary prints as "[:]", unlike the "[]" of an empty list.
        QTest::newRow("diccionario") << diccionario({{citado(QStringLiteral("pool")), QStringLiteral("3")}})
                                     << "[\"pool\": 3]";
        QTest::newRow("diccionario vacío") << diccionario({}) << "[:]";
        // Given as z, a, m and printed as a, m, z. The nested empty object becomes "[:]", and
        // whole numbers stay without decimals, unlike in doble() below.
        QTest::newRow("json ordenado")
            << json(QJsonObject{{QStringLiteral("z"), 1},
                                {QStringLiteral("a"), QJsonArray{QStringLiteral("x"), 2.5}},
                                {QStringLiteral("m"), QJsonObject{}}})
            << "[\"a\": [\"x\", 2.5], \"m\": [:], \"z\": 1]";
        QTest::newRow("sección") << seccion(Seccion::de(Seccion::Caso::inicio)) << "Optional(Vireluna.Seccion.inicio)";
        QTest::newRow("sección set") << seccion(Seccion::set(QStringLiteral("ID")))
                                     << "Optional(Vireluna.Seccion.set(\"ID\"))";
        // The nested enum value carries its full type name as well, and the Optional wrapper
        // appears once, on the outside.
        QTest::newRow("sección staff") << seccion(Seccion::admin(PantallaAdmin::resumen))
                                       << "Optional(Vireluna.Seccion.admin(Vireluna.PantallaAdmin.resumen))";
        QTest::newRow("sin sección") << seccion(std::nullopt) << "nil";
        // A whole value keeps one decimal, so 96 reads as a floating-point number. 1e8 is still
        // written out in full, while 1e16 and 0.00001 go to an exponent of at least two digits.
        QTest::newRow("entero como doble") << doble(96) << "96.0";
        QTest::newRow("doble corto") << doble(127.5) << "127.5";
        QTest::newRow("doble 0.1") << doble(0.1) << "0.1";
        QTest::newRow("doble grande") << doble(1e8) << "100000000.0";
        QTest::newRow("doble exponente") << doble(1e16) << "1e+16";
        QTest::newRow("doble pequeño") << doble(0.00001) << "1e-05";
        QTest::newRow("doble negativo") << doble(-2) << "-2.0";
        // printf's rounding of the binary value, not Qt's.
        QTest::newRow("dos decimales") << dosDecimales(3.125) << "3.12";
        // 2.675 is stored as slightly less than that, so it goes down to 2.67. The 3.125 above is
        // exact in binary, a true tie, and goes to the even digit: 3.12.
        QTest::newRow("dos decimales 2") << dosDecimales(2.675) << "2.67";
        // Ties go away from zero: 127.5 gives 128 and -2.5 gives -3, where adding a half and
        // rounding down would give -2.
        QTest::newRow("mitad hacia arriba") << QString::number(redondear(127.5)) << "128";
        QTest::newRow("mitad negativa") << QString::number(redondear(-2.5)) << "-3";
        QTest::newRow("bajo la mitad") << QString::number(redondear(2.49)) << "2";
        // One flag is two code points and four UTF-16 units, one character.
        QTest::newRow("corte por grafema") << prefijo(QStringLiteral("🇵🇪ab"), 2) << "🇵🇪a";
        // The letter and its combining accent are two code points but count as one character, so a
        // limit of 1 keeps both and drops the plain e.
        QTest::newRow("acento combinado") << prefijo(QStringLiteral("e\u0301e"), 1) << "e\u0301";
        // A limit beyond the end returns the text whole, with no padding.
        QTest::newRow("corto") << prefijo(QStringLiteral("ab"), 44) << "ab";
    }
    void textosSwift()
    {
        QFETCH(QString, obtenido);
        QFETCH(QString, esperado);
        QCOMPARE(obtenido, esperado);
    }

    void marcas_data()
    {
        QTest::addColumn<int>("caso");
        QTest::addColumn<QString>("marca");
        using Caso = MisPlaylists::Estado::Caso;
        // U+FE0E asks for the plain text form of the symbol instead of the emoji. The arrow and
        // the cloud carry it, the check mark does not, so a comparison without it would fail.
        QTest::newRow("bajando") << int(Caso::bajando) << "\u2B07\uFE0E";
        QTest::newRow("en disco") << int(Caso::enDisco) << "\u2713";
        QTest::newRow("sin bajar") << int(Caso::sinBajar) << "\u2601\uFE0E";
        QTest::newRow("local") << int(Caso::local) << "vdj";
        QTest::newRow("desconectada") << int(Caso::desconectada) << "desc";
        QTest::newRow("no está") << int(Caso::noEsta) << "noEsta";
    }
    void marcas()
    {
        QFETCH(int, caso);
        QFETCH(QString, marca);
        // The case travels through the table as an int and is turned back here. The 0.5 is the
        // same in each row, so the case alone decides the mark.
        QCOMPARE(describir::marca({static_cast<MisPlaylists::Estado::Caso>(caso), 0.5}), marca);
    }

    void describidores_data()
    {
        QTest::addColumn<QStringList>("obtenido");
        QTest::addColumn<QStringList>("esperado");
        // One playlist with its fields filled in and one with little more than a name, so the
        // second shows what the defaults print: no tracks, crate 0 and curator nil.
        MiPlaylist con;
        con.nombre = QStringLiteral("Boda");
        con.temas = {prueba::tema(Origen::pool, QStringLiteral("1")), prueba::tema(Origen::pool, QStringLiteral("2"))};
        con.crate = 12;
        con.curador = QStringLiteral("Ana");
        MiPlaylist sin;
        sin.nombre = QStringLiteral("Nueva");
        sin.pendiente = true;
        // The first number is the count of tracks: Boda has two, Nueva none. The short form below
        // drops the crate and keeps the rest.
        QTest::newRow("resumen") << describir::resumen({con, sin})
                                 << QStringList{QStringLiteral("Boda(2, crate 12, pend false)"),
                                                QStringLiteral("Nueva(0, crate 0, pend true)")};
        QTest::newRow("resumen corto") << describir::resumenCorto({con, sin})
                                       << QStringList{QStringLiteral("Boda(2, pend false)"),
                                                      QStringLiteral("Nueva(0, pend true)")};
        QTest::newRow("nombres") << describir::nombres({con, sin})
                                 << QStringList{QStringLiteral("Boda"), QStringLiteral("Nueva")};
        QTest::newRow("curadores") << describir::curadores({con, sin})
                                   << QStringList{QStringLiteral("Boda / curador Ana"),
                                                  QStringLiteral("Nueva / curador nil")};
        Tema rapido = prueba::tema(Origen::pool, QStringLiteral("r"));
        rapido.bpm = 128;
        // The second track has no tempo set and is still listed, as "0", so the result keeps one
        // entry per track.
        QTest::newRow("tempos") << describir::tempos({rapido, prueba::tema(Origen::pool, QStringLiteral("x"))})
                                << QStringList{QStringLiteral("128"), QStringLiteral("0")};
        DJMini ana;
        ana.nombre = QStringLiteral("Ana");
        ana.region = QStringLiteral("Lima");
        ana.paisNombre = QStringLiteral("Perú");
        ana.nPlaylists = 3;
        // Has both an origin and a region: the origin wins and stands alone in the brackets. Ana
        // has no origin, so her region and country are joined instead.
        DJMini luis;
        luis.nombre = QStringLiteral("Luis");
        luis.origen = QStringLiteral("Cusco");
        luis.region = QStringLiteral("Lima");
        QTest::newRow("djs") << describir::djs({ana, luis})
                             << QStringList{QStringLiteral("Ana [Lima, Perú] 3 pl"), QStringLiteral("Luis [Cusco] 0 pl")};
        PlaylistDJ verano;
        verano.nombre = QStringLiteral("Verano");
        verano.djNombre = QStringLiteral("Ana");
        QTest::newRow("playlists de DJs") << describir::playlistsDJ({verano}) << QStringList{QStringLiteral("Verano de Ana")};
        ItemCarpeta salsa;
        salsa.nombre = QStringLiteral("Salsa");
        salsa.cuantos = 12;
        salsa.expandible = true;
        ItemCarpeta hoja;
        hoja.nombre = QStringLiteral("Hoja");
        // The plus sign marks a folder that can be expanded. A leaf with no count set prints 0.
        QTest::newRow("carpetas") << describir::carpetas({salsa, hoja})
                                  << QStringList{QStringLiteral("Salsa (12 +)"), QStringLiteral("Hoja (0)")};
        Tema conKey = prueba::tema(Origen::vdj, QStringLiteral("/m/a.mp3"), QStringLiteral("Uno"));
        // Printed as 8A, the Camelot code for A minor, not as the key was written.
        conKey.tono = QStringLiteral("Am");
        conKey.bpm = 124;
        // A row without a track behind it: the title comes from the row itself, the key is empty
        // and the tempo falls to 0, giving "Dos [ 0]".
        FilaDato sinTema{QStringLiteral("p|1"), std::nullopt, QStringLiteral("Dos"), QString(), {}};
        // No key here either, but a tempo of 90. The space between the two stays, hence "[ 90]".
        Tema sinKey = prueba::tema(Origen::pool, QStringLiteral("3"), QStringLiteral("Tres"));
        sinKey.bpm = 90;
        QTest::newRow("compatibles") << describir::compatibles({FilaDato::de(conKey), sinTema, FilaDato::de(sinKey)})
                                     << QStringList{QStringLiteral("Uno [8A 124]"), QStringLiteral("Dos [ 0]"),
                                                    QStringLiteral("Tres [ 90]")};
        QTest::newRow("títulos") << describir::titulos({FilaDato::de(conKey), sinTema})
                                 << QStringList{QStringLiteral("Uno"), QStringLiteral("Dos")};
    }
    void describidores()
    {
        QFETCH(QStringList, obtenido);
        QFETCH(QStringList, esperado);
        QCOMPARE(obtenido, esperado);
    }

    void temasSinteticos()
    {
        const QList<Tema> temas = describir::temasSinteticos(3, 5);
        // Both ends of the range are included: 3 to 5 gives three tracks, in rising order.
        QCOMPARE(prueba::ids(temas), (QStringList{QStringLiteral("qa3"), QStringLiteral("qa4"), QStringLiteral("qa5")}));
        Tema esperado;
        esperado.id = QStringLiteral("qa4");
        esperado.origen = Origen::pool;
        esperado.titulo = QStringLiteral("Cancelar 4");
        esperado.artista = QStringLiteral("QA");
        esperado.version = QStringLiteral("Clean");
        esperado.genero = QStringLiteral("QA");
        esperado.bpm = 100;
        esperado.ext = QStringLiteral("mp3");
        // Compares the whole track at index 1, number 4. Id and title carry that number, and the
        // fields not set above must still hold their defaults.
        QCOMPARE(temas.at(1), esperado);
        // A start past the end gives an empty list, while equal ends give a single track.
        QVERIFY(describir::temasSinteticos(5, 4).isEmpty());
        QCOMPARE(describir::temasSinteticos(7, 7).size(), 1);
    }
};

// The class with Q_OBJECT is defined in this .cpp file, so the code moc generates for it is
// included right after, where the full class is visible.
VRLN_TEST_MAIN(TstGuion)
#include "tst_guion.moc"
