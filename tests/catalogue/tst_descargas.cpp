/*
 * Exercises the download manager Descargas against real files in a temporary home, with a fake
 * clock, fake mounts or a fake desktop where a case needs them. A typical test writes music files,
 * and sometimes index files, builds a manager with nueva(), acts on it, waits with esperar() and
 * then compares the manager's answers with the JSON on disk. Two files are involved: one maps keys
 * to paths, the other holds track records and download dates. Index files have to be in place
 * before nueva(), since loading starts there, and disk checks come after the pending rescan and
 * save have ended.
 */
#include "app/servicio.h"
#include "base/anotar.h"
#include "catalogue/descargas.h"
#include "support/entorno.h"
#include "support/escritorio_falso.h"
#include "support/nucleo_prueba.h"
#include "support/esperar.h"
#include "support/hogar_con_nucleo.h"
#include "support/montajes_falsos.h"
#include "support/reloj_falso.h"
#include "support/temas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// Writes raw bytes as a file, creating its folder.
void escribir(const QString& ruta, const QByteArray& bytes)
{
    // QFile::open() does not create missing folders, so the parent path has to exist first.
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    QFile f(ruta);
    // QVERIFY here returns from this helper only. The failure is recorded, but the calling test
    // goes on with its next line.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// A missing file, broken JSON or a top-level array all come out as an empty object. Checks that
// need to tell these apart read the raw bytes with leerArchivoCrudo() instead.
QJsonObject leerJson(const QString& ruta)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

// Builds a pool track, whose key the tests expect to be "pool:" plus the id: id "1" gives
// "pool:1". The artist stays empty unless given.
Tema pista(const QString& id, const QString& titulo = QStringLiteral("Tema"), const QString& artista = {})
{
    return prueba::tema(Origen::pool, id, titulo, artista);
}

} // namespace

// Qt Test runs init() and cleanup() around each test function, and once per row where a function
// has a matching "_data" function. Tests therefore share nothing but the helpers, and each row
// starts with a new home.
class TstDescargas : public QObject
{
    Q_OBJECT
    std::unique_ptr<HogarConNucleo> m_entorno;
    // Filled by the sink that init() installs and emptied before each test, so it holds the
    // messages of the current test only.
    QStringList m_log;

    // The test works out both index paths by itself; arrancaVacioYEscribeIndices() checks that the
    // manager names the same ones.
    QString indice() const { return appSupport() + QStringLiteral("/descargas.json"); }
    QString indiceFichas() const { return appSupport() + QStringLiteral("/descargas-fichas.json"); }
    // A music file inside the temporary home.
    QString musica(const QString& nombre, const QByteArray& bytes = QByteArrayLiteral("0123456789"))
    {
        // Writing the same name twice replaces the file, as escribir() truncates. The default
        // content is 10 bytes, so tests that check sizes pass their own length.
        const QString ruta = m_entorno->en(QStringLiteral("Music/Vireluna/") + nombre);
        escribir(ruta, bytes);
        return ruta;
    }
    // A manager over the current home, with its index files read.
    std::unique_ptr<Descargas> nueva()
    {
        // Loading is asynchronous, so the manager is handed out only after waiting for it.
        // Whatever a test wants loaded must be on disk before this point.
        auto d = std::make_unique<Descargas>(m_entorno->nucleo.avisos);
        // QVERIFY cannot be used here: it expands to a plain return, which does not compile in a
        // function that returns a value. A timeout therefore only warns, and the test's own checks
        // fail later.
        if (!prueba::terminar(d->esperarCarga()))
            qWarning("the index files were not read in time");
        return d;
    }
    // The order matters: a rescan can drop or rebuild entries and so ask for a save. Waiting for
    // the save first could end before that one was even requested.
    static void esperar(Descargas& d)
    {
        QVERIFY(prueba::terminar(d.esperarRefresco()));
        QVERIFY(prueba::terminar(d.esperarGuardado()));
    }

private Q_SLOTS:
    void init()
    {
        // cleanup() has released the previous home by now, so two of them do not exist at once.
        m_entorno = std::make_unique<HogarConNucleo>();
        // The desktop's trash lives in the data folder, which a fresh test environment lacks.
        QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
        m_log.clear();
        // The lambda captures this, so it must not outlive the test object; cleanup() takes it out
        // again.
        fijarDestinoAnotar([this](const QString& t) { m_log << t; });
    }
    void cleanup()
    {
        // The sink goes first, so that messages logged while the environment is torn down no
        // longer land in m_log.
        fijarDestinoAnotar(nullptr);
        m_entorno.reset();
    }

    // With no index files at all the manager must still count as loaded, and it writes both files
    // by itself, without a download being recorded.
    void arrancaVacioYEscribeIndices()
    {
        auto d = nueva();
        QVERIFY(d->cargado());
        QVERIFY(d->hechas().isEmpty());
        QCOMPARE(d->totalBytes(), 0);
        QCOMPARE(d->indice(), indice());
        QCOMPARE(d->indiceFichas(), indiceFichas());
        QCOMPARE(d->cache(), m_entorno->ruta() + QStringLiteral("/Library/Caches/Vireluna/listos"));
        esperar(*d);
        // Raw bytes are compared because leerJson() would give the same empty object for a missing
        // file.
        QCOMPARE(leerArchivoCrudo(indice()), QByteArrayLiteral("{}"));
        // This pins the exact layout. QJsonObject keeps its keys sorted, which would put "fechas"
        // before "fichas", so building the whole file as one QJsonObject would fail here.
        QCOMPARE(leerArchivoCrudo(indiceFichas()), QByteArrayLiteral("{\"fichas\":{},\"fechas\":{}}"));
    }

    // The index names two files and only the first exists. The missing one must vanish from the
    // manager's answers and, after the save, from the index file too.
    void cargaSoloLoQueExiste()
    {
        const QString a = musica(QStringLiteral("Audio/A - Uno.mp3"), QByteArray(1234, 'x'));
        const QString falta = m_entorno->en(QStringLiteral("Music/Vireluna/Audio/B - Dos.mp3"));
        escribir(indice(), QJsonDocument(QJsonObject{{QStringLiteral("pool:1"), a},
                                                     {QStringLiteral("pool:2"), falta}})
                               .toJson());
        auto d = nueva();
        QCOMPARE(d->hechas(), (QHash<QString, QString>{{QStringLiteral("pool:1"), a}}));
        // The index stores no sizes, so 1234 can only come from looking at the file.
        QCOMPARE(d->tamanos().value(QStringLiteral("pool:1")), 1234);
        QCOMPARE(d->totalBytes(), 1234);
        // A file without a download date gets the file's own.
        const double fecha = d->fechas().value(QStringLiteral("pool:1"));
        // The file was written moments ago on the real clock, as no fake clock is set here; 60
        // seconds leave room for a slow machine.
        QVERIFY(qAbs(fecha - QDateTime::currentSecsSinceEpoch()) < 60);
        esperar(*d);
        // The key is dropped from the file without any call that changes the index: loading and
        // the wait are enough.
        QCOMPARE(leerJson(indice()).keys(), QStringList{QStringLiteral("pool:1")});
    }

