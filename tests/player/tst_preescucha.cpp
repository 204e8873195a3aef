/*
 * Checks pre-listening, a second player that sounds a track on its own output beside the main
 * player, called the room here. Both get their players from one fake factory, so a test can look
 * at the address, output and playing state of each. Fake neighbours decide which tracks are on
 * disk and whether there is a network, and their resolver answers only when the test tells it to.
 * Most checks look at both sides, because pre-listening on the system output pauses the room and
 * must give it back. Settings that should count from the start are written before crear builds the
 * two objects.
 */
#include "app/claves.h"
#include "player/preescucha.h"
#include "player/reproductor.h"
#include "player/tiempo.h"
#include "support/entorno.h"
#include "support/hogar_con_nucleo.h"
#include "support/notas.h"
#include "support/temas.h"
#include "vecinos_falsos.h"

#include <QSettings>
#include <QSignalSpy>
#include <QTest>

using prueba::tema;

namespace {

// An output apart from the system's: choosing it lets the room go on playing during pre-listening.
const Salida kAuriculares{QStringLiteral("auris"), QStringLiteral("Auriculares USB")};
// The tests choose the system output with an empty uid, not with the uid of this entry.
const Salida kSistema{QStringLiteral("ci_null"), QStringLiteral("Altavoces")};

} // namespace

// Both players stay null until a test calls crear, so principal, propio and salaSonando must not
// be used before it.
class TstPreEscucha : public QObject
{
    Q_OBJECT

    std::unique_ptr<HogarConNucleo> m_hogar;
    // Owns the fake players the tests reach through its list of created ones, so cleanup destroys
    // it after the objects that use them.
    std::unique_ptr<FabricaFalsa> m_fabrica;
    std::unique_ptr<VecinosFalsos> m_v;
    std::unique_ptr<Tiempo> m_tiempo;
    std::unique_ptr<Reproductor> m_r;
    std::unique_ptr<PreEscucha> m_p;
    std::unique_ptr<Avisos> m_avisos;
    std::unique_ptr<NotasVistas> m_vistas;
    // m_a and m_b are pre-listened and m_sala plays in the room. The title "Uno" matters too,
    // since the note about the missing network quotes it.
    Tema m_a = tema(Origen::pool, QStringLiteral("1"), QStringLiteral("Uno"));
    Tema m_b = tema(Origen::pool, QStringLiteral("2"), QStringLiteral("Dos"));
    Tema m_sala = tema(Origen::pool, QStringLiteral("s"), QStringLiteral("Sala"));

    void crear()
    {
        // The main player must be built first: it takes the first two players of the factory,
        // which leaves pre-listening's at index 2. PreEscucha also needs a reference to it.
        m_r = std::make_unique<Reproductor>(*m_fabrica, *m_v, nullptr, *m_tiempo);
        m_p = std::make_unique<PreEscucha>(*m_fabrica, *m_r, *m_v, *m_avisos);
    }
    // The main player's sounding player, and pre-listening's own.
    MedioFalso& principal() { return static_cast<MedioFalso&>(m_r->av()); }
    // Index 2 holds only with the building order of crear.
    MedioFalso& propio() { return *m_fabrica->creados.at(2); }
    void salaSonando()
    {
        // With the file on disk, playing starts at once and no answer from the resolver is needed.
        m_v->archivos.insert(m_sala.clave(), archivoMusica(m_sala.id));
        m_r->tocar(m_sala);
        QVERIFY(m_r->sonando());
    }

private Q_SLOTS:
    void init()
    {
        // Leaves out the two players on purpose, so that a test can first write settings for them
        // to read when they are built.
        m_hogar = std::make_unique<HogarConNucleo>();
        m_fabrica = std::make_unique<FabricaFalsa>();
        // Replaced before crear, so the headphones are already known when pre-listening is built.
        m_fabrica->lista = {kSistema, kAuriculares};
        m_v = std::make_unique<VecinosFalsos>();
        m_tiempo = std::make_unique<Tiempo>();
        m_avisos = std::make_unique<Avisos>();
        m_vistas = std::make_unique<NotasVistas>(*m_avisos);
    }
    void cleanup()
    {
        // Pre-listening refers to the main player and goes first; the neighbours, the time and the
        // factory go only after both of their users.
        m_p.reset();
        m_r.reset();
        m_vistas.reset();
        m_avisos.reset();
        m_v.reset();
        m_tiempo.reset();
        m_fabrica.reset();
        m_hogar.reset();
    }

