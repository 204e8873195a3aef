/*
 * Checks how Navegacion names sections, moves between them and decides what it refuses. A test
 * builds its own Navegacion over the notices of a fresh NucleoPrueba, makes a request, and reads
 * the result back from the current section, the change signal, the shared selection and the
 * captured log lines. The selection and the log destination are shared by the process, so tests
 * set or clear them just before the step they measure. Expectations that differ by edition are
 * taken from Producto, or the test is skipped, which lets the same source run for both editions.
 */
#include "app/accesoadmin.h"
#include "app/informacion.h"
#include "app/navegacion.h"
#include "app/producto.h"
#include "app/seleccion.h"
#include "base/anotar.h"
#include "support/compania_falsa.h"
#include "support/entorno.h"
#include "support/nucleo_prueba.h"
#include "support/temas.h"

#include <QSignalSpy>
#include <QTest>

// Both types travel through QVariant in the data tables, and QFETCH can only take them back out if
// they are declared as metatypes.
Q_DECLARE_METATYPE(std::optional<Seccion>)
Q_DECLARE_METATYPE(Seccion)

// A part that names sections by the rule the test gives.
class NombresFalsos final : public NombraSecciones
{
public:
    explicit NombresFalsos(std::function<std::optional<QString>(const Seccion&)> regla) : m_regla(std::move(regla)) {}
    // An empty result means this part has no name for the section; Navegacion then falls back to
    // its generic one, as the "s2" check in nombresDeLosVecinos shows.
    std::optional<QString> nombreDe(const Seccion& s) const override { return m_regla(s); }

private:
    std::function<std::optional<QString>(const Seccion&)> m_regla;
};

// Runs in the edition the build embeds; tst_navegacion_ostrial runs the same checks in the other.
class TstNavegacion : public QObject
{
    Q_OBJECT
    QStringList m_registro;
    // Built again for each data row, because init and cleanup run around each one, so a notice
    // left by one row cannot satisfy the next.
    std::unique_ptr<NucleoPrueba> m_nucleo;

    // Gives the shared selection a track, so that a later check can tell whether a change of
    // section cleared it. The selection outlives a single test, so call this after any preparatory
    // move and right before the request under test.
    void escoger() { Seleccion::shared().setTema(prueba::tema(Origen::pool, QStringLiteral("1"))); }

private Q_SLOTS:
    void initTestCase()
    {
        // Log lines go to m_registro for the whole run. The tests compare them as evidence that a
        // change of section was recorded, and under which name.
        fijarDestinoAnotar([this](const QString& t) { m_registro << t; });
    }
    void init()
    {
        m_registro.clear();
        m_nucleo = std::make_unique<NucleoPrueba>();
    }
    void cleanup() { m_nucleo.reset(); }

