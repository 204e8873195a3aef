/*
 * Lays the karaoke banner over a white screen and checks it as data, through its lines, unit and
 * band, and then as painted pixels and clicks. noche() makes up a night of up to six singers,
 * gives it to the fake service and the request model, and puts the first one on if asked;
 * pantalla() builds a screen of a given size with the banner inside. Sizes are expected in units
 * of the screen, so one table holds for two resolutions. init() leaves the mode on, and each
 * screen is local to its test, so it is gone before cleanup() drops the bench it refers to.
 */
#include "banco_karaoke.h"

#include "app/claves.h"
#include "karaoke/vistas/controleskaraoke.h"
#include "karaoke/vistas/franjakaraoke.h"
#include "support/captura.h"
#include "support/direcciones.h"
#include "support/entorno.h"
#include "support/servicio_peticiones.h"
#include "ui/colores.h"
#include "ui/instalar.h"

#include <QPushButton>
#include <QSettings>
#include <QTest>

#include <memory>

namespace {

using SP = ServicioPeticionesFalso;
using Texto = FranjaKaraoke::Texto;

QString s(const char* t)
{
    return QString::fromUtf8(t);
}

// The singers, in queue order: each a name and a song.
const QList<std::pair<QString, QString>> kCantantes{{s("Ana"), s("Luna")},     {s("Beto"), s("Mar")},
                                                    {s("Caro"), s("Río")},     {s("Dani"), s("Sol")},
                                                    {s("Eva"), s("Mar Azul")}, {s("Fer"), s("Cielo")}};

// The band's lines as they read: the texts of a line joined by " + ", the lines by " | ".
QString leer(const QList<QList<Texto>>& lineas)
{
    // Two lines such as {"🎤 Ahora canta:", "Ana", "Luna"} and {"Próximo:", "Beto — Mar"} read "🎤
    // Ahora canta: + Ana + Luna | Próximo: + Beto — Mar". The separators show where one text ends
    // and the next begins, so a change in the split fails even if the words are the same.
    QStringList r;
    for (const QList<Texto>& fila : lineas) {
        QStringList t;
        for (const Texto& x : fila)
            t << x.texto;
        r << t.join(s(" + "));
    }
    return r.join(s(" | "));
}

// Each text's size in units, in reading order.
QList<double> tamanos(const QList<QList<Texto>>& lineas, qreal u)
{
    // Dividing by the unit makes the sizes independent of the screen, and rounding to hundredths
    // removes floating-point noise: 22.95 at u = 27 gives 0.85, the figure in the table.
    QList<double> r;
    for (const QList<Texto>& fila : lineas)
        for (const Texto& x : fila)
            r << std::round(x.puntos / u * 100) / 100;
    return r;
}

// QColor keeps alpha as an integer, so an opacity between 0 and 1 is rounded when it is set; going
// through setAlphaF() here lets the colours be compared with ==.
QColor blanco(double opacidad)
{
    QColor c(Qt::white);
    c.setAlphaF(static_cast<float>(opacidad));
    return c;
}

} // namespace

// The karaoke banner over the real karaoke mode and requests model: what it says for each state of
// the night, its sizes, fonts and colours, how it shrinks to fit, its band, and the click that hides
// it.
class TstFranjaKaraoke : public QObject
{
    Q_OBJECT
    ServicioFalso m_servicio;
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<SP> m_web;
    std::unique_ptr<BancoKaraoke> m_k;

    ModoKaraoke& modo() { return m_k->modo; }
    Preferencias& pref() { return m_k->b.nucleo.preferencias; }

