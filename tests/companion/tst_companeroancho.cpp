#include "app/claves.h"
#include "app/idioma.h"
#include "companion/ancho/companeroancho.h"
#include "companion/ancho/franjadecks.h"
#include "companion/ancho/sidecola.h"
#include "companion/ancho/sideview.h"
#include "companion/ancho/tarjetadeck.h"
#include "companion/cola/filacolavdj.h"
#include "console/caratulas.h"
#include "console/ondas.h"
#include "console/vistas/consolavdj.h"
#include "console/vistas/mixervdj.h"
#include "support/captura.h"
#include "support/esperar.h"
#include "support/solapes.h"
#include "ui/apariencia.h"
#include "banco_ancho.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>

Q_DECLARE_METATYPE(CompaneroAncho::Reparto)

namespace {

QLabel* marcador(const QString& texto, CompaneroAncho& padre)
{
    auto* l = new QLabel(texto, &padre);
    l->setAlignment(Qt::AlignCenter);
    l->setObjectName(texto);
    return l;
}

} // namespace

// The wide layout: the widths of its pane row, the dividers and tabs, the console, and the one
// load of the central list for the chosen folder and text.
class TstCompaneroAncho : public QObject
{
    Q_OBJECT
    std::unique_ptr<BancoAncho> b;
    std::unique_ptr<Ondas> m_ondas;
    std::unique_ptr<Caratulas> m_caratulas;
    std::unique_ptr<VecinosConsola> m_vecinosConsola;
    std::unique_ptr<CompaneroAncho> m_ancho;
    QStringList m_cargas;
    int m_cancelaciones = 0;

    Preferencias& prefs() { return b->prefs(); }
    CompaneroAncho& a() { return *m_ancho; }

