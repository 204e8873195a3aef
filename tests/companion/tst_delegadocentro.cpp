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
        QTest::addColumn<int>("bpm");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("origen");
        // The artist gives way first, down to nothing, then the origin, the key and the BPM, while
        // the title keeps 160 points as long as something can give way.
        QTest::newRow("mínima") << 360 << 0 << 0 << 0 << 0;
        QTest::newRow("solo BPM") << 480 << 0 << 44 << 0 << 0;
        QTest::newRow("sin origen") << 560 << 0 << 44 << 38 << 0;
        QTest::newRow("sin artista") << 620 << 0 << 44 << 38 << 84;
        QTest::newRow("estrecha") << 700 << 84 << 44 << 38 << 84;
        QTest::newRow("justa") << 806 << 190 << 44 << 38 << 84;
        QTest::newRow("ancha") << 1400 << 190 << 44 << 38 << 84;
    }
    void columnas()
    {
        QFETCH(int, ancho);
        QFETCH(int, artista);
        QFETCH(int, bpm);
        QFETCH(int, key);
        QFETCH(int, origen);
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
                 (QList<int>{24, 22, 22, artista, bpm, key, 50, origen, 80}));
        // Ten columns, a gap of 8 after each shown one (and the artist's), two margins of 10: the
        // title takes the rest.
        const int huecos = 6 + (bpm > 0) + (key > 0) + (origen > 0);
        QCOMPARE(c.titulo.width(), ancho - 20 - huecos * 8 - (24 + 22 + 22 + artista + bpm + key + 50 + origen + 80));
        if (bpm > 0)
            QVERIFY(c.titulo.width() >= 160);
        QCOMPARE(c.titulo.left(), c.gusta.right() + 1 + 8);
        // No two cells overlap, left to right.
        const QList<QRect> orden{c.titulo, c.artista, c.bpm, c.key, c.tiempo, c.origen, c.acciones};
        int antes = c.titulo.left();
        for (const QRect& r : orden) {
            if (r.width() == 0)
                continue;
            QVERIFY(r.left() >= antes);
            antes = r.right() + 1;
        }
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
