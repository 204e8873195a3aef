/*
 * Drives a VistaMiVirtualDJ screen over a MiVirtualDJ model and checks what it lists, says and
 * shows. Before each test a temporary home, a catalogue, fake mounts and a small library on disk
 * are built, and the stored folder setting points at that library. Some tests let the real index
 * answer; others replace the view's search function with one that records its arguments and can
 * hold its answer, so that timing and order are under the test's control. The usual course is to
 * fix the settings, build model and view, show the view, wait for the library read, then wait for
 * the search result.
 */
#include "app/claves.h"
#include "app/red.h"
#include "app/seleccion.h"
#include "fixture.h"
#include "support/banco_catalogo.h"
#include "support/captura.h"
#include "support/elegido.h"
#include "support/entorno.h"
#include "support/esperar.h"
#include "support/montajes_falsos.h"
#include "support/paneles_falsos.h"
#include "support/reloj_falso.h"
#include "tracks/instalar.h"
#include "tracks/listatemas.h"
#include "ui/apariencia.h"
#include "ui/instalar.h"
#include "vdj/library/vistas/vistamivirtualdj.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <deque>
#include <memory>

namespace {

// The length comes from the literal itself, and the bytes are decoded as UTF-8, which the accents,
// middle dots and curly quotes in the expected texts need.
QString operator""_q(const char* s, size_t n)
{
    return QString::fromUtf8(s, static_cast<qsizetype>(n));
}

// The tail shared by the expected count subtitles; a test writes only the part before it, such as
// "17 pistas".
const QString kFin = " · doble clic para tocar · arrastra al deck · sin internet"_q;

// Searches as a test answers them: each one is written down and, when held, waits until let go.
struct Busquedas
{
    struct Una
    {
        QString texto;
        FiltroVDJ filtro;
        OrdenVDJ orden;
        int limite;
    };
    // Calls in the order they were made, held or not, recorded before any wait.
    QList<Una> hechas;
    bool retener = false;
    // A suspended search refers to its own entry, so each entry lives on the heap and keeps its
    // address while later searches are added.
    std::deque<std::unique_ptr<Esperas>> esperando;
    // The total reported with an answer. It is independent of the list, which always holds one
    // track, so a test can claim 12345 matches without creating them.
    qint64 cuantos = 0;

    // The returned function points at this object, which must therefore outlive its use by the
    // view. After the wait it reads only its parameters and locals, no capture.
    VistaMiVirtualDJ::Buscador buscador()
    {
        return [this](QString texto, FiltroVDJ f, OrdenVDJ o, int limite) -> QCoro::Task<QPair<QList<Tema>, qint64>> {
            hechas << Una{texto, f, o, limite};
            // Copied before the wait, so a held search answers with the total that was set when it
            // was asked.
            const qint64 n = cuantos;
            if (retener) {
                esperando.push_back(std::make_unique<Esperas>());
                co_await *esperando.back();
            }
            Tema t;
            t.id = "/musica/"_q + texto + ".mp3"_q;
            t.origen = Origen::vdj;
            t.titulo = texto.isEmpty() ? "Todo"_q : texto;
            t.artista = "Artista"_q;
            t.ext = "mp3"_q;
            co_return QPair<QList<Tema>, qint64>{QList<Tema>{t}, n};
        };
    }
    // The index counts held searches only, so it matches the position in hechas only if holding
    // began when hechas was empty. An index out of range throws.
    void soltar(size_t i) { esperando.at(i)->despertar(); }
};

} // namespace

// The members are rebuilt by init() and dropped by cleanup() around each test, or around each row
// of a test with data, so no state in them carries over.
class TstVistaMiVirtualDJ : public QObject
{
    Q_OBJECT
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<BancoCatalogo> m_c;
    std::unique_ptr<Red> m_red;
    std::unique_ptr<MontajesFalsos> m_montajes;
    QString m_raiz;

    // Hands out plain pointers into m_c and m_red, so a view built with them has to be gone before
    // cleanup() runs. Views local to a test, or held by a local Pantalla, are.
    ModelosFila modelos()
    {
        return {nullptr, &m_c->dl, &Seleccion::shared(), nullptr, m_red.get(), &m_c->nucleo.estado, &VecinosFila::shared()};
    }

