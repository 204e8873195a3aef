/*
 * Takes the walkthrough through the DJ community: it asks AreaDJs for the directory, a profile, a
 * shared playlist, a copy of it and the followed playlists, and logs and draws each answer. The
 * directory and the followed list are drawn with widgets built here. The other pictures borrow the
 * header, list or body of a real screen, which stays hidden inside the picture as its child. The
 * screens come from the factories in Vistas, so the phase can run over other models than the
 * program's.
 */
#include "walkthroughs/guionapp_djs.h"

#include "app/idioma.h"
#include "app/navegacion.h"
#include "community/areadjs.h"
#include "community/registrosdjs.h"
#include "community/vistas/tarjetasdjs.h"
#include "community/vistas/vistaperfildj.h"
#include "community/vistas/vistaplaylistdj.h"
#include "community/vistas/filatemadj.h"
#include "playlists/misplaylists.h"
#include "playlists/vistas/vistamiplaylist.h"
#include "ui/avatar.h"
#include "ui/letras.h"
#include "walkthroughs/describir.h"
#include "walkthroughs/guion.h"
#include "walkthroughs/guionapp.h"
#include "walkthroughs/textoswift.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

const QString kPuntoDJs = QStringLiteral(" \u00B7 ");
constexpr int kAnchoDirectorio = 700;
constexpr int kAnchoPantalla = 1100;
constexpr int kAnchoSeguidas = 260;
constexpr int kMargenSeguidas = 14;
constexpr int kAvatarSeguida = 18;

QLabel* textoDJs(const QString& texto, qreal puntos, QFont::Weight peso, QWidget* padre, bool secundario = false)
{
    auto* l = new QLabel(texto, padre);
    // Names and titles are shown letter for letter; left to itself, a QLabel would render text
    // that looks like markup.
    l->setTextFormat(Qt::PlainText);
    l->setFont(letras::conPuntos(padre->font(), puntos, peso));
    if (secundario)
        l->setForegroundRole(QPalette::PlaceholderText);
    return l;
}

// One line cut at `ancho`, as a single-line text shows a long name.
QLabel* lineaDJs(const QString& texto, qreal puntos, int ancho, QWidget* padre, bool secundario = false)
{
    QLabel* l = textoDJs(texto, puntos, QFont::Normal, padre, secundario);
    // Measured with the label's own font, so the cut has to come after textoDJs() has set it.
    l->setText(QFontMetrics(l->font()).elidedText(texto, Qt::ElideRight, ancho));
    // A label otherwise asks for at least the width of its text; with 1 the layout may make it
    // narrower instead of widening the picture.
    l->setMinimumWidth(1);
    return l;
}

// A list painted by its delegate, with all its rows, inset by the screens' 22 px.
QWidget* filasConMargen(QWidget* lista, QWidget* padre)
{
    Guion::todasLasFilas(*lista);
    auto* marco = new QWidget(padre);
    auto* capa = new QHBoxLayout(marco);
    capa->setContentsMargins(22, 0, 22, 0);
    capa->addWidget(lista);
    return marco;
}

// A picture made of pieces of a screen: the screen stays, hidden, as their owner (their buttons
// talk to it) while the pieces are laid out here.
std::unique_ptr<QWidget> conPantalla(QWidget* pantalla, int espacio)
{
    auto vista = std::make_unique<QWidget>();
    // The caller has released the screen, and from here its parent owns it: deleting the picture
    // deletes the screen too.
    pantalla->setParent(vista.get());
    // Hides the screen with whatever is still inside it. A piece shows only once the caller adds
    // it to the picture's layout, which makes it a child of the picture instead.
    pantalla->hide();
    auto* capa = new QVBoxLayout(vista.get());
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(espacio);
    return vista;
}

} // namespace

