/*
 * Lets the DJ edit a public card (link and QR, photo, style, social links, booking form) and shows
 * the nights it lists. The sheet edits a working copy, m_t, while the model m_e holds the saved
 * card; the difference between them drives the unsaved notice and the link buttons. After a change
 * verTodo() derives the widgets' state again from both. Loading, checking the slug, saving and
 * uploading are static coroutines holding a QPointer, since the sheet may be gone when a reply
 * arrives. Counters discard the replies of an earlier opening or an older slug check.
 */
#include "venues/vistas/vistatarjeta.h"

#include "app/avisos.h"
#include "app/idioma.h"
#include "base/reloj.h"
#include "catalogue/descargas.h"
#include "platform/escritorio.h"
#include "requests/vistas/vistaqr.h"
#include "ui/cargadorimagenes.h"
#include "ui/colores.h"
#include "ui/iconos.h"
#include "ui/letras.h"
#include "ui/paneles.h"
#include "ui/soltar.h"
#include "venues/tarjetaestado.h"
#include "venues/venues.h"
#include "venues/vistas/guardarqr.h"

#include <QBoxLayout>
#include <QClipboard>
#include <QFontDatabase>
#include <QFormLayout>
#include <QFrame>
#include <QGraphicsOpacityEffect>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QShowEvent>
#include <QStackedWidget>

// The card's photo: a circle filled with the picture at the address, a faint disc while it loads, and
// the pool colour with a person when there is no address to load.
class FotoTarjeta : public QWidget
{
public:
    FotoTarjeta(CargadorImagenes& cargador, qreal lado, QWidget* parent)
        : QWidget(parent), m_cargador(cargador), m_lado(lado)
    {
        setObjectName(QStringLiteral("foto"));
        const int l = static_cast<int>(lado);
        setFixedSize(l, l);
        // The signal names the address it is about, so a picture for another address, or for one
        // this widget has since left, is ignored. A null picture is ignored too, which leaves the
        // faint disc in place.
        connect(&m_cargador, &CargadorImagenes::lista, this, [this](const QUrl& url, const QImage& imagen) {
            if (url != m_url || imagen.isNull())
                return;
            m_imagen = imagen;
            update();
        });
    }

