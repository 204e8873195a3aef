#pragma once

#include "base/vecino.h"
#include "companion/cola/filacolavdj.h"
#include "vdj/bridge/estadovdj.h"

#include <QAbstractButton>
#include <QList>
#include <QPointer>
#include <QWidget>

class ColaVDJ;
class Descargas;
class Latido;
class LineaTexto;
class ListaColaVDJ;
class QCheckBox;
class QLabel;
class QPushButton;
class QShortcut;
class QTimer;
class QToolButton;
class QVBoxLayout;
class RestaVDJ;
class SoltarEnCola;
class VivoVDJ;

// The plugin's state where the decks would be while the bridge is not connected; the plugin manager
// lends it.
class PlacaSinPuente
{
public:
    virtual ~PlacaSinPuente() = default;
    // A new compact placeholder, owned by `padre`.
    virtual QWidget* crear(QWidget* padre) = 0;
};

// What the queue panel holds of other parts, for the program's life.
class VecinosSeccionColaVDJ
{
public:
    Vecino<PlacaSinPuente> estadoSinPuente{"SeccionColaVDJ.estadoSinPuente", Parte::plugins};
};

// One VirtualDJ deck in the panel: its label, play state, track, tempo, time left and the Play and
// Sync menu.
class FilaDeckVDJ : public QWidget
{
    Q_OBJECT
public:
    FilaDeckVDJ(PuenteVDJ& p, VivoVDJ& vivo, Latido& latido, QWidget* parent = nullptr);

    void poner(const DeckVDJ& d, bool master);
    const DeckVDJ& deck() const { return m_d; }
    bool master() const { return m_master; }

    QLabel* etiqueta() const { return m_etiqueta; }
    LineaTexto* nombre() const { return m_nombre; }
    QLabel* tempo() const { return m_tempo; }
    RestaVDJ* resta() const { return m_resta; }
    QToolButton* menu() const { return m_menu; }

    // The menu's entries as they stand now.
    void llenarMenu(QMenu& menu) const;

private:
    void abrirMenu();

    PuenteVDJ& m_p;
    DeckVDJ m_d;
    bool m_master = false;
    QLabel* m_etiqueta;
    QLabel* m_estado;
    LineaTexto* m_nombre;
    QLabel* m_tempo;
    RestaVDJ* m_resta;
    QToolButton* m_menu;
};

// The large "Mix now" button: an indicator (play, or a spinner while its Mix now is prepared) and
// one line of text on the pool's accent.
class BotonMixNow : public QAbstractButton
{
    Q_OBJECT
public:
    explicit BotonMixNow(QWidget* parent = nullptr);

    void poner(const QString& texto, bool girando);
    // While the queue's Mix now is under way for `t`: "Bajando «…»…" as its file comes, then
    // "Mezclando…", with the spinner. False, and nothing shown, when it is not.
    bool ponerEnCamino(const Tema& t, const ColaVDJ& c, const Descargas& dl);
    bool girando() const { return m_girando; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    bool m_girando = false;
    int m_fase = 0;
    QTimer* m_paso;
};

// The VirtualDJ panel of the companion's compact column: the decks with a quick Play and Sync, the
// automatic Mix now and its seconds, and, while the bridge is connected, the big "Mix now", the
// count with "Vaciar" and the reorderable queue, which takes tracks dropped anywhere on it. It owns
// no data: what it shows follows the bridge, the queue and the downloads, and every action is a call
// into them.
class SeccionColaVDJ : public QWidget
{
    Q_OBJECT
public:
    explicit SeccionColaVDJ(QWidget* parent = nullptr);
    SeccionColaVDJ(const ModelosCola& m, VivoVDJ& vivo, Latido& latido, PlacaSinPuente* placa = nullptr,
                   QWidget* parent = nullptr);

    // --- What it shows, for tests --------------------------------------------------------------
    QList<FilaDeckVDJ*> filasDecks() const;
    QWidget* placa() const { return m_placa; }
    QWidget* bloqueCola() const { return m_bloque; }
    QCheckBox* sola() const { return m_sola; }
    QWidget* paso() const { return m_paso; }
    QLabel* segundos() const { return m_segundos; }
    QToolButton* menos() const { return m_menos; }
    QToolButton* mas() const { return m_mas; }
    BotonMixNow* mixNow() const { return m_mixNow; }
    QLabel* cuenta() const { return m_cuenta; }
    QPushButton* vaciar() const { return m_vaciar; }
    ListaColaVDJ* lista() const { return m_lista; }
    SoltarEnCola* soltar() const { return m_soltar; }
    QShortcut* atajo() const { return m_atajo; }

protected:
    void paintEvent(QPaintEvent* evento) override;
    void changeEvent(QEvent* evento) override;

private:
    void construir();
    void actualizar();
    void actualizarDecks();
    void actualizarAjustes();
    void actualizarCola();
    void actualizarMixNow();
    void pulsarMixNow();
    void cambiarSegundos(int paso);

    ModelosCola m_m;
    VivoVDJ& m_vivo;
    Latido& m_latido;
    PlacaSinPuente* m_fabricaPlaca;

    QLabel* m_titulo = nullptr;
    QCheckBox* m_sola = nullptr;
    QWidget* m_paso = nullptr;
    QLabel* m_segundos = nullptr;
    QToolButton* m_menos = nullptr;
    QToolButton* m_mas = nullptr;
    QWidget* m_decks = nullptr;
    QVBoxLayout* m_capaDecks = nullptr;
    QList<FilaDeckVDJ*> m_filasDecks;
    QWidget* m_placa = nullptr;
    QWidget* m_bloque = nullptr;
    QWidget* m_marcoMix = nullptr;
    BotonMixNow* m_mixNow = nullptr;
    QLabel* m_cuenta = nullptr;
    QPushButton* m_vaciar = nullptr;
    ListaColaVDJ* m_lista = nullptr;
    SoltarEnCola* m_soltar = nullptr;
    QShortcut* m_atajo = nullptr;
};
