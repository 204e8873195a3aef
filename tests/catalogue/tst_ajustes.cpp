/*
 * Checks the Ajustes settings model over QSettings storage in a temporary home. One group of tests
 * stores raw values and reads them through a newly built model, covering defaults, bad values and
 * the fallback from the audio folder to the base. Another writes through the model and looks at
 * storage and signals, and a third changes storage from elsewhere while a model is open. The last
 * ones drive the folder choosers, first with canned answers and then with a real dialog. Reading
 * and writing rows name the property as text, so one body reaches it through the meta-object.
 */
#include "app/claves.h"
#include "catalogue/ajustes.h"
#include "catalogue/descargas.h"
#include "catalogue/vistas/escogercarpetas.h"
#include "support/entorno.h"
#include "support/esperar.h"
#include "support/hogar_con_nucleo.h"
#include "support/paneles_falsos.h"
#include "support/reloj_falso.h"

#include <QDir>
#include <QFileDialog>
#include <QMetaProperty>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace std::chrono_literals;

class TstAjustes : public QObject
{
    Q_OBJECT
    std::unique_ptr<HogarConNucleo> m_hogar;

private Q_SLOTS:
    // Qt Test runs this before each test function and again for each data row, so a value stored
    // by one row cannot leak into the next.
    void init() { m_hogar = std::make_unique<HogarConNucleo>(); }
    void cleanup() { m_hogar.reset(); }

    void primeraVez()
    {
        Ajustes a;
        QCOMPARE(a.carpetaBase(), QStringLiteral("~/Music/Vireluna"));
        QCOMPARE(a.carpetaAudio(), QStringLiteral("~/Music/Vireluna/Audio"));
        QCOMPARE(a.carpetaVideo(), QStringLiteral("~/Movies/Vireluna/Video"));
        QVERIFY(a.porGenero());
        QVERIFY(a.porOrigen());
        // The raw setting stays empty while the effective folder falls back to "Karaoke" under the
        // base, with the tilde expanded to the temporary home.
        QCOMPARE(a.carpetaKaraoke(), QString());
        QCOMPARE(a.carpetaKaraokeReal(), m_hogar->ruta() + QStringLiteral("/Music/Vireluna/Karaoke"));
        QCOMPARE(a.fundido(), 6.0);
        QCOMPARE(a.calidadVideo(), 720);
        // Reading writes nothing back.
        QVERIFY(QSettings().allKeys().isEmpty());
    }