    // "hechas" and "fichas" are the raw contents of the two index files. "claves" lists the keys
    // that must load, "conFicha" those that must have a record, and "apartado" tells whether a
    // ".roto" copy is expected. Both key lists are written in sorted order, as the test sorts what
    // it gets.
    void indicesDanados_data()
    {
        QTest::addColumn<QByteArray>("hechas");
        QTest::addColumn<QByteArray>("fichas");
        QTest::addColumn<QStringList>("claves");
        QTest::addColumn<QStringList>("conFicha");
        QTest::addColumn<bool>("apartado");
        // @A and @B stand for file paths that are not known yet: Qt Test calls this function
        // before init(), when m_entorno is still null, so the test itself puts the paths in.
        const QByteArray bien = "{\"pool:1\":\"@A\",\"pool:2\":\"@B\"}";
        const QByteArray fichasBien = "{\"fichas\":{\"pool:1\":" + QJsonDocument(pista(QStringLiteral("1")).toJson()).toJson(QJsonDocument::Compact)
                                      + ",\"pool:2\":" + QJsonDocument(pista(QStringLiteral("2")).toJson()).toJson(QJsonDocument::Compact)
                                      + "},\"fechas\":{\"pool:1\":5.5}}";
        const QStringList ambas{QStringLiteral("pool:1"), QStringLiteral("pool:2")};
        QTest::newRow("sanos") << bien << fichasBien << ambas << ambas << false;
        // The cut is in the paths file only, so no path loads, yet both records do: damage in one
        // file must not cost the other its contents.
        QTest::newRow("hechas cortado") << QByteArray("{\"pool:1\":\"@A\",") << fichasBien << QStringList{} << ambas
                                        << true;
        // Valid JSON of the wrong top-level kind is treated like unreadable text: nothing loads
        // and a copy is kept.
        QTest::newRow("hechas es lista") << QByteArray("[\"@A\"]") << fichasBien << QStringList{} << ambas << true;
        // One value of the wrong type costs only its own entry. The file as a whole was readable,
        // so no copy is set aside.
        QTest::newRow("un valor no es texto")
            << QByteArray("{\"pool:1\":\"@A\",\"pool:2\":7}") << fichasBien << QStringList{QStringLiteral("pool:1")}
            << ambas << false;
        // Paths whose records were lost get records rebuilt from their files' names.
        QTest::newRow("fichas sin fechas") << bien << QByteArray("{\"fichas\":{}}") << ambas << ambas << true;
        // The length is given because the data starts with a zero byte, where a constructor that
        // looks for the terminator would stop and leave an empty array.
        QTest::newRow("fichas basura") << bien << QByteArray("\x00\xff\xfe", 3) << ambas << ambas << true;
        // One record without "titulo": that record only is lost, not all of them.
        QTest::newRow("una ficha mala") << bien
                                        << QByteArray("{\"fichas\":{\"pool:1\":{\"id\":\"1\"},\"pool:2\":"
                                                      + QJsonDocument(pista(QStringLiteral("2")).toJson()).toJson(QJsonDocument::Compact)
                                                      + "},\"fechas\":{}}")
                                        << ambas << QStringList{QStringLiteral("pool:2")} << false;
    }
    void indicesDanados()
    {
        QFETCH(QByteArray, hechas);
        QFETCH(QByteArray, fichas);
        QFETCH(QStringList, claves);
        QFETCH(QStringList, conFicha);
        QFETCH(bool, apartado);
        // For rows without a marker the replacement changes nothing, but the music file is created
        // all the same.
        hechas.replace("@A", musica(QStringLiteral("a.mp3")).toUtf8());
        hechas.replace("@B", musica(QStringLiteral("b.mp3")).toUtf8());
        escribir(indice(), hechas);
        escribir(indiceFichas(), fichas);

        auto d = nueva();
        QStringList vistas = d->hechas().keys();
        // QHash has no fixed order, so the keys are sorted before they are compared with a list.
        vistas.sort();
        QCOMPARE(vistas, claves);
        QStringList fichasVistas = d->fichas().keys();
        fichasVistas.sort();
        QCOMPARE(fichasVistas, conFicha);
        esperar(*d);
        // A file that could not be read is kept aside before it is replaced; the new one reads.
        const bool hayCopia = QFileInfo::exists(indice() + QStringLiteral(".roto"))
                              || QFileInfo::exists(indiceFichas() + QStringLiteral(".roto"));
        // The flag covers both files together: it tells that a copy was made, not which of the two
        // it came from.
        QCOMPARE(hayCopia, apartado);
        // Whatever the row put in, both files must end up as objects of the expected shape, so
        // that the next start reads them normally.
        QVERIFY(QJsonDocument::fromJson(leerArchivoCrudo(indice())).isObject());
        const QJsonObject f = leerJson(indiceFichas());
        QVERIFY(f.value(QStringLiteral("fichas")).isObject());
        QVERIFY(f.value(QStringLiteral("fechas")).isObject());
    }

