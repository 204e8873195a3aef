/*
 * Lets a member edit their own DJ profile: the widgets and a few fields hold a draft, while the
 * shared model holds the stored profile. The first show starts a load, which copies the model into
 * the form; edits then stay local until a save collects them as JSON. Every change of state ends
 * in one repaint method that recomputes texts, colours and enabled buttons, so flags are set first
 * and the repaint comes last. Loading, saving and uploading are coroutines, and each checks that
 * the sheet still exists before touching it again.
 */
#include "community/vistas/vistamiperfildj.h"

#include "app/avisos.h"
#include "app/idioma.h"
#include "app/servicio.h"
#include "community/areadjs.h"
#include "community/idiomadjs.h"
#include "community/vistas/tarjetasdjs.h"
#include "community/vistas/vecinoscomunidad.h"
#include "platform/escritorio.h"
#include "ui/avatar.h"
#include "ui/colores.h"
#include "ui/letras.h"
#include "ui/paneles.h"
#include "ui/soltar.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The order here has no effect on the screen, since paisesOfrecidos sorts by name. The list is
// built on the first call and shared by reference afterwards, so callers copy it before adding to
// it.
const QStringList& paisesFijos()
{
    static const QStringList p{QStringLiteral("PR"), QStringLiteral("US"), QStringLiteral("DO"), QStringLiteral("MX"),
                               QStringLiteral("CO"), QStringLiteral("VE"), QStringLiteral("ES"), QStringLiteral("AR"),
                               QStringLiteral("CL"), QStringLiteral("PE"), QStringLiteral("EC"), QStringLiteral("GT"),
                               QStringLiteral("HN"), QStringLiteral("SV"), QStringLiteral("NI"), QStringLiteral("CR"),
                               QStringLiteral("PA"), QStringLiteral("CU"), QStringLiteral("UY"), QStringLiteral("PY"),
                               QStringLiteral("BO"), QStringLiteral("CA")};
    return p;
}

// A plain shadow makes the line take the colour of the foreground role, which is why Mid is set
// there; a raised or sunken line would be shaded from other palette colours.
QFrame* divisor(QWidget* padre)
{
    auto* f = new QFrame(padre);
    f->setFrameShape(QFrame::HLine);
    f->setFrameShadow(QFrame::Plain);
    f->setForegroundRole(QPalette::Mid);
    return f;
}

// Works on a copy of the widget's palette, so its other colours stay. It shows only on widgets
// that draw with WindowText, as a label does until given another foreground role.
void colorTexto(QWidget* w, const QColor& c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, c);
    w->setPalette(p);
}

} // namespace

// Without registered neighbours the upload pointer is null and the sheet works without photo
// changes. Otherwise it points into the neighbours object, which therefore has to outlive the
// sheet.
VistaMiPerfilDJ::VistaMiPerfilDJ(QWidget* parent)
    : VistaMiPerfilDJ(AreaDJs::shared(), Avisos::shared(),
                      VecinosComunidad::buscar() ? &VecinosComunidad::buscar()->subirImagen : nullptr, parent)
{
}

