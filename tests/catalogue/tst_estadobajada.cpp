/*
 * Checks what the interface says about a track's copy on disk: the date text, the mark with its
 * percentage and help text, the match by artist and title, and the "2 de 3" count for a song with
 * several versions. Each test builds its state by writing small files and recording them in a
 * fresh Descargas, or by setting a download in progress, and then calls the free function under
 * test with that object. The setup waits for the initial load and the cleanup waits for the save,
 * so no test starts or ends with that work pending.
 */
#include "catalogue/descargas.h"
#include "catalogue/estadobajada.h"
#include "support/entorno.h"
#include "support/nucleo_prueba.h"
#include "support/esperar.h"
#include "support/hogar_con_nucleo.h"
#include "support/temas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

class TstEstadoBajada : public QObject
{
    Q_OBJECT
    std::unique_ptr<HogarConNucleo> m_entorno;
    // Declared after the environment it is built on, so it is also destroyed first if cleanup does
    // not reach its resets.
    std::unique_ptr<Descargas> m_dl;

    // Creates a one-byte file under Music in the test home, making the parent folders first, and
    // returns its path. The QFile closes on return, so the byte is on disk before the caller
    // records the path.
    QString archivo(const QString& nombre)
    {
        const QString ruta = m_entorno->en(QStringLiteral("Music/") + nombre);
        QDir().mkpath(QFileInfo(ruta).absolutePath());
        QFile f(ruta);
        f.open(QIODevice::WriteOnly);
        f.write("x");
        return ruta;
    }

private Q_SLOTS:
    // The expected texts are written in UTC, so the zone is fixed before the first date is
    // formatted. On a machine in another zone, 15:04 would come out as a different hour.
    void initTestCase() { qputenv("TZ", "UTC"); }
    void init()
    {
        m_entorno = std::make_unique<HogarConNucleo>();
        // Takes the notices object of the core, so the environment has to exist first.
        m_dl = std::make_unique<Descargas>(m_entorno->nucleo.avisos);
        QVERIFY(prueba::terminar(m_dl->esperarCarga()));
    }
    void cleanup()
    {
        // Waits for the pending save while the test home still exists. Then the downloads go
        // before the environment whose notices object they were given.
        QVERIFY(prueba::terminar(m_dl->esperarGuardado()));
        m_dl.reset();
        m_entorno.reset();
    }

    void textoBajada()
    {
        // The leading :: is needed because this slot has the same name as the free function and
        // would hide it. With no date the text stops at the place and leaves out the "bajada el"
        // part.
        QCOMPARE(::textoBajada(std::nullopt), QStringLiteral("En tu disco"));
        // 2026-03-01 15:04 UTC, in the Spanish pattern "d MMM yyyy, h:mm a".
        QCOMPARE(::textoBajada(1772377440.0), QStringLiteral("En tu disco · bajada el 1 mar 2026, 3:04 p.\u00a0m."));
    }

