#pragma once

#include "venues/copiaperfil.h"
#include "venues/vistas/hojamarco.h"

#include <QCoroTask>
#include <QStringList>

class Avisos;
class CargadorImagenes;
class Catalogo;
class Perfil;
class QCheckBox;
class QLabel;
class QPushButton;
class QWidget;
class Regiones;
class Venues;

// The six steps that set up a new venue, one editor section each; every "Siguiente" saves the whole
// profile, so the venue exists on the service from the first step. Ends on how the public page and
// the directory card look, with the QR, and can make the venue the active one.
class AsistenteVenue : public HojaMarco
{
    Q_OBJECT
public:
    AsistenteVenue(Venues& venues, Regiones& regiones, Catalogo& catalogo, Avisos& avisos, Perfil& dj,
                   QWidget* parent = nullptr, CargadorImagenes* cargador = nullptr);
    ~AsistenteVenue() override;

    static constexpr int kPasos = 6;

    CopiaPerfil& copia() { return m_p; }
    // 0 to 5 the steps, 6 the final screen.
    int paso() const { return m_paso; }
    bool guardando() const { return m_guardando; }
    const QStringList& avisos() const { return m_avisos; }

    QCoro::Task<> siguiente();
    // Escape and "Cancelar" close only on the first step; the final screen closes through "Listo".
    void reject() override;

private:
    void irA(int paso);
    void refrescar();
    void setGuardando(bool v);
    void mostrarAvisos(const QStringList& avisos);
    void listo();
    QWidget* pantallaFinal();

    Venues& m_venues;
    Regiones& m_regiones;
    Catalogo& m_catalogo;
    Avisos& m_notas;
    Perfil& m_dj;
    CargadorImagenes* m_cargador;
    CopiaPerfil m_p;
    int m_paso = 0;
    bool m_guardando = false;
    QStringList m_avisos;

    QLabel* m_guardado;
    QWidget* m_paginas;
    QList<QWidget*> m_pasos;
    QWidget* m_final = nullptr;
    QWidget* m_listaAvisos;
    QPushButton* m_atras;
    QPushButton* m_luego;
    QPushButton* m_principal;
    QCheckBox* m_activar;
};