// The form has to be built before the last call to pintar, because pintar uses its widgets without
// checking them. As m_cargado starts false, that first paint shows the waiting page.
VistaMiPerfilDJ::VistaMiPerfilDJ(AreaDJs& a, Avisos& avisos, const Vecino<SubidaImagen>* subida, QWidget* parent)
    : QDialog(parent), m_a(a), m_avisosModelo(avisos), m_subida(subida), m_cuerpo(new QStackedWidget(this)),
      m_web(new QPushButton(L("Ver mi perfil en la web"), this)), m_cerrar(new QPushButton(L("Cerrar"), this)),
      m_guardar(new QPushButton(this))
{
    setObjectName(QStringLiteral("vistaMiPerfilDJ"));
    setWindowTitle(L("Mi perfil de DJ"));
    setFixedSize(600, 620);
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);

    auto* titulo = new QLabel(L("Mi perfil de DJ"), this);
    titulo->setFont(letras::conPuntos(font(), 17, QFont::ExtraBold));
    titulo->setContentsMargins(14, 14, 14, 14);
    columna->addWidget(titulo);
    columna->addWidget(divisor(this));

    auto* espera = new QWidget(m_cuerpo);
    auto* centro = new QVBoxLayout(espera);
    auto* rueda = new QProgressBar(espera);
    rueda->setObjectName(QStringLiteral("cargando"));
    // An empty range turns the bar into a busy indicator with no percentage.
    rueda->setRange(0, 0);
    rueda->setTextVisible(false);
    rueda->setFixedWidth(120);
    centro->addWidget(rueda, 0, Qt::AlignCenter);
    // The order of these two pages matters: pintar selects them by index, 0 for waiting and 1 for
    // the form.
    m_cuerpo->addWidget(espera);
    m_cuerpo->addWidget(construirFormulario());
    columna->addWidget(m_cuerpo, 1);
    columna->addWidget(divisor(this));

    auto* barra = new QHBoxLayout;
    barra->setContentsMargins(12, 12, 12, 12);
    barra->setSpacing(10);
    m_web->setObjectName(QStringLiteral("web"));
    m_web->setFlat(true);
    // Buttons in a dialog are auto-default unless told otherwise, and a focused one would then
    // take Return away from "Guardar". The other plain buttons switch it off for the same reason.
    m_web->setAutoDefault(false);
    m_web->setCursor(Qt::PointingHandCursor);
    // The address is read from the model at the click, so it follows a profile that was loaded or
    // saved after the sheet was built.
    connect(m_web, &QPushButton::clicked, this,
            [this] { plataforma::abrirDireccion(QUrl(djs::texto(m_a.perfil(), QLatin1String("url")))); });
    barra->addWidget(m_web);
    barra->addStretch(1);
    m_cerrar->setObjectName(QStringLiteral("cerrar"));
    m_cerrar->setAutoDefault(false);
    connect(m_cerrar, &QPushButton::clicked, this, &QDialog::reject);
    barra->addWidget(m_cerrar);
    m_guardar->setObjectName(QStringLiteral("guardar"));
    // Return saves (Escape is the dialog's own close).
    m_guardar->setDefault(true);
    colores::destacar(*m_guardar, colores::pool());
    connect(m_guardar, &QPushButton::clicked, this, &VistaMiPerfilDJ::guardar);
    barra->addWidget(m_guardar);
    columna->addLayout(barra);

    // A change in the model repaints but does not refill the fields, so text being typed survives.
    // It also tests again whether "Guardar" may be enabled, for instance after the session
    // changes.
    connect(&m_a, &AreaDJs::yoChanged, this, &VistaMiPerfilDJ::pintar);
    pintar();
}

