/*
 * Shows the notice that leads the member through installing or updating the VirtualDJ plugin.
 * construir() makes all the widgets once; poner() then rewrites icon, texts and buttons from the
 * current state of PluginVDJ and PuenteVDJ whenever one of their connected signals arrives.
 * Whether the notice is on screen is a separate matter, decided by ponerPresencia() and carried
 * out by irse(), with or without a slide. Clicks go straight to PluginVDJ, and their effect
 * returns through its signals, so no step is stored here. Each label keeps its whole text in the
 * "entero" property, because a narrow row may display a shortened one.
 */
#include "install/vistas/avisopluginvdj.h"

#include "app/idioma.h"
#include "install/pluginvdj.h"
#include "install/vistas/textosplugin.h"
#include "tracks/botonpre.h"
#include "ui/colores.h"
#include "ui/iconos.h"
#include "ui/letras.h"
#include "vdj/bridge/puentevdj.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVariantAnimation>

#include <algorithm>

namespace {

// One switch for all notices in the process, not one per widget.
bool s_animar = true;
constexpr int kDuracion = 220;

// The three looks of the notice's buttons.
enum TipoBoton { destacado, normal, discreto };

using Tipo = PluginVDJ::Paso::Tipo;

} // namespace

AvisoPluginVDJ::AvisoPluginVDJ(bool columna, QWidget* parent)
    : AvisoPluginVDJ(columna, PluginVDJ::shared(), PuenteVDJ::shared(), parent)
{
}

AvisoPluginVDJ::AvisoPluginVDJ(bool columna, PluginVDJ& pl, PuenteVDJ& p, QWidget* parent)
    : QWidget(parent), m_columna(columna), m_pl(pl), m_p(p)
{
    setObjectName(QStringLiteral("avisoPluginVDJ"));
    // With Maximum the size hint is also the greatest height, so a taller host does not stretch
    // the notice.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    // Set before construir(), because the buttons made there derive their font from this one.
    setFont(letras::conPuntos(font(), 12.5));
    construir();
    for (const auto senal : {&PluginVDJ::estadoChanged, &PluginVDJ::enDiscoChanged, &PluginVDJ::corriendoChanged,
                             &PluginVDJ::ultimaChanged, &PluginVDJ::pasoChanged})
        connect(&m_pl, senal, this, &AvisoPluginVDJ::poner);
    // estadoChanged and pasoChanged are in both lists. Slots run in the order they were connected,
    // so poner() has already filled in the new content when ponerPresencia() shows the notice and
    // irse() measures it.
    for (const auto senal : {&PluginVDJ::estadoChanged, &PluginVDJ::pasoChanged, &PluginVDJ::cerradoEstaSesionChanged,
                             &PluginVDJ::avisoChanged})
        connect(&m_pl, senal, this, &AvisoPluginVDJ::ponerPresencia);
    for (const auto senal : {&PuenteVDJ::abiertoChanged, &PuenteVDJ::conectadoChanged, &PuenteVDJ::cambiado})
        connect(&m_p, senal, this, &AvisoPluginVDJ::poner);
    // The first state is put in place directly, without the slide; later changes of presence go
    // through irse().
    poner();
    // Absent, it takes no room from the first frame on.
    setVisible(m_pl.verAviso());
}

void AvisoPluginVDJ::setAnimar(bool animar)
{
    s_animar = animar;
}

// Needs m_botones to exist already. Buttons line up in the order they are created, and botones()
// reports them in that same order. A normal button keeps the platform's look.
QPushButton* AvisoPluginVDJ::nuevoBoton(const char* nombre, int tipo)
{
    auto* b = new QPushButton(this);
    b->setObjectName(QString::fromLatin1(nombre));
    b->setFont(letras::conPuntos(font(), 11));
    if (tipo == destacado) {
        colores::destacar(*b, colores::pool());
    } else if (tipo == discreto) {
        b->setFlat(true);
        // The palette is copied from the button and only its text colour changed, so the other
        // colours remain the style's.
        QPalette pal = b->palette();
        pal.setColor(QPalette::ButtonText, colores::secundario(this));
        b->setPalette(pal);
    }
    m_botones->addWidget(b);
    return b;
}

