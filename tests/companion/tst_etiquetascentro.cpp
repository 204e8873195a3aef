/*
 * Feeds plain numbers to the duration and energy labels and compares the text, flag, colour and
 * help they return with literal rows, painting nothing. Qt Test fills each table from the _data
 * slot, then runs the slot of the same name once per row. init and cleanup surround every row, so
 * each gets a fresh home and core.
 */
#include "companion/navegador/vistas/etiquetascentro.h"
#include "support/entorno.h"
#include "support/nucleo_prueba.h"
#include "ui/colores.h"

#include <QTest>

using namespace Qt::StringLiterals;

#include <memory>

// The central list's small labels: the duration's text and its orange past the queue's longest
// track, and the energy badge's text, colour and help for each comparison.
class TstEtiquetasCentro : public QObject
{
    Q_OBJECT
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<NucleoPrueba> m_nucleo;

private Q_SLOTS:
    void init()
    {
        m_hogar = std::make_unique<HogarTemporal>();
        m_nucleo = std::make_unique<NucleoPrueba>();
    }
    void cleanup()
    {
        // Reverse of init: the core goes while the home created before it still exists.
        m_nucleo.reset();
        m_hogar.reset();
    }

    void tiempo_data()
    {
        QTest::addColumn<double>("seg");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<bool>("largo");
        QTest::newRow("cero") << 0.0 << u""_s << false;
        QTest::newRow("negativo") << -5.0 << u""_s << false;
        QTest::newRow("59 s") << 59.0 << u"0:59"_s << false;
        QTest::newRow("20 min justos") << 1200.0 << u"20:00"_s << false;
        // The limit itself is not long: 1200 s stays false and 1201 s turns true.
        QTest::newRow("un segundo más") << 1201.0 << u"20:01"_s << true;
        QTest::newRow("una hora") << 3600.0 << u"1:00:00"_s << true;
    }
    void tiempo()
    {
        QFETCH(double, seg);
        QFETCH(QString, texto);
        QFETCH(bool, largo);
        const ColTiempo c{seg};
        QCOMPARE(c.texto(), texto);
        QCOMPARE(c.largo(), largo);
    }

    void movimiento_data()
    {
        QTest::addColumn<int>("e");
        QTest::addColumn<int>("ref");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QColor>("color");
        QTest::addColumn<QString>("ayuda");
        // A reference of 0 means nothing to compare with, so the help drops its second half.
        QTest::newRow("sin referencia") << 6 << 0 << u"energía 6"_s << Sigmix::gris() << u"Energía 6 de 10."_s;
        QTest::newRow("sube") << 7 << 5 << u"▲ sube 2"_s << Sigmix::ambar() << u"Energía 7 de 10; lo que suena va en 5."_s;
        // The difference is shown unsigned, 5 against 7 giving 2, with arrow and verb carrying the
        // direction. QColor equality compares 16-bit channels, so an 8-bit rounding of this blue
        // would not match.
        QTest::newRow("baja") << 5 << 7 << u"▼ baja 2"_s << QColor::fromRgbF(0.42f, 0.66f, 1.0f)
                              << u"Energía 5 de 10; lo que suena va en 7."_s;
        QTest::newRow("mantiene") << 4 << 4 << u"= mantiene"_s << Sigmix::verde() << u"Energía 4 de 10; lo que suena va en 4."_s;
    }
    void movimiento()
    {
        QFETCH(int, e);
        QFETCH(int, ref);
        QFETCH(QString, texto);
        QFETCH(QColor, color);
        QFETCH(QString, ayuda);
        const EtiquetaMovimiento m{e, ref};
        QCOMPARE(m.texto(), texto);
        QCOMPARE(m.color(), color);
        QCOMPARE(m.ayuda(), ayuda);
    }
};

QTEST_MAIN(TstEtiquetasCentro)
#include "tst_etiquetascentro.moc"
