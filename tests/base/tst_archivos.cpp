#include "base/archivos.h"
#include "base/rutas.h"
#include "support/entorno.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

class TstArchivos : public QObject
{
    Q_OBJECT
    std::unique_ptr<HogarTemporal> m_hogar;

private Q_SLOTS:
    void init() { m_hogar = std::make_unique<HogarTemporal>(); }
    void cleanup() { m_hogar.reset(); }

    void guardaCreandoCarpetasYReemplazaEntero()
    {
        const QString ruta = m_hogar->en(QStringLiteral("a/b/c.json"));
        QVERIFY(guardarArchivo(ruta, QByteArrayLiteral("{\"x\":1, \"largo\": \"......\"}")));
        QVERIFY(guardarArchivo(ruta, QByteArrayLiteral("{\"y\":2}")));
        QCOMPARE(leerArchivo(ruta).value(), QByteArrayLiteral("{\"y\":2}"));
        QCOMPARE(::leerObjetoJson(ruta)->value(QStringLiteral("y")).toInt(), 2);
        // Nothing but the file itself is left in the folder.
        QCOMPARE(QDir(m_hogar->en(QStringLiteral("a/b"))).entryList(QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("c.json")});
    }

    void fallaSinTocarLoQueHabia()
    {
        // A folder stands where the file should go: the write fails and reports it.
        const QString ruta = m_hogar->en(QStringLiteral("ocupado"));
        QDir().mkpath(ruta + QStringLiteral("/dentro"));
        QVERIFY(!guardarArchivo(ruta, QByteArrayLiteral("1")));
        QVERIFY(QFileInfo(ruta).isDir());
        QVERIFY(QFileInfo::exists(ruta + QStringLiteral("/dentro")));
    }

    void leerObjetoJson_data()
    {
        QTest::addColumn<QByteArray>("contenido");
        QTest::addColumn<bool>("esObjeto");
        QTest::newRow("objeto") << QByteArrayLiteral("{\"a\":1}") << true;
        QTest::newRow("lista") << QByteArrayLiteral("[1,2]") << false;
        QTest::newRow("texto") << QByteArrayLiteral("\"a\"") << false;
        QTest::newRow("roto") << QByteArrayLiteral("{\"a\":") << false;
        QTest::newRow("vacio") << QByteArray() << false;
    }
    void leerObjetoJson()
    {
        QFETCH(QByteArray, contenido);
        QFETCH(bool, esObjeto);
        const QString ruta = m_hogar->en(QStringLiteral("x.json"));
        QVERIFY(guardarArchivo(ruta, contenido));
        QCOMPARE(::leerObjetoJson(ruta).has_value(), esObjeto);
        QVERIFY(!::leerObjetoJson(m_hogar->en(QStringLiteral("no-existe.json"))).has_value());
    }

    void rutasSiguenAlHogar()
    {
        QCOMPARE(rutas::soporteVDJ(), m_hogar->ruta() + QStringLiteral("/Library/Application Support/VirtualDJ"));
        QCOMPARE(rutas::caches(), m_hogar->ruta() + QStringLiteral("/Library/Caches"));
    }
};

VRLN_TEST_MAIN(TstArchivos)
#include "tst_archivos.moc"