    void lectura_data()
    {
        // Each row stores `guardado` under `clave` and expects `esperado` from `propiedad`; the
        // two names differ just in the audio rows, where the base is derived.
        QTest::addColumn<QString>("clave");
        QTest::addColumn<QVariant>("guardado");
        QTest::addColumn<QString>("propiedad");
        QTest::addColumn<QVariant>("esperado");
        const auto t = [](const char* s) { return QVariant(QString::fromUtf8(s)); };
        // In these rows only 1080, as number or text, survives; anything else reads as 720.
        QTest::newRow("calidad 480") << "calidadVideo" << QVariant(480) << "calidadVideo" << QVariant(720);
        QTest::newRow("calidad 1080") << "calidadVideo" << QVariant(1080) << "calidadVideo" << QVariant(1080);
        QTest::newRow("calidad 1080 en texto") << "calidadVideo" << t("1080") << "calidadVideo" << QVariant(1080);
        QTest::newRow("calidad basura") << "calidadVideo" << t("alta") << "calidadVideo" << QVariant(720);
        QTest::newRow("género apagado") << "porGenero" << QVariant(false) << "porGenero" << QVariant(false);
        QTest::newRow("género 0") << "porGenero" << QVariant(0) << "porGenero" << QVariant(false);
        QTest::newRow("género '0' del archivo") << "porGenero" << t("0") << "porGenero" << QVariant(false);
        QTest::newRow("género 'false' del archivo") << "porGenero" << t("false") << "porGenero" << QVariant(false);
        // An unrecognised value is not taken as off: "no" and 2 both give true, the same as when
        // nothing is stored.
        QTest::newRow("género texto") << "porGenero" << t("no") << "porGenero" << QVariant(true);
        QTest::newRow("género 2") << "porGenero" << QVariant(2) << "porGenero" << QVariant(true);
        QTest::newRow("origen apagado") << "porOrigen" << QVariant(false) << "porOrigen" << QVariant(false);
        QTest::newRow("origen texto") << "porOrigen" << t("nunca") << "porOrigen" << QVariant(true);
        QTest::newRow("fundido 0") << "fundido" << QVariant(0.0) << "fundido" << QVariant(0.0);
        QTest::newRow("fundido entero") << "fundido" << QVariant(3) << "fundido" << QVariant(3.0);
        QTest::newRow("fundido del archivo") << "fundido" << t("2.5") << "fundido" << QVariant(2.5);
        QTest::newRow("fundido texto") << "fundido" << t("largo") << "fundido" << QVariant(6.0);
        // "nan" is a separate case from "largo": Qt parses it as a valid double, so a check on the
        // conversion alone would let it through.
        QTest::newRow("fundido nan") << "fundido" << t("nan") << "fundido" << QVariant(6.0);
        QTest::newRow("karaoke") << "carpetaKaraoke" << t("/k") << "carpetaKaraoke" << t("/k");
        QTest::newRow("video") << "carpetaVideo" << t("/v") << "carpetaVideo" << t("/v");
        // The earlier scheme's audio folder stands for the base when there is none.
        QTest::newRow("audio termina en Audio") << "carpetaAudio" << t("/Volumes/DJ/Vireluna/Audio") << "carpetaBase"
                                                << t("/Volumes/DJ/Vireluna");
        QTest::newRow("audio con barra final") << "carpetaAudio" << t("/x/Audio/") << "carpetaBase" << t("/x");
        QTest::newRow("audio con tilde") << "carpetaAudio" << t("~/Music/Vireluna/Audio") << "carpetaBase"
                                         << t("~/Music/Vireluna");
        // The match on "Audio" is case-sensitive and applies to the last component; a folder with
        // another name becomes the base whole.
        QTest::newRow("audio en minúsculas") << "carpetaAudio" << t("/x/audio") << "carpetaBase" << t("/x/audio");
        QTest::newRow("audio en otra carpeta") << "carpetaAudio" << t("/x/Musica") << "carpetaBase" << t("/x/Musica");
        // Cutting "Audio" off must leave the root "/", not an empty path.
        QTest::newRow("audio en la raíz") << "carpetaAudio" << t("/Audio") << "carpetaBase" << t("/");
    }
    void lectura()
    {
        QFETCH(QString, clave);
        QFETCH(QVariant, guardado);
        QFETCH(QString, propiedad);
        QFETCH(QVariant, esperado);
        QSettings().setValue(clave, guardado);
        QSettings().sync();
        Ajustes a;
        QCOMPARE(a.property(propiedad.toLatin1().constData()), esperado);
        // A migrated base is not written back by reading.
        QCOMPARE(QSettings().contains(QStringLiteral("carpetaBase")), clave == QStringLiteral("carpetaBase"));
    }

    // The stored audio folder would give "/x" by itself; an explicit base wins, and the karaoke
    // folder follows the base until it is set on its own.
    void baseGuardadaGanaAlAudio()
    {
        QSettings().setValue(QStringLiteral("carpetaAudio"), QStringLiteral("/x/Audio"));
        QSettings().setValue(QStringLiteral("carpetaBase"), QStringLiteral("/otra"));
        Ajustes a;
        QCOMPARE(a.carpetaBase(), QStringLiteral("/otra"));
        QCOMPARE(a.carpetaKaraokeReal(), QStringLiteral("/otra/Karaoke"));
        a.setCarpetaKaraoke(QStringLiteral("~/Karaokes"));
        QCOMPARE(a.carpetaKaraokeReal(), m_hogar->ruta() + QStringLiteral("/Karaokes"));
    }