    // A record that cannot be parsed is hidden from fichas(), but its JSON has to survive the
    // rewriting of the file. Dropping it would lose data that another version could read.
    void fichaIlegibleSeGuardaComoVino()
    {
        const QString a = musica(QStringLiteral("a.mp3"));
        escribir(indice(), QJsonDocument(QJsonObject{{QStringLiteral("pool:1"), a}}).toJson());
        // Written by a newer version, say: a field this version does not know how to read.
        const QJsonObject rara{{QStringLiteral("id"), QStringLiteral("1")}, {QStringLiteral("origen"), QStringLiteral("nube")}};
        escribir(indiceFichas(), QJsonDocument(QJsonObject{{QStringLiteral("fichas"), QJsonObject{{QStringLiteral("pool:1"), rara}}},
                                                          {QStringLiteral("fechas"), QJsonObject{}}})
                                     .toJson());
        auto d = nueva();
        QVERIFY(d->fichas().isEmpty());
        // Without a readable record the file's name still describes it.
        QCOMPARE(d->ficha(QStringLiteral("pool:1"))->titulo, QStringLiteral("a"));
        // Recording a second download forces the records file to be written again, which is the
        // moment the unreadable record could get lost.
        d->apuntar(pista(QStringLiteral("9")), QStringLiteral("pool:9"), musica(QStringLiteral("c.mp3")));
        esperar(*d);
        const QJsonObject fichas = leerJson(indiceFichas()).value(QStringLiteral("fichas")).toObject();
        // The comparison is on the JSON object, since this record cannot become a Tema.
        QCOMPARE(fichas.value(QStringLiteral("pool:1")).toObject(), rara);
        QVERIFY(fichas.contains(QStringLiteral("pool:9")));
    }

    // Every record comes back from the file as it was recorded, whatever its texts hold.
    void fichasSeLeenComoSeEscribieron_data()
    {
        QTest::addColumn<Tema>("tema");
        // The title mixes characters JSON must escape (quote, backslash, tab, newline, a control
        // character) with non-ASCII text and an emoji, which takes two UTF-16 units in a QString.
        Tema completo = pista(QStringLiteral("1"), QStringLiteral("Canción \"rara\" \\ / \t\n\u0001 ñ 🎵"),
                              QStringLiteral("Ana & Beto"));
        completo.version = QStringLiteral("Extended </script>");
        completo.genero = QStringLiteral("R&B/Soul");
        completo.bpm = 128;
        completo.portada = QStringLiteral("https://x/a.jpg?b=1&c=2");
        completo.esVideo = true;
        completo.ext = QStringLiteral("mp4");
        // More decimals than a short default format prints, so a writer that rounds to about six
        // digits would fail the comparison.
        completo.duracion = 215.123456789;
        // This is 2^53 + 1, the first positive integer a double cannot hold. Passing through a
        // double would turn the final 3 into a 2.
        completo.plays30 = 9'007'199'254'740'993LL;
        // A negative count must come back unchanged, neither clamped to zero nor read as absent.
        completo.descargas30 = -4;
        completo.tono = QStringLiteral("8A");
        completo.energia = 7;
        QTest::newRow("todo") << completo;
        QTest::newRow("lo justo") << pista(QStringLiteral("2"));
        Tema motor = prueba::tema(Origen::zenobra, QStringLiteral("a_AbC"), QStringLiteral("T"));
        // A value this small is normally printed with an exponent, so the reader has to accept
        // that form too.
        motor.duracion = 1e-7;
        QTest::newRow("del motor") << motor;
    }
    void fichasSeLeenComoSeEscribieron()
    {
        QFETCH(Tema, tema);
        {
            // The manager lives only in this block. It is gone when the file is read, so the
            // checks rest on what reached the disk.
            auto d = nueva();
            d->apuntar(tema, tema.clave(), musica(QStringLiteral("a.mp3")));
            esperar(*d);
        }
        const QJsonObject f = leerJson(indiceFichas()).value(QStringLiteral("fichas")).toObject();
        QCOMPARE(Tema::fromJson(f.value(tema.clave()).toObject()), std::optional<Tema>(tema));
        // The first comparison would miss a stored field that fromJson() ignores; comparing the
        // JSON objects catches additions and losses as well.
        QCOMPARE(f.value(tema.clave()).toObject(), tema.toJson());
    }

    void apuntarPublicaYGuarda()
    {
        // Created before the manager, so that the download date is taken from this clock and can
        // be compared exactly.
        RelojFalso reloj;
        auto d = nueva();
        // One apuntar() call must emit each of the four signals exactly once, and before it
        // returns, as the counts are read without waiting.
        QSignalSpy hechas(d.get(), &Descargas::hechasChanged);
        QSignalSpy fichas(d.get(), &Descargas::fichasChanged);
        QSignalSpy fechas(d.get(), &Descargas::fechasChanged);
        QSignalSpy tamanos(d.get(), &Descargas::tamanosChanged);
        Tema t = pista(QStringLiteral("42"), QStringLiteral("Canción (Extended)"), QStringLiteral("Ana & Beto"));
        t.portada = QStringLiteral("https://x/a.jpg");
        const QString ruta = musica(QStringLiteral("Pool/Audio/Ana - Canción.mp3"), QByteArray(777, 'z'));
        d->apuntar(t, t.clave(), ruta);
        QCOMPARE(hechas.count(), 1);
        QCOMPARE(fichas.count(), 1);
        QCOMPARE(fechas.count(), 1);
        QCOMPARE(tamanos.count(), 1);
        QCOMPARE(d->ruta(t), ruta);
        QCOMPARE(d->ficha(t.clave()), t);
        // Dates are seconds with the milliseconds as a fraction: 1500 ms would be stored as 1.5.
        QCOMPARE(d->fechas().value(t.clave()), reloj.ahora().toMSecsSinceEpoch() / 1000.0);
        QCOMPARE(d->tamanos().value(t.clave()), 777);
        // The record says "Ana & Beto" and "Canción (Extended)", the file name "Ana - Canción".
        // Asking for "Ana" and "Cancion" must succeed, so the accent does not count and the full
        // artist text is not needed.
        QVERIFY(d->bajadoPorNombre(QStringLiteral("Ana"), QStringLiteral("Cancion")));

        esperar(*d);
        const QByteArray crudo = leerArchivoCrudo(indice());
        // The form the index has always had: compact, "/" escaped.
        QVERIFY2(crudo.contains(QByteArray(ruta.toUtf8()).replace("/", "\\/")), crudo.constData());
        QCOMPARE(leerJson(indice()).value(t.clave()).toString(), ruta);
        const QJsonObject f = leerJson(indiceFichas());
        // Paths and records go to separate files, so each is checked on its own.
        QCOMPARE(Tema::fromJson(f.value(QStringLiteral("fichas")).toObject().value(t.clave()).toObject()), t);
        QCOMPARE(f.value(QStringLiteral("fechas")).toObject().value(t.clave()).toDouble(),
                 reloj.ahora().toMSecsSinceEpoch() / 1000.0);

        // A second manager finds the same.
        auto otra = nueva();
        // The second manager starts from the files alone, which proves that path, record and date
        // all survive a restart.
        QCOMPARE(otra->ruta(t), ruta);
        QCOMPARE(otra->ficha(t.clave()), t);
        QCOMPARE(otra->fechas().value(t.clave()), d->fechas().value(t.clave()));
    }