// Creates the editable widgets and returns them inside a scroll area for page 1. Only the switch
// and the bio repaint on each edit, since the status line, the counter and the save button depend
// on them; genres and region are simply read by datos.
QWidget* VistaMiPerfilDJ::construirFormulario()
{
    auto* desplazable = new QScrollArea(m_cuerpo);
    desplazable->setFrameShape(QFrame::NoFrame);
    desplazable->setWidgetResizable(true);
    desplazable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto* formulario = new QWidget;
    formulario->setObjectName(QStringLiteral("formulario"));
    auto* columna = new QVBoxLayout(formulario);
    columna->setContentsMargins(16, 14, 16, 14);
    columna->setSpacing(14);

    auto* publico = new QGroupBox(formulario);
    auto* capaPublico = new QVBoxLayout(publico);
    m_activo = new QCheckBox(L("Perfil público activo"), publico);
    m_activo->setObjectName(QStringLiteral("activo"));
    connect(m_activo, &QCheckBox::toggled, this, &VistaMiPerfilDJ::pintar);
    capaPublico->addWidget(m_activo);
    m_estado = new QLabel(publico);
    m_estado->setObjectName(QStringLiteral("estado"));
    // Plain text keeps the slug, which comes from the profile, from being read as markup.
    m_estado->setTextFormat(Qt::PlainText);
    m_estado->setWordWrap(true);
    m_estado->setFont(letras::conPuntos(font(), 11));
    m_estado->setForegroundRole(QPalette::PlaceholderText);
    capaPublico->addWidget(m_estado);
    columna->addWidget(publico);

    auto* fotoBio = new QGroupBox(L("Foto y bio"), formulario);
    auto* capaFoto = new QVBoxLayout(fotoBio);
    auto* filaFoto = new QHBoxLayout;
    filaFoto->setSpacing(12);
    m_avatar = new Avatar(std::nullopt, 64, QString(), fotoBio);
    m_avatar->setObjectName(QStringLiteral("avatar"));
    filaFoto->addWidget(m_avatar);
    auto* lado = new QVBoxLayout;
    lado->setSpacing(6);
    m_subir = new QPushButton(fotoBio);
    m_subir->setObjectName(QStringLiteral("subir"));
    m_subir->setAutoDefault(false);
    connect(m_subir, &QPushButton::clicked, this, &VistaMiPerfilDJ::subirFoto);
    lado->addWidget(m_subir, 0, Qt::AlignLeft);
    m_notaFoto = new QLabel(fotoBio);
    m_notaFoto->setObjectName(QStringLiteral("notaFoto"));
    m_notaFoto->setTextFormat(Qt::PlainText);
    m_notaFoto->setWordWrap(true);
    m_notaFoto->setFont(letras::conPuntos(font(), 11));
    m_notaFoto->setForegroundRole(QPalette::PlaceholderText);
    lado->addWidget(m_notaFoto);
    filaFoto->addLayout(lado, 1);
    capaFoto->addLayout(filaFoto);
    capaFoto->addWidget(new QLabel(L("Bio"), fotoBio));
    m_bio = new QPlainTextEdit(fotoBio);
    m_bio->setObjectName(QStringLiteral("bio"));
    m_bio->setPlaceholderText(L("Quién eres como DJ, en pocas palabras (sin enlaces)"));
    const int linea = m_bio->fontMetrics().lineSpacing();
    // The box grows between three and five lines of text plus 12 pixels: with a line spacing of 16
    // that is 60 to 92 pixels.
    m_bio->setMinimumHeight(3 * linea + 12);
    m_bio->setMaximumHeight(5 * linea + 12);
    connect(m_bio, &QPlainTextEdit::textChanged, this, &VistaMiPerfilDJ::pintar);
    capaFoto->addWidget(m_bio);
    m_contador = new QLabel(fotoBio);
    m_contador->setObjectName(QStringLiteral("contador"));
    m_contador->setTextFormat(Qt::PlainText);
    m_contador->setFont(letras::conPuntos(font(), 11));
    capaFoto->addWidget(m_contador);
    columna->addWidget(fotoBio);

    auto* estilo = new QGroupBox(L("Estilo y dónde tocas"), formulario);
    auto* capaEstilo = new QFormLayout(estilo);
    m_generos = new QLineEdit(estilo);
    m_generos->setObjectName(QStringLiteral("generos"));
    m_generos->setPlaceholderText(L("Salsa, Reggaetón, Bachata (hasta 8, con comas)"));
    capaEstilo->addRow(L("Géneros"), m_generos);
    m_paises = new QComboBox(estilo);
    m_paises->setObjectName(QStringLiteral("pais"));
    // The signal activated comes only from a choice by the user, so refilling the list in code
    // never overwrites m_pais, the value that gets saved.
    connect(m_paises, &QComboBox::activated, this, [this](int i) { m_pais = m_paises->itemData(i).toString(); });
    capaEstilo->addRow(L("País"), m_paises);
    m_region = new QLineEdit(estilo);
    m_region->setObjectName(QStringLiteral("region"));
    m_region->setPlaceholderText(L("Área metro, Florida, Madrid…"));
    capaEstilo->addRow(L("Región o ciudad"), m_region);
    columna->addWidget(estilo);

    m_seccionAvisos = new QGroupBox(formulario);
    m_seccionAvisos->setObjectName(QStringLiteral("avisos"));
    m_listaAvisos = new QVBoxLayout(m_seccionAvisos);
    columna->addWidget(m_seccionAvisos);
    columna->addStretch(1);
    // The scroll area takes ownership of the form here, which is why the form was created without
    // a parent.
    desplazable->setWidget(formulario);
    return desplazable;
}

