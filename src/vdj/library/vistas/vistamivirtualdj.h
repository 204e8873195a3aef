#pragma once

#include "tracks/filatema.h"
#include "vdj/library/mivirtualdj.h"

#include <QCoroTask>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class ListaTemas;
class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QToolButton;

// "Mi VirtualDJ": the DJ's own VirtualDJ library, searched as they type (the newest search wins),
// filtered by kind and ordered, re-read on demand; when no library was found, a panel to point at it.
class VistaMiVirtualDJ : public QWidget
{
    Q_OBJECT
public:
    // The most tracks fetched and drawn.
    static constexpr int kLimite = 300;
    using Buscador = std::function<QCoro::Task<QPair<QList<Tema>, qint64>>(QString, FiltroVDJ, OrdenVDJ, int)>;

    explicit VistaMiVirtualDJ(MiVirtualDJ& m = MiVirtualDJ::shared(), QWidget* parent = nullptr,
                              const ModelosFila& modelos = ModelosFila::delPrograma());
    ~VistaMiVirtualDJ() override;

    // Where searches go: the model's, unless a test puts its own.
    Buscador buscador;

    const QString& q() const { return m_q; }
    void setQ(const QString& q);
    // The stored filter and order, as written (unknown values are searched as "todo"/"artista").
    QString filtro() const;
    QString orden() const;

    const QList<Tema>& temas() const { return m_temas; }
    qint64 cuantos() const { return m_cuantos; }
    bool cargando() const { return m_cargando; }
    QString subtitulo() const;
    QString vacio() const;
    bool muestraSinBase() const;

    ListaTemas* lista() const { return m_lista; }
    QLineEdit* campo() const { return m_campo; }
    QToolButton* botonBorrar() const { return m_borrar; }
    QPushButton* botonReleer() const { return m_releer; }
    QLabel* etiquetaTrabajo() const { return m_trabajo; }
    QWidget* panelSinBase() const { return m_sinBase; }
    QPushButton* botonEscoger() const { return m_escoger; }
    QComboBox* selectorOrden() const { return m_orden; }
    QPushButton* botonFiltro(const QString& valor) const;

Q_SIGNALS:
    // A search's result is the one shown.
    void buscada();

protected:
    void showEvent(QShowEvent* evento) override;
    void changeEvent(QEvent* evento) override;

private:
    static QCoro::Task<> correr(QPointer<VistaMiVirtualDJ> vista, quint64 vuelta, QString texto);
    // The search's identity changed: the running one is dropped and a new one starts.
    void reiniciar();
    void actualizar();
    void traducir();

    MiVirtualDJ& m_m;
    QString m_q;
    QList<Tema> m_temas;
    qint64 m_cuantos = 0;
    bool m_cargando = true;
    bool m_mostrada = false;
    quint64 m_vuelta = 0;

    QLineEdit* m_campo = nullptr;
    QToolButton* m_borrar = nullptr;
    QButtonGroup* m_filtros = nullptr;
    QLabel* m_etiquetaOrden = nullptr;
    QComboBox* m_orden = nullptr;
    QProgressBar* m_progreso = nullptr;
    QLabel* m_trabajo = nullptr;
    QPushButton* m_releer = nullptr;
    QStackedWidget* m_cuerpo = nullptr;
    ListaTemas* m_lista = nullptr;
    QWidget* m_sinBase = nullptr;
    QLabel* m_sinBaseTitulo = nullptr;
    QLabel* m_sinBaseTexto = nullptr;
    QPushButton* m_escoger = nullptr;
    QLabel* m_sinBaseNota = nullptr;
};
