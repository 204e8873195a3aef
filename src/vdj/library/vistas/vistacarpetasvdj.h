#pragma once

#include "records/grupoexplorar.h"
#include "vdj/bridge/puentevdj.h"
#include "vdj/library/carpetasvdj.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

// The window's content: which of the service's folders the booth plugin shows under «Vireluna» in
// VirtualDJ's browser. The member edits a working copy of the choice, sees it as VirtualDJ will show
// it, and saves it (or goes back to everything) through the model.
class VistaCarpetasVDJ : public QWidget
{
    Q_OBJECT
public:
    VistaCarpetasVDJ(std::function<void()> cerrar, CarpetasVDJ& m = CarpetasVDJ::shared(),
                     PuenteVDJ& p = PuenteVDJ::shared(), QWidget* parent = nullptr);
    ~VistaCarpetasVDJ() override;

    // The choice of everything: every group on (but the two new-music sections), all genres, no
    // stores.
    static SeleccionVDJ todo();

    const SeleccionVDJ& b() const { return m_b; }
    bool listo() const { return m_listo; }
    bool guardando() const { return m_guardando; }

    // --- What the member's controls do to the working copy ---------------------------------------
    void ponerTodo();
    void ponerNada();
    void ponerPorDefecto();
    bool interruptor(const QString& clave) const;
    void setInterruptor(const QString& clave, bool on);
    void grupo(int indice, bool on);
    QStringList todosLosGeneros(bool video) const;
    bool genero(const QString& id, bool video) const;
    void setGenero(const QString& id, bool video, bool on);
    void seccion(const SeccionGenerosVDJ& s, bool video, bool on);
    void generosTodos(bool video);
    void generosNinguno(bool video);
    const QString& secTienda() const { return m_secTienda; }
    void setSecTienda(const QString& sec);
    const QString& buscaTienda() const { return m_buscaTienda; }
    void setBuscaTienda(const QString& texto);
    QList<GrupoExplorar> tiendasVisibles() const;
    bool tienda(const GrupoExplorar& t) const;
    void setTienda(const GrupoExplorar& t, bool on);
    void tiendasNinguna();
    QString textoEscogidas() const;
    std::optional<QString> avisoVersion() const;

    // --- The preview and the footer ------------------------------------------------------------------
    QList<CarpetaArbol> entradas() const;
    QString lineaCuenta() const;
    QString aviso() const;
    void guardar();
    void comoSiempre();

    QPushButton* botonGuardar() const { return m_guardar; }
    QPushButton* botonCancelar() const { return m_cancelar; }
    QPushButton* botonComoSiempre() const { return m_comoSiempre; }
    QLabel* etiquetaAviso() const { return m_aviso; }
    QLabel* etiquetaCuenta() const { return m_cuenta; }
    QWidget* previa() const { return m_previa; }
    QWidget* izquierda() const { return m_izquierda; }

Q_SIGNALS:
    // The working copy was filled from the model.
    void lista();

protected:
    void showEvent(QShowEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;

private:
    QCoro::Task<> llenar();
    QCoro::Task<> guardarCon(std::optional<SeleccionVDJ> s);
    void construir();
    void construirGeneros();
    void construirVideo();
    // One header row and checkbox grid per genre section of the kind.
    void seccionesGeneros(QWidget* cuerpo, QVBoxLayout* v, bool video);
    void construirTiendas();
    void construirPrevia();
    // The checkboxes follow the working copy; the preview is drawn again.
    void sincronizar();
    void verAvisoVersion();
    void cambiar(const std::function<void(SeleccionVDJ&)>& f);
    void guardarGeneros(QStringList lista, bool video);
    QWidget* caja(const QString& titulo, const std::function<void()>& todos, const std::function<void()>& ninguno,
                  QWidget* contenido);
    QCheckBox* casilla(const QString& texto, std::optional<qint64> cuenta, std::function<bool()> leer,
                       std::function<void(bool)> escribir, QWidget* padre);
    int columnas(int minimo) const;

    std::function<void()> m_cerrar;
    CarpetasVDJ& m_m;
    PuenteVDJ& m_p;
    SeleccionVDJ m_b;
    bool m_listo = false;
    bool m_guardando = false;
    bool m_empezada = false;
    QString m_secTienda = QStringLiteral("latino");
    QString m_buscaTienda;

    struct Enlace
    {
        QPointer<QCheckBox> casilla;
        std::function<bool()> leer;
    };
    std::vector<Enlace> m_enlaces;

    QScrollArea* m_scroll = nullptr;
    QWidget* m_izquierda = nullptr;
    QLabel* m_avisoVersion = nullptr;
    QWidget* m_generosCuerpo = nullptr;
    QWidget* m_video = nullptr;
    QWidget* m_videoCuerpo = nullptr;
    QWidget* m_tiendasCuerpo = nullptr;
    QLabel* m_escogidas = nullptr;
    QLineEdit* m_buscar = nullptr;
    QList<QPushButton*> m_secciones;
    QLabel* m_cuenta = nullptr;
    QWidget* m_previa = nullptr;
    QVBoxLayout* m_previaFilas = nullptr;
    QLabel* m_aviso = nullptr;
    QPushButton* m_comoSiempre = nullptr;
    QPushButton* m_cancelar = nullptr;
    QPushButton* m_guardar = nullptr;
};

// The one browser-folders window.
namespace VentanaCarpetasVDJ {
// Opens the window, or brings the open one forward with its unsaved changes.
void abrir();
// The same over models of its own (tests).
void abrir(CarpetasVDJ& m, PuenteVDJ& p);
// The open window, if any.
QWidget* ventana();
} // namespace VentanaCarpetasVDJ
