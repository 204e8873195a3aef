/*
 * Builds the widgets that show DJs, shared playlists, coming nights and the report menu, each from
 * a copy of the record it is given. The constructors without services pass in the shared ones; the
 * others keep references, so the navigation, DJ area and image loader must outlive the widget. A
 * click or the keyboard on a card ends in m_nav.setSeccion. Covers are asked for while painting,
 * and the loader's signal brings the repaint that shows them. Nearly all content is fixed at
 * construction; the follow state alone moves later, first by seguir and then by the answer in
 * pedirSeguir.
 */
#include "community/vistas/tarjetasdjs.h"

#include "app/idioma.h"
#include "app/navegacion.h"
#include "community/areadjs.h"
#include "platform/escritorio.h"
#include "ui/avatar.h"
#include "ui/cargadorimagenes.h"
#include "ui/colores.h"
#include "ui/iconos.h"
#include "ui/letras.h"
#include "ui/tarjetateclado.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QUrl>
#include <QVBoxLayout>

// The same key goes into the profile section and the follow request, so both name the DJ alike.
// With an empty slug and number 42 it is "42".
QString claveDJ(const DJMini& d)
{
    return d.slug.isEmpty() ? QString::number(d.id) : d.slug;
}

// Decides whether a cover is requested and whether the reminder button exists. An empty text is
// turned away before a QUrl is built from it; the test of the address itself is left to the
// platform code.
bool direccionValida(const QString& direccion)
{
    return !direccion.isEmpty() && plataforma::esDireccionDeAfuera(QUrl(direccion));
}

namespace {

// Takes the parent's font and changes its size and weight. The format is fixed to plain text
// because names and places come from records: QLabel's default would guess, and show a name such
// as "<b>Ana</b>" as bold markup.
QLabel* textoTarjeta(const QString& texto, qreal puntos, QFont::Weight peso, QWidget* padre)
{
    auto* l = new QLabel(texto, padre);
    l->setTextFormat(Qt::PlainText);
    l->setFont(letras::conPuntos(padre->font(), puntos, peso));
    return l;
}

// Picks a palette role instead of a fixed colour, so the label follows later changes of the
// palette.
void secundario(QLabel* l)
{
    l->setForegroundRole(QPalette::PlaceholderText);
}

// Works on a copy of the button's palette and puts it back, so its other colours stay as they
// were.
void tintar(QPushButton* b, const QColor& c)
{
    QPalette p = b->palette();
    p.setColor(QPalette::ButtonText, c);
    b->setPalette(p);
}

} // namespace

// --- TarjetaDJMini ----------------------------------------------------------------------------

TarjetaDJMini::TarjetaDJMini(const DJMini& d, const std::optional<QString>& cuando, QWidget* parent)
    : TarjetaDJMini(d, cuando, AreaDJs::shared(), Navegacion::shared(), parent)
{
}

