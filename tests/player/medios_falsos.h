/*
 * Replaces the platform's media, outputs, now-playing side and address lookup with objects that a
 * test drives by hand. FabricaFalsa hands out MedioFalso objects and remembers them, and each one
 * looks back at the factory's list to accept an output. Commands to a medium change its fields at
 * once and emit nothing; signals leave when the test calls avanzarA, terminar, fallar or
 * cambiarSalidas. ResolutorFalso holds coroutines that ask for an address until the test answers
 * them.
 */
#pragma once

#include "base/esperas.h"
#include "platform/medios.h"
#include "player/medio.h"
#include "records/tema.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QUrl>

#include <algorithm>
#include <cmath>
#ifndef Q_MOC_RUN
#include <coroutine>
#endif
#include <limits>
#include <memory>
#include <vector>

class FabricaFalsa;
class QVideoSink;

// A platform player that does what it is told at once and reports what the test makes it report.
class MedioFalso final : public Medio
{
    Q_OBJECT
public:
    // Keeps a reference, so the factory has to outlive its media.
    explicit MedioFalso(const FabricaFalsa& fabrica) : m_fabrica(fabrica) {}

    quint64 item() const override { return m_item; }
    // Loading resets position, readiness and duration, but leaves the playing flag, volume, mute
    // and the record of seeks as they were.
    quint64 cargar(const QUrl& url) override
    {
        url_ = url;
        // The counter is shared by all fake media, so no two loads get the same id. It is raised
        // first: ids start at 1, and 0 stays free for an empty medium.
        m_item = ++s_siguiente;
        m_posicion = 0;
        m_listo = listoAlCargar;
        m_duracion = std::numeric_limits<double>::quiet_NaN();
        ++cargas;
        return m_item;
    }
    void vaciar() override
    {
        m_item = 0;
        url_ = QUrl();
        m_listo = false;
        reproduciendo = false;
    }
    void reproducir() override { reproduciendo = true; }
    void pausar() override { reproduciendo = false; }
    // The seek lands at once and no tic follows; a test that wants one calls avanzarA.
    void buscar(double segundos) override
    {
        m_posicion = segundos;
        busquedas.append(segundos);
    }
    void setVolumen(float v) override { m_volumen = v; }
    float volumen() const override { return m_volumen; }
    void setMudo(bool m) override { m_mudo = m; }
    bool mudo() const override { return m_mudo; }
    double posicion() const override { return m_posicion; }
    double duracion() const override { return m_duracion; }
    // An empty medium is not ready, even after ponerListo(true).
    bool listo() const override { return m_item != 0 && m_listo; }
    bool setSalida(const QString& id) override;
    void setSalidaVideo(QVideoSink* sink) override { video = sink; }

    // What the test makes happen.
    void avanzarA(double segundos)
    {
        // Set before the signal, so a slot that asks for posicion() reads the new value.
        m_posicion = segundos;
        Q_EMIT tic(segundos);
    }
    void terminar() { Q_EMIT termino(m_item); }
    void fallar() { Q_EMIT fallo(m_item, QStringLiteral("no se pudo descodificar")); }
    void ponerListo(bool v) { m_listo = v; }
    void ponerDuracion(double d) { m_duracion = d; }

    QUrl url() const { return url_; }
    QString salida() const { return m_salida; }

    bool reproduciendo = false;
    // Read by cargar, so it must be set before the load; ponerListo changes the item already
    // loaded.
    bool listoAlCargar = true;
    // Where the picture goes.
    QVideoSink* video = nullptr;
    int cargas = 0;
    QList<double> busquedas;

private:
    const FabricaFalsa& m_fabrica;
    QUrl url_;
    quint64 m_item = 0;
    double m_posicion = 0;
    double m_duracion = std::numeric_limits<double>::quiet_NaN();
    bool m_listo = false;
    float m_volumen = 1.0f;
    bool m_mudo = false;
    QString m_salida;
    static inline quint64 s_siguiente = 0;
};