// The exchange sets the flag and returns its old value, so only the first show of this object
// loads. Hiding and showing it again keeps the draft.
void VistaMiPerfilDJ::showEvent(QShowEvent* evento)
{
    QDialog::showEvent(evento);
    if (!std::exchange(m_pedido, true))
        cargar();
}

QCoro::Task<> VistaMiPerfilDJ::cargar()
{
    // The sheet can be destroyed while the load is pending. The guarded pointer lives in the
    // coroutine, so it can be tested without touching the object.
    QPointer<VistaMiPerfilDJ> yo(this);
    m_cargado = false;
    pintar();
    // Taken before the wait, to tell whose profile was asked for.
    const quint64 sesion = m_a.sesion();
    const bool ok = co_await m_a.cargarYo();
    if (!yo)
        co_return;
    // The form counts as loaded for a session only if that session is still current. If the load
    // began in session 4 and ended in 5, nothing is recorded and "Guardar" stays disabled, even
    // though the form appears.
    if (ok && sesion == m_a.sesion())
        m_sesionCargada = sesion;
    // Runs after a failed load too, showing whatever profile the model holds. The fields are
    // filled before m_cargado turns true, so the form page never appears half filled.
    llenar();
    m_cargado = true;
    pintar();
}

// Overwrites the whole draft with the model's profile, the photo and country included. The country
// must be set before pintarPaises, which uses it both to build the list and to select the entry.
void VistaMiPerfilDJ::llenar()
{
    const QJsonObject& p = m_a.perfil();
    {
        // Without the blockers here and on the bio, each assignment would repaint while the
        // remaining fields still held old values.
        const QSignalBlocker quieto(m_activo);
        m_activo->setChecked(djs::booleano(p, QLatin1String("activo")));
    }
    {
        const QSignalBlocker quieto(m_bio);
        m_bio->setPlainText(djs::texto(p, QLatin1String("bio")));
    }
    m_generos->setText(djs::textos(p, QLatin1String("generos")).join(QStringLiteral(", ")));
    m_pais = djs::texto(p, QLatin1String("pais"));
    m_region->setText(djs::texto(p, QLatin1String("region")));
    m_foto = djs::texto(p, QLatin1String("foto"));
    pintarPaises();
}

void VistaMiPerfilDJ::pintarPaises()
{
    const QSignalBlocker quieto(m_paises);
    m_paises->clear();
    // "Sin país" carries a null string, which compares equal to an empty m_pais, so a profile
    // without a country selects this entry.
    m_paises->addItem(L("Sin país"), QString());
    // The current code is among those offered even when it is not a fixed one, so the loop below
    // finds an entry to select.
    for (const QString& codigo : paisesOfrecidos(m_pais))
        m_paises->addItem(nombrePais(codigo), codigo);
    for (int i = 0; i < m_paises->count(); ++i) {
        if (m_paises->itemData(i).toString() == m_pais)
            m_paises->setCurrentIndex(i);
    }
}

QStringList VistaMiPerfilDJ::paisesOfrecidos(const QString& actual)
{
    QStringList codigos = paisesFijos();
    if (!actual.isEmpty() && !codigos.contains(actual))
        codigos << actual;
    // Each name is looked up once and kept beside its code, so the sort compares stored names
    // instead of asking for them again and again.
    QList<std::pair<QString, QString>> nombrados;
    for (const QString& c : codigos)
        nombrados.append({nombrePais(c), c});
    // A stable sort leaves codes with equal names in their list order.
    std::stable_sort(nombrados.begin(), nombrados.end(),
                     [](const auto& a, const auto& b) { return djs::antesPorPuntos(a.first, b.first); });
    QStringList r;
    for (const auto& [nombre, codigo] : nombrados)
        r << codigo;
    return r;
}