    // "existe" is whether the file is on disk, "apuntada" whether it was recorded, "responde"
    // whether a path is expected. Library tracks follow the disk and ignore the index; pool and
    // engine tracks follow the index, so an unrecorded file gives no path even if it exists.
    void ruta_data()
    {
        QTest::addColumn<int>("origen");
        QTest::addColumn<bool>("existe");
        QTest::addColumn<bool>("apuntada");
        QTest::addColumn<bool>("responde");
        QTest::newRow("biblioteca con archivo") << int(Origen::vdj) << true << false << true;
        QTest::newRow("biblioteca sin archivo") << int(Origen::vdj) << false << false << false;
        QTest::newRow("biblioteca apuntada sin archivo") << int(Origen::vdj) << false << true << false;
        QTest::newRow("pool apuntada") << int(Origen::pool) << true << true << true;
        // The index is trusted until the next rescan.
        QTest::newRow("pool apuntada y borrada") << int(Origen::pool) << false << true << true;
        QTest::newRow("pool sin apuntar, con archivo") << int(Origen::pool) << true << false << false;
        QTest::newRow("motor apuntada") << int(Origen::zenobra) << true << true << true;
    }
    void ruta()
    {
        QFETCH(int, origen);
        QFETCH(bool, existe);
        QFETCH(bool, apuntada);
        QFETCH(bool, responde);
        auto d = nueva();
        const QString archivo = musica(QStringLiteral("x.mp3"));
        // A library track has its file's path as id, which is how it can be found without the
        // index. The other origins get an arbitrary id.
        const Tema t = prueba::tema(static_cast<Origen>(origen), origen == int(Origen::vdj) ? archivo : QStringLiteral("7"));
        if (apuntada)
            d->apuntar(t, t.clave(), archivo);
        // Removed only after recording, so the entry is made while the file is there and goes
        // stale afterwards.
        if (!existe)
            QFile::remove(archivo);
        QCOMPARE(d->ruta(t).has_value(), responde);
        // esLocal() must agree with ruta() in each row.
        QCOMPARE(d->esLocal(t), responde);
        if (responde)
            QCOMPARE(*d->ruta(t), archivo);
    }

    // Two downloads of 10 and 20 bytes; the second file is deleted behind the manager's back. The
    // total goes from 30 to 10 only once a rescan has run.
    void refrescarOlvidaLosBorrados()
    {
        auto d = nueva();
        const Tema a = pista(QStringLiteral("1"), QStringLiteral("Uno"), QStringLiteral("Ana"));
        const Tema b = pista(QStringLiteral("2"), QStringLiteral("Dos"), QStringLiteral("Beto"));
        const QString ra = musica(QStringLiteral("a.mp3"), QByteArray(10, 'a'));
        const QString rb = musica(QStringLiteral("b.mp3"), QByteArray(20, 'b'));
        d->apuntar(a, a.clave(), ra);
        d->apuntar(b, b.clave(), rb);
        QCOMPARE(d->totalBytes(), 30);
        QFile::remove(rb);
        // Deleting the file alone changes nothing: until the rescan the manager still answers with
        // the old path.
        QCOMPARE(d->ruta(b), rb);

        // Zero seconds means no minimum age, so the rescan runs although the manager has only just
        // loaded.
        d->refrescar(0);
        esperar(*d);
        QVERIFY(!d->ruta(b));
        QVERIFY(!d->tamanos().contains(b.clave()));
        QCOMPARE(d->totalBytes(), 10);
        // The lookup by name must forget the track together with its path, or it would go on being
        // reported as downloaded.
        QVERIFY(!d->bajadoPorNombre(QStringLiteral("Beto"), QStringLiteral("Dos")));
        QVERIFY(d->bajadoPorNombre(QStringLiteral("Ana"), QStringLiteral("Uno")));
        // The record and date stay.
        QVERIFY(d->fichas().contains(b.clave()));
        QVERIFY(d->fechas().contains(b.clave()));
        QVERIFY(!leerJson(indice()).contains(b.clave()));
        QVERIFY(leerJson(indiceFichas()).value(QStringLiteral("fichas")).toObject().contains(b.clave()));
    }

    // A rescan runs when the time since the last one is at least "siHaceMas": 29.9 s against 30
    // does not, exactly 30 does. With the clock set back 5 s the elapsed time is -5, which is
    // below 0, so even a limit of zero does not start one.
    void refrescarSegunIntervalo_data()
    {
        QTest::addColumn<int>("despuesMs");
        QTest::addColumn<double>("siHaceMas");
        QTest::addColumn<bool>("corre");
        QTest::newRow("enseguida, 30 s") << 0 << 30.0 << false;
        QTest::newRow("29.9 s, 30 s") << 29'900 << 30.0 << false;
        QTest::newRow("justo 30 s") << 30'000 << 30.0 << true;
        QTest::newRow("enseguida, 0 s") << 0 << 0.0 << true;
        QTest::newRow("9 s, 10 s") << 9'000 << 10.0 << false;
        QTest::newRow("reloj atrasado, 0 s") << -5'000 << 0.0 << false;
    }
    void refrescarSegunIntervalo()
    {
        QFETCH(int, despuesMs);
        QFETCH(double, siHaceMas);
        QFETCH(bool, corre);
        RelojFalso reloj;
        auto d = nueva();
        // Loading counts as a refresh, so the interval is measured from the creation of the
        // manager.
        QCOMPARE(d->ultimoRefresco(), reloj.ahora());
        reloj.avanzar(std::chrono::milliseconds(despuesMs));
        // Set up before the call, so that a scan that finishes inside refrescar() is counted too.
        QSignalSpy terminados(d.get(), &Descargas::refrescoTerminado);
        const QDateTime antes = d->ultimoRefresco();
        d->refrescar(siHaceMas);
        // Checked without waiting: the time is noted when the rescan is accepted, not when it
        // ends. A refused call leaves the old time in place.
        QCOMPARE(d->ultimoRefresco(), corre ? reloj.ahora() : antes);
        // The scan may even be applied before refrescar() returns, so the count is what tells.
        if (corre) {
            QTRY_COMPARE(terminados.count(), 1);
        } else {
            // There is no signal for something not happening, so the event loop runs for a fixed
            // 100 ms to give an unwanted scan the chance to show up.
            QTest::qWait(100);
            QCOMPARE(terminados.count(), 0);
        }
    }

