/*
 * Builds the panel's widgets once and afterwards redraws them from what the mode and the settings
 * hold. Clicks write to ModoKaraoke or to a preference and leave the drawing alone; the change
 * signals come back to pedirActualizar, which uses m_pendiente to gather them into one later
 * actualizar. That method sets checks, captions and visibility and has llenarMenu rebuild the
 * filler menu. Since the checkboxes both show and change the state, they are set with their
 * signals blocked.
 */
#include "karaoke/vistas/controleskaraoke.h"

#include "app/claves.h"
#include "app/idioma.h"
#include "app/preferencias.h"
#include "catalogue/catalogo.h"
#include "home/playlistsvireluna.h"
#include "karaoke/modokaraoke.h"
#include "requests/peticiones.h"
#include "ui/colores.h"
#include "ui/iconos.h"
#include "ui/letras.h"
#include "ui/luego.h"
#include "ui/textomenu.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

QPushButton* botonChico(const QString& titulo, QWidget* padre, const char* nombre)
{
    auto* b = new QPushButton(titulo, padre);
    b->setObjectName(QString::fromLatin1(nombre));
    b->setFont(letras::conPuntos(b->font(), 11.5));
    return b;
}

} // namespace

ControlesKaraoke::ControlesKaraoke(QWidget* parent)
    : ControlesKaraoke(ModoKaraoke::shared(), Peticiones::shared(), Catalogo::shared(), Preferencias::shared(), parent)
{
}

// The widget pointers have no value until this body fills them, so the first actualizar has to
// come last.
ControlesKaraoke::ControlesKaraoke(ModoKaraoke& mk, Peticiones& pet, Catalogo& cat, Preferencias& pref, QWidget* parent)
    : QWidget(parent), m_mk(mk), m_pet(pet), m_cat(cat), m_pref(pref)
{
    setObjectName(QStringLiteral("ControlesKaraoke"));
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(6);

    auto* filaModo = new QHBoxLayout;
    filaModo->setSpacing(10);
    m_modo = new QCheckBox(L("🎤 Modo karaoke"), this);
    m_modo->setObjectName(QStringLiteral("modoKaraoke"));
    m_modo->setFont(letras::conPuntos(m_modo->font(), 12.5, QFont::DemiBold));
    // toggled fires on setChecked as well as on a click, which is why actualizar blocks it.
    connect(m_modo, &QCheckBox::toggled, this, [this](bool v) { m_mk.setActivo(v); });
    filaModo->addWidget(m_modo);
    m_franja = botonChico(QString(), this, "franja");
    m_franja->setToolTip(L("La franja de «Ahora canta / Próximo» arriba de la pantalla externa"));
    // Inverts the stored value as it is at the click, not what the caption says. The caption
    // follows once the preference reports its change.
    connect(m_franja, &QPushButton::clicked, this,
            [this] { m_pref.fijar(claves::pantallaKaraokeFranja, !m_pref.valor(claves::pantallaKaraokeFranja)); });
    filaModo->addWidget(m_franja);
    filaModo->addStretch(1);
    columna->addLayout(filaModo);

    // Holds what makes sense only with the mode on, so actualizar hides it all with one call.
    m_resto = new QWidget(this);
    auto* resto = new QVBoxLayout(m_resto);
    resto->setContentsMargins(0, 0, 0, 0);
    resto->setSpacing(6);

    auto* filaRelleno = new QHBoxLayout;
    filaRelleno->setSpacing(8);
    auto* etiqueta = new QLabel(L("Relleno:"), m_resto);
    etiqueta->setFont(letras::conPuntos(etiqueta->font(), 12));
    etiqueta->setForegroundRole(QPalette::PlaceholderText);
    filaRelleno->addWidget(etiqueta);
    m_relleno = botonChico(QString(), m_resto, "relleno");
    m_menu = new QMenu(m_relleno);
    m_menu->setObjectName(QStringLiteral("menuRelleno"));
    m_relleno->setMenu(m_menu);
    filaRelleno->addWidget(m_relleno);
    filaRelleno->addStretch(1);
    resto->addLayout(filaRelleno);

    m_pista = new QLabel(L("Cuando no hay nadie para cantar, sigue sola esta playlist. Si llega un karaoke, entra al "
                           "terminar el tema que suena."),
                         m_resto);
    m_pista->setObjectName(QStringLiteral("pistaRelleno"));
    m_pista->setFont(letras::conPuntos(m_pista->font(), 11));
    m_pista->setForegroundRole(QPalette::PlaceholderText);
    m_pista->setWordWrap(true);
    resto->addWidget(m_pista);

    auto* filaVoz = new QHBoxLayout;
    filaVoz->setSpacing(10);
    m_voz = new QCheckBox(L("📢 Llamar al próximo con voz"), m_resto);
    m_voz->setObjectName(QStringLiteral("voz"));
    m_voz->setFont(letras::conPuntos(m_voz->font(), 12));
    connect(m_voz, &QCheckBox::toggled, this, [this](bool v) { m_pref.fijar(claves::karaokeVoz, v); });
    filaVoz->addWidget(m_voz);
    m_llamar = botonChico(L("Llamar al próximo"), m_resto, "llamar");
    m_llamar->setIcon(iconos::icono("megaphone.fill"));
    // The singer waiting first when pressed, not when drawn; the call starts and marks nothing.
    connect(m_llamar, &QPushButton::clicked, this, [this] {
        const QList<Peticion> esperan = m_mk.siguientes();
        // The list may have emptied since the button was drawn, so it is tested again. decir gets
        // no continuation here: if a call is already under way, what was to run after it still
        // runs when this one ends.
        if (!esperan.isEmpty())
            m_mk.decir(m_mk.texto(esperan.first()));
    });
    filaVoz->addWidget(m_llamar);
    m_callar = botonChico(L("Callar"), m_resto, "callar");
    colores::destacar(*m_callar, QColor(0xff, 0x3b, 0x30));
    connect(m_callar, &QPushButton::clicked, this, [this] { m_mk.callar(); });
    filaVoz->addWidget(m_callar);
    filaVoz->addStretch(1);
    resto->addLayout(filaVoz);
    columna->addWidget(m_resto);

    connect(&m_mk, &ModoKaraoke::cambiado, this, &ControlesKaraoke::pedirActualizar);
    connect(&m_pet, &Peticiones::listaChanged, this, &ControlesKaraoke::pedirActualizar);
    // The crates in the filler menu come from the catalogue's folders.
    connect(&m_cat, &Catalogo::carpetasChanged, this, &ControlesKaraoke::pedirActualizar);
    connect(&m_pref.cambios(claves::pantallaKaraokeFranja), &CambioPreferencia::cambio, this,
            &ControlesKaraoke::pedirActualizar);
    connect(&m_pref.cambios(claves::karaokeVoz), &CambioPreferencia::cambio, this, &ControlesKaraoke::pedirActualizar);
    actualizar();
}

