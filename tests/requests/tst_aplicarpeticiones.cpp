/*
 * Feeds hand-built service states to a requests model and checks what it keeps, what it announces
 * and how it sorts its lists. States are built as JSON and go in through aplicar; the results are
 * read back from the model's getters, from the collected notices and from signal spies. What the
 * model knows from one state decides what the next one announces, so the order of the aplicar
 * calls inside a test is part of the test. The table-driven tests take their states and expected
 * results from the _data function beside them.
 */
#include "app/claves.h"
#include "banco_peticiones.h"
#include "support/entorno.h"
#include "support/servicio_peticiones.h"
#include "support/textos.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

using SP = ServicioPeticionesFalso;

// Compared whole against the collected notice, so a change of wording in the model has to be
// matched here, down to the emoji and the punctuation.
const char* const kLlena = "🎤 La lista de karaoke se llenó por esta noche: ya no se aceptan más.";

// The literals hold accents, «» and emoji, so they are decoded explicitly as UTF-8.
QString T(const char* s)
{
    return QString::fromUtf8(s);
}

// Lets rows write JSON with single quotes, free of escapes. Text that does not parse, or whose top
// level is not an object, gives an empty object and no error, so a typo in a row shows up as
// missing fields in a later comparison.
QJsonObject J(const char* json)
{
    return QJsonDocument::fromJson(prueba::J(json)).object();
}

// A request with the fields a list's order looks at.
QJsonObject p(const char* id, const char* estado, const char* tipo, const QJsonObject& mas = {})
{
    return SP::peticion(T(id), T(estado), T(tipo), mas);
}

// The venue store as a test sees it: each state it was handed, with what the requests model showed
// at that moment.
class VenuesFalsos final : public VenuesPeticiones
{
public:
    explicit VenuesFalsos(const Peticiones& p) : m_p(p) {}
    // Called while the model is still inside its own aplicar, so the getters show what the model
    // held at that moment. The three lists grow together: entry i of each belongs to the same
    // call.
    void aplicar(const QJsonObject& estado) override
    {
        recibidos << estado;
        listaAlRecibir << prueba::idsDe(m_p.lista());
        abiertoAlRecibir << m_p.abierto();
    }
    QList<QJsonObject> recibidos;
    QList<QStringList> listaAlRecibir;
    QList<bool> abiertoAlRecibir;

private:
    // A reference to the live model, not a snapshot, so the model must outlive this object.
    const Peticiones& m_p;
};

} // namespace

// One requests state of the service applied to the model: what each key sets, what is announced and
// in which order, what a reply that is not a state does, and the lists the screens read.
class TstAplicarPeticiones : public QObject
{
    Q_OBJECT
    std::unique_ptr<HogarTemporal> m_hogar;
    // Declared after the temporary home, so it is also destroyed before it; cleanup keeps the same
    // order.
    std::unique_ptr<BancoPeticiones> m_b;

    Peticiones& pet() { return m_b->pet; }
    // Returns the list itself rather than a copy, which is what lets a test clear it between two
    // states.
    QStringList& notas() { return m_b->notas.notas; }

private Q_SLOTS:
    // Qt Test runs this before each test function and before each row of a table, so every row
    // starts with a model that has seen no state. The home has to exist before the bench that
    // works in it.
    void init()
    {
        m_hogar = std::make_unique<HogarTemporal>();
        m_b = std::make_unique<BancoPeticiones>(false);
        // The DJ's library is not asked here: the requests' tracks are the model's own.
        m_b->nucleo.preferencias.fijar(claves::vdjActivo, false);
    }
    // The bench goes first, while the temporary home it was made in still exists.
    void cleanup()
    {
        m_b.reset();
        m_hogar.reset();
    }