    // Becoming the active application starts a rescan, but not if the last one is too recent: 31 s
    // after loading it runs, 10 s after that it does not.
    void alVolverAlFrenteRefresca()
    {
        RelojFalso reloj;
        auto d = nueva();
        reloj.avanzar(31s);
        QSignalSpy terminados(d.get(), &Descargas::refrescoTerminado);
        // The signal is emitted by hand, as a test run has no user switching between windows.
        Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
        QTRY_COMPARE(terminados.count(), 1);
        QCOMPARE(d->ultimoRefresco(), reloj.ahora());
        reloj.avanzar(10s);
        Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
        // The count is already 1 from the first activation, so without this pause the next check
        // would pass at once and miss a second scan.
        QTest::qWait(100);
        QTRY_COMPARE(terminados.count(), 1);
    }

    // A scan works from the entries known when it started. Applying its result must not undo what
    // changed in the meantime: additions stay, removals stay removed and a new path wins over the
    // scanned one.
    void cambiosDuranteElRefresco()
    {
        auto d = nueva();
        const Tema viejo = pista(QStringLiteral("1"));
        const Tema borrado = pista(QStringLiteral("2"));
        const Tema movido = pista(QStringLiteral("3"));
        d->apuntar(viejo, viejo.clave(), musica(QStringLiteral("1.mp3")));
        d->apuntar(borrado, borrado.clave(), musica(QStringLiteral("2.mp3")));
        d->apuntar(movido, movido.clave(), musica(QStringLiteral("3.mp3")));
        // Lets the earlier work settle, so that the next rescan starts from exactly these three
        // entries.
        esperar(*d);

        d->refrescar(0);
        // While the scan looks at the disk: a new download, one to the trash, one re-recorded.
        const Tema nuevo = pista(QStringLiteral("4"));
        // The sizes 44 and 33 differ from the 10 bytes of the other files, so a size taken from
        // the wrong file would show.
        d->apuntar(nuevo, nuevo.clave(), musica(QStringLiteral("4.mp3"), QByteArray(44, 'n')));
        QCOMPARE(d->aLaPapelera({borrado.clave()}), 1);
        const QString otraRuta = musica(QStringLiteral("otra/3.mp3"), QByteArray(33, 'm'));
        // The old 3.mp3 still exists, so the scan finds it valid; the entry must nevertheless keep
        // the path recorded last.
        d->apuntar(movido, movido.clave(), otraRuta);
        esperar(*d);

        QCOMPARE(d->ruta(nuevo), m_entorno->en(QStringLiteral("Music/Vireluna/4.mp3")));
        QCOMPARE(d->tamanos().value(nuevo.clave()), 44);
        QVERIFY(!d->ruta(borrado));
        QCOMPARE(d->ruta(movido), otraRuta);
        QCOMPARE(d->tamanos().value(movido.clave()), 33);
        // An entry nobody touched during the scan must come through it unchanged.
        QVERIFY(d->ruta(viejo));
    }

    // The clock says 2001 while the file on disk carries today's real date. If a rescan replaced
    // the download date with the file's own, or with its own time, the two values would differ.
    void fechaDeDescargaNoSeReemplaza()
    {
        RelojFalso reloj(QDateTime(QDate(2001, 1, 1), QTime(0, 0), Qt::UTC));
        auto d = nueva();
        const Tema t = pista(QStringLiteral("1"));
        d->apuntar(t, t.clave(), musica(QStringLiteral("1.mp3")));
        const double fecha = d->fechas().value(t.clave());
        // Midnight on 1 January 2001 UTC, in seconds since 1970. The UTC date keeps the number
        // independent of the machine's time zone.
        QCOMPARE(fecha, 978307200.0);
        reloj.avanzar(60s);
        d->refrescar(0);
        esperar(*d);
        QCOMPARE(d->fechas().value(t.clave()), fecha);
    }

