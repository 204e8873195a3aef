/*
 * Builds the library browser: a row of filters, a track list with a panel for the chosen track,
 * and a page that offers to pick the folder when there is no library. A change of filter, sort or
 * library content ends in actualizarClave, which joins the inputs into one key for m_carga. cargar
 * queries the library asynchronously and writes its result only while its generation is still
 * current. Sort and type live in the shared preferences and return through their change signals;
 * text, tempo, key and energy are members. ponerEtiquetas, ponerCabecera and ponerBloques then
 * bring the widgets in line with that state.
 */
#include "sets/vistas/vistabibliotecasigmix.h"

#include "app/claves.h"
#include "app/idioma.h"
#include "app/preferencias.h"
#include "energy/analisisenergia.h"
#include "sets/vistas/botonsigmix.h"
#include "sets/vistas/filapistasigmix.h"
#include "sets/vistas/panelpistasigmix.h"
#include "tracks/botonpre.h"
#include "ui/colores.h"
#include "ui/iconos.h"
#include "ui/letras.h"
#include "vdj/library/mivirtualdj.h"
#include "vdj/library/vistas/escogercarpetavdj.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QShowEvent>
#include <QStackedWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace bibliotecasigmix {

// A filter menu's button: the title in grey, then the value, green while the filter is on.
class BotonFiltro : public QToolButton
{
public:
    BotonFiltro(const QString& titulo, QWidget* padre) : QToolButton(padre), m_titulo(titulo)
    {
        setObjectName(QStringLiteral("filtro"));
        setCursor(Qt::PointingHandCursor);
        setPopupMode(QToolButton::InstantPopup);
        // The menu starts empty and belongs to the button; construirMenus fills it.
        setMenu(new QMenu(this));
    }

    // Besides being painted, the title is what menu, valorMenu and menuActivo compare to find a
    // button.
    const QString& titulo() const { return m_titulo; }
    const QString& valor() const { return m_valor; }
    bool activo() const { return m_activo; }
    void poner(const QString& valor, bool activo)
    {
        m_valor = valor;
        m_activo = activo;
        // The size hint depends on the value, so the layout has to ask again or a longer value
        // would be cut. The update() is still needed when only the colour changes.
        updateGeometry();
        update();
    }

    // Must measure with the same fonts and the same two spaces that paintEvent draws with. A title
    // of 40 pixels with its spaces and a value of 30 give 40 + 30 + 2 * 10 = 90; a text height of
    // 15 gives 15 + 2 * 6 = 27.
    QSize sizeHint() const override
    {
        const int ancho = QFontMetrics(letraTitulo()).horizontalAdvance(m_titulo + QStringLiteral("  "))
            + QFontMetrics(letraValor()).horizontalAdvance(m_valor);
        return {ancho + 2 * kLados, QFontMetrics(letraValor()).height() + 2 * kArribaAbajo};
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(isDown() ? Sigmix::panelAlto() : Sigmix::panel());
        p.drawRoundedRect(QRectF(rect()), 8, 8);
        const QRect zona = rect().adjusted(kLados, 0, -kLados, 0);
        p.setFont(letraTitulo());
        p.setPen(Sigmix::gris());
        const QString titulo = m_titulo + QStringLiteral("  ");
        p.drawText(zona, Qt::AlignLeft | Qt::AlignVCenter, titulo);
        p.setFont(letraValor());
        p.setPen(m_activo ? Sigmix::verde() : palette().color(QPalette::ButtonText));
        // The value starts where the title and its two spaces end. That width is measured in the
        // title's font, since the painter already holds the value's.
        p.drawText(zona.adjusted(QFontMetrics(letraTitulo()).horizontalAdvance(titulo), 0, 0, 0),
                   Qt::AlignLeft | Qt::AlignVCenter, m_valor);
    }

private:
    static constexpr int kLados = 10;
    static constexpr int kArribaAbajo = 6;
    QFont letraTitulo() const { return letras::conPuntos(font(), 12); }
    QFont letraValor() const { return letras::conPuntos(font(), 12, QFont::DemiBold); }

    QString m_titulo;
    QString m_valor;
    bool m_activo = false;
};

} // namespace bibliotecasigmix

using bibliotecasigmix::BotonFiltro;

