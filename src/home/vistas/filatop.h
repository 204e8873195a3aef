#pragma once

#include "records/playlistvireluna.h"
#include "records/topitem.h"
#include "tracks/filatema.h"

#include <QWidget>

#include <functional>
#include <optional>

class Cola;
class QTimer;

// One numbered row of the chart: number, cover, title and artist, and a play symbol that turns into
// a spinner while the caller reports that it is looking for the item's track. A click anywhere on
// the row hands the item to `alTocar`; the row never resolves the item itself.
class FilaTop : public QWidget
{
    Q_OBJECT
public:
    // With `pl` and `cola`, the row shows the on-disk mark and the heart of the track the queue found for
    // it; `fila` gives the downloads and the lent heart (the program's own where left null).
    FilaTop(const TopItem& item, std::function<void(const TopItem&)> alTocar, bool buscando = false,
            const std::optional<PlaylistVireluna>& pl = std::nullopt, Cola* cola = nullptr,
            const ModelosFila& fila = {}, QWidget* parent = nullptr);

    const TopItem& item() const { return m_item; }
    bool buscando() const { return m_buscando; }
    void setBuscando(bool buscando);
    bool encima() const { return m_encima; }
    // The numbers 1 to 3 are drawn in the pool colour.
    static bool destacado(qint64 numero) { return numero >= 1 && numero <= 3; }
    // Where the heart stands: only for a track the queue found, while the likes lend one.
    std::optional<QRectF> rectCorazon() const;

    QSize sizeHint() const override;

protected:
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;

private:
    TopItem m_item;
    std::function<void(const TopItem&)> m_alTocar;
    bool m_buscando;
    std::optional<Tema> resuelto() const;

    std::optional<PlaylistVireluna> m_pl;
    Cola* m_cola;
    ModelosFila m_m;
    bool m_encima = false;
    int m_giro = 0;
    QTimer* m_girar;
};
