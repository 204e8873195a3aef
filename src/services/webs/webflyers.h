#pragma once

#include "services/webs/panelweb.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QVariant>

class Avisos;
class AvisoWeb;
class Cuenta;
class PerfilesWeb;
class QWebChannel;
class QWebEngineDownloadRequest;

// What the flyer page posts to "flyers" arrives here, through the web channel.
class PuenteFlyers : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    // The page's `window.webkit.messageHandlers.flyers.postMessage(…)`; the content is not read.
    Q_INVOKABLE void postMessage(const QVariant& mensaje);
Q_SIGNALS:
    void mensaje();
};

// How the page's file input asks the member for images; tests answer in the panel's place.
class SelectorImagenes
{
public:
    virtual ~SelectorImagenes() = default;
    // The chosen files (several only with `varios`); empty when the member cancels.
    virtual QStringList imagenes(QWidget* padre, bool varios) = 0;

    static SelectorImagenes& actual();
    // Replaces the picker for the whole process; nullptr restores the system's.
    static void instalar(SelectorImagenes* selector);
};

// The service's flyer editor, and its classifieds, for one address in the flyers profile. The page
// gets the member's access token when it asks (a message to "flyers") and every 10 minutes, and only
// while the main frame shows the service's own page. Addresses off the service's site go to the
// browser from the main frame (frames inside the page stay); new windows always do. Files the
// service's page offers land in the Downloads folder under a name of their own, never over a file.
// A page that fails (an error status, no connection, a load cut short) is never shown as content:
// the pane says so and offers "Reintentar", which loads that address again.
class WebFlyers : public PanelWeb
{
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kRenovar{600};
    // The longest file name the disk takes, in bytes.
    static constexpr int kTopeNombre = 255;

    WebFlyers(const QUrl& url, PerfilesWeb& perfiles, Cuenta& cuenta, Avisos& avisos, QWidget* parent = nullptr);
    ~WebFlyers() override;

    const QUrl& url() const { return m_url; }
    // The failure notice, shown in the page's place while the last load failed.
    AvisoWeb* fallo() const { return m_fallo; }

    // One hand-over of the token to the page, started now.
    void pasarToken();

    // Whether the address must leave the pane (from the main frame).
    static bool esAfuera(const QUrl& direccion);
    // Whether the address is a page of the service's own site: its scheme, and its host or a name
    // under it; this machine only as the service's own host and port.
    static bool esPaginaDelServicio(const QUrl& direccion);
    // The service's flyer editor with the token in its fragment (letters and digits as they are,
    // every other byte percent-encoded); without a token, no fragment.
    static QUrl direccionEditor(const std::optional<QString>& token);
    // A file name of one component: no folders, no control characters, at most kTopeNombre bytes.
    static QString nombreSeguro(const QString& propuesto);
    // The first of "name.ext", "name (2).ext", "name (3).ext"… that is neither on disk in `carpeta`
    // nor in `apartados`.
    static QString nombreLibre(const QString& carpeta, const QString& nombre, const QSet<QString>& apartados = {});
    // The Downloads folder.
    static QString carpetaDescargas();

    // The script that hands the token to the page.
    static QString guionToken(const QString& token);

Q_SIGNALS:
    // A file landed in the Downloads folder, at this path.
    void descargado(const QString& ruta);

protected:
    bool aceptar(const QUrl& direccion, QWebEnginePage::NavigationType tipo, bool principal) override;
    QStringList elegirArchivos(QWebEnginePage::FileSelectionMode modo, const QStringList& aceptados) override;

private:
    void renovar();
    void mostrarFallo(const QUrl& direccion);
    void reintentar();
    void alDescargar(QWebEngineDownloadRequest* descarga);
    // Whether the file comes from the service's page shown now.
    bool descargaPermitida(const QUrl& origen) const;

    const QUrl m_url;
    Cuenta& m_cuenta;
    Avisos& m_avisos;
    QWebChannel* m_canal = nullptr;
    PuenteFlyers* m_puente = nullptr;
    AvisoWeb* m_fallo = nullptr;
    // The address whose load failed, loaded again by "Reintentar".
    QUrl m_fallida;
    // Names given to downloads still running, so two at once never share one.
    QSet<QString> m_apartados;
};