void AvisoPluginVDJ::construir()
{
    m_icono = new QLabel(this);
    m_icono->setObjectName(QStringLiteral("icono"));
    m_icono->setFixedWidth(letras::pixeles(22));
    m_icono->setAlignment(Qt::AlignCenter);
    m_girando = new Girando(16, this);
    m_girando->setObjectName(QStringLiteral("girando"));
    // The icon and the spinner share one slot of fixed width, so swapping them between steps does
    // not shift the text sideways.
    auto* marcaIcono = new QWidget(this);
    marcaIcono->setFixedWidth(letras::pixeles(22));
    auto* capaIcono = new QHBoxLayout(marcaIcono);
    capaIcono->setContentsMargins(0, 0, 0, 0);
    capaIcono->addWidget(m_icono, 0, Qt::AlignCenter);
    capaIcono->addWidget(m_girando, 0, Qt::AlignCenter);

    const auto linea = [this](const char* nombre) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(nombre));
        // Versions and a failure's message are shown as they come, never as markup.
        l->setTextFormat(Qt::PlainText);
        l->setWordWrap(true);
        if (m_columna) {
            l->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Minimum);
        } else {
            // In a row the buttons keep their width and the text takes what is left, never more.
            l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Minimum);
            // The width is known only once the row is laid out, so every resize of the label has
            // to decide again whether its text fits.
            l->installEventFilter(this);
        }
        return l;
    };
    m_titulo = linea("titulo");
    m_linea = linea("linea");
    textosplugin::pintar(m_linea, colores::secundario(this));
    m_advertencia = linea("advertencia");
    textosplugin::pintar(m_advertencia, textosplugin::naranja());
    auto* bloque = new QVBoxLayout;
    bloque->setSpacing(2);
    bloque->addWidget(m_titulo);
    bloque->addWidget(m_linea);
    bloque->addWidget(m_advertencia);

    m_botones = new QHBoxLayout;
    m_botones->setSpacing(8);
    m_principal = nuevoBoton("instalar", destacado);
    m_queEs = nuevoBoton("queEs", normal);
    m_ahoraNo = nuevoBoton("ahoraNo", discreto);
    m_cerrarVDJ = nuevoBoton("cerrarVDJ", destacado);
    m_probar = nuevoBoton("probarOtraVez", destacado);
    m_cerrar = nuevoBoton("cerrar", discreto);
    m_queEs->setText(L("Qué es"));
    m_ahoraNo->setText(L("Ahora no"));
    m_cerrarVDJ->setText(L("Cerrar VirtualDJ ahora"));
    m_cerrarVDJ->setToolTip(
        L("Ningún deck está sonando. VirtualDJ se cierra normal; ábrelo otra vez y el plugin nuevo arranca solo."));
    m_probar->setText(L("Probar otra vez"));

    // Installing for the first time, updating and trying again after an error are all the same
    // call.
    connect(m_principal, &QPushButton::clicked, &m_pl, &PluginVDJ::instalar);
    connect(m_probar, &QPushButton::clicked, &m_pl, &PluginVDJ::instalar);
    connect(m_queEs, &QPushButton::clicked, &m_pl, [this] { m_pl.setVerQueEs(true); });
    connect(m_ahoraNo, &QPushButton::clicked, &m_pl, &PluginVDJ::ahoraNo);
    connect(m_cerrarVDJ, &QPushButton::clicked, &m_pl, &PluginVDJ::cerrarVDJ);
    connect(m_cerrar, &QPushButton::clicked, &m_pl, &PluginVDJ::cerrarAviso);

    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(12, 9, 12, 9);
    if (m_columna) {
        capa->setSpacing(8);
        auto* arriba = new QHBoxLayout;
        arriba->setSpacing(9);
        arriba->addWidget(marcaIcono, 0, Qt::AlignTop);
        arriba->addLayout(bloque, 1);
        capa->addLayout(arriba);
        // Added after the last button, the stretch takes the spare width and holds the buttons
        // together at the leading edge.
        m_botones->addStretch(1);
        capa->addLayout(m_botones);
    } else {
        auto* fila = new QHBoxLayout;
        fila->setSpacing(10);
        fila->addWidget(marcaIcono, 0, Qt::AlignVCenter);
        fila->addLayout(bloque, 1);
        fila->addSpacing(8);
        fila->addLayout(m_botones);
        capa->addLayout(fila);
    }
}