namespace {

// Shared by the filters, the panel, the list and the footer so that their left edges line up; the
// header adds its own inset to it.
constexpr int kMargenLista = 18;

QLabel* etiquetaGris(QWidget* padre, qreal puntos, QFont::Weight peso = QFont::Normal)
{
    auto* l = new QLabel(padre);
    l->setFont(letras::conPuntos(padre->font(), puntos, peso));
    // Text set on these labels is shown literally, even if it contains markup.
    l->setTextFormat(Qt::PlainText);
    QPalette gris = l->palette();
    gris.setColor(QPalette::WindowText, Sigmix::gris());
    l->setPalette(gris);
    return l;
}

// A plain area painted in a palette colour.
class Fondo : public QWidget
{
public:
    Fondo(const QColor& color, QWidget* padre) : QWidget(padre), m_color(color) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), m_color);
    }

private:
    QColor m_color;
};

// The search field's rounded background.
class FondoBusqueda : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(Sigmix::panel());
        p.drawRoundedRect(QRectF(rect()), 9, 9);
    }
};

} // namespace

// Energy choices as menu text, short button label and range. The position in this list is what
// m_fEnergia stores, and position 0 has no range and means no filter. construirMenus repeats the
// menu texts in this same order, so both lists must change together.
const QList<VistaBibliotecaSigmix::Rango<int>>& VistaBibliotecaSigmix::rangosEnergia()
{
    static const QList<Rango<int>> rangos{{"Todas", "todas", std::nullopt},
                                          {"1–3 · baja", "1–3", std::pair{1, 3}},
                                          {"4–6 · media", "4–6", std::pair{4, 6}},
                                          {"7–8 · alta", "7–8", std::pair{7, 8}},
                                          {"9–10 · tope", "9–10", std::pair{9, 10}}};
    return rangos;
}

const QList<VistaBibliotecaSigmix::Rango<double>>& VistaBibliotecaSigmix::rangosBpm()
{
    // Neighbouring ranges share no bound: 105.0 opens "105–120", while "90–105" ends at 104.99.
    // The lowest range starts at 30, so a track whose tempo is 0 is outside all of the ranges and
    // belongs only to the unfiltered choice at position 0.
    static const QList<Rango<double>> rangos{{"Todos", "todos", std::nullopt},
                                             {"< 90", "< 90", std::pair{30.0, 89.99}},
                                             {"90–105", "90–105", std::pair{90.0, 104.99}},
                                             {"105–120", "105–120", std::pair{105.0, 119.99}},
                                             {"120–135", "120–135", std::pair{120.0, 134.99}},
                                             {"135 +", "135 +", std::pair{135.0, 400.0}}};
    return rangos;
}

VistaBibliotecaSigmix::VistaBibliotecaSigmix(const ModelosSets& m, QWidget* parent) : QWidget(parent), m_m(m)
{
    setObjectName(QStringLiteral("vistaBibliotecaSigmix"));

    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);
    columna->addWidget(construirFiltros());
    // Page 0 is the list and page 1 the missing-library notice; ponerBloques picks between them by
    // these indexes, so the order of the two addWidget calls matters.
    m_bloques = new QStackedWidget(this);
    m_bloques->addWidget(construirLista());
    m_bloques->addWidget(construirSinBase());
    columna->addWidget(m_bloques, 1);

    Preferencias& prefs = Preferencias::shared();
    // setOrden and setTipo only write the preference, and this view reacts here like any other
    // listener. A change made elsewhere therefore updates the labels and the list in the same way.
    connect(&prefs.cambios(claves::sigmixOrden), &CambioPreferencia::cambio, this, [this] {
        ponerEtiquetas();
        actualizarClave();
    });
    connect(&prefs.cambios(claves::sigmixTipo), &CambioPreferencia::cambio, this, [this] {
        ponerEtiquetas();
        actualizarClave();
    });
    if (m_m.vdj) {
        // The change counter is part of the key, so it goes through actualizarClave. The four
        // signals below affect only the texts and the visible page, and just redraw them.
        connect(m_m.vdj, &MiVirtualDJ::cambioChanged, this, &VistaBibliotecaSigmix::actualizarClave);
        connect(m_m.vdj, &MiVirtualDJ::trabajoChanged, this, &VistaBibliotecaSigmix::ponerBloques);
        connect(m_m.vdj, &MiVirtualDJ::refrescoTerminado, this, &VistaBibliotecaSigmix::ponerBloques);
        connect(m_m.vdj, &MiVirtualDJ::fuentesChanged, this, &VistaBibliotecaSigmix::ponerBloques);
        connect(m_m.vdj, &MiVirtualDJ::desconectadasChanged, this, &VistaBibliotecaSigmix::ponerBloques);
    }
    // The batch number is in the key too, so newly measured energies lead to a new key.
    if (m_m.energia)
        connect(m_m.energia, &AnalisisEnergia::tandaChanged, this, &VistaBibliotecaSigmix::actualizarClave);
    // These three read the filter buttons, the list's model and the footer labels, so they must
    // follow the construction of both pages. No load is requested here; showEvent does that.
    ponerEtiquetas();
    ponerCabecera();
    ponerBloques();
}

