/*
 * Shows one DJ's page as a stack of waiting, error and profile pages. The first show asks the
 * model for the profile; the answer either fills the error text or is turned into a scrollable
 * body with header, nights and playlists. Follower numbers and the follow state are copied into
 * members, because a press on the follow button changes them on screen before the service answers.
 * A counter of presses then decides which answer may still correct them.
 */
#include "community/vistas/vistaperfildj.h"

#include "app/idioma.h"
#include "app/navegacion.h"
#include "community/areadjs.h"
#include "community/vistas/rejilladjs.h"
#include "community/vistas/tarjetasdjs.h"
#include "platform/escritorio.h"
#include "ui/avatar.h"
#include "ui/colores.h"
#include "ui/iconos.h"
#include "ui/letras.h"

#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedLayout>
#include <QUrl>
#include <QVBoxLayout>

namespace {

// Names, bios and places come from the profile, so they are set as plain text and any markup in
// them is shown literally. The font derives from the parent's, with only size and weight changed.
QLabel* textoPerfil(const QString& texto, qreal puntos, QFont::Weight peso, QWidget* padre)
{
    auto* l = new QLabel(texto, padre);
    l->setTextFormat(Qt::PlainText);
    l->setFont(letras::conPuntos(padre->font(), puntos, peso));
    return l;
}

// The objects of a list, or nothing when the value is not a list made of objects only.
std::optional<QList<QJsonObject>> objetosDe(const QJsonValue& v)
{
    if (!v.isArray())
        return std::nullopt;
    QList<QJsonObject> r;
    for (const QJsonValue& x : v.toArray()) {
        // One wrong element rejects the whole list: an object followed by a number gives nothing,
        // not a list of one. The callers turn that into an empty list, so the section looks as if
        // it had no entries.
        if (!x.isObject())
            return std::nullopt;
        r << x.toObject();
    }
    return r;
}

// Replaces whatever margins the layout had, with zero above and below. Setting the layout also
// moves the widgets in it under the new widget, which has no parent until the caller adds it to
// another layout.
QWidget* conMargen(QLayout* capa, int lados = 28)
{
    auto* w = new QWidget;
    capa->setContentsMargins(lados, 0, lados, 0);
    w->setLayout(capa);
    return w;
}

} // namespace

VistaPerfilDJ::VistaPerfilDJ(const QString& dj, QWidget* parent)
    : VistaPerfilDJ(dj, AreaDJs::shared(), Navegacion::shared(), parent)
{
}

// Adds the waiting page as index 0 and the error page as index 1, the numbers cargar uses. The
// profile page is added later by mostrar, and nothing is requested until the screen is shown.
VistaPerfilDJ::VistaPerfilDJ(const QString& dj, AreaDJs& a, Navegacion& nav, QWidget* parent)
    : QWidget(parent), m_a(a), m_nav(nav), m_dj(dj), m_pila(new QStackedLayout(this)), m_textoError(new QLabel(this))
{
    setObjectName(QStringLiteral("vistaPerfilDJ"));
    auto* espera = new QWidget(this);
    auto* centro = new QVBoxLayout(espera);
    auto* rueda = new QProgressBar(espera);
    rueda->setObjectName(QStringLiteral("cargando"));
    // An empty range makes the bar a busy indicator.
    rueda->setRange(0, 0);
    rueda->setTextVisible(false);
    rueda->setFixedWidth(120);
    centro->addWidget(rueda, 0, Qt::AlignCenter);
    m_pila->addWidget(espera);

    m_textoError->setObjectName(QStringLiteral("error"));
    m_textoError->setTextFormat(Qt::PlainText);
    m_textoError->setAlignment(Qt::AlignCenter);
    m_textoError->setWordWrap(true);
    m_textoError->setForegroundRole(QPalette::PlaceholderText);
    m_pila->addWidget(m_textoError);
}

// Only exactly 1 takes the singular, so 0 reads as plural. With 1, 3 and 2 the Spanish line is "1
// seguidor · sigue a 3 · 2 playlists".
QString VistaPerfilDJ::cuentas(qint64 seguidores, qint64 seguidos, qint64 playlists)
{
    return L("%lld %@ · sigue a %lld · %lld %@", seguidores, seguidores == 1 ? L("seguidor") : L("seguidores"),
             seguidos, playlists, playlists == 1 ? L("playlist") : L("playlists"));
}

// Loads on the first show only; the exchange marks the request as made before it starts.
void VistaPerfilDJ::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    if (!std::exchange(m_pedido, true))
        cargar();
}

