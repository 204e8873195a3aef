#pragma once

#include "venues/vistas/previavenue.h"

#include <QColor>
#include <QString>
#include <QStringList>

struct PerfilVenue;
class QLabel;
class QPushButton;
class QVBoxLayout;

// A small mock-up of the venue's public request page, as the public meets it: the logo when the
// venue shows it, the pin, the welcome, the nights, the specials and the links (never the Wi-Fi
// password). Read only; its one button opens the real page.
class VistaPreviaPagina : public PreviaVenue
{
    Q_OBJECT
public:
    explicit VistaPreviaPagina(CopiaPerfil& p, QWidget* parent = nullptr);
    VistaPreviaPagina(CopiaPerfil& p, Perfil& dj, QWidget* parent = nullptr, CargadorImagenes* cargador = nullptr);

    // The page's colour: the settings' colour when it is one, else the pool's.
    static QColor colorPagina(const PerfilVenue& p);
    // The title: the welcome, or "Pídele una canción a " and the DJ's name ("DJ …" without one).
    static QString titulo(const PerfilVenue& p, const QString& dj);
    // A night's line: its description, else its title, else its kind.
    static QString lineaNoche(const QString& texto, const QString& titulo, const QString& tipo);

    QLabel* pin() const { return m_pin; }
    QLabel* etiquetaTitulo() const { return m_titulo; }
    // The lines under the title, top to bottom, as shown (nights, specials, links).
    QStringList lineas() const;
    QLabel* especiales() const { return m_especiales; }
    QLabel* enlaces() const { return m_enlaces; }
    QPushButton* botonAbrir() const { return m_abrir; }

private:
    void refrescar() override;
    QColor fondo() const override;

    QLabel* m_pin;
    QLabel* m_titulo;
    QVBoxLayout* m_noches;
    QLabel* m_especiales;
    QLabel* m_enlaces;
    QPushButton* m_abrir;
};
