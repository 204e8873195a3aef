/*
 * Shows the import dialog: a link field on top, then the matched songs once there are some, and
 * the buttons below. The widgets hold no import logic; edits and clicks go to an Importacion owned
 * by the dialog, and its signals come back to refresh the view. State and item changes both lead
 * to seguirEstado, which sets every state-dependent text, visibility and enabled flag again and
 * then fits the height. A language change takes the same path through retraducir. The Importacion
 * closes the dialog when it reports the end of its work, and closing in any way stops it.
 */
#include "playlists/vistas/vistaimportar.h"

#include "app/avisos.h"
#include "app/idioma.h"
#include "app/navegacion.h"
#include "catalogue/catalogo.h"
#include "playlists/importacion.h"
#include "playlists/misplaylists.h"
#include "playlists/vistas/filaimportar.h"
#include "tracks/botonpre.h"
#include "ui/colores.h"
#include "ui/letras.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// Makes the word-wrapped labels used all over the sheet. Secondary ones take the palette's
// placeholder role instead of a fixed colour, so they follow the theme.
QLabel* texto(qreal puntos, bool secundario, QWidget* padre)
{
    auto* l = new QLabel(padre);
    l->setFont(letras::conPuntos(l->font(), puntos));
    l->setWordWrap(true);
    if (secundario)
        l->setForegroundRole(QPalette::PlaceholderText);
    return l;
}

} // namespace

// Delegates to the constructor below with the program's shared models; that one takes them as
// arguments, so the dialog can also run on others.
VistaImportar::VistaImportar(QWidget* parent)
    : VistaImportar(Catalogo::shared(), MisPlaylists::shared(), Navegacion::shared(), Avisos::shared(), parent)
{
}