    void setDireccion(const QString& direccion)
    {
        const QUrl u(direccion, QUrl::StrictMode);
        // Takes only an absolute address. A text such as "foto.png" has neither scheme nor host,
        // becomes an empty QUrl and is drawn as the person symbol instead of being requested.
        const QUrl url = !direccion.isEmpty() && u.isValid() && !u.scheme().isEmpty() && !u.host().isEmpty() ? u : QUrl();
        // verTodo() calls this on each keystroke in the sheet. Without this exit every key would
        // drop the picture and look it up again.
        if (url == m_url)
            return;
        m_url = url;
        // Dropped before the new one is looked up, so the former photo never stands for the new
        // address while it loads.
        m_imagen = QImage();
        if (!m_url.isEmpty()) {
            // A picture already in memory is shown at once; otherwise the request is answered
            // through the signal connected in the constructor.
            if (const auto img = m_cargador.enMemoria(m_url))
                m_imagen = *img;
            else
                m_cargador.pedir(m_url);
        }
        update();
    }
    const QUrl& url() const { return m_url; }
    bool muestraFoto() const { return !m_imagen.isNull(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const QRectF cuadro(0, 0, m_lado, m_lado);
        QPainterPath circulo;
        circulo.addEllipse(cuadro);
        p.setClipPath(circulo);
        if (!m_imagen.isNull()) {
            // Cropped to fill the circle.
            const QImage llena = m_imagen.scaled(cuadro.size().toSize() * devicePixelRatioF(),
                                                 Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
            const QSizeF visible = cuadro.size() * devicePixelRatioF();
            // Centres the visible square on the scaled picture, in device pixels. With a side of
            // 64 at ratio 2 the square is 128 by 128; a 400 by 200 picture is scaled to 256 by
            // 128, so the source starts at x = (256 - 128) / 2 = 64, y = 0, and 64 pixels are cut
            // from each side.
            const QRectF fuente((llena.width() - visible.width()) / 2, (llena.height() - visible.height()) / 2,
                                visible.width(), visible.height());
            p.drawImage(cuadro, llena, fuente);
            return;
        }
        QColor fondo;
        // An address without a picture means it is still on its way or could not be loaded; both
        // look the same here.
        if (!m_url.isEmpty()) {
            fondo = colores::secundario(this);
            fondo.setAlphaF(0.2f);
            p.fillPath(circulo, fondo);
            return;
        }
        fondo = colores::pool();
        fondo.setAlphaF(0.25f);
        p.fillPath(circulo, fondo);
        // The symbol takes half the side and is centred: for 64 it is 32 wide and starts at 16.
        const qreal simbolo = m_lado * 0.5;
        const QRectF centro((m_lado - simbolo) / 2, (m_lado - simbolo) / 2, simbolo, simbolo);
        iconos::icono("person.fill", colores::secundario(this)).paint(&p, centro.toAlignedRect());
    }

private:
    CargadorImagenes& m_cargador;
    qreal m_lado;
    QUrl m_url;
    QImage m_imagen;
};

namespace {

// Takes the text by value because remove() changes it in place; the caller's address keeps its
// scheme. The result is only for display.
QString sinHttpsTarjeta(QString texto)
{
    return texto.remove(QStringLiteral("https://"));
}

// Only spaces and tabs around it count as blank.
QString sinBlancosTarjeta(const QString& texto)
{
    // Closes in from both ends, and the second loop stops at `a`. For three spaces both end at 3
    // and the result is empty; for " ana " they end at 1 and 4, which gives "ana".
    qsizetype a = 0;
    qsizetype b = texto.size();
    while (a < b && (texto.at(a) == u' ' || texto.at(a) == u'\t'))
        ++a;
    while (b > a && (texto.at(b - 1) == u' ' || texto.at(b - 1) == u'\t'))
        --b;
    return texto.mid(a, b - a);
}

void pintarTextoTarjeta(QWidget* w, const QColor& color)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, color);
    w->setPalette(p);
}

QColor naranjaTarjeta()
{
    return QColor(255, 149, 0);
}

QColor verdeVeredictoTarjeta()
{
    return QColor(52, 199, 89);
}

QColor rojoVivoTarjeta()
{
    return QColor(255, 59, 48);
}

QLabel* notaTarjeta(const QString& texto, QWidget* padre, const char* nombre = nullptr)
{
    auto* l = new QLabel(texto, padre);
    if (nombre)
        l->setObjectName(QString::fromLatin1(nombre));
    l->setWordWrap(true);
    l->setFont(letras::conPuntos(l->font(), 11));
    l->setForegroundRole(QPalette::PlaceholderText);
    return l;
}

// A titled group of rows.
QVBoxLayout* seccionTarjeta(QVBoxLayout* forma, const QString& titulo, QWidget* padre, const char* nombre)
{
    auto* encabezado = new QLabel(titulo, padre);
    encabezado->setFont(letras::conPuntos(encabezado->font(), 12, QFont::DemiBold));
    forma->addWidget(encabezado);
    auto* caja = new QFrame(padre);
    caja->setObjectName(QString::fromLatin1(nombre));
    caja->setFrameShape(QFrame::StyledPanel);
    auto* capa = new QVBoxLayout(caja);
    capa->setContentsMargins(12, 10, 12, 10);
    capa->setSpacing(8);
    forma->addWidget(caja);
    forma->addSpacing(4);
    // Callers fill this inner layout, not `forma`. Widgets they created under `padre` are moved
    // under the frame by Qt once they are laid out here.
    return capa;
}

QLineEdit* campoTarjeta(QWidget* padre, const char* nombre, const QString& ejemplo)
{
    auto* c = new QLineEdit(padre);
    c->setObjectName(QString::fromLatin1(nombre));
    c->setPlaceholderText(ejemplo);
    return c;
}

QPushButton* botonTarjeta(const QString& texto, QWidget* padre, const char* nombre)
{
    auto* b = new QPushButton(texto, padre);
    b->setObjectName(QString::fromLatin1(nombre));
    // In a dialog push buttons are auto-default, so Enter in a text field could press one of
    // these.
    b->setAutoDefault(false);
    return b;
}

// A missing key, a number or any other type gives an empty text, so a row can be built from an
// incomplete night.
QString textoDeNoche(const QJsonObject& o, const char* clave)
{
    const QJsonValue v = o.value(QLatin1String(clave));
    return v.isString() ? v.toString() : QString();
}

} // namespace

VistaTarjeta::VistaTarjeta(QWidget* parent)
    : VistaTarjeta(TarjetaEstado::shared(), Venues::shared(), Avisos::shared(), parent)
{
}

// Takes the model, the venues and the notes by reference, so they must outlive the sheet. The
// image loader may be left null, and then the shared one is used.
VistaTarjeta::VistaTarjeta(TarjetaEstado& e, Venues& venues, Avisos& avisos, QWidget* parent,
                           CargadorImagenes* cargador)
    : HojaMarco(L("Mi tarjeta"), QSize(kAncho, kAlto), parent), m_e(e), m_venues(venues), m_notas(avisos),
      m_cargador(cargador ? cargador : &CargadorImagenes::shared())
{
    setObjectName(QStringLiteral("vistaTarjeta"));
    // Has to precede llenar(), which writes to the fields created here.
    construir();
    // Every opening starts from the model's last card; the load in showEvent() may replace it.
    m_t = m_e.t();
    llenar();

    // These changes only need the existing widgets refreshed. The agenda's two signals go to
    // verAgenda() instead, so its rows are not made again on every keystroke or check.
    for (auto senal : {&TarjetaEstado::tChanged, &TarjetaEstado::urlChanged, &TarjetaEstado::cortaChanged,
                       &TarjetaEstado::sugeridoChanged, &TarjetaEstado::fotoChanged, &TarjetaEstado::enVivoChanged,
                       &TarjetaEstado::baseChanged, &TarjetaEstado::cargadoChanged})
        connect(&m_e, senal, this, &VistaTarjeta::verTodo);
    connect(&m_e, &TarjetaEstado::agendaChanged, this, &VistaTarjeta::verAgenda);
    connect(&m_e, &TarjetaEstado::venuesDirectorioChanged, this, &VistaTarjeta::verAgenda);
    // The signals only report later changes, so the agenda, the notices and the rest are drawn
    // once by hand.
    verAgenda();
    verAvisos();
    verTodo();
}