// Works everything out anew from the present state and depends on nothing from its previous run
// except widgets it overwrites, so any signal may call it, in any order and more than once.
void AvisoPluginVDJ::poner()
{
    const PluginVDJ::Paso& paso = m_pl.paso();
    const bool viejo = m_pl.estado() == PluginVDJ::Estado::viejo;

    // The step's icon.
    const bool gira = paso.tipo == Tipo::bajando || paso.tipo == Tipo::verificando;
    m_girando->setVisible(gira);
    m_icono->setVisible(!gira);
    QColor tinte = colores::pool();
    m_simbolo = QString();
    if (paso.tipo == Tipo::listo) {
        m_simbolo = QStringLiteral("checkmark.circle.fill");
        tinte = colores::verde();
    } else if (paso.tipo == Tipo::error) {
        m_simbolo = QStringLiteral("exclamationmark.triangle.fill");
        tinte = textosplugin::naranja();
    } else if (!gira) {
        m_simbolo = QStringLiteral("puzzlepiece.extension.fill");
    }
    // While the spinner turns there is no symbol, and the previous pixmap stays in the hidden
    // label.
    if (!m_simbolo.isEmpty())
        m_icono->setPixmap(iconos::pixmap(m_simbolo.toLatin1().constData(), letras::pixeles(18), tinte, devicePixelRatioF()));

    // The text block.
    QString titulo, linea, advertencia;
    QFont::Weight peso = QFont::Bold;
    QColor colorTitulo;
    const QString aviso = textosplugin::advertenciaSonando(m_p);
    switch (paso.tipo) {
    case Tipo::nada:
        if (viejo) {
            titulo = L("Hay una versión nueva del plugin (%@)", m_pl.ultima());
            linea = m_pl.enDisco() ? L("Tienes la %@. La nueva se instala encima, sin tocar tu música.", *m_pl.enDisco())
                                   : L("Se instala encima, sin tocar tu música.");
        } else {
            titulo = L("Tienes VirtualDJ. Instala el plugin de Vireluna y úsalo dentro de VirtualDJ:");
            linea = L("el pool en su navegador, y el control desde esta app (cola, Mix now, peticiones al deck).");
        }
        break;
    case Tipo::bajando:
        peso = QFont::DemiBold;
        titulo = L("Bajando el plugin de Vireluna %@…", m_pl.ultima());
        break;
    case Tipo::verificando:
        peso = QFont::DemiBold;
        titulo = L("Comprobando que el instalador venga firmado por Vireluna…");
        break;
    case Tipo::instalador:
        titulo = L("El plugin ya está en la carpeta de VirtualDJ.");
        linea = m_p.abierto() ? L("Cierra y abre VirtualDJ para cargar el plugin.")
                              : L("Luego abre VirtualDJ y el plugin arranca solo.");
        // The warning and the button that closes VirtualDJ exclude each other: both depend on
        // puedeCerrarVDJ(), with opposite answers.
        if (m_p.abierto() && !m_pl.puedeCerrarVDJ())
            advertencia = aviso;
        break;
    case Tipo::listo:
        titulo = L("✓ Plugin listo");
        colorTitulo = colores::verde();
        // Asked before conectado(), because a connected VirtualDJ that still has to restart must
        // not be described as using the plugin already.
        if (m_pl.faltaReiniciar()) {
            linea = L("Cierra y abre VirtualDJ para cargar el plugin.");
            if (!m_pl.puedeCerrarVDJ())
                advertencia = aviso;
        } else if (m_p.conectado()) {
            // If the running version is not known, the newest one is named instead.
            linea = L("VirtualDJ ya usa el plugin %@.", m_pl.corriendo().value_or(m_pl.ultima()));
        } else {
            linea = L("Abre VirtualDJ y el plugin arranca solo.");
        }
        break;
    case Tipo::error:
        peso = QFont::DemiBold;
        titulo = paso.error;
        break;
    }
    // The font goes on before the text: in a row, ajustarLinea() measures with the label's font,
    // and the weight differs between steps.
    m_titulo->setFont(letras::conPuntos(font(), 12.5, peso));
    // colorTitulo is valid only in the finished step; otherwise the normal text colour is put
    // back, which also clears a green left from before.
    textosplugin::pintar(m_titulo, colorTitulo.isValid() ? colorTitulo : palette().color(QPalette::WindowText));
    ponerTexto(m_titulo, titulo);
    ponerTexto(m_linea, linea);
    // An empty label is hidden so that it leaves no gap in the block.
    m_linea->setVisible(!linea.isEmpty());
    ponerTexto(m_advertencia, advertencia);
    m_advertencia->setVisible(!advertencia.isEmpty());

    // The buttons that fit the moment.
    const bool nada = paso.tipo == Tipo::nada;
    const bool alFinal = paso.tipo == Tipo::instalador || paso.tipo == Tipo::listo;
    m_principal->setText(viejo ? L("Actualizar") : L("Instalar plugin"));
    m_principal->setVisible(nada);
    m_queEs->setVisible(nada);
    m_ahoraNo->setVisible(nada);
    // In the installer step an open VirtualDJ is reason enough; in the finished step a restart
    // must still be due. Either way puedeCerrarVDJ() has the last word, so a finished step with
    // nothing to reload shows only OK.
    m_cerrarVDJ->setVisible(alFinal
                            && ((paso.tipo == Tipo::instalador && m_p.abierto()) || m_pl.faltaReiniciar())
                            && m_pl.puedeCerrarVDJ());
    m_probar->setVisible(paso.tipo == Tipo::error);
    m_cerrar->setText(paso.tipo == Tipo::listo ? L("OK") : L("Cerrar"));
    m_cerrar->setVisible(alFinal || paso.tipo == Tipo::error);
}

