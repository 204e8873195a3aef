/*
 * Checks that choosing a track in the shared Seleccion takes the focus away from a text field, and
 * that clearing the choice does not. The link between the two is set up by
 * partes::interfaz::instalar, so init calls it before it builds a window and leaves its field
 * focused. Seleccion is shared by all the tests, so each uses a track id of its own.
 */
#include "app/seleccion.h"
#include "support/entorno.h"
#include "support/hogar_con_nucleo.h"
#include "support/nucleo_prueba.h"
#include "support/temas.h"
#include "ui/instalar.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace {
Tema tema(const QString& id)
{
    return prueba::tema(Origen::pool, id);
}
}

class TstSeleccion : public QObject
{
    Q_OBJECT
    std::unique_ptr<HogarConNucleo> m_entorno;
    std::unique_ptr<QWidget> m_ventana;
    // Owned by m_ventana through the widget tree. It dangles after cleanup until init sets it
    // again, and must not be deleted here.
    QLineEdit* m_campo = nullptr;

private Q_SLOTS:
    void init()
    {
        m_entorno = std::make_unique<HogarConNucleo>();
        // The screens' own wiring: choosing a track ends any text editing.
        partes::interfaz::instalar(m_entorno->nucleo.programa);
        m_ventana = std::make_unique<QWidget>();
        auto* capa = new QVBoxLayout(m_ventana.get());
        m_campo = new QLineEdit(m_ventana.get());
        capa->addWidget(m_campo);
        capa->addWidget(new QPushButton(QStringLiteral("x"), m_ventana.get()));
        m_ventana->show();
        // A field has the focus only while its window is active, so activation is awaited before
        // the focus is requested.
        QApplication::setActiveWindow(m_ventana.get());
        QVERIFY(QTest::qWaitForWindowActive(m_ventana.get()));
        m_campo->setFocus();
        QTRY_VERIFY(m_campo->hasFocus());
    }
    void cleanup()
    {
        // Taken down in the reverse order of init, so the window goes while the program's
        // environment still exists.
        m_ventana.reset();
        m_entorno.reset();
    }

    void escogerTerminaLaEdicion()
    {
        QSignalSpy cambios(&Seleccion::shared(), &Seleccion::temaChanged);
        Seleccion::shared().setTema(tema(QStringLiteral("1")));
        QVERIFY(!m_campo->hasFocus());
        QCOMPARE(cambios.size(), 1);

        // The same track again still ends a new editing, without announcing a change.
        m_campo->setFocus();
        QTRY_VERIFY(m_campo->hasFocus());
        // The focus is lost although temaChanged stays at 1, so ending the editing cannot depend
        // on that signal.
        Seleccion::shared().setTema(tema(QStringLiteral("1")));
        QVERIFY(!m_campo->hasFocus());
        QCOMPARE(cambios.size(), 1);
    }

    void ningunaNoTocaElCampo()
    {
        // Makes the later nullopt a real change. The field is focused afterwards because this
        // choice would take the focus away, and the spy comes later still so that it counts only
        // the clearing.
        Seleccion::shared().setTema(tema(QStringLiteral("2")));
        m_campo->setFocus();
        QTRY_VERIFY(m_campo->hasFocus());
        QSignalSpy cambios(&Seleccion::shared(), &Seleccion::temaChanged);
        Seleccion::shared().setTema(std::nullopt);
        QCOMPARE(cambios.size(), 1);
        QVERIFY(m_campo->hasFocus());
        QVERIFY(!Seleccion::shared().tema());
    }

    void sinVentanaActivaSoloCambiaLaEleccion()
    {
        m_ventana->hide();
        // With no active window there is no focused widget to act on, and setTema still has to
        // store the track.
        QApplication::setActiveWindow(nullptr);
        QTRY_VERIFY(!QApplication::activeWindow());
        Seleccion::shared().setTema(tema(QStringLiteral("3")));
        QCOMPARE(Seleccion::shared().tema()->id, QStringLiteral("3"));
    }
};

VRLN_TEST_MAIN(TstSeleccion)
#include "tst_seleccion.moc"