VistaTarjeta::~VistaTarjeta() = default;

void VistaTarjeta::construir()
{
    m_enVivo = new QLabel(this);
    m_enVivo->setObjectName(QStringLiteral("enVivo"));
    m_enVivo->setFont(letras::conPuntos(m_enVivo->font(), 12, QFont::DemiBold));
    pintarTextoTarjeta(m_enVivo, rojoVivoTarjeta());
    cabecera()->addWidget(m_enVivo);

    // verTodo() picks a page by its index: 0 is the wait, 1 the form, 2 the failed load. The order
    // of the addWidget() calls has to match.
    m_paginas = new QStackedWidget(this);
    m_paginas->addWidget(paginaEspera(m_paginas));

    QVBoxLayout* forma = nullptr;
    QScrollArea* desliza = deslizable(m_paginas, forma, 10);
    QWidget* cuerpo = desliza->widget();
    m_paginas->addWidget(desliza);

    auto* fallo = new QWidget(m_paginas);
    fallo->setObjectName(QStringLiteral("falloCarga"));
    auto* capaFallo = new QVBoxLayout(fallo);
    auto* textoFallo = new QLabel(L("No pude cargar tu tarjeta. Revisa tu conexión y prueba otra vez."), fallo);
    textoFallo->setWordWrap(true);
    textoFallo->setAlignment(Qt::AlignCenter);
    auto* reintentar = new QPushButton(L("Reintentar"), fallo);
    reintentar->setObjectName(QStringLiteral("reintentar"));
    connect(reintentar, &QPushButton::clicked, this, [this] {
        // Cleared before verTodo(), so the waiting page comes back while the new load runs. The
        // raised opening number makes the reply of an earlier load void.
        m_cargaFallida = false;
        verTodo();
        abrir(QPointer<VistaTarjeta>(this), m_e, ++m_apertura);
    });
    capaFallo->addStretch(1);
    capaFallo->addWidget(textoFallo);
    capaFallo->addWidget(reintentar, 0, Qt::AlignCenter);
    capaFallo->addStretch(1);
    m_paginas->addWidget(fallo);
    ponerCuerpo(m_paginas);

    // The order of these calls is the order of the sections on the sheet, with the notices after
    // them.
    seccionEnlace(forma, cuerpo);
    seccionFoto(forma, cuerpo);
    seccionRedes(forma, cuerpo);
    seccionAgenda(forma, cuerpo);

    m_seccionAvisos = new QWidget(cuerpo);
    m_seccionAvisos->setObjectName(QStringLiteral("avisos"));
    m_listaAvisos = new QVBoxLayout(m_seccionAvisos);
    m_listaAvisos->setContentsMargins(0, 0, 0, 0);
    m_listaAvisos->setSpacing(4);
    forma->addWidget(m_seccionAvisos);
    forma->addStretch(1);

    m_sinGuardar = new QLabel(L("Tienes cambios sin guardar."), this);
    m_sinGuardar->setObjectName(QStringLiteral("sinGuardar"));
    m_sinGuardar->setFont(letras::conPuntos(m_sinGuardar->font(), 11));
    pintarTextoTarjeta(m_sinGuardar, naranjaTarjeta());
    pie()->addWidget(m_sinGuardar);
    m_botonGuardar = agregarPrincipal(L("Guardar"));
    m_botonGuardar->setObjectName(QStringLiteral("guardar"));
    connect(m_botonGuardar, &QPushButton::clicked, this, &VistaTarjeta::guardar);
}

