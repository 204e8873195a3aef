/*
 * Checks the pure geometry behind companion mode: which VirtualDJ window to follow, where to lay
 * the companion over it, and how frames are stored, compared and brought back onto a screen. Most
 * tests are pairs, where a _data function fills a table and its namesake runs once per row,
 * comparing one colocacion call with the expected value. Screens are plain pairs of full frame and
 * usable part, so no display is involved and the expected numbers can be worked out by hand. Many
 * rows sit right on either side of a limit, so changing a limit in colocacion means changing its
 * rows too.
 */
#include "companion/colocacion.h"
#include "support/entorno.h"

#include <QTest>

using colocacion::Candidata;
using colocacion::Pantalla;

// Needed for these types to serve as table columns, since QTest passes them through the meta-type
// system.
Q_DECLARE_METATYPE(QList<Candidata>)
Q_DECLARE_METATYPE(QList<Pantalla>)
Q_DECLARE_METATYPE(std::optional<QRect>)
Q_DECLARE_METATYPE(std::optional<quint32>)

namespace {

// A 1440 × 900 screen with a 25-point panel on top; a second one to its right.
const Pantalla kPrincipal{QRect(0, 0, 1440, 900), QRect(0, 25, 1440, 875)};
// Starts exactly where the first screen ends, at x = 1440, and reaches x = 3360. Its usable part
// loses 40 points at the bottom and none at the top, unlike the first screen's.
const Pantalla kDerecha{QRect(1440, 0, 1920, 1080), QRect(1440, 0, 1920, 1040)};

// Builds a candidate that counts as on screen unless a row says otherwise. The flag is independent
// of the frame, so a frame inside the screen can still be marked as off it.
Candidata candidata(quint32 numero, QRect marco, bool enPantalla = true)
{
    return Candidata{numero, marco, enPantalla};
}

} // namespace