    void nombres_data()
    {
        QTest::addColumn<std::optional<Seccion>>("seccion");
        QTest::addColumn<QString>("nombre");
        using C = Seccion::Caso;
        // In this table the edition alters a single expected name, the library's. The other rows
        // must give the same text in both editions.
        const bool ostrial = Producto::esOstrial();
        // The streamed type has to match the column's exactly, hence the explicit std::optional
        // around the section. A bare literal is accepted for the name because QtTest stores it as
        // a QString.
        QTest::newRow("descargas") << std::optional<Seccion>(Seccion::de(C::descargas)) << "Mis descargas";
        QTest::newRow("dj") << std::optional<Seccion>(Seccion::djPerfil(QStringLiteral("nova"))) << "DJ · nova";
        // Nothing is connected to nombresSets or nombresDJs in this test, so playlists and sets
        // known only by their id get a generic name.
        QTest::newRow("playlist no seguida") << std::optional<Seccion>(Seccion::djPlaylist(9)) << "Playlist de un DJ";
        QTest::newRow("mi playlist sin nombre") << std::optional<Seccion>(Seccion::miPlaylist(QStringLiteral("x"))) << "Mi playlist";
        QTest::newRow("set sin nombre") << std::optional<Seccion>(Seccion::set(QStringLiteral("s"))) << "Set";
        QTest::newRow("carpeta") << std::optional<Seccion>(Seccion::carpeta({QStringLiteral("1"), QStringLiteral("Salsa"), 3, {}, {}, {}}))
                                 << "Salsa";
        // The fourth field, when filled, is joined to the folder's own name: "Top" with "DJ Uno"
        // gives "Top · DJ Uno". The row above leaves it empty and gets plain "Salsa", with no
        // separator.
        QTest::newRow("crate de dj") << std::optional<Seccion>(Seccion::carpeta(
                                            {QStringLiteral("@crate:4"), QStringLiteral("Top"), 3, QStringLiteral("DJ Uno"), 4, {}}))
                                     << "Top · DJ Uno";
        QTest::newRow("admin envivo") << std::optional<Seccion>(Seccion::admin(PantallaAdmin::envivo)) << "Admin · Envivo";
        QTest::newRow("admin dj") << std::optional<Seccion>(Seccion::adminDJ(5)) << "Admin · DJ";
        QTest::newRow("filtro") << std::optional<Seccion>(Seccion::filtro({{{QStringLiteral("g"), QStringLiteral("bachata")}}, QStringLiteral("Bachata")}))
                                << "Bachata";
        QTest::newRow("biblioteca") << std::optional<Seccion>(Seccion::de(C::miVirtualDJ))
                                    << (ostrial ? "Biblioteca" : "Mi VirtualDJ");
        QTest::newRow("crm") << std::optional<Seccion>(Seccion::de(C::crm)) << "Tu negocio";
    }
    void nombres()
    {
        QFETCH(std::optional<Seccion>, seccion);
        QFETCH(QString, nombre);
        Navegacion n(m_nucleo->avisos);
        QCOMPARE(n.nombreDe(*seccion), nombre);
    }

    void nombresDeLosVecinos()
    {
        Navegacion n(m_nucleo->avisos);
        // The rule first asks whether the section carries a QString at all, since como gives
        // nothing to dereference for another kind of payload. It then answers for "s1" alone,
        // leaving "s2" to the fallback.
        NombresFalsos sets([](const Seccion& s) {
            return s.como<QString>() && *s.como<QString>() == u"s1" ? std::optional<QString>(QStringLiteral("Boda"))
                                                                    : std::nullopt;
        });
        // Same pattern with a numeric payload: id 3 gets a name made by the connected part, which
        // must replace the generic "Playlist de un DJ".
        NombresFalsos djs([](const Seccion& s) {
            return s.como<qint64>() && *s.como<qint64>() == 3 ? std::optional<QString>(QStringLiteral("Lista · DJ Dos"))
                                                              : std::nullopt;
        });
        n.nombresSets.conectar(&sets);
        n.nombresDJs.conectar(&djs);
        QCOMPARE(n.nombreDe(Seccion::set(QStringLiteral("s1"))), QStringLiteral("Boda"));
        QCOMPARE(n.nombreDe(Seccion::set(QStringLiteral("s2"))), QStringLiteral("Set"));
        QCOMPARE(n.nombreDe(Seccion::djPlaylist(3)), QStringLiteral("Lista · DJ Dos"));
    }

    void reglaDeCambio()
    {
        Navegacion n(m_nucleo->avisos);
        QCOMPARE(n.seccion(), std::optional<Seccion>(Producto::inicio()));
        escoger();
        QSignalSpy cambios(&n, &Navegacion::seccionChanged);
        // Asking for the section already shown must keep the selection and write no line. The
        // empty log also proves that building Navegacion records nothing.
        n.setSeccion(Producto::inicio());
        QVERIFY(Seleccion::shared().tema()); // the same section: nothing cleared
        QVERIFY(m_registro.isEmpty());

        // The destination has to be allowed by the running edition and differ from its home
        // section. Otherwise the fallback to the library, or the rule for an unchanged section,
        // would take the place of the change being checked.
        const auto destino = Producto::esOstrial() ? Seccion::set(QStringLiteral("a")) : Seccion::de(Seccion::Caso::descargas);
        n.setSeccion(destino);
        QVERIFY(!Seleccion::shared().tema());
        QCOMPARE(n.seccion(), std::optional<Seccion>(destino));
        QCOMPARE(m_registro, QStringList{QStringLiteral("Sección: ") + n.nombreDe(destino)});
    }