QWidget* VistaTarjeta::seccionEnlace(QVBoxLayout* forma, QWidget* padre)
{
    QVBoxLayout* capa = seccionTarjeta(forma, L("Tu enlace y tu QR"), padre, "seccionEnlace");
    auto* fila = new QHBoxLayout;
    fila->setSpacing(2);
    m_base = new QLabel(padre);
    m_base->setObjectName(QStringLiteral("base"));
    m_base->setForegroundRole(QPalette::PlaceholderText);
    fila->addWidget(m_base);
    m_slug = campoTarjeta(padre, "slug", QString());
    fila->addWidget(m_slug, 1);
    capa->addLayout(fila);
    m_veredicto = new QLabel(padre);
    m_veredicto->setObjectName(QStringLiteral("veredicto"));
    m_veredicto->setWordWrap(true);
    m_veredicto->setFont(letras::conPuntos(m_veredicto->font(), 11));
    capa->addWidget(m_veredicto);

    auto* filaQR = new QHBoxLayout;
    filaQR->setSpacing(16);
    m_qr = new VistaQR(QString(), 128, padre);
    m_qr->setObjectName(QStringLiteral("qr"));
    // setGraphicsEffect() gives the effect to the QR widget, which deletes it. The pointer is kept
    // so verTodo() can change the opacity.
    m_atenuar = new QGraphicsOpacityEffect(m_qr);
    m_qr->setGraphicsEffect(m_atenuar);
    filaQR->addWidget(m_qr, 0, Qt::AlignTop);
    auto* columna = new QVBoxLayout;
    columna->setSpacing(8);
    m_enlace = new QLabel(padre);
    m_enlace->setObjectName(QStringLiteral("enlace"));
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    m_enlace->setFont(letras::conPuntos(mono, 13, QFont::DemiBold));
    m_enlace->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_enlace->setWordWrap(true);
    columna->addWidget(m_enlace);
    m_ayudaEnlace = notaTarjeta(QString(), padre, "ayudaEnlace");
    columna->addWidget(m_ayudaEnlace);
    auto* botones = new QHBoxLayout;
    botones->setSpacing(6);
    m_copiar = botonTarjeta(L("Copiar enlace"), padre, "copiar");
    m_guardarQR = botonTarjeta(L("Guardar QR…"), padre, "guardarQR");
    m_abrir = botonTarjeta(L("Abrir"), padre, "abrir");
    for (QPushButton* b : {m_copiar, m_guardarQR, m_abrir})
        botones->addWidget(b);
    botones->addStretch(1);
    columna->addLayout(botones);
    columna->addStretch(1);
    filaQR->addLayout(columna, 1);
    capa->addLayout(filaQR);

    // textEdited comes only from the user's typing, never from setText(). That lets llenar() fill
    // the fields without marking the sheet as touched or starting a check.
    connect(m_slug, &QLineEdit::textEdited, this, [this](const QString& texto) {
        m_t.slug = texto;
        editado();
        programarRevision(texto);
    });
    connect(m_copiar, &QPushButton::clicked, this, &VistaTarjeta::copiarEnlace);
    connect(m_guardarQR, &QPushButton::clicked, this, &VistaTarjeta::guardarQR);
    connect(m_abrir, &QPushButton::clicked, this, &VistaTarjeta::abrirEnlace);
    return m_qr;
}

QWidget* VistaTarjeta::seccionFoto(QVBoxLayout* forma, QWidget* padre)
{
    QVBoxLayout* capa = seccionTarjeta(forma, L("Foto y estilo"), padre, "seccionFoto");
    auto* fila = new QHBoxLayout;
    fila->setSpacing(12);
    m_foto = new FotoTarjeta(*m_cargador, 64, padre);
    fila->addWidget(m_foto, 0, Qt::AlignTop);
    auto* columna = new QVBoxLayout;
    columna->setSpacing(6);
    m_ayudaFoto = notaTarjeta(QString(), padre, "ayudaFoto");
    columna->addWidget(m_ayudaFoto);
    auto* botones = new QHBoxLayout;
    m_subir = botonTarjeta(L("Subir foto…"), padre, "subirFoto");
    m_usarPerfil = botonTarjeta(L("Usar la de mi perfil"), padre, "usarPerfil");
    botones->addWidget(m_subir);
    botones->addWidget(m_usarPerfil);
    botones->addStretch(1);
    columna->addLayout(botones);
    fila->addLayout(columna, 1);
    capa->addLayout(fila);
    m_estilo = campoTarjeta(padre, "estilo", L("Salsa · Reggaetón · Karaoke · Bodas"));
    auto* filaEstilo = new QFormLayout;
    filaEstilo->addRow(L("Estilo"), m_estilo);
    capa->addLayout(filaEstilo);

    connect(m_subir, &QPushButton::clicked, this, &VistaTarjeta::subirFoto);
    connect(m_usarPerfil, &QPushButton::clicked, this, &VistaTarjeta::usarFotoPerfil);
    connect(m_estilo, &QLineEdit::textEdited, this, [this](const QString& texto) {
        m_t.estilo = texto;
        editado();
    });
    return m_foto;
}

