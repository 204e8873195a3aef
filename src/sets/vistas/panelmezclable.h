#pragma once

#include "sets/candidato.h"
#include "sets/setsigmix.h"
#include "sets/vistas/cargaporclave.h"
#include "sets/vistas/modelossets.h"
#include "vdj/library/pistavdj.h"

#include <QAbstractListModel>
#include <QCoroTask>
#include <QList>
#include <QListView>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;
class MiVirtualDJ;

// Where the mix panel's candidates come from: a text search, the tracks near a tempo, the newest.
class FuenteCandidatos
{
public:
    virtual ~FuenteCandidatos() = default;
    // Up to 300 matches of the text, by artist.
    virtual QCoro::Task<QList<PistaVDJ>> buscar(QString q) = 0;
    // Up to 4,000 tracks that mix with the tempo (also at double and half), newest first.
    virtual QCoro::Task<QList<PistaVDJ>> mezclables(double bpm) = 0;
    // The 300 most recently added tracks.
    virtual QCoro::Task<QList<PistaVDJ>> recientes() = 0;
};

// The DJ's library index, through its facade (nothing without one).
class CandidatosDeBiblioteca final : public FuenteCandidatos
{
public:
    explicit CandidatosDeBiblioteca(MiVirtualDJ* vdj);
    QCoro::Task<QList<PistaVDJ>> buscar(QString q) override;
    QCoro::Task<QList<PistaVDJ>> mezclables(double bpm) override;
    QCoro::Task<QList<PistaVDJ>> recientes() override;

private:
    QPointer<MiVirtualDJ> m_vdj;
};

// One proposed track as the panel's list paints it: score, title, artist and details, the "+".
class FilaCandidato
{
public:
    enum class Zona { nada, fila, anadir };

    FilaCandidato(const Candidato& c, bool encima) : m_c(c), m_encima(encima) {}

    static int alto();
    // Green from 80, amber from 60, grey below.
    static QColor colorEncaje(int encaje);
    // "128 BPM · 8A · energía 7": the parts the track has.
    static QString detalles(const PistaVDJ& p);
    static QString ayuda();

    void pintar(QPainter& p, const QRect& rect, const QFont& base) const;
    Zona zona(const QRect& rect, const QPoint& punto) const;
    QRectF rectDe(Zona zona, const QRect& rect) const;

private:
    Candidato m_c;
    bool m_encima;
};

// The ranked candidates; the list shows the first 200.
class ModeloCandidatos : public QAbstractListModel
{
    Q_OBJECT
public:
    static constexpr int maximo = 200;
    using QAbstractListModel::QAbstractListModel;

    void poner(QList<Candidato> filas);
    const QList<Candidato>& todas() const { return m_filas; }
    int rowCount(const QModelIndex& padre = {}) const override;
    QVariant data(const QModelIndex& idx, int rol) const override;

private:
    QList<Candidato> m_filas;
};

class ListaCandidatos;

class DelegadoCandidatos : public QStyledItemDelegate
{
public:
    explicit DelegadoCandidatos(ListaCandidatos* lista);
    void paint(QPainter* p, const QStyleOptionViewItem& opcion, const QModelIndex& idx) const override;
    QSize sizeHint(const QStyleOptionViewItem& opcion, const QModelIndex& idx) const override;

private:
    ListaCandidatos* m_lista;
};

// The candidates' list: a click plays the track alone once the double-click time has passed
// without a second click; a double click or the "+" adds it; a drag takes it out.
class ListaCandidatos : public QListView
{
    Q_OBJECT
public:
    ListaCandidatos(ModeloCandidatos* modelo, const ModelosSets& m, QWidget* parent = nullptr);

    int encima() const { return m_encima; }
    FilaCandidato fila(int i) const;
    // Where row `fila` is drawn and where its clicks land: the view's rectangle cut to the viewport,
    // as the view cuts it when painting.
    QRect rectFila(int fila) const;

Q_SIGNALS:
    void anadir(const PistaVDJ& p);
    void escuchar(const PistaVDJ& p);

protected:
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void mouseDoubleClickEvent(QMouseEvent* evento) override;
    void leaveEvent(QEvent* evento) override;
    bool viewportEvent(QEvent* evento) override;

private:
    void ponerEncima(int fila);
    std::optional<PistaVDJ> pistaEn(int fila) const;

    ModeloCandidatos* m_modelo;
    ModelosSets m_m;
    int m_encima = -1;
    std::optional<QPoint> m_inicio;
    int m_pulsada = -1;
    FilaCandidato::Zona m_zonaPulsada = FilaCandidato::Zona::nada;
    QTimer m_clic;
    std::optional<PistaVDJ> m_pendiente;
};

// "Mezclable": the DJ's library tracks that best follow the chosen track of the set (or fit between
// it and its follower), for the energy movement wanted; a double click or "+" puts one in the set.
class PanelMezclable : public QWidget
{
    Q_OBJECT
public:
    static constexpr int ancho = 330;

    // `fuente`: the library by default.
    PanelMezclable(const SetSigmix& set, const std::optional<QString>& elegida,
                   const ModelosSets& m = ModelosSets::delPrograma(), FuenteCandidatos* fuente = nullptr,
                   QWidget* parent = nullptr);
    ~PanelMezclable() override;

    void setSet(const SetSigmix& set);
    void setElegida(const std::optional<QString>& elegida);
    // Both at once: one ranking, one load at most.
    void poner(const SetSigmix& set, const std::optional<QString>& elegida);

    // --- What it shows, for tests and the screen ------------------------------------------------
    const Hueco& hueco() const { return m_hueco; }
    QString titulo() const;
    // The load's key: text, previous path, whole tempo, library change, energy batch.
    QString clave() const;
    bool cargando() const { return m_cargando; }
    const QList<PistaVDJ>& candidatos() const { return m_candidatos; }
    // Every ranked candidate; the list shows the first 200.
    const QList<Candidato>& rankeados() const { return m_modelo->todas(); }
    int filasVisibles() const { return m_modelo->rowCount(); }
    // The text over the empty list; empty while there are rows.
    QString textoVacio() const;
    QLineEdit* campo() const { return m_campo; }
    QList<QPushButton*> botonesMovimiento() const { return m_movimientos; }
    ListaCandidatos* lista() const { return m_lista; }
    // How many rankings have run (the panel ranks on changes, never on paint).
    int rankings() const { return m_rankings; }

    // Puts the track in the set at the panel's place; after a chosen track, the new one is chosen.
    void anadir(const PistaVDJ& p);

Q_SIGNALS:
    // The choice the screen should take after an insertion.
    void elegir(const std::optional<QString>& elegida);
    // A load delivered its candidates.
    void cargados();

protected:
    void resizeEvent(QResizeEvent* evento) override;

private:
    void ponerVacio();
    void actualizarClave();
    QCoro::Task<> cargar();
    void rankear();
    void actualizarTextos();
    void actualizarMovimientos();

    SetSigmix m_set;
    std::optional<QString> m_elegida;
    ModelosSets m_m;
    std::unique_ptr<FuenteCandidatos> m_propia;
    FuenteCandidatos* m_fuente;
    Hueco m_hueco;
    QList<PistaVDJ> m_candidatos;
    bool m_cargando = true;
    CargaPorClave m_carga{this, 200, [this] { cargar(); }};
    int m_rankings = 0;

    ModeloCandidatos* m_modelo;
    QLabel* m_titulo;
    QWidget* m_filaMovimientos;
    QList<QPushButton*> m_movimientos;
    QLineEdit* m_campo;
    ListaCandidatos* m_lista;
    QLabel* m_vacio;
};