    // The first state is the baseline: its three new requests and two tips become known without a
    // notice. Otherwise, opening the program in the middle of a night would announce everything
    // already there.
    void primerEstadoSinAvisos()
    {
        const QJsonObject noche = SP::noche({p("1", "nueva", "musica"), p("2", "nueva", "karaoke"),
                                             p("3", "nueva", "musica")},
                                            {SP::propina(T("a"), 5), SP::propina(T("b"), 10, T("ath"))});
        pet().aplicar(noche);
        QCOMPARE(prueba::idsDe(pet().lista()), prueba::textos({"1", "2", "3"}));
        QCOMPARE(prueba::idsDe(pet().propinas()), prueba::textos({"a", "b"}));
        QVERIFY(notas().isEmpty());
        // The same ids again, so there is nothing to tell.
        pet().aplicar(noche);
        QVERIFY(notas().isEmpty());
        QCOMPARE(*pet().conocidas(), (QSet<QString>{T("1"), T("2"), T("3")}));
        QCOMPARE(*pet().propinasConocidas(), (QSet<QString>{T("a"), T("b")}));
    }

    // Each row is a pair of states and the notices the second should add. The base makes request 1
    // and tip a known, so only what goes beyond them can be announced.
    void avisos_data()
    {
        QTest::addColumn<QJsonObject>("antes");
        QTest::addColumn<QJsonObject>("despues");
        QTest::addColumn<QStringList>("esperadas");
        const QJsonObject base = SP::noche({p("1", "nueva", "musica")}, {SP::propina(T("a"), 5)});
        // The votes include the asker's own: 2 votes read as Ana and 1 more.
        QTest::newRow("karaoke de texto libre")
            << base
            << SP::noche({p("1", "nueva", "musica"),
                          p("2", "nueva", "karaoke", J("{'cancion':'la de la boda','nombre':'Ana','votos':2}"))},
                         {SP::propina(T("a"), 5)})
            << prueba::textos({"🎤 Karaoke: «la de la boda» · Ana y 1 más"});
        // With both a titulo and a cancion the notice uses titulo, and a request without a name is
        // shown as «Alguien».
        QTest::newRow("una canción escogida")
            << base
            << SP::noche({p("1", "nueva", "musica"), p("2", "nueva", "musica", J("{'titulo':'Flores','cancion':'x'}"))},
                         {SP::propina(T("a"), 5)})
            << prueba::textos({"🎤 Petición: «Flores» · Alguien"});
        // Requests 2, 3 and 4 are unknown and new, so they share one notice with the count 3
        // instead of three notices. Songs and karaoke are counted together.
        QTest::newRow("tres nuevas")
            << base
            << SP::noche({p("1", "nueva", "musica"), p("2", "nueva", "musica"), p("3", "nueva", "karaoke"),
                          p("4", "nueva", "musica")},
                         {SP::propina(T("a"), 5)})
            << prueba::textos({"🎤 3 peticiones nuevas"});
        // Ids 2 and 3 were never seen before, but they arrive already queued or played; an unknown
        // id is not enough, the estado has to be "nueva" too.
        QTest::newRow("ya en cola") << base
                                    << SP::noche({p("1", "nueva", "musica"), p("2", "en_cola", "musica"),
                                                  p("3", "tocada", "musica")},
                                                 {SP::propina(T("a"), 5)})
                                    << QStringList();
        // Tips b and c are both unknown, yet one notice is expected, the one for b. An ATH tip is
        // worded as something the sender says, with a question to the DJ, and an empty name
        // becomes «Alguien».
        QTest::newRow("propina de ATH sin nombre")
            << base
            << SP::noche({p("1", "nueva", "musica")},
                         {SP::propina(T("a"), 5), SP::propina(T("b"), 10, T("ath"), J("{'nombre':'','moneda':'USD'}")),
                          SP::propina(T("c"), 3)})
            << prueba::textos({"💸 Alguien dice que te envió $10 por ATH Móvil · ¿te llegó?"});
        // The currency is given in lower case and still read as euros, and 5.5 is written 5,50
        // with a decimal comma. The estado "rechazada" does not hold the notice back.
        QTest::newRow("propina de PayPal en euros")
            << base
            << SP::noche({p("1", "nueva", "musica")},
                         {SP::propina(T("a"), 5),
                          SP::propina(T("b"), 5.5, T("paypal"),
                                      J("{'nombre':'Luis','moneda':'eur','estado':'rechazada'}"))})
            << prueba::textos({"💸 Luis te envió 5,50 € por PayPal"});
        // One state with every kind: the list full, then the tip, then the requests, the last one seen.
        QJsonObject todo = SP::noche({p("1", "nueva", "musica"), p("2", "nueva", "musica", J("{'nombre':'Eva'}"))},
                                     {SP::propina(T("a"), 5),
                                      SP::propina(T("b"), 2, T("paypal"), J("{'nombre':'Ana'}"))});
        // The base carries no "horario", so this takes the list from not full to full, the change
        // that is announced.
        todo.insert(T("horario"), J("{'llena':true}"));
        QTest::newRow("todo a la vez") << base << todo
                                       << prueba::textos({kLlena, "💸 Ana te envió $2 por PayPal",
                                                          "🎤 Petición: «Canción 2» · Eva"});
    }
    void avisos()
    {
        QFETCH(QJsonObject, antes);
        QFETCH(QJsonObject, despues);
        QFETCH(QStringList, esperadas);
        // Sets the known ids. Without this call the second state would be the first one seen and
        // would announce nothing.
        pet().aplicar(antes);
        QVERIFY(notas().isEmpty());
        pet().aplicar(despues);
        // Compares the whole list, so a missing notice, an extra one or a different order all
        // fail.
        QCOMPARE(notas(), esperadas);
        if (!esperadas.isEmpty())
            QCOMPARE(m_b->nucleo.avisos.nota(), std::optional<QString>(esperadas.last()));
        // Everything of this state is known now: the same state again announces nothing.
        const QStringList ids = prueba::idsDe(pet().lista());
        // The known set equals the ids of the current list whatever their estado: in the row "ya
        // en cola" it is 1, 2 and 3, though nothing was announced.
        QCOMPARE(*pet().conocidas(), QSet<QString>(ids.begin(), ids.end()));
        notas().clear();
        pet().aplicar(despues);
        QVERIFY(notas().isEmpty());
    }