// Builds the column from top to bottom: photo, name, place, counts, the optional `cuando` line and
// the follow button. The button exists from the initializer list but enters the layout last, and
// has no text until mostrarSigo gives it one. The follow state starts from d.loSigo.
TarjetaDJMini::TarjetaDJMini(const DJMini& d, const std::optional<QString>& cuando, AreaDJs& a, Navegacion& nav,
                             QWidget* parent)
    : QWidget(parent), m_a(a), m_nav(nav), m_d(d), m_sigo(d.loSigo), m_seguir(new QPushButton(this))
{
    setFixedWidth(kAncho);
    setToolTip(L("Ver el perfil de %@", d.nombre));
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(d.nombre);
    // The keyboard opens the same profile as a click. The lambda reads m_d, since the parameter
    // `d` may be gone when a key is pressed.
    abrirConTeclado(this, [this] { m_nav.setSeccion(Seccion::djPerfil(claveDJ(m_d))); });
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(3, 12, 3, 12);
    columna->setSpacing(5);
    columna->addWidget(new Avatar(d.foto, 84, d.nombre, this), 0, Qt::AlignHCenter);

    auto* fila = new QHBoxLayout;
    fila->setSpacing(4);
    // This stretch and the one after the star keep name and star centred as a pair.
    fila->addStretch(1);
    QLabel* nombre = textoTarjeta(d.nombre, 13, QFont::Bold, this);
    nombre->setObjectName(QStringLiteral("nombre"));
    nombre->setMaximumWidth(kAncho - 36);
    // Leaves 150 - 36 = 114 pixels for the name, the rest being for the margins and the star. The
    // cut is measured with the label's own font, so the font has to be set first. The whole name
    // is still in the tooltip and the accessible name.
    nombre->setText(nombre->fontMetrics().elidedText(d.nombre, Qt::ElideRight, kAncho - 36));
    fila->addWidget(nombre);
    if (d.destacado) {
        QLabel* estrella = iconos::etiqueta("star.fill", letras::pixeles(10), colores::pool(), this);
        estrella->setObjectName(QStringLiteral("destacado"));
        estrella->setToolTip(L("Destacado"));
        fila->addWidget(estrella);
    }
    fila->addStretch(1);
    columna->addLayout(fila);

    // A card without a place keeps the line, blank, so every card is as tall.
    const QString lugar = d.lugar();
    auto* filaLugar = new QHBoxLayout;
    filaLugar->setSpacing(3);
    filaLugar->addStretch(1);
    // A real place starts here as an empty text, because shortening it needs the metrics of the
    // label's font; it is filled in below.
    QLabel* textoLugar = textoTarjeta(lugar.isEmpty() ? QStringLiteral(" ") : QString(), 11, QFont::Normal, this);
    textoLugar->setObjectName(QStringLiteral("lugar"));
    secundario(textoLugar);
    if (!lugar.isEmpty()) {
        QLabel* pin = iconos::etiqueta("mappin.and.ellipse", letras::pixeles(10), colores::secundario(this), this);
        pin->setObjectName(QStringLiteral("pin"));
        filaLugar->addWidget(pin);
        textoLugar->setText(textoLugar->fontMetrics().elidedText(lugar, Qt::ElideRight, kAncho - 36));
        textoLugar->setToolTip(lugar);
    }
    textoLugar->setMinimumHeight(textoLugar->fontMetrics().height());
    filaLugar->addWidget(textoLugar);
    filaLugar->addStretch(1);
    columna->addLayout(filaLugar);

    QLabel* c = textoTarjeta(cuentas(d), 11, QFont::Normal, this);
    c->setObjectName(QStringLiteral("cuentas"));
    secundario(c);
    columna->addWidget(c, 0, Qt::AlignHCenter);
    // Adds a line, so a card with `cuando` is taller than one without. The directory grid measures
    // its card height without it.
    if (cuando) {
        QLabel* l = textoTarjeta(*cuando, 11, QFont::DemiBold, this);
        l->setObjectName(QStringLiteral("cuando"));
        QPalette p = l->palette();
        p.setColor(QPalette::WindowText, colores::pool());
        l->setPalette(p);
        columna->addWidget(l, 0, Qt::AlignHCenter);
    }
    m_seguir->setObjectName(QStringLiteral("seguir"));
    m_seguir->setFont(letras::conPuntos(font(), 11));
    // A child widget inherits its parent's cursor, so without this the button would show the hand
    // that stands for opening the profile.
    m_seguir->setCursor(Qt::ArrowCursor);
    connect(m_seguir, &QPushButton::clicked, this, &TarjetaDJMini::seguir);
    columna->addWidget(m_seguir, 0, Qt::AlignHCenter);
    mostrarSigo();
}

// Each number chooses its own word, so 1 and 3 give "1 playlist · 3 seguidores".
QString TarjetaDJMini::cuentas(const DJMini& d)
{
    return L("%lld %@ · %lld %@", d.nPlaylists, d.nPlaylists == 1 ? L("playlist") : L("playlists"), d.seguidores,
             d.seguidores == 1 ? L("seguidor") : L("seguidores"));
}

// Derives text and colour from m_sigo alone, so it has to run after each change of that field.
void TarjetaDJMini::mostrarSigo()
{
    m_seguir->setText(m_sigo ? L("Siguiendo") : L("Seguir"));
    tintar(m_seguir, m_sigo ? colores::secundario(this) : colores::pool());
}

// Shows the wanted state before the service has answered. Raising m_vez gives this tap its own
// number, by which pedirSeguir tells a late answer from the current one.
void TarjetaDJMini::seguir()
{
    const bool quiero = !m_sigo;
    m_sigo = quiero;
    mostrarSigo();
    pedirSeguir(quiero, ++m_vez);
}

// Takes its arguments by value, as the coroutine goes on after seguir has returned. Two quick taps
// run it with 1 and 2; when answer 1 arrives m_vez is already 2, so it is dropped.
QCoro::Task<> TarjetaDJMini::pedirSeguir(bool quiero, quint64 vez)
{
    // The card can be deleted during the wait. The pointer then becomes null and has to be tested
    // before a member is read, m_vez included.
    QPointer<TarjetaDJMini> yo(this);
    const std::optional<bool> r = co_await m_a.seguirDJ(claveDJ(m_d), quiero);
    // A card gone, or a later tap: that tap's answer is the one to show.
    if (!yo || vez != m_vez)
        co_return;
    // The service's answer wins, even if it differs from what was asked. Without an answer the
    // state becomes the opposite of the request: a follow that failed shows "Seguir" again.
    m_sigo = r.value_or(!quiero);
    mostrarSigo();
}