void ControlesKaraoke::pedirActualizar()
{
    pedirLuego(this, m_pendiente, [this] { actualizar(); });
}

void ControlesKaraoke::actualizar()
{
    // Cleared before anything is read, so a change reported during the drawing can ask for another
    // one.
    m_pendiente = false;
    const bool activo = m_mk.activo();
    {
        // Without the blocker, a mode turned on through setActivoDesdeVenue would come back from
        // here as setActivo, as if the user had clicked.
        const QSignalBlocker b(m_modo);
        m_modo->setChecked(activo);
    }
    m_franja->setVisible(activo);
    m_franja->setText(m_pref.valor(claves::pantallaKaraokeFranja) ? L("Esconder la franja") : L("Enseñar la franja"));
    m_resto->setVisible(activo);

    const auto& r = m_mk.relleno();
    m_relleno->setText(r ? textoPlano::menu(r->nombre) : L("Ninguno (silencio entre karaokes)"));
    llenarMenu();
    {
        const QSignalBlocker b(m_voz);
        m_voz->setChecked(m_pref.valor(claves::karaokeVoz));
    }
    // Read once, so the button's state and its tooltip speak of the same list.
    const QList<Peticion> esperan = m_mk.siguientes();
    m_llamar->setEnabled(!esperan.isEmpty());
    // first() needs a list that is not empty. The tooltip shows the sentence for the singer who is
    // first at this drawing; a click looks the singer up again.
    m_llamar->setToolTip(esperan.isEmpty() ? L("No hay nadie esperando") : m_mk.texto(esperan.first()));
    m_callar->setVisible(m_mk.hablando());
}

// clear() deletes the actions the menu owns, and their connections go with them, so rebuilding at
// each drawing piles nothing up.
void ControlesKaraoke::llenarMenu()
{
    m_menu->clear();
    QAction* suena = m_menu->addAction(L("Lo que está sonando ahora"));
    connect(suena, &QAction::triggered, this, [this] { m_mk.rellenoDeLoQueSuena(); });
    m_menu->addSeparator();
    m_menu->addSection(L("Playlists de Vireluna"));
    for (const PlaylistVireluna& pl : playlistsVireluna()) {
        QAction* a = m_menu->addAction(textoPlano::menu(pl.titulo));
        // The playlist is captured by value: the loop's reference is gone long before the item is
        // chosen.
        connect(a, &QAction::triggered, this, [this, pl] { m_mk.rellenoVireluna(pl); });
    }
    QList<CarpetaPool> crates;
    for (const CarpetaPool& c : m_cat.carpetas()) {
        // Folders without this id prefix are left out of the menu. With no match, the heading is
        // left out too.
        if (c.id.startsWith(QLatin1String("@crate:")))
            crates << c;
    }
    if (!crates.isEmpty()) {
        m_menu->addSection(L("Crates"));
        for (const CarpetaPool& c : crates) {
            QString nombre = c.nombre;
            // The name may be absent or empty, and both leave the title without the separator.
            if (c.dj && !c.dj->isEmpty())
                nombre += QStringLiteral(" · ") + *c.dj;
            QAction* a = m_menu->addAction(textoPlano::menu(nombre));
            // The tracks are fetched first, so the button's caption changes later, and stays as it
            // was if the folder gives no usable track. The filler takes the folder's own name,
            // without the DJ added for the menu.
            connect(a, &QAction::triggered, this, [this, c] { m_mk.rellenoCarpeta(c); });
        }
    }
    m_menu->addSeparator();
    QAction* ninguno = m_menu->addAction(L("Ninguno"));
    connect(ninguno, &QAction::triggered, this, [this] { m_mk.setRelleno(std::nullopt); });
}
