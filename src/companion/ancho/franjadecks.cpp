/*
 * Builds the strip of controls along the top of the companion window and keeps it in step with
 * VirtualDJ and the stored settings. Clicks do not repaint the strip themselves: they write a
 * preference, call Modo or send an order through the bridge, and the change signals connected in
 * the constructor bring the new state back to the actualizar methods. These read their models
 * afresh each time, so they can be called again in any order once construir has made the widgets.
 * Width is settled separately: layout and resize events lead to ajustarGrabar, which shortens the
 * record button first and then drops the deck area when there is too little room.
 */
#include "companion/ancho/franjadecks.h"

#include "app/avisos.h"
#include "app/claves.h"
#include "app/estadovecinos.h"
#include "app/idioma.h"
#include "app/preferencias.h"
#include "base/programa.h"
#include "companion/ancho/ojomirar.h"
#include "companion/ancho/tarjetadeck.h"
#include "companion/ancho/vecinosancho.h"
#include "companion/ancho/verpaneles.h"
#include "companion/modo.h"
#include "console/arrastrecompa.h"
#include "console/vistas/latido.h"
#include "console/vistas/zonasoltar.h"
#include "console/estilovdj.h"
#include "ui/anchoboton.h"
#include "ui/colores.h"
#include "ui/hojaconidioma.h"
#include "ui/iconos.h"
#include "ui/letras.h"
#include "vdj/bridge/colavdj.h"
#include "vdj/bridge/puentevdj.h"
#include "vdj/bridge/vivovdj.h"
#include "vdj/library/vistas/vistacarpetasvdj.h"

#include <QButtonGroup>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <QVariantAnimation>

namespace {

// One pane switch of the strip: its button, its Ctrl shortcut and the preference both of them
// flip.
struct Alternador
{
    const char* titulo;
    const char* simbolo;
    Qt::Key tecla;
    // The digit shown in the tooltip; it has to agree with `tecla`, which is what the shortcut
    // really listens to.
    int digito;
    // Points at the global key itself. construir compares this address to find the side panel's
    // entry, so a copy of the key would not match.
    const Clave<bool>* clave;
    // Handed on to VerPaneles::alternar as it is: true for the three panes of the row, false for
    // the decks.
    bool cuenta;
};

// The buttons in m_alternadores are created in this order and matched to these entries by index,
// so both must keep the same order and length.
const Alternador kAlternadores[] = {
    {QT_TRID_NOOP("Carpetas"), "sidebar.left", Qt::Key_1, 1, &claves::compaVerCarpetas, true},
    {QT_TRID_NOOP("Lista"), "list.bullet.rectangle", Qt::Key_2, 2, &claves::compaVerLista, true},
    {QT_TRID_NOOP("Sideview"), "sidebar.right", Qt::Key_3, 3, &claves::compaVerSide, true},
    {QT_TRID_NOOP("Decks"), "slider.horizontal.3", Qt::Key_4, 4, &claves::compaVerDecks, false},
};

struct Segmento
{
    // Marked for translation only; textos() passes it through L() each time the language changes.
    const char* texto;
    // The value given to Modo::taparVDJ on a click and compared with Modo::tapar() to find the
    // chosen segment, so it must match the stored spelling exactly.
    const char* valor;
};

// m_segmentos follows this order by index, as the switches follow theirs.
const Segmento kSegmentos[] = {
    {QT_TRID_NOOP("Tapar navegador"), "navegador"},
    {QT_TRID_NOOP("Tapar todo"), "todo"},
    {QT_TRID_NOOP("Libre"), "libre"},
};

// The badge's style sheet with the pool colour at the given opacity. HexArgb writes the alpha into
// the colour name; the plain name() would drop it and the flash would not show.
QString estiloInsignia(qreal opacidad)
{
    QColor c = colores::pool();
    c.setAlphaF(opacidad);
    return QStringLiteral("QPushButton { background: %1; color: white; border: none; border-radius: 8px;"
                          " padding: 1px 5px; }")
        .arg(c.name(QColor::HexArgb));
}

// Lets a click handler, which cannot await, start or stop the recording. The task begins at once
// and runs on after the caller drops it, so the bridge must outlive it. It takes a pointer and not
// the strip, so it does not depend on the strip still being there when the order ends.
QCoro::Task<> grabarSinEsperar(PuenteVDJ* p, bool on)
{
    co_await p->grabar(on);
}

} // namespace