VistaImportar::VistaImportar(Catalogo& catalogo, MisPlaylists& mis, Navegacion& nav, Avisos& avisos, QWidget* parent)
    : QDialog(parent), m_importacion(new Importacion(catalogo, mis, nav, avisos, this))
{
    setObjectName(QStringLiteral("vistaImportar"));
    setWindowFlag(Qt::Sheet);

    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(22, 22, 22, 22);
    capa->setSpacing(12);

    m_titulo = texto(20, false, this);
    m_titulo->setFont(letras::conPuntos(font(), 20, QFont::ExtraBold));
    capa->addWidget(m_titulo);
    m_explicacion = texto(12, true, this);
    capa->addWidget(m_explicacion);

    auto* filaEnlace = new QHBoxLayout();
    filaEnlace->setSpacing(8);
    m_enlace = new QLineEdit(this);
    m_enlace->setObjectName(QStringLiteral("enlace"));
    m_enlace->setClearButtonEnabled(true);
    filaEnlace->addWidget(m_enlace, 1);
    m_leer = new QPushButton(this);
    m_leer->setObjectName(QStringLiteral("leer"));
    m_leer->setDefault(true);
    filaEnlace->addWidget(m_leer);
    capa->addLayout(filaEnlace);

    m_error = texto(12, false, this);
    m_error->setObjectName(QStringLiteral("error"));
    // Only WindowText changes in a copy of the label's own palette, which leaves its other colours
    // as they were.
    QPalette rojo = m_error->palette();
    rojo.setColor(QPalette::WindowText, colores::zenobra());
    m_error->setPalette(rojo);
    // Lets the user select and copy the error message.
    m_error->setTextInteractionFlags(Qt::TextSelectableByMouse);
    capa->addWidget(m_error);

    // One container holds everything that makes sense only with songs read, so seguirEstado can
    // show or hide it in a single call.
    m_conLista = new QWidget(this);
    m_conLista->setObjectName(QStringLiteral("conLista"));
    auto* lista = new QVBoxLayout(m_conLista);
    lista->setContentsMargins(0, 0, 0, 0);
    lista->setSpacing(12);
    auto* filaNombre = new QHBoxLayout();
    filaNombre->setSpacing(10);
    m_nombre = new QLineEdit(m_conLista);
    m_nombre->setObjectName(QStringLiteral("nombre"));
    m_nombre->setMaximumWidth(360);
    filaNombre->addWidget(m_nombre, 1);
    m_cuenta = texto(12, true, m_conLista);
    m_cuenta->setObjectName(QStringLiteral("cuenta"));
    // Undoes the wrapping set by texto(), so the count stays on one line beside the name field.
    m_cuenta->setWordWrap(false);
    filaNombre->addWidget(m_cuenta);
    m_girando = new Girando(16, m_conLista);
    m_girando->setObjectName(QStringLiteral("girando"));
    filaNombre->addWidget(m_girando);
    filaNombre->addStretch();
    lista->addLayout(filaNombre);
    m_notaTidal = texto(11.5, true, m_conLista);
    m_notaTidal->setObjectName(QStringLiteral("notaTidal"));
    lista->addWidget(m_notaTidal);
    // The list gets the same Importacion as the dialog, so a song removed there and the count
    // shown here come from one state.
    m_lista = new ListaImportar(*m_importacion, m_conLista);
    m_lista->setMinimumHeight(260);
    lista->addWidget(m_lista, 1);
    m_pie = texto(11.5, true, m_conLista);
    lista->addWidget(m_pie);
    capa->addWidget(m_conLista, 1);
    // Takes up the spare height while the list container is hidden, keeping the buttons at the
    // bottom.
    capa->addStretch();

    auto* botones = new QHBoxLayout();
    botones->setSpacing(8);
    botones->addStretch();
    m_cancelar = new QPushButton(this);
    m_cancelar->setObjectName(QStringLiteral("cancelar"));
    // In a QDialog a focused auto-default button becomes the default one. Turning that off here
    // and on the save button leaves Return with the read button.
    m_cancelar->setAutoDefault(false);
    botones->addWidget(m_cancelar);
    m_guardar = new QPushButton(this);
    m_guardar->setObjectName(QStringLiteral("guardar"));
    m_guardar->setAutoDefault(false);
    m_guardar->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: black; border-radius: 6px;"
                                            " font-weight: 600; padding: 5px 14px; }"
                                            " QPushButton:disabled { background: rgba(255,255,255,30);"
                                            " color: palette(placeholder-text); }")
                                 .arg(colores::pool().name()));
    botones->addWidget(m_guardar);
    capa->addLayout(botones);

    Importacion* imp = m_importacion;
    connect(m_enlace, &QLineEdit::textChanged, imp, &Importacion::setEnlace);
    connect(m_nombre, &QLineEdit::textChanged, imp, &Importacion::setNombre);
    // Return reads the link; in the name field it must not read again over the matched list.
    m_nombre->installEventFilter(this);
    connect(m_leer, &QPushButton::clicked, imp, &Importacion::leer);
    connect(m_guardar, &QPushButton::clicked, imp, &Importacion::guardar);
    connect(m_cancelar, &QPushButton::clicked, this, &QDialog::reject);
    // Text travels both ways between the field and the model, and the comparison ends the loop. It
    // also protects typing: setText moves the cursor to the end, so writing back an equal text
    // would make it jump while the user edits in the middle of the link.
    connect(imp, &Importacion::enlaceChanged, this, [this] {
        if (m_enlace->text() != m_importacion->enlace())
            m_enlace->setText(m_importacion->enlace());
    });
    // Same guard as for the link, for a name changed by the model while the field can also be
    // edited.
    connect(imp, &Importacion::nombreChanged, this, [this] {
        if (m_nombre->text() != m_importacion->nombre())
            m_nombre->setText(m_importacion->nombre());
    });
    connect(imp, &Importacion::estadoChanged, this, &VistaImportar::seguirEstado);
    connect(imp, &Importacion::itemsChanged, this, &VistaImportar::seguirEstado);
    // Accepting also emits finished, so a successful end goes through detener as well.
    connect(imp, &Importacion::terminado, this, &QDialog::accept);
    // However the sheet closes, nothing of its read goes on.
    connect(this, &QDialog::finished, imp, &Importacion::detener);

    // Must come after all widgets and the layout exist, since it fills in their texts and goes on
    // to measure the height.
    retraducir();
}