    void escritura_data()
    {
        // The values must differ from the first-run ones (true, 6.0, 720 and so on), because
        // escritura() expects exactly one change signal from the first write.
        QTest::addColumn<QString>("propiedad");
        QTest::addColumn<QVariant>("valor");
        QTest::newRow("audio") << "carpetaAudio" << QVariant(QStringLiteral("/a"));
        QTest::newRow("video") << "carpetaVideo" << QVariant(QStringLiteral("/v"));
        QTest::newRow("karaoke") << "carpetaKaraoke" << QVariant(QStringLiteral("/k"));
        QTest::newRow("base") << "carpetaBase" << QVariant(QStringLiteral("/b"));
        QTest::newRow("género") << "porGenero" << QVariant(false);
        QTest::newRow("origen") << "porOrigen" << QVariant(false);
        QTest::newRow("fundido") << "fundido" << QVariant(0.0);
        // Written exactly as given: only the reading limits it to 720 or 1080.
        QTest::newRow("calidad") << "calidadVideo" << QVariant(480);
    }
    void escritura()
    {
        QFETCH(QString, propiedad);
        QFETCH(QVariant, valor);
        Ajustes a;
        QSignalSpy fijadas(&a, &Ajustes::baseFijada);
        const QByteArray nombre = propiedad.toLatin1();
        const int indice = a.metaObject()->indexOfProperty(nombre.constData());
        QSignalSpy cambio(&a, a.metaObject()->property(indice).notifySignal());
        // setProperty() returns false for a name that is not a declared property, so a misspelt
        // row fails here even though Qt would accept it as a dynamic property.
        QVERIFY(a.setProperty(nombre.constData(), valor));
        // With 480 the writing model reports 480 itself; the 720 limit shows up in the model built
        // at the end.
        QCOMPARE(a.property(nombre.constData()), valor);
        QCOMPARE(QSettings().value(propiedad), valor);
        QCOMPARE(cambio.count(), 1);
        // The same value again: stored again, no change signalled.
        QSettings().remove(propiedad);
        QVERIFY(a.setProperty(nombre.constData(), valor));
        // The key was removed behind the model's back, so its return proves the setter stores even
        // when the value is unchanged.
        QVERIFY(QSettings().contains(propiedad));
        QCOMPARE(cambio.count(), 1);
        // baseFijada is sent on both sets of the base, changed or not, hence 2 against the single
        // change signal; the other properties must not send it.
        QCOMPARE(fijadas.count(), propiedad == QStringLiteral("carpetaBase") ? 2 : 0);
        // And a new model reads what was written.
        Ajustes otro;
        if (propiedad != QStringLiteral("calidadVideo"))
            QCOMPARE(otro.property(nombre.constData()), valor);
        else
            QCOMPARE(otro.calidadVideo(), 720);
    }

    // A value written elsewhere (another model, the settings window) reaches an open model at once,
    // read as a model opened afresh reads it, with its change signal.
    void sigueCambiosDeFuera_data()
    {
        QTest::addColumn<QString>("propiedad");
        QTest::addColumn<QVariant>("valor");
        QTest::addColumn<QVariant>("visto");
        // `cambiaReal` says whether the effective karaoke folder moves. With no karaoke folder set
        // it hangs from the base, and the base from the audio folder: "/x/Audio" gives base "/x"
        // and so "/x/Karaoke".
        QTest::addColumn<bool>("cambiaReal");
        const auto t = [](const char* s) { return QVariant(QString::fromUtf8(s)); };
        QTest::newRow("video") << "carpetaVideo" << t("/v") << t("/v") << false;
        QTest::newRow("género") << "porGenero" << QVariant(false) << QVariant(false) << false;
        QTest::newRow("origen") << "porOrigen" << QVariant(false) << QVariant(false) << false;
        QTest::newRow("fundido") << "fundido" << QVariant(2.5) << QVariant(2.5) << false;
        QTest::newRow("calidad 1080") << "calidadVideo" << QVariant(1080) << QVariant(1080) << false;
        // Storage goes from nothing to 480, yet the visible value stays 720, so no change signal
        // is expected.
        QTest::newRow("calidad 480") << "calidadVideo" << QVariant(480) << QVariant(720) << false;
        QTest::newRow("karaoke") << "carpetaKaraoke" << t("/k") << t("/k") << true;
        QTest::newRow("base") << "carpetaBase" << t("/b") << t("/b") << true;
        // With no base stored, the audio folder stands for it.
        QTest::newRow("audio") << "carpetaAudio" << t("/x/Audio") << t("/x/Audio") << true;
    }
    void sigueCambiosDeFuera()
    {
        QFETCH(QString, propiedad);
        QFETCH(QVariant, valor);
        QFETCH(QVariant, visto);
        QFETCH(bool, cambiaReal);
        Ajustes a;
        const QByteArray nombre = propiedad.toLatin1();
        const int indice = a.metaObject()->indexOfProperty(nombre.constData());
        QSignalSpy cambio(&a, a.metaObject()->property(indice).notifySignal());
        QSignalSpy real(&a, &Ajustes::carpetaKaraokeRealChanged);
        const QVariant antes = a.property(nombre.constData());
        {
            // A second model in its own scope does the writing and is gone before the checks; no
            // event loop is run in between here, so `a` has to be updated synchronously.
            Ajustes otro;
            QVERIFY(otro.setProperty(nombre.constData(), valor));
        }
        QCOMPARE(a.property(nombre.constData()), visto);
        QCOMPARE(cambio.count(), visto != antes ? 1 : 0);
        QCOMPARE(real.count(), cambiaReal ? 1 : 0);
        Ajustes nuevo;
        const QMetaObject* mo = a.metaObject();
        // Starting at propertyOffset() skips QObject's own properties. The loop catches a
        // dependent property left stale, such as the base after an audio change.
        for (int i = mo->propertyOffset(); i < mo->propertyCount(); ++i)
            QCOMPARE(mo->property(i).read(&a), mo->property(i).read(&nuevo));
    }

