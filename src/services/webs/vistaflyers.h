#pragma once

#include <QUrl>
#include <QWidget>

#include <optional>

class Avisos;
class Cuenta;
class PerfilesWeb;
class Preferencias;
class QHideEvent;
class QPaintEvent;
class QShowEvent;
class QStackedLayout;
class QTimer;
class WebFlyers;

// The flyers section: a spinner until the editor's address is known (the "flyers.url" override, or the
// service's editor with the member's token of this moment), then the editor.
class VistaFlyers : public QWidget
{
    Q_OBJECT
public:
    VistaFlyers(Cuenta& cuenta, Preferencias& preferencias, PerfilesWeb& perfiles, Avisos& avisos,
                QWidget* parent = nullptr);

    const std::optional<QUrl>& url() const { return m_url; }
    WebFlyers* web() const { return m_web; }

Q_SIGNALS:
    void urlChanged();

private:
    void buscar();

    Cuenta& m_cuenta;
    Preferencias& m_preferencias;
    PerfilesWeb& m_perfiles;
    Avisos& m_avisos;
    std::optional<QUrl> m_url;
    QStackedLayout* m_capas = nullptr;
    WebFlyers* m_web = nullptr;
};

// The spinner of a web section while its address is sought.
class GiradorWeb : public QWidget
{
public:
    explicit GiradorWeb(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void hideEvent(QHideEvent* evento) override;

private:
    QTimer* m_paso;
    qreal m_giro = 0;
};
