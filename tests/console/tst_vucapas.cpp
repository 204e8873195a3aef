#include "consola_prueba.h"
#include "console/estilovdj.h"
#include "console/vistas/vucapas.h"
#include "support/captura.h"
#include "ui/apariencia.h"

#include <QHBoxLayout>
#include <QTest>
#include <QVBoxLayout>

using namespace std::chrono_literals;
using prueba::deckVDJ;

namespace {

QColor conBlanco(const QColor& c)
{
    return QColor::fromRgbF((c.redF() + 1) / 2, (c.greenF() + 1) / 2, (c.blueF() + 1) / 2);
}

} // namespace

// The level meter over levels that VirtualDJ reports at a chosen rate: the lit segments, the glide
// between slow samples, the release, the peak's hold and fall, and the end of its frames at silence.
class TstVuCapas : public QObject
{
    Q_OBJECT
    std::unique_ptr<prueba::ConsolaPrueba> m_c;

    VivoVDJ& vivo() { return m_c->vivo; }
    // Deck 1 plays at `nivel`, reported now.
    void nivel(double n)
    {
        DeckVDJ d = deckVDJ(1, 300, 100, true);
        d.vu = n;
        m_c->poner({d});
    }
    // Reports `n` every `cada` for `cuanto`, drawing a frame every 10 ms.
    void sonar(double n, std::chrono::milliseconds cada, std::chrono::milliseconds cuanto)
    {
        for (auto t = 0ms; t < cuanto; t += cada) {
            nivel(n);
            for (auto f = 0ms; f < cada; f += 10ms)
                m_c->cuadro(10ms);
        }
    }
    VuCapas* medidor(std::unique_ptr<QWidget>& ventana, bool horizontal = false)
    {
        auto* vu = new VuCapas(vivo(), m_c->latido);
        vu->setHorizontal(horizontal);
        ventana = prueba::ventanaCon(vu, horizontal ? QSize(200, 8) : QSize(12, 200));
        return vu;
    }

private Q_SLOTS:
    void initTestCase() { aplicarAparienciaOscura(*qApp); }
    void init() { m_c = std::make_unique<prueba::ConsolaPrueba>(); }
    void cleanup() { m_c.reset(); }

    void segmentos_data()
    {
        QTest::addColumn<double>("n");
        QTest::addColumn<int>("llenos");
        QTest::addColumn<float>("parcial");
        QTest::newRow("silencio") << 0.0 << 0 << 0.0f;
        QTest::newRow("0.5") << 0.5 << 12 << 0.0f;
        QTest::newRow("0.52") << 0.52 << 12 << 0.48f;
        QTest::newRow("lleno") << 1.0 << 24 << 0.0f;
    }
    void segmentos()
    {
        QFETCH(double, n);
        QFETCH(int, llenos);
        QFETCH(float, parcial);
        std::unique_ptr<QWidget> ventana;
        VuCapas* vu = medidor(ventana);
        // Samples every 20 ms: no gliding, the level follows.
        sonar(n, 20ms, 600ms);
        QCOMPARE(vu->nivel(), n);
        // A segment's opacity is not touched for changes up to 0.02; full on and off always are.
        for (int i = 0; i < VuCapas::segmentos; ++i) {
            const float esperado = i < llenos ? 1.0f : i == llenos ? parcial : 0.0f;
            QVERIFY2(std::abs(vu->brillo()[i] - esperado) <= (esperado > 0 && esperado < 1 ? 0.02f : 0.0f),
                     qPrintable(QStringLiteral("%1: %2").arg(i).arg(vu->brillo()[i])));
        }
    }

    void colores()
    {
        QCOMPARE(VuCapas::colorSegmento(0), EstiloVDJ::verde());
        QCOMPARE(VuCapas::colorSegmento(14), EstiloVDJ::verde());
        QCOMPARE(VuCapas::colorSegmento(15), QColor::fromRgbF(1, 0.8f, 0.2f));
        QCOMPARE(VuCapas::colorSegmento(19), QColor::fromRgbF(1, 0.8f, 0.2f));
        QCOMPARE(VuCapas::colorSegmento(20), EstiloVDJ::rojo());
        QCOMPARE(VuCapas::colorSegmento(23), EstiloVDJ::rojo());
    }

