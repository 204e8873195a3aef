#include "support/entorno.h"
#include "ui/iconos.h"

#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTest>

class TstIconos : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cadaNombreDibujaAlgo()
    {
        QVERIFY(!iconos::nombres().isEmpty());
        for (const QString& nombre : iconos::nombres()) {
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
        QVERIFY(!a.isNull() && !b.isNull());
        QVERIFY(a != b);
    }

    // Every symbol the code names has its entry in the table.
    void cadaUsoTieneSuIcono()
    {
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
        QVERIFY(usos > 0);
    }
};

VRLN_TEST_MAIN(TstIconos)
#include "tst_iconos.moc"
