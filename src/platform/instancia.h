#pragma once

#include <QObject>
#include <QString>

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
    // which case it has been asked to reopen.
    bool tomar();

Q_SIGNALS:
    void reabrir();

private:
    QString m_nombre;
    QLocalServer* m_servidor = nullptr;
};

} // namespace plataforma