VistaBibliotecaSigmix::~VistaBibliotecaSigmix() = default;

QWidget* VistaBibliotecaSigmix::construirFiltros()
{
    auto* barra = new QWidget(this);
    barra->setObjectName(QStringLiteral("filtros"));
    auto* fila = new QHBoxLayout(barra);
    fila->setContentsMargins(kMargenLista, 14, kMargenLista, 10);
    fila->setSpacing(8);

    auto* busqueda = new FondoBusqueda(barra);
    auto* filaBusqueda = new QHBoxLayout(busqueda);
    filaBusqueda->setContentsMargins(11, 8, 11, 8);
    filaBusqueda->setSpacing(7);
    filaBusqueda->addWidget(iconos::etiqueta("magnifyingglass", letras::pixeles(12), Sigmix::gris(), busqueda));
    m_campo = new QLineEdit(busqueda);
    m_campo->setObjectName(QStringLiteral("buscar"));
    m_campo->setFrame(false);
    m_campo->setPlaceholderText(L("Busca en tu música: artista, canción, género…"));
    m_campo->setFont(letras::conPuntos(font(), 13));
    m_campo->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    // Typing and programmatic changes both pass through setQ, which also writes to this field.
    connect(m_campo, &QLineEdit::textChanged, this, &VistaBibliotecaSigmix::setQ);
    filaBusqueda->addWidget(m_campo, 1);
    m_limpiar = new QToolButton(busqueda);
    m_limpiar->setObjectName(QStringLiteral("limpiar"));
    m_limpiar->setAutoRaise(true);
    m_limpiar->setCursor(Qt::PointingHandCursor);
    m_limpiar->setIcon(iconos::icono("xmark.circle.fill", Sigmix::gris()));
    m_limpiar->setIconSize(QSize(letras::pixeles(12), letras::pixeles(12)));
    // Hidden at first because the field is empty; setQ shows it while there is text to clear.
    m_limpiar->hide();
    connect(m_limpiar, &QToolButton::clicked, this, [this] { setQ(QString()); });
    filaBusqueda->addWidget(m_limpiar);
    fila->addWidget(busqueda, 1);

    // The order fixes the positions 0 to 4 by which construirMenus and ponerEtiquetas address the
    // buttons. A button inserted in the middle would shift those positions in both.
    for (const QString& titulo : {L("Tipo"), QStringLiteral("BPM"), QStringLiteral("Key"), L("Energía"), L("Orden")}) {
        auto* b = new BotonFiltro(titulo, barra);
        fila->addWidget(b);
        m_filtros << b;
    }
    construirMenus();
    return barra;
}

void VistaBibliotecaSigmix::construirMenus()
{
    const auto entrada = [](BotonFiltro* b, const QString& texto, auto accion) {
        // The button is the connection's context object, so the connection ends with it.
        QObject::connect(b->menu()->addAction(texto), &QAction::triggered, b, accion);
    };
    BotonFiltro* tipoB = m_filtros[0];
    // Karaoke is left out of the choices, in line with tipo(), which turns it into "everything".
    for (FiltroVDJ f : {FiltroVDJ::todo, FiltroVDJ::audio, FiltroVDJ::video})
        entrada(tipoB, etiquetaTipo(f), [f] { setTipo(f); });
    BotonFiltro* bpmB = m_filtros[1];
    // The entry passes its position, not its limits. Only position 0 is a word to translate; the
    // remaining texts are figures taken from the table.
    for (int i = 0; i < rangosBpm().size(); ++i)
        entrada(bpmB, i == 0 ? L("Todos") : QString::fromUtf8(rangosBpm()[i].menu), [this, i] { setFBpm(i); });
    BotonFiltro* keyB = m_filtros[2];
    entrada(keyB, L("Todas"), [this] { setFKey(QString()); });
    // Gives 24 keys in the order 1A, 1B, 2A and so on up to 12B. The entry before them sends an
    // empty text, which stands for no key filter.
    for (int n = 1; n <= 12; ++n)
        for (const char letra : {'A', 'B'}) {
            const QString key = QString::number(n) + QLatin1Char(letra);
            entrada(keyB, key, [this, key] { setFKey(key); });
        }
    BotonFiltro* energiaB = m_filtros[3];
    // Written out again so that the texts can be translated. The position is what reaches
    // setFEnergia, so it has to match rangosEnergia().
    const QStringList menusEnergia{L("Todas"), L("1–3 · baja"), L("4–6 · media"), L("7–8 · alta"), L("9–10 · tope")};
    for (int i = 0; i < menusEnergia.size(); ++i)
        entrada(energiaB, menusEnergia[i], [this, i] { setFEnergia(i); });
    BotonFiltro* ordenB = m_filtros[4];
    const QList<std::pair<QString, OrdenVDJ>> ordenes{{L("Artista"), OrdenVDJ::artista},
                                                      {L("Título"), OrdenVDJ::titulo},
                                                      {QStringLiteral("BPM"), OrdenVDJ::bpm},
                                                      {L("Energía (de más a menos)"), OrdenVDJ::energia},
                                                      {L("Recién añadidas"), OrdenVDJ::recientes}};
    for (const auto& [texto, o] : ordenes)
        entrada(ordenB, texto, [o = o] { setOrden(o); });
}

