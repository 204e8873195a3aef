/*
 * Builds the prompts that name, create and delete playlists and that stop keeping one offline.
 * Each prompt is handed to HojaConIdioma::abrir as a function that makes the dialog, because the
 * sheet may be made more than once. That is why titles and buttons travel as Texto functions and
 * why the answers are copied into each dialog's connections. The creating functions start on a
 * later turn of the event loop, then go through abrirNombre, which reports the text only when the
 * dialog is accepted.
 */
#include "playlists/vistas/dialogosplaylist.h"

#include "app/avisos.h"
#include "app/estadovecinos.h"
#include "app/idioma.h"
#include "app/navegacion.h"
#include "playlists/copiasplaylists.h"
#include "playlists/leerplaylist.h"
#include "playlists/misplaylists.h"
#include "ui/hojaconidioma.h"
#include "ui/textoplano.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QVBoxLayout>

#include <memory>

// Stacks the title, the optional explanation, the field and the buttons. Every widget is a child
// of the dialog and goes with it, so the text has to be read through campo() while the dialog
// still exists.
DialogoNombre::DialogoNombre(const QString& titulo, const QString& informativo, const QString& inicial,
                             const QString& indicacion, int ancho, const QString& boton, QWidget* padre)
    : QDialog(padre)
{
    setObjectName(QStringLiteral("dialogoNombre"));
    setWindowTitle(titulo);
    setModal(true);
    auto* caja = new QVBoxLayout(this);
    auto* mensaje = new QLabel(titulo, this);
    textoPlano::etiqueta(mensaje);
    QFont negrita = mensaje->font();
    negrita.setBold(true);
    mensaje->setFont(negrita);
    mensaje->setWordWrap(true);
    caja->addWidget(mensaje);
    if (!informativo.isEmpty()) {
        auto* info = new QLabel(informativo, this);
        textoPlano::etiqueta(info);
        info->setWordWrap(true);
        // The explanation may run 60 pixels wider than the field: with a field of 340 it wraps at
        // 400 at most.
        info->setMaximumWidth(ancho + 60);
        caja->addWidget(info);
    }
    m_campo = new QLineEdit(inicial, this);
    m_campo->setPlaceholderText(indicacion);
    m_campo->setFixedSize(ancho, 24);
    caja->addWidget(m_campo);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    m_confirmar = new QPushButton(boton, this);
    m_cancelar = new QPushButton(L("Cancelar"), this);
    m_confirmar->setDefault(true);
    m_confirmar->setAutoDefault(true);
    // Without auto-default, "Cancelar" does not become the default button when it gets the focus,
    // so Return still confirms.
    m_cancelar->setAutoDefault(false);
    botones->addWidget(m_confirmar);
    botones->addWidget(m_cancelar);
    caja->addLayout(botones);
    connect(m_confirmar, &QPushButton::clicked, this, &QDialog::accept);
    connect(m_cancelar, &QPushButton::clicked, this, &QDialog::reject);
    // Typing goes into the field at once.
    m_campo->setFocus();
    // With the initial name selected, the first key typed replaces it whole.
    m_campo->selectAll();
}