    void escucharDelDisco()
    {
        crear();
        // An entry for the key means the track is on disk, so the file is used and there is no
        // loading phase.
        m_v->archivos.insert(m_a.clave(), archivoMusica(m_a.id));
        m_p->escuchar(m_a);
        QCOMPARE(m_p->tema(), m_a);
        QVERIFY(m_p->sonando());
        QVERIFY(!m_p->cargando());
        QCOMPARE(propio().url(), archivoMusica(m_a.id));
        QVERIFY(propio().reproduciendo);
        // With no output chosen the uid is empty, which stands for the system output.
        QCOMPARE(propio().salida(), QString());
        // The same track again stops it.
        m_p->escuchar(m_a);
        QCOMPARE(m_p->tema(), std::nullopt);
        QVERIFY(!m_p->sonando());
        QVERIFY(!propio().reproduciendo);
        // Item 0 means that nothing is loaded: stopping drops the track instead of just pausing
        // it.
        QCOMPARE(propio().item(), 0u);
    }

    void dosVecesMientrasBusca()
    {
        crear();
        // The track is not on disk, so its address is asked for. While waiting, pre-listening
        // counts both as loading and as sounding, which lets a second call cancel it.
        m_p->escuchar(m_a);
        QVERIFY(m_p->cargando());
        QVERIFY(m_p->sonando());
        m_p->escuchar(m_a);
        QVERIFY(!m_p->sonando());
        QVERIFY(!m_p->cargando());
        // The late address changes nothing.
        m_v->resolutor.responder(m_a.clave(), Direccion::ok(QUrl(QStringLiteral("https://pool.example/1"))));
        // The cancelled request is answered after all, and the answer must not load an item or
        // start the sound.
        QCOMPARE(propio().item(), 0u);
        QVERIFY(!m_p->sonando());
    }

    void pausaYReanudaLaSala_data()
    {
        QTest::addColumn<QString>("salida");
        QTest::addColumn<bool>("pausa");
        // On the system output both players would be heard together, so the room has to pause;
        // headphones are separate and it goes on.
        QTest::newRow("salida del sistema") << QString() << true;
        QTest::newRow("auriculares") << kAuriculares.uid << false;
    }
    void pausaYReanudaLaSala()
    {
        QFETCH(QString, salida);
        QFETCH(bool, pausa);
        crear();
        // Chosen before anything sounds, so the first call to escuchar already knows whether the
        // room has to pause.
        m_p->setSalida(salida);
        salaSonando();
        m_v->archivos.insert(m_a.clave(), archivoMusica(m_a.id));
        m_v->archivos.insert(m_b.clave(), archivoMusica(m_b.id));
        m_p->escuchar(m_a);
        // Both the main player's own state and its fake player are checked, so a pause that
        // reached only one of them would show.
        QCOMPARE(m_r->sonando(), !pausa);
        QCOMPARE(principal().reproduciendo, !pausa);
        QCOMPARE(propio().salida(), salida);
        // Another track: the room stays as it is until the final stop.
        m_p->escuchar(m_b);
        QCOMPARE(m_p->tema(), m_b);
        QCOMPARE(m_r->sonando(), !pausa);
        // Only now does the paused room come back. With headphones it had not stopped, so both
        // rows end with it playing.
        m_p->parar();
        QVERIFY(m_r->sonando());
        QVERIFY(principal().reproduciendo);
    }

    void laSalaArrancadaAMano()
    {
        crear();
        salaSonando();
        m_v->archivos.insert(m_a.clave(), archivoMusica(m_a.id));
        // No output is chosen, so pre-listening pauses the room, and would resume it on stopping.
        m_p->escuchar(m_a);
        QVERIFY(!m_r->sonando());
        m_r->alternar(); // the DJ starts the room again
        m_p->parar();
        // Stopping must leave a room that was already restarted by hand as it is; toggling it
        // blindly would silence it.
        QVERIFY(m_r->sonando());
        QVERIFY(principal().reproduciendo);
    }

