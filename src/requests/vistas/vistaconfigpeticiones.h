#pragma once

#include "requests/configpeticiones.h"

#include <QCoroTask>
#include <QDialog>
#include <QPointer>
#include <QStringList>

#include <array>
#include <optional>

class Avisos;
class Peticiones;
class Preferencias;
class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTimer;
class QVBoxLayout;
class QWidget;

// The form of the public request page's settings and of this computer's QR and karaoke switches.
// Each opening edits a fresh copy of the model's settings, which go to the service only with
// "Guardar"; this computer's switches act at once. A save outlives the sheet: its outcome reaches the
// model, karaoke mode and the note even when the sheet was closed meanwhile.
class VistaConfigPeticiones : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kAncho = 560;
    static constexpr int kAlto = 640;

    explicit VistaConfigPeticiones(QWidget* parent = nullptr);
    VistaConfigPeticiones(Peticiones& pet, Preferencias& preferencias, Avisos& avisos, QWidget* parent = nullptr);
    ~VistaConfigPeticiones() override;

    // Saves the edited copy; an amount or minimum that does not read stops it with a remark.
    void guardar();
    bool guardando() const { return m_guardando; }
    // The remarks of the last save, or why it did not leave.
    const QStringList& avisos() const { return m_avisos; }

    // An amount as the DJ types it: without "$", "," as the decimal point, spaces and tabs around it
    // trimmed when `recortar`. Nothing when it is not one finite number, or when a comma stands
    // before exactly three digits ("1,000" is a thousand somewhere, one elsewhere).
    static std::optional<double> leerMonto(QString texto, bool recortar);

protected:
    void showEvent(QShowEvent* evento) override;
    void hideEvent(QHideEvent* evento) override;

private:
    void cargar();
    ConfigPeticiones copia() const;
    void verModo();
    void verPaypal();
    void verKaraoke();
    void verGuardar();
    void ponerAvisos(const QStringList& avisos);
    static QCoro::Task<> mandar(QPointer<VistaConfigPeticiones> yo, Peticiones& pet, Avisos& notas,
                                ConfigPeticiones c);

    Peticiones& m_pet;
    Preferencias& m_pref;
    Avisos& m_notas;
    ConfigPeticiones m_c;
    bool m_guardando = false;
    QStringList m_avisos;

    QLineEdit* m_bienvenida;
    QCheckBox* m_musica;
    QCheckBox* m_karaoke;
    QLineEdit* m_termina;
    QLineEdit* m_empieza;
    QDoubleSpinBox* m_promKaraoke;
    QDoubleSpinBox* m_promMusica;
    QDoubleSpinBox* m_margen;
    QCheckBox* m_musicaLlena;
    QCheckBox* m_propinas;
    QLineEdit* m_paypal;
    QLabel* m_ayudaPaypal;
    QLineEdit* m_ath;
    QSpinBox* m_athMinutos;
    std::array<QLineEdit*, 3> m_montos{};
    QCheckBox* m_otroMonto;
    QComboBox* m_modo;
    QWidget* m_conPropina;
    QWidget* m_filaMinimo;
    QLineEdit* m_minimo;
    QLabel* m_ayudaModo;
    QLabel* m_sinPaypal;
    QCheckBox* m_qr;
    QCheckBox* m_modoKaraoke;
    QCheckBox* m_voz;
    QLineEdit* m_vozTexto;
    QLabel* m_nombreVoz;
    QPushButton* m_probar;
    QPushButton* m_callar;
    QWidget* m_seccionAvisos;
    QVBoxLayout* m_listaAvisos;
    QPushButton* m_cerrar;
    QPushButton* m_guardar;
    // The karaoke mode tells no change of its voice: it is looked at while the sheet shows.
    QTimer* m_mirarVoz;
};
