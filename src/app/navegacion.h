#pragma once

#include "app/compania.h"
#include "base/vecino.h"
#include "records/origensonido.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <optional>

class AccesoAdmin;
class Avisos;

// A part that names the sections it owns (a set, one of the member's playlists, a followed DJ's
// playlist); nothing for a section it does not know.
class NombraSecciones
{
public:
    virtual ~NombraSecciones() = default;
    virtual std::optional<QString> nombreDe(const Seccion& seccion) const = 0;
};

// The song requests, checked again when their section is shown.
class RevisaPeticiones
{
public:
    virtual ~RevisaPeticiones() = default;
    virtual void revisar() = 0;
};

// The one navigation state: which section the main window shows, which house playlist is open in the
// home section, and the requests that cross the window (sheets, a text for the search field, a link
// for the import). Every change of section clears the chosen track and writes one log line.
class Navegacion : public QObject
{
    Q_OBJECT
public:
    static Navegacion& shared();
    // Without the staff flag the staff sections are never shown.
    explicit Navegacion(Avisos& avisos, QObject* parent = nullptr);
    // Shows the staff sections only while `acceso` says the member is staff; when it falls, the
    // staff section shown gives way as a refused one does.
    Navegacion(Avisos& avisos, AccesoAdmin& acceso, QObject* parent = nullptr);

    const std::optional<Seccion>& seccion() const { return m_seccion; }
    void setSeccion(const std::optional<Seccion>& seccion);
    const std::optional<PlaylistVireluna>& playlist() const { return m_playlist; }
    void setPlaylist(const std::optional<PlaylistVireluna>& playlist);

    bool importando() const { return m_importando; }
    void setImportando(bool v);
    const std::optional<QString>& importarEnlace() const { return m_importarEnlace; }
    void setImportarEnlace(const std::optional<QString>& v);
    const std::optional<QString>& buscarTexto() const { return m_buscarTexto; }
    void setBuscarTexto(const std::optional<QString>& v);
    bool comentando() const { return m_comentando; }
    void setComentando(bool v);
    bool informando() const { return m_informando; }
    void setInformando(bool v);
    bool desinstalando() const { return m_desinstalando; }
    void setDesinstalando(bool v);
    bool perfilDJ() const { return m_perfilDJ; }
    void setPerfilDJ(bool v);

    // The place shown now.
    OrigenSonido aqui() const;
    // Shows a place again.
    void ir(const std::optional<OrigenSonido>& origen);
    // Opens the search screen for a song and tells the member.
    void buscarCancion(const QString& titulo, const QString& artista);

    // The display name of a section, as aqui() computes it.
    QString nombreDe(const Seccion& seccion) const;

    // The service's classifieds page.
    static QUrl urlClasificados();

    // What later parts of the program tell navigation; until a part exists its neighbour is null and
    // the generic name (or no action) is used.
    Vecino<NombraSecciones> nombresSets{"Navegacion.nombresSets", Parte::sets};
    Vecino<NombraSecciones> nombresMisPlaylists{"Navegacion.nombresMisPlaylists", Parte::misPlaylists};
    // "playlist name · DJ name" of a followed DJ playlist.
    Vecino<NombraSecciones> nombresDJs{"Navegacion.nombresDJs", Parte::comunidad};
    Vecino<Compania> compa{"Navegacion.compa", Parte::compa};
    Vecino<RevisaPeticiones> peticiones{"Navegacion.peticiones", Parte::peticiones};

Q_SIGNALS:
    void seccionChanged();
    void playlistChanged();
    void importandoChanged();
    void importarEnlaceChanged();
    void buscarTextoChanged();
    void comentandoChanged();
    void informandoChanged();
    void desinstalandoChanged();
    void perfilDJChanged();

private:
    void alCambiarSeccion(const std::optional<Seccion>& anterior);
    bool permitida(const std::optional<Seccion>& seccion) const;

    Avisos& m_avisos;
    QPointer<AccesoAdmin> m_acceso;
    std::optional<Seccion> m_seccion;
    std::optional<PlaylistVireluna> m_playlist;
    bool m_importando = false;
    std::optional<QString> m_importarEnlace;
    std::optional<QString> m_buscarTexto;
    bool m_comentando = false;
    bool m_informando = false;
    bool m_desinstalando = false;
    bool m_perfilDJ = false;
};
