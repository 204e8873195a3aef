#pragma once

#include "community/registrosdjs.h"

#include <QCoroTask>
#include <QStringList>
#include <QToolButton>
#include <QWidget>

#include <optional>

class AreaDJs;
class CargadorImagenes;
class Navegacion;
class QLabel;
class QPushButton;

// The key a DJ is opened and followed by: the slug, else the DJ's number in decimal.
QString claveDJ(const DJMini& d);
// Whether a service's address may be offered as a link or a button (http or https with a host).
bool direccionValida(const QString& direccion);

// One member DJ: photo, name, place, counts and a follow button; a click elsewhere opens the DJ's
// profile. The follow state is the card's own: it changes at once, takes the service's answer and
// goes back when none comes; of quick taps, only the latest one's answer counts.
class TarjetaDJMini : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kAncho = 150;

    TarjetaDJMini(const DJMini& d, const std::optional<QString>& cuando, AreaDJs& a, Navegacion& nav,
                  QWidget* parent = nullptr);
    explicit TarjetaDJMini(const DJMini& d, const std::optional<QString>& cuando = std::nullopt,
                           QWidget* parent = nullptr);

    const DJMini& dj() const { return m_d; }
    bool sigo() const { return m_sigo; }
    QPushButton* botonSeguir() const { return m_seguir; }
    // "1 playlist · 1 seguidor".
    static QString cuentas(const DJMini& d);

    void seguir();

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;

private:
    void mostrarSigo();
    QCoro::Task<> pedirSeguir(bool quiero, quint64 vez);

    AreaDJs& m_a;
    Navegacion& m_nav;
    DJMini m_d;
    bool m_sigo;
    quint64 m_vez = 0;
    QPushButton* m_seguir;
};

// A shared playlist's covers: none → the list symbol; one to three → the first alone; four or more →
// the first four in a 2 × 2 square. The side is the width it is given.
class MosaicoDJ : public QWidget
{
    Q_OBJECT
public:
    explicit MosaicoDJ(const QStringList& portadas, QWidget* parent = nullptr, CargadorImagenes* cargador = nullptr);

    const QStringList& portadas() const { return m_portadas; }
    // The covers drawn, in reading order.
    static QStringList mostradas(const QStringList& portadas);

    QSize sizeHint() const override { return {164, 164}; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int ancho) const override { return ancho; }

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    CargadorImagenes& m_cargador;
    QStringList m_portadas;
};

// One shared playlist: its covers, name, owner and size; a click opens it.
class TarjetaPlaylistDJ : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kAncho = 164;

    TarjetaPlaylistDJ(const PlaylistDJ& p, Navegacion& nav, QWidget* parent = nullptr);
    explicit TarjetaPlaylistDJ(const PlaylistDJ& p, QWidget* parent = nullptr);

    const PlaylistDJ& playlist() const { return m_p; }
    // "12 canciones", with " · nueva" or " · actualizada" for a feed's entry.
    static QString tamano(const PlaylistDJ& p);

protected:
    void mouseReleaseEvent(QMouseEvent* evento) override;

private:
    Navegacion& m_nav;
    PlaylistDJ m_p;
};

// One coming night of a DJ: when (or that it is on now), where, and the reminder.
class FilaNoche : public QWidget
{
    Q_OBJECT
public:
    FilaNoche(const NocheDJ& n, bool conDJ, QWidget* parent = nullptr);

    const NocheDJ& noche() const { return m_n; }
    // The DJ (with `conDJ`), the venue and the town that are given, joined by " · ".
    static QString lugar(const NocheDJ& n, bool conDJ);

private:
    NocheDJ m_n;
};

// "Reportar": a DJ's profile ("perfil") or a shared playlist ("playlist") to the moderators, for one
// of five reasons; sent at once, with no text and no confirmation.
class MenuReportar : public QToolButton
{
    Q_OBJECT
public:
    MenuReportar(const QString& tipo, const QString& id, AreaDJs& a, QWidget* parent = nullptr);
    MenuReportar(const QString& tipo, const QString& id, QWidget* parent = nullptr);

    struct Motivo
    {
        const char* clave;
        const char* texto;
    };
    static const QList<Motivo>& motivos();

    const QString& tipo() const { return m_tipo; }
    const QString& id() const { return m_id; }

private:
    AreaDJs& m_a;
    QString m_tipo;
    QString m_id;
};