    void baseQuitadaVuelveAlAudio()
    {
        // The changes go through the shared Preferencias rather than a bare QSettings, which has
        // no signal to tell an open model.
        Preferencias& p = Preferencias::shared();
        p.fijar(claves::carpetaAudio, QStringLiteral("/x/Audio"));
        p.fijar(claves::carpetaBase, QStringLiteral("/b"));
        Ajustes a;
        QSignalSpy cambio(&a, &Ajustes::carpetaBaseChanged);
        // The base was "/b", so the audio folder had no say until now; removing the key makes it
        // "/x" with one signal.
        p.quitar(claves::carpetaBase);
        QCOMPARE(a.carpetaBase(), QStringLiteral("/x"));
        QCOMPARE(cambio.count(), 1);
    }

    void selectores_data()
    {
        QTest::addColumn<bool>("base");
        QTest::addColumn<QString>("elegida");
        QTest::addColumn<QString>("mensaje");
        QTest::newRow("base") << true << "/Volumes/DJ/Musica"
                              << "¿Dónde guardo lo que bajas? (ahí van Pool, Fonarium, Cinarium y Karaoke)";
        QTest::newRow("base cancelada") << true << "" << "¿Dónde guardo lo que bajas? (ahí van Pool, Fonarium, Cinarium y Karaoke)";
        QTest::newRow("karaoke") << false << "/Volumes/DJ/Karaoke" << "¿Dónde guardo los karaokes?";
        QTest::newRow("karaoke cancelado") << false << "" << "¿Dónde guardo los karaokes?";
    }
    void selectores()
    {
        QFETCH(bool, base);
        QFETCH(QString, elegida);
        QFETCH(QString, mensaje);
        Ajustes a;
        QSignalSpy fijadas(&a, &Ajustes::baseFijada);
        PanelesFalsos paneles;
        if (!elegida.isEmpty())
            paneles.respuesta = elegida;
        const QString antes = base ? a.carpetaBase() : a.carpetaKaraoke();
        base ? escogerBase(a) : escogerKaraoke(a);
        QCOMPARE(paneles.preguntas, (QStringList{mensaje, QStringLiteral("Usar esta carpeta")}));
        const QString ahora = base ? a.carpetaBase() : a.carpetaKaraoke();
        const QString clave = base ? QStringLiteral("carpetaBase") : QStringLiteral("carpetaKaraoke");
        if (elegida.isEmpty()) {
            QCOMPARE(ahora, antes);
            QVERIFY(!QSettings().contains(clave));
            QCOMPARE(fijadas.count(), 0);
        } else {
            QCOMPARE(ahora, elegida);
            QCOMPARE(QSettings().value(clave).toString(), elegida);
            // Choosing a base sends baseFijada once; choosing a karaoke folder must not send it.
            QCOMPARE(fijadas.count(), base ? 1 : 0);
        }
    }

    void panelDelSistema()
    {
        // The system's panel shows the message and the button, and closing it changes nothing.
        Ajustes a;
        QString titulo;
        QString boton;
        // escogerKaraoke() blocks until the panel closes, so the closing is queued beforehand and
        // runs inside the panel's own event loop. If it did not find the panel, the two strings
        // would stay empty and the comparisons below would fail.
        QTimer::singleShot(0, this, [&] {
            auto* panel = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            QVERIFY(panel);
            titulo = panel->windowTitle();
            boton = panel->labelText(QFileDialog::Accept);
            panel->reject();
        });
        escogerKaraoke(a);
        QCOMPARE(titulo, QStringLiteral("¿Dónde guardo los karaokes?"));
        QCOMPARE(boton, QStringLiteral("Usar esta carpeta"));
        QCOMPARE(a.carpetaKaraoke(), QString());
        QVERIFY(!QSettings().contains(QStringLiteral("carpetaKaraoke")));
    }
};

VRLN_TEST_MAIN(TstAjustes)
#include "tst_ajustes.moc"