// The values are matched to the fields of Modelos by position, so a new field has to be added at
// the same place in both. Without a VecinosAncho the plate's source is null, and construir puts an
// empty widget there.
FranjaDecks::Modelos FranjaDecks::Modelos::delPrograma()
{
    VecinosAncho* v = VecinosAncho::delPrograma();
    return {PuenteVDJ::shared(),
            Modo::shared(),
            Preferencias::shared(),
            EstadoVecinos::shared(),
            ColaVDJ::shared(),
            ArrastreCompa::shared(),
            Avisos::shared(),
            VivoVDJ::shared(),
            Latido::shared(),
            v ? v->estadoSinPuente.get() : nullptr,
            [] { VentanaCarpetasVDJ::abrir(); }};
}

FranjaDecks::FranjaDecks(QWidget* parent) : FranjaDecks(Modelos::delPrograma(), parent)
{
}

// construir comes first because every slot connected below touches the widgets without checking
// them. The direct calls at the end give the first state, since the signals only report later
// changes.
FranjaDecks::FranjaDecks(const Modelos& m, QWidget* parent) : QWidget(parent), m_m(m)
{
    construir();
    connect(&m_m.p, &PuenteVDJ::conectadoChanged, this, &FranjaDecks::actualizarVDJ);
    connect(&m_m.p, &PuenteVDJ::cambiado, this, &FranjaDecks::actualizarVDJ);
    // Any of the four switches refreshes all three parts: the decks switch changes the strip's
    // height and cards, and the side panel's switch decides whether the badge shows.
    for (const Alternador& a : kAlternadores)
        connect(&m_m.prefs.cambios(*a.clave), &CambioPreferencia::cambio, this, [this] {
            actualizarBotones();
            actualizarDecks();
            actualizarInsignia(false);
        });
    connect(&m_m.prefs.cambios(claves::companeroTapar), &CambioPreferencia::cambio, this, [this] {
        actualizarTapar();
        actualizarDecks();
    });
    connect(&m_m.prefs.cambios(claves::companeroEncima), &CambioPreferencia::cambio, this, &FranjaDecks::actualizarPin);
    connect(&m_m.modo, &Modo::mirandoChanged, this, &FranjaDecks::actualizarOjo);
    connect(&m_m.modo, &Modo::anchoChanged, this, [this] {
        // Leaving wide mode ends look-through; the eye stops watching the button.
        if (!m_m.modo.ancho())
            m_mirar->olvidar();
    });
    // The only call that passes true: a change of the requests may flash the badge, while a change
    // of a switch only shows or hides it.
    connect(&m_m.estado, &EstadoVecinos::barraChanged, this, [this] { actualizarInsignia(true); });
    // Taken before the first signal, so requests already waiting when the strip opens do not count
    // as a change and do not flash.
    m_nuevasVistas = m_m.estado.peticionesNuevas();
    textos();
    actualizarBotones();
    actualizarInsignia(false);
    actualizarVDJ();
    actualizarTapar();
    actualizarOjo();
    actualizarPin();
}

// The body runs before the child widgets and m_m are destroyed, so the eye can still reach Modo
// through its callback.
FranjaDecks::~FranjaDecks()
{
    // A look-through begun here never outlives the eye.
    m_mirar->soltar();
}