    // Each row gives a key and a file path, then the record expected from them alone. Origin and
    // id come from the key; artist, title and version from the file name; genre from the parent
    // folder; type from the extension.
    void ficha_data()
    {
        QTest::addColumn<QString>("clave");
        QTest::addColumn<QString>("relativa");
        QTest::addColumn<int>("origen");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("artista");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("version");
        QTest::addColumn<QString>("genero");
        QTest::addColumn<QString>("ext");
        QTest::addColumn<bool>("esVideo");
        // The name is split at the first " - " only, so later ones stay in the title: "Song -
        // Live". The closing parenthesis group becomes the version.
        QTest::newRow("con versión") << "pool:881" << "Pool/Audio/Salsa/Artist A - Song - Live (Radio Edit).mp3"
                                     << int(Origen::pool) << "881" << "Artist A" << "Song - Live" << "Radio Edit"
                                     << "Salsa" << "mp3" << false;
        QTest::newRow("video") << "pool:42" << "Video/Artist A - Song.mp4" << int(Origen::pool) << "42" << "Artist A"
                               << "Song" << "" << "Video" << "mp4" << true;
        // Without " - " the whole name is the title and the artist stays empty, while the version
        // is still taken out.
        QTest::newRow("sin guion") << "zenobra:a_x" << "Fonarium/Solo Titulo (Remix).m4a" << int(Origen::zenobra)
                                   << "a_x" << "" << "Solo Titulo" << "Remix" << "Fonarium" << "m4a" << false;
        // A key without a colon is used whole as the id, with the engine as origin. The extension
        // is stored in lower case.
        QTest::newRow("clave sin dos puntos") << "abc" << "Audio/X - Y.MP3" << int(Origen::zenobra) << "abc" << "X"
                                              << "Y" << "" << "Audio" << "mp3" << false;
        // The id is what follows "vdj:" in the key, but the type follows the actual file: .mkv
        // makes this a video although the id ends in .mp3.
        QTest::newRow("biblioteca") << "vdj:/m/a.mp3" << "Audio/A - B.mkv" << int(Origen::vdj) << "/m/a.mp3" << "A"
                                    << "B" << "" << "Audio" << "mkv" << true;
        // The "#mp3" suffix marks the audio copy and is not part of the id, so "pool:5#mp3" gives
        // "5".
        QTest::newRow("mp3 sin ficha") << "pool:5#mp3" << "Audio/A - B.mp3" << int(Origen::pool) << "5" << "A" << "B"
                                       << "" << "Audio" << "mp3" << false;
        // The key is cut at its first colon, so the second one remains in the id.
        QTest::newRow("dos puntos seguidos") << "pool::9" << "Audio/B.avi" << int(Origen::pool) << ":9" << "" << "B"
                                             << "" << "Audio" << "avi" << true;
        // A group with parentheses inside it is not taken as a version and stays in the title.
        QTest::newRow("paréntesis dentro") << "pool:6" << "Audio/A - B (x (y)).mp3" << int(Origen::pool) << "6" << "A"
                                           << "B (x (y))" << "" << "Audio" << "mp3" << false;
        // Only the last group is taken; "(Live)" remains part of the title.
        QTest::newRow("dos versiones") << "pool:7" << "Audio/A - B (Live) (Edit).mov" << int(Origen::pool) << "7"
                                       << "A" << "B (Live)" << "Edit" << "Audio" << "mov" << true;
        // Exactly one space on each side of the dash belongs to the separator. With two, the extra
        // ones stay: "A " and " B".
        QTest::newRow("sin espacios recortados") << "pool:8" << "Audio/A  -  B.m4v" << int(Origen::pool) << "8"
                                                 << "A " << " B" << "" << "Audio" << "m4v" << true;
    }
    void ficha()
    {
        QFETCH(QString, clave);
        QFETCH(QString, relativa);
        QFETCH(int, origen);
        QFETCH(QString, id);
        QFETCH(QString, artista);
        QFETCH(QString, titulo);
        QFETCH(QString, version);
        QFETCH(QString, genero);
        QFETCH(QString, ext);
        QFETCH(bool, esVideo);
        const QString archivo = musica(relativa);
        // Only the paths file is written, so there is no stored record to answer with and the name
        // is the only source.
        escribir(indice(), QJsonDocument(QJsonObject{{clave, archivo}}).toJson());
        auto d = nueva();
        const auto f = d->ficha(clave);
        QVERIFY(f);
        QCOMPARE(int(f->origen), origen);
        QCOMPARE(f->id, id);
        QCOMPARE(f->artista, artista);
        QCOMPARE(f->titulo, titulo);
        QCOMPARE(f->version, version);
        QCOMPARE(f->genero, genero);
        QCOMPARE(f->ext, ext);
        QCOMPARE(f->esVideo, esVideo);
        // A file name says nothing about tempo, length, cover or statistics, so these stay at zero
        // or unset rather than being guessed.
        QCOMPARE(f->bpm, 0);
        QCOMPARE(f->duracion, 0.0);
        QVERIFY(!f->portada && !f->plays30 && !f->descargas30 && !f->tono && !f->energia);
        QVERIFY(!d->ficha(QStringLiteral("pool:no-esta")));
    }

    // A video's record can be stored under its key plus "#mp3" for the audio copy. The answer is
    // then adapted: it is no longer a video, its extension is mp3 and play counts, download counts
    // and energy are cleared, while the musical key remains.
    void fichaGuardadaDeUnMp3()
    {
        auto d = nueva();
        Tema video = prueba::tema(Origen::pool, QStringLiteral("3"), QStringLiteral("T"), QStringLiteral("A"), {},
                                  QStringLiteral("mp4"));
        video.esVideo = true;
        video.plays30 = 9;
        video.descargas30 = 8;
        video.energia = 7;
        video.tono = QStringLiteral("8A");
        const QString mp3 = musica(QStringLiteral("A - T.mp3"));
        d->apuntar(video, video.clave() + QStringLiteral("#mp3"), mp3);
        const auto f = d->ficha(video.clave() + QStringLiteral("#mp3"));
        QVERIFY(f);
        QVERIFY(!f->esVideo);
        QCOMPARE(f->ext, QStringLiteral("mp3"));
        QVERIFY(!f->plays30 && !f->descargas30 && !f->energia);
        QCOMPARE(f->tono, QStringLiteral("8A"));
        // The adapted record keeps the video's plain key, so the suffix exists only in the index.
        QCOMPARE(f->clave(), video.clave());
        // The video itself is not on disk because its MP3 is.
        QVERIFY(!d->ruta(video));
        // A stored record is answered even after its file left.
        QCOMPARE(d->aLaPapelera({video.clave() + QStringLiteral("#mp3")}), 1);
        QVERIFY(d->ficha(video.clave() + QStringLiteral("#mp3")));
    }

    // Uses the desktop's actual trash inside the temporary home, unlike aLaPapelera(), which
    // replaces the desktop with a fake.
    void aLaPapeleraDelEscritorio()
    {
        auto d = nueva();
        const Tema a = pista(QStringLiteral("1"), QStringLiteral("Uno"), QStringLiteral("Ana"));
        const QString ra = musica(QStringLiteral("Ana - Uno.mp3"), QByteArray(5, 'a'));
        d->apuntar(a, a.clave(), ra);
        esperar(*d);
        // Created after esperar(), so the save caused by recording the track is not mistaken for
        // the one that follows the removal.
        QSignalSpy guardado(d.get(), &Descargas::indiceGuardado);
        // A key that is not recorded is skipped: it neither counts nor stops the keys after it.
        QCOMPARE(d->aLaPapelera({QStringLiteral("pool:no-esta"), a.clave()}), 1);
        QVERIFY(!QFileInfo::exists(ra));
        const QString basura = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
                               + QStringLiteral("/Trash/files");
        // The wildcard allows for a trash that adds something to the name, as it may do when that
        // name is already taken.
        QVERIFY2(!QDir(basura).entryList({QStringLiteral("Ana - Uno*.mp3")}).isEmpty(), qPrintable(basura));
        QVERIFY(!d->ruta(a));
        QVERIFY(!d->tamanos().contains(a.clave()));
        QVERIFY(!d->bajadoPorNombre(QStringLiteral("Ana"), QStringLiteral("Uno")));
        // Only the path and size go. Record and date stay, so the track can still be described
        // after its file has left.
        QVERIFY(d->fichas().contains(a.clave()));
        QVERIFY(d->fechas().contains(a.clave()));
        // Saving happens after aLaPapelera() has returned, so the file is read only once the
        // signal has arrived.
        QTRY_VERIFY(guardado.count() > 0);
        QVERIFY(!leerJson(indice()).contains(a.clave()));
    }

