/*
 * Tests EnOrden by itself, between a fake bridge and a fake destination that writes down its
 * calls. It works in two steps: revisar() looks at the library files in the background and stores
 * which are here, and tocarEnOrden() uses those answers to drop missing tracks, find the starting
 * one and choose the player or VirtualDJ. A test that plays or asks for availability therefore
 * waits for revisar() first, unless the unchecked state is what it looks at. The files are real
 * ones in a temporary home made anew for each row.
 */
#include "app/estadovecinos.h"
#include "community/enorden.h"
#include "community/registrosdjs.h"
#include "support/entorno.h"
#include "support/esperar.h"
#include "support/pool_retenido.h"
#include "support/puente_falso.h"
#include "support/temas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Where the playlist is sent: every call written down.
class DestinoFalso final : public DestinoEnOrden
{
public:
    // One entry per call, with the destination as prefix, such as "rep:uno.mp3" or "vdj:1". A
    // single list for both shows a call to the wrong destination, or a second call, as a
    // difference.
    QStringList hechos;
    // Filled only by tocar(), so both this and the origin stay empty when the track goes to
    // VirtualDJ.
    QList<Tema> lista;
    std::optional<OrigenSonido> origen;

    void cargarEnVDJ(const Tema& t) override { hechos << QStringLiteral("vdj:") + corto(t); }
    void tocar(const Tema& t, const QList<Tema>& l, const OrigenSonido& o) override
    {
        hechos << QStringLiteral("rep:") + corto(t);
        lista = l;
        origen = o;
    }

    // A library track by its file's name, the others by their id.
    static QString corto(const Tema& t) { return t.origen == Origen::vdj ? QFileInfo(t.id).fileName() : t.id; }
};

// Makes the parent folder as well, so callers don't have to. Returns false when the file can't be
// opened or not all three bytes are written.
bool escribir(const QString& ruta)
{
    QDir().mkpath(QFileInfo(ruta).path());
    QFile f(ruta);
    return f.open(QIODevice::WriteOnly) && f.write("ID3") == 3;
}

} // namespace

// Which tracks of another DJ's playlist play here, and where playing them in order starts.
class TstEnOrden : public QObject
{
    Q_OBJECT
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<EstadoVecinos> m_estado;
    // The bridge and the destination are plain members that live through all the tests; init()
    // puts them back to their starting state.
    PuenteFalso m_puente;
    DestinoFalso m_destino;
    std::unique_ptr<EnOrden> m_orden;

    // Only builds the path; nothing is created, and the file may not exist.
    QString musica(const QString& nombre) const { return m_hogar->en(QStringLiteral("Music/") + nombre); }
    // "p:1" a pool track, "z:1" an engine track, "a:x.mp3" a library file that is here, "f:x.mp3" one
    // that is not.
    QList<Tema> temas(const QStringList& specs)
    {
        QList<Tema> r;
        for (const QString& s : specs) {
            // Drops the letter and the colon: "a:x.mp3" leaves "x.mp3" and "p:1" leaves "1".
            const QString resto = s.mid(2);
            if (s.startsWith(u'p'))
                r << prueba::tema(Origen::pool, resto);
            else if (s.startsWith(u'z'))
                r << prueba::tema(Origen::zenobra, resto);
            else
                r << prueba::tema(Origen::vdj, musica(resto));
            // "a" and "f" give the same kind of track; the only difference is that "a" puts the
            // file on disk. "f" relies on the home being new, with no file of that name. The
            // lambda is there because QVERIFY's bare return doesn't compile in a function that
            // returns a list.
            if (s.startsWith(u'a'))
                [&] { QVERIFY(escribir(musica(resto))); }();
        }
        return r;
    }

private Q_SLOTS:
    void init()
    {
        m_hogar = std::make_unique<HogarTemporal>();
        m_estado = std::make_unique<EstadoVecinos>();
        m_puente.enLinea = false;
        // Overwritten in place, which clears the calls of the previous row. The EnOrden made next
        // is new as well, so no answer about a file carries over.
        m_destino = DestinoFalso();
        m_orden = std::make_unique<EnOrden>(m_puente, *m_estado, m_destino);
    }
    void cleanup()
    {
        m_orden.reset();
        m_estado.reset();
        m_hogar.reset();
    }

