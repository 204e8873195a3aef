#pragma once

#ifndef Q_MOC_RUN
#include <QCoroTask>
#endif
#include <QObject>
#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>

class Cuenta;

// Uninstalling the program: the maker's plugin bundles in VirtualDJ's homes and the download engine
// when the member chooses them, the member's session on this computer, and the program file itself
// when this copy is the one that updates itself; then the run ends. Everything goes to the trash,
// nothing is deleted outright. The downloaded music, the program's data, caches and settings stay.
// Main thread only.
class Desinstalador : public QObject
{
    Q_OBJECT
public:
    // How long the quit waits for the service to hear of the sign-out.
    static constexpr std::chrono::seconds kEsperaSalida{5};
    // The plugin bundles of the maker, by the beginning of their names.
    static inline const QString kPatron = QStringLiteral("^(Vireluna|VRLN |Cinarium|Fonarium|YouTube)");

    struct Entorno
    {
        explicit Entorno(Cuenta& c) : cuenta(c) {}

        Cuenta& cuenta;
        // The running program file.
        QString ejecutable;
        // Whether that file is this copy's own to remove (a build that updates itself); a system
        // package or a developer build cannot remove itself.
        bool quitarEjecutable = false;
        // VirtualDJ's home folders that exist and the engine's folder.
        std::function<QStringList()> casasVDJ;
        QString motor;
        // Gives up an update waiting to be put in place at quit: it would bring the program back.
        std::function<void()> renunciarActualizacion;
        // Ends the run through the normal quit.
        std::function<void()> salir;

        static Entorno delPrograma(Cuenta& cuenta);
    };

    // What was asked of the trash and what stays on the computer.
    struct Resultado
    {
        QStringList movidos;
        QStringList quedan;
        bool ejecutableQueda = false;
    };

    static Desinstalador& shared();
    explicit Desinstalador(Entorno entorno, QObject* parent = nullptr);

    const Entorno& entorno() const { return m_e; }
    bool enCurso() const { return m_enCurso; }

    // The maker's bundles under each home's "Plugins…/OnlineSources", in listing order. A folder that
    // cannot be listed, or one that leads outside its home (a link), gives none.
    static QStringList bundles(const QStringList& casas);

    // Signs the member out, moves the chosen pieces and the program file to the trash, and ends the
    // run once the service heard of the sign-out (or kEsperaSalida passed): at once when nothing
    // stays; else `terminado` tells what stays and the screen that shows it calls salir(). `motor`
    // counts only with `plugins`. Once per run.
    void desinstalar(bool plugins, bool motor);
    void salir();

    // The member's words for what stays and how to remove it; empty when nothing does.
    QString queQueda(const Resultado& r) const;
    // The sheet's line on the program itself.
    QString lineaPrograma() const;

Q_SIGNALS:
    void terminado(const Desinstalador::Resultado& resultado);

private:
    // Whether the running file was installed by the system's package tool.
    bool delSistema() const;
    void alSalir();
    QCoro::Task<> esperarSalida();
    void terminar();

    Entorno m_e;
    Resultado m_r;
    bool m_enCurso = false;
    bool m_salidaHecha = false;
    bool m_movido = false;
    bool m_terminado = false;
    bool m_saliendo = false;
};
