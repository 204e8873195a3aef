/*
 * Builds a deck's rows of effect, stem, cue and loop pads and keeps them in line with the deck's
 * reported state. The constructor creates the pads once and files them by name in m_pads; fijar
 * finds them by the same names, stores the new state in m_d and sets their look and enabling from
 * it. Toggling handlers read m_d at the moment of the click and send a command, leaving the pad's
 * look to the next fijar. The acapella and instrumental pads go through ponerStems instead, which
 * also writes the levels to the live state.
 */
#include "console/vistas/filasdeck.h"

#include "app/idioma.h"
#include "console/estilovdj.h"
#include "console/vistas/botonvdj.h"
#include "ui/colores.h"
#include "ui/gestos.h"
#include "ui/letras.h"
#include "vdj/bridge/puentevdj.h"
#include "vdj/bridge/vivovdj.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QSlider>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace {
// QSlider works in whole numbers, so the 0 to 1 range of an effect is spread over 1000 steps of
// 0.1 % each.
constexpr int kFino = 1000;

// Stems above or below these count as fully up or fully down.
bool stemsComo(const DeckVDJ& d, bool voz)
{
    // Without reported levels, or with one stem missing from them, neither mode counts as on.
    if (!d.stems)
        return false;
    for (const auto& [nombre, etiqueta] : FilasDeck::stems()) {
        const auto v = d.stems->find(nombre);
        if (v == d.stems->end())
            return false;
        // With voz true the vocal must be up and the others down; with voz false it is the
        // reverse. Vocal 0.95 with the rest at 0.02 is an a cappella, but a bass at 0.5 makes it
        // neither mode.
        const bool arriba = nombre == u"vocal" ? voz : !voz;
        // The comparisons are negated so that a NaN level, which fails both of them, also counts
        // as no match.
        if (arriba ? !(*v > 0.9) : !(*v < 0.05))
            return false;
    }
    return true;
}

QHBoxLayout* fila(QWidget* w)
{
    auto* f = new QHBoxLayout(w);
    f->setContentsMargins(0, 0, 0, 0);
    f->setSpacing(6);
    return f;
}

