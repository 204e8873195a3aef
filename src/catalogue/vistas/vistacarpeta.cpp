/*
 * Builds and drives one folder's screen: a header with the DJ's name and two buttons, over a track
 * list. The first show, or a change of folder id on a screen already shown, starts a coroutine
 * load whose answer lands in m_temas and reaches the list through actualizarLista. m_generacion
 * ties each load to its answer, so a late one is dropped. Saving hands the tracks to the lent
 * playlist maker and then navigates to the new playlist; deleting passes through a confirmation
 * and ends in the catalogue.
 */
#include "catalogue/vistas/vistacarpeta.h"

#include "catalogue/vistas/vecinospantallascatalogo.h"
#include "tracks/listatemas.h"

#include "app/avisos.h"
#include "app/idioma.h"
#include "ui/colores.h"
#include "ui/hojaconidioma.h"
#include "ui/iconos.h"
#include "ui/letras.h"
#include "ui/textoplano.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The start of the id tells the kind of folder: "@crate:7" is a crate, "@dj:7" a DJ's folder, and
// an id with neither prefix gets no header.
const QString kPrefijoCrate = QStringLiteral("@crate:");
const QString kPrefijoDJ = QStringLiteral("@dj:");

} // namespace

// Nothing is fetched here: the load waits for the first showEvent. The header is built for plain
// pool folders too and merely hidden, so setCarpeta can switch kinds without rebuilding it.
VistaCarpeta::VistaCarpeta(const Catalogo::Carpeta& carpeta, QWidget* parent, Catalogo& catalogo, Descargas& descargas,
                           Navegacion& navegacion, const ModelosFila& modelos)
    : QWidget(parent), m_carpeta(carpeta), m_catalogo(catalogo), m_descargas(descargas), m_navegacion(navegacion)
{
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);

    m_cabecera = new QWidget(this);
    m_cabecera->setBackgroundRole(QPalette::Base);
    m_cabecera->setAutoFillBackground(true);
    auto* linea = new QHBoxLayout(m_cabecera);
    linea->setContentsMargins(22, 12, 22, 0);
    linea->setSpacing(6);
    m_iconoDJ = new QLabel(m_cabecera);
    m_iconoDJ->setPixmap(iconos::pixmap("person.crop.circle", 16, colores::pool(), devicePixelRatioF()));
    m_dj = new QLabel(m_cabecera);
    // The DJ's name is data. By default a QLabel guesses the format, and a name that looks like
    // markup would be rendered as such.
    textoPlano::etiqueta(m_dj);
    QFont f = m_dj->font();
    f.setPixelSize(letras::tamano(12));
    m_dj->setFont(f);
    m_dj->setStyleSheet(QStringLiteral("color: %1;").arg(colores::pool().name()));
    m_guardar = new QPushButton(m_cabecera);
    // Bordered and tinted with the accent.
    m_guardar->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: 1px solid %1; border-radius: 5px; "
                                            "padding: 3px 10px; }"
                                            "QPushButton:disabled { color: palette(placeholder-text); "
                                            "border-color: palette(mid); }")
                                 .arg(colores::pool().name()));
    m_borrar = new QPushButton(m_cabecera);
    m_borrar->setStyleSheet(QStringLiteral("QPushButton { color: #ff5f57; border: 1px solid palette(mid); "
                                           "border-radius: 5px; padding: 3px 10px; }"));
    linea->addWidget(m_iconoDJ);
    linea->addWidget(m_dj);
    linea->addStretch();
    linea->addWidget(m_guardar);
    linea->addWidget(m_borrar);
    connect(m_guardar, &QPushButton::clicked, this, &VistaCarpeta::guardarComoPlaylist);
    connect(m_borrar, &QPushButton::clicked, this, &VistaCarpeta::pedirBorrado);

    // Only a starting state: actualizarLista replaces these fields before the constructor ends.
    ListaTemas::Campos campos;
    campos.cargando = true;
    m_lista = new ListaTemas(std::move(campos), this, modelos);
    columna->addWidget(m_cabecera);
    columna->addWidget(m_lista, 1);

    // Both calls write to the labels, the buttons and the list, so they come after all of them
    // exist.
    actualizarCabecera();
    actualizarLista();
}

