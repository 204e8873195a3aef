#pragma once

#include "catalogue/descargas.h"
#include "companion/ancho/pitido.h"
#include "companion/modo.h"
#include "console/arrastrecompa.h"
#include "console/vistas/latido.h"
#include "player/banco_reproductor.h"
#include "support/banco_vdj.h"
#include "support/entorno.h"
#include "support/reloj_falso.h"
#include "base/esperas.h"
#include "vdj/bridge/colavdj.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#ifndef Q_MOC_RUN
// Beeps counted instead of sounded. Installed for the object's life.
struct PitidoContado final : Pitido
{
    PitidoContado() { Pitido::instalar(this); }
    ~PitidoContado() override { Pitido::instalar(nullptr); }
    void sonar() override { ++veces; }
    int veces = 0;
};

// A walkthrough phase that is always on: the bridge then shows the states the test gives it.
struct GuionSiempre final : GuionEnCurso
{
    bool enGuion() const override { return true; }
};

// What the wide companion works over: the core, the player and downloads, the real bridge beside the
// fake plugin, companion mode's controller, the deck queue and the drag registry, in a temporary
// home on the fake clock. Make it in init() and drop it in cleanup().
struct BancoAncho
{
    BancoAncho()
    {
        vdj.puente->guion.conectar(&guion);
        latido.fijarManual(true);
    }
    BancoAncho(const BancoAncho&) = delete;
    BancoAncho& operator=(const BancoAncho&) = delete;

    Preferencias& prefs() { return banco.nucleo.preferencias; }
    EstadoVecinos& estado() { return banco.nucleo.estado; }
    PuenteVDJ& puente() { return *vdj.puente; }

    static QJsonObject deck(int n, const QString& titulo, bool cargado, bool suena, double bpm = 124,
                            const QString& key = {}, double largo = 200)
    {
        QJsonObject d = PluginVDJFalso::deck(n, titulo, QStringLiteral("Ana"),
                                             cargado ? QStringLiteral("/m/%1.mp3").arg(n) : QString(), suena, 10, largo);
        d.insert(QStringLiteral("bpm"), bpm);
        if (!key.isEmpty())
            d.insert(QStringLiteral("key"), key);
        return d;
    }
    // Shows `estado` on the bridge as connected, as the plugin would report it.
    void mostrar(const QJsonObject& estado)
    {
        const std::optional<EstadoVDJ> e = EstadoVDJ::fromJson(estado);
        Q_ASSERT(e);
        vdj.vivo.recibir(*e, 0);
        vdj.puente->ponerPrueba(*e);
    }
    static QJsonObject estadoDe(const QJsonArray& decks, int master = 1)
    {
        return PluginVDJFalso::estado(QStringLiteral("1.3.2"), decks, master);
    }
    // Connects the bridge to the fake plugin reporting `estado`; true once connected.
    bool conectar(const QJsonObject& estado)
    {
        vdj.puente->guion.conectar(nullptr);
        vdj.plugin.fijarEstado(estado);
        vdj.puente->arrancar();
        vdj.procesos.simular(PuenteVDJ::bundle, true);
        vdj.asentar();
        vdj.plugin.olvidar();
        return vdj.puente->conectado();
    }
    QList<QJsonObject> comandos(const QString& accion) const
    {
        QList<QJsonObject> r;
        for (const QJsonObject& c : vdj.plugin.comandos())
            if (c.value(QStringLiteral("accion")).toString() == accion)
                r << c;
        return r;
    }
    void cerrar()
    {
        vdj.puente->guion.conectar(nullptr);
        vdj.cerrarVDJ(true);
        for (int i = 0; i < 3; ++i) {
            reloj.avanzar(std::chrono::seconds(10));
            vdj.asentar();
        }
    }

    HogarTemporal hogar;
    RelojFalso reloj;
    BancoReproductor banco{false};
    BancoVDJ vdj;
    GuionSiempre guion;
    Modo modo{*vdj.puente, banco.rep, banco.nucleo.nav, banco.nucleo.estado, banco.nucleo.preferencias};
    ColaVDJ cola{*vdj.puente, banco.dl, banco.nucleo.avisos, banco.nucleo.preferencias};
    ArrastreCompa arrastre{banco.dl};
    Latido latido{vdj.vivo};
    PitidoContado pitido;
};
#endif

#ifndef Q_MOC_RUN
// Holds every long-track question open: a Mix now of a long track stays under way.
class PreguntaRetenida final : public PreguntaLargoVDJ
{
public:
    QCoro::Task<bool> confirmar(Tema) override
    {
        co_await m_espera;
        co_return false;
    }
    void cerrar() { m_espera.despertar(); }

private:
    Esperas m_espera;
};
#endif
