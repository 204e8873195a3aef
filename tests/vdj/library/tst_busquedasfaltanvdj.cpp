#include "bibliotecas_prueba.h"

#include <QTest>

// The searches on a large library after another program marked some of its files missing, and
// again once the index forgot what it had checked: still what the plain SQL of the list answers.
// Apart from the searches on a library just read (tst_busquedasvdj), so neither test is long.
class TstBusquedasFaltanVDJ : public QObject
{
    Q_OBJECT

    prueba::IndicePrueba m_i;

private Q_SLOTS:
    void init()
    {
        m_i.abrir();
        QVERIFY(m_i.b);
    }
    void cleanup() { m_i.cerrar(); }

    void busquedasComoSQL_data()
    {
        QTest::addColumn<int>("orden");
        for (const OrdenVDJ o : todosLosOrdenes())
            QTest::addRow("%s", qPrintable(textoOrden(o))) << int(o);
    }
    void busquedasComoSQL()
    {
        QFETCH(int, orden);
        prueba::leerGrande(m_i, OrdenVDJ(orden));
        if (QTest::currentTestFailed())
            return;
        // Searches first, as a DJ's would be, so what the index keeps in memory is there when the
        // files go missing.
        prueba::compararConSQL(*m_i.b, OrdenVDJ(orden), "recién leída", {7}, 100);
        if (QTest::currentTestFailed())
            return;
        {
            Mirada m(m_i.archivo);
            QVERIFY(m.ejecutar("UPDATE pistas SET existe=0 WHERE id % 7 = 3"));
        }
        prueba::compararConSQL(*m_i.b, OrdenVDJ(orden), "con archivos que faltan", {0, 7, 500, -1}, 10000);
        if (QTest::currentTestFailed())
            return;
        m_i.b->olvidarRevision();
        prueba::compararConSQL(*m_i.b, OrdenVDJ(orden), "revisión olvidada", {0, 7, 500, -1}, 10000);
    }
};

QTEST_MAIN(TstBusquedasFaltanVDJ)
#include "tst_busquedasfaltanvdj.moc"