// Paints a white of alpha 10 out of 255 behind the child widgets, which only lightens what lies
// under the card.
void TarjetaDJMini::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 10));
    p.drawRoundedRect(QRectF(rect()), 12, 12);
}

// Counts as a click only when the left button is let go inside the card, so dragging out cancels
// it. A click on the follow button is handled by that button and does not open the profile.
void TarjetaDJMini::mouseReleaseEvent(QMouseEvent* evento)
{
    if (evento->button() == Qt::LeftButton && rect().contains(evento->position().toPoint())) {
        // Taken here: the screen under the card is leaving with it.
        evento->accept();
        m_nav.setSeccion(Seccion::djPerfil(claveDJ(m_d)));
        return;
    }
    QWidget::mouseReleaseEvent(evento);
}

// --- MosaicoDJ --------------------------------------------------------------------------------

MosaicoDJ::MosaicoDJ(const QStringList& portadas, QWidget* parent, CargadorImagenes* cargador)
    : QWidget(parent), m_cargador(cargador ? *cargador : CargadorImagenes::shared()), m_portadas(portadas)
{
    // Compares the finished address with the covers drawn, not the whole list, and stops at the
    // first match since one repaint covers them all. With `this` as context the connection ends
    // with the widget.
    connect(&m_cargador, &CargadorImagenes::lista, this, [this](const QUrl& url) {
        for (const QString& p : mostradas(m_portadas)) {
            if (QUrl(p) == url) {
                update();
                return;
            }
        }
    });
}

// The result has 0, 1 or 4 entries, and paintEvent picks its layout from that size. Two or three
// covers cannot fill the square, so they give one.
QStringList MosaicoDJ::mostradas(const QStringList& portadas)
{
    if (portadas.size() >= 4)
        return portadas.mid(0, 4);
    return portadas.mid(0, 1);
}

// Paints the rounded tint first, then either the symbol or the covers. It also starts the loading
// of covers that are not in memory, so a mosaic that is not painted requests nothing.
void MosaicoDJ::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const qreal lado = width();
    const QRectF cuadro(0, 0, lado, lado);
    QPainterPath recorte;
    recorte.addRoundedRect(cuadro, 10, 10);
    // Set before the first fill, so that the tint and the covers are all cut to the rounded
    // corners.
    p.setClipPath(recorte);
    QColor fondo = colores::pool();
    fondo.setAlphaF(0.14f);
    p.fillRect(cuadro, fondo);
    const QStringList celdas = mostradas(m_portadas);
    if (celdas.isEmpty()) {
        QColor c = colores::pool();
        c.setAlphaF(0.7f);
        // At a side of 164 the symbol measures 49 (49.2 cut down) and starts at (164 - 49) / 2 =
        // 57.5 on both axes.
        const int simbolo = static_cast<int>(lado * 0.3);
        const QPixmap px = iconos::pixmap("music.note.list", simbolo, c, devicePixelRatioF());
        p.drawPixmap(QRectF((lado - simbolo) / 2, (lado - simbolo) / 2, simbolo, simbolo), px, QRectF(px.rect()));
        return;
    }
    const bool rejilla = celdas.size() == 4;
    const qreal medio = rejilla ? lado / 2 : lado;
    for (qsizetype i = 0; i < celdas.size(); ++i) {
        // The remainder gives the column and the quotient the row: with a side of 164, cover 3
        // starts at (82, 82). A single cover takes the whole side from (0, 0).
        const QRectF celda(rejilla ? (i % 2) * medio : 0, rejilla ? (i / 2) * medio : 0, medio, medio);
        const QUrl url(celdas.at(i));
        std::optional<QImage> imagen;
        // An address that does not pass is not requested, and its cell keeps the waiting colour.
        if (direccionValida(celdas.at(i))) {
            imagen = m_cargador.enMemoria(url);
            if (!imagen)
                m_cargador.pedir(url);
        }
        // A null image in memory gets the same colour as one still to come, and is not requested
        // again.
        if (!imagen || imagen->isNull()) {
            QColor espera = colores::pool();
            espera.setAlphaF(0.2f);
            p.fillRect(celda, espera);
            continue;
        }
        // Filled, keeping its proportions; what overflows is cut.
        const QSizeF tam = QSizeF(imagen->size()).scaled(celda.size(), Qt::KeepAspectRatioByExpanding);
        // Converts the centred cut from scaled back to image pixels. A 400 × 200 image in an 82 ×
        // 82 cell scales to 164 × 82; the cut starts at 41 × 400 / 164 = 100 and is 82 × 400 / 164
        // = 200 wide, so the middle 200 × 200 is drawn.
        const QRectF fuente((tam.width() - celda.width()) / 2 * imagen->width() / tam.width(),
                            (tam.height() - celda.height()) / 2 * imagen->height() / tam.height(),
                            celda.width() * imagen->width() / tam.width(),
                            celda.height() * imagen->height() / tam.height());
        p.drawImage(celda, *imagen, fuente);
    }
}

