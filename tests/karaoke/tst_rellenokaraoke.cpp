/*
 * Drives the karaoke mode, the player and the request list with short scripted steps, then checks
 * which tracks form the filler, which of them played last and what sounds now. The fake server is
 * started once; before each test a new bench is built on it and the mode is switched on, and
 * afterwards the bench goes before the fake web and the temporary home. The table tests turn a row
 * of words into calls through one interpreter, letting the program settle after each. The folder
 * and house playlist tests first prepare a server route or the house queue, then look at where the
 * filler starts.
 */
#include "banco_karaoke.h"

#include "home/playlistsvireluna.h"
#include "support/direcciones.h"
#include "support/entorno.h"
#include "support/servicio_peticiones.h"

#include <QJsonArray>
#include <QTest>

#include <memory>

namespace {

using SP = ServicioPeticionesFalso;

QString s(const char* t)
{
    return QString::fromUtf8(t);
}

// "a,k2,c": tracks by id; those starting with "k" are karaokes.
QList<Tema> temas(const QString& ids)
{
    QList<Tema> r;
    // Skipping empty parts makes an empty text an empty list. Without it "directo:" would give one
    // track with an empty id.
    for (const QString& id : ids.split(u',', Qt::SkipEmptyParts))
        r << prueba::temaKaraoke(id, id.startsWith(u'k'));
    return r;
}

// The reverse of temas: ids in list order, so that one string comparison checks both content and
// order.
QString ids(const QList<Tema>& lista)
{
    QStringList r;
    for (const Tema& t : lista)
        r << t.id;
    return r.join(u',');
}

const QString kTracks = QStringLiteral("/wp-json/vrln/v1/vdj/tracks");

} // namespace

