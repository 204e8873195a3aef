#pragma once

#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class Ajustes;
class CopiasPlaylists;
class Cuenta;
class Descargas;
class Guion;
class GuionApp;
class MisPlaylists;
class Preferencias;
class QJsonValue;
struct Tema;

// The rules behind the check lines of the app walkthrough's phases "cancelar", "borrar" and
// "calidad": each one computed from what the phase saw, never written out.
namespace comprobaciones {

// Whether a track has a file on disk now.
using EnDisco = std::function<bool(const Tema&)>;

// A key passes when it names none of `temas`, or names one with no file on disk.
bool fueraDeDisco(const QString& clave, const QList<Tema>& temas, const EnDisco& enDisco);
// Every transfer running at the stop ended without a file.
bool aMediasNoTerminan(const QStringList& enCurso, const QList<Tema>& temas, const EnDisco& enDisco);
// Only what the offline copy fetched alone went: every track of `quedan` (held by another playlist,
// or fetched before the copy) still on disk, and every fetched key but those of `apartadas` off it.
bool papeleraSoloLoDecidido(const QStringList& bajadas, const QStringList& apartadas, const QList<Tema>& quedan,
                            const QList<Tema>& temas, const EnDisco& enDisco);
// A JSON value as a whole number: nothing for a text, a flag, null, or a number with a fraction.
std::optional<qint64> entero(const QJsonValue& valor);
// The service handed out no download address between the two readings of its counter.
bool servidorNoSube(const QJsonObject& antes, const QJsonObject& despues);
// "✓" or "·" per track, in order, with no separator.
QString marcasEnDisco(const QList<Tema>& temas, const EnDisco& enDisco);
// Every entry below `carpeta`, at any depth, relative to it, that holds a "." (files by their
// extension, partial ones included), sorted; nothing for a folder that cannot be read.
QStringList archivosEn(const QString& carpeta);
// Whether the engine's "cached" output names the video: a plain search for its id between quotes,
// so an id that merely begins the same does not count.
bool enCache(const QString& salida, const QString& id);

// The test videos: the first two are fetched at 720 and 1080 lines, the third gives the MP3.
inline const QString kVideo720 = QStringLiteral("aqz-KE-bpKQ");
inline const QString kVideo1080 = QStringLiteral("eRsGyueVLvQ");
inline const QString kVideoMP3 = QStringLiteral("WhWc3b3KhnY");
// Eleven letters, the length of a real id, that name no video.
inline const QString kVideoQueNoExiste = QStringLiteral("xxxxxxxxxxx");
// An engine video track as the phase "calidad" asks for it.
Tema video(const QString& id, const QString& etiqueta);

} // namespace comprobaciones

// The app walkthrough's phases that prove what is easy to get wrong: stopping an offline batch
// half-way ("cancelar"), deleting playlists between syncs and during one ("borrar"), and the
// engine's videos at two heights, an MP3 and a video that does not exist ("calidad").
class ComprobacionesApp : public QObject
{
    Q_OBJECT
public:
    ComprobacionesApp(Guion& guion, GuionApp& app, MisPlaylists& mis, CopiasPlaylists& copias, Descargas& dl,
                      Ajustes& ajustes, Preferencias& preferencias, Cuenta& cuenta, QObject* parent = nullptr);
    ~ComprobacionesApp() override;

    // Gives the three phases to the walkthrough's dispatch.
    void poner();

    // Each false when a wait was called off (the program quits).
    QCoro::Task<bool> cancelar();
    QCoro::Task<bool> borrar();
    QCoro::Task<bool> calidad();

private:
    QCoro::Task<QJsonObject> contador();
    QCoro::Task<bool> enCacheDelMotor(QString id);
    // The waits' conditions: three tracks of the batch done; no batch and no download left.
    // Plain members, not lambdas handed to an awaited call: GCC 12 mishandles temporaries with
    // destructors inside a co_await expression.
    bool tresHechos(const QString& id) const;
    bool quieta(const QString& id) const;
    QStringList enCursoOrdenado() const;

    Guion& m_guion;
    GuionApp& m_app;
    MisPlaylists& m_mis;
    CopiasPlaylists& m_copias;
    Descargas& m_dl;
    Ajustes& m_ajustes;
    Preferencias& m_preferencias;
    Cuenta& m_cuenta;
};
