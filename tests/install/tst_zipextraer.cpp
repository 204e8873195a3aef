/*
 * Checks zip::extraer with data-driven tests: each _data method fills a table of rows, and Qt Test
 * runs the method of the same name once per row. Archives are built in memory with
 * prueba::hacerZip and read through a QBuffer, while output goes to a HogarTemporal created afresh
 * for the row. The accepted rows compare the returned list of names and then the bytes on disk.
 * The rejected rows compare the exact reason text and then look for files outside the destination,
 * so rewording a message in the extractor means changing its row here.
 */
#include "install/zipextraer.h"
#include "support/entorno.h"
#include "support/paquete_plugin.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTest>

using prueba::EntradaZip;

namespace {

// The literal goes through UTF-8 decoding so that accented names such as "vacío" reach the archive
// intact; n counts bytes, not characters.
QString operator""_q(const char* s, size_t n)
{
    return QString::fromUtf8(s, static_cast<qsizetype>(n));
}

// Bytes that do not compress, so that an entry spans many pieces either way.
QByteArray azar(qsizetype n, quint32 semilla)
{
    // A xorshift generator: the same seed gives the same bytes on each run. The seed must not be
    // zero, because zero stays zero under these shifts and the result would be a highly
    // compressible run of null bytes.
    QByteArray b(n, Qt::Uninitialized);
    quint32 x = semilla;
    for (qsizetype i = 0; i < n; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b[i] = char(x);
    }
    return b;
}

} // namespace

