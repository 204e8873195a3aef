#pragma once

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

class Avisos;
class Catalogo;
class CopiasPlaylists;
class Cuenta;
class Descargas;
class Guion;
class GuionApp;
class MisPlaylists;
class PreEscucha;
class Red;
struct MiPlaylist;
struct Tema;

// The app walkthrough's phases over the member's own playlists, run in this order in four launches
// of the program: "1" builds, downloads and edits a test playlist "qa- Guion 1", "2" keeps it
// available offline and adds a track, "3" uses it without network (started with "VRLN_SIN_RED=1"),
// "4" switches the offline copy off with its files sent to the trash. Each phase finds what the one
// before left by the name.
class FasesPlaylists : public QObject
{
    Q_OBJECT
public:
    // The test data: what the searches ask. The pool's first search names one artist, the second
    // another; the engine's names a song.
    static inline const QString kPool = QStringLiteral("Bad Bunny");
    static inline const QString kPoolOtro = QStringLiteral("Karol G");
    static inline const QString kMotor = QStringLiteral("bad bunny tití me preguntó");
    static inline const QString kPrefijo = QStringLiteral("qa- Guion 1");
    static inline const QString kPrueba = QStringLiteral("qa- Prueba");

    struct Modelos
    {
        Guion& guion;
        GuionApp& app;
        MisPlaylists& mis;
        CopiasPlaylists& copias;
        Catalogo& catalogo;
        Descargas& dl;
        PreEscucha& pre;
        Avisos& avisos;
        Cuenta& cuenta;
        Red& red;
    };

    explicit FasesPlaylists(const Modelos& m, QObject* parent = nullptr);
    // Gives the walkthrough the four phases.
    void poner();

    QCoro::Task<bool> uno();
    QCoro::Task<bool> dos();
    QCoro::Task<bool> tres();
    QCoro::Task<bool> cuatro();

    // The pool track pre-listened in phase "1": the first audio whose extension is exactly "mp3".
    static std::optional<Tema> primeroMp3(const QList<Tema>& temas);
    // The first playlist whose name begins with `prefijo`, in the list's order.
    static std::optional<MiPlaylist> primeraCon(const QList<MiPlaylist>& lista, const QString& prefijo);

private:
    void log(const QString& linea);
    QString nota() const;
    // The rows of a playlist as its screen draws them, every row shown; the offline banner above
    // them with `conAviso`.
    void fotoFilas(const QString& nombre, const MiPlaylist& p, bool conAviso);

    Modelos m;
};
