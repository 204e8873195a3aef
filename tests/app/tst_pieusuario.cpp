/*
 * Drives the footer widget and the popover that its button opens, against a fake HTTP service, a
 * fake desktop and secrets held in memory. Before each test or data row, init() builds fresh fakes
 * and registers the replies for the profile and avatar routes. A test then builds a Montaje and
 * shows its window, which is what makes the profile load, and goes on to read labels or use
 * entries. The service object lives as long as the test object, so cleanup() has to release held
 * replies and wait for the request slots before the other fakes go away.
 */
#include "app/accesoadmin.h"
#include "app/cuenta.h"
#include "app/informacion.h"
#include "app/llavero.h"
#include "app/navegacion.h"
#include "app/perfil.h"
#include "app/vistas/pieusuario.h"
#include "app/vistas/vecinospantallasapp.h"
#include "support/captura.h"
#include "support/direcciones.h"
#include "support/entorno.h"
#include "support/escritorio_falso.h"
#include "support/interfaz_prueba.h"
#include "support/nucleo_prueba.h"
#include "support/reloj_falso.h"
#include "support/secretos_memoria.h"
#include "support/servicio_falso.h"
#include "ui/apariencia.h"
#include "ui/avatar.h"
#include "ui/paneles.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

// Lets a canned reply travel as a column of a QTest table, as nombre_data() does. It has to stand
// at global scope, outside the anonymous namespace.
Q_DECLARE_METATYPE(RespuestaFalsa)

using prueba::captura;

namespace {

const QString kBase = QStringLiteral("/wp-json/vrln/v1");
const QString kDjMe = kBase + QStringLiteral("/dj/me");
const QString kAvatar = kBase + QStringLiteral("/user/avatar");
// Stands in contenido() for a visible popover widget that is not a push button, so that an
// expected list can show where the dividers fall.
const QString kDivisor = QStringLiteral("—");

} // namespace

