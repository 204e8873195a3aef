/*
 * Checks the transfers of Descargas against a local HTTP server owned by the test, judging them by
 * the returned Transferencia, the bytes at the destination and what remains in the folder. The
 * usual path is to describe a reply with servir(), run the transfer to its end through the helper
 * transferir(), and then look at the result. The tests that cancel or withdraw a key instead pause
 * the server partway and act while the transfer is in flight. A further test feeds the progress
 * filter directly, without any network.
 */
#include "app/servicio.h"
#include "catalogue/descargas.h"
#include "support/entorno.h"
#include "support/nucleo_prueba.h"
#include "support/esperar.h"
#include "support/hogar_con_nucleo.h"
#include "support/servidor_bajadas.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

#include <cstdlib>

namespace {

// Gives an empty array both for an empty file and for one that cannot be opened, so tests that may
// expect no bytes also check the folder listing.
QByteArray leer(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The highest resident memory of this process since the last reset, in bytes.
qint64 picoMemoria()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& linea : f.readAll().split('\n')) {
        // The line reads like "VmHWM: 2048 kB": mid(6) drops the label, the first word left is the
        // number, and 2048 * 1024 gives 2097152 bytes.
        if (linea.startsWith("VmHWM:"))
            return linea.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return -1;
}

// Writing 5 to clear_refs lowers the kernel's peak mark to the current resident size. The file is
// closed on return, so the buffered write has gone out before the caller takes its starting
// figure.
bool reiniciarPico()
{
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    return f.open(QIODevice::WriteOnly) && f.write("5") == 1;
}

} // namespace

// Qt Test runs init() and cleanup() around each test function and each data row, so no file, key
// or server reply carries over from one to the next.
class TstBajarURL : public QObject
{
    Q_OBJECT
    std::unique_ptr<HogarConNucleo> m_entorno;
    std::unique_ptr<ServidorBajadas> m_servidor;
    // Built on the notices object inside m_entorno, so it must be destroyed before it.
    std::unique_ptr<Descargas> m_dl;

    QString carpeta() const { return m_entorno->en(QStringLiteral("Music/Vireluna/Audio")); }
    QString destino() const { return carpeta() + QStringLiteral("/Ana - Uno.mp3"); }
    // What the folder holds besides the files the test put there itself.
    QStringList enCarpeta() const { return QDir(carpeta()).entryList(QDir::Files | QDir::Hidden | QDir::System); }

    // Blocks until the transfer ends. One that does not finish comes back as a network failure
    // with status -1 and its own detail, so callers always have a Transferencia to compare.
    // Without a key, the transfer is tied to no entry in progress.
    Descargas::Transferencia transferir(const QString& ruta, const QString& a,
                                        const std::optional<QString>& clave = std::nullopt)
    {
        return prueba::terminar(m_dl->transferir(m_servidor->url(ruta), a, clave))
            .value_or(Descargas::Transferencia{Descargas::Fallo::red, -1, QStringLiteral("no terminó")});
    }

private Q_SLOTS:
    void init()
    {
        // Comes first because carpeta() asks m_entorno for its path.
        m_entorno = std::make_unique<HogarConNucleo>();
        QVERIFY(QDir().mkpath(carpeta()));
        m_servidor = std::make_unique<ServidorBajadas>();
        QVERIFY(m_servidor->escuchar());
        m_dl = std::make_unique<Descargas>(m_entorno->nucleo.avisos);
        // The manager loads asynchronously; waiting here keeps that work from overlapping with the
        // test's own keys and signals.
        QVERIFY(prueba::terminar(m_dl->esperarCarga()));
    }
    void cleanup()
    {
        // Reverse order of init(): the manager goes while the server and the notices object it was
        // given still exist.
        m_dl.reset();
        m_servidor.reset();
        m_entorno.reset();
    }