    // The month before the day in English and after it in Spanish, both on a 12-hour clock; the
    // language is read at each call.
    void fechaCortaHora_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<double>("segundos");
        QTest::addColumn<QString>("texto");
        // 2026-03-01 15:04 and 09:05 UTC.
        QTest::newRow("inglés, tarde") << "en" << 1772377440.0 << "Mar 1, 2026, 3:04 PM";
        QTest::newRow("inglés, mañana") << "en" << 1772355900.0 << "Mar 1, 2026, 9:05 AM";
        // The Spanish day period has a non-breaking space between "p." and "m.", so an ordinary
        // space there would fail the comparison.
        QTest::newRow("español, tarde") << "es" << 1772377440.0 << QStringLiteral("1 mar 2026, 3:04 p.\u00a0m.");
        QTest::newRow("español, mañana") << "es" << 1772355900.0 << QStringLiteral("1 mar 2026, 9:05 a.\u00a0m.");
    }
    void fechaCortaHora()
    {
        QFETCH(QString, codigo);
        QFETCH(double, segundos);
        QFETCH(QString, texto);
        m_entorno->nucleo.idioma.setCodigo(codigo);
        const QString hecho = ::fechaCortaHora(segundos);
        // Put back before the comparison, because a failed QCOMPARE returns from the function at
        // once and would skip this line.
        m_entorno->nucleo.idioma.setCodigo(QStringLiteral("es"));
        QCOMPARE(hecho, texto);
    }

    void marca_data()
    {
        QTest::addColumn<int>("origen");
        QTest::addColumn<bool>("enDisco");
        // A negative value means that no download is running. Zero is a real one that has just
        // begun, as the "bajando 0" row shows.
        QTest::addColumn<double>("progreso");
        QTest::addColumn<bool>("soloMp3");
        QTest::addColumn<int>("tipo");
        QTest::addColumn<int>("porcentaje");
        using T = EstadoBajada::Tipo;
        QTest::newRow("nada") << int(Origen::pool) << false << -1.0 << false << int(T::nada) << 0;
        QTest::newRow("en disco") << int(Origen::pool) << true << -1.0 << false << int(T::enDisco) << 0;
        QTest::newRow("bajando 0") << int(Origen::pool) << false << 0.0 << false << int(T::bajando) << 0;
        // The percentage is cut, not rounded: 0.999 gives 99, so 100 is not shown before the
        // download reaches 1.0.
        QTest::newRow("bajando 0.999") << int(Origen::zenobra) << false << 0.999 << false << int(T::bajando) << 99;
        QTest::newRow("bajando 1") << int(Origen::pool) << false << 1.0 << false << int(T::bajando) << 100;
        // A download that runs wins over an older copy on disk.
        QTest::newRow("bajando otra vez") << int(Origen::pool) << true << 0.5 << false << int(T::bajando) << 50;
        // A track of the library gets no mark, even with its file on disk and a progress of 0.5
        // set under its key.
        QTest::newRow("biblioteca, nunca") << int(Origen::vdj) << true << 0.5 << false << int(T::nada) << 0;
        // A separate mp3 is recorded under the track's key plus "#mp3", and that entry alone does
        // not mark the track as downloaded.
        QTest::newRow("solo su mp3") << int(Origen::pool) << false << -1.0 << true << int(T::nada) << 0;
    }
    void marca()
    {
        QFETCH(int, origen);
        QFETCH(bool, enDisco);
        QFETCH(double, progreso);
        QFETCH(bool, soloMp3);
        QFETCH(int, tipo);
        QFETCH(int, porcentaje);
        // The file is written for every row, so the rows that expect no mark also show that a file
        // nobody recorded is not enough.
        const QString ruta = archivo(QStringLiteral("a.mp4"));
        // A library track has its file path as its id, while the others get a plain "9".
        Tema t = prueba::tema(static_cast<Origen>(origen), origen == int(Origen::vdj) ? ruta : QStringLiteral("9"));
        if (enDisco && t.origen != Origen::vdj)
            m_dl->apuntar(t, t.clave(), ruta);
        if (soloMp3)
            m_dl->apuntar(t, t.clave() + QStringLiteral("#mp3"), archivo(QStringLiteral("a.mp3")));
        if (progreso >= 0)
            m_dl->ponerEnCurso(t.clave(), progreso);
        const EstadoBajada e = estadoBajada(t, *m_dl);
        QCOMPARE(int(e.tipo), tipo);
        QCOMPARE(e.porcentaje, porcentaje);
        switch (e.tipo) {
        case EstadoBajada::Tipo::bajando:
            QCOMPARE(e.ayuda, QStringLiteral("Bajando…"));
            break;
        case EstadoBajada::Tipo::enDisco:
            // The help for a finished download is the same text as textoBajada gives for the date
            // recorded under the track's key.
            QCOMPARE(e.ayuda, ::textoBajada(m_dl->fechas().value(t.clave())));
            break;
        case EstadoBajada::Tipo::nada:
            QVERIFY(e.ayuda.isEmpty());
        }
    }

    void porNombre_data()
    {
        QTest::addColumn<QString>("artista");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<bool>("tiene");
        QTest::newRow("igual") << "Ana & Beto" << "Uno (Remix)" << true;
        // The recorded song is "Uno (Remix)" by "Ana & Beto", yet "Ana" with "Uno" finds it: the
        // first artist is enough and the version in brackets may be missing.
        QTest::newRow("solo el primero, sin versión") << "Ana" << "Uno" << true;
        QTest::newRow("mayúsculas y acentos") << "ANA" << "Úno" << true;
        QTest::newRow("otro título") << "Ana" << "Dos" << false;
    }
    void porNombre()
    {
        QFETCH(QString, artista);
        QFETCH(QString, titulo);
        QFETCH(bool, tiene);
        const Tema t = prueba::tema(Origen::pool, QStringLiteral("1"), QStringLiteral("Uno (Remix)"),
                                    QStringLiteral("Ana & Beto"));
        m_dl->apuntar(t, t.clave(), archivo(QStringLiteral("u.mp3")));
        QCOMPARE(ayudaBajadaPorNombre(artista, titulo, *m_dl),
                 tiene ? std::optional<QString>(QStringLiteral("Ya la tienes en tu disco")) : std::nullopt);
    }

    void conteo_data()
    {
        QTest::addColumn<int>("versiones");
        QTest::addColumn<int>("bajadas");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("ayuda");
        // An empty text stands for no count at all. A song with one version gets none even when it
        // is downloaded, and neither does one with no version on disk.
        QTest::newRow("una, bajada") << 1 << 1 << "" << "";
        QTest::newRow("tres, ninguna") << 3 << 0 << "" << "";
        QTest::newRow("tres, dos") << 3 << 2 << "2 de 3 bajadas" << "De sus 3 versiones, 2 ya están en tu disco";
        QTest::newRow("dos, dos") << 2 << 2 << "2 de 2 bajadas" << "De sus 2 versiones, 2 ya están en tu disco";
    }
    void conteo()
    {
        QFETCH(int, versiones);
        QFETCH(int, bajadas);
        QFETCH(QString, texto);
        QFETCH(QString, ayuda);
        QList<Tema> temas;
        for (int i = 0; i < versiones; ++i) {
            const Tema t = prueba::tema(Origen::pool, QString::number(i));
            // Records just the first ones, so with 3 versions and 2 downloads ids 0 and 1 are on
            // disk and 2 is not.
            if (i < bajadas)
                m_dl->apuntar(t, t.clave(), archivo(QString::number(i) + QStringLiteral(".mp3")));
            temas << t;
        }
        const auto c = conteoEnDisco(temas, *m_dl);
        QCOMPARE(c.has_value(), !texto.isEmpty());
        if (c) {
            QCOMPARE(c->enDisco, bajadas);
            QCOMPARE(c->total, versiones);
            QCOMPARE(c->texto, texto);
            QCOMPARE(c->ayuda, ayuda);
        }
    }

    void conteoCuentaLaBibliotecaPorSuArchivo()
    {
        const Tema propio = prueba::tema(Origen::vdj, archivo(QStringLiteral("propio.mp3")));
        const Tema perdido = prueba::tema(Origen::vdj, m_entorno->en(QStringLiteral("no-esta.mp3")));
        // Nothing is recorded in the downloads here. The library track whose file exists counts,
        // the one whose file is absent does not, and the pool track has no entry, which gives 1 of
        // 3.
        const auto c = conteoEnDisco({propio, perdido, prueba::tema(Origen::pool, QStringLiteral("1"))}, *m_dl);
        QVERIFY(c);
        QCOMPARE(c->enDisco, 1);
        QCOMPARE(c->total, 3);
    }
};

VRLN_TEST_MAIN(TstEstadoBajada)
#include "tst_estadobajada.moc"