VistaCarpeta::~VistaCarpeta()
{
    // A load still waiting for the service finds a newer number and leaves this screen alone.
    ++m_generacion;
}

bool VistaCarpeta::esCrate(const QString& id)
{
    return id.startsWith(kPrefijoCrate);
}

bool VistaCarpeta::esDeDJ(const QString& id)
{
    return id.startsWith(kPrefijoDJ);
}

// With dj "Uno" and nombre "Dos" the result is "Uno - Dos". Whether dj is set decides, not the
// prefix of the id.
QString VistaCarpeta::nombrePlaylist(const Catalogo::Carpeta& carpeta)
{
    return carpeta.dj ? *carpeta.dj + QStringLiteral(" - ") + carpeta.nombre : carpeta.nombre;
}

void VistaCarpeta::setCarpeta(const Catalogo::Carpeta& carpeta)
{
    // Compared before m_carpeta is overwritten; afterwards the ids would be equal in every case.
    const bool otra = carpeta.id != m_carpeta.id;
    m_carpeta = carpeta;
    // With the same id an open question stays, as it is still about this folder.
    if (otra && m_confirmacion) {
        // The question was about the folder that went away.
        m_confirmacion->reject();
    }
    actualizarCabecera();
    if (otra) {
        // The old folder's tracks never show under the new folder's name.
        m_temas.clear();
        // Set here as well as in cargar, because a screen not yet shown starts no load and would
        // otherwise pass for an empty folder.
        m_cargando = true;
        actualizarLista();
        // Before the first show the load is left to showEvent, which will read the new folder.
        if (m_mostrada)
            cargar();
    } else {
        // Same id, but the name, the DJ or the photo may have changed.
        actualizarLista();
    }
}

void VistaCarpeta::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    if (m_mostrada)
        return;
    // From here on setCarpeta loads by itself, and later shows keep the tracks already here.
    m_mostrada = true;
    cargar();
}

QCoro::Task<> VistaCarpeta::cargar()
{
    // If load 1 is still waiting when another folder starts load 2, the first answer finds yo at 1
    // and m_generacion at 2, and is dropped.
    const quint64 yo = ++m_generacion;
    QPointer<VistaCarpeta> vista(this);
    Catalogo& catalogo = m_catalogo;
    // A copy in the coroutine's frame, as setCarpeta may replace m_carpeta while the service is
    // answering.
    const QString id = m_carpeta.id;
    m_cargando = true;
    actualizarLista();
    QList<Tema> temas = co_await catalogo.temasDePool(id, std::nullopt, kLimite);
    // The screen went away, or another folder's load started meanwhile: this answer is stale.
    if (!vista || yo != m_generacion)
        co_return;
    // The limit is also sent with the request; a longer answer is cut to its first 500 tracks.
    if (temas.size() > kLimite)
        temas.resize(kLimite);
    m_temas = std::move(temas);
    m_cargando = false;
    actualizarLista();
    // Emitted last, so a listener finds the new tracks in place and cargando() already false.
    Q_EMIT cargada();
}

void VistaCarpeta::actualizarCabecera()
{
    const bool crate = esCrate(m_carpeta.id);
    m_cabecera->setVisible(crate || esDeDJ(m_carpeta.id));
    m_iconoDJ->setVisible(m_carpeta.dj.has_value());
    m_dj->setVisible(m_carpeta.dj.has_value());
    if (m_carpeta.dj)
        m_dj->setText(L("Playlist de %@", *m_carpeta.dj));
    m_guardar->setText(L("Guardar como playlist"));
    m_guardar->setToolTip(L("La copia a Mis playlists, sin bajar nada"));
    m_borrar->setText(L("Borrar crate"));
    // A crate that carries a DJ offers no deletion. pedirBorrado makes the same test again, since
    // it is public and can be called without the button.
    m_borrar->setVisible(crate && !m_carpeta.dj);
}