// A row's pads in as many columns as leave each one room to read its label, in balanced rows
// (7 pads go 4 and 3, not 6 and 1), every pad as wide as the others.
class RejillaPads final : public QLayout
{
public:
    explicit RejillaPads(QWidget* w) : QLayout(w)
    {
        setContentsMargins(0, 0, 0, 0);
        setSpacing(6);
    }
    ~RejillaPads() override
    {
        // QLayout does not delete its items, so the layout does it here. The pads themselves
        // belong to their parent widget and are not deleted with the items.
        while (QLayoutItem* i = RejillaPads::takeAt(0))
            delete i;
    }
    void addItem(QLayoutItem* item) override { m_items << item; }
    int count() const override { return static_cast<int>(m_items.size()); }
    // Gives null past either end, which is how Qt's loops over a layout know that they are done.
    QLayoutItem* itemAt(int i) const override { return m_items.value(i); }
    QLayoutItem* takeAt(int i) override { return i >= 0 && i < m_items.size() ? m_items.takeAt(i) : nullptr; }
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    // Fewer columns mean more rows, so the height depends on the width. Without this the outer
    // layouts would reserve the single row of sizeHint and wrapped pads would not fit.
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override { return alto(filas(w)); }
    QSize minimumSize() const override { return {anchoPad(), alto(1)}; }
    QSize sizeHint() const override
    {
        const int n = count();
        return {n * anchoPad() + std::max(0, n - 1) * spacing(), alto(1)};
    }
    void setGeometry(const QRect& r) override
    {
        QLayout::setGeometry(r);
        const int n = count();
        if (n == 0)
            return;
        const int nf = filas(r.width());
        // The columns are worked out again from the rows to balance them. With 7 pads at least 50
        // wide and gaps of 6, a width of 350 fits 6 columns, which takes 2 rows; 2 rows need just
        // 4 columns, so the pads go 4 and 3, each (350 - 18) / 4 = 83 wide.
        const int columnas = (n + nf - 1) / nf;
        const double ancho = (r.width() - (columnas - 1) * spacing()) / static_cast<double>(columnas);
        const int altoPad = m_items.first()->sizeHint().height();
        for (int i = 0; i < n; ++i) {
            const int c = i % columnas;
            const int f = i / columnas;
            // Both edges are rounded from the exact position instead of adding up rounded widths,
            // so the error never builds up and a full row ends on the right edge. At a width of
            // 351 with 4 columns, pads of 83.25 come out 83, 84, 83 and 83 wide.
            const int x0 = r.x() + qRound(c * (ancho + spacing()));
            const int x1 = r.x() + qRound(c * (ancho + spacing()) + ancho);
            m_items.at(i)->setGeometry(QRect(x0, r.y() + f * (altoPad + spacing()), x1 - x0, altoPad));
        }
    }

private:
    // The narrowest a pad may be: the widest of their readable widths.
    int anchoPad() const
    {
        int a = 0;
        for (QLayoutItem* i : m_items) {
            auto* b = qobject_cast<BotonVDJ*>(i->widget());
            // A console pad tells the width its label needs; any other widget falls back on its
            // minimum width.
            a = std::max(a, b ? b->anchoLegible() : i->minimumSize().width());
        }
        return a;
    }
    int filas(int w) const
    {
        const int n = count();
        if (n == 0)
            return 1;
        // n pads have n - 1 gaps, so one gap is added to the width before dividing by pad plus
        // gap. The clamp keeps one column when not even a single pad fits, and no more columns
        // than pads.
        const int columnas = std::clamp((w + spacing()) / (anchoPad() + spacing()), 1, n);
        return (n + columnas - 1) / columnas;
    }
    int alto(int filas) const
    {
        if (m_items.isEmpty())
            return 0;
        // Takes the first pad's height for every row, as setGeometry does, so the pads must share
        // one height: at 28, two rows need 28 * 2 + 6 = 62.
        return filas * m_items.first()->sizeHint().height() + (filas - 1) * spacing();
    }

    QList<QLayoutItem*> m_items;
};

// The room the rows' titles take: the widest of them and a gap, so no title touches its first pad.
int anchoTitulos(const QFont& f)
{
    const QFontMetricsF m(f);
    double a = 0;
    // These must be the titles the rows pass to etiqueta: a wider one missing from this list would
    // be cut by the fixed width of its label.
    for (const char* t : {"FX", "STEMS", "CUES", "LOOP"})
        a = std::max(a, m.horizontalAdvance(QString::fromLatin1(t)));
    return static_cast<int>(std::ceil(a)) + 8;
}
} // namespace

// The first of a pair is the name used in the reported state and in commands, the second the pad's
// label. The stem row, fijar, ponerStems and both mode tests walk this list, so a stem added here
// also needs a reported level before either mode can light.
const QList<std::pair<QString, QString>>& FilasDeck::stems()
{
    static const QList<std::pair<QString, QString>> lista = {
        {QStringLiteral("vocal"), QStringLiteral("Vocal")}, {QStringLiteral("instru"), QStringLiteral("Instru")},
        {QStringLiteral("bass"), QStringLiteral("Bass")},   {QStringLiteral("kick"), QStringLiteral("Kick")},
        {QStringLiteral("hihat"), QStringLiteral("HiHat")},
    };
    return lista;
}

// Bass and Kick have no entry and get an empty string.
QString FilasDeck::corto(const QString& stem)
{
    static const QHash<QString, QString> cortos = {
        {QStringLiteral("vocal"), QStringLiteral("VOC")},
        {QStringLiteral("instru"), QStringLiteral("INS")},
        {QStringLiteral("hihat"), QStringLiteral("HAT")},
    };
    return cortos.value(stem);
}

