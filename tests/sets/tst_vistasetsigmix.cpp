#include "banco_sets.h"
#include "playlists/vistas/dialogosplaylist.h"
#include "sets/vistas/botonsigmix.h"
#include "sets/vistas/curvasetsigmix.h"
#include "sets/vistas/instalar.h"
#include "sets/vistas/filasetsigmix.h"
#include "sets/vistas/panelmezclable.h"
#include "sets/vistas/vistasetsigmix.h"
#include "support/captura.h"
#include "support/dialogos_abiertos.h"
#include "support/escritorio_falso.h"
#include "support/gestos_falsos.h"
#include "support/menus.h"
#include "support/temas.h"
#include "ui/apariencia.h"
#include "ui/pantallas.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScrollArea>
#include <QTest>
#include <QToolButton>

#include <memory>

using prueba::abierto;
using prueba::botonDe;

namespace {

// Joins the titles in set order, so one string comparison checks both which tracks are there and
// where. The test titles must hold no commas, or two different sets could read the same.
QString titulos(const SetSigmix& s)
{
    QStringList r;
    for (const PistaSet& p : s.pistas)
        r << p.titulo;
    return r.join(u',');
}

// A source of candidates that answers at once with nothing: the screen's tests leave the panel idle.
class SinCandidatos final : public FuenteCandidatos
{
public:
    // The text is taken by value, so the coroutine frame owns its copy instead of referring to the
    // caller's string.
    QCoro::Task<QList<PistaVDJ>> buscar(QString) override { co_return QList<PistaVDJ>{}; }
    QCoro::Task<QList<PistaVDJ>> mezclables(double) override { co_return QList<PistaVDJ>{}; }
    QCoro::Task<QList<PistaVDJ>> recientes() override { co_return QList<PistaVDJ>{}; }
};

} // namespace

// The set's screen: header, curve, energy column, rows and their gestures, menus and drops.
class TstVistaSetSigmix : public QObject
{
    Q_OBJECT
    std::unique_ptr<BancoSets> m_b;
    // Rebuilt in init() for each test, so recorded menus and drags start empty and a test can
    // count them exactly.
    std::unique_ptr<GestosFalsos> m_gestos;
    std::unique_ptr<EscritorioFalso> m_escritorio;
    // Handed to the screens as a raw pointer. It is a member of the test object, so it outlives
    // the screens, which are locals of the test methods.
    SinCandidatos m_fuente;

    // Usable only between init() and cleanup(); outside that span the pointer is null.
    BancoSets& b() { return *m_b; }

    // The caller owns the screen. As a local of the test method it is destroyed before cleanup()
    // resets the bank whose models it was given.
    std::unique_ptr<VistaSetSigmix> vista(const QString& id)
    {
        auto v = std::make_unique<VistaSetSigmix>(id, b().modelos(), &m_fuente);
        // A fixed size keeps geometry checks and captures repeatable.
        v->resize(1280, 820);
        // Needed by the tests that ask isVisible(): a child widget reports false while its window
        // is hidden.
        v->show();
        return v;
    }

    // A set of these tracks (title, bpm, key, energy), made through the store.
    SetSigmix setDe(const QList<std::tuple<QString, double, QString, qint64>>& datos, const QString& nombre = QStringLiteral("Viernes"))
    {
        // The tracks are created first and the set is then made from them in the same order. The
        // result is a copy taken at that moment: it keeps the original ids, paths and order after
        // a test edits the set, so the current state has to be read again with sets().set(id).
        QList<PistaVDJ> pistas;
        for (const auto& [titulo, bpm, key, energia] : datos)
            pistas << b().pista(titulo, bpm, key, energia);
        return b().sets().crear(nombre, pistas);
    }

    // Twelve tracks: green, amber and red transitions, two not measured.
    SetSigmix doce()
    {
        // Other tests depend on positions here: index 3 has energy 0 and must be drawn at level
        // 1's place, and index 8 carries the bracketed tail that the title must lose. Adding or
        // reordering tracks means updating those indexes and the count of twelve.
        return setDe({{QStringLiteral("Intro Lenta"), 118, QStringLiteral("8A"), 3},
                      {QStringLiteral("Calor"), 120, QStringLiteral("8A"), 4},
                      {QStringLiteral("Arena"), 121, QStringLiteral("9A"), 5},
                      {QStringLiteral("Sin medir"), 122, QStringLiteral("9A"), 0},
                      {QStringLiteral("Marea"), 124, QStringLiteral("10A"), 6},
                      {QStringLiteral("Salto"), 100, QStringLiteral("3B"), 9},
                      {QStringLiteral("Subida"), 124, QStringLiteral("10A"), 7},
                      {QStringLiteral("Pico"), 126, QStringLiteral("10A"), 10},
                      {QStringLiteral("Cima (Extended Mix) [dQw4w9WgXcQ]"), 126, QStringLiteral("11A"), 9},
                      {QStringLiteral("Otra sin medir"), 0, QString(), 0},
                      {QStringLiteral("Bajada"), 124, QStringLiteral("11A"), 6},
                      {QStringLiteral("Cierre"), 122, QStringLiteral("11B"), 4}},
                     QStringLiteral("Boda de Ana y Luis"));
    }

private Q_SLOTS:
    // Runs once, before the first test, so that widgets are created with the dark appearance
    // already in place.
    void initTestCase() { aplicarAparienciaOscura(*qApp); }
    void init()
    {
        // The bank comes first because the tests reach the store, the player and the navigation
        // through it.
        m_b = std::make_unique<BancoSets>();
        QVERIFY(b().listo);
        m_gestos = std::make_unique<GestosFalsos>();
        m_escritorio = std::make_unique<EscritorioFalso>();
    }
    void cleanup()
    {
        // A test that stops halfway can leave a dialog open. It would still be a top-level widget
        // when a later test searches for one by type, and that test would then press buttons in
        // the wrong dialog.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<QDialog*>(w))
                delete w;
        // Released in the reverse of the order in init(), so the bank goes last.
        m_escritorio.reset();
        m_gestos.reset();
        m_b.reset();
    }

