#include "app/avisos.h"
#include "app/claves.h"
#include "app/preferencias.h"
#include "karaoke/vistas/pantallaexterna.h"
#include "support/entorno.h"
#include "support/notas.h"
#include "support/nucleo_prueba.h"
#include "support/paneles_falsos.h"
#include "support/plazos.h"

#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QMainWindow>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <memory>

// Built twice: with two screens side by side (the DJ's "A" and a projector "B") and with one.
#ifndef VRLN_PANTALLAS
#define VRLN_PANTALLAS 2
#endif

namespace {

QString s(const char* t)
{
    return QString::fromUtf8(t);
}

} // namespace

// The external screen's window: which screen it covers as the focus moves, the titled window when
// there is no other, the focus back on the main window, every way of closing it, and the logo file.
class TstPantallaExterna : public QObject
{
    Q_OBJECT
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<NucleoPrueba> m_nucleo;
    std::unique_ptr<NotasVistas> m_notas;
    std::unique_ptr<QMainWindow> m_principal;
    std::unique_ptr<PantallaExterna> m_pe;
    int m_hechos = 0;

    std::unique_ptr<PantallaExterna> nueva()
    {
        return std::make_unique<PantallaExterna>(
            m_nucleo->preferencias, m_nucleo->avisos, [this]() -> QWidget* { return m_principal.get(); },
            [this]() -> QWidget* {
                ++m_hechos;
                return new QLabel(s("contenido"));
            });
    }
    // The main window, on that screen, with the focus.
    bool principalEn(QScreen* pantalla)
    {
        m_principal->hide();
        m_principal->setScreen(pantalla);
        m_principal->setGeometry(QRect(pantalla->geometry().topLeft() + QPoint(40, 40), QSize(600, 400)));
        m_principal->show();
        m_principal->activateWindow();
        return QTest::qWaitForWindowActive(m_principal.get()) && QGuiApplication::focusWindow()
               && QGuiApplication::focusWindow()->screen() == pantalla;
    }
    bool principalActiva()
    {
        return QTest::qWaitFor([this] { return QApplication::activeWindow() == m_principal.get(); }, prueba::kPlazoCuelgue);
    }

private Q_SLOTS:
    void init()
    {
        m_hogar = std::make_unique<HogarTemporal>();
        m_nucleo = std::make_unique<NucleoPrueba>();
        m_notas = std::make_unique<NotasVistas>(m_nucleo->avisos);
        m_principal = std::make_unique<QMainWindow>();
        m_principal->setWindowTitle(s("Vireluna"));
        m_hechos = 0;
        m_pe = nueva();
    }
    void cleanup()
    {
        m_pe.reset();
        m_principal.reset();
        m_notas.reset();
        m_nucleo.reset();
        m_hogar.reset();
    }

#if VRLN_PANTALLAS >= 2
    void cubreLaOtraPantalla()
    {
        const QList<QScreen*> pantallas = QGuiApplication::screens();
        QCOMPARE(pantallas.size(), 2);
        QScreen* a = pantallas[0];
        QScreen* b = pantallas[1];
        for (const auto& [foco, otra] : {std::pair{a, b}, std::pair{b, a}}) {
            QVERIFY(principalEn(foco));
            QCOMPARE(PantallaExterna::pantalla(), otra);
            m_pe->alternar();
            QVERIFY(m_pe->activa());
            QWidget* w = m_pe->ventana();
            QVERIFY(w);
            QVERIFY(w->isVisible());
            QVERIFY(w->windowFlags().testFlag(Qt::FramelessWindowHint));
            QCOMPARE(w->geometry(), otra->geometry());
            QCOMPARE(w->screen(), otra);
            // No note: there was another screen.
            QVERIFY(m_notas->notas.isEmpty());
            QVERIFY(principalActiva());
            m_pe->alternar();
            QVERIFY(!m_pe->activa());
            QVERIFY(!m_pe->ventana());
        }
        QCOMPARE(m_hechos, 2);
    }