void VistaTarjeta::seccionRedes(QVBoxLayout* forma, QWidget* padre)
{
    QVBoxLayout* capa = seccionTarjeta(forma, L("Redes y WhatsApp (solo sale lo que pongas)"), padre, "seccionRedes");
    auto* tabla = new QFormLayout;
    // Makes one row and ties it to one member of the card. The pointer to member is captured by
    // value, so it is still valid when the user types, long after this function has returned.
    const auto agregar = [this, padre, tabla](const QString& etiqueta, const char* nombre, const QString& ejemplo,
                                              QString TarjetaDJ::*campo) {
        QLineEdit* c = campoTarjeta(padre, nombre, ejemplo);
        tabla->addRow(etiqueta, c);
        // Stored as typed: what the public page makes of it is the service's.
        connect(c, &QLineEdit::textEdited, this, [this, campo](const QString& texto) {
            m_t.*campo = texto;
            editado();
        });
        return c;
    };
    m_instagram = agregar(L("Instagram"), "instagram", L("@tuusuario"), &TarjetaDJ::instagram);
    m_tiktok = agregar(L("TikTok"), "tiktok", L("@tuusuario"), &TarjetaDJ::tiktok);
    m_facebook = agregar(L("Facebook"), "facebook", L("tu página o usuario"), &TarjetaDJ::facebook);
    m_soundcloud = agregar(L("SoundCloud"), "soundcloud", L("tuusuario"), &TarjetaDJ::soundcloud);
    m_web = agregar(L("Web"), "web", QStringLiteral("tusitio.com"), &TarjetaDJ::web);
    m_whatsapp = agregar(L("WhatsApp"), "whatsapp", QStringLiteral("+1 787 555 0123"), &TarjetaDJ::whatsapp);
    capa->addLayout(tabla);
    capa->addWidget(notaTarjeta(L("El WhatsApp va con el código del país (+1 para PR y EE. UU., +34 España, +52 México…). "
                           "Sin número, no sale el botón."),
                         padre));

    QVBoxLayout* contrata = seccionTarjeta(forma, L("Contrátame para tu evento"), padre, "seccionContratar");
    auto* tablaContrata = new QFormLayout;
    m_contratar = campoTarjeta(padre, "contratar", QStringLiteral("https://…"));
    tablaContrata->addRow(L("Enlace de tu formulario"), m_contratar);
    contrata->addLayout(tablaContrata);
    contrata->addWidget(notaTarjeta(L("Pega el enlace de tu formulario de clientes (el de GoHighLevel o el que uses). Sin "
                               "enlace, esa parte no sale."),
                             padre));
    connect(m_contratar, &QLineEdit::textEdited, this, [this](const QString& texto) {
        m_t.contratar = texto;
        editado();
    });
}

// Creates only the empty container and its layout; verAgenda() fills them, so this must have run
// before its first call.
void VistaTarjeta::seccionAgenda(QVBoxLayout* forma, QWidget* padre)
{
    QVBoxLayout* capa = seccionTarjeta(forma, L("Dónde me encuentras (así sale ahora)"), padre, "seccionAgenda");
    m_agenda = new QWidget(padre);
    m_agenda->setObjectName(QStringLiteral("agenda"));
    m_filasAgenda = new QVBoxLayout(m_agenda);
    m_filasAgenda->setContentsMargins(0, 0, 0, 0);
    m_filasAgenda->setSpacing(6);
    capa->addWidget(m_agenda);
    capa->addWidget(notaTarjeta(L("Cada noche sale en la hora de su venue; quien la mire desde otra zona ve también su hora."),
                         padre, "zonasAgenda"));
}

// Looks a field up by the object name given to it in campoTarjeta(). An unknown name gives null.
QLineEdit* VistaTarjeta::campo(const char* nombre) const
{
    return findChild<QLineEdit*>(QString::fromLatin1(nombre));
}

// A comparison rather than a flag: typing a field back to its saved value makes the notice
// disappear again.
bool VistaTarjeta::sinGuardar() const
{
    return m_t != m_e.t();
}

// The address the card has or would have. An untouched slug gives the saved address as the model
// holds it; a slug typed as "DJAna" gives the base plus "djana"; an empty one gives the base plus
// the suggestion. verTodo() uses it for the QR and the text, while the buttons use the saved
// address.
QString VistaTarjeta::enlace() const
{
    if (m_t.slug == m_e.t().slug && !m_e.url().isEmpty())
        return m_e.url();
    return m_e.base() + (m_t.slug.isEmpty() ? m_e.sugerido() : m_t.slug.toLower());
}

// An unknown verdict does not block saving, only a definite "taken" does; comparing with an
// optional that holds false keeps the two apart, which a plain `!m_slugLibre` would not. The slug
// must also hold something besides spaces and tabs.
bool VistaTarjeta::puedeGuardar() const
{
    return m_e.cargado() && !m_guardando && m_slugLibre != std::optional<bool>(false) && !sinBlancosTarjeta(m_t.slug).isEmpty();
}

void VistaTarjeta::showEvent(QShowEvent* evento)
{
    HojaMarco::showEvent(evento);
    // Shown again by the window system (restored after being minimised) it loads nothing.
    if (evento->spontaneous())
        return;
    // A new opening starts untouched, so its load may replace the fields until the DJ edits
    // something. The new number cancels the result of a load left from an earlier opening.
    m_tocada = false;
    abrir(QPointer<VistaTarjeta>(this), m_e, ++m_apertura);
}

// The model is passed by itself rather than reached through `yo`, because the sheet can be
// destroyed during the wait. After it, the sheet must still exist, be in the same opening and be
// untouched before anything is written to it.
QCoro::Task<> VistaTarjeta::abrir(QPointer<VistaTarjeta> yo, TarjetaEstado& e, quint64 apertura)
{
    co_await e.cargar();
    // What the DJ typed while the load was on its way stays; a failed load leaves the last card.
    if (!yo || yo->m_apertura != apertura || yo->m_tocada)
        co_return;
    if (!e.cargado()) {
        yo->m_cargaFallida = true;
        yo->verTodo();
        co_return;
    }
    // Must come before the suggestion is checked: it clears the verdict and moves the check's
    // turn, which would void a check already started.
    yo->tomarModelo();
    // The suggestion goes only into the working copy, so the sheet then counts as unsaved and the
    // DJ can save it as it is. m_tocada stays false, since nobody has typed.
    if (yo->m_t.slug.isEmpty() && !e.sugerido().isEmpty()) {
        // A DJ without a card sees at once whether the proposed slug is free.
        yo->m_t.slug = e.sugerido();
        yo->llenar();
        yo->revisarYa(yo->m_t.slug);
    }
    yo->verTodo();
}

