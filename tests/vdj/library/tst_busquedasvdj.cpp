#include "bibliotecas_prueba.h"

#include <QTest>

// The index's lists and searches against the plain SQL of the same list, on libraries with ties,
// every kind of track and missing files: the same tracks, in the same order, with the same count.
class TstBusquedasVDJ : public QObject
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

    // Every list a screen asks for answers the same tracks, in the same order, and the same count as
    // the plain SQL of the list (which a tempo range covering every track brings about).
    void listasComoSQL_data()
    {
        QTest::addColumn<int>("orden");
        QTest::addColumn<int>("filtro");
        QTest::addColumn<bool>("energia");
        for (const OrdenVDJ o : todosLosOrdenes()) {
            for (const FiltroVDJ f : todosLosFiltros()) {
                for (const bool e : {false, true})
                    QTest::addRow("%s %s%s", qPrintable(textoOrden(o)), qPrintable(textoFiltro(f)), e ? " con energía" : "")
                        << int(o) << int(f) << e;
            }
        }
    }
    void listasComoSQL()
    {
        QFETCH(int, orden);
        QFETCH(int, filtro);
        QFETCH(bool, energia);
        const QString raiz = m_i.en(QStringLiteral("Variada"));
        const QString archivo = prueba::bibliotecaVariada(raiz);
        QVERIFY(m_i.b->leer(FuenteVDJ{archivo, raiz}));
        if (energia) {
            m_i.b->activarEnergia();
            for (const QString& ruta : m_i.b->pistas({raiz + QStringLiteral("/M/1 ana - Luna.mp4"),
                                                     raiz + QStringLiteral("/M/3 Bruno - Luna.m4a")})
                                           .keys())
                m_i.b->guardarEnergia(ruta, MedidaEnergia{-5, 0.06, 4000, 3.5, 0.3});
        }
        m_i.b->verificar();
        {
            // Some tracks not checked yet; the kinds and counts follow through the triggers.
            Mirada m(m_i.archivo);
            QVERIFY(m.ejecutar("UPDATE pistas SET existe=NULL WHERE id % 5 = 0"));
        }
        const QList<QString> textos{QString(), QStringLiteral("luna"), QStringLiteral("lu"), QStringLiteral("sol mar"),
                                    QStringLiteral("ana"), QStringLiteral("a"), QStringLiteral("1"), QStringLiteral("zzz"),
                                    // A letter and a mark the full-text table drops: the one letter of a kind.
                                    QStringLiteral("a\u0301")};
        int comparadas = 0;
        for (const bool sinKaraoke : {false, true}) {
            for (const QString& texto : textos) {
                for (const int limite : {0, 1, 7, 1000, -1}) {
                    const auto r = m_i.b->buscar(texto, FiltroVDJ(filtro), OrdenVDJ(orden), limite, sinKaraoke);
                    const auto sql = m_i.b->buscar(texto, FiltroVDJ(filtro), OrdenVDJ(orden), limite, sinKaraoke,
                                                 std::nullopt, std::pair{-1.0, 1e9});
                    const QByteArray caso = (texto + QStringLiteral(" / ") + QString::number(limite)
                                             + (sinKaraoke ? QStringLiteral(" sin karaoke") : QString()))
                                                .toUtf8();
                    QVERIFY2(r.total == sql.total, caso.constData());
                    QVERIFY2(r.pistas == sql.pistas, caso.constData());
                    comparadas += r.pistas.size();
                }
            }
        }
        QVERIFY(comparadas > 100);
    }

    // The searches a DJ types on a large library, just read, answer what the plain SQL of the list
    // answers, in every order and list, with the library's kinds kept in memory. (After another
    // program marks files missing: tst_busquedasfaltanvdj.)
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
        prueba::compararConSQL(*m_i.b, OrdenVDJ(orden), "recién leída", {0, 7, 500, -1}, 10000);
    }

    // Ids far apart, as years of reading and forgetting leave them: the tracks kept for the first
    // letters typed are then held as ids rather than a bit per id, and answer the same.
    void busquedasConIdsDispersos()
    {
        prueba::leerGrande(m_i, OrdenVDJ::artista);
        if (QTest::currentTestFailed())
            return;
        m_i.b.reset();
        {
            Mirada m(m_i.archivo);
            QVERIFY(m.ejecutar("UPDATE buscar SET rowid = rowid + 300000; UPDATE pistas SET id = id + 300000"));
            // More than 32 ids of room per track found under "l": four bytes each take less than a bit per id.
            QVERIFY(m.valor("SELECT max(id) FROM pistas") > 32 * m.valor("SELECT count(*) FROM buscar WHERE buscar MATCH '\"l\"*'"));
        }
        m_i.b = BibliotecaVDJ::abrir(m_i.archivo, 50);
        QVERIFY(m_i.b);
        m_i.b->prepararOrden(OrdenVDJ::artista);
        prueba::compararConSQL(*m_i.b, OrdenVDJ::artista, "ids dispersos", {0, 7, 500, -1}, 10000);
    }
};

QTEST_MAIN(TstBusquedasVDJ)
#include "tst_busquedasvdj.moc"