    // The model is passed by reference: declare it before the view, so that the view is destroyed
    // first.
    std::unique_ptr<VistaMiVirtualDJ> vista(MiVirtualDJ& m)
    {
        auto v = std::make_unique<VistaMiVirtualDJ>(m, nullptr, modelos());
        v->resize(900, 600);
        return v;
    }

    // Returns true at once when no read is running, and false if the read outlasts the time limit.
    static bool leida(MiVirtualDJ& m)
    {
        return QTest::qWaitFor([&] { return !m.refrescando(); }, prueba::kPlazoCuelgue);
    }

    // The screen over a model of its own whose searches the test answers.
    struct Pantalla
    {
        // Declaration order matters: members are destroyed in reverse, so the view goes before the
        // searches and the model it points to.
        MiVirtualDJ m;
        Busquedas b;
        std::unique_ptr<VistaMiVirtualDJ> v;
    };
    std::unique_ptr<Pantalla> pantalla()
    {
        // Kept on the heap because the view and its search function hold the addresses of m and b,
        // which must not move.
        auto p = std::make_unique<Pantalla>();
        p->v = vista(p->m);
        p->v->buscador = p->b.buscador();
        return p;
    }
    // Shown, the library read and the first search in.
    static bool asentada(Pantalla& p)
    {
        // The read is awaited first because its end starts another search; waiting for the search
        // alone could return too early.
        p.v->show();
        return leida(p.m) && QTest::qWaitFor([&] { return !p.v->cargando(); }, prueba::kPlazoCuelgue);
    }

private Q_SLOTS:
    void initTestCase() { aplicarAparienciaOscura(*qApp); }

    void init()
    {
        // The home comes first, so that the cache file and library paths worked out below are
        // taken with it in place.
        m_hogar = std::make_unique<HogarTemporal>();
        m_c = std::make_unique<BancoCatalogo>();
        QVERIFY(m_c->cargada);
        partes::interfaz::instalar(m_c->nucleo.programa);
        partes::pistas::instalar(m_c->nucleo.programa);
        m_red = std::make_unique<Red>(false);
        // Only "/" is given as mounted, so songs under /Volumes/Fuera count as being on a
        // disconnected disk in subtitulo().
        m_montajes = std::make_unique<MontajesFalsos>(QStringList{"/"_q});
        MiVirtualDJ::usarBiblioteca(BibliotecaVDJ::abrir(MiVirtualDJ::archivoCache()));
        m_raiz = m_hogar->en("Disco"_q);
        QVERIFY(!prueba::bibliotecaDePrueba(m_raiz).isEmpty());
        // The setting accepts a folder, as here, or the path of a database.xml, as subtitulo() and
        // listaVacia() store.
        Preferencias::shared().fijar(claves::vdjCarpeta, m_raiz);
    }

    void cleanup()
    {
        // Exact reverse of init(): the shared library is let go first and the temporary home last,
        // after what was built inside it.
        MiVirtualDJ::usarBiblioteca(nullptr);
        m_montajes.reset();
        m_red.reset();
        m_c.reset();
        m_hogar.reset();
    }

    // The real index of a VirtualDJ database: the list, a search, nothing found.
    void sobreElIndice()
    {
        MiVirtualDJ m;
        auto v = vista(m);
        QSignalSpy buscada(v.get(), &VistaMiVirtualDJ::buscada);
        v->show();
        QVERIFY(MiVirtualDJ::activo());
        QVERIFY(leida(m));
        // The total and the list length agree here because 17 is below the limit of 300 tracks per
        // search.
        QTRY_COMPARE(v->cuantos(), 17);
        QCOMPARE(v->temas().size(), 17);
        QVERIFY(!v->cargando());
        QVERIFY(!v->muestraSinBase());
        QCOMPARE(v->lista()->campos().subtitulo, "17 pistas"_q + kFin);
        QCOMPARE(v->lista()->campos().titulo, "Mi VirtualDJ"_q);
        QVERIFY(v->botonReleer()->isVisible());
        QVERIFY(!v->etiquetaTrabajo()->isVisible());
        prueba::captura(*v, "mivirtualdj-lista.png"_q);

        buscada.clear();
        // Goes through the text field as typing would, so the result arrives only after the typing
        // pause; the check below therefore retries.
        v->campo()->setText("fisher"_q);
        QVERIFY(v->botonBorrar()->isVisible());
        QTRY_COMPARE(v->temas().size(), 2);
        QCOMPARE(v->cuantos(), 2);
        QCOMPARE(v->lista()->campos().subtitulo, "2 pistas"_q + kFin);
        prueba::captura(*v, "mivirtualdj-busqueda.png"_q);

        v->setQ("nadadenada"_q);
        QTRY_VERIFY(v->temas().isEmpty());
        QCOMPARE(v->lista()->campos().vacio, std::optional("Nada con “nadadenada” en tu VirtualDJ."_q));
        prueba::captura(*v, "mivirtualdj-nada.png"_q);
        v->botonBorrar()->click();
        // The field empties within the click, while the full list returns later through a new
        // search.
        QCOMPARE(v->campo()->text(), QString());
        QTRY_COMPARE(v->temas().size(), 17);

        // The kind filter is the stored setting.
        v->botonFiltro("karaoke"_q)->click();
        QCOMPARE(Preferencias::shared().valor(claves::vdjFiltro), "karaoke"_q);
        QTRY_VERIFY(v->temas().size() < 17 && !v->temas().isEmpty());
        QVERIFY(v->lista()->campos().subtitulo->startsWith(QString::number(v->cuantos()) + " pistas"_q));
    }