QWidget* VistaBibliotecaSigmix::construirLista()
{
    auto* bloque = new QWidget(this);
    auto* columna = new QVBoxLayout(bloque);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);

    auto* conPanel = new QHBoxLayout;
    conPanel->setContentsMargins(kMargenLista, 0, kMargenLista, 8);
    m_panel = new PanelPistaSigmix(m_m, bloque);
    // Stays hidden until a track is chosen; setElegida shows it and ponerBloques keeps it in step
    // with m_elegida.
    m_panel->hide();
    conPanel->addWidget(m_panel);
    columna->addLayout(conPanel);

    namespace c = columnasSigmix;
    m_cabecera = new QWidget(bloque);
    m_cabecera->setObjectName(QStringLiteral("cabecera"));
    auto* cab = new QHBoxLayout(m_cabecera);
    // The list always keeps its scroll bar, so the titles stand over their columns.
    const int barra = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    // The right side adds the scroll bar's width to the inset used on the left. With a bar of 16
    // pixels the margins are 18 + 12 = 30 on the left and 30 + 16 = 46 on the right.
    cab->setContentsMargins(kMargenLista + 12, 6, kMargenLista + 12 + barra, 6);
    cab->setSpacing(c::hueco);
    // Width 0 leaves a title elastic, which only the track column uses, together with its stretch
    // of 1. The others take fixed widths from columnasSigmix.
    const auto titulo = [this](const QString& texto, int ancho, Qt::Alignment a) {
        QLabel* l = etiquetaGris(m_cabecera, 10, QFont::DemiBold);
        QFont f = l->font();
        f.setLetterSpacing(QFont::AbsoluteSpacing, 1.0);
        l->setFont(f);
        l->setText(texto.toUpper());
        l->setAlignment(a | Qt::AlignVCenter);
        if (ancho > 0)
            l->setFixedWidth(ancho);
        return l;
    };
    cab->addWidget(titulo(L("Tema"), 0, Qt::AlignLeft), 1);
    // Kept in a member because ponerCabecera hides this column's title when the model shows no
    // genre.
    m_cabeceraGenero = titulo(L("Género"), c::genero, Qt::AlignLeft);
    cab->addWidget(m_cabeceraGenero);
    cab->addWidget(titulo(QStringLiteral("BPM"), c::bpm, Qt::AlignRight));
    cab->addWidget(titulo(QStringLiteral("Key"), c::key, Qt::AlignLeft));
    cab->addWidget(titulo(L("Energía"), c::energia, Qt::AlignLeft));
    cab->addWidget(titulo(L("Tiempo"), c::tiempo, Qt::AlignRight));
    columna->addWidget(m_cabecera);

    auto* conLista = new QHBoxLayout;
    conLista->setContentsMargins(kMargenLista, 0, kMargenLista, 12);
    m_lista = new ListaPistasSigmix(m_m, bloque);
    m_lista->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    connect(m_lista, &ListaPistasSigmix::elegida, this, &VistaBibliotecaSigmix::setElegida);
    conLista->addWidget(m_lista);
    columna->addLayout(conLista, 1);
    // Over the middle of the list, whatever its size (the panel above comes and goes).
    m_vacio = etiquetaGris(m_lista->viewport(), 13);
    m_vacio->setObjectName(QStringLiteral("vacio"));
    m_vacio->setAlignment(Qt::AlignCenter);
    // Lets clicks and drags over the message reach the list below it.
    m_vacio->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The message is a child of the viewport and in no layout, so eventFilter has to resize it
    // along with the viewport.
    m_lista->viewport()->installEventFilter(this);

    auto* pie = new Fondo(Sigmix::panel(), bloque);
    pie->setObjectName(QStringLiteral("pie"));
    auto* filaPie = new QHBoxLayout(pie);
    filaPie->setContentsMargins(kMargenLista, 6, 12, 6);
    filaPie->setSpacing(8);
    m_girando = new Girando(12, pie);
    filaPie->addWidget(m_girando);
    m_cuenta = etiquetaGris(pie, 11.5);
    m_cuenta->setObjectName(QStringLiteral("cuenta"));
    filaPie->addWidget(m_cuenta);
    m_desconectadas = etiquetaGris(pie, 11.5);
    m_desconectadas->setObjectName(QStringLiteral("desconectadas"));
    filaPie->addWidget(m_desconectadas);
    filaPie->addStretch(1);
    QLabel* pista = etiquetaGris(pie, 11.5);
    pista->setText(L("Doble clic para escuchar · arrastra a un set o al deck de VirtualDJ"));
    filaPie->addWidget(pista);
    auto* releer = new QToolButton(pie);
    releer->setObjectName(QStringLiteral("releer"));
    releer->setAutoRaise(true);
    releer->setCursor(Qt::PointingHandCursor);
    releer->setIcon(iconos::icono("arrow.clockwise", Sigmix::gris()));
    releer->setToolTip(L("Volver a leer tu VirtualDJ"));
    connect(releer, &QToolButton::clicked, this, [this] {
        if (m_m.vdj)
            m_m.vdj->refrescar(true);
    });
    filaPie->addWidget(releer);
    columna->addWidget(pie);
    return bloque;
}