    void sinRed_data()
    {
        QTest::addColumn<bool>("enDisco");
        QTest::newRow("no está bajada") << false;
        QTest::newRow("bajada") << true;
    }
    void sinRed()
    {
        QFETCH(bool, enDisco);
        crear();
        m_v->hayRed = false;
        m_v->archivos.insert(m_b.clave(), archivoMusica(m_b.id));
        // m_b is on disk and sounds first, so the row without the file can show that a refused
        // request does not disturb it.
        m_p->escuchar(m_b);
        if (enDisco)
            m_v->archivos.insert(m_a.clave(), archivoMusica(m_a.id));
        m_p->escuchar(m_a);
        if (enDisco) {
            QCOMPARE(m_p->tema(), m_a);
            QCOMPARE(propio().url(), archivoMusica(m_a.id));
            // On disk, the track replaces the earlier one without a note, since the network is not
            // needed.
            QVERIFY(m_vistas->notas.isEmpty());
        } else {
            QCOMPARE(m_vistas->notas, QStringList{QStringLiteral("Sin internet: «Uno» no está bajada.")});
            // The earlier track keeps playing.
            QCOMPARE(m_p->tema(), m_b);
            QCOMPARE(propio().url(), archivoMusica(m_b.id));
            QVERIFY(propio().reproduciendo);
        }
    }

    void direccionFallida()
    {
        crear();
        salaSonando();
        m_p->escuchar(m_a);
        // The room pauses as soon as the track is requested, before there is an address, so a
        // failure has to undo that pause.
        QVERIFY(!m_r->sonando());
        m_v->resolutor.responder(m_a.clave(), Direccion::fallo(QStringLiteral("El pool no responde.")));
        QCOMPARE(m_vistas->notas, QStringList{QStringLiteral("El pool no responde.")});
        QVERIFY(!m_p->sonando());
        QCOMPARE(m_p->tema(), std::nullopt);
        // The failure ends the request like a stop: the reason is shown, the track is cleared and
        // the room resumes.
        QVERIFY(m_r->sonando());
    }

    void direccionDeOtraPeticion()
    {
        crear();
        // Two requests are open at once, and the second replaces the first. Answers are given by
        // track key, so they can arrive in either order.
        m_p->escuchar(m_a);
        m_p->escuchar(m_b);
        // Only the latest request's failure is shown.
        m_v->resolutor.responder(m_a.clave(), Direccion::fallo(QStringLiteral("viejo")));
        QVERIFY(m_vistas->notas.isEmpty());
        // The old failure must not end the wait for m_b either, whose address is still to come.
        QVERIFY(m_p->cargando());
        m_v->resolutor.responder(m_b.clave(), Direccion::ok(QUrl(QStringLiteral("https://pool.example/2"))));
        QCOMPARE(propio().url(), QUrl(QStringLiteral("https://pool.example/2")));
        QVERIFY(!m_p->cargando());
    }

    void finDelItem()
    {
        crear();
        salaSonando();
        m_v->archivos.insert(m_a.clave(), archivoMusica(m_a.id));
        m_p->escuchar(m_a);
        // The end of the room's item is not the end of pre-listening.
        Q_EMIT principal().termino(principal().item());
        QVERIFY(m_p->sonando());
        // The end of pre-listening's own item works like a stop, so the room resumes.
        propio().terminar();
        QVERIFY(!m_p->sonando());
        QVERIFY(m_r->sonando());
        // Ended, the same track starts again.
        m_p->escuchar(m_a);
        // The end cleared the track; had it been kept, this call would count as the second on the
        // same track and stop it.
        QVERIFY(m_p->sonando());
    }

    void itemQueNoSuena()
    {
        crear();
        salaSonando();
        m_v->archivos.insert(m_a.clave(), archivoMusica(m_a.id));
        m_p->escuchar(m_a);
        // An item that fails to sound is treated like one that ended: nothing stays loading, the
        // room resumes and no note is shown.
        propio().fallar();
        QVERIFY(!m_p->sonando());
        QVERIFY(!m_p->cargando());
        QVERIFY(m_r->sonando());
        QVERIFY(m_vistas->notas.isEmpty());
        m_p->escuchar(m_a);
        // The failed track is not kept as the current one either, so asking again starts it
        // instead of toggling it off.
        QVERIFY(propio().reproduciendo);
    }