QCoro::Task<> VistaPerfilDJ::cargar()
{
    // Guards the wait: the object may be destroyed before the answer comes, and no member may be
    // read until this pointer has been tested.
    QPointer<VistaPerfilDJ> yo(this);
    // The old profile and error are dropped before waiting, so the state matches the busy page
    // being shown.
    m_d.reset();
    m_error.reset();
    m_pila->setCurrentIndex(0);
    const AreaDJs::Perfil r = co_await m_a.perfilDe(m_dj);
    // The screen went with its DJ: the answer is for nobody.
    if (!yo)
        co_return;
    if (!r.dj) {
        m_d.reset();
        m_error = r.error;
        // A failure without a message leaves the label empty, but the error page still replaces
        // the busy one.
        m_textoError->setText(m_error.value_or(QString()));
        m_pila->setCurrentIndex(1);
        co_return;
    }
    mostrar(*r.dj);
}

void VistaPerfilDJ::mostrar(const QJsonObject& d)
{
    // A profile given is the one shown: showing the screen later asks for nothing.
    m_pedido = true;
    m_d = d;
    m_error.reset();
    // These two must be set before the body is built, because construirCuerpo calls mostrarSeguir,
    // which prints them.
    m_sigo = djs::booleano(*m_d, QLatin1String("lo_sigo"));
    m_seguidores = djs::entero(*m_d, QLatin1String("seguidores"));
    auto* desplazable = new QScrollArea(this);
    desplazable->setObjectName(QStringLiteral("desplazable"));
    desplazable->setFrameShape(QFrame::NoFrame);
    desplazable->setWidgetResizable(true);
    desplazable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_cuerpo = construirCuerpo(*m_d);
    desplazable->setWidget(m_cuerpo);
    m_pila->addWidget(desplazable);
    // Selected by widget and not by number, since this page is appended after the two fixed ones.
    m_pila->setCurrentWidget(desplazable);
}