QWidget* VistaBibliotecaSigmix::construirSinBase()
{
    auto* bloque = new QWidget(this);
    bloque->setObjectName(QStringLiteral("sinBase"));
    auto* columna = new QVBoxLayout(bloque);
    columna->setSpacing(12);
    // This stretch and the one at the end centre the block vertically.
    columna->addStretch(1);
    QLabel* icono = iconos::etiqueta("music.note.house", letras::pixeles(40), Sigmix::verde(), bloque);
    columna->addWidget(icono, 0, Qt::AlignHCenter);
    auto* titulo = new QLabel(L("No encontré tu biblioteca de VirtualDJ"), bloque);
    titulo->setFont(letras::conPuntos(font(), 15, QFont::Bold));
    columna->addWidget(titulo, 0, Qt::AlignHCenter);
    QLabel* texto = etiquetaGris(bloque, 13);
    texto->setText(L("La busco en Documentos/VirtualDJ y en la carpeta VirtualDJ de cada disco conectado. Si la tienes "
                     "en otro sitio, escógela."));
    texto->setWordWrap(true);
    texto->setAlignment(Qt::AlignCenter);
    // Wrapped at a fixed width, with the height that needs.
    texto->setFixedWidth(440);
    // Must come after the font, text and wrapping are set, since heightForWidth measures with
    // them.
    texto->setFixedHeight(texto->heightForWidth(440));
    columna->addWidget(texto, 0, Qt::AlignHCenter);
    m_escoger = new BotonSigmix(L("Escoger la carpeta de VirtualDJ…"), true, bloque);
    m_escoger->setObjectName(QStringLiteral("escoger"));
    connect(m_escoger, &QPushButton::clicked, this, [this] {
        if (m_m.vdj)
            escogerCarpetaVDJ(*m_m.vdj, this);
    });
    columna->addWidget(m_escoger, 0, Qt::AlignHCenter);
    QLabel* nota = etiquetaGris(bloque, 11);
    nota->setText(L("Solo se lee: Sigmix no cambia tu música ni la sube a internet."));
    columna->addWidget(nota, 0, Qt::AlignHCenter);
    columna->addStretch(1);
    return bloque;
}

// --- State ----------------------------------------------------------------------------------------

void VistaBibliotecaSigmix::setQ(const QString& q)
{
    // Writing to the field emits textChanged, which calls setQ again. From an empty field,
    // setQ("abc") sets the text, the nested call finds the field equal, stores "abc" and updates
    // the key, and the outer call then stops at q == m_q. The key is thus updated once.
    if (m_campo->text() != q)
        m_campo->setText(q);
    if (q == m_q)
        return;
    m_q = q;
    m_limpiar->setVisible(!q.isEmpty());
    actualizarClave();
}

