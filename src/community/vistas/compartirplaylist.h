#pragma once

#include <QCoroTask>
#include <QString>
#include <QWidget>

class AreaDJs;
class Avisos;
class Navegacion;
class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;

// The strip at the foot of the header of one of the member's playlists that shares it on their
// public DJ profile: the switch, and while shared the order flag, its counts, its link and what
// keeps it from being seen. Everything it shows is the community model's stored state: the switch
// moves when the service's answer is stored, never on the click.
class CompartirPlaylist : public QWidget
{
    Q_OBJECT
public:
    CompartirPlaylist(const QString& id, AreaDJs& a, Navegacion& nav, Avisos& avisos, QWidget* parent = nullptr);
    explicit CompartirPlaylist(const QString& id, QWidget* parent = nullptr);

    const QString& id() const { return m_id; }
    bool trabajando() const { return m_trabajando; }

    // The switch set to `v`, and the order flag.
    void compartir(bool v);
    void ordenImporta(bool v);
    void copiarEnlace();

protected:
    void showEvent(QShowEvent* evento) override;

private:
    QCoro::Task<> cargar();
    QCoro::Task<> pedirCompartir(bool v);
    void mostrar();

    AreaDJs& m_a;
    Navegacion& m_nav;
    Avisos& m_avisos;
    QString m_id;
    bool m_trabajando = false;

    QCheckBox* m_interruptor;
    QCheckBox* m_orden;
    QLabel* m_cuentas;
    QPushButton* m_copiar;
    QPushButton* m_abrir;
    QLabel* m_oculta;
    QPushButton* m_activar;
    QProgressBar* m_rueda;
};