    // The program behind another one, no window of it focused: the main window's screen is still the
    // DJ's, and the other one is covered.
    void sinFocoEvitaLaDeLaPrincipal_data()
    {
        QTest::addColumn<int>("suya");
        QTest::newRow("principal en A") << 0;
        QTest::newRow("principal en B") << 1;
    }
    void sinFocoEvitaLaDeLaPrincipal()
    {
        QFETCH(int, suya);
        QScreen* delDJ = QGuiApplication::screens()[suya];
        QScreen* otra = QGuiApplication::screens()[1 - suya];
        QVERIFY(principalEn(delDJ));
        {
            // Another program's window takes the focus and goes: none of ours has it.
            QWidget ajena;
            ajena.show();
            QVERIFY(QTest::qWaitForWindowActive(&ajena));
        }
        QVERIFY(!QGuiApplication::focusWindow());
        QVERIFY(m_principal->isVisible());
        m_pe->abrir();
        QWidget* w = m_pe->ventana();
        QVERIFY(w);
        QCOMPARE(w->screen(), otra);
        QCOMPARE(w->geometry(), otra->geometry());
    }

    void sinFocoLaPrimera()
    {
        QVERIFY(!QGuiApplication::focusWindow());
        QCOMPARE(PantallaExterna::pantalla(), QGuiApplication::screens().first());
    }

    // Unplugging the projector would leave a black frameless window over the DJ's screen.
    void desconectarLaCierra()
    {
        QVERIFY(principalEn(QGuiApplication::screens()[0]));
        m_pe->abrir();
        QVERIFY(m_pe->activa());
        QScreen* b = QGuiApplication::screens()[1];
        Q_EMIT qApp->screenRemoved(b);
        QVERIFY(!m_pe->activa());
        QVERIFY(!m_pe->ventana());
    }
#else
    void unaPantallaVentanaConTitulo_data()
    {
        QTest::addColumn<bool>("conFoco");
        QTest::newRow("con foco") << true;
        QTest::newRow("sin foco") << false;
    }
    void unaPantallaVentanaConTitulo()
    {
        QFETCH(bool, conFoco);
        QCOMPARE(QGuiApplication::screens().size(), 1);
        if (conFoco)
            QVERIFY(principalEn(QGuiApplication::primaryScreen()));
        // Whatever has the focus, the only screen is never covered.
        QCOMPARE(PantallaExterna::pantalla(), nullptr);
        m_pe->alternar();
        QVERIFY(m_pe->activa());
        QWidget* w = m_pe->ventana();
        QVERIFY(w);
        QVERIFY(w->isVisible());
        const Qt::WindowFlags f = w->windowFlags();
        QVERIFY(!f.testFlag(Qt::FramelessWindowHint));
        QVERIFY(f.testFlag(Qt::WindowTitleHint));
        QVERIFY(f.testFlag(Qt::WindowCloseButtonHint));
        QVERIFY(!f.testFlag(Qt::WindowMinimizeButtonHint));
        QCOMPARE(w->geometry(), QRect(120, 120, 960, 540));
        QVERIFY(w->minimumSize() != w->maximumSize());
        QCOMPARE(w->windowTitle(), s("Vireluna · Pantalla externa"));
        QCOMPARE(m_notas->notas, QStringList{s("No hay otra pantalla conectada: se abrió en una ventana. Conecta el "
                                               "proyector o la TV y ábrela de nuevo.")});
        if (conFoco)
            QVERIFY(principalActiva());
        m_pe->cerrar();
        QVERIFY(!m_pe->activa());
    }
#endif

    // Opened from the main window, the keyboard stays there: Escape and the shortcuts go to the
    // main window, and the screen keeps showing.
    void abrirDejaElTecladoEnLaPrincipal()
    {
        QVERIFY(principalEn(QGuiApplication::screens().first()));
        auto* boton = new QPushButton(s("Pantalla"), m_principal.get());
        m_principal->setCentralWidget(boton);
        boton->setFocus();
        QVERIFY(QTest::qWaitFor([boton] { return boton->hasFocus(); }, prueba::kPlazoCuelgue));
        m_pe->alternar();
        QVERIFY(m_pe->ventana());
        QVERIFY(principalActiva());
        QCOMPARE(QGuiApplication::focusWindow(), m_principal->windowHandle());
        QCOMPARE(QApplication::focusWidget(), boton);
        QTest::keyClick(QGuiApplication::focusWindow(), Qt::Key_Escape);
        QVERIFY(m_pe->activa());
        QVERIFY(m_pe->ventana()->isVisible());
    }