namespace faseDJs {

QString lineaPerfil(const QJsonObject& perfil)
{
    const QJsonValue playlists = perfil.value(QLatin1String("playlists"));
    const qsizetype n = playlists.isArray() ? playlists.toArray().size() : 0;
    return QStringLiteral("perfil: ") + textoSwift::interpolado(perfil.value(QLatin1String("nombre"))) + kPuntoDJs
           + textoSwift::interpolado(perfil.value(QLatin1String("origen"))) + kPuntoDJs + QString::number(n)
           + QStringLiteral(" playlists");
}

QList<MiPlaylist> copias(const QList<MiPlaylist>& lista)
{
    QList<MiPlaylist> r;
    for (const MiPlaylist& p : lista) {
        if (p.fuente == u"dj")
            r << p;
    }
    return r;
}

std::unique_ptr<QWidget> vistaDirectorio(const QList<DJMini>& djs, AreaDJs& area, Navegacion& nav)
{
    auto vista = std::make_unique<QWidget>();
    auto* capa = new QVBoxLayout(vista.get());
    capa->setContentsMargins(20, 20, 20, 20);
    capa->setSpacing(12);
    capa->addWidget(textoDJs(L("Todos los DJs"), 21, QFont::ExtraBold, vista.get()));
    QLabel* linea = textoDJs(L("Los DJs con su perfil público activo y al menos una playlist compartida. Toca uno para ver "
                               "su curaduría."),
                             12, QFont::Normal, vista.get(), true);
    linea->setWordWrap(true);
    capa->addWidget(linea);
    auto* fila = new QHBoxLayout;
    fila->setSpacing(14);
    for (const DJMini& d : djs)
        fila->addWidget(new TarjetaDJMini(d, std::nullopt, area, nav, vista.get()), 0, Qt::AlignTop);
    // The stretch takes the spare width, so the cards stay together on the left; the one below
    // does the same for the height.
    fila->addStretch(1);
    capa->addLayout(fila);
    capa->addStretch(1);
    return vista;
}

std::unique_ptr<QWidget> vistaSeguidas(const QList<PlaylistDJ>& seguidas)
{
    auto vista = std::make_unique<QWidget>();
    auto* capa = new QVBoxLayout(vista.get());
    capa->setContentsMargins(kMargenSeguidas, kMargenSeguidas, kMargenSeguidas, kMargenSeguidas);
    capa->setSpacing(6);
    capa->addWidget(textoDJs(L("Playlists que sigo (barra lateral)"), 11, QFont::ExtraBold, vista.get(), true));
    // What is left beside the picture for the two lines.
    const int anchoTexto = kAnchoSeguidas - 2 * kMargenSeguidas - kAvatarSeguida - 6;
    // With the present constants each line gets 260 - 2 * 14 - 18 - 6 = 208 px. The last 6 is the
    // row's spacing, set just below, and the two have to change together.
    for (const PlaylistDJ& p : seguidas) {
        auto* fila = new QHBoxLayout;
        fila->setSpacing(6);
        fila->addWidget(new Avatar(p.djFoto, kAvatarSeguida, p.djNombre, vista.get()), 0, Qt::AlignVCenter);
        auto* textos = new QVBoxLayout;
        textos->setSpacing(0);
        textos->addWidget(lineaDJs(p.nombre, 13, anchoTexto, vista.get()));
        textos->addWidget(lineaDJs(p.djNombre, 10, anchoTexto, vista.get(), true));
        fila->addLayout(textos, 1);
        capa->addLayout(fila);
    }
    capa->addStretch(1);
    return vista;
}

} // namespace faseDJs

FaseDJs::Vistas FaseDJs::Vistas::delPrograma()
{
    Vistas v;
    v.perfil = [](const QString& dj) { return std::make_unique<VistaPerfilDJ>(dj); };
    v.playlistDJ = [](qint64 id) { return std::make_unique<VistaPlaylistDJ>(id); };
    v.miPlaylist = [](const QString& id) { return std::make_unique<VistaMiPlaylist>(id); };
    return v;
}

// The three functions in `vistas` must be set and must return a screen: an empty std::function
// throws when called, and the result is used directly. The models are held by reference and have
// to outlive the phase.
FaseDJs::FaseDJs(Guion& guion, AreaDJs& area, MisPlaylists& mis, Navegacion& nav, Vistas vistas, QObject* parent)
    : QObject(parent), m_guion(guion), m_area(area), m_mis(mis), m_nav(nav), m_vistas(std::move(vistas))
{
}

FaseDJs::~FaseDJs() = default;

// The callback keeps a bare `this`, so the object must still exist when the walkthrough starts the
// phase.
void FaseDJs::poner(GuionApp& app)
{
    app.ponerFase(QStringLiteral("djs"), [this] { return correr(); });
}

std::unique_ptr<QWidget> FaseDJs::vistaPerfil(const QJsonObject& perfil)
{
    std::unique_ptr<VistaPerfilDJ> pantalla = m_vistas.perfil(faseDJs::kDJ);
    // Filled before its body is taken out, and from the answer the phase already has.
    pantalla->mostrar(perfil);
    // release() empties the unique_ptr, while the screen lives on under the picture; this pointer
    // is how its pieces are still reached.
    VistaPerfilDJ* suya = pantalla.get();
    auto vista = conPantalla(pantalla.release(), 0);
    // The body comes out of the screen's scroll area: the picture shows all of it.
    auto* desplazable = suya->findChild<QScrollArea*>(QStringLiteral("desplazable"));
    // takeWidget() makes the scroll area give up the body, so it no longer clips or resizes it. It
    // is called only when the area really holds this body; otherwise the body is moved as it is.
    QWidget* cuerpo = desplazable && desplazable->widget() == suya->cuerpo() ? desplazable->takeWidget() : suya->cuerpo();
    if (cuerpo)
        vista->layout()->addWidget(cuerpo);
    return vista;
}