    void permitidasPorEdicion_data()
    {
        QTest::addColumn<std::optional<Seccion>>("pedida");
        using C = Seccion::Caso;
        // An absent section is a request like the others, not an error. The table holds no
        // expected result: permitidasPorEdicion asks Producto::permitida for it.
        QTest::newRow("ninguna") << std::optional<Seccion>();
        QTest::newRow("explorar") << std::optional<Seccion>(Seccion::de(C::explorar));
        QTest::newRow("inicio") << std::optional<Seccion>(Seccion::de(C::inicio));
        QTest::newRow("set") << std::optional<Seccion>(Seccion::set(QStringLiteral("cualquiera")));
        QTest::newRow("admin") << std::optional<Seccion>(Seccion::admin(PantallaAdmin::resumen));
        QTest::newRow("biblioteca") << std::optional<Seccion>(Seccion::de(C::miVirtualDJ));
    }
    void permitidasPorEdicion()
    {
        QFETCH(std::optional<Seccion>, pedida);
        // Each row runs from the home section and again from the library. The second pass shows
        // that the signal does not depend on a different value: asking for the library while it
        // shows still has to emit.
        for (bool yaEnBiblioteca : {false, true}) {
            // Staff: the edition alone decides here.
            AccesoAdmin acceso;
            acceso.setEsAdmin(true);
            Navegacion n(m_nucleo->avisos, acceso);
            if (yaEnBiblioteca)
                n.setSeccion(Seccion::de(Seccion::Caso::miVirtualDJ));
            // The preparatory move to the library may have written a line and cleared the
            // selection. Emptying the log, choosing a track and attaching the spy after it leaves
            // just the effects of the request below.
            m_registro.clear();
            escoger();
            QSignalSpy cambios(&n, &Navegacion::seccionChanged);
            n.setSeccion(pedida);
            if (Producto::permitida(pedida)) {
                QCOMPARE(n.seccion(), pedida);
                QCOMPARE(cambios.size(), 1);
            } else {
                // Observers see the refused value, then the library; the line names the library.
                QCOMPARE(n.seccion(), std::optional<Seccion>(Seccion::de(Seccion::Caso::miVirtualDJ)));
                // A refusal is two assignments, so a request made from the library still gives two
                // signals although it ends where it began. Just one line is logged, and its
                // "Biblioteca" is the Ostrial name; in the full edition a refused row would fail
                // here.
                QCOMPARE(cambios.size(), 2);
                QCOMPARE(m_registro, QStringList{QStringLiteral("Sección: Biblioteca")});
                QVERIFY(!Seleccion::shared().tema());
            }
        }
    }

