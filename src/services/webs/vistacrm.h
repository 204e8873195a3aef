#pragma once

#include <QUrl>
#include <QWidget>

#include <optional>

class Cuenta;
class PerfilesWeb;
class Preferencias;
class QStackedLayout;
class WebCRM;

// The business section: a spinner while the pass is sought, the pane once there is an address, or a
// notice with "Reintentar" that asks again. Each showing of the section makes a new one.
class VistaCRM : public QWidget
{
    Q_OBJECT
public:
    VistaCRM(Cuenta& cuenta, Preferencias& preferencias, PerfilesWeb& perfiles, QWidget* parent = nullptr);
    ~VistaCRM() override;

    enum class Estado { cargando, aviso, panel };
    Estado estado() const;
    const std::optional<QUrl>& url() const { return m_url; }
    bool conectando() const { return m_conectando; }
    int intento() const { return m_intento; }
    WebCRM* web() const { return m_web; }

    // The notice's button: the spinner at once, and a new pass.
    void reintentar();

Q_SIGNALS:
    void estadoChanged();

private:
    void buscar();
    void mostrar();

    Cuenta& m_cuenta;
    Preferencias& m_preferencias;
    PerfilesWeb& m_perfiles;
    std::optional<QUrl> m_url;
    bool m_conectando = false;
    int m_intento = 0;
    quint64 m_busqueda = 0;

    QStackedLayout* m_capas = nullptr;
    QWidget* m_girador = nullptr;
    QWidget* m_aviso = nullptr;
    WebCRM* m_web = nullptr;
};