    // --- Header -------------------------------------------------------------------------------

    void resumen_data()
    {
        // Each row gives the energies, one duration shared by the tracks, and the expected text.
        // Minutes come from the total: three tracks of 200 s make 600 s, which reads as 10 min.
        QTest::addColumn<QList<qint64>>("energias");
        QTest::addColumn<double>("segundos");
        QTest::addColumn<QString>("texto");
        QTest::newRow("vacío") << QList<qint64>{} << 0.0 << QStringLiteral("0 temas · 0 min");
        // The singular form, used only for exactly one track.
        QTest::newRow("uno") << QList<qint64>{7} << 240.0 << QStringLiteral("1 tema · 4 min · energía 7");
        // When the lowest and highest energies are equal, a single value is shown instead of a
        // range.
        QTest::newRow("todos a 7") << QList<qint64>{7, 7, 7} << 200.0 << QStringLiteral("3 temas · 10 min · energía 7");
        // The 0 means not measured and stays out of the range, so 5, 3, 0, 8 gives 3 to 8 and not
        // 0 to 8. The track still counts towards the four tracks and the 12 minutes.
        QTest::newRow("de 3 a 8 con uno sin medir")
            << QList<qint64>{5, 3, 0, 8} << 180.0 << QStringLiteral("4 temas · 12 min · energía de 3 a 8");
        // With no measured energy at all, the energy part is dropped together with its separator.
        QTest::newRow("ninguno medido") << QList<qint64>{0, 0} << 180.0 << QStringLiteral("2 temas · 6 min");
    }
    void resumen()
    {
        // Works on a set assembled in memory. The summary needs neither the store nor a screen, so
        // the paths need not exist on disk.
        QFETCH(QList<qint64>, energias);
        QFETCH(double, segundos);
        QFETCH(QString, texto);
        SetSigmix s;
        for (qsizetype i = 0; i < energias.size(); ++i) {
            PistaSet p;
            p.id = QString::number(i);
            p.ruta = QStringLiteral("/m/%1.mp3").arg(i);
            p.energia = energias.at(i);
            p.duracion = segundos;
            s.pistas << p;
        }
        QCOMPARE(VistaSetSigmix::resumen(s), texto);
    }

    // Five tracks whose transitions are green, green, red, amber.
    void contadores()
    {
        // A, B and C are alike, which gives two green transitions. C to D jumps from 8A to 2B and
        // is red. D to E keeps key and tempo but raises the energy from 5 to 8, which is amber.
        const SetSigmix s = setDe({{QStringLiteral("A"), 124, QStringLiteral("8A"), 5},
                                   {QStringLiteral("B"), 124, QStringLiteral("8A"), 5},
                                   {QStringLiteral("C"), 124, QStringLiteral("8A"), 5},
                                   {QStringLiteral("D"), 124, QStringLiteral("2B"), 5},
                                   {QStringLiteral("E"), 124, QStringLiteral("2B"), 8}});
        // A judgement belongs to the track being entered, so the first track has none; -1 marks
        // that gap in the list.
        QList<int> niveles;
        for (const auto& j : s.juicios())
            niveles << (j ? j->nivel : -1);
        QCOMPARE(niveles, (QList<int>{-1, 0, 0, 2, 1}));
        const auto v = vista(s.id);
        // Pairs of level and count, from green to red: two transitions at level 0, one at level 1
        // and one at level 2.
        const QList<QPair<int, int>> esperados{{0, 2}, {1, 1}, {2, 1}};
        QCOMPARE(v->contadoresVistos(), esperados);
        QVERIFY(v->findChild<QWidget*>(QStringLiteral("contador0")));
        QVERIFY(v->findChild<QWidget*>(QStringLiteral("contador2")));
        // The warning sits on the row the bad transition leads into: D, at index 3, has it, while
        // the opening track has no transition to warn about.
        QCOMPARE(v->filas().first()->findChildren<QWidget*>(QStringLiteral("avisoMezcla")).size(), 0);
        QCOMPARE(v->filas().at(3)->findChildren<QWidget*>(QStringLiteral("avisoMezcla")).size(), 1);
    }

