/*
 * Checks the rules and the written text of a sequence that picks tracks for a set, exports them
 * and logs what it did. Small helpers build tracks and sets in memory and reduce results to paths,
 * so most tests call the static functions of SecuenciaSigmix directly and compare the paths or log
 * lines they return. The picking rules are covered in the order a set grows: usable candidates,
 * opening track, next track, closing track. The folder test works on real files in a temporary
 * home, and the last test starts the whole asynchronous run and moves its waits forward by hand.
 * Many expectations are exact log text, so a change of wording or separator breaks them.
 */
#include "app/servicio.h"
#include "energy/analisisenergia.h"
#include "sets/instalar.h"
#include "sets/missets.h"
#include "sets/setsigmix.h"
#include "support/archivos_prueba.h"
#include "support/banco_vdj.h"
#include "support/esperar.h"
#include "support/hogar_con_nucleo.h"
#include "support/reloj_falso.h"
#include "vdj/library/mivirtualdj.h"
#include "vdj/library/pistavdj.h"
#include "walkthroughs/guion.h"
#include "walkthroughs/guionsigmix.h"
#include "walkthroughs/secuenciasigmix.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;

namespace {

// The default length of 90 seconds keeps a track above the one-minute limit checked in
// candidatosDelSet, so a test names a length just when the length matters. The title is T plus the
// path without its slash: "/uno" gives "Tuno".
PistaVDJ pista(const QString& ruta, double bpm, const QString& tono, qint64 energia, double duracion = 90)
{
    PistaVDJ p;
    p.ruta = ruta;
    p.titulo = QStringLiteral("T") + ruta.mid(1);
    p.bpm = bpm;
    p.tono = tono;
    p.energia = energia;
    p.duracion = duracion;
    return p;
}

// Comparing paths keeps the order of the list in the check and makes a failure readable, where
// comparing whole tracks would not.
QStringList rutas(const QList<PistaVDJ>& pistas)
{
    QStringList r;
    for (const PistaVDJ& p : pistas)
        r << p.ruta;
    return r;
}

// No track becomes a null string. QString compares null and empty as equal, so a table row can
// write "" to expect that nothing was chosen.
QString ruta(const std::optional<PistaVDJ>& p)
{
    return p ? p->ruta : QString();
}

// The set keeps the order of the list, which the numbering and the verdicts depend on. It carries
// the sequence's own set name, the one the VirtualDJ test expects in file names, and a fresh id on
// every call.
SetSigmix setDe(const QList<PistaVDJ>& pistas)
{
    SetSigmix s;
    s.id = nuevoIdSet();
    s.nombre = SecuenciaSigmix::kNombreSet;
    for (const PistaVDJ& p : pistas)
        s.pistas << PistaSet::desde(p);
    return s;
}

// The start track of every chain table: energy 5 at 124 BPM in 8A.
const PistaVDJ kUltima = pista(QStringLiteral("/u"), 124, QStringLiteral("8A"), 5);

} // namespace