    // The rule behind the rows: a path counts when it is absolute and leads, links followed, to a
    // regular file. Folders, pipes, sockets and devices do exist on disk but aren't playable
    // files.
    void archivoAqui_data()
    {
        QTest::addColumn<QString>("que");
        QTest::addColumn<bool>("aqui");
        QTest::newRow("un archivo") << "archivo" << true;
        QTest::newRow("un enlace a un archivo") << "enlace" << true;
        QTest::newRow("una carpeta") << "carpeta" << false;
        QTest::newRow("un enlace a una carpeta") << "enlaceCarpeta" << false;
        QTest::newRow("un enlace roto") << "roto" << false;
        QTest::newRow("una tubería") << "fifo" << false;
        QTest::newRow("un socket") << "socket" << false;
        QTest::newRow("un dispositivo") << "dispositivo" << false;
        QTest::newRow("una ruta relativa a un archivo") << "relativa" << false;
        QTest::newRow("nada") << "falta" << false;
        QTest::newRow("vacía") << "vacia" << false;
        QTest::newRow("con un NUL") << "nul" << false;
    }
    void archivoAqui()
    {
        QFETCH(QString, que);
        QFETCH(bool, aqui);
        const QString archivo = musica(QStringLiteral("uno.mp3"));
        QVERIFY(escribir(archivo));
        const QString carpeta = musica(QStringLiteral("carpeta"));
        QVERIFY(QDir().mkpath(carpeta));
        QString ruta;
        if (que == u"archivo") {
            ruta = archivo;
        } else if (que == u"enlace") {
            ruta = musica(QStringLiteral("enlace.mp3"));
            QVERIFY(QFile::link(archivo, ruta));
        } else if (que == u"carpeta") {
            ruta = carpeta;
        } else if (que == u"enlaceCarpeta") {
            ruta = musica(QStringLiteral("enlace-carpeta"));
            QVERIFY(QFile::link(carpeta, ruta));
        } else if (que == u"roto") {
            ruta = musica(QStringLiteral("roto.mp3"));
            QVERIFY(QFile::link(musica(QStringLiteral("no-hay.mp3")), ruta));
        } else if (que == u"fifo") {
            ruta = musica(QStringLiteral("tubo.mp3"));
            // Opening a pipe for reading blocks until someone writes to it, so a check that opened
            // the path instead of looking at its type would hang in this row.
            QCOMPARE(::mkfifo(QFile::encodeName(ruta).constData(), 0600), 0);
        } else if (que == u"socket") {
            // Straight in the home folder and with a short name, because a socket's address has
            // room for only a short path.
            ruta = m_hogar->en(QStringLiteral("s.mp3"));
            const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
            QVERIFY(s >= 0);
            sockaddr_un dir{};
            dir.sun_family = AF_UNIX;
            const QByteArray nombre = QFile::encodeName(ruta);
            // Strictly less, to leave room for the closing NUL that qstrcpy() writes.
            QVERIFY(static_cast<size_t>(nombre.size()) < sizeof(dir.sun_path));
            qstrcpy(dir.sun_path, nombre.constData());
            // Binding is what creates the socket's file, and it stays on disk after the descriptor
            // is closed. The result is compared only after closing, so a failure doesn't leave the
            // descriptor open.
            const int r = ::bind(s, reinterpret_cast<sockaddr*>(&dir), sizeof(dir));
            ::close(s);
            QCOMPARE(r, 0);
        } else if (que == u"dispositivo") {
            ruta = QStringLiteral("/dev/null");
        } else if (que == u"relativa") {
            // Found from the folder the program stands in, which says nothing of the owner's file.
            ruta = QStringLiteral("Music/uno.mp3");
        } else if (que == u"falta") {
            ruta = musica(QStringLiteral("dos.mp3"));
        } else if (que == u"nul") {
            // The part before the NUL names a file that exists. Code that handed this to a C
            // function would see the path end there and wrongly find the file.
            ruta = archivo + QChar(0) + QStringLiteral("x");
        }
        // The program stands in the temporary home during the call, so "Music/uno.mp3" really
        // leads to a file and is turned down only for being relative. The folder is put back
        // before comparing, because a failed QCOMPARE leaves the function.
        const QString antes = QDir::currentPath();
        QVERIFY(QDir::setCurrent(m_hogar->ruta()));
        // Checks the setup itself: apart from the rows meant to have nothing there, the path must
        // exist. Otherwise a pipe or folder that was never made would pass as "not here" for the
        // wrong reason.
        QVERIFY(que == u"vacia" || QFileInfo::exists(ruta) || que == u"falta" || que == u"roto" || que == u"nul");
        const bool visto = EnOrden::archivoAqui(ruta);
        QVERIFY(QDir::setCurrent(antes));
        QCOMPARE(visto, aqui);
        // The same answer through the check the playlists use.
        const Tema t = prueba::tema(Origen::vdj, ruta);
        QVERIFY(prueba::terminar(m_orden->revisar({t})));
        QCOMPARE(m_orden->temaDisponible(t), aqui);
    }

