#pragma once

#include <QPixmap>
#include <QPoint>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class QMimeData;

// A drag source for one file: pressing and moving more than 3 pixels drags the file out as an
// ordinary file drag (its address and its path), for DJ programs and file managers. The file is
// asked for when the drag starts, so the handle always drags what exists at that moment; without
// a file the press is left to what lies beneath.
class Asa : public QWidget
{
    Q_OBJECT
public:
    using Archivo = std::function<std::optional<QString>()>;

    explicit Asa(Archivo archivo = {}, QWidget* parent = nullptr);

    void setArchivo(Archivo archivo);
    // Whether there is a file to drag now; without one the widget lets presses through.
    bool hayArchivo() const;
    // Re-reads whether there is a file (call when the owner's state changes).
    void actualizar();

    // What a drag of `ruta` carries: its file address ("text/uri-list") and its path as plain text.
    static QMimeData* datos(const QString& ruta);
    // The file's icon at 48 pixels, as the drag shows it.
    static QPixmap imagen(const QString& ruta, qreal escala);
    // Drags `ruta` out from `origen`.
    static void arrastrar(QWidget* origen, const QString& ruta);

    static constexpr int kUmbral = 3;

protected:
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;

private:
    Archivo m_archivo;
    std::optional<QPointF> m_inicio;
};
