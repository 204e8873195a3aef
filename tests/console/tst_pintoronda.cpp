/*
 * Verifies the waveform painter in two ways. PintorOnda::barras returns the bars as data, so their
 * position, width, height, band and played flag can be checked with exact arithmetic;
 * PintorOnda::pintar draws into an image, where pixels inside and outside the target are examined.
 * Most cases feed it flat waves, whose slices all hold one value, at 20 slices per second, so
 * expected figures can be worked out by hand. A final test draws a made-up track for viewing.
 */
#include "console/ondas.h"
#include "console/pintoronda.h"
#include "support/captura.h"
#include "support/entorno.h"
#include "support/hogar_con_nucleo.h"
#include "support/nucleo_prueba.h"

#include <QImage>
#include <QPainter>
#include <QTest>

#include <cmath>

namespace {

// `n` slices, every band at `v`.
OndaBandas plana(qsizetype n, float v)
{
    // A length of 0 gives three empty bands, the empty-wave case.
    OndaBandas o;
    o.bajos = QList<float>(n, v);
    o.medios = QList<float>(n, v);
    o.agudos = QList<float>(n, v);
    return o;
}

// Keeps the bars of one band in their original order. Each position can yield up to three bars,
// one per band, so counting positions needs this filter.
QList<PintorOnda::Barra> deBanda(const QList<PintorOnda::Barra>& barras, int banda)
{
    QList<PintorOnda::Barra> r;
    for (const auto& b : barras) {
        if (b.banda == banda)
            r.append(b);
    }
    return r;
}

// No channel exceeds the alpha, so this is a valid premultiplied pixel, and a painted bar changes
// it.
const QRgb kGuarda = qRgba(1, 2, 3, 4);

} // namespace

// The waveform painter: the bars it lays out for each edge of the design, and an image whose guard
// zone around the target stays untouched.
class TstPintorOnda : public QObject
{
    Q_OBJECT
    std::unique_ptr<HogarConNucleo> m_entorno;

private Q_SLOTS:
    void init()
    {
        m_entorno = std::make_unique<HogarConNucleo>();
    }
    void cleanup()
    {
        m_entorno.reset();
    }

    void anchoDeBarra_data()
    {
        QTest::addColumn<double>("paso");
        QTest::addColumn<double>("ancho");
        QTest::newRow("paso 2: 1.5 y medio punto de aire") << 2.0 << 1.5;
        QTest::newRow("paso 3: 2") << 3.0 << 2.0;
        QTest::newRow("paso 1: al menos 1") << 1.0 << 1.0;
        QTest::newRow("paso 5: 4") << 5.0 << 4.0;
    }
    void anchoDeBarra()
    {
        QFETCH(double, paso);
        QFETCH(double, ancho);
        // One slice per point: every bar finds its values.
        const auto barras = deBanda(PintorOnda::barras(QRectF(0, 0, 30, 30), plana(200, 1), 0, 1.5, std::nullopt, paso), 0);
        // Bars start at multiples of the step: a step of 5 gives six, at 0, 5, up to 25.
        QCOMPARE(barras.size(), qsizetype(std::ceil(30 / paso)));
        for (qsizetype i = 0; i < barras.size(); ++i) {
            QCOMPARE(barras.at(i).rect.left(), i * paso);
            // A bar may not pass the right edge. With these steps the last one still fits whole:
            // at step 5 it starts at 25 and needs 4 of the 5 points left.
            QCOMPARE(barras.at(i).rect.width(), std::min(ancho, 30 - i * paso));
        }
    }

    void alturasAnidadas()
    {
        const auto barras = PintorOnda::barras(QRectF(10, 20, 4, 40), plana(20, 1), 0, 1);
        // Four points at the default step of 2 hold two positions, with three bands each.
        QCOMPARE(barras.size(), qsizetype(6));
        // Half-height scale 0.95 × 40 × 0.5 = 19, centred on y = 40.
        const double alturas[] = {19, 19 * 0.85, 19 * 0.65};
        for (const auto& b : barras) {
            // Full-value bars are therefore 38, 32.3 and 24.7 points high for bands 0, 1 and 2, so
            // the lower bands stick out behind the higher ones.
            QVERIFY(std::abs(b.rect.height() - 2 * alturas[b.banda]) < 1e-9);
            QCOMPARE(b.rect.center().y(), 40.0);
            QVERIFY(!b.tocada);
        }
        QCOMPARE(barras.first().rect.left(), 10.0);
    }