// Sends the complete set of fields each time, read from the members, so callers change the members
// first and call this afterwards.
void VistaCarpeta::actualizarLista()
{
    ListaTemas::Campos campos;
    campos.titulo = m_carpeta.nombre;
    campos.autor = m_carpeta.dj;
    campos.foto = m_carpeta.djFoto;
    campos.subtitulo = L("Doble clic para tocar · arrastra a Serato, rekordbox, Traktor o VirtualDJ");
    campos.temas = m_temas;
    campos.cargando = m_cargando;
    campos.vacio = L("Nada por aquí.");
    m_lista->setCampos(std::move(campos));
    // Until the playlists can take them, there is nowhere to save the tracks.
    m_guardar->setEnabled(!m_temas.isEmpty() && VecinosPantallasCatalogo::shared().crearPlaylist);
}

void VistaCarpeta::guardarComoPlaylist()
{
    CreadorPlaylists* playlists = VecinosPantallasCatalogo::shared().crearPlaylist.get();
    if (m_temas.isEmpty() || !playlists)
        return;
    // Comes before navigating, because it reads m_carpeta and m_temas and its answer gives the id
    // to open.
    const PlaylistCreada nueva = playlists->crear(nombrePlaylist(m_carpeta), m_temas, QString(), QString());
    // Opening the playlist replaces this screen: everything after it uses no member.
    Descargas& dl = m_descargas;
    m_navegacion.setSeccion(Seccion::miPlaylist(nueva.id));
    dl.avisos().setNota(L("«%@» en Mis playlists: baja solo lo que vas a usar.", nueva.nombre));
}

void VistaCarpeta::pedirBorrado()
{
    // One question at a time: a second request while the box is open does nothing.
    if (m_confirmacion || !esCrate(m_carpeta.id) || m_carpeta.dj)
        return;
    // The crate asked about, whatever the screen shows by the time the answer comes.
    const Catalogo::Carpeta crate = m_carpeta;
    // The last function keeps the box in m_confirmacion. That is a QPointer, so it turns null by
    // itself when the box is destroyed, and the next question can then open.
    HojaConIdioma::abrir(
        this,
        [this, crate](QWidget* padre) -> QDialog* {
            auto* caja = new QMessageBox(padre);
            caja->setIcon(QMessageBox::Warning);
            caja->setWindowTitle(L("¿Borrar la crate «%@»?", crate.nombre));
            // The crate's name is the member's own, as the service keeps it.
            textoPlano::caja(caja, L("¿Borrar la crate «%@»?", crate.nombre),
                             L("Se quita de la app y de la web. Los temas que ya bajaste se quedan en tu computadora."));
            QPushButton* borrar = caja->addButton(L("Borrar"), QMessageBox::DestructiveRole);
            caja->addButton(QMessageBox::Cancel);
            // Enter falls on Cancel, so deleting takes a deliberate choice.
            caja->setDefaultButton(QMessageBox::Cancel);
            connect(borrar, &QPushButton::clicked, this, [this, crate] { borrarConfirmado(crate); });
            return caja;
        },
        this, [this](QDialog* hoja) { m_confirmacion = static_cast<QMessageBox*>(hoja); });
}

void VistaCarpeta::borrarConfirmado(const Catalogo::Carpeta& crate)
{
    // The catalogue reports the outcome and may move the window away from this screen, so the task
    // belongs to it, not to the screen.
    m_catalogo.borrarCrate(crate);
}

void VistaCarpeta::changeEvent(QEvent* evento)
{
    QWidget::changeEvent(evento);
    // The texts are set by code, so a new language means writing them again; the tracks are not
    // loaded again.
    if (evento->type() == QEvent::LanguageChange) {
        actualizarCabecera();
        actualizarLista();
    }
}