// The set builder's walkthrough sequence: its rules over built lists, the test VirtualDJ folders it
// writes and reads back, and a run without any library on the fake clock.
class TstSecuenciaSigmix : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void candidatosDelSet()
    {
        // Each rejected track breaks a single condition: energy 0, tempo 0, no key, or 59.9
        // seconds. The two that stay mark the limits: exactly 60 seconds is long enough, energy 2
        // is not too low, and a key in letter notation counts as a key.
        const QList<PistaVDJ> lista{pista(QStringLiteral("/ok"), 124, QStringLiteral("8A"), 7),
                                    pista(QStringLiteral("/sin-energia"), 124, QStringLiteral("8A"), 0),
                                    pista(QStringLiteral("/sin-tempo"), 0, QStringLiteral("8A"), 6),
                                    pista(QStringLiteral("/sin-key"), 124, QString(), 6),
                                    pista(QStringLiteral("/corta"), 124, QStringLiteral("8A"), 6, 59.9),
                                    pista(QStringLiteral("/minuto"), 120, QStringLiteral("Am"), 2, 60)};
        QCOMPARE(rutas(SecuenciaSigmix::candidatosSet(lista)), (QStringList{QStringLiteral("/ok"), QStringLiteral("/minuto")}));
    }

    // The lists run from high to low energy, so the fallback to the last entry also lands on the
    // calmest track here. With 7 and 3 the start is "/e3"; with a lone 7 the last entry is that
    // same track.
    void arranque_data()
    {
        QTest::addColumn<QList<PistaVDJ>>("candidatos");
        QTest::addColumn<QString>("primera");
        const PistaVDJ e7 = pista(QStringLiteral("/e7"), 124, QStringLiteral("8A"), 7);
        const PistaVDJ e5a = pista(QStringLiteral("/e5a"), 124, QStringLiteral("8A"), 5);
        const PistaVDJ e5b = pista(QStringLiteral("/e5b"), 124, QStringLiteral("8A"), 5);
        const PistaVDJ e3 = pista(QStringLiteral("/e3"), 124, QStringLiteral("8A"), 3);
        // Two tracks share energy 5, so this row also fixes that the earlier one in the list wins.
        QTest::newRow("la primera de energía 5") << QList<PistaVDJ>{e7, e5a, e5b, e3} << "/e5a";
        QTest::newRow("sin energía 5, la última") << QList<PistaVDJ>{e7, e3} << "/e3";
        QTest::newRow("una sola") << QList<PistaVDJ>{e7} << "/e7";
    }
    void arranque()
    {
        QFETCH(QList<PistaVDJ>, candidatos);
        QFETCH(QString, primera);
        QCOMPARE(SecuenciaSigmix::arranque(candidatos).ruta, primera);
    }

    // The chain takes the best fit after the last chosen track among the mixable tracks that may
    // follow it.
    void siguiente_data()
    {
        // The anchor passed to siguiente is always kUltima (energy 5, 124 BPM, 8A), so each row
        // varies just the answer list and the tracks already chosen.
        QTest::addColumn<QList<PistaVDJ>>("mezclables");
        QTest::addColumn<QList<PistaVDJ>>("elegidas");
        QTest::addColumn<QString>("esperada");
        const PistaVDJ choque = pista(QStringLiteral("/choque"), 124, QStringLiteral("3B"), 5);
        const PistaVDJ igualA = pista(QStringLiteral("/a"), 124, QStringLiteral("8A"), 5);
        const PistaVDJ igualB = pista(QStringLiteral("/b"), 124, QStringLiteral("8A"), 5);
        // The clashing key comes first in the answer, so taking the first entry without scoring it
        // would fail this row.
        QTest::newRow("el mejor encaje") << QList<PistaVDJ>{choque, igualB} << QList<PistaVDJ>{kUltima} << "/b";
        QTest::newRow("empate: la primera de la respuesta")
            << QList<PistaVDJ>{igualA, igualB} << QList<PistaVDJ>{kUltima} << "/a";
        // Both unusable tracks match the anchor's tempo, one its key and the other its energy. The
        // clash in 3B wins because they are dropped before the fit is compared.
        QTest::newRow("sin energía o sin key no entran")
            << QList<PistaVDJ>{pista(QStringLiteral("/e0"), 124, QStringLiteral("8A"), 0),
                               pista(QStringLiteral("/sinkey"), 124, QString(), 5), choque}
            << QList<PistaVDJ>{kUltima} << "/choque";
        // The chosen tracks are told apart by path: "/u" and "/a" would fit perfectly but are in
        // the second list, which leaves the clash.
        QTest::newRow("ya elegida no entra")
            << QList<PistaVDJ>{pista(QStringLiteral("/u"), 124, QStringLiteral("8A"), 5), igualA, choque}
            << QList<PistaVDJ>{kUltima, igualA} << "/choque";
        // From energy 5, a 4 may follow and a 3 may not. The 3 has the matching key and the 4 a
        // clashing one, so the row shows that the energy limit comes before the fit.
        QTest::newRow("un nivel menos entra, dos no")
            << QList<PistaVDJ>{pista(QStringLiteral("/e3"), 124, QStringLiteral("8A"), 3),
                               pista(QStringLiteral("/e4"), 124, QStringLiteral("3B"), 4)}
            << QList<PistaVDJ>{kUltima} << "/e4";
        QTest::newRow("nada queda") << QList<PistaVDJ>{pista(QStringLiteral("/e0"), 124, QStringLiteral("8A"), 0)}
                                    << QList<PistaVDJ>{kUltima} << "";
        QTest::newRow("respuesta vacía") << QList<PistaVDJ>{} << QList<PistaVDJ>{kUltima} << "";
    }
    void siguiente()
    {
        QFETCH(QList<PistaVDJ>, mezclables);
        QFETCH(QList<PistaVDJ>, elegidas);
        QFETCH(QString, esperada);
        QCOMPARE(ruta(SecuenciaSigmix::siguiente(kUltima, mezclables, elegidas)), esperada);
    }

    // The closing track is the worst fit among the candidates left over.
    void cierre_data()
    {
        // The closing track is free of the energy limit that siguiente keeps: "/malA" has energy
        // 1, four levels under the anchor's 5, and still closes the set.
        QTest::addColumn<QList<PistaVDJ>>("candidatos");
        QTest::addColumn<QList<PistaVDJ>>("elegidas");
        QTest::addColumn<QString>("esperada");
        const PistaVDJ bien = pista(QStringLiteral("/bien"), 124, QStringLiteral("8A"), 5);
        const PistaVDJ malA = pista(QStringLiteral("/malA"), 90, QStringLiteral("3B"), 1);
        const PistaVDJ malB = pista(QStringLiteral("/malB"), 90, QStringLiteral("3B"), 1);
        QTest::newRow("el peor encaje") << QList<PistaVDJ>{kUltima, bien, malA} << QList<PistaVDJ>{kUltima} << "/malA";
        QTest::newRow("empate: el primero") << QList<PistaVDJ>{malA, malB, bien} << QList<PistaVDJ>{kUltima} << "/malA";
        // With the bad fit already chosen, the worst of what is left is a track equal to the
        // anchor in tempo, key and energy. Being a good fit does not stop it from closing.
        QTest::newRow("elegidas fuera") << QList<PistaVDJ>{kUltima, malA, bien} << QList<PistaVDJ>{kUltima, malA}
                                        << "/bien";
        // One usable track: it is the set, nothing closes it.
        QTest::newRow("no queda ninguno") << QList<PistaVDJ>{kUltima} << QList<PistaVDJ>{kUltima} << "";
    }
    void cierre()
    {
        QFETCH(QList<PistaVDJ>, candidatos);
        QFETCH(QList<PistaVDJ>, elegidas);
        QFETCH(QString, esperada);
        QCOMPARE(ruta(SecuenciaSigmix::cierre(kUltima, candidatos, elegidas)), esperada);
    }

    void lineasDelSet()
    {
        // One track: one line, no verdict; a key stored in letter notation shows in Camelot's.
        QCOMPARE(SecuenciaSigmix::lineasSet(setDe({pista(QStringLiteral("/uno"), 127.5, QStringLiteral("Am"), 5)})),
                 QStringList{QStringLiteral("   01 E5 \u00B7 128 BPM \u00B7 8A \u00B7 Tuno")});

        // Seven equal tracks and one clash give eight lines, so the numbers stay at one digit
        // after the zero and a single pattern, "   0%1 E", can check them all.
        QList<PistaVDJ> pistas;
        for (int i = 0; i < 7; ++i)
            pistas << pista(QStringLiteral("/p%1").arg(i), 124, QStringLiteral("8A"), 5);
        // A clash of tempo and key closes the set.
        pistas << pista(QStringLiteral("/cierre"), 90, QStringLiteral("3B"), 1);
        // The set is kept in a variable because its verdicts are read again below and compared
        // with the text of the lines.
        const SetSigmix set = setDe(pistas);
        const QStringList lineas = SecuenciaSigmix::lineasSet(set);
        QCOMPARE(lineas.size(), 8);
        for (int i = 0; i < 8; ++i)
            QVERIFY2(lineas.at(i).startsWith(QStringLiteral("   0%1 E").arg(i + 1)), qPrintable(lineas.at(i)));
        QCOMPARE(lineas.at(0), QStringLiteral("   01 E5 \u00B7 124 BPM \u00B7 8A \u00B7 Tp0"));
        const auto juicios = set.juicios();
        QCOMPARE(lineas.at(1), QStringLiteral("   02 E5 \u00B7 124 BPM \u00B7 8A \u00B7 Tp1 \u2190 VERDE (") + juicios.at(1)->texto()
                                   + u')');
        // Level 2 is what the next check expects to read as ROJO. Level 1 does not occur in this
        // set, so its colour is asked for directly at the end.
        QCOMPARE(juicios.at(7)->nivel, 2);
        QVERIFY2(lineas.at(7).startsWith(QStringLiteral("   08 E1 \u00B7 90 BPM \u00B7 3B \u00B7 Tcierre \u2190 ROJO (")),
                 qPrintable(lineas.at(7)));
        QCOMPARE(SecuenciaSigmix::color(1), QStringLiteral("ÁMBAR"));
    }

    void archivoYListadosDeEnergia()
    {
        // Ten measured tracks with energies 10 down to 1, plus one with no tempo, key or energy.
        // The quarter in each tempo shows that the file keeps decimals, while the set lines round
        // them to whole BPM.
        QList<PistaVDJ> lista;
        for (int i = 0; i < 10; ++i)
            lista << pista(QStringLiteral("/m%1").arg(i), 120 + i + 0.25, QStringLiteral("8A"), 10 - i);
        lista << pista(QStringLiteral("/sin"), 0, QString(), 0);
        const QByteArray json = SecuenciaSigmix::jsonEnergia(lista);
        // The file has to be compact JSON on one line; indented output would fail here before it
        // is parsed.
        QVERIFY(!json.contains('\n'));
        QJsonParseError error;
        const QJsonArray arreglo = QJsonDocument::fromJson(json, &error).array();
        QCOMPARE(error.error, QJsonParseError::NoError);
        QCOMPARE(arreglo.size(), lista.size());
        for (qsizetype i = 0; i < lista.size(); ++i) {
            const QJsonObject o = arreglo.at(i).toObject();
            // QJsonObject returns its keys sorted, so this comparison does not depend on the order
            // of writing. It also fails when a field is added, not just when one is missing.
            QCOMPARE(o.keys(), (QStringList{QStringLiteral("bpm"), QStringLiteral("energia"), QStringLiteral("key"),
                                            QStringLiteral("ruta"), QStringLiteral("titulo")}));
            QCOMPARE(o.value(QStringLiteral("ruta")).toString(), lista.at(i).ruta);
            QCOMPARE(o.value(QStringLiteral("titulo")).toString(), lista.at(i).titulo);
            QCOMPARE(o.value(QStringLiteral("bpm")).toDouble(), lista.at(i).bpm);
            QCOMPARE(o.value(QStringLiteral("key")).toString(), lista.at(i).tono);
            QCOMPARE(o.value(QStringLiteral("energia")).toInteger(), lista.at(i).energia);
        }

        // The unmeasured track is in the file, never in the listings.
        QStringList mas;
        QStringList menos;
        // Both listings stop at eight of the ten measured tracks: the first holds energies 10 to
        // 3, the second 1 to 8. Index 9 - i starts at the calmest measured track and so skips the
        // unmeasured one at index 10.
        for (int i = 0; i < 8; ++i) {
            mas << QStringLiteral("   ") + GuionSigmix::linea(lista.at(i));
            menos << QStringLiteral("   ") + GuionSigmix::linea(lista.at(9 - i));
        }
        QCOMPARE(SecuenciaSigmix::masEnergia(lista), mas);
        QCOMPARE(SecuenciaSigmix::menosEnergia(lista), menos);
        // Eight or fewer: the same tracks in opposite orders.
        const QList<PistaVDJ> pocas = lista.mid(0, 3) << lista.constLast();
        // Four tracks go in and three lines come out, as the unmeasured one is dropped here too.
        // Reversing one listing must then give the other.
        QStringList tres = SecuenciaSigmix::masEnergia(pocas);
        QCOMPARE(tres.size(), 3);
        std::reverse(tres.begin(), tres.end());
        QCOMPARE(SecuenciaSigmix::menosEnergia(pocas), tres);
    }

    // What could follow a set track: never a track of the set, the best three, equal scores in the
    // answer's order.
    void lasQuePodrianSeguir()
    {
        // The answer order is choque, ya, a, cerca, b. The two equal tracks stand on both sides of
        // "/cerca", so a correct ranking has to move "/b" ahead of it and still keep "/a" before
        // "/b".
        const PistaVDJ igualA = pista(QStringLiteral("/a"), 124, QStringLiteral("8A"), 5);
        const PistaVDJ choque = pista(QStringLiteral("/choque"), 90, QStringLiteral("3B"), 1);
        const PistaVDJ cerca = pista(QStringLiteral("/cerca"), 124, QStringLiteral("9A"), 5);
        const PistaVDJ igualB = pista(QStringLiteral("/b"), 124, QStringLiteral("8A"), 5);
        const SetSigmix set = setDe({kUltima, pista(QStringLiteral("/ya"), 124, QStringLiteral("8A"), 5)});
        // This step removes the set's own track and keeps the answer's order without ranking;
        // "/choque" is still first. The ranking and the cut to three happen later, in mejores.
        const QList<PistaVDJ> posibles =
            GuionSigmix::candidatos({choque, pista(QStringLiteral("/ya"), 124, QStringLiteral("8A"), 5), igualA, cerca, igualB}, set);
        QCOMPARE(rutas(posibles), (QStringList{QStringLiteral("/choque"), QStringLiteral("/a"), QStringLiteral("/cerca"),
                                               QStringLiteral("/b")}));
        const PistaSet& tras = set.pistas.constFirst();
        // The same scoring call gives the expected numbers, so the test fixes the ranking and the
        // format of the lines, not the score values themselves.
        const auto puntos = [&tras](const PistaVDJ& p) { return Mezcla::encaje(tras.dato(), p.dato(), Movimiento::mantener); };
        // Checks the premise of the next comparison: without these strict differences, the
        // expected order would prove nothing about ranking.
        QVERIFY(puntos(igualA) > puntos(cerca) && puntos(cerca) > puntos(choque));
        QCOMPARE(SecuenciaSigmix::mejores(posibles, tras, Movimiento::mantener),
                 GuionSigmix::lineasPuntuadas({{igualA, puntos(igualA)}, {igualB, puntos(igualB)}, {cerca, puntos(cerca)}}));
        // A poor fit is still listed when it is the sole candidate, so three is an upper limit and
        // there is no minimum score.
        QCOMPARE(SecuenciaSigmix::mejores({choque}, tras, Movimiento::subir).size(), 1);
        QVERIFY(SecuenciaSigmix::mejores({}, tras, Movimiento::bajar).isEmpty());
        QCOMPARE(SecuenciaSigmix::palabra(Movimiento::mantener), QStringLiteral("MANTENER"));
    }

    void pistaDePrueba_data()
    {
        QTest::addColumn<QList<PistaVDJ>>("lista");
        QTest::addColumn<QString>("esperada");
        // The two tracks that can be picked are far apart in tempo, 124 and 100, so neither counts
        // as a neighbour of the other. The extra tracks in the rows have no key: they can count as
        // neighbours but cannot be picked.
        const PistaVDJ a = pista(QStringLiteral("/a"), 124, QStringLiteral("8A"), 5);
        const PistaVDJ b = pista(QStringLiteral("/b"), 100, QStringLiteral("8A"), 6);
        // 101 and 94 both count as close to 100 and not to 124, so "/b" wins with two neighbours
        // against none, although "/a" is first in the list.
        QTest::newRow("la de más vecinas")
            << QList<PistaVDJ>{a, b, pista(QStringLiteral("/n1"), 101, QString(), 2), pista(QStringLiteral("/n2"), 94, QString(), 3)}
            << "/b";
        // 126 is close to 124 and 99 is close to 100: one neighbour each, and the list order
        // decides.
        QTest::newRow("empate: la primera")
            << QList<PistaVDJ>{a, b, pista(QStringLiteral("/n1"), 126, QString(), 2), pista(QStringLiteral("/n2"), 99, QString(), 3)}
            << "/a";
        // The same file twice is not a neighbour of itself, and a track without tempo never is.
        QTest::newRow("misma ruta y tempo 0 no cuentan")
            << QList<PistaVDJ>{a, b, pista(QStringLiteral("/b"), 100, QString(), 2), pista(QStringLiteral("/z"), 0, QString(), 1)}
            << "/a";
        // Having no neighbours does not rule a track out. "/x" comes first but its energy of 9
        // makes it ineligible, so "/a" is returned with a count of zero.
        QTest::newRow("una sola, sin vecinas") << QList<PistaVDJ>{pista(QStringLiteral("/x"), 150, QStringLiteral("8A"), 9), a}
                                               << "/a";
        // Energy 7 is already too high, while the 6 in the rows above is accepted when tempo and
        // key are there. Each of these three tracks fails for a different reason.
        QTest::newRow("ninguna elegible")
            << QList<PistaVDJ>{pista(QStringLiteral("/e7"), 124, QStringLiteral("8A"), 7),
                               pista(QStringLiteral("/sinkey"), 124, QString(), 5), pista(QStringLiteral("/sintempo"), 0, QStringLiteral("8A"), 6)}
            << "";
    }
    void pistaDePrueba()
    {
        QFETCH(QList<PistaVDJ>, lista);
        QFETCH(QString, esperada);
        QCOMPARE(ruta(SecuenciaSigmix::pistaDePrueba(lista)), esperada);
    }

    // The two throw-away VirtualDJ folders: rebuilt on every run, written in one call, read back.
    void carpetasDePruebaDeVirtualDJ()
    {
        // The tracks need real files in this home, because the export checks that a track's file
        // exists before listing it.
        HogarTemporal hogar;
        const QString base = hogar.en(QStringLiteral("Sigmix"));
        QList<PistaVDJ> pistas;
        for (int i = 0; i < 3; ++i) {
            const QString r = hogar.en(QStringLiteral("Musica/t%1.mp3").arg(i));
            prueba::escribir(r, "audio");
            pistas << pista(r, 124, QStringLiteral("8A"), 5);
        }
        // What an earlier run left, and another folder that is not the sequence's.
        prueba::escribir(base + QStringLiteral("/vdj-prueba-viejo/MyLists/order"), "viejo\n");
        // This folder has the name of a real library folder and sits beside the test ones. Its
        // content is compared at the end of the first run to show that the rebuild does not reach
        // it.
        prueba::escribir(base + QStringLiteral("/VirtualDJ/MyLists/order"), "centinela\n");
        const SetSigmix set = setDe(pistas);

        // The answer has two heading lines, then one to four lines of the list file, then three
        // closing lines. Six is therefore the least it can hold, and the check comes before any
        // indexing.
        const QStringList lineas = SecuenciaSigmix::aVirtualDJ(base, set);
        QVERIFY2(lineas.size() >= 6, qPrintable(lineas.join(u'\n')));
        QCOMPARE(lineas.at(0), QStringLiteral("a VirtualDJ (prueba): 2 listas \u00B7 3 temas \u00B7 faltan 0"));
        QCOMPARE(lineas.at(1), QStringLiteral("MyLists/Sigmix - qa- Set de prueba.vdjfolder (3 temas):"));
        const QStringList cola = lineas.mid(lineas.size() - 3);
        QCOMPARE(cola, (QStringList{QStringLiteral("MyLists/order: youtube | Sigmix - qa- Set de prueba | "),
                                    QStringLiteral("Playlists/\u2026.m3u (VirtualDJ viejo): 3 rutas"),
                                    QStringLiteral("la lista es XML válido: true")}));
        // At most four lines of the list file, each indented.
        const QStringList archivo = lineas.mid(2, lineas.size() - 5);
        QVERIFY(!archivo.isEmpty() && archivo.size() <= 4);
        for (const QString& l : archivo)
            QVERIFY2(l.startsWith(QStringLiteral("   ")) && l.size() <= 233, qPrintable(l));
        // The leftover MyLists folder must be gone, since the old-style layout is expected to hold
        // its list as an m3u under Playlists. A rebuild that merely wrote over the folder would
        // leave it behind.
        QVERIFY(!QDir(base + QStringLiteral("/vdj-prueba-viejo/MyLists")).exists());
        QVERIFY(QFile::exists(base + QStringLiteral("/vdj-prueba-viejo/Playlists/Sigmix - qa- Set de prueba.m3u")));
        QCOMPARE(prueba::leer(base + QStringLiteral("/VirtualDJ/MyLists/order")), QByteArray("centinela\n"));

        // A second run gives the same lines.
        QCOMPARE(SecuenciaSigmix::aVirtualDJ(base, set), lineas);

        // A track whose file went is left out and counted.
        QVERIFY(QFile::remove(pistas.at(1).ruta));
        // The set still names three tracks; the missing one is found while exporting. The two
        // lists are still written, with 2 tracks and 1 counted as missing.
        const QStringList otra = SecuenciaSigmix::aVirtualDJ(base, set);
        QCOMPARE(otra.at(0), QStringLiteral("a VirtualDJ (prueba): 2 listas \u00B7 2 temas \u00B7 faltan 1"));
        QCOMPARE(otra.at(1), QStringLiteral("MyLists/Sigmix - qa- Set de prueba.vdjfolder (2 temas):"));
        QVERIFY(otra.contains(QStringLiteral("Playlists/\u2026.m3u (VirtualDJ viejo): 2 rutas")));
    }

    // Without any VirtualDJ library: the index wait runs its 1,200 half seconds, the refresh wait
    // none; nothing is measured and no set can be built.
    void sinBiblioteca()
    {
        HogarConNucleo hogar;
        RelojFalso reloj;
        BancoVDJ vdj;
        // The sets part is installed in the program before the shared MisSets is asked for, and
        // its load is awaited before any set is created.
        partes::sets::instalar(hogar.nucleo.programa);
        MisSets& sets = MisSets::shared();
        QVERIFY(prueba::terminar(sets.esperarCarga()));
        // The two names differ in the case of the first letter, which is what decides below
        // whether the sequence deletes a set left from before.
        const SetSigmix viejo = sets.crear(QStringLiteral("qa- De otra vez"), {});
        const SetSigmix mio = sets.crear(QStringLiteral("Qa- mío"), {});
        MiVirtualDJ biblio;
        AnalisisEnergia energia(*vdj.puente, sets);
        Guion guion;
        SecuenciaSigmix secuencia(guion, biblio, energia, sets, hogar.nucleo.nav);

        // Declared before the run because the continuation writes to it by reference, and it has
        // to outlive that call.
        bool termino = false;
        auto corrida = secuencia.correr(QStringLiteral("sigmix-prueba")).then([&termino](bool) { termino = true; });
        // The run goes ahead on its own until its first wait on the clock, so these two lines are
        // there before any time has passed.
        QCOMPARE(guion.lineas().size(), 2);
        QVERIFY2(guion.lineas().at(0).startsWith(QStringLiteral("== fase sigmix-prueba \u00B7 producto vireluna (")),
                 qPrintable(guion.lineas().at(0)));
        QCOMPARE(guion.lineas().at(1), QStringLiteral("ffmpeg del motor: NO ESTÁ"));
        reloj.avanzar(300ms);
        reloj.avanzar(300ms);
        // The full edition shows both sections.
        QCOMPARE(guion.lineas().mid(2), (QStringList{QStringLiteral("Karaoke \u2192 Optional(Vireluna.Seccion.karaoke) "
                                                                    "(debe ser miVirtualDJ)"),
                                                     QStringLiteral("Peticiones \u2192 Optional(Vireluna.Seccion.peticiones) "
                                                                    "(debe ser miVirtualDJ)")}));
        // The library refresh takes real time, not the fake clock's. It must be over before the
        // clock moves, or the refresh wait would use up some of the half seconds counted below.
        QTRY_VERIFY(!biblio.refrescando());
        for (int i = 0; i < SecuenciaSigmix::kEsperasIndice; ++i)
            reloj.avanzar(500ms);
        // After the index wait there is still a second and a half to go: at 1,000 ms the log has
        // its 4 lines, and the next 500 ms bring the fifth.
        reloj.avanzar(1000ms);
        QCOMPARE(guion.lineas().size(), 4);
        reloj.avanzar(500ms);
        QCOMPARE(guion.lineas().size(), 5);
        QCOMPARE(guion.lineas().constLast(), QStringLiteral("biblioteca: 0 pistas \u00B7 fuentes  \u00B7 desconectadas 0"));

        // Nothing to measure: the first poll more than 4 s after asking ends the wait.
        for (int i = 0; i < 4; ++i)
            reloj.avanzar(1s);
        // Polls at 1, 2, 3 and 4 seconds do not end the wait, because 4 is not more than 4. The
        // fifth does, which is why the energy line reports 5 s.
        QCOMPARE(guion.lineas().size(), 5);
        reloj.avanzar(1s);
        QTRY_VERIFY(termino);
        QCOMPARE(guion.lineas().mid(5),
                 (QStringList{QStringLiteral("energía: 0 con medida \u00B7 0 por medir \u00B7 0 sin poder medir \u00B7 5 s"),
                              QStringLiteral("las de más energía:"), QStringLiteral("las de menos energía:"),
                              QStringLiteral("filtros: energía 8\u201310 \u2192 0 \u00B7 energía 1\u20133 \u2192 0 \u00B7 "
                                             "BPM 120\u2013135 \u2192 0"),
                              QStringLiteral("no hay pistas con energía, BPM y key para armar un set"), QStringLiteral("fin")}));
        // An empty library still writes the file, as an empty array.
        QCOMPARE(prueba::leer(appSupport() + QStringLiteral("/sigmix-energia.json")), QByteArray("[]"));
        // The earlier test set went; one named in other letter case stays.
        QVERIFY(!sets.set(viejo.id));
        QVERIFY(sets.set(mio.id));
        // The pending save is awaited before the test's local objects, the temporary home among
        // them, are destroyed.
        QVERIFY(prueba::terminar(sets.esperarGuardado()));
    }
};

// The class declares Q_OBJECT in a .cpp file, so moc's output has to be included here, after the
// class is complete.
VRLN_TEST_MAIN(TstSecuenciaSigmix)
#include "tst_secuenciasigmix.moc"
