#pragma once

#include "tracks/filatema.h"

#include "app/navegacion.h"
#include "catalogue/catalogo.h"
#include "catalogue/descargas.h"
#include "records/tema.h"

#include <QMessageBox>
#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class ListaTemas;
class QLabel;
class QPushButton;

// The screen of one folder of the pool: a pool folder, a DJ's shared folder ("@dj:") or a crate
// ("@crate:"). It loads the folder's tracks into a track list; DJ folders and crates can be copied
// into the member's playlists, and the member's own crates deleted after a confirmation.
class VistaCarpeta : public QWidget
{
    Q_OBJECT
public:
    // The most tracks a folder shows.
    static constexpr qint64 kLimite = 500;

    explicit VistaCarpeta(const Catalogo::Carpeta& carpeta, QWidget* parent = nullptr,
                          Catalogo& catalogo = Catalogo::shared(), Descargas& descargas = Descargas::shared(),
                          Navegacion& navegacion = Navegacion::shared(),
                          const ModelosFila& modelos = ModelosFila::delPrograma());
    ~VistaCarpeta() override;

    const Catalogo::Carpeta& carpeta() const { return m_carpeta; }
    // Another folder: with another id the tracks load again; with the same id they stay.
    void setCarpeta(const Catalogo::Carpeta& carpeta);

    const QList<Tema>& temas() const { return m_temas; }
    bool cargando() const { return m_cargando; }
    bool confirmar() const { return m_confirmacion != nullptr; }

    ListaTemas* lista() const { return m_lista; }
    // The header line (DJ folders and crates only) and its buttons.
    QWidget* cabecera() const { return m_cabecera; }
    QLabel* etiquetaDJ() const { return m_dj; }
    QPushButton* botonGuardar() const { return m_guardar; }
    QPushButton* botonBorrar() const { return m_borrar; }
    // The delete confirmation while it shows.
    QMessageBox* confirmacion() const { return m_confirmacion; }

    static bool esCrate(const QString& id);
    static bool esDeDJ(const QString& id);
    // The name the saved playlist takes: "<dj> - <nombre>" for a DJ's folder, else the folder's name.
    static QString nombrePlaylist(const Catalogo::Carpeta& carpeta);

    void guardarComoPlaylist();
    // Opens the delete confirmation.
    void pedirBorrado();

Q_SIGNALS:
    // A load ended and its tracks are the ones shown.
    void cargada();

protected:
    void showEvent(QShowEvent* evento) override;
    void changeEvent(QEvent* evento) override;

private:
    QCoro::Task<> cargar();
    void actualizarCabecera();
    void actualizarLista();
    void borrarConfirmado(const Catalogo::Carpeta& crate);

    Catalogo::Carpeta m_carpeta;
    Catalogo& m_catalogo;
    Descargas& m_descargas;
    Navegacion& m_navegacion;

    QList<Tema> m_temas;
    bool m_cargando = true;
    bool m_mostrada = false;
    // Each load takes the next number; a load that is no longer the last one drops its answer.
    quint64 m_generacion = 0;

    QWidget* m_cabecera;
    QLabel* m_iconoDJ;
    QLabel* m_dj;
    QPushButton* m_guardar;
    QPushButton* m_borrar;
    ListaTemas* m_lista;
    QPointer<QMessageBox> m_confirmacion;
};