    // A night with `espera` singers waiting (after the one singing, when somebody sings), the page
    // open or closed and the list's notices; `titulo` replaces the first singer's song.
    void noche(bool canta, int espera, bool abierto, bool llena, bool ultimos, const QString& titulo = {})
    {
        QJsonArray lista;
        // The total must stay within the six entries of kCantantes, which is indexed without a
        // check. The fullest nights used are one singing with five waiting, and six waiting.
        const int total = (canta ? 1 : 0) + espera;
        for (int i = 0; i < total; ++i) {
            const auto& [nombre, cancion] = kCantantes[i];
            // Ids, order and singers go together by position: i = 2 gives the request "C", order
            // 3, Caro with "Río". The singer, when there is one, is therefore "A", and `titulo`
            // replaces only that request's song.
            lista.append(SP::peticion(QString(QChar(u'A' + i)), s("en_cola"), s("karaoke"),
                                      {{s("orden"), i + 1},
                                       {s("nombre"), nombre},
                                       {s("titulo"), i == 0 && !titulo.isEmpty() ? titulo : cancion}}));
        }
        QJsonObject estado = SP::noche(lista, {}, abierto);
        // insert() replaces a "horario" that is already there, and both flags go as the numbers 1
        // and 0, not as booleans.
        estado.insert(s("horario"), QJsonObject{{s("llena"), llena ? 1 : 0}, {s("ultimos"), ultimos ? 1 : 0}});
        m_web->estado = estado;
        m_k->b.pet.aplicar(estado);
        // The same singer goes on singing while only the state changes.
        if (canta && !(modo().actual() && modo().actual()->id == s("A"))) {
            // The track is assigned before the turn begins, and the request is read back from the
            // model afterwards so that the copy handed to ponerKaraoke() is the current one.
            // encogeParaCaber() calls noche() again and again with new titles and relies on this
            // step being skipped while A is on.
            m_k->b.pet.asignarPista(s("A"), prueba::temaKaraoke(s("k1")));
            prueba::asentarKaraoke();
            modo().ponerKaraoke(prueba::peticionDe(m_k->b.pet.lista(), s("A")));
        }
        prueba::asentarKaraoke();
    }
    // The white background makes the band's pixels predictable. The banner belongs to the returned
    // widget and goes with it, which is why nothing keeps the pointer; franja() finds it again.
    std::unique_ptr<QWidget> pantalla(const QSize& tam)
    {
        auto w = std::make_unique<QWidget>();
        w->resize(tam);
        QPalette p = w->palette();
        p.setColor(QPalette::Window, Qt::white);
        w->setPalette(p);
        w->setAutoFillBackground(true);
        new FranjaKaraoke(modo(), m_k->b.pet, m_k->b.rep, pref(), w.get());
        w->show();
        return w;
    }
    static FranjaKaraoke* franja(QWidget& w) { return w.findChild<FranjaKaraoke*>(); }

private Q_SLOTS:
    void initTestCase() { QVERIFY(prueba::arrancarServicio(m_servicio)); }
    void init()
    {
        QVERIFY(prueba::nuevaNocheKaraoke(m_servicio, m_hogar, m_web, m_k));
        partes::interfaz::instalar(m_k->b.nucleo.programa);
        // With the mode off the banner shows nothing, so the tests start with it on, and
        // modoApagadoNada() turns it off itself.
        modo().setActivo(true);
        prueba::asentarKaraoke();
    }
    void cleanup()
    {
        // Waits for the requests under way to give back their turns before the objects they may
        // report to are destroyed, the bench first and the temporary home last.
        QTRY_COMPARE(TurnosServidor::shared().libres(), 4);
        m_k.reset();
        m_web.reset();
        m_hogar.reset();
    }

    void unidad_data()
    {
        // The rows fit a twentieth of the shorter side, with a floor of 16: 1080 / 20 = 54 and 540
        // / 20 = 27, upright or not, while 150 / 20 = 7.5 is raised to 16.
        QTest::addColumn<QSize>("tam");
        QTest::addColumn<double>("u");
        QTest::newRow("1920×1080") << QSize(1920, 1080) << 54.0;
        QTest::newRow("960×540") << QSize(960, 540) << 27.0;
        QTest::newRow("200×150") << QSize(200, 150) << 16.0;
        QTest::newRow("alta 540×960") << QSize(540, 960) << 27.0;
    }
    void unidad()
    {
        QFETCH(QSize, tam);
        QFETCH(double, u);
        QCOMPARE(FranjaKaraoke::unidad(tam), u);
        auto w = pantalla(tam);
        // The banner takes the whole size of its parent and works out its unit from that, so the
        // widget must agree with the static function.
        QCOMPARE(franja(*w)->size(), tam);
        QCOMPARE(franja(*w)->u(), u);
    }