// Throws away the working copy for the saved card. The verdict goes too, because it was about the
// slug that was in the field.
void VistaTarjeta::tomarModelo()
{
    m_t = m_e.t();
    llenar();
    limpiarVeredicto();
}

void VistaTarjeta::llenar()
{
    // Writes only when the text differs: setText() moves the cursor to the end and clears the undo
    // history even when the text is the same.
    const auto poner = [](QLineEdit* c, const QString& texto) {
        if (c->text() != texto)
            c->setText(texto);
    };
    poner(m_slug, m_t.slug);
    poner(m_estilo, m_t.estilo);
    poner(m_instagram, m_t.instagram);
    poner(m_tiktok, m_t.tiktok);
    poner(m_facebook, m_t.facebook);
    poner(m_soundcloud, m_t.soundcloud);
    poner(m_web, m_t.web);
    poner(m_whatsapp, m_t.whatsapp);
    poner(m_contratar, m_t.contratar);
    verTodo();
}

// Called after m_t has been changed by the DJ. The mark makes abrir() discard the reply of a load
// still on its way.
void VistaTarjeta::editado()
{
    m_tocada = true;
    verTodo();
}

void VistaTarjeta::limpiarVeredicto()
{
    // Moving the turn voids any check still waiting or asked, so its reply cannot bring back a
    // verdict just cleared.
    ++m_turnoRevision;
    m_slugMsg.clear();
    m_slugLibre.reset();
}

void VistaTarjeta::programarRevision(const QString& texto)
{
    limpiarVeredicto();
    // The saved slug and a blank field have nothing to check.
    if ((texto == m_e.t().slug && !m_e.t().slug.isEmpty()) || sinBlancosTarjeta(texto).isEmpty()) {
        verTodo();
        return;
    }
    verTodo();
    // Passes the turn that limpiarVeredicto() has just set. If "an" is typed on turn 5 and "ana"
    // follows within the pause on turn 6, the first run wakes, finds 6 and ends without asking;
    // only "ana" reaches the model.
    revisar(QPointer<VistaTarjeta>(this), m_e, m_turnoRevision, texto, true);
}

// For a slug the program put in the field: there is no typing to wait for, so it asks without the
// pause. It takes a new turn but leaves clearing the old verdict to the caller.
void VistaTarjeta::revisarYa(const QString& texto)
{
    ++m_turnoRevision;
    revisar(QPointer<VistaTarjeta>(this), m_e, m_turnoRevision, texto, false);
}

// The turn is tested twice: after the pause, to avoid a needless question, and after the reply, to
// avoid an outdated verdict. The slug is compared as well, in case it was replaced without a new
// turn.
QCoro::Task<> VistaTarjeta::revisar(QPointer<VistaTarjeta> yo, TarjetaEstado& e, quint64 turno, QString texto,
                                    bool esperar)
{
    if (esperar) {
        // A wait that was not completed ends the check, just as a newer turn does.
        const bool cumplida = co_await Reloj::actual().esperar(kPausaRevision);
        if (!cumplida || !yo || yo->m_turnoRevision != turno)
            co_return;
    }
    const TarjetaEstado::Revision v = co_await e.revisar(texto);
    // The DJ typed on (a newer check is pending, or the verdict was cleared).
    if (!yo || yo->m_turnoRevision != turno || yo->m_t.slug != texto)
        co_return;
    yo->m_slugLibre = v.libre;
    // Compared in lower case, so capitals alone do not count as a change: "Ana" answered with
    // "ana" shows the plain message. "DJ Ana" answered with "dj-ana" differs from "dj ana", so the
    // DJ is told which slug would be kept.
    if (v.libre && v.slug != texto.toLower())
        yo->m_slugMsg = L("Quedaría así: %@ · %@", v.slug, v.mensaje);
    else
        yo->m_slugMsg = v.mensaje;
    yo->verTodo();
}

// Set before the coroutine starts, m_guardando makes puedeGuardar() refuse a second save until the
// reply. Old notices are cleared first, so those on screen belong to this attempt.
void VistaTarjeta::guardar()
{
    if (!puedeGuardar())
        return;
    m_guardando = true;
    m_avisos.clear();
    verAvisos();
    verTodo();
    // The card is passed by value: the model gets the card as it was at the click, even if the DJ
    // goes on typing.
    mandar(QPointer<VistaTarjeta>(this), m_e, m_notas, m_t);
}