    // "cuenta" is the number of downloads the call reports as gone. A refused move counts 0 while
    // the file is still there, but 1 if it was already missing, because the result is the same.
    void aLaPapelera_data()
    {
        QTest::addColumn<bool>("mueve");
        QTest::addColumn<bool>("existeAntes");
        QTest::addColumn<bool>("apuntada");
        QTest::addColumn<int>("cuenta");
        QTest::newRow("movida") << true << true << true << 1;
        QTest::newRow("no se pudo, sigue ahí") << false << true << true << 0;
        QTest::newRow("no se pudo, ya no estaba") << false << false << true << 1;
        QTest::newRow("sin apuntar") << true << true << false << 0;
    }
    void aLaPapelera()
    {
        QFETCH(bool, mueve);
        QFETCH(bool, existeAntes);
        QFETCH(bool, apuntada);
        QFETCH(int, cuenta);
        auto d = nueva();
        const Tema t = pista(QStringLiteral("1"));
        const QString r = musica(QStringLiteral("1.mp3"));
        if (apuntada)
            d->apuntar(t, t.clave(), r);
        esperar(*d);
        // Deleted without telling the manager, whose entry still points at the file when the trash
        // is asked for.
        if (!existeAntes)
            QFile::remove(r);
        EscritorioFalso escritorio;
        escritorio.rechazarPapelera = !mueve;
        QSignalSpy guardado(d.get(), &Descargas::indiceGuardado);
        QCOMPARE(d->aLaPapelera({t.clave()}), cuenta);
        // The fake notes the path it was asked to move even when it refuses. An unrecorded track
        // never reaches it.
        QCOMPARE(escritorio.papelera, apuntada ? QStringList{r} : QStringList{});
        // The entry survives only when the move failed with the file still in place; dropping it
        // then would lose track of an existing download.
        QCOMPARE(d->ruta(t).has_value(), apuntada && cuenta == 0);
        // The index files are written again in every case.
        QTRY_VERIFY(guardado.count() > 0);
    }

    void discoDesenchufado()
    {
        // Downloads on an external disk that is not plugged in stay in the index, off the disk.
        const QString disco = m_entorno->en(QStringLiteral("Disco"));
        // At first only "/" is mounted. The disk is made known but not mounted, so its missing
        // files must not be taken for deleted ones.
        MontajesFalsos montajes({QStringLiteral("/")});
        montajes.disco(disco);
        const QString vuelve = disco + QStringLiteral("/Audio/A - Vuelve.mp3");
        const QString perdido = disco + QStringLiteral("/Audio/A - Perdido.mp3");
        const QString local = musica(QStringLiteral("local.mp3"));
        const QString borradoLocal = m_entorno->en(QStringLiteral("Music/borrado.mp3"));
        // Four cases in one index: two files on the absent disk, one local file that exists and
        // one local file that is gone.
        escribir(indice(), QJsonDocument(QJsonObject{{QStringLiteral("pool:1"), vuelve},
                                                     {QStringLiteral("pool:2"), perdido},
                                                     {QStringLiteral("pool:3"), local},
                                                     {QStringLiteral("pool:4"), borradoLocal}})
                               .toJson());
        auto d = nueva();
        QCOMPARE(d->hechas().keys(), QStringList{QStringLiteral("pool:3")});
        // Entries on the absent disk move to sinVolumen(), apart from hechas(). The deleted local
        // file appears in neither.
        QCOMPARE(d->sinVolumen(), (QHash<QString, QString>{{QStringLiteral("pool:1"), vuelve},
                                                           {QStringLiteral("pool:2"), perdido}}));
        QVERIFY(!d->ruta(pista(QStringLiteral("1"))));
        QVERIFY(!d->esLocal(pista(QStringLiteral("1"))));
        esperar(*d);
        QStringList enArchivo = leerJson(indice()).keys();
        enArchivo.sort();
        // The index file keeps both disk entries next to the local one; only pool:4 is dropped.
        // Leaving them out here would lose them at the next start.
        QCOMPARE(enArchivo, (QStringList{QStringLiteral("pool:1"), QStringLiteral("pool:2"), QStringLiteral("pool:3")}));

        // Still unplugged at the next rescan: kept.
        d->refrescar(0);
        esperar(*d);
        QCOMPARE(d->sinVolumen().size(), 2);

        // Plugged in again, with one file there and one gone.
        escribir(vuelve, QByteArray(321, 'v'));
        montajes.montar(disco);
        QSignalSpy hechas(d.get(), &Descargas::hechasChanged);
        d->refrescar(0);
        esperar(*d);
        // One file returns and the other is found missing, yet both outcomes are published as a
        // single change.
        QCOMPARE(hechas.count(), 1);
        QCOMPARE(d->ruta(pista(QStringLiteral("1"))), vuelve);
        QCOMPARE(d->tamanos().value(QStringLiteral("pool:1")), 321);
        QVERIFY(d->sinVolumen().isEmpty());
        enArchivo = leerJson(indice()).keys();
        enArchivo.sort();
        // pool:2 is dropped now: with its disk mounted, a missing file really is gone.
        QCOMPARE(enArchivo, (QStringList{QStringLiteral("pool:1"), QStringLiteral("pool:3")}));

        // Unplugged while the program runs: the next rescan takes it off the disk, not out of the index.
        montajes.desmontar(disco);
        // The fake changes only the list of mounts, so the file has to be removed as well to look
        // like an unplugged disk.
        QFile::remove(vuelve);
        d->refrescar(0);
        esperar(*d);
        QVERIFY(!d->ruta(pista(QStringLiteral("1"))));
        QCOMPARE(d->sinVolumen().keys(), QStringList{QStringLiteral("pool:1")});
        QVERIFY(leerJson(indice()).contains(QStringLiteral("pool:1")));

        // Recording the key again brings it back at once.
        d->apuntar(pista(QStringLiteral("1")), QStringLiteral("pool:1"), local);
        // The new path is local, so the waiting entry for the same key must be cleared without a
        // rescan.
        QVERIFY(d->sinVolumen().isEmpty());
    }