    void nombres()
    {
        crear();
        QCOMPARE(PreEscucha::salidas(*m_fabrica), (QList<Salida>{kSistema, kAuriculares}));
        // Three cases: an empty uid gives the system's name, a listed uid gives that output's
        // name, and an unlisted one gives a general wording.
        QCOMPARE(PreEscucha::nombre(QString(), *m_fabrica), QStringLiteral("la salida del sistema"));
        QCOMPARE(PreEscucha::nombre(kAuriculares.uid, *m_fabrica), kAuriculares.nombre);
        QCOMPARE(PreEscucha::nombre(QStringLiteral("desenchufada"), *m_fabrica), QStringLiteral("la salida escogida"));
        m_fabrica->lista.clear();
        QVERIFY(PreEscucha::salidas(*m_fabrica).isEmpty());
        // The system output has its name even when the factory lists no outputs at all.
        QCOMPARE(PreEscucha::nombre(QString(), *m_fabrica), QStringLiteral("la salida del sistema"));
    }

    void salidaGuardadaYAplicada()
    {
        // Written before crear, because the saved output has to be in force from the first track
        // on.
        QSettings().setValue(QStringLiteral("preescuchaSalida"), kAuriculares.uid);
        crear();
        QCOMPARE(m_p->salida(), kAuriculares.uid);
        QCOMPARE(m_p->nombreSalida(), kAuriculares.nombre);
        m_v->archivos.insert(m_a.clave(), archivoMusica(m_a.id));
        m_p->escuchar(m_a);
        QCOMPARE(propio().salida(), kAuriculares.uid);
        // A change applies at once, in the middle of the track.
        QSignalSpy cambio(m_p.get(), &PreEscucha::salidaChanged);
        m_p->setSalida(QString());
        QCOMPARE(cambio.count(), 1);
        QCOMPARE(propio().salida(), QString());
        QCOMPARE(m_p->nombreSalida(), QStringLiteral("la salida del sistema"));
        // The new choice is saved as well, and an empty uid reads back as an empty string.
        QCOMPARE(QSettings().value(QStringLiteral("preescuchaSalida")).toString(), QString());
        QVERIFY(propio().reproduciendo);
    }

    // The volume and the pre-listening output changed elsewhere (the settings window, another
    // player) are applied at once, in the middle of a track, and announced.
    void sigueAjustesDeFuera_data()
    {
        // Picks the setting under test: true for the volume, false for the pre-listening output.
        QTest::addColumn<bool>("volumen");
        // The value in force before the players are built; an invalid QVariant leaves the setting
        // absent.
        QTest::addColumn<QVariant>("antes");
        // Nothing: the setting is removed.
        QTest::addColumn<QVariant>("despues");
        QTest::addColumn<QVariant>("visto");
        // The setting is written as a double but the player's volume is compared as a float, so
        // the expected value is 0.3f.
        QTest::newRow("volumen") << true << QVariant() << QVariant(0.3) << QVariant(0.3f);
        // Removing the setting brings back the default: a volume of 0.5 goes to 0.8, not to
        // silence.
        QTest::newRow("volumen quitado") << true << QVariant(0.5) << QVariant() << QVariant(0.8f);
        QTest::newRow("salida") << false << QVariant() << QVariant(kAuriculares.uid) << QVariant(kAuriculares.uid);
        QTest::newRow("salida quitada") << false << QVariant(kAuriculares.uid) << QVariant() << QVariant(QString());
    }
    void sigueAjustesDeFuera()
    {
        QFETCH(bool, volumen);
        QFETCH(QVariant, antes);
        QFETCH(QVariant, despues);
        QFETCH(QVariant, visto);
        Preferencias& p = Preferencias::shared();
        // Writes through the shared preferences and not through the players' setters, so the
        // players have to notice the change themselves. An invalid value removes the setting.
        const auto poner = [&](const QVariant& v) {
            if (volumen)
                v.isValid() ? p.fijar(claves::volumen, v.toDouble()) : p.quitar(claves::volumen);
            else
                v.isValid() ? p.fijar(claves::salidaPreescucha, v.toString()) : p.quitar(claves::salidaPreescucha);
        };
        // Applied before crear, so it is the starting value and not a change to announce.
        if (antes.isValid())
            poner(antes);
        crear();
        m_v->archivos.insert(m_a.clave(), archivoMusica(m_a.id));
        m_p->escuchar(m_a);
        // Spies are set up after the start, so they count only the change that follows.
        QSignalSpy volumenCambio(m_r.get(), &Reproductor::volumenChanged);
        QSignalSpy salidaCambio(m_p.get(), &PreEscucha::salidaChanged);
        poner(despues);
        QCOMPARE(volumen ? QVariant(m_r->volumen()) : QVariant(m_p->salida()), visto);
        // The value must reach the player that sounds, the room's for the volume and
        // pre-listening's for the output, and not just the object's own property.
        QCOMPARE(volumen ? QVariant(principal().volumen()) : QVariant(propio().salida()), visto);
        // The signal of the setting that did not change must stay silent.
        QCOMPARE(volumenCambio.count(), volumen ? 1 : 0);
        QCOMPARE(salidaCambio.count(), volumen ? 0 : 1);
        QVERIFY(propio().reproduciendo);
    }

