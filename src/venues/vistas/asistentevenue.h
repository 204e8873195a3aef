#pragma once

#include "venues/vistas/formavenue.h"

class Perfil;
class QCheckBox;
class QLabel;
class QPushButton;

// The six steps that set up a new venue, one editor section each; every "Siguiente" saves the whole
// profile, so the venue exists on the service from the first step. Ends on how the public page and
// the directory card look, with the QR, and can make the venue the active one.
class AsistenteVenue : public FormaVenue
{
    Q_OBJECT
public:
    AsistenteVenue(Venues& venues, Regiones& regiones, Catalogo& catalogo, Avisos& avisos, Perfil& dj,
                   QWidget* parent = nullptr, CargadorImagenes* cargador = nullptr);
    ~AsistenteVenue() override;

    static constexpr int kPasos = 6;

    // 0 to 5 the steps, 6 the final screen.
    int paso() const { return m_paso; }

    QCoro::Task<> siguiente();
    // Escape and "Cancelar" close only on the first step; the final screen closes through "Listo".
    void reject() override;

private:
    void irA(int paso);
    void refrescar();
    void setGuardando(bool v);
    void listo();
    QWidget* pantallaFinal();

    Perfil& m_dj;
    int m_paso = 0;

    QLabel* m_guardado;
    QList<QWidget*> m_pasos;
    QWidget* m_final = nullptr;
    QPushButton* m_atras;
    QPushButton* m_luego;
    QPushButton* m_principal;
    QCheckBox* m_activar;
};