    // The program shows a set's section with this screen, for that set.
    void registrada()
    {
        // Checks the path the program uses: instalar() registers the screen and the factory then
        // builds it from a section, instead of the test calling the constructor.
        const SetSigmix s = setDe({{QStringLiteral("A"), 124, QStringLiteral("8A"), 5}});
        partes::pantallasSets::instalar(b().c.nucleo.programa);
        TextoBusqueda q;
        pantallas::Contexto contexto{q, b().c.nav, {}};
        std::unique_ptr<QWidget> w(pantallas::crear(Seccion::set(s.id), contexto));
        pantallas::olvidar();
        // The factory returns a plain widget. The cast gives null if some other screen answered
        // for this section, so it is checked before use.
        auto* v = qobject_cast<VistaSetSigmix*>(w.get());
        QVERIFY(v);
        QCOMPARE(v->id(), s.id);
        QVERIFY(v->existe());
        QCOMPARE(v->filas().size(), 1);
    }

    // An id the store does not know must still give a working widget that shows a message, since a
    // set can disappear while a section still points to it.
    void noEsta()
    {
        const auto v = vista(QStringLiteral("NO-EXISTE"));
        QVERIFY(!v->existe());
        auto* texto = v->findChild<QLabel*>(QStringLiteral("noEsta"));
        QVERIFY(texto && texto->isVisible());
        QCOMPARE(texto->text(), QStringLiteral("Este set ya no está."));
        prueba::captura(*v, QStringLiteral("set_noesta.png"));
    }

    // An empty set exists, unlike a missing one: it keeps its name and summary, offers an
    // explanation and cannot be sent.
    void vacio()
    {
        const SetSigmix s = setDe({});
        const auto v = vista(s.id);
        QVERIFY(v->existe());
        QCOMPARE(v->nombre(), QStringLiteral("Viernes"));
        QCOMPARE(v->textoResumen(), QStringLiteral("0 temas · 0 min"));
        QVERIFY(v->contadoresVistos().isEmpty());
        QVERIFY(!v->botonMandar()->isEnabled());
        QVERIFY(v->vacioVisible());
        // The explanation shows whole.
        auto* explica = v->findChild<QLabel*>(QStringLiteral("explicaVacio"));
        QVERIFY(explica && explica->isVisible());
        // The text wraps within 380 points. heightForWidth() gives the height the wrapped text
        // needs at the width it really got, so a smaller label would cut off its last lines.
        QVERIFY(explica->width() <= 380);
        QVERIFY(explica->height() >= explica->heightForWidth(explica->width()));
        QVERIFY(!v->curva()->isVisible());
        QVERIFY(!v->columna()->isVisible());
        // With no track to match against, the panel asks for an opening track instead of offering
        // what fits.
        QCOMPARE(v->panel()->titulo(), QStringLiteral("Tu música. Escoge con qué tema empieza el set."));
        prueba::captura(*v, QStringLiteral("set_vacio.png"));
    }

    // The smallest set that has content: sending, the curve and the column work, but there is no
    // transition and so no counter. setDe() passes no duration, so the 4 minutes come from the
    // length the bank gives its tracks.
    void unTema()
    {
        const SetSigmix s = setDe({{QStringLiteral("Solo"), 124, QStringLiteral("8A"), 6}});
        const auto v = vista(s.id);
        QCOMPARE(v->textoResumen(), QStringLiteral("1 tema · 4 min · energía 6"));
        QVERIFY(v->contadoresVistos().isEmpty());
        QVERIFY(v->botonMandar()->isEnabled());
        QVERIFY(!v->vacioVisible());
        // One dot, centred between x = 24 and the right edge.
        const QRectF area = v->curva()->lienzo();
        // With one track there is no first-to-last span to divide, so the position needs its own
        // case. In an area 500 wide the dot would be at 24 + 476 / 2 = 262.
        const QPointF p = CurvaSetSigmix::punto(0, 1, 6, area.width(), area.height());
        QCOMPARE(p.x(), 24 + (area.width() - 24) / 2);
        QCOMPARE(v->columna()->puntos().size(), 1);
        // The column grows by one row step per track, which is what keeps its dots level with the
        // rows.
        QCOMPARE(v->columna()->height(), VistaSetSigmix::saltoFila);
        prueba::captura(*v, QStringLiteral("set_untema.png"));
    }

    // --- Curve and column ---------------------------------------------------------------------

