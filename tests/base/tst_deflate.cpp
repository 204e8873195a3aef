/*
 * Checks that comprimirDeflate and descomprimirDeflate undo each other, agree with a stream
 * another encoder made, and refuse damaged input. The decoder takes a stream and a limit on the
 * output size, and answers std::nullopt rather than partial data. The data-driven slots take their
 * rows from the matching _data slot, and dePython() also serves as the good stream that the
 * damaged rows are cut from.
 */
#include "base/deflate.h"
#include "support/entorno.h"

#include <QRandomGenerator>
#include <QTest>

// Raw DEFLATE as the service and the plugins read it ("z" fields).
class TstDeflate : public QObject
{
    Q_OBJECT

    static const QByteArray& texto()
    {
        static const QByteArray t("Vireluna: hola hola hola, DJ! Vireluna: hola hola hola.");
        return t;
    }

    // zlib.compressobj(wbits=-15) of texto() in Python: the peers' own encoder.
    static QByteArray dePython()
    {
        static const unsigned char b[] = {0x0b, 0xcb, 0x2c, 0x4a, 0xcd, 0x29, 0xcd, 0x4b, 0xb4, 0x52, 0xc8, 0xc8, 0xcf, 0x49,
                                          0x44, 0x10, 0x3a, 0x0a, 0x2e, 0x5e, 0x8a, 0x0a, 0x61, 0x38, 0x64, 0xf5, 0x00};
        // The length is passed because the table ends in a zero byte, which must stay part of the
        // stream.
        return QByteArray(reinterpret_cast<const char*>(b), sizeof b);
    }

private Q_SLOTS:
    void idaYVuelta_data()
    {
        QTest::addColumn<QByteArray>("datos");
        QTest::newRow("texto") << texto();
        QTest::newRow("vacio") << QByteArray();
        QTest::newRow("un byte") << QByteArray("x");
        QTest::newRow("repetido") << QByteArray(300'000, 'a');
        QByteArray azar(200'000, Qt::Uninitialized);
        // A fixed seed gives the same bytes on each run, so a failure can be repeated.
        QRandomGenerator semilla(7);
        for (char& c : azar)
            c = static_cast<char>(semilla.bounded(256));
        QTest::newRow("al azar") << azar;
    }
    void idaYVuelta()
    {
        QFETCH(QByteArray, datos);
        const QByteArray z = comprimirDeflate(datos);
        QVERIFY(!z.isEmpty());
        // The limit is inclusive: output of exactly datos.size() bytes is accepted.
        QCOMPARE(descomprimirDeflate(z, datos.size()), std::optional<QByteArray>(datos));
    }

    void leeLoQueEscribePython()
    {
        QCOMPARE(descomprimirDeflate(dePython(), 1000), std::optional<QByteArray>(texto()));
        // The same library on both sides, so the same bytes.
        QCOMPARE(comprimirDeflate(texto()), dePython());
    }

    void entradaVaciaNoEsUnFlujo()
    {
        QCOMPARE(descomprimirDeflate(QByteArray(), 1000), std::nullopt);
        // The empty stream itself is fine.
        QCOMPARE(descomprimirDeflate(comprimirDeflate(QByteArray()), 0), std::optional<QByteArray>(QByteArray()));
    }

    void corruptoOCortado_data()
    {
        QTest::addColumn<QByteArray>("z");
        QByteArray malo = dePython();
        // With 0xff the three lowest bits are all set: a final block of the reserved type 3.
        malo[0] = char(0xff);
        QTest::newRow("bloque invalido") << malo;
        QTest::newRow("cortado") << dePython().left(dePython().size() - 3);
        QTest::newRow("bytes de mas") << dePython() + QByteArray("resto");
        QTest::newRow("con cabecera zlib") << QByteArray::fromHex("789c0b") + dePython();
        QTest::newRow("basura") << QByteArray("esto no es deflate");
    }
    void corruptoOCortado()
    {
        QFETCH(QByteArray, z);
        // The 1 MiB limit is far above the sample text, so the size check does not explain these
        // refusals.
        QCOMPARE(descomprimirDeflate(z, 1 << 20), std::nullopt);
    }

    void tope()
    {
        const QByteArray grande(100'000, 'b');
        const QByteArray z = comprimirDeflate(grande);
        QCOMPARE(descomprimirDeflate(z, grande.size()), std::optional<QByteArray>(grande));
        // One byte short, 99999 for 100000, refuses the whole result.
        QCOMPARE(descomprimirDeflate(z, grande.size() - 1), std::nullopt);
        QCOMPARE(descomprimirDeflate(dePython(), texto().size() - 1), std::nullopt);
        QCOMPARE(descomprimirDeflate(dePython(), 0), std::nullopt);
    }
};

VRLN_TEST_MAIN(TstDeflate)
#include "tst_deflate.moc"
