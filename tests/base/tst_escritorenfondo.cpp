#include "base/escritorenfondo.h"
#include "support/entorno.h"
#include "support/esperar.h"

#include <QMutex>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>

// The ordered background writer over a state that is a number: each write records the number it
// was made with, off the main thread, once the test opens the gate.
class TstEscritorEnFondo : public QObject
{
    Q_OBJECT

    struct Disco
    {
        QMutex cerrojo;
        QList<int> escritos;
        QSemaphore puerta;
        QString fallo;
    };

    static std::function<EscritorEnFondo::Escritura()> instantanea(Disco& disco, const int& estado)
    {
        return [&disco, &estado]() -> EscritorEnFondo::Escritura {
            return [&disco, foto = estado] {
                disco.puerta.acquire();
                QMutexLocker l(&disco.cerrojo);
                disco.escritos << foto;
                return disco.fallo;
            };
        };
    }

private Q_SLOTS:
    void cambiosDuranteUnaEscrituraVanEnLaSiguiente()
    {
        Disco disco;
        int estado = 1;
        EscritorEnFondo e(instantanea(disco, estado));
        QSignalSpy guardado(&e, &EscritorEnFondo::guardado);
        e.guardar();
        QVERIFY(e.guardando());
        // While the first write waits at the gate, two more changes come: one more write, of the last.
        estado = 2;
        e.guardar();
        estado = 3;
        e.guardar();
        disco.puerta.release(10);
        QVERIFY(prueba::terminar(e.esperar()));
        QCOMPARE(disco.escritos, (QList<int>{1, 3}));
        QCOMPARE(guardado.size(), 1);
        QVERIFY(!e.guardando());
    }

    void unFalloSeDice()
    {
        Disco disco;
        disco.fallo = QStringLiteral("disco lleno");
        disco.puerta.release(10);
        int estado = 7;
        EscritorEnFondo e(instantanea(disco, estado));
        QSignalSpy fallo(&e, &EscritorEnFondo::fallo);
        e.guardar();
        QVERIFY(prueba::terminar(e.esperar()));
        QCOMPARE(fallo.size(), 1);
        QCOMPARE(fallo.at(0).at(0).toString(), QStringLiteral("disco lleno"));
    }

    void alSalirEscribeAhora()
    {
        Disco disco;
        disco.puerta.release(10);
        int estado = 1;
        EscritorEnFondo e(instantanea(disco, estado));
        e.guardar();
        estado = 2;
        // The quit: the write that runs ends, then the state as it is now lands, on this thread.
        e.terminar();
        QCOMPARE(disco.escritos.last(), 2);
    }

    void esperarSinEscrituraVuelveEnseguida()
    {
        Disco disco;
        int estado = 1;
        EscritorEnFondo e(instantanea(disco, estado));
        QVERIFY(prueba::terminar(e.esperar(), 100));
        QVERIFY(disco.escritos.isEmpty());
    }
};

VRLN_TEST_MAIN(TstEscritorEnFondo)
#include "tst_escritorenfondo.moc"
