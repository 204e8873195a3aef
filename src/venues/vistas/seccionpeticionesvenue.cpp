/*
 * Builds the form for a venue's public request page and keeps it in step with the profile copy.
 * User edits go into the copy through cambiar, mostly into its config, and the copy's cambiado
 * leads to refrescar, which fills each control without setting off its edit handler. The suggested
 * amounts are the exception: the typed text lives in m_textoMontos and reaches the copy only once
 * it parses. The filler menu is built from the built-in playlists and the catalogue's crates each
 * time it is about to open.
 */
#include "venues/vistas/seccionpeticionesvenue.h"

#include "app/idioma.h"
#include "catalogue/catalogo.h"
#include "home/playlistsvireluna.h"
#include "records/playlistvireluna.h"
#include "requests/configpeticiones.h"
#include "ui/colores.h"
#include "ui/letras.h"
#include "venues/copiaperfil.h"
#include "venues/vistas/filasvenue.h"
#include "ui/textomenu.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QColorDialog>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include <charconv>
#include <cmath>

namespace {

// Builds the map stored as the filler playlist. refrescar reads the name back from it under the
// same "nombre" key, so the keys here and there must agree.
QMap<QString, QString> relleno(const char* tipo, const QString& id, const QString& nombre)
{
    return {{QStringLiteral("tipo"), QString::fromLatin1(tipo)},
            {QStringLiteral("id"), id},
            {QStringLiteral("nombre"), nombre}};
}

// A piece of the amounts as a whole number in the C form, finite only: "nan" and "inf" would reach the
// public page as null.
std::optional<double> numero(QStringView pieza)
{
    // from_chars skips no leading blanks, and a trailing one would leave r.ptr short of fin, so
    // spaces and tabs come off both ends first. Other white space stays and makes the piece fail.
    while (!pieza.isEmpty() && (pieza.front() == u' ' || pieza.front() == u'\t'))
        pieza = pieza.mid(1);
    while (!pieza.isEmpty() && (pieza.back() == u' ' || pieza.back() == u'\t'))
        pieza.chop(1);
    // fin below points into these bytes, so texto has to stay unchanged once fin is taken.
    QByteArray texto = pieza.toUtf8();
    // from_chars takes no leading plus; the usual text form does.
    if (texto.startsWith('+') && !texto.startsWith("+-") && !texto.startsWith("++"))
        texto.remove(0, 1);
    // A piece of blanks alone, as in "5, ,10", ends here and counts for nothing.
    if (texto.isEmpty())
        return std::nullopt;
    double v = 0;
    const char* fin = texto.constData() + texto.size();
    const auto r = std::from_chars(texto.constData(), fin, v);
    // The whole piece must be consumed: " +5 " becomes "5" and gives 5, while "5x" stops at the x
    // and is refused. "1e999" is out of range and sets r.ec.
    if (r.ec != std::errc() || r.ptr != fin || !std::isfinite(v))
        return std::nullopt;
    return v;
}

QCheckBox* interruptor(const QString& texto, QWidget* padre)
{
    auto* c = new QCheckBox(texto, padre);
    return c;
}

// Shows a stored value without emitting toggled. Each switch writes to the copy on toggled, so an
// unblocked setChecked would turn a refresh into an edit.
void marcar(QCheckBox& c, bool si)
{
    const QSignalBlocker quieto(&c);
    c.setChecked(si);
}

} // namespace

// An invalid colour becomes black, so the result always has the seven characters of "#rrggbb". The
// cut is not a rounding: a component of 0.5 gives 127.5, then 127, written "7f".
QString SeccionPeticionesVenue::hex(const QColor& color)
{
    QColor c = color.toRgb();
    if (!c.isValid())
        c = QColor(Qt::black);
    auto parte = [](float f) { return std::clamp(static_cast<int>(f * 255), 0, 255); };
    return QString::asprintf("#%02x%02x%02x", parte(c.redF()), parte(c.greenF()), parte(c.blueF()));
}

// Empty pieces and those that are not numbers are passed over before counting, so "5,,10,20" gives
// 5, 10 and 20. The comma only separates: "5,50, 10" reads as 5, 50 and 10, and a decimal needs a
// point, as in "2.5".
std::optional<QList<double>> SeccionPeticionesVenue::montosDe(const QString& texto)
{
    QList<double> montos;
    for (QStringView pieza : QStringView(texto).split(u',', Qt::SkipEmptyParts)) {
        if (const std::optional<double> v = numero(pieza))
            montos << *v;
    }
    if (montos.size() != 3)
        return std::nullopt;
    return montos;
}

