#include "support/captura.h"
#include "support/elegido.h"
#include "support/entorno.h"
#include "ui/apariencia.h"
#include "ui/colores.h"
#include "ui/iconos.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionButton>
#include <QTest>
#include <QToolButton>

namespace {

enum class Boton { pulsador, pulsadorPlano, herramienta, herramientaIcono, pulsadorEnGrupo };

// The colour in `zona` of `imagen` that stands out most against `fondo`, and its contrast ratio.
qreal mayorContraste(const QImage& imagen, const QRect& zona, const QColor& fondo)
{
    qreal mayor = 1;
    for (int y = zona.top(); y <= zona.bottom(); ++y)
        for (int x = zona.left(); x <= zona.right(); ++x)
            if (imagen.rect().contains(x, y))
                mayor = qMax(mayor, colores::contraste(imagen.pixelColor(x, y), fondo));
    return mayor;
}

} // namespace

Q_DECLARE_METATYPE(Boton)

// The dark look as the member sees it on widgets the style draws itself.
class TstApariencia : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { aplicarAparienciaOscura(*qApp); }

    // A disabled menu item is dimmed text alone: no light copy drawn under it, which smears on the
    // dark menu.
    void menuConOpcionApagada()
    {
        QMenu menu;
        menu.addAction(QStringLiteral("Activa"));
        menu.addAction(QStringLiteral("Apagada · no se puede ahora"))->setEnabled(false);
        menu.popup(QPoint(40, 40));
        QVERIFY(QTest::qWaitForWindowExposed(&menu));
        const QImage imagen = menu.grab().toImage();
        prueba::guardarCaptura(QPixmap::fromImage(imagen), QStringLiteral("menu-opcion-apagada.png"));
        const QRect apagada = menu.actionGeometry(menu.actions().at(1));
        const int tope = qApp->palette().color(QPalette::Disabled, QPalette::Text).lightness() + 24;
        int claros = 0;
        for (int y = apagada.top(); y <= apagada.bottom(); ++y)
            for (int x = apagada.left(); x <= apagada.right(); ++x)
                claros += imagen.pixelColor(x, y).lightness() > tope ? 1 : 0;
        QCOMPARE(claros, 0);
        menu.close();
    }

    // Every checkable button of the program shows whether it is chosen, with no look of its own:
    // filled as a main button is. Also inside a panel painted by a style sheet, which draws the
    // buttons through the same style.
    void botonElegidoSeVe_data()
    {
        QTest::addColumn<Boton>("tipo");
        QTest::addColumn<bool>("bajoHojaDeEstilo");
        const std::pair<const char*, Boton> tipos[] = {
            {"pulsador", Boton::pulsador},
            {"pulsador plano", Boton::pulsadorPlano},
            {"herramienta", Boton::herramienta},
            {"herramienta con icono", Boton::herramientaIcono},
            {"segmento de un grupo", Boton::pulsadorEnGrupo},
        };
        for (const auto& [nombre, tipo] : tipos) {
            QTest::addRow("%s", nombre) << tipo << false;
            QTest::addRow("%s en un panel con hoja de estilo", nombre) << tipo << true;
        }
    }
    void botonElegidoSeVe()
    {
        QFETCH(Boton, tipo);
        QFETCH(bool, bajoHojaDeEstilo);
        QFrame anfitrion;
        anfitrion.setObjectName(QStringLiteral("panel"));
        if (bajoHojaDeEstilo)
            anfitrion.setStyleSheet(QStringLiteral("QFrame#panel { background-color: #1c1f26; border-radius: 8px; }"));
        auto* fila = new QHBoxLayout(&anfitrion);
        QAbstractButton* boton = nullptr;
        QAbstractButton* otro = nullptr;
        switch (tipo) {
        case Boton::pulsador:
        case Boton::pulsadorPlano: {
            auto* b = new QPushButton(QStringLiteral("Semanal"), &anfitrion);
            b->setFlat(tipo == Boton::pulsadorPlano);
            boton = b;
            break;
        }
        case Boton::herramienta:
        case Boton::herramientaIcono: {
            auto* b = new QToolButton(&anfitrion);
            b->setText(QStringLiteral("V"));
            if (tipo == Boton::herramientaIcono) {
                b->setIcon(iconos::icono("music.mic"));
                b->setAutoRaise(true);
                b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
            }
            boton = b;
            break;
        }
        case Boton::pulsadorEnGrupo: {
            auto* grupo = new QButtonGroup(&anfitrion);
            grupo->setExclusive(true);
            for (const QString& t : {QStringLiteral("Todo"), QStringLiteral("Audio")}) {
                auto* b = new QPushButton(t, &anfitrion);
                b->setCheckable(true);
                grupo->addButton(b);
                fila->addWidget(b);
            }
            otro = grupo->buttons().at(0);
            otro->setChecked(true);
            boton = grupo->buttons().at(1);
            break;
        }
        }
        if (!otro) {
            boton->setCheckable(true);
            fila->addWidget(boton);
        }
        anfitrion.show();
        QVERIFY(QTest::qWaitForWindowExposed(&anfitrion));
        const QString falta = prueba::marcaQueSeVe(*boton, tipo != Boton::pulsadorEnGrupo);
        QVERIFY2(falta.isEmpty(), qPrintable(falta));
        if (otro) {
            // The one it replaced no longer looks chosen.
            QVERIFY(!otro->isChecked());
            QVERIFY(prueba::distancia(prueba::colorMedio(otro->grab().toImage()), prueba::colorMedio(boton->grab().toImage()))
                    >= prueba::kDistanciaElegido);
        }
        prueba::captura(anfitrion, QStringLiteral("boton-elegido-%1.png").arg(QString::fromUtf8(QTest::currentDataTag()).replace(u' ', u'-')));
    }

    // A filled button (a main one, a chosen one) writes its text and draws its icon in an ink that
    // reads on the fill, however pale: "✓ Terminó · pasar al próximo" on the karaoke violet.
    void iconoSobreRelleno_data()
    {
        QTest::addColumn<QColor>("tinte");
        QTest::newRow("karaoke") << colores::karaoke();
        QTest::newRow("pool") << colores::pool();
        QTest::newRow("rojo de callar") << QColor(0xff, 0x3b, 0x30);
        QTest::newRow("gris") << QColor(Qt::gray);
    }
    void iconoSobreRelleno()
    {
        QFETCH(QColor, tinte);
        QWidget anfitrion;
        auto* fila = new QHBoxLayout(&anfitrion);
        auto* boton = new QPushButton(iconos::icono("forward.end.fill"), QStringLiteral("✓ Terminó · pasar al próximo"), &anfitrion);
        auto* soloIcono = new QPushButton(iconos::icono("forward.end.fill"), QString(), &anfitrion);
        soloIcono->setMinimumSize(64, 40);
        soloIcono->setIconSize(QSize(20, 20));
        for (QPushButton* b : {boton, soloIcono}) {
            colores::destacar(*b, tinte);
            fila->addWidget(b);
        }
        anfitrion.show();
        QVERIFY(QTest::qWaitForWindowExposed(&anfitrion));
        const QPalette& p = boton->palette();
        QVERIFY2(colores::contraste(p.color(QPalette::ButtonText), p.color(QPalette::Button)) >= 4.5,
                 qPrintable(p.color(QPalette::ButtonText).name()));
        // The icon alone, in the middle of its button: its darkest or lightest ink against the fill
        // beside it.
        const QImage imagen = soloIcono->grab().toImage();
        const QColor relleno = imagen.pixelColor(6, imagen.height() / 2);
        QRect icono(QPoint(0, 0), soloIcono->iconSize());
        icono.moveCenter(QRect(QPoint(0, 0), soloIcono->size()).center());
        const qreal c = mayorContraste(imagen, icono, relleno);
        QVERIFY2(c >= 4.5, qPrintable(QStringLiteral("%1 sobre %2").arg(c).arg(relleno.name())));
        prueba::captura(anfitrion, QStringLiteral("icono-sobre-%1.png").arg(QString::fromUtf8(QTest::currentDataTag()).replace(u' ', u'-')));
    }

    // A check box or radio button reads on the dark background: unmarked, an outline that stands
    // out; marked, a box filled in the pool colour with a tick that stands out on it.
    void casillas_data()
    {
        QTest::addColumn<bool>("redonda");
        QTest::addColumn<bool>("marcada");
        QTest::newRow("casilla sin marcar") << false << false;
        QTest::newRow("casilla marcada") << false << true;
        QTest::newRow("opción sin marcar") << true << false;
        QTest::newRow("opción marcada") << true << true;
    }
    void casillas()
    {
        QFETCH(bool, redonda);
        QFETCH(bool, marcada);
        QWidget anfitrion;
        auto* fila = new QHBoxLayout(&anfitrion);
        QAbstractButton* b = redonda ? static_cast<QAbstractButton*>(new QRadioButton(QStringLiteral("Bajar en MP3"), &anfitrion))
                                     : new QCheckBox(QStringLiteral("Quitar también los plugins"), &anfitrion);
        fila->addWidget(b);
        anfitrion.show();
        QVERIFY(QTest::qWaitForWindowExposed(&anfitrion));
        if (marcada)
            QTest::mouseClick(b, Qt::LeftButton);
        QCOMPARE(b->isChecked(), marcada);
        QStyleOptionButton opcion;
        opcion.initFrom(b);
        const QRect caja = b->style()->subElementRect(redonda ? QStyle::SE_RadioButtonIndicator : QStyle::SE_CheckBoxIndicator,
                                                      &opcion, b);
        QVERIFY(!caja.isEmpty());
        const QImage imagen = b->grab().toImage();
        const QColor fondo = b->palette().color(QPalette::Window);
        // The share of the indicator filled in the pool colour.
        int llenos = 0;
        for (int y = caja.top(); y <= caja.bottom(); ++y)
            for (int x = caja.left(); x <= caja.right(); ++x)
                llenos += prueba::distancia(imagen.pixelColor(x, y), colores::pool()) < 60 ? 1 : 0;
        const qreal lleno = qreal(llenos) / (caja.width() * caja.height());
        if (!marcada) {
            QVERIFY(mayorContraste(imagen, caja, fondo) >= 3.0);
            QVERIFY2(lleno < 0.05, qPrintable(QString::number(lleno)));
        } else {
            // Mostly the fill: the tick or dot, the corners and the edge's smoothing take the rest.
            QVERIFY2(lleno >= 0.35, qPrintable(QString::number(lleno)));
            QVERIFY(mayorContraste(imagen, caja.adjusted(2, 2, -2, -2), colores::pool()) >= 4.5);
        }
        prueba::captura(anfitrion, QStringLiteral("casilla-%1.png").arg(QString::fromUtf8(QTest::currentDataTag()).replace(u' ', u'-')));
    }
};

VRLN_TEST_MAIN(TstApariencia)
#include "tst_apariencia.moc"
