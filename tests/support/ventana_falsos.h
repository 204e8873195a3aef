#pragma once

#include "base/reloj.h"
#include "catalogue/catalogo.h"
#include "window/vecinosventana.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QStringList>

#include <chrono>
#include <memory>

// The main window's neighbours as a test lends them. The later parts' fakes write what they were
// asked into the test's `hechos`, in order; their waits run on the installed clock and touch only
// that list after waiting, so a wait that ends after the window is gone lands safely.

// A piece of screen: a label named and written `nombre`, of a fixed size when one is given.
class PiezaFalsa final : public Pieza
{
public:
    explicit PiezaFalsa(const QString& nombre, QSize tamano = {}) : m_nombre(nombre), m_tamano(tamano) {}
    int hechas = 0;

    QWidget* crear() override
    {
        ++hechas;
        auto* l = new QLabel(m_nombre);
        l->setObjectName(m_nombre);
        if (m_tamano.isValid())
            l->setFixedSize(m_tamano);
        return l;
    }

private:
    QString m_nombre;
    QSize m_tamano;
};

// A sheet: an empty dialog.
class HojaFalsa final : public Hoja
{
public:
    int hechas = 0;
    QDialog* crear(QWidget* padre) override
    {
        ++hechas;
        return new QDialog(padre);
    }
};

// The member's playlists: their start, and each playlist row's menu gets one action "Renombrar".
class PlaylistsFalsas final : public PlaylistsVentana, public ArranqueMisPlaylists
{
public:
    explicit PlaylistsFalsas(QStringList& hechos) : m_hechos(hechos) {}
    QStringList tipos;

    void arrancar() override { m_hechos << QStringLiteral("misPlaylists"); }
    void nuevaDesdeBarra() override { m_hechos << QStringLiteral("nueva"); }
    void menuPlaylist(QMenu& menu, const QString& id) override
    {
        QObject::connect(menu.addAction(QStringLiteral("Renombrar")), &QAction::triggered, &menu,
                         [this, id] { m_hechos << QStringLiteral("renombrar:") + id; });
    }
    QStringList tiposSoltar() const override { return tipos; }
    bool soltarEnPlaylist(const QString& id, const QMimeData&) override
    {
        m_hechos << QStringLiteral("soltar:") + id;
        return true;
    }

private:
    QStringList& m_hechos;
};

class MeGustaFalso final : public MeGustaVentana
{
public:
    explicit MeGustaFalso(QStringList& hechos) : m_hechos(hechos) {}
    QStringList tipos;

    void arrancarMeGusta() override { m_hechos << QStringLiteral("meGusta"); }
    QStringList tiposSoltar() const override { return tipos; }
    bool soltarEnMeGusta(const QMimeData&) override
    {
        m_hechos << QStringLiteral("soltar:meGusta");
        return true;
    }

private:
    QStringList& m_hechos;
};

// The DJ area; the followed playlists take `pausa` on the clock to load.
class AreaDJsFalsa final : public AreaDJsVentana
{
public:
    explicit AreaDJsFalsa(QStringList& hechos, std::chrono::milliseconds pausa = {}) : m_hechos(hechos), m_pausa(pausa) {}

    QCoro::Task<> cargarSeguidas() override
    {
        QStringList* hechos = &m_hechos;
        *hechos << QStringLiteral("seguidas");
        const bool cumplida = co_await Reloj::actual().esperar(m_pausa);
        if (!cumplida)
            co_return;
        *hechos << QStringLiteral("seguidas-fin");
    }
    QCoro::Task<> cargarFeed() override
    {
        m_hechos << QStringLiteral("feed");
        co_return;
    }
    void dejarDeSeguir(qint64 id) override { m_hechos << QStringLiteral("dejarDeSeguir:%1").arg(id); }

private:
    QStringList& m_hechos;
    std::chrono::milliseconds m_pausa;
};

