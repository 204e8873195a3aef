/*
 * Follows the export of a set to VirtualDJ from the text it produces up to the notice the user
 * reads. The formatting and naming functions are compared with literal values first, then
 * escribir() runs on folders arranged for each case, and finally mandar() takes a set stored in
 * MisSets through list file, order file, kept name, log line and notice. Every run starts in
 * init(), with a new home, a fake clock and fake mounts, and ends in cleanup(). The later tests
 * build the list files they expect with the same formatters that the first ones pin down.
 */
#include "base/anotar.h"
#include "base/rutas.h"
#include "sets/escritorvdj.h"
#include "sets/instalar.h"
#include "sets/missets.h"
#include "support/banco_vdj.h"
#include "support/archivos_prueba.h"
#include "support/entorno.h"
#include "support/esperar.h"
#include "support/hogar_con_nucleo.h"
#include "support/montajes_falsos.h"
#include "support/notas.h"
#include "support/reloj_falso.h"
#include "support/textos.h"
#include "vdj/library/pistavdj.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTest>

#include <sys/stat.h>

#include <clocale>
#include <memory>

namespace {

// A file that cannot be opened gives a marker text instead of empty bytes, so no comparison can
// take a missing file for an empty one.
QByteArray leer(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<falta>");
}

// The file's identity: an atomic write puts a new one in its place.
qint64 inodo(const QString& ruta)
{
    // Minus one stands for a file that is not there, so a comparison of before and after also sees
    // one that was just created.
    struct stat s{};
    return ::stat(QFile::encodeName(ruta).constData(), &s) == 0 ? static_cast<qint64>(s.st_ino) : -1;
}

PistaSet entrada(const QString& ruta, const QString& titulo = QStringLiteral("T"), const QString& artista = QStringLiteral("A"),
                 double duracion = 200, double bpm = 0, const QString& key = {})
{
    // The fields do not follow the parameters: key and bpm come before the length. Bpm and length
    // are both double, so swapping them would compile and go unnoticed.
    return PistaSet{nuevoIdSet(), ruta, titulo, artista, key, bpm, duracion, 5};
}

QString casaListas()
{
    return rutas::soporteVDJ();
}

QString casaSinListas()
{
    return rutas::documentos() + QStringLiteral("/VirtualDJ");
}

// A home folder without "MyLists" that holds VirtualDJ's own database, as an installed one does.
void crearCasaSinListas()
{
    prueba::escribir(casaSinListas() + QStringLiteral("/database.xml"), "<VirtualDJ_Database Version=\"2023\" />\n");
}

} // namespace

namespace EscritorVDJ {
// Lets a failed QCOMPARE print both results. It stands in the type's own namespace because
// argument-dependent lookup searches there.
char* toString(const Resultado& r)
{
    // Both texts go in with one arg() call after the numbers, so a percent sign and digit inside a
    // name are not taken for another placeholder.
    return QTest::toString(QStringLiteral("{%1, %2, %3, \"%4\", \"%5\"}").arg(r.listas).arg(r.pistas).arg(r.faltan).arg(r.donde, r.nombre));
}
} // namespace EscritorVDJ

Q_DECLARE_METATYPE(QList<PistaSet>)

// Putting a set into VirtualDJ: the two file formats to the byte, both kinds of home folder, the
// names a set goes in under, and what the DJ is told.
class TstEscritorVDJ : public QObject
{
    Q_OBJECT
    std::unique_ptr<HogarConNucleo> m_hogar;
    std::unique_ptr<RelojFalso> m_reloj;
    // Lists the root as the one mount, so a path under /media counts as a disk that is not plugged
    // in.
    std::unique_ptr<MontajesFalsos> m_montajes;
    QStringList m_log;