    void lineas_data()
    {
        // `lee` is written as leer() joins the lines, and `tam` has one size per text in the same
        // order. With somebody on, the label, name and song measure 0.9, 1.5 and 0.85; the next
        // singer's two texts 0.75 and 1.0; the names after that 0.6.
        QTest::addColumn<bool>("canta");
        QTest::addColumn<int>("espera");
        QTest::addColumn<bool>("abierto");
        QTest::addColumn<bool>("llena");
        QTest::addColumn<bool>("ultimos");
        QTest::addColumn<QString>("lee");
        QTest::addColumn<QList<double>>("tam");
        const QString ahora = s("🎤 Ahora canta: + Ana + Luna");
        // Closed, the banner still invites people to ask but leaves out the QR part, which appears
        // only in the open row.
        QTest::newRow("nadie, cerrado") << false << 0 << false << false << false << s("🎤 ¡Pide tu karaoke!")
                                        << QList<double>{1.3};
        QTest::newRow("nadie, abierto") << false << 0 << true << false << false
                                        << s("🎤 ¡Pide tu karaoke!  Escanea el QR") << QList<double>{1.3};
        QTest::newRow("nadie, llena y últimos")
            << false << 0 << true << true << true
            << s("🎤 Lista llena por esta noche. ¡Gracias! | ⏳ ¡Última ronda! Pide el tuyo ya") << QList<double>{1.3, 0.7};
        QTest::newRow("nadie canta, uno espera") << false << 1 << true << false << false
                                                 << s("🎤 Próximo en cantar: + Ana — Luna") << QList<double>{0.9, 1.3};
        QTest::newRow("nadie canta, cinco esperan")
            << false << 5 << true << false << false
            << s("🎤 Próximo en cantar: + Ana — Luna | Después: Beto · Caro · Dani") << QList<double>{0.9, 1.3, 0.6};
        QTest::newRow("canta, nadie espera") << true << 0 << true << false << false << ahora
                                             << QList<double>{0.9, 1.5, 0.85};
        QTest::newRow("canta, uno espera") << true << 1 << true << false << false << ahora + s(" | Próximo: + Beto — Mar")
                                           << QList<double>{0.9, 1.5, 0.85, 0.75, 1.0};
        QTest::newRow("canta, cinco esperan")
            << true << 5 << true << false << false
            << ahora + s(" | Próximo: + Beto — Mar | Después: Caro · Dani · Eva")
            << QList<double>{0.9, 1.5, 0.85, 0.75, 1.0, 0.6};
        // A full list adds no line when somebody sings and nobody waits; in the next row the last
        // round's notice does appear in the same situation.
        QTest::newRow("canta, nadie espera, llena") << true << 0 << true << true << false << ahora
                                                    << QList<double>{0.9, 1.5, 0.85};
        QTest::newRow("canta, nadie espera, llena y últimos")
            << true << 0 << true << true << true << ahora + s(" | ⏳ ¡Última ronda! Pide el tuyo ya")
            << QList<double>{0.9, 1.5, 0.85, 0.7};
        // When both notices are on and people are waiting, only the full list's line shows; the
        // last round's needs a night that isn't full or has nobody waiting.
        QTest::newRow("canta, dos esperan, llena y últimos")
            << true << 2 << false << true << true
            << ahora + s(" | Próximo: + Beto — Mar | Después: Caro | Lista llena por esta noche")
            << QList<double>{0.9, 1.5, 0.85, 0.75, 1.0, 0.6, 0.6};
        QTest::newRow("nadie canta, uno espera, últimos")
            << false << 1 << false << false << true << s("🎤 Próximo en cantar: + Ana — Luna | ⏳ ¡Última ronda! Pide el tuyo ya")
            << QList<double>{0.9, 1.3, 0.7};
    }
    void lineas()
    {
        QFETCH(bool, canta);
        QFETCH(int, espera);
        QFETCH(bool, abierto);
        QFETCH(bool, llena);
        QFETCH(bool, ultimos);
        QFETCH(QString, lee);
        QFETCH(QList<double>, tam);
        noche(canta, espera, abierto, llena, ultimos);
        // Checks the night itself first, so that a mistake in building it isn't taken for a wrong
        // line of the banner.
        QCOMPARE(modo().actual().has_value(), canta);
        QCOMPARE(modo().siguientes().size(), espera);
        // The units are 54 and 27, so a size fixed in pixels would fail on one of the two screens.
        for (const QSize& area : {QSize(1920, 1080), QSize(960, 540)}) {
            auto w = pantalla(area);
            FranjaKaraoke* f = franja(*w);
            QVERIFY(f->muestra());
            const auto lineas = f->lineas();
            QCOMPARE(leer(lineas), lee);
            QCOMPARE(tamanos(lineas, f->u()), tam);
            // Turns the row's name into a file name: "canta, uno espera" becomes
            // "canta_uno_espera". The width added after it keeps the two captures of a row apart.
            const QString nombre = QString::fromUtf8(QTest::currentDataTag()).replace(u' ', u'_').remove(u',');
            prueba::captura(*w, s("franjakaraoke_%1_%2.png").arg(nombre).arg(area.width()));
        }
    }

