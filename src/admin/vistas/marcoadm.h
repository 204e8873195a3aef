#pragma once

#include <QString>
#include <QWidget>

class Admin;
class CabeceraAdm;
class CargaAdm;
class QLabel;
class QProgressBar;
class QScrollArea;
class QVBoxLayout;

// The frame of every staff screen: a scrolling column with the header, the line of a failed load,
// the loading indicator and the screen's own blocks. It loads the screen when it is shown and on
// "Actualizar"; its loads go through carga(), so the newest wins and a failure keeps what showed.
class MarcoAdm : public QWidget
{
    Q_OBJECT
public:
    MarcoAdm(Admin& adm, const QString& titulo, QWidget* parent = nullptr, int espacio = 14);

    Admin& adm() const { return m_adm; }
    CargaAdm& carga() const { return *m_carga; }
    CabeceraAdm* cabecera() const { return m_cabecera; }
    QLabel* lineaFallo() const { return m_fallo; }
    QProgressBar* indicador() const { return m_indicador; }
    QScrollArea* desplazamiento() const { return m_desplazar; }

    // The bold title over a table of a staff screen, shown as written.
    static QLabel* tituloSeccion(const QString& texto, QWidget* padre);

protected:
    // Starts one load of the screen.
    virtual void recargar() = 0;
    // The screen's blocks go here, under the indicator.
    QVBoxLayout* cuerpo() const { return m_cuerpo; }
    // The screen also reloads at each minute of the staff poll while it shows.
    void seguirTic();
    void showEvent(QShowEvent* evento) override;

private:
    Admin& m_adm;
    CargaAdm* m_carga;
    QScrollArea* m_desplazar;
    CabeceraAdm* m_cabecera;
    QLabel* m_fallo;
    QProgressBar* m_indicador;
    QVBoxLayout* m_cuerpo;
};
