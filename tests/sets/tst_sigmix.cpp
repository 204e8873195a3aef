/*
 * Checks the set builder's colours, the mapping from a verdict level to a colour, and the short
 * and long wording of verdicts in Spanish and English. Expected values sit in data tables and each
 * test compares one row. The wording depends on the language held by the core in m_entorno, so
 * that environment is rebuilt for each row and the language is set before any text is read.
 */
#include "sets/mezcla.h"
#include "support/entorno.h"
#include "support/hogar_con_nucleo.h"
#include "support/nucleo_prueba.h"
#include "ui/colores.h"

#include <QColor>
#include <QTest>

#include <memory>

// Data columns travel through QVariant, so Juicio has to be known to the meta-type system before
// addColumn and QFETCH can use it.
Q_DECLARE_METATYPE(Mezcla::Juicio)

// The set builder's palette and the words of its verdicts, in both languages.
class TstSigmix : public QObject
{
    Q_OBJECT
    std::unique_ptr<HogarConNucleo> m_entorno;

private Q_SLOTS:
    void init()
    {
        // Built per data row, so a row that switches to English cannot leave that language to the
        // next one.
        m_entorno = std::make_unique<HogarConNucleo>();
    }
    void cleanup()
    {
        m_entorno.reset();
    }

    void paleta_data()
    {
        QTest::addColumn<QColor>("color");
        // Red, green, blue and alpha in that order, each from 0 to 1.
        QTest::addColumn<QList<double>>("rgba");
        QTest::newRow("fondo") << Sigmix::fondo() << QList<double>{0.059, 0.067, 0.078, 1};
        QTest::newRow("panel") << Sigmix::panel() << QList<double>{0.086, 0.094, 0.114, 1};
        QTest::newRow("panelAlto") << Sigmix::panelAlto() << QList<double>{0.115, 0.125, 0.15, 1};
        // White at 7% opacity, so the visible border depends on what is underneath; the other
        // entries are opaque.
        QTest::newRow("borde") << Sigmix::borde() << QList<double>{1, 1, 1, 0.07};
        QTest::newRow("verde") << Sigmix::verde() << QList<double>{0.208, 0.816, 0.541, 1};
        QTest::newRow("ambar") << Sigmix::ambar() << QList<double>{0.961, 0.725, 0.259, 1};
        QTest::newRow("rojo") << Sigmix::rojo() << QList<double>{1, 0.365, 0.365, 1};
        QTest::newRow("gris") << Sigmix::gris() << QList<double>{0.545, 0.576, 0.631, 1};
        QTest::newRow("tinta") << Sigmix::tinta() << QList<double>{0.031, 0.075, 0.051, 1};
    }
    void paleta()
    {
        QFETCH(QColor, color);
        QFETCH(QList<double>, rgba);
        // Pins the colour model first, so the components read below are the stored ones and not a
        // conversion from another model.
        QCOMPARE(color.spec(), QColor::Rgb);
        // A colour keeps 16 bits a component.
        const QList<double> tiene{color.redF(), color.greenF(), color.blueF(), color.alphaF()};
        // The 1e-4 margin is wider than a 16-bit step (about 0.000015) but rejects colours built
        // from 8-bit values: 0.059 * 255 rounds to 15, and 15 / 255 = 0.0588 is already off by
        // 0.00018.
        for (int i = 0; i < 4; ++i)
            QVERIFY2(std::abs(tiene.at(i) - rgba.at(i)) < 1e-4, qPrintable(QString::number(i)));
    }

    void semaforo_data()
    {
        QTest::addColumn<int>("nivel");
        QTest::addColumn<QColor>("color");
        QTest::newRow("0") << 0 << Sigmix::verde();
        QTest::newRow("1") << 1 << Sigmix::ambar();
        QTest::newRow("2") << 2 << Sigmix::rojo();
        // Levels outside 0–2, above or below, fall to red, so an unexpected level shows as the
        // worst case and not as a good match.
        QTest::newRow("3") << 3 << Sigmix::rojo();
        QTest::newRow("-1") << -1 << Sigmix::rojo();
    }
    void semaforo()
    {
        QFETCH(int, nivel);
        QFETCH(QColor, color);
        QCOMPARE(Sigmix::semaforo(nivel), color);
    }