// Lays the controls out from left to right, with the deck area as the only stretching item. Texts,
// most icons and visibility are left to textos() and the actualizar methods. Runs once, from the
// constructor.
void FranjaDecks::construir()
{
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(10, 0, 10, 0);
    fila->setSpacing(10);

    auto* logo = new QLabel(this);
    logo->setPixmap(logoRedondeado(22, 5, devicePixelRatioF()));
    logo->setFixedSize(22, 22);
    fila->addWidget(logo);

    auto* botones = new QHBoxLayout;
    botones->setSpacing(2);
    for (const Alternador& a : kAlternadores) {
        auto* b = new QToolButton(this);
        b->setAutoRaise(true);
        b->setFixedSize(26, 22);
        b->setIconSize(QSize(letras::pixeles(13), letras::pixeles(13)));
        const Clave<bool>* clave = a.clave;
        const bool cuenta = a.cuenta;
        // The button and the shortcut take the same path, and neither changes the button's look;
        // that follows when the preference reports its change. The key pointer is captured by
        // value because `a` ends with the loop.
        connect(b, &QToolButton::clicked, this, [this, clave, cuenta] { VerPaneles::alternar(m_m.prefs, *clave, cuenta); });
        // Ctrl stands for the Mac's ⌘.
        auto* atajo = new QShortcut(QKeySequence(Qt::CTRL | a.tecla), this);
        atajo->setContext(Qt::WindowShortcut);
        connect(atajo, &QShortcut::activated, this, [this, clave, cuenta] { VerPaneles::alternar(m_m.prefs, *clave, cuenta); });
        m_alternadores << b;
        botones->addWidget(b);
        // The badge sits right after the side panel's switch, the pane it opens.
        if (a.clave == &claves::compaVerSide) {
            m_insignia = new QPushButton(this);
            m_insignia->setFont(letras::conPuntos(font(), 11.5, QFont::Bold));
            m_insignia->setCursor(Qt::PointingHandCursor);
            m_insignia->setStyleSheet(estiloInsignia(m_brilloInsignia));
            connect(m_insignia, &QPushButton::clicked, this, [this] {
                m_m.prefs.fijar(claves::compaVerSide, true);
                m_m.prefs.fijar(claves::compaSide, QStringLiteral("Peticiones"));
            });
            botones->addWidget(m_insignia);
        }
    }
    fila->addLayout(botones);

    m_area = new QWidget(this);
    // The decks take the room the controls leave: a narrow window squeezes the cards, never the
    // controls off the strip.
    m_area->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    m_capaArea = new QHBoxLayout(m_area);
    m_capaArea->setContentsMargins(0, 0, 0, 0);
    m_capaArea->setSpacing(6);
    m_zonaA = new ZonaSoltar(1, m_m.p, m_m.cola, m_m.arrastre, m_m.avisos, m_area);
    m_zonaB = new ZonaSoltar(2, m_m.p, m_m.cola, m_m.arrastre, m_m.avisos, m_area);
    m_capaArea->addWidget(m_zonaA);
    m_capaArea->addWidget(m_zonaB);
    // m_placa is never null, so actualizarDecks can show and hide it without a check.
    m_placa = m_m.placa ? m_m.placa->crear(m_area) : new QWidget(m_area);
    m_capaArea->addWidget(m_placa, 1, Qt::AlignLeft | Qt::AlignVCenter);
    fila->addWidget(m_area, 1);

    m_cajaLimitador = new QWidget(this);
    auto* limitador = new QHBoxLayout(m_cajaLimitador);
    limitador->setContentsMargins(0, 0, 0, 0);
    limitador->setSpacing(4);
    limitador->addWidget(iconos::etiqueta("exclamationmark.triangle.fill", letras::pixeles(12), EstiloVDJ::rojo(),
                                          m_cajaLimitador));
    m_limitador = new QLabel(m_cajaLimitador);
    m_limitador->setFont(letras::conPuntos(font(), 12, QFont::Bold));
    {
        QPalette pal = m_limitador->palette();
        pal.setColor(QPalette::WindowText, EstiloVDJ::rojo());
        m_limitador->setPalette(pal);
    }
    limitador->addWidget(m_limitador);
    fila->addWidget(m_cajaLimitador);

    m_botonGrabar = new QPushButton(this);
    m_botonGrabar->setFont(letras::conPuntos(font(), 12.5, QFont::DemiBold));
    // Only sends the order. The button gives way to the pill when the bridge reports that
    // VirtualDJ is recording, so a failed order leaves the strip as it was.
    connect(m_botonGrabar, &QPushButton::clicked, this, [this] { grabarSinEsperar(&m_m.p, true); });
    fila->addWidget(m_botonGrabar);
    m_pildora = new QPushButton(this);
    m_pildora->setFlat(true);
    m_pildora->setCursor(Qt::PointingHandCursor);
    {
        QColor rojo = EstiloVDJ::rojo();
        rojo.setAlphaF(0.22);
        m_pildora->setStyleSheet(QStringLiteral("QPushButton { background: %1; border: none; border-radius: 6px;"
                                                " padding: 4px 8px; }")
                                     .arg(rojo.name(QColor::HexArgb)));
    }
    auto* pildora = new QHBoxLayout(m_pildora);
    pildora->setContentsMargins(8, 4, 8, 4);
    pildora->setSpacing(5);
    auto* punto = new QLabel(m_pildora);
    {
        // 18 by 18 pixels at a ratio of 2 make a dot of 9 by 9 points, so the painter below works
        // in points and the circle fills the pixmap.
        QPixmap px(9 * 2, 9 * 2);
        px.setDevicePixelRatio(2);
        px.fill(Qt::transparent);
        QPainter p(&px);
        p.setRenderHint(QPainter::Antialiasing);
        QColor rojo = EstiloVDJ::rojo();
        rojo.setAlphaF(0.9);
        p.setBrush(rojo);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(0, 0, 9, 9));
        punto->setPixmap(px);
    }
    // The dot and the time lie on top of the button and would take its clicks; this lets them
    // through to the pill.
    punto->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_tiempo = new TiempoGrabacion(m_m.vivo, m_pildora);
    m_tiempo->setAttribute(Qt::WA_TransparentForMouseEvents);
    pildora->addWidget(punto);
    pildora->addWidget(m_tiempo);
    // The pill is a button holding a layout: it takes the room its dot and time need as the time grows.
    const auto medir = [this, pildora] { m_pildora->setMinimumSize(pildora->sizeHint()); };
    connect(&m_m.vivo, &VivoVDJ::grabTiempoChanged, this, medir);
    medir();
    connect(m_pildora, &QPushButton::clicked, this, &FranjaDecks::pedirParar);
    fila->addWidget(m_pildora);

    m_grupoTapar = new QButtonGroup(this);
    m_grupoTapar->setExclusive(true);
    auto* segmentos = new QHBoxLayout;
    segmentos->setSpacing(0);
    // The chosen mode in the program's chosen look.
    const QString estiloSegmento = QStringLiteral(
        "QToolButton { border: 1px solid rgba(255, 255, 255, 45); background: transparent; padding: 1px 6px; }"
        "QToolButton:hover { background: rgba(255, 255, 255, 20); }") + colores::hojaElegido("QToolButton");
    for (const Segmento& s : kSegmentos) {
        auto* b = new QToolButton(this);
        b->setCheckable(true);
        b->setStyleSheet(estiloSegmento);
        b->setFont(letras::conPuntos(font(), 11));
        const QString valor = QString::fromLatin1(s.valor);
        // Goes through Modo and not straight to the preference; actualizarTapar then marks the
        // segment from the mode in force.
        connect(b, &QToolButton::clicked, this, [this, valor] { m_m.modo.taparVDJ(valor); });
        m_grupoTapar->addButton(b);
        m_segmentos << b;
        segmentos->addWidget(b);
    }
    fila->addLayout(segmentos);

    m_ojo = new QToolButton(this);
    m_ojo->setAutoRaise(true);
    m_ojo->setFixedSize(22, 22);
    m_ojo->setIconSize(QSize(letras::pixeles(13), letras::pixeles(13)));
    // The eye is told only of press and release and calls Modo back through this function. It must
    // exist before the two connections below name it.
    m_mirar = new OjoMirar([this](bool on) { m_m.modo.mirar(on); }, this);
    connect(m_ojo, &QToolButton::pressed, m_mirar, &OjoMirar::pulsar);
    connect(m_ojo, &QToolButton::released, m_mirar, &OjoMirar::soltar);
    fila->addWidget(m_ojo);

    m_carpetas = new QToolButton(this);
    m_carpetas->setAutoRaise(true);
    m_carpetas->setIcon(iconos::icono("folder.badge.gearshape", colores::secundario(this)));
    connect(m_carpetas, &QToolButton::clicked, this, [this] {
        if (m_m.abrirCarpetas)
            m_m.abrirCarpetas();
    });
    fila->addWidget(m_carpetas);

    m_pin = new QToolButton(this);
    m_pin->setAutoRaise(true);
    connect(m_pin, &QToolButton::clicked, this, [this] { m_m.modo.setEncima(!m_m.modo.encima()); });
    fila->addWidget(m_pin);
}

