#pragma once

#include "venues/tarjetadj.h"
#include "venues/vistas/hojamarco.h"

#include <QCoroTask>
#include <QPointer>
#include <QStringList>

#include <chrono>
#include <optional>

class Avisos;
class CargadorImagenes;
class FotoTarjeta;
class QGraphicsOpacityEffect;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;
class TarjetaEstado;
class Venues;
class VistaQR;

// The sheet where the DJ edits the public card and takes its link out: the address and its QR (copy,
// save as PNG, open), the photo and style, the social links and WhatsApp, the hire form's link and
// the nights the public page lists. It edits a copy of the model's card, which reaches the service
// only with "Guardar"; a proposed slug is checked with the service as the DJ types.
class VistaTarjeta : public HojaMarco
{
    Q_OBJECT
public:
    static constexpr int kAncho = 660;
    static constexpr int kAlto = 700;
    // A slug is checked this long after the last change.
    static constexpr std::chrono::milliseconds kPausaRevision{450};

    explicit VistaTarjeta(QWidget* parent = nullptr);
    VistaTarjeta(TarjetaEstado& e, Venues& venues, Avisos& avisos, QWidget* parent = nullptr,
                 CargadorImagenes* cargador = nullptr);
    ~VistaTarjeta() override;

    // The edited copy.
    const TarjetaDJ& copia() const { return m_t; }
    // The copy differs from the model's card.
    bool sinGuardar() const;
    // The address shown and encoded: the service's own once the copy's slug is the saved one.
    QString enlace() const;
    const QString& slugMsg() const { return m_slugMsg; }
    // The last verdict on the slug: nothing to report, free, or not usable.
    const std::optional<bool>& slugLibre() const { return m_slugLibre; }
    bool guardando() const { return m_guardando; }
    bool subiendo() const { return m_subiendo; }
    // What the last save returned.
    const QStringList& avisos() const { return m_avisos; }
    bool puedeGuardar() const;

    void guardar();
    void copiarEnlace();
    void guardarQR();
    void abrirEnlace();
    void subirFoto();
    void usarFotoPerfil();

    // The form's parts, for the tests and the pictures.
    QLineEdit* campo(const char* nombre) const;

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void construir();
    QWidget* seccionEnlace(QVBoxLayout* forma, QWidget* padre);
    QWidget* seccionFoto(QVBoxLayout* forma, QWidget* padre);
    void seccionRedes(QVBoxLayout* forma, QWidget* padre);
    void seccionAgenda(QVBoxLayout* forma, QWidget* padre);
    // The copy into the fields, none of them reporting a change.
    void llenar();
    void tomarModelo();
    void editado();
    void programarRevision(const QString& texto);
    void revisarYa(const QString& texto);
    void limpiarVeredicto();
    void verTodo();
    void verAgenda();
    void verAvisos();
    static QCoro::Task<> abrir(QPointer<VistaTarjeta> yo, TarjetaEstado& e, quint64 apertura);
    static QCoro::Task<> revisar(QPointer<VistaTarjeta> yo, TarjetaEstado& e, quint64 turno, QString texto,
                                 bool esperar);
    static QCoro::Task<> mandar(QPointer<VistaTarjeta> yo, TarjetaEstado& e, Avisos& notas, TarjetaDJ t);
    static QCoro::Task<> subir(QPointer<VistaTarjeta> yo, Venues& venues, QString ruta);

    TarjetaEstado& m_e;
    Venues& m_venues;
    Avisos& m_notas;
    CargadorImagenes* m_cargador;

    TarjetaDJ m_t;
    QString m_slugMsg;
    std::optional<bool> m_slugLibre;
    // Moves with every check started or called off: an answer of an older one lands nowhere.
    quint64 m_turnoRevision = 0;
    bool m_guardando = false;
    bool m_subiendo = false;
    QStringList m_avisos;
    // The DJ changed the copy since the sheet opened: a load that returns then leaves it alone.
    bool m_tocada = false;
    // The last load got no card: the sheet says so and offers to try again instead of spinning.
    bool m_cargaFallida = false;
    quint64 m_apertura = 0;

    QLabel* m_enVivo;
    QStackedWidget* m_paginas;
    QLabel* m_base;
    QLineEdit* m_slug;
    QLabel* m_veredicto;
    VistaQR* m_qr;
    QGraphicsOpacityEffect* m_atenuar;
    QLabel* m_enlace;
    QLabel* m_ayudaEnlace;
    QPushButton* m_copiar;
    QPushButton* m_guardarQR;
    QPushButton* m_abrir;
    FotoTarjeta* m_foto;
    QLabel* m_ayudaFoto;
    QPushButton* m_subir;
    QPushButton* m_usarPerfil;
    QLineEdit* m_estilo;
    QLineEdit* m_instagram;
    QLineEdit* m_tiktok;
    QLineEdit* m_facebook;
    QLineEdit* m_soundcloud;
    QLineEdit* m_web;
    QLineEdit* m_whatsapp;
    QLineEdit* m_contratar;
    QWidget* m_agenda;
    QVBoxLayout* m_filasAgenda;
    QWidget* m_seccionAvisos;
    QVBoxLayout* m_listaAvisos;
    QLabel* m_sinGuardar;
    QPushButton* m_botonGuardar;
};