FilasDeck::FilasDeck(int deck, PuenteVDJ& puente, VivoVDJ& vivo, QWidget* parent)
    : QWidget(parent), m_deck(deck), m_puente(puente), m_vivo(vivo), m_color(EstiloVDJ::color(deck))
{
    m_d.deck = deck;
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(6);
    columna->addWidget(filaEfectos());
    columna->addWidget(filaStems());
    columna->addWidget(filaCues());
    columna->addWidget(filaLoops());
    // Puts the pads in their state for a deck with nothing reported. It has to come after the four
    // rows, because fijar uses the pads it looks up without checking for null.
    fijar(m_d, false);
}

bool FilasDeck::esAcapella(const DeckVDJ& d)
{
    return stemsComo(d, true);
}

bool FilasDeck::esInstrumental(const DeckVDJ& d)
{
    return stemsComo(d, false);
}

QWidget* FilasDeck::etiqueta(const QString& texto)
{
    auto* l = new QLabel(texto);
    QFont f = letras::conPuntos(font(), 9.5, QFont::Black);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 0.8);
    l->setFont(f);
    // All the titles get the same width, so the pads of the four rows start at the same x.
    l->setFixedSize(anchoTitulos(f), 28);
    l->setAlignment(Qt::AlignLeading | Qt::AlignVCenter);
    QPalette paleta = l->palette();
    paleta.setColor(QPalette::WindowText, paleta.color(QPalette::PlaceholderText));
    l->setPalette(paleta);
    return l;
}

// The name is the pad's key in m_pads and must be unique: a second pad under the same name would
// replace the first, and fijar would no longer reach that one. The pad has no parent until its
// row's layout takes it.
BotonVDJ* FilasDeck::nuevo(const QString& nombre, const QString& texto, qreal letra)
{
    auto* b = new BotonVDJ(texto);
    b->setAlto(28);
    b->setLetra(letra);
    b->setColor(m_color);
    m_pads.insert(nombre, b);
    m_orden << nombre;
    return b;
}

void FilasDeck::control(const QString& verbo, int n, double valor, const QString& stem)
{
    m_puente.control(verbo, m_deck, n, valor, stem);
}

// Returns the inner grid, not the row: pads added to it wrap among themselves beside the title,
// which stays level with the first line of pads.
QLayout* FilasDeck::conRejilla(QWidget* w, const QString& titulo)
{
    auto* f = fila(w);
    f->addWidget(etiqueta(titulo), 0, Qt::AlignTop);
    auto* pads = new QWidget(w);
    auto* rejilla = new RejillaPads(pads);
    f->addWidget(pads, 1);
    return rejilla;
}

QWidget* FilasDeck::filaEfectos()
{
    auto* w = new QWidget;
    auto* f = fila(w);
    f->addWidget(etiqueta(QStringLiteral("FX")));
    for (int slot = 1; slot <= 3; ++slot) {
        auto* columna = new QVBoxLayout;
        columna->setSpacing(2);
        BotonVDJ* pad = nuevo(QStringLiteral("fx%1").arg(slot), QStringLiteral("—"), 11);
        // Effects are named by VirtualDJ and its plugins, some at length ("Reverb Freeze Out").
        pad->setDosLineas(true);
        // Sends the opposite of the state last reported. Slots count from 1 and the list from 0,
        // and a slot with no reported effect sends nothing.
        connect(pad, &QAbstractButton::clicked, this, [this, slot] {
            const QList<FxVDJ> fx = m_d.efectos.value_or(QList<FxVDJ>());
            if (slot <= fx.size())
                control(QStringLiteral("effect_active"), slot, fx.at(slot - 1).activo ? 0 : 1);
        });
        auto* deslizador = new QSlider(Qt::Horizontal);
        deslizador->setRange(0, kFino);
        deslizador->setFixedHeight(12);
        deslizador->setAttribute(Qt::WA_MacSmallSize);
        QPalette paleta = deslizador->palette();
        paleta.setColor(QPalette::Active, QPalette::Highlight, m_color);
        paleta.setColor(QPalette::Inactive, QPalette::Highlight, m_color);
        paleta.setColor(QPalette::Disabled, QPalette::Highlight, paleta.color(QPalette::Disabled, QPalette::Mid));
        deslizador->setPalette(paleta);
        // One command per change the member makes; the reported value comes back by itself.
        connect(deslizador, &QSlider::valueChanged, this, [this, slot](int v) {
            // fijar moves the slider too, and setValue emits this same signal; without the flag
            // each report would go back as a command. The command takes percent, so position 250
            // sends 25.
            if (!m_fijando)
                control(QStringLiteral("effect_slider"), slot, v * 100.0 / kFino);
        });
        m_deslizadores << deslizador;
        columna->addWidget(pad);
        columna->addWidget(deslizador);
        f->addLayout(columna, 1);
    }
    BotonVDJ* off = nuevo(QStringLiteral("fxoff"), QStringLiteral("FX off"), 11);
    off->setColor(colores::pool());
    off->setAncho(std::nullopt);
    off->setMinimumWidth(off->anchoLegible());
    off->setMaximumWidth(54);
    off->setToolTip(L("Apagar los 3 efectos de este deck"));
    connect(off, &QAbstractButton::clicked, this, [this] { control(QStringLiteral("efectos_off")); });
    f->addWidget(off);
    return w;
}