    void completaConProgreso()
    {
        // 3145745 bytes, 17 past a whole number of MiB, so a body cut or padded to a full block
        // would not compare equal.
        const qint64 tamano = 3 * 1024 * 1024 + 17;
        m_servidor->servir(QStringLiteral("/a.mp3"), {.tamano = tamano});
        const QString clave = QStringLiteral("pool:1");
        // Progress is published only for a key that is in progress, so the key is entered before
        // the transfer starts.
        m_dl->ponerEnCurso(clave, 0);
        QList<double> publicados;
        connect(m_dl.get(), &Descargas::progreso, this, [&publicados](const QString& c, double x) {
            // A failed check here leaves only the lambda, but Qt Test still marks the test as
            // failed.
            QCOMPARE(c, QStringLiteral("pool:1"));
            publicados << x;
        });
        bool vistaLaTarea = false;
        // transferir() does not return until the end, so a progress signal is the moment to see
        // that the task is registered while it runs.
        connect(m_dl.get(), &Descargas::progreso, this, [&] { vistaLaTarea = vistaLaTarea || m_dl->tieneTarea(clave); });

        const auto t = transferir(QStringLiteral("/a.mp3"), destino(), clave);
        QVERIFY2(t.ok(), qPrintable(t.detalle));
        QCOMPARE(t.estadoHttp, 200);
        QCOMPARE(leer(destino()), ServidorBajadas::contenido(0, tamano));
        // The exact listing also proves that no partial file stays beside the finished one.
        QCOMPARE(enCarpeta(), QStringList{QStringLiteral("Ana - Uno.mp3")});
        QVERIFY(!m_dl->tieneTarea(clave));
        QVERIFY(vistaLaTarea);
        // Rising, in steps of at least 2 %, ending at 1; at most about 51 repaints.
        QVERIFY(!publicados.isEmpty());
        QCOMPARE(publicados.last(), 1.0);
        // From 0 to 1 there is room for 50 steps of 0.02; one more is allowed for the final 1,
        // which is published however short its step.
        QVERIFY(publicados.size() <= 51);
        for (qsizetype i = 1; i < publicados.size(); ++i)
            QVERIFY(publicados.at(i) >= publicados.at(i - 1) + 0.02 || publicados.at(i) == 1.0);
        // The end of the transfer leaves the key in place at 1; taking it out is up to
        // quitarEnCurso().
        QCOMPARE(m_dl->enCurso().value(clave), 1.0);
        // The program's user agent, and a body that can be checked against its announced length.
        const auto pedido = m_servidor->recibidos().value(0);
        QCOMPARE(QString::fromUtf8(pedido.cabeceras.value("user-agent")), UA());
        QCOMPARE(pedido.cabeceras.value("accept-encoding"), QByteArray("identity"));
    }

    void sinClaveNoPublicaNada()
    {
        m_servidor->servir(QStringLiteral("/a.mp3"), {.tamano = 1024 * 1024});
        // The key is in progress, but the transfer is not told about it, so its value must not
        // move.
        m_dl->ponerEnCurso(QStringLiteral("pool:1"), 0);
        QSignalSpy cambios(m_dl.get(), &Descargas::enCursoChanged);
        QVERIFY(transferir(QStringLiteral("/a.mp3"), destino()).ok());
        QCOMPARE(QFileInfo(destino()).size(), 1024 * 1024);
        QCOMPARE(cambios.count(), 0);
        QCOMPARE(m_dl->enCurso().value(QStringLiteral("pool:1")), 0.0);
        // False because no task was registered under this key.
        QVERIFY(!m_dl->cancelarTarea(QStringLiteral("pool:1")));
    }