SeccionPeticionesVenue::SeccionPeticionesVenue(CopiaPerfil& p, Catalogo& cat, QWidget* parent)
    : QWidget(parent), m_p(p), m_cat(cat)
{
    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(0, 0, 0, 0);
    raiz->setSpacing(8);

    auto* arriba = new QWidget(this);
    auto* form = filasvenue::formulario(arriba);
    m_titulo = new QLineEdit(arriba);
    m_titulo->setPlaceholderText(L("Pídele una canción a {dj}"));
    form->addRow(L("Título de la página"), m_titulo);
    raiz->addWidget(arriba);
    m_musica = interruptor(L("🎵 Recibir música"), this);
    m_karaoke = interruptor(L("🎤 Recibir karaoke"), this);
    raiz->addWidget(m_musica);
    raiz->addWidget(m_karaoke);

    auto* filaColor = new QHBoxLayout;
    filaColor->addWidget(new QLabel(L("Color de la página"), this), 0, Qt::AlignVCenter);
    m_color = new QPushButton(this);
    m_color->setAccessibleName(L("Color de la página"));
    m_color->setFixedSize(44, 22);
    filaColor->addWidget(m_color, 0, Qt::AlignVCenter);
    m_deVireluna = new QPushButton(L("El de Vireluna"), this);
    m_deVireluna->setFont(letras::conPuntos(m_deVireluna->font(), 11));
    filaColor->addWidget(m_deVireluna, 0, Qt::AlignVCenter);
    filaColor->addStretch(1);
    raiz->addLayout(filaColor);

    auto* filaRelleno = new QHBoxLayout;
    filaRelleno->addWidget(new QLabel(L("Playlist de relleno (modo karaoke)"), this), 0, Qt::AlignVCenter);
    filaRelleno->addStretch(1);
    // InstantPopup opens the menu on a press anywhere on the button, so the button needs no click
    // handler of its own.
    m_relleno = new QToolButton(this);
    m_relleno->setPopupMode(QToolButton::InstantPopup);
    m_menu = new QMenu(m_relleno);
    m_relleno->setMenu(m_menu);
    filaRelleno->addWidget(m_relleno, 0, Qt::AlignVCenter);
    raiz->addLayout(filaRelleno);

    m_propinas = interruptor(L("💸 Propinas en la página"), this);
    raiz->addWidget(m_propinas);
    // The tip fields share one parent so that refrescar can hide or show them together with the
    // tips switch.
    m_bloquePropinas = new QWidget(this);
    auto* formPropinas = filasvenue::formulario(m_bloquePropinas);
    m_paypal = new QLineEdit(m_bloquePropinas);
    m_paypal->setPlaceholderText(L("propinas@ejemplo.com"));
    formPropinas->addRow(L("Correo de PayPal"), m_paypal);
    m_ath = new QLineEdit(m_bloquePropinas);
    m_ath->setPlaceholderText(L("787-555-0123"));
    formPropinas->addRow(L("ATH Móvil (teléfono o ATH Business)"), m_ath);
    m_notaAth = filasvenue::nota(QString(), m_bloquePropinas);
    formPropinas->addRow(m_notaAth);
    m_montos = new QLineEdit(m_bloquePropinas);
    m_etiquetaMontos = new QLabel(m_bloquePropinas);
    formPropinas->addRow(m_etiquetaMontos, m_montos);
    raiz->addWidget(m_bloquePropinas);

    auto* filtro = new QLabel(L("Filtro del local"), this);
    filtro->setFont(letras::conPuntos(filtro->font(), 13, QFont::DemiBold));
    raiz->addSpacing(4);
    raiz->addWidget(filtro);
    auto* abajo = new QWidget(this);
    auto* formFiltro = filasvenue::formulario(abajo);
    // campo is given the copy and the profile member the field stands for, so neither filter field
    // has a connect among those below.
    m_generos = filasvenue::campo(m_p, abajo, &PerfilVenue::bloqGeneros, L("Reggaeton, Trap"));
    formFiltro->addRow(L("Géneros que no se piden aquí"), m_generos);
    m_palabras = filasvenue::campo(m_p, abajo, &PerfilVenue::bloqPalabras, L("separadas por comas"));
    formFiltro->addRow(L("Palabras que no se piden aquí"), m_palabras);
    raiz->addWidget(abajo);
    m_clean = interruptor(L("Solo versiones clean (la explícita llega marcada para que busques la clean)"), this);
    raiz->addWidget(m_clean);
    raiz->addWidget(filasvenue::nota(
        L("El público ve un aviso amable, sin decir qué se bloqueó. La hora de cierre y lo demás de la noche: "
          "«Configuración de peticiones» con este venue activo."),
        this));

    // Narrows a change of the profile to its request settings. The inner lambdas hold references
    // to locals such as the typed text, so this depends on cambiar running the change before it
    // returns.
    auto config = [this](auto f) { m_p.cambiar([&f](PerfilVenue& v) { f(v.config); }); };
    connect(m_titulo, &QLineEdit::textEdited, this,
            [config](const QString& t) { config([&t](ConfigPeticiones& c) { c.bienvenida = t; }); });
    connect(m_musica, &QCheckBox::toggled, this,
            [config](bool si) { config([si](ConfigPeticiones& c) { c.musica = si; }); });
    connect(m_karaoke, &QCheckBox::toggled, this,
            [config](bool si) { config([si](ConfigPeticiones& c) { c.karaoke = si; }); });
    connect(m_propinas, &QCheckBox::toggled, this,
            [config](bool si) { config([si](ConfigPeticiones& c) { c.propinas = si; }); });
    connect(m_paypal, &QLineEdit::textEdited, this,
            [config](const QString& t) { config([&t](ConfigPeticiones& c) { c.paypal = t; }); });
    connect(m_ath, &QLineEdit::textEdited, this,
            [config](const QString& t) { config([&t](ConfigPeticiones& c) { c.ath = t; }); });
    connect(m_montos, &QLineEdit::textEdited, this, [this, config](const QString& t) {
        // The text is kept before the copy changes, because the refresh that follows writes
        // m_textoMontos back into the field; the other way round it would put the previous text
        // under the cursor. While "3, 5, 10" is typed, "3, 5," stores nothing, "3, 5, 1" stores 3,
        // 5 and 1, and the last digit makes the third amount 10.
        m_textoMontos = t;
        if (const auto montos = montosDe(t))
            config([&montos](ConfigPeticiones& c) { c.montos = *montos; });
    });
    connect(m_clean, &QCheckBox::toggled, this,
            [this](bool si) { m_p.cambiar([si](PerfilVenue& v) { v.soloClean = si; }); });
    // An empty colour means the default one: colorVisto then falls back to it and refrescar hides
    // this button.
    connect(m_deVireluna, &QPushButton::clicked, this,
            [config] { config([](ConfigPeticiones& c) { c.color.clear(); }); });
    connect(m_color, &QPushButton::clicked, this, &SeccionPeticionesVenue::abrirSelector);
    // What the catalogue holds when the DJ opens the menu; the section asks it for nothing.
    connect(m_menu, &QMenu::aboutToShow, this, &SeccionPeticionesVenue::llenarMenu);
    connect(&m_p, &CopiaPerfil::cambiado, this, &SeccionPeticionesVenue::refrescar);
    // The menu gets its first entries here, and refrescar then sets the button's text from the
    // copy, since cambiado only reports later changes.
    llenarMenu();
    refrescar();
}

