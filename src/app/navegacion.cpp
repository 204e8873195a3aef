/*
 * Keeps which section and playlist are shown, along with the requests to open dialogs, and decides
 * whether a section may be entered. Each section change goes through setSeccion and
 * alCambiarSeccion, which turn a refused section into the library and run the work of a real
 * change. aqui() records the present place as an origin, and ir() goes back to one. Most of the
 * other setters only store a value and signal its change.
 */
#include "navegacion.h"

#include "app/accesoadmin.h"
#include "app/avisos.h"
#include "base/anotar.h"
#include "base/asignar.h"
#include "base/programa.h"
#include "idioma.h"
#include "producto.h"
#include "seleccion.h"
#include "servicio.h"

Navegacion& Navegacion::shared()
{
    return Programa::de<Navegacion>();
}

Navegacion::Navegacion(Avisos& avisos, QObject* parent)
    : QObject(parent), m_avisos(avisos), m_seccion(Producto::inicio())
{
}

Navegacion::Navegacion(Avisos& avisos, AccesoAdmin& acceso, QObject* parent) : Navegacion(avisos, parent)
{
    m_acceso = &acceso;
    // Assigning the section it already has is enough: setSeccion runs the rule again, which now
    // refuses it and moves to the library.
    connect(&acceso, &AccesoAdmin::esAdminChanged, this, [this] {
        // The console closed under a staff screen: it gives way at once.
        if (!permitida(m_seccion))
            setSeccion(m_seccion);
    });
}

bool Navegacion::permitida(const std::optional<Seccion>& seccion) const
{
    // The edition's own rule comes first; being staff does not open a section the edition lacks.
    if (!Producto::permitida(seccion))
        return false;
    // The staff sections need the service's yes, not only a hidden entry.
    const bool deAdmin = seccion && (seccion->caso == Seccion::Caso::admin || seccion->caso == Seccion::Caso::adminDJ);
    // Without an AccesoAdmin object the staff sections stay closed.
    return !deAdmin || (m_acceso && m_acceso->esAdmin());
}

void Navegacion::setSeccion(const std::optional<Seccion>& seccion)
{
    // Every assignment runs the change rule, also one with the value already shown.
    const std::optional<Seccion> anterior = m_seccion;
    m_seccion = seccion;
    Q_EMIT seccionChanged();
    alCambiarSeccion(anterior);
}

void Navegacion::alCambiarSeccion(const std::optional<Seccion>& anterior)
{
    if (!permitida(m_seccion)) {
        // Observers see the refused value first, then the library.
        const std::optional<Seccion> rechazada = m_seccion;
        // miVirtualDJ has to be permitted in every edition: the call below checks it again, and a
        // refusal there would recurse without end. For a refused admin section observers get two
        // signals, first with admin and then with miVirtualDJ.
        m_seccion = Seccion::de(Seccion::Caso::miVirtualDJ);
        Q_EMIT seccionChanged();
        alCambiarSeccion(rechazada);
        return;
    }
    // Assigning the same section again has already signalled, but it must not drop the selected
    // track or repeat the log line.
    if (anterior == m_seccion)
        return;
    Seleccion::shared().setTema(std::nullopt);
    anotar(QStringLiteral("Sección: ") + aqui().nombre);
    // The requests part may not be connected, so it is tested before use. Entering its section
    // makes it check at once.
    if (m_seccion && m_seccion->caso == Seccion::Caso::peticiones && peticiones)
        peticiones->revisar();
}

void Navegacion::setPlaylist(const std::optional<PlaylistVireluna>& playlist)
{
    // Compared whole: the title of the same playlist may have changed.
    const bool cambia = !(m_playlist.has_value() == playlist.has_value()
                          && (!playlist || (m_playlist->id == playlist->id && m_playlist->titulo == playlist->titulo)));
    m_playlist = playlist;
    if (cambia)
        Q_EMIT playlistChanged();
}

void Navegacion::setImportando(bool v)
{
    if (asignar(m_importando, v))
        Q_EMIT importandoChanged();
}

void Navegacion::setImportarEnlace(const std::optional<QString>& v)
{
    if (asignar(m_importarEnlace, v))
        Q_EMIT importarEnlaceChanged();
}

void Navegacion::setBuscarTexto(const std::optional<QString>& v)
{
    m_buscarTexto = v;
    // Announced even when equal: the same song asked twice must reach the field twice.
    Q_EMIT buscarTextoChanged();
}

void Navegacion::setComentando(bool v)
{
    if (asignar(m_comentando, v))
        Q_EMIT comentandoChanged();
}

void Navegacion::setInformando(bool v)
{
    if (asignar(m_informando, v))
        Q_EMIT informandoChanged();
}

void Navegacion::setDesinstalando(bool v)
{
    if (asignar(m_desinstalando, v))
        Q_EMIT desinstalandoChanged();
}

void Navegacion::setPerfilDJ(bool v)
{
    if (asignar(m_perfilDJ, v))
        Q_EMIT perfilDJChanged();
}

