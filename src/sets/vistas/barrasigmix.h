#pragma once

#include "sets/setsigmix.h"
#include "sets/vistas/modelossets.h"

#include <QAbstractButton>
#include <QColor>
#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class BotonSigmix;
class MedidorSigmix;
class PieSigmix;
class QLabel;
class QMenu;
class QMimeData;
class QVBoxLayout;

// One clickable item of the set builder's sidebar: symbol, label and an optional small text on the
// right; green while it stands for what the window shows, lit while the pointer is over it.
class ItemBarraSigmix : public QAbstractButton
{
    Q_OBJECT
public:
    ItemBarraSigmix(const char* icono, const QString& texto, bool activo = false,
                    const std::optional<QString>& extra = std::nullopt, const QColor& colorExtra = QColor(),
                    QWidget* parent = nullptr);

    // The label as given (a set's name is the DJ's own: never read as a shortcut).
    const QString& texto() const { return m_texto; }
    bool activo() const { return m_activo; }
    void setActivo(bool v);
    const std::optional<QString>& extra() const { return m_extra; }
    void setExtra(const std::optional<QString>& extra);
    bool encima() const { return m_encima; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;

    // The rectangle the label's background fills.
    QRectF caja() const;

private:
    QFont letraTexto() const;
    QFont letraExtra() const;

    const char* m_icono;
    QString m_texto;
    bool m_activo;
    std::optional<QString> m_extra;
    QColor m_colorExtra;
    bool m_encima = false;
};

// A set in the sidebar: its name and track count, a dot for its worst transition, a drop target
// that appends library tracks, and the set's menu.
class FilaSetBarra : public ItemBarraSigmix
{
    Q_OBJECT
public:
    FilaSetBarra(const SetSigmix& s, bool activo, const ModelosSets& m = ModelosSets::delPrograma(),
                 QWidget* parent = nullptr);

    const SetSigmix& set() const { return m_s; }
    bool soltando() const { return m_soltando; }
    // The highest level among the set's verdicts; nothing with no verdict at all.
    static std::optional<int> peorNivel(const SetSigmix& s);
    // The dot's help, or nothing when the row shows no dot.
    static std::optional<QString> ayudaPunto(const SetSigmix& s);

    void llenarMenu(QMenu& menu);
    // Appends the dropped library tracks and says how it went, naming the set as the row knew it.
    static void anadirSoltadas(const ModelosSets& m, const QString& id, const QString& nombre,
                               const QList<PistaVDJ>& pistas);

Q_SIGNALS:
    void soltandoChanged();

protected:
    void paintEvent(QPaintEvent* evento) override;
    void contextMenuEvent(QContextMenuEvent* evento) override;
    void dragEnterEvent(QDragEnterEvent* evento) override;
    void dragMoveEvent(QDragMoveEvent* evento) override;
    void dragLeaveEvent(QDragLeaveEvent* evento) override;
    void dropEvent(QDropEvent* evento) override;

private:
    bool acepta(const QMimeData* datos) const;
    void setSoltando(bool v);

    SetSigmix m_s;
    ModelosSets m_m;
    bool m_soltando = false;
};

// The set builder's sidebar: "Nuevo set", the DJ's sets, the library and the live view, the energy
// measuring and the account footer. It keeps no selection: what it highlights is the navigation's.
class BarraSigmix : public QWidget
{
    Q_OBJECT
public:
    static constexpr int ancho = 236;

    explicit BarraSigmix(const ModelosSets& m = ModelosSets::delPrograma(), QWidget* parent = nullptr);

    BotonSigmix* botonNuevo() const { return m_nuevo; }
    const QList<FilaSetBarra*>& filas() const { return m_filas; }
    ItemBarraSigmix* biblioteca() const { return m_biblioteca; }
    ItemBarraSigmix* vivo() const { return m_vivo; }
    QLabel* pista() const { return m_pista; }
    MedidorSigmix* medidor() const { return m_medidor; }
    PieSigmix* pie() const { return m_pie; }

    // "12.345" as the language groups it, or "VirtualDJ" for an empty library.
    static QString extraBiblioteca(qint64 total);

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    void ponerSets();
    void ponerActivos();
    void ponerBiblioteca();
    void ponerVivo();
    QLabel* titulo(const QString& texto, QWidget* padre, int arriba);

    ModelosSets m_m;
    BotonSigmix* m_nuevo;
    QVBoxLayout* m_columnaSets;
    QLabel* m_pista;
    QList<FilaSetBarra*> m_filas;
    ItemBarraSigmix* m_biblioteca;
    ItemBarraSigmix* m_vivo;
    MedidorSigmix* m_medidor;
    PieSigmix* m_pie;
};