SeccionPeticionesVenue::~SeccionPeticionesVenue() = default;

// The fallback covers an empty stored colour and also a text that colorHex gives no colour for.
QColor SeccionPeticionesVenue::colorVisto() const
{
    return colorHex(m_p->config.color).value_or(colores::pool());
}

void SeccionPeticionesVenue::elegirColor(const QColor& color)
{
    const QString h = hex(color);
    m_p.cambiar([&h](PerfilVenue& v) { v.config.color = h; });
}

// open returns at once and the choice arrives later through colorSelected, which a cancelled
// dialog does not emit, so the stored colour then stays. The dialog deletes itself on closing, and
// a new one starts from the colour shown at that moment.
void SeccionPeticionesVenue::abrirSelector()
{
    auto* d = new QColorDialog(colorVisto(), this);
    d->setAttribute(Qt::WA_DeleteOnClose);
    d->setOption(QColorDialog::ShowAlphaChannel, false);
    d->setWindowTitle(L("Color de la página"));
    connect(d, &QColorDialog::colorSelected, this, &SeccionPeticionesVenue::elegirColor);
    d->open();
}

// Refills the menu first, as aboutToShow would, so a caller sees current entries without opening
// it. The const_cast is needed because filling is not const, though the profile copy is not
// changed by it.
QMenu* SeccionPeticionesVenue::menuRelleno() const
{
    const_cast<SeccionPeticionesVenue*>(this)->llenarMenu();
    return m_menu;
}

