#include "app/informacion.h"
#include "app/navegacion.h"
#include "app/producto.h"
#include "app/servicio.h"
#include "base/programa.h"
#include "base/turnos.h"
#include "companion/modo.h"
#include "platform/procesos.h"
#include "support/calma.h"
#include "support/direcciones.h"
#include "support/entorno.h"
#include "support/escritorio_falso.h"
#include "support/nucleo_prueba.h"
#include "support/programa_lanzado.h"
#include "support/servicio_muestra.h"
#include "support/sesion_prueba.h"
#include "support/ventanas_falsas.h"
#include "vdj/bridge/puentevdj.h"
#include "window/barralateral.h"
#include "window/modelobarra.h"
#include "window/pantallas.h"
#include "window/ventanaprincipal.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QElapsedTimer>
#include <QHash>
#include <QJsonObject>
#include <QMainWindow>
#include <QMenu>
#include <QPointer>
#include <QSet>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>

using namespace std::chrono_literals;

namespace {

// Controls the walk never presses, each for its reason. Matched against the control's text or its
// object name. Links and buttons that open a web address may be pressed: the addresses go to the
// test's stand-in of the desktop, never to a browser.
struct Vedado
{
    const char* texto;
    const char* porque;
};
const Vedado kVedados[] = {
    // Ends the test session: every later screen would be the sign-in screen.
    {"Cerrar sesión", "deja la sesión de prueba"},
    {"entradaSalir", "deja la sesión de prueba"},
    // Quits the program under the test.
    {"Salir de", "cierra el programa"},
    {"Salir y", "cierra el programa"},
    // Removes the program, its engine and its plugins from this home.
    {"Desinstalar", "quita el programa o sus plugins"},
    // Installs an update and restarts: the process would end.
    {"Reiniciar", "reinicia el programa"},
    {"Instalar y", "instala y reinicia"},
};

std::optional<QString> vedado(const QWidget& w)
{
    QString texto;
    if (const auto* b = qobject_cast<const QAbstractButton*>(&w))
        texto = b->text();
    for (const Vedado& v : kVedados) {
        const QString t = QString::fromUtf8(v.texto);
        if (w.objectName() == t || (!texto.isEmpty() && texto.contains(t, Qt::CaseInsensitive)))
            return QString::fromUtf8(v.porque);
    }
    return std::nullopt;
}

// What a crash leaves on the terminal: the last line says where the walk was.
void miga(const QString& texto)
{
    std::fprintf(stderr, "[rastreador] %s\n", qPrintable(texto));
    std::fflush(stderr);
}

// Qt's warnings about objects used after their end, or misused, collected for the verdict.
QStringList avisosQt;
QtMessageHandler manejadorPrevio = nullptr;
void anotarAviso(QtMsgType tipo, const QMessageLogContext& contexto, const QString& texto)
{
    static const char* const kSenales[] = {"deleted", "destroyed", "dangling", "QObject::", "QWidget::",
                                           "Cannot send events", "different thread", "QCoreApplication::sendEvent"};
    if (tipo == QtWarningMsg || tipo == QtCriticalMsg) {
        for (const char* s : kSenales) {
            if (texto.contains(QLatin1String(s))) {
                avisosQt << texto;
                break;
            }
        }
    }
    if (manejadorPrevio)
        manejadorPrevio(tipo, contexto, texto);
}

QString nombreDe(const QWidget* w)
{
    if (!w)
        return QStringLiteral("(nada)");
    QString n = QString::fromLatin1(w->metaObject()->className());
    if (!w->objectName().isEmpty())
        n += u'#' + w->objectName();
    if (const auto* b = qobject_cast<const QAbstractButton*>(w); b && !b->text().isEmpty())
        n += QStringLiteral(" «") + b->text().simplified() + QStringLiteral("»");
    return n;
}

// A plain widget that opens something on a click says so with the pointing hand.
bool esTarjeta(const QWidget& w)
{
    return w.testAttribute(Qt::WA_SetCursor) && w.cursor().shape() == Qt::PointingHandCursor
        && !qobject_cast<const QAbstractButton*>(&w) && !qobject_cast<const QAbstractItemView*>(&w);
}

// A press and a release as the window system hands them over, each delivered before it returns.
// QTest's own click turns the event loop after them, which would end what the click left for later
// (deleteLater) while the click is still being counted.
void pulsar(QWindow* ventana, const QPoint& punto)
{
    QPointer<QWindow> w(ventana);
    const QPointF global = ventana->mapToGlobal(QPointF(punto));
    QTest::lastMouseTimestamp += 20;
    QTestPrivate::qtestMouseButtons = Qt::LeftButton;
    qt_handleMouseEvent(w, punto, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress, {},
                        QTest::lastMouseTimestamp);
    QTestPrivate::qtestMouseButtons = Qt::NoButton;
    if (w)
        qt_handleMouseEvent(w, punto, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease, {},
                            QTest::lastMouseTimestamp);
    QTest::lastMouseTimestamp += QTest::mouseDoubleClickInterval;
}

// One place to click: the widget (re-checked through its pointer before the click), a point in it
// and how the breadcrumb names it.
struct Blanco
{
    QPointer<QWidget> w;
    QPoint punto;
    QString nombre;
};

constexpr int kFilasPorLista = 2;
constexpr int kClicsPorPantalla = 45;
constexpr int kClicsRepetida = 8;
// The companion's controls are the same at every size: a few at each.
constexpr int kClicsCompanero = 12;
constexpr qint64 kPidVDJ = 4242;

} // namespace