// Order and repeated genres are kept as typed. A text with nothing but commas gives an empty list,
// which datos sends as an empty array.
QStringList VistaMiPerfilDJ::cortarGeneros(const QString& texto)
{
    QStringList r;
    for (const QString& pieza : texto.split(u',')) {
        const QString limpio = sinBlancos(pieza);
        if (!limpio.isEmpty())
            r << limpio;
    }
    return r;
}

// Follows the switch as it stands on screen, saved or not, so the member reads the effect before
// saving. The address uses the profile's slug, then the suggested one, then "…": with an empty
// slug and "dj-uno" suggested, it ends in /dj/dj-uno.
QString VistaMiPerfilDJ::textoEstado(bool activo, const QJsonObject& perfil)
{
    if (!activo)
        return L("Apagado, nada tuyo sale: ni tu perfil ni tus playlists. Nunca se enseña tu correo.");
    QString slug = djs::texto(perfil, QLatin1String("slug"));
    if (slug.isEmpty()) {
        const QJsonValue sugerido = perfil.value(QLatin1String("sugerido"));
        slug = sugerido.isString() ? sugerido.toString() : QStringLiteral("…");
    }
    return L("Tu perfil sale en %@/dj/%@ y en el Área de DJs, con las playlists que compartas.", raizWeb().host(), slug);
}

// Both the button's state and guardar rely on this test. An unset m_sesionCargada equals no
// session number, so nothing can be saved before a successful load. A bio of exactly 280
// characters passes and one of 281 does not.
bool VistaMiPerfilDJ::puedeGuardar() const
{
    return m_cargado && !m_guardando && m_sesionCargada == m_a.sesion() && caracteres(m_bio->toPlainText()) <= kMaximoBio;
}

// There are two ways to have no upload: a null pointer, or a neighbour that is not connected. The
// third condition allows one upload at a time.
bool VistaMiPerfilDJ::puedeSubir() const
{
    return m_subida && *m_subida && !m_subiendo;
}

// Redraws everything that depends on state. It never writes to the switch or the bio, whose
// signals call it, so it cannot trigger itself.
void VistaMiPerfilDJ::pintar()
{
    m_cuerpo->setCurrentIndex(m_cargado ? 1 : 0);
    m_estado->setText(textoEstado(m_activo->isChecked(), m_a.perfil()));
    const qsizetype n = caracteres(m_bio->toPlainText());
    m_contador->setText(L("%lld de 280 · sin enlaces (tus redes van en tu tarjeta)", n));
    // The limit is the one puedeGuardar uses, so the counter turns orange exactly when the length
    // blocks saving.
    colorTexto(m_contador, n > kMaximoBio ? QColor(255, 149, 0) : colores::secundario(this));
    m_avatar->setNombre(djs::texto(m_a.perfil(), QLatin1String("nombre")));
    m_avatar->setUrl(m_foto.isEmpty() ? std::nullopt : std::optional<QString>(m_foto));
    m_subir->setText(m_subiendo ? L("Subiendo…") : L("Subir foto…"));
    m_subir->setEnabled(puedeSubir());
    // Kept apart from puedeSubir, so that the note does not claim uploads are unavailable while
    // one is running.
    const bool conSubida = m_subida && *m_subida;
    m_notaFoto->setText(conSubida ? L("Es la misma foto de tu tarjeta (/dj/…).")
                                  : L("La foto no se puede subir desde esta versión todavía; la de tu tarjeta sigue igual."));
    // The remarks are rebuilt on each repaint. Taking an item out of the layout hands over the
    // item but not its widget, so both have to be released.
    while (QLayoutItem* item = m_listaAvisos->takeAt(0)) {
        soltarWidget(item->widget());
        delete item;
    }
    for (const QString& aviso : m_avisos) {
        auto* l = new QLabel(aviso, m_seccionAvisos);
        l->setTextFormat(Qt::PlainText);
        l->setWordWrap(true);
        l->setFont(letras::conPuntos(font(), 12));
        colorTexto(l, colores::zenobra());
        m_listaAvisos->addWidget(l);
    }
    m_seccionAvisos->setVisible(!m_avisos.isEmpty());
    m_web->setVisible(direccionValida(djs::texto(m_a.perfil(), QLatin1String("url"))));
    m_guardar->setText(m_guardando ? L("Guardando…") : L("Guardar"));
    m_guardar->setEnabled(puedeGuardar());
}