namespace playlists {

namespace {

// The result can still be null, when no parent is given and no window of the program is active.
QWidget* ventanaDe(QWidget* padre)
{
    return padre ? padre->window() : QApplication::activeWindow();
}

// Moves both ends inwards past the characters in `blancos`: "  Mix\t" has size 6, inicio stops at
// 2 and fin at 5, leaving "Mix". In a text of blanks alone the two meet and the result is empty;
// comparing them first also keeps at() within the text.
QString recortar(const QString& texto, const QString& blancos)
{
    qsizetype inicio = 0;
    qsizetype fin = texto.size();
    while (inicio < fin && blancos.contains(texto.at(inicio)))
        ++inicio;
    while (fin > inicio && blancos.contains(texto.at(fin - 1)))
        --fin;
    return texto.mid(inicio, fin - inicio);
}

// Does nothing without navigation or in companion mode; the playlist exists all the same.
void mostrar(const ModelosPlaylists& m, const QString& id)
{
    if (m.nav && !m.compa())
        m.nav->setSeccion(Seccion::miPlaylist(id));
}

// The parameters are taken by value because the coroutine outlives the call that started it.
// Navigation may be destroyed during the wait, so it is held weakly and checked again afterwards.
QCoro::Task<> leerEnlace(QString enlace, QPointer<Navegacion> nav)
{
    const std::optional<LeerPlaylist::Cancion> cancion = co_await LeerPlaylist::cancion(enlace);
    if (!nav)
        co_return;
    if (cancion) {
        nav->buscarCancion(cancion->titulo, cancion->artista);
    } else {
        // The link is set before the import opens, so it is already in place by then.
        nav->setImportarEnlace(enlace);
        nav->setImportando(true);
    }
}

} // namespace

std::optional<QString> nombreEscrito(const QString& texto)
{
    const QString nombre = recortar(texto, QStringLiteral(" \t"));
    if (nombre.isEmpty())
        return std::nullopt;
    return nombre;
}

// The pattern is anchored at the start, so a name that merely contains an address further on is
// still a name.
bool esEnlace(const QString& texto)
{
    static const QRegularExpression patron(QStringLiteral("^https?://\\S+$"));
    return patron.match(texto).hasMatch();
}

QString notaCreada(const QString& nombre, qsizetype cuantas)
{
    if (cuantas == 1)
        return L("«%@» creada con 1 canción.", nombre);
    // %lld needs a 64-bit argument, hence the cast. Zero also takes this plural form.
    return L("«%@» creada con %lld canciones.", nombre, static_cast<qlonglong>(cuantas));
}

// The function given to the sheet can run several times. It therefore keeps its own `pedido` and
// `listo` and only reads them, and shares `escrito` with each dialog it makes.
void abrirNombre(PedidoNombre pedido, const QString& inicial, std::function<void(QString)> listo, QWidget* padre)
{
    // What was typed outlives each prompt, so the one made in a new language starts from it.
    auto escrito = std::make_shared<QString>(inicial);
    HojaConIdioma::abrir(
        ventanaDe(padre),
        [pedido = std::move(pedido), escrito, listo = std::move(listo)](QWidget* ventana) -> QDialog* {
            auto* d = new DialogoNombre(pedido.titulo(), pedido.informativo ? pedido.informativo() : QString(),
                                        *escrito, pedido.indicacion(), pedido.ancho,
                                        pedido.boton ? pedido.boton() : L("Guardar"), ventana);
            d->setObjectName(pedido.nombreObjeto);
            // Each edit is saved at once, since the dialog may be replaced without being accepted
            // or rejected.
            QObject::connect(d->campo(), &QLineEdit::textChanged, d, [escrito](const QString& t) { *escrito = t; });
            QObject::connect(d, &QDialog::accepted, d, [d, listo] { listo(d->campo()->text()); });
            return d;
        },
        nullptr);
}

void pedirNombre(Texto titulo, const QString& inicial, std::function<void(QString)> listo, Texto boton,
                 QWidget* padre)
{
    PedidoNombre pedido;
    pedido.titulo = std::move(titulo);
    pedido.indicacion = [] { return L("Nombre de la playlist"); };
    pedido.boton = std::move(boton);
    // A blank name is dropped after the dialog has been accepted, so the prompt closes and is not
    // shown again.
    abrirNombre(std::move(pedido), inicial, [listo = std::move(listo)](const QString& texto) {
        if (const auto nombre = nombreEscrito(texto))
            listo(*nombre);
    }, padre);
}

void nuevaPlaylist(const QList<Tema>& temas, bool abrir, const ModelosPlaylists& m)
{
    if (!m.mis)
        return;
    // m.mis is the timer's context: if it is destroyed before the next turn, the prompt does not
    // open.
    QTimer::singleShot(0, m.mis, [temas, abrir, m] {
        pedirNombre(
            [] { return L("Nueva playlist"); }, {},
            [temas, abrir, m](const QString& nombre) {
                const MiPlaylist p = m.mis->crear(nombre, temas, {}, {});
                if (!temas.isEmpty()) {
                    // The count comes from the playlist that was made, not from the list passed
                    // in, so the note tells what it really holds.
                    if (m.avisos)
                        m.avisos->setNota(notaCreada(p.nombre, p.temas.size()));
                } else if (abrir) {
                    mostrar(m, p.id);
                }
            },
            [] { return L("Crear"); });
    });
}

void nuevaDesdeBarra(const ModelosPlaylists& m)
{
    if (!m.mis)
        return;
    QTimer::singleShot(0, m.mis, [m] {
        PedidoNombre pedido;
        pedido.titulo = [] { return L("Nueva playlist o enlace"); };
        pedido.informativo = [] {
            return L("Escribe el nombre de tu playlist nueva, o pega un enlace de una canción o de una playlist (Spotify, Apple Music, Tidal o videos).");
        };
        pedido.indicacion = [] { return L("Nombre de la playlist, o pega un enlace"); };
        // "Continuar", not "Seguir": that word is the DJs' follow button, which English says otherwise.
        pedido.boton = [] { return L("Continuar"); };
        pedido.ancho = 340;
        QPointer<MisPlaylists> mis = m.mis;
        abrirNombre(std::move(pedido), {}, [m, mis](const QString& escrito) {
            // trimmed() also removes line breaks, unlike nombreEscrito, so a link pasted with a
            // newline after it is still recognised.
            const QString texto = escrito.trimmed();
            // The prompt may have stayed open for long, so the model is checked again before use.
            if (texto.isEmpty() || !mis)
                return;
            if (esEnlace(texto)) {
                if (m.avisos)
                    m.avisos->setNota(L("Leyendo el enlace…"));
                // The task is not awaited: it starts at once and goes on after this function
                // returns.
                leerEnlace(texto, m.nav);
                return;
            }
            mostrar(m, mis->crear(texto, {}, {}, {}).id);
        }, nullptr);
    });
}

// The texts are asked for inside the function that makes the box, so each new box gets them in the
// current language.
void preguntarBorrar(const QString& nombreObjeto, Texto titulo, Texto detalle, std::function<void()> borrar,
                     QWidget* padre)
{
    HojaConIdioma::abrir(
        ventanaDe(padre),
        [nombreObjeto, titulo = std::move(titulo), detalle = std::move(detalle),
         borrar = std::move(borrar)](QWidget* ventana) -> QDialog* {
            auto* caja = new QMessageBox(ventana);
            caja->setObjectName(nombreObjeto);
            caja->setIcon(QMessageBox::Warning);
            const QString pregunta = titulo();
            caja->setWindowTitle(pregunta);
            // The title names what the member named.
            textoPlano::caja(caja, pregunta, detalle());
            QPushButton* si = caja->addButton(L("Borrar"), QMessageBox::DestructiveRole);
            QPushButton* cancelar = caja->addButton(L("Cancelar"), QMessageBox::RejectRole);
            // Return does not delete.
            caja->setDefaultButton(cancelar);
            caja->setEscapeButton(cancelar);
            // Tied to the button's own click rather than to the box closing, so Escape or
            // "Cancelar" does not run `borrar`.
            QObject::connect(si, &QPushButton::clicked, caja, borrar);
            return caja;
        },
        nullptr);
}

void confirmarBorrar(const MiPlaylist& p, const ModelosPlaylists& m, QWidget* padre)
{
    if (!m.mis)
        return;
    // Copies, because `p` is a reference and may be gone by the time the member answers.
    const QString id = p.id;
    const QString nombre = p.nombre;
    QPointer<MisPlaylists> mis = m.mis;
    preguntarBorrar(
        QStringLiteral("confirmarBorrar"), [nombre] { return L("¿Borrar la playlist «%@»?", nombre); },
        [] {
            return L("Se quita de esta computadora, de las otras y de la web. Las canciones que ya bajaste se quedan en tu disco.");
        },
        [mis, id] {
            if (mis)
                mis->borrar(id);
        },
        padre);
}

// Both visible answers call desactivarSinInternet; the flag is true only for the one that sends
// the downloaded files to the trash. `cerrada` goes to the sheet rather than to a button, so it
// does not depend on the answer.
void preguntarApagar(const MiPlaylist& p, std::function<void()> cerrada, const ModelosPlaylists& m, QWidget* padre)
{
    const QString id = p.id;
    const QString nombre = p.nombre;
    QPointer<CopiasPlaylists> copias = m.copias;
    HojaConIdioma::abrir(
        ventanaDe(padre),
        [id, nombre, copias](QWidget* ventana) -> QDialog* {
            auto* caja = new QMessageBox(ventana);
            caja->setObjectName(QStringLiteral("preguntarApagar"));
            const QString titulo = L("¿Quitar «%@» de «Disponible sin internet»?", nombre);
            caja->setWindowTitle(titulo);
            textoPlano::caja(caja, titulo,
                             L("Por defecto se quedan: nunca se borra lo que ya tienes en tu carpeta de música."));
            QPushButton* dejar = caja->addButton(L("Dejar los archivos en mi disco"), QMessageBox::AcceptRole);
            QPushButton* papelera =
                caja->addButton(L("Mandar a la Papelera lo que bajó esta playlist"), QMessageBox::DestructiveRole);
            // The hidden button gives Escape and the window's close button something to press.
            // QMessageBox ignores both when it has no escape button, and neither visible answer
            // has a role it would pick for that.
            QPushButton* cerrar = caja->addButton(QMessageBox::Cancel);
            cerrar->hide();
            caja->setDefaultButton(dejar);
            caja->setEscapeButton(cerrar);
            QObject::connect(dejar, &QPushButton::clicked, caja, [copias, id] {
                if (copias)
                    copias->desactivarSinInternet(id, false);
            });
            QObject::connect(papelera, &QPushButton::clicked, caja, [copias, id] {
                if (copias)
                    copias->desactivarSinInternet(id, true);
            });
            return caja;
        },
        nullptr, {}, std::move(cerrada));
}

} // namespace playlists
