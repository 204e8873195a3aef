#pragma once

#include <QCoroTask>
#include <QWidget>

class CargadorImagenes;
class CopiaPerfil;
class LogoRemoto;
class QCheckBox;
class QLineEdit;
class QPushButton;
class Venues;

// The venue's name (real venues only) and its logo: the box, the upload, "Quitar" and whether the
// public page and the external screen show it. Edits the host's copy; one upload at a time. After an
// upload only the logo and its switch are written, so what the DJ typed meanwhile stays.
class SeccionNombreLogo : public QWidget
{
    Q_OBJECT
public:
    explicit SeccionNombreLogo(CopiaPerfil& p, QWidget* parent = nullptr);
    SeccionNombreLogo(CopiaPerfil& p, Venues& venues, QWidget* parent = nullptr, CargadorImagenes* cargador = nullptr);
    ~SeccionNombreLogo() override;

    bool subiendo() const { return m_subiendo; }

    QLineEdit* campoNombre() const { return m_nombre; }
    QPushButton* botonSubir() const { return m_subir; }
    QPushButton* botonQuitar() const { return m_quitar; }
    QCheckBox* interruptorLogo() const { return m_usar; }
    LogoRemoto* caja() const { return m_caja; }

Q_SIGNALS:
    // An upload started or ended.
    void subiendoChanged();

private:
    void refrescar();
    void setSubiendo(bool v);
    QCoro::Task<> subir();

    CopiaPerfil& m_p;
    Venues& m_venues;
    bool m_subiendo = false;
    QWidget* m_filaNombre;
    QLineEdit* m_nombre;
    LogoRemoto* m_caja;
    QPushButton* m_subir;
    QPushButton* m_quitar;
    QCheckBox* m_usar;
};
