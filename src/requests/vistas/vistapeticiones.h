#pragma once

#include "base/vecino.h"
#include "requests/peticion.h"
#include "tracks/filatema.h"

#include <QDateTime>
#include <QPointer>
#include <QScrollArea>
#include <QString>

#include <optional>

class Avisos;
class Catalogo;
struct HorarioNoche;
class Peticiones;
class Pieza;
class Preferencias;
class QDialog;
class QLabel;
class QMessageBox;
class QVBoxLayout;
struct VecinosPeticiones;

// The DJ's desk for the night's song requests, one scrolling column of sections: the header (the
// page's switch, its address and QR, tonight's schedule and the settings), the singer on stage in
// karaoke mode, the tips, and the new, queued and attended requests. It keeps nothing of the
// requests: every section is drawn again from the model when it changes, and every control calls the
// model. Its own state (tips expanded, attended collapsed, the sheet open) starts afresh with each
// screen, so leaving the section and coming back starts from the beginning.
class VistaPeticiones : public QScrollArea
{
    Q_OBJECT
public:
    // Tips listed at most, names listed in the warning of who would not sing, and the QR's side.
    static constexpr int kPropinas = 30;
    static constexpr int kNombres = 6;
    static constexpr int kLadoQR = 150;
    // The QR of a closed page is drawn faded.
    static constexpr qreal kOpacidadCerrada = 0.35;

    explicit VistaPeticiones(QWidget* parent = nullptr);
    VistaPeticiones(Peticiones& pet, Preferencias& pref, Avisos& avisos, Catalogo& catalogo, const ModelosFila& modelos,
                    VecinosPeticiones& vecinos, QWidget* parent = nullptr);
    ~VistaPeticiones() override;

    bool verPropinas() const { return m_verPropinas; }
    void setVerPropinas(bool ver);
    bool verAtendidas() const { return m_verAtendidas; }
    void setVerAtendidas(bool ver);

    // The sheets and the confirmation the screen shows; each ends with its window.
    const std::optional<Peticion>& buscando() const { return m_buscando; }
    bool configurando() const { return !m_config.isNull(); }
    bool tarjeta() const { return !m_tarjeta.isNull(); }
    bool vaciar() const { return !m_vaciar.isNull(); }
    void buscar(const Peticion& p);
    void configurar();
    void abrirTarjeta();
    void preguntarVaciar();

    // Draws every section again from the model now. Changes of the model are gathered and drawn once
    // the event loop turns, so a control is never deleted under its own click.
    void reconstruir();

    // The header's status line: the open page with or without its closing time, or the closed one.
    // With no time of its own but the night's closing time (`conCierre`), the night's row gives that
    // time: the line only says the page is open.
    static QString textoEstado(bool abierto, const std::optional<QDateTime>& hasta, bool conCierre = false);
    // The tips' title row.
    static QString tituloPropinas(double noche, const QString& moneda, qint64 athPendientes);
    // Tonight's queue line and its karaoke-list notice (empty when there is none).
    static QString lineaFila(const HorarioNoche& h);
    static QString avisoLista(const HorarioNoche& h);
    // Who would not get to sing; empty when no one.
    static QString avisoNoCantaran(const HorarioNoche& h);
    // A time as the locale writes it short, without the date.
    static QString hora(const QDateTime& t);

protected:
    void showEvent(QShowEvent* evento) override;

private:
    void pedirReconstruir();
    QWidget* encabezado();
    QWidget* filaDeLaNoche();
    QWidget* cantandoAhora(const Peticion& p);
    QWidget* seccionPropinas();
    QWidget* filaPropina(const Propina& t);
    void seccionesDeTrabajo(QVBoxLayout* columna);
    QWidget* pieza(Vecino<Pieza>& cual, const char* nombre);
    QLabel* texto(const QString& t, qreal puntos, QWidget* padre, bool deFuera = false);

    Peticiones& m_pet;
    Preferencias& m_pref;
    Avisos& m_avisos;
    Catalogo& m_catalogo;
    ModelosFila m_modelos;
    VecinosPeticiones& m_vecinos;

    QWidget* m_cuerpo;
    QVBoxLayout* m_columna;
    bool m_pendiente = false;

    bool m_verPropinas = true;
    bool m_verAtendidas = false;
    std::optional<Peticion> m_buscando;
    QPointer<QDialog> m_buscar;
    QPointer<QDialog> m_config;
    QPointer<QDialog> m_tarjeta;
    QPointer<QMessageBox> m_vaciar;
};
