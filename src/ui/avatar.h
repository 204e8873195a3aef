#pragma once

#include <QImage>
#include <QPixmap>
#include <QString>
#include <QUrl>
#include <QWidget>

#include <optional>

class CargadorImagenes;

// A DJ's round picture: the photo at `url`, filling the circle, or, while it loads and when there is
// none, a disc in the pool colour with the initial of `nombre`.
class Avatar : public QWidget
{
    Q_OBJECT
public:
    explicit Avatar(const std::optional<QString>& url = std::nullopt, qreal lado = 22, const QString& nombre = {},
                    QWidget* parent = nullptr, CargadorImagenes* cargador = nullptr);

    const std::optional<QString>& url() const { return m_url; }
    void setUrl(const std::optional<QString>& url);
    qreal lado() const { return m_lado; }
    void setLado(qreal lado);
    const QString& nombre() const { return m_nombre; }
    void setNombre(const QString& nombre);
    // In place of the disc with the initial: a symbol in the secondary colour (the settings' account
    // row shows "person.crop.circle.fill"); nullptr goes back to the disc.
    void setSimbolo(const char* simbolo);
    const char* simbolo() const { return m_simbolo; }

    // Whether the photo is shown (loaded), rather than the initial.
    bool muestraFoto() const { return !m_imagen.isNull(); }

    // The letter of the disc: the name without any "Dj " (as written), first character, upper case.
    static QString inicial(const QString& nombre);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    void alLlegar(const QUrl& url, const QImage& imagen);
    QUrl direccion() const;

    CargadorImagenes& m_cargador;
    std::optional<QString> m_url;
    qreal m_lado;
    QString m_nombre;
    const char* m_simbolo = nullptr;
    QImage m_imagen;
    // The photo scaled for the current side and screen, made on first paint.
    QPixmap m_escalada;
};