    void curva_data()
    {
        // The nine steps from 1 to 10 share the 80 points between the margins, and y grows
        // downwards, so more energy means a smaller y.
        QTest::addColumn<qint64>("energia");
        QTest::addColumn<double>("y");
        // A 100-point-high area: 1 sits 10 above the bottom, 10 ten below the top.
        QTest::newRow("1") << qint64(1) << 90.0;
        QTest::newRow("sin medir como 1") << qint64(0) << 90.0;
        QTest::newRow("10") << qint64(10) << 10.0;
        // Four steps above level 1: 90 - 4 * 80 / 9, about 54.4.
        QTest::newRow("5") << qint64(5) << 90.0 - 4 * 80.0 / 9;
    }
    void curva()
    {
        QFETCH(qint64, energia);
        QFETCH(double, y);
        QCOMPARE(CurvaSetSigmix::y(energia, 100), y);
        // First at 34, last at the width less 10.
        QCOMPARE(CurvaSetSigmix::punto(0, 5, energia, 500, 100).x(), 34.0);
        // Index 4 is the last of five, so x is 500 - 10 = 490. The horizontal position does not
        // depend on the energy, which is why the same check runs for each data row.
        QCOMPARE(CurvaSetSigmix::punto(4, 5, energia, 500, 100).x(), 490.0);
    }

    // The number is drawn to the right of its dot up to 8 and to the left from 9 on; the cases sit
    // on both sides of that change.
    void numeroDeLaColumna_data()
    {
        QTest::addColumn<qint64>("energia");
        QTest::addColumn<bool>("izquierda");
        QTest::newRow("8 a la derecha") << qint64(8) << false;
        QTest::newRow("9 a la izquierda") << qint64(9) << true;
        QTest::newRow("10 a la izquierda") << qint64(10) << true;
        QTest::newRow("1 a la derecha") << qint64(1) << false;
    }
    void numeroDeLaColumna()
    {
        QFETCH(qint64, energia);
        QFETCH(bool, izquierda);
        // The width of 150 and row 2 are only sample values: the number is checked relative to the
        // dot, 13 points to one side at the same height.
        const QPointF punto(ColumnaEnergiaSigmix::x(energia, 150), ColumnaEnergiaSigmix::y(2));
        const QPointF n = ColumnaEnergiaSigmix::numero(punto, energia);
        QCOMPARE(n.y(), punto.y());
        QCOMPARE(n.x(), izquierda ? punto.x() - 13 : punto.x() + 13);
    }

    // Every dot of the column sits at the vertical middle of its row.
    void puntosALaAlturaDeSusFilas()
    {
        const SetSigmix s = doce();
        const auto v = vista(s.id);
        // Lets pending layout work finish, since the positions read below are only meaningful once
        // the rows have been placed.
        QCoreApplication::processEvents();
        QCOMPARE(v->filas().size(), 12);
        const QList<QPointF> puntos = v->columna()->puntos();
        QCOMPARE(puntos.size(), 12);
        QCOMPARE(v->columna()->height(), 12 * VistaSetSigmix::saltoFila);
        // Rows and column are separate widgets with their own coordinates. Both are mapped to this
        // common ancestor so that their heights can be compared.
        QWidget* contenido = v->findChild<QWidget*>(QStringLiteral("contenido"));
        QVERIFY(contenido);
        for (int k = 0; k < 12; ++k) {
            FilaSetSigmix* f = v->filas().at(k);
            QCOMPARE(f->height(), VistaSetSigmix::altoFila);
            // Divides by 2.0 because an integer division would lose half a point on rows of odd
            // height.
            const QPointF centroFila = QPointF(f->mapTo(contenido, QPoint(0, 0))) + QPointF(0, f->height() / 2.0);
            const QPointF punto = QPointF(v->columna()->mapTo(contenido, QPoint(0, 0))) + puntos.at(k);
            QCOMPARE(punto.y(), centroFila.y());
            const QRect columna = v->columna()->geometry();
            // Keeps the dots at least 10 points inside both edges of the column.
            QVERIFY(punto.x() >= columna.left() + 10 && punto.x() <= columna.left() + columna.width() - 10);
        }
        // Unmeasured tracks at level 1's place.
        QCOMPARE(puntos.at(3).x(), ColumnaEnergiaSigmix::x(1, VistaSetSigmix::anchoColumna));
        prueba::captura(*v, QStringLiteral("set_doce.png"));
    }

    // --- Rows ---------------------------------------------------------------------------------

    void posicion_data()
    {
        // The index counts from zero and the label from one, padded to two digits; 100 shows that
        // longer numbers are not cut.
        QTest::addColumn<int>("i");
        QTest::addColumn<QString>("texto");
        QTest::newRow("1") << 0 << QStringLiteral("01");
        QTest::newRow("9") << 8 << QStringLiteral("09");
        QTest::newRow("10") << 9 << QStringLiteral("10");
        QTest::newRow("100") << 99 << QStringLiteral("100");
    }
    void posicion()
    {
        QFETCH(int, i);
        QFETCH(QString, texto);
        QCOMPARE(FilaSetSigmix::posicion(i), texto);
    }

    // Rounds to the nearest whole number, with halves going up as in 127.5 to 128. Zero and
    // negative tempos are treated as unknown and show a dash.
    void bpm_data()
    {
        QTest::addColumn<double>("bpm");
        QTest::addColumn<QString>("texto");
        QTest::newRow("127.5") << 127.5 << QStringLiteral("128");
        QTest::newRow("127.4") << 127.4 << QStringLiteral("127");
        QTest::newRow("0") << 0.0 << QStringLiteral("—");
        QTest::newRow("negativo") << -4.0 << QStringLiteral("—");
    }
    void bpm()
    {
        QFETCH(double, bpm);
        QFETCH(QString, texto);
        QCOMPARE(FilaSetSigmix::textoBpm(bpm), texto);
    }

