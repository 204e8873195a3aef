/*
 * Checks the icon table and its drawings by looking at pixels: that names draw something, that
 * symbols with different meanings differ, that kept drawings do not mix up their colour, size or
 * scale, and that the grip has three strokes. A last test reads the program's sources and looks up
 * each symbol named there as a literal, which ties the table to its uses.
 */
#include "support/captura.h"
#include "support/entorno.h"
#include "ui/iconos.h"

#include <QDirIterator>
#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QRegularExpression>
#include <QTest>

class TstIconos : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Scans for the first pixel with some alpha and stops both loops there. A name outside the
    // table must give a null icon, not an empty drawing.
    void cadaNombreDibujaAlgo()
    {
        QVERIFY(!iconos::nombres().isEmpty());
        for (const QString& nombre : iconos::nombres()) {
            // The temporary byte array lives until the end of the full expression, so its pointer
            // is valid throughout the call.
            const QImage img = iconos::pixmap(nombre.toUtf8().constData(), 24, Qt::white).toImage();
            bool pinta = false;
            for (int y = 0; y < img.height() && !pinta; ++y)
                for (int x = 0; x < img.width() && !pinta; ++x)
                    pinta = qAlpha(img.pixel(x, y)) > 0;
            QVERIFY2(pinta, qPrintable(nombre));
        }
        QVERIFY(iconos::icono("no.existe").isNull());
    }

    // Symbols of different meaning never draw the same picture.
    void simbolosDistintosSeVenDistintos_data()
    {
        QTest::addColumn<QString>("uno");
        QTest::addColumn<QString>("otro");
        QTest::newRow("reloj de arena y puntos") << "hourglass" << "ellipsis";
        QTest::newRow("reloj de arena y pendiente") << "hourglass" << "ellipsis.circle";
        QTest::newRow("puntos y pendiente") << "ellipsis" << "ellipsis.circle";
        QTest::newRow("pelicula y ampliar") << "film" << "arrow.up.left.and.arrow.down.right";
        QTest::newRow("enlace y manzana") << "link" << "applelogo";
        QTest::newRow("enlace y lista") << "link" << "music.note.list";
    }
    void simbolosDistintosSeVenDistintos()
    {
        QFETCH(QString, uno);
        QFETCH(QString, otro);
        const QImage a = iconos::pixmap(uno.toUtf8().constData(), 24, Qt::white).toImage();
        const QImage b = iconos::pixmap(otro.toUtf8().constData(), 24, Qt::white).toImage();
        // Without this, a drawing that failed would count as different from a good one and the
        // test would pass.
        QVERIFY(!a.isNull() && !b.isNull());
        QVERIFY(a != b);
    }

    // Drawings are kept between paints: each keeps its own colour, size and scale, whatever was asked
    // before it.
    void cadaDibujoConLoSuyo()
    {
        struct Caso
        {
            const char* simbolo;
            int lado;
            QColor color;
            qreal escala;
        };
        // Each case after the first changes just one thing from it: colour, size, scale or symbol.
        // A drawing kept under a key that lacks one of these would come back for the wrong case.
        const Caso casos[] = {{"hourglass", 24, Qt::red, 1}, {"hourglass", 24, Qt::blue, 1}, {"hourglass", 16, Qt::red, 1},
                              {"hourglass", 24, Qt::red, 2}, {"ellipsis", 24, Qt::red, 1}};
        // Whether the most opaque pixel has the colour (a faint one rounds a little).
        const auto tinta = [](const QImage& img, const QColor& color) {
            // Starts fully transparent, so an image with no ink leaves alpha at 0 and is rejected
            // below.
            QRgb mas = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    if (qAlpha(img.pixel(x, y)) > qAlpha(mas))
                        mas = img.pixel(x, y);
            // Each channel may be off by up to 23: for a red of 255, anything from 232 up is
            // accepted.
            return qAlpha(mas) > 0 && std::abs(qRed(mas) - color.red()) < 24 && std::abs(qGreen(mas) - color.green()) < 24
                && std::abs(qBlue(mas) - color.blue()) < 24;
        };
        // The second round asks again for drawings already made, after other variants were
        // requested in between.
        for (int vuelta = 0; vuelta < 2; ++vuelta)
            for (const Caso& c : casos) {
                const QPixmap pm = iconos::pixmap(c.simbolo, c.lado, c.color, c.escala);
                // The size is in device pixels: side 24 at scale 2 gives 48 by 48 with a ratio of
                // 2.
                QCOMPARE(pm.size(), QSize(c.lado, c.lado) * c.escala);
                QCOMPARE(pm.devicePixelRatio(), c.escala);
                QVERIFY(tinta(pm.toImage(), c.color));
            }
        QVERIFY(iconos::pixmap("hourglass", 24, Qt::red).toImage() != iconos::pixmap("ellipsis", 24, Qt::red).toImage());
        for (int vuelta = 0; vuelta < 2; ++vuelta)
            for (const QColor& color : {QColor(Qt::red), QColor(Qt::blue)}) {
                const QIcon icono = iconos::icono("hourglass", color);
                QVERIFY(tinta(icono.pixmap(QSize(20, 20)).toImage(), color));
                // Disabled, the same drawing at 40 % opacity.
                const QImage apagado = icono.pixmap(QSize(20, 20), QIcon::Disabled).toImage();
                // The strongest alpha in the image shows the opacity applied, as long as the
                // drawing has a fully opaque pixel: 40 % of 255 is 102, with 2 either way for
                // rounding.
                int maximo = 0;
                for (int y = 0; y < apagado.height(); ++y)
                    for (int x = 0; x < apagado.width(); ++x)
                        maximo = std::max(maximo, qAlpha(apagado.pixel(x, y)));
                QVERIFY2(std::abs(maximo - 102) <= 2, qPrintable(QString::number(maximo)));
            }
    }

    // The drag grip reads as a grip at the sizes rows draw it: three separate strokes down its
    // middle, not one bar nor two.
    void agarreSonTresRayas_data()
    {
        QTest::addColumn<int>("lado");
        for (const int lado : {10, 12, 16, 20})
            QTest::addRow("%d px", lado) << lado;
    }
    // Walks down the middle column and counts each passage from clear to ink. Rows reading clear,
    // ink, ink, clear, ink, clear, ink give 3, whatever the thickness of the strokes.
    void agarreSonTresRayas()
    {
        QFETCH(int, lado);
        const QImage imagen = iconos::pixmap("line.3.horizontal", lado, Qt::black).toImage();
        int rayas = 0;
        bool enRaya = false;
        for (int y = 0; y < imagen.height(); ++y) {
            // Half opacity is the limit, so faint smoothed edges between two strokes still count
            // as a gap.
            const bool tinta = imagen.pixelColor(imagen.width() / 2, y).alphaF() > 0.5f;
            if (tinta && !enRaya)
                ++rayas;
            enRaya = tinta;
        }
        // Saved before the count is compared, so there is a picture to look at when it fails.
        // Enlarged eight times, a 10 px icon becomes 80 px.
        QVERIFY(prueba::guardarCaptura(QPixmap::fromImage(imagen.scaled(imagen.size() * 8)), QStringLiteral("agarre-%1.png").arg(lado)));
        QCOMPARE(rayas, 3);
    }

    // Every symbol the code names has its entry in the table.
    void cadaUsoTieneSuIcono()
    {
        // Finds only names written as a literal first argument; one passed through a variable is
        // not seen. The first group captures the name without its quotes.
        static const QRegularExpression uso(QStringLiteral("iconos::(?:icono|pixmap|etiqueta)\\(\\s*\"([^\"]+)\""));
        int usos = 0;
        QDirIterator it(QStringLiteral(VRLN_FUENTES), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            QVERIFY(f.open(QIODevice::ReadOnly));
            auto coincidencias = uso.globalMatch(QString::fromUtf8(f.readAll()));
            while (coincidencias.hasNext()) {
                const QString nombre = coincidencias.next().captured(1);
                QVERIFY2(iconos::existe(nombre), qPrintable(nombre + QStringLiteral(" in ") + f.fileName()));
                ++usos;
            }
        }
        // A wrong folder or a pattern that matches nothing would otherwise pass without having
        // checked a single name.
        QVERIFY(usos > 0);
    }
};

VRLN_TEST_MAIN(TstIconos)
#include "tst_iconos.moc"
