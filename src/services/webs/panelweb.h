#pragma once

#include <QPointer>
#include <QUrl>
#include <QWebEnginePage>
#include <QWidget>

#include <chrono>
#include <memory>

class QWebEngineProfile;
class QWebEngineView;

// What both web panes share: a page of their own profile in a view with no background of its own (the
// window's dark shows until the page paints), loads cut at 60 s, addresses that leave the pane handed
// to the browser, and no second window ever.
class PanelWeb : public QWidget
{
    Q_OBJECT
public:
    static constexpr std::chrono::seconds kTopeCarga{60};

    ~PanelWeb() override;

    QWebEngineView* vista() const { return m_vista; }
    QWebEnginePage* pagina() const { return m_pagina; }
    QWebEngineProfile* perfil() const { return m_perfil.get(); }
    // Whether a load is under way.
    bool cargando() const { return m_cargando; }

    // Opens an address that leaves the pane in the browser: only http and https with a host, and
    // e-mail; of any other only the scheme is logged.
    static void entregarAfuera(const QUrl& direccion);
    // "about", "data" and "blob" are the page's own.
    static bool esquemaPropio(const QUrl& direccion);

Q_SIGNALS:
    // A load ran past kTopeCarga and was stopped.
    void cargaCortada();

protected:
    PanelWeb(std::shared_ptr<QWebEngineProfile> perfil, QWidget* parent);

    // Builds the view; call from the subclass's constructor, once its own state is ready.
    void montar();
    void cargar(const QUrl& direccion);

    // Whether the page keeps a navigation; a refused one is the subclass's to hand on.
    virtual bool aceptar(const QUrl& direccion, QWebEnginePage::NavigationType tipo, bool principal) = 0;
    virtual QStringList elegirArchivos(QWebEnginePage::FileSelectionMode modo, const QStringList& aceptados);

private:
    class Pagina;
    friend class Pagina;
    void vigilarCarga(quint64 carga);

    std::shared_ptr<QWebEngineProfile> m_perfil;
    QWebEngineView* m_vista = nullptr;
    QWebEnginePage* m_pagina = nullptr;
    bool m_cargando = false;
    quint64 m_carga = 0;
};