// The list is a copy but the cards are not: actualizarDecks deletes them when decks go away, so do
// not keep the pointers.
QList<TarjetaDeck*> FranjaDecks::tarjetas() const
{
    return m_tarjetas;
}

// Sets again every text that depends on the language; called at the start and on each
// LanguageChange.
void FranjaDecks::textos()
{
    for (int i = 0; i < m_alternadores.size(); ++i) {
        const Alternador& a = kAlternadores[i];
        // The first switch reads "Carpetas: mostrar / esconder (Ctrl+1)" in Spanish; the title is
        // translated before it goes into the sentence.
        m_alternadores[i]->setToolTip(L("%@: mostrar / esconder (Ctrl+%lld)", L(a.titulo), qint64(a.digito)));
    }
    m_insignia->setToolTip(L("Peticiones nuevas: abre el sideview en Peticiones"));
    ajustarGrabar();
    m_pildora->setToolTip(L("Parar la grabación (record off)"));
    for (int i = 0; i < m_segmentos.size(); ++i)
        m_segmentos[i]->setText(L(kSegmentos[i].texto));
    const QString ayudaTapar = L("Tapar navegador: solo el navegador de VirtualDJ. Tapar todo: la ventana entera. Si "
                                 "la mueves a mano, se queda donde la dejes.");
    for (QToolButton* b : m_segmentos)
        b->setToolTip(ayudaTapar);
    m_ojo->setToolTip(L("Mirar VirtualDJ: mantén apretado para ver lo de atrás, o Ctrl+Shift+V para esconder / volver"));
    m_carpetas->setToolTip(L("Qué ver en VirtualDJ: escoge qué carpetas de Vireluna salen en su navegador"));
    // These two choose their texts by state, so they are run again rather than having the texts
    // repeated here.
    actualizarVDJ();
    actualizarPin();
}

