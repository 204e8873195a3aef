#pragma once

#include "records/tema.h"
#include "sets/setsigmix.h"
#include "sets/vistas/modelossets.h"

#include <QHash>
#include <QList>
#include <QPoint>
#include <QWidget>

#include <functional>
#include <optional>

class AvisoMezcla;
class LineaTexto;
class QLabel;
class QMenu;
class QMimeData;
class MisSets;
struct PistaVDJ;

// One track of the set screen's list: position, title with the player's mark and a missing-file
// tag, artist, the verdict of the transition into it, key and tempo. A click chooses it, a double
// click plays the whole set from it; it drags out like any track and takes library tracks dropped
// on it, before itself.
class FilaSetSigmix : public QWidget
{
    Q_OBJECT
public:
    // Where the file stands, as the screen last looked (never on the row's own paint).
    enum class Archivo { esta, noEnDisco, desconectado };

    FilaSetSigmix(const SetSigmix& set, qsizetype i, const PistaSet& p, const std::optional<Mezcla::Juicio>& juicio,
                  bool elegida, std::function<void()> alElegir, const ModelosSets& m = ModelosSets::delPrograma(),
                  QWidget* parent = nullptr);

    const PistaSet& pista() const { return m_p; }
    qsizetype indice() const { return m_i; }
    bool elegida() const { return m_elegida; }
    void setElegida(bool v);
    bool soltando() const { return m_soltando; }
    void setArchivo(Archivo a);

    // "01", "09", "10", "100".
    static QString posicion(qsizetype i);
    // The tempo rounded half away from zero, or "—".
    static QString textoBpm(double bpm);
    // The missing-file tag; empty while the file is there.
    static QString etiqueta(Archivo a);
    // What the row shows now, for the screen's tests.
    QString textoTitulo() const;
    QString textoEtiqueta() const;
    // The player's mark: "speaker.wave.2.fill", "pause.fill", or nothing when it holds another track.
    const char* marca() const;

    // Plays the whole set from this track.
    void tocar() const;
    void llenarMenu(QMenu& menu) const;
    // Library tracks dropped on the row: those in the set move before it, the others go in there,
    // all in drop order.
    void soltarTemas(const QList<Tema>& temas) const;
    // The same on the set as it is when the look-ups have answered.
    static void aplicarSoltadas(MisSets& sets, const QString& set, const QString& antesDe, qsizetype i,
                                const QStringList& rutas, const QHash<QString, PistaVDJ>& halladas);

Q_SIGNALS:
    void soltandoChanged();

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void mouseDoubleClickEvent(QMouseEvent* evento) override;
    void contextMenuEvent(QContextMenuEvent* evento) override;
    void dragEnterEvent(QDragEnterEvent* evento) override;
    void dragMoveEvent(QDragMoveEvent* evento) override;
    void dragLeaveEvent(QDragLeaveEvent* evento) override;
    void dropEvent(QDropEvent* evento) override;

private:
    void actualizarActual();
    void setSoltando(bool v);
    bool acepta(const QMimeData* datos) const;

    SetSigmix m_set;
    qsizetype m_i;
    PistaSet m_p;
    bool m_elegida;
    std::function<void()> m_alElegir;
    ModelosSets m_m;
    bool m_soltando = false;
    Archivo m_archivo = Archivo::esta;
    std::optional<QPoint> m_inicio;
    bool m_doble = false;

    QLabel* m_marca;
    LineaTexto* m_titulo;
    QLabel* m_etiqueta;
};