class TstPieUsuario : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    // Built by init() for each row and reset by cleanup() in the reverse order.
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<RelojFalso> m_reloj;
    std::unique_ptr<SecretosMemoria> m_secretos;
    std::unique_ptr<EscritorioFalso> m_escritorio;

    // Everything a footer needs, in the order they must be destroyed (the footer first).
    struct Montaje
    {
        // Has to stay first: members below take references into it while they are initialised, and
        // members are destroyed in reverse order, so it outlives them.
        InterfazPrueba nucleo;
        VecinosPantallasApp& piezas = nucleo.programa.crear<VecinosPantallasApp>();
        Cuenta cuenta;
        Perfil perfil{cuenta, nucleo.avisos};
        // The navigation's own flag, so that the staff entry may open the console.
        AccesoAdmin& admin = nucleo.acceso;
        Navegacion& nav = nucleo.nav;
        QWidget ventana;
        PieUsuario* pie = nullptr;

        // The meter piece is connected before the footer is built, so that it is in place when the
        // footer is put together. The default, nullptr, gives a footer without a meter. The piece
        // stays with the caller, who declares it before the Montaje so that it is destroyed after
        // it.
        explicit Montaje(Pieza* medidor = nullptr)
        {
            piezas.medidor.conectar(medidor);
            ventana.setAutoFillBackground(true);
            auto* columna = new QVBoxLayout(&ventana);
            columna->setContentsMargins(0, 0, 0, 0);
            // The stretch takes the free height and pushes the footer to the bottom edge of the
            // window.
            columna->addStretch();
            pie = new PieUsuario(perfil, admin, nav, cuenta, nucleo.preferencias, &ventana);
            columna->addWidget(pie);
            ventana.resize(240, 200);
            // Low on the screen, as a sidebar's foot is, so there is room above for the popover.
            ventana.move(200, 500);
        }
        // Runs before any member is destroyed, so the footer goes while the profile, account,
        // navigation and window are still there. Deleting a child also removes it from its parent,
        // so ventana does not delete it a second time.
        ~Montaje() { delete pie; }

        // Widgets are reached by object name here and in the helpers below, so renaming one in the
        // footer or its popover means changing it here as well.
        QAbstractButton* boton() const { return pie->findChild<QAbstractButton*>(QStringLiteral("botonPie")); }
        QString nombrePie() const
        {
            return boton()->findChild<QLabel*>(QStringLiteral("nombre"))->text();
        }
        // The button and the popover both call their name label "nombre"; the widget where the
        // search starts tells them apart. Without a name this one is empty, while the button falls
        // back to "Mi cuenta".
        QString nombreCabecera() const
        {
            return pie->popover()->findChild<QLabel*>(QStringLiteral("nombre"))->text();
        }
        // Gives null when no entry has that name. A hidden entry is still found, which is why
        // acciones() checks visibility as well as the pointer before it clicks.
        QPushButton* entrada(const QString& nombre) const
        {
            return pie->popover()->findChild<QPushButton*>(nombre);
        }
        // What the popover shows, top to bottom: the entries' labels and a dash for each divider.
        QStringList contenido() const
        {
            QStringList r;
            QLayout* l = pie->popover()->layout();
            // Item 0, the header, is skipped, so the list begins with what follows it: in
            // entradas() the first expected element is a divider.
            for (int i = 1; i < l->count(); ++i) {
                QWidget* w = l->itemAt(i)->widget();
                // isVisibleTo() asks whether the widget would show if the popover did, so the list
                // can be read before the popover is really on screen. A layout item without a
                // widget, such as a spacer, gives null and is passed over.
                if (!w || !w->isVisibleTo(pie->popover()))
                    continue;
                auto* b = qobject_cast<QPushButton*>(w);
                r << (b ? b->text() : kDivisor);
            }
            return r;
        }
    };

    void servicioEn(const QUrl& web)
    {
        prueba::apuntar(web);
    }

    // Showing the window is also what starts the profile request, so routes that a test wants to
    // replace have to be set before this call.
    void mostrar(Montaje& m)
    {
        m.ventana.show();
        QVERIFY(QTest::qWaitForWindowActive(&m.ventana));
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_servicio.escuchar());
        // Keeps a token from the surrounding environment out of the tests.
        qunsetenv("VRLN_TOKEN_PRUEBA");
        servicioEn(m_servicio.url());
        aplicarAparienciaOscura(*qApp);
    }

    void init()
    {
        m_hogar = std::make_unique<HogarTemporal>();
        m_reloj = std::make_unique<RelojFalso>();
        m_secretos = std::make_unique<SecretosMemoria>();
        // With a token stored under the program's own service and account names, a Cuenta built
        // afterwards starts signed in, which acciones() checks before it tries the sign-out entry.
        m_secretos->poner(Llavero::servicio(), Llavero::cuenta(), QByteArrayLiteral("{\"access_token\":\"a\"}"));
        // The service outlives the row, so its record is emptied here; otherwise counts such as
        // "one request to kDjMe" would include earlier rows.
        m_servicio.olvidarRecibidas();
        m_escritorio = std::make_unique<EscritorioFalso>();
        // Default replies. A test replaces one by registering the same method and path again
        // before it shows the footer.
        m_servicio.ruta(QStringLiteral("GET"), kDjMe,
                        RespuestaFalsa::json({{QStringLiteral("name"), QStringLiteral("Dj Nova")}}));
        m_servicio.ruta(QStringLiteral("POST"), kAvatar,
                        RespuestaFalsa::json({{QStringLiteral("url"), m_servicio.url(QStringLiteral("/foto.png")).toString()}}));
    }

    void cleanup()
    {
        // The order matters: a held reply would keep its request from finishing, so replies are
        // released first, then the wait lasts until four slots are free again. Only then are the
        // fakes destroyed, and the next row starts with no request under way.
        m_servicio.soltarRetenidas();
        QTRY_COMPARE(TurnosServidor::shared().libres(), 4);
        m_escritorio.reset();
        m_secretos.reset();
        m_reloj.reset();
        m_hogar.reset();
    }

    void nombre_data()
    {
        QTest::addColumn<RespuestaFalsa>("respuesta");
        QTest::addColumn<QString>("enElPie");
        QTest::addColumn<QString>("enLaCabecera");
        QTest::newRow("con nombre") << RespuestaFalsa::json({{QStringLiteral("name"), QStringLiteral("Dj Nova")}})
                                    << QStringLiteral("Dj Nova") << QStringLiteral("Dj Nova");
        // An empty object leaves the name empty. The button and the header differ in this case,
        // hence a column for each.
        QTest::newRow("sin nombre") << RespuestaFalsa::json({}) << QStringLiteral("Mi cuenta") << QString();
    }
    void nombre()
    {
        QFETCH(RespuestaFalsa, respuesta);
        QFETCH(QString, enElPie);
        QFETCH(QString, enLaCabecera);
        m_servicio.ruta(QStringLiteral("GET"), kDjMe, respuesta);
        Montaje m;
        // Building the footer alone shows the fallback text and sends no request; the load waits
        // for the window to be shown.
        QCOMPARE(m.nombrePie(), QStringLiteral("Mi cuenta"));
        QVERIFY(m_servicio.recibidasEn(kDjMe).isEmpty());
        // Shown: the profile is loaded.
        mostrar(m);
        QTRY_COMPARE(m_servicio.recibidasEn(kDjMe).size(), 1);
        // In the row without a name the expected text is the one already on the button, so the
        // request count above is what tells that the load took place.
        QTRY_COMPARE(m.nombrePie(), enElPie);
        QCOMPARE(m.nombreCabecera(), enLaCabecera);
        QCOMPARE(m.boton()->toolTip(), QStringLiteral("Mi cuenta, Ajustes, comentarios y cerrar sesión"));
        auto* avatar = m.boton()->findChild<Avatar*>();
        QCOMPARE(avatar->lado(), 30.0);
        // The avatar is given the real name, so without one it gets an empty string and not the
        // fallback "Mi cuenta".
        QCOMPARE(avatar->nombre(), enLaCabecera);
        QVERIFY(!avatar->muestraFoto());
        QVERIFY(!m.pie->abierto());
        captura(m.ventana, enLaCabecera.isEmpty() ? QStringLiteral("pie-sin-nombre.png") : QStringLiteral("pie.png"));

        // Shown again: loaded again.
        m.ventana.hide();
        m.ventana.show();
        QTRY_COMPARE(m_servicio.recibidasEn(kDjMe).size(), 2);
    }

    void entradas_data()
    {
        QTest::addColumn<bool>("esAdmin");
        QTest::addColumn<QStringList>("contenido");
        // The entries are split where the staff entry belongs, between the comments entry and the
        // last divider. With the leading divider a member sees ten elements, and staff see eleven.
        const QStringList antes{QStringLiteral("Mi cuenta en la web…"), QStringLiteral("Mi perfil de DJ…"),
                                QStringLiteral("Cambiar mi foto de perfil…"), QStringLiteral("Ajustes…"), kDivisor,
                                QStringLiteral("Enviar informe…"), QStringLiteral("Enviar comentarios…")};
        const QStringList despues{kDivisor, QStringLiteral("Cerrar sesión")};
        QTest::newRow("miembro") << false << (QStringList{kDivisor} + antes + despues);
        QTest::newRow("personal") << true << (QStringList{kDivisor} + antes + QStringList{QStringLiteral("Admin")} + despues);
    }
    void entradas()
    {
        QFETCH(bool, esAdmin);
        QFETCH(QStringList, contenido);
        Montaje m;
        m.admin.setEsAdmin(esAdmin);
        mostrar(m);
        QTRY_COMPARE(m.nombrePie(), QStringLiteral("Dj Nova"));
        // One signal per change of state: the count is 1 after opening and 2 after closing, so a
        // repeated signal for the same state would fail the test.
        QSignalSpy cambios(m.pie, &PieUsuario::abiertoChanged);
        QTest::mouseClick(m.boton(), Qt::LeftButton);
        QVERIFY(m.pie->abierto());
        QCOMPARE(cambios.count(), 1);
        // abierto() is already true when the click returns, but the window may need some turns of
        // the event loop to become visible.
        QTRY_VERIFY(m.pie->popover()->isVisible());
        QCOMPARE(m.contenido(), contenido);
        // Anchored above the footer button.
        const QRect boton(m.boton()->mapToGlobal(QPoint(0, 0)), m.boton()->size());
        // Both rectangles are in screen coordinates. QRect::bottom() is the last row inside the
        // rectangle, so a strict "less than" means that the two share no row of pixels.
        QVERIFY(m.pie->popover()->geometry().bottom() < boton.top());
        QCOMPARE(m.pie->popover()->findChildren<Avatar*>().first()->lado(), 44.0);
        captura(*m.pie->popover(), esAdmin ? QStringLiteral("pie-popover-personal.png") : QStringLiteral("pie-popover.png"));

        // Clicking elsewhere closes it.
        m.pie->popover()->close();
        // close() goes past setAbierto(), so this checks that the footer's own state follows the
        // popover.
        QVERIFY(!m.pie->abierto());
        QCOMPARE(cambios.count(), 2);
    }

    // Changes the flag while the popover is open and reads the entries at once, without waiting:
    // the staff entry has to come and go within the call to setEsAdmin().
    void adminAparece()
    {
        Montaje m;
        mostrar(m);
        m.pie->setAbierto(true);
        QVERIFY(!m.contenido().contains(QStringLiteral("Admin")));
        m.admin.setEsAdmin(true);
        QVERIFY(m.contenido().contains(QStringLiteral("Admin")));
        m.admin.setEsAdmin(false);
        QVERIFY(!m.contenido().contains(QStringLiteral("Admin")));
    }

    // QTest delivers the second click to the button itself, so this covers the toggle. A press
    // that reaches the popover instead is the subject of pulsacionFuera().
    void elBotonAbreYCierra()
    {
        Montaje m;
        mostrar(m);
        QTest::mouseClick(m.boton(), Qt::LeftButton);
        QVERIFY(m.pie->abierto());
        QTRY_VERIFY(m.pie->popover()->isVisible());
        QTest::mouseClick(m.boton(), Qt::LeftButton);
        QTRY_VERIFY(!m.pie->popover()->isVisible());
        QVERIFY(!m.pie->abierto());
    }

    // A press outside the open popover closes it. On the footer button that press must not be replayed
    // to the button (which would open the popover again); anywhere else it must.
    void pulsacionFuera_data()
    {
        QTest::addColumn<bool>("enElBoton");
        QTest::newRow("en el boton") << true;
        QTest::newRow("en otra parte") << false;
    }
    void pulsacionFuera()
    {
        QFETCH(bool, enElBoton);
        Montaje m;
        mostrar(m);
        // The attribute starts with the opposite of the expected value, so the final check proves
        // that the press sets it in both directions: false becomes true on the button, and true
        // becomes false elsewhere.
        QWidget* popover = m.pie->popover();
        // Left over from an earlier press, the other way.
        popover->setAttribute(Qt::WA_NoMouseReplay, !enElBoton);
        m.pie->setAbierto(true);
        QTRY_VERIFY(popover->isVisible());
        // The second point lies 30 pixels right of the popover's top right corner and 10 below it:
        // outside the popover, and off the button, which is further down.
        const QPoint global = enElBoton ? m.boton()->mapToGlobal(m.boton()->rect().center())
                                        : popover->geometry().topRight() + QPoint(30, 10);
        // An open popup receives presses made outside it, in its own coordinates, so the local
        // point may be negative or larger than its size. Sending the event by hand reproduces
        // that.
        QMouseEvent pulsacion(QEvent::MouseButtonPress, popover->mapFromGlobal(global), global, Qt::LeftButton,
                              Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(popover, &pulsacion);
        QCOMPARE(popover->testAttribute(Qt::WA_NoMouseReplay), enElBoton);
        QVERIFY(!popover->isVisible());
        QVERIFY(!m.pie->abierto());
    }

    void acciones_data()
    {
        // Each row is the object name of an entry. The photo entry is not among them because it
        // opens a modal dialog; fotoAbreElSelector() handles it.
        QTest::addColumn<QString>("entrada");
        for (const char* e : {"entradaCuenta", "entradaPerfilDJ", "entradaAjustes", "entradaInforme",
                              "entradaComentarios", "entradaAdmin", "entradaSalir"})
            QTest::newRow(e) << QString::fromLatin1(e);
    }
    void acciones()
    {
        QFETCH(QString, entrada);
        Montaje m;
        // Without the flag the staff entry is hidden, and the row "entradaAdmin" would have
        // nothing to click.
        m.admin.setEsAdmin(true);
        struct Ajustes final : AbreAjustes
        {
            int veces = 0;
            void abrirAjustes() override { ++veces; }
        } ajustes;
        m.nucleo.comandos.ajustes.conectar(&ajustes);
        mostrar(m);
        // The starting point for the last check, where signing out is the one thing that may turn
        // this false.
        QVERIFY(m.cuenta.dentro());
        m.pie->setAbierto(true);
        QTRY_VERIFY(m.pie->popover()->isVisible());
        QPushButton* b = m.entrada(entrada);
        QVERIFY(b && b->isVisible() && b->isEnabled());
        QTest::mouseClick(b, Qt::LeftButton);
        // Every entry closes the popover.
        QVERIFY(!m.pie->abierto());
        QVERIFY(!m.pie->popover()->isVisible());

        // Only its own effect happened.
        QUrl miembros = m_servicio.url(QStringLiteral("/miembros/"));
        // Each comparison belongs to one entry and expects the untouched state in the other rows.
        // For "entradaAjustes" the settings counter is 1, while the list of opened links is empty
        // and the navigation flags are false.
        QCOMPARE(m_escritorio->abiertas, entrada == QStringLiteral("entradaCuenta") ? QList<QUrl>{miembros} : QList<QUrl>{});
        QCOMPARE(m.nav.perfilDJ(), entrada == QStringLiteral("entradaPerfilDJ"));
        QCOMPARE(ajustes.veces, entrada == QStringLiteral("entradaAjustes") ? 1 : 0);
        QCOMPARE(m.nav.informando(), entrada == QStringLiteral("entradaInforme"));
        QCOMPARE(m.nav.comentando(), entrada == QStringLiteral("entradaComentarios"));
        const bool admin = entrada == QStringLiteral("entradaAdmin");
        // The staff entry leaves two traces, a stored setting and the admin summary as current
        // section. In the other rows the setting is absent, and an absent value reads as false.
        QCOMPARE(QSettings().value(QStringLiteral("barra.admin")).toBool(), admin);
        QCOMPARE(m.nav.seccion() == std::optional<Seccion>(Seccion::admin(PantallaAdmin::resumen)), admin);
        QCOMPARE(m.cuenta.dentro(), entrada != QStringLiteral("entradaSalir"));
    }

    // Unlike acciones(), this connects nothing to the settings command, so the click has no
    // receiver and just closes the popover.
    void ajustesSinVentanaNoHaceNada()
    {
        Montaje m;
        mostrar(m);
        m.pie->setAbierto(true);
        QTest::mouseClick(m.entrada(QStringLiteral("entradaAjustes")), Qt::LeftButton);
        QVERIFY(!m.pie->abierto());
    }

    void fotoAbreElSelector()
    {
        Montaje m;
        mostrar(m);
        m.pie->setAbierto(true);
        QTRY_VERIFY(m.pie->popover()->isVisible());
        QString titulo;
        QStringList filtros;
        // The file dialog is modal: look at it once it is up, then cancel it.
        auto* mirar = new QTimer(this);
        // The click below does not return until the dialog is closed, so the timer has to be
        // running beforehand. It looks every 20 ms, does nothing until a QFileDialog is the active
        // modal widget, and then stops itself before it rejects the dialog, which lets the click
        // return.
        connect(mirar, &QTimer::timeout, this, [&titulo, &filtros, mirar] {
            auto* d = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!d)
                return;
            mirar->stop();
            titulo = d->windowTitle();
            filtros = d->nameFilters();
            d->reject();
        });
        mirar->start(20);
        QTest::mouseClick(m.entrada(QStringLiteral("entradaFoto")), Qt::LeftButton);
        // The timer is a child of the test object and would outlive this slot, while its lambda
        // refers to the slot's local variables.
        delete mirar;
        QCOMPARE(titulo, QStringLiteral("Escoge tu foto de perfil de DJ"));
        QCOMPARE(filtros.size(), 1);
        // The program's one image filter, the venue uploads' too.
        QCOMPARE(filtros.first(), Paneles::filtroImagenes());
        for (const char* ext : {"*.jpg", "*.jpeg", "*.png", "*.webp"})
            QVERIFY2(filtros.first().contains(QLatin1String(ext)), ext);
        // A cancelled dialog starts no upload: neither the state nor the service shows one.
        QVERIFY(!m.perfil.subiendo());
        QVERIFY(m_servicio.recibidasEn(kAvatar).isEmpty());
    }

    void entradaDeFotoDuranteLaSubida()
    {
        Montaje m;
        RespuestaFalsa retenida = RespuestaFalsa::json(
            {{QStringLiteral("url"), QStringLiteral("https://cdn.example/nueva.png")}});
        // The service keeps this reply until soltarRetenidas(), which holds the upload midway for
        // as long as the checks need.
        retenida.retener = true;
        m_servicio.ruta(QStringLiteral("POST"), kAvatar, retenida);
        mostrar(m);
        QTRY_COMPARE(m.nombrePie(), QStringLiteral("Dj Nova"));
        const QString ruta = m_hogar->en(QStringLiteral("foto.png"));
        QFile f(ruta);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("png");
        f.close();

        m.perfil.subirArchivo(ruta);
        // Waits until the request has reached the service, so that the checks below look at an
        // upload in progress.
        QTRY_COMPARE(m_servicio.retenidas(), 1);
        m.pie->setAbierto(true);
        QPushButton* foto = m.entrada(QStringLiteral("entradaFoto"));
        QCOMPARE(foto->text(), QStringLiteral("Subiendo foto…"));
        QVERIFY(!foto->isEnabled());
        captura(*m.pie->popover(), QStringLiteral("pie-popover-subiendo.png"));

        m_servicio.soltarRetenidas();
        QTRY_VERIFY(!m.perfil.subiendo());
        // This is the pointer taken during the upload, so the entry has to be changed in place and
        // not replaced by a new button.
        QCOMPARE(foto->text(), QStringLiteral("Cambiar mi foto de perfil…"));
        QVERIFY(foto->isEnabled());
        // The profile reply of init() holds no avatar, so this address can only come from the
        // reply to the upload.
        QCOMPARE(m.boton()->findChild<Avatar*>()->url(), std::optional<QString>(QStringLiteral("https://cdn.example/nueva.png")));
    }

    void medidor()
    {
        {
            // The block destroys the footer without a meter before the second Montaje is built.
            Montaje m;
            QVERIFY(!m.pie->findChild<QWidget*>(QStringLiteral("medidor")));
        }
        struct Medidor final : Pieza
        {
            // The label is returned without a parent. Finding it later under the footer shows that
            // the footer has taken it as a child, and a child is deleted with its parent.
            QWidget* crear() override
            {
                auto* l = new QLabel(QStringLiteral("Hoy: 3 de 50"));
                l->setObjectName(QStringLiteral("medidor"));
                return l;
            }
        } pieza;
        Montaje m(&pieza);
        auto* medidor = m.pie->findChild<QWidget*>(QStringLiteral("medidor"));
        QVERIFY(medidor);
        // Directly under the divider, above the button.
        QCOMPARE(m.pie->layout()->indexOf(medidor), 1);
        QCOMPARE(m.pie->layout()->indexOf(m.boton()), 2);
    }

    void fotoEnElPie()
    {
        // A plain picture encoded in memory gives the service real PNG bytes to send, with no
        // image file needed.
        QImage img(64, 64, QImage::Format_RGB32);
        img.fill(QColor(40, 120, 220));
        QByteArray png;
        {
            QBuffer b(&png);
            b.open(QIODevice::WriteOnly);
            img.save(&b, "PNG");
        }
        RespuestaFalsa r;
        r.cuerpo = png;
        r.tipo = QByteArrayLiteral("image/png");
        m_servicio.ruta(QStringLiteral("GET"), QStringLiteral("/dj-foto.png"), r);
        // The avatar address points back to the fake service, so the picture comes from the route
        // registered just above.
        m_servicio.ruta(QStringLiteral("GET"), kDjMe,
                        RespuestaFalsa::json({{QStringLiteral("name"), QStringLiteral("Dj Nova con un nombre muy largo")},
                                              {QStringLiteral("avatar"), m_servicio.url(QStringLiteral("/dj-foto.png")).toString()}}));
        Montaje m;
        mostrar(m);
        auto* avatar = m.boton()->findChild<Avatar*>();
        QTRY_VERIFY(avatar->muestraFoto());
        captura(m.ventana, QStringLiteral("pie-con-foto.png"));
        m.pie->setAbierto(true);
        // The popover has an Avatar of its own, so its photo is waited for separately.
        QTRY_VERIFY(m.pie->popover()->findChildren<Avatar*>().first()->muestraFoto());
        captura(*m.pie->popover(), QStringLiteral("pie-popover-con-foto.png"));
    }
};

// The moc file is included below because a class with Q_OBJECT is defined in a .cpp file; it holds
// the meta-object code through which QTest finds the slots.
VRLN_TEST_MAIN(TstPieUsuario)
#include "tst_pieusuario.moc"
