#include "ventanaprincipal.h"

#include "app/accesoadmin.h"
#include "app/claves.h"
#include "app/cuenta.h"
#include "app/idioma.h"
#include "app/navegacion.h"
#include "app/perfil.h"
#include "app/producto.h"
#include "app/red.h"
#include "app/vistas/campobuscar.h"
#include "app/vistas/marcaapp.h"
#include "app/vistas/pieusuario.h"
#include "app/vistas/vistaentrada.h"
#include "barralateral.h"
#include "base/esperas.h"
#include "base/reloj.h"
#include "catalogue/catalogo.h"
#include "catalogue/descargas.h"
#include "enlace.h"
#include "modelobarra.h"
#include "tracks/notaflotante.h"
#include "ui/hojaconidioma.h"
#include "ui/soltar.h"
#include "ui/textoplano.h"
#include "app/avisos.h"

#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

#include <functional>
#include <utility>

namespace {

void tamanoMinimo(QWidget* w)
{
    w->setMinimumSize(900, 560);
}

// A window-modal alert over the main window, deleted when it closes.
QMessageBox* alerta(QWidget* padre, const QString& titulo, const QString& mensaje)
{
    auto* caja = new QMessageBox(padre);
    caja->setAttribute(Qt::WA_DeleteOnClose);
    caja->setWindowModality(Qt::WindowModal);
    caja->setWindowTitle(Producto::nombre());
    caja->setIcon(QMessageBox::NoIcon);
    // The message may be the service's or the download engine's own words.
    textoPlano::caja(caja, titulo, mensaje);
    return caja;
}

} // namespace

// ---- VentanaPrincipal -------------------------------------------------------------------------

VentanaPrincipal::VentanaPrincipal(Cuenta& cuenta, Perfil& perfil, Catalogo& cat, Descargas& dl, Navegacion& nav,
                                   AccesoAdmin& admin, Red& red, EstadoVecinos& estado, VecinosVentana& vecinos,
                                   QWidget* parent)
    : QWidget(parent),
      m_cuenta(cuenta),
      m_perfil(perfil),
      m_cat(cat),
      m_dl(dl),
      m_nav(nav),
      m_admin(admin),
      m_red(red),
      m_estado(estado),
      m_vecinos(vecinos)
{
    setObjectName(QStringLiteral("ventanaPrincipal"));
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(0);

    connect(&m_cuenta, &Cuenta::dentroChanged, this, &VentanaPrincipal::elegirModo);
    connect(&m_estado, &EstadoVecinos::compaChanged, this, &VentanaPrincipal::elegirModo);
    connect(&m_estado, &EstadoVecinos::hayMensajeChanged, this, &VentanaPrincipal::seguirMensaje);
    connect(&m_estado, &EstadoVecinos::verQueEsPluginChanged, this, &VentanaPrincipal::seguirPlugin);
    elegirModo();
    // The sheets of every mode may already be due.
    QMetaObject::invokeMethod(this, &VentanaPrincipal::seguirMensaje, Qt::QueuedConnection);
    QMetaObject::invokeMethod(this, &VentanaPrincipal::seguirPlugin, Qt::QueuedConnection);
}

VentanaPrincipal::VentanaPrincipal(QWidget* parent)
    : VentanaPrincipal(Cuenta::shared(), Perfil::shared(), Catalogo::shared(), Descargas::shared(),
                       Navegacion::shared(), AccesoAdmin::shared(), Red::shared(), EstadoVecinos::shared(),
                       VecinosVentana::shared(), parent)
{
}

VentanaPrincipal::~VentanaPrincipal()
{
    // The full window's pieces look at this window's state while they go.
    delete m_contenido;
    for (const QPointer<QWidget>& w : m_salientes)
        delete w.data();
}

VentanaCompleta* VentanaPrincipal::completa() const
{
    return qobject_cast<VentanaCompleta*>(m_contenido.data());
}

void VentanaPrincipal::setPorBorrar(const std::optional<CarpetaPool>& c)
{
    if (c == m_porBorrar)
        return;
    m_porBorrar = c;
    Q_EMIT porBorrarChanged();
}

void VentanaPrincipal::setVerBeta(bool v)
{
    if (v == m_verBeta)
        return;
    m_verBeta = v;
    Q_EMIT verBetaChanged();
}