void SeccionPeticionesVenue::llenarMenu()
{
    m_menu->clear();
    auto poner = [this](const QMap<QString, QString>& r) { m_p.cambiar([&r](PerfilVenue& v) { v.config.relleno = r; }); };
    m_menu->addSection(L("Playlists de Vireluna"));
    // Only the entry's label goes through textoPlano::menu. The map keeps the plain title, because
    // refrescar converts the stored name itself and would otherwise convert it twice.
    for (const PlaylistVireluna& pl : playlistsVireluna()) {
        m_menu->addAction(textoPlano::menu(pl.titulo), this, [poner, r = relleno("vireluna", pl.id, pl.titulo)] { poner(r); });
    }
    // The crates are gathered before anything is added, so the heading appears only when there is
    // at least one. Other catalogue folders are left out by their id prefix.
    QList<const CarpetaPool*> crates;
    for (const CarpetaPool& c : m_cat.carpetas())
        if (c.id.startsWith(QLatin1String("@crate:")))
            crates << &c;
    if (!crates.isEmpty()) {
        m_menu->addSection(L("Crates"));
        for (const CarpetaPool* c : crates)
            m_menu->addAction(textoPlano::menu(c->nombre), this, [poner, r = relleno("carpeta", c->id, c->nombre)] { poner(r); });
    }
    m_menu->addSeparator();
    // Choosing none stores an empty map, and refrescar then finds no "nombre" and shows the same
    // word on the button.
    m_menu->addAction(L("Ninguna"), this, [poner] { poner({}); });
}

// Runs after each change of the copy, including those made by this section. Switches go through
// marcar so that reading the copy does not write to it.
void SeccionPeticionesVenue::refrescar()
{
    const PerfilVenue& v = m_p.perfil();
    const ConfigPeticiones& c = v.config;
    filasvenue::ponerTexto(*m_titulo, c.bienvenida);
    marcar(*m_musica, c.musica);
    marcar(*m_karaoke, c.karaoke);
    const QColor visto = colorVisto();
    m_color->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; border: 1px solid palette(mid); "
                                          "border-radius: 4px; }")
                               .arg(visto.name()));
    m_color->setToolTip(c.color.isEmpty() ? QString() : c.color);
    m_deVireluna->setVisible(!c.color.isEmpty());
    m_relleno->setText(textoPlano::menu(c.relleno.value(QStringLiteral("nombre"), L("Ninguna"))));
    marcar(*m_propinas, c.propinas);
    // Hiding the block leaves the stored addresses and amounts alone, so they are back when tips
    // are turned on again.
    m_bloquePropinas->setVisible(c.propinas);
    filasvenue::ponerTexto(*m_paypal, c.paypal);
    filasvenue::ponerTexto(*m_ath, c.ath);
    const bool pr = v.pais == QLatin1String("PR");
    m_ath->setVisible(pr);
    // The form made the label for this row itself, so it has to be looked up; hiding only the
    // field would leave its label behind.
    if (auto* f = qobject_cast<QFormLayout*>(m_bloquePropinas->layout()))
        if (QWidget* etiqueta = f->labelForField(m_ath))
            etiqueta->setVisible(pr);
    m_notaAth->setVisible(!pr);
    m_notaAth->setText(
        L("ATH Móvil solo sale en los venues de Puerto Rico. Aquí las propinas van en %@ por PayPal.", v.moneda));
    m_etiquetaMontos->setText(L("Montos sugeridos (%@)", v.moneda));
    QStringList montos;
    for (double m : c.montos)
        montos << numeroCorto(m);
    // Text typed here wins over the stored amounts, even while it does not parse. Once the field
    // has been emptied, the next refresh shows the stored amounts again, joined by commas so that
    // they parse back.
    filasvenue::ponerTexto(*m_montos, m_textoMontos.isEmpty() ? montos.join(QStringLiteral(", ")) : m_textoMontos);
    filasvenue::ponerTexto(*m_generos, v.bloqGeneros);
    filasvenue::ponerTexto(*m_palabras, v.bloqPalabras);
    marcar(*m_clean, v.soloClean);
}