QWidget* FilasDeck::filaStems()
{
    auto* w = new QWidget;
    auto* f = conRejilla(w, QStringLiteral("STEMS"));
    for (const auto& [nombre, texto] : stems()) {
        // The prefix keeps the stem pad "instru" apart from the mode pad that is filed below under
        // plain "instru".
        BotonVDJ* pad = nuevo(QStringLiteral("stem.") + nombre, texto, 11);
        pad->setCorto(corto(nombre));
        connect(pad, &QAbstractButton::clicked, this, [this, nombre = nombre] {
            // A stem with no reported mute counts as sounding, so a click would send 1, which
            // mutes it.
            const bool mudo = m_d.stemsMudos.value_or(QMap<QString, bool>()).value(nombre, false);
            control(QStringLiteral("mute_stem"), 0, mudo ? 0 : 1, nombre);
        });
        f->addWidget(pad);
    }
    BotonVDJ* acapella = nuevo(QStringLiteral("acapella"), QStringLiteral("Acapella"), 11);
    acapella->setCorto(QStringLiteral("ACAP"));
    connect(acapella, &QAbstractButton::clicked, this, [this] {
        // Pressing the mode that is already on passes no mode, which brings the stems back to
        // full.
        ponerStems(esAcapella(m_d) ? std::nullopt : std::optional<QString>(QStringLiteral("vocal")));
    });
    f->addWidget(acapella);
    // The mode's whole word, as its tip says ("Instru." beside the stem pad "Instru" read as one
    // thing). Where the pad is narrow it shows an abbreviation, as the a cappella pad does: the
    // deck lays its pads out by the shorter text.
    BotonVDJ* instru = nuevo(QStringLiteral("instru"), QStringLiteral("Instrumental"), 11);
    instru->setCorto(QStringLiteral("INST"));
    connect(instru, &QAbstractButton::clicked, this, [this] {
        ponerStems(esInstrumental(m_d) ? std::nullopt : std::optional<QString>(QStringLiteral("sinVoz")));
    });
    f->addWidget(instru);
    return w;
}

QWidget* FilasDeck::filaCues()
{
    auto* w = new QWidget;
    auto* f = conRejilla(w, QStringLiteral("CUES"));
    for (int k = 1; k <= 8; ++k) {
        BotonVDJ* pad = nuevo(QStringLiteral("cue%1").arg(k), QString::number(k), 12);
        // The palette is read with at(), so it must hold at least 8 colours.
        pad->setColor(EstiloVDJ::cues().at(k - 1));
        // Makes a right click arrive as the signal connected below, which opens the delete menu.
        pad->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(pad, &QAbstractButton::clicked, this, [this, k] { control(QStringLiteral("hot_cue"), k); });
        connect(pad, &QWidget::customContextMenuRequested, this, [this, k] { menuCue(k); });
        f->addWidget(pad);
    }
    return w;
}