    // A disk mounted anywhere (not only where removable disks usually go): while the mount that
    // held a download is absent, its entry waits in the index instead of being dropped.
    void discoMontadoEnCualquierParte()
    {
        const QString disco = m_entorno->en(QStringLiteral("srv/musica"));
        // Here the disk is mounted from the beginning and disco() is not called; the download is
        // recorded while its mount is present.
        MontajesFalsos montajes({QStringLiteral("/"), disco});
        const QString enDisco = disco + QStringLiteral("/Audio/A - Lejos.mp3");
        escribir(enDisco, "x");
        Tema t = pista(QStringLiteral("1"), QStringLiteral("Lejos"), QStringLiteral("A"));
        {
            auto d = nueva();
            d->apuntar(t, t.clave(), enDisco);
            // The wait makes sure the entry is on disk before this manager goes; the next one has
            // to start from the files.
            esperar(*d);
        }
        montajes.desmontar(disco);
        // As in discoDesenchufado(), the fake mounts do not hide files, so this one is deleted by
        // hand.
        QFile::remove(enDisco);

        // Read at start, and seen again at a rescan: off the disk, still in the index.
        auto d = nueva();
        QVERIFY(!d->ruta(t));
        // A new manager that has never seen the mount must still tell an absent disk from a
        // deleted file.
        QCOMPARE(d->sinVolumen(), (QHash<QString, QString>{{t.clave(), enDisco}}));
        d->refrescar(0);
        esperar(*d);
        QCOMPARE(d->sinVolumen().keys(), QStringList{t.clave()});
        QCOMPARE(leerJson(indice()).value(t.clave()).toString(), enDisco);

        // Mounted again: back on disk.
        escribir(enDisco, "x");
        montajes.montar(disco);
        d->refrescar(0);
        esperar(*d);
        QCOMPARE(d->ruta(t), enDisco);
        // A file gone from a mount that is there is gone for good.
        QFile::remove(enDisco);
        d->refrescar(0);
        esperar(*d);
        // The same missing file, but now with its mount present: the entry is dropped instead of
        // waiting.
        QVERIFY(d->sinVolumen().isEmpty());
        QVERIFY(!d->ruta(t));
    }

    // A path whose record never reached the file (a kill between the two writes) gets a record
    // from its file's name at the next rescan, written back.
    void pasoSinFichaSeRehace()
    {
        const QString a = musica(QStringLiteral("Pool/Audio/Ana - Uno (Extended).mp3"));
        escribir(indice(), QJsonDocument(QJsonObject{{QStringLiteral("pool:1"), a}}).toJson());
        // Valid but empty, so this is the case of a missing record and not of a damaged file.
        escribir(indiceFichas(), QByteArrayLiteral("{\"fichas\":{},\"fechas\":{}}"));
        auto d = nueva();
        // No refrescar() is called: the work that follows loading already rebuilds the record and
        // saves it.
        esperar(*d);
        const Tema rehecha = d->fichas().value(QStringLiteral("pool:1"));
        QCOMPARE(rehecha.titulo, QStringLiteral("Uno"));
        QCOMPARE(rehecha.artista, QStringLiteral("Ana"));
        QCOMPARE(rehecha.version, QStringLiteral("Extended"));
        QVERIFY(leerJson(indiceFichas()).value(QStringLiteral("fichas")).toObject().contains(QStringLiteral("pool:1")));

        // The track itself, when it comes, replaces what the name told; a real record stays.
        Tema t = pista(QStringLiteral("1"), QStringLiteral("Uno"), QStringLiteral("Ana"));
        t.version = QStringLiteral("Extended");
        t.portada = QStringLiteral("https://x/1.jpg");
        t.bpm = 124;
        // The rebuilt record has neither cover nor tempo. completarFicha() may overwrite it
        // because it came only from a file name.
        d->completarFicha(t);
        QCOMPARE(d->fichas().value(QStringLiteral("pool:1")), t);
        Tema otra = t;
        otra.bpm = 90;
        d->completarFicha(otra);
        // The tempo stays at 124 and does not become 90: once a record has come from a track,
        // completarFicha() leaves it alone.
        QCOMPARE(d->fichas().value(QStringLiteral("pool:1")), t);
        esperar(*d);
        QCOMPARE(Tema::fromJson(leerJson(indiceFichas()).value(QStringLiteral("fichas")).toObject().value(QStringLiteral("pool:1")).toObject()), t);
    }

    // Of the five calls, three change something: start at 0, advance to 0.5, removal. The repeated
    // 0 and the second removal emit nothing. progreso fires for the two new values but not for the
    // removal.
    void enCursoSoloMientrasCorre()
    {
        auto d = nueva();
        QSignalSpy cambios(d.get(), &Descargas::enCursoChanged);
        QSignalSpy progreso(d.get(), &Descargas::progreso);
        d->ponerEnCurso(QStringLiteral("pool:1"), 0);
        d->ponerEnCurso(QStringLiteral("pool:1"), 0);
        d->ponerEnCurso(QStringLiteral("pool:1"), 0.5);
        QCOMPARE(d->enCurso().value(QStringLiteral("pool:1")), 0.5);
        d->quitarEnCurso(QStringLiteral("pool:1"));
        d->quitarEnCurso(QStringLiteral("pool:1"));
        QVERIFY(d->enCurso().isEmpty());
        QCOMPARE(cambios.count(), 3);
        QCOMPARE(progreso.count(), 2);
        // The signal's second argument is the progress itself, a fraction rather than a
        // percentage.
        QCOMPARE(progreso.last().at(1).toDouble(), 0.5);
    }

    void salidaEscribeLoPendiente()
    {
        auto d = nueva();
        // The initial save is over before the loop, so whatever is pending afterwards comes from
        // the 50 recordings.
        esperar(*d);
        for (int i = 0; i < 50; ++i)
            d->apuntar(pista(QString::number(i)), QStringLiteral("pool:") + QString::number(i), musica(QStringLiteral("x.mp3")));
        // At quit nothing waits for the event loop: what is pending is written there and then.
        d->terminarGuardado();
        // Read right after the call, without esperar(): terminarGuardado() must have written both
        // files before returning. The 50 keys all point to the same music file, which is allowed.
        QCOMPARE(leerJson(indice()).size(), 50);
        QCOMPARE(leerJson(indiceFichas()).value(QStringLiteral("fichas")).toObject().size(), 50);
    }

private:
    // Returns the exact bytes for tests that check formatting. A file that cannot be opened gives
    // an empty array, which differs from a file holding "{}".
    static QByteArray leerArchivoCrudo(const QString& ruta)
    {
        QFile f(ruta);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

// A class with Q_OBJECT declared in a .cpp file needs its generated .moc included in that same
// file, after the class, or its meta-object code would be missing at link time.
VRLN_TEST_MAIN(TstDescargas)
#include "tst_descargas.moc"
