#pragma once

#include "platform/atajoglobal.h"
#include "platform/ventanas.h"

#include <QCoreApplication>
#include <QList>
#include <QMetaObject>
#include <QSet>
#include <QWindow>

#include <optional>
#include <utility>

// The window system as a test lays it out: the windows listed (front to back), the processes that
// are VirtualDJ's, whether a compositor runs and whether the program is the one in front. What the
// program asked of it is written down. Installed for the life of the object.
class VentanasFalsas final : public plataforma::Ventanas
{
public:
    VentanasFalsas() { plataforma::Ventanas::instalar(this); }
    ~VentanasFalsas() override { plataforma::Ventanas::instalar(nullptr); }
    VentanasFalsas(const VentanasFalsas&) = delete;
    VentanasFalsas& operator=(const VentanasFalsas&) = delete;

    // Nothing: the list cannot be read.
    std::optional<QList<plataforma::VentanaListada>> ventanas = QList<plataforma::VentanaListada>();
    // The processes of VirtualDJ, by the application's name.
    QSet<qint64> deVDJ;
    bool coloca = true;
    bool compositor = true;
    bool activa = true;
    int listas = 0;
    mutable int preguntasProceso = 0;
    // Each request for the desktops of a window: the window and whether onto every one.
    QList<std::pair<QWindow*, bool>> escritorios;
    // The windows asked to close, in order.
    QList<quint32> cierres;

    std::optional<QList<plataforma::VentanaListada>> lista() override
    {
        ++listas;
        return ventanas;
    }
    bool deApp(qint64 pid, const QString& app) const override
    {
        ++preguntasProceso;
        return app == QStringLiteral("com.atomixproductions.virtualdj") && deVDJ.contains(pid);
    }
    bool colocaVentanas() const override { return coloca; }
    bool hayCompositor() const override { return compositor; }
    bool appActiva() const override { return activa; }
    void enTodosLosEscritorios(QWindow& ventana, bool todos) override { escritorios << std::pair{&ventana, todos}; }
    bool pedirCierre(quint32 numero) override
    {
        cierres << numero;
        return true;
    }

    // A window of the process `pid`, on screen unless told.
    static plataforma::VentanaListada ventana(quint32 numero, const QRect& marco, qint64 pid, bool enPantalla = true,
                                              int capa = 0, const QString& dueno = QString())
    {
        plataforma::VentanaListada v;
        v.numero = numero;
        v.pid = pid;
        v.dueno = dueno;
        v.capa = capa;
        v.marco = marco;
        v.enPantalla = enPantalla;
        return v;
    }
};

// The global key as a test presses it: taken or refused as the test says, each press posted to the
// main thread as the system's are. Installed for the life of the object.
class AtajoFalso final : public plataforma::AtajoGlobal
{
public:
    AtajoFalso() { plataforma::AtajoGlobal::instalar(this); }
    ~AtajoFalso() override { plataforma::AtajoGlobal::instalar(nullptr); }
    AtajoFalso(const AtajoFalso&) = delete;
    AtajoFalso& operator=(const AtajoFalso&) = delete;

    // Another program holds the key.
    bool rechazar = false;
    std::optional<QKeyCombination> tomada;
    int tomas = 0;
    int sueltas = 0;

    bool tomar(QKeyCombination tecla, std::function<void()> alPulsar) override
    {
        ++tomas;
        if (rechazar)
            return false;
        tomada = tecla;
        m_alPulsar = std::move(alPulsar);
        return true;
    }
    void soltar() override
    {
        if (tomada)
            ++sueltas;
        tomada.reset();
        m_alPulsar = nullptr;
    }
    // The member presses the key: false when the program does not hold it (the key goes elsewhere).
    bool pulsar()
    {
        if (!m_alPulsar)
            return false;
        QMetaObject::invokeMethod(QCoreApplication::instance(), m_alPulsar, Qt::QueuedConnection);
        return true;
    }

private:
    std::function<void()> m_alPulsar;
};
