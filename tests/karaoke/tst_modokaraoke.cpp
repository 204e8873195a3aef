/*
 * Plays scripted karaoke nights and checks who sings, who gets marked and what comes next. A table
 * row holds a queue and a list of steps as short strings; `ponerPeticiones` turns the first into
 * requests, `paso` runs the second one at a time, and `turnos` compares the outcome. The service's
 * state lives in `m_web->estado`: helpers edit it and then hand it to the requests model. The mode
 * reacts after a change has returned, so events are settled before results are read. Separate
 * tests cover the switch, the restored state, a director outliving its mode, signal order and
 * crossfades.
 */
#include "banco_karaoke.h"

#include "app/claves.h"
#include "support/banco_vdj.h"
#include "support/direcciones.h"
#include "support/entorno.h"
#include "support/servicio_peticiones.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSettings>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;

namespace {

using SP = ServicioPeticionesFalso;

QString s(const char* t)
{
    return QString::fromUtf8(t);
}

// The song each test singer asked for: what VirtualDJ's deck shows when it plays it.
QString cancionDe(const QString& id)
{
    // The VirtualDJ rows depend on these titles: "vdj:Amapola" finds A only because A's request
    // was created with that title.
    static const QHash<QString, QString> canciones{{s("A"), s("Amapola")}, {s("B"), s("Bolero")},
                                                   {s("C"), s("Caramelo")}, {s("D"), s("Delfin")},
                                                   {s("S"), s("Sirena")}};
    // An id outside the table serves as its own title.
    return canciones.value(id, id);
}

// Nobody reads as an empty string, which is how the table writes "no turn".
QString idDe(const std::optional<Peticion>& p)
{
    return p ? p->id : QString();
}

// Joined by spaces to match the `siguientes` column, as in "B C".
QString idsDe(const QList<Peticion>& lista)
{
    QStringList r;
    for (const Peticion& p : lista)
        r << p.id;
    return r.join(u' ');
}

} // namespace