    void umbral_data()
    {
        QTest::addColumn<float>("valor");
        QTest::addColumn<bool>("dibuja");
        // On a 30-point strip the half-height scale is 14.25: 0.01 gives 0.14 points, a gap.
        QTest::newRow("0.01") << 0.01f << false;
        QTest::newRow("0.02 (0.285 puntos)") << 0.02f << false;
        // The cut lies somewhere between 0.285 and 0.43 points of half height: the row above
        // leaves a gap and this one draws.
        QTest::newRow("0.03 (0.43 puntos)") << 0.03f << true;
        QTest::newRow("negativo cuenta como 0") << -0.5f << false;
    }
    void umbral()
    {
        QFETCH(float, valor);
        QFETCH(bool, dibuja);
        OndaBandas o = plana(20, 0);
        // The other two bands stay at 0 and draw nothing, so an empty list depends on this band
        // alone.
        o.bajos = QList<float>(20, valor);
        const auto barras = PintorOnda::barras(QRectF(0, 0, 10, 30), o, 0, 1);
        QCOMPARE(!barras.isEmpty(), dibuja);
    }

    void picoDeSusRebanadas()
    {
        OndaBandas o = plana(4, 0);
        o.bajos = {0.2f, 0.8f, 0.4f, 0.1f};
        // Two slices per bar: the louder of each pair.
        const auto barras = PintorOnda::barras(QRectF(0, 0, 4, 20), o, 0, 0.2);
        // 0.2 seconds are four slices and 4 points are two bars. The half-height scale is 0.95 ×
        // 20 × 0.5 = 9.5, so the peaks 0.8 and 0.4 give heights of 15.2 and 7.6. An average would
        // give 0.5 and 0.25 instead.
        QCOMPARE(barras.size(), qsizetype(2));
        QVERIFY(std::abs(barras.at(0).rect.height() - 2 * 0.8 * 9.5) < 1e-5);
        QVERIFY(std::abs(barras.at(1).rect.height() - 2 * 0.4 * 9.5) < 1e-5);
    }

    void fueraDelTemaNoSeDibuja()
    {
        // From −1 s to 1 s over 40 points: the first half is before the track and stays empty, the
        // bars of the track keep their places.
        auto barras = deBanda(PintorOnda::barras(QRectF(0, 0, 40, 20), plana(20, 1), -1, 1), 0);
        QCOMPARE(barras.size(), qsizetype(10));
        QCOMPARE(barras.first().rect.left(), 20.0);
        // A one-second track shown over two seconds ends half way.
        barras = deBanda(PintorOnda::barras(QRectF(0, 0, 40, 20), plana(20, 1), 0, 2), 0);
        QCOMPARE(barras.size(), qsizetype(10));
        // The second the track lasts covers 20 points, so its tenth bar starts at 18 and nothing
        // follows.
        QCOMPARE(barras.last().rect.left(), 18.0);
    }

    void cabezal_data()
    {
        QTest::addColumn<double>("desde");
        QTest::addColumn<bool>("tocada");
        QTest::newRow("59.95 s: ya sonó") << 59.95 << true;
        QTest::newRow("60.0 s: por sonar") << 60.0 << false;
    }
    void cabezal()
    {
        QFETCH(double, desde);
        QFETCH(bool, tocada);
        // The 0.1-second window is a single bar position, three bars in all. A bar counts as
        // played by where it begins: from 59.95 it is played although it reaches 60.05, and one
        // beginning exactly at the playhead is not.
        const auto barras = PintorOnda::barras(QRectF(0, 0, 2, 20), plana(2000, 1), desde, desde + 0.1, 60.0);
        QCOMPARE(barras.size(), qsizetype(3));
        for (const auto& b : barras)
            QCOMPARE(b.tocada, tocada);
        // Without a playhead nothing is dimmed.
        for (const auto& b : PintorOnda::barras(QRectF(0, 0, 2, 20), plana(2000, 1), desde, desde + 0.1))
            QVERIFY(!b.tocada);
    }