void VistaBibliotecaSigmix::setFEnergia(int i)
{
    // Rejecting positions outside the table keeps m_fEnergia valid as an index, which
    // ponerEtiquetas relies on without checking. Choosing the current value again does nothing.
    if (i < 0 || i >= rangosEnergia().size() || i == m_fEnergia)
        return;
    m_fEnergia = i;
    ponerEtiquetas();
    actualizarClave();
}

void VistaBibliotecaSigmix::setFBpm(int i)
{
    // Guards the index into rangosBpm() as setFEnergia does for its own table.
    if (i < 0 || i >= rangosBpm().size() || i == m_fBpm)
        return;
    m_fBpm = i;
    ponerEtiquetas();
    actualizarClave();
}

void VistaBibliotecaSigmix::setFKey(const QString& key)
{
    // The text is not checked against the 24 menu keys; an empty one removes the filter.
    if (key == m_fKey)
        return;
    m_fKey = key;
    ponerEtiquetas();
    actualizarClave();
}

OrdenVDJ VistaBibliotecaSigmix::orden()
{
    // A stored text that matches no known order falls back to sorting by artist.
    return ordenDesdeTexto(Preferencias::shared().valor(claves::sigmixOrden)).value_or(OrdenVDJ::artista);
}

FiltroVDJ VistaBibliotecaSigmix::tipo()
{
    const auto f = filtroDesdeTexto(Preferencias::shared().valor(claves::sigmixTipo));
    // Karaoke never reaches the set builder.
    return f && *f != FiltroVDJ::karaoke ? *f : FiltroVDJ::todo;
}

void VistaBibliotecaSigmix::setOrden(OrdenVDJ o)
{
    Preferencias::shared().fijar(claves::sigmixOrden, textoOrden(o));
}

void VistaBibliotecaSigmix::setTipo(FiltroVDJ f)
{
    Preferencias::shared().fijar(claves::sigmixTipo, textoFiltro(f));
}

void VistaBibliotecaSigmix::setElegida(const PistaVDJ& p)
{
    // The track is kept as a copy and marked in the list by its path, so the choice does not
    // depend on a row that a later load may remove. The panel also receives the current list, for
    // its play button and menu.
    m_elegida = p;
    m_lista->modelo()->setElegida(p.ruta);
    m_panel->poner(p, m_pistas);
    m_panel->show();
}

// Joins what decides the contents of the list. With energy position 2, no tempo filter, key 8A,
// library change 5 and energy batch 1, it ends in "|2|0|8A|5|1". A new filter has to be added here
// as well, or changing it would leave the key the same. An absent library or analysis counts as 0.
QString VistaBibliotecaSigmix::clave() const
{
    return QStringList{m_q,
                       textoOrden(orden()),
                       textoFiltro(tipo()),
                       QString::number(m_fEnergia),
                       QString::number(m_fBpm),
                       m_fKey,
                       QString::number(m_m.vdj ? m_m.vdj->cambio() : 0),
                       QString::number(m_m.energia ? m_m.energia->tanda() : 0)}
        .join(u'|');
}

void VistaBibliotecaSigmix::actualizarClave()
{
    // The key is rebuilt from the current state on each call, so callers must store their change
    // first.
    m_carga.cambiar(clave(), !m_q.isEmpty());
}