void VentanaPrincipal::elegirModo()
{
    // Signed out comes first: signing out leaves the companion too.
    const Modo nuevo = !m_cuenta.dentro() ? Modo::fuera : m_estado.compa() ? Modo::companero : Modo::completa;
    if (m_hayModo && nuevo == m_modo)
        return;
    m_hayModo = true;
    m_modo = nuevo;
    QWidget* viejo = m_contenido;
    QWidget* contenido = nullptr;
    switch (nuevo) {
    case Modo::fuera:
        contenido = new VistaEntrada(m_cuenta);
        tamanoMinimo(contenido);
        break;
    case Modo::companero:
        // The companion controls the window's frame itself: no size of its own here.
        contenido = crearPieza(m_vecinos.companero);
        if (!contenido)
            contenido = new QWidget();
        break;
    case Modo::completa:
        contenido = new VentanaCompleta(*this);
        tamanoMinimo(contenido);
        break;
    }
    // The old content stops following the window and its models before anything new comes. It
    // may be where the click, key or menu that changed the mode came from (signing out, the
    // companion's button): it leaves the window at once and ends once that event is over.
    if (viejo) {
        if (auto* completa = qobject_cast<VentanaCompleta*>(viejo))
            completa->retirar();
        layout()->removeWidget(viejo);
        soltarWidget(viejo, {this, &m_q, &m_cuenta, &m_perfil, &m_cat, &m_dl, &m_nav, &m_admin, &m_red, &m_estado,
                             &m_dl.avisos()});
        std::erase_if(m_salientes, [](const QPointer<QWidget>& w) { return w.isNull(); });
        m_salientes.emplace_back(viejo);
    }
    m_contenido = contenido;
    layout()->addWidget(contenido);
    // On screen at once, so the full window's loads start with it.
    if (isVisible())
        contenido->show();
    if (isVisible() && m_vecinos.compa)
        m_vecinos.compa->alColocarVentana(window());
    Q_EMIT modoChanged();
    // The sign-in screen needs the window's own frame back, not the companion's band. Left last,
    // as leaving brings this function back, which then finds the mode already chosen.
    if (nuevo == Modo::fuera && m_nav.compa && m_nav.compa->activa())
        m_nav.compa->salir();
}

void VentanaPrincipal::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    if (m_vecinos.compa)
        m_vecinos.compa->alColocarVentana(window());
}

void VentanaPrincipal::seguirMensaje()
{
    if (!m_estado.hayMensaje()) {
        if (m_hojaMensaje)
            m_hojaMensaje->close();
        return;
    }
    if (m_hojaMensaje || !m_vecinos.mensajes || esperarTurno(this, [this] { seguirMensaje(); }))
        return;
    // Made again in the new language while it is open, as the window's content is.
    Vecino<MensajesVentana>* mensajes = &m_vecinos.mensajes;
    HojaConIdioma::abrir(
        this, [mensajes](QWidget* padre) { return *mensajes ? (*mensajes)->hojaMensaje(padre) : nullptr; }, this,
        [this](QDialog* hoja) { m_hojaMensaje = hoja; },
        [this] {
            m_hojaMensaje = nullptr;
            // However it closes, a message still shown is marked read (which brings the next one).
            if (m_estado.hayMensaje() && m_vecinos.mensajes)
                m_vecinos.mensajes->cerrarMensaje();
        });
}

bool VentanaPrincipal::esperarTurno(QObject* contexto, std::function<void()> seguir)
{
    QDialog* abierta = nullptr;
    for (QDialog* d : findChildren<QDialog*>()) {
        if (d->isVisible() && d->windowModality() != Qt::NonModal) {
            abierta = d;
            break;
        }
    }
    if (!abierta)
        return false;
    // Looked at again after the closing sheet's own handlers have run, however it goes.
    const auto tipo = Qt::ConnectionType(Qt::QueuedConnection | Qt::SingleShotConnection);
    connect(abierta, &QDialog::finished, contexto, seguir, tipo);
    connect(abierta, &QObject::destroyed, contexto, std::move(seguir), tipo);
    return true;
}