// The filler between karaoke turns: chosen from what plays, a pool folder or a house playlist;
// where it picks up after a turn; and what the player is told it plays.
class TstRellenoKaraoke : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<SP> m_web;
    std::unique_ptr<BancoKaraoke> m_k;

    // These references point into m_k, so they hold only between init and cleanup.
    ModoKaraoke& modo() { return m_k->modo; }
    Reproductor& rep() { return m_k->b.rep; }
    QString suena() { return rep().actual() ? rep().actual()->id : QString(); }
    // An empty text stands for no filler, for a filler whose temas() is null and for an empty
    // list. Tests that must tell them apart look at modo().relleno() itself.
    QString relleno()
    {
        const QList<Tema>* l = modo().relleno() ? modo().relleno()->temas() : nullptr;
        return l ? ids(*l) : QString();
    }

    // One queued karaoke turn, A, whose track is k1.
    void singerA()
    {
        // The fake web and the local list get the same state, so both know the turn. The track is
        // assigned once A is in the list.
        m_web->estado = SP::noche({SP::peticion(s("A"), s("en_cola"), s("karaoke"), {{s("orden"), 1}})});
        m_k->b.pet.aplicar(m_web->estado);
        m_k->b.pet.asignarPista(s("A"), prueba::temaKaraoke(s("k1")));
    }

    // Runs one "verb:argument" step. Everything after the first colon is the argument, and a step
    // without a colon has an empty one.
    void paso(const QString& p)
    {
        const QString que = p.section(u':', 0, 0);
        const QString arg = p.section(u':', 1);
        if (que == s("sonar")) {
            // "a,b,c@b": b plays within the list.
            const QList<Tema> lista = temas(arg.section(u'@', 0, 0));
            rep().tocar(temas(arg.section(u'@', 1)).first(), lista);
        } else if (que == s("tocar")) {
            // The first track plays and the whole argument is the player's list, so "tocar:c"
            // leaves the player a list of c alone, whatever the filler holds.
            rep().tocar(temas(arg).first(), temas(arg));
        } else if (que == s("directo")) {
            modo().setRelleno(ModoKaraoke::Relleno{s("Lista"), temas(arg)});
        } else if (que == s("deLoQueSuena")) {
            modo().rellenoDeLoQueSuena();
        } else if (que == s("reanudar")) {
            modo().reanudarRelleno();
        } else if (que == s("turnoA")) {
            singerA();
            // The request is looked up after singerA, so it is the one with k1 assigned.
            modo().ponerKaraoke(prueba::peticionDe(m_k->b.pet.lista(), s("A")));
        } else if (que == s("fin")) {
            m_k->medio().terminar();
        } else {
            QFAIL(qPrintable(s("paso desconocido: ") + p));
        }
        // Each step is left to settle before the next, so a script does not depend on how fast the
        // program reacts.
        prueba::asentarKaraoke();
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(prueba::arrancarServicio(m_servicio)); }
    void init()
    {
        QVERIFY(prueba::nuevaNocheKaraoke(m_servicio, m_hogar, m_web, m_k));
        modo().setActivo(true);
    }
    void cleanup()
    {
        // Waits for all four server turns to be free, so that no request of this test is still
        // running when its bench is destroyed.
        QTRY_COMPARE(TurnosServidor::shared().libres(), 4);
        m_k.reset();
        m_web.reset();
        m_hogar.reset();
    }

    void listas_data()
    {
        QTest::addColumn<QString>("pasos");
        QTest::addColumn<QString>("relleno");
        // Position in the filler list of the last filler track played; -1 while none of that list
        // has played.
        QTest::addColumn<int>("ultimo");
        QTest::addColumn<QString>("suena");
        // The index counts in the filtered list: c is third in a,k2,c but, once k2 is dropped, it
        // is at 1.
        QTest::newRow("lo que suena, sin sus karaokes")
            << s("sonar:a,k2,c@c deLoQueSuena") << s("a,c") << 1 << s("c");
        // Playing b sets the index to 1, k1 leaves it there, and the end of k1 moves on to 2,
        // which is c. A second end, in the next row, wraps round to 0.
        QTest::newRow("turno en medio de b: luego c")
            << s("directo:a,b,c sonar:a,b,c@b turnoA fin") << s("a,b,c") << 2 << s("c");
        QTest::newRow("turno en medio de b: tras c, a")
            << s("directo:a,b,c sonar:a,b,c@b turnoA fin fin") << s("a,b,c") << 0 << s("a");
        QTest::newRow("el DJ toca c a mano") << s("directo:a,b,c tocar:c") << s("a,b,c") << 2 << s("c");
        QTest::newRow("después de c a mano se reanuda con a")
            << s("directo:a,b,c tocar:c reanudar") << s("a,b,c") << 0 << s("a");
        // A track is found by its first place: of a at 0 and at 2, the index takes 0.
        QTest::newRow("tema repetido: su primera vez") << s("directo:a,b,a,c tocar:a") << s("a,b,a,c") << 0 << s("a");
        QTest::newRow("el último vuelve al primero") << s("directo:x,y,z sonar:x,y,z@z fin") << s("x,y,z") << 0 << s("x");
        QTest::newRow("en medio sigue el reproductor") << s("directo:x,y,z sonar:x,y,z@x fin") << s("x,y,z") << 1 << s("y");
        QTest::newRow("un karaoke no cambia el índice") << s("directo:a,b sonar:a,b@b turnoA") << s("a,b") << 1 << s("k1");
        // The index follows tracks that start while the filler is set. Here b was already playing
        // and is not in x,y, so it stays at -1.
        QTest::newRow("asignado directamente: sin cambio") << s("sonar:a,b@b directo:x,y") << s("x,y") << -1 << s("b");
        // With no filler to go on with, the player still holds k1 after it ends, and b never gave
        // an index because the list is empty.
        QTest::newRow("lista vacía: nada suena") << s("directo: sonar:a,b@b turnoA fin") << QString() << -1 << s("k1");
    }
    void listas()
    {
        QFETCH(QString, pasos);
        QFETCH(QString, relleno);
        QFETCH(int, ultimo);
        QFETCH(QString, suena);
        for (const QString& p : pasos.split(u' ')) {
            paso(p);
            // QFAIL returns only from paso, so the script has to be stopped here.
            if (QTest::currentTestFailed())
                return;
        }
        QCOMPARE(this->relleno(), relleno);
        QCOMPARE(modo().ultimoRelleno(), ultimo);
        QCOMPARE(this->suena(), suena);
    }

    // Choosing what plays needs at least one track that is not a karaoke. With nothing playing, or
    // only k1, it shows the same note and keeps the earlier filler.
    void nadaQueEscoger()
    {
        const QList<Tema> antes = temas(s("x,y"));
        modo().setRelleno(ModoKaraoke::Relleno{s("Antes"), antes});
        NotasVistas notas(m_k->b.nucleo.avisos);
        // Nothing plays; then only a karaoke plays.
        modo().rellenoDeLoQueSuena();
        rep().tocar(temas(s("k1")).first(), temas(s("k1")));
        modo().rellenoDeLoQueSuena();
        const QString nota = s("No está sonando ninguna lista. Pon a sonar la que quieras y vuelve a escogerla.");
        QCOMPARE(notas.notas, QStringList({nota, nota}));
        QCOMPARE(modo().relleno()->nombre, s("Antes"));
    }

    void origenes()
    {
        // The list's own name when the player has an origin.
        rep().tocar(temas(s("a")).first(), temas(s("a,b")), false, false,
                    OrigenSonido{Seccion::de(Seccion::Caso::karaoke), std::nullopt, s("Mi lista")});
        modo().rellenoDeLoQueSuena();
        QCOMPARE(modo().relleno()->nombre, s("Mi lista"));
        // a was playing, at 0 of a,b, so resuming goes on to b. The origin shown is then built
        // from the filler's name, and a karaoke turn puts its own in its place.
        modo().reanudarRelleno();
        QCOMPARE(suena(), s("b"));
        QCOMPARE(rep().origen(),
                 OrigenSonido({Seccion::de(Seccion::Caso::peticiones), std::nullopt, s("Relleno · Mi lista")}));
        singerA();
        modo().ponerKaraoke(prueba::peticionDe(m_k->b.pet.lista(), s("A")));
        QCOMPARE(suena(), s("k1"));
        QCOMPARE(rep().origen(), OrigenSonido({Seccion::de(Seccion::Caso::peticiones), std::nullopt, s("Karaoke")}));
    }

    // A folder replaces the filler only when the answer leaves at least one track that is not a
    // karaoke. In the other rows x must stay.
    void carpeta_data()
    {
        QTest::addColumn<int>("estado");
        QTest::addColumn<QString>("respuesta");
        QTest::addColumn<QString>("relleno");
        QTest::newRow("sin sus karaokes") << 200 << s("a,k2,c") << s("a,c");
        QTest::newRow("solo karaokes") << 200 << s("k1,k2") << s("x");
        QTest::newRow("vacía") << 200 << QString() << s("x");
        QTest::newRow("falla") << 500 << QString() << s("x");
    }
    void carpeta()
    {
        QFETCH(int, estado);
        QFETCH(QString, respuesta);
        QFETCH(QString, relleno);
        QJsonArray tracks;
        for (const Tema& t : temas(respuesta))
            tracks.append(QJsonObject{{s("id"), t.id}, {s("title"), t.titulo}, {s("artist"), t.artista},
                                      {s("genre"), t.genero}});
        m_servicio.ruta(s("GET"), kTracks, RespuestaFalsa::json({{s("tracks"), tracks}}, estado));
        NotasVistas notas(m_k->b.nucleo.avisos);
        modo().setRelleno(ModoKaraoke::Relleno{s("Antes"), temas(s("x"))});
        // Playing x sets the index to 0. That way the refused rows can show that the index was
        // left alone, and the accepted row that it went back to -1.
        rep().tocar(temas(s("x")).first(), temas(s("x")));
        prueba::asentarKaraoke();
        QCOMPARE(modo().ultimoRelleno(), 0);
        CarpetaPool crate;
        crate.id = s("@crate:7");
        crate.nombre = s("Mi crate");
        crate.cuantos = 3;
        modo().rellenoCarpeta(crate);
        // The filler there was stays until the answer.
        QCOMPARE(this->relleno(), s("x"));
        QTRY_COMPARE(m_servicio.recibidasEn(kTracks).size(), 1);
        prueba::asentarKaraoke();
        const PeticionRecibida pedida = m_servicio.ultima(kTracks);
        // The folder's id travels in the genre field. It is decoded fully before comparing because
        // it holds "@" and ":".
        QCOMPARE(pedida.consulta.queryItemValue(s("genero"), QUrl::FullyDecoded), s("@crate:7"));
        QCOMPARE(pedida.consulta.queryItemValue(s("limit")), s("200"));
        QVERIFY(!pedida.consulta.hasQueryItem(s("q")));
        QCOMPARE(this->relleno(), relleno);
        if (relleno == s("x")) {
            QCOMPARE(notas.notas, QStringList{s("«Mi crate» no tiene temas que se puedan tocar ahora.")});
            QCOMPARE(modo().relleno()->nombre, s("Antes"));
            QCOMPARE(modo().ultimoRelleno(), 0);
        } else {
            QCOMPARE(modo().relleno()->nombre, s("Mi crate"));
            QCOMPARE(modo().ultimoRelleno(), -1);
        }
        // The server is shared by all the tests, so the route must not keep this row's answer.
        m_servicio.ruta(s("GET"), kTracks, RespuestaFalsa::json({}, 404));
    }

    // A house playlist picks up in the house queue's own order, after the track it played last.
    void playlistDeLaCasa_data()
    {
        // The queue: the playlist's index (-1: none, 1: another playlist), its start, the steps taken.
        QTest::addColumn<int>("enCola");
        QTest::addColumn<int>("avances");
        QTest::addColumn<int>("desde");
        // Order [2, 3, 0, 1]: after position 1 comes entry 0, after position 3 entry 2.
        QTest::newRow("tras la posición 1") << 0 << 1 << 0;
        // Starting at entry 2, three steps reach the last position, entry 1; the next position is
        // the first again, entry 2.
        QTest::newRow("tras la última posición vuelve a la primera") << 0 << 3 << 2;
        // When the queue plays another playlist, or nothing, there is no place to pick up from,
        // and the filler starts at entry 0.
        QTest::newRow("la cola toca otra playlist") << 1 << 1 << 0;
        QTest::newRow("la cola no toca nada") << -1 << 0 << 0;
    }
    void playlistDeLaCasa()
    {
        QFETCH(int, enCola);
        QFETCH(int, avances);
        QFETCH(int, desde);
        const QList<PlaylistVireluna> casa = playlistsVireluna();
        QVERIFY(casa.size() >= 2);
        PlaylistVireluna pl = casa.at(0);
        pl.temas = itemsDe({{s("A1"), s("t0")}, {s("A2"), s("t1")}, {s("A3"), s("t2")}, {s("A4"), s("t3")}});
        PlaylistVireluna otra = casa.at(1);
        otra.temas = pl.temas;
        // Each queue text resolves to a track with that text as its id, so suena() tells which
        // entry plays: t0 is entry 0.
        for (const QString& t : {s("t0"), s("t1"), s("t2"), s("t3")})
            m_k->res.temas.insert(t, prueba::temaKaraoke(t, false));
        if (enCola >= 0) {
            m_k->cola.tocar(enCola == 0 ? pl : otra, 2, false);
            prueba::asentarKaraoke();
            QCOMPARE(m_k->cola.orden(), QList<int>({2, 3, 0, 1}));
            for (int i = 0; i < avances; ++i)
                m_k->cola.marcarAvance();
        }
        modo().rellenoVireluna(pl);
        QCOMPARE(modo().relleno()->nombre, pl.titulo);
        modo().reanudarRelleno();
        prueba::asentarKaraoke();
        // Resuming hands the playlist to the house queue itself, even when it was playing another
        // one or nothing, and its order then begins at the expected entry.
        QCOMPARE(m_k->cola.pl(), std::optional<PlaylistVireluna>(pl));
        QCOMPARE(m_k->cola.orden().first(), desde);
        QTRY_COMPARE(suena(), s("t%1").arg(desde));
        // Whatever the queue plays for it is filler; choosing what plays keeps the house playlist.
        QVERIFY(modo().esRelleno(*rep().actual()));
        // The filler is removed first, so the one found below can only have come from what the
        // queue is playing.
        modo().setRelleno(std::nullopt);
        modo().rellenoDeLoQueSuena();
        QVERIFY(modo().relleno() && modo().relleno()->vireluna());
        QCOMPARE(modo().relleno()->nombre, pl.titulo);
    }
};

QTEST_MAIN(TstRellenoKaraoke)
#include "tst_rellenokaraoke.moc"