QCoro::Task<> VistaBibliotecaSigmix::cargar()
{
    // Taken before the wait, to compare afterwards with the generation m_carga holds by then.
    const quint64 generacion = m_carga.generacion();
    // The view can be destroyed while the query runs, so a guarded pointer in the coroutine's own
    // frame tells whether it still exists.
    QPointer<VistaBibliotecaSigmix> yo(this);
    MiVirtualDJ* vdj = m_m.vdj;
    // The filters are copied before the wait, so this query keeps its own values if the user goes
    // on typing.
    const QString q = m_q;
    const QString key = m_fKey;
    const auto energia = rangosEnergia().value(m_fEnergia).rango;
    const auto bpm = rangosBpm().value(m_fBpm).rango;
    // Without a library this stays empty, and the code below still runs and ends the loading
    // state.
    BibliotecaVDJ::Resultado r;
    if (vdj)
        r = co_await vdj->pistas(q, tipo(), orden(), limite, energia, bpm, key);
    // The order of the test matters: m_carga is a member and may be read only once yo has shown
    // that the view is alive. A result overtaken by a newer generation is dropped without touching
    // the list.
    if (!yo || !m_carga.vigente(generacion))
        co_return;
    m_pistas = std::move(r.pistas);
    m_cuantas = r.total;
    m_cargando = false;
    // Remembers which generation the rows on screen belong to.
    m_escrita = generacion;
    // The chosen track takes its fresh figures when it is still listed; otherwise it stays as it was.
    if (m_elegida) {
        // Tracks are matched by path, since their other data may differ between loads.
        const auto it = std::find_if(m_pistas.cbegin(), m_pistas.cend(),
                                     [this](const PistaVDJ& p) { return p.ruta == m_elegida->ruta; });
        if (it != m_pistas.cend())
            m_elegida = *it;
        // Runs even when the track is no longer listed, so that the panel works with the new list.
        m_panel->poner(*m_elegida, m_pistas);
    }
    // A reload while measuring keeps the place in the list.
    QScrollBar* barra = m_lista->verticalScrollBar();
    // Read before the model is refilled, because that can move the bar. If the new list is
    // shorter, setValue clamps the position to its range.
    const int donde = barra->value();
    m_lista->modelo()->poner(m_pistas);
    barra->setValue(donde);
    ++m_cargas;
    // Has to follow the model's refill, as the genre column depends on what the model now holds.
    ponerCabecera();
    ponerBloques();
    // Emitted last, so listeners find the rows, texts and page already updated.
    Q_EMIT cargada();
}

// --- Texts ----------------------------------------------------------------------------------------

QString VistaBibliotecaSigmix::textoCuenta(qint64 cuantas)
{
    // The count is the number of matches, which can exceed the rows loaded because the query is
    // capped at limite. A total exactly equal to limite still gets the plain text, as nothing is
    // left out.
    if (cuantas > limite)
        return L("%lld pistas (se ven las primeras %lld: busca o filtra para afinar)", static_cast<qlonglong>(cuantas),
                 static_cast<qlonglong>(limite));
    return cuantas == 1 ? L("1 pista") : L("%lld pistas", static_cast<qlonglong>(cuantas));
}

std::optional<QString> VistaBibliotecaSigmix::textoDesconectadas(qint64 n)
{
    // No text for zero, which makes ponerBloques hide the label.
    if (n < 1)
        return std::nullopt;
    return QStringLiteral("· ") + L("%@ en discos desconectados", Idioma::localeActual().toString(n));
}

QString VistaBibliotecaSigmix::etiquetaOrden(OrdenVDJ o)
{
    // There is no default branch, so a compiler can warn when an order is added without a label;
    // the empty return covers values outside the enum.
    switch (o) {
    case OrdenVDJ::artista:
        return L("Artista");
    case OrdenVDJ::titulo:
        return L("Título");
    case OrdenVDJ::bpm:
        return QStringLiteral("BPM");
    case OrdenVDJ::recientes:
        return L("Recientes");
    case OrdenVDJ::energia:
        return L("Energía");
    }
    return {};
}

QString VistaBibliotecaSigmix::etiquetaTipo(FiltroVDJ f)
{
    switch (f) {
    case FiltroVDJ::audio:
        return L("Audio");
    case FiltroVDJ::video:
        return L("Video");
    case FiltroVDJ::todo:
    case FiltroVDJ::karaoke:
        break;
    }
    return L("Todo");
}

// Refreshes the five buttons from the stored state. Position 0 shows a translated word; for the
// rest the button takes the table's short label, so energy position 2 reads "4–6" and not "4–6 ·
// media".
void VistaBibliotecaSigmix::ponerEtiquetas()
{
    const FiltroVDJ t = tipo();
    m_filtros[0]->poner(etiquetaTipo(t), t != FiltroVDJ::todo);
    m_filtros[1]->poner(m_fBpm == 0 ? L("todos") : QString::fromUtf8(rangosBpm()[m_fBpm].etiqueta), m_fBpm != 0);
    m_filtros[2]->poner(m_fKey.isEmpty() ? L("todas") : m_fKey, !m_fKey.isEmpty());
    m_filtros[3]->poner(m_fEnergia == 0 ? L("todas") : QString::fromUtf8(rangosEnergia()[m_fEnergia].etiqueta),
                        m_fEnergia != 0);
    // Passed as inactive whatever the order, since sorting hides no tracks and so is not a filter
    // that is on.
    m_filtros[4]->poner(etiquetaOrden(orden()), false);
}

void VistaBibliotecaSigmix::ponerCabecera()
{
    m_cabeceraGenero->setVisible(m_lista->modelo()->conGenero());
}