void VentanaPrincipal::seguirPlugin()
{
    if (!m_estado.verQueEsPlugin()) {
        if (m_hojaPlugin)
            m_hojaPlugin->close();
        return;
    }
    if (m_hojaPlugin || !m_vecinos.hojaQueEsPlugin)
        return;
    HojaConIdioma::abrir(
        this,
        [this](QWidget* padre) -> QDialog* {
            return m_vecinos.hojaQueEsPlugin ? m_vecinos.hojaQueEsPlugin->crear(padre) : nullptr;
        },
        this, [this](QDialog* hoja) { m_hojaPlugin = hoja; },
        [this] {
            m_hojaPlugin = nullptr;
            m_estado.setVerQueEsPlugin(false);
        });
}

QCoro::Task<> VentanaPrincipal::leerEnlace(QPointer<VentanaPrincipal> ventana, QString enlace, QString inicial,
                                           QPointer<QObject> dueno)
{
    LectorEnlaces* lector = ventana ? ventana->m_vecinos.lectorEnlaces.get() : nullptr;
    if (!lector || !dueno)
        co_return;
    // The reader belongs to the program: it outlives the window.
    const std::optional<CancionEnlace> cancion = co_await lector->leerCancion(enlace, dueno);
    // Only the read of the text still in the field acts; the window may have changed meanwhile.
    if (!ventana || !dueno || ventana->m_q.texto() != inicial)
        co_return;
    if (cancion) {
        ventana->m_nav.buscarCancion(cancion->titulo, cancion->artista);
        co_return;
    }
    ventana->m_q.setTexto(QString());
    ventana->m_nav.setImportarEnlace(enlace);
    ventana->m_nav.setImportando(true);
}

// ---- VentanaCompleta --------------------------------------------------------------------------

// One of the five sheets raised by a navigation flag.
struct VentanaCompleta::HojaDeBandera
{
    QString nombre;
    std::function<bool()> leer;
    std::function<void(bool)> poner;
    Vecino<Hoja> VecinosVentana::*fabrica;
    // Opens or closes the sheet after its flag.
    std::function<void()> seguir;
    QPointer<QDialog> abierta;
};

VentanaCompleta::VentanaCompleta(VentanaPrincipal& ventana, QWidget* parent) : QWidget(parent), m_ventana(ventana)
{
    setObjectName(QStringLiteral("ventanaCompleta"));
    VecinosVentana& vecinos = m_ventana.m_vecinos;
    Navegacion& nav = m_ventana.m_nav;

    auto* pila = new QVBoxLayout(this);
    pila->setContentsMargins(0, 0, 0, 0);
    pila->setSpacing(0);
    pila->addWidget(construirBarraHerramientas());
    auto* linea = new QFrame(this);
    linea->setFrameShape(QFrame::HLine);
    linea->setFrameShadow(QFrame::Plain);
    linea->setObjectName(QStringLiteral("divisorBarra"));
    pila->addWidget(linea);

    // The content above the player bar, with the floating note over it.
    auto* split = new QWidget(this);
    split->setObjectName(QStringLiteral("completaSplit"));
    auto* capa = new QVBoxLayout(split);
    capa->setContentsMargins(0, 0, 0, 0);
    if (Producto::esOstrial()) {
        QWidget* cuerpo = crearPieza(vecinos.cuerpoSigmix);
        capa->addWidget(cuerpo ? cuerpo : new QWidget(split));
    } else {
        auto* divisor = new QSplitter(Qt::Horizontal, split);
        divisor->setObjectName(QStringLiteral("divisor"));
        divisor->setChildrenCollapsible(false);
        auto* modelo = new ModeloBarra(m_ventana.m_cat, m_ventana.m_dl, m_ventana.m_admin, nav, m_ventana.m_estado);
        auto* pie = new PieUsuario(m_ventana.m_perfil, m_ventana.m_admin, nav, m_ventana.m_cuenta);
        m_barra = new BarraLateral(modelo, nav, pie, divisor);
        connect(m_barra->arbol(), &ArbolBarra::borrarCrate, this,
                [this](const CarpetaPool& c) { m_ventana.setPorBorrar(c); });
        m_columna = new ColumnaDetalle(m_ventana.m_q, nav, m_ventana.m_red, vecinos, divisor);
        divisor->addWidget(m_barra);
        divisor->addWidget(m_columna);
        divisor->setStretchFactor(0, 0);
        divisor->setStretchFactor(1, 1);
        divisor->setSizes({240, 1000});
        capa->addWidget(divisor);
    }
    new NotaFlotante(split, m_ventana.m_dl.avisos());
    pila->addWidget(split, 1);

    if (QWidget* bar = crearPieza(vecinos.barraReproductor)) {
        auto* divisor = new QFrame(this);
        divisor->setFrameShape(QFrame::HLine);
        divisor->setFrameShadow(QFrame::Plain);
        pila->addWidget(divisor);
        pila->addWidget(bar);
    }

    // The search text and the requests to put a text into it.
    connect(&m_ventana.m_q, &TextoBusqueda::textoChanged, this, &VentanaCompleta::alCambiarTexto);
    connect(&nav, &Navegacion::buscarTextoChanged, this, &VentanaCompleta::alPedirTexto);

    atarHojas();
    connect(&m_ventana, &VentanaPrincipal::porBorrarChanged, this, &VentanaCompleta::seguirPorBorrar);
    connect(&m_ventana, &VentanaPrincipal::verBetaChanged, this, &VentanaCompleta::seguirBeta);
    connect(&m_ventana.m_dl.avisos(), &Avisos::avisoChanged, this, &VentanaCompleta::seguirAviso);
    connect(&m_ventana.m_cuenta, &Cuenta::dentroChanged, this, &VentanaCompleta::arrancarCargasDeCuenta);
    // What was pending when the full window left is shown again when it comes back.
    QMetaObject::invokeMethod(this, [this] {
        seguirPorBorrar();
        seguirBeta();
        seguirAviso();
        for (auto& h : m_hojas)
            h->seguir();
    }, Qt::QueuedConnection);
}