// Walks the program as a member's mouse would: every section of the sidebar (or the Ostrial
// edition's one body), on each every visible control clicked at its centre through the window,
// what opens closed again; then companion mode in and out over VirtualDJ windows of several sizes.
// Fails on any screen or widget ended inside its own click and on Qt's warnings about ended or
// misused objects; a crash shows the breadcrumb's last line.
class TstRastreador : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    std::unique_ptr<ServicioMuestra> m_muestra;
    std::unique_ptr<VentanasFalsas> m_ventanas;
    std::unique_ptr<AtajoFalso> m_atajo;
    std::unique_ptr<EscritorioFalso> m_escritorio;
    std::unique_ptr<ProgramaLanzado> m_lanzado;

    // Faults seen, each with the screen and control it came from.
    QStringList m_fallas;
    QString m_pantalla;
    bool m_enClic = false;
    // The walk of the sections expects the full window.
    bool m_enCompleta = false;
    int m_clics = 0;
    QSet<QString> m_visitadas;
    // The controls of the list above seen and left alone, told once each.
    mutable QSet<QString> m_saltados;
    QTimer m_cerrador;

    QMainWindow* principal() const { return m_lanzado->principal(); }
    VentanaCompleta* completa() const
    {
        QMainWindow* p = principal();
        auto* v = p ? p->findChild<VentanaPrincipal*>() : nullptr;
        return v ? v->completa() : nullptr;
    }
    Navegacion& nav() const { return Programa::de<Navegacion>(); }

    // Until the requests to the service are answered and what they started has run: the service
    // has heard nothing new over a few turns of the event loop (its answers reach the program
    // through sockets, a turn or two after they leave).
    void calmar()
    {
        int quietas = 0;
        for (int vuelta = 0; vuelta < 200 && quietas < 3; ++vuelta) {
            const qsizetype antes = m_servicio.recibidas().size();
            (void)prueba::calma();
            quietas = m_servicio.recibidas().size() == antes ? quietas + 1 : 0;
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        RelojFalso::procesarHastaCalma();
    }

    // Closes what the last click opened: menus and popups, modal sheets and alerts, other windows.
    void cerrarAbiertos(const QSet<QWidget*>& antes)
    {
        for (int vuelta = 0; vuelta < 20; ++vuelta) {
            bool algo = false;
            if (QWidget* p = QApplication::activePopupWidget()) {
                p->close();
                algo = true;
            } else if (QWidget* m = QApplication::activeModalWidget()) {
                if (auto* d = qobject_cast<QDialog*>(m))
                    d->done(QDialog::Rejected);
                else
                    m->close();
                algo = true;
            } else {
                for (QWidget* t : QApplication::topLevelWidgets()) {
                    if (t->isVisible() && !antes.contains(t) && t != principal() && t->windowType() != Qt::Desktop) {
                        t->close();
                        algo = true;
                    }
                }
            }
            if (!algo)
                return;
            calmar();
        }
        m_fallas << m_pantalla + QStringLiteral(": algo abierto no se deja cerrar");
    }

    QSet<QWidget*> visibles() const
    {
        QSet<QWidget*> r;
        for (QWidget* t : QApplication::topLevelWidgets()) {
            if (t->isVisible())
                r.insert(t);
        }
        return r;
    }

    // The controls of `raiz` a member can click now, except those under `fuera`.
    QList<Blanco> blancos(QWidget* raiz, const QList<QWidget*>& fuera = {}) const
    {
        QList<Blanco> r;
        if (!raiz)
            return r;
        const auto dentroDeFuera = [&fuera](QWidget* w) {
            for (QWidget* f : fuera) {
                if (f && (w == f || f->isAncestorOf(w)))
                    return true;
            }
            return false;
        };
        QHash<QString, int> vistos;
        const auto unico = [&vistos](const QString& nombre) {
            const int n = vistos[nombre]++;
            return n ? nombre + QStringLiteral(" (%1)").arg(n + 1) : nombre;
        };
        QList<QWidget*> todos = raiz->findChildren<QWidget*>();
        todos.prepend(raiz);
        for (QWidget* w : todos) {
            if (!w->isVisible() || !w->isEnabled() || dentroDeFuera(w))
                continue;
            // A list shows through its viewport, which covers the list's own region.
            auto* vista = qobject_cast<QAbstractItemView*>(w);
            const QRegion region = vista ? vista->viewport()->visibleRegion() : w->visibleRegion();
            if (region.isEmpty())
                continue;
            const QRect visible = region.boundingRect();
            const QPoint centro = visible.contains(w->rect().center()) ? w->rect().center() : visible.center();
            if (vista) {
                QAbstractItemModel* modelo = vista->model();
                if (!modelo)
                    continue;
                const int filas = qMin(modelo->rowCount(vista->rootIndex()), kFilasPorLista);
                for (int f = 0; f < filas; ++f) {
                    const QModelIndex i = modelo->index(f, 0, vista->rootIndex());
                    const QRect rect = vista->visualRect(i);
                    if (rect.isEmpty() || !region.contains(rect.center()))
                        continue;
                    r << Blanco{vista->viewport(), rect.center(),
                                unico(nombreDe(vista) + QStringLiteral(" fila %1 «%2»").arg(f).arg(i.data().toString().left(30)))};
                }
            } else if (auto* pestanas = qobject_cast<QTabBar*>(w)) {
                for (int t = 0; t < pestanas->count(); ++t) {
                    if (pestanas->isTabEnabled(t) && pestanas->isTabVisible(t))
                        r << Blanco{pestanas, pestanas->tabRect(t).center(),
                                    unico(nombreDe(pestanas) + QStringLiteral(" pestaña «") + pestanas->tabText(t) + u'»')};
                }
            } else if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QComboBox*>(w) || esTarjeta(*w)) {
                if (const std::optional<QString> porque = vedado(*w)) {
                    if (!m_saltados.contains(nombreDe(w))) {
                        m_saltados.insert(nombreDe(w));
                        miga(m_pantalla + QStringLiteral(": no pulsa ") + nombreDe(w) + QStringLiteral(" (") + *porque + u')');
                    }
                    continue;
                }
                r << Blanco{w, centro, unico(nombreDe(w))};
            }
        }
        return r;
    }

    // One click as a member makes it: through the window, at the point, the breadcrumb first. What
    // it opens is closed; a widget under the pointer (or one of its parents) that ends while the
    // click is delivered is a fault.
    void clic(const Blanco& b)
    {
        QWidget* w = b.w;
        if (!w || !w->isVisible() || !w->isEnabled())
            return;
        QWidget* ventana = w->window();
        QWindow* handle = ventana ? ventana->windowHandle() : nullptr;
        if (!handle)
            return;
        const QPoint enVentana = w->mapTo(ventana, b.punto);
        QWidget* debajo = ventana->childAt(enVentana);
        const QString donde = m_pantalla + QStringLiteral(" › ") + b.nombre;
        miga(donde);
        ++m_clics;
        const QSet<QWidget*> antes = visibles();
        // Who may not end during the click: the widget under the pointer and every parent.
        QObject testigo;
        QStringList borrados;
        for (QWidget* p = debajo ? debajo : w; p && p != ventana; p = p->parentWidget()) {
            const QString quien = nombreDe(p);
            connect(p, &QObject::destroyed, &testigo, [this, &borrados, quien] {
                if (m_enClic)
                    borrados << quien;
            });
        }
        const int avisos = avisosQt.size();
        m_enClic = true;
        m_cerrador.start();
        pulsar(handle, enVentana);
        m_enClic = false;
        m_cerrador.stop();
        // A parent ends before its children: the first one named is the outermost.
        if (!borrados.isEmpty())
            m_fallas << donde + QStringLiteral(": ") + borrados.first() + QStringLiteral(" se borró dentro de su propio clic")
                            + (borrados.size() > 1 ? QStringLiteral(" (y %1 de dentro)").arg(borrados.size() - 1) : QString());
        calmar();
        cerrarAbiertos(antes);
        for (int i = avisos; i < avisosQt.size(); ++i)
            m_fallas << donde + QStringLiteral(": aviso de Qt: ") + avisosQt.at(i);
        // The frame's companion button turned the window into the companion: back to the full
        // window, where the walk goes on.
        if (m_enCompleta && !completa()) {
            miga(donde + QStringLiteral(": vuelta a la ventana completa"));
            Programa::de<Modo>().salir();
            calmar();
            if (!QTest::qWaitFor([this] { return completa() != nullptr; }, prueba::kPlazoCuelgue))
                m_fallas << donde + QStringLiteral(": la ventana completa no vuelve");
        }
    }

    // Every control of the screen shown in the detail column (or of `raiz`), once; a click that
    // leads to a screen not seen yet walks it too (one level down), and comes back.
    void recorrer(const std::function<QWidget*()>& raiz, const std::function<QList<QWidget*>()>& fuera, int nivel,
                  int tope = kClicsPorPantalla)
    {
        const std::optional<Seccion> origen = nav().seccion();
        QSet<QString> hechos;
        int clics = 0;
        while (clics < tope) {
            // Found again before each click: the last one may have rebuilt the screen.
            const QList<Blanco> lista = blancos(raiz(), fuera());
            const auto siguiente = std::find_if(lista.begin(), lista.end(), [&hechos](const Blanco& b) {
                return b.w && !hechos.contains(b.nombre);
            });
            if (siguiente == lista.end())
                break;
            const Blanco b = *siguiente;
            hechos.insert(b.nombre);
            ++clics;
            clic(b);
            if (!raiz())
                return;
            const std::optional<Seccion> ahora = nav().seccion();
            if (ahora == origen)
                continue;
            // Another screen: walked once per kind, then back where the walk was.
            const QString nueva = ahora ? nav().nombreDe(*ahora) : QStringLiteral("(ninguna)");
            const QString clave = ahora ? QString::number(int(ahora->caso)) : QString();
            if (nivel == 0 && ahora && !m_visitadas.contains(clave) && !ahora->como<PantallaAdmin>()) {
                m_visitadas.insert(clave);
                const QString antes = m_pantalla;
                m_pantalla = antes + QStringLiteral(" → ") + nueva;
                recorrer([this] { return columnaActual(); }, sinFuera, nivel + 1);
                m_pantalla = antes;
            }
            if (origen && Producto::permitida(origen)) {
                miga(m_pantalla + QStringLiteral(": vuelta"));
                nav().setSeccion(origen);
                calmar();
            }
        }
    }

    static QList<QWidget*> sinFuera() { return {}; }

    QWidget* columnaActual() const
    {
        VentanaCompleta* c = completa();
        return c && c->columna() ? c->columna()->pantalla() : nullptr;
    }

    // The sidebar's rows: every folded group unfolded by a click on its header, and the keys of the
    // rows that select a section.
    QStringList filasDeLaBarra()
    {
        QSet<QString> abiertos;
        for (int vuelta = 0; vuelta < 10; ++vuelta) {
            VentanaCompleta* c = completa();
            ArbolBarra* arbol = c && c->barra() ? c->barra()->arbol() : nullptr;
            if (!arbol)
                return {};
            bool abrio = false;
            ModeloBarra& modelo = arbol->modelo();
            for (int f = 0; f < modelo.rowCount() && !abrio; ++f) {
                const QModelIndex i = modelo.index(f, 0);
                const ModeloBarra::Nodo* n = modelo.nodo(i);
                if (n && n->tipo == ModeloBarra::Tipo::grupo && !n->abierto && !abiertos.contains(n->clave)) {
                    abiertos.insert(n->clave);
                    arbol->scrollTo(i);
                    clic(Blanco{arbol->viewport(), arbol->visualRect(i).center(), QStringLiteral("grupo ") + n->titulo});
                    abrio = true;
                }
            }
            if (!abrio)
                break;
        }
        QStringList claves;
        VentanaCompleta* c = completa();
        if (!c || !c->barra())
            return claves;
        ModeloBarra& modelo = c->barra()->arbol()->modelo();
        const std::function<void(const QModelIndex&)> ver = [&](const QModelIndex& padre) {
            for (int f = 0; f < modelo.rowCount(padre); ++f) {
                const QModelIndex i = modelo.index(f, 0, padre);
                const ModeloBarra::Nodo* n = modelo.nodo(i);
                if (n && n->seccion && (n->tipo == ModeloBarra::Tipo::fila || n->tipo == ModeloBarra::Tipo::dj))
                    claves << n->clave;
                ver(i);
            }
        };
        ver({});
        return claves;
    }

    // Clicks the sidebar's row with this key; false when it is gone.
    bool elegirFila(const QString& clave)
    {
        VentanaCompleta* c = completa();
        if (!c || !c->barra())
            return false;
        ArbolBarra* arbol = c->barra()->arbol();
        const QModelIndex i = arbol->modelo().indiceDeClave(clave);
        if (!i.isValid())
            return false;
        arbol->scrollTo(i);
        const ModeloBarra::Nodo* n = arbol->modelo().nodo(i);
        clic(Blanco{arbol->viewport(), arbol->visualRect(i).center(), QStringLiteral("barra «") + (n ? n->titulo : clave) + u'»'});
        return true;
    }

    // VirtualDJ starts with its main window at `tamano`; the program follows into companion mode.
    void vdjCorre(bool corre, const QSize& tamano = {})
    {
        if (corre)
            m_ventanas->ventanas = QList<plataforma::VentanaListada>{VentanasFalsas::ventana(7, QRect(QPoint(0, 0), tamano), kPidVDJ)};
        else
            m_ventanas->ventanas = QList<plataforma::VentanaListada>();
        Programa::de<plataforma::Procesos>().simular(PuenteVDJ::bundle, corre, kPidVDJ);
        calmar();
        m_lanzado->reloj().avanzar(Modo::kAsentar);
        m_lanzado->reloj().avanzar(Modo::kTick);
        calmar();
    }

