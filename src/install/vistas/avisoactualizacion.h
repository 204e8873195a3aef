#pragma once

#include <QString>
#include <QWidget>

class Actualizador;
class QPushButton;

// The update notice in the main window's toolbar: once a new version is ready, a button that puts it
// in place and restarts; where this copy cannot replace itself, the same button opens the download
// page. Nothing shows before that. Where the toolbar is short of room (the window's least width, a
// long language) the button says only the version, and its tooltip the rest.
class AvisoActualizacion : public QWidget
{
    Q_OBJECT
public:
    explicit AvisoActualizacion(Actualizador& act, QWidget* parent = nullptr);
    explicit AvisoActualizacion(QWidget* parent = nullptr);

    QPushButton* boton() const { return m_boton; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    void poner();
    // The whole text when the button has room for it, else the short one.
    void elegirTexto();
    int anchoPara(const QString& texto) const;

    Actualizador& m_act;
    QPushButton* m_boton;
    QString m_largo;
    QString m_corto;
    QString m_ayuda;
};