void VentanaCompleta::retirar()
{
    if (std::exchange(m_retirada, true))
        return;
    // The click that changed the mode may have come from one of them: they go once it is over.
    for (QPointer<QMessageBox> caja : {m_aviso, m_beta, m_confirmacion}) {
        if (caja) {
            caja->disconnect(this);
            caja->hide();
            caja->deleteLater();
        }
    }
    for (auto& h : m_hojas) {
        if (h->abierta) {
            h->abierta->disconnect(this);
            h->abierta->hide();
            h->abierta->deleteLater();
        }
    }
}

VentanaCompleta::~VentanaCompleta()
{
    // Leaving the full window ends its alerts and sheets; the window's state keeps what they stood for.
    for (QPointer<QMessageBox> caja : {m_aviso, m_beta, m_confirmacion}) {
        if (caja) {
            caja->disconnect(this);
            delete caja;
        }
    }
    for (auto& h : m_hojas) {
        if (h->abierta) {
            h->abierta->disconnect(this);
            delete h->abierta;
        }
    }
}

QWidget* VentanaCompleta::construirBarraHerramientas()
{
    VecinosVentana& vecinos = m_ventana.m_vecinos;
    auto* barra = new QWidget(this);
    barra->setObjectName(QStringLiteral("barraHerramientas"));
    auto* rejilla = new QGridLayout(barra);
    rejilla->setContentsMargins(12, 6, 8, 6);
    rejilla->setHorizontalSpacing(10);
    rejilla->addWidget(new MarcaApp(barra), 0, 0, Qt::AlignLeft | Qt::AlignVCenter);
    if (!Producto::esOstrial()) {
        m_campo = new CampoBuscar(m_ventana.m_nav, barra);
        m_campo->setMinimumWidth(280);
        m_campo->setMaximumWidth(520);
        m_campo->setTexto(m_ventana.m_q.texto());
        connect(m_campo, &CampoBuscar::textoChanged, &m_ventana.m_q, &TextoBusqueda::setTexto);
        connect(m_campo, &CampoBuscar::enviado, this, &VentanaCompleta::leerEnlaceAhora);
        connect(&m_ventana.m_q, &TextoBusqueda::textoChanged, m_campo, [this](const QString& t) {
            if (m_campo->texto() != t)
                m_campo->setTexto(t);
        });
        rejilla->addWidget(m_campo, 0, 1, Qt::AlignCenter);
    }
    auto* derecha = new QHBoxLayout();
    derecha->setSpacing(8);
    derecha->addStretch();
    if (QWidget* aviso = crearPieza(vecinos.avisoActualizacion))
        derecha->addWidget(aviso);
    if (QWidget* boton = crearPieza(vecinos.botonCompanero))
        derecha->addWidget(boton);
    rejilla->addLayout(derecha, 0, 2);
    // The field stays centred: both sides take the same share of what is left.
    rejilla->setColumnStretch(0, 1);
    rejilla->setColumnStretch(1, 0);
    rejilla->setColumnStretch(2, 1);
    return barra;
}