// The announcements; each load notes how many folders the catalogue held when it ran.
class AnunciosFalsos final : public AnunciosVentana
{
public:
    AnunciosFalsos(QStringList& hechos, const Catalogo& cat) : m_hechos(hechos), m_cat(cat) {}
    QCoro::Task<> cargarAnuncios() override
    {
        m_hechos << QStringLiteral("anuncios:%1").arg(m_cat.carpetas().size());
        co_return;
    }

private:
    QStringList& m_hechos;
    const Catalogo& m_cat;
};

class AdminFalso final : public AdminVentana
{
public:
    explicit AdminFalso(QStringList& hechos) : m_hechos(hechos) {}
    QCoro::Task<> comprobarAdmin() override
    {
        m_hechos << QStringLiteral("admin");
        co_return;
    }

private:
    QStringList& m_hechos;
};

// Every load the full window starts, noted in the same `hechos`; the followed playlists take
// `pausaSeguidas` on the clock.
struct CargasFalsas
{
    CargasFalsas(QStringList& hechos, const Catalogo& cat, std::chrono::milliseconds pausaSeguidas = {})
        : anuncios(hechos, cat), playlists(hechos), meGusta(hechos), areaDJs(hechos, pausaSeguidas), admin(hechos)
    {
    }
    void conectar(VecinosVentana& v)
    {
        v.anuncios.conectar(&anuncios);
        v.playlists.conectar(&playlists);
        v.arrancarMisPlaylists.conectar(&playlists);
        v.meGusta.conectar(&meGusta);
        v.areaDJs.conectar(&areaDJs);
        v.admin.conectar(&admin);
    }

    AnunciosFalsos anuncios;
    PlaylistsFalsas playlists;
    MeGustaFalso meGusta;
    AreaDJsFalsa areaDJs;
    AdminFalso admin;
};

// The link reader: after `pausa` on the clock, a song for track links and nothing for the rest. A
// read whose owner goes before it ends notes "cortar:" (the engine run it would have ended).
class LectorEnlacesFalso final : public LectorEnlaces
{
public:
    explicit LectorEnlacesFalso(QStringList& hechos, std::chrono::milliseconds pausa = {}) : m_hechos(hechos), m_pausa(pausa) {}
    QCoro::Task<std::optional<CancionEnlace>> leerCancion(QString enlace, QObject* dueno) override
    {
        m_hechos << QStringLiteral("leer:") + enlace;
        auto terminada = std::make_shared<bool>(false);
        if (dueno) {
            QObject::connect(dueno, &QObject::destroyed, [hechos = &m_hechos, enlace, terminada] {
                if (!*terminada)
                    *hechos << QStringLiteral("cortar:") + enlace;
            });
        }
        const bool cumplida = co_await Reloj::actual().esperar(m_pausa);
        *terminada = true;
        if (!cumplida)
            co_return std::nullopt;
        if (enlace.contains(QLatin1String("/track/")))
            co_return CancionEnlace{QStringLiteral("Tusa"), QStringLiteral("Karol G")};
        co_return std::nullopt;
    }

private:
    QStringList& m_hechos;
    std::chrono::milliseconds m_pausa;
};

// The service messages: the sheet is an empty dialog; marking the message read counts, and with
// `estado` given leaves no message after it, as the last one read does.
class MensajesFalsos final : public MensajesVentana
{
public:
    EstadoVecinos* estado = nullptr;
    int cerrados = 0;
    int hechas = 0;

    QDialog* hojaMensaje(QWidget* padre) override
    {
        ++hechas;
        return new QDialog(padre);
    }
    void cerrarMensaje() override
    {
        ++cerrados;
        if (estado)
            estado->setHayMensaje(false);
    }
};

// Companion mode's hold on the window: the windows it was handed, in order.
class CompaVentanaFalsa final : public CompaVentana
{
public:
    QList<QWidget*> colocadas;
    void alColocarVentana(QWidget* ventana) override { colocadas << ventana; }
};