QCoro::Task<> VistaTarjeta::mandar(QPointer<VistaTarjeta> yo, TarjetaEstado& e, Avisos& notas, TarjetaDJ t)
{
    // The model and the notes live for the run: a save outlives the sheet, its note too.
    const TarjetaEstado::Guardado g = co_await e.guardar(t);
    if (g.avisos.isEmpty())
        notas.setNota(L("Tu tarjeta quedó lista: %@", e.corta()));
    if (!yo)
        co_return;
    yo->m_guardando = false;
    // Notices and success are separate results: a card can be stored and still bring notices, and
    // then both the fields and the list are updated.
    yo->m_avisos = g.avisos;
    // A failed save keeps what the DJ typed; a stored one shows the card as the service keeps it.
    if (g.hecho) {
        yo->m_t = e.t();
        yo->llenar();
    }
    // The save settled the question of the slug, so an earlier verdict, or a check still running,
    // no longer applies.
    yo->limpiarVeredicto();
    yo->verAvisos();
    yo->verTodo();
}

void VistaTarjeta::copiarEnlace()
{
    // What is copied is the saved address, not the preview from enlace(). With unsaved edits the
    // two may differ, so nothing is copied; the test is repeated here because the method can be
    // called without the button.
    if (m_e.url().isEmpty() || sinGuardar())
        return;
    QClipboard* portapapeles = QGuiApplication::clipboard();
    portapapeles->clear();
    portapapeles->setText(m_e.url());
    m_notas.setNota(L("Enlace copiado: %@", m_e.corta()));
}

void VistaTarjeta::guardarQR()
{
    // The same condition as for copying: a QR saved to a file has to lead to an address that is
    // already stored.
    if (m_e.url().isEmpty() || sinGuardar())
        return;
    // The saved slug names the file, made one safe name.
    guardarQRComo(this, L("Guardar QR"), m_e.url(), QStringLiteral("QR tarjeta ") + Descargas::nombreLimpio(m_e.t().slug) + QStringLiteral(".png"),
                  m_notas);
}

void VistaTarjeta::abrirEnlace()
{
    if (m_e.url().isEmpty() || sinGuardar())
        return;
    plataforma::abrirDireccion(QUrl(m_e.url(), QUrl::StrictMode));
}

void VistaTarjeta::subirFoto()
{
    // One upload at a time. The mark is set only after a picture is chosen, so cancelling the
    // panel leaves the button as it was.
    if (m_subiendo)
        return;
    const std::optional<QString> ruta = Paneles::actual().imagen(this, L("Escoge la foto de tu tarjeta"));
    if (!ruta)
        return;
    m_subiendo = true;
    verTodo();
    subir(QPointer<VistaTarjeta>(this), m_venues, *ruta);
}

// Like a save, the upload runs on after the sheet is gone, but its result is then dropped.
// Otherwise the address goes only into the working copy, and the card changes when the DJ saves.
// Marking the sheet as touched keeps a late load from overwriting the new photo.
QCoro::Task<> VistaTarjeta::subir(QPointer<VistaTarjeta> yo, Venues& venues, QString ruta)
{
    // Too large or failed: the upload says so itself.
    const std::optional<QString> url = co_await venues.subirImagen(ruta);
    if (!yo)
        co_return;
    yo->m_subiendo = false;
    if (url) {
        yo->m_t.foto = *url;
        yo->m_tocada = true;
    }
    yo->verTodo();
}

// An empty photo means the one from the profile, so clearing the field is the whole change. When
// it is already empty nothing is marked as edited.
void VistaTarjeta::usarFotoPerfil()
{
    if (m_t.foto.isEmpty())
        return;
    m_t.foto.clear();
    editado();
}

// Derives every state from m_t, the model and the flags, and changes none of them, so it can be
// called at any time and more than once. It must not call llenar(), which ends by calling this.
void VistaTarjeta::verTodo()
{
    const bool cambios = sinGuardar();
    const bool sinEnlace = m_e.url().isEmpty();
    // A loaded card wins over a failed load: the failure page appears only while the model has no
    // card to show.
    m_paginas->setCurrentIndex(m_e.cargado() ? 1 : m_cargaFallida ? 2 : 0);
    if (const auto& vivo = m_e.enVivo()) {
        m_enVivo->setText(L("● En vivo en %@: tu tarjeta abre directo para pedir", *vivo));
        m_enVivo->show();
    } else {
        m_enVivo->hide();
    }

    m_base->setText(sinHttpsTarjeta(m_e.base()));
    m_slug->setPlaceholderText(m_e.sugerido().isEmpty() ? L("tunombre") : m_e.sugerido());
    m_veredicto->setText(m_slugMsg);
    m_veredicto->setVisible(!m_slugMsg.isEmpty());
    // Only a definite "taken" is orange. An unknown verdict falls into the green branch, but it
    // comes with an empty message, whose label is hidden.
    pintarTextoTarjeta(m_veredicto, m_slugLibre == std::optional<bool>(false) ? naranjaTarjeta() : verdeVeredictoTarjeta());
    const QString direccion = enlace();
    m_qr->setTexto(direccion);
    // A dimmed QR means that its address is not the stored one yet, or that the card has other
    // unsaved changes. The link buttons below are disabled under the same condition.
    m_atenuar->setOpacity(sinEnlace || cambios ? 0.45 : 1.0);
    m_enlace->setText(sinHttpsTarjeta(direccion));
    m_ayudaEnlace->setText(sinEnlace ? L("Guarda para estrenar tu enlace. Luego ponlo en tus flyers, tarjetas, redes y en "
                                         "la Palcoral.")
                                     : L("Ponlo en tus flyers, tarjetas y redes. Cuando tengas las peticiones abiertas "
                                         "en un venue del directorio, abre directo para pedir."));
    for (QPushButton* b : {m_copiar, m_guardarQR, m_abrir})
        b->setEnabled(!sinEnlace && !cambios);

    // The working copy's photo comes first, so a new upload shows before it is saved; without one
    // the model's photo is used.
    m_foto->setDireccion(m_t.foto.isEmpty() ? m_e.foto() : m_t.foto);
    m_ayudaFoto->setText(m_t.foto.isEmpty() ? L("Sin foto propia, sale la de tu perfil de DJ.")
                                            : L("Esta foto sale solo en tu tarjeta."));
    m_subir->setText(m_subiendo ? L("Subiendo…") : L("Subir foto…"));
    m_subir->setEnabled(!m_subiendo);
    m_usarPerfil->setVisible(!m_t.foto.isEmpty());

    m_sinGuardar->setVisible(cambios);
    m_botonGuardar->setText(m_guardando ? L("Guardando…") : L("Guardar"));
    m_botonGuardar->setEnabled(puedeGuardar());
}