    void pico_data()
    {
        QTest::addColumn<double>("n");
        QTest::addColumn<double>("opacidad");
        QTest::addColumn<QColor>("color");
        QTest::newRow("0.9 rojizo") << 0.9 << 0.9 << conBlanco(EstiloVDJ::rojo());
        QTest::newRow("0.7 ámbar") << 0.7 << 0.9 << conBlanco(QColor::fromRgbF(1, 0.8f, 0.2f));
        QTest::newRow("0.5 verde") << 0.5 << 0.9 << conBlanco(EstiloVDJ::verde());
        QTest::newRow("0.01 invisible") << 0.01 << 0.0 << conBlanco(EstiloVDJ::verde());
    }
    void pico()
    {
        QFETCH(double, n);
        QFETCH(double, opacidad);
        QFETCH(QColor, color);
        std::unique_ptr<QWidget> ventana;
        VuCapas* vu = medidor(ventana);
        sonar(n, 20ms, 300ms);
        QCOMPARE(vu->picoNivel(), n);
        QCOMPARE(vu->opacidadPico(), opacidad);
        QCOMPARE(vu->colorPico(), color);
        // Vertical, 200 high, margin 2: 2 points thick at 198 − 196 × level, never below the bottom;
        // it is placed again only when the peak moved more than 0.001.
        const QRectF m = vu->marcoPico();
        QVERIFY2(std::abs(m.y() - std::min(198 - 196 * n, 196.0)) <= 0.196 && m.x() == 2 && m.size() == QSizeF(8, 2),
                 qPrintable(QString::number(m.y())));
    }

    void silencioTrasElSonido()
    {
        std::unique_ptr<QWidget> ventana;
        VuCapas* vu = medidor(ventana);
        // Samples every 0.25 s, long enough for the poll interval to settle there.
        sonar(0.8, 250ms, 8000ms);
        QVERIFY2(std::abs(vivo().intervaloNivel() - 0.25) < 0.001, qPrintable(QString::number(vivo().intervaloNivel())));
        QCOMPARE(vu->nivel(), 0.8);
        QCOMPARE(vu->picoNivel(), 0.8);
        nivel(0);
        // Halfway to the next sample the target has glided to 0.4; the level lags behind it (a
        // release time constant of 0.45 × 0.25 s).
        for (int i = 0; i < 12; ++i)
            m_c->cuadro(10ms);
        QVERIFY2(vu->nivel() > 0.45 && vu->nivel() < 0.75, qPrintable(QString::number(vu->nivel())));
        // The peak holds 0.8 s, then falls ever faster, never below the level.
        for (int i = 0; i < 66; ++i)
            m_c->cuadro(10ms);
        QCOMPARE(vu->picoNivel(), 0.8);
        for (int i = 0; i < 10; ++i)
            m_c->cuadro(10ms);
        QVERIFY(vu->picoNivel() < 0.8);
        QVERIFY(vu->picoNivel() >= vu->nivel());
        // Then everything reaches silence and the meter asks for no more frames.
        nivel(0);
        DeckVDJ parado = deckVDJ(1, 300, 100, false);
        m_c->poner({parado});
        int cuadros = 0;
        while (vu->animando() && cuadros < 500) {
            m_c->cuadro(10ms);
            ++cuadros;
        }
        QVERIFY(!vu->animando());
        QCOMPARE(vu->nivel(), 0.0);
        QCOMPARE(vu->picoNivel(), 0.0);
        const int pintadas = vu->pintadas();
        for (int i = 0; i < 20; ++i)
            m_c->cuadro();
        QCOMPARE(vu->pintadas(), pintadas);
    }