QWidget* FilasDeck::filaLoops()
{
    auto* w = new QWidget;
    auto* f = conRejilla(w, QStringLiteral("LOOP"));
    for (const int largo : largosLoop) {
        BotonVDJ* pad = nuevo(QStringLiteral("loop%1").arg(largo), QString::number(largo), 12);
        // The length travels as the value, with 0 as the number, while a cue pad sends its number
        // in that place.
        connect(pad, &QAbstractButton::clicked, this, [this, largo] { control(QStringLiteral("loop"), 0, largo); });
        f->addWidget(pad);
    }
    const std::pair<const char*, const char*> marcas[] = {{"in", "loop_in"}, {"out", "loop_out"}, {"exit", "loop_exit"}};
    for (const auto& [nombre, verbo] : marcas) {
        // The short name serves twice: as the key fijar looks up and, in capitals, as the label.
        const QString n = QString::fromLatin1(nombre);
        BotonVDJ* pad = nuevo(n, n.toUpper(), 12);
        if (n != u"exit")
            pad->setColor(colores::pool());
        connect(pad, &QAbstractButton::clicked, this, [this, v = QString::fromLatin1(verbo)] { control(v); });
        f->addWidget(pad);
    }
    return w;
}

void FilasDeck::menuCue(int k)
{
    const QList<bool> cues = m_d.cues.value_or(QList<bool>());
    // A list shorter than k means that the cue is not set; the entry then still shows, but greyed.
    const bool puesto = k <= cues.size() && cues.at(k - 1);
    QMenu menu(this);
    QAction* borrar = menu.addAction(L("Borrar el cue %lld", k), this, [this, k] { control(QStringLiteral("delete_cue"), k); });
    borrar->setEnabled(puesto);
    BotonVDJ* pad = m_pads.value(QStringLiteral("cue%1").arg(k));
    Gestos::actual().mostrarMenu(menu, pad->mapToGlobal(pad->rect().bottomLeft()));
}

void FilasDeck::ponerStems(const std::optional<QString>& modo)
{
    // With "vocal" the vocal gets 1 and the others 0. Any other mode flips the comparison: the
    // vocal gets 0 and the rest 1. With no mode they all keep the 1.
    for (const auto& [nombre, etiqueta] : stems()) {
        double v = 1;
        if (modo)
            v = (*modo == u"vocal") == (nombre == u"vocal") ? 1 : 0;
        const QString clave = VivoVDJ::clave(m_deck, QStringLiteral("stem_") + nombre);
        // Each level is set and released at once in both places, like a fader gesture with no hand
        // on it. Without the releases the stem would stay held as the user's own value.
        m_vivo.fijarLocal(clave, v);
        m_puente.deslizar(QStringLiteral("stem_volume"), m_deck, v, nombre);
        m_vivo.soltarLocal(clave);
        m_puente.soltarDeslizador(QStringLiteral("stem_volume"), m_deck, nombre);
    }
}

