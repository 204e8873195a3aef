#pragma once

#include <QDialog>
#include <QSize>

class QHBoxLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

// The frame the DJ card's and the venue nights' sheets share, at a fixed size: a header row with the
// bold title, a divider, the body, a divider, and a footer whose "Cerrar" is bound to Escape. A
// sheet that saves adds its main button, which Return presses.
class HojaMarco : public QDialog
{
    Q_OBJECT
public:
    HojaMarco(const QString& titulo, QSize tamano, QWidget* parent = nullptr);

    QLabel* titulo() const { return m_titulo; }
    // After the title, before the row's flexible space.
    QHBoxLayout* cabecera() const { return m_cabecera; }
    // After the row's flexible space, at its trailing end.
    QHBoxLayout* cabeceraFin() const { return m_cabeceraFin; }
    // Replaces what the body shows; the frame takes it.
    void ponerCuerpo(QWidget* cuerpo);
    QWidget* cuerpo() const { return m_cuerpo; }
    // Before the footer's flexible space.
    QHBoxLayout* pie() const { return m_pie; }
    QPushButton* cerrar() const { return m_cerrar; }
    // The main button, after "Cerrar": tinted with the pool colour, pressed by Return while enabled.
    QPushButton* agregarPrincipal(const QString& texto);
    // A plain button after "Cerrar" (and before the main one, when added first).
    QPushButton* agregarBoton(const QString& texto);

    // A page with a busy bar ("cargando") in its middle, shown while a sheet's first load runs.
    static QWidget* paginaEspera(QWidget* padre);
    // A body that scrolls up and down ("forma"); `forma` receives the column its rows go in.
    static QScrollArea* deslizable(QWidget* padre, QVBoxLayout*& forma, int espacio);

private:
    QVBoxLayout* m_columna;
    QLabel* m_titulo;
    QHBoxLayout* m_cabecera;
    QHBoxLayout* m_cabeceraFin;
    QWidget* m_cuerpo = nullptr;
    QHBoxLayout* m_pie;
    QHBoxLayout* m_botones;
    QPushButton* m_cerrar;
};