std::unique_ptr<QWidget> FaseDJs::vistaPlaylist(const PlaylistDJ& p)
{
    std::unique_ptr<VistaPlaylistDJ> pantalla = m_vistas.playlistDJ(faseDJs::kPlaylist);
    // The rows have to be in place before filasConMargen() opens the list to its full length.
    pantalla->mostrar(p);
    VistaPlaylistDJ* suya = pantalla.get();
    auto vista = conPantalla(pantalla.release(), 2);
    vista->layout()->addWidget(suya->cabecera());
    vista->layout()->addWidget(filasConMargen(suya->lista(), vista.get()));
    return vista;
}

// Unlike the other two screens, this one is handed no data: it finds the playlist by its id, so
// the copy must already be among the models it was made over.
std::unique_ptr<QWidget> FaseDJs::vistaCopia(const QString& id)
{
    std::unique_ptr<VistaMiPlaylist> pantalla = m_vistas.miPlaylist(id);
    VistaMiPlaylist* suya = pantalla.get();
    auto vista = conPantalla(pantalla.release(), 2);
    vista->layout()->addWidget(suya->cabecera());
    vista->layout()->addWidget(filasConMargen(suya->lista(), vista.get()));
    return vista;
}

// A profile or playlist that does not come back is left out, with its lines and pictures, and the
// phase goes on to the next step. Each request is a named task moved into its await, which keeps
// temporaries with destructors out of the co_await expression.
QCoro::Task<bool> FaseDJs::correr()
{
    QPointer<FaseDJs> yo(this);
    QCoro::Task<> descubrir = m_area.descubrir(QString(), QString(), QString(), QString());
    co_await std::move(descubrir);
    if (!yo)
        co_return false;
    m_guion.log(QStringLiteral("djs: ") + describir::djs(m_area.djs()).join(kPuntoDJs));
    m_guion.foto(QStringLiteral("mac-1-lista"), faseDJs::vistaDirectorio(m_area.djs(), m_area, m_nav), kAnchoDirectorio);

    QCoro::Task<AreaDJs::Perfil> pedirPerfil = m_area.perfilDe(faseDJs::kDJ);
    const AreaDJs::Perfil perfil = co_await std::move(pedirPerfil);
    if (!yo)
        co_return false;
    if (perfil.dj) {
        m_guion.log(faseDJs::lineaPerfil(*perfil.dj));
        m_guion.foto(QStringLiteral("mac-2-perfil"), vistaPerfil(*perfil.dj), kAnchoPantalla);
    }

    QCoro::Task<AreaDJs::Abierta> pedirPlaylist = m_area.playlist(faseDJs::kPlaylist);
    const AreaDJs::Abierta abierta = co_await std::move(pedirPlaylist);
    if (!yo)
        co_return false;
    if (abierta.playlist) {
        // Refers into `abierta`, a local of the coroutine, so it stays good across the awaits
        // below.
        const PlaylistDJ& p = *abierta.playlist;
        // A playlist that came without its tracks gives an empty order, not a skipped line.
        m_guion.log(QStringLiteral("orden: ") + describir::tempos(p.temas.value_or(QList<Tema>())).join(u','));
        m_guion.foto(QStringLiteral("mac-3-playlist"), vistaPlaylist(p), kAnchoPantalla);

        QCoro::Task<bool> copiar = m_area.copiar(p);
        // The outcome is not read here; the line of copies, taken from the member's own playlists,
        // shows whether it worked.
        co_await std::move(copiar);
        if (!yo)
            co_return false;
        if (!co_await m_guion.esperar(3) || !yo)
            co_return false;
        // Takes in every copy the member has, earlier ones included. The picture shows the last in
        // list order.
        const QList<MiPlaylist> hechas = faseDJs::copias(m_mis.lista());
        m_guion.log(QStringLiteral("copias: ") + describir::curadores(hechas).join(kPuntoDJs));
        if (!hechas.isEmpty())
            m_guion.foto(QStringLiteral("mac-4-copia"), vistaCopia(hechas.last().id), kAnchoPantalla);
    }

    QCoro::Task<bool> seguidas = m_area.cargarSeguidas();
    // The answer is dropped here too: the line and the picture show whatever the area holds as
    // followed, be it nothing.
    co_await std::move(seguidas);
    if (!yo)
        co_return false;
    m_guion.log(QStringLiteral("sigo: ") + describir::playlistsDJ(m_area.seguidas()).join(kPuntoDJs));
    m_guion.foto(QStringLiteral("mac-5-seguida"), faseDJs::vistaSeguidas(m_area.seguidas()), kAnchoSeguidas);
    // True says that the phase ran to its end, not that each request had an answer.
    co_return true;
}