// Brings the page, the panel, the empty message and the footer in line with the current state. It
// starts no load, so the library's signals can call it as often as they like.
void VistaBibliotecaSigmix::ponerBloques()
{
    m_bloques->setCurrentIndex(sinBiblioteca() ? 1 : 0);
    m_panel->setVisible(m_elegida.has_value());
    const auto vacio = textoVacio();
    m_vacio->setText(vacio.value_or(QString()));
    m_vacio->setVisible(vacio.has_value());
    m_vacio->setGeometry(m_lista->viewport()->rect());
    // trabajo() is dereferenced below, so this test must guarantee that it holds a text.
    const bool trabajando = m_m.vdj && m_m.vdj->trabajo();
    m_girando->setVisible(trabajando);
    if (trabajando) {
        m_cuenta->setText(*m_m.vdj->trabajo());
        // While the library is working, its progress text takes the footer's place and the
        // disconnected count steps aside.
        m_desconectadas->hide();
    } else {
        m_cuenta->setText(textoCuenta(m_cuantas));
        const auto desconectadas = textoDesconectadas(m_m.vdj ? m_m.vdj->desconectadas() : 0);
        m_desconectadas->setText(desconectadas.value_or(QString()));
        m_desconectadas->setVisible(desconectadas.has_value());
    }
}

// --- What it shows --------------------------------------------------------------------------------

bool VistaBibliotecaSigmix::sinBiblioteca() const
{
    // True only with no sources, no work under way and no load pending. With no library object at
    // all, cargar finishes with an empty result, clears m_cargando, and the notice appears.
    const bool sinFuentes = !m_m.vdj || m_m.vdj->fuentes().isEmpty();
    // A refresh just started has not said what it reads yet: no "no library" before it ends.
    const bool trabajando = m_m.vdj && (m_m.vdj->trabajo() || m_m.vdj->refrescando());
    return sinFuentes && !trabajando && !m_cargando;
}

std::optional<QString> VistaBibliotecaSigmix::textoVacio() const
{
    // The order of the cases matters: rows on screen win even during a reload, and the filters are
    // blamed only once nothing is being read.
    if (!m_pistas.isEmpty())
        return std::nullopt;
    if (m_cargando || (m_m.vdj && m_m.vdj->leyendo()))
        return L("Leyendo tu biblioteca…");
    return L("Nada con esos filtros.");
}

QString VistaBibliotecaSigmix::textoPie() const
{
    QString texto = m_cuenta->text();
    // isHidden() reports the label's own state. isVisible() would also be false whenever the
    // window itself is not shown, and the text would lose this part.
    if (!m_desconectadas->isHidden())
        texto += u' ' + m_desconectadas->text();
    return texto;
}

bool VistaBibliotecaSigmix::muestraGenero() const
{
    return !m_cabeceraGenero->isHidden();
}

QToolButton* VistaBibliotecaSigmix::botonLimpiar() const
{
    return m_limpiar;
}

// The title is compared as displayed, so callers pass it in the current language; an unknown one
// gives a null menu.
QMenu* VistaBibliotecaSigmix::menu(const QString& titulo) const
{
    for (BotonFiltro* b : m_filtros)
        if (b->titulo() == titulo)
            return b->menu();
    return nullptr;
}

QString VistaBibliotecaSigmix::valorMenu(const QString& titulo) const
{
    for (BotonFiltro* b : m_filtros)
        if (b->titulo() == titulo)
            return b->valor();
    return {};
}

bool VistaBibliotecaSigmix::menuActivo(const QString& titulo) const
{
    for (BotonFiltro* b : m_filtros)
        if (b->titulo() == titulo)
            return b->activo();
    return false;
}

void VistaBibliotecaSigmix::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    // Spontaneous events come from the window system, for example when a minimised window is
    // restored, and must not start another refresh.
    if (evento->spontaneous())
        return;
    // Switches the library on and asks for a refresh each time the browser is shown.
    if (m_m.vdj)
        m_m.vdj->alAbrir();
    // Requests the first load, and on later showings picks up whatever changed in the key
    // meanwhile.
    actualizarClave();
}

bool VistaBibliotecaSigmix::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == m_lista->viewport() && evento->type() == QEvent::Resize)
        m_vacio->setGeometry(m_lista->viewport()->rect());
    // The event is only observed: passing it on lets the viewport handle its own resize.
    return QWidget::eventFilter(objeto, evento);
}

void VistaBibliotecaSigmix::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), Sigmix::fondo());
}
