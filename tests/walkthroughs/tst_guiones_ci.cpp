#include "support/corrida_guion.h"
#include "support/entorno.h"
#include "support/motor_falso.h"
#include "support/nucleo_prueba.h"
#include "support/servicio_falso.h"
#include "support/servicio_playlists.h"
#include "support/servicio_pool.h"
#include "support/servidor_bajadas.h"

#include <QFileInfo>
#include <QTest>

#include <memory>

namespace {
const QString kPunto = QStringLiteral(" \u00B7 ");
}

// The walkthroughs as CI runs them: each phase a program of its own against the fakes this test
// hosts, one home kept across a chain of runs, ended by its process id once the log has its end
// line. The real program's smoke runs without network, so nothing it does leaves this machine.
class TstGuionesCI : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    std::unique_ptr<ServicioPlaylistsFalso> m_playlists;
    std::unique_ptr<ServicioPoolFalso> m_pool;
    ServidorBajadas m_archivos;

    QString api() const { return m_servicio.url(ServicioPlaylistsFalso::kBase).toString(); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_servicio.escuchar());
        m_playlists = std::make_unique<ServicioPlaylistsFalso>(m_servicio);
        m_playlists->playlists = {ServicioPlaylistsFalso::playlist(QStringLiteral("P1"), QStringLiteral("Boda"), 1000)};
        QVERIFY(m_archivos.escuchar());
        m_pool = std::make_unique<ServicioPoolFalso>(m_servicio, ServicioPlaylistsFalso::kBase);
        m_pool->generos = {{QStringLiteral("salsa"), QStringLiteral("Salsa")}};
        m_pool->temas = {ServicioPoolFalso::tema(QStringLiteral("qa1"), QStringLiteral("Cancelar 1"), QStringLiteral("QA"),
                                                 QStringLiteral("salsa"))};
        m_pool->direccion = [this](const QString& id, const QString& ext) {
            const QString ruta = u'/' + id + u'.' + ext;
            m_archivos.servir(ruta, {.tamano = 4096});
            return m_archivos.url(ruta);
        };
    }

    // A name that matches no phase: the header, the sync with the fake, the playlists line and the
    // end line; the walkthrough took the playlists' start over (one list request: its own sync).
    // A second run in the same home finds what the first one left.
    void cadenaDelProgramaDePrueba()
    {
        prueba::CorridaGuion corrida(QStringLiteral(VRLN_PROGRAMA_PRUEBA));
        corrida.poner(QStringLiteral("VRLN_PRUEBA_SERVICIO"), m_servicio.url().toString());
        {
            // The engine is the fake one, in the run's home.
            const QByteArray home = qgetenv("HOME");
            qputenv("HOME", corrida.home().toUtf8());
            MotorFalso motor;
            qputenv("HOME", home);
        }
        QVERIFY(corrida.empezar(QStringLiteral("5"), api()));
        QStringList lineas = corrida.esperarLinea(QStringLiteral("== fin fase 5"));
        QVERIFY2(corrida.terminar(), corrida.salida().constData());
        const QStringList esperadas{QStringLiteral("== fase 5") + kPunto + QStringLiteral("red true") + kPunto
                                        + QStringLiteral("dentro true"),
                                    QStringLiteral("playlists: Boda(0, crate 0, pend false)"),
                                    QStringLiteral("== fin fase 5")};
        QVERIFY2(lineas == esperadas, qPrintable(lineas.join(u'|') + u'\n' + QString::fromUtf8(corrida.salida())));
        QCOMPARE(m_playlists->listasPedidas, 1);
        // The rest of the start ran as usual: the window asked for the pool's folders.
        QCOMPARE(m_servicio.ultima(ServicioPlaylistsFalso::kBase + QStringLiteral("/vdj/folders")).metodo,
                 QStringLiteral("GET"));
        QVERIFY(QFileInfo::exists(corrida.appSupport() + QStringLiteral("/mis-playlists.json")));
        // The engine the test installed is still the one there.
        QVERIFY(QFileInfo::exists(corrida.home() + QStringLiteral("/Library/Application Support/Zenobra/respuestas.json")));

        // The second run of the chain: the service has lost the playlist, the home still holds it
        // until the sync says so.
        m_playlists->playlists.clear();
        QVERIFY(corrida.empezar(QStringLiteral("Compat"), api()));
        lineas = corrida.esperarLinea(QStringLiteral("== fin fase Compat"));
        QVERIFY2(corrida.terminar(), corrida.salida().constData());
        QCOMPARE(lineas.size(), 3);
        QCOMPARE(lineas.constFirst(), QStringLiteral("== fase Compat") + kPunto + QStringLiteral("red true") + kPunto
                                          + QStringLiteral("dentro true"));
        QCOMPARE(lineas.constLast(), QStringLiteral("== fin fase Compat"));
        QCOMPARE(m_playlists->listasPedidas, 2);
    }

    // The edition is the one the test names, fixed before the program reads it: the Ostrial
    // edition keeps its files in its own folder.
    void edicionDeLaPrueba()
    {
        prueba::CorridaGuion corrida(QStringLiteral(VRLN_PROGRAMA_PRUEBA));
        corrida.poner(QStringLiteral("VRLN_PRUEBA_SERVICIO"), m_servicio.url().toString());
        corrida.poner(QStringLiteral("VRLN_PRUEBA_EDICION"), QStringLiteral("ostrial"));
        QVERIFY(corrida.appSupport().endsWith(QStringLiteral("/Sigmix")));
        QVERIFY(corrida.empezar(QStringLiteral("nada"), api()));
        const QStringList lineas = corrida.esperarLinea(QStringLiteral("== fin fase nada"));
        QVERIFY2(corrida.terminar(), corrida.salida().constData());
        QVERIFY2(lineas.size() == 3 && lineas.constLast() == QStringLiteral("== fin fase nada"),
                 qPrintable(lineas.join(u'|') + u'\n' + QString::fromUtf8(corrida.salida())));
        QVERIFY(!QFileInfo::exists(corrida.home() + QStringLiteral("/Library/Application Support/Vireluna/guion.log")));
    }

    // The real program, without network: a name that runs nothing writes exactly three lines.
    void humoDelProgramaReal()
    {
        prueba::CorridaGuion corrida(QStringLiteral(VRLN_PROGRAMA));
        corrida.poner(QStringLiteral("VRLN_SIN_RED"), QStringLiteral("1"));
        const int antes = m_playlists->listasPedidas;
        QVERIFY(corrida.empezar(QStringLiteral("nada"), api()));
        const QStringList lineas = corrida.esperarLinea(QStringLiteral("== fin fase nada"));
        QVERIFY2(corrida.terminar(), corrida.salida().constData());
        const QStringList esperadas{QStringLiteral("== fase nada") + kPunto + QStringLiteral("red false") + kPunto
                                        + QStringLiteral("dentro true"),
                                    QStringLiteral("playlists: "), QStringLiteral("== fin fase nada")};
        QVERIFY2(lineas == esperadas, qPrintable(lineas.join(u'|') + u'\n' + QString::fromUtf8(corrida.salida())));
        QCOMPARE(m_playlists->listasPedidas, antes);
    }
};

VRLN_TEST_MAIN(TstGuionesCI)
#include "tst_guiones_ci.moc"