    // The staff sections open only while the staff flag is up: asked for without it, or shown when
    // it falls, they give way to the library as a refused section does (observers see the refused
    // value first). A navigation with no flag at all never shows them.
    void personalSoloConPermiso_data()
    {
        QTest::addColumn<Seccion>("pedida");
        // 0: no flag given; 1: flag down; 2: flag up, then it falls while the section shows.
        QTest::addColumn<int>("caso");
        // Two sections by three flag cases give six rows. The temporary tag lives until the end of
        // the statement, which is enough because newRow copies it.
        for (const Seccion& s : {Seccion::admin(PantallaAdmin::resumen), Seccion::adminDJ(5)}) {
            const QByteArray nombre = s.caso == Seccion::Caso::admin ? "admin" : "adminDJ";
            QTest::newRow(QByteArray(nombre + " sin bandera").constData()) << s << 0;
            QTest::newRow(QByteArray(nombre + " bandera baja").constData()) << s << 1;
            QTest::newRow(QByteArray(nombre + " bandera que cae").constData()) << s << 2;
        }
    }
    void personalSoloConPermiso()
    {
        QFETCH(Seccion, pedida);
        QFETCH(int, caso);
        if (!Producto::permitida(pedida))
            QSKIP("the edition refuses the staff sections already (checked above)");
        AccesoAdmin acceso;
        // The flag starts up in case 2 alone. In case 0 the object exists but is never handed to
        // Navegacion, so changing it later must have no effect there.
        acceso.setEsAdmin(caso == 2);
        std::unique_ptr<Navegacion> n = caso == 0 ? std::make_unique<Navegacion>(m_nucleo->avisos)
                                                  : std::make_unique<Navegacion>(m_nucleo->avisos, acceso);
        QList<std::optional<Seccion>> vistas;
        // Reads the section inside the signal, because the refused value is gone by the time
        // setSeccion returns. A plain signal count would not show which values observers saw, or
        // in what order.
        connect(n.get(), &Navegacion::seccionChanged, this, [&] { vistas << n->seccion(); });
        n->setSeccion(pedida);
        const std::optional<Seccion> biblioteca = Seccion::de(Seccion::Caso::miVirtualDJ);
        if (caso == 2) {
            QCOMPARE(n->seccion(), std::optional<Seccion>(pedida));
            // Drops the signal from the successful opening. When the flag falls, the section is
            // announced once more and then the library, so this case ends with the same pair,
            // {pedida, biblioteca}, as the two cases refused on request.
            vistas.clear();
            m_registro.clear();
            acceso.setEsAdmin(false);
        }
        QCOMPARE(n->seccion(), biblioteca);
        QCOMPARE(vistas, (QList<std::optional<Seccion>>{pedida, biblioteca}));
        QCOMPARE(m_registro.last(), QStringLiteral("Sección: ") + n->nombreDe(*biblioteca));
        // Raised again, the flag brings nothing back by itself; asked for, the section opens.
        acceso.setEsAdmin(true);
        QCOMPARE(n->seccion(), biblioteca);
        n->setSeccion(pedida);
        // Cases 1 and 2 share the flag just raised, so the section opens. Case 0 has no link to it
        // and lands in the library again.
        QCOMPARE(n->seccion(), caso == 0 ? biblioteca : std::optional<Seccion>(pedida));
    }

    void ausenteEnLaCompleta()
    {
        if (Producto::esOstrial())
            QSKIP("the Ostrial edition refuses the absent section (checked above)");
        Navegacion n(m_nucleo->avisos);
        PlaylistVireluna p;
        p.id = QStringLiteral("p1");
        p.titulo = QStringLiteral("Lo nuevo");
        // With no section, the full edition shows the playlist, and the log line takes its title.
        // It has to be set before the section becomes absent.
        n.setPlaylist(p);
        escoger();
        n.setSeccion(std::nullopt);
        QVERIFY(!Seleccion::shared().tema());
        QCOMPARE(m_registro.last(), QStringLiteral("Sección: Lo nuevo"));
        const OrigenSonido o = n.aqui();
        // The origin taken here carries neither a section nor the playlist, though the playlist is
        // still set. Taken from the home section, as in irYVolverConLaPlaylist, it does carry the
        // playlist.
        QVERIFY(!o.seccion);
        QVERIFY(!o.playlist);
    }

    void irYVolverConLaPlaylist()
    {
        if (Producto::esOstrial())
            QSKIP("the home section belongs to the full edition");
        Navegacion n(m_nucleo->avisos);
        PlaylistVireluna p;
        p.id = QStringLiteral("p1");
        p.titulo = QStringLiteral("Lo nuevo");
        n.setPlaylist(p);
        // Taken while the playlist shows at home, then compared with a navigation that has moved
        // to the history and dropped the playlist. Returning must restore both from this value.
        const OrigenSonido desde = n.aqui();
        QCOMPARE(desde.nombre, QStringLiteral("Lo nuevo"));
        QCOMPARE(desde.playlist, std::optional<PlaylistVireluna>(p));
        n.setSeccion(Seccion::de(Seccion::Caso::historial));
        n.setPlaylist(std::nullopt);
        QVERIFY(!n.aqui().playlist);

        CompaniaFalsa compa;
        // There has to be a company to leave, so that ir can be seen leaving it, exactly once, on
        // the way back.
        compa.enCompania = true;
        n.compa.conectar(&compa);
        n.ir(desde);
        QCOMPARE(compa.salidas, 1);
        QCOMPARE(n.seccion(), std::optional<Seccion>(Seccion::de(Seccion::Caso::inicio)));
        QCOMPARE(n.playlist(), std::optional<PlaylistVireluna>(p));
        // Without an origin there is nowhere to return to, and the section must stay as it was.
        n.ir(std::nullopt);
        QCOMPARE(n.seccion(), std::optional<Seccion>(Seccion::de(Seccion::Caso::inicio)));
    }