// The property is written first because ajustarLinea() reads the text from there and not from its
// arguments.
void AvisoPluginVDJ::ponerTexto(QLabel* l, const QString& texto)
{
    l->setProperty("entero", texto);
    if (m_columna)
        l->setText(texto);
    else
        ajustarLinea(l);
}

void AvisoPluginVDJ::ajustarLinea(QLabel* l)
{
    // In a narrow row a text wrapped to more than two lines made the notice taller than its host
    // gives it: past two lines it keeps one, cut at its end, whole in its tooltip.
    const QString entero = l->property("entero").toString();
    const int ancho = l->contentsRect().width();
    const QFontMetrics m(l->font());
    // The height of 1 << 20 pixels is there so that only the width limits the wrapping; max()
    // keeps the rectangle valid before the label has a width.
    const QRect sinLimite(0, 0, std::max(1, ancho), 1 << 20);
    const int alto = m.boundingRect(sinLimite, Qt::TextWordWrap, entero).height();
    // The allowance is measured from two real lines in the same font. If they take 32 pixels, a
    // text wrapping to 48 is cut and one of 32 stays whole. A label not laid out yet has width 0
    // and keeps its text until the first resize.
    const bool cabe = ancho <= 0 || alto <= m.boundingRect(sinLimite, 0, QStringLiteral("X\nX")).height();
    const QString texto = cabe ? entero : m.elidedText(entero, Qt::ElideRight, ancho);
    l->setWordWrap(cabe);
    // This also runs from resize events, so an unchanged text is not set again and causes no
    // further layout.
    if (l->text() != texto)
        l->setText(texto);
    l->setToolTip(cabe ? QString() : entero);
}

// By the time the resize event arrives the label already has its new width. The event is passed
// on, not swallowed, so the label still handles it.
bool AvisoPluginVDJ::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::Resize)
        if (auto* l = qobject_cast<QLabel*>(objeto); l && (l == m_titulo || l == m_linea || l == m_advertencia))
            ajustarLinea(l);
    return QWidget::eventFilter(objeto, evento);
}

// Acts only on a change. A notice on its way out is turned round, a hidden one comes in, and one
// that is already showing or already leaving is left as it is, so repeated signals do not restart
// the slide.
void AvisoPluginVDJ::ponerPresencia()
{
    const bool ver = m_pl.verAviso();
    const bool saliendo = m_animacion && m_animacion->property("seVa").toBool();
    if (ver) {
        if (saliendo)
            irse(false);
        else if (isHidden())
            irse(false);
        return;
    }
    if (!isHidden() && !saliendo)
        irse(true);
}