    // A chosen output that is not there never sends the pre-listened track to the room.
    void salidaQueFaltaAlEmpezar()
    {
        // This uid is not in the factory's list, so the saved choice is already missing when the
        // test starts.
        QSettings().setValue(QStringLiteral("preescuchaSalida"), QStringLiteral("desenchufada"));
        crear();
        QCOMPARE(m_p->nombreSalida(), QStringLiteral("la salida escogida"));
        salaSonando();
        m_v->archivos.insert(m_a.clave(), archivoMusica(m_a.id));
        m_p->escuchar(m_a);
        QCOMPARE(m_vistas->notas.size(), 1);
        QVERIFY(m_vistas->notas.first().contains(QStringLiteral("salida de pre-escucha")));
        QVERIFY(!propio().reproduciendo);
        // The refusal comes before anything is loaded, and the room goes on playing.
        QCOMPARE(propio().item(), 0u);
        QVERIFY(!m_p->sonando());
        QVERIFY(m_r->sonando());
    }

    void salidaQueSeVaAMitad()
    {
        crear();
        m_p->setSalida(kAuriculares.uid);
        m_v->archivos.insert(m_a.clave(), archivoMusica(m_a.id));
        m_p->escuchar(m_a);
        QVERIFY(propio().reproduciendo);
        // The headphones leave the list while in use: the track stops with a single note instead
        // of moving to the speakers.
        m_fabrica->cambiarSalidas({kSistema});
        QVERIFY(!m_p->sonando());
        QVERIFY(!propio().reproduciendo);
        QCOMPARE(m_vistas->notas.size(), 1);
        // Choosing a missing output in the middle of a track stops it too.
        m_fabrica->cambiarSalidas({kSistema, kAuriculares});
        m_p->escuchar(m_a);
        QVERIFY(propio().reproduciendo);
        m_p->setSalida(QStringLiteral("otra"));
        QVERIFY(!m_p->sonando());
        // The missing output is not passed on, so the player keeps the headphones. The two notes
        // are one for the unplugging and one for this choice.
        QCOMPARE(propio().salida(), kAuriculares.uid);
        QCOMPARE(m_vistas->notas.size(), 2);
    }

    void avisoDobleClic()
    {
        crear();
        // A downloaded track raises no tip and writes no setting, so the tip is still available
        // for the next track.
        m_v->bajados.insert(m_a.clave());
        m_p->quizasAvisarDobleClic(m_a);
        QVERIFY(!m_p->avisoDobleClic());
        QVERIFY(!QSettings().contains(QStringLiteral("avisoDobleClicPreescucha")));
        // m_b is not downloaded, so the tip appears and is saved.
        m_p->quizasAvisarDobleClic(m_b);
        QVERIFY(m_p->avisoDobleClic());
        QCOMPARE(QSettings().value(QStringLiteral("avisoDobleClicPreescucha")).toBool(), true);
        // Dismissing it has to last: the same call that raised the tip a moment ago must now leave
        // it off.
        m_p->setAvisoDobleClic(false);
        m_p->quizasAvisarDobleClic(m_b);
        QVERIFY(!m_p->avisoDobleClic());
    }
};

VRLN_TEST_MAIN(TstPreEscucha)
#include "tst_preescucha.moc"
