/*
 * Shows the business site in a pane and hands addresses that do not belong there to
 * entregarAfuera().
 */
#include "services/webs/webcrm.h"

#include "services/webs/crm.h"
#include "services/webs/perfilesweb.h"

WebCRM::WebCRM(const QUrl& url, PerfilesWeb& perfiles, const Preferencias& preferencias, QWidget* parent)
    : PanelWeb(perfiles.crm(), parent), m_url(url), m_preferencias(preferencias)
{
    setObjectName(QStringLiteral("webCRM"));
    // Must precede cargar(), which uses the page created here.
    montar();
    cargar(m_url);
}

bool WebCRM::seQueda(const QUrl& direccion, const Preferencias& preferencias)
{
    return direccion.isEmpty() || esquemaPropio(direccion) || CRM::esDelCRM(direccion, preferencias);
}

bool WebCRM::aceptar(const QUrl& direccion, QWebEnginePage::NavigationType, bool)
{
    // Frames are judged by the same rule as the page itself.
    if (seQueda(direccion, m_preferencias))
        return true;
    entregarAfuera(direccion);
    return false;
}
