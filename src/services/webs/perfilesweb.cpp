#include "services/webs/perfilesweb.h"

#include "app/informacion.h"
#include "base/programa.h"

#include <QWebEngineProfile>
#include <QWebEngineSettings>

namespace {

void ajustarPerfil(QWebEngineProfile& perfil)
{
    QWebEngineSettings* s = perfil.settings();
    // A script that opens a window without a click never reaches the pane; clicked ones still ask.
    s->setAttribute(QWebEngineSettings::JavascriptCanOpenWindows, false);
    s->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    s->setAttribute(QWebEngineSettings::PluginsEnabled, false);
    s->setAttribute(QWebEngineSettings::PdfViewerEnabled, false);
}

} // namespace

PerfilesWeb& PerfilesWeb::shared()
{
    return Programa::de<PerfilesWeb>();
}

PerfilesWeb::PerfilesWeb(QObject* parent) : QObject(parent) {}

PerfilesWeb::~PerfilesWeb() = default;

QString PerfilesWeb::agenteCRM(const QString& delMotor)
{
    const QString version = informacion::version();
    return delMotor + QStringLiteral(" Vireluna/") + (version == u"?" ? QString() : version);
}

QString PerfilesWeb::nombreFlyers()
{
    return QStringLiteral("flyers");
}

std::shared_ptr<QWebEngineProfile> PerfilesWeb::crm()
{
    if (auto vivo = m_crm.lock())
        return vivo;
    // No storage name: nothing of Orvalia's reaches the disk, and all of it goes with the object.
    auto* perfil = new QWebEngineProfile();
    ajustarPerfil(*perfil);
    perfil->setHttpUserAgent(agenteCRM(perfil->httpUserAgent()));
    m_crmPropio = std::shared_ptr<QWebEngineProfile>(perfil);
    m_crm = m_crmPropio;
    return m_crmPropio;
}

std::shared_ptr<QWebEngineProfile> PerfilesWeb::flyers()
{
    if (!m_flyers) {
        auto* perfil = new QWebEngineProfile(nombreFlyers());
        ajustarPerfil(*perfil);
        // Page icons would keep the pages' addresses, the token's fragment among them.
        perfil->settings()->setAttribute(QWebEngineSettings::AutoLoadIconsForPage, false);
        m_flyers = std::shared_ptr<QWebEngineProfile>(perfil);
    }
    return m_flyers;
}

void PerfilesWeb::olvidarCRM()
{
    // A pane still showing keeps its copy until it goes; the next pane gets a fresh profile.
    m_crmPropio.reset();
    m_crm.reset();
}