    void tresLetrasUnaBusqueda()
    {
        auto p = pantalla();
        QVERIFY(asentada(*p));
        VistaMiVirtualDJ* v = p->v.get();
        Busquedas& b = p->b;
        RelojFalso reloj;
        b.hechas.clear();
        v->setQ("s"_q);
        reloj.avanzar(std::chrono::milliseconds(60));
        v->setQ("sa"_q);
        reloj.avanzar(std::chrono::milliseconds(60));
        v->setQ("sal"_q);
        reloj.avanzar(std::chrono::milliseconds(179));
        // Each letter restarts a pause of 180 ms. "sal" is 179 ms old here, although "s" was typed
        // 299 ms ago; a pause that did not restart would already have searched.
        QVERIFY(b.hechas.isEmpty());
        reloj.avanzar(std::chrono::milliseconds(1));
        QCOMPARE(b.hechas.size(), 1);
        QCOMPARE(b.hechas.first().texto, "sal"_q);
        QCOMPARE(b.hechas.first().limite, 300);
        // Another second passes to show that the pause fires once and leaves no search for "s" or
        // "sa" behind.
        reloj.avanzar(std::chrono::seconds(1));
        QCOMPARE(b.hechas.size(), 1);
        QTRY_COMPARE(v->temas().first().titulo, "sal"_q);

        // Clearing the text searches at once, without the pause.
        v->setQ(QString());
        // The fake clock is not advanced here, so a search still waiting for the pause would not
        // turn up.
        QTRY_COMPARE(b.hechas.size(), 2);
        QCOMPARE(b.hechas.last().texto, QString());
    }

    void respuestaViejaNoGana()
    {
        auto p = pantalla();
        QVERIFY(asentada(*p));
        VistaMiVirtualDJ* v = p->v.get();
        Busquedas& b = p->b;
        // Holding starts only after the first search has been answered, so held indexes 0 and 1
        // are "uno" and "dos".
        b.retener = true;
        b.hechas.clear();
        v->setQ("uno"_q);
        // "uno" must already be under way before "dos" is typed; otherwise the typing pause would
        // merge both into a single search.
        QTRY_COMPARE(b.hechas.size(), 1);
        v->setQ("dos"_q);
        QTRY_COMPARE(b.hechas.size(), 2);
        // The newer search is answered first, reversing the order in which they were asked.
        b.soltar(1);
        QTRY_COMPARE(v->temas().first().titulo, "dos"_q);
        // The older answer arrives last and is dropped.
        b.soltar(0);
        QTRY_COMPARE(v->temas().first().titulo, "dos"_q);
    }