    // Weights and colours of every kind of line, with all of them on.
    void letrasYColores()
    {
        // Five waiting and a full list give the four lines: who sings, who is next, who comes
        // after and the notice. The last round is left off and checked further down.
        noche(true, 5, true, true, false);
        auto w = pantalla(QSize(1920, 1080));
        const auto l = franja(*w)->lineas();
        QCOMPARE(l.size(), 4);
        // Each entry holds the line, the text's place in it, the weight, the colour and whether
        // the text must stay on one line.
        const QList<std::tuple<int, int, QFont::Weight, QColor, bool>> esperado{
            {0, 0, QFont::Bold, blanco(0.8), false},     {0, 1, QFont::Black, colores::karaoke(), false},
            {0, 2, QFont::DemiBold, blanco(0.85), true}, {1, 0, QFont::Bold, blanco(0.8), false},
            {1, 1, QFont::ExtraBold, Qt::white, true},   {2, 0, QFont::DemiBold, blanco(0.65), true},
            {3, 0, QFont::Bold, colores::karaoke(), false}};
        for (const auto& [fila, col, peso, color, una] : esperado) {
            const Texto& t = l[fila][col];
            QVERIFY2(t.letra.weight() == peso, qPrintable(t.texto));
            QVERIFY2(t.color == color, qPrintable(t.texto));
            QVERIFY2(t.unaLinea == una, qPrintable(t.texto));
            // The font takes whole pixels while `puntos` keeps the fraction: the song's 0.85 × 54
            // = 45.9 is drawn at 46.
            QCOMPARE(t.letra.pixelSize(), qRound(t.puntos));
        }
        // The last round's notice in the pool's colour, heavy.
        noche(false, 0, false, false, true);
        // The same banner is read again after the night has changed, so this also checks that it
        // follows the model without being rebuilt.
        const Texto ultima = franja(*w)->lineas().last().first();
        QCOMPARE(ultima.letra.weight(), QFont::ExtraBold);
        QCOMPARE(ultima.color, colores::pool());
        // The call to the public, in black weight, white.
        const Texto llamada = franja(*w)->lineas().first().first();
        QCOMPARE(llamada.letra.weight(), QFont::Black);
        QCOMPARE(llamada.color, QColor(Qt::white));
        // Lines are 0.25 u apart, left at 0.9 u, the band 0.5 u below the last.
        const auto l2 = franja(*w)->lineas();
        const qreal u = franja(*w)->u();
        QCOMPARE(l2[0][0].rect.left(), 0.9 * u);
        QVERIFY(l2[1][0].rect.top() >= l2[0][0].rect.bottom() + 0.25 * u - 1);
        QCOMPARE(franja(*w)->banda().bottom(), l2.last().last().rect.bottom() + 0.5 * u);
    }

