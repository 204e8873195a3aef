#include "karaoke/vistas/pantallaexterna.h"

#include "app/avisos.h"
#include "app/claves.h"
#include "app/idioma.h"
#include "app/preferencias.h"
#include "base/programa.h"
#include "karaoke/vistas/vistapantallaexterna.h"
#include "ui/conidioma.h"
#include "ui/paneles.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QShortcut>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

// The screen's window: whatever closes it (the title bar's button, the desktop) tells its owner.
class VentanaPantalla final : public QWidget
{
public:
    explicit VentanaPantalla(PantallaExterna& pe, Qt::WindowFlags flags) : QWidget(nullptr, flags), m_pe(pe) {}

protected:
    void closeEvent(QCloseEvent* evento) override
    {
        QWidget::closeEvent(evento);
        if (evento->isAccepted())
            m_pe.cerrada(this);
    }

private:
    PantallaExterna& m_pe;
};

PantallaExterna& PantallaExterna::shared()
{
    return Programa::de<PantallaExterna>();
}

PantallaExterna::PantallaExterna(Preferencias& preferencias, Avisos& avisos, std::function<QWidget*()> principal,
                                 Fabrica contenido, QObject* parent)
    : QObject(parent), m_pref(preferencias), m_avisos(avisos), m_principal(std::move(principal)),
      m_contenido(std::move(contenido))
{
    connect(&m_pref.cambios(claves::pantallaLogo), &CambioPreferencia::cambio, this, &PantallaExterna::logoChanged);
    // Unplugging the projector would move a frameless black window onto the DJ's own screen.
    connect(qApp, &QGuiApplication::screenRemoved, this, [this](QScreen* s) {
        if (m_ventana && m_pantalla == s)
            cerrar();
    });
}

PantallaExterna::~PantallaExterna()
{
    delete m_ventana;
}

QString PantallaExterna::logo() const
{
    return m_pref.valor(claves::pantallaLogo);
}

void PantallaExterna::setLogo(const QString& ruta)
{
    m_pref.fijar(claves::pantallaLogo, ruta);
}

void PantallaExterna::setActiva(bool activa)
{
    if (m_activa == activa)
        return;
    m_activa = activa;
    Q_EMIT activaChanged();
}

void PantallaExterna::alternar()
{
    if (m_activa)
        cerrar();
    else
        abrir();
}

QScreen* PantallaExterna::pantalla(const QWidget* principal)
{
    const QList<QScreen*> lista = QGuiApplication::screens();
    // One display: a frameless window would cover the DJ's own screen, whatever has the focus.
    if (lista.size() < 2)
        return nullptr;
    // With no window focused (the program behind another), the DJ's screen is still the one the main
    // window lies on.
    QWindow* foco = QGuiApplication::focusWindow();
    QScreen* delDJ = foco ? foco->screen() : nullptr;
    if (!delDJ && principal && principal->isVisible())
        delDJ = principal->screen();
    if (!delDJ)
        return lista.first();
    for (QScreen* s : lista) {
        if (s != delDJ)
            return s;
    }
    return nullptr;
}

void PantallaExterna::abrir()
{
    QWidget* principal = m_principal ? m_principal() : nullptr;
    QScreen* s = pantalla(principal);
    const Qt::WindowFlags flags = s ? Qt::Window | Qt::FramelessWindowHint
                                    : Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                          | Qt::WindowSystemMenuHint | Qt::WindowMaximizeButtonHint
                                          | Qt::WindowCloseButtonHint;
    auto* w = new VentanaPantalla(*this, flags);
    w->setObjectName(QStringLiteral("pantallaExterna"));
    w->setWindowTitle(L("Vireluna · Pantalla externa"));
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    QPalette paleta = w->palette();
    paleta.setColor(QPalette::Window, Qt::black);
    w->setPalette(paleta);
    w->setAutoFillBackground(true);
    // The screen is for the public: showing it never takes the keyboard from the DJ's window (Escape
    // and the shortcuts stay there). Clicked, it takes the focus as any window does.
    w->setAttribute(Qt::WA_ShowWithoutActivating);
    auto* capa = new QVBoxLayout(w);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(0);
    capa->addWidget(conIdioma(m_contenido ? m_contenido : Fabrica([] { return new VistaPantallaExterna(); })));
    auto* salir = new QShortcut(QKeySequence(Qt::Key_Escape), w);
    salir->setContext(Qt::WindowShortcut);
    connect(salir, &QShortcut::activated, this, &PantallaExterna::cerrar);

    if (s) {
        w->setScreen(s);
        w->setGeometry(s->geometry());
    } else {
        w->setGeometry(kX, kY, kAncho, kAlto);
    }
    w->show();
    // Placed again once shown, so it lies exactly over that screen.
    if (s)
        w->setGeometry(s->geometry());
    w->raise();

    if (m_ventana && m_ventana != w) {
        QWidget* vieja = m_ventana;
        m_ventana = nullptr;
        vieja->close();
        vieja->deleteLater();
    }
    m_ventana = w;
    m_pantalla = s;
    setActiva(true);
    if (!s) {
        m_avisos.setNota(L("No hay otra pantalla conectada: se abrió en una ventana. Conecta el proyector o la TV y "
                           "ábrela de nuevo."));
    }
    if (principal) {
        principal->raise();
        principal->activateWindow();
    }
}

void PantallaExterna::cerrar()
{
    QPointer<QWidget> w = m_ventana;
    m_ventana = nullptr;
    m_pantalla = nullptr;
    if (w) {
        w->close();
        // Closed first, never on close: the window's own handlers are done with it.
        w->deleteLater();
    }
    setActiva(false);
}

void PantallaExterna::cerrada(QWidget* ventana)
{
    if (ventana != m_ventana)
        return;
    m_ventana = nullptr;
    m_pantalla = nullptr;
    ventana->deleteLater();
    setActiva(false);
}

void PantallaExterna::escogerLogo(QWidget* padre)
{
    const std::optional<QString> ruta =
        Paneles::actual().imagen(padre, L("Escoge el logo que sale en la pantalla externa cuando no suena video"));
    if (ruta && !ruta->isEmpty())
        setLogo(*ruta);
}

void PantallaExterna::quitarLogo()
{
    setLogo(QString());
}