    void crear(int ancho = 1200, bool reales = false, QWidget** aviso = nullptr)
    {
        CompaneroAncho::Modelos m{prefs(), b->modo, b->banco.nucleo.avisos, {}, {}, {}, {}, {}, {}, {}, {}};
        if (aviso)
            m.aviso = [aviso](CompaneroAncho& yo) {
                *aviso = marcador(QStringLiteral("aviso"), yo);
                (*aviso)->setFixedHeight(60);
                return *aviso;
            };
        if (reales) {
            m.franja = [this](CompaneroAncho& yo) {
                return new FranjaDecks({b->puente(), b->modo, prefs(), b->estado(), b->cola, b->arrastre,
                                        b->banco.nucleo.avisos, b->vdj.vivo, b->latido, nullptr, {}},
                                       &yo);
            };
            m.side = [this](CompaneroAncho& yo) {
                const ModelosCola mc{&b->puente(), &b->cola, &b->banco.dl, nullptr, &b->arrastre};
                return new SideView({prefs(), b->estado(), false, [mc] { return new SideCola(mc); }, {}, nullptr,
                                     nullptr, {}},
                                    &yo);
            };
            m_ondas = std::make_unique<Ondas>(b->hogar.ruta() + QStringLiteral("/ondas"));
            m_caratulas = std::make_unique<Caratulas>();
            m_vecinosConsola = std::make_unique<VecinosConsola>();
            m.consola = [this](CompaneroAncho& yo) {
                const ModelosConsola mc{{b->puente(), b->vdj.vivo, b->latido, b->cola, *m_caratulas, b->arrastre,
                                         b->banco.nucleo.avisos},
                                        *m_ondas};
                return new ConsolaVDJ(mc, *m_vecinosConsola, &yo);
            };
        } else {
            m.side = [](CompaneroAncho& yo) { return marcador(QStringLiteral("side"), yo); };
            m.consola = [](CompaneroAncho& yo) { return marcador(QStringLiteral("consola"), yo); };
        }
        m.arbol = [](CompaneroAncho& yo) { return marcador(QStringLiteral("Carpetas"), yo); };
        m.cargar = [this](std::optional<NodoCompa> nodo, QString q) {
            m_cargas << (nodo ? nodo->descripcion() : QStringLiteral("nil")) + u'|' + q;
        };
        m.cancelar = [this] { ++m_cancelaciones; };
        m_ancho = std::make_unique<CompaneroAncho>(m);
        m_ancho->resize(ancho, 400);
        m_ancho->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_ancho.get()));
        QCoreApplication::processEvents();
    }
    void paneles(bool c, bool l, bool s)
    {
        prefs().fijar(claves::compaVerCarpetas, c);
        prefs().fijar(claves::compaVerLista, l);
        prefs().fijar(claves::compaVerSide, s);
    }
    QString vistos()
    {
        QString r;
        for (const Clave<bool>* c : {&claves::compaVerCarpetas, &claves::compaVerLista, &claves::compaVerSide})
            r += prefs().valor(*c) ? u'1' : u'0';
        return r;
    }
    // Presses the divider, moves it by each step in turn and lets go.
    static void arrastrar(QWidget* w, const QList<int>& pasos)
    {
        const QPointF inicio(2, w->height() / 2.0);
        QMouseEvent pulsa(QEvent::MouseButtonPress, inicio, w->mapToGlobal(inicio), Qt::LeftButton, Qt::LeftButton,
                          Qt::NoModifier);
        QApplication::sendEvent(w, &pulsa);
        QPointF p = inicio;
        for (int dx : pasos) {
            p = inicio + QPointF(dx, 0);
            QMouseEvent mueve(QEvent::MouseMove, p, w->mapToGlobal(p), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(w, &mueve);
        }
        QMouseEvent suelta(QEvent::MouseButtonRelease, p, w->mapToGlobal(p), Qt::LeftButton, Qt::NoButton,
                           Qt::NoModifier);
        QApplication::sendEvent(w, &suelta);
    }

private Q_SLOTS:
    void initTestCase() { aplicarAparienciaOscura(*static_cast<QApplication*>(QCoreApplication::instance())); }

    void init()
    {
        b = std::make_unique<BancoAncho>();
        QVERIFY(prueba::terminar(b->cola.esperarCarga()));
        m_cargas.clear();
        m_cancelaciones = 0;
    }
    void cleanup()
    {
        m_ancho.reset();
        m_vecinosConsola.reset();
        m_caratulas.reset();
        m_ondas.reset();
        QVERIFY(prueba::terminar(b->cola.esperarGuardado()));
        b->cerrar();
        b.reset();
    }

    void repartir_data()
    {
        QTest::addColumn<double>("W");
        QTest::addColumn<QString>("ver");
        QTest::addColumn<double>("anchoCarpetas");
        QTest::addColumn<double>("anchoSide");
        // Tree, its divider, list, empty space, side panel, its divider.
        QTest::addColumn<QList<double>>("esperado");
        QTest::newRow("de entrada") << 1200.0 << "111" << 250.0 << 400.0 << QList<double>{250, 1, 508, 0, 400, 1};
        // A wide tree or side panel narrows to leave the list its least.
        QTest::newRow("900 y árbol de 1000") << 900.0 << "110" << 1000.0 << 400.0 << QList<double>{583, 1, 280, 0, 0, 0};
        QTest::newRow("mínimo 640") << 640.0 << "011" << 250.0 << 400.0 << QList<double>{0, 0, 280, 0, 323, 1};
        QTest::newRow("1000 con los tres") << 1000.0 << "111" << 250.0 << 400.0 << QList<double>{250, 1, 308, 0, 400, 1};
        // Too narrow for the three, the side panel folds to its tab.
        QTest::newRow("720 con los tres") << 720.0 << "111" << 250.0 << 400.0 << QList<double>{250, 1, 433, 0, 0, 0};
        QTest::newRow("640 con los tres") << 640.0 << "111" << 250.0 << 400.0 << QList<double>{250, 1, 353, 0, 0, 0};
        QTest::newRow("745 con los tres, el side cabe justo")
            << 745.0 << "111" << 250.0 << 400.0 << QList<double>{163, 1, 280, 0, 260, 1};
        QTest::newRow("solo árbol") << 1000.0 << "100" << 250.0 << 400.0 << QList<double>{484, 0, 0, 1, 0, 0};
        QTest::newRow("árbol y side") << 1000.0 << "101" << 250.0 << 400.0 << QList<double>{250, 1, 0, 0, 708, 1};
        QTest::newRow("solo side") << 1000.0 << "001" << 250.0 << 400.0 << QList<double>{0, 0, 0, 0, 968, 0};
        QTest::newRow("solo lista") << 1000.0 << "010" << 250.0 << 400.0 << QList<double>{0, 0, 968, 0, 0, 0};
        QTest::newRow("ancho guardado bajo el mínimo") << 1000.0 << "110" << 100.0 << 400.0
                                                      << QList<double>{100, 1, 863, 0, 0, 0};
    }
    void repartir()
    {
        QFETCH(double, W);
        QFETCH(QString, ver);
        QFETCH(double, anchoCarpetas);
        QFETCH(double, anchoSide);
        QFETCH(QList<double>, esperado);
        const CompaneroAncho::Reparto r =
            CompaneroAncho::repartir(W, ver[0] == u'1', ver[1] == u'1', ver[2] == u'1', anchoCarpetas, anchoSide);
        const QList<double> visto{r.arbol,  double(r.divArbol), r.lista ? r.centro : 0, double(r.hueco),
                                  r.side,   double(r.divSide)};
        QCOMPARE(visto, esperado);
        if (r.hueco)
            QCOMPARE(r.centro, esperado[0]);
    }

    // At every size the companion takes over VirtualDJ, covering it whole with the console on and
    // the three panes on: the panes keep a usable width and height, the console gives way as the
    // height runs short (its waveforms first, then the rest), and nothing is cut or drawn over
    // another piece.
    void cadaAncho_data()
    {
        QTest::addColumn<int>("ancho");
        QTest::addColumn<int>("alto");
        QTest::addColumn<bool>("side");
        // "ondas": the whole console; "decks": without its waveforms; "solo decks": the decks
        // without their overviews nor the mixer; "nada": no console.
        QTest::addColumn<QString>("consola");
        for (const int w : {640, 1000, 1200, 1440, 1920})
            QTest::addRow("%dx220", w) << w << 220 << (w >= 1000) << "nada";
        // Under a strip of 50 points, the console takes about 560 with its waveforms, 415 without
        // them and 380 with the decks alone at these widths, and the panes keep 140.
        for (const int w : {1000, 1440})
            for (const int h : {500, 600, 700, 800, 900})
                QTest::addRow("%dx%d", w, h)
                    << w << h << true
                    << QString::fromLatin1(h >= 800 ? "ondas" : h >= 700 ? "decks" : h >= 600 ? "solo decks" : "nada");
        QTest::addRow("640x900") << 640 << 900 << false << "ondas";
    }
    void cadaAncho()
    {
        QFETCH(int, ancho);
        QFETCH(int, alto);
        QFETCH(bool, side);
        QFETCH(QString, consola);
        paneles(true, true, true);
        prefs().fijar(claves::companeroTapar, QStringLiteral("todo"));
        b->mostrar(BancoAncho::estadoDe(
            {PluginVDJFalso::con13(PluginVDJFalso::conMezclador(BancoAncho::deck(1, QStringLiteral("Uno"), true, true))),
             PluginVDJFalso::con13(PluginVDJFalso::conMezclador(BancoAncho::deck(2, QStringLiteral("Dos"), true, false)))}));
        crear(ancho, true);
        m_ancho->resize(m_ancho->minimumSize().expandedTo(QSize(ancho, alto)));
        QCOMPARE(m_ancho->size(), QSize(ancho, alto));
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        prueba::captura(a(), QStringLiteral("companero_ancho_%1x%2.png").arg(ancho).arg(alto));
        auto* c = qobject_cast<ConsolaVDJ*>(a().consola());
        QVERIFY(c);
        using Forma = ConsolaVDJ::Forma;
        const QString visto = !c->isVisible()                ? QStringLiteral("nada")
                              : c->forma() == Forma::entera   ? QStringLiteral("ondas")
                              : c->forma() == Forma::sinOndas ? QStringLiteral("decks")
                                                              : QStringLiteral("solo decks");
        const QString altos = QStringLiteral("%1: the console takes %2, %3 or %4 over panes of %5")
                                  .arg(visto)
                                  .arg(c->altoPara(ancho, Forma::entera))
                                  .arg(c->altoPara(ancho, Forma::sinOndas))
                                  .arg(c->altoPara(ancho, Forma::soloDecks))
                                  .arg(a().filaPaneles()->height());
        QVERIFY2(visto == consola, qPrintable(altos));
        if (c->isVisible())
            QVERIFY(c->deck(1) && c->deck(2));
        QCOMPARE(a().side()->isVisible(), side);
        // The member's choice stays: the side panel only folds while the row is too narrow.
        QVERIFY(prefs().valor(claves::compaVerSide));
        QCOMPARE(a().pestanitaSide()->abierta(), side);
        const QList<std::pair<QWidget*, double>> minimos{{a().arbol(), CompaneroAncho::kMinCarpetas},
                                                         {a().centro(), CompaneroAncho::kMinLista},
                                                         {a().side(), CompaneroAncho::kMinSide}};
        for (const auto& [w, minimo] : minimos) {
            if (!w->isVisible())
                continue;
            QVERIFY2(w->width() >= minimo, qPrintable(QStringLiteral("%1 < %2").arg(w->width()).arg(minimo)));
            QVERIFY2(w->height() >= CompaneroAncho::kAltoFila, qPrintable(QString::number(w->height())));
        }
        // The pane row and the strip place their pieces by hand; no two of them meet.
        for (QWidget* padre : {a().filaPaneles(), a().franja()}) {
            QList<QWidget*> hijos;
            for (QObject* o : padre->children())
                if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow() && w->isVisible())
                    hijos << w;
            for (int i = 0; i < hijos.size(); ++i) {
                const QRect g = hijos.at(i)->geometry();
                for (int j = i + 1; j < hijos.size(); ++j)
                    QVERIFY2(!g.intersects(hijos.at(j)->geometry()),
                             qPrintable(QString::fromLatin1(hijos.at(i)->metaObject()->className()) + u' '
                                        + QString::fromLatin1(hijos.at(j)->metaObject()->className())));
            }
        }
        QStringList faltas = prueba::solapes(&a());
        QVERIFY2(faltas.isEmpty(), qPrintable(faltas.join(QStringLiteral("; "))));
        // Shrunk to its least and back, the console comes back as it was.
        m_ancho->resize(ancho, 220);
        QTRY_VERIFY(!c->isVisible());
        m_ancho->resize(ancho, alto);
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        QCOMPARE(c->isVisible(), consola != u"nada");
        if (c->isVisible())
            QCOMPARE(c->forma(), consola == u"ondas" ? Forma::entera : consola == u"decks" ? Forma::sinOndas : Forma::soloDecks);
        faltas = prueba::solapes(&a());
        QVERIFY2(faltas.isEmpty(), qPrintable(faltas.join(QStringLiteral("; "))));
    }

    // The plugin notice under the strip comes and goes with the plugin's state: the console gives
    // it room as it would to a shorter window, and takes it back.
    void avisoConConsola()
    {
        paneles(true, true, true);
        prefs().fijar(claves::companeroTapar, QStringLiteral("todo"));
        b->mostrar(BancoAncho::estadoDe(
            {PluginVDJFalso::con13(PluginVDJFalso::conMezclador(BancoAncho::deck(1, QStringLiteral("Uno"), true, true))),
             PluginVDJFalso::con13(PluginVDJFalso::conMezclador(BancoAncho::deck(2, QStringLiteral("Dos"), true, false)))}));
        QWidget* aviso = nullptr;
        crear(1000, true, &aviso);
        QVERIFY(aviso);
        auto* c = qobject_cast<ConsolaVDJ*>(a().consola());
        QVERIFY(c);
        aviso->hide();
        // Tall enough for the whole console without the notice (with 20 points to spare), not with
        // it (72 points with its margins).
        const int alto = CompaneroAncho::kAltoFila + a().franja()->height() + 2 + c->altoPara(1000, ConsolaVDJ::Forma::entera) + 20;
        m_ancho->resize(1000, alto);
        QTRY_VERIFY(c->isVisible() && c->forma() == ConsolaVDJ::Forma::entera);
        aviso->show();
        QTRY_COMPARE(c->forma(), ConsolaVDJ::Forma::sinOndas);
        QTRY_VERIFY(a().filaPaneles()->height() >= CompaneroAncho::kAltoFila);
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        const QStringList faltas = prueba::solapes(&a());
        QVERIFY2(faltas.isEmpty(), qPrintable(faltas.join(QStringLiteral("; "))));
        aviso->hide();
        QTRY_COMPARE(c->forma(), ConsolaVDJ::Forma::entera);
    }

    // The plugin notice that is due when the wide layout is made shows itself before the layout
    // takes it in: taking it in already sends the events the layout watches, while its parts are
    // still being made. The layout comes whole, with the notice under the strip, at any width.
    void avisoYaVisibleAlArmar_data()
    {
        QTest::addColumn<int>("ancho");
        QTest::addColumn<bool>("consola");
        for (const int w : {CompaneroAncho::kAnchoMinimo, 1280, 2560})
            for (const bool c : {false, true})
                QTest::addRow("%d%s", w, c ? " con consola" : "") << w << c;
    }
    void avisoYaVisibleAlArmar()
    {
        QFETCH(int, ancho);
        QFETCH(bool, consola);
        paneles(true, true, true);
        prefs().fijar(claves::companeroTapar, consola ? QStringLiteral("todo") : QStringLiteral("navegador"));
        QPointer<QLabel> aviso;
        CompaneroAncho::Modelos m{prefs(), b->modo, b->banco.nucleo.avisos, {}, {}, {}, {}, {}, {}, {}, {}};
        m.aviso = [&aviso](CompaneroAncho&) {
            aviso = new QLabel(QStringLiteral("aviso"));
            aviso->setFixedHeight(60);
            aviso->show();
            return aviso.data();
        };
        m.consola = [](CompaneroAncho& yo) { return marcador(QStringLiteral("consola"), yo); };
        m.side = [](CompaneroAncho& yo) { return marcador(QStringLiteral("side"), yo); };
        m_ancho = std::make_unique<CompaneroAncho>(m);
        QVERIFY(aviso);
        QCOMPARE(aviso->parentWidget() ? aviso->window() : nullptr, m_ancho.get());
        m_ancho->resize(ancho, 500);
        m_ancho->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_ancho.get()));
        QTRY_VERIFY_WITH_TIMEOUT(aviso->isVisible(), 60'000);
        QTRY_VERIFY_WITH_TIMEOUT(a().filaPaneles()->height() >= CompaneroAncho::kAltoFila, 60'000);
        QVERIFY(aviso->geometry().bottom() < a().filaPaneles()->geometry().top());
    }

    // At the least size the companion takes, the notice under the strip takes its room from the
    // window, not from the panes: the layout grows to keep the pane row at its least while the
    // notice shows, and gives the height back when it goes.
    void avisoEnElMenorAlto_data()
    {
        QTest::addColumn<int>("ancho");
        for (const int w : {CompaneroAncho::kAnchoMinimo, 1000, 1440})
            QTest::addRow("%d", w) << w;
    }
    void avisoEnElMenorAlto()
    {
        QFETCH(int, ancho);
        paneles(true, true, true);
        prefs().fijar(claves::companeroTapar, QStringLiteral("todo"));
        b->mostrar(BancoAncho::estadoDe(
            {PluginVDJFalso::con13(PluginVDJFalso::conMezclador(BancoAncho::deck(1, QStringLiteral("Uno"), true, true))),
             PluginVDJFalso::con13(PluginVDJFalso::conMezclador(BancoAncho::deck(2, QStringLiteral("Dos"), true, false)))}));
        QWidget* aviso = nullptr;
        crear(ancho, true, &aviso);
        QVERIFY(aviso);
        m_ancho->resize(ancho, CompaneroAncho::kAltoMinimo);
        QTRY_VERIFY2(a().filaPaneles()->height() >= CompaneroAncho::kAltoFila,
                     qPrintable(QStringLiteral("panes of %1 in %2").arg(a().filaPaneles()->height()).arg(m_ancho->height())));
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        prueba::captura(a(), QStringLiteral("companero_ancho_aviso_%1x%2.png").arg(ancho).arg(m_ancho->height()));
        QVERIFY(aviso->isVisible());
        QCOMPARE(m_ancho->width(), ancho);
        // Nothing reaches out of the layout's bottom edge, and the notice is whole.
        QStringList faltas = prueba::solapes(&a());
        QVERIFY2(faltas.isEmpty(), qPrintable(faltas.join(QStringLiteral("; "))));
        QCOMPARE(aviso->height(), 60);
        for (QWidget* w : {a().arbol(), a().centro()})
            QVERIFY2(w->height() >= CompaneroAncho::kAltoFila, qPrintable(QString::number(w->height())));
        QVERIFY(m_ancho->minimumHeight() > CompaneroAncho::kAltoMinimo);
        // Without the notice the least height is the layout's own again.
        aviso->hide();
        QTRY_COMPARE(m_ancho->minimumHeight(), CompaneroAncho::kAltoMinimo);
        m_ancho->resize(ancho, CompaneroAncho::kAltoMinimo);
        QTRY_COMPARE(m_ancho->height(), CompaneroAncho::kAltoMinimo);
        QTRY_VERIFY(a().filaPaneles()->height() >= CompaneroAncho::kAltoFila);
    }

    void divisor_data()
    {
        QTest::addColumn<double>("inicio");
        QTest::addColumn<double>("signo");
        QTest::addColumn<double>("dx");
        QTest::addColumn<double>("minimo");
        QTest::addColumn<double>("maximo");
        QTest::addColumn<double>("ancho");
        QTest::newRow("a la derecha") << 250.0 << 1.0 << 30.0 << 160.0 << 640.0 << 280.0;
        QTest::newRow("tope") << 250.0 << 1.0 << 900.0 << 160.0 << 640.0 << 640.0;
        QTest::newRow("suelo") << 250.0 << 1.0 << -200.0 << 160.0 << 640.0 << 160.0;
        QTest::newRow("side a la izquierda ensancha") << 400.0 << -1.0 << -50.0 << 260.0 << 940.0 << 450.0;
        QTest::newRow("máximo bajo el mínimo") << 300.0 << -1.0 << 0.0 << 260.0 << 200.0 << 200.0;
    }
    void divisor()
    {
        QFETCH(double, inicio);
        QFETCH(double, signo);
        QFETCH(double, dx);
        QFETCH(double, minimo);
        QFETCH(double, maximo);
        QFETCH(double, ancho);
        QCOMPARE(Divisor::ancho(inicio, signo, dx, minimo, maximo), ancho);
    }

    // Each step of a drag is stored; the drag starts after one point; the side panel's bar widens
    // its pane to the left, up to A.
    void arrastrarDivisores()
    {
        crear(900);
        QVERIFY(a().divisorArbol()->isVisible());
        QList<double> vistos;
        connect(&prefs().cambios(claves::compaAnchoCarpetas), &CambioPreferencia::cambio, this,
                [&] { vistos << prefs().valor(claves::compaAnchoCarpetas); });
        arrastrar(a().divisorArbol(), {0, 10, 20, 2000});
        QCOMPARE(vistos, (QList<double>{260, 270, 640}));
        QVERIFY(!a().divisorArbol()->inicio());
        // The side panel narrows to its least, then the tree, so the list keeps its own.
        QCOMPARE(a().centro()->width(), int(CompaneroAncho::kMinLista));
        QCOMPARE(a().side()->width(), int(CompaneroAncho::kMinSide));
        QCOMPARE(a().arbol()->width(), 900 - 2 * CompaneroAncho::kPestanita - 2 * Divisor::kAncho
                                           - CompaneroAncho::kMinSide - CompaneroAncho::kMinLista);
        prefs().fijar(claves::compaAnchoCarpetas, 250.0);
        arrastrar(a().divisorSide(), {-60});
        QCOMPARE(prefs().valor(claves::compaAnchoSide), 460.0);
        QCOMPARE(a().side()->width(), 900 - 2 * CompaneroAncho::kPestanita - 2 * Divisor::kAncho - 250
                                          - CompaneroAncho::kMinLista);
        prefs().fijar(claves::compaAnchoSide, 300.0);
        QCOMPARE(a().side()->width(), 300);
    }

    void composicion()
    {
        crear(1200);
        QCOMPARE(a().minimumSize(), QSize(640, 220));
        QCOMPARE(a().arbol()->width(), 250);
        QCOMPARE(a().side()->width(), 400);
        QCOMPARE(a().centro()->width(), 508);
        QVERIFY(a().arbol()->geometry().right() < a().centro()->geometry().left());
        QVERIFY(a().centro()->geometry().right() < a().side()->geometry().left());
        QVERIFY(!a().consola());
        prueba::captura(a(), QStringLiteral("companeroancho-marcos.png"));
    }

    void consola_data()
    {
        QTest::addColumn<QString>("tapar");
        QTest::addColumn<bool>("verDecks");
        QTest::addColumn<bool>("consola");
        QTest::newRow("todo con decks") << "todo" << true << true;
        QTest::newRow("todo sin decks") << "todo" << false << false;
        QTest::newRow("navegador") << "navegador" << true << false;
        QTest::newRow("libre") << "libre" << true << false;
    }
    void consola()
    {
        QFETCH(QString, tapar);
        QFETCH(bool, verDecks);
        QFETCH(bool, consola);
        prefs().fijar(claves::companeroTapar, tapar);
        prefs().fijar(claves::compaVerDecks, verDecks);
        crear();
        QCOMPARE(a().consola() && a().consola()->isVisible(), consola);
        // It follows the settings at once.
        prefs().fijar(claves::compaVerDecks, !verDecks);
        QCOMPARE(a().consola() && a().consola()->isVisible(), tapar == QStringLiteral("todo") && !verDecks);
    }

    void pestanitas_data()
    {
        QTest::addColumn<int>("ancho");
        QTest::addColumn<QString>("antes");
        QTest::addColumn<int>("pestanita");
        QTest::addColumn<QString>("despues");
        QTest::addColumn<int>("pitidos");
        // The side panel shown after the click, in the row or over the list.
        QTest::addColumn<bool>("lateral");
        QTest::newRow("solo árbol, su pestaña") << 1200 << "100" << 0 << "100" << 1 << false;
        QTest::newRow("solo árbol, la del side") << 1200 << "100" << 1 << "101" << 0 << true;
        QTest::newRow("solo lista, carpetas") << 1200 << "010" << 0 << "110" << 0 << false;
        QTest::newRow("solo lista, side") << 1200 << "010" << 1 << "011" << 0 << true;
        QTest::newRow("todo, esconder side") << 1200 << "111" << 1 << "110" << 0 << false;
        // Folded to its tab in a narrow row, the panel opens over the list and stays on.
        QTest::newRow("plegado, abrir side") << 700 << "111" << 1 << "111" << 0 << true;
    }
    void pestanitas()
    {
        QFETCH(int, ancho);
        QFETCH(QString, antes);
        QFETCH(int, pestanita);
        QFETCH(QString, despues);
        QFETCH(int, pitidos);
        QFETCH(bool, lateral);
        paneles(antes[0] == u'1', antes[1] == u'1', antes[2] == u'1');
        crear(ancho);
        PestanitaVertical* p = pestanita ? a().pestanitaSide() : a().pestanitaCarpetas();
        const bool abierta = antes[pestanita ? 2 : 0] == u'1' && (pestanita == 0 || a().side()->isVisible());
        QCOMPARE(p->toolTip(), (abierta ? QStringLiteral("Esconder ") : QStringLiteral("Mostrar ")) + p->titulo());
        QTest::mouseClick(p, Qt::LeftButton);
        QCOMPARE(vistos(), despues);
        QCOMPARE(b->pitido.veces, pitidos);
        QCOMPARE(a().side()->isVisible(), lateral);
        QCOMPARE(a().pestanitaSide()->abierta(), lateral);
        prueba::captura(a(), QStringLiteral("companeroancho-%1.png").arg(QString::fromUtf8(QTest::currentDataTag())));
    }

    // The folded side panel opened over the list: beside its tab, above the list, as wide as its
    // setting allows; a second click folds it back, a wider row takes it back into the row, and
    // asking for it elsewhere (the strip's switch, its requests badge) opens it too.
    void lateralEncima()
    {
        paneles(true, true, true);
        crear(700, true);
        QVERIFY(!a().side()->isVisible());
        QTest::mouseClick(a().pestanitaSide(), Qt::LeftButton);
        QVERIFY(a().sideEncima());
        const QRect side = a().side()->geometry();
        QCOMPARE(side.right() + 1, a().pestanitaSide()->geometry().left() - 1);
        // Its own width, no wider than the row lends a panel.
        QCOMPARE(side.width(), 400);
        QCOMPARE(side.height(), a().filaPaneles()->height());
        QVERIFY(side.intersects(a().centro()->geometry()));
        // Drawn above the list: it comes after it among the row's children.
        const QObjectList hijos = a().filaPaneles()->children();
        QVERIFY(hijos.indexOf(a().side()) > hijos.indexOf(a().centro()));
        QVERIFY(a().divisorSide()->isVisible());
        QCOMPARE(a().divisorSide()->geometry().right() + 1, side.left());
        prefs().fijar(claves::compaAnchoSide, 600.0);
        QCOMPARE(a().side()->width(), 700 - 260);
        prefs().fijar(claves::compaAnchoSide, 300.0);
        QCOMPARE(a().side()->width(), 300);
        prueba::captura(a(), QStringLiteral("companeroancho-lateral-encima.png"));
        QTest::mouseClick(a().pestanitaSide(), Qt::LeftButton);
        QVERIFY(!a().side()->isVisible());
        QVERIFY(prefs().valor(claves::compaVerSide));
        // Wide enough, it goes back into the row; narrowed again, it starts folded.
        QTest::mouseClick(a().pestanitaSide(), Qt::LeftButton);
        m_ancho->resize(1200, 400);
        QTRY_VERIFY(!a().sideEncima());
        QVERIFY(a().side()->isVisible());
        QVERIFY(!a().side()->geometry().intersects(a().centro()->geometry()));
        m_ancho->resize(700, 400);
        QTRY_VERIFY(!a().side()->isVisible());
        // The strip's requests badge names a tab of the panel: the panel opens over the list.
        prefs().fijar(claves::compaSide, QStringLiteral("Peticiones"));
        QVERIFY(a().sideEncima());
        QVERIFY(a().side()->isVisible());
        // Turned off and on with the strip's switch, it opens as asked.
        prefs().fijar(claves::compaVerSide, false);
        QVERIFY(!a().side()->isVisible());
        QVERIFY(!a().sideEncima());
        prefs().fijar(claves::compaVerSide, true);
        QVERIFY(a().side()->isVisible());
    }

    // The vertical tabs name their panels with words of the chosen language (not a key) that fit
    // along the tab.
    void titulosDePestanitas_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("carpetas");
        QTest::addColumn<QString>("side");
        QTest::newRow("español") << QStringLiteral("es") << QStringLiteral("carpetas") << QStringLiteral("lateral");
        QTest::newRow("inglés") << QStringLiteral("en") << QStringLiteral("folders") << QStringLiteral("sideview");
    }
    void titulosDePestanitas()
    {
        QFETCH(QString, codigo);
        Idioma idioma;
        idioma.setCodigo(codigo);
        crear();
        const QStringList titulos{a().pestanitaCarpetas()->titulo(), a().pestanitaSide()->titulo()};
        for (PestanitaVertical* p : {a().pestanitaCarpetas(), a().pestanitaSide()})
            QVERIFY2(QFontMetrics(p->font()).horizontalAdvance(p->titulo()) <= p->height() - 4, qPrintable(p->titulo()));
        idioma.setCodigo(QStringLiteral("es"));
        QTEST(titulos.at(0), "carpetas");
        QTEST(titulos.at(1), "side");
    }

    // Hiding the list with the tree and side shown keeps the tree's width and gives the side the
    // rest; hiding it again with only the tree makes the tree and the empty space share the row.
    void listaEscondida()
    {
        paneles(true, true, false);
        crear(1000);
        QCOMPARE(a().arbol()->width(), 250);
        prefs().fijar(claves::compaVerLista, false);
        QVERIFY(!a().divisorArbol()->isVisible());
        QVERIFY(a().hueco()->isVisible());
        QCOMPARE(a().arbol()->width(), 484);
        QCOMPARE(a().hueco()->width(), 484);
        prefs().fijar(claves::compaVerSide, true);
        QVERIFY(!a().hueco()->isVisible());
        QCOMPARE(a().arbol()->width(), 250);
        QCOMPARE(a().side()->width(), 708);
        QVERIFY(a().divisorSide()->isVisible());
        // Dragging the side's bar stores the width without moving anything while the list is hidden.
        arrastrar(a().divisorSide(), {-40});
        QCOMPARE(prefs().valor(claves::compaAnchoSide), 440.0);
        QCOMPARE(a().side()->width(), 708);
    }

    // One load per folder and text, cancelled when the layout goes; a chosen folder shows the list.
    void cargas()
    {
        paneles(true, false, true);
        crear();
        QCOMPARE(m_cargas, QStringList{QStringLiteral("nil|")});
        const NodoCompa hot = NodoCompa::de(NodoCompa::Caso::karaoke);
        a().setNodo(hot);
        QVERIFY(prefs().valor(claves::compaVerLista));
        a().setQ(QStringLiteral("luna"));
        a().setQ(QStringLiteral("luna"));
        a().setNodo(hot);
        QCOMPARE(m_cargas, (QStringList{QStringLiteral("nil|"), hot.descripcion() + u'|',
                                        hot.descripcion() + QStringLiteral("|luna")}));
        a().hide();
        QCOMPARE(m_cancelaciones, 1);
        a().show();
        QCOMPARE(m_cargas.size(), 4);
        QCOMPARE(m_cargas.last(), hot.descripcion() + QStringLiteral("|luna"));
    }

    void buscarPeticion_data()
    {
        QTest::addColumn<bool>("karaoke");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("artista");
        QTest::addColumn<QString>("cancion");
        QTest::addColumn<bool>("conNodo");
        QTest::addColumn<QString>("q");
        QTest::newRow("karaoke con artista") << true << "Luna" << "Ana" << "luna de ana" << true << "Luna Ana";
        QTest::newRow("solo texto libre") << false << "" << "Ana" << "la de la luna" << false << "la de la luna";
        QTest::newRow("sin artista") << false << "Luna" << "" << "x" << false << "Luna";
    }
    void buscarPeticion()
    {
        QFETCH(bool, karaoke);
        QFETCH(QString, titulo);
        QFETCH(QString, artista);
        QFETCH(QString, cancion);
        QFETCH(bool, conNodo);
        QFETCH(QString, q);
        paneles(true, false, true);
        crear();
        a().setNodo(NodoCompa::de(NodoCompa::Caso::hot));
        prefs().fijar(claves::compaVerLista, false);
        a().buscarPeticion({karaoke, titulo, artista, cancion});
        QCOMPARE(a().nodo().has_value(), conNodo);
        if (conNodo)
            QCOMPARE(*a().nodo(), NodoCompa::de(NodoCompa::Caso::karaoke));
        QCOMPARE(a().q(), q);
        QVERIFY(prefs().valor(claves::compaVerLista));
        QCOMPARE(m_cargas.last(), a().clave());
    }

    // The whole layout with the strip and side panel drawn, in each arrangement.
    void capturas_data()
    {
        QTest::addColumn<QString>("ver");
        QTest::addColumn<bool>("conectado");
        QTest::newRow("tres") << "111" << true;
        QTest::newRow("sin lista") << "101" << true;
        QTest::newRow("sin conexión") << "011" << false;
    }
    void capturas()
    {
        QFETCH(QString, ver);
        QFETCH(bool, conectado);
        paneles(ver[0] == u'1', ver[1] == u'1', ver[2] == u'1');
        if (conectado)
            b->mostrar(BancoAncho::estadoDe({BancoAncho::deck(1, QStringLiteral("Uno"), true, true, 124, QStringLiteral("8A")),
                                             BancoAncho::deck(2, QStringLiteral("Dos"), true, false, 122)}));
        crear(1400, true);
        // Songs that just came on a deck fade in: the picture waits for them.
        for (TarjetaDeck* t : static_cast<FranjaDecks*>(a().franja())->tarjetas())
            QTRY_VERIFY(!t->fundiendo());
        prueba::captura(a(), QStringLiteral("companeroancho-entero-%1.png").arg(QString::fromUtf8(QTest::currentDataTag())));
    }
};

QTEST_MAIN(TstCompaneroAncho)
#include "tst_companeroancho.moc"