    void despuesTresNombresComoMucho()
    {
        // Nobody sings, so Ana is the next and five come after her, of whom only three are named.
        // Two separators mean three names.
        noche(false, 6, true, false, false);
        auto w = pantalla(QSize(960, 540));
        const auto l = franja(*w)->lineas();
        QCOMPARE(l[1].first().texto, s("Después: Beto · Caro · Dani"));
        QCOMPARE(l[1].first().texto.count(s(" · ")), 2);
    }

    // A line too long shrinks (to half its size at the most) to stay on one line; past that its
    // one-line text is cut.
    void encogeParaCaber()
    {
        // Lengthened until the row no longer fits at its size.
        QString titulo = s("Luna");
        // How many letters fit depends on the installed font, so the title grows by twelve
        // characters a turn until the scale leaves 1. The limit of 400 ends the loop if it never
        // does, and the check on `escala` then fails.
        qreal escala = 1;
        auto w = pantalla(QSize(960, 540));
        while (escala == 1 && titulo.size() < 400) {
            titulo += s(" de la noche");
            noche(true, 0, true, false, false, titulo);
            escala = franja(*w)->lineas().first().last().escala;
        }
        const auto fila = franja(*w)->lineas().first();
        QVERIFY(escala < 1);
        QVERIFY(escala > 0.5);
        // The whole row shares one scale, so label, name and song keep their proportions. The
        // font's size is a whole number of pixels, hence the half-pixel tolerance.
        for (const Texto& t : fila) {
            QCOMPARE(t.escala, escala);
            QVERIFY(std::abs(t.puntos - t.letra.pixelSize()) <= 0.5);
        }
        QCOMPARE(fila.last().texto, titulo);
        // The right margin equals the left one: 960 − 0.9 × 27 = 935.7, plus a pixel for rounding.
        QVERIFY(fila.last().rect.right() <= 960 - 0.9 * 27 + 1);
        QCOMPARE(fila[1].puntos, 1.5 * 27 * escala);

        // Far too long: half the size, and the song cut.
        const QString largo = titulo.repeated(6);
        // Six times the title that had just begun to shrink can't fit even at half size. The name
        // stops at 1.5 × 27 × 0.5 = 20.25, and the song is cut with an ellipsis, U+2026, to keep
        // within the margin.
        noche(true, 0, true, false, false, largo);
        const auto corta = franja(*w)->lineas().first();
        QCOMPARE(corta[1].escala, 0.5);
        QCOMPARE(corta[1].puntos, 1.5 * 27 * 0.5);
        QVERIFY(corta.last().texto != largo);
        QVERIFY(corta.last().texto.endsWith(QChar(0x2026)));
        QVERIFY(corta.last().rect.right() <= 960 - 0.9 * 27 + 1);
        prueba::captura(*w, s("franjakaraoke_encogida_960.png"));
    }

    // A band the screen's width, at its top, darker at the top than at the bottom; beneath it the
    // screen shows as it is.
    void bandaArriba()
    {
        noche(false, 0, false, false, false);
        auto w = pantalla(QSize(960, 540));
        FranjaKaraoke* f = franja(*w);
        const QRectF b = f->banda();
        QCOMPARE(b.topLeft(), QPointF(0, 0));
        QCOMPARE(b.width(), 960.0);
        // The invitation alone takes one line, so the band must stay under a third of the screen,
        // 180 pixels.
        QVERIFY(b.height() < 540 / 3.0);
        const QImage img = w->grab().toImage();
        // Over white: 78 % black at the top, 45 % at the bottom, right edge (no text there).
        const int arriba = qRed(img.pixel(958, 0));
        const int abajo = qRed(img.pixel(958, qFloor(b.bottom()) - 1));
        // Black over white gives grey, so the red channel is enough: 255 × 0.22 is about 56 at the
        // top and 255 × 0.55 about 140 at the bottom. The lower sample lies a little above the
        // gradient's end, and has the wider tolerance.
        QVERIFY2(std::abs(arriba - qRound(255 * 0.22)) <= 6, qPrintable(QString::number(arriba)));
        QVERIFY2(std::abs(abajo - qRound(255 * 0.55)) <= 10, qPrintable(QString::number(abajo)));
        QCOMPARE(img.pixel(958, qCeil(b.bottom()) + 4), qRgb(255, 255, 255));
    }

