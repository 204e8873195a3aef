// MPRIS on a real session bus (the headless run starts a private one), driven from a second
// connection as a desktop's media keys would.

#include "platform/medios.h"
#include "support/entorno.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCall>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QSignalSpy>
#include <QTest>

using plataforma::AhoraSonando;
using plataforma::AhoraSonandoMpris;
using plataforma::InfoAhora;

namespace {

const QString kRuta = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kJugador = QStringLiteral("org.mpris.MediaPlayer2.Player");

} // namespace

// Collects the property-change signals the desktop would see.
class Oyente : public QObject
{
    Q_OBJECT
public:
    // In order of arrival, so last() is the newest change.
    QList<QVariantMap> cambios;
public Q_SLOTS:
    // The third argument of PropertiesChanged names properties sent without their value; it is not
    // used here. The parameter types must match the SLOT() text in metadatosYEstado, which is
    // resolved at run time.
    void cambiaron(const QString& interfaz, const QVariantMap& valores, const QStringList&)
    {
        if (interfaz == kJugador)
            cambios << valores;
    }
};

// Each test function, and each data row, gets a newly registered m_mpris and reaches it over the
// bus through m_cliente, which lasts for the whole run.
class TstMedios : public QObject
{
    Q_OBJECT

    std::unique_ptr<AhoraSonandoMpris> m_mpris;
    // QDBusConnection has no default constructor, so this starts as an unconnected placeholder
    // until initTestCase assigns the real one.
    QDBusConnection m_cliente{QString()};