void FilasDeck::fijar(const DeckVDJ& d, bool controles)
{
    m_d = d;
    // The rows keep their own deck number whatever the passed state carries, since their commands
    // go to m_deck.
    m_d.deck = m_deck;
    m_controles = controles;
    const QList<FxVDJ> efectos = d.efectos.value_or(QList<FxVDJ>());
    m_fijando = true;
    // A slot with no reported effect shows a dash, is disabled and rests its slider in the middle.
    for (int slot = 1; slot <= 3; ++slot) {
        const bool hay = slot <= efectos.size();
        const FxVDJ fx = hay ? efectos.at(slot - 1) : FxVDJ();
        BotonVDJ* pad = m_pads.value(QStringLiteral("fx%1").arg(slot));
        pad->setText(hay && !fx.nombre.isEmpty() ? fx.nombre : QStringLiteral("—"));
        pad->setActivo(hay && fx.activo);
        pad->setEnabled(controles && hay);
        // The whole name, however the pad cuts it.
        const QString ayuda = L("effect_active %lld on/off · escoger otro efecto: próximamente", slot);
        pad->setToolTip(hay && !fx.nombre.isEmpty() ? QString(fx.nombre + u'\n' + ayuda) : ayuda);
        QSlider* deslizador = m_deslizadores.at(slot - 1);
        deslizador->setEnabled(controles && hay);
        // Under the member's hand the slider keeps where it is held.
        if (!deslizador->isSliderDown())
            deslizador->setValue(qRound((hay ? fx.valor : 0.5) * kFino));
    }
    // Must be cleared once the sliders are set, or the member's own movements would send nothing.
    m_fijando = false;
    m_pads.value(QStringLiteral("fxoff"))->setEnabled(controles);

    const QMap<QString, bool> mudos = d.stemsMudos.value_or(QMap<QString, bool>());
    for (const auto& [nombre, texto] : stems()) {
        BotonVDJ* pad = m_pads.value(QStringLiteral("stem.") + nombre);
        // A lit pad means that the stem sounds, so it is the reverse of its mute. A stem with no
        // reported mute stays dark and disabled.
        pad->setActivo(mudos.contains(nombre) && !mudos.value(nombre));
        pad->setEnabled(controles && mudos.contains(nombre));
    }
    const bool acapella = esAcapella(d);
    const bool instrumental = esInstrumental(d);
    BotonVDJ* a = m_pads.value(QStringLiteral("acapella"));
    a->setActivo(acapella);
    // The two mode pads depend on reported stem levels and not on controles, because the levels
    // are what tells whether a mode is on.
    a->setEnabled(d.stems.has_value());
    a->setToolTip(acapella ? L("Volver todos los stems al 100 %") : L("Solo la voz: Vocal al 100 %, lo demás a 0"));
    BotonVDJ* i = m_pads.value(QStringLiteral("instru"));
    i->setActivo(instrumental);
    i->setEnabled(d.stems.has_value());
    i->setToolTip(instrumental ? L("Volver todos los stems al 100 %") : L("Instrumental: Vocal a 0, lo demás al 100 %"));

    const QList<bool> cues = d.cues.value_or(QList<bool>());
    // Cue and loop pads need a loaded track as well as the controls; the effect and stem pads
    // above do not ask for one.
    const bool conTema = controles && d.cargado;
    for (int k = 1; k <= 8; ++k) {
        const bool puesto = k <= cues.size() && cues.at(k - 1);
        BotonVDJ* pad = m_pads.value(QStringLiteral("cue%1").arg(k));
        pad->setActivo(puesto);
        pad->setEnabled(conTema);
        pad->setToolTip(puesto ? L("hot_cue %lld: saltar · clic derecho: borrar", k) : L("hot_cue %lld: poner el cue aquí", k));
    }

    const bool enLoop = d.loop.value_or(false);
    for (const int largo : largosLoop) {
        BotonVDJ* pad = m_pads.value(QStringLiteral("loop%1").arg(largo));
        // Lights just the pad whose length equals the running loop's: 4 lights the 4 pad if there
        // is one, while a loop of 0.5 lights none, as the pads have whole lengths.
        pad->setActivo(enLoop && d.loopLargo == static_cast<double>(largo));
        pad->setEnabled(conTema);
    }
    m_pads.value(QStringLiteral("in"))->setEnabled(conTema);
    m_pads.value(QStringLiteral("out"))->setEnabled(conTema);
    BotonVDJ* salir = m_pads.value(QStringLiteral("exit"));
    salir->setActivo(enLoop);
    // Leaving a loop makes sense only while one runs, so this pad follows enLoop instead of
    // conTema.
    salir->setEnabled(controles && enLoop);
}