    void fallos_data()
    {
        QTest::addColumn<int>("estado");
        QTest::addColumn<qint64>("tamano");
        // -1 means the body is not cut.
        QTest::addColumn<qint64>("cortarEn");
        QTest::addColumn<bool>("conLargo");
        // The expected failure travels as an int, and the result is cast the same way to compare.
        QTest::addColumn<int>("fallo");
        // The error page has a body of its own, which must not end up in the destination.
        QTest::newRow("404 con cuerpo") << 404 << qint64(5000) << qint64(-1) << true << int(Descargas::Fallo::estado);
        QTest::newRow("500") << 500 << qint64(10) << qint64(-1) << true << int(Descargas::Fallo::estado);
        // Part of a file is not the file.
        QTest::newRow("206") << 206 << qint64(5000) << qint64(-1) << true << int(Descargas::Fallo::estado);
        QTest::newRow("201") << 201 << qint64(5000) << qint64(-1) << true << int(Descargas::Fallo::estado);
        // 2,000,000 bytes are announced and the connection ends after 700,000, so the shortfall
        // has to count as a network failure.
        QTest::newRow("cortado a mitad") << 200 << qint64(2'000'000) << qint64(700'000) << true
                                         << int(Descargas::Fallo::red);
        // An empty body is a valid file: it replaces the previous contents with zero bytes.
        QTest::newRow("200 vacío") << 200 << qint64(0) << qint64(-1) << true << int(Descargas::Fallo::ninguno);
        // Without a length, the end of the connection is the end of the body.
        QTest::newRow("sin largo") << 200 << qint64(300'000) << qint64(-1) << false << int(Descargas::Fallo::ninguno);
    }
    void fallos()
    {
        QFETCH(int, estado);
        QFETCH(qint64, tamano);
        QFETCH(qint64, cortarEn);
        QFETCH(bool, conLargo);
        QFETCH(int, fallo);
        // A file already at the destination stays as it was when the transfer fails.
        QFile previo(destino());
        QVERIFY(previo.open(QIODevice::WriteOnly));
        previo.write("antes");
        previo.close();
        m_servidor->servir(QStringLiteral("/x"),
                           {.tamano = tamano, .estado = estado, .conLargo = conLargo, .cortarEn = cortarEn});
        const auto t = transferir(QStringLiteral("/x"), destino(), QStringLiteral("pool:1"));
        QCOMPARE(int(t.fallo), fallo);
        // Either the whole new body or the untouched old file, never a mixture. The successful
        // rows also show that an existing file is replaced.
        if (t.ok())
            QCOMPARE(leer(destino()), ServidorBajadas::contenido(0, tamano));
        else
            QCOMPARE(leer(destino()), QByteArray("antes"));
        QCOMPARE(enCarpeta(), QStringList{QStringLiteral("Ana - Uno.mp3")});
        QVERIFY(!m_dl->tieneTarea(QStringLiteral("pool:1")));
    }

    void sigueRedirecciones()
    {
        m_servidor->servir(QStringLiteral("/firmado"), {.tamano = 4096});
        // The reply carries the absolute URL of /firmado, whose 4096 bytes are the ones expected
        // at the destination.
        m_servidor->servir(QStringLiteral("/a.mp3"), {.estado = 302, .ubicacion = m_servidor->url(QStringLiteral("/firmado")).toEncoded()});
        const auto t = transferir(QStringLiteral("/a.mp3"), destino());
        QVERIFY2(t.ok(), qPrintable(t.detalle));
        QCOMPARE(leer(destino()), ServidorBajadas::contenido(0, 4096));
    }

    void sinServidor()
    {
        // A port that was just free and no one listens on.
        QTcpServer libre;
        // Port 0 lets the system choose a free one; it is closed again before the request so that
        // the connection is refused.
        QVERIFY(libre.listen(QHostAddress::LocalHost, 0));
        const quint16 puerto = libre.serverPort();
        libre.close();
        QUrl url(QStringLiteral("http://127.0.0.1/a.mp3"));
        url.setPort(puerto);
        const auto t = prueba::terminar(m_dl->transferir(url, destino())).value();
        QVERIFY2(t.fallo == Descargas::Fallo::red, qPrintable(QStringLiteral("%1 %2 %3").arg(int(t.fallo)).arg(t.estadoHttp).arg(t.detalle)));
        QVERIFY(enCarpeta().isEmpty());
    }

    void carpetaQueNoSirve_data()
    {
        QTest::addColumn<QString>("relativa");
        // The transfer does not create missing folders; it reports a disk failure.
        QTest::newRow("carpeta que no existe") << "no-existe/a.mp3";
        QTest::newRow("un archivo en lugar de carpeta") << "soy-archivo/a.mp3";
        QTest::newRow("el destino es una carpeta") << "soy-carpeta";
    }
    void carpetaQueNoSirve()
    {
        QFETCH(QString, relativa);
        // Every row makes both obstacles, so the same listing is expected whichever one the row
        // uses.
        QFile archivo(carpeta() + QStringLiteral("/soy-archivo"));
        QVERIFY(archivo.open(QIODevice::WriteOnly));
        archivo.close();
        QVERIFY(QDir().mkpath(carpeta() + QStringLiteral("/soy-carpeta")));
        m_servidor->servir(QStringLiteral("/a.mp3"), {.tamano = 100'000});
        const auto t = transferir(QStringLiteral("/a.mp3"), carpeta() + u'/' + relativa);
        QCOMPARE(t.fallo, Descargas::Fallo::disco);
        QCOMPARE(enCarpeta(), QStringList{QStringLiteral("soy-archivo")});
        // enCarpeta() lists no folders, so the survival of this one needs its own check.
        QVERIFY(QFileInfo(carpeta() + QStringLiteral("/soy-carpeta")).isDir());
    }

    void discoLlenoSimulado()
    {
        // Every write to /dev/full fails as on a full disk; the partial file is pointed at it.
        if (!QFileInfo::exists(QStringLiteral("/dev/full")))
            QSKIP("no /dev/full here");
        // The link must bear the very name the transfer gives its partial file, the destination
        // plus .parte; under another name it would go unused and the transfer would succeed.
        QVERIFY(QFile::link(QStringLiteral("/dev/full"), destino() + QStringLiteral(".parte")));
        m_servidor->servir(QStringLiteral("/a.mp3"), {.tamano = 2'000'000});
        const auto t = transferir(QStringLiteral("/a.mp3"), destino(), QStringLiteral("pool:1"));
        QCOMPARE(t.fallo, Descargas::Fallo::disco);
        QVERIFY2(!t.detalle.isEmpty(), "the reason is kept for the caller");
        // A leftover link would lead to a device, which QDir::Files alone leaves out; QDir::System
        // in enCarpeta() is what makes it show.
        QVERIFY(enCarpeta().isEmpty());
    }

    void discoLlenoDeVerdad()
    {
        // A 1 MiB file system, when this machine lets the test mount one.
        const QString punto = m_entorno->en(QStringLiteral("chico"));
        QVERIFY(QDir().mkpath(punto));
        const QByteArray montar = "mount -t tmpfs -o size=1m tmpfs '" + QFile::encodeName(punto) + "' 2>/dev/null";
        if (std::system(montar.constData()) != 0)
            QSKIP("this machine does not let the test mount a tmpfs");
        // Set only once the mount has succeeded. It unmounts on every way out, failed checks
        // included, and before cleanup() drops the home that holds the mount point.
        const auto desmontar = qScopeGuard([&] { std::system(QByteArray("umount '" + QFile::encodeName(punto) + "'").constData()); });
        // Nearly three times the 1,048,576 bytes of the file system, so the write has to fail
        // partway.
        m_servidor->servir(QStringLiteral("/a.mp3"), {.tamano = 3'000'000});
        const QString a = punto + QStringLiteral("/Ana - Uno.mp3");
        const auto t = transferir(QStringLiteral("/a.mp3"), a, QStringLiteral("pool:1"));
        QCOMPARE(t.fallo, Descargas::Fallo::disco);
        // Looks at the mounted folder itself, since enCarpeta() only sees the usual one. A partial
        // file left there would also keep the space that the next transfer needs.
        QVERIFY(QDir(punto).entryList(QDir::Files | QDir::Hidden).isEmpty());
        // And a file that fits still goes through.
        m_servidor->servir(QStringLiteral("/b.mp3"), {.tamano = 200'000});
        QVERIFY(transferir(QStringLiteral("/b.mp3"), a).ok());
    }

    void cancelarAMitad()
    {
        // The server stops after 1,000,000 of 4,000,000 bytes, so the transfer cannot finish
        // before it is cancelled.
        m_servidor->servir(QStringLiteral("/a.mp3"), {.tamano = 4'000'000, .pausarEn = 1'000'000});
        const QString clave = QStringLiteral("pool:1");
        m_dl->ponerEnCurso(clave, 0);
        QSignalSpy pausado(m_servidor.get(), &ServidorBajadas::pausado);
        // Held by the continuation, which may outlive a failed check.
        auto t = std::make_shared<std::optional<Descargas::Transferencia>>();
        // Goes straight to the manager because the helper transferir() would wait for an end that
        // the pause holds back.
        auto tarea = m_dl->transferir(m_servidor->url(QStringLiteral("/a.mp3")), destino(), clave)
                         .then([t](Descargas::Transferencia r) { *t = r; });
        QTRY_VERIFY(pausado.count() > 0);
        // The pause says what the server has sent, not what has reached the disk. Without this
        // wait the cancel could come before there is a partial file to remove.
        QTRY_VERIFY(QFileInfo(destino() + QStringLiteral(".parte")).size() > 0);
        QVERIFY(m_dl->tieneTarea(clave));
        QVERIFY(m_dl->cancelarTarea(clave));
        // The cancelled transfer still delivers a result, and its cleaning up is checked only
        // after that.
        QTRY_VERIFY(t->has_value());
        QCOMPARE((*t)->fallo, Descargas::Fallo::cancelada);
        QVERIFY(enCarpeta().isEmpty());
        QVERIFY(!m_dl->tieneTarea(clave));
    }

    void claveRetiradaNoRecibeMasProgreso()
    {
        m_servidor->servir(QStringLiteral("/a.mp3"), {.tamano = 4'000'000, .pausarEn = 1'000'000});
        const QString clave = QStringLiteral("pool:1");
        m_dl->ponerEnCurso(clave, 0);
        QSignalSpy pausado(m_servidor.get(), &ServidorBajadas::pausado);
        auto ok = std::make_shared<std::optional<bool>>();
        auto tarea = m_dl->bajarURL(m_servidor->url(QStringLiteral("/a.mp3")), destino(), clave)
                         .then([ok](bool r) { *ok = r; });
        QTRY_VERIFY(pausado.count() > 0);
        QTRY_VERIFY(QFileInfo(destino() + QStringLiteral(".parte")).size() > 0);
        // The download that owned the key ended: the transfer goes on, the progress is no longer its.
        m_dl->quitarEnCurso(clave);
        // The spies start after the key is withdrawn, so the change made by quitarEnCurso() itself
        // is not counted.
        QSignalSpy progreso(m_dl.get(), &Descargas::progreso);
        QSignalSpy cambios(m_dl.get(), &Descargas::enCursoChanged);
        // Up to three quarters of the body is still to come, many steps of 2 %, so silence from
        // here on is due to the missing key and not to a lack of progress.
        m_servidor->soltar();
        QTRY_VERIFY(ok->has_value());
        QVERIFY(**ok);
        QCOMPARE(progreso.count(), 0);
        QCOMPARE(cambios.count(), 0);
        // Late progress must not put the key back.
        QVERIFY(!m_dl->enCurso().contains(clave));
        QCOMPARE(QFileInfo(destino()).size(), 4'000'000);
    }

    void filtroDeProgreso_data()
    {
        QTest::addColumn<QList<double>>("llegan");
        QTest::addColumn<QList<double>>("salen");
        // 0.013 is under 0.02 and dropped; 0.025 goes out and becomes the new mark; 0.031 is only
        // 0.006 past it; 0.046 is 0.021 past it and goes out.
        QTest::newRow("pasos chicos y el final") << QList<double>{0.013, 0.025, 0.031, 0.046, 1.0} << QList<double>{0.025, 0.046, 1.0};
        // 0.995 is only 0.005 past 0.99 and dropped, while 1.0 goes out although it is just 0.01
        // past.
        QTest::newRow("el final siempre") << QList<double>{0.5, 0.99, 0.995, 1.0} << QList<double>{0.5, 0.99, 1.0};
        // A step of exactly 0.02 counts; 0.05 is only 0.01 past 0.04.
        QTest::newRow("justo 2 %") << QList<double>{0.02, 0.04, 0.05} << QList<double>{0.02, 0.04};
        QTest::newRow("nada") << QList<double>{0.0, 0.019} << QList<double>{};
    }
    void filtroDeProgreso()
    {
        QFETCH(QList<double>, llegan);
        QFETCH(QList<double>, salen);
        // publicarProgreso() moves this mark itself whenever it lets a value through; the loop
        // never touches it.
        double ultima = 0;
        QList<double> publicadas;
        for (const double x : llegan) {
            if (Descargas::publicarProgreso(x, ultima))
                publicadas << x;
        }
        QCOMPARE(publicadas, salen);
    }

    void memoriaAcotada()
    {
        // 96 MB through the manager: the body is streamed, so the process's peak grows by far less.
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("the address sanitizer keeps freed memory aside, so the peak says nothing here");
#endif
        // The mark otherwise only rises, so an earlier, higher peak could hide the growth of this
        // transfer.
        if (!reiniciarPico())
            QSKIP("this kernel cannot reset the peak memory mark");
        const qint64 tamano = 96LL * 1024 * 1024;
        m_servidor->servir(QStringLiteral("/grande.mp4"), {.tamano = tamano});
        const qint64 antes = picoMemoria();
        const auto t = transferir(QStringLiteral("/grande.mp4"), destino(), QStringLiteral("pool:1"));
        QVERIFY2(t.ok(), qPrintable(t.detalle));
        const qint64 crecio = picoMemoria() - antes;
        QCOMPARE(QFileInfo(destino()).size(), tamano);
        // A third of the body's size: holding all 96 MiB in memory would go far past it, while the
        // buffers of both manager and server have room below it.
        QVERIFY2(crecio < 32LL * 1024 * 1024, qPrintable(QStringLiteral("grew %1 bytes").arg(crecio)));
    }
};

VRLN_TEST_MAIN(TstBajarURL)
#include "tst_bajarurl.moc"
