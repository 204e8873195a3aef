/*
 * Sets up a venue over six pages and a closing screen, all working on one profile copy, m_p. irA
 * changes the step and shows its page; refrescar then derives the title and buttons from the step,
 * the copy and whether a save is running. siguiente sends the whole copy, waits for the reply, and
 * moves on only when it brings an id and no message that concerns the step. The id from the first
 * save replaces "nuevo" in the copy, and listo later activates the venue by it.
 */
#include "venues/vistas/asistentevenue.h"

#include "app/idioma.h"
#include "ui/letras.h"
#include "venues/vistas/seccionqr.h"
#include "venues/vistas/tarjetadirectorio.h"
#include "venues/vistas/vistapreviapagina.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Goes by the wording of the message, so rewording those texts changes what siguiente lets
// through. The match is case-sensitive: "pueblo" counts, "Pueblo" does not.
bool deLugar(const QString& mensaje)
{
    return mensaje.contains(QLatin1String("pueblo")) || mensaje.contains(QStringLiteral("país"));
}

} // namespace

// The base gets an empty title because refrescar writes it for each step. All pages and buttons
// must exist before irA(0) at the end, since it runs refrescar, which uses them without null
// checks.
AsistenteVenue::AsistenteVenue(Venues& venues, Regiones& regiones, Catalogo& catalogo, Avisos& avisos, Perfil& dj,
                               QWidget* parent, CargadorImagenes* cargador)
    : FormaVenue(PerfilVenue(), QString(), QSize(640, 600), venues, regiones, catalogo, avisos, parent, cargador),
      m_dj(dj)
{
    titulo()->setFont(letras::conPuntos(titulo()->font(), 16, QFont::Black));
    cabecera()->addStretch(1);
    m_guardado = new QLabel(L("Guardado"), this);
    m_guardado->setObjectName(QStringLiteral("guardado"));
    m_guardado->setFont(letras::conPuntos(m_guardado->font(), 11));
    QPalette verde = m_guardado->palette();
    verde.setColor(QPalette::WindowText, QColor(0x34, 0xc7, 0x59));
    m_guardado->setPalette(verde);
    cabecera()->addWidget(m_guardado);

    // The position in this list is the step number: siguiente counts on requests being 4 and the
    // directory 5, and the list must hold kPasos pages. Moving a block means changing those
    // numbers too.
    m_pasos = {
        bloque(L("¿Cómo se llama y cuál es su logo?"), {seccion(Seccion::NombreLogo)}),
        bloque(L("¿Dónde queda?"), {seccion(Seccion::Direccion)}),
        bloque(L("Teléfono del local"), {seccion(Seccion::Telefono)}),
        bloque(L("¿Qué noches tocas ahí?"), {seccion(Seccion::Noches)}),
        bloque(L("Peticiones en este venue"), {seccion(Seccion::Peticiones)}),
        bloque(L("Directorio"), {seccion(Seccion::Directorio)}),
    };
    for (QWidget* w : m_pasos)
        paginas()->layout()->addWidget(w);
    ponerForma();

    cerrar()->setText(L("Cancelar"));
    m_atras = new QPushButton(L("Atrás"), this);
    m_atras->setObjectName(QStringLiteral("atras"));
    // In a dialog a push button is auto-default unless told otherwise, and Enter would press it
    // while it has the focus.
    m_atras->setAutoDefault(false);
    connect(m_atras, &QPushButton::clicked, this, [this] { irA(m_paso - 1); });
    pie()->addWidget(m_atras);
    m_activar = new QCheckBox(L("Estoy tocando aquí ahora"), this);
    m_activar->setObjectName(QStringLiteral("activar"));
    m_activar->setChecked(true);
    pie()->addWidget(m_activar);
    m_luego = new QPushButton(L("Llenar luego"), this);
    m_luego->setObjectName(QStringLiteral("luego"));
    m_luego->setAutoDefault(false);
    // Skips without sending anything. What was typed stays in m_p and goes out with the next save,
    // which sends the whole copy; from step 5 it leads straight to the final screen.
    connect(m_luego, &QPushButton::clicked, this, [this] { irA(m_paso + 1); });
    pie()->addStretch(1);
    pie()->addWidget(m_luego);
    m_principal = agregarPrincipal(L("Siguiente"));
    connect(m_principal, &QPushButton::clicked, this, [this] {
        if (m_paso >= kPasos)
            listo();
        else
            siguiente();
    });

    connect(&m_p, &CopiaPerfil::cambiado, this, &AsistenteVenue::refrescar);
    irA(0);
}

AsistenteVenue::~AsistenteVenue() = default;

// Past step 0 the call is swallowed. Hiding the close button would not be enough, as Escape
// reaches this method without it.
void AsistenteVenue::reject()
{
    if (m_paso == 0)
        HojaMarco::reject();
}

void AsistenteVenue::irA(int paso)
{
    // Clamping lets the buttons pass m_paso - 1 or + 1 unchecked. At 6 no index in m_pasos
    // matches, so the loop below hides every step page.
    m_paso = std::clamp(paso, 0, kPasos);
    mostrarAvisos({});
    for (int i = 0; i < m_pasos.size(); ++i)
        m_pasos[i]->setVisible(i == m_paso);
    // Built on first arrival and not in the constructor, because pantallaFinal reads the directory
    // choice and the pending list once, while building. Made earlier, it would show them as they
    // were before the user filled anything in.
    if (m_paso >= kPasos && !m_final) {
        m_final = pantallaFinal();
        paginas()->layout()->addWidget(m_final);
        m_final->show();
    }
    refrescar();
}