    void subtitulo_data()
    {
        QTest::addColumn<bool>("desconectada");
        QTest::addColumn<qint64>("cuantos");
        QTest::addColumn<QString>("q");
        QTest::addColumn<QString>("filtro");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("9 de 17") << false << qint64(9) << QString() << "todo"_q << "9 de 17 pistas"_q + kFin;
        QTest::newRow("filtro audio") << false << qint64(9) << QString() << "audio"_q << "9 pistas"_q + kFin;
        QTest::newRow("con texto") << false << qint64(9) << "a"_q << "todo"_q << "9 pistas"_q + kFin;
        QTest::newRow("todas") << false << qint64(17) << QString() << "todo"_q << "17 pistas"_q + kFin;
        QTest::newRow("una sola") << false << qint64(1) << QString() << "video"_q << "1 pista"_q + kFin;
        // Above 300 results the subtitle adds that only the first 300 are shown: 450 exceeds the
        // limit, 17 does not.
        QTest::newRow("mas del limite") << false << qint64(450) << "a"_q << "todo"_q
                                        << "450 pistas (se ven las primeras 300: busca para afinar)"_q + kFin;
        // Thousands are grouped with a comma, 12345 becoming "12,345", while the limit notice
        // stays.
        QTest::newRow("miles agrupados") << false << qint64(12345) << "a"_q << "video"_q
                                         << "12,345 pistas (se ven las primeras 300: busca para afinar)"_q + kFin;
        // The 5 comes from the faked search and the 12 from the model, which counts the songs
        // written by subtitulo() for this row.
        QTest::newRow("discos desconectados") << true << qint64(5) << "a"_q << "todo"_q
                                              << "5 pistas · 12 en discos desconectados"_q + kFin;
    }
    void subtitulo()
    {
        QFETCH(bool, desconectada);
        QFETCH(qint64, cuantos);
        QFETCH(QString, q);
        QFETCH(QString, filtro);
        QFETCH(QString, esperado);
        // The database itself lies in the temporary home and can be read; only the songs it names
        // are out of reach.
        if (desconectada) {
            // Twelve songs on a disk that is not connected.
            QByteArray xml = "<VirtualDJ_Database>";
            for (int i = 0; i < 12; ++i)
                xml += "<Song FilePath=\"/Volumes/Fuera/Musica/" + QByteArray::number(i) + ".mp3\"><Tags Title=\"Lejos\"/></Song>";
            const QString base = m_hogar->en("Fuera/database.xml"_q);
            prueba::escribir(base, xml + "</VirtualDJ_Database>");
            Preferencias::shared().fijar(claves::vdjCarpeta, base);
        }
        Preferencias::shared().fijar(claves::vdjFiltro, filtro);
        MiVirtualDJ m;
        auto v = vista(m);
        Busquedas b;
        // Only the result count is faked. The library total, 17 or 12, comes from a real read by
        // the model.
        b.cuantos = cuantos;
        v->buscador = b.buscador();
        // Function and text are set before showing, so the first search on screen already uses
        // both.
        v->setQ(q);
        v->show();
        QVERIFY(leida(m));
        // Songs on disconnected disks still count in the total, hence 12 and not 0.
        QTRY_COMPARE(m.total(), desconectada ? 12 : 17);
        QTRY_COMPARE(m.desconectadas(), desconectada ? 12 : 0);
        QTRY_VERIFY(!v->cargando());
        // The subtitle joins the search count with the model's totals, which arrive separately, so
        // it is retried until both are in.
        QTRY_COMPARE(v->subtitulo(), esperado);
        QCOMPARE(v->lista()->campos().subtitulo, std::optional(esperado));
    }

    // With no track to list, the empty list says why instead of blaming the filter.
    void listaVacia_data()
    {
        QTest::addColumn<QString>("como");
        QTest::addColumn<QString>("filtro");
        QTest::addColumn<QString>("esperado");
        QTest::newRow("los archivos ya no están")
            << "faltan"_q << "todo"_q
            << "No encuentro ningún archivo de tu biblioteca donde VirtualDJ lo tiene: ¿moviste la música o falta un disco?"_q;
        QTest::newRow("biblioteca sin canciones") << "vacia"_q << "todo"_q << "Tu VirtualDJ no tiene pistas todavía."_q;
        QTest::newRow("el filtro deja fuera todo") << "audio"_q << "video"_q << "Nada con ese filtro."_q;
    }
    void listaVacia()
    {
        QFETCH(QString, como);
        QFETCH(QString, filtro);
        QFETCH(QString, esperado);
        QByteArray xml = "<VirtualDJ_Database>";
        // These paths lie under the home, on a mounted disk, so the absent files count as missing,
        // not disconnected, and are left out of the total: 3 missing, total 0.
        if (como == "faltan"_q) {
            for (int i = 0; i < 3; ++i)
                xml += "<Song FilePath=\"" + m_hogar->en("Movida/"_q + QString::number(i) + ".mp3"_q).toUtf8()
                       + "\"><Tags Title=\"Ida\"/></Song>";
        } else if (como == "audio"_q) {
            const QString pista = m_hogar->en("Musica/una.mp3"_q);
            // The file has to exist for the song to count in the total; then it is the "video"
            // filter alone that empties the list.
            prueba::escribir(pista, "ID3");
            xml += "<Song FilePath=\"" + pista.toUtf8() + "\"><Tags Title=\"Una\"/></Song>";
        }
        const QString base = m_hogar->en("Propia/database.xml"_q);
        prueba::escribir(base, xml + "</VirtualDJ_Database>");
        Preferencias::shared().fijar(claves::vdjCarpeta, base);
        Preferencias::shared().fijar(claves::vdjFiltro, filtro);
        MiVirtualDJ m;
        auto v = vista(m);
        v->show();
        QVERIFY(leida(m));
        QTRY_COMPARE(m.faltan(), como == "faltan"_q ? 3 : 0);
        QTRY_COMPARE(m.total(), como == "audio"_q ? 1 : 0);
        // The files checked after the first listing: the list follows.
        QTRY_VERIFY(!v->cargando() && v->temas().isEmpty());
        // A library with nothing to list is still a library: the panel for having none must stay
        // hidden.
        QVERIFY(!v->muestraSinBase());
        QCOMPARE(v->lista()->campos().vacio, std::optional(esperado));
    }

