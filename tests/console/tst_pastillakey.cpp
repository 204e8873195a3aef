/*
 * Builds key pills from raw key strings and reads back what they show: text, tooltip, background
 * colour and requested size. The data-driven cases send one key per row through the constructor
 * and compare it with literal values or with the colour EstiloVDJ gives for the same key. Each
 * test runs inside a fresh temporary home and core, made in init and torn down in cleanup. The
 * last test also lays pills of both sizes in a row and saves a picture.
 */
#include "console/estilovdj.h"
#include "console/vistas/pastillakey.h"
#include "support/captura.h"
#include "support/entorno.h"
#include "support/interfaz_prueba.h"
#include "ui/colores.h"

#include <QHBoxLayout>
#include <QTest>

// The key pill: the Camelot form on the key's colour, its help text, its two sizes.
class TstPastillaKey : public QObject
{
    Q_OBJECT
    std::unique_ptr<HogarTemporal> m_hogar;
    // Declared after the home, so that even without cleanup it would be destroyed before it.
    std::unique_ptr<InterfazPrueba> m_nucleo;

private Q_SLOTS:
    void init()
    {
        m_hogar = std::make_unique<HogarTemporal>();
        m_nucleo = std::make_unique<InterfazPrueba>();
    }
    void cleanup()
    {
        // Reverse of init: the core goes while its temporary home still exists.
        m_nucleo.reset();
        m_hogar.reset();
    }

    void textoYAyuda_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("texto");
        QTest::addColumn<QString>("ayuda");
        QTest::newRow("ya en Camelot") << "8A" << "8A" << "Key: 8A";
        // A key in musical notation is translated for the pill, and the tooltip keeps both forms.
        // One already in Camelot form, or not recognised, is shown as given and named once.
        QTest::newRow("la menor") << "Am" << "8A" << "Key: Am · Camelot 8A";
        QTest::newRow("do sostenido menor") << "C#m" << "12A" << "Key: C#m · Camelot 12A";
        QTest::newRow("desconocida") << "xyz" << "xyz" << "Key: xyz";
    }
    void textoYAyuda()
    {
        QFETCH(QString, key);
        PastillaKey p(key);
        QTEST(p.texto(), "texto");
        QTEST(p.toolTip(), "ayuda");
    }

    void colorDelFondo_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("propia");
        QTest::newRow("8A") << "8A" << false;
        QTest::newRow("Emaj") << "Emaj" << false;
        QTest::newRow("sin key") << "" << true;
        QTest::newRow("13A") << "13A" << true;
    }
    void colorDelFondo()
    {
        QFETCH(QString, key);
        QFETCH(bool, propia);
        PastillaKey p(key, true);
        p.resize(p.sizeHint());
        // The optional tone is dereferenced only for keys that have one. An empty key or 13A, past
        // the twelve Camelot numbers, must fall back to colores::miVDJ(), so those rows set
        // propia.
        const QColor esperado = propia ? colores::miVDJ() : *EstiloVDJ::tonoDeKey(EstiloVDJ::camelot(key));
        QCOMPARE(p.fondo(), esperado);
        // The capsule is filled with it: a point on its left, clear of the text and the round end.
        const QImage imagen = p.grab().toImage();
        // Two levels of difference per channel are tolerated between the painted pixel and the
        // colour asked for.
        const QColor visto = imagen.pixelColor(imagen.width() / 2, 1);
        QVERIFY2(std::abs(visto.red() - esperado.red()) <= 2 && std::abs(visto.green() - esperado.green()) <= 2
                     && std::abs(visto.blue() - esperado.blue()) <= 2,
                 qPrintable(visto.name() + u" ≠ " + esperado.name()));
    }

    void tamanos()
    {
        PastillaKey chica(QStringLiteral("Am"));
        PastillaKey grande(QStringLiteral("Am"), true);
        QVERIFY(grande.sizeHint().width() > chica.sizeHint().width());
        QVERIFY(grande.sizeHint().height() > chica.sizeHint().height());
        // Changing the key changes the size it asks for.
        const QSize antes = chica.sizeHint();
        // C#m reads 12A, one character more than the 8A of Am, so the hint must grow.
        chica.setKey(QStringLiteral("C#m"));
        QVERIFY(chica.sizeHint().width() > antes.width());

        QWidget fila;
        fila.setStyleSheet(QStringLiteral("background: #161616"));
        auto* capa = new QHBoxLayout(&fila);
        for (const char* k : {"Am", "8B", "C#m", "F", "Bbm", ""}) {
            capa->addWidget(new PastillaKey(QString::fromUtf8(k)));
            capa->addWidget(new PastillaKey(QString::fromUtf8(k), true));
        }
        fila.show();
        QVERIFY(QTest::qWaitForWindowExposed(&fila));
        prueba::captura(fila, QStringLiteral("pastillas_key.png"));
    }
};

QTEST_MAIN(TstPastillaKey)
#include "tst_pastillakey.moc"