// --- TarjetaPlaylistDJ ------------------------------------------------------------------------

TarjetaPlaylistDJ::TarjetaPlaylistDJ(const PlaylistDJ& p, QWidget* parent)
    : TarjetaPlaylistDJ(p, Navegacion::shared(), parent)
{
}

// Stacks the mosaic, the name, the owner and the size. The mosaic is held at 164 × 164, because
// its painting takes the width as the side of a square.
TarjetaPlaylistDJ::TarjetaPlaylistDJ(const PlaylistDJ& p, Navegacion& nav, QWidget* parent)
    : QWidget(parent), m_nav(nav), m_p(p)
{
    setFixedWidth(kAncho);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(p.nombre);
    abrirConTeclado(this, [this] { m_nav.setSeccion(Seccion::djPlaylist(m_p.id)); });
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(5);
    auto* mosaico = new MosaicoDJ(p.portadas, this);
    mosaico->setObjectName(QStringLiteral("mosaico"));
    mosaico->setFixedSize(kAncho, kAncho);
    columna->addWidget(mosaico);

    auto* fila = new QHBoxLayout;
    fila->setSpacing(4);
    QLabel* nombre = textoTarjeta(QString(), 13, QFont::DemiBold, this);
    nombre->setObjectName(QStringLiteral("nombre"));
    // Room for the thread mark is kept only when there is one: the name gets 142 pixels with it
    // and 164 without.
    nombre->setText(nombre->fontMetrics().elidedText(p.nombre, Qt::ElideRight, kAncho - (p.ordenImporta ? 22 : 0)));
    fila->addWidget(nombre);
    if (p.ordenImporta) {
        QLabel* hilo = textoTarjeta(QStringLiteral("🧵"), 11, QFont::Normal, this);
        hilo->setObjectName(QStringLiteral("ordenImporta"));
        hilo->setToolTip(L("El orden importa"));
        fila->addWidget(hilo);
    }
    fila->addStretch(1);
    columna->addLayout(fila);

    auto* dueno = new QHBoxLayout;
    dueno->setSpacing(5);
    dueno->addWidget(new Avatar(p.djFoto, 16, p.djNombre, this));
    QLabel* djNombre = textoTarjeta(QString(), 11, QFont::Normal, this);
    djNombre->setObjectName(QStringLiteral("dj"));
    // The 22 pixels held back cover the avatar's 16 and the gap of 5.
    djNombre->setText(djNombre->fontMetrics().elidedText(p.djNombre, Qt::ElideRight, kAncho - 22));
    secundario(djNombre);
    dueno->addWidget(djNombre, 1);
    columna->addLayout(dueno);

    QLabel* tam = textoTarjeta(tamano(p), 11, QFont::Normal, this);
    tam->setObjectName(QStringLiteral("tamano"));
    secundario(tam);
    columna->addWidget(tam);
}

// Any other value of `feed`, an empty one included, gives the plain count.
QString TarjetaPlaylistDJ::tamano(const PlaylistDJ& p)
{
    if (p.feed == u"nueva")
        return L("%lld canciones · nueva", p.n);
    if (p.feed == u"actualizada")
        return L("%lld canciones · actualizada", p.n);
    return L("%lld canciones", p.n);
}

// Follows the same rule as the DJ's card: left button, let go inside.
void TarjetaPlaylistDJ::mouseReleaseEvent(QMouseEvent* evento)
{
    if (evento->button() == Qt::LeftButton && rect().contains(evento->position().toPoint())) {
        evento->accept();
        m_nav.setSeccion(Seccion::djPlaylist(m_p.id));
        return;
    }
    QWidget::mouseReleaseEvent(evento);
}

// --- FilaNoche --------------------------------------------------------------------------------