    void ajustesDesconocidos_data()
    {
        QTest::addColumn<QString>("filtro");
        QTest::addColumn<QString>("orden");
        // The enums travel as int so that the data table and QCOMPARE need no metatype or printing
        // support for them.
        QTest::addColumn<int>("filtroBuscado");
        QTest::addColumn<int>("ordenBuscado");
        QTest::newRow("desconocidos") << "raro"_q << "energia2"_q << int(FiltroVDJ::todo) << int(OrdenVDJ::artista);
        QTest::newRow("mayusculas") << "Video"_q << "BPM"_q << int(FiltroVDJ::todo) << int(OrdenVDJ::artista);
        QTest::newRow("conocidos") << "video"_q << "recientes"_q << int(FiltroVDJ::video) << int(OrdenVDJ::recientes);
    }
    void ajustesDesconocidos()
    {
        QFETCH(QString, filtro);
        QFETCH(QString, orden);
        QFETCH(int, filtroBuscado);
        QFETCH(int, ordenBuscado);
        Preferencias::shared().fijar(claves::vdjFiltro, filtro);
        Preferencias::shared().fijar(claves::vdjOrden, orden);
        MiVirtualDJ m;
        auto v = vista(m);
        Busquedas b;
        v->buscador = b.buscador();
        v->show();
        // The first search must already carry the resolved settings; a later correction would not
        // pass.
        QTRY_VERIFY(!b.hechas.isEmpty());
        QCOMPARE(int(b.hechas.first().filtro), filtroBuscado);
        QCOMPARE(int(b.hechas.first().orden), ordenBuscado);
        // Waits for the read to end, so none is running when the view and the model are destroyed.
        QVERIFY(leida(m));
    }

    void sinBiblioteca()
    {
        Preferencias::shared().quitar(claves::vdjCarpeta);
        MiVirtualDJ m;
        auto v = vista(m);
        Busquedas b;
        // Set before showing, so the first search stays unanswered and the loading state lasts
        // long enough to be checked.
        b.retener = true;
        v->buscador = b.buscador();
        v->show();
        QVERIFY(leida(m));
        QVERIFY(m.fuentes().isEmpty());
        // The first search has not finished: the list, loading.
        QTRY_VERIFY(!b.hechas.isEmpty());
        // No source is known by now, yet the panel waits for the first answer, so it does not
        // flash up while loading.
        QVERIFY(!v->muestraSinBase());
        QVERIFY(v->lista()->isVisible());
        QVERIFY(v->lista()->muestraSpinner());
        prueba::captura(*v, "mivirtualdj-cargando.png"_q);
        // Holding is turned off before the release, so a search started by these answers completes
        // at once. The loop reads the size on each turn.
        b.retener = false;
        for (size_t i = 0; i < b.esperando.size(); ++i)
            b.soltar(i);
        QTRY_VERIFY(v->muestraSinBase());
        QVERIFY(v->panelSinBase()->isVisible());
        QVERIFY(!v->lista()->isVisible());
        prueba::captura(*v, "mivirtualdj-sin-biblioteca.png"_q);

        // The folder chosen there becomes a source: the panel goes, the list follows the new index.
        PanelesFalsos paneles;
        // The faked folder dialog answers with the test library as soon as the button opens it.
        paneles.respuesta = m_raiz;
        // From here the real index has to answer, since the recorder would report 0 and not 17.
        v->buscador = [&m](QString t, FiltroVDJ f, OrdenVDJ o, int l) { return m.buscar(std::move(t), f, o, l, false); };
        v->botonEscoger()->click();
        QCOMPARE(m.carpetaExtra(), m_raiz);
        QTRY_VERIFY(!m.fuentes().isEmpty());
        QVERIFY(!v->muestraSinBase());
        QTRY_COMPARE(v->cuantos(), 17);
    }