    // One click hides it and stores it; the karaoke controls then offer to show it again. Below the
    // band the clicks go to what lies beneath.
    void unClicLaEsconde()
    {
        noche(true, 1, true, false, false);
        auto w = pantalla(QSize(960, 540));
        auto* debajo = new QWidget(w.get());
        debajo->setGeometry(w->rect());
        debajo->show();
        FranjaKaraoke* f = franja(*w);
        // `debajo` was created after the banner and so is stacked over it; without raising the
        // banner the clicks would land on the wrong widget.
        f->raise();
        ControlesKaraoke controles(modo(), m_k->b.pet, m_k->b.cat, pref());
        QCOMPARE(controles.franja()->text(), s("Esconder la franja"));
        const QPoint enBanda = f->banda().center().toPoint();
        const QPoint fuera(480, 500);
        QCOMPARE(w->childAt(enBanda), f);
        // The banner is as large as the screen, yet below its band childAt() has to find the
        // widget beneath.
        QCOMPARE(w->childAt(fuera), debajo);
        QTest::mouseClick(f, Qt::LeftButton, {}, enBanda);
        QCOMPARE(pref().valor(claves::pantallaKaraokeFranja), false);
        // valor() could be giving a default, so the key is also looked for in QSettings to show
        // that the choice was written.
        QVERIFY(QSettings().contains(s("pantallaKaraokeFranja")));
        QVERIFY(!f->muestra());
        QVERIFY(f->lineas().isEmpty());
        QTRY_COMPARE(controles.franja()->text(), s("Enseñar la franja"));
        // Hidden: nothing drawn, no click taken anywhere.
        QCOMPARE(w->childAt(enBanda), debajo);
        // The same pixel is taken from the widget beneath on its own, so an equal colour means
        // that the hidden banner paints nothing there.
        QCOMPARE(w->grab().toImage().pixel(958, 2), debajo->grab().toImage().pixel(958, 2));
        controles.franja()->click();
        // The controls hold no pointer to the banner: their button writes the preference, and the
        // banner is expected to be back as soon as click() returns.
        QVERIFY(f->muestra());
        QCOMPARE(w->childAt(enBanda), f);
    }

    void modoApagadoNada()
    {
        noche(true, 2, true, false, false);
        auto w = pantalla(QSize(960, 540));
        auto* debajo = new QWidget(w.get());
        debajo->setGeometry(w->rect());
        debajo->show();
        FranjaKaraoke* f = franja(*w);
        f->raise();
        QVERIFY(f->muestra());
        modo().setActivo(false);
        prueba::asentarKaraoke();
        QVERIFY(!f->muestra());
        QVERIFY(f->banda().isEmpty());
        QCOMPARE(w->childAt(QPoint(480, 10)), debajo);
        // Sent straight to the banner, past the hit test that would now choose `debajo`. Even so,
        // the click must not store the banner as hidden, or it would be missing when the mode came
        // back on.
        QTest::mouseClick(f, Qt::LeftButton, {}, QPoint(480, 10));
        QCOMPARE(pref().valor(claves::pantallaKaraokeFranja), true);
        QCOMPARE(w->grab().toImage().pixel(958, 2), qRgb(255, 255, 255));
    }
};

QTEST_MAIN(TstFranjaKaraoke)
#include "tst_franjakaraoke.moc"