    void muestrasRapidasSinDeslizar()
    {
        std::unique_ptr<QWidget> ventana;
        VuCapas* vu = medidor(ventana);
        sonar(0.6, 20ms, 600ms);
        QVERIFY(vivo().intervaloNivel() < 0.045);
        nivel(0.2);
        // The target is the new sample at once; the level releases with τ = 0.035 s.
        m_c->cuadro(10ms);
        const double esperado = 0.2 + 0.4 * std::exp(-0.01 / 0.035);
        QVERIFY2(std::abs(vu->nivel() - esperado) < 1e-9, qPrintable(QString::number(vu->nivel())));
        // And rises at once (τ = 3 ms).
        nivel(0.9);
        m_c->cuadro(20ms);
        QVERIFY(vu->nivel() > 0.89);
    }

    void geometria_data()
    {
        QTest::addColumn<bool>("horizontal");
        QTest::addColumn<QSize>("tam");
        QTest::addColumn<double>("esquinas");
        QTest::addColumn<QRectF>("primero");
        QTest::addColumn<QRectF>("ultimo");
        // (200 − 2 − 23 × 1.5) / 24 = 6.8125.
        QTest::newRow("horizontal 200 × 8") << true << QSize(200, 8) << 3.0 << QRectF(1, 1, 6.8125, 6)
                                            << QRectF(1 + 23 * 8.3125, 1, 6.8125, 6);
        QTest::newRow("horizontal 200 × 4") << true << QSize(200, 4) << 2.0 << QRectF(1, 1, 6.8125, 2)
                                            << QRectF(1 + 23 * 8.3125, 1, 6.8125, 2);
        // (200 − 4 − 23 × 2) / 24 = 6.25, segment 0 at the bottom.
        QTest::newRow("vertical 12 × 200") << false << QSize(12, 200) << 3.0 << QRectF(2, 191.75, 8, 6.25)
                                           << QRectF(2, 2, 8, 6.25);
    }
    void geometria()
    {
        QFETCH(bool, horizontal);
        QFETCH(QSize, tam);
        QFETCH(double, esquinas);
        QFETCH(QRectF, primero);
        QFETCH(QRectF, ultimo);
        auto* vu = new VuCapas(vivo(), m_c->latido);
        vu->setHorizontal(horizontal);
        const auto ventana = prueba::ventanaCon(vu, tam);
        QCOMPARE(vu->esquinas(), esquinas);
        QCOMPARE(vu->segmento(0), primero);
        const QRectF u = vu->segmento(23);
        QVERIFY2(std::abs(u.x() - ultimo.x()) < 1e-9 && std::abs(u.y() - ultimo.y()) < 1e-9 && u.size() == ultimo.size(),
                 qPrintable(QStringLiteral("%1 %2").arg(u.x()).arg(u.y())));
    }

    void capturas()
    {
        QWidget ventana;
        auto* fila = new QHBoxLayout(&ventana);
        auto* horizontales = new QVBoxLayout;
        QList<DeckVDJ> decks;
        const QList<double> niveles{0.0, 0.3, 0.55, 0.75, 0.95};
        for (int i = 0; i < niveles.size(); ++i) {
            auto* vu = new VuCapas(vivo(), m_c->latido);
            vu->setDeck(i + 1);
            vu->setFixedSize(12, 200);
            fila->addWidget(vu);
            auto* barra = new VuCapas(vivo(), m_c->latido);
            barra->setDeck(i + 1);
            barra->setHorizontal(true);
            barra->setFixedSize(200, 8);
            horizontales->addWidget(barra);
        }
        fila->addLayout(horizontales);
        ventana.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ventana));
        // Louder first, then a fall: each meter shows its peak above its level.
        for (int paso = 0; paso < 2; ++paso) {
            for (int f = 0; f < 30; ++f) {
                decks.clear();
                for (int i = 0; i < niveles.size(); ++i) {
                    DeckVDJ d = deckVDJ(i + 1, 300, 100, true, QStringLiteral("/m/%1.mp3").arg(i));
                    d.vu = paso == 0 ? std::min(niveles.at(i) + 0.1, 1.0) : niveles.at(i) * 0.8;
                    decks << d;
                }
                m_c->poner(decks);
                m_c->cuadro(10ms);
            }
        }
        prueba::captura(ventana, QStringLiteral("consola-medidores.png"));
    }
};

VRLN_TEST_MAIN(TstVuCapas)
#include "tst_vucapas.moc"