    // Escape and `alternar` close through `cerrar`; the close button or the desktop close it too,
    // and the flag follows. The window is closed first, and only then let go.
    void cerrarDeTodasLasFormas_data()
    {
        QTest::addColumn<int>("como");
        QTest::newRow("alternar") << 0;
        QTest::newRow("Escape") << 1;
        QTest::newRow("botón de cerrar") << 2;
    }
    void cerrarDeTodasLasFormas()
    {
        QFETCH(int, como);
        QVERIFY(principalEn(QGuiApplication::screens().first()));
        int cambios = 0;
        connect(m_pe.get(), &PantallaExterna::activaChanged, this, [&cambios] { ++cambios; });
        m_pe->alternar();
        QPointer<QWidget> w = m_pe->ventana();
        QVERIFY(w);
        QVERIFY(!w->testAttribute(Qt::WA_DeleteOnClose));
        QCOMPARE(cambios, 1);
        switch (como) {
        case 0:
            m_pe->alternar();
            break;
        case 1:
            w->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(w));
            QTest::keyClick(w, Qt::Key_Escape);
            break;
        default:
            QVERIFY(w->close());
            break;
        }
        QVERIFY(!m_pe->activa());
        QVERIFY(!m_pe->ventana());
        QCOMPARE(cambios, 2);
        // Still alive right after its close; gone once the loop turns.
        QVERIFY(w);
        QVERIFY(!w->isVisible());
        QTRY_VERIFY(!w);
        // It opens again, a new window.
        m_pe->alternar();
        QVERIFY(m_pe->activa());
        QVERIFY(m_pe->ventana());
        QCOMPARE(m_hechos, 2);
    }

    // Every assignment is stored at once, the empty text included; the window's state never is.
    void logoGuardado()
    {
        QCOMPARE(m_pe->logo(), QString());
        int cambios = 0;
        connect(m_pe.get(), &PantallaExterna::logoChanged, this, [&cambios] { ++cambios; });
        const QString ruta = m_hogar->en(s("logo.png"));
        m_pe->setLogo(ruta);
        QCOMPARE(QSettings().value(s("pantallaLogo")).toString(), ruta);
        QCOMPARE(cambios, 1);
        m_pe->abrir();
        QVERIFY(m_pe->activa());
        // The next start reads the logo, with the screen closed.
        m_pe.reset();
        m_pe = nueva();
        QCOMPARE(m_pe->logo(), ruta);
        QVERIFY(!m_pe->activa());
        QVERIFY(!m_pe->ventana());
        m_pe->quitarLogo();
        QVERIFY(QSettings().contains(s("pantallaLogo")));
        QCOMPARE(QSettings().value(s("pantallaLogo")).toString(), QString());
        m_pe.reset();
        m_pe = nueva();
        QCOMPARE(m_pe->logo(), QString());
    }

    void escogerLogo()
    {
        PanelesFalsos paneles;
        const QString vieja = m_hogar->en(s("viejo.png"));
        m_pe->setLogo(vieja);
        // Cancelled: the old one stays.
        m_pe->escogerLogo();
        QCOMPARE(m_pe->logo(), vieja);
        QCOMPARE(paneles.preguntas.size(), 2);
        QCOMPARE(paneles.preguntas[0], s("Escoge el logo que sale en la pantalla externa cuando no suena video"));
        const QString filtro = paneles.preguntas[1];
        for (const char* ext : {"*.png", "*.jpg", "*.jpeg", "*.webp"})
            QVERIFY2(filtro.contains(s(ext)), ext);
        QVERIFY(!filtro.contains(s("heic"), Qt::CaseInsensitive));
        const QString nueva = m_hogar->en(s("nuevo.webp"));
        paneles.respuesta = nueva;
        m_pe->escogerLogo();
        QCOMPARE(m_pe->logo(), nueva);
        QCOMPARE(QSettings().value(s("pantallaLogo")).toString(), nueva);
    }
};

VRLN_TEST_MAIN_PANTALLAS(TstPantallaExterna, VRLN_PANTALLAS >= 2
    ? R"({"screens": [
        {"name": "A", "x": 0, "y": 0, "width": 1600, "height": 1000, "logicalDpi": 96},
        {"name": "B", "x": 1600, "y": 0, "width": 1920, "height": 1080, "logicalDpi": 96}]})"
    : R"({"screens": [{"name": "A", "x": 0, "y": 0, "width": 1600, "height": 1000, "logicalDpi": 96}]})")

#include "tst_pantallaexterna.moc"