QDialog* VentanaCompleta::hoja(const QString& bandera) const
{
    for (const auto& h : m_hojas)
        if (h->nombre == bandera)
            return h->abierta;
    return nullptr;
}

void VentanaCompleta::atarHojas()
{
    Navegacion& nav = m_ventana.m_nav;
    const auto agregar = [&](const char* nombre, bool (Navegacion::*leer)() const, void (Navegacion::*poner)(bool),
                             void (Navegacion::*senal)(), Vecino<Hoja> VecinosVentana::*fabrica) {
        auto h = std::make_unique<HojaDeBandera>();
        h->nombre = QString::fromLatin1(nombre);
        h->leer = [&nav, leer] { return (nav.*leer)(); };
        h->poner = [&nav, poner](bool v) { (nav.*poner)(v); };
        h->fabrica = fabrica;
        HojaDeBandera* hoja = h.get();
        m_hojas.push_back(std::move(h));
        hoja->seguir = [this, hoja] {
            if (!hoja->leer()) {
                if (hoja->abierta)
                    hoja->abierta->close();
                return;
            }
            const Vecino<Hoja>& fabrica = m_ventana.m_vecinos.*(hoja->fabrica);
            if (hoja->abierta || !fabrica)
                return;
            QDialog* d = fabrica->crear(this);
            if (!d)
                return;
            d->setAttribute(Qt::WA_DeleteOnClose);
            d->setWindowModality(Qt::WindowModal);
            hoja->abierta = d;
            // Closing the sheet, however, lowers its flag.
            connect(d, &QDialog::finished, this, [hoja] {
                hoja->abierta = nullptr;
                hoja->poner(false);
            });
            d->open();
        };
        connect(&nav, senal, this, [hoja] { hoja->seguir(); });
    };
    agregar("importando", &Navegacion::importando, &Navegacion::setImportando, &Navegacion::importandoChanged,
            &VecinosVentana::hojaImportar);
    agregar("comentando", &Navegacion::comentando, &Navegacion::setComentando, &Navegacion::comentandoChanged,
            &VecinosVentana::hojaComentarios);
    agregar("informando", &Navegacion::informando, &Navegacion::setInformando, &Navegacion::informandoChanged,
            &VecinosVentana::hojaInforme);
    agregar("desinstalando", &Navegacion::desinstalando, &Navegacion::setDesinstalando,
            &Navegacion::desinstalandoChanged, &VecinosVentana::hojaDesinstalar);
    agregar("perfilDJ", &Navegacion::perfilDJ, &Navegacion::setPerfilDJ, &Navegacion::perfilDJChanged,
            &VecinosVentana::hojaMiPerfilDJ);
}

void VentanaCompleta::alCambiarTexto(const QString& texto)
{
    const QString antes = std::exchange(m_textoVisto, texto);
    ++m_genTexto;
    m_enlacePendiente = false;
    // A newer text ends the read of the older one, and the engine run it started.
    m_lecturaEnlace.reset();
    const QString recortado = enlace::recortar(texto);
    if (!enlace::esMusical(recortado)) {
        // Clearing the field leaves the member where they are.
        if (!texto.isEmpty())
            m_ventana.m_nav.setSeccion(Seccion::de(Seccion::Caso::buscar));
        return;
    }
    // Without the link reader there is nothing to read the link with; the field keeps it.
    if (!m_ventana.m_vecinos.lectorEnlaces)
        return;
    // A link is read once it is whole: one that arrived at once (pasted or put there), one sent with
    // Return, or one left alone for the typing pause. A key at a time, "…&list" is not yet the link.
    m_enlacePendiente = true;
    if (std::abs(texto.size() - antes.size()) > 1)
        leerEnlaceAhora();
    else
        leerTrasPausa(m_genTexto);
}