// Paints each switch from its preference, and sets the strip's height, which depends on the decks
// switch alone.
void FranjaDecks::actualizarBotones()
{
    for (int i = 0; i < m_alternadores.size(); ++i) {
        const bool on = m_m.prefs.valor(*kAlternadores[i].clave);
        QToolButton* b = m_alternadores[i];
        b->setIcon(iconos::icono(kAlternadores[i].simbolo,
                                 on ? palette().color(QPalette::WindowText) : colores::secundario(this)));
        b->setStyleSheet(on ? QStringLiteral("QToolButton { background: rgba(255,255,255,36); border: none;"
                                             " border-radius: 5px; }")
                            : QStringLiteral("QToolButton { background: transparent; border: none; }"));
    }
    setFixedHeight(m_m.prefs.valor(claves::compaVerDecks) ? kAltoConDecks : kAltoSinDecks);
}

// Shows the badge only while the side panel is closed, requests are open and some are new.
// `cambioCuenta` tells a change of the requests from a mere refresh: with false nothing flashes
// and the remembered count stays. From 3 to 2 it flashes; from 2 to 0 it hides without a flash,
// but 0 is remembered, so the next request flashes.
void FranjaDecks::actualizarInsignia(bool cambioCuenta)
{
    const qint64 nuevas = m_m.estado.peticionesNuevas();
    const bool verSide = m_m.prefs.valor(claves::compaVerSide);
    m_insignia->setVisible(!verSide && m_m.estado.peticionesAbierto() && nuevas > 0);
    m_insignia->setText(QStringLiteral("🙋 %1").arg(nuevas));
    // Every change of the count flashes the badge, a fall that stays above 0 included.
    if (cambioCuenta && nuevas != m_nuevasVistas && nuevas > 0 && !verSide) {
        m_destello = true;
        animarInsignia(0.9, 350);
        QPointer<FranjaDecks> yo(this);
        // Fades back after kDestelloMs. With `this` as the timer's context the call is dropped if
        // the strip is destroyed first.
        QTimer::singleShot(kDestelloMs, this, [yo] {
            if (!yo)
                return;
            yo->m_destello = false;
            yo->animarInsignia(0.35, 500);
        });
    }
    if (cambioCuenta)
        m_nuevasVistas = nuevas;
}

// Fades the badge's opacity to `hasta` in `ms` milliseconds. One animation, made at the first use,
// serves every fade. It starts from the opacity shown now, so a fade to 0.9 cut short at 0.6 goes
// back from 0.6 without a jump.
void FranjaDecks::animarInsignia(qreal hasta, int ms)
{
    if (!m_animInsignia) {
        m_animInsignia = new QVariantAnimation(this);
        m_animInsignia->setEasingCurve(QEasingCurve::InOutQuad);
        connect(m_animInsignia, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            m_brilloInsignia = v.toReal();
            m_insignia->setStyleSheet(estiloInsignia(m_brilloInsignia));
        });
    }
    m_animInsignia->stop();
    m_animInsignia->setDuration(ms);
    m_animInsignia->setStartValue(m_brilloInsignia);
    m_animInsignia->setEndValue(hasta);
    m_animInsignia->start();
}