    // The bracketed tail is removed for display, while the mix name in parentheses stays because
    // it tells versions of a track apart.
    void titulosLimpios()
    {
        const SetSigmix s = doce();
        const auto v = vista(s.id);
        QCOMPARE(v->filas().at(8)->textoTitulo(), QStringLiteral("Cima (Extended Mix)"));
    }

    // The entries are the same in all four cases; a move that cannot be made is disabled, not left
    // out. A lone track is both first and last, so both moves are off.
    void menuDeFila_data()
    {
        QTest::addColumn<int>("pistas");
        QTest::addColumn<int>("fila");
        QTest::addColumn<bool>("arriba");
        QTest::addColumn<bool>("abajo");
        QTest::newRow("primera") << 3 << 0 << false << true;
        QTest::newRow("en medio") << 3 << 1 << true << true;
        QTest::newRow("última") << 3 << 2 << true << false;
        QTest::newRow("única") << 1 << 0 << false << false;
    }
    void menuDeFila()
    {
        QFETCH(int, pistas);
        QFETCH(int, fila);
        QFETCH(bool, arriba);
        QFETCH(bool, abajo);
        QList<std::tuple<QString, double, QString, qint64>> datos;
        // Titles run A, B, C and so on, from the character code plus the index.
        for (int i = 0; i < pistas; ++i)
            datos << std::tuple{QString(QChar(u'A' + i)), 124.0, QStringLiteral("8A"), qint64(5)};
        const SetSigmix s = setDe(datos);
        const auto v = vista(s.id);
        QMenu menu;
        // Fills a menu owned by the test, so its entries can be inspected without opening it on
        // screen.
        v->filas().at(fila)->llenarMenu(menu);
        QCOMPARE(prueba::textos(menu), (QStringList{QStringLiteral("Escuchar"), QStringLiteral("Mover arriba"),
                                                    QStringLiteral("Mover abajo"), QStringLiteral("Mostrar en la carpeta"),
                                                    QStringLiteral("---"), QStringLiteral("Quitar del set")}));
        QCOMPARE(prueba::accion(menu, QStringLiteral("Mover arriba"))->isEnabled(), arriba);
        QCOMPARE(prueba::accion(menu, QStringLiteral("Mover abajo"))->isEnabled(), abajo);
    }

    // Runs the row actions one after another on the same screen, so each step starts from the
    // order the previous one left.
    void accionesDeFila()
    {
        const SetSigmix s = setDe({{QStringLiteral("A"), 124, QStringLiteral("8A"), 5},
                                   {QStringLiteral("B"), 125, QStringLiteral("8A"), 5},
                                   {QStringLiteral("C"), 126, QStringLiteral("9A"), 6}});
        const auto v = vista(s.id);
        // Through the row's own context menu, as the DJ opens it.
        m_gestos->elegir = {QStringLiteral("Mover abajo")};
        QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(20, 20), v->filas().first()->mapToGlobal(QPoint(20, 20)));
        QApplication::sendEvent(v->filas().first(), &menu);
        // The store is read straight after the event: the move must already be saved, even though
        // the rows may not have been refreshed.
        QCOMPARE(titulos(*b().sets().set(s.id)), QStringLiteral("B,A,C"));
        QCoreApplication::processEvents();
        QCOMPARE(v->filas().at(1)->textoTitulo(), QStringLiteral("A"));
        // The row must also know its new index, because its menu and its moves are worked out from
        // it.
        QCOMPARE(v->filas().at(1)->indice(), 1);

        QMenu m1;
        v->filas().at(2)->llenarMenu(m1);
        prueba::accion(m1, QStringLiteral("Mostrar en la carpeta"))->trigger();
        // s still holds the original order, but moving A below B left C at index 2, so the same
        // index is right in both lists.
        QCOMPARE(m_escritorio->reveladas, QStringList{s.pistas.at(2).ruta});

