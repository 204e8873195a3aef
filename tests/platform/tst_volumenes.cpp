#include "platform/volumenes.h"
#include "support/entorno.h"
#include "support/montajes_falsos.h"
#include "support/plazos.h"

#include <QDir>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <cstdlib>
#include <future>

using namespace plataforma;

class TstVolumenes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void volumen_data()
    {
        // An empty expected string means that the path belongs to no removable volume. The mount
        // list matters in the /media rows, where the depth of the volume cannot be told from the
        // path alone.
        QTest::addColumn<QString>("ruta");
        QTest::addColumn<QStringList>("montados");
        QTest::addColumn<QString>("esperado");
        const QStringList nada;
        QTest::newRow("disco del sistema") << "/home/dj/Music/Vireluna/a.mp3" << nada << "";
        QTest::newRow("raiz") << "/" << nada << "";
        QTest::newRow("relativa") << "Music/a.mp3" << nada << "";
        QTest::newRow("mac") << "/Volumes/DJ/Vireluna/a.mp3" << nada << "/Volumes/DJ";
        QTest::newRow("mac con espacio") << "/Volumes/Disco DJ/a.mp3" << nada << "/Volumes/Disco DJ";
        // The folder that holds the volumes is not itself one: a name must follow it.
        QTest::newRow("solo /Volumes") << "/Volumes" << nada << "";
        QTest::newRow("mnt") << "/mnt/usb/Vireluna/a.mp3" << nada << "/mnt/usb";
        QTest::newRow("run media") << "/run/media/dj/DISCO/a.mp3" << nada << "/run/media/dj/DISCO";
        // Being under /run is not enough; the volumes are those below /run/media.
        QTest::newRow("run sin media") << "/run/user/0/a.mp3" << nada << "";
        // With nothing mounted, two levels below /media are taken, a user and a disk.
        QTest::newRow("media por usuario, sin montar") << "/media/dj/DISCO/a.mp3" << nada << "/media/dj/DISCO";
        QTest::newRow("media por usuario, montado")
            << "/media/dj/DISCO/a.mp3" << QStringList{QStringLiteral("/media/dj/DISCO")} << "/media/dj/DISCO";
        // Here the table decides: /media/usb0 is mounted, so the volume stops there. By depth
        // alone the answer would be /media/usb0/Vireluna.
        QTest::newRow("media directo, montado")
            << "/media/usb0/Vireluna/a.mp3" << QStringList{QStringLiteral("/media/usb0")} << "/media/usb0";
        // There is no second level to take, so the single one is the volume.
        QTest::newRow("media con un solo nivel") << "/media/usb0" << nada << "/media/usb0";
        // The path is cleaned before it is cut: /mnt//usb/./x/../a.mp3 becomes /mnt/usb/a.mp3,
        // which gives /mnt/usb.
        QTest::newRow("puntos y barras") << "/mnt//usb/./x/../a.mp3" << nada << "/mnt/usb";
    }
    void volumen()
    {
        QFETCH(QString, ruta);
        QFETCH(QStringList, montados);
        QFETCH(QString, esperado);
        // The result is optional; no volume is folded into the empty string used by the rows.
        QCOMPARE(plataforma::volumen(ruta, montados).value_or(QString()), esperado);
    }

    void presente_data()
    {
        QTest::addColumn<QString>("ruta");
        QTest::addColumn<QStringList>("montados");
        QTest::addColumn<bool>("presente");
        // A path outside the removable places needs no mount of its own, so it counts as present
        // even with an empty table.
        QTest::newRow("sistema, sin tabla") << "/home/dj/a.mp3" << QStringList{} << true;
        QTest::newRow("usb montado") << "/mnt/usb/a.mp3" << QStringList{QStringLiteral("/mnt/usb")} << true;
        // A neighbour mounted under the same parent does not make this volume present.
        QTest::newRow("usb sin montar") << "/mnt/usb/a.mp3" << QStringList{QStringLiteral("/mnt/otro")} << false;
        // The root being mounted does not help either, although an unmounted /Volumes/DJ would lie
        // on it as a plain folder.
        QTest::newRow("mac sin montar") << "/Volumes/DJ/a.mp3" << QStringList{QStringLiteral("/")} << false;
        QTest::newRow("media usuario montado")
            << "/media/dj/DISCO/a.mp3" << QStringList{QStringLiteral("/"), QStringLiteral("/media/dj/DISCO")} << true;
        QTest::newRow("media usuario sin montar") << "/media/dj/DISCO/a.mp3" << QStringList{QStringLiteral("/")}
                                                  << false;
    }
    void presente()
    {
        QFETCH(QString, ruta);
        QFETCH(QStringList, montados);
        QFETCH(bool, presente);
        QCOMPARE(volumenPresente(ruta, montados), presente);
        // The same through the table the tests stand in for.
        const MontajesFalsos tabla(montados);
        QCOMPARE(volumenPresente(ruta), presente);
    }

    void extraibles()
    {
        const QStringList montados{QStringLiteral("/"), QStringLiteral("/proc"), QStringLiteral("/mnt/usb"),
                                   QStringLiteral("/media/dj/DISCO"), QStringLiteral("/media/dj/DISCO/sub"),
                                   QStringLiteral("/run/media/dj/USB"), QStringLiteral("/home")};
        // The answer comes sorted, not in table order: /mnt/usb precedes /media/dj/DISCO in the
        // input and follows it here. The system mounts are dropped, and so is /media/dj/DISCO/sub,
        // which lies inside a volume already listed.
        QCOMPARE(volumenesExtraibles(montados), (QStringList{QStringLiteral("/media/dj/DISCO"), QStringLiteral("/mnt/usb"),
                                                             QStringLiteral("/run/media/dj/USB")}));
    }

    // Disks coming and going, as the table of mounts tells.
    void vigia()
    {
        MontajesFalsos tabla({QStringLiteral("/"), QStringLiteral("/mnt/usb")});
        // The watcher takes its starting picture when built, so the table has to be in place
        // before it. A disk already mounted then is listed by volumenes() and not announced as
        // new.
        VigiaMontajes v;
        QCOMPARE(v.volumenes(), QStringList{QStringLiteral("/mnt/usb")});
        QSignalSpy entra(&v, &VigiaMontajes::montado);
        QSignalSpy sale(&v, &VigiaMontajes::desmontado);
        // A check over an unchanged table must stay silent.
        v.revisar();
        QCOMPARE(entra.size() + sale.size(), 0);
        // One swap removes a disk and adds another, so one check has to report both. /tmp/x is new
        // as well but is no removable volume, which is why the count of arrivals stays at 1.
        tabla.poner({QStringLiteral("/"), QStringLiteral("/media/dj/DISCO"), QStringLiteral("/tmp/x")});
        v.revisar();
        QCOMPARE(entra.size(), 1);
        QCOMPARE(entra.first().first().toString(), QStringLiteral("/media/dj/DISCO"));
        QCOMPARE(sale.size(), 1);
        QCOMPARE(sale.first().first().toString(), QStringLiteral("/mnt/usb"));
    }

    // A read on another thread (the download manager's rescans) ends on the table it began with,
    // even when the test removes that table meanwhile: the removal waits for it.
    void lecturaEnOtroHilo()
    {
        // A table whose reading stops halfway. leyendo says that a reader is inside puntos(), and
        // seguir lets it finish, so the overlap of read and removal is arranged without guessing
        // at times.
        class TablaLenta final : public Montajes
        {
        public:
            TablaLenta() { Montajes::instalar(this); }
            // The destructor's body runs before the members are destroyed, so while it waits here
            // for the reader, the semaphores that reader uses still exist.
            ~TablaLenta() override { Montajes::instalar(nullptr); }
            // Mutable because puntos() is const, yet acquiring and releasing change the semaphore.
            mutable QSemaphore leyendo;
            mutable QSemaphore seguir;
            QStringList puntos() const override
            {
                leyendo.release();
                seguir.acquire();
                return {QStringLiteral("/"), QStringLiteral("/mnt/lenta")};
            }
        };
        auto tabla = std::make_unique<TablaLenta>();
        // Kept apart because the other thread resets the unique_ptr. The object itself lives until
        // the blocked read ends, so this pointer serves until seguir is released.
        TablaLenta* lenta = tabla.get();
        std::future<QStringList> lectura = std::async(std::launch::async, [] { return puntosMontados(); });
        // Waits until the read is under way; otherwise the removal could win and there would be no
        // overlap to test.
        lenta->leyendo.acquire();
        std::atomic<bool> quitada = false;
        std::future<void> quitar = std::async(std::launch::async, [&] {
            tabla.reset();
            quitada = true;
        });
        // Gives the removal time to start and block. A slow machine cannot fail the next check
        // wrongly: a removal that has not begun leaves quitada false too.
        QTest::qWait(50);
        QVERIFY(!quitada);
        // This must come before lectura.get(): the reader waits for this semaphore and the removal
        // waits for the reader.
        lenta->seguir.release();
        QCOMPARE(lectura.get(), (QStringList{QStringLiteral("/"), QStringLiteral("/mnt/lenta")}));
        quitar.get();
        QVERIFY(quitada);
        QVERIFY(!puntosMontados().contains(QStringLiteral("/mnt/lenta")));
    }

    // The kernel's own notice of a real mount under /mnt reaches the watcher without a poll.
    void vigiaReal()
    {
        // The process id keeps two runs at the same time from sharing a folder.
        const QString punto = QStringLiteral("/mnt/vrln-vigia-") + QString::number(qApp->applicationPid());
        if (!QDir().mkpath(punto))
            QSKIP("this machine does not let the test make a folder under /mnt");
        // The watcher and both spies exist before the mount, or its notice could pass unseen.
        VigiaMontajes v;
        QSignalSpy entra(&v, &VigiaMontajes::montado);
        QSignalSpy sale(&v, &VigiaMontajes::desmontado);
        const QByteArray cmd = "mount -t tmpfs -o size=64k tmpfs '" + punto.toUtf8() + "' 2>/dev/null";
        if (std::system(cmd.constData()) != 0) {
            QDir().rmdir(punto);
            QSKIP("this machine does not let the test mount a tmpfs");
        }
        // The outcome is kept and asserted after the cleanup; a failing check here would leave the
        // tmpfs mounted.
        const bool vista = QTest::qWaitFor([&] { return !entra.isEmpty(); }, prueba::kPlazoCuelgue);
        std::system(QByteArray("umount '" + punto.toUtf8() + "'").constData());
        const bool ida = QTest::qWaitFor([&] { return !sale.isEmpty(); }, prueba::kPlazoCuelgue);
        QDir().rmdir(punto);
        QVERIFY(vista);
        // Reading first() needs a non-empty spy, which the check of vista has just ensured.
        QCOMPARE(entra.first().first().toString(), punto);
        QVERIFY(ida);
    }

    void tablaDelSistema()
    {
        // The real table always has the root, and a temporary folder is on a mounted disk.
        const QStringList puntos = puntosMontados();
        QVERIFY2(puntos.contains(QStringLiteral("/")), qPrintable(puntos.join(u' ')));
        QVERIFY(montado(QStringLiteral("/")));
        QVERIFY(!montado(QStringLiteral("/mnt/vireluna-no-existe")));
        QVERIFY(volumenPresente(QDir::tempPath() + QStringLiteral("/a.mp3")));
        QVERIFY(!volumenPresente(QStringLiteral("/mnt/vireluna-no-existe/a.mp3")));
    }

    void montajeRealConEspacios()
    {
        // A name with a space is written escaped in the system's table.
        const QString punto = QDir::tempPath() + QStringLiteral("/vrln vol ") + QString::number(qApp->applicationPid());
        QVERIFY(QDir().mkpath(punto));
        const QByteArray cmd = "mount -t tmpfs -o size=64k tmpfs '" + punto.toUtf8() + "' 2>/dev/null";
        if (std::system(cmd.constData()) != 0) {
            QDir().rmdir(punto);
            QSKIP("this machine does not let the test mount a tmpfs");
        }
        // Asked while the mount is there. montado() gets the path with plain spaces, so it matches
        // only if the escapes in the table have been undone.
        const bool visto = montado(punto);
        std::system(QByteArray("umount '" + punto.toUtf8() + "'").constData());
        QDir().rmdir(punto);
        QVERIFY(visto);
        QVERIFY(!montado(punto));
    }
};

VRLN_TEST_MAIN(TstVolumenes)
#include "tst_volumenes.moc"