    void nadaQuePintar_data()
    {
        QTest::addColumn<double>("desde");
        QTest::addColumn<double>("hasta");
        QTest::addColumn<double>("ancho");
        QTest::addColumn<int>("rebanadas");
        QTest::newRow("hasta igual a desde") << 1.0 << 1.0 << 50.0 << 40;
        QTest::newRow("hasta antes de desde") << 2.0 << 1.0 << 50.0 << 40;
        QTest::newRow("sin ancho") << 0.0 << 1.0 << 0.0 << 40;
        QTest::newRow("onda vacía") << 0.0 << 1.0 << 50.0 << 0;
    }
    void nadaQuePintar()
    {
        QFETCH(double, desde);
        QFETCH(double, hasta);
        QFETCH(double, ancho);
        QFETCH(int, rebanadas);
        QImage img(70, 40, QImage::Format_ARGB32_Premultiplied);
        img.fill(kGuarda);
        // A copy that keeps the untouched pixels: painting on img detaches it from this one.
        const QImage antes = img;
        {
            // The inner block ends the painter before the image is compared.
            QPainter p(&img);
            PintorOnda::pintar(p, QRectF(10, 10, ancho, 20), plana(rebanadas, 1), desde, hasta, 0.5);
        }
        QCOMPARE(img, antes);
    }

    void zonaDeGuardaIntacta_data()
    {
        QTest::addColumn<double>("paso");
        QTest::newRow("paso 2") << 2.0;
        // Over 100 points the 34th bar starts at 99, so its 2 points of width are cut to the 1
        // that remains.
        QTest::newRow("paso 3: la última barra se recorta") << 3.0;
    }
    void zonaDeGuardaIntacta()
    {
        QFETCH(double, paso);
        const QRect destino(12, 9, 100, 40);
        // Larger than the target on all four sides, so spilling in any direction hits guard
        // pixels.
        QImage img(130, 60, QImage::Format_ARGB32_Premultiplied);
        img.fill(kGuarda);
        {
            QPainter p(&img);
            PintorOnda::pintar(p, destino, plana(200, 1), 0, 10, 5.0, paso, 1.0);
        }
        int dentro = 0;
        for (int y = 0; y < img.height(); ++y) {
            for (int x = 0; x < img.width(); ++x) {
                if (destino.contains(x, y))
                    dentro += img.pixel(x, y) != kGuarda;
                else
                    QVERIFY2(img.pixel(x, y) == kGuarda, qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
            }
        }
        // Without this an image in which nothing was painted would pass the guard check. The
        // target has 4000 pixels.
        QVERIFY(dentro > 1000);
        // Played bars (the left half) are dimmer than the ones to come.
        const QColor tocada = img.pixelColor(destino.left() + 24, destino.top() + 2);
        const QColor porTocar = img.pixelColor(destino.left() + 84, destino.top() + 2);
        QVERIFY(tocada.red() < porTocar.red());
    }

    void captura()
    {
        // A made-up track: a beat in the low band, a melody in the mid, hats in the high one.
        OndaBandas o;
        // 600 slices are 30 seconds, with a low-band beat three slices long each half second.
        for (int i = 0; i < 600; ++i) {
            o.bajos << static_cast<float>(i % 10 < 3 ? 0.9 : 0.25 + 0.1 * std::sin(i * 0.3));
            o.medios << static_cast<float>(0.45 + 0.35 * std::sin(i * 0.05));
            o.agudos << static_cast<float>(i % 5 == 0 ? 0.8 : 0.2);
        }
        QImage img(600, 120, QImage::Format_ARGB32_Premultiplied);
        img.fill(QColor::fromRgbF(0.075f, 0.078f, 0.09f));
        {
            QPainter p(&img);
            PintorOnda::pintar(p, QRectF(0, 0, 600, 60), o, 0, 30, 12.0);
            // The lower strip zooms into four seconds around the same playhead with wider bars,
            // leaving a 4-point gap under the full view.
            PintorOnda::pintar(p, QRectF(0, 64, 600, 56), o, 10, 14, 12.0, 3);
        }
        QVERIFY(prueba::guardarCaptura(QPixmap::fromImage(img), QStringLiteral("pintoronda.png")));
    }
};

VRLN_TEST_MAIN(TstPintorOnda)
#include "tst_pintoronda.moc"
