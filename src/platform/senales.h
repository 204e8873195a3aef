#pragma once

#include <QObject>

class QSocketNotifier;

namespace plataforma {

// Turns the system's request to end the program (SIGTERM at logout or shutdown, SIGINT, SIGHUP)
// into a Qt signal on the main thread, so that the ordinary quit order runs.
class SenalesFin : public QObject
{
    Q_OBJECT
public:
    explicit SenalesFin(QObject* parent = nullptr);
    ~SenalesFin() override;

Q_SIGNALS:
    void terminar();

private:
    QSocketNotifier* m_aviso = nullptr;
};

} // namespace plataforma