void VistaTarjeta::verAgenda()
{
    // Empties the column before building it again. The layout item does not own the row's widget,
    // so the two are released separately.
    while (QLayoutItem* item = m_filasAgenda->takeAt(0)) {
        soltarWidget(item->widget());
        delete item;
    }
    const QList<QJsonObject>& agenda = m_e.agenda();
    if (agenda.isEmpty()) {
        // Two reasons for an empty agenda get two texts: no venue in the directory, or venues
        // there without coming nights.
        m_filasAgenda->addWidget(notaTarjeta(m_e.venuesDirectorio() == 0
                                          ? L("Aquí salen las noches de tus venues con «Aparecer en el directorio» "
                                              "marcado. Todavía no tienes ninguno.")
                                          : L("Tus venues del directorio no tienen noches en las próximas 3 semanas."),
                                      m_agenda, "agendaVacia"));
        return;
    }
    for (const QJsonObject& noche : agenda) {
        auto* fila = new QWidget(m_agenda);
        fila->setObjectName(QStringLiteral("noche"));
        auto* h = new QHBoxLayout(fila);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(8);
        // Only the JSON true: the text "1" is not live.
        if (noche.value(QLatin1String("ahora")) == QJsonValue(true)) {
            auto* ahora = new QLabel(L("● Ahora"), fila);
            ahora->setObjectName(QStringLiteral("ahora"));
            ahora->setFont(letras::conPuntos(ahora->font(), 11, QFont::Black));
            pintarTextoTarjeta(ahora, rojoVivoTarjeta());
            h->addWidget(ahora);
        }
        auto* cuando = new QLabel(textoDeNoche(noche, "cuando"), fila);
        cuando->setObjectName(QStringLiteral("cuando"));
        cuando->setFont(letras::conPuntos(cuando->font(), 12, QFont::DemiBold));
        // A fixed width makes the venue start at the same place in every row without the live
        // mark, whatever the length of the date.
        cuando->setFixedWidth(150);
        h->addWidget(cuando);
        auto* donde = new QLabel(textoDeNoche(noche, "venue") + QStringLiteral(" · ") + textoDeNoche(noche, "ciudad"), fila);
        donde->setObjectName(QStringLiteral("donde"));
        donde->setFont(letras::conPuntos(donde->font(), 12));
        h->addWidget(donde);
        h->addStretch(1);
        auto* tipo = new QLabel(textoDeNoche(noche, "tipo"), fila);
        tipo->setObjectName(QStringLiteral("tipo"));
        tipo->setFont(letras::conPuntos(tipo->font(), 11.5));
        tipo->setForegroundRole(QPalette::PlaceholderText);
        h->addWidget(tipo);
        m_filasAgenda->addWidget(fila);
    }
}

// Makes the notices again from m_avisos, which guardar() empties and mandar() fills with the
// reply's. The constructor calls it too, so the section starts hidden.
void VistaTarjeta::verAvisos()
{
    while (QLayoutItem* item = m_listaAvisos->takeAt(0)) {
        soltarWidget(item->widget());
        delete item;
    }
    for (const QString& aviso : m_avisos) {
        auto* l = new QLabel(aviso, m_seccionAvisos);
        l->setObjectName(QStringLiteral("aviso"));
        l->setWordWrap(true);
        l->setFont(letras::conPuntos(l->font(), 12));
        pintarTextoTarjeta(l, colores::zenobra());
        m_listaAvisos->addWidget(l);
    }
    // Hidden when there are no notices, so the empty section takes no room in the form.
    m_seccionAvisos->setVisible(!m_avisos.isEmpty());
}