// Brings the limiter warning, the recording controls and the decks in line with the bridge's
// state. Without a connection the last state is ignored, so old values do not stay on the strip.
void FranjaDecks::actualizarVDJ()
{
    const bool conectado = m_m.p.conectado();
    const EstadoVDJ& e = m_m.p.estado();
    // A limiter VirtualDJ has not reported counts as off.
    const bool limita = conectado && e.limitador.value_or(false);
    m_cajaLimitador->setVisible(limita);
    if (limita) {
        m_limitador->setText(L("Sonido saturado"));
        m_cajaLimitador->setToolTip(L("El limitador de VirtualDJ está comprimiendo (%@): baja la ganancia o el master. La "
                                  "app solo avisa; no toca el volumen.",
                                  e.limitadorTexto.value_or(QString())));
    }
    // Three cases while connected: true shows the pill, false the enabled record button, and no
    // value the button disabled with the plugin hint as its tooltip. Without a connection both are
    // hidden.
    const std::optional<bool> grabando = conectado ? e.grabando : std::nullopt;
    m_pildora->setVisible(conectado && grabando.value_or(false));
    m_botonGrabar->setVisible(conectado && !grabando.value_or(false));
    m_botonGrabar->setEnabled(grabando.has_value());
    m_botonGrabar->setToolTip(grabando ? L("VirtualDJ empieza a grabar la mezcla (record on)")
                                       : L("Hace falta el plugin 1.2.8"));
    // The stop question has no object once VirtualDJ stopped by itself.
    if (m_dialogo && !m_pildora->isVisibleTo(this))
        m_dialogo->reject();
    actualizarDecks();
}

// Shows cards with their drop zones when connected, the plate when not, and neither if the decks
// are switched off or the whole window is covered.
void FranjaDecks::actualizarDecks()
{
    const bool todo = m_m.modo.tapar() == QStringLiteral("todo");
    const bool verDecks = m_m.prefs.valor(claves::compaVerDecks);
    const bool conectado = m_m.p.conectado();
    const bool cartas = !todo && verDecks && conectado;
    m_zonaA->setVisible(cartas);
    m_zonaB->setVisible(cartas);
    m_placa->setVisible(!todo && verDecks && !conectado);
    // An empty list when no cards are wanted makes the loop below delete them all, so hidden cards
    // do not linger.
    const QList<DeckVDJ> decks = cartas ? m_m.p.estado().decks : QList<DeckVDJ>{};
    // Existing cards are kept and refilled by position; only the difference is created or deleted.
    // Going from 4 decks to 2 deletes the last two, and a deleted widget leaves its layout by
    // itself.
    while (m_tarjetas.size() > decks.size())
        delete m_tarjetas.takeLast();
    while (m_tarjetas.size() < decks.size()) {
        auto* t = new TarjetaDeck(m_m.p, m_m.vivo, m_m.latido, false, m_area);
        // Cards go between the two drop zones and share the width left.
        m_capaArea->insertWidget(m_capaArea->indexOf(m_zonaB), t, 1);
        m_tarjetas << t;
    }
    if (decks.isEmpty())
        return;
    // There may be no master. The match is by deck number, not by position in the list.
    const std::optional<DeckVDJ> master = m_m.p.deckMaster();
    for (int i = 0; i < decks.size(); ++i)
        m_tarjetas.at(i)->poner(decks.at(i), master && master->deck == decks.at(i).deck);
}

// Marks the segment of the cover mode in force, also when the mode was changed from somewhere
// else.
void FranjaDecks::actualizarTapar()
{
    const QString tapar = m_m.modo.tapar();
    for (int i = 0; i < m_segmentos.size(); ++i) {
        const QString valor = QString::fromLatin1(kSegmentos[i].valor);
        // "Libre" is offered only while the member's own frame is in use.
        if (valor == QStringLiteral("libre"))
            m_segmentos[i]->setVisible(tapar == valor);
        // In an exclusive group the checked button ignores setChecked(false); it is released when
        // the matching one is checked. setChecked does not emit clicked, so this never calls back
        // into taparVDJ.
        m_segmentos[i]->setChecked(tapar == valor);
    }
}

// Follows look-through however it began or ended. When it has ended and the button is not held,
// the eye forgets its press; while the button is down, the press is left to finish.
void FranjaDecks::actualizarOjo()
{
    const bool mirando = m_m.modo.mirando();
    m_ojo->setIcon(iconos::icono(mirando ? "eye.slash" : "eye", colores::secundario(this)));
    if (!mirando && !m_ojo->isDown())
        m_mirar->olvidar();
}

