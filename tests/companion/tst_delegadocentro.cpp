#include "companion/navegador/modelocentro.h"
#include "companion/navegador/vistas/delegadocentro.h"
#include "support/captura.h"
#include "support/entorno.h"
#include "support/interfaz_prueba.h"
#include "support/temas.h"
#include "ui/apariencia.h"

#include <QApplication>
#include <QTest>
#include <QTreeView>

#include <memory>

namespace {

Tema t(int n, const QString& version, Origen origen = Origen::pool)
{
    Tema r = prueba::tema(origen, QString::number(n) + version, QStringLiteral("Tema %1").arg(n), QStringLiteral("Artista %1").arg(n),
                          version);
    r.bpm = 90 + n % 40;
    r.tono = QStringLiteral("%1A").arg(1 + n % 12);
    r.duracion = 150 + n * 7;
    return r;
}

} // namespace

// The central list's rows: the version rows' columns line up with the song's, the title takes what
// the fixed columns leave, and the painted list (a thousand songs, one opened) as the member sees it.
class TstDelegadoCentro : public QObject
{
    Q_OBJECT
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<InterfazPrueba> m_interfaz;

private Q_SLOTS:
    void initTestCase() { aplicarAparienciaOscura(*static_cast<QApplication*>(QCoreApplication::instance())); }
    void init()
    {
        m_hogar = std::make_unique<HogarTemporal>();
        m_interfaz = std::make_unique<InterfazPrueba>();
    }
    void cleanup()
    {
        m_interfaz.reset();
        m_hogar.reset();
    }

    void columnas_data()
    {
        QTest::addColumn<int>("ancho");
        QTest::addColumn<int>("artista");
        // The artist gives way first, down to nothing, while the title keeps 160 points.
        QTest::newRow("sin artista") << 520 << 0;
        QTest::newRow("estrecha") << 700 << 84;
        QTest::newRow("justa") << 806 << 190;
        QTest::newRow("ancha") << 1400 << 190;
    }
    void columnas()
    {
        QFETCH(int, ancho);
        QFETCH(int, artista);
        const QRect fila(0, 0, ancho, DelegadoCentro::kAltoCancion);
        const DelegadoCentro::Columnas c = DelegadoCentro::columnas(fila, false);
        const DelegadoCentro::Columnas v = DelegadoCentro::columnas(fila, true);
        // Everything from the title on stands at the same place in both rows.
        QCOMPARE(v.titulo.left(), c.titulo.left());
        QCOMPARE(v.titulo.width(), c.titulo.width());
        QCOMPARE(v.artista, c.artista);
        QCOMPARE(v.origen, c.origen);
        QCOMPARE(v.acciones.right(), fila.right() - 10);
        QVERIFY(v.gusta.isNull());
        QCOMPARE(c.play.left(), 10);
        QCOMPARE(v.play.left(), 10 + 30);
        QCOMPARE((QList<int>{c.play.width(), c.pre.width(), c.gusta.width(), c.artista.width(), c.bpm.width(), c.key.width(),
                             c.tiempo.width(), c.origen.width(), c.acciones.width()}),
                 (QList<int>{24, 22, 22, artista, 44, 38, 50, 84, 80}));
        // Ten columns, nine gaps of 8, two margins of 10: the title takes the rest.
        QCOMPARE(c.titulo.width(), ancho - 20 - 9 * 8 - (24 + 22 + 22 + artista + 44 + 38 + 50 + 84 + 80));
        if (artista > 0)
            QVERIFY(c.titulo.width() >= 160);
        QCOMPARE(c.titulo.left(), c.gusta.right() + 1 + 8);
        QCOMPARE(c.artista.left(), c.titulo.right() + 1 + 8);
    }

    void captura()
    {
        ModeloCentro modelo;
        QList<FilaDato> filas;
        for (int i = 0; i < 1000; ++i) {
            FilaDato f = FilaDato::de(t(i, i % 3 == 0 ? QStringLiteral("Radio Edit") : QString()));
            if (i == 1)
                f.versiones = {t(i, QStringLiteral("Clean")), t(i, QStringLiteral("Dirty")), t(i, QStringLiteral("Clean Extended"))};
            filas << f;
        }
        FilaDato buscando;
        buscando.id = QStringLiteral("boda|4");
        buscando.titulo = QStringLiteral("Aún sin encontrar");
        buscando.artista = QStringLiteral("Alguien");
        filas.insert(3, buscando);
        modelo.setFilas(filas);

        QTreeView vista;
        vista.setHeaderHidden(true);
        vista.setRootIsDecorated(false);
        vista.setIndentation(0);
        vista.setUniformRowHeights(false);
        DelegadoCentro delegado;
        vista.setItemDelegate(&delegado);
        vista.setModel(&modelo);
        vista.resize(1100, 420);
        vista.expand(modelo.index(1, 0));
        vista.show();
        QVERIFY(QTest::qWaitForWindowExposed(&vista));
        QCOMPARE(modelo.rowCount(modelo.index(1, 0)), 4);
        prueba::captura(vista, QStringLiteral("listacentro_filas.png"));
    }
};

QTEST_MAIN(TstDelegadoCentro)
#include "tst_delegadocentro.moc"
