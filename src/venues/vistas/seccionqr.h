#pragma once

#include <QWidget>

class Avisos;
class CopiaPerfil;
class QLabel;
class QPushButton;
class VistaQR;

// The QR of the venue's request page for the tables, its short address, and copying the address,
// saving the QR as a PNG to print and opening the page. Reads the host's copy; changes nothing.
// Until the service gives the venue its address there is no code: a line says it comes with the
// address, and the three buttons wait for it.
class SeccionQR : public QWidget
{
    Q_OBJECT
public:
    explicit SeccionQR(CopiaPerfil& p, QWidget* parent = nullptr);
    SeccionQR(CopiaPerfil& p, Avisos& avisos, QWidget* parent = nullptr);
    ~SeccionQR() override;

    // The file name proposed for the saved QR: "QR <label>.png", a "/" of the label made "-" so that
    // it stays one name.
    static QString nombreArchivo(const QString& etiqueta);
    // The quiet zone printed around the code, in modules: without it a code on a dark table may not
    // scan.
    static constexpr int kMargenModulos = 4;

    VistaQR* qr() const { return m_qr; }
    // Shown in place of the code while the venue has no address.
    QLabel* esperaDireccion() const { return m_espera; }
    QLabel* direccionCorta() const { return m_corta; }
    QLabel* notaEtiqueta() const { return m_nota; }
    QPushButton* botonCopiar() const { return m_copiar; }
    QPushButton* botonGuardar() const { return m_guardar; }
    QPushButton* botonAbrir() const { return m_abrir; }

private:
    void refrescar();
    void copiar();
    void guardarQR();
    void abrir();

    CopiaPerfil& m_p;
    Avisos& m_avisos;
    VistaQR* m_qr;
    QLabel* m_espera;
    QLabel* m_corta;
    QLabel* m_nota;
    QPushButton* m_copiar;
    QPushButton* m_guardar;
    QPushButton* m_abrir;
};
