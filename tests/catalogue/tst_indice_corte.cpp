#include "app/servicio.h"
#include "support/entorno.h"
#include "support/plazos.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRandomGenerator>
#include <QTest>

// The index files are always whole: a program killed in the middle of writing them leaves the
// previous complete files, never half of one.
class TstIndiceCorte : public QObject
{
    Q_OBJECT
    std::unique_ptr<HogarTemporal> m_hogar;

    // The file's object, read once; nothing when the file is missing or not whole JSON.
    static std::optional<QJsonObject> leido(const QString& ruta)
    {
        QFile f(ruta);
        if (!f.open(QIODevice::ReadOnly))
            return std::nullopt;
        const QJsonDocument doc = QJsonDocument::fromJson(f.readAll());
        if (!doc.isObject())
            return std::nullopt;
        return doc.object();
    }

    // The object under `clave`, when there is one.
    static std::optional<QJsonObject> dentro(const std::optional<QJsonObject>& o, const char* clave)
    {
        if (!o || !o->value(QLatin1String(clave)).isObject())
            return std::nullopt;
        return o->value(QLatin1String(clave)).toObject();
    }

private Q_SLOTS:
    void init() { m_hogar = std::make_unique<HogarTemporal>(); }
    void cleanup() { m_hogar.reset(); }

    void matadoAlEscribir()
    {
        const QString hechas = appSupport() + QStringLiteral("/descargas.json");
        const QString fichas = appSupport() + QStringLiteral("/descargas-fichas.json");
        QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
        entorno.insert(QStringLiteral("HOME"), m_hogar->ruta());
        int previas = 0;
        int previasFichas = 0;
        int muertes = 0;
        // Each run reads the whole index first, which is most of the test's time.
        constexpr int kVueltas = 8;
        for (int vuelta = 0; vuelta < kVueltas; ++vuelta) {
            QProcess hijo;
            hijo.setProcessEnvironment(entorno);
            hijo.start(QStringLiteral(VRLN_ESCRITOR), {});
            QVERIFY(hijo.waitForStarted());
            QVERIFY2(hijo.waitForReadyRead(prueba::kPlazoCuelgue), "the writer never got going");
            QVERIFY(hijo.readAllStandardOutput().contains("listo"));
            // Somewhere inside one of the back-to-back writes.
            QTest::qWait(QRandomGenerator::global()->bounded(1, 150));
            hijo.kill();
            QVERIFY(hijo.waitForFinished(prueba::kPlazoCuelgue));
            if (hijo.exitStatus() == QProcess::CrashExit)
                ++muertes;

            const auto rutas = leido(hechas);
            const auto todoFichas = leido(fichas);
            const auto registros = dentro(todoFichas, "fichas");
            const auto fechas = dentro(todoFichas, "fechas");
            QVERIFY2(rutas && registros && fechas, qPrintable(QStringLiteral("a torn index after kill %1").arg(vuelta)));
            const int h = int(rutas->size());
            const int f = int(registros->size());
            // Each run read the last run's whole index and added to it: nothing recorded is lost.
            QVERIFY2(h >= previas && f >= previasFichas,
                     qPrintable(QStringLiteral("%1/%2 paths, %3/%4 records").arg(h).arg(previas).arg(f).arg(previasFichas)));
            // The records are written before the paths, so a kill between the two files never
            // leaves a path without its record.
            int sinFicha = 0;
            for (auto it = rutas->begin(); it != rutas->end(); ++it)
                sinFicha += registros->contains(it.key()) ? 0 : 1;
            QVERIFY2(sinFicha == 0, qPrintable(QStringLiteral("%1 paths without a record after kill %2").arg(sinFicha).arg(vuelta)));
            QVERIFY(fechas->size() >= f);
            previas = h;
            previasFichas = f;
            // Nothing was ever found unreadable at start.
            QVERIFY(!QFile::exists(hechas + QStringLiteral(".roto")));
            QVERIFY(!QFile::exists(fichas + QStringLiteral(".roto")));
        }
        QCOMPARE(muertes, kVueltas);
        QVERIFY(previas >= 20'000);
        // No temporary files pile up beside the index.
        const QStringList quedan = QDir(appSupport()).entryList(QDir::Files | QDir::Hidden);
        QVERIFY2(quedan.size() <= 3, qPrintable(quedan.join(u' ')));
    }
};

VRLN_TEST_MAIN(TstIndiceCorte)
#include "tst_indice_corte.moc"