// Builds the page from top to bottom and returns it without a parent; the scroll area in mostrar
// takes ownership. Optional parts such as style, bio, place and genres are left out when empty, so
// they leave no gaps. Along the way it stores the label, button and counts that mostrarSeguir
// needs later.
QWidget* VistaPerfilDJ::construirCuerpo(const QJsonObject& d)
{
    const DJMini dj = DJMini::desde(d);
    const bool esYo = djs::booleano(d, QLatin1String("es_yo"));
    // Kept in members because the line of counts is written again after each press on the follow
    // button, when the JSON is no longer at hand.
    m_seguidos = djs::entero(d, QLatin1String("seguidos"));
    m_playlists = dj.nPlaylists;

    auto* cuerpo = new QWidget;
    cuerpo->setObjectName(QStringLiteral("cuerpoPerfil"));
    auto* columna = new QVBoxLayout(cuerpo);
    columna->setContentsMargins(0, 12, 0, 30);
    columna->setSpacing(22);

    // Back to the directory.
    auto* volver = new QPushButton(iconos::icono("chevron.left", colores::pool()), L("Área de DJs"), cuerpo);
    volver->setObjectName(QStringLiteral("volver"));
    volver->setFlat(true);
    volver->setCursor(Qt::PointingHandCursor);
    // The way back is a change of section in the navigation model; this screen does not close
    // itself.
    connect(volver, &QPushButton::clicked, this, [this] { m_nav.setSeccion(Seccion::de(Seccion::Caso::areaDJs)); });
    auto* filaVolver = new QHBoxLayout;
    filaVolver->addWidget(volver);
    filaVolver->addStretch(1);
    columna->addWidget(conMargen(filaVolver));

    // Header.
    auto* cabecera = new QHBoxLayout;
    cabecera->setSpacing(20);
    cabecera->addWidget(new Avatar(dj.foto, 120, dj.nombre, cuerpo), 0, Qt::AlignTop);
    auto* datos = new QVBoxLayout;
    datos->setSpacing(6);
    auto* filaNombre = new QHBoxLayout;
    filaNombre->setSpacing(6);
    QLabel* nombre = textoPerfil(dj.nombre, 30, QFont::Black, cuerpo);
    nombre->setObjectName(QStringLiteral("nombre"));
    filaNombre->addWidget(nombre);
    if (dj.destacado) {
        QLabel* estrella = iconos::etiqueta("star.fill", letras::pixeles(18), colores::pool(), cuerpo);
        estrella->setObjectName(QStringLiteral("destacado"));
        estrella->setToolTip(L("Destacado"));
        filaNombre->addWidget(estrella);
    }
    // The stretch keeps the star right beside the name instead of letting the row spread them
    // apart.
    filaNombre->addStretch(1);
    datos->addLayout(filaNombre);
    if (!dj.estilo.isEmpty()) {
        QLabel* estilo = textoPerfil(dj.estilo, 13, QFont::DemiBold, cuerpo);
        estilo->setObjectName(QStringLiteral("estilo"));
        QPalette p = estilo->palette();
        p.setColor(QPalette::WindowText, colores::pool());
        estilo->setPalette(p);
        datos->addWidget(estilo);
    }
    const QString bio = djs::texto(d, QLatin1String("bio"));
    if (!bio.isEmpty()) {
        QLabel* l = textoPerfil(bio, 13, QFont::Normal, cuerpo);
        l->setObjectName(QStringLiteral("bio"));
        l->setWordWrap(true);
        l->setMaximumWidth(560);
        datos->addWidget(l);
    }
    auto* filaCuentas = new QHBoxLayout;
    filaCuentas->setSpacing(12);
    if (const QString lugar = dj.lugar(); !lugar.isEmpty()) {
        filaCuentas->addWidget(iconos::etiqueta("mappin.and.ellipse", letras::pixeles(12), colores::secundario(this), cuerpo));
        QLabel* l = textoPerfil(lugar, 12, QFont::Normal, cuerpo);
        l->setObjectName(QStringLiteral("lugar"));
        l->setForegroundRole(QPalette::PlaceholderText);
        filaCuentas->addWidget(l);
    }
    // Created empty on purpose: mostrarSeguir writes the text, so its first version and later
    // updates share one format.
    m_cuentas = textoPerfil(QString(), 12, QFont::Normal, cuerpo);
    m_cuentas->setObjectName(QStringLiteral("cuentas"));
    m_cuentas->setForegroundRole(QPalette::PlaceholderText);
    filaCuentas->addWidget(m_cuentas);
    filaCuentas->addStretch(1);
    datos->addLayout(filaCuentas);
    if (!dj.generos.isEmpty()) {
        QLabel* g = textoPerfil(dj.generos.join(QStringLiteral(" · ")), 11.5, QFont::Normal, cuerpo);
        g->setObjectName(QStringLiteral("generos"));
        g->setForegroundRole(QPalette::PlaceholderText);
        datos->addWidget(g);
    }
    auto* botones = new QHBoxLayout;
    botones->setContentsMargins(0, 4, 0, 0);
    botones->setSpacing(10);
    // Members get an edit button on their own page and no follow button. No button is created for
    // m_seguir in that case, which is why mostrarSeguir tests it.
    if (esYo) {
        auto* editar = new QPushButton(L("Editar mi perfil"), cuerpo);
        editar->setObjectName(QStringLiteral("editar"));
        connect(editar, &QPushButton::clicked, this, [this] { m_nav.setPerfilDJ(true); });
        botones->addWidget(editar);
    } else {
        m_seguir = new QPushButton(cuerpo);
        m_seguir->setObjectName(QStringLiteral("seguir"));
        connect(m_seguir, &QPushButton::clicked, this, &VistaPerfilDJ::seguir);
        botones->addWidget(m_seguir);
    }
    if (direccionValida(dj.url)) {
        auto* web = new QPushButton(L("Ver en la web"), cuerpo);
        web->setObjectName(QStringLiteral("web"));
        web->setFlat(true);
        web->setCursor(Qt::PointingHandCursor);
        // The address is copied into the lambda, because the local dj is gone by the time of a
        // click.
        const QUrl direccion(dj.url);
        connect(web, &QPushButton::clicked, this, [direccion] { plataforma::abrirDireccion(direccion); });
        botones->addWidget(web);
    }
    // Reporting is offered only on other people's pages, and identifies the profile by its numeric
    // id.
    if (!esYo)
        botones->addWidget(new MenuReportar(QStringLiteral("perfil"), QString::number(dj.id), m_a, cuerpo));
    botones->addStretch(1);
    datos->addLayout(botones);
    cabecera->addLayout(datos, 1);
    columna->addWidget(conMargen(cabecera));
    // Has to come after the counts label and the follow button are made, since it fills in both.
    mostrarSeguir();

    // Nights, only when there are some.
    const QList<QJsonObject> noches = objetosDe(d.value(QLatin1String("noches"))).value_or(QList<QJsonObject>());
    if (!noches.isEmpty()) {
        auto* bloque = new QVBoxLayout;
        bloque->setSpacing(6);
        QLabel* titulo = textoPerfil(L("Dónde me encuentras"), 18, QFont::ExtraBold, cuerpo);
        bloque->addWidget(titulo);
        for (const QJsonObject& n : noches)
            bloque->addWidget(new FilaNoche(NocheDJ::desde(n), false, cuerpo));
        QWidget* w = conMargen(bloque);
        w->setObjectName(QStringLiteral("noches"));
        columna->addWidget(w);
    }

    // Playlists.
    QList<PlaylistDJ> pls;
    // A missing or malformed list becomes an empty one, which leads to the "Todavía no comparte
    // ninguna." line instead of an error.
    for (const QJsonObject& o : objetosDe(d.value(QLatin1String("playlists"))).value_or(QList<QJsonObject>()))
        pls << PlaylistDJ::desde(o);
    auto* bloquePls = new QVBoxLayout;
    bloquePls->setContentsMargins(0, 0, 0, 0);
    bloquePls->setSpacing(10);
    auto* tituloPls = new QHBoxLayout;
    tituloPls->addWidget(textoPerfil(L("Sus playlists"), 18, QFont::ExtraBold, cuerpo));
    bloquePls->addWidget(conMargen(tituloPls));
    if (pls.isEmpty()) {
        auto* fila = new QHBoxLayout;
        QLabel* nada = textoPerfil(L("Todavía no comparte ninguna."), 12, QFont::Normal, cuerpo);
        nada->setObjectName(QStringLiteral("sinPlaylists"));
        nada->setForegroundRole(QPalette::PlaceholderText);
        fila->addWidget(nada);
        bloquePls->addWidget(conMargen(fila));
    }
    // A temporary card for the first playlist is built just to measure its height, then destroyed
    // at the end of the expression. The grid gets that one height for its cards, or 0 when there
    // are none to measure.
    const int alto = pls.isEmpty() ? 0 : TarjetaPlaylistDJ(pls.first(), m_nav).sizeHint().height();
    // The lambda below copies this pointer and the list of playlists, so it stays usable after
    // this method returns and its locals are gone.
    Navegacion* nav = &m_nav;
    auto* rejilla = new RejillaDJs(pls.size(), 164, 180, alto, 18, QMargins(28, 0, 28, 0),
                                   [pls, nav](qsizetype i) -> QWidget* { return new TarjetaPlaylistDJ(pls.at(i), *nav); },
                                   cuerpo);
    rejilla->setObjectName(QStringLiteral("playlists"));
    bloquePls->addWidget(rejilla);
    columna->addLayout(bloquePls);
    columna->addStretch(1);
    return cuerpo;
}