// Unpacking in pieces, on archives made by the package maker, large, damaged and hostile.
class TstZipExtraer : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void buenos_data()
    {
        QTest::addColumn<QList<EntradaZip>>("entradas");
        QTest::addColumn<QStringList>("hechos");
        QTest::newRow("guardado en muchos trozos")
            << QList<EntradaZip>{{"grande"_q, azar(3'000'000, 7), 0100755, false}} << QStringList{"grande"_q};
        // Repetitive: a small input inflates to many output pieces.
        QTest::newRow("comprimido en muchos trozos")
            << QList<EntradaZip>{{"vireluna"_q, QByteArray(5'000'000, 'v') + azar(700'000, 3)}} << QStringList{"vireluna"_q};
        // The expected list follows archive order, drops the trailing slash of "a/" and leaves out
        // "a/b", which has no entry of its own and exists only as the parent of c.txt.
        QTest::newRow("carpetas")
            << QList<EntradaZip>{{"a/"_q, {}, 040755, false}, {"a/b/c.txt"_q, "c"}, {"Info.json"_q, "{}"}, {"vacío"_q, {}}}
            << QStringList{"a"_q, "a/b/c.txt"_q, "Info.json"_q, "vacío"_q};
        // Permissions without a type, as Python's zipfile.writestr writes them: plain entries.
        QTest::newRow("sin tipo")
            << QList<EntradaZip>{{"d/"_q, {}, 0700, false}, {"d/vireluna"_q, "programa", 0600}, {"Info.json"_q, "{}", 0644, false}}
            << QStringList{"d"_q, "d/vireluna"_q, "Info.json"_q};
    }
    void buenos()
    {
        QFETCH(QList<EntradaZip>, entradas);
        QFETCH(QStringList, hechos);
        HogarTemporal hogar;
        QBuffer archivo;
        archivo.setData(prueba::hacerZip(entradas));
        QVERIFY(archivo.open(QIODevice::ReadOnly));
        QDir().mkpath(hogar.en("destino"_q));
        QString motivo;
        const std::optional<QStringList> r = zip::extraer(archivo, hogar.en("destino"_q), {}, &motivo);
        QVERIFY2(r, qPrintable(motivo));
        QCOMPARE(*r, hechos);
        for (const EntradaZip& e : entradas) {
            // Folder entries have no contents to read back.
            if (e.nombre.endsWith(u'/'))
                continue;
            QFile f(hogar.en("destino/"_q + e.nombre));
            QVERIFY(f.open(QIODevice::ReadOnly));
            QVERIFY(f.readAll() == e.datos);
        }
    }

    void malos_data()
    {
        QTest::addColumn<QByteArray>("archivo");
        QTest::addColumn<qint64>("tope");
        QTest::addColumn<QString>("motivo");
        const QByteArray bueno = prueba::hacerZip({{"a"_q, "hola mundo", 0100644, false}});
        // Only the first data byte changes, 'h' to 'H'. The entry is stored and its recorded CRC
        // stays as it was, so the checksum is what gives the damage away.
        QByteArray crc = bueno;
        // The stored data of the first entry, after its 30-byte header and its one-letter name.
        crc[31] = 'H';
        const QByteArray grande = prueba::hacerZip({{"a"_q, azar(100'000, 9)}});
        QByteArray inflado = grande;
        // The stored block's length, right after its header bits.
        inflado[32] = char(inflado[32] ^ 0x5a);

        QTest::newRow("vacío") << QByteArray() << qint64(1 << 30) << "no es un zip"_q;
        QTest::newRow("cortado") << bueno.left(bueno.size() - 5) << qint64(1 << 30) << "no es un zip"_q;
        QTest::newRow("CRC distinto") << crc << qint64(1 << 30) << "CRC distinto en a"_q;
        QTest::newRow("deflate dañado") << inflado << qint64(1 << 30) << "datos dañados en a"_q;
        // The entry unpacks to 100,000 bytes against a limit of 50,000. The other rows allow 1
        // GiB, so size cannot be what rejects them.
        QTest::newRow("más grande que el tope") << grande << qint64(50'000) << "demasiado grande"_q;
        QTest::newRow("absoluto") << prueba::hacerZip({{"/tmp/x"_q, "x"}}) << qint64(1 << 30)
                                  << "entrada no permitida: /tmp/x"_q;
        // From caja/destino this path would resolve to caja/x.
        QTest::newRow("sube") << prueba::hacerZip({{"a/../../x"_q, "x"}}) << qint64(1 << 30)
                              << "entrada no permitida: a/../../x"_q;
        QTest::newRow("barra invertida") << prueba::hacerZip({{"a\\x"_q, "x"}}) << qint64(1 << 30)
                                         << "entrada no permitida: a\\x"_q;
        QTest::newRow("enlace") << prueba::hacerZip({{"vireluna"_q, "/bin/sh", 0120777}}) << qint64(1 << 30)
                                << "tipo de entrada no permitido: vireluna"_q;
        QTest::newRow("dispositivo") << prueba::hacerZip({{"vireluna"_q, "", 0020644}}) << qint64(1 << 30)
                                     << "tipo de entrada no permitido: vireluna"_q;
        QTest::newRow("tubería") << prueba::hacerZip({{"vireluna"_q, "", 0010644}}) << qint64(1 << 30)
                                 << "tipo de entrada no permitido: vireluna"_q;
        QTest::newRow("repetida") << prueba::hacerZip({{"a"_q, "1"}, {"a"_q, "2"}}) << qint64(1 << 30)
                                  << "entrada repetida: a"_q;
    }
    void malos()
    {
        QFETCH(QByteArray, archivo);
        QFETCH(qint64, tope);
        QFETCH(QString, motivo);
        HogarTemporal hogar;
        QBuffer b(&archivo);
        QVERIFY(b.open(QIODevice::ReadOnly));
        // The destination sits one level down so that the test owns its parent: an entry climbing
        // one level lands in caja, and one climbing two lands in the temporary home, where the
        // last check looks for "x".
        QDir().mkpath(hogar.en("caja/destino"_q));
        QString visto;
        zip::TopesDisco topes;
        topes.bytes = tope;
        QVERIFY(!zip::extraer(b, hogar.en("caja/destino"_q), topes, &visto));
        QCOMPARE(visto, motivo);
        // Nothing was written beside the destination.
        QCOMPARE(QDir(hogar.en("caja"_q)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"destino"_q});
        QVERIFY(!QFileInfo::exists(hogar.en("x"_q)));
    }
};

// The .moc include has to stay below, since the Q_OBJECT class is defined in this source file and
// not in a header.
VRLN_TEST_MAIN(TstZipExtraer)
#include "tst_zipextraer.moc"
