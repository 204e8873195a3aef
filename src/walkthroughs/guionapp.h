#pragma once

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

class Cuenta;
class Guion;
class MisPlaylists;
class Red;
struct MiPlaylist;

// The app walkthrough: once per run of the program it writes its header, syncs the member's
// playlists, lists them and runs the phase the environment names, then its end line. Phases are
// given to it by name; a name it has no phase for runs none.
class GuionApp : public QObject
{
    Q_OBJECT
public:
    // A phase's steps; false when a wait was called off (the program quits): no end line then.
    using Fase = std::function<QCoro::Task<bool>()>;

    // Every phase the walkthrough knows, in the order the dispatch compares them.
    static const QStringList& fases();

    static GuionApp& shared();
    GuionApp(Guion& guion, MisPlaylists& mis, Cuenta& cuenta, Red& red, QObject* parent = nullptr);
    ~GuionApp() override;

    // Starts the run when a phase is named and none ran yet in this program; returns at once.
    void correr();
    bool corrio() const { return m_corrio; }
    // Whether the run has written its end line (or was cut short).
    bool termino() const { return m_termino; }

    // The steps of phase `nombre`; false for a name the walkthrough does not know.
    bool ponerFase(const QString& nombre, Fase fase);

    // The playlist state line: one mark per track, in order, joined by spaces.
    QString estado(const MiPlaylist& playlist) const;

Q_SIGNALS:
    void terminado();

private:
    QCoro::Task<> recorrer(QString fase);

    Guion& m_guion;
    MisPlaylists& m_mis;
    Cuenta& m_cuenta;
    Red& m_red;
    QHash<QString, Fase> m_fases;
    bool m_corrio = false;
    bool m_termino = false;
};