QCoro::Task<> VentanaCompleta::leerTrasPausa(quint64 generacion)
{
    QPointer<VentanaCompleta> yo(this);
    const bool cumplida = co_await Reloj::actual().esperar(TextoBusqueda::kPausa);
    if (cumplida && vigente(yo) && m_genTexto == generacion)
        leerEnlaceAhora();
}

void VentanaCompleta::leerEnlaceAhora()
{
    if (!std::exchange(m_enlacePendiente, false))
        return;
    const QString texto = m_ventana.m_q.texto();
    m_lecturaEnlace = std::make_unique<QObject>();
    m_ventana.m_dl.avisos().setNota(L("Leyendo el enlace…"));
    VentanaPrincipal::leerEnlace(QPointer<VentanaPrincipal>(&m_ventana), enlace::recortar(texto), texto,
                                 QPointer<QObject>(m_lecturaEnlace.get()));
}

void VentanaCompleta::alPedirTexto()
{
    Navegacion& nav = m_ventana.m_nav;
    const std::optional<QString> pedido = nav.buscarTexto();
    if (!pedido)
        return;
    m_ventana.m_q.setTexto(*pedido);
    nav.setBuscarTexto(std::nullopt);
}

void VentanaCompleta::seguirAviso()
{
    const std::optional<QString>& aviso = m_ventana.m_dl.avisos().aviso();
    if (!aviso) {
        if (m_aviso)
            m_aviso->close();
        return;
    }
    if (m_aviso) {
        m_aviso->setInformativeText(*aviso);
        return;
    }
    Avisos* avisos = &m_ventana.m_dl.avisos();
    HojaConIdioma::abrir(
        this,
        [avisos](QWidget* padre) -> QDialog* {
            // The warning as it stands when the sheet is made, in the language of the moment.
            const std::optional<QString>& ahora = avisos->aviso();
            if (!ahora)
                return nullptr;
            QMessageBox* caja = alerta(padre, L("Aviso"), *ahora);
            caja->setObjectName(QStringLiteral("alertaAviso"));
            caja->addButton(L("OK"), QMessageBox::AcceptRole);
            return caja;
        },
        this, [this](QDialog* hoja) { m_aviso = static_cast<QMessageBox*>(hoja); },
        // However it closes, the warning is cleared, so the same text is not shown twice.
        [this, avisos] {
            m_aviso = nullptr;
            avisos->setAviso(std::nullopt);
        });
}

void VentanaCompleta::seguirBeta()
{
    if (!m_ventana.verBeta()) {
        if (m_beta)
            m_beta->close();
        return;
    }
    if (m_beta || m_ventana.esperarTurno(this, [this] {
            if (!m_retirada)
                seguirBeta();
        }))
        return;
    HojaConIdioma::abrir(
        this,
        [](QWidget* padre) -> QDialog* {
            QMessageBox* caja = alerta(
                padre, L("🧪 Versión beta"),
                // One text per paragraph: the translation table cannot hold line breaks in its keys.
                QStringList{L("Este programa y los plugins de Vireluna para VirtualDJ están en versión beta. Todo "
                              "funciona, pero lo seguimos puliendo."),
                            L("Pruébalo con calma antes de usarlo en un evento en vivo: baja y revisa en tu "
                              "computadora los temas que vas a tocar."),
                            L("Si algo falla, usa «Enviar comentarios» o «Enviar informe».")}
                    .join(QStringLiteral("\n\n")));
            caja->setObjectName(QStringLiteral("alertaBeta"));
            QPushButton* entendido = caja->addButton(L("Entendido"), QMessageBox::AcceptRole);
            connect(entendido, &QPushButton::clicked, caja,
                    [] { Preferencias::shared().fijar(claves::avisoBeta, true); });
            return caja;
        },
        this, [this](QDialog* hoja) { m_beta = static_cast<QMessageBox*>(hoja); },
        [this] {
            m_beta = nullptr;
            m_ventana.setVerBeta(false);
        });
}

