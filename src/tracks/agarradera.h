#pragma once

#include "records/tema.h"

#include <QPointer>
#include <QWidget>

class Asa;
class Descargas;
class QColor;
class QFont;
class QPainter;

// What a drag-out handle shows, from the download manager's maps alone.
struct EstadoAgarradera
{
    enum class Tipo {
        enDisco,  // a grip: drag the file
        bajando,  // progress while the file comes
        boton,    // a download button
    };
    Tipo tipo = Tipo::boton;
    // The download's fraction; nothing for an MP3 extraction, which shows no value.
    std::optional<double> fraccion;

    friend bool operator==(const EstadoAgarradera&, const EstadoAgarradera&) = default;
};
// `mp3`: the handle of the MP3 extracted from a video rather than of the track's own file.
EstadoAgarradera estadoAgarradera(const Tema& tema, const Descargas& dl, bool mp3);
// The same, with whether the file is on disk already known.
EstadoAgarradera estadoAgarradera(const Tema& tema, const Descargas& dl, bool mp3, bool enDisco);

// The captions under a video's pair of handles: "MP4" whatever the video file's extension, and "MP3".
namespace leyendasAgarradera {
QFont letra(const QFont& base);
void pintar(QPainter& p, const QRectF& mp4, const QRectF& mp3, const QFont& base, const QColor& color);
} // namespace leyendasAgarradera

// One drag-out handle: a square that drags the file once it is on disk, shows the download's
// progress while it comes and a download button before.
class AgarraderaSimple : public QWidget
{
    Q_OBJECT
public:
    AgarraderaSimple(const Tema& tema, qreal lado, Descargas& dl, bool mp3 = false, QWidget* parent = nullptr);

    const EstadoAgarradera& estado() const { return m_estado; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // Paints a handle in `cuadro`; `giro` turns the spinner of a progress without value (0…1).
    static void pintar(QPainter& p, const QRectF& cuadro, const EstadoAgarradera& estado, bool mp3, qreal escala,
                       qreal giro = 0);

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void timerEvent(QTimerEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    void actualizar();

    Tema m_tema;
    qreal m_lado;
    QPointer<Descargas> m_dl;
    bool m_mp3;
    EstadoAgarradera m_estado;
    Asa* m_asa;
    int m_reloj = 0;
    qreal m_giro = 0;
    bool m_pulsado = false;
};

// The handle of a track: for a video from the pool or the engine, one for the video ("MP4") and
// one for its extracted audio ("MP3"); for anything else, one.
class Agarradera : public QWidget
{
    Q_OBJECT
public:
    Agarradera(const Tema& tema, qreal lado, Descargas& dl, QWidget* parent = nullptr);
    explicit Agarradera(const Tema& tema, qreal lado = 26, QWidget* parent = nullptr);

    // Whether the track gets the pair of handles.
    static bool doble(const Tema& tema);
};