FilaNoche::FilaNoche(const NocheDJ& n, bool conDJ, QWidget* parent) : QWidget(parent), m_n(n)
{
    // A night on now gets the live mark and the QR line; another gets its time and, if its address
    // passes direccionValida, the reminder. A live night therefore has no reminder button.
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(0, 2, 0, 2);
    fila->setSpacing(10);
    if (n.enVivo) {
        QLabel* vivo = textoTarjeta(L("🟢 En vivo ahora"), 12, QFont::ExtraBold, this);
        vivo->setObjectName(QStringLiteral("enVivo"));
        QPalette p = vivo->palette();
        p.setColor(QPalette::WindowText, colores::verde());
        vivo->setPalette(p);
        fila->addWidget(vivo);
    } else {
        // As the service wrote it; the places of successive rows line up.
        QLabel* cuando = textoTarjeta(n.cuando, 12, QFont::DemiBold, this);
        cuando->setObjectName(QStringLiteral("cuando"));
        cuando->setMinimumWidth(150);
        fila->addWidget(cuando);
    }
    QLabel* donde = textoTarjeta(lugar(n, conDJ), 12, QFont::Normal, this);
    donde->setObjectName(QStringLiteral("lugar"));
    fila->addWidget(donde);
    fila->addStretch(1);
    if (n.enVivo) {
        QLabel* qr = textoTarjeta(L("📱 Pide tu canción escaneando el QR en el lugar"), 11, QFont::Normal, this);
        qr->setObjectName(QStringLiteral("pideQR"));
        secundario(qr);
        fila->addWidget(qr);
    } else if (direccionValida(n.recordar)) {
        auto* recordar = new QPushButton(L("🔔 Recuérdamelo"), this);
        recordar->setObjectName(QStringLiteral("recordar"));
        recordar->setFont(letras::conPuntos(font(), 11));
        // Copied into the lambda, because `n` belongs to the caller and the click comes later.
        const QUrl direccion(n.recordar);
        connect(recordar, &QPushButton::clicked, this, [direccion] { plataforma::abrirDireccion(direccion); });
        fila->addWidget(recordar);
    }
}

// Empty parts are left out before joining, so no separator is left hanging: a venue without a town
// gives just the venue.
QString FilaNoche::lugar(const NocheDJ& n, bool conDJ)
{
    QStringList partes;
    for (const QString& s : {conDJ ? n.dj : QString(), n.venue, n.ciudad}) {
        if (!s.isEmpty())
            partes << s;
    }
    return partes.join(QStringLiteral(" · "));
}

// --- MenuReportar -----------------------------------------------------------------------------

MenuReportar::MenuReportar(const QString& tipo, const QString& id, QWidget* parent)
    : MenuReportar(tipo, id, AreaDJs::shared(), parent)
{
}

// Builds the whole menu once, one action for each entry of motivos. With InstantPopup a click on
// the button only opens the menu; the report is sent by the action chosen.
MenuReportar::MenuReportar(const QString& tipo, const QString& id, AreaDJs& a, QWidget* parent)
    : QToolButton(parent), m_a(a), m_tipo(tipo), m_id(id)
{
    setObjectName(QStringLiteral("reportar"));
    setText(L("Reportar"));
    setIcon(iconos::icono("flag", colores::secundario(this)));
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setAutoRaise(true);
    setPopupMode(QToolButton::InstantPopup);
    setForegroundRole(QPalette::PlaceholderText);
    auto* menu = new QMenu(this);
    for (const Motivo& m : motivos()) {
        QAction* accion = menu->addAction(L(m.texto));
        accion->setData(QString::fromLatin1(m.clave));
        const QString clave = QString::fromLatin1(m.clave);
        // Not tied to the menu: the report goes on if the screen goes away.
        AreaDJs* area = &m_a;
        // Type, id and reason are copied into the lambda, and the last argument, the free text,
        // goes empty.
        connect(accion, &QAction::triggered, this, [area, tipo, id, clave] {
            area->reportar(tipo, id, clave, QString());
        });
    }
    setMenu(menu);
}

// The keys are what is sent and do not change with the language. The texts are only marked for
// translation here and are translated by L when a menu is built. The list is static, so the
// reference returned stays valid.
const QList<MenuReportar::Motivo>& MenuReportar::motivos()
{
    static const QList<Motivo> m{{"spam", QT_TRID_NOOP("Es spam")},
                                 {"ofensivo", QT_TRID_NOOP("Es ofensivo")},
                                 {"copia", QT_TRID_NOOP("Copia el trabajo de otro")},
                                 {"privado", QT_TRID_NOOP("Enseña algo privado")},
                                 {"otro", QT_TRID_NOOP("Otro motivo")}};
    return m;
}