class TstColocacion : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cobertura_data()
    {
        QTest::addColumn<QRect>("marco");
        QTest::addColumn<int>("esperada");
        QTest::newRow("dentro") << QRect(100, 100, 1000, 600) << 100;
        // 996 of 1000 columns on the screen: 99.6 %, truncated.
        QTest::newRow("casi") << QRect(444, 100, 1000, 600) << 99;
        // From x = 940 only 500 of the 1000 columns fit before the edge at 1440, hence 50.
        QTest::newRow("mitad") << QRect(940, 100, 1000, 600) << 50;
        QTest::newRow("fuera") << QRect(1500, 100, 1000, 600) << 0;
        // An empty frame has no area to take a share of; the answer must be 0 rather than a
        // division by zero.
        QTest::newRow("vacia") << QRect(10, 10, 0, 0) << 0;
    }
    void cobertura()
    {
        QFETCH(QRect, marco);
        QFETCH(int, esperada);
        QCOMPARE(colocacion::cobertura(marco, kPrincipal.marco), esperada);
    }

    // The rows fix the order of the criteria: the remembered window, then being on screen, then
    // coverage in whole percent, then size, then the earlier place in the list.
    void elegir_data()
    {
        QTest::addColumn<QList<Candidata>>("candidatas");
        QTest::addColumn<std::optional<quint32>>("ultima");
        QTest::addColumn<std::optional<quint32>>("elegida");

        // Fully on the screen with an area of 540,000. The frame called casi has 600,000 but only
        // 99 % coverage, so preferring this one proves that coverage outranks size.
        const QRect entera(100, 100, 900, 600);
        // Also fully on the screen, since 1400 × 880 fits in 1440 × 900, so against entera
        // coverage ties at 100 and the size decides.
        const QRect grande(0, 0, 1400, 880);
        // 99.6 % on the primary screen.
        const QRect casi(444, 100, 1000, 600);
        QTest::newRow("ninguna") << QList<Candidata>{} << std::optional<quint32>() << std::optional<quint32>();
        QTest::newRow("en pantalla gana a la más grande")
            << QList<Candidata>{candidata(1, grande, false), candidata(2, entera)} << std::optional<quint32>()
            << std::optional<quint32>(2);
        QTest::newRow("fuera de pantalla no reemplaza")
            << QList<Candidata>{candidata(1, entera), candidata(2, grande, false)} << std::optional<quint32>()
            << std::optional<quint32>(1);
        QTest::newRow("cobertura 100 contra 99, aunque sea más chica")
            << QList<Candidata>{candidata(1, entera), candidata(2, casi)} << std::optional<quint32>()
            << std::optional<quint32>(1);
        QTest::newRow("cobertura mayor después")
            << QList<Candidata>{candidata(1, casi), candidata(2, entera)} << std::optional<quint32>()
            << std::optional<quint32>(2);
        QTest::newRow("misma cobertura, la más grande")
            << QList<Candidata>{candidata(1, entera), candidata(2, grande)} << std::optional<quint32>()
            << std::optional<quint32>(2);
        QTest::newRow("mismo tamaño, la de delante")
            << QList<Candidata>{candidata(1, entera), candidata(2, entera.translated(10, 10))}
            << std::optional<quint32>() << std::optional<quint32>(1);
        // With no candidate on screen the choice is not empty; coverage decides, 100 against 99.
        QTest::newRow("ninguna en pantalla: la de más cobertura")
            << QList<Candidata>{candidata(1, casi, false), candidata(2, entera, false)} << std::optional<quint32>()
            << std::optional<quint32>(2);
        // Once chosen, a larger one that appears later does not take over.
        QTest::newRow("la elegida se queda")
            << QList<Candidata>{candidata(1, grande), candidata(2, entera)} << std::optional<quint32>(2)
            << std::optional<quint32>(2);
        QTest::newRow("la elegida fuera de pantalla cede")
            << QList<Candidata>{candidata(1, entera), candidata(2, grande, false)} << std::optional<quint32>(2)
            << std::optional<quint32>(1);
        // The remembered window loses its place only to one that is on screen. Here there is none,
        // so 2 stays although 1 is larger.
        QTest::newRow("la elegida fuera, ninguna en pantalla")
            << QList<Candidata>{candidata(1, grande, false), candidata(2, entera, false)} << std::optional<quint32>(2)
            << std::optional<quint32>(2);
        // Number 2 is gone from the list, so the normal order applies: both cover 100 and the
        // larger, 3, wins and becomes the remembered one.
        QTest::newRow("la elegida ya no existe")
            << QList<Candidata>{candidata(1, entera), candidata(3, grande)} << std::optional<quint32>(2)
            << std::optional<quint32>(3);
    }
    void elegir()
    {
        QFETCH(QList<Candidata>, candidatas);
        QFETCH(std::optional<quint32>, ultima);
        QFETCH(std::optional<quint32>, elegida);
        // elegirVentana updates ultima in place, so the earlier value is copied first for the last
        // comparison.
        const std::optional<quint32> antes = ultima;
        const std::optional<Candidata> c = colocacion::elegirVentana(candidatas, kPrincipal.marco, ultima);
        QCOMPARE(c ? std::optional(c->numero) : std::nullopt, elegida);
        // The choice is remembered; with none, the earlier one stays.
        QCOMPARE(ultima, elegida ? elegida : antes);
    }

    void sobreVDJ_data()
    {
        QTest::addColumn<std::optional<QRect>>("vdj");
        QTest::addColumn<QList<Pantalla>>("pantallas");
        QTest::addColumn<bool>("todo");
        QTest::addColumn<QRect>("esperado");

        const QList<Pantalla> dos{kPrincipal, kDerecha};
        // Filling its screen within 30 points of height: over the panel too.
        QTest::newRow("llena la pantalla, todo") << std::optional(QRect(0, 30, 1440, 870)) << dos << true
                                                 << kPrincipal.marco;
        // One point short of the limit: 869 is 31 below 900, so the screen does not count as
        // filled and the result is VirtualDJ's own frame, without the panel.
        QTest::newRow("casi llena, todo") << std::optional(QRect(0, 31, 1440, 869)) << dos << true
                                          << QRect(0, 31, 1440, 869);
        QTest::newRow("llena la pantalla, navegador")
            << std::optional(QRect(0, 30, 1440, 870)) << dos << false << QRect(0, 900 - 414, 1440, 414);
        // 60 % of the usable width and half its height: the overlap, within the usable part.
        QTest::newRow("solapa 60 %") << std::optional(QRect(-576, 0, 1440, 450)) << dos << true
                                     << QRect(0, 25, 864, 425);
        // Only 576 of the 1440 usable columns overlap (-864 + 1440), which is 40 %. That is too
        // little to follow VirtualDJ, so the whole usable part is taken.
        QTest::newRow("solapa 40 %") << std::optional(QRect(-864, 100, 1440, 600)) << dos << true
                                     << kPrincipal.visible;
        QTest::newRow("sin VirtualDJ") << std::optional<QRect>() << dos << true << kPrincipal.visible;
        // The screen is found by the centre of VirtualDJ's frame: x = 1600 + 600 = 2200 lies on
        // the right-hand one, although the companion's own screen is the first.
        QTest::newRow("en la segunda pantalla")
            << std::optional(QRect(1600, 100, 1200, 800)) << dos << true << QRect(1600, 100, 1200, 800);
        QTest::newRow("navegador de 1000") << std::optional(QRect(1500, 20, 1700, 1000)) << dos << false
                                           << QRect(1500, 20 + 540, 1700, 460);
        QTest::newRow("navegador de 800") << std::optional(QRect(100, 50, 1200, 800)) << dos << false
                                          << QRect(100, 50 + 800 - 368, 1200, 368);
        // Too low for the lower 46 %: at least 240, never more than the whole.
        QTest::newRow("navegador de 400") << std::optional<QRect>() << QList<Pantalla>{{QRect(0, 0, 800, 400),
                                                                                           QRect(0, 0, 800, 400)}}
                                          << false << QRect(0, 160, 800, 240);
        // 46 % of 200 is 92, raised to 240 and then cut to the 200 available, so the strip is the
        // whole area.
        QTest::newRow("navegador de 200") << std::optional<QRect>() << QList<Pantalla>{{QRect(0, 0, 800, 200),
                                                                                           QRect(0, 0, 800, 200)}}
                                          << false << QRect(0, 0, 800, 200);
        // No screen at all: the companion's frame stands for the usable part, VirtualDJ's for the screen.
        QTest::newRow("sin pantallas") << std::optional(QRect(100, 50, 800, 600)) << QList<Pantalla>{} << true
                                       << QRect(100, 50, 800, 600);
        // VirtualDJ covers columns 600 to 999 of the companion's 1000, again 40 %, so the result
        // falls back to the companion's frame passed in sobreVDJ().
        QTest::newRow("sin pantallas, poco solapada") << std::optional(QRect(600, 50, 450, 600)) << QList<Pantalla>{}
                                                      << true << QRect(0, 0, 1000, 700);
    }
    void sobreVDJ()
    {
        QFETCH(std::optional<QRect>, vdj);
        QFETCH(QList<Pantalla>, pantallas);
        QFETCH(bool, todo);
        QFETCH(QRect, esperado);
        // The companion's own screen is the first of the row, or none when the list is empty;
        // sobreVDJPantallaDeLaVentana() covers the case where it is not the first.
        const std::optional<Pantalla> propia = pantallas.isEmpty() ? std::nullopt : std::optional(pantallas.front());
        QCOMPARE(colocacion::sobreVDJ(vdj, pantallas, propia, QRect(0, 0, 1000, 700), todo), esperado);
    }

    // Passes the second screen as the companion's own, to tell it apart from the first in the
    // list, and a null frame, so the expected area can come only from that screen.
    void sobreVDJPantallaDeLaVentana()
    {
        // Without VirtualDJ's window, the companion's own screen (not the primary).
        QCOMPARE(colocacion::sobreVDJ(std::nullopt, {kPrincipal, kDerecha}, kDerecha, QRect(), true), kDerecha.visible);
        // VirtualDJ's centre on no screen: the companion's screen too.
        QCOMPARE(colocacion::sobreVDJ(QRect(5000, 0, 1000, 700), {kPrincipal, kDerecha}, kDerecha, QRect(), true),
                 kDerecha.visible);
    }

    void marcoLibre_data()
    {
        QTest::addColumn<QString>("texto");
        QTest::addColumn<std::optional<QRect>>("esperado");
        QTest::newRow("bueno") << "{{100, 200}, {900, 300}}" << std::optional(QRect(100, 200, 900, 300));
        // The smallest accepted size is exactly 500 × 200; the next two rows miss it by one point
        // in width and in height.
        QTest::newRow("justo") << "{{0, 0}, {500, 200}}" << std::optional(QRect(0, 0, 500, 200));
        QTest::newRow("angosto") << "{{100, 100}, {499, 800}}" << std::optional<QRect>();
        QTest::newRow("bajo") << "{{100, 100}, {800, 199}}" << std::optional<QRect>();
        // x = 4000 is beyond the right edge of the second screen at 3360, so a well-formed frame
        // is still refused.
        QTest::newRow("pantalla desconectada") << "{{4000, 100}, {900, 600}}" << std::optional<QRect>();
        // Stored coordinates may have a fraction; 2000.4 becomes 2000.
        QTest::newRow("en la segunda") << "{{2000.4, 100}, {900, 600}}" << std::optional(QRect(2000, 100, 900, 600));
        QTest::newRow("vacío") << "" << std::optional<QRect>();
        // The height is missing, so the text gives no frame at all instead of a partly filled one.
        QTest::newRow("roto") << "{{100, 100}, {900}}" << std::optional<QRect>();
    }
    void marcoLibre()
    {
        QFETCH(QString, texto);
        QFETCH(std::optional<QRect>, esperado);
        QCOMPARE(colocacion::marcoLibre(texto, {kPrincipal, kDerecha}), esperado);
    }

    void textoDelMarco()
    {
        const QRect marco(-1200, 35, 900, 300);
        QCOMPARE(colocacion::textoMarco(marco), QStringLiteral("{{-1200, 35}, {900, 300}}"));
        // Reading back must give the same frame, negative x included. This frame ends at x = -300,
        // off both screens, so leerMarco alone does not check screens; marcoLibre does.
        QCOMPARE(colocacion::leerMarco(colocacion::textoMarco(marco)), std::optional(marco));
    }

    void columna_data()
    {
        QTest::addColumn<QRect>("visible");
        QTest::addColumn<QRect>("esperada");
        // The column is 400 wide and 10 points from the right and top edges: 1440 - 410 = 1030 and
        // 25 + 10 = 35. Its height stops at 820 even though 1000 are free.
        QTest::newRow("1000 de alto") << QRect(0, 25, 1440, 1000) << QRect(1030, 35, 400, 820);
        // Below the 820 limit the height is the usable one less 40: 700 - 40 = 660.
        QTest::newRow("700 de alto") << QRect(0, 0, 1280, 700) << QRect(870, 10, 400, 660);
        QTest::newRow("segunda pantalla") << kDerecha.visible << QRect(1440 + 1920 - 410, 10, 400, 820);
    }
    void columna()
    {
        QFETCH(QRect, visible);
        QFETCH(QRect, esperada);
        QCOMPARE(colocacion::columna(visible), esperada);
    }

    // A difference of up to 2 points counts as the same frame. The rows that do differ change x,
    // y, width and height by 3, one at a time, so each value is checked on its own.
    void difiere_data()
    {
        QTest::addColumn<QRect>("otro");
        QTest::addColumn<bool>("difiere");
        QTest::newRow("igual") << QRect(100, 100, 800, 400) << false;
        QTest::newRow("2 a la izquierda") << QRect(98, 100, 800, 400) << false;
        QTest::newRow("2 más alto") << QRect(100, 100, 800, 402) << false;
        QTest::newRow("3 a la izquierda") << QRect(97, 100, 800, 400) << true;
        QTest::newRow("3 abajo") << QRect(100, 103, 800, 400) << true;
        QTest::newRow("3 más ancho") << QRect(100, 100, 803, 400) << true;
        QTest::newRow("3 menos alto") << QRect(100, 100, 800, 397) << true;
    }
    void difiere()
    {
        QFETCH(QRect, otro);
        // This local hides the test method, and the qualified call below still reaches the
        // function in colocacion.
        QFETCH(bool, difiere);
        QCOMPARE(colocacion::difiere(QRect(100, 100, 800, 400), otro), difiere);
    }

    void enAlgunaPantalla_data()
    {
        QTest::addColumn<QRect>("marco");
        QTest::addColumn<QList<Pantalla>>("pantallas");
        QTest::addColumn<QRect>("esperado");
        const QList<Pantalla> dos{kPrincipal, kDerecha};
        QTest::newRow("en la principal") << QRect(100, 100, 1240, 800) << dos << QRect(100, 100, 1240, 800);
        QTest::newRow("en la segunda") << QRect(2000, 100, 1240, 800) << dos << QRect(2000, 100, 1240, 800);
        // Columns -1000 to 239 leave 240 of them on the first screen, which is enough to keep the
        // frame where it is.
        QTest::newRow("asomada") << QRect(-1000, 100, 1240, 800) << dos << QRect(-1000, 100, 1240, 800);
        // Its projector was unplugged: back on the primary screen, centred.
        QTest::newRow("pantalla quitada") << QRect(2000, 100, 1240, 800) << QList<Pantalla>{kPrincipal}
                                          << QRect(100, 25 + 37, 1240, 800);
        // x = 3400 is past both screens, so the frame goes to the primary one and, being larger,
        // shrinks to its usable 1440 × 875.
        QTest::newRow("más grande que la principal")
            << QRect(3400, 0, 1920, 1080) << dos << QRect(0, 25, 1440, 875);
        // With no screen to move to, the frame comes back unchanged.
        QTest::newRow("sin pantallas") << QRect(3400, 0, 1920, 1080) << QList<Pantalla>{} << QRect(3400, 0, 1920, 1080);
    }
    void enAlgunaPantalla()
    {
        QFETCH(QRect, marco);
        QFETCH(QList<Pantalla>, pantallas);
        QFETCH(QRect, esperado);
        QCOMPARE(colocacion::enAlgunaPantalla(marco, pantallas), esperado);
    }
};

// The Q_OBJECT class is defined in this .cpp, so its moc output has to be included at the end,
// after the class.
VRLN_TEST_MAIN(TstColocacion)
#include "tst_colocacion.moc"
