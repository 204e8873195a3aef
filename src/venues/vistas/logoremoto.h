#pragma once

#include <QImage>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <optional>

class CargadorImagenes;
class QTimer;

// A venue's logo loaded from its address through the shared image loader, scaled to fit its box
// with its proportions kept. While it loads, and when it cannot be loaded, the editor's box and the
// page preview spin an indicator and the directory card shows a faint tile; with no usable address
// the box shows a picture placeholder and the card a pin.
class LogoRemoto : public QWidget
{
    Q_OBJECT
public:
    enum class Estilo
    {
        // The editor's 90 by 60 box.
        Caja,
        // The page preview's logo, at most 150 by 70.
        Pagina,
        // The directory card's 64 by 64 tile.
        Tarjeta,
        // A special's 36 by 36 photo, filling its rounded square.
        Especial,
    };

    explicit LogoRemoto(Estilo estilo, QWidget* parent = nullptr, CargadorImagenes* cargador = nullptr);
    ~LogoRemoto() override;

    // The logo's address as the profile holds it; any text.
    void setDireccion(const QString& direccion);
    const QString& direccion() const { return m_direccion; }

    // The address a logo text stands for: nothing when it is empty or no address.
    static std::optional<QUrl> direccionDe(const QString& texto);

    // What it shows: the loaded picture, the indicator (or faint tile) of a load under way or failed,
    // or the placeholder of no address.
    bool muestraImagen() const { return !m_imagen.isNull(); }
    bool esperando() const { return m_url.has_value() && m_imagen.isNull(); }
    bool vacio() const { return !m_url.has_value(); }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void hideEvent(QHideEvent* evento) override;

private:
    void girar();
    void alLlegar(const QUrl& url, const QImage& imagen);
    void pintarIndicador(QPainter& p, const QRectF& donde);
    void pintarFoto(QPainter& p, const QRectF& donde);

    Estilo m_estilo;
    CargadorImagenes& m_cargador;
    QString m_direccion;
    std::optional<QUrl> m_url;
    QImage m_imagen;
    QTimer* m_giro;
    int m_paso = 0;
};