// Writes the counts and the button from the members alone, so it can run after a press, an answer
// or a rollback. Both widgets are tested, as the button does not exist on the member's own page.
void VistaPerfilDJ::mostrarSeguir()
{
    if (m_cuentas)
        m_cuentas->setText(cuentas(m_seguidores, m_seguidos, m_playlists));
    if (!m_seguir)
        return;
    m_seguir->setText(m_sigo ? L("Siguiendo") : L("Seguir"));
    // Grey marks a DJ already followed, and the accent colour invites a press.
    colores::destacar(*m_seguir, m_sigo ? QColor(Qt::gray) : colores::pool());
}

// Shows the result at once and asks the service afterwards. Not following with 10 followers
// becomes "Siguiendo" with 11; if no answer comes, the saved values bring back "Seguir" and 10.
void VistaPerfilDJ::seguir()
{
    const bool antes = m_sigo;
    const qint64 seguidoresAntes = m_seguidores;
    m_sigo = !antes;
    m_seguidores += m_sigo ? 1 : -1;
    mostrarSeguir();
    // The counter is raised before the call, so the request carries the number of its own press,
    // along with the values to restore.
    pedirSeguir(m_sigo, antes, seguidoresAntes, ++m_vez);
}

QCoro::Task<> VistaPerfilDJ::pedirSeguir(bool quiero, bool sigoAntes, qint64 seguidoresAntes, quint64 vez)
{
    // The screen may be destroyed while the request is pending; the request still runs to its end,
    // but its answer is then ignored.
    QPointer<VistaPerfilDJ> yo(this);
    const std::optional<bool> r = co_await m_a.seguirDJ(m_dj, quiero);
    // Only the latest press may change the screen. After two quick presses m_vez is 2, so the
    // answer to press 1 is dropped and cannot flip the button back while press 2 is pending.
    if (!yo || vez != m_vez)
        co_return;
    if (r) {
        // The service's state; the count stays as the press left it.
        m_sigo = *r;
    } else {
        // No answer is no change: the button and the count go back to before the press.
        m_sigo = sigoAntes;
        m_seguidores = seguidoresAntes;
    }
    mostrarSeguir();
}