// Karaoke mode's turns on the real player (fake media) and the real requests model (fake
// service): who sings, who is marked played, what plays after, on the player and on VirtualDJ.
class TstModoKaraoke : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    // Declared in building order, so destruction in reverse matches what `cleanup` does by hand.
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<SP> m_web;
    std::unique_ptr<BancoKaraoke> m_k;
    // Stays null until a "vdj" step asks for it.
    std::unique_ptr<BancoVDJ> m_vdj;

    // Looked up through `m_k` on each call, so after a test rebuilds the bench these reach the new
    // one. A reference kept from before the rebuild would dangle.
    ModoKaraoke& modo() { return m_k->modo; }
    Peticiones& pet() { return m_k->b.pet; }
    Reproductor& rep() { return m_k->b.rep; }
    // A copy taken at the time of the call: later changes to the list need a new call.
    Peticion de(const QString& id) { return prueba::peticionDe(pet().lista(), id); }
    // Reads what the service received, not what the model believes, so a mark that was never sent
    // does not count. Each request adds its whole `ids` field as one entry.
    QStringList marcadas() const
    {
        QStringList r;
        for (const PeticionRecibida& p : m_web->acciones(s("marcar"))) {
            if (p.campo(s("estado")) == s("tocada"))
                r << p.campo(s("ids"));
        }
        return r;
    }

    // Requests as "A:k1 B C:k3": queued karaoke turns in that order, each with its track if given.
    void ponerPeticiones(const QString& texto)
    {
        QJsonArray lista;
        QHash<QString, QString> pistas;
        int orden = 0;
        for (const QString& parte : texto.split(u' ', Qt::SkipEmptyParts)) {
            const QStringList idPista = parte.split(u':');
            const QString id = idPista.first();
            lista.append(SP::peticion(id, s("en_cola"), s("karaoke"),
                                      {{s("titulo"), cancionDe(id)}, {s("nombre"), id}, {s("orden"), ++orden}}));
            // Tracks are set aside here because they can be assigned only once `aplicar` has put
            // the requests in the model.
            if (idPista.size() > 1)
                pistas.insert(id, idPista.at(1));
        }
        m_web->estado = SP::noche(lista);
        pet().aplicar(m_web->estado);
        // A QHash has no fixed order, so a row cannot count on one request getting its track
        // before another.
        for (auto it = pistas.cbegin(); it != pistas.cend(); ++it)
            pet().asignarPista(it.key(), prueba::temaKaraoke(it.value()));
    }

    // A request joins the queue at its end.
    void llega(const QString& id)
    {
        QJsonArray lista = m_web->estado.value(s("peticiones")).toArray();
        // Order 50 lies beyond the 1, 2, 3... that `ponerPeticiones` gives out, which puts the
        // newcomer last as long as the rows stay short.
        lista.append(SP::peticion(id, s("en_cola"), s("karaoke"),
                                  {{s("titulo"), cancionDe(id)}, {s("nombre"), id}, {s("orden"), 50}}));
        // `toArray` gave a copy, so the longer list has to be written back before it is applied.
        m_web->estado.insert(s("peticiones"), lista);
        pet().aplicar(m_web->estado);
    }

    // Ids are separated by commas because spaces already separate the steps. Those starting with
    // "k" are built with true and the rest, such as "x" and "y", with false: the rows use these as
    // other music.
    static QList<Tema> temasDe(const QString& ids)
    {
        QList<Tema> r;
        for (const QString& id : ids.split(u',', Qt::SkipEmptyParts))
            r << prueba::temaKaraoke(id, id.startsWith(u'k'));
        return r;
    }

    // VirtualDJ's deck on air takes a file whose title is `titulo`.
    void enVDJ(const QString& titulo)
    {
        // The path is made from the title, so a different title is also a different file; the row
        // with "Amapola en vivo" needs that.
        const QJsonObject deck = PluginVDJFalso::deck(1, titulo, {}, s("/vdj/") + titulo + s(".mp4"), true, 1, 200);
        const QJsonObject estado = PluginVDJFalso::estado(s("1.3.2"), {deck, PluginVDJFalso::deck(2)});
        // The first "vdj" step builds and connects the bridge; later ones only change what the
        // deck shows.
        if (!m_vdj) {
            m_vdj = std::make_unique<BancoVDJ>();
            QVERIFY(m_vdj->escucha);
            // Connected before the bridge starts, so the song already on the deck at that moment
            // is reported to the mode too.
            connect(m_vdj->puente.get(), &PuenteVDJ::empezoEnAire, &modo(), &ModoKaraoke::vdjEmpezo);
            m_vdj->plugin.fijarEstado(estado);
            m_vdj->puente->arrancar();
            m_vdj->procesos.simular(PuenteVDJ::bundle, true);
            QCOMPARE(m_vdj->asentar(), 0);
            QVERIFY(m_vdj->puente->conectado());
            return;
        }
        m_vdj->plugin.fijarEstado(estado);
        // The bridge looks at what is on air on its slow tick.
        for (int i = 0; i < 30; ++i) {
            // Thirty steps of 34 ms add up to 1020 ms. Settling after each one lets the work it
            // started finish before time moves again.
            m_k->b.reloj.avanzar(34ms);
            QCOMPARE(m_vdj->asentar(), 0);
        }
    }

    // One step of a night, as the table writes it.
    void paso(const QString& p)
    {
        // Split at the first colon only: "poner:A" gives "poner" and "A", while "fin" has an empty
        // argument.
        const QString que = p.section(u':', 0, 0);
        const QString arg = p.section(u':', 1);
        if (que == s("poner")) {
            modo().ponerKaraoke(de(arg));
        } else if (que == s("fin")) {
            // The media reaches its end by itself, unlike "saltar", which asks the player for the
            // next track.
            m_k->medio().terminar();
        } else if (que == s("saltar")) {
            rep().siguiente();
        } else if (que == s("tocar")) {
            // Goes straight to the player, as when the DJ picks a track: the mode has to work out
            // whose turn it is. The track is alone in its list, so the list offers nothing to
            // follow it.
            const Tema t = prueba::temaKaraoke(arg);
            rep().tocar(t, QList<Tema>{t});
        } else if (que == s("lista")) {
            // "x,y,z@y": y plays within the list; the first one without "@".
            const QList<Tema> lista = temasDe(arg.section(u'@', 0, 0));
            const QString cual = arg.section(u'@', 1);
            rep().tocar(cual.isEmpty() ? lista.first() : prueba::temaKaraoke(cual, false), lista);
        } else if (que == s("relleno")) {
            modo().setRelleno(ModoKaraoke::Relleno{s("Relleno"), temasDe(arg)});
        } else if (que == s("buscar")) {
            pet().setBuscandoPara(de(arg));
        } else if (que == s("vdj")) {
            // Underscores stand for spaces, which would split the step: "Amapola_en_vivo" becomes
            // "Amapola en vivo".
            enVDJ(QString(arg).replace(u'_', u' '));
        } else if (que == s("terminar")) {
            modo().terminar(de(arg));
        } else if (que == s("llega")) {
            llega(arg);
        } else if (que == s("off")) {
            modo().setActivo(false);
        } else {
            // A misspelt step must fail, or its row could pass without having done what it says.
            QFAIL(qPrintable(s("paso desconocido: ") + p));
        }
        // Lets the reactions to this step finish, so the next step starts from their result.
        prueba::asentarKaraoke();
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(prueba::arrancarServicio(m_servicio)); }
    void init()
    {
        QVERIFY(prueba::nuevaNocheKaraoke(m_servicio, m_hogar, m_web, m_k));
        // Tests start with the mode on; those that need it off switch it themselves.
        modo().setActivo(true);
    }
    void cleanup()
    {
        // The turns are shared by the whole process, so all four must be free again before the
        // fakes go, or one test's pending request would reach into the next.
        QTRY_COMPARE(TurnosServidor::shared().libres(), 4);
        if (m_vdj)
            m_vdj->cerrarVDJ(true);
        // The bridge goes first because its signal is connected to the mode inside `m_k`.
        m_vdj.reset();
        m_k.reset();
        m_web.reset();
        m_hogar.reset();
    }

    // An empty cell means nobody or nothing, except in `pista`, where it means the track is not
    // checked. A "*" in `precarga` also leaves that value unchecked.
    void turnos_data()
    {
        QTest::addColumn<QString>("peticiones");
        QTest::addColumn<QString>("pasos");
        // Ids marked played at the service, in order.
        QTest::addColumn<QString>("marcadas");
        // The player's track and whether it sounds; the track preloaded next.
        QTest::addColumn<QString>("suena");
        QTest::addColumn<bool>("sonando");
        QTest::addColumn<QString>("precarga");
        QTest::addColumn<QString>("actual");
        // Differs from `actual` on VirtualDJ: there A can be the current singer while this stays
        // empty, as the player here has no turn under way.
        QTest::addColumn<QString>("enCurso");
        QTest::addColumn<QString>("siguientes");
        // Stays true in the silence after a karaoke, while k1 is still the player's track, and is
        // true for a karaoke without a request.
        QTest::addColumn<bool>("cantando");
        // "S:k7": the request's track afterwards.
        QTest::addColumn<QString>("pista");

        // B has no track, so C is taken, yet B keeps first place in the queue. Nothing is
        // preloaded because B is the only one left.
        QTest::newRow("A termina: C empieza, B sin pista sigue primera")
            << s("A:k1 B C:k3") << s("poner:A fin") << s("A") << s("k3") << true << QString() << s("C") << s("C")
            << s("B") << true << QString();
        QTest::newRow("turno puesto: el siguiente listo queda precargado")
            << s("A:k1 B C:k3") << s("poner:A") << QString() << s("k1") << true << s("k3") << s("A") << s("A")
            << s("B C") << true << QString();
        // k1 has just sounded, so B is passed over and C sings k3. Once k3 is playing, k1 no
        // longer repeats the current track and is preloaded for B.
        QTest::newRow("en cola con el mismo tema que acaba de sonar: se salta")
            << s("A:k1 B:k1 C:k3") << s("poner:A fin") << s("A") << s("k3") << true << s("k1") << s("C")
            << s("C") << s("B") << true << QString();
        QTest::newRow("nadie listo ni relleno tras un karaoke: silencio")
            << s("A:k1 B") << s("poner:A fin") << s("A") << s("k1") << false << QString() << QString() << QString()
            << s("B") << true << QString();
        // The end of k1 already closed A's turn, so the skip has no turn to close: A is not marked
        // twice and B is not marked at all.
        QTest::newRow("tras el silencio, saltar no marca a quien no cantó")
            << s("A:k1 B") << s("poner:A fin saltar") << s("A") << s("k1") << false << QString() << QString()
            << QString() << s("B") << true << QString();
        QTest::newRow("nadie listo tras otra música: sigue su lista")
            << s("B") << s("lista:x,y fin") << QString() << s("y") << true << QString() << QString() << QString()
            << s("B") << false << QString();
        // The skip would lead to y, but A is ready and goes ahead of the list. Nobody is marked,
        // since x was no one's turn.
        QTest::newRow("otra música y alguien listo: su turno")
            << s("A:k1") << s("lista:x,y saltar") << QString() << s("k1") << true << QString() << s("A") << s("A")
            << QString() << true << QString();
        QTest::newRow("karaoke del DJ sin peticiones")
            << QString() << s("tocar:k9") << QString() << s("k9") << true << QString() << QString() << QString()
            << QString() << true << QString();
        // No request has k9, so the turn falls to A, the first in the queue.
        QTest::newRow("karaoke del DJ con cola: la primera canta")
            << s("A B") << s("tocar:k9") << QString() << s("k9") << true << QString() << s("A") << s("A") << s("B")
            << true << QString();
        QTest::newRow("karaoke del DJ con cola: al terminar se marca")
            << s("A B") << s("tocar:k9 fin") << s("A") << s("k9") << false << QString() << QString() << QString()
            << s("B") << true << QString();
        // Whose turn it is gets settled when k9 starts, with the queue empty. D arrives later and
        // must not inherit it.
        QTest::newRow("quien llega durante un karaoke sin petición no se marca")
            << QString() << s("tocar:k9 llega:D fin") << QString() << s("k9") << false << QString() << QString()
            << QString() << s("D") << true << QString();
        // Putting B names the request itself, so A is not chosen for being first with the same k1.
        // A's track is not preloaded either, as it is the one playing.
        QTest::newRow("mismo tema en dos peticiones: el turno es de la puesta")
            << s("A:k1 B:k1") << s("poner:B") << QString() << s("k1") << true << QString() << s("B") << s("B")
            << s("A") << true << QString();
        QTest::newRow("mismo tema en dos peticiones: se marca la puesta")
            << s("A:k1 B:k1") << s("poner:B fin") << s("B") << s("k1") << false << QString() << QString()
            << QString() << s("A") << true << QString();
        // The request being searched for wins over the queue order and keeps k7 as its track.
        QTest::newRow("buscada: el karaoke hallado pasa a ser suyo")
            << s("S A:k2") << s("buscar:S tocar:k7") << QString() << s("k7") << true << s("k2") << s("S") << s("S")
            << s("A") << true << s("S:k7");
        // A already had k7, so the turn is A's; S still receives the track but goes on waiting.
        QTest::newRow("buscada, pero otra ya tenía ese tema")
            << s("S A:k7") << s("buscar:S tocar:k7") << QString() << s("k7") << true << QString() << s("A")
            << s("A") << s("S") << true << s("S:k7");
        QTest::newRow("VirtualDJ: carga la de A")
            << s("A B") << s("vdj:Amapola") << QString() << QString() << false << QString() << s("A") << QString()
            << s("B") << true << QString();
        // A new file that still matches A continues the same turn: nothing is marked.
        QTest::newRow("VirtualDJ: otro archivo de A la deja pendiente")
            << s("A B") << s("vdj:Amapola vdj:Amapola_en_vivo") << QString() << QString() << false << QString()
            << s("A") << QString() << s("B") << true << QString();
        // "Nada" matches no request, so A is marked and no new turn opens, even with B waiting.
        QTest::newRow("VirtualDJ: otra canción cierra el turno de A")
            << s("A B") << s("vdj:Amapola vdj:Nada") << s("A") << QString() << false << QString() << QString()
            << QString() << s("B") << false << QString();
        QTest::newRow("terminar en VirtualDJ")
            << s("A B") << s("vdj:Amapola terminar:A") << s("A") << QString() << false << QString() << QString()
            << QString() << s("B") << false << QString();
        QTest::newRow("terminar a quien canta aquí: sigue el próximo")
            << s("A:k1 B:k2") << s("poner:A terminar:A") << s("A") << s("k2") << true << QString() << s("B")
            << s("B") << QString() << true << QString();
        // The player keeps a preload it has no replacement for (the director decides what plays).
        QTest::newRow("terminar a quien espera")
            << s("A:k1 B:k2") << s("poner:A terminar:B") << s("B") << s("k1") << true << s("*") << s("A")
            << s("A") << QString() << true << QString();
        // With no director, k1 ends like any track: A is not marked and B's k2 does not start.
        QTest::newRow("apagado: el karaoke suena como un tema y no se marca")
            << s("A:k1 B:k2") << s("off tocar:k1 fin") << QString() << s("k1") << false << QString() << s("A")
            << s("A") << s("B") << true << QString();
        // Switching off drops A's turn, so the later change of song finds nothing to mark and both
        // stay queued.
        QTest::newRow("apagado: VirtualDJ olvida el turno sin marcarlo")
            << s("A B") << s("vdj:Amapola off vdj:Nada") << QString() << QString() << false << QString()
            << QString() << QString() << s("A B") << false << QString();
    }
    void turnos()
    {
        QFETCH(QString, peticiones);
        QFETCH(QString, pasos);
        QFETCH(QString, marcadas);
        QFETCH(QString, suena);
        QFETCH(bool, sonando);
        QFETCH(QString, precarga);
        QFETCH(QString, actual);
        QFETCH(QString, enCurso);
        QFETCH(QString, siguientes);
        QFETCH(bool, cantando);
        QFETCH(QString, pista);
        ponerPeticiones(peticiones);
        prueba::asentarKaraoke();
        // Empty parts are kept, so a row without steps would fail as an unknown step: each row
        // needs at least one.
        for (const QString& p : pasos.split(u' ')) {
            paso(p);
            // A failed check inside `paso` returns only from `paso`; without this the remaining
            // steps would run on a broken night.
            if (QTest::currentTestFailed())
                return;
        }
        // `this->` is needed because the fetched column hides the method of the same name.
        QCOMPARE(this->marcadas().join(u' '), marcadas);
        QCOMPARE(rep().actual() ? rep().actual()->id : QString(), suena);
        QCOMPARE(rep().sonando(), sonando);
        if (precarga != s("*"))
            QCOMPARE(rep().temaPrecargado() ? rep().temaPrecargado()->id : QString(), precarga);
        QCOMPARE(idDe(modo().actual()), actual);
        QCOMPARE(idDe(modo().enCurso()), enCurso);
        QCOMPARE(idsDe(modo().siguientes()), siguientes);
        // The next to be called is the first in line even without a track, such as B in the first
        // row.
        QCOMPARE(idDe(modo().proximoALlamar()), siguientes.section(u' ', 0, 0));
        QCOMPARE(modo().cantando(), cantando);
        // "S:k7" names the request and the track it must hold; the search must also be over.
        if (!pista.isEmpty()) {
            const std::optional<Tema> t = de(pista.section(u':', 0, 0)).tema();
            QCOMPARE(t ? t->id : QString(), pista.section(u':', 1));
            QVERIFY(!pet().buscandoPara());
        }
        // The director is there exactly while the mode is on.
        QCOMPARE(rep().director.has_value(), modo().activo());
    }

    // --- The switch -------------------------------------------------------------------------------

    void encender_data()
    {
        // Karaoke on the public page as the service says, the mode before, the value set.
        QTest::addColumn<bool>("enPagina");
        QTest::addColumn<bool>("antes");
        QTest::addColumn<bool>("nuevo");
        // The "config" sent, empty for none.
        QTest::addColumn<QString>("config");
        QTest::newRow("encender, la página no tenía karaoke") << false << false << true << s("{\"karaoke\":1}");
        QTest::newRow("encender, la página ya lo tenía") << true << false << true << QString();
        QTest::newRow("apagar") << true << true << false << s("{\"karaoke\":0,\"musica\":1}");
        QTest::newRow("apagar, la página ya no lo tenía") << false << true << false << QString();
        // The page disagrees here, but the mode's value does not change, so nothing is sent to
        // correct it.
        QTest::newRow("encendido otra vez: nada") << false << true << true << QString();
    }
    void encender()
    {
        QFETCH(bool, enPagina);
        QFETCH(bool, antes);
        QFETCH(bool, nuevo);
        QFETCH(QString, config);
        const auto pagina = [this](bool karaoke) {
            m_web->estado = SP::noche({});
            m_web->estado.insert(s("config"), QJsonObject{{s("karaoke"), karaoke ? 1 : 0}});
            pet().aplicar(m_web->estado);
            QCOMPARE(pet().config().karaoke, karaoke);
        };
        // The mode reaches its starting value with the page already agreeing: nothing sent.
        pagina(antes);
        modo().setActivo(antes);
        prueba::asentarKaraoke();
        pagina(enPagina);
        // Drops what `init` and the preparation sent, so the count below covers only the switch
        // under test.
        m_servicio.olvidarRecibidas();
        modo().setActivo(nuevo);
        prueba::asentarKaraoke();
        QCOMPARE(QSettings().value(s("pantallaKaraoke")).toBool(), nuevo);
        QCOMPARE(rep().director.has_value(), nuevo);
        const QList<PeticionRecibida> enviadas = m_web->acciones(s("config"));
        QCOMPARE(enviadas.size(), config.isEmpty() ? 0 : 1);
        // Compared as parsed JSON, so key order and spacing do not matter. The guard also keeps
        // `first()` away from an empty list.
        if (!config.isEmpty())
            QCOMPARE(QJsonDocument::fromJson(enviadas.first().campo(s("config")).toUtf8()),
                     QJsonDocument::fromJson(config.toUtf8()));
    }

    // The mode comes back as it was left, its director steering before any track plays.
    void vuelveComoQuedo()
    {
        modo().setActivo(true);
        prueba::asentarKaraoke();
        // The old bench is gone before the new one is built, so only the stored setting can carry
        // the mode over.
        m_k.reset();
        m_k = std::make_unique<BancoKaraoke>();
        // Checked without settling first: the mode and its director must be in place as soon as
        // the bench is built.
        QVERIFY(modo().activo());
        QVERIFY(rep().director.has_value());
        modo().setActivo(false);
        prueba::asentarKaraoke();
        m_k.reset();
        m_k = std::make_unique<BancoKaraoke>();
        QVERIFY(!modo().activo());
        QVERIFY(!rep().director.has_value());
    }

    // The player holds the mode weakly: hooks kept after it went answer as if there were none.
    void directorSinModo()
    {
        // A second mode on the same player can be destroyed while the player, the requests and the
        // queue live on.
        auto otro = std::make_unique<ModoKaraoke>(rep(), pet(), m_k->b.nucleo.preferencias, m_k->b.nucleo.avisos,
                                                  m_k->b.cat, m_k->cola);
        ponerPeticiones(s("A:k1"));
        QVERIFY(rep().director);
        // A copy of the hooks, so they can still be called after their mode is gone.
        const Reproductor::Director d = *rep().director;
        QVERIFY(d.siguiente());
        QCOMPARE(rep().actual()->id, s("k1"));
        otro.reset();
        // False means the director made no choice.
        QVERIFY(!d.siguiente());
        const auto r = prueba::terminar(d.proximo());
        // Two levels: the outer value says the task finished, the inner one that it named no
        // track.
        QVERIFY(r);
        QVERIFY(!*r);
    }

    // Reactions come after the change: one change signal tells of the singer's turn, the player's
    // track already in place when it is read.
    void reaccionesDespues()
    {
        ponerPeticiones(s("A B:k2"));
        prueba::asentarKaraoke();
        QStringList vistos;
        // Reads both values at the moment of the signal, so "B/B" proves that they already agreed
        // when listeners were told.
        connect(&modo(), &ModoKaraoke::cambiado, this,
                [&] { vistos << idDe(modo().enCurso()) + u'/' + idDe(modo().actual()); });
        const Tema t = prueba::temaKaraoke(s("k2"));
        rep().tocar(t, QList<Tema>{t});
        // Not inside the player's change: the request is found afterwards.
        QVERIFY(!modo().enCurso());
        prueba::asentarKaraoke();
        QCOMPARE(idDe(modo().enCurso()), s("B"));
        QVERIFY(vistos.contains(s("B/B")));
        QCOMPARE(rep().temaPrecargado() ? rep().temaPrecargado()->id : QString(), QString());
        // A singer who becomes ready changes the preloaded track, once the list has changed.
        pet().asignarPista(s("A"), prueba::temaKaraoke(s("k5")));
        // Still empty right after the assignment: the preload follows only once the events have
        // been settled.
        QCOMPARE(rep().temaPrecargado() ? rep().temaPrecargado()->id : QString(), QString());
        prueba::asentarKaraoke();
        QCOMPARE(rep().temaPrecargado() ? rep().temaPrecargado()->id : QString(), s("k5"));
    }

    // No crossfade into or out of a karaoke while the mode steers: every turn ends through it.
    void sinFundidoConKaraoke_data()
    {
        QTest::addColumn<bool>("activo");
        QTest::addColumn<bool>("funde");
        QTest::newRow("modo encendido") << true << false;
        QTest::newRow("modo apagado") << false << true;
    }
    void sinFundidoConKaraoke()
    {
        QFETCH(bool, activo);
        QFETCH(bool, funde);
        // On a track of 200 seconds, a 5-second fade is due from second 195.
        m_k->b.vecinos.segundosFundido = 5;
        const QList<Tema> lista{prueba::temaKaraoke(s("k1")), prueba::temaKaraoke(s("k2"))};
        modo().setActivo(activo);
        rep().tocar(lista.first(), lista);
        prueba::asentarKaraoke();
        QCOMPARE(rep().temaPrecargado() ? rep().temaPrecargado()->id : QString(), s("k2"));
        MedioFalso& medio = m_k->medio();
        medio.ponerDuracion(200);
        // The second player must be ready, or the fade could be missing for that reason and the
        // test would prove nothing about the mode.
        static_cast<MedioFalso&>(rep().av2()).ponerListo(true);
        // Three seconds remain, inside the five of the fade: with the mode off k2 is already the
        // current track, with it on k1 plays on.
        medio.avanzarA(197);
        prueba::asentarKaraoke();
        QCOMPARE(rep().fundiendo(), funde);
        QCOMPARE(rep().actual()->id, funde ? s("k2") : s("k1"));
    }
};

QTEST_MAIN(TstModoKaraoke)
#include "tst_modokaraoke.moc"
