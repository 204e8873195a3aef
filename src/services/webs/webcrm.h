#pragma once

#include "services/webs/panelweb.h"

class Preferencias;
class PerfilesWeb;

// The business pane for one address, in the business profile: Orvalia's pages, the "crm.base" host,
// this machine and the page's own "about", "data" and "blob" stay; every other address, of any scheme
// and in any frame, goes to the browser, and so does every new window, Orvalia's too.
class WebCRM : public PanelWeb
{
    Q_OBJECT
public:
    WebCRM(const QUrl& url, PerfilesWeb& perfiles, const Preferencias& preferencias, QWidget* parent = nullptr);

    const QUrl& url() const { return m_url; }
    // Whether the pane keeps the address.
    static bool seQueda(const QUrl& direccion, const Preferencias& preferencias);

protected:
    bool aceptar(const QUrl& direccion, QWebEnginePage::NavigationType tipo, bool principal) override;

private:
    const QUrl m_url;
    const Preferencias& m_preferencias;
};