    // Calls a method of the player and waits for the answer. The player lives in this same
    // process, so a blocking call would stop the event loop that has to serve it; the call is
    // asynchronous and QTRY_VERIFY keeps events running.
    QDBusMessage llamar(const QString& interfaz, const QString& metodo, const QVariantList& args = {})
    {
        QDBusMessage m = QDBusMessage::createMethodCall(m_mpris->servicio(), kRuta, interfaz, metodo);
        m.setArguments(args);
        QDBusPendingCall p = m_cliente.asyncCall(m);
        // On failure QTRY_VERIFY runs a bare return, which a function returning a message cannot
        // contain, so it sits in a void lambda called on the spot. After a timeout the failure is
        // recorded and reply() gives an invalid message.
        [&] { QTRY_VERIFY(p.isFinished()); }();
        return p.reply();
    }
    QVariant propiedad(const QString& interfaz, const QString& nombre)
    {
        const QDBusMessage r = llamar(QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                                      {interfaz, nombre});
        // An error or a timeout becomes an invalid QVariant, which converts to an empty string,
        // false or 0.
        if (r.type() != QDBusMessage::ReplyMessage || r.arguments().isEmpty())
            return {};
        return r.arguments().first().value<QDBusVariant>().variant();
    }
    // Times are in seconds, while the bus uses microseconds.
    static InfoAhora info(const QString& titulo, double duracion = 200, double posicion = 0, double ritmo = 1)
    {
        return InfoAhora{titulo, QStringLiteral("Artista"), QStringLiteral("Pool · Vireluna"), duracion, posicion, ritmo};
    }

private Q_SLOTS:
    void initTestCase()
    {
        // A skip here skips all the test functions too.
        if (!QDBusConnection::sessionBus().isConnected())
            QSKIP("no session bus (run through scripts/headless)");
        m_cliente = QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("cliente-mpris"));
        QVERIFY(m_cliente.isConnected());
    }
    void init()
    {
        // registrar() must succeed here, so the previous test has to have given the name back;
        // cleanup() destroys its object for that.
        m_mpris = std::make_unique<AhoraSonandoMpris>(QStringLiteral("vireluna_prueba"), QStringLiteral("Vireluna"));
        QVERIFY(m_mpris->registrar());
    }
    void cleanup() { m_mpris.reset(); }
    void cleanupTestCase() { QDBusConnection::disconnectFromBus(QStringLiteral("cliente-mpris")); }

    void nombreEnElBus()
    {
        QCOMPARE(m_mpris->servicio(), QStringLiteral("org.mpris.MediaPlayer2.vireluna_prueba"));
        QCOMPARE(propiedad(QStringLiteral("org.mpris.MediaPlayer2"), QStringLiteral("Identity")).toString(),
                 QStringLiteral("Vireluna"));
        // A second owner of the same name is refused.
        AhoraSonandoMpris otro(QStringLiteral("vireluna_prueba"), QStringLiteral("Vireluna"));
        QVERIFY(!otro.registrar());
        // Given back, the name is free again.
        m_mpris->soltar();
        QVERIFY(otro.registrar());
    }

    void enElBusAlPrimerTema()
    {
        // Nothing on the bus while nothing plays; the first track puts it there.
        m_mpris->soltar();
        AhoraSonandoMpris tardio(QStringLiteral("vireluna_tardio"), QStringLiteral("Vireluna"));
        // This asks the bus daemon and not the player, so a blocking query is fine here.
        auto* bus = m_cliente.interface();
        QVERIFY(!bus->isServiceRegistered(tardio.servicio()).value());
        tardio.publicar(std::nullopt);
        QVERIFY(!bus->isServiceRegistered(tardio.servicio()).value());
        // No registrar() is called on this object: publishing a track is enough to take the name.
        tardio.publicar(info(QStringLiteral("Uno")));
        QVERIFY(bus->isServiceRegistered(tardio.servicio()).value());
    }

    void ordenes_data()
    {
        // SIGNAL() yields text with a leading code that QSignalSpy's string constructor expects,
        // so the column holds it unchanged.
        QTest::addColumn<QString>("metodo");
        QTest::addColumn<QByteArray>("senal");
        QTest::newRow("PlayPause") << "PlayPause" << QByteArray(SIGNAL(alternar()));
        QTest::newRow("Play") << "Play" << QByteArray(SIGNAL(reproducir()));
        QTest::newRow("Pause") << "Pause" << QByteArray(SIGNAL(pausar()));
        QTest::newRow("Stop pausa") << "Stop" << QByteArray(SIGNAL(pausar()));
        QTest::newRow("Next") << "Next" << QByteArray(SIGNAL(siguiente()));
        QTest::newRow("Previous") << "Previous" << QByteArray(SIGNAL(anterior()));
    }
    void ordenes()
    {
        QFETCH(QString, metodo);
        QFETCH(QByteArray, senal);
        m_mpris->publicar(info(QStringLiteral("Uno")));
        QSignalSpy spy(m_mpris.get(), senal.constData());
        const QDBusMessage r = llamar(kJugador, metodo);
        QCOMPARE(r.type(), QDBusMessage::ReplyMessage);
        QTRY_COMPARE(spy.count(), 1);
    }

    void posicion()
    {
        m_mpris->publicar(info(QStringLiteral("Uno"), 200, 10));
        QSignalSpy ir(m_mpris.get(), &AhoraSonando::irA);
        const QVariantMap meta =
            qdbus_cast<QVariantMap>(propiedad(kJugador, QStringLiteral("Metadata")));
        const auto pista = qdbus_cast<QDBusObjectPath>(meta.value(QStringLiteral("mpris:trackid")));
        QVERIFY(!pista.path().isEmpty());
        // The QVariant types set the D-Bus signature: an object path and a 64-bit integer.
        // 42'500'000 µs must come out of irA as 42.5 s.
        llamar(kJugador, QStringLiteral("SetPosition"),
               {QVariant::fromValue(pista), QVariant::fromValue(qlonglong(42'500'000))});
        QTRY_COMPARE(ir.count(), 1);
        QCOMPARE(ir.first().first().toDouble(), 42.5);
        // A stale track id, or a time beyond the end, is ignored.
        llamar(kJugador, QStringLiteral("SetPosition"),
               {QVariant::fromValue(QDBusObjectPath(QStringLiteral("/otra"))),
                QVariant::fromValue(qlonglong(1'000'000))});
        // 500 s in a track of 200 s.
        llamar(kJugador, QStringLiteral("SetPosition"),
               {QVariant::fromValue(pista), QVariant::fromValue(qlonglong(500'000'000))});
        // The count is already 1, so QTRY_COMPARE alone would pass at once; the wait gives an
        // unwanted signal time to appear.
        QTest::qWait(50);
        QTRY_COMPARE(ir.count(), 1);
        // Relative seeks.
        llamar(kJugador, QStringLiteral("Seek"), {QVariant::fromValue(qlonglong(-60'000'000))});
        QTRY_COMPARE(ir.count(), 2);
        // Going back 60 s passes the start, whether counted from the published 10 s or from 42.5
        // s, so the target is held at 0.
        QCOMPARE(ir.at(1).first().toDouble(), 0.0);
    }

    void metadatosYEstado()
    {
        Oyente oyente;
        // Connected before anything is published, or the first changes would be missed.
        QVERIFY(m_cliente.connect(m_mpris->servicio(), kRuta, QStringLiteral("org.freedesktop.DBus.Properties"),
                                  QStringLiteral("PropertiesChanged"), &oyente,
                                  SLOT(cambiaron(QString, QVariantMap, QStringList))));
        QCOMPARE(propiedad(kJugador, QStringLiteral("PlaybackStatus")).toString(), QStringLiteral("Stopped"));
        QCOMPARE(propiedad(kJugador, QStringLiteral("CanPlay")).toBool(), false);

        m_mpris->publicar(info(QStringLiteral("Uno (Extended)"), 215.5, 3));
        m_mpris->setSonando(true);
        const QVariantMap meta = qdbus_cast<QVariantMap>(propiedad(kJugador, QStringLiteral("Metadata")));
        QCOMPARE(meta.value(QStringLiteral("xesam:title")).toString(), QStringLiteral("Uno (Extended)"));
        QCOMPARE(meta.value(QStringLiteral("xesam:artist")).toStringList(), QStringList{QStringLiteral("Artista")});
        QCOMPARE(meta.value(QStringLiteral("xesam:album")).toString(), QStringLiteral("Pool · Vireluna"));
        // 215.5 s times 1'000'000.
        QCOMPARE(meta.value(QStringLiteral("mpris:length")).toLongLong(), 215'500'000);
        QCOMPARE(propiedad(kJugador, QStringLiteral("PlaybackStatus")).toString(), QStringLiteral("Playing"));
        QCOMPARE(propiedad(kJugador, QStringLiteral("CanPlay")).toBool(), true);
        // At least 3 s rather than exactly 3, as the position may advance while playing.
        QVERIFY(propiedad(kJugador, QStringLiteral("Position")).toLongLong() >= 3'000'000);
        // Signals come in through the event loop, so the first one may still be on its way.
        QTRY_VERIFY(!oyente.cambios.isEmpty());
        QVERIFY(oyente.cambios.last().contains(QStringLiteral("PlaybackStatus")));

        m_mpris->setSonando(false);
        QCOMPARE(propiedad(kJugador, QStringLiteral("PlaybackStatus")).toString(), QStringLiteral("Paused"));
        // With no track the state is Stopped rather than Paused, and the title leaves the
        // metadata.
        m_mpris->publicar(std::nullopt);
        QCOMPARE(propiedad(kJugador, QStringLiteral("PlaybackStatus")).toString(), QStringLiteral("Stopped"));
        const QVariantMap vacio = qdbus_cast<QVariantMap>(propiedad(kJugador, QStringLiteral("Metadata")));
        QVERIFY(!vacio.contains(QStringLiteral("xesam:title")));
    }
};

// The .moc file is included below because the Q_OBJECT classes are declared in this source file
// and not in a header.
VRLN_TEST_MAIN(TstMedios)
#include "tst_medios.moc"