    void lasRespuestasSeGuardan()
    {
        const QList<Tema> lista = temas({QStringLiteral("a:uno.mp3"), QStringLiteral("p:7")});
        // The pool track needs no check; the library file is missing until checked.
        QVERIFY(m_orden->temaDisponible(lista[1]));
        QVERIFY(!m_orden->temaDisponible(lista[0]));
        // Watches from before the first check, so the counts below are totals for the whole test.
        QSignalSpy cambios(m_orden.get(), &EnOrden::disponiblesChanged);
        QVERIFY(prueba::terminar(m_orden->revisar(lista)));
        // One signal for the whole list, not one per track.
        QCOMPARE(cambios.size(), 1);
        QVERIFY(m_orden->temaDisponible(lista[0]));
        // Gone from the disk: still known as there until the playlist is checked again.
        QVERIFY(QFile::remove(lista[0].id));
        // Asking reads the stored answer and doesn't go to the disk, so a deleted file goes
        // unnoticed until the next revisar().
        QVERIFY(m_orden->temaDisponible(lista[0]));
        QVERIFY(prueba::terminar(m_orden->revisar(lista)));
        QVERIFY(!m_orden->temaDisponible(lista[0]));
        // A playlist without library tracks asks nothing.
        QVERIFY(prueba::terminar(m_orden->revisar({lista[1]})));
        // Still 2: one for the first check and one for the check after deleting the file. The list
        // with only a pool track adds none.
        QCOMPARE(cambios.size(), 2);
    }

    void fueraDelHiloPrincipal()
    {
        const QList<Tema> lista = temas({QStringLiteral("a:uno.mp3")});
        // Keeps the background pool busy until soltar(), so the disk check can't start and its
        // timing is in the test's hands.
        prueba::PoolRetenido pool;
        QVERIFY(pool.listo());
        bool hecho = false;
        auto tarea = m_orden->revisar(lista);
        auto luego = tarea.then([&hecho] { hecho = true; });
        // The window's thread goes on; the disk waits for the background pool.
        QTest::qWait(50);
        // The wait above ran the event loop. Had the check been done on this thread, it would be
        // finished by now and the file known as here.
        QVERIFY(!hecho);
        QVERIFY(!m_orden->temaDisponible(lista[0]));
        pool.soltar();
        QTRY_VERIFY(hecho);
        QVERIFY(m_orden->temaDisponible(lista[0]));
    }

    void unaRevisionALaVez()
    {
        // Asked again and again while the disk does not answer (a hung mount), one check runs; what
        // was asked meanwhile is checked together once it ends.
        const QList<Tema> a = temas({QStringLiteral("a:uno.mp3")});
        const QList<Tema> b = temas({QStringLiteral("a:dos.mp3")});
        // Repeats uno.mp3 from the first list on purpose: the same file may be waiting in several
        // requests.
        const QList<Tema> c = temas({QStringLiteral("f:tres.mp3"), QStringLiteral("a:uno.mp3")});
        QSignalSpy cambios(m_orden.get(), &EnOrden::disponiblesChanged);
        prueba::PoolRetenido pool;
        QVERIFY(pool.listo());
        // Counts the finished requests. Each caller's task has to end, including those whose lists
        // were checked together.
        int hechos = 0;
        auto ta = m_orden->revisar(a);
        auto la = ta.then([&hechos] { ++hechos; });
        auto tb = m_orden->revisar(b);
        auto lb = tb.then([&hechos] { ++hechos; });
        auto tc = m_orden->revisar(c);
        auto lc = tc.then([&hechos] { ++hechos; });
        QTest::qWait(20);
        QCOMPARE(hechos, 0);
        pool.soltar();
        QTRY_COMPARE(hechos, 3);
        // Three requests but two changes: the first list is checked alone, and the two asked
        // meanwhile go together in a second check.
        QCOMPARE(cambios.size(), 2);
        QVERIFY(m_orden->temaDisponible(a[0]));
        QVERIFY(m_orden->temaDisponible(b[0]));
        QVERIFY(!m_orden->temaDisponible(c[0]));
    }