    void vuelveYSeAnunciaOtraVez()
    {
        // A request that leaves the list and comes back still new is new again.
        const QJsonObject una = SP::noche({p("1", "nueva", "musica")});
        pet().aplicar(una);
        // The known ids are replaced by those of the latest state, not added up: this empty list
        // takes them from {1} to {}, which is why the id counts as unseen in the next state.
        pet().aplicar(SP::noche({}));
        QVERIFY(notas().isEmpty());
        pet().aplicar(una);
        QCOMPARE(notas(), prueba::textos({"🎤 Petición: «Canción 1» · Alguien"}));
    }

    void listaLlenaUnaVez()
    {
        QJsonObject llena = SP::noche({});
        llena.insert(T("horario"), J("{'llena':true}"));
        // Full from the first state: nothing.
        pet().aplicar(llena);
        QVERIFY(notas().isEmpty());
        QVERIFY(pet().horario().llena);
        // Open again, then full: once; still full: no more. A state without "horario" keeps it.
        QJsonObject abierta = SP::noche({});
        abierta.insert(T("horario"), J("{'llena':false}"));
        pet().aplicar(abierta);
        pet().aplicar(llena);
        pet().aplicar(llena);
        pet().aplicar(SP::noche({}));
        QVERIFY(pet().horario().llena);
        // Five states were applied and three of them say full, but just one of those follows an
        // open one after the baseline, hence a single notice.
        QCOMPARE(notas(), prueba::textos({kLlena}));
    }

