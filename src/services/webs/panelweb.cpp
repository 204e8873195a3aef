#include "services/webs/panelweb.h"

#include "base/anotar.h"
#include "base/reloj.h"
#include "platform/escritorio.h"

#include <QVBoxLayout>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineProfile>
#include <QWebEngineView>

class PanelWeb::Pagina final : public QWebEnginePage
{
public:
    Pagina(QWebEngineProfile* perfil, PanelWeb& panel) : QWebEnginePage(perfil, nullptr), m_panel(panel) {}

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType tipo, bool principal) override
    {
        // An address the engine accepted but cannot show itself (e-mail, another program's scheme)
        // would go to the desktop behind the pane's back: every refusal is the pane's own.
        return m_panel.aceptar(url, tipo, principal);
    }
    QStringList chooseFiles(FileSelectionMode modo, const QStringList&, const QStringList& aceptados) override
    {
        return m_panel.elegirArchivos(modo, aceptados);
    }
    QWebEnginePage* createWindow(WebWindowType) override { return nullptr; }

private:
    PanelWeb& m_panel;
};

PanelWeb::PanelWeb(std::shared_ptr<QWebEngineProfile> perfil, QWidget* parent)
    : QWidget(parent), m_perfil(std::move(perfil))
{
}

PanelWeb::~PanelWeb()
{
    // The page goes before the profile it belongs to (held in m_perfil until the end of this body).
    delete m_vista;
    delete m_pagina;
}

void PanelWeb::montar()
{
    auto* pagina = new Pagina(m_perfil.get(), *this);
    m_pagina = pagina;
    pagina->setBackgroundColor(Qt::transparent);
    // A new window never opens here: its address, when it has one, goes to the browser.
    connect(pagina, &QWebEnginePage::newWindowRequested, this, [](QWebEngineNewWindowRequest& pedido) {
        if (!pedido.requestedUrl().isEmpty())
            entregarAfuera(pedido.requestedUrl());
    });
    connect(pagina, &QWebEnginePage::loadStarted, this, [this] {
        m_cargando = true;
        vigilarCarga(++m_carga);
    });
    connect(pagina, &QWebEnginePage::loadFinished, this, [this] {
        m_cargando = false;
        ++m_carga;
    });

    m_vista = new QWebEngineView(this);
    m_vista->setPage(pagina);
    m_vista->setAttribute(Qt::WA_TranslucentBackground);
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->addWidget(m_vista);
}

void PanelWeb::cargar(const QUrl& direccion)
{
    m_pagina->load(direccion);
}

void PanelWeb::vigilarCarga(quint64 carga)
{
    [](QPointer<PanelWeb> panel, quint64 carga) -> QCoro::Task<> {
        if (!co_await Reloj::actual().esperar(kTopeCarga))
            co_return;
        if (!panel || panel->m_carga != carga || !panel->m_cargando)
            co_return;
        panel->m_pagina->triggerAction(QWebEnginePage::Stop);
        Q_EMIT panel->cargaCortada();
    }(QPointer<PanelWeb>(this), carga);
}

QStringList PanelWeb::elegirArchivos(QWebEnginePage::FileSelectionMode, const QStringList&)
{
    return {};
}

bool PanelWeb::esquemaPropio(const QUrl& direccion)
{
    const QString esquema = direccion.scheme().toLower();
    return esquema == u"about" || esquema == u"data" || esquema == u"blob";
}

void PanelWeb::entregarAfuera(const QUrl& direccion)
{
    if (!plataforma::esDireccionDeAfuera(direccion, true)) {
        anotar(QStringLiteral("Web: dirección no abierta (esquema \"") + direccion.scheme().toLower() + QStringLiteral("\")"));
        return;
    }
    plataforma::abrirDireccion(direccion, true);
}