// seVa true takes the notice away, false brings it in. Leaving starts from the height it has now,
// which may be partial if it was still coming in; entering aims at the height its wrapped texts
// need at the current width.
void AvisoPluginVDJ::irse(bool seVa)
{
    // An animation stopped midway does not emit finished(), so the hide() of an old exit cannot
    // strike a new entrance. It has to be gone before setGraphicsEffect() below deletes the effect
    // its lambda writes to.
    if (m_animacion) {
        m_animacion->stop();
        delete m_animacion;
    }
    const bool animar = s_animar && window()->isVisible();
    // Shown before the animated and the direct path part, as an entrance needs the widget visible
    // while it grows.
    if (!seVa)
        show();
    if (!animar) {
        // Clears what an interrupted slide may have left: a height limit in the middle of its way
        // and a half-transparent effect.
        setMaximumHeight(QWIDGETSIZE_MAX);
        setGraphicsEffect(nullptr);
        setVisible(!seVa);
        return;
    }
    // Slides in from (and out to) the top edge while it fades.
    const int alto = seVa ? height()
                          : (layout()->hasHeightForWidth() && width() > 0 ? layout()->totalHeightForWidth(width())
                                                                          : sizeHint().height());
    auto* opacidad = new QGraphicsOpacityEffect(this);
    setGraphicsEffect(opacidad);
    auto* a = new QVariantAnimation(this);
    a->setProperty("seVa", seVa);
    a->setDuration(kDuracion);
    a->setStartValue(seVa ? 1.0 : 0.0);
    a->setEndValue(seVa ? 0.0 : 1.0);
    a->setEasingCurve(QEasingCurve::InOutQuad);
    // One value drives both: with alto 80, a value of 0.25 gives at most 20 pixels of height and a
    // quarter of the opacity.
    connect(a, &QVariantAnimation::valueChanged, this, [this, alto, opacidad](const QVariant& v) {
        const double f = v.toDouble();
        setMaximumHeight(static_cast<int>(alto * f));
        opacidad->setOpacity(f);
    });
    connect(a, &QVariantAnimation::finished, this, [this, seVa] {
        // The limit is lifted after an entrance too, or a later, longer text could not make the
        // notice taller.
        setMaximumHeight(QWIDGETSIZE_MAX);
        setGraphicsEffect(nullptr);
        if (seVa)
            hide();
    });
    m_animacion = a;
    // The starting values are set by hand before the start, so that an entering notice is not
    // painted once at full size.
    setMaximumHeight(seVa ? alto : 0);
    opacidad->setOpacity(seVa ? 1.0 : 0.0);
    a->start(QAbstractAnimation::DeleteWhenStopped);
}

// Reports the notice as seen only while PluginVDJ wants it shown; merely being shown along with
// its parent does not count otherwise.
void AvisoPluginVDJ::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    if (m_pl.verAviso())
        m_pl.seVio();
}

void AvisoPluginVDJ::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath forma;
    // The one-pixel pen is centred on the path, so half a pixel of inset keeps the border inside:
    // in a width of 100 it runs from 0.5 to 99.5.
    forma.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    QColor fondo = colores::pool();
    fondo.setAlphaF(0.11f);
    p.fillPath(forma, fondo);
    QColor borde = colores::pool();
    borde.setAlphaF(0.35f);
    p.setPen(QPen(borde, 1));
    p.drawPath(forma);
}

// Gives the whole texts even where the row displays them cut. isHidden() asks about the label
// alone, so the answer is the same while the window is not on screen.
QStringList AvisoPluginVDJ::lineas() const
{
    QStringList r;
    for (const QLabel* l : {m_titulo, m_linea, m_advertencia}) {
        if (const QString texto = l->property("entero").toString(); !l->isHidden() && !texto.isEmpty())
            r << texto;
    }
    return r;
}

QStringList AvisoPluginVDJ::botones() const
{
    QStringList r;
    for (int i = 0; i < m_botones->count(); ++i) {
        // In a column the last item is the stretch, which has no widget; the cast then gives null
        // and the item is skipped.
        if (auto* b = qobject_cast<QPushButton*>(m_botones->itemAt(i)->widget()); b && !b->isHidden())
            r << b->text();
    }
    return r;
}

// Matches the displayed text, so the title must be in the current language. Hidden buttons are
// passed over, and nullptr means that none is offered right now.
QPushButton* AvisoPluginVDJ::boton(const QString& titulo) const
{
    for (QPushButton* b : findChildren<QPushButton*>()) {
        if (!b->isHidden() && b->text() == titulo)
            return b;
    }
    return nullptr;
}

bool AvisoPluginVDJ::girando() const
{
    return !m_girando->isHidden();
}
