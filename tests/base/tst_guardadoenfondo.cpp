#include "base/guardadoenfondo.h"
#include "support/entorno.h"
#include "support/esperar.h"

#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <atomic>
#include <memory>

// State files written in the background: one write at a time, in order, the requests made during a
// write gathered into one more, and what is pending written at once at the quit.
class TstGuardadoEnFondo : public QObject
{
    Q_OBJECT

    // The state the owner keeps; each write records the value it took and on which thread.
    struct Estado
    {
        int valor = 0;
        QList<int> escritos;
        std::atomic<bool> enElPrincipal = false;
        QSemaphore paso{0};
        bool esperarPaso = false;
    };

    static std::function<GuardadoEnFondo::Escritura()> foto(Estado& e)
    {
        return [&e]() -> GuardadoEnFondo::Escritura {
            return [&e, valor = e.valor, esperar = e.esperarPaso] {
                if (esperar)
                    e.paso.acquire();
                if (QThread::currentThread() == qApp->thread())
                    e.enElPrincipal = true;
                e.escritos.append(valor);
            };
        };
    }

private Q_SLOTS:
    void pedidosDuranteUnaEscrituraSeJuntan()
    {
        Estado e;
        e.esperarPaso = true;
        GuardadoEnFondo g(foto(e));
        QSignalSpy guardado(&g, &GuardadoEnFondo::guardado);
        e.valor = 1;
        g.guardar();
        QVERIFY(g.guardando());
        // Three changes while the first write is held: one more write, of the last state.
        for (int v : {2, 3, 4}) {
            e.valor = v;
            g.guardar();
        }
        e.paso.release(2);
        QVERIFY(prueba::terminar(g.esperar()));
        QVERIFY(!g.guardando());
        QCOMPARE(e.escritos, (QList<int>{1, 4}));
        QCOMPARE(guardado.size(), 2);
        QVERIFY(!e.enElPrincipal);
    }

    void alSalirSeEscribeLoPendiente()
    {
        Estado e;
        GuardadoEnFondo g(foto(e));
        // Nothing pending: nothing written.
        g.terminar();
        QVERIFY(e.escritos.isEmpty());
        e.valor = 7;
        g.guardar();
        e.valor = 8;
        g.guardar();
        // The event loop never ran: the write that runs ends, the one asked for is made here.
        g.terminar();
        QCOMPARE(e.escritos, (QList<int>{7, 8}));
        QVERIFY(e.enElPrincipal);
        // Once written, the quit does not write again.
        g.terminar();
        QCOMPARE(e.escritos.size(), 2);
    }

    void esperarSinEscrituraVuelveEnseguida()
    {
        Estado e;
        GuardadoEnFondo g(foto(e));
        QVERIFY(prueba::terminar(g.esperar(), 100));
        QVERIFY(e.escritos.isEmpty());
    }
};

VRLN_TEST_MAIN(TstGuardadoEnFondo)
#include "tst_guardadoenfondo.moc"