// Text fields travel even when empty, which is how a member clears a bio or a region. The country
// comes from m_pais rather than from the combo box.
QJsonObject VistaMiPerfilDJ::datos() const
{
    QJsonObject d{{QStringLiteral("activo"), m_activo->isChecked()},
                  {QStringLiteral("bio"), m_bio->toPlainText()},
                  {QStringLiteral("pais"), m_pais},
                  {QStringLiteral("region"), m_region->text()},
                  {QStringLiteral("generos"), QJsonArray::fromStringList(cortarGeneros(m_generos->text()))}};
    // Only a new photo travels: this sheet never clears one.
    if (!m_foto.isEmpty() && m_foto != djs::texto(m_a.perfil(), QLatin1String("foto")))
        d.insert(QStringLiteral("foto"), m_foto);
    return d;
}

void VistaMiPerfilDJ::guardar()
{
    if (!puedeGuardar())
        return;
    // Set before the repaint so that the button is disabled at once and a second press is refused
    // by puedeGuardar.
    m_guardando = true;
    m_avisos.clear();
    // The request is a snapshot: what is typed while the save runs is not part of it.
    const QJsonObject d = datos();
    pintar();
    guardarAparte(m_a, m_avisosModelo, d, QPointer<VistaMiPerfilDJ>(this));
}

// Static, with the data passed by value, so the coroutine needs nothing from the sheet. The two
// models are held by reference and must outlive the save.
QCoro::Task<> VistaMiPerfilDJ::guardarAparte(AreaDJs& a, Avisos& avisos, QJsonObject datos,
                                             QPointer<VistaMiPerfilDJ> hoja)
{
    // Outlives the sheet: a save that ends after it closed still reaches the model and the note.
    const QStringList r = co_await a.guardarPerfil(std::move(datos));
    // An empty list of remarks means the save went through without comment, and only then is the
    // note set. With remarks, the sheet lists them if it is still open.
    if (r.isEmpty())
        avisos.setNota(a.perfilActivo() ? L("Tu perfil de DJ quedó listo.") : L("Perfil guardado (apagado: no sale en público)."));
    if (hoja)
        hoja->alGuardar(r);
}

// Only the switch is taken back from the model; the other fields keep what was typed. If the
// profile is still off after the save, the box goes off even if the member had ticked it.
void VistaMiPerfilDJ::alGuardar(const QStringList& avisos)
{
    m_guardando = false;
    m_avisos = avisos;
    {
        const QSignalBlocker quieto(m_activo);
        m_activo->setChecked(m_a.perfilActivo());
    }
    pintar();
}

void VistaMiPerfilDJ::subirFoto()
{
    if (!puedeSubir())
        return;
    const std::optional<QString> archivo = Paneles::actual().archivo(
        this, L("Escoge la foto de tu perfil de DJ"), QString(), L("Imágenes (*.png *.jpg *.jpeg *.webp)"));
    // No value means that no file was chosen, and nothing changes.
    if (archivo)
        subir(*archivo);
}

// The path is taken by value because the caller's string is gone once the coroutine waits. Callers
// check puedeSubir first, since the upload neighbour is used here without a test.
QCoro::Task<> VistaMiPerfilDJ::subir(QString archivo)
{
    QPointer<VistaMiPerfilDJ> yo(this);
    m_subiendo = true;
    pintar();
    const std::optional<QString> direccion = co_await (*m_subida)->subirImagen(std::move(archivo));
    if (!yo)
        co_return;
    m_subiendo = false;
    // A failed upload or an empty address keeps the photo there was. A new one changes only the
    // draft; it reaches the profile when datos includes it in a save.
    if (direccion && !direccion->isEmpty())
        m_foto = *direccion;
    pintar();
}