void VentanaCompleta::seguirPorBorrar()
{
    const std::optional<CarpetaPool> crate = m_ventana.porBorrar();
    if (!crate) {
        if (m_confirmacion)
            m_confirmacion->close();
        return;
    }
    if (m_confirmacion)
        return;
    Catalogo* cat = &m_ventana.m_cat;
    HojaConIdioma::abrir(
        this,
        [cat, c = *crate](QWidget* padre) -> QDialog* {
            QMessageBox* caja =
                alerta(padre, L("¿Borrar la crate «%@»?", c.nombre),
                       L("Se quita de la app y de la web. Los temas que ya bajaste se quedan en tu computadora."));
            caja->setObjectName(QStringLiteral("confirmarBorrado"));
            QPushButton* borrar = caja->addButton(L("Borrar"), QMessageBox::DestructiveRole);
            borrar->setObjectName(QStringLiteral("borrar"));
            QPushButton* cancelar = caja->addButton(L("Cancelar"), QMessageBox::RejectRole);
            cancelar->setObjectName(QStringLiteral("cancelar"));
            caja->setDefaultButton(cancelar);
            caja->setEscapeButton(cancelar);
            connect(borrar, &QPushButton::clicked, caja, [cat, c] {
                // Runs to its end on its own, even if the window changes meanwhile.
                cat->borrarCrate(c);
            });
            return caja;
        },
        this, [this](QDialog* hoja) { m_confirmacion = static_cast<QMessageBox*>(hoja); },
        [this] {
            m_confirmacion = nullptr;
            m_ventana.setPorBorrar(std::nullopt);
        });
}

void VentanaCompleta::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    if (!m_cargado) {
        m_cargado = true;
        arrancarCargas();
    }
}

void VentanaCompleta::arrancarCargas()
{
    cargarCatalogo();
    arrancarCargasDeCuenta();
    esperarBeta();
}

void VentanaCompleta::arrancarCargasDeCuenta()
{
    if (!m_cargado)
        return;
    // A change of the session ends the member's loads and starts them again.
    const quint64 g = ++m_generacion;
    cargarMiembro(g);
    comprobarAdmin(g);
}

QCoro::Task<> VentanaCompleta::cargarCatalogo()
{
    QPointer<VentanaCompleta> yo(this);
    Catalogo& cat = m_ventana.m_cat;
    // The neighbours belong to the program: they outlive this window.
    AnunciosVentana* anuncios = m_ventana.m_vecinos.anuncios.get();
    co_await cat.cargarCarpetas();
    // The program may be ending: nothing more starts then.
    if (!vigente(yo) || !anuncios || citasCerradas())
        co_return;
    co_await anuncios->cargarAnuncios();
}

QCoro::Task<> VentanaCompleta::cargarMiembro(quint64 generacion)
{
    if (!m_ventana.m_cuenta.dentro())
        co_return;
    QPointer<VentanaCompleta> yo(this);
    const VecinosVentana& v = m_ventana.m_vecinos;
    if (v.arrancarMisPlaylists)
        v.arrancarMisPlaylists->arrancar();
    if (v.meGusta)
        v.meGusta->arrancarMeGusta();
    AreaDJsVentana* areaDJs = v.areaDJs.get();
    if (!areaDJs)
        co_return;
    co_await areaDJs->cargarSeguidas();
    if (!vigente(yo) || yo->m_generacion != generacion || citasCerradas())
        co_return;
    co_await areaDJs->cargarFeed();
}

QCoro::Task<> VentanaCompleta::comprobarAdmin(quint64 generacion)
{
    Q_UNUSED(generacion);
    AdminVentana* admin = m_ventana.m_vecinos.admin.get();
    if (!m_ventana.m_cuenta.dentro() || !admin)
        co_return;
    co_await admin->comprobarAdmin();
}

QCoro::Task<> VentanaCompleta::esperarBeta()
{
    if (Preferencias::shared().valor(claves::avisoBeta))
        co_return;
    QPointer<VentanaCompleta> yo(this);
    const bool cumplida = co_await Reloj::actual().esperar(VentanaPrincipal::kEsperaBeta);
    if (!cumplida)
        co_return;
    if (!vigente(yo))
        co_return;
    // The first-run language question goes first.
    while (Idioma::shared().preguntar()) {
        const bool cumplida = co_await Reloj::actual().esperar(VentanaPrincipal::kPasoBeta);
        if (!cumplida)
            co_return;
        if (!vigente(yo))
            co_return;
    }
    yo->m_ventana.setVerBeta(true);
}