// The pin's icon, colour and tooltip all follow Modo::encima().
void FranjaDecks::actualizarPin()
{
    const bool encima = m_m.modo.encima();
    m_pin->setIcon(iconos::icono(encima ? "pin.fill" : "pin", encima ? colores::pool() : colores::secundario(this)));
    m_pin->setToolTip(encima ? L("Siempre encima: sí") : L("Siempre encima: no"));
}

// Asks before stopping the recording. A click while the question is open does nothing.
void FranjaDecks::pedirParar()
{
    if (m_dialogo)
        return;
    PuenteVDJ* p = &m_m.p;
    HojaConIdioma::abrir(
        this,
        [p](QWidget* padre) -> QDialog* {
            auto* caja = new QMessageBox(QMessageBox::Question, L("¿Parar la grabación de la noche?"),
                                         L("VirtualDJ guarda lo grabado hasta ahora."), QMessageBox::Cancel, padre);
            QPushButton* parar = caja->addButton(L("Parar la grabación"), QMessageBox::DestructiveRole);
            // Tied to this button alone, so Cancel, or the reject() in actualizarVDJ, closes the
            // question without sending anything.
            connect(parar, &QPushButton::clicked, caja, [p] { grabarSinEsperar(p, false); });
            return caja;
        },
        this, [this](QDialog* hoja) { m_dialogo = static_cast<QMessageBox*>(hoja); });
}

void FranjaDecks::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Black at 35% opacity, an alpha of 89 out of 255.
    p.fillRect(rect(), QColor(0, 0, 0, qRound(0.35 * 255)));
}

// Refits the record button after the base class has handled the event. The new text may bring
// another LayoutRequest, but setting the same text again changes nothing, so the exchange comes to
// rest.
bool FranjaDecks::event(QEvent* evento)
{
    const bool hecho = QWidget::event(evento);
    // Both a new width and a control that comes or goes change the room the button has.
    if (evento->type() == QEvent::LayoutRequest || evento->type() == QEvent::Resize)
        ajustarGrabar();
    return hecho;
}

// Picks the whole text or the bare symbol for the record button, then decides whether the deck
// area fits. The area's Ignored width policy makes it count as 0 in the layout's minimum, so that
// minimum is what the controls need.
void FranjaDecks::ajustarGrabar()
{
    if (!m_botonGrabar || !layout())
        return;
    const QString entero = L("⏺ Grabar la noche");
    // What the strip's controls need with the whole text, whichever text the button has now.
    const int ahora = m_botonGrabar->isVisibleTo(this) ? m_botonGrabar->minimumSizeHint().width() : 0;
    // With a minimum of 700, a symbol 30 wide and a whole text 160 wide, this gives 830. Once the
    // whole text is set, it is 830 - 160 + 160, again 830. The answer does not depend on the
    // present text, so the button cannot flip back and forth at one width.
    const int conEntero = layout()->minimumSize().width() - ahora
        + (m_botonGrabar->isVisibleTo(this) ? anchoBotonCon(*m_botonGrabar, entero) : 0);
    // Before the strip is shown its width says nothing yet, so the whole text is taken.
    const bool cabe = !isVisible() || conEntero <= width();
    m_botonGrabar->setText(cabe ? entero : QStringLiteral("⏺"));
    // The name for screen readers keeps the words even when only the symbol is shown.
    m_botonGrabar->setAccessibleName(entero);
    // The decks take what the controls leave; with less than their least they are left out rather
    // than drawn over one another.
    if (!isVisible())
        return;
    // A hidden area also loses its gap in the layout, so the gap it would bring back is taken off.
    // At 900 wide with a spacing of 10, hidden gives 900 - 700 - 10 and shown 900 - 710, both 190.
    // Without this the area could blink at the limit.
    const int libre = width() - layout()->minimumSize().width() - (m_area->isHidden() ? layout()->spacing() : 0);
    m_area->setVisible(libre >= m_capaArea->minimumSize().width());
}

// Renews the texts on a language change, then lets the base class see the event in every case.
void FranjaDecks::changeEvent(QEvent* evento)
{
    if (evento->type() == QEvent::LanguageChange)
        textos();
    QWidget::changeEvent(evento);
}