    void volverALeer()
    {
        auto p = pantalla();
        QVERIFY(asentada(*p));
        MiVirtualDJ& m = p->m;
        VistaMiVirtualDJ* v = p->v.get();
        Busquedas& b = p->b;
        // Gives searches still on their way time to be recorded, so that a later rise in the count
        // comes from the re-read.
        QTest::qWait(50);
        const qsizetype antes = b.hechas.size();
        // While the re-read shows progress, its text stands where the button was.
        QStringList vistos;
        // Combined with "and" over each progress signal, so one moment with the button showing
        // fails the test. It starts true, hence the separate check that some text was seen.
        bool botonOculto = true;
        connect(&m, &MiVirtualDJ::trabajoChanged, v, [&] {
            if (m.trabajo()) {
                vistos << v->etiquetaTrabajo()->text();
                botonOculto = botonOculto && !v->botonReleer()->isVisibleTo(v)
                              && v->etiquetaTrabajo()->isVisibleTo(v);
            }
        });
        QSignalSpy fin(&m, &MiVirtualDJ::refrescoTerminado);
        v->botonReleer()->click();
        // The click starts the read synchronously; the wait for its end comes after.
        QVERIFY(m.refrescando());
        QTRY_VERIFY(fin.size() >= 1);
        QVERIFY(!vistos.isEmpty());
        // Only the first text is checked, and only its beginning, as the progress wording may
        // change during the read.
        QVERIFY2(vistos.first().startsWith("Leyendo tu VirtualDJ"_q), qPrintable(vistos.join(u'|')));
        QVERIFY(botonOculto);
        QVERIFY(v->botonReleer()->isVisible());
        // The end of the re-read searched again with the current text.
        QTRY_VERIFY(b.hechas.size() > antes);
        QCOMPARE(b.hechas.last().texto, v->q());
    }

    // The chosen filter chip shows as chosen ("Todo" at first); a click on another shows at once and
    // unmarks "Todo".
    void filtroElegidoSeVe_data()
    {
        QTest::addColumn<QString>("valor");
        QTest::newRow("Audio") << "audio"_q;
        QTest::newRow("Video") << "video"_q;
        QTest::newRow("Karaoke") << "karaoke"_q;
    }
    void filtroElegidoSeVe()
    {
        QFETCH(QString, valor);
        auto p = pantalla();
        QVERIFY(asentada(*p));
        QPushButton* todo = p->v->botonFiltro("todo"_q);
        QPushButton* chip = p->v->botonFiltro(valor);
        QVERIFY(todo && chip);
        QVERIFY(todo->isChecked());
        // This helper also makes the click. It returns an empty string when the mark can be seen,
        // otherwise a text saying what is lacking, which becomes the failure message.
        const QString falta = prueba::marcaQueSeVe(*chip, false);
        QVERIFY2(falta.isEmpty(), qPrintable(falta));
        QVERIFY(!todo->isChecked());
        QCOMPARE(p->v->filtro(), valor);
        // Checked state alone could change without any visible effect, so the average colours of
        // the unmarked and the marked chip must also differ by a minimum distance.
        QVERIFY(prueba::distancia(prueba::colorMedio(todo->grab().toImage()), prueba::colorMedio(chip->grab().toImage()))
                >= prueba::kDistanciaElegido);
        prueba::captura(*p->v, "mivirtualdj_filtro_"_q + valor + ".png"_q);
    }
};

// The test class is declared in this source file, so its moc output has to be included below,
// after the class.
QTEST_MAIN(TstVistaMiVirtualDJ)
#include "tst_vistamivirtualdj.moc"