        QMenu m2;
        // Row 0 is B after the earlier move, so removing it leaves A and C.
        v->filas().at(0)->llenarMenu(m2);
        prueba::accion(m2, QStringLiteral("Quitar del set"))->trigger();
        QCOMPARE(titulos(*b().sets().set(s.id)), QStringLiteral("A,C"));
        QCoreApplication::processEvents();
        QCOMPARE(v->filas().size(), 2);
        // Recomputed for the two that remain: two tracks of 4 minutes, with energies 5 and 6.
        QCOMPARE(v->textoResumen(), QStringLiteral("2 temas · 8 min · energía de 5 a 6"));
    }

    // A click chooses the row (the panel then works after it), a second click lets it go; a double
    // click plays the whole set from it.
    void clics()
    {
        const SetSigmix s = setDe({{QStringLiteral("A"), 124, QStringLiteral("8A"), 5},
                                   {QStringLiteral("B"), 125, QStringLiteral("8A"), 5},
                                   {QStringLiteral("C"), 126, QStringLiteral("9A"), 6}});
        const auto v = vista(s.id);
        QTest::mouseClick(v->filas().at(0), Qt::LeftButton, {}, QPoint(200, 20));
        QCOMPARE(v->elegida(), std::optional<QString>(s.pistas.at(0).id));
        QVERIFY(v->filas().at(0)->elegida());
        // With a row chosen, the panel looks for something that fits between it and the next
        // track.
        QCOMPARE(v->panel()->titulo(), QStringLiteral("Lo que mejor encaja entre «A» y «B»."));
        QTest::mouseClick(v->filas().at(1), Qt::LeftButton, {}, QPoint(200, 20));
        QCOMPARE(v->elegida(), std::optional<QString>(s.pistas.at(1).id));
        QVERIFY(!v->filas().at(0)->elegida());
        QTest::mouseClick(v->filas().at(1), Qt::LeftButton, {}, QPoint(200, 20));
        QCOMPARE(v->elegida(), std::optional<QString>());
        // With nothing chosen, the panel goes back to continuing the set after its last track, C.
        QCOMPARE(v->panel()->titulo(), QStringLiteral("Tu música, lo que mejor encaja después de «C»."));
        // Checked before the double click, to show that the single clicks above started no
        // playback.
        QVERIFY(!b().rep.actual());

        QTest::mouseDClick(v->filas().at(1), Qt::LeftButton, {}, QPoint(200, 20));
        QVERIFY(b().rep.actual());
        QCOMPARE(b().rep.actual()->clave(), s.pistas.at(1).tema().clave());
        QList<Tema> lista;
        for (const PistaSet& p : s.pistas)
            lista << p.tema();
        // The player gets the whole set, A included, with B as the current track, so going back
        // from B is possible.
        QCOMPARE(b().rep.listaActual(), lista);
        // The player's mark and the green title follow the player.
        QCoreApplication::processEvents();
        // marca() gives a null pointer for rows that are not the current track, so it must be
        // checked before it is turned into text.
        QVERIFY(v->filas().at(1)->marca());
        QVERIFY(!v->filas().at(0)->marca());
        const QString marca = QString::fromLatin1(v->filas().at(1)->marca());
        // Either icon is accepted, depending on whether the player is sounding at that moment; the
        // test must not depend on audio having started.
        QCOMPARE(marca, b().rep.sonando() ? QStringLiteral("speaker.wave.2.fill") : QStringLiteral("pause.fill"));
    }

    // The press at x = 100 and the move to 160 cover 60 points, well past Qt's usual drag
    // threshold, so the row starts a drag instead of taking a click.
    void arrastrarFuera()
    {
        const SetSigmix s = setDe({{QStringLiteral("A"), 124, QStringLiteral("8A"), 5}});
        const auto v = vista(s.id);
        FilaSetSigmix* f = v->filas().first();
        QTest::mousePress(f, Qt::LeftButton, {}, QPoint(100, 20));
        // A move event reports no button of its own; the held left button goes in the separate
        // buttons argument, which is how a widget tells dragging from hovering.
        QMouseEvent mover(QEvent::MouseMove, QPointF(160, 24), f->mapToGlobal(QPointF(160, 24)), Qt::NoButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f, &mover);
        QCOMPARE(m_gestos->arrastres.size(), 1);
        // The drag carries the program's own format as well as a file URL, so other programs can
        // receive the track as a file.
        QVERIFY(m_gestos->arrastres.first().formatos.contains(QStringLiteral("com.vireluna.tema")));
        QCOMPARE(m_gestos->arrastres.first().urls, QList<QUrl>{QUrl::fromLocalFile(s.pistas.first().ruta)});
        QVERIFY(!m_gestos->arrastres.first().imagen.isNull());
        QTest::mouseRelease(f, Qt::LeftButton, {}, QPoint(160, 24));
        // A drag chooses nothing.
        QCOMPARE(v->elegida(), std::optional<QString>());
    }

    // Tells apart two kinds of absence: a file deleted from a disk that is present, and a file on
    // a volume that is not mounted.
    void archivosQueFaltan()
    {
        const SetSigmix s = setDe({{QStringLiteral("Esta"), 124, QStringLiteral("8A"), 5},
                                   {QStringLiteral("Borrada"), 124, QStringLiteral("8A"), 5}});
        PistaVDJ lejos;
        lejos.ruta = QStringLiteral("/Volumes/DiscoQueNoEsta/Musica/Lejos.mp3");
        lejos.titulo = QStringLiteral("Lejos");
        lejos.bpm = 120;
        QCOMPARE(b().sets().anadir({lejos}, s.id), 1);
        // Deleted before the screen is built, so the row finds the file missing from the start.
        QVERIFY(QFile::remove(s.pistas.at(1).ruta));
        const auto v = vista(s.id);
        // The labels may arrive after the rows are shown, so these two are waited for. The empty
        // label of the first row is read last, once the others have come in.
        QTRY_COMPARE(v->filas().at(1)->textoEtiqueta(), QStringLiteral("no está en el disco"));
        QTRY_COMPARE(v->filas().at(2)->textoEtiqueta(), QStringLiteral("disco desconectado"));
        QCOMPARE(v->filas().at(0)->textoEtiqueta(), QString());
        // Still a full row: it can be chosen.
        QTest::mouseClick(v->filas().at(1), Qt::LeftButton, {}, QPoint(200, 20));
        QCOMPARE(v->elegida(), std::optional<QString>(s.pistas.at(1).id));
        prueba::captura(*v, QStringLiteral("set_faltan.png"));
    }

    // --- Drops on a row -----------------------------------------------------------------------

    // Tracks already in the set move before the row; library tracks go in there; the others are
    // ignored; together they stand in drop order.
    void soltar_data()
    {
        // The row index is counted in A,B,C,D,E before the drop.
        QTest::addColumn<int>("fila");
        QTest::addColumn<QStringList>("soltadas");
        QTest::addColumn<QString>("queda");
        QTest::newRow("de tres más abajo") << 1 << QStringList{QStringLiteral("E")} << QStringLiteral("A,E,B,C,D");
        QTest::newRow("nueva en la primera") << 0 << QStringList{QStringLiteral("X")} << QStringLiteral("X,A,B,C,D,E");
        QTest::newRow("del pool") << 2 << QStringList{QStringLiteral("pool")} << QStringLiteral("A,B,C,D,E");
        // A track dropped on its own row must leave the order as it was, without being lost or
        // duplicated.
        QTest::newRow("sobre sí misma") << 2 << QStringList{QStringLiteral("C")} << QStringLiteral("A,B,C,D,E");
        // Dropping X, D, pool, Y, A on B: the pool track is skipped, D and A leave their places,
        // and B, C, E remain. X, D, Y, A then go in before B, which gives X,D,Y,A,B,C,E.
        QTest::newRow("varias en su orden") << 1
                                            << QStringList{QStringLiteral("X"), QStringLiteral("D"), QStringLiteral("pool"),
                                                           QStringLiteral("Y"), QStringLiteral("A")}
                                            << QStringLiteral("X,D,Y,A,B,C,E");
        QTest::newRow("que la biblioteca no tiene") << 1 << QStringList{QStringLiteral("Fuera")} << QStringLiteral("A,B,C,D,E");
    }
    void soltar()
    {
        QFETCH(int, fila);
        QFETCH(QStringList, soltadas);
        QFETCH(QString, queda);
        QList<PistaVDJ> pistas;
        // Seven tracks are made and indexed in the library, but only the first five go into the
        // set, which leaves X and Y as library tracks that can be added.
        for (const QString& t : QStringLiteral("A,B,C,D,E,X,Y").split(u','))
            pistas << b().pista(t, 124, QStringLiteral("8A"), 5);
        // Created but left out of the indexed list, so the library cannot resolve its path and the
        // drop must ignore it.
        const PistaVDJ fuera = b().pista(QStringLiteral("Fuera"), 124);
        QVERIFY(b().indexar(pistas));
        const SetSigmix s = b().sets().crear(QStringLiteral("Set"), pistas.mid(0, 5));
        const auto v = vista(s.id);
        QList<Tema> temas;
        for (const QString& t : soltadas) {
            if (t == QStringLiteral("pool"))
                temas << prueba::tema(Origen::pool, QStringLiteral("77"), QStringLiteral("Pool"));
            else
                temas << prueba::tema(Origen::vdj, t == QStringLiteral("Fuera") ? fuera.ruta : b().pista(t).ruta, t);
        }
        v->filas().at(fila)->soltarTemas(temas);
        QTRY_COMPARE(titulos(*b().sets().set(s.id)), queda);
        // In the cases where nothing should change, the first comparison passes at once. This
        // pause gives a late, unwanted change time to show before the second one.
        QTest::qWait(100);
        QTRY_COMPARE(titulos(*b().sets().set(s.id)), queda);
    }

    // A real drop of files from the file manager, with the green outline while over the row.
    void soltarArchivos()
    {
        const PistaVDJ a = b().pista(QStringLiteral("A"), 124, QStringLiteral("8A"), 5);
        const PistaVDJ n = b().pista(QStringLiteral("Nueva"), 124, QStringLiteral("8A"), 5);
        QVERIFY(b().indexar({a, n}));
        const SetSigmix s = b().sets().crear(QStringLiteral("Set"), {a});
        const auto v = vista(s.id);
        FilaSetSigmix* f = v->filas().first();
        // Events keep only a pointer to this data, so it must outlive both the enter and the drop.
        QMimeData datos;
        datos.setUrls({QUrl::fromLocalFile(n.ruta)});
        // The enter event has to be accepted first: Qt delivers a drop only to a widget that
        // accepted the drag.
        QDragEnterEvent entra(QPoint(30, 20), Qt::CopyAction, &datos, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f, &entra);
        QVERIFY(entra.isAccepted());
        QVERIFY(f->soltando());
        QDropEvent suelta(QPointF(30, 20), Qt::CopyAction, &datos, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f, &suelta);
        QVERIFY(suelta.isAccepted());
        // The outline must go away with the drop, since no leave event follows it.
        QVERIFY(!f->soltando());
        QTRY_COMPARE(titulos(*b().sets().set(s.id)), QStringLiteral("Nueva,A"));

        QMimeData texto;
        texto.setText(QStringLiteral("hola"));
        QDragEnterEvent otro(QPoint(30, 20), Qt::CopyAction, &texto, Qt::LeftButton, Qt::NoModifier);
        // Asks for the first row again instead of reusing f: the drop has put a new track at the
        // front, so f need not be the first row now.
        QApplication::sendEvent(v->filas().first(), &otro);
        QVERIFY(!otro.isAccepted());
    }

    // --- The set's menu -----------------------------------------------------------------------

    void menuDelSet()
    {
        const SetSigmix s = setDe({{QStringLiteral("A"), 124, QStringLiteral("8A"), 5}});
        const auto v = vista(s.id);
        v->botonMenu()->click();
        QCOMPARE(m_gestos->menus.size(), 1);
        QCOMPARE(m_gestos->menus.first().textos,
                 (QStringList{QStringLiteral("Renombrar…"), QStringLiteral("Duplicar"), QStringLiteral("---"),
                              QStringLiteral("Borrar…")}));
    }

    void duplicar()
    {
        const SetSigmix s = setDe({{QStringLiteral("A"), 124, QStringLiteral("8A"), 5}});
        const auto v = vista(s.id);
        QMenu menu;
        v->llenarMenu(menu);
        prueba::accion(menu, QStringLiteral("Duplicar"))->trigger();
        // The copy is expected at the head of the list, ahead of the original; the different id
        // proves that it is a separate set.
        const SetSigmix copia = b().sets().lista().first();
        QVERIFY(copia.id != s.id);
        // Duplicating also takes the user to the copy, while the original must stay equal to what
        // was created.
        QCOMPARE(b().c.nav.seccion(), std::optional<Seccion>(Seccion::set(copia.id)));
        QCOMPARE(*b().sets().set(s.id), s);
    }

    // Both cases type the same new name; only the button differs, so the cancelled one proves that
    // typing alone saves nothing.
    void renombrar_data()
    {
        QTest::addColumn<bool>("confirmar");
        QTest::addColumn<QString>("nombre");
        QTest::newRow("confirmado") << true << QStringLiteral("Sábado");
        QTest::newRow("cancelado") << false << QStringLiteral("Viernes");
    }
    void renombrar()
    {
        QFETCH(bool, confirmar);
        QFETCH(QString, nombre);
        const SetSigmix s = setDe({});
        const auto v = vista(s.id);
        QMenu menu;
        v->llenarMenu(menu);
        prueba::accion(menu, QStringLiteral("Renombrar…"))->trigger();
        // Asked once the menu has closed.
        QVERIFY(!abierto<DialogoNombre>());
        // Waiting here runs the event loop, which is what lets the postponed dialog open.
        QTRY_VERIFY(abierto<DialogoNombre>());
        auto* d = abierto<DialogoNombre>();
        QCOMPARE(d->windowTitle(), QStringLiteral("Renombrar el set"));
        QCOMPARE(d->campo()->text(), QStringLiteral("Viernes"));
        QCOMPARE(d->confirmar()->text(), QStringLiteral("Guardar"));
        // The surrounding spaces are deliberate: the stored name must come out trimmed, as the
        // expected value shows.
        d->campo()->setText(QStringLiteral(" Sábado "));
        (confirmar ? d->confirmar() : d->cancelar())->click();
        QCOMPARE(b().sets().set(s.id)->nombre, nombre);
        // The open screen must pick up the new name without being rebuilt.
        QCOMPARE(v->nombre(), nombre);
    }

    void borrarElQueSeVe()
    {
        const SetSigmix s = setDe({{QStringLiteral("A"), 124, QStringLiteral("8A"), 5}});
        // Navigation is placed on this set first; otherwise there would be no visible section to
        // leave when it is deleted.
        b().c.nav.setSeccion(Seccion::set(s.id));
        const auto v = vista(s.id);
        QMenu menu;
        v->llenarMenu(menu);
        prueba::accion(menu, QStringLiteral("Borrar…"))->trigger();
        QTRY_VERIFY(abierto<QMessageBox>());
        // The button is looked up by its text in the confirmation box, where it has no ellipsis,
        // unlike the menu entry.
        botonDe(abierto<QMessageBox>(), QStringLiteral("Borrar"))->click();
        QVERIFY(!b().sets().set(s.id));
        // Deleting the set on view sends navigation back to the library section. The screen object
        // is still alive and must report that its set is gone.
        QCOMPARE(b().c.nav.seccion(), std::optional<Seccion>(Seccion::de(Seccion::Caso::miVirtualDJ)));
        QVERIFY(!v->existe());
    }
};

// The test class is declared in a .cpp with Q_OBJECT, so its moc output has to be included here,
// after the class, for the slots to be found and run.
VRLN_TEST_MAIN(TstVistaSetSigmix)
#include "tst_vistasetsigmix.moc"