QWidget* AsistenteVenue::pantallaFinal()
{
    auto* w = new QWidget(paginas());
    w->setObjectName(QStringLiteral("final"));
    auto* capa = new QVBoxLayout(w);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(18);
    capa->addWidget(bloque(L("La página del público"), {new VistaPreviaPagina(m_p, m_dj, nullptr, m_cargador)}, w));
    QWidget* tarjeta;
    // Decided once: the screen does not swap the card for the note if the profile changes
    // afterwards.
    if (m_p->directorio) {
        tarjeta = new TarjetaDirectorio(m_p, m_dj, nullptr, m_cargador);
    } else {
        auto* nota = new QLabel(L("No sale en el directorio (lo puedes cambiar luego)."));
        nota->setObjectName(QStringLiteral("sinDirectorio"));
        nota->setForegroundRole(QPalette::PlaceholderText);
        tarjeta = nota;
    }
    capa->addWidget(bloque(L("La tarjeta del directorio"), {tarjeta}, w));
    if (!m_p->pendientes.isEmpty()) {
        auto* quedan = new QLabel(
            L("Quedan %lld cosas por llenar: sale «Completa tu venue» hasta que las termines.", qint64(m_p->pendientes.size())),
            w);
        quedan->setObjectName(QStringLiteral("quedan"));
        quedan->setWordWrap(true);
        QPalette p = quedan->palette();
        p.setColor(QPalette::WindowText, QColor(0xff, 0x95, 0x00));
        quedan->setPalette(p);
        capa->addWidget(quedan);
    }
    capa->addWidget(bloque(L("Tu QR para las mesas"), {seccion(Seccion::QR)}, w));
    return w;
}

// Computes everything afresh from the current state, so it can run at any time and in any order
// with respect to other changes. Whatever alters the step or the saving state has to call it;
// changes to the copy arrive through cambiado.
void AsistenteVenue::refrescar()
{
    const bool final = m_paso >= kPasos;
    const auto pasos = PerfilVenue::pasos();
    // Steps count from 0 but read from 1: m_paso 3 shows as "paso 4 de 6".
    titulo()->setText(final ? L("¡Listo! Así se ve")
                            : L("Venue nuevo · paso %lld de 6: %@", qint64(m_paso + 1), pasos.value(m_paso).second));
    // The id stays "nuevo" until a save has returned a real one, so the label appears once the
    // venue exists on the service.
    m_guardado->setVisible(!final && m_p->id != QLatin1String("nuevo"));
    cerrar()->setVisible(m_paso == 0);
    m_atras->setVisible(m_paso >= 1 && !final);
    m_luego->setVisible(m_paso >= 1 && !final);
    m_activar->setVisible(final);
    if (final)
        m_principal->setText(L("Listo"));
    else if (guardando())
        m_principal->setText(L("Guardando…"));
    else
        m_principal->setText(m_paso == kPasos - 1 ? L("Terminar") : L("Siguiente"));
    const QString nombre = m_p->nombre.trimmed();
    // Only the first step demands something: a name of two characters after trimming. " A " leaves
    // 1 and keeps the button disabled, "El" enables it.
    m_principal->setEnabled(!guardando() && (m_paso != 0 || nombre.size() >= 2));
    // The reply lands on the step it was sent from: nothing moves meanwhile.
    m_atras->setEnabled(!guardando());
    m_luego->setEnabled(!guardando());
}

void AsistenteVenue::setGuardando(bool v)
{
    // The flag goes first because refrescar reads guardando().
    ponerGuardando(v);
    refrescar();
}

QCoro::Task<> AsistenteVenue::siguiente()
{
    // Keeps a second call from sending the profile again while the first waits for its reply.
    if (guardando() || m_paso >= kPasos)
        co_return;
    mostrarAvisos({});
    setGuardando(true);
    // The reply is judged against the step it was sent from, so that step is kept in the coroutine
    // across the wait.
    const int paso = m_paso;
    QJsonObject extra;
    if (paso == 0)
        extra.insert(QStringLiteral("informe_crear"), 1);
    const QString completa = paso == 4 ? QStringLiteral("peticiones")
                             : paso == 5 ? QStringLiteral("directorio")
                                         : QString();
    // The sheet can be destroyed during the wait. After it, no member may be touched until this
    // pointer has been checked.
    QPointer<AsistenteVenue> yo(this);
    // The settings go with the requests step only.
    const Envio e = co_await enviar(m_venues, m_p.perfil(), paso == 4, completa, extra);
    if (!yo)
        co_return;
    // Comes before all the exits below, or a failed save would leave the buttons disabled.
    setGuardando(false);
    const Venues::Guardado& g = e.guardado;
    // Without an id the save did not go through: all messages are shown unfiltered and the step
    // stays.
    if (!g.id) {
        mostrarAvisos(g.mensajes);
        co_return;
    }
    QStringList relevantes;
    for (const QString& m : g.mensajes) {
        // The town and the country are asked for on the address step; elsewhere they only hold up.
        if (paso == 1 || !deLugar(m))
            relevantes << m;
    }
    const QString id = *g.id;
    // Saved, but with something to correct on this step. Only the id is taken over, so what was
    // typed stays as it is and the next attempt no longer goes out as "nuevo".
    if (!relevantes.isEmpty()) {
        m_p.cambiar([&id](PerfilVenue& q) { q.id = id; });
        mostrarAvisos(relevantes);
        co_return;
    }
    if (e.perfil)
        m_p.setPerfil(*e.perfil);
    else
        m_p.cambiar([&id](PerfilVenue& q) { q.id = id; });
    irA(paso + 1);
}

void AsistenteVenue::listo()
{
    // The id is a real one here: step 0 has no skip button, so the final screen is reached only
    // after a successful save. Read before accept() closes the sheet.
    if (m_activar->isChecked())
        m_venues.activar(m_p->id);
    accept();
}