private Q_SLOTS:
    void initTestCase()
    {
        manejadorPrevio = qInstallMessageHandler(anotarAviso);
        QVERIFY(prueba::cerrarAfuera());
        QVERIFY(prueba::arrancarServicio(m_servicio));
        const QByteArray personal = prueba::tokenDe(1);
        m_muestra = std::make_unique<ServicioMuestra>(m_servicio, personal);
        // What a nested event loop (a sheet's or a menu's exec) opens during a click is closed from
        // inside it, so the click comes back.
        m_cerrador.setInterval(20);
        connect(&m_cerrador, &QTimer::timeout, this, [] {
            if (QWidget* p = QApplication::activePopupWidget())
                p->close();
            else if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                d->done(QDialog::Rejected);
        });

        m_ventanas = std::make_unique<VentanasFalsas>();
        m_ventanas->deVDJ = {kPidVDJ};
        m_atajo = std::make_unique<AtajoFalso>();
        m_escritorio = std::make_unique<EscritorioFalso>();
        m_lanzado = std::make_unique<ProgramaLanzado>(ProgramaLanzado::Opciones{.nombre = QStringLiteral("vireluna-rastreador-")});
        // The test session is a staff member's, so the staff console is in the sidebar too.
        m_lanzado->sesionDePrueba(personal, m_servicio.url(ServicioMuestra::kBase));
        m_lanzado->lanzar();
        QVERIFY(m_lanzado->esperarCompleta());
        QVERIFY(m_lanzado->mostrar(QSize(1280, 800)));
        calmar();
        QVERIFY2(avisosQt.isEmpty(), qPrintable(avisosQt.join(u'\n')));
    }

    void cleanupTestCase()
    {
        m_lanzado.reset();
        m_escritorio.reset();
        m_atajo.reset();
        m_ventanas.reset();
        m_muestra.reset();
        qInstallMessageHandler(manejadorPrevio);
    }

    void init()
    {
        m_fallas.clear();
        m_clics = 0;
        avisosQt.clear();
    }
    // Qt's warnings out of any click (the launch, a mode change, a screen's loads) count too.
    void cleanup() { QVERIFY2(avisosQt.isEmpty(), qPrintable(avisosQt.join(u'\n'))); }

    // Every section and what its screens open, with the window's own frame around them.
    void cadaPantalla()
    {
        QElapsedTimer reloj;
        reloj.start();
        VentanaCompleta* c = completa();
        QVERIFY(c);
        m_enCompleta = true;
        if (Producto::esOstrial()) {
            // One body, no sidebar.
            m_pantalla = QStringLiteral("Ostrial");
            recorrer([this] { return static_cast<QWidget*>(principal()); }, sinFuera, 1);
        } else {
            // Hunting one fault, the walk can keep to the sidebar rows whose key holds this text.
            const QString solo = qEnvironmentVariable("VRLN_RASTREADOR_SOLO");
            // The toolbar, the player bar and the member's footer, once.
            m_pantalla = QStringLiteral("marco");
            if (solo.isEmpty()) {
                recorrer([this] { return static_cast<QWidget*>(principal()); },
                         [this] {
                             VentanaCompleta* v = completa();
                             return v ? QList<QWidget*>{v->columna(), v->barra()->arbol()} : QList<QWidget*>();
                         },
                         1);
            }
            const QStringList filas = filasDeLaBarra();
            miga(QStringLiteral("filas de la barra: ") + filas.join(u' '));
            QVERIFY(filas.size() > 5);
            // The staff console is there, from the staff session.
            QVERIFY2(std::any_of(filas.begin(), filas.end(), [](const QString& f) { return f.contains(QLatin1String("admin")); }),
                     qPrintable(filas.join(u' ')));
            QSet<QString> casos;
            for (const QString& fila : filas) {
                if (!solo.isEmpty() && !fila.contains(solo))
                    continue;
                m_pantalla = QStringLiteral("barra ") + fila;
                if (!elegirFila(fila))
                    continue;
                const std::optional<Seccion> s = nav().seccion();
                if (s)
                    m_visitadas.insert(QString::number(int(s->caso)));
                m_pantalla = QStringLiteral("«") + (s ? nav().nombreDe(*s) : fila) + u'»';
                // The first section of a kind in full; another folder or playlist only in part.
                const QString caso = s ? QString::number(int(s->caso)) : fila;
                const bool vista = casos.contains(caso);
                casos.insert(caso);
                recorrer([this] { return columnaActual(); }, sinFuera, 0, vista ? kClicsRepetida : kClicsPorPantalla);
            }
        }
        m_enCompleta = false;
        miga(QStringLiteral("pantallas: %1 clics en %2 s").arg(m_clics).arg(reloj.elapsed() / 1000));
        if (!m_servicio.sinRuta().isEmpty())
            miga(QStringLiteral("rutas sin respuesta: ") + m_servicio.sinRuta().join(QStringLiteral(", ")));
        QVERIFY(m_clics > 0);
        QVERIFY2(m_fallas.isEmpty(), qPrintable(m_fallas.join(u'\n')));
    }

    // Companion mode in and out over VirtualDJ windows of each size: wide while VirtualDJ runs, the
    // column once it quits, then the full window again; the companion's controls clicked in both.
    void companeroEnCadaTamano_data()
    {
        QTest::addColumn<QSize>("tamano");
        for (const QSize s : {QSize(640, 480), QSize(1000, 700), QSize(1280, 720), QSize(1440, 900), QSize(1920, 1080),
                              QSize(2560, 1440)})
            QTest::addRow("%dx%d", s.width(), s.height()) << s;
    }
    void companeroEnCadaTamano()
    {
        QFETCH(QSize, tamano);
        Modo& modo = Programa::de<Modo>();
        const QString tam = QStringLiteral("%1×%2").arg(tamano.width()).arg(tamano.height());
        m_pantalla = QStringLiteral("compañero ") + tam;
        miga(m_pantalla + QStringLiteral(": VirtualDJ se abre"));
        vdjCorre(true, tamano);
        QVERIFY(QTest::qWaitFor([&modo] { return modo.compa() && modo.ancho(); }, prueba::kPlazoCuelgue));
        m_pantalla = QStringLiteral("compañero ancho ") + tam;
        recorrer([this] { return static_cast<QWidget*>(principal()); }, sinFuera, 1, kClicsCompanero);
        miga(m_pantalla + QStringLiteral(": VirtualDJ se cierra"));
        vdjCorre(false);
        QVERIFY(QTest::qWaitFor([&modo] { return !modo.ancho(); }, prueba::kPlazoCuelgue));
        if (modo.compa()) {
            m_pantalla = QStringLiteral("columna ") + tam;
            recorrer([this] { return static_cast<QWidget*>(principal()); }, sinFuera, 1, kClicsCompanero);
            miga(m_pantalla + QStringLiteral(": sale del modo"));
            modo.salir();
            calmar();
        }
        QVERIFY(QTest::qWaitFor([this] { return completa() != nullptr; }, prueba::kPlazoCuelgue));
        QVERIFY2(m_fallas.isEmpty(), qPrintable(m_fallas.join(u'\n')));
    }
};

int main(int argc, char* argv[])
{
    prueba::prepararProceso();
    // As the program starts: the web panes' engine needs it before the application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
#ifdef VRLN_EDICION_PRUEBA
    // Before anything reads the edition, which is read once.
    QJsonObject info = informacion::datos();
    info.insert(QStringLiteral("VRLNProducto"), QStringLiteral(VRLN_EDICION_PRUEBA));
    informacion::sustituir(info);
#endif
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setOrganizationName(QStringLiteral("Vireluna"));
    QApplication::setApplicationName(QStringLiteral("Vireluna"));
    TstRastreador t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_rastreador.moc"