    void tocarEnOrden_data()
    {
        QTest::addColumn<QStringList>("lista");
        // A position in the full playlist, missing tracks included, not in the list that ends up
        // playing.
        QTest::addColumn<int>("desde");
        QTest::addColumn<bool>("puente");
        QTest::addColumn<bool>("compa");
        QTest::addColumn<QString>("hecho");
        // The list handed to the player, in playlist order; empty when nothing plays or when the
        // track goes to VirtualDJ.
        QTest::addColumn<QStringList>("suenan");
        const auto t = [](std::initializer_list<const char*> l) {
            QStringList r;
            for (const char* s : l)
                r << QString::fromUtf8(s);
            return r;
        };
        QTest::newRow("falta el primero: empieza por el segundo")
            << t({"f:x.mp3", "a:uno.mp3", "p:2"}) << 0 << false << false << "rep:uno.mp3" << t({"uno.mp3", "2"});
        // Row 1 is missing, so row 2 starts. The track before it stays in the list handed over, so
        // only missing tracks are dropped, not earlier ones.
        QTest::newRow("desde una fila que falta: la siguiente")
            << t({"a:uno.mp3", "f:x.mp3", "p:2"}) << 1 << false << false << "rep:2" << t({"uno.mp3", "2"});
        // Nothing plays from row 2 on, so the search goes back to the top and "p:1" starts.
        QTest::newRow("desde una fila que falta, nada después: la primera")
            << t({"p:1", "a:uno.mp3", "f:x.mp3"}) << 2 << false << false << "rep:1" << t({"1", "uno.mp3"});
        QTest::newRow("desde una fila que suena") << t({"p:1", "p:2", "p:3"}) << 1 << false << false << "rep:2" << t({"1", "2", "3"});
        // Position 3 is one past the last row of a list of three. It isn't an error: the first
        // track that plays is taken, here "2", as row 0 is missing.
        QTest::newRow("pasado el final: la primera que suena")
            << t({"f:x.mp3", "p:2", "p:3"}) << 3 << false << false << "rep:2" << t({"2", "3"});
        QTest::newRow("muy pasado el final") << t({"p:1"}) << 40 << false << false << "rep:1" << t({"1"});
        // With no track to start from, neither destination is called at all.
        QTest::newRow("todas faltan: nada") << t({"f:x.mp3", "f:y.mp3"}) << 0 << false << false << "" << QStringList();
        QTest::newRow("vacía: nada") << QStringList() << 0 << false << false << "" << QStringList();
        QTest::newRow("del motor y del pool siempre") << t({"z:5", "p:6"}) << 0 << false << false << "rep:5" << t({"5", "6"});
        QTest::newRow("puente sin compañero: el reproductor") << t({"p:1", "p:2"}) << 0 << true << false << "rep:1" << t({"1", "2"});
        QTest::newRow("compañero sin puente: el reproductor") << t({"p:1", "p:2"}) << 1 << false << true << "rep:2" << t({"1", "2"});
        // VirtualDJ gets one track, the first that plays, and not the list: "f:x.mp3" is skipped
        // and "p:1" is loaded.
        QTest::newRow("puente y compañero: VirtualDJ") << t({"f:x.mp3", "p:1", "p:2"}) << 0 << true << true << "vdj:1" << QStringList();
    }
    void tocarEnOrden()
    {
        QFETCH(QStringList, lista);
        QFETCH(int, desde);
        QFETCH(bool, puente);
        QFETCH(bool, compa);
        QFETCH(QString, hecho);
        QFETCH(QStringList, suenan);
        PlaylistDJ p;
        p.id = 77;
        p.nombre = QStringLiteral("Boda");
        p.djNombre = QStringLiteral("Ana");
        p.temas = temas(lista);
        // Without waiting for this, the "a:" tracks would still count as missing and the expected
        // starts would shift.
        QVERIFY(prueba::terminar(m_orden->revisar(*p.temas)));
        m_puente.enLinea = puente;
        m_estado->setCompa(compa);

        m_orden->tocarEnOrden(p, desde);
        // Compares the whole record, so it takes exactly one call, or none where the row expects
        // nothing.
        QCOMPARE(m_destino.hechos, hecho.isEmpty() ? QStringList() : QStringList{hecho});
        QStringList sonaran;
        for (const Tema& t : std::as_const(m_destino.lista))
            sonaran << DestinoFalso::corto(t);
        QCOMPARE(sonaran, suenan);
        // Only the player is told where the sound comes from: the section with the playlist's id,
        // and its name joined to the DJ's as "Boda · Ana".
        if (hecho.startsWith(QLatin1String("rep:")))
            QCOMPARE(m_destino.origen, std::optional<OrigenSonido>(OrigenSonido{Seccion::djPlaylist(77), std::nullopt, QStringLiteral("Boda · Ana")}));
    }

    void sinTemasNoSuenaNada()
    {
        // Tracks not loaded are not an empty playlist, but nothing plays either.
        PlaylistDJ p;
        // The track list is left unset, which differs from an empty list; tocarEnOrden() must
        // check for that before reading it.
        p.id = 3;
        m_orden->tocarEnOrden(p, 0);
        QVERIFY(m_destino.hechos.isEmpty());
    }
};

VRLN_TEST_MAIN(TstEnOrden)
#include "tst_enorden.moc"