class FabricaFalsa final : public FabricaMedios
{
    Q_OBJECT
public:
    std::unique_ptr<Medio> crear() override
    {
        auto m = std::make_unique<MedioFalso>(*this);
        // The caller owns the medium. This pointer is for the test and is valid while that owner
        // keeps it alive.
        creados.append(m.get());
        return m;
    }
    QList<Salida> salidas() const override { return lista; }
    void cambiarSalidas(const QList<Salida>& nuevas)
    {
        // Replaced before the signal, so listeners that call salidas() see the new list.
        lista = nuevas;
        Q_EMIT salidasChanged();
    }

    QList<Salida> lista;
    QList<MedioFalso*> creados;
};

// Defined after the factory because it reads its list. An empty id is accepted unchecked; an
// unknown one returns false and keeps the previous output.
inline bool MedioFalso::setSalida(const QString& id)
{
    if (!id.isEmpty()) {
        const bool hay = std::any_of(m_fabrica.lista.begin(), m_fabrica.lista.end(),
                                     [&](const Salida& s) { return s.uid == id; });
        if (!hay)
            return false;
    }
    m_salida = id;
    return true;
}

// The system's now-playing side: keeps what was published; the test emits the commands.
class AhoraFalso final : public plataforma::AhoraSonando
{
    Q_OBJECT
public:
    void publicar(const std::optional<plataforma::InfoAhora>& i) override
    {
        info = i;
        ++publicaciones;
    }
    void setSonando(bool s) override { sonando = s; }

    std::optional<plataforma::InfoAhora> info;
    // Empty until first told, which sets "not told yet" apart from false.
    std::optional<bool> sonando;
    int publicaciones = 0;
};

#ifndef Q_MOC_RUN
// Addresses that arrive when the test says so (or at once, for keys given an answer beforehand).
// Whatever is still waiting when it goes away is answered with an empty failure.
class ResolutorFalso
{
public:
    struct Pendiente
    {
        Tema tema;
        std::optional<Direccion> respuesta;
        std::coroutine_handle<> espera;
    };

    ~ResolutorFalso()
    {
        // Answering lets each parked coroutine run on while the list still exists. A request made
        // by a resumed one is counted and answered too.
        while (cuantosEsperan() > 0)
            responderPrimero(Direccion::fallo(QString()));
    }

    QCoro::Task<Direccion> direccion(Tema tema)
    {
        // Noted before any answer is looked up, so immediate ones are recorded as well.
        pedidas.append(tema);
        if (const auto it = inmediatas.constFind(tema.clave()); it != inmediatas.cend())
            co_return *it;
        auto p = std::make_shared<Pendiente>();
        p->tema = tema;
        m_pendientes.push_back(p);
        Pendiente* pendiente = p.get();
        co_await aparcarSalvo([pendiente] { return pendiente->respuesta.has_value(); },
                              [pendiente](std::coroutine_handle<> mango) { pendiente->espera = mango; });
        co_return *p->respuesta;
    }

    int cuantosEsperan() const
    {
        int n = 0;
        // Answered requests stay in the list; an empty respuesta marks those still waiting.
        for (const auto& p : m_pendientes)
            n += p->respuesta ? 0 : 1;
        return n;
    }
    // Answers the oldest waiting request for the key. False when none waits.
    bool responder(const QString& clave, const Direccion& d)
    {
        // Two requests for one key take two calls, oldest first. Returning straight after waking
        // matters: the resumed code may add a request and invalidate this loop's iterators.
        for (const auto& p : m_pendientes) {
            if (!p->respuesta && p->tema.clave() == clave) {
                despertar(p, d);
                return true;
            }
        }
        return false;
    }
    void responderPrimero(const Direccion& d)
    {
        for (const auto& p : m_pendientes) {
            if (!p->respuesta) {
                despertar(p, d);
                return;
            }
        }
    }

    QHash<QString, Direccion> inmediatas;
    QList<Tema> pedidas;

private:
    // The pointer is taken by value: resuming may grow the list, and a reference into it would
    // dangle.
    void despertar(std::shared_ptr<Pendiente> p, const Direccion& d)
    {
        // Stored before resuming, since the coroutine reads it on waking. The handle is cleared
        // first so that it is resumed once.
        p->respuesta = d;
        if (p->espera)
            std::exchange(p->espera, {}).resume();
    }
    std::vector<std::shared_ptr<Pendiente>> m_pendientes;
};
#endif
