/*
 * Checks the sign-in screen by building it over a real account object and reading its widgets by
 * object name. One test follows it from idle to waiting for the browser; the other starts with a
 * stored session and ends it from outside to see the message. Each test has its own temporary home
 * and in-memory secrets, set up before the account is made.
 */
#include "app/informacion.h"
#include "app/llavero.h"
#include "app/vistas/vistaentrada.h"
#include "support/captura.h"
#include "support/entorno.h"
#include "support/escritorio_falso.h"
#include "support/secretos_memoria.h"
#include "ui/apariencia.h"
#include "ui/colores.h"

#include <QDir>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using prueba::captura;

class TstVistaEntrada : public QObject
{
    Q_OBJECT
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<SecretosMemoria> m_secretos;

private Q_SLOTS:
    void initTestCase()
    {
        // A test token inherited from the surrounding environment would otherwise be visible to
        // the account in these tests.
        qunsetenv("VRLN_TOKEN_PRUEBA");
        aplicarAparienciaOscura(*qApp);
    }
    void init()
    {
        m_hogar = std::make_unique<HogarTemporal>();
        m_secretos = std::make_unique<SecretosMemoria>();
    }
    void cleanup()
    {
        m_secretos.reset();
        m_hogar.reset();
    }

    void sigueALaCuenta()
    {
        // As the program starts: the logo decodes on a worker while the program is set up.
        adelantarPortadaVireluna();
        Cuenta cuenta;
        VistaEntrada vista(cuenta);
        vista.resize(900, 640);
        vista.show();
        QVERIFY(QTest::qWaitForWindowExposed(&vista));
        auto* boton = vista.findChild<QPushButton*>(QStringLiteral("entrar"));
        auto* logo = vista.findChild<QLabel*>(QStringLiteral("logo"));
        // Taken before waiting for the logo, so the later comparison shows whether its arrival
        // moved the button.
        const QRect antes = boton->geometry();
        // The logo is there at its size, and nothing below it moves afterwards.
        QTRY_VERIFY(!logo->pixmap().isNull());
        // The size is compared in device-independent units: on a screen with a pixel ratio of 2, a
        // pixmap 300 pixels wide counts as 150.
        QCOMPARE(logo->pixmap().deviceIndependentSize().toSize(), QSize(150, 150));
        QCOMPARE(logo->height(), 150);
        // Lets any pending layout work run first; without it a shift might not have been applied
        // yet.
        QCoreApplication::processEvents();
        QCOMPARE(boton->geometry(), antes);
        auto* error = vista.findChild<QLabel*>(QStringLiteral("error"));
        auto* nota = vista.findChild<QLabel*>(QStringLiteral("nota"));
        QCOMPARE(vista.findChild<QLabel*>(QStringLiteral("nombre"))->text(), QStringLiteral("Vireluna"));
        QCOMPARE(boton->text(), QStringLiteral("Entrar con mi cuenta"));
        QVERIFY(boton->isEnabled());
        QVERIFY(!error->isVisible());
        QCOMPARE(nota->text(),
                 QStringLiteral("Se abre vireluna.com en tu navegador; entras allí y vuelves aquí solo."));
        // Without an error line the note follows the button 18 points below.
        QCOMPARE(nota->geometry().top() - boton->geometry().bottom() - 1, 18);
        captura(vista, QStringLiteral("entrada.png"));

        // Pressing starts the browser sign-in; while it waits the button is disabled.
        EscritorioFalso escritorio;
        // The fake desktop has to exist by now, since this click is what opens the browser.
        QTest::mouseClick(boton, Qt::LeftButton);
        QVERIFY(cuenta.entrando());
        QCOMPARE(boton->text(), QStringLiteral("Esperando al navegador…"));
        QVERIFY(!boton->isEnabled());
        captura(vista, QStringLiteral("entrada-esperando.png"));
    }

    void muestraElError()
    {
        // Goes in before the account is constructed, so that the session is already there when it
        // starts.
        m_secretos->poner(Llavero::servicio(), Llavero::cuenta(), QByteArrayLiteral("{\"access_token\":\"a\"}"));
        Cuenta cuenta;
        VistaEntrada vista(cuenta);
        vista.resize(900, 640);
        vista.show();
        QVERIFY(QTest::qWaitForWindowExposed(&vista));
        auto* error = vista.findChild<QLabel*>(QStringLiteral("error"));
        QVERIFY(!error->isVisible());
        // The label is checked straight after this call, with no turn of the event loop between,
        // so the view has to update within it.
        cuenta.desalojado(QStringLiteral("Tu cuenta se abrió en otra computadora."));
        QVERIFY(error->isVisible());
        QCOMPARE(error->text(), QStringLiteral("Tu cuenta se abrió en otra computadora."));
        QCOMPARE(error->palette().color(QPalette::WindowText), colores::zenobra());
        captura(vista, QStringLiteral("entrada-error.png"));
    }
};

VRLN_TEST_MAIN(TstVistaEntrada)
#include "tst_vistaentrada.moc"