    // Applies several states to the same model to tell apart three fates of a key: replaced when
    // present, kept when absent, or reset when absent.
    void camposDelEstado()
    {
        QJsonObject primero = SP::noche({});
        primero.insert(T("hasta"), 1'700'000'000);
        primero.insert(T("karaoke_pausa"), true);
        primero.insert(T("disco_firma"), T("f1"));
        // Numbers may come as text: "40" here must read as 40, as "2" must for ath_pendientes
        // below.
        primero.insert(T("disco_n"), T("40"));
        // A number serves as a flag too: 1 is read as true.
        primero.insert(T("paypal_verificado"), 1);
        primero.insert(T("ath_tipo"), T("business"));
        primero.insert(T("propinas_noche"), 12.5);
        primero.insert(T("ath_pendientes"), T("2"));
        primero.insert(T("moneda"), T("EUR"));
        primero.insert(T("config"), J("{'propina_modo':'solo','montos':[1,2,3]}"));
        primero.insert(T("horario"), J("{'fila_seg':600,'forzar':'cerrar'}"));
        pet().aplicar(primero);
        QVERIFY(pet().abierto());
        // The value is in seconds since the epoch and is read as UTC, not local time.
        QCOMPARE(pet().hasta(), std::optional(QDateTime::fromSecsSinceEpoch(1'700'000'000, Qt::UTC)));
        QCOMPARE(pet().codigo(), T("ABC"));
        QVERIFY(pet().karaokePausa());
        QCOMPARE(pet().discoServidor(), std::optional(T("f1")));
        QCOMPARE(pet().discoN(), qint64(40));
        QVERIFY(pet().paypalVerificado());
        QCOMPARE(pet().athTipo(), T("business"));
        QCOMPARE(pet().propinasNoche(), 12.5);
        QCOMPARE(pet().athPendientes(), qint64(2));
        QCOMPARE(pet().moneda(), T("EUR"));
        QCOMPARE(pet().config().propinaModo, T("solo"));
        QCOMPARE(pet().config().montos, (QList<double>{1, 2, 3}));
        QCOMPARE(pet().horario().filaSeg, qint64(600));

        // A state that leaves keys out: the page closes, its time goes, the totals follow; the rest stays.
        QJsonObject segundo;
        segundo.insert(T("peticiones"), QJsonArray());
        // Zero means no closing time, even when written as text; it must not turn into a date in
        // 1970.
        segundo.insert(T("hasta"), T("0"));
        // A count without a disco_firma beside it is ignored: 40 stays, because the count and the
        // signature are taken as a pair.
        segundo.insert(T("disco_n"), 99);
        // The text "0" does not lift the pause; the flag is still expected to be true after this
        // state.
        segundo.insert(T("karaoke_pausa"), T("0"));
        segundo.insert(T("propinas_noche"), T("7"));
        pet().aplicar(segundo);
        QVERIFY(!pet().abierto());
        QVERIFY(!pet().hasta());
        QCOMPARE(pet().codigo(), T("ABC"));
        QCOMPARE(pet().url(), T("https://vireluna.example/pide/abc"));
        QVERIFY(pet().karaokePausa());
        QCOMPARE(pet().discoServidor(), std::optional(T("f1")));
        QCOMPARE(pet().discoN(), qint64(40));
        QVERIFY(pet().paypalVerificado());
        QCOMPARE(pet().athTipo(), T("business"));
        QCOMPARE(pet().propinasNoche(), 7.0);
        // The state has no ath_pendientes, so the earlier 2 drops to 0, unlike moneda or athTipo,
        // which keep their last value when the key is missing.
        QCOMPARE(pet().athPendientes(), qint64(0));
        QCOMPARE(pet().moneda(), T("EUR"));
        QCOMPARE(pet().config().propinaModo, T("solo"));
        QCOMPARE(pet().horario().forzar, T("cerrar"));

        // "hasta" of a negative number, or as a numeric text.
        segundo.insert(T("hasta"), -5);
        pet().aplicar(segundo);
        QVERIFY(!pet().hasta());
        segundo.insert(T("hasta"), T("1700000100"));
        segundo.insert(T("disco_firma"), T("f2"));
        pet().aplicar(segundo);
        QCOMPARE(pet().hasta(), std::optional(QDateTime::fromSecsSinceEpoch(1'700'000'100, Qt::UTC)));
        // The same disco_n of 99 that was ignored before is accepted now, since disco_firma "f2"
        // comes with it.
        QCOMPARE(pet().discoN(), qint64(99));
        QCOMPARE(pet().discoServidor(), std::optional(T("f2")));
    }

    void elementosSueltosSeDescartanUnoAUno()
    {
        // A bare text, an object without an id and a number are dropped from the requests; among
        // the tips, a boolean and an object whose id is a number go too. Good entries on either
        // side of them stay, in their order.
        const QJsonObject noche = SP::noche({p("1", "nueva", "musica"), QJsonValue(T("2")), J("{'cancion':'sin id'}"),
                                             p("3", "en_cola", "karaoke"), QJsonValue(7)},
                                            {SP::propina(T("a"), 5), QJsonValue(true), J("{'id':4}"),
                                             SP::propina(T("b"), 1)});
        pet().aplicar(noche);
        QCOMPARE(prueba::idsDe(pet().lista()), prueba::textos({"1", "3"}));
        QCOMPARE(prueba::idsDe(pet().propinas()), prueba::textos({"a", "b"}));
        // A key of the wrong kind is an empty list.
        QJsonObject texto = noche;
        texto.insert(T("peticiones"), T("1,3"));
        pet().aplicar(texto);
        QVERIFY(pet().lista().isEmpty());
    }

    // Decides which replies count as a state. An error body must not, or a failed call would close
    // the page and empty the lists.
    void loQueNoEsEstado_data()
    {
        QTest::addColumn<QJsonObject>("respuesta");
        QTest::addColumn<bool>("esEstado");
        QTest::newRow("vacío") << QJsonObject() << false;
        QTest::newRow("mensaje de error") << J("{'message':'No autorizado','code':'rest_forbidden','data':{'status':401}}")
                                          << false;
        QTest::newRow("errores de guardar") << J("{'errores':['x']}") << false;
        // None of this model's lists is in the reply, but it still counts as a state, so the
        // missing "abierto" and lists read as closed and empty.
        QTest::newRow("solo de las sedes") << J("{'perfiles':[]}") << true;
        // It is the presence of the key that counts, not its kind: the text makes this a state,
        // but does not open the page.
        QTest::newRow("abierto de otra clase") << J("{'abierto':'sí'}") << true;
    }
    void loQueNoEsEstado()
    {
        QFETCH(QJsonObject, respuesta);
        QFETCH(bool, esEstado);
        VenuesFalsos venues(pet());
        pet().venues.conectar(&venues);
        pet().aplicar(SP::noche({p("1", "nueva", "musica")}, {SP::propina(T("a"), 5)}));
        QSignalSpy lista(&pet(), &Peticiones::listaChanged);
        pet().aplicar(respuesta);
        // The first state accounts for one delivery. A reply that is not a state never reaches the
        // venue store, so the count stays at 1.
        QCOMPARE(venues.recibidos.size(), esEstado ? 2 : 1);
        QCOMPARE(pet().abierto(), !esEstado);
        QCOMPARE(pet().lista().size(), esEstado ? 0 : 1);
        QCOMPARE(pet().propinas().size(), esEstado ? 0 : 1);
        // The spy was made after the first state, so it counts signals of this reply alone.
        QCOMPARE(lista.size(), esEstado ? 1 : 0);
        QCOMPARE(pet().conocidas()->size(), esEstado ? 0 : 1);
        // What the next state announces rests on what was applied.
        pet().aplicar(SP::noche({p("1", "nueva", "musica")}, {SP::propina(T("a"), 5)}));
        // After a real state without lists, request 1 and tip a are unknown again and give one
        // notice each. After a rejected reply they are still known, so there is none.
        QCOMPARE(notas().size(), esEstado ? 2 : 0);
        // The double lives in this function while the model lives on until cleanup, so it is
        // disconnected before it goes out of scope.
        pet().venues.conectar(nullptr);
    }

    void lasSedesPrimero()
    {
        VenuesFalsos venues(pet());
        pet().venues.conectar(&venues);
        QJsonObject noche = SP::noche({p("1", "nueva", "musica")});
        noche.insert(T("perfil"), T("v1"));
        noche.insert(T("conectados"), 3);
        pet().aplicar(noche);
        noche.insert(T("peticiones"), QJsonArray{p("2", "nueva", "musica")});
        pet().aplicar(noche);
        QCOMPARE(venues.recibidos.size(), 2);
        // Each whole object, handed over before a key of it was applied here.
        QCOMPARE(venues.recibidos.last(), noche);
        // The first call sees an empty, closed model. The second sees request 1 and an open page,
        // the result of the first state, although the object it is handed already carries request
        // 2.
        QCOMPARE(venues.listaAlRecibir, (QList<QStringList>{{}, {T("1")}}));
        QCOMPARE(venues.abiertoAlRecibir, (QList<bool>{false, true}));
        pet().venues.conectar(nullptr);
    }

    void pistasSeQuedanConSuPeticion()
    {
        Tema t;
        t.id = T("/m/boda.mp4");
        t.origen = Origen::vdj;
        t.titulo = T("Boda");
        pet().aplicar(SP::noche({p("1", "nueva", "karaoke"), p("2", "nueva", "karaoke")}));
        QSignalSpy lista(&pet(), &Peticiones::listaChanged);
        // The request is in the list, so the track shows at once and the list is announced as
        // changed.
        pet().asignarPista(T("1"), t);
        QCOMPARE(lista.size(), 1);
        QCOMPARE(pet().lista().first().pista, std::optional(t));
        // For a request that is not in the list: kept for when it comes.
        pet().asignarPista(T("7"), t);
        // Still 1: nothing visible changed, because no listed request has id 7. The track is
        // stored all the same, as the size of pistas shows.
        QCOMPARE(lista.size(), 1);
        QCOMPARE(pet().pistas().size(), 2);
        // The new order puts 7 first and moves 1 to second place with another estado. Tracks must
        // follow the id, not the position, and request 2 must not inherit one.
        pet().aplicar(
            SP::noche({p("7", "nueva", "karaoke"), p("1", "en_cola", "karaoke"), p("2", "nueva", "karaoke")}));
        QCOMPARE(pet().lista().at(0).pista, std::optional(t));
        QCOMPARE(pet().lista().at(1).pista, std::optional(t));
        QVERIFY(!pet().lista().at(2).pista);
        QCOMPARE(pet().lista().at(1).tema(), std::optional(t));
    }

    void cuentasEnVecinos()
    {
        EstadoVecinos& estado = m_b->nucleo.estado;
        QSignalSpy barra(&estado, &EstadoVecinos::barraChanged);
        pet().aplicar(SP::noche({p("1", "nueva", "musica"), p("2", "nueva", "karaoke"), p("3", "en_cola", "musica")}));
        // Requests 1 and 2 count, a song and a karaoke; 3 is already queued and does not.
        QCOMPARE(estado.peticionesNuevas(), qint64(2));
        QVERIFY(estado.peticionesAbierto());
        QVERIFY(!barra.isEmpty());
        pet().aplicar(SP::noche({p("1", "tocada", "musica")}, {}, false));
        QCOMPARE(estado.peticionesNuevas(), qint64(0));
        QVERIFY(!estado.peticionesAbierto());
    }

    // Announces the list as changed even though no state was applied, so that views read it again.
    void redibujar()
    {
        QSignalSpy lista(&pet(), &Peticiones::listaChanged);
        pet().redibujar();
        QCOMPARE(lista.size(), 1);
    }

    // --- The lists --------------------------------------------------------------------------------

    void listas_data()
    {
        QTest::addColumn<QJsonArray>("peticiones");
        QTest::addColumn<QString>("modo");
        QTest::addColumn<QString>("cual");
        QTest::addColumn<QStringList>("ids");
        const QString primero = T("primero");
        // One row per list, so that each of them is shown to cope with no requests at all.
        for (const char* cual : {"nuevasMusica", "nuevasKaraoke", "cola", "colaKaraoke", "atendidas"})
            QTest::newRow(qPrintable(T("vacía: ") + T(cual))) << QJsonArray() << primero << T(cual) << QStringList();
        // The tipo is matched exactly: "Karaoke" with a capital and an empty one both fall to
        // music, so no request is lost for an odd type.
        const QJsonArray tipos{p("1", "nueva", "Karaoke"), p("2", "nueva", ""), p("3", "nueva", "karaoke"),
                               p("4", "nueva", "musica")};
        QTest::newRow("Karaoke y vacío son música") << tipos << primero << T("nuevasMusica")
                                                    << prueba::textos({"1", "2", "4"});
        QTest::newRow("solo karaoke exacto") << tipos << primero << T("nuevasKaraoke") << prueba::textos({"3"});

        // Fair turns decide whatever tips, votes and times say.
        const QJsonArray turnos{p("a", "nueva", "musica", J("{'turno':3,'propina':50,'votos':9,'fecha':1}")),
                                p("b", "nueva", "musica", J("{'turno':1,'fecha':300}")),
                                p("c", "nueva", "musica", J("{'turno':2,'propina':20,'fecha':2}"))};
        QTest::newRow("turnos justos") << turnos << primero << T("nuevasMusica") << prueba::textos({"b", "c", "a"});
        QJsonArray sinTurno = turnos;
        // A turno of 0 counts as having none. One such request is enough to drop the turns for the
        // whole list, which then sorts by tip (only with "primero"), votes and time.
        sinTurno.append(p("d", "nueva", "musica", J("{'turno':0,'propina':10,'votos':1,'fecha':5}")));
        sinTurno.append(p("e", "nueva", "musica", J("{'propina':0,'votos':5,'fecha':4}")));
        // By tip: a 50, c 20, d 10; then e and b tie at nothing and the 5 votes of e put it ahead.
        QTest::newRow("uno sin turno, primero") << sinTurno << primero << T("nuevasMusica")
                                                << prueba::textos({"a", "c", "d", "e", "b"});
        // Tips are left out, so votes lead: a 9, e 5. The others rank level with one vote and go
        // by fecha: c 2, d 5, b 300.
        QTest::newRow("uno sin turno, no") << sinTurno << T("no") << T("nuevasMusica")
                                           << prueba::textos({"a", "e", "c", "d", "b"});
        QTest::newRow("uno sin turno, solo") << sinTurno << T("solo") << T("nuevasMusica")
                                             << prueba::textos({"a", "e", "c", "d", "b"});
        const QJsonArray empates{p("x", "nueva", "musica", J("{'propina':5,'votos':2,'fecha':20}")),
                                 p("y", "nueva", "musica", J("{'propina':5,'votos':2,'fecha':10}")),
                                 p("z", "nueva", "musica", J("{'propina':5,'votos':2,'fecha':20}"))};
        // With tip and votes equal the earlier fecha wins, so y (10) leads. x and z tie on that as
        // well and keep the order they came in, so the sort has to be stable.
        QTest::newRow("misma propina y votos") << empates << primero << T("nuevasMusica")
                                               << prueba::textos({"y", "x", "z"});

        // Karaoke: the round first, then the tip (only with "primero"), then the time; votes do not count.
        const QJsonArray rondas{p("k1", "nueva", "karaoke", J("{'ronda':2,'propina':20,'fecha':1}")),
                                p("k2", "nueva", "karaoke", J("{'ronda':1,'propina':0,'votos':9,'fecha':9}")),
                                p("k3", "nueva", "karaoke", J("{'ronda':1,'propina':5,'fecha':8}")),
                                p("k4", "nueva", "karaoke", J("{'ronda':1,'propina':0,'fecha':3}"))};
        // Round 1 goes before k1 despite its tip of 20. Inside the round k3 leads with 5, then k4
        // (fecha 3) passes k2 (fecha 9), whose 9 votes do not help.
        QTest::newRow("rondas, primero") << rondas << primero << T("nuevasKaraoke")
                                         << prueba::textos({"k3", "k4", "k2", "k1"});
        QTest::newRow("rondas, no") << rondas << T("no") << T("nuevasKaraoke") << prueba::textos({"k4", "k3", "k2", "k1"});

        // q2 and q4 share orden 0 and keep their order of arrival; q3 goes before q1 by orden,
        // although its round is later. n1 and t1 are there to be left out for their estado.
        const QJsonArray cola{p("q1", "en_cola", "karaoke", J("{'orden':2,'ronda':1}")),
                              p("q2", "en_cola", "musica", J("{'orden':0}")),
                              p("q3", "en_cola", "karaoke", J("{'orden':1,'ronda':3}")),
                              p("q4", "en_cola", "karaoke", J("{'orden':0,'ronda':2}")),
                              p("n1", "nueva", "karaoke", J("{'orden':0}")),
                              p("t1", "tocada", "karaoke", J("{'orden':0}"))};
        QTest::newRow("cola por orden") << cola << primero << T("cola") << prueba::textos({"q2", "q4", "q3", "q1"});
        QTest::newRow("cola de karaoke") << cola << primero << T("colaKaraoke") << prueba::textos({"q4", "q3", "q1"});

        // Attended is whatever is neither "nueva" nor "en_cola" to the letter, so "En_cola" and an
        // empty estado land there too, rather than in no list.
        const QJsonArray estados{p("1", "tocada", "musica"), p("2", "nueva", "musica"), p("3", "descartada", "karaoke"),
                                 p("4", "En_cola", "musica"), p("5", "en_cola", "musica"), p("6", "", "karaoke")};
        QTest::newRow("atendidas en su orden") << estados << primero << T("atendidas")
                                               << prueba::textos({"1", "3", "4", "6"});
        QTest::newRow("estado exacto") << estados << primero << T("cola") << prueba::textos({"5"});
    }
    void listas()
    {
        QFETCH(QJsonArray, peticiones);
        QFETCH(QString, modo);
        QFETCH(QString, cual);
        QFETCH(QStringList, ids);
        QJsonObject noche = SP::noche(peticiones);
        noche.insert(T("config"), QJsonObject{{T("propina_modo"), modo}});
        pet().aplicar(noche);
        QList<Peticion> lista;
        // The last branch takes any name not tested above it, so a further list in the table needs
        // a branch of its own.
        if (cual == QLatin1String("nuevasMusica"))
            lista = pet().nuevasMusica();
        else if (cual == QLatin1String("nuevasKaraoke"))
            lista = pet().nuevasKaraoke();
        else if (cual == QLatin1String("cola"))
            lista = pet().cola();
        else if (cual == QLatin1String("colaKaraoke"))
            lista = pet().colaKaraoke();
        else
            lista = pet().atendidas();
        QCOMPARE(prueba::idsDe(lista), ids);
        // The count of new ones, songs and karaoke together, agrees with both lists.
        QCOMPARE(pet().nuevas(), qint64(pet().nuevasMusica().size() + pet().nuevasKaraoke().size()));
        // Every request sits in exactly one of new, queued and attended.
        QCOMPARE(pet().nuevas() + pet().cola().size() + pet().atendidas().size(), qint64(pet().lista().size()));
    }

    // The same two requests under two modes: first the tip of 10 leads, then with "no" the 5 votes
    // do. The order must follow the config of the latest state.
    void cambiarElModoReordena()
    {
        QJsonObject noche = SP::noche({p("pobre", "nueva", "musica", J("{'propina':0,'votos':5}")),
                                       p("rica", "nueva", "musica", J("{'propina':10,'votos':1}"))});
        pet().aplicar(noche);
        QCOMPARE(prueba::idsDe(pet().nuevasMusica()), prueba::textos({"rica", "pobre"}));
        noche.insert(T("config"), J("{'propina_modo':'no'}"));
        pet().aplicar(noche);
        QCOMPARE(prueba::idsDe(pet().nuevasMusica()), prueba::textos({"pobre", "rica"}));
    }
};

VRLN_TEST_MAIN(TstAplicarPeticiones)
#include "tst_aplicarpeticiones.moc"