    void textos_data()
    {
        using M = Mezcla::Motivo;
        QTest::addColumn<QString>("idioma");
        QTest::addColumn<Mezcla::Juicio>("juicio");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("ayuda");
        // Shared by a Spanish and an English row. The same object must give both wordings, so a
        // Juicio holds reasons and not finished text.
        const Mezcla::Juicio dos{2, {M::bpm(5), M::keyChoque(QStringLiteral("8A"), QStringLiteral("3B"))}};
        QTest::newRow("dos motivos") << "es" << dos << QStringLiteral("+5 BPM · choque de key")
                                     << QStringLiteral("El próximo va 5 BPM más rápido.\nDe 8A a 3B: las keys chocan.");
        QTest::newRow("dos motivos, inglés") << "en" << dos << QStringLiteral("+5 BPM · key clash")
                                             << QStringLiteral("The next one is 5 BPM faster.\nFrom 8A to 3B: the keys clash.");
        // A default Juicio has no reasons; it gets a fixed positive phrase instead of an empty
        // string, in both the short and the long form.
        QTest::newRow("pega") << "es" << Mezcla::Juicio{} << QStringLiteral("pega")
                              << QStringLiteral("Pega: BPM, key y energía van bien.");
        QTest::newRow("pega, inglés") << "en" << Mezcla::Juicio{} << QStringLiteral("fits")
                                      << QStringLiteral("Fits: BPM, key and energy work well.");
        // The sign is treated differently in each form: the short text keeps "-4", while the long
        // one drops it and says "baja 4 puntos", with the verb carrying the direction.
        QTest::newRow("energía baja") << "es" << Mezcla::Juicio{2, {M::energia(-4)}} << QStringLiteral("energía -4")
                                      << QStringLiteral("La energía baja 4 puntos de golpe.");
        QTest::newRow("energía sube, inglés") << "en" << Mezcla::Juicio{1, {M::energia(3)}} << QStringLiteral("energy +3")
                                              << QStringLiteral("The energy jumps 3 points up at once.");
        QTest::newRow("energía baja, inglés") << "en" << Mezcla::Juicio{2, {M::energia(-4)}} << QStringLiteral("energy -4")
                                              << QStringLiteral("The energy drops 4 points at once.");
        // Tempo follows the same pattern: "-3 BPM" in the short form, "3 BPM más lento" in the
        // long one.
        QTest::newRow("más lento") << "es" << Mezcla::Juicio{1, {M::bpm(-3)}} << QStringLiteral("-3 BPM")
                                   << QStringLiteral("El próximo va 3 BPM más lento.");
        QTest::newRow("más lento, inglés") << "en" << Mezcla::Juicio{1, {M::bpm(-3)}} << QStringLiteral("-3 BPM")
                                           << QStringLiteral("The next one is 3 BPM slower.");
        // No sign for 0, and 0 reads as slower.
        QTest::newRow("cero") << "es" << Mezcla::Juicio{1, {M::bpm(0)}} << QStringLiteral("0 BPM")
                              << QStringLiteral("El próximo va 0 BPM más lento.");
        QTest::newRow("key cercana") << "es" << Mezcla::Juicio{1, {M::keyCercana(QStringLiteral("8A"), QStringLiteral("9B"))}}
                                     << QStringLiteral("key cercana")
                                     << QStringLiteral("De 8A a 9B: cerca en la rueda, pero no vecinas. Pruébala antes.");
        QTest::newRow("key cercana, inglés")
            << "en" << Mezcla::Juicio{1, {M::keyCercana(QStringLiteral("8A"), QStringLiteral("9B"))}}
            << QStringLiteral("close key")
            << QStringLiteral("From 8A to 9B: close on the wheel, but not neighbours. Try it first.");
        // Several reasons keep the order they were given in. The short form joins them with " · "
        // and the long one puts each on its own line.
        QTest::newRow("tres motivos") << "es"
                                      << Mezcla::Juicio{2, {M::bpm(12), M::keyCercana(QStringLiteral("8A"), QStringLiteral("10A")),
                                                           M::energia(3)}}
                                      << QStringLiteral("+12 BPM · key cercana · energía +3")
                                      << QStringLiteral("El próximo va 12 BPM más rápido.\nDe 8A a 10A: cerca en la rueda, pero no "
                                                        "vecinas. Pruébala antes.\nLa energía sube 3 puntos de golpe.");
    }
    void textos()
    {
        QFETCH(QString, idioma);
        QFETCH(Mezcla::Juicio, juicio);
        QFETCH(QString, texto);
        QFETCH(QString, ayuda);
        // The rows were built before init ran, so the language is chosen here; texto and ayuda
        // look it up when they are called.
        m_entorno->nucleo.idioma.setCodigo(idioma);
        QCOMPARE(juicio.texto(), texto);
        QCOMPARE(juicio.ayuda(), ayuda);
    }
};

VRLN_TEST_MAIN(TstSigmix)
#include "tst_sigmix.moc"
