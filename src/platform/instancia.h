#pragma once

#include <QObject>
#include <QString>

#include <chrono>

class QLocalServer;

namespace plataforma {

// One running instance per user and edition. A second launch finds the first one, asks it to
// reopen (as clicking the Dock icon does on the Mac) and then leaves.
class InstanciaUnica : public QObject
{
    Q_OBJECT
public:
    explicit InstanciaUnica(const QString& nombre, QObject* parent = nullptr);
    ~InstanciaUnica() override;

    // True when this process is now the one instance; false when another one already runs, in
    // which case it has been asked to reopen. A copy started by an update to replace the running
    // one (kEsperarA holds that run's process id) first waits for it to end, instead of handing
    // itself over to it.
    bool tomar();

    static constexpr const char* kEsperarA = "VRLN_ESPERAR_A";
    // Waits until process `pid` has ended, at most `tope`; true when it has (or never existed).
    static bool esperarFin(qint64 pid, std::chrono::milliseconds tope);

Q_SIGNALS:
    void reabrir();

private:
    QString m_nombre;
    QLocalServer* m_servidor = nullptr;
};

} // namespace plataforma
