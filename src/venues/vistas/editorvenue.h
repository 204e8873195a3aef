#pragma once

#include "venues/copiaperfil.h"
#include "venues/vistas/hojamarco.h"

#include <QCoroTask>
#include <QMessageBox>
#include <QPointer>
#include <QStringList>

class Avisos;
class CargadorImagenes;
class Catalogo;
class QLabel;
class QPushButton;
class QTabBar;
class QWidget;
class Regiones;
class Venues;

// The sheet that edits one venue profile (or the DJ's own) after it exists: a working copy spread
// over four tabs of sections, "Guardar" sending the whole copy, and for a real venue pausing,
// reactivating and deleting, which act on the service at once. Closing drops what was not saved.
class EditorVenue : public HojaMarco
{
    Q_OBJECT
public:
    EditorVenue(const PerfilVenue& perfil, Venues& venues, Regiones& regiones, Catalogo& catalogo, Avisos& avisos,
                QWidget* parent = nullptr, CargadorImagenes* cargador = nullptr);
    ~EditorVenue() override;

    CopiaPerfil& copia() { return m_p; }
    // "general", "noches", "peticiones" or "extras".
    QString parte() const;
    void setParte(const QString& parte);
    bool guardando() const { return m_guardando; }
    const QStringList& avisos() const { return m_avisos; }
    QPushButton* botonGuardar() const { return m_guardar; }
    QMessageBox* preguntaBorrar() const { return m_borrar; }

    QCoro::Task<> guardar();
    void pausar(bool pausado);
    void preguntarBorrar();

private:
    void refrescar();
    void setGuardando(bool v);
    void mostrarAvisos(const QStringList& avisos);
    QWidget* paginaGeneral();

    Venues& m_venues;
    Regiones& m_regiones;
    Catalogo& m_catalogo;
    Avisos& m_notas;
    CargadorImagenes* m_cargador;
    CopiaPerfil m_p;
    bool m_guardando = false;
    QStringList m_avisos;

    QLabel* m_pendientes;
    QTabBar* m_tabs;
    QWidget* m_paginas;
    QWidget* m_listaAvisos;
    QLabel* m_pausaTexto = nullptr;
    QPushButton* m_pausar = nullptr;
    QPushButton* m_reactivar = nullptr;
    QPushButton* m_guardar;
    QPointer<QMessageBox> m_borrar;
};