    MisSets& mis() { return MisSets::shared(); }
    QString en(const QString& r) const { return m_hogar->en(r); }
    // A file of the library, `bytes` long.
    QString archivo(const QString& nombre, int bytes = 4)
    {
        const QString r = en(QStringLiteral("Musica/") + nombre);
        prueba::escribir(r, QByteArray(bytes, 'a'));
        return r;
    }
    static QString lista(const QString& nombre) { return casaListas() + QStringLiteral("/MyLists/") + nombre + QStringLiteral(".vdjfolder"); }
    static QString orden() { return casaListas() + QStringLiteral("/MyLists/order"); }
    static QString m3u(const QString& nombre) { return casaSinListas() + QStringLiteral("/Playlists/") + nombre + QStringLiteral(".m3u"); }

private Q_SLOTS:
    // Runs before each data row as well, so rows do not see one another's folders or sets.
    void init()
    {
        m_hogar = std::make_unique<HogarConNucleo>();
        m_reloj = std::make_unique<RelojFalso>();
        m_montajes = std::make_unique<MontajesFalsos>(QStringList{QStringLiteral("/")});
        m_log.clear();
        // The lambda keeps this and writes to m_log, so cleanup() has to take the destination back
        // before the object goes.
        fijarDestinoAnotar([this](const QString& t) { m_log << t; });
        partes::sets::instalar(m_hogar->nucleo.programa);
        QVERIFY(prueba::terminar(mis().esperarCarga()));
    }
    void cleanup()
    {
        fijarDestinoAnotar({});
        // A save still under way would write into the home that is destroyed next. The fakes go
        // after it, so whatever asks for mounts or time during the shutdown still gets their
        // answer.
        QVERIFY(prueba::terminar(mis().esperarGuardado()));
        m_hogar.reset();
        m_montajes.reset();
        m_reloj.reset();
    }

    // --- The two formats ----------------------------------------------------------------------

