#pragma once

#include "venues/vistas/formavenue.h"

#include <QMessageBox>
#include <QPointer>

#include <memory>

class QLabel;
class QPushButton;
class QTabBar;

// The sheet that edits one venue profile (or the DJ's own) after it exists: a working copy spread
// over four tabs of sections, "Guardar" sending the whole copy, and for a real venue pausing,
// reactivating and deleting, which act on the service at once. Closing drops what was not saved.
class EditorVenue : public FormaVenue
{
    Q_OBJECT
public:
    EditorVenue(const PerfilVenue& perfil, Venues& venues, Regiones& regiones, Catalogo& catalogo, Avisos& avisos,
                QWidget* parent = nullptr, CargadorImagenes* cargador = nullptr);
    ~EditorVenue() override;

    // "general", "noches", "peticiones" or "extras".
    QString parte() const;
    void setParte(const QString& parte);
    QPushButton* botonGuardar() const { return m_guardar; }
    QMessageBox* preguntaBorrar() const { return m_borrar; }

    QCoro::Task<> guardar();
    void pausar(bool pausado);
    void preguntarBorrar();
    // Shares with the editors made from the same recipe whether the delete question is open: one
    // made again in a new language while it was asks it again, in the new language.
    void seguirPregunta(std::shared_ptr<bool> abierta);

private:
    void refrescar();
    void setGuardando(bool v);
    QWidget* paginaGeneral();

    QLabel* m_pendientes;
    QTabBar* m_tabs;
    QLabel* m_pausaTexto = nullptr;
    QPushButton* m_pausar = nullptr;
    QPushButton* m_reactivar = nullptr;
    QPushButton* m_guardar;
    QPointer<QMessageBox> m_borrar;
    std::shared_ptr<bool> m_preguntaAbierta;
};