void VistaImportar::retraducir()
{
    m_titulo->setText(L("Importar la playlist de un cliente"));
    m_explicacion->setText(
        L("Pega el enlace de una playlist de Spotify, Apple Music, Tidal o de la plataforma de videos (o de su app de "
          "música). Cada canción se busca en la Fonarium, en su versión original, como la conoce el cliente. Si el "
          "enlace es de una sola canción, te la busco para tocarla o bajarla."));
    m_enlace->setPlaceholderText(
        L("Enlace de una playlist o de una canción (Spotify, Apple Music, Tidal o la plataforma de videos)"));
    m_nombre->setPlaceholderText(L("Nombre de la playlist"));
    m_notaTidal->setText(L("Tidal solo deja leer las primeras 50 canciones de una playlist."));
    m_pie->setText(L("Se guarda en «Mis playlists» sin bajar nada: pre-escucha con 🎧 y baja solo lo que vas a usar "
                     "(o «Disponible sin internet»)."));
    m_cancelar->setText(L("Cancelar"));
    // The read and save buttons and the count have texts that depend on both state and language,
    // so they are set there and not here.
    seguirEstado();
}

void VistaImportar::seguirEstado()
{
    const Importacion& imp = *m_importacion;
    m_leer->setText(imp.leyendo() ? L("Leyendo…") : L("Leer"));
    m_leer->setEnabled(imp.puedeLeer());
    // No error gives an empty text and a hidden label, so an old message doesn't keep its space in
    // the layout.
    m_error->setText(imp.error().value_or(QString()));
    m_error->setVisible(imp.error().has_value());

    const bool conLista = !imp.items().isEmpty();
    m_conLista->setVisible(conLista);
    // With 40 songs read and 37 matched the line gives 40 first, then the source, then 37. With no
    // songs it is still set, but its container is hidden.
    m_cuenta->setText(L("%lld canciones de %@ · %lld encontradas", imp.items().size(), imp.fuenteMostrada(),
                        imp.encontrados().size()));
    m_girando->setVisible(imp.buscando());
    m_notaTidal->setVisible(imp.avisoTidal());

    m_guardar->setText(imp.guardando() ? L("Guardando…") : L("Guardar en Mis playlists"));
    m_guardar->setEnabled(imp.puedeGuardar());
    // Last on purpose: the height depends on which widgets are visible and on the texts just set.
    ajustarAlto();
}

void VistaImportar::ajustarAlto()
{
    // The base height follows the songs, not the search: the sheet grows as soon as the first
    // items arrive and shrinks again if the list empties.
    const int alto = m_importacion->items().isEmpty() ? kAltoVacia : kAltoConLista;
    // Never smaller than what it shows (a long error, larger fonts).
    setFixedSize(kAncho, std::max(alto, layout()->totalHeightForWidth(kAncho)));
}

void VistaImportar::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    // exchange returns the old value, so the first show goes on and later ones stop here. Showing
    // the dialog again neither moves the focus nor takes the given link a second time.
    if (std::exchange(m_mostrada, true))
        return;
    m_enlace->setFocus();
    m_importacion->tomarEnlaceDado();
}

void VistaImportar::changeEvent(QEvent* evento)
{
    QDialog::changeEvent(evento);
    if (evento->type() == QEvent::LanguageChange)
        retraducir();
}

bool VistaImportar::eventFilter(QObject* objeto, QEvent* evento)
{
    // Returning true swallows the key before the field sees it, so it never reaches QDialog, which
    // would click the default read button. Both the main Return and the keypad Enter are caught;
    // other keys pass on as usual.
    if (objeto == m_nombre && evento->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(evento)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter)
            return true;
    }
    return QDialog::eventFilter(objeto, evento);
}
