#include "app/servicio.h"
#include "support/entorno.h"
#include "support/reloj_falso.h"
#include "walkthroughs/guion.h"
#include "walkthroughs/guionapp_reabrir.h"

#include <QTest>
#include <QWidget>
#include <QWindow>

#include <memory>

using namespace std::chrono_literals;

namespace {

std::unique_ptr<QWidget> ventana(const QString& titulo, Qt::WindowFlags banderas = Qt::Window)
{
    auto w = std::make_unique<QWidget>(nullptr, banderas);
    w->setWindowTitle(titulo);
    w->resize(300, 200);
    return w;
}

} // namespace

// The reopen phase's window list over real top-level widgets, and its wait for a marker on the
// fake clock: sixty checks half a second apart without one, a single check with one.
class TstGuionAppReabrir : public QObject
{
    Q_OBJECT
    std::unique_ptr<HogarTemporal> m_hogar;
    std::unique_ptr<RelojFalso> m_reloj;
    std::unique_ptr<Guion> m_guion;

private Q_SLOTS:
    void init()
    {
        m_hogar = std::make_unique<HogarTemporal>();
        m_reloj = std::make_unique<RelojFalso>();
        m_guion = std::make_unique<Guion>();
    }
    void cleanup()
    {
        m_guion.reset();
        m_reloj.reset();
        m_hogar.reset();
    }

    // Titled windows and the main one count; a frameless panel never does; an empty title is "?".
    void vistas()
    {
        auto principal = ventana(QStringLiteral("Vireluna"));
        auto ajustes = ventana(QStringLiteral("Ajustes"));
        auto panel = ventana(QStringLiteral("Panel"), Qt::Tool | Qt::FramelessWindowHint);
        auto sinTitulo = ventana(QString(), Qt::Dialog);
        auto oculta = ventana(QStringLiteral("Oculta"));
        for (QWidget* w : {principal.get(), ajustes.get(), panel.get(), sinTitulo.get()})
            w->show();
        oculta->winId();
        const QList<QWindow*> orden{principal->windowHandle(), ajustes->windowHandle(), panel->windowHandle(),
                                    sinTitulo->windowHandle(), oculta->windowHandle()};
        QWindow* main = principal->windowHandle();
        QCOMPARE(FaseReabrir::vistas(orden, main),
                 QStringLiteral("3 a la vista [Vireluna vis \u2190, Ajustes vis, ? vis, Oculta no]"));
        QVERIFY(!FaseReabrir::cuenta(*panel->windowHandle(), main));

        // Minimised: still "visible" to Qt, not in view here.
        principal->showMinimized();
        QTRY_VERIFY(main->windowStates() & Qt::WindowMinimized);
        ajustes->hide();
        QCOMPARE(FaseReabrir::vistas(orden, main),
                 QStringLiteral("1 a la vista [Vireluna no min \u2190, Ajustes no, ? vis, Oculta no]"));
        // Hidden, an untitled main window still counts, written "?".
        principal->setWindowTitle(QString());
        principal->showNormal();
        QTRY_VERIFY(!(main->windowStates() & Qt::WindowMinimized));
        principal->hide();
        QCOMPARE(FaseReabrir::vistas({main}, main), QStringLiteral("0 a la vista [? no \u2190]"));
        // A frameless main window counts; another one does not.
        QCOMPARE(FaseReabrir::vistas({panel->windowHandle()}, panel->windowHandle()),
                 QStringLiteral("1 a la vista [Panel vis \u2190]"));
    }

    void dock_data()
    {
        QTest::addColumn<bool>("hay");
        QTest::addColumn<int>("comprobaciones");
        QTest::addColumn<int>("pasos");
        // 60 checks with 30 s of half-second sleeps, then 2 s.
        QTest::newRow("sin marca") << false << 60 << 64;
        // Found at the first check: only the 2 s after.
        QTest::newRow("ya estaba") << true << 1 << 4;
    }
    void dock()
    {
        QFETCH(bool, hay);
        QFETCH(int, comprobaciones);
        QFETCH(int, pasos);
        FaseReabrir fase(*m_guion, [] { return nullptr; }, [] {});
        QStringList miradas;
        fase.ponerExiste([&miradas, hay](const QString& ruta) {
            miradas << ruta;
            return hay;
        });
        bool fin = false;
        bool resultado = false;
        auto esperar = [&]() -> QCoro::Task<> {
            QCoro::Task<bool> t = fase.dock(2);
            resultado = co_await std::move(t);
            fin = true;
        };
        esperar();
        int avances = 0;
        while (!fin && avances < 200) {
            RelojFalso::procesarHastaCalma();
            if (fin)
                break;
            m_reloj->avanzar(500ms);
            ++avances;
        }
        QVERIFY(fin);
        QVERIFY(resultado);
        QCOMPARE(miradas.size(), comprobaciones);
        QCOMPARE(miradas.first(), appSupport() + QStringLiteral("/dock2"));
        QCOMPARE(avances, pasos);
        QCOMPARE(m_guion->lineas(), QStringList{QStringLiteral("esperando dock2")});
    }
};

QTEST_MAIN(TstGuionAppReabrir)
#include "tst_guionapp_reabrir.moc"