    void vdjfolder()
    {
        // Whatever the user's locale, numbers keep the point.
        const QLocale antes;
        // Spanish writes 215.5 as 215,5. Both Qt's default locale and the C one are switched,
        // since a comma could slip into the attributes through either.
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
        // Null where the machine lacks this locale; the test then goes on with Qt's default alone
        // changed.
        const char* local = std::setlocale(LC_NUMERIC, "es_ES.UTF-8");
        const QString a = archivo(QStringLiteral("Él & \"Ella\".mp3"), 1234);
        // Never created. The formatter keeps such a track with size 0; leaving out missing files
        // is the work of escribir().
        const QString falta = en(QStringLiteral("Musica/no está.mp3"));
        // Each entry carries its own edges. Lengths round to one decimal (215.46 to 215.5, 215.44
        // to 215.4, 0.05 to 0.1) and tempo to three (99.9996 to 100.000). A bpm of 0 or an empty
        // key leaves its attribute out, while an empty artist is still written as an empty
        // attribute.
        const QList<PistaSet> pistas{
            entrada(a, QStringLiteral("Rock & \"Roll\" <en> vivo's"), QStringLiteral("Él & Ella"), 215.46, 128, QStringLiteral("8A")),
            entrada(falta, QStringLiteral("Sin\ttempo\ny\rsalto"), QString(), 215.44, 0, QString()),
            entrada(a, QStringLiteral("Con\x01raros\uFFFF"), QStringLiteral("X"), 0.05, 99.9996, QStringLiteral("Am")),
            // A path XML cannot hold names no file: left out.
            entrada(en(QStringLiteral("Musica/mal\x02.mp3"))),
        };
        const QString texto = EscritorVDJ::vdjfolder(pistas);
        // Both locales go back before the comparison: a failing QCOMPARE leaves the function at
        // once, and later tests would inherit them.
        if (local)
            std::setlocale(LC_NUMERIC, "C");
        QLocale::setDefault(antes);
        QString esperado = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<VirtualFolder noDuplicates=\"no\">\n");
        esperado += QStringLiteral("\t<song path=\"") + en(QStringLiteral("Musica/Él &amp; &quot;Ella&quot;.mp3"))
            + QStringLiteral("\" size=\"1234\" songlength=\"215.5\" bpm=\"128.000\" key=\"8A\" artist=\"Él &amp; Ella\" "
                             "title=\"Rock &amp; &quot;Roll&quot; &lt;en&gt; vivo's\" idx=\"0\" />\n");
        // Tab, line feed and carriage return go in as character references, because an XML reader
        // turns raw ones inside an attribute into plain spaces.
        esperado += QStringLiteral("\t<song path=\"") + falta
            + QStringLiteral("\" size=\"0\" songlength=\"215.4\" artist=\"\" title=\"Sin&#9;tempo&#10;y&#13;salto\" idx=\"1\" />\n");
        // U+0001 and U+FFFF are not allowed in XML 1.0 and vanish without leaving a space. The
        // index is the position in the list, so this entry is 2 although it names the same file as
        // entry 0.
        esperado += QStringLiteral("\t<song path=\"") + en(QStringLiteral("Musica/Él &amp; &quot;Ella&quot;.mp3"))
            + QStringLiteral("\" size=\"1234\" songlength=\"0.1\" bpm=\"100.000\" key=\"Am\" artist=\"X\" title=\"Conraros\" idx=\"2\" />\n");
        esperado += QStringLiteral("</VirtualFolder>\n");
        QCOMPARE(texto, esperado);
    }

    void m3u()
    {
        // Lengths become whole seconds with halves going up: 215.5 gives 216, 215.4 gives 215 and
        // 0.5 gives 1. Line breaks in title or artist turn into spaces, so the artist ending in a
        // carriage return leaves two spaces before the dash. Without an artist the dash goes too.
        const QList<PistaSet> pistas{
            entrada(QStringLiteral("/m/a & \"b\".mp3"), QStringLiteral("Rock & \"Roll\""), QStringLiteral("Él"), 215.5),
            entrada(QStringLiteral("/m/b.mp3"), QStringLiteral("Solo título"), QString(), 215.4),
            entrada(QStringLiteral("/m/c\tcon tab.mp3"), QStringLiteral("Dos\nlíneas"), QStringLiteral("X\r"), 0.5),
            // A path with a line break cannot be one line: left out.
            entrada(QStringLiteral("/m/d\n.mp3")),
        };
        QCOMPARE(EscritorVDJ::m3u(pistas),
                 QStringLiteral("#EXTM3U\n#EXTINF:216,Él - Rock & \"Roll\"\n/m/a & \"b\".mp3\n#EXTINF:215,Solo título\n/m/b.mp3\n"
                                "#EXTINF:1,X  - Dos líneas\n/m/c\tcon tab.mp3\n"));
        QCOMPARE(EscritorVDJ::m3u({}), QStringLiteral("#EXTM3U\n"));
    }

    // Each forbidden or control character becomes one space and runs are not collapsed: the colon
    // and the blank after it in the first row leave two. The ends are trimmed as well, which is
    // why two asterisks end as an empty text.
    void limpio_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("limpio");
        QTest::newRow("dos puntos y barra") << "Viernes: 10/12" << "Viernes  10 12";
        QTest::newRow("solo asteriscos") << "**" << "";
        QTest::newRow("los nueve") << "a/b\\c:d*e?f\"g<h>i|j" << "a b c d e f g h i j";
        QTest::newRow("salto de línea") << "Boda\nAna" << "Boda Ana";
        // The literal is split because the B would otherwise be read as one more digit of the
        // hexadecimal escape.
        QTest::newRow("control y blancos") << QStringLiteral(" \tA\x01" "B\r\n") << "A B";
    }
    void limpio()
    {
        QFETCH(QString, nombre);
        QFETCH(QString, limpio);
        QCOMPARE(EscritorVDJ::limpio(nombre), limpio);
    }

    // Here propio is the name the set went in under before and deOtros the names held by other
    // sets. The plain name wins whenever it is free; failing that, the set's own number if no
    // other set holds it; failing that, the lowest free number from 2 up.
    void nombreExport_data()
    {
        QTest::addColumn<QString>("nombre");
        QTest::addColumn<QString>("propio");
        QTest::addColumn<QStringList>("deOtros");
        QTest::addColumn<QString>("queda");
        QTest::newRow("libre") << "Viernes: 10/12" << "" << QStringList() << "Sigmix - Viernes  10 12";
        QTest::newRow("asteriscos") << "**" << "" << QStringList() << "Sigmix - ";
        QTest::newRow("de otro") << "Viernes" << "" << prueba::textos({"Sigmix - Viernes"}) << "Sigmix - Viernes 2";
        // Case is ignored: on a file system that does the same, both names would be one file.
        QTest::newRow("de otro, sin mirar mayúsculas") << "viernes" << "" << prueba::textos({"Sigmix - VIERNES"})
                                                       << "Sigmix - viernes 2";
        QTest::newRow("el siguiente libre") << "Viernes" << "" << prueba::textos({"Sigmix - Viernes", "Sigmix - Viernes 2"})
                                            << "Sigmix - Viernes 3";
        // Number 3 is free, yet the set stays at 5, so sending it again does not rename its list.
        QTest::newRow("guarda su número") << "Viernes" << "Sigmix - Viernes 5"
                                          << prueba::textos({"Sigmix - Viernes", "Sigmix - Viernes 2"}) << "Sigmix - Viernes 5";
        QTest::newRow("su número lo tiene otro") << "Viernes" << "Sigmix - Viernes 2"
                                                 << prueba::textos({"Sigmix - Viernes", "Sigmix - Viernes 2"})
                                                 << "Sigmix - Viernes 3";
        QTest::newRow("libre otra vez") << "Viernes" << "Sigmix - Viernes 2" << QStringList() << "Sigmix - Viernes";
        QTest::newRow("el suyo no es un número") << "Viernes" << "Sigmix - Viernes bis" << prueba::textos({"Sigmix - Viernes"})
                                                 << "Sigmix - Viernes 2";
    }
    void nombreExport()
    {
        QFETCH(QString, nombre);
        QFETCH(QString, propio);
        QFETCH(QStringList, deOtros);
        QFETCH(QString, queda);
        SetSigmix s;
        s.nombre = nombre;
        if (!propio.isEmpty())
            s.enVDJ = propio;
        QCOMPARE(EscritorVDJ::nombreExport(s, deOtros), queda);
    }

    // --- Into the home folders -----------------------------------------------------------------

    void dosCasas_data()
    {
        QTest::addColumn<bool>("conListas");
        QTest::addColumn<bool>("sinListas");
        QTest::addColumn<int>("listas");
        QTest::addColumn<QString>("donde");
        // With both homes present two files are written, but donde names just Listas. With
        // neither, the count is 0 and donde stays empty.
        QTest::newRow("las dos") << true << true << 2 << "Listas";
        QTest::newRow("solo MyLists") << true << false << 1 << "Listas";
        QTest::newRow("solo sin MyLists") << false << true << 1 << "Playlists";
        QTest::newRow("ninguna") << false << false << 0 << "";
    }
    void dosCasas()
    {
        QFETCH(bool, conListas);
        QFETCH(bool, sinListas);
        QFETCH(int, listas);
        QFETCH(QString, donde);
        if (conListas)
            QVERIFY(QDir().mkpath(casaListas() + QStringLiteral("/MyLists")));
        if (sinListas)
            crearCasaSinListas();
        // A blank line in the middle and no line end at the close: the rewritten file drops the
        // first and adds the second before the new name.
        if (conListas)
            prueba::escribir(orden(), "Favoritos\n\nOtra");
        // A track on an external disk that is not plugged in stays; one deleted from the start-up
        // disk goes.
        const QString disco = QStringLiteral("/media/dj/Externo");
        SetSigmix s;
        s.nombre = QStringLiteral("Viernes: 10/12");
        s.pistas = {entrada(archivo(QStringLiteral("a.mp3")), QStringLiteral("A")),
                    entrada(en(QStringLiteral("Musica/borrado.mp3")), QStringLiteral("B")),
                    entrada(disco + QStringLiteral("/c.mp3"), QStringLiteral("C"))};
        const QList<PistaSet> quedan{s.pistas.at(0), s.pistas.at(2)};

        const EscritorVDJ::Resultado r = EscritorVDJ::escribir(s);
        // The 2 written and 1 missing are the same in all four rows: with no home to write to,
        // listas is 0 but the track counts and the name are still filled in.
        QCOMPARE(r, (EscritorVDJ::Resultado{listas, 2, 1, donde, QStringLiteral("Sigmix - Viernes  10 12")}));
        if (conListas) {
            QCOMPARE(leer(lista(r.nombre)), EscritorVDJ::vdjfolder(quedan).toUtf8());
            QCOMPARE(leer(orden()), QByteArray("Favoritos\nOtra\nSigmix - Viernes  10 12\n"));
        }
        if (sinListas)
            QCOMPARE(leer(m3u(r.nombre)), EscritorVDJ::m3u(quedan).toUtf8());
        // A home folder with "MyLists" gets no M3U, one without gets no list.
        QVERIFY(!QFileInfo::exists(casaListas() + QStringLiteral("/Playlists")));
        QVERIFY(!QFileInfo::exists(casaSinListas() + QStringLiteral("/MyLists")));
    }

    // With every track missing nothing is written and no name is chosen: the result carries just
    // the 2 missing ones. The list from the earlier export survives, although the set has another
    // name by now.
    void todasFaltan()
    {
        QVERIFY(QDir().mkpath(casaListas() + QStringLiteral("/MyLists")));
        SetSigmix s;
        s.nombre = QStringLiteral("Nada");
        s.enVDJ = QStringLiteral("Sigmix - Antes");
        s.pistas = {entrada(en(QStringLiteral("Musica/x.mp3"))), entrada(en(QStringLiteral("Musica/y.mp3")))};
        prueba::escribir(lista(QStringLiteral("Sigmix - Antes")), "viejo");
        QCOMPARE(EscritorVDJ::escribir(s), (EscritorVDJ::Resultado{0, 0, 2, QString(), QString()}));
        // No folder was touched.
        QCOMPARE(leer(lista(QStringLiteral("Sigmix - Antes"))), QByteArray("viejo"));
        QVERIFY(!QFileInfo::exists(orden()));
    }

    // Sends a set named B that may have gone in before under viejo. Lines of other lists keep
    // their place, the new name goes at the end unless it is already there, and every line of the
    // old name is removed, along with its files, unless deOtros claims it.
    void otroNombre_data()
    {
        QTest::addColumn<QString>("ordenAntes");
        QTest::addColumn<QString>("viejo");
        QTest::addColumn<QStringList>("deOtros");
        QTest::addColumn<QString>("ordenDespues");
        QTest::addColumn<bool>("viejoSeVa");
        QTest::addColumn<bool>("ordenReescrito");
        QTest::newRow("renombrado") << "X\nSigmix - A\nY\n" << "Sigmix - A" << QStringList() << "X\nY\nSigmix - B\n" << true << true;
        // Nothing to change, so the order file is not written again and keeps its inode. The A
        // list stays too, since it is not this set's earlier name.
        QTest::newRow("otra vez igual") << "X\nSigmix - B\n" << "Sigmix - B" << QStringList() << "X\nSigmix - B\n" << false << false;
        QTest::newRow("los dos ya estaban") << "Sigmix - B\nSigmix - A\nSigmix - A\n" << "Sigmix - A" << QStringList()
                                            << "Sigmix - B\n" << true << true;
        // Another set went in under the old name since: its list and its line stay.
        QTest::newRow("el viejo es de otro") << "Sigmix - A\n" << "Sigmix - A" << prueba::textos({"Sigmix - A"})
                                             << "Sigmix - A\nSigmix - B\n" << false << true;
        // With no order file beforehand inodo() gives -1, so creating it counts as a rewrite.
        QTest::newRow("nunca exportado") << "" << "" << QStringList() << "Sigmix - B\n" << false << true;
    }
    void otroNombre()
    {
        QFETCH(QString, ordenAntes);
        QFETCH(QString, viejo);
        QFETCH(QStringList, deOtros);
        QFETCH(QString, ordenDespues);
        QFETCH(bool, viejoSeVa);
        QFETCH(bool, ordenReescrito);
        QVERIFY(QDir().mkpath(casaListas() + QStringLiteral("/MyLists")));
        // Playlists alone, without database.xml, is enough for this home to be used: listas has to
        // be 2.
        QVERIFY(QDir().mkpath(casaSinListas() + QStringLiteral("/Playlists")));
        if (!ordenAntes.isEmpty())
            prueba::escribir(orden(), ordenAntes.toUtf8());
        prueba::escribir(lista(QStringLiteral("Sigmix - A")), "A");
        prueba::escribir(m3u(QStringLiteral("Sigmix - A")), "A");
        const qint64 antes = inodo(orden());
        SetSigmix s;
        s.nombre = QStringLiteral("B");
        if (!viejo.isEmpty())
            s.enVDJ = viejo;
        s.pistas = {entrada(archivo(QStringLiteral("b.mp3")))};
        const auto r = EscritorVDJ::escribir(s, deOtros);
        QCOMPARE(r.nombre, QStringLiteral("Sigmix - B"));
        QCOMPARE(r.listas, 2);
        QCOMPARE(QString::fromUtf8(leer(orden())), ordenDespues);
        QCOMPARE(inodo(orden()) != antes, ordenReescrito);
        QCOMPARE(QFileInfo::exists(lista(QStringLiteral("Sigmix - A"))), !viejoSeVa);
        QCOMPARE(QFileInfo::exists(m3u(QStringLiteral("Sigmix - A"))), !viejoSeVa);
        QCOMPARE(leer(lista(QStringLiteral("Sigmix - B"))), EscritorVDJ::vdjfolder(s.pistas).toUtf8());
        QCOMPARE(leer(m3u(QStringLiteral("Sigmix - B"))), EscritorVDJ::m3u(s.pistas).toUtf8());
    }

    // An earlier name read from the sets' file is one file name, never a way out of the folder.
    void nombreViejoNoEsRuta()
    {
        QVERIFY(QDir().mkpath(casaListas() + QStringLiteral("/MyLists")));
        // This is where the old name ../fuera would lead if it were joined to MyLists and given
        // the extension, so removing the old list must not reach it.
        const QString fuera = casaListas() + QStringLiteral("/fuera.vdjfolder");
        prueba::escribir(fuera, "mío");
        SetSigmix s;
        s.nombre = QStringLiteral("B");
        s.enVDJ = QStringLiteral("../fuera");
        s.pistas = {entrada(archivo(QStringLiteral("b.mp3")))};
        QCOMPARE(EscritorVDJ::escribir(s).listas, 1);
        QCOMPARE(leer(fuera), QByteArray("mío"));
    }

    // A list file that cannot be written keeps that home folder out of the count.
    void noSePuedeEscribir()
    {
        // A folder with the list's own file name blocks the write. Making it also creates MyLists,
        // so this home is found and then fails.
        QVERIFY(QDir().mkpath(lista(QStringLiteral("Sigmix - B"))));
        crearCasaSinListas();
        SetSigmix s;
        s.nombre = QStringLiteral("B");
        s.pistas = {entrada(archivo(QStringLiteral("b.mp3")))};
        const auto r = EscritorVDJ::escribir(s);
        QCOMPARE(r.listas, 1);
        QCOMPARE(r.donde, QStringLiteral("Playlists"));
        QVERIFY(!QFileInfo::exists(orden()));
    }

    // --- Sending from the set builder -----------------------------------------------------------

    void mandarAvisa_data()
    {
        QTest::addColumn<QString>("caso");
        QTest::addColumn<QString>("aviso");
        QTest::newRow("vacío") << "vacío" << "El set está vacío.";
        QTest::newRow("sin VirtualDJ") << "sin VirtualDJ" << "No encontré la carpeta de VirtualDJ en esta computadora.";
        // Shares its notice with the failed write: VirtualDJ's folder is there in both cases and
        // no list comes out.
        QTest::newRow("todo falta") << "todo falta" << "No se pudo escribir la lista en la carpeta de VirtualDJ.";
        QTest::newRow("no se puede escribir") << "no se puede escribir" << "No se pudo escribir la lista en la carpeta de VirtualDJ.";
    }
    void mandarAvisa()
    {
        QFETCH(QString, caso);
        QFETCH(QString, aviso);
        BancoVDJ vdj;
        NotasVistas notas(m_hogar->nucleo.avisos);
        QList<PistaVDJ> pistas;
        if (caso != QStringLiteral("vacío")) {
            PistaVDJ p;
            p.ruta = caso == QStringLiteral("todo falta") ? en(QStringLiteral("Musica/no.mp3")) : archivo(QStringLiteral("a.mp3"));
            pistas << p;
        }
        // The fake plugin made VirtualDJ's folder for its discovery file.
        if (caso == QStringLiteral("sin VirtualDJ"))
            QVERIFY(QDir(casaListas()).removeRecursively());
        else
            QVERIFY(QDir().mkpath(casaListas() + QStringLiteral("/MyLists")));
        if (caso == QStringLiteral("no se puede escribir"))
            QVERIFY(QDir().mkpath(lista(QStringLiteral("Sigmix - S"))));
        const SetSigmix s = mis().crear(QStringLiteral("S"), pistas);
        QVERIFY(prueba::terminar(EscritorVDJ::mandar(s.id, mis(), m_hogar->nucleo.avisos, *vdj.puente)));
        QCOMPARE(notas.avisos, QStringList{aviso});
        QVERIFY(notas.notas.isEmpty());
        // No list was written, so the set must not remember a name for one.
        QCOMPARE(mis().set(s.id)->enVDJ, std::nullopt);
        QVERIFY(m_log.filter(QStringLiteral("Set a VirtualDJ")).isEmpty());
        // A set that is not there: nothing at all.
        QVERIFY(prueba::terminar(EscritorVDJ::mandar(QStringLiteral("otro"), mis(), m_hogar->nucleo.avisos, *vdj.puente)));
        QCOMPARE(notas.avisos.size(), 1);
    }

    void mandarNota_data()
    {
        QTest::addColumn<bool>("abierto");
        QTest::addColumn<bool>("conFalta");
        QTest::addColumn<QString>("nota");
        const QString base = QStringLiteral("✓ «Sigmix - Viernes» está en VirtualDJ → Listas, con 2 temas en orden.");
        QTest::newRow("cerrado") << false << false << base;
        QTest::newRow("abierto") << true << false << base + QStringLiteral(" Si no la ves, cierra y abre VirtualDJ.");
        QTest::newRow("con una que falta") << false << true << base + QStringLiteral(" 1 no están en el disco y se quedaron fuera.");
        QTest::newRow("abierto y con una que falta")
            << true << true
            << base + QStringLiteral(" Si no la ves, cierra y abre VirtualDJ. 1 no están en el disco y se quedaron fuera.");
    }
    void mandarNota()
    {
        QFETCH(bool, abierto);
        QFETCH(bool, conFalta);
        QFETCH(QString, nota);
        BancoVDJ vdj;
        if (abierto) {
            vdj.puente->arrancar();
            vdj.procesos.simular(PuenteVDJ::bundle, true);
            // The bridge may notice the process some time later, so this polls with the event loop
            // running instead of asking once.
            QTRY_VERIFY(vdj.puente->abierto());
        }
        NotasVistas notas(m_hogar->nucleo.avisos);
        QVERIFY(QDir().mkpath(casaListas() + QStringLiteral("/MyLists")));
        QList<PistaVDJ> pistas;
        for (const QString& n : {QStringLiteral("a.mp3"), QStringLiteral("b.mp3"), QStringLiteral("c.mp3")}) {
            PistaVDJ p;
            p.ruta = conFalta && n == QStringLiteral("b.mp3") ? en(QStringLiteral("Musica/no.mp3")) : archivo(n);
            pistas << p;
        }
        if (!conFalta)
            pistas.removeLast();
        const SetSigmix s = mis().crear(QStringLiteral("Viernes"), pistas);
        m_reloj->avanzar(std::chrono::minutes(5));
        QVERIFY(prueba::terminar(EscritorVDJ::mandar(s.id, mis(), m_hogar->nucleo.avisos, *vdj.puente)));
        QCOMPARE(notas.notas, QStringList{nota});
        QVERIFY(notas.avisos.isEmpty());
        QCOMPARE(m_log.filter(QStringLiteral("Set a VirtualDJ")),
                 QStringList{QStringLiteral("Set a VirtualDJ: Sigmix - Viernes (2 temas)")});
        // The name is kept in the set, as an edit.
        const SetSigmix despues = *mis().set(s.id);
        QCOMPARE(despues.enVDJ, std::optional<QString>(QStringLiteral("Sigmix - Viernes")));
        QCOMPARE(despues.actualizado, s.actualizado + 300);
        QVERIFY(QFileInfo::exists(lista(QStringLiteral("Sigmix - Viernes"))));
    }

    // Two sets of one name never write over each other's list, and renaming one never takes the
    // other's list away.
    void mismoNombre()
    {
        BancoVDJ vdj;
        QVERIFY(QDir().mkpath(casaListas() + QStringLiteral("/MyLists")));
        PistaVDJ a;
        a.ruta = archivo(QStringLiteral("a.mp3"));
        a.titulo = QStringLiteral("A");
        PistaVDJ b;
        b.ruta = archivo(QStringLiteral("b.mp3"));
        b.titulo = QStringLiteral("B");
        const SetSigmix viernes = mis().crear(QStringLiteral("Viernes"), {a});
        // Both copies get the same name, Viernes (copia), which is the collision needed here; the
        // original keeps its own name until it is renamed further down.
        const QString uno = mis().duplicar(viernes.id)->id;
        const QString dos = mis().duplicar(viernes.id)->id;
        mis().anadir({b}, dos);
        const auto mandar = [&](const QString& id) {
            return prueba::terminar(EscritorVDJ::mandar(id, mis(), m_hogar->nucleo.avisos, *vdj.puente));
        };
        QVERIFY(mandar(uno));
        QVERIFY(mandar(dos));
        const QString copia = QStringLiteral("Sigmix - Viernes (copia)");
        QCOMPARE(mis().set(uno)->enVDJ, std::optional(copia));
        QCOMPARE(mis().set(dos)->enVDJ, std::optional(copia + QStringLiteral(" 2")));
        QCOMPARE(leer(lista(copia)), EscritorVDJ::vdjfolder(mis().set(uno)->pistas).toUtf8());
        QCOMPARE(leer(lista(copia + QStringLiteral(" 2"))), EscritorVDJ::vdjfolder(mis().set(dos)->pistas).toUtf8());
        // Sent again, the second keeps its name.
        QVERIFY(mandar(dos));
        QCOMPARE(mis().set(dos)->enVDJ, std::optional(copia + QStringLiteral(" 2")));
        QCOMPARE(QString::fromUtf8(leer(orden())), copia + u'\n' + copia + QStringLiteral(" 2\n"));

        // Another name that cleans to the same one.
        mis().renombrar(viernes.id, QStringLiteral("Viernes (copia)?"));
        // The question mark becomes a blank and is trimmed away. As the plain name and number 2
        // are held by the copies, this set gets 3.
        QVERIFY(mandar(viernes.id));
        QCOMPARE(mis().set(viernes.id)->enVDJ, std::optional(copia + QStringLiteral(" 3")));

        // The first renamed: its old list goes, the second's stays.
        mis().renombrar(uno, QStringLiteral("Sábado"));
        QVERIFY(mandar(uno));
        QVERIFY(!QFileInfo::exists(lista(copia)));
        QVERIFY(QFileInfo::exists(lista(copia + QStringLiteral(" 2"))));
        // The name given up loses its line, the untouched ones keep their order and the new one
        // closes the file.
        QCOMPARE(QString::fromUtf8(leer(orden())), copia + QStringLiteral(" 2\n") + copia + QStringLiteral(" 3\nSigmix - Sábado\n"));
        // The name is free again: the second goes in under it, and its numbered list goes.
        QVERIFY(mandar(dos));
        QCOMPARE(mis().set(dos)->enVDJ, std::optional(copia));
        QVERIFY(!QFileInfo::exists(lista(copia + QStringLiteral(" 2"))));
        QCOMPARE(leer(lista(copia)), EscritorVDJ::vdjfolder(mis().set(dos)->pistas).toUtf8());
        // Taking another name also moves the set to the end of the order file, behind lists that
        // were sent earlier.
        QCOMPARE(QString::fromUtf8(leer(orden())), copia + QStringLiteral(" 3\nSigmix - Sábado\n") + copia + u'\n');
    }
};

VRLN_TEST_MAIN(TstEscritorVDJ)
#include "tst_escritorvdj.moc"