QString Navegacion::nombreDe(const Seccion& s) const
{
    using C = Seccion::Caso;
    // Gives no name both when the part is not connected and when it does not know the section, so
    // each caller supplies a general one.
    const auto nombre = [&s](const Vecino<NombraSecciones>& v) { return v ? v->nombreDe(s) : std::nullopt; };
    switch (s.caso) {
    case C::set:
        return nombre(nombresSets).value_or(L("Set"));
    case C::djPerfil:
        return L("DJ · %@", s.como<QString>() ? *s.como<QString>() : QString());
    case C::djPlaylist:
        return nombre(nombresDJs).value_or(L("Playlist de un DJ"));
    case C::miPlaylist:
        return nombre(nombresMisPlaylists).value_or(L("Mi playlist"));
    case C::filtro:
        return s.como<Filtro>() ? s.como<Filtro>()->nombre : QString();
    case C::carpeta: {
        const CarpetaPool* c = s.como<CarpetaPool>();
        if (!c)
            return {};
        // A folder "House" with the DJ "Ana" reads "House · Ana"; without a DJ it is just "House".
        return c->dj ? c->nombre + QStringLiteral(" · ") + *c->dj : c->nombre;
    }
    case C::admin: {
        QString pantalla = s.como<PantallaAdmin>() ? textoPantallaAdmin(*s.como<PantallaAdmin>()) : QString();
        // The first character can only be touched when the text has one.
        if (!pantalla.isEmpty())
            pantalla[0] = pantalla[0].toUpper();
        return QStringLiteral("Admin · ") + pantalla;
    }
    case C::adminDJ:
        return QStringLiteral("Admin · DJ");
    case C::meGusta:
        return L("Me gusta");
    case C::areaDJs:
        return L("Área de DJs");
    case C::miVirtualDJ:
        return Producto::esOstrial() ? L("Biblioteca") : L("Mi VirtualDJ");
    case C::explorar:
        return L("Explorar");
    case C::inicio:
        // The home section takes the title of the open playlist, so its name changes with
        // setPlaylist.
        return m_playlist ? m_playlist->titulo : L("Inicio");
    case C::anuncios:
        return L("Anuncios");
    case C::karaoke:
        return L("Karaoke");
    case C::flyers:
        return L("Flyers");
    case C::crm:
        return L("Tu negocio");
    case C::clasificados:
        return L("Clasificados");
    case C::buscar:
        return L("Búsqueda");
    case C::historial:
        return L("Historial");
    case C::peticiones:
        return L("Peticiones");
    case C::descargas:
        return L("Mis descargas");
    }
    return {};
}

OrigenSonido Navegacion::aqui() const
{
    OrigenSonido o;
    o.seccion = m_seccion;
    // With no section shown the name is that of the edition's start section, while o.seccion stays
    // empty; ir() maps the empty value to the same section.
    o.nombre = nombreDe(m_seccion.value_or(Producto::inicio()));
    // m_playlist may still hold a playlist while another section is shown, so it is recorded only
    // for home.
    if (m_seccion && m_seccion->caso == Seccion::Caso::inicio)
        o.playlist = m_playlist;
    return o;
}

void Navegacion::ir(const std::optional<OrigenSonido>& origen)
{
    if (!origen)
        return;
    // Companion mode is left before the section changes.
    if (compa && compa->activa())
        compa->salir();
    setSeccion(origen->seccion ? origen->seccion : std::optional<Seccion>(Producto::inicio()));
    // An origin without a playlist closes the one that was open.
    setPlaylist(origen->playlist);
}

void Navegacion::buscarCancion(const QString& titulo, const QString& artista)
{
    QStringList partes;
    // Artist first, and an empty one adds no stray space: "Ana" and "Luna" give "Ana Luna", an
    // empty artist gives "Luna".
    for (const QString& t : {artista, titulo}) {
        if (!t.isEmpty())
            partes << t;
    }
    QString texto = partes.join(u' ');
    // Straight quotes, curly quotes and guillemets are dropped, so a title that contains them is
    // searched by its words alone.
    for (const QChar c : {QChar(u'"'), QChar(0x201C), QChar(0x201D), QChar(0x00AB), QChar(0x00BB)})
        texto.remove(c);
    // Set before the section, so the text is already there when seccionChanged announces the
    // search screen.
    setBuscarTexto(texto);
    setSeccion(Seccion::de(Seccion::Caso::buscar));
    m_avisos.setNota(artista.isEmpty() ? L("«%@»: aquí la tienes para tocarla o bajarla.", titulo)
                     : L("«%@» · %@: aquí la tienes para tocarla o bajarla.", titulo, artista));
}

QUrl Navegacion::urlClasificados()
{
    QUrl u = raizWeb();
    // Path and query replace whatever raizWeb() carries in those places; its scheme and host
    // remain.
    u.setPath(QStringLiteral("/clasificados/"));
    u.setQuery(QStringLiteral("f=app"));
    return u;
}