    void buscarCancion_data()
    {
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("artista");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("nota");
        // The search text is artist, space, title, while the note gives the title first. The " · "
        // and the artist appear in the note only when there is an artist.
        QTest::newRow("con artista") << "Hola" << "Ana" << "Ana Hola" << "«Hola» · Ana: aquí la tienes para tocarla o bajarla.";
        // Angle, curly and straight quotes are removed from the search text, leaving "El gran
        // día". The note keeps the title untouched and adds its own pair, hence the doubled «« and
        // »».
        QTest::newRow("comillas") << "«El “gran” \"día\"»" << "" << "El gran día"
                                  << "««El “gran” \"día\"»»: aquí la tienes para tocarla o bajarla.";
        // Empty input still opens the search with an empty text that is present, not absent, and
        // with no stray space from joining the two parts.
        QTest::newRow("vacios") << "" << "" << "" << "«»: aquí la tienes para tocarla o bajarla.";
    }
    void buscarCancion()
    {
        QFETCH(QString, titulo);
        QFETCH(QString, artista);
        QFETCH(QString, texto);
        QFETCH(QString, nota);
        if (Producto::esOstrial())
            QSKIP("the search section belongs to the full edition");
        Navegacion n(m_nucleo->avisos);
        n.buscarCancion(titulo, artista);
        // A missing note becomes an empty string, which no row expects, so the comparison below
        // fails instead of reading an empty optional.
        const QString recibida = m_nucleo->avisos.nota().value_or(QString());
        QCOMPARE(n.buscarTexto(), std::optional<QString>(texto));
        QCOMPARE(n.seccion(), std::optional<Seccion>(Seccion::de(Seccion::Caso::buscar)));
        QCOMPARE(m_registro.last(), QStringLiteral("Sección: Búsqueda"));
        QCOMPARE(recibida, nota);
    }

    void peticionesAlMostrarlas()
    {
        if (Producto::esOstrial())
            QSKIP("requests belong to the full edition");
        Navegacion n(m_nucleo->avisos);
        struct Peticiones final : RevisaPeticiones
        {
            int revisiones = 0;
            void revisar() override { ++revisiones; }
        } peticiones;
        n.peticiones.conectar(&peticiones);
        n.setSeccion(Seccion::de(Seccion::Caso::peticiones));
        // The repeated request leaves the section unchanged, so the review must not run again: one
        // showing, one review.
        n.setSeccion(Seccion::de(Seccion::Caso::peticiones));
        QCOMPARE(peticiones.revisiones, 1);
    }

    void clasificados()
    {
        // The address is static and needs no Navegacion. Only path and query are pinned here.
        QCOMPARE(Navegacion::urlClasificados().path(), QStringLiteral("/clasificados/"));
        QCOMPARE(Navegacion::urlClasificados().query(), QStringLiteral("f=app"));
    }
};

int main(int argc, char* argv[])
{
    prueba::prepararProceso();
#ifdef VRLN_EDICION_PRUEBA
    // When the build defines the edition, its value replaces the product entry before any test
    // asks Producto, so the tables and the skips all see the same edition.
    informacion::sustituir({{QStringLiteral("VRLNProducto"), QStringLiteral(VRLN_EDICION_PRUEBA)}});
#endif
    QApplication app(argc, argv);
    TstNavegacion t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_navegacion.moc"
